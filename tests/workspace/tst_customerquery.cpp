/*
 * Tests that CustomerFilter and CustomerSearch turn the search bar, industry tree, value list,
 * salesperson scope and advanced-search settings into SQL whose rows are the expected customers.
 * Each test fills a TestDb with a small fixture, sets fields on a filter, calls statement() and
 * runs the SQL with its named parameters through ids(), which compares sorted F_cltID values. The
 * salesperson scope is read from the application state, so tests install it with replaceAppState,
 * and init() resets it before every test. The file also checks describe() and the round trip of
 * SalespersonScope::parseNames and joinNames.
 */
#include "app/AppState.h"
#include "app/SalespersonScope.h"
#include "platform/DataSet.h"
#include "platform/SqlDialect.h"
#include "support/TestSupport.h"
#include "workspace/CustomerQuery.h"

#include <QTest>

using namespace TestSupport;

namespace {
// A few customers that tell the filters apart.
void addCustomers(const TestDb &t)
{
    // One customer per row. Customer 3 is the only stopped one, customer 4 has no salesperson and
    // a city that extends the one of customer 1, and customer 5 has neither industry nor type.
    struct C
    {
        int id;
        // hangye is the industry path: the C++ escapes give a leading double backslash for the
        // root and one backslash between levels. Customer 2's last level starts with the same text
        // as customer 1's but is a different node, which the namesake row in filters_data relies
        // on.
        const char *name, *code, *city, *hangye, *emp, *type;
        // Stored as F_useFlag; a true value is what the default filter hides unless includeStopped
        // is set.
        bool stopped;
    } rows[] = {
        {1, "广州科技有限公司", "20260101001", "广州", "\\\\制造业\\电子", "张伟", "重要客户", false},
        {2, "上海100%科技", "20260101002", "上海", "\\\\制造业\\电子设备", "王芳", "普通客户", false},
        {3, "北京a_b贸易", "20260102001", "北京", "\\\\制造业", "张伟", "普通客户", true},
        {4, "O'Neil 商贸", "X-1", "广州市", "\\\\信息技术\\软件开发", "", "重要客户", false},
        {5, "深圳电子", "20260103001", "深圳", "", "李娜", "", false},
    };
    for (const C &c : rows)
        t.insert("t_client", {{"F_cltID", c.id},
                              {"F_name", QString::fromUtf8(c.name)},
                              {"F_code", c.code},
                              {"F_city", QString::fromUtf8(c.city)},
                              {"F_hangye", QString::fromUtf8(c.hangye)},
                              {"F_empName", QString::fromUtf8(c.emp)},
                              {"F_type", QString::fromUtf8(c.type)},
                              {"F_useFlag", c.stopped}});
    // Only customer 5 has a contact and only customer 2 has a product, so the contact and product
    // searches (fields 10 and 11) each pick out one customer through their detail table.
    t.insert("t_linkman", {{"F_cltID", 5}, {"F_name", QStringLiteral("刘洋")}});
    t.insert("t_GooDrec", {{"F_cltID", 2}, {"F_GDname", QStringLiteral("激光打印机")}});
    // The deal carries a time of day, so advancedSearch can check that a range whose last day is
    // the deal's day still includes it.
    t.insert("t_CJrec", {{"F_cltID", 1}, {"F_date", "2026-03-10 15:30:00"}});
    t.insert("t_LXrec", {{"F_cltID", 2}, {"F_date", "2026-04-01"}});
    // Every customer but 4 gets one F_RQ1 value and customer 4 another; advancedSearch expects
    // only customer 4 inside a custom-date range with just an upper bound.
    t.exec("update t_client set F_RQ1 = '1900-08-14' where F_cltID <> 4");
    t.exec("update t_client set F_RQ1 = '2026-05-05' where F_cltID = 4");
}

// Latin names in mixed case, for the equality filters that must ignore case
// as the server does. Customer 7 has no type, source, country and so on.
void addLatinCustomers(const TestDb &t)
{
    // Customer 6 fills every value-list column in mixed case; customer 7 differs from it only in
    // the salesperson's case and has an industry below a differently cased copy of 6's path.
    t.insert("t_client", {{"F_cltID", 6},
                          {"F_name", "Acme"},
                          {"F_type", "VIP"},
                          {"F_laiyuan", "Web"},
                          {"F_country", "China"},
                          {"F_province", "GD"},
                          {"F_xuqiu", "ERP"},
                          {"F_empName", "Tom"},
                          {"F_hangye", "\\\\IT\\Software"},
                          {"F_useFlag", false}});
    t.insert("t_client", {{"F_cltID", 7},
                          {"F_name", "Bolt"},
                          {"F_empName", "TOM"},
                          {"F_hangye", "\\\\it\\software\\Cloud"},
                          {"F_useFlag", false}});
}

// Copies each named parameter into the DataSet before opening, so the statement runs exactly as
// the workspace would run it. A failed open is only logged with the SQL and error, and the test
// then fails on the id comparison. The ids are sorted so expectations do not depend on the
// statement's own order.
QList<int> ids(const SqlStatement &st)
{
    DataSet ds;
    ds.setSql(st.sql);
    for (auto it = st.params.cbegin(); it != st.params.cend(); ++it)
        ds.setParam(it.key(), it.value());
    if (!ds.open())
        qWarning("%s: %s", qPrintable(st.sql), qPrintable(ds.lastError()));
    QList<int> out;
    for (int r = 0; r < ds.recordCount(); ++r)
        out.append(ds.value(r, "F_cltID").toInt());
    std::sort(out.begin(), out.end());
    return out;
}
} // namespace

class TestCustomerQuery : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls init() before each test function, so a scope installed by one test never
    // reaches the next.
    void init() { replaceAppState(AppState()); }

    void filters_data()
    {
        // field is CustomerFilter::searchField, with -1 for no field chosen.
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("industry");
        QTest::addColumn<bool>("stopped");
        // kind is the value-list kind; -1 stands for no value chosen and is turned into
        // valueChosen below.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QList<int>>("expected");
        using L = QList<int>;
        QTest::newRow("nothing: stopped hidden") << -1 << ""
                                                 << "" << false << -1 << "" << L{1, 2, 4, 5};
        QTest::newRow("include stopped") << -1 << ""
                                         << "" << true << -1 << "" << L{1, 2, 3, 4, 5};
        QTest::newRow("no field: text ignored") << -1 << "科技"
                                                << "" << false << -1 << "" << L{1, 2, 4, 5};
        // Text of blanks only counts as empty, so the field alone filters nothing.
        QTest::newRow("field, empty text") << 0 << "  "
                                           << "" << false << -1 << "" << L{1, 2, 4, 5};
        QTest::newRow("name anywhere") << 0 << QStringLiteral("科技") << "" << false << -1 << "" << L{1, 2};
        // The wildcard must match as a literal character. Stopped customers are included because
        // customer 3, whose name holds the underscore, is stopped.
        QTest::newRow("percent literal") << 0 << "100%"
                                         << "" << true << -1 << "" << L{2};
        QTest::newRow("underscore literal") << 0 << "a_b"
                                            << "" << true << -1 << "" << L{3};
        QTest::newRow("quote literal") << 0 << "O'Neil"
                                       << "" << false << -1 << "" << L{4};
        // The quoted text must be bound as a parameter, so it matches no name instead of widening
        // the WHERE clause.
        QTest::newRow("injection finds nothing") << 0 << "' or '1'='1"
                                                 << "" << true << -1 << "" << L{};
        QTest::newRow("code prefix") << 1 << "20260101"
                                     << "" << false << -1 << "" << L{1, 2};
        // The code field matches only at the start: 0101 occurs inside customer 1's code but not
        // at its beginning.
        QTest::newRow("code is a prefix, not anywhere") << 1 << "0101"
                                                        << "" << false << -1 << "" << L{};
        // City is a prefix match, so customer 4, whose city extends the searched one, is found as
        // well.
        QTest::newRow("city prefix") << 2 << QStringLiteral("广州") << "" << false << -1 << "" << L{1, 4};
        QTest::newRow("main contact") << 10 << QStringLiteral("刘") << "" << false << -1 << "" << L{5};
        QTest::newRow("product name") << 11 << QStringLiteral("打印") << "" << false << -1 << "" << L{2};
        // A category takes in its whole sub-tree; with stopped included, customer 3, which sits on
        // the category itself, joins customers 1 and 2.
        QTest::newRow("category with sub-tree") << -1 << "" << QStringLiteral("\\\\制造业") << true << -1 << "" << L{1, 2, 3};
        // The leaf path must not match customer 2, whose last level only begins with the same
        // text.
        QTest::newRow("category, not its namesake")
            << -1 << "" << QStringLiteral("\\\\制造业\\电子") << false << -1 << "" << L{1};
        // The root path filters nothing, so the result equals the default one.
        QTest::newRow("root") << -1 << "" << QStringLiteral("\\\\") << false << -1 << "" << L{1, 2, 4, 5};
        QTest::newRow("value list") << -1 << ""
                                    << "" << false << 0 << QStringLiteral("重要客户") << L{1, 4};
        QTest::newRow("value list salesperson") << -1 << ""
                                                << "" << true << 5 << QStringLiteral("张伟") << L{1, 3};
        // All filters are ANDed: the name, category and salesperson leave only customer 2.
        QTest::newRow("combined") << 0 << QStringLiteral("科技") << QStringLiteral("\\\\制造业") << false << 5
                                  << QStringLiteral("王芳") << L{2};
    }
    void filters()
    {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QString, industry);
        QFETCH(bool, stopped);
        QFETCH(int, kind);
        QFETCH(QString, value);
        QFETCH(QList<int>, expected);
        TestDb t;
        addCustomers(t);
        CustomerFilter f;
        f.searchField = field;
        f.searchText = text;
        f.industryPath = industry;
        f.includeStopped = stopped;
        // kind -1 turns into valueChosen false, and qMax keeps valueKind at 0 so it is never
        // negative.
        f.valueChosen = kind >= 0;
        f.valueKind = qMax(0, kind);
        f.value = value;
        const SqlStatement st = f.statement();
        // Every statement keeps this fixed head and tail, so extra conditions are appended between
        // them.
        QVERIFY(st.sql.startsWith("select * from t_client where (1=1) "));
        QVERIFY(st.sql.endsWith(" order by F_ID"));
        // The searched text must not appear in the SQL, because it travels as a parameter. The
        // check is skipped when the trimmed text is empty or no field is chosen.
        QVERIFY(!st.sql.contains(text.trimmed()) || text.trimmed().isEmpty() || field < 0);
        QCOMPARE(ids(st), expected);
    }

    // The filters named for the operator: the ones that narrow the list, in
    // the words of the search bar, the tree and the value list.
    void describesTheFiltersInForce()
    {
        CustomerFilter f;
        // A default-constructed filter describes nothing.
        QCOMPARE(f.describe(), QStringList());
        f.includeStopped = false;
        f.industryPath = QStringLiteral("\\\\");
        QCOMPARE(f.describe(), QStringList()); // the root and the default are no filters
        f.searchField = 0;
        // The surrounding blanks are trimmed in the description, as they are in the search.
        f.searchText = QStringLiteral(" 科技 ");
        f.industryPath = QStringLiteral("\\\\制造业\\电子");
        f.valueChosen = true;
        f.valueKind = 5;
        f.value = QStringLiteral("张伟");
        // The order is search, industry without the root prefix, value list, and last the
        // exclusion of stopped customers.
        QCOMPARE(f.describe(), QStringList({QStringLiteral("客户名称包含“科技”"), QStringLiteral("行业类别“制造业\\电子”"),
                                            QStringLiteral("业务员“张伟”"), QStringLiteral("不含已停用的客户")}));
        f.searchField = 4; // phone numbers match at the start
        f.includeStopped = true;
        f.valueChosen = false;
        // With stopped customers included and no value chosen, only the search and the industry
        // remain.
        QCOMPARE(f.describe(), QStringList({QStringLiteral("电话以“科技”开头"), QStringLiteral("行业类别“制造业\\电子”")}));
    }

    void salespersonListsParse_data()
    {
        // stored is the text kept for EmpScopeNames; names is the list parseNames must return from
        // it.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("names");
        using N = QStringList;
        QTest::newRow("empty") << "" << N{};
        QTest::newRow("quoted, commas") << QStringLiteral("'张三','李四'") << N{QStringLiteral("张三"), QStringLiteral("李四")};
        QTest::newRow("quoted, full-width comma and blanks")
            << QStringLiteral(" '张三' ， '李四' '王五'")
            << N{QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("王五")};
        QTest::newRow("full-width comma inside a name")
            << QStringLiteral("'张，三','李四'") << N{QStringLiteral("张，三"), QStringLiteral("李四")};
        QTest::newRow("comma inside a name")
            << QStringLiteral("'张,三'，'李四'") << N{QStringLiteral("张,三"), QStringLiteral("李四")};
        QTest::newRow("doubled quote") << "'O''Brien','x'" << N{"O'Brien", "x"};
        // Names made only of blanks are dropped, and a repeat that differs only by surrounding
        // blanks is dropped too.
        QTest::newRow("blank and repeated names") << QStringLiteral("'  ','张三',' 张三 '") << N{QStringLiteral("张三")};
        // Bare names split on both the ASCII and the full-width comma, and empty pieces between
        // commas vanish.
        QTest::newRow("bare, both commas") << QStringLiteral("张三，李四, 王五,,，")
                                           << N{QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("王五")};
    }
    void salespersonListsParse()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, names);
        // Every row must also survive joinNames followed by parseNames unchanged.
        QCOMPARE(SalespersonScope::parseNames(stored), names);
        // what is stored again reads back the same
        QCOMPARE(SalespersonScope::parseNames(SalespersonScope::joinNames(names)), names);
    }

    // Flag 1 limits the customers to those whose salesperson is OperName; flag 2 limits them to
    // the names in EmpScopeNames. AppState is copied in by value, so each change is installed
    // again with replaceAppState before the statement is built. Stopped customers are included so
    // that only the scope decides.
    void salespersonScope()
    {
        TestDb t;
        addCustomers(t);
        AppState st;
        st.OperName = QStringLiteral("张伟");
        st.EmpScopeFlag = 1;
        replaceAppState(st);
        CustomerFilter f;
        f.includeStopped = true;
        QCOMPARE(ids(f.statement()), (QList<int>{1, 3}));
        st.EmpScopeFlag = 2;
        st.EmpScopeNames = QStringLiteral("'王芳','李娜'");
        replaceAppState(st);
        QCOMPARE(ids(f.statement()), (QList<int>{2, 5}));
        st.EmpScopeNames.clear(); // an empty list matches nobody
        replaceAppState(st);
        QCOMPARE(ids(f.statement()), QList<int>{});
        // CustomerSearch applies the same scope; useState 0 lifts its own in-use restriction so
        // the empty scope alone decides.
        CustomerSearch s;
        s.useState = 0;
        QCOMPARE(ids(s.statement()), QList<int>{});
    }

    // Every equality filter on a chosen or typed value finds what the server
    // would find: case does not matter, on any backend.
    void equalityFiltersIgnoreCase_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QList<int>>("expected");
        using L = QList<int>;
        // Each row is run once for every backend from testBackends, with the backend name prefixed
        // to the row name. The row whose value is blank must find customer 5, whose type is empty,
        // and customer 7, which has no type at all.
        const struct
        {
            const char *name, *filter;
            int kind;
            QString value;
            L expected;
        } rows[] = {
            {"value list type", "list", 0, "vip", {6}},
            {"value list source", "list", 1, "WEB", {6}},
            {"value list country", "list", 2, "china", {6}},
            {"value list province", "list", 3, "gd", {6}},
            {"value list needs", "list", 4, "Erp", {6}},
            {"value list salesperson", "list", 5, "tom", {6, 7}},
            {"value list blank finds blank and missing", "list", 0, "", {5, 7}},
            {"industry", "tree", 0, "\\\\it\\SOFTWARE", {6, 7}},
            {"industry leaf", "tree", 0, "\\\\IT\\software\\cloud", {7}},
            {"search type", "search", 0, "vip", {6}},
            {"search source", "search", 1, "web", {6}},
            {"search country", "search", 2, "CHINA", {6}},
            {"search province", "search", 3, "Gd", {6}},
            {"search salesperson", "search", 4, "tom", {6, 7}},
            {"scope of the operator", "scope1", 0, "tom", {6, 7}},
            {"scope list, quoted", "scope2", 0, QStringLiteral("'TOM'，'李娜'"), {5, 6, 7}},
            {"scope list, bare", "scope2", 0, QStringLiteral("tom,王芳"), {2, 6, 7}},
        };
        for (Backend b : testBackends()) {
            const QString backend = SqlDialect::backendName(b);
            for (const auto &r : rows)
                QTest::newRow(qPrintable(backend + ": " + r.name)) << backend << r.filter << r.kind << r.value << r.expected;
        }
    }
    void equalityFiltersIgnoreCase()
    {
        KELMOR_FETCH_BACKEND(backend);
        QFETCH(QString, filter);
        QFETCH(int, kind);
        QFETCH(QString, value);
        QFETCH(QList<int>, expected);
        TestDb t(backend);
        addCustomers(t);
        addLatinCustomers(t);
        SqlStatement st;
        if (filter == "search") {
            CustomerSearch s;
            // kind indexes this array, so search rows use 0 to 4 for type, source, country,
            // province and salesperson.
            QString *fields[] = {&s.type, &s.source, &s.country, &s.province, &s.salesperson};
            *fields[kind] = value;
            st = s.statement();
        } else {
            CustomerFilter f;
            if (filter == "list") {
                f.valueChosen = true;
                f.valueKind = kind;
                f.value = value;
            } else if (filter == "tree") {
                f.industryPath = value;
            } else {
                AppState a;
                // scope1 puts the value in OperName under flag 1; scope2 puts it in EmpScopeNames
                // under flag 2, where it is parsed as a name list.
                a.EmpScopeFlag = filter == "scope1" ? 1 : 2;
                (filter == "scope1" ? a.OperName : a.EmpScopeNames) = value;
                replaceAppState(a);
                // Stopped customers are included so the scope is the only condition.
                f.includeStopped = true;
            }
            st = f.statement();
        }
        QCOMPARE(ids(st), expected);
    }

    void advancedSearch()
    {
        TestDb t;
        addCustomers(t);
        CustomerSearch s;
        // A fresh CustomerSearch lists only customers in use.
        QCOMPARE(ids(s.statement()), (QList<int>{1, 2, 4, 5})); // in use only, as it opens
        // Unlike CustomerFilter, the advanced search adds no ordering of its own.
        QVERIFY(!s.statement().sql.contains("order by"));
        // useState 2 selects only the stopped customers.
        s.useState = 2;
        QCOMPARE(ids(s.statement()), QList<int>{3});
        s.useState = 0;
        // The name is trimmed and matched anywhere.
        s.name = QStringLiteral("  科技 ");
        QCOMPARE(ids(s.statement()), (QList<int>{1, 2}));
        s.name.clear();
        // Unlike the tree, this industry path is a text prefix, so customer 2, whose last level
        // starts with the same text, is found too.
        s.industry = QStringLiteral("\\\\制造业\\电子"); // typed or picked: a prefix
        QCOMPARE(ids(s.statement()), (QList<int>{1, 2}));
        s.industry.clear();
        s.type = QStringLiteral("普通客户");
        QCOMPARE(ids(s.statement()), (QList<int>{2, 3}));
        s.type.clear();

        // a deal on the 10th at 15:30 lies in a range ending on the 10th
        s.deal.enabled = true;
        s.deal.from = QDate(2026, 3, 1);
        s.deal.to = QDate(2026, 3, 10);
        QCOMPARE(ids(s.statement()), QList<int>{1});
        // Ending the range one day earlier leaves the deal outside it.
        s.deal.to = QDate(2026, 3, 9);
        QCOMPARE(ids(s.statement()), QList<int>{});
        // both bounds unticked: every customer with a deal at all
        s.deal.fromChecked = s.deal.toChecked = false;
        QCOMPARE(ids(s.statement()), QList<int>{1});
        s.deal.enabled = false;
        s.followUp.enabled = true;
        s.followUp.from = QDate(2026, 4, 1);
        s.followUp.to = QDate(2026, 4, 1);
        QCOMPARE(ids(s.statement()), QList<int>{2});
        s.followUp.enabled = false;
        // custom dates: an empty date is in no range
        s.customDate[0].enabled = true;
        // Only the upper bound stays checked, leaving an open-ended range below it.
        s.customDate[0].fromChecked = false;
        s.customDate[0].to = QDate(2026, 12, 31);
        QCOMPARE(ids(s.statement()), QList<int>{4});
        s.customDate[0].toChecked = false; // no bound at all adds nothing
        QCOMPARE(ids(s.statement()), (QList<int>{1, 2, 3, 4, 5}));
    }
};

QTEST_GUILESS_MAIN(TestCustomerQuery)
#include "tst_customerquery.moc"
