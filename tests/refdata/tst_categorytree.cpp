/*
 * Tests the category tree kept in t_treecode, where the F_flag kTree selects one tree's rows, each
 * level adds three digits to F_code, and F_likecode holds the captions path starting with two
 * backslashes. The helpers read rows back with plain SQL, so each check compares what CategoryTree
 * reported against the tables, including customers in t_client whose F_hangye holds a category
 * path. Most tests run once per backend row and build a TestDb, a Script and then a CategoryTree
 * before checking the Outcome status of each TreeChange. Tests that skip clearTree start from the
 * rows the TestDb already holds, such as 001 制造业 and its sub-categories, and their expected counts
 * depend on those rows.
 */
#include "FailingStatements.h"
#include "refdata/CategoryTree.h"
#include "refdata/TreeServices.h"
#include "support/TestSupport.h"

#include <QSqlQuery>
#include <QTest>

using namespace TestSupport;
using namespace RefdataTest;

namespace {
// F_flag value that picks this tree's rows; a different flag gets its own code numbering, as the
// "other" tree check shows.
const QString kTree = QStringLiteral("hangyetype");

// Two backslashes, then the captions separated by single backslashes.
QString P(const QStringList &captions) { return QStringLiteral("\\\\") + captions.join(QLatin1Char('\\')); }

// Only this flag's rows go, so codes start again at 001 while other trees keep theirs.
void clearTree(TestDb &t) { QVERIFY(t.exec("delete from t_treecode where F_flag = :f", {{"f", kTree}})); }

// Writes F_hangye directly rather than through CategoryTree, so a test can give a customer any
// path, including stale or look-alike ones.
void addCustomer(TestDb &t, const QString &name, const QString &hangye)
{
    // No category code is stored for a customer, only the path text, which is why renames must
    // rewrite F_hangye for customers to stay findable.
    t.insert("t_client", {{"F_name", name}, {"F_hangye", hangye}});
}

// Returns the stored path of one node in this tree, looked up by code.
QString pathOf(TestDb &t, const QString &code)
{
    return t.scalar("select F_likecode from t_treecode where F_flag = :f and F_code = :c", {{"f", kTree}, {"c", code}})
        .toString();
}

// Returns the stored caption of one node, used to check trimming and that failed changes left the
// name alone.
QString nameOf(TestDb &t, const QString &code)
{
    return t.scalar("select F_name from t_treecode where F_flag = :f and F_code = :c", {{"f", kTree}, {"c", code}}).toString();
}

// Reads one customer's category path by customer name.
QString hangyeOf(TestDb &t, const QString &customer)
{
    return t.scalar("select F_hangye from t_client where F_name = :n", {{"n", customer}}).toString();
}

// Customers the main window's tree finds under a category: F_hangye like path%.
int customersUnder(TestDb &t, const QString &path)
{
    // escapeLike makes % and _ in captions match literally, and likeEscapeClause adds the matching
    // ESCAPE clause. This is a prefix match, so the path of 制造业 also counts a customer under
    // 制造业外包. COALESCE turns a null F_hangye into an empty string before the match.
    return t
        .scalar(QStringLiteral("select count(*) from t_client where COALESCE(F_hangye,'') like :p")
                    + SqlDialect::likeEscapeClause(),
                {{"p", SqlDialect::escapeLike(path) + "%"}})
        .toInt();
}

// Counts the node at the path plus every node whose path starts with it; appending a backslash to
// the path leaves out the node itself and any caption that merely begins with the same text.
int nodesUnder(TestDb &t, const QString &path)
{
    return t
        .scalar(QStringLiteral("select count(*) from t_treecode where F_flag = :f and F_likecode like :p")
                    + SqlDialect::likeEscapeClause(),
                {{"f", kTree}, {"p", SqlDialect::escapeLike(path) + "%"}})
        .toInt();
}
} // namespace

// One slot per behaviour of CategoryTree; the _data slots supply backend rows that
// KELMOR_FETCH_BACKEND reads.
class TestCategoryTree : public QObject
{
    Q_OBJECT

private slots:
    // Pure string checks on the path helpers; no database is opened.
    void pathsJoin()
    {
        // Joining a caption to the root gives two backslashes then the caption, with no extra
        // separator.
        QCOMPARE(CategoryTree::joinPath(CategoryTree::rootPath(), "制造业"), P({"制造业"}));
        QCOMPARE(CategoryTree::joinPath(P({"制造业"}), "电子"), P({"制造业", "电子"}));
        // In C++ source this is four backslashes then "a"; normalizePath reduces the leading run
        // to the two backslashes every stored path starts with.
        QCOMPARE(CategoryTree::normalizePath("\\\\\\\\a"), QString("\\\\a"));
    }

    void codesAndPathsAtThreeLevels_data() { addBackendRows(); }
    // Codes are three digits per level. Judging by the expected values, a second argument of 2
    // asks for a child code and 1 for a sibling code.
    void codesAndPathsAtThreeLevels()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        Script s;
        clearTree(t);
        CategoryTree tree(kTree);
        // the first node of an empty tree
        QCOMPARE(tree.nextCode(QString(), 2), QString("001"));
        // "000" is taken as the root, so its first child is 001 as well.
        QCOMPARE(tree.nextCode("000", 2), QString("001"));
        TreeChange r = tree.addChild(QString(), "制造业");
        QCOMPARE(int(r.outcome.status), int(Outcome::Done));
        QCOMPARE(r.node.code, QString("001"));
        QCOMPARE(r.node.path, P({"制造业"}));
        for (const QString c : {"信息技术", "批发零售", "建筑房产"})
            QCOMPARE(int(tree.addSibling("001", c).outcome.status), int(Outcome::Done));
        // a sibling after 001..004 is 005; its path is the root's
        r = tree.addSibling("002", "金融保险");
        // Siblings 001 to 004 exist, so the sibling code is one past the highest at that level:
        // 005, whichever sibling is named.
        QCOMPARE(r.node.code, QString("005"));
        QCOMPARE(r.node.path, P({"金融保险"}));
        // the first child of the leaf 005
        QCOMPARE(NextTreeCode("005", kTree, 2), QString("005001"));
        r = tree.addChild("005", "银行");
        // A leaf's first child appends 001 to the parent's code: 005 becomes 005001.
        QCOMPARE(r.node.code, QString("005001"));
        QCOMPARE(r.node.path, P({"金融保险", "银行"}));
        for (const QString c : {"保险", "证券", "基金"})
            QCOMPARE(int(tree.addSibling("005001", c).outcome.status), int(Outcome::Done));
        // a sibling of a child when 001..004 exist
        QCOMPARE(NextTreeCode("005001", kTree, 1), QString("005005"));
        r = tree.addSibling("005003", "信托");
        // 005001 to 005004 exist, so a sibling of 005003 at the second level is 005005; its path
        // still hangs off 金融保险.
        QCOMPARE(r.node.code, QString("005005"));
        QCOMPARE(r.node.path, P({"金融保险", "信托"}));
        // third level
        r = tree.addChild("005001", "国有银行");
        QCOMPARE(r.node.code, QString("005001001"));
        QCOMPARE(r.node.path, P({"金融保险", "银行", "国有银行"}));
        r = tree.addSibling("005001001", "商业银行");
        QCOMPARE(r.node.code, QString("005001002"));
        QCOMPARE(r.node.path, P({"金融保险", "银行", "商业银行"}));
        // Confirms the path was stored in the table, not just returned in the TreeChange.
        QCOMPARE(pathOf(t, "005001002"), P({"金融保险", "银行", "商业银行"}));
        // a gap is not filled while higher codes are free
        QVERIFY(t.exec("delete from t_treecode where F_code = '003'"));
        // With 003 deleted and 004 and 005 present, the next sibling is 006; the gap stays empty
        // while codes above the highest are still free.
        QCOMPARE(tree.nextCode("001", 1), QString("006"));
        // another tree is another numbering
        t.insert("t_treecode", {{"F_code", "001"}, {"F_name", "x"}, {"F_likecode", P({"x"})}, {"F_flag", "other"}});
        // The "other" tree holds only 001, so its next top-level code is 002, while kTree's next
        // one below is still 006.
        QCOMPARE(CategoryTree("other").nextCode(QString(), 2), QString("002"));
        QCOMPARE(tree.addChild(QString(), "other").node.code, QString("006"));
        // No message box may appear while adding; Script records any that do.
        QVERIFY(!s.hasMessages());
    }

    void fullLevelIsRefused_data() { addBackendRows(); }
    // A level holds codes 001 to 999; once all are taken nextCode returns an empty string and the
    // refusal message, and addChild reports the same text as Invalid.
    void fullLevelIsRefused()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        Script s;
        clearTree(t);
        CategoryTree tree(kTree);
        QVERIFY(tree.addChild(QString(), "大类").outcome.ok());
        {
            // All 999 inserts commit as one transaction, so the level is full before any check
            // runs.
            Transaction tr(t.db());
            for (int i = 1; i <= 999; ++i) {
                const QString tail = QString::number(i).rightJustified(3, '0');
                t.insert("t_treecode", {{"F_code", "001" + tail},
                                        {"F_name", "n" + tail},
                                        {"F_likecode", P({"大类", "n" + tail})},
                                        {"F_flag", kTree}});
            }
            QVERIFY(tr.commit());
        }
        QString error;
        QCOMPARE(tree.nextCode("001", 2, &error), QString());
        QCOMPARE(error, QStringLiteral("该级类别的编号 001～999 已全部用完，不能再增加类别！"));
        // A sibling request at the full level is refused the same way as a child request.
        QCOMPARE(NextTreeCode("001500", kTree, 1, &error), QString());
        TreeChange r = tree.addChild("001", "再一个");
        QCOMPARE(int(r.outcome.status), int(Outcome::Invalid));
        QCOMPARE(r.outcome.message, error);
        // 001 itself plus its 999 children make 1000 rows.
        QCOMPARE(t.count("t_treecode", "F_code like '001%'"), 1000);
        // nothing wrapped round to 000
        QCOMPARE(t.count("t_treecode", "F_code = '001000'"), 0);
        // a number freed by a delete is given out again once 999 is taken
        QVERIFY(tree.remove("001500").outcome.ok());
        // With 999 taken there is no higher code, so the freed 001500 is the one handed out.
        QCOMPARE(tree.nextCode("001", 2), QString("001500"));
        QCOMPARE(tree.addChild("001", "补上").node.code, QString("001500"));
    }

    // Each row gives a parent code (empty for the root), a caption and the expected refusal
    // message; an empty message means the caption is accepted.
    void captionsAreChecked_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("message");
        backendRows([](auto row) {
            row("blank") << ""
                         << "   " << QStringLiteral("类别名称不能为空！");
            row("backslash") << "001"
                             << "电子\\芯片" << QStringLiteral("类别名称不能包含反斜杠“\\”，它用来分隔类别的各级名称！");
            // The sibling rows clash with names already under the parent: 机械设备 under 001, 制造业 at
            // the root after trimming, and "abc" against the "ABC" the test adds, so Latin letter
            // case is ignored.
            row("sibling") << "001"
                           << "机械设备" << QStringLiteral("同一类别下已有名为“机械设备”的类别，请换一个名称！");
            row("sibling with blanks") << ""
                                       << " 制造业 " << QStringLiteral("同一类别下已有名为“制造业”的类别，请换一个名称！");
            row("sibling latin case") << ""
                                      << "abc" << QStringLiteral("同一类别下已有名为“abc”的类别，请换一个名称！");
            // 101 characters is refused; the limit is 100.
            row("too long") << "" << QString(101, QChar(0x6728)) << QStringLiteral("类别名称不能超过 100 个字符！");
            // The same name under a different parent is allowed, since uniqueness is checked among
            // siblings only.
            row("same name elsewhere") << "002"
                                       << "机械设备" << QString();
            row("quotes") << ""
                          << "O'Neil \"重工\"" << QString();
        });
    }

    // checkCaption and addChild must agree; when a caption is refused, the row count shows nothing
    // was inserted.
    void captionsAreChecked()
    {
        QFETCH(QString, parent);
        QFETCH(QString, caption);
        QFETCH(QString, message);
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        Script s;
        CategoryTree tree(kTree);
        QVERIFY(tree.addChild(QString(), "ABC").outcome.ok());
        QCOMPARE(tree.checkCaption(parent, caption), message);
        const int before = t.count("t_treecode");
        const TreeChange r = tree.addChild(parent, caption);
        if (message.isEmpty()) {
            QCOMPARE(int(r.outcome.status), int(Outcome::Done));
            // The stored caption is the trimmed one.
            QCOMPARE(nameOf(t, r.node.code), caption.trimmed());
        } else {
            QCOMPARE(int(r.outcome.status), int(Outcome::Invalid));
            QCOMPARE(r.outcome.message, message);
            QCOMPARE(t.count("t_treecode"), before);
        }
    }

    void quotesAndWildcardsAreLiteral_data() { addBackendRows(); }
    // Quotes, % and _ in captions must be stored and matched as literal text in both tables.
    void quotesAndWildcardsAreLiteral()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        Script s;
        clearTree(t);
        CategoryTree tree(kTree);
        const QString odd = QStringLiteral("O'Brien \"50%_股份\"");
        TreeChange r = tree.addChild(QString(), odd);
        QVERIFY(r.outcome.ok());
        QCOMPARE(pathOf(t, "001"), P({odd}));
        QVERIFY(tree.addChild("001", "子'类").outcome.ok());
        QCOMPARE(pathOf(t, "001001"), P({odd, "子'类"}));
        // a name that the wildcards of the odd one would match
        QVERIFY(tree.addChild(QString(), QStringLiteral("O'Brien \"50XY股份\"")).outcome.ok());
        addCustomer(t, "甲", P({odd}));
        addCustomer(t, "乙", P({odd, "子'类"}));
        addCustomer(t, "丙", P({QStringLiteral("O'Brien \"50XY股份\"")}));
        const CategoryTree::RenamePlan plan = tree.planRename("001", "新'名\"");
        // Only 甲 and 乙 are under the renamed node; 丙 matches only if the wildcards are not
        // escaped.
        QCOMPARE(plan.customers, 2);
        r = tree.rename("001", "新'名\"");
        QCOMPARE(int(r.outcome.status), int(Outcome::Done));
        QCOMPARE(hangyeOf(t, "甲"), P({"新'名\""}));
        QCOMPARE(hangyeOf(t, "乙"), P({"新'名\"", "子'类"}));
        QCOMPARE(hangyeOf(t, "丙"), P({QStringLiteral("O'Brien \"50XY股份\"")}));
        QCOMPARE(pathOf(t, "001001"), P({"新'名\"", "子'类"}));
        // the delete counts and removes only its own sub-tree
        const CategoryTree::DeletePlan del = tree.planDelete("002");
        QCOMPARE(del.customers, 1);
        QCOMPARE(del.descendants, 0);
        QVERIFY(tree.remove("002").outcome.ok());
        // The renamed node 001 and its child 001001 remain.
        QCOMPARE(t.count("t_treecode", "F_flag = 'hangyetype'"), 2);
    }

    // Renaming at each level rewrites the sub-tree and moves its customers,
    // so that "like path%" still finds every one of them.
    void renameKeepsSubtreeFindable_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("oldPath");
        QTest::addColumn<QString>("newPath");
        // For each level, the nodes and customers counts are worked out from the seeded tree, the
        // two nodes added below, and customers c1 to c7.
        QTest::addColumn<int>("nodes");     // nodes in the sub-tree
        QTest::addColumn<int>("customers"); // customers in the sub-tree
        backendRows([](auto row) {
            // Renaming 001 moves all seven nodes (the seeded five plus 芯片 and 存储) and customers c1
            // to c7.
            row("level 1") << "001"
                           << "工业" << P({"制造业"}) << P({"工业"}) << 7 << 7;
            // 001001 holds itself, 芯片 and 存储 (3 nodes), and customers c3 to c6 (4).
            row("level 2") << "001001"
                           << "电子电器" << P({"制造业", "电子设备"}) << P({"制造业", "电子电器"}) << 3 << 4;
            row("level 3") << "001001001"
                           << "集成电路" << P({"制造业", "电子设备", "芯片"}) << P({"制造业", "电子设备", "集成电路"}) << 2 << 2;
            // Renamed twice by the test: first to 芯片IC, then to 芯片ic, so a change in letter case
            // alone must count as a rename and not as no change or a clash.
            row("case only") << "001001001"
                             << "芯片IC" << P({"制造业", "电子设备", "芯片"}) << P({"制造业", "电子设备", "芯片IC"}) << 2 << 2;
        });
    }

    // Builds a three-level sub-tree with customers at each depth, plus others that share text but
    // not the category, then renames one node and checks every stored path and customer.
    void renameKeepsSubtreeFindable()
    {
        QFETCH(QString, code);
        QFETCH(QString, caption);
        QFETCH(QString, oldPath);
        QFETCH(QString, newPath);
        QFETCH(int, nodes);
        QFETCH(int, customers);
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        Script s;
        CategoryTree tree(kTree);
        QVERIFY(tree.addChild("001001", "芯片").outcome.ok());    // 001001001
        QVERIFY(tree.addChild("001001001", "存储").outcome.ok()); // 001001001001
        addCustomer(t, "c1", P({"制造业"}));
        addCustomer(t, "c2", P({"制造业"}));
        addCustomer(t, "c3", P({"制造业", "电子设备"}));
        addCustomer(t, "c4", P({"制造业", "电子设备"}));
        addCustomer(t, "c5", P({"制造业", "电子设备", "芯片"}));
        addCustomer(t, "c6", P({"制造业", "电子设备", "芯片", "存储"}));
        addCustomer(t, "c7", P({"制造业", "机械设备"}));
        addCustomer(t, "other1", P({"制造业外包"})); // shares the text, not the category
        addCustomer(t, "other2", P({"信息技术"}));
        addCustomer(t, "other3", QString());
        // For this row the first rename is done here, and the checks below apply to the second
        // rename, which changes only the letter case.
        if (QString::fromLatin1(QTest::currentDataTag()).endsWith("case only")) {
            // "芯片IC" first, then only its letter case changes
            QVERIFY(tree.rename(code, caption).outcome.ok());
            oldPath = newPath;
            caption = "芯片ic";
            newPath = P({"制造业", "电子设备", "芯片ic"});
        }
        const QString oldNode = nameOf(t, code);
        const int othersBefore = customersUnder(t, P({"信息技术"})) + customersUnder(t, P({"制造业外包"}));
        // Checks the starting shape, so a wrong seed fails here rather than later in the rename
        // checks.
        QCOMPARE(nodesUnder(t, oldPath), nodes);
        QCOMPARE(customersUnder(t, oldPath), customers + (oldPath == P({"制造业"}) ? 1 : 0)); // "制造业外包" is like "制造业%"

        const CategoryTree::RenamePlan plan = tree.planRename(code, caption);
        QCOMPARE(int(plan.check.status), int(Outcome::Done));
        QCOMPARE(plan.customers, customers);
        const TreeChange r = tree.rename(code, caption);
        QCOMPARE(int(r.outcome.status), int(Outcome::Done));
        QCOMPARE(r.node.path, newPath);
        // changed lists every rewritten node: the renamed one and its whole sub-tree.
        QCOMPARE(r.changed.size(), nodes);
        QCOMPARE(nameOf(t, code), caption);
        QCOMPARE(pathOf(t, code), newPath);
        QCOMPARE(nodesUnder(t, newPath), nodes);
        QCOMPARE(customersUnder(t, newPath), customers);
        // Skipped when the paths differ only in case, since a case-insensitive match in the
        // database would still find the renamed rows under the old path.
        if (oldPath.compare(newPath, Qt::CaseInsensitive) != 0) {
            // The trailing backslash counts only descendants of the old path.
            QCOMPARE(nodesUnder(t, oldPath + "\\"), 0);
            QCOMPARE(t.count("t_client", "F_hangye = :p", {{"p", oldPath}}), 0);
        }
        // every stored path is its parent's path and its own caption
        QSqlQuery q(t.db());
        // Ordering by code puts each parent before its children, so a parent's path is already in
        // the hash when a child is checked.
        QVERIFY(q.exec("select F_code,F_name,F_likecode from t_treecode where F_flag = 'hangyetype' order by F_code"));
        QHash<QString, QString> paths;
        while (q.next()) {
            const QString c = q.value(0).toString();
            // The parent's code is the child's code minus its last three digits; an empty result
            // means a top-level node, which hangs off rootPath.
            const QString parent = c.left(c.size() - 3);
            const QString expect =
                CategoryTree::joinPath(parent.isEmpty() ? CategoryTree::rootPath() : paths.value(parent), q.value(1).toString());
            QCOMPARE(q.value(2).toString(), expect);
            paths.insert(c, expect);
        }
        // customers elsewhere stay as they were
        QCOMPARE(customersUnder(t, P({"信息技术"})) + customersUnder(t, P({"制造业外包"})), othersBefore);
        // 制造业外包 shares the prefix of 制造业 but is a separate category, so its customer must keep its
        // path.
        QCOMPARE(hangyeOf(t, "other1"), P({"制造业外包"}));
        QCOMPARE(hangyeOf(t, "other3"), QString());
        Q_UNUSED(oldNode);
    }

    void renameWithoutChangeDoesNothing_data() { addBackendRows(); }
    // Exercises each way a rename can be refused or skipped, and ends by checking that 001's
    // caption is still 制造业.
    void renameWithoutChangeDoesNothing()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        Script s;
        CategoryTree tree(kTree);
        QCOMPARE(int(tree.planRename("001", "制造业").check.status), int(Outcome::NoChange));
        // The caption is trimmed before it is compared, so spaces alone make no change.
        QCOMPARE(int(tree.rename("001", " 制造业 ").outcome.status), int(Outcome::NoChange));
        const TreeChange r = tree.rename("001", "信息技术");
        QCOMPARE(int(r.outcome.status), int(Outcome::Invalid));
        // 信息技术 is a top-level sibling of 001, so it clashes.
        QCOMPARE(r.outcome.message, QStringLiteral("同一类别下已有名为“信息技术”的类别，请换一个名称！"));
        QCOMPARE(int(tree.rename("001", "a\\b").outcome.status), int(Outcome::Invalid));
        // 000 is the root and 099 does not exist; both are refused.
        QCOMPARE(int(tree.rename("000", "x").outcome.status), int(Outcome::Invalid));
        QCOMPARE(int(tree.rename("099", "x").outcome.status), int(Outcome::Invalid));
        QCOMPARE(nameOf(t, "001"), QString("制造业"));
    }

    // Sub-categories left with old paths by an earlier rename get paths built
    // from the captions again, and so do their customers.
    void renameMendsStalePaths_data() { addBackendRows(); }
    // Rebuilds paths from the stored captions rather than editing the old path text.
    void renameMendsStalePaths()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        Script s;
        // Leaves 001 named 制造 while its sub-categories keep paths under 制造业, as a rename that did
        // not reach them would.
        QVERIFY(t.exec("update t_treecode set F_name = '制造', F_likecode = :p where F_code = '001'", {{"p", P({"制造"})}}));
        addCustomer(t, "a", P({"制造业", "电子设备"}));
        addCustomer(t, "b", P({"制造"}));
        CategoryTree tree(kTree);
        const CategoryTree::RenamePlan plan = tree.planRename("001", "工业");
        // b sits under 001's own path and a under the path still stored for a sub-category, so
        // both are counted.
        QCOMPARE(plan.customers, 2);
        QVERIFY(tree.rename("001", "工业").outcome.ok());
        QCOMPARE(pathOf(t, "001002"), P({"工业", "机械设备"}));
        QCOMPARE(hangyeOf(t, "a"), P({"工业", "电子设备"}));
        QCOMPARE(hangyeOf(t, "b"), P({"工业"}));
    }

    // Each row makes one kind of update fail: on t_treecode, only the one that writes 001002; on
    // t_client, with an empty condition, any update.
    void renameRollsBackWhenAStatementFails_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("when");
        backendRows([](auto row) {
            row("a sub-category") << "t_treecode"
                                  << "new.F_code = '001002'";
            row("a customer") << "t_client"
                              << "";
        });
    }

    // A rename is one transaction: a failure part-way leaves the caption, all five nodes and every
    // customer as they were.
    void renameRollsBackWhenAStatementFails()
    {
        QFETCH(QString, table);
        QFETCH(QString, when);
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        Script s;
        addCustomer(t, "a", P({"制造业", "电子设备"}));
        addCustomer(t, "b", P({"制造业"}));
        failOn(t, table, "update", when);
        CategoryTree tree(kTree);
        const TreeChange r = tree.rename("001", "工业");
        QCOMPARE(int(r.outcome.status), int(Outcome::Failed));
        // The error text from the failing statement reaches the outcome.
        QVERIFY2(r.outcome.error.contains("boom"), qPrintable(r.outcome.error));
        QCOMPARE(nameOf(t, "001"), QString("制造业"));
        // 001 and its four seeded descendants all keep the old path.
        QCOMPARE(nodesUnder(t, P({"制造业"})), 5);
        QCOMPARE(nodesUnder(t, P({"工业"})), 0);
        QCOMPARE(hangyeOf(t, "a"), P({"制造业", "电子设备"}));
        QCOMPARE(hangyeOf(t, "b"), P({"制造业"}));
        // the connection is usable afterwards
        stopFailing(t, table);
        QVERIFY(tree.rename("001", "工业").outcome.ok());
        QCOMPARE(hangyeOf(t, "a"), P({"工业", "电子设备"}));
    }

    void pathsStayWithinTheColumn_data() { addBackendRows(); }
    // Stored paths are limited to 255 characters, counting the two leading backslashes and one
    // separator per extra level.
    void pathsStayWithinTheColumn()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        Script s;
        clearTree(t);
        CategoryTree tree(kTree);
        const QString a(100, QChar(0x4E00)), b(100, QChar(0x4E01)), c(60, QChar(0x4E02));
        QVERIFY(tree.addChild(QString(), a).outcome.ok());
        QVERIFY(tree.addChild("001", b).outcome.ok());
        TreeChange r = tree.addChild("001001", c);
        // 2+100+1+100+1+60 = 264 characters, past 255.
        QCOMPARE(int(r.outcome.status), int(Outcome::Invalid));
        QCOMPARE(r.outcome.message, QStringLiteral("类别路径超过 255 个字符，请使用较短的名称！"));
        QVERIFY(tree.addChild("001001", QString(40, QChar(0x4E02))).outcome.ok()); // 2+100+1+100+1+40 = 244
        // a longer top-level name would push the deepest path past the column
        r = tree.rename("001", QString(100, QChar(0x4E03)));
        // Same length as before, so the deepest path stays at 244.
        QVERIFY(r.outcome.ok());
        r = tree.rename("001001", QString(100, QChar(0x4E04)));
        QVERIFY(r.outcome.ok());
        // 2+100+1+100+1+52 = 256 characters for the deepest path, one past the limit.
        r = tree.rename("001001001", QString(52, QChar(0x4E05)));
        QCOMPARE(int(r.outcome.status), int(Outcome::Invalid));
        QVERIFY(r.outcome.message.contains("255"));
    }

    void deleteTakesTheSubtreeAndKeepsCustomers_data() { addBackendRows(); }
    // Removing a node removes its whole sub-tree but leaves customers' F_hangye as it was.
    void deleteTakesTheSubtreeAndKeepsCustomers()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        Script s;
        CategoryTree tree(kTree);
        addCustomer(t, "a", P({"制造业", "电子设备"}));
        addCustomer(t, "b", P({"制造业"}));
        addCustomer(t, "c", P({"信息技术"}));
        CategoryTree::DeletePlan plan = tree.planDelete("001");
        // The seeded 001 has four descendants; a and b are the customers under it.
        QCOMPARE(plan.descendants, 4);
        QCOMPARE(plan.customers, 2);
        plan = tree.planDelete("001001");
        QCOMPARE(plan.descendants, 0);
        QCOMPARE(plan.customers, 1);
        // Counted before the delete so the total afterwards can show only the 001 sub-tree went.
        const int others = t.count("t_treecode", "F_code not like '001%'");
        const TreeChange r = tree.remove("001");
        QCOMPARE(int(r.outcome.status), int(Outcome::Done));
        QCOMPARE(r.nodes, 5);
        QCOMPARE(t.count("t_treecode", "F_code like '001%'"), 0);
        QCOMPARE(t.count("t_treecode"), others);
        QCOMPARE(hangyeOf(t, "a"), P({"制造业", "电子设备"}));
        // The root code cannot be deleted; planDelete and remove refuse it alike and nothing is
        // removed.
        QCOMPARE(int(tree.planDelete("000").check.status), int(Outcome::Invalid));
        QCOMPARE(tree.remove("000").outcome.message, QStringLiteral("不能删除根节点！"));
        QCOMPARE(t.count("t_treecode"), others);
    }
};

// Builds the test runner for this class; the moc include provides its slot metadata.
QTEST_MAIN(TestCategoryTree)
#include "tst_categorytree.moc"
