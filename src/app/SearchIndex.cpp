#include "SearchIndex.h"

#include <QSqlQuery>

namespace {
// SQLite: one FTS5 table per indexed table, its content read from that table
// (external content), so the index adds no copy of the text.
struct FtsTable
{
    const char *name, *table;
    QStringList columns;
};
const FtsTable ftsTables[] = {
    {"search_client", "t_client", {QStringLiteral("F_name"), QStringLiteral("F_address"), QStringLiteral("F_good")}},
    {"search_goodrec", "t_GooDrec", {QStringLiteral("F_GDname")}},
};
const char *const triggerKinds[] = {"insert", "delete", "update"};

// PostgreSQL: a trigram index on each column, over its text (citext has no
// trigram operator class; a citext LIKE is an ILIKE of the text).
struct TrigramIndex
{
    const char *name, *table, *column;
};
// clang-format off
const TrigramIndex trigramIndexes[] = {
    {"search_client_name", "t_client", "F_name"},        {"search_client_address", "t_client", "F_address"},
    {"search_client_good", "t_client", "F_good"},        {"search_linkman_name", "t_linkman", "F_name"},
    {"search_goodrec_gdname", "t_GooDrec", "F_GDname"},
};
// clang-format on

// Contacts and products lead to their customers by number; the unique index
// on it leaves out the customers not yet numbered, so it cannot serve that.
const char *const customerNumberIndex = "ix_client_cltid_all";

// Trigram indexes find nothing for fewer than three characters.
constexpr int minimumLength = 3;

// Characters (code points) of the text; -1 when a surrogate stands alone, whose
// count the database would not see as we do.
int characters(const QString &text)
{
    int n = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return -1;
        ++n;
    }
    return n;
}

QString values(const QString &prefix, const QStringList &columns)
{
    QStringList out;
    for (const QString &c : columns)
        out.append(prefix + c);
    return out.join(QStringLiteral(", "));
}

QString triggerName(const FtsTable &t, const char *kind)
{
    return QStringLiteral("%1_%2").arg(QString::fromLatin1(t.name), QString::fromLatin1(kind));
}

QStringList sqliteStatements()
{
    QStringList out;
    for (const FtsTable &t : ftsTables) {
        const QString name = QString::fromLatin1(t.name);
        const QString cols = t.columns.join(QStringLiteral(", "));
        out.append(QStringLiteral("CREATE VIRTUAL TABLE %1 USING fts5(%2, content='%3', content_rowid='F_ID', "
                                  "tokenize='trigram')")
                       .arg(name, cols, QString::fromLatin1(t.table)));
        // an external-content index forgets a row only when told the very
        // values it indexed: the old ones
        const QString add = QStringLiteral("  INSERT INTO %1(rowid, %2) VALUES (new.F_ID, %3);\n")
                                .arg(name, cols, values(QStringLiteral("new."), t.columns));
        const QString remove = QStringLiteral("  INSERT INTO %1(%1, rowid, %2) VALUES ('delete', old.F_ID, %3);\n")
                                   .arg(name, cols, values(QStringLiteral("old."), t.columns));
        const QString table = QString::fromLatin1(t.table);
        out.append(QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 BEGIN\n%3END").arg(triggerName(t, "insert"), table, add));
        out.append(
            QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON %2 BEGIN\n%3END").arg(triggerName(t, "delete"), table, remove));
        out.append(QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF F_ID, %2 ON %3 BEGIN\n%4%5END")
                       .arg(triggerName(t, "update"), cols, table, remove, add));
    }
    return out;
}

QString psqlIndexStatement(const TrigramIndex &i)
{
    return QStringLiteral("CREATE INDEX %1 ON %2 USING gin ((%3::text) gin_trgm_ops)")
        .arg(QString::fromLatin1(i.name), QString::fromLatin1(i.table), QString::fromLatin1(i.column));
}

QStringList psqlStatements()
{
    QStringList out{QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_trgm")};
    for (const TrigramIndex &i : trigramIndexes)
        out.append(psqlIndexStatement(i));
    return out;
}

QStringList sqliteObjectNames()
{
    QStringList out;
    for (const FtsTable &t : ftsTables) {
        out.append(QString::fromLatin1(t.name));
        for (const char *kind : triggerKinds)
            out.append(triggerName(t, kind));
    }
    return out;
}

QString inList(const QStringList &names)
{
    QStringList quoted;
    for (const QString &n : names)
        quoted.append(SqlDialect::quote(n));
    return quoted.join(QLatin1Char(','));
}

int count(const QSqlDatabase &db, const QString &sql)
{
    QVariant v;
    if (!Sql::scalar(db, sql, {}, &v))
        return -1;
    return v.toInt();
}

bool sqliteCurrent(const QSqlDatabase &db)
{
    const QStringList names = sqliteObjectNames();
    return count(db, QStringLiteral("select count(*) from sqlite_master where name in (%1)").arg(inList(names))) == names.size();
}

QStringList missingTrigramIndexes(const QSqlDatabase &db, bool *failed)
{
    QStringList names;
    for (const TrigramIndex &i : trigramIndexes)
        names.append(QString::fromLatin1(i.name));
    QSqlQuery q(db);
    *failed = !Sql::exec(q, QStringLiteral("select indexname from pg_indexes where schemaname = current_schema() "
                                           "and indexname in (%1)")
                                .arg(inList(names)));
    while (!*failed && q.next())
        names.removeAll(q.value(0).toString().toLower());
    return names;
}

// SQLite: drops the index, or only its triggers, so that it is no longer kept.
bool sqliteDrop(const QSqlDatabase &db, bool tablesToo, QString *error)
{
    QStringList drop;
    for (const FtsTable &t : ftsTables) {
        for (const char *kind : triggerKinds)
            drop.append(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(triggerName(t, kind)));
        if (tablesToo)
            drop.append(QStringLiteral("DROP TABLE IF EXISTS %1").arg(QString::fromLatin1(t.name)));
    }
    return Sql::execBatch(db, drop, error);
}

// SQLite: the index made anew from the tables, and kept from now on.
bool sqliteBuild(const QSqlDatabase &db, QString *error)
{
    if (!sqliteDrop(db, true, error) || !Sql::execBatch(db, sqliteStatements(), error))
        return false;
    QStringList rebuild;
    for (const FtsTable &t : ftsTables)
        rebuild.append(QStringLiteral("INSERT INTO %1(%1) VALUES ('rebuild')").arg(QString::fromLatin1(t.name)));
    return Sql::execBatch(db, rebuild, error);
}

bool psqlBuild(const QSqlDatabase &db, QString *error)
{
    bool failed = false;
    const QStringList missing = missingTrigramIndexes(db, &failed);
    if (failed) {
        if (error)
            *error = QStringLiteral("无法读取数据库的索引");
        return false;
    }
    if (missing.isEmpty())
        return true;
    QStringList todo;
    if (count(db, QStringLiteral("select count(*) from pg_extension where extname = 'pg_trgm'")) != 1)
        todo.append(psqlStatements().constFirst());
    for (const TrigramIndex &i : trigramIndexes) {
        if (missing.contains(QString::fromLatin1(i.name)))
            todo.append(psqlIndexStatement(i));
    }
    return Sql::execBatch(db, todo, error);
}

void explain(QString *error, const QString &what)
{
    if (error)
        *error = what + (error->isEmpty() ? QString() : QStringLiteral("：") + *error);
}
} // namespace

namespace SearchIndex {
QString narrowing(Column column, const QString &typed, const QString &param, QVariantMap *params, const QSqlDatabase &db)
{
    // the text the LIKE beside will see, once bound
    const QString text = Sql::trimmedText(typed);
    if (text.isEmpty() || !db.isOpen())
        return {};
    const bool prefix = column == Column::ContactName;
    switch (Database::dialectOf(db).backend()) {
    case Backend::Sqlite: {
        if (prefix) {
            // The contact's name has a NOCASE index: a LIKE on the bare column
            // reads only the names with that beginning, however short it is.
            params->insert(param, SqlDialect::escapeLike(text) + QLatin1Char('%'));
            return QStringLiteral("and F_name like :%1%2 ").arg(param, SqlDialect::likeEscapeClause());
        }
        if (characters(text) < minimumLength || !sqliteCurrent(db))
            return {};
        // one quoted phrase: the typed text as it stands, folded as the index is
        QString phrase = text;
        phrase.replace(QLatin1Char('"'), QLatin1String("\"\""));
        phrase = QLatin1Char('"') + phrase + QLatin1Char('"');
        static const char *const columns[] = {"F_name", "F_address", "F_good"};
        const bool customer = column != Column::ProductName;
        if (customer)
            phrase = QString::fromLatin1(columns[static_cast<int>(column)]) + QStringLiteral(" : ") + phrase;
        params->insert(param, phrase);
        const QString table = QString::fromLatin1(customer ? "search_client" : "search_goodrec");
        return QStringLiteral("and F_ID in (select rowid from %1 where %1 match :%2) ").arg(table, param);
    }
    case Backend::Psql: {
        // A beginning is found from its first character on (the trigrams of a
        // word's start); the planner reads the table instead where the index
        // has nothing to offer.
        if (!prefix && characters(text) < minimumLength)
            return {};
        static const char *const columns[] = {"F_name", "F_address", "F_good", "F_name", "F_GDname"};
        const QString escaped = SqlDialect::escapeLike(text);
        params->insert(param, prefix ? escaped + QLatin1Char('%') : QLatin1Char('%') + escaped + QLatin1Char('%'));
        return QStringLiteral("and %1::text ilike :%2%3 ")
            .arg(QString::fromLatin1(columns[static_cast<int>(column)]), param, SqlDialect::likeEscapeClause());
    }
    case Backend::Mssql:
        break;
    }
    return {};
}

QStringList statements(Backend backend)
{
    switch (backend) {
    case Backend::Sqlite:
        return sqliteStatements();
    case Backend::Psql:
        return psqlStatements();
    case Backend::Mssql:
        break;
    }
    return {};
}

bool isCurrent(const QSqlDatabase &db)
{
    switch (Database::dialectOf(db).backend()) {
    case Backend::Sqlite:
        return sqliteCurrent(db);
    case Backend::Psql: {
        bool failed = false;
        return missingTrigramIndexes(db, &failed).isEmpty() && !failed;
    }
    case Backend::Mssql:
        break;
    }
    return true;
}

bool ensure(const QSqlDatabase &db, QString *error)
{
    const Backend backend = Database::dialectOf(db).backend();
    if (backend == Backend::Mssql)
        return true;
    // asked first: a CREATE INDEX on PostgreSQL waits for every writer of the table
    const QString numberIndex = QString::fromLatin1(customerNumberIndex);
    const int hasNumberIndex =
        count(db, backend == Backend::Sqlite
                      ? QStringLiteral("select count(*) from sqlite_master where name = %1").arg(SqlDialect::quote(numberIndex))
                      : QStringLiteral("select count(*) from pg_indexes where schemaname = current_schema() and indexname = %1")
                            .arg(SqlDialect::quote(numberIndex)));
    if (hasNumberIndex == 0
        && !Sql::execOn(db, QStringLiteral("CREATE INDEX %1 ON t_client(F_cltID)").arg(numberIndex), {}, error)) {
        explain(error, QStringLiteral("无法建立客户编号索引"));
        return false;
    }
    if (isCurrent(db))
        return true;
    Transaction t(db);
    if (!t.isActive()) {
        if (error)
            *error = QStringLiteral("无法建立搜索索引：%1").arg(t.error());
        return false;
    }
    if (!(backend == Backend::Sqlite ? sqliteBuild(db, error) : psqlBuild(db, error)) || !t.commit(error)) {
        explain(error, QStringLiteral("无法建立搜索索引"));
        return false;
    }
    return true;
}

bool beginBulkLoad(const QSqlDatabase &db, QString *error)
{
    switch (Database::dialectOf(db).backend()) {
    case Backend::Sqlite:
        if (sqliteDrop(db, true, error))
            return true;
        break;
    case Backend::Psql: {
        QStringList drop;
        for (const TrigramIndex &i : trigramIndexes)
            drop.append(QStringLiteral("DROP INDEX IF EXISTS %1").arg(QString::fromLatin1(i.name)));
        if (Sql::execBatch(db, drop, error))
            return true;
        break;
    }
    case Backend::Mssql:
        return true;
    }
    explain(error, QStringLiteral("无法停用搜索索引"));
    return false;
}

bool endBulkLoad(const QSqlDatabase &db, QString *error)
{
    bool ok = true;
    switch (Database::dialectOf(db).backend()) {
    case Backend::Sqlite:
        ok = sqliteBuild(db, error);
        break;
    case Backend::Psql:
        ok = psqlBuild(db, error);
        break;
    case Backend::Mssql:
        break;
    }
    if (!ok)
        explain(error, QStringLiteral("无法重建搜索索引"));
    return ok;
}
} // namespace SearchIndex
