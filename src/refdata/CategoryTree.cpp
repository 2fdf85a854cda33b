/*
 * Keeps a category tree in t_treecode, with the rows of each tree separated by F_flag. Each code
 * is its parent's code plus one kSegment-wide number, and F_likecode holds the backslash-joined
 * path of captions. Every read goes through readNodes. Adding a category asks nextCode for a free
 * number, checks the caption, then inserts inside a transaction. Renaming is planned first so the
 * operator can confirm it; rename then re-plans inside a transaction and rewrites both the tree
 * rows and the customers' F_hangye values. Deleting is planned for its question, then remove drops
 * the whole code prefix. Results are Outcomes that keep a refused request apart from a database
 * failure.
 */
#include "CategoryTree.h"

#include "platform/Database.h"
#include "platform/SqlDialect.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <utility>

namespace {
QString connectionFailed() { return QStringLiteral("数据连接失败，请与作者联系... "); }

// Refusals carry warning severity and no error detail. They are used for broken rules and for
// vanished categories, never for database errors.
Outcome refused(const QString &message) { return Outcome::invalid(message, {}, MessWarning); }

// Logs the driver's text, then returns a failure carrying both the operator message and that text.
Outcome failed(const QString &message, const QString &error)
{
    qWarning("category tree: %s", qPrintable(error));
    return Outcome::failed(message, error);
}

QString vanished() { return QStringLiteral("该类别已不存在（可能已被其他工作站删除），请关闭窗口后重新打开！"); }

// Escapes LIKE wildcards so the text matches literally, then appends %. For example, a code c
// yields a pattern matching c itself and every longer code that starts with c.
QString likePrefix(const QString &text) { return SqlDialect::escapeLike(text) + QLatin1Char('%'); }

// Only ASCII 0–9 count as digits, and an empty string returns false. nextCode uses this to skip
// code tails that are not numbers.
bool isDigits(const QString &s)
{
    for (const QChar c : s)
        if (c.unicode() < '0' || c.unicode() > '9')
            return false;
    return !s.isEmpty();
}

// True when `value` is `path` itself or lies below it (case as the server compares).
bool underPath(const QString &value, const QString &path)
{
    // The backslash after path is required. With path A\B, the values a\b and A\B\C match, but
    // A\BC does not.
    return value.compare(path, Qt::CaseInsensitive) == 0 || value.startsWith(path + QLatin1Char('\\'), Qt::CaseInsensitive);
}

// A stored path that could match customers: not empty and not the bare root.
bool usablePath(const QString &path)
{
    // Normalizing first means spellings that collapse to the root are rejected as well. A root or
    // empty path would make the prefix query in customerValuesUnder match every customer.
    const QString p = CategoryTree::normalizePath(path);
    return !p.isEmpty() && p != CategoryTree::rootPath();
}
} // namespace

CategoryTree::CategoryTree(QString treeName, QString connection)
    : m_treeName(std::move(treeName)), m_connection(std::move(connection))
{
}

QSqlDatabase CategoryTree::database() const { return Database::connection(m_connection); }

// Strips only the leading backslashes; backslashes inside the path stay. Two leading backslashes
// followed by A\B give A\B.
QString CategoryTree::shownPath(const QString &stored)
{
    qsizetype n = 0;
    while (n < stored.size() && stored.at(n) == QLatin1Char('\\'))
        ++n;
    return stored.mid(n);
}

// Replaces each run of three backslashes with rootPath(), and repeats until none remain. This lets
// joinPath concatenate onto any stored path.
QString CategoryTree::normalizePath(QString path)
{
    const QString three = QStringLiteral("\\\\\\");
    while (path.contains(three))
        path.replace(three, rootPath());
    return path;
}

// The parent path, a backslash and the caption are joined, and the result is normalized.
QString CategoryTree::joinPath(const QString &parentPath, const QString &caption)
{
    return normalizePath(parentPath + QLatin1Char('\\') + caption);
}

// The condition is pasted after the flag filter, so it must start with " and " and use named
// parameters from params. nodes is cleared first, so a failed read leaves it empty. Ordering by
// code puts each parent before its descendants, because a code is a prefix of theirs.
bool CategoryTree::readNodes(const QString &condition, QVariantMap params, QVector<TreeNode> *nodes, QString *error) const
{
    nodes->clear();
    QSqlQuery q(database());
    q.setForwardOnly(true);
    // The tree name is bound here for every read, so a caller cannot query another tree through
    // params.
    params.insert(QStringLiteral("flag"), m_treeName);
    if (!Sql::exec(q,
                   QStringLiteral("select F_code,F_name,F_likecode from t_treecode where F_flag = :flag") + condition
                       + QStringLiteral(" order by F_code"),
                   params)) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    while (q.next()) {
        TreeNode n;
        n.code = q.value(0).toString();
        // codeLength is the depth in characters, kSegment per level. planRenameIn uses it to cut
        // off the last segment.
        n.codeLength = int(n.code.size());
        n.name = q.value(1).toString();
        n.path = q.value(2).toString();
        nodes->append(n);
    }
    return true;
}

bool CategoryTree::readAll(QVector<TreeNode> *nodes, QString *error) const { return readNodes(QString(), {}, nodes, error); }

// Clears error first, so that false with an empty error means the row is missing, while false with
// text means the query failed. Callers map these to vanished() and connectionFailed()
// respectively.
bool CategoryTree::readNode(const QString &code, TreeNode *node, QString *error) const
{
    if (error)
        error->clear();
    QVector<TreeNode> found;
    if (!readNodes(QStringLiteral(" and F_code = :code"), {{QStringLiteral("code"), code}}, &found, error) || found.isEmpty())
        return false;
    *node = found.first();
    return true;
}

// Returns the node and every descendant in code order, because they all share its code as a
// prefix.
bool CategoryTree::readSubtree(const QString &code, QVector<TreeNode> *nodes, QString *error) const
{
    return readNodes(QStringLiteral(" and F_code like :pat") + SqlDialect::likeEscapeClause(),
                     {{QStringLiteral("pat"), likePrefix(code)}}, nodes, error);
}

// Drops the last segment of the code. If that leaves the root code, rootPath() is returned without
// a query. *ok false with an empty error means the parent row is gone. qMax keeps a code shorter
// than one segment from giving a negative length.
QString CategoryTree::parentPath(const QString &code, bool *ok, QString *error) const
{
    *ok = true;
    const QString parent = code.left(qMax(0, int(code.size()) - kSegment));
    if (isRootCode(parent))
        return rootPath();
    TreeNode p;
    if (!readNode(parent, &p, error)) {
        *ok = false;
        return QString();
    }
    return p.path;
}

// kind 1 numbers a sibling; any other kind numbers a child. The query takes codes in this tree
// that start with base and are exactly one segment longer, so grandchildren are ignored. An empty
// return means refusal or failure, and *dbFailed tells the two apart for roomFor.
QString CategoryTree::nextCode(const QString &code, int kind, QString *error, bool *dbFailed) const
{
    if (error)
        error->clear();
    if (dbFailed)
        *dbFailed = false;
    QString base;
    if (kind == 1) {
        if (isRootCode(code)) {
            if (error)
                *error = QStringLiteral("不能增加根节点的同类节点，该节点只能增加子节点！");
            return QString();
        }
        // A sibling shares the parent's prefix, so base is the code without its last segment.
        base = code.left(qMax(0, int(code.size()) - kSegment));
    } else {
        // The root's children have no prefix, so base is empty. The pattern then matches
        // everything, and the length filter keeps only one-segment codes.
        base = isRootCode(code) ? QString() : code;
    }
    const SqlDialect &d = Database::dialectOf(database());
    QSqlQuery q(database());
    q.setForwardOnly(true);
    if (!Sql::exec(q,
                   QStringLiteral("select F_code from t_treecode where F_code like :pat") + SqlDialect::likeEscapeClause()
                       + QStringLiteral(" and F_flag = :flag and ") + d.len(QStringLiteral("F_code")) + QStringLiteral(" = :n"),
                   {{QStringLiteral("pat"), likePrefix(base)},
                    {QStringLiteral("flag"), m_treeName},
                    {QStringLiteral("n"), int(base.size()) + kSegment}})) {
        if (error)
            *error = q.lastError().text();
        if (dbFailed)
            *dbFailed = true;
        return QString();
    }
    QSet<int> used;
    int top = 0;
    while (q.next()) {
        // Only the last segment is compared, since every row matched here shares base.
        const QString tail = q.value(0).toString().right(kSegment);
        if (!isDigits(tail))
            continue;
        const int n = tail.toInt();
        used.insert(n);
        top = qMax(top, n);
    }
    // With children numbered 1 and 3, top is 3 and the new number is 4, even though 2 is free.
    // Gaps are reused only once 999 is exceeded.
    int next = top + 1;
    // Past 999 the numbers freed by deleted categories are given out again.
    if (next > 999) {
        // A scan from 1 takes the lowest free number, so 0 is never handed out. If 1 through 999
        // are all used, next stays 0.
        next = 0;
        for (int n = 1; n <= 999 && !next; ++n)
            if (!used.contains(n))
                next = n;
    }
    if (!next) {
        if (error)
            *error = QStringLiteral("该级类别的编号 001～999 已全部用完，不能再增加类别！");
        return QString();
    }
    // The number is zero-padded to kSegment digits and appended to base.
    return base + QString::number(next).rightJustified(kSegment, QLatin1Char('0'));
}

// Returns an empty string when the caption is acceptable, otherwise the message to show. Siblings
// are rows of this tree one segment under the parent. exceptCode excludes the node being renamed,
// so keeping its own name is not a clash. Names compare as the server compares them.
QString CategoryTree::checkCaption(const QString &parentCode, const QString &caption, const QString &exceptCode) const
{
    const QString c = caption.trimmed();
    if (c.isEmpty())
        return QStringLiteral("类别名称不能为空！");
    if (c.contains(QLatin1Char('\\')))
        return QStringLiteral("类别名称不能包含反斜杠“\\”，它用来分隔类别的各级名称！");
    if (c.size() > kMaxNameLength)
        return QStringLiteral("类别名称不能超过 %1 个字符！").arg(kMaxNameLength);
    // For a root parent the prefix is empty, so the length filter alone picks the top level.
    const QString base = isRootCode(parentCode) ? QString() : parentCode;
    const SqlDialect &d = Database::dialectOf(database());
    QSqlQuery q(database());
    q.setForwardOnly(true);
    // a failed read is no refusal: the write that follows reports it
    if (Sql::exec(q,
                  QStringLiteral("select F_code from t_treecode where F_flag = :flag and F_name = :name and F_code like :pat")
                      + SqlDialect::likeEscapeClause() + QStringLiteral(" and ") + d.len(QStringLiteral("F_code"))
                      + QStringLiteral(" = :n and F_code <> :except"),
                  {{QStringLiteral("flag"), m_treeName},
                   {QStringLiteral("name"), c},
                   {QStringLiteral("pat"), likePrefix(base)},
                   {QStringLiteral("n"), int(base.size()) + kSegment},
                   // never a code: an unbound (NULL) value would match nothing
                   {QStringLiteral("except"), exceptCode.isEmpty() ? QStringLiteral("-") : exceptCode}})
        && q.next())
        return QStringLiteral("同一类别下已有名为“%1”的类别，请换一个名称！").arg(c);
    return QString();
}

// Runs inside a transaction opened by the caller and never commits. The order is: caption check,
// parent read (for its path), a free code, a path length check, then the insert. The caption is
// stored trimmed.
TreeChange CategoryTree::addChildIn(const QString &parentCode, const QString &caption)
{
    TreeChange r;
    const QString c = caption.trimmed();
    if (const QString problem = checkCaption(parentCode, c); !problem.isEmpty()) {
        r.outcome = refused(problem);
        return r;
    }
    QString error;
    // A root parent has no row of its own, so its path is rootPath().
    QString parentPath = rootPath();
    if (!isRootCode(parentCode)) {
        TreeNode parent;
        if (!readNode(parentCode, &parent, &error)) {
            // An empty error means the parent row disappeared, which is reported as a refusal. Any
            // other error is a connection failure.
            r.outcome = error.isEmpty() ? refused(vanished()) : failed(connectionFailed(), error);
            return r;
        }
        parentPath = parent.path;
    }
    // Kind 2 takes nextCode's child branch, numbering under parentCode.
    const Fetched<QString> code = roomFor(parentCode, 2);
    if (!code.ok()) {
        r.outcome = code.outcome;
        return r;
    }
    const QString path = joinPath(parentPath, c);
    // The limit is checked on the joined path, so a short name can still be refused deep in the
    // tree.
    if (path.size() > kMaxPathLength) {
        r.outcome = refused(QStringLiteral("类别路径超过 %1 个字符，请使用较短的名称！").arg(kMaxPathLength));
        return r;
    }
    if (!Sql::execOn(database(),
                     QStringLiteral("insert into t_treecode(F_code,F_name,F_likecode,F_flag)values(:code,:name,:path,:flag)"),
                     {{QStringLiteral("code"), code.value},
                      {QStringLiteral("name"), c},
                      {QStringLiteral("path"), path},
                      {QStringLiteral("flag"), m_treeName}},
                     &error)) {
        r.outcome = failed(connectionFailed(), error);
        return r;
    }
    // The node is returned so the caller can show it without reading it back.
    r.node = {int(code.value.size()), code.value, c, path};
    return r;
}

// Commits only when addChildIn succeeded. A refusal or failure returns without commit.
TreeChange CategoryTree::addChild(const QString &parentCode, const QString &caption)
{
    Transaction t(database());
    if (!t.isActive()) {
        TreeChange r;
        r.outcome = failed(connectionFailed(), t.error());
        return r;
    }
    TreeChange r = addChildIn(parentCode, caption);
    QString error;
    if (r.outcome.status == Outcome::Done && !t.commit(&error)) {
        r.outcome = failed(connectionFailed(), error);
        // When the commit fails, the node is cleared so the caller shows no row that was not
        // stored.
        r.node = {};
    }
    return r;
}

// The root has no parent to add under, so it is refused before the code is cut.
TreeChange CategoryTree::addSibling(const QString &code, const QString &caption)
{
    if (isRootCode(code)) {
        TreeChange r;
        r.outcome = refused(QStringLiteral("不能增加根节点的同类节点，该节点只能增加子节点！"));
        return r;
    }
    // The sibling becomes a child of this code's parent, and nextCode's kind-2 rule numbers it.
    return addChild(code.left(int(code.size()) - kSegment), caption);
}

// nextCode's empty result is split into a database failure or a refusal that carries nextCode's
// own message.
Fetched<QString> CategoryTree::roomFor(const QString &code, int kind) const
{
    Fetched<QString> r;
    QString error;
    bool dbFailed = false;
    r.value = nextCode(code, kind, &error, &dbFailed);
    if (r.value.isEmpty())
        r.outcome = dbFailed ? failed(connectionFailed(), error) : refused(error);
    return r;
}

// Collects the distinct F_hangye values of customers at or under the node, with their counts. The
// query matches the exact path or path plus a backslash, so a sibling name that merely begins the
// same is excluded.
bool CategoryTree::customerValuesUnder(const TreeNode &node, const QVector<TreeNode> &subtree, QMap<QString, int> *values,
                                       QString *error) const
{
    values->clear();
    // The node's own path takes in its sub-tree; a sub-category whose stored
    // path does not lie below it (left behind by an older rename) is asked
    // for by its own path.
    QStringList paths;
    if (usablePath(node.path))
        paths << node.path;
    for (const TreeNode &n : subtree)
        if (usablePath(n.path) && !(usablePath(node.path) && underPath(n.path, node.path))) {
            bool seen = false;
            for (const QString &p : std::as_const(paths))
                seen = seen || underPath(n.path, p);
            if (!seen)
                paths << n.path;
        }
    // Each path costs one query. Paths can overlap, for example when a stray path lies under a
    // later one.
    for (const QString &p : std::as_const(paths)) {
        QSqlQuery q(database());
        q.setForwardOnly(true);
        if (!Sql::exec(q,
                       QStringLiteral("select F_hangye,count(*) from t_client where F_hangye = :path or F_hangye like :pat")
                           + SqlDialect::likeEscapeClause() + QStringLiteral(" group by F_hangye"),
                       {{QStringLiteral("path"), p}, {QStringLiteral("pat"), likePrefix(p + QLatin1Char('\\'))}})) {
            if (error)
                *error = q.lastError().text();
            return false;
        }
        while (q.next()) {
            const QString v = q.value(0).toString();
            // The first count of a value is kept, so a value returned by two overlapping queries
            // is not counted twice.
            if (!values->contains(v))
                values->insert(v, q.value(1).toInt());
        }
    }
    return true;
}

// Only plans, and writes nothing. It is used to build the confirmation; rename plans again inside
// its transaction.
CategoryTree::RenamePlan CategoryTree::planRename(const QString &code, const QString &caption) const
{
    return planRenameIn(code, caption);
}

// plan.check is Done when there are rows or customer values to change, and noChange when there are
// none. Otherwise it holds the refusal or failure. confirmation is set only when customers will
// move.
CategoryTree::RenamePlan CategoryTree::planRenameIn(const QString &code, const QString &caption) const
{
    RenamePlan plan;
    Outcome &r = plan.check;
    if (isRootCode(code)) {
        r = refused(QStringLiteral("不能修改根节点！"));
        return plan;
    }
    const QString c = caption.trimmed();
    QString error;
    TreeNode node;
    if (!readNode(code, &node, &error)) {
        r = error.isEmpty() ? refused(vanished()) : failed(connectionFailed(), error);
        return plan;
    }
    // The node's own code is passed as the exception, so keeping its current name passes the
    // duplicate check.
    const QString parentCode = code.left(int(code.size()) - kSegment);
    if (const QString problem = checkCaption(parentCode, c, code); !problem.isEmpty()) {
        r = refused(problem);
        return plan;
    }
    bool ok = true;
    // The new path is built from the parent's stored path, not the node's old one. Renaming
    // therefore also repairs a node whose path had drifted.
    const QString base = parentPath(code, &ok, &error);
    if (!ok) {
        r = error.isEmpty() ? refused(vanished()) : failed(connectionFailed(), error);
        return plan;
    }
    QVector<TreeNode> subtree;
    if (!readSubtree(code, &subtree, &error)) {
        r = failed(connectionFailed(), error);
        return plan;
    }

    // New paths from the captions down, so that every sub-category lies below
    // its parent again.
    QHash<QString, QString> newPath;
    // The subtree is in code order, so a parent's new path exists before its children are reached.
    newPath.insert(code, joinPath(base, c));
    for (const TreeNode &n : std::as_const(subtree)) {
        if (n.code == code)
            continue;
        QString parent = n.code.left(n.codeLength - kSegment);
        // If an intermediate row is missing, the code is walked up to the nearest ancestor that
        // has a new path. The renamed node is the last resort.
        while (parent.size() > code.size() && !newPath.contains(parent))
            parent.chop(kSegment);
        newPath.insert(n.code, joinPath(newPath.value(parent, newPath.value(code)), n.name));
    }
    for (const TreeNode &n : std::as_const(subtree)) {
        TreeNode changed = n;
        if (n.code == code)
            changed.name = c;
        changed.path = newPath.value(n.code);
        if (changed.path.size() > kMaxPathLength) {
            r = refused(QStringLiteral("改名后类别“%1”的路径超过 %2 个字符，请使用较短的名称！").arg(n.name).arg(kMaxPathLength));
            return plan;
        }
        // Only rows whose name or path really changes are written back.
        if (changed.name != n.name || changed.path != n.path)
            plan.rows.append(changed);
        if (n.code == code)
            plan.node = changed;
    }

    QMap<QString, int> values;
    if (!customerValuesUnder(node, subtree, &values, &error)) {
        r = failed(connectionFailed(), error);
        return plan;
    }
    // Take a value A\B\X\Y, where A\B is renamed to A\C and is the deepest stored path holding it.
    // The tail \X\Y is kept, giving A\C\X\Y. A value lying under no stored subtree path is left
    // alone.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        // the deepest category the value lies in decides its new path
        const TreeNode *best = nullptr;
        for (const TreeNode &n : std::as_const(subtree))
            if (usablePath(n.path) && underPath(it.key(), n.path) && (!best || n.path.size() > best->path.size()))
                best = &n;
        if (!best)
            continue;
        const QString moved = newPath.value(best->code) + it.key().mid(best->path.size());
        if (moved == it.key())
            continue;
        if (moved.size() > kMaxPathLength) {
            r = refused(QStringLiteral("改名后有客户的行业类别超过 %1 个字符，请使用较短的名称！").arg(kMaxPathLength));
            return plan;
        }
        plan.customerValues.insert(it.key(), moved);
        plan.customers += it.value();
    }
    // The same caption with paths already correct changes nothing, so nothing is written.
    if (plan.rows.isEmpty() && plan.customerValues.isEmpty()) {
        r = Outcome::noChange();
        return plan;
    }
    // Customers follow their category, or the main window's tree would no
    // longer find them; the operator is told how many before anything moves.
    if (plan.customers > 0)
        plan.confirmation = Outcome::confirm(
            QStringLiteral("类别“%1”改名为“%2”后，属于此类别及其子类别的 %3 个客户的行业类别将随之改为新的名称。\n"
                           "真的要修改吗？")
                .arg(node.name, c)
                .arg(plan.customers));
    return plan;
}

// The plan is rebuilt after the transaction starts, so the checks and the writes run in the same
// transaction. The confirmation is not consulted here; the caller asks it through planRename
// beforehand. Every error return leaves the transaction uncommitted.
TreeChange CategoryTree::rename(const QString &code, const QString &caption)
{
    TreeChange r;
    Transaction t(database());
    if (!t.isActive()) {
        r.outcome = failed(connectionFailed(), t.error());
        return r;
    }
    // Any outcome except Done, whether a refusal, a failure or no change, returns before any
    // write.
    const RenamePlan plan = planRenameIn(code, caption);
    r.outcome = plan.check;
    if (r.outcome.status != Outcome::Done)
        return r;
    QString error;
    for (const TreeNode &n : std::as_const(plan.rows))
        if (!Sql::execOn(
                database(),
                QStringLiteral(
                    "update t_treecode set F_name = :name,F_likeCode = :path where (F_code = :code and F_flag = :flag) "),
                {{QStringLiteral("name"), n.name},
                 {QStringLiteral("path"), n.path},
                 {QStringLiteral("code"), n.code},
                 {QStringLiteral("flag"), m_treeName}},
                &error)) {
            r.outcome = failed(connectionFailed(), error);
            return r;
        }
    // Each old value is replaced by exact match, so only the values the plan collected are moved.
    for (auto it = plan.customerValues.cbegin(); it != plan.customerValues.cend(); ++it)
        if (!Sql::execOn(database(), QStringLiteral("update t_client set F_hangye = :new where F_hangye = :old"),
                         {{QStringLiteral("new"), it.value()}, {QStringLiteral("old"), it.key()}}, &error)) {
            r.outcome = failed(connectionFailed(), error);
            return r;
        }
    if (!t.commit(&error)) {
        r.outcome = failed(connectionFailed(), error);
        return r;
    }
    r.node = plan.node;
    // changed lists every rewritten row, so the caller can refresh the captions and paths of the
    // descendants.
    r.changed = plan.rows;
    return r;
}

// Counts descendants and customers, and builds a destructive confirmation. Customers are only
// counted: remove never touches t_client. Failures here carry Msg::OperationFailed, not the
// connection message.
CategoryTree::DeletePlan CategoryTree::planDelete(const QString &code, bool childrenShown) const
{
    DeletePlan plan;
    Outcome &r = plan.check;
    if (isRootCode(code)) {
        r = refused(QStringLiteral("不能删除根节点！"));
        return plan;
    }
    QString error;
    TreeNode node;
    if (!readNode(code, &node, &error)) {
        r = error.isEmpty() ? refused(vanished()) : failed(Msg::OperationFailed(), error);
        return plan;
    }
    QVector<TreeNode> subtree;
    QMap<QString, int> values;
    if (!readSubtree(code, &subtree, &error) || !customerValuesUnder(node, subtree, &values, &error)) {
        r = failed(Msg::OperationFailed(), error);
        return plan;
    }
    plan.node = node;
    // Subtracting 1 removes the node itself from its subtree count.
    plan.descendants = int(subtree.size()) - 1;
    for (int n : std::as_const(values))
        plan.customers += n;
    // Asks about children when the view already shows them or the database has any. Otherwise it
    // names the node by code and caption.
    QString question = childrenShown || plan.descendants > 0
                           ? QStringLiteral("此节点包含有子节点，真的要删除所有的子节点吗？")
                           : QStringLiteral("真的要删除当前节点 “") + node.code + node.name + QStringLiteral("” 吗？");
    // Customers keep their industry text; the operator should know they exist.
    if (plan.customers > 0)
        question += QStringLiteral("\n有 %1 个客户的行业类别属于此类别或其子类别，删除后这些客户仍保留原来的行业类别。")
                        .arg(plan.customers);
    plan.confirmation = Outcome::confirm(question, MessDestructive);
    return plan;
}

// Deletes the node and every row of this tree whose code starts with its code, in one statement.
// It does not re-read the node, so a category that has already vanished just deletes nothing.
// r.nodes is the driver's row count, which QSqlQuery reports as -1 when it is unknown.
TreeChange CategoryTree::remove(const QString &code)
{
    TreeChange r;
    if (isRootCode(code)) {
        r.outcome = refused(QStringLiteral("不能删除根节点！"));
        return r;
    }
    Transaction t(database());
    if (!t.isActive()) {
        r.outcome = failed(Msg::OperationFailed(), t.error());
        return r;
    }
    QSqlQuery q(database());
    if (!Sql::exec(q,
                   QStringLiteral("delete from t_treecode where F_code like :pat") + SqlDialect::likeEscapeClause()
                       + QStringLiteral(" and F_flag = :flag "),
                   {{QStringLiteral("pat"), likePrefix(code)}, {QStringLiteral("flag"), m_treeName}})) {
        r.outcome = failed(Msg::OperationFailed(), q.lastError().text());
        return r;
    }
    r.nodes = q.numRowsAffected();
    QString error;
    if (!t.commit(&error)) {
        r.outcome = failed(Msg::OperationFailed(), error);
        // When the commit fails, the count is reset, so the caller does not report rows that are
        // still stored.
        r.nodes = 0;
    }
    return r;
}
