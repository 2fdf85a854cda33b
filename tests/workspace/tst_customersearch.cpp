/*
 * Tests that the customer search, where an index stands in front of the LIKE, returns exactly the
 * rows of a plain escaped LIKE on every backend from testBackends, whatever the text. It also
 * checks that the index is used only where it helps, that it follows customers saved, edited and
 * deleted through ClientWorkspace and ClientEditor, that an older database gets it and the sort
 * indexes when TdmData connects, and that it survives a bulk load. plainIds builds the reference
 * query, statementIds runs the statement under test, and narrowed tells from the SQL text whether
 * the index was asked. Both sides compare sorted F_ID values.
 */
#include "SaveAsWindow.h"
#include "app/AppState.h"
#include "app/ListIndexes.h"
#include "app/SearchIndex.h"
#include "app/TdmData.h"
#include "platform/Config.h"
#include "platform/DataSet.h"
#include "platform/SqlDialect.h"
#include "support/TestSupport.h"
#include "tools/SchemaSetup.h"
#include "workspace/ClientEditor.h"
#include "workspace/ClientWorkspace.h"
#include "workspace/CustomerQuery.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using namespace TestSupport;

namespace {
// Names that trip up an index standing in front of a LIKE: quotes, the
// wildcards typed as text, brackets, a backslash, blanks, Latin letters in
// both cases and full width, accents, a character outside the BMP, NULL and
// the empty text; a customer not yet numbered whose contact and product are
// not numbered either; a stopped customer.
void addFixture(const TestDb &t)
{
    // The customer whose F_cltID is 0 stands for one not yet numbered, and customer 13 is the only
    // stopped one.
    struct C
    {
        int cltID;
        const char *name, *address, *good;
        bool stopped;
    } customers[] = {
        {1, "北京华阳精细化工有限公司", "北京市朝阳区建国路88号", "精细化工、涂料", false},
        {2, "O'Neil \"Quoted\" Trading", "Room 5, 'East' Tower", "\"Best\" paint", false},
        {3, "100% 纯净水厂", "50%路_1号", "100%纯净水", false},
        {4, "a_b 贸易", "a_b street", "a_b", false},
        {5, "axb 贸易", "axb street", "axb", false},
        {6, "[Tag] 科技 \\ Back\\slash", "[1] 路\\口", "[x]", false},
        {7, "ACME Corp", "Acme Road", "ACME widgets", false},
        {8, "acme corp 华南", "ACME ROAD", "acme Widgets", false},
        {9, "Ａｃｍｅ全角公司", "ＡＣＭＥ路", "ａｃｍｅ", false},
        {10, "Café Élan", "CAFÉ street", "café", false},
        {11, "华 阳 科 技", "华  阳", "华 阳 科", false},
        {12, "𠮷野家餐饮", "𠮷野路", "𠮷野家", false},
        {13, "华阳精细停用户", "停用路", "精细化工", true},
        {0, "未编号华阳精细", "未编号路", "华阳精细", false},
    };
    for (const C &c : customers)
        t.insert("t_client", {{"F_cltID", c.cltID},
                              {"F_name", QString::fromUtf8(c.name)},
                              {"F_address", QString::fromUtf8(c.address)},
                              {"F_good", QString::fromUtf8(c.good)},
                              {"F_useFlag", c.stopped}});
    // A row whose text columns are all NULL and one where they are all empty must both be matched
    // like the COALESCE in plainIds treats them.
    t.insert("t_client", {{"F_cltID", 20}}); // every text NULL
    t.insert("t_client", {{"F_cltID", 21}, {"F_name", ""}, {"F_address", ""}, {"F_good", ""}});

    // Each pair becomes one contact and one product of the same customer, including the one
    // numbered 0.
    const struct
    {
        int cltID;
        const char *contact, *product;
    } details[] = {
        {1, "张伟", "激光打印机"},           {1, "张伟明", "Laser \"Pro\" 打印机"}, {2, "O'Brien", "墨盒 50%"},
        {3, "Zhang Wei", "a_b 配件"},        {4, "zhang wei", "axb 配件"},          {5, "100%张", "[新]款 打印机"},
        {6, "_x 李", "ＬＡＳＥＲ打印机"},    {7, "ZHANG 伟明", "laser pro 打印机"}, {12, "𠮷田", "𠮷野牌打印机"},
        {0, "华阳精细张伟", "未编号打印机"},
    };
    for (const auto &d : details) {
        t.insert("t_linkman", {{"F_cltID", d.cltID}, {"F_name", QString::fromUtf8(d.contact)}});
        t.insert("t_GooDrec", {{"F_cltID", d.cltID}, {"F_GDname", QString::fromUtf8(d.product)}});
    }
    // Customer 8 also gets a contact and a product whose names are NULL.
    t.insert("t_linkman", {{"F_cltID", 8}});
    t.insert("t_GooDrec", {{"F_cltID", 8}});
}

// Works like the row runner in the filter tests but returns F_ID, the value idOf looks up by name,
// as qint64. A failed open is only logged, and the test then fails on the comparison.
QList<qint64> statementIds(const SqlStatement &st)
{
    DataSet ds;
    ds.setSql(st.sql);
    for (auto it = st.params.cbegin(); it != st.params.cend(); ++it)
        ds.setParam(it.key(), it.value());
    if (!ds.open())
        qWarning("%s: %s", qPrintable(st.sql), qPrintable(ds.lastError()));
    QList<qint64> out;
    for (int r = 0; r < ds.recordCount(); ++r)
        out.append(ds.value(r, "F_ID").toLongLong());
    std::sort(out.begin(), out.end());
    return out;
}

// The search as it was before the index: a plain LIKE and nothing else.
QList<qint64> plainIds(const QSqlDatabase &db, int field, const QString &text)
{
    // Both patterns pass the text through escapeLike and are paired with ESCAPE '!' in every
    // clause, so wildcards typed by the user match literally.
    const QString anywhere = QLatin1Char('%') + SqlDialect::escapeLike(text) + QLatin1Char('%');
    const QString prefix = SqlDialect::escapeLike(text) + QLatin1Char('%');
    QString where;
    // Only the fields listed in searchFields have a clause here; any other number would leave the
    // WHERE clause empty.
    switch (field) {
    case 0:
        where = QStringLiteral("COALESCE(f_name,'') like :p ESCAPE '!'");
        break;
    case 3:
        where = QStringLiteral("COALESCE(f_address,'') like :p ESCAPE '!'");
        break;
    case 9:
        where = QStringLiteral("COALESCE(f_good,'') like :p ESCAPE '!'");
        break;
    case 10:
        where = QStringLiteral("f_cltID in (select F_cltID from t_linkman where COALESCE(F_name,'') like :p ESCAPE '!')");
        break;
    case 11:
        where = QStringLiteral("f_cltID in (select F_cltID from t_GooDrec where COALESCE(F_GDname,'') like :p ESCAPE '!')");
        break;
    }
    QSqlQuery q(db);
    // The contact field (10) uses the prefix pattern and every other field the anywhere pattern. A
    // failure is only warned about and leaves the list empty.
    if (!Sql::exec(q, QStringLiteral("select F_ID from t_client where ") + where + QStringLiteral(" order by F_ID"),
                   {{QStringLiteral("p"), field == 10 ? prefix : anywhere}}))
        qWarning("plain search failed");
    QList<qint64> out;
    while (q.next())
        out.append(q.value(0).toLongLong());
    return out;
}

// Stopped customers are included so that customer 13 counts on both sides of every comparison.
SqlStatement search(int field, const QString &text)
{
    CustomerFilter f;
    f.searchField = field;
    f.searchText = text;
    f.includeStopped = true;
    return f.statement();
}

// Whether the statement asked the index.
bool narrowed(const SqlStatement &st)
{
    // Index use is detected only from these fragments of the SQL text, so any change to how the
    // statements are worded must be mirrored here.
    return st.sql.contains(QLatin1String(" match :")) || st.sql.contains(QLatin1String("::text ilike"))
           || st.sql.contains(QLatin1String("and F_name like :"));
}

QList<qint64> found(int field, const QString &text) { return statementIds(search(field, text)); }

// The name must be unique among the rows, since only one F_ID is read back.
qint64 idOf(const TestDb &t, const QString &name)
{
    return t.scalar("select F_ID from t_client where F_name = :n", {{"n", name}}).toLongLong();
}

// The fields with an index, matching the cases of plainIds.
const int searchFields[] = {0, 3, 9, 10, 11};
} // namespace

class TestCustomerSearch : public QObject
{
    Q_OBJECT
private slots:
    // Resets the application state before each test, so no salesperson scope narrows the search.
    void init() { replaceAppState(AppState()); }

    // Every search finds exactly what the plain LIKE finds, in every search
    // field that has an index, whatever the text.
    void sameRowsAsThePlainLike_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("text");
        // someFound says whether the plain LIKE finds a row in at least one field, which guards
        // the fixture against texts that match nothing by accident.
        QTest::addColumn<bool>("someFound");
        const struct
        {
            const char *name;
            QString text;
            bool someFound;
        } rows[] = {
            {"one character", QStringLiteral("华"), true},
            {"two characters", QStringLiteral("华阳"), true},
            {"three characters", QStringLiteral("华阳精"), true},
            {"many characters", QStringLiteral("华阳精细化工有限公司"), true},
            {"no match", QStringLiteral("不存在的客户"), false},
            {"single quote", QStringLiteral("O'Neil"), true},
            {"single quotes only", QStringLiteral("'''"), false},
            {"double quotes", QStringLiteral("\"Quoted\""), true},
            {"double quote inside", QStringLiteral("Laser \"Pro"), true},
            {"double quotes only", QStringLiteral("\"\"\""), false},
            {"percent", QStringLiteral("100%"), true},
            {"percent inside", QStringLiteral("0% 纯"), true},
            {"percents only", QStringLiteral("%%%"), false},
            {"underscore", QStringLiteral("a_b"), true},
            {"underscores only", QStringLiteral("___"), false},
            {"bracket", QStringLiteral("[Tag]"), true},
            {"backslash", QStringLiteral("\\ Back\\s"), true},
            {"escape character", QStringLiteral("a!b"), false},
            {"blanks inside", QStringLiteral("华 阳 科"), true},
            {"control character, three left", QStringLiteral("华阳\u0001精"), true},
            {"control character, two left", QStringLiteral("华\u0001阳"), true},
            {"lower case", QStringLiteral("acme corp"), true},
            {"upper case", QStringLiteral("ACME"), true},
            {"mixed case", QStringLiteral("aCmE wIdGeTs"), true},
            {"full width", QStringLiteral("Ａｃｍｅ"), true},
            {"full width, other case", QStringLiteral("ａｃｍｅ"), true},
            {"accent", QStringLiteral("café"), true},
            {"accent, other case", QStringLiteral("CAFÉ"), true},
            {"beyond the BMP", QStringLiteral("𠮷野家"), true},
            {"beyond the BMP, two", QStringLiteral("𠮷野"), true},
            {"contact name", QStringLiteral("张伟"), true},
            {"contact name, three", QStringLiteral("张伟明"), true},
            {"contact name, Latin", QStringLiteral("zhang wei"), true},
            {"contact name, wildcards", QStringLiteral("_x"), true},
            {"product name", QStringLiteral("打印机"), true},
            {"product name, Latin", QStringLiteral("laser pro"), true},
        };
        // Every text row runs once per backend, with the backend name prefixed to the row name.
        for (Backend b : testBackends()) {
            const QString backend = SqlDialect::backendName(b);
            for (const auto &r : rows)
                QTest::newRow(qPrintable(backend + ": " + r.name)) << backend << r.text << r.someFound;
        }
    }
    void sameRowsAsThePlainLike()
    {
        KELMOR_FETCH_BACKEND(backend);
        QFETCH(QString, text);
        QFETCH(bool, someFound);
        TestDb t(backend);
        addFixture(t);
        bool any = false;
        for (int field : searchFields) {
            const SqlStatement st = search(field, text);
            const QList<qint64> plain = plainIds(t.db(), field, text);
            QCOMPARE(statementIds(st), plain);
            any = any || !plain.isEmpty();
            // the index is asked wherever it can help
            const int characters = Sql::withoutControls(text).toUcs4().size();
            // The contact search is expected to narrow whatever the length; the other fields only
            // from three characters on.
            const bool expected = field == 10 || characters >= 3;
            if (narrowed(st) != expected)
                QFAIL(qPrintable(QStringLiteral("field %1: %2").arg(field).arg(st.sql)));
        }
        // Across all fields, some row must be found exactly when the data row says so.
        QCOMPARE(any, someFound);
    }

    // The advanced search narrows its name, address and products the same way.
    void advancedSearchSameRows_data() { addBackendRows(); }
    // The four-character name matches customer 1, the stopped customer 13 (useState 0 takes in
    // stopped ones) and the unnumbered one, so the count is 3. The address then leaves only
    // customer 1, and the goods text matches two customers in either case but not the full-width
    // one.
    void advancedSearchSameRows()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        addFixture(t);
        CustomerSearch s;
        s.useState = 0;
        s.name = QStringLiteral("华阳精细");
        QCOMPARE(statementIds(s.statement()).size(), 3);
        QVERIFY(narrowed(s.statement()));
        s.address = QStringLiteral("朝阳区");
        QCOMPARE(statementIds(s.statement()), QList<qint64>{idOf(t, QStringLiteral("北京华阳精细化工有限公司"))});
        s.name.clear();
        s.address.clear();
        s.goods = QStringLiteral("ACME widgets");
        QCOMPARE(statementIds(s.statement()), (QList<qint64>{idOf(t, "ACME Corp"), idOf(t, QStringLiteral("acme corp 华南"))}));
    }

    // A customer saved, changed and deleted through the program is found
    // and no longer found at once.
    void savedCustomersAreFound_data() { addBackendRows(); }
    void savedCustomersAreFound()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        addFixture(t);
        Script s;
        ClientWorkspace ws;
        // The workspace list is refreshed with an empty search so there is a current list to save
        // into and later pick the new row from.
        QVERIFY(ws.RefreshClientList(search(-1, QString()), 2));
        ClientEditor e(&ws, 2);
        e.begin(EditMode::New);
        // The new contact row goes into detail 2 and the new product into detail 8, so fields 10
        // and 11 can later find the customer through them.
        ws.detail(2)->append();
        ws.detail(2)->setValue("F_name", QStringLiteral("欧阳新锐"));
        ws.detail(8)->append();
        ws.detail(8)->setValue("F_GDcode", "P9");
        ws.detail(8)->setValue("F_GDname", QStringLiteral("量子点显示屏"));
        QVariantMap f = ClientEditor::emptyFields();
        f["F_code"] = "NEW1";
        f["F_name"] = QStringLiteral("新锐光电有限公司");
        f["F_address"] = QStringLiteral("苏州工业园区星湖街");
        f["F_good"] = QStringLiteral("显示模组");
        QCOMPARE(saveAsWindow(e, f), Outcome::Done);
        e.end(true);
        const qint64 id = idOf(t, QStringLiteral("新锐光电有限公司"));
        // A positive F_ID shows the save really produced a customer row.
        QVERIFY(id > 0);
        const QList<qint64> one{id};
        // Each indexed field finds the new customer straight after the save, with no rebuild in
        // between.
        QCOMPARE(found(0, QStringLiteral("锐光电")), one);
        QCOMPARE(found(3, QStringLiteral("星湖街")), one);
        QCOMPARE(found(9, QStringLiteral("显示模组")), one);
        QCOMPARE(found(10, QStringLiteral("欧阳新")), one);
        QCOMPARE(found(11, QStringLiteral("点显示")), one);

        // Editing and deleting both act on the workspace's current row, so the saved customer is
        // made current through its key first.
        ws.QryMain->setCurrentRow(ws.QryMain->rowOfKey(id));
        e.begin(EditMode::Edit);
        f = e.currentFields();
        f["F_name"] = QStringLiteral("焕然光学有限公司");
        f["F_address"] = QStringLiteral("无锡新区长江路");
        QCOMPARE(saveAsWindow(e, f), Outcome::Done);
        e.end(true);
        QCOMPARE(found(0, QStringLiteral("锐光电")), QList<qint64>{});
        QCOMPARE(found(0, QStringLiteral("焕然光学")), one);
        QCOMPARE(found(3, QStringLiteral("星湖街")), QList<qint64>{});
        QCOMPARE(found(3, QStringLiteral("长江路")), one);
        QCOMPARE(found(9, QStringLiteral("显示模组")), one); // unchanged columns stay found

        ws.QryMain->setCurrentRow(ws.QryMain->rowOfKey(id));
        // After deletion none of the texts is found, not even those of the contact and product
        // detail rows.
        QVERIFY(ws.deleteCustomer(2));
        const QPair<int, QString> gone[] = {{0, QStringLiteral("焕然光学")},
                                            {3, QStringLiteral("长江路")},
                                            {9, QStringLiteral("显示模组")},
                                            {10, QStringLiteral("欧阳新")},
                                            {11, QStringLiteral("点显示")}};
        for (const auto &[field, text] : gone)
            QCOMPARE(found(field, text), QList<qint64>{});
        // Nothing in the save, edit and delete may have raised a message.
        QVERIFY(!s.hasMessages());
    }

    // The index the program adds to an older database is the one the schema
    // script makes; a database made without it gets it at start-up, built
    // from the rows already there.
    void olderDatabaseGetsTheIndex_data() { addBackendRows(); }
    void olderDatabaseGetsTheIndex()
    {
        KELMOR_FETCH_BACKEND(backend);
        // before records the index objects of a fresh database, the shape every repaired database
        // must match.
        TestDb t(backend, false);
        const QStringList before = searchObjects(t);
        QVERIFY(!before.isEmpty());
        QVERIFY(SearchIndex::isCurrent(t.db()));
        dropIndex(t);
        QVERIFY(!SearchIndex::isCurrent(t.db()));
        // The fixture is loaded after the index is gone, so the rebuild at start-up must take in
        // rows that already exist.
        addFixture(t);
        const QList<qint64> expected = plainIds(t.db(), 0, QStringLiteral("华阳精细"));
        QCOMPARE(expected.size(), 3);
        // Without the index, the statement may still narrow only on PostgreSQL.
        QVERIFY(!narrowed(search(0, QStringLiteral("华阳精细"))) || backend == Backend::Psql);

        // The test's connection is closed so that TdmData opens its own from the configuration and
        // repairs the index while connecting.
        Database::close(TdmData::connectionName());
        {
            Script s;
            TdmData dm;
            QVERIFY(dm.ConnectFromConfig());
            QVERIFY(SearchIndex::isCurrent(dm.ADOcnn()));
            QCOMPARE(searchObjects(t), before);
            QVERIFY(narrowed(search(0, QStringLiteral("华阳精细"))));
            QCOMPARE(found(0, QStringLiteral("华阳精细")), expected);
            // The rebuilt index also holds detail rows of the unnumbered customer, whose product
            // leads to it.
            QCOMPARE(found(11, QStringLiteral("未编号打印机")), QList<qint64>{idOf(t, QStringLiteral("未编号华阳精细"))});
            // a second start finds everything in place and changes nothing
            QVERIFY(SearchIndex::ensure(dm.ADOcnn()));
            QCOMPARE(searchObjects(t), before);
        }
    }

    // The indexes a title click sorts by: an older database, without them or
    // with PostgreSQL's plain ones, gets those the schema script makes.
    void olderDatabaseGetsTheSortIndexes_data() { addBackendRows(); }
    void olderDatabaseGetsTheSortIndexes()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend, false);
        // Lists each t_client index as name and definition with whitespace simplified, sorted, so
        // two databases compare equal only when names and definitions both match.
        const auto clientIndexes = [&] {
            QSqlQuery q(t.db());
            const bool ok =
                q.exec(backend == Backend::Sqlite
                           ? QStringLiteral("select name, sql from sqlite_master where type = 'index' and tbl_name = 't_client'")
                           : QStringLiteral("select indexname, indexdef from pg_indexes where schemaname = current_schema() "
                                            "and tablename = 't_client'"));
            QStringList out;
            while (ok && q.next())
                out.append(q.value(0).toString() + QLatin1Char('|') + q.value(1).toString().simplified());
            out.sort();
            return out;
        };
        const QStringList before = clientIndexes();
        QVERIFY(before.join(QString()).contains(QStringLiteral("ix_client_s_city")));
        QVERIFY(ListIndexes::missing(t.db()).isEmpty());
        // Two sort indexes are dropped; on PostgreSQL the name index is also replaced by a plain
        // one, which the start-up repair must notice and replace with the definition the schema
        // script makes.
        QVERIFY(t.exec("DROP INDEX ix_client_s_city"));
        QVERIFY(t.exec("DROP INDEX ix_client_s_rq2"));
        if (backend == Backend::Psql) {
            QVERIFY(t.exec("DROP INDEX ix_client_inuse"));
            QVERIFY(t.exec("DROP INDEX ix_client_name"));
            QVERIFY(t.exec("CREATE INDEX ix_client_name ON t_client(F_name)"));
        }
        QVERIFY(!ListIndexes::missing(t.db()).isEmpty());
        Database::close(TdmData::connectionName());
        Script s;
        TdmData dm;
        QVERIFY(dm.ConnectFromConfig());
        QVERIFY(ListIndexes::missing(dm.ADOcnn()).isEmpty());
        // After connecting, nothing is missing and every t_client index equals the fresh
        // database's.
        QCOMPARE(clientIndexes(), before);
    }

    // Around a bulk load the index is not kept; the searches meanwhile do
    // without it, and afterwards it holds every row loaded.
    void bulkLoad_data() { addBackendRows(); }
    void bulkLoad()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend, false);
        QString error;
        // While the bulk load is on, the index is not current.
        QVERIFY2(SearchIndex::beginBulkLoad(t.db(), &error), qPrintable(error));
        QVERIFY(!SearchIndex::isCurrent(t.db()));
        addFixture(t);
        QCOMPARE(found(0, QStringLiteral("华阳精细")), plainIds(t.db(), 0, QStringLiteral("华阳精细")));
        // Meanwhile the results still equal the plain LIKE, and the statement may narrow only on
        // PostgreSQL.
        QVERIFY(backend == Backend::Psql || !narrowed(search(0, QStringLiteral("华阳精细"))));
        // Ending the load must make the index current and hold every row loaded, checked for three
        // texts in every field.
        QVERIFY2(SearchIndex::endBulkLoad(t.db(), &error), qPrintable(error));
        QVERIFY(SearchIndex::isCurrent(t.db()));
        for (const QString &text : {QStringLiteral("华阳精细"), QStringLiteral("ACME"), QStringLiteral("打印机")}) {
            for (int field : searchFields)
                QCOMPARE(found(field, text), plainIds(t.db(), field, text));
        }
        // kept again after the load
        t.exec("update t_client set F_name = :n where F_cltID = 7", {{"n", QStringLiteral("重命名的客户")}});
        QCOMPARE(found(0, QStringLiteral("重命名的")), QList<qint64>{idOf(t, QStringLiteral("重命名的客户"))});
        // inside a transaction that is rolled back nothing is lost
        {
            // The Transaction goes out of scope uncommitted with the bulk load begun inside it;
            // afterwards the index must still be current and still find the renamed customer.
            Transaction tr(t.db());
            QVERIFY(SearchIndex::beginBulkLoad(t.db()));
        }
        QVERIFY(SearchIndex::isCurrent(t.db()));
        QCOMPARE(found(0, QStringLiteral("重命名的")), QList<qint64>{idOf(t, QStringLiteral("重命名的客户"))});
    }

private:
    // The index's objects as the database describes them.
    static QStringList searchObjects(const TestDb &t)
    {
        QSqlQuery q(t.db());
        // On SQLite the names beginning with search_ (the underscore escaped with '!' so it is
        // literal) are read from sqlite_master; on PostgreSQL the indexes of that name from
        // pg_indexes. Both also take ix_client_cltid_all.
        const bool ok = q.exec(t.backend() == Backend::Sqlite
                                   ? QStringLiteral("select type, name, tbl_name, sql from sqlite_master "
                                                    "where name like 'search!_%' escape '!' or name = 'ix_client_cltid_all'")
                                   : QStringLiteral("select 'index', indexname, tablename, indexdef from pg_indexes "
                                                    "where schemaname = current_schema() and (indexname like 'search!_%' "
                                                    "escape '!' or indexname = 'ix_client_cltid_all')"));
        QStringList out;
        // The four columns of each object are joined with '|' after simplifying whitespace, and
        // the list is sorted, so comparisons ignore order and layout.
        while (ok && q.next()) {
            QStringList row;
            for (int i = 0; i < 4; ++i)
                row.append(q.value(i).toString().simplified());
            out.append(row.join(QLatin1Char('|')));
        }
        out.sort();
        return out;
    }

    // What a database made before the index lacks.
    static void dropIndex(const TestDb &t)
    {
        QStringList drop;
        // On SQLite the two search tables are dropped after their insert, delete and update
        // triggers.
        if (t.backend() == Backend::Sqlite) {
            for (const char *name : {"search_client", "search_goodrec"}) {
                for (const char *kind : {"insert", "delete", "update"})
                    drop.append(QStringLiteral("DROP TRIGGER %1_%2").arg(QString::fromLatin1(name), QString::fromLatin1(kind)));
                drop.append(QStringLiteral("DROP TABLE %1").arg(QString::fromLatin1(name)));
            }
        } else {
            // On PostgreSQL the five search indexes and the pg_trgm extension are dropped instead.
            for (const char *name : {"search_client_name", "search_client_address", "search_client_good", "search_linkman_name",
                                     "search_goodrec_gdname"})
                drop.append(QStringLiteral("DROP INDEX %1").arg(QString::fromLatin1(name)));
            drop.append(QStringLiteral("DROP EXTENSION pg_trgm"));
        }
        drop.append(QStringLiteral("DROP INDEX ix_client_cltid_all"));
        // Every statement must succeed, so each of these objects must exist in a freshly made
        // database.
        for (const QString &s : drop)
            QVERIFY2(t.exec(s), qPrintable(s));
    }
};

QTEST_MAIN(TestCustomerSearch)
#include "tst_customersearch.moc"
