/*
 * Exercises DataSet against real databases: statements with parameters, moving the current row,
 * display text and hooks, sorting on the client and in the database, keyed reading of large
 * results in pages or in the background, master-detail links, and edits that are either cached or
 * written at once. Most cases are data-driven: their _data slot fills rows from
 * TestSupport::addBackendRows and the body fetches the backend first, so each case runs once per
 * row. Each case builds a fresh TestDb and fills it, then checks values against numbers that
 * follow from addClients' formulas.
 */
#include "platform/Database.h"
#include "platform/DataSet.h"
#include "platform/Format.h"
#include "support/TestSupport.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using TestSupport::TestDb;

class TestDataSet : public QObject
{
    Q_OBJECT

    static void addClients(const TestDb &t, int n)
    {
        Transaction tr(t.db());
        for (int i = 1; i <= n; ++i)
            t.insert("t_client", {{"F_cltID", i},
                                  {"F_code", QString("C%1").arg(i, 5, 10, QChar('0'))},
                                  {"F_name", QStringLiteral("客户%1").arg(i)},
                                  {"F_SZ1", i * 1.5},
                                  {"F_useFlag", i % 10 == 0},
                                  {"F_QQ", QString("qq%1").arg(i)},
                                  {"F_editdate",
                                   i % 2 ? QString("2026-01-%1").arg(i % 28 + 1, 2, 10, QChar('0')) : Format::emptyDateText()}});
        tr.commit();
    }

private slots:
    void readsMovesAndShows_data() { TestSupport::addBackendRows(); }
    void readsMovesAndShows()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        addClients(t, 5);
        DataSet ds;
        // The parameter name matches regardless of case (:from is set as FROM), selecting clients
        // 2 to 5.
        ds.setSql("select * from t_client where F_cltID >= :from order by F_ID");
        ds.setParam("FROM", 2);
        QVERIFY(ds.open());
        QCOMPARE(ds.recordCount(), 4);
        QCOMPARE(ds.currentRow(), 0);
        // Field names ignore case; row 0 is client 2.
        QCOMPARE(ds.value("f_CODE").toString(), QString("C00002"));
        ds.last();
        // last() alone makes eof() true.
        QVERIFY(ds.eof());
        QCOMPARE(ds.text("F_name"), QStringLiteral("客户5"));
        ds.prior();
        QCOMPARE(ds.value("F_cltID").toInt(), 4);
        QVERIFY(ds.locate("F_code", "c00003", Qt::CaseInsensitive));
        QCOMPARE(ds.currentRow(), 1);
        // A failed locate returns false and leaves the row where it was, so it is still 1 below.
        QVERIFY(!ds.locate("F_code", "nope"));
        QVERIFY(ds.isBooleanField(ds.fieldIndex("F_useFlag")));
        QVERIFY(!ds.isBooleanField(ds.fieldIndex("F_cltID")));
        QVERIFY(ds.isNumericField(ds.fieldIndex("F_SZ1")));
        QVERIFY(!ds.isNumericField(ds.fieldIndex("F_name")));
        QCOMPARE(ds.currentRow(), 1);
        // the empty date shows blank, a real date as it is
        ds.setEmptyDateFields({"F_editdate"});
        const int col = ds.fieldIndex("F_editdate");
        QCOMPARE(ds.displayText(0, col), QString()); // customer 2: sentinel
        // Row 1 is client 3, which is odd, so its date is 2026-01-(3 % 28 + 1) = 2026-01-04.
        QCOMPARE(ds.displayText(1, col), QString("2026-01-04"));
        // The stored value keeps the sentinel; only the displayed text is blank.
        QCOMPARE(ds.value(0, col).toString(), Format::emptyDateText());
        // hooks are found without regard to case, set before or after opening
        ds.setDisplayHook("f_NAME", [](const QVariant &v) { return "<" + v.toString() + ">"; });
        QCOMPARE(ds.displayText(0, ds.fieldIndex("F_name")), QStringLiteral("<客户2>"));
        DataSet other;
        other.setSql("select * from t_client order by F_ID");
        other.setDisplayHook("F_Code", [](const QVariant &v) { return v.toString().toLower(); });
        QVERIFY(other.open());
        QCOMPARE(other.displayText(0, other.fieldIndex("F_code")), QString("c00001"));
        QCOMPARE(other.displayText(0, other.fieldIndex("F_name")), QStringLiteral("客户1"));
        // re-open keeps the row by key
        ds.setCurrentRow(2);
        QVERIFY(ds.reopen());
        QCOMPARE(ds.value("F_cltID").toInt(), 4);
    }

    // Rows read straight from SQLite's statement hold what the driver gives
    // for every kind of cell: numbers, reals, NULL, texts, blobs, flags, dates.
    void cellsAsTheDriverGivesThem()
    {
        TestDb t;
        QVERIFY(t.exec("create table cells (F_ID integer primary key, n integer, r real, m numeric(19,4), s varchar(20), "
                       "b blob, f boolean, d datetime, e text)"));
        // One CJK text, a null, one with a quote and a percent sign, and an empty one, cycled over
        // the rows; the comparison below keeps null and empty apart.
        const QVariantList texts{QStringLiteral("甲公司"), QString(), QStringLiteral("O'B 100%"), QStringLiteral("")};
        // Twelve rows in which each column is null on a different cycle (n every third row, r
        // every fourth, b every other, d every fifth), so nulls fall on different rows in each
        // column.
        for (int i = 0; i < 12; ++i)
            QVERIFY(
                t.insert("cells", {{"n", i % 3 ? QVariant(i * 1000000007LL) : QVariant()},
                                   {"r", i % 4 ? QVariant(i / 3.0) : QVariant()},
                                   {"m", 1234.5678 * i},
                                   {"s", texts.at(i % texts.size())},
                                   {"b", i % 2 ? QVariant(QByteArray("\x01\x00z", 3)) : QVariant()},
                                   {"f", i % 2 == 0},
                                   {"d", i % 5 ? QVariant(QStringLiteral("2024-0%1-02 10:00:00").arg(i % 9 + 1)) : QVariant()},
                                   {"e", QString(i, QChar(0x4e00 + i))}})
                > 0);
        // Computed columns are included so that some types come from expressions rather than
        // declared columns.
        const QString sql =
            QStringLiteral("select c.*, c.n + 1 as n1, 'x' || c.s as xs from cells c where F_ID > :k order by F_ID");
        DataSet d;
        d.setSql(sql);
        d.setParam("k", 0);
        QVERIFY(d.open());
        // The same statement read through QSqlQuery is the reference: every DataSet cell must
        // match it in type, nullness and value.
        QSqlQuery q(t.db());
        QVERIFY(Sql::exec(q, sql, {{"k", 0}}));
        int row = 0;
        while (q.next()) {
            for (int c = 0; c < q.record().count(); ++c) {
                const QVariant expected = q.value(c);
                const QVariant got = d.value(row, c);
                QVERIFY2(got.typeId() == expected.typeId() && got.isNull() == expected.isNull() && got == expected,
                         qPrintable(QString("row %1 %2: %3 / %4")
                                        .arg(row)
                                        .arg(q.record().fieldName(c), got.toString(), expected.toString())));
            }
            ++row;
        }
        QCOMPARE(d.recordCount(), 12);
        QCOMPARE(row, 12);
        // rows kept packed sort, sum and are written like any other
        d.setSortText("n DESC");
        QCOMPARE(d.value(0, "F_ID").toLongLong(), 12);
        // m is 1234.5678·i for i = 0 to 11, so the column sums to 1234.5678 × 66.
        QCOMPARE(d.columnSum("m"), 1234.5678 * 66);
        d.setUpdateTable("cells");
        QVERIFY(d.setCurrentRow(d.rowOfKey(7)));
        QVERIFY(d.setValue("s", QStringLiteral("改过")));
        QVERIFY(d.post());
        QCOMPARE(t.scalar("select s from cells where F_ID = 7").toString(), QStringLiteral("改过"));
        // F_ID 7 is i = 6, whose e holds six copies of one character; the edit to s left it alone.
        QCOMPARE(d.value(d.rowOfKey(7), "e").toString(), QString(6, QChar(0x4e00 + 6)));
        QVERIFY(d.deleteRow(d.rowOfKey(8)));
        QCOMPARE(t.count("cells", "F_ID = 8"), 0);
        // a statement that fails while stepping is an error, not a short list
        DataSet bad;
        // The expression fails on some row while the statement is being stepped, so open must fail
        // with an error instead of returning the rows read before it.
        bad.setSql(QStringLiteral("select F_ID, abs(-9223372036854775806 - F_ID) from cells"));
        QVERIFY(!bad.open());
        QVERIFY(!bad.lastError().isEmpty());
    }

    void failedOpenLeavesItClosed_data() { TestSupport::addBackendRows(); }
    void failedOpenLeavesItClosed()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        DataSet ds;
        ds.setSql("select * from no_such_table");
        // After a failed open the DataSet is closed, with no rows and current row -1.
        QVERIFY(!ds.open());
        QVERIFY(!ds.isOpen());
        QVERIFY(!ds.lastError().isEmpty());
        QCOMPARE(ds.recordCount(), 0);
        QCOMPARE(ds.currentRow(), -1);
    }

    void largeListsReadKeysAndPages_data() { TestSupport::addBackendRows(); }
    void largeListsReadKeysAndPages()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        addClients(t, 3000);
        DataSet ds;
        // Every tenth client is left out: 3000 − 300 = 2700 rows.
        ds.setSql("select * from t_client where (1=1) and COALESCE(F_useFlag,0) = 0 order by F_ID");
        QVERIFY(ds.open());
        QVERIFY(ds.isKeyed());
        QCOMPARE(ds.recordCount(), 2700);
        QCOMPARE(ds.value(0, "F_name").toString(), QStringLiteral("客户1"));
        QCOMPARE(ds.value(2699, "F_name").toString(), QStringLiteral("客户2999"));
        // Row r is client r + r/9 + 1, because every block of nine skips one flagged client: row
        // 1500 is 1500 + 166 + 1 = 1667.
        QCOMPARE(ds.value(1500, "F_code").toString(), QString("C01667"));
        // reading every row evicts old pages but values stay right
        for (int r = 0; r < ds.recordCount(); r += 7)
            QCOMPARE(ds.value(r, "F_cltID").toInt(), r + r / 9 + 1);
        // 1.5 times the sum of 1 to 3000, less the flagged clients 10, 20, …, 3000, which sum to
        // 10 × (1 + … + 300).
        QCOMPARE(ds.columnSum("F_SZ1"), 1.5 * (3000 * 3001 / 2 - 10 * (300 * 301 / 2)));
        // a joined statement is read whole
        DataSet joined;
        // A join has no single key to page by, so it is read whole and isKeyed is false.
        joined.setSql("select c.F_name, l.F_name as lname from t_client c left join t_linkman l on l.F_cltID = c.F_cltID");
        QVERIFY(joined.open());
        QVERIFY(!joined.isKeyed());
        QCOMPARE(joined.recordCount(), 3000);
        // a row deleted after the keys were read shows empty; its neighbours do not
        DataSet late;
        late.setSql("select * from t_client where F_cltID > 2000 order by F_ID");
        QVERIFY(late.open());
        // Client 2005 is row 4 of keys already read; deleting it afterwards leaves a null row
        // there, while rows 3 and 5 still read.
        QVERIFY(t.exec("delete from t_client where F_cltID = 2005"));
        QCOMPARE(late.value(3, "F_cltID").toInt(), 2004);
        QVERIFY(late.value(4, "F_name").isNull());
        QCOMPARE(late.value(5, "F_cltID").toInt(), 2006);
        // rows read in the order of another field: keys far apart
        DataSet byName;
        // Ordered by name the keys are far from ascending, yet pages still come back right; names
        // compare as text, so 客户10 comes before 客户2.
        byName.setSql("select * from t_client order by F_name");
        QVERIFY(byName.open());
        QVERIFY(byName.isKeyed());
        QCOMPARE(byName.value(0, "F_name").toString(), QStringLiteral("客户1"));
        QCOMPARE(byName.value(1, "F_name").toString(), QStringLiteral("客户10"));
        QCOMPARE(byName.value(2, "F_name").toString(), QStringLiteral("客户100"));
    }

    void sortsOnTheClient_data() { TestSupport::addBackendRows(); }
    void sortsOnTheClient()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        addClients(t, 300);
        // Runs once keyed (select *) and once with a column list that isKeyed reports as unkeyed,
        // so both sorting paths must give the same order.
        for (bool keyed : {true, false}) {
            DataSet ds;
            ds.setSql(keyed ? "select * from t_client order by F_ID"
                            : "select F_ID, F_cltID, F_useFlag, F_SZ1, F_name from t_client order by F_ID");
            QVERIFY(ds.open());
            QCOMPARE(ds.isKeyed(), keyed);
            ds.setCurrentRow(4); // customer 5
            // The 30 flagged clients, 10 to 300, come first by ascending F_SZ1, so rows 0 and 29
            // are clients 10 and 300 and row 30 is client 1.
            ds.setSortText("f_useflag DESC,F_SZ1 ASC,");
            QCOMPARE(ds.value(0, "F_cltID").toInt(), 10);
            QCOMPARE(ds.value(29, "F_cltID").toInt(), 300);
            QCOMPARE(ds.value(30, "F_cltID").toInt(), 1);
            QCOMPARE(ds.value("F_cltID").toInt(), 5); // still on the same row
            // Empty sort text brings back the statement's own order.
            ds.setSortText("");
            QCOMPARE(ds.value(0, "F_cltID").toInt(), 1);
            // Names compare as text, so 客户99 is the greatest.
            ds.setSortText("F_name DESC");
            QCOMPARE(ds.value(0, "F_name").toString(), QStringLiteral("客户99"));
        }
    }

    void longListsShowTheirFirstRowsFirst_data() { TestSupport::addBackendRows(); }
    void longListsShowTheirFirstRowsFirst()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        addClients(t, 300);
        const int firstKeys = DataSet::firstKeys();
        // firstKeys is a static setting shared by every DataSet; the scope guard restores it so
        // later tests see the old value.
        DataSet::setFirstKeys(50);
        const auto restore = qScopeGuard([&] { DataSet::setFirstKeys(firstKeys); });
        DataSet ds;
        ds.setReadsInBackground(true);
        ds.setSql("select * from t_client where (1=1) and COALESCE(F_useFlag,0) = 0 order by F_ID");
        QSignalSpy completed(&ds, &DataSet::completed);
        QVERIFY(ds.open());
        // Reading in the background, open returns after the first 50 keys: row 49 is client 49 + 5
        // + 1 = 55.
        QVERIFY(!ds.isComplete());
        QCOMPARE(ds.recordCount(), 50);
        QCOMPARE(ds.value(49, "F_cltID").toInt(), 55);
        ds.setCurrentRow(10);
        // the rest come in without the current customer moving
        QTRY_VERIFY(ds.isComplete());
        QCOMPARE(completed.count(), 1);
        // All 270 unflagged clients out of 300; row 269 is 269 + 29 + 1 = 299, and row 10 is still
        // client 10 + 1 + 1 = 12.
        QCOMPARE(ds.recordCount(), 270);
        QCOMPARE(ds.value(269, "F_cltID").toInt(), 299);
        QCOMPARE(ds.currentRow(), 10);
        QCOMPARE(ds.value("F_cltID").toInt(), 12);

        // what needs every row waits for them
        QVERIFY(ds.reopen());
        QVERIFY(!ds.isComplete());
        // Asking for the row of a key makes the remaining keys load before it answers, so the
        // DataSet is complete afterwards; keyOf(0) + 298 lands on the last row, 269.
        QCOMPARE(ds.rowOfKey(ds.keyOf(0) + 298), 269);
        QVERIFY(ds.isComplete());
        QVERIFY(ds.reopen());
        // columnSum and last() also wait for every row: 1.5 × (1 + … + 300 − 10 × (1 + … + 30)).
        QCOMPARE(ds.columnSum("F_SZ1"), 1.5 * (300 * 301 / 2 - 10 * (30 * 31 / 2)));
        QVERIFY(ds.reopen());
        ds.last();
        QCOMPARE(ds.value("F_cltID").toInt(), 299);

        // inside a transaction another connection would not see its rows
        {
            Transaction tr(t.db());
            QVERIFY(t.exec("update t_client set F_name = 'x' where F_cltID = 299"));
            QVERIFY(ds.reopen());
            QVERIFY(ds.isComplete());
            QCOMPARE(ds.recordCount(), 270);
            // All 270 rows are there at once, and row 269, client 299, shows the name that has not
            // been committed.
            QCOMPARE(ds.value(269, "F_name").toString(), QString("x"));
        }
        // few rows far apart (PostgreSQL reads the first in ranges of the key):
        // the first are still the first
        DataSet::setFirstKeys(2);
        DataSet sparse;
        sparse.setReadsInBackground(true);
        // Matches client 3 and the multiples of 7 from 203 to 294, 1 + 14 = 15 rows; with
        // firstKeys at 2 the first two read are 3 and 203.
        sparse.setSql("select * from t_client where F_cltID = 3 or F_cltID > 200 and F_cltID % 7 = 0 order by F_ID");
        QVERIFY(sparse.open());
        QCOMPARE(sparse.recordCount(), 2);
        QCOMPARE(sparse.value(0, "F_cltID").toInt(), 3);
        QCOMPARE(sparse.value(1, "F_cltID").toInt(), 203);
        // fetchAll loads the remaining keys before it returns.
        sparse.fetchAll();
        QCOMPARE(sparse.recordCount(), 15);
        QCOMPARE(sparse.value(14, "F_cltID").toInt(), 294);
        // without the background every key is read at once
        DataSet plain;
        plain.setSql("select * from t_client order by F_ID");
        QVERIFY(plain.open());
        QVERIFY(plain.isComplete());
        QCOMPARE(plain.recordCount(), 300);
    }

    // A title sort of a keyed list is the database's order: NULL first when
    // ascending, letters without regard to case, ties by key; the current
    // customer stays current, found where the order puts it.
    void keyedListsSortInTheDatabase_data() { TestSupport::addBackendRows(); }
    void keyedListsSortInTheDatabase()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        addClients(t, 120);
        // Five names are replaced so that a NULL, letters in both cases and a tie sort ahead of
        // the 客户 names.
        QVERIFY(t.exec("update t_client set F_name = NULL where F_cltID = 7"));
        QVERIFY(t.exec("update t_client set F_name = 'b' where F_cltID = 3"));
        QVERIFY(t.exec("update t_client set F_name = 'A' where F_cltID = 9"));
        QVERIFY(t.exec("update t_client set F_name = 'a' where F_cltID = 2"));
        QVERIFY(t.exec("update t_client set F_name = 'C' where F_cltID = 5"));
        const int firstKeys = DataSet::firstKeys();
        DataSet::setFirstKeys(20);
        const auto restore = qScopeGuard([&] { DataSet::setFirstKeys(firstKeys); });
        for (bool background : {false, true}) {
            DataSet ds;
            ds.setReadsInBackground(background);
            ds.setSql("select * from t_client where F_cltID < 100 order by F_ID");
            QVERIFY(ds.open());
            // keyOf(0) + 59 is client 60's key, as the next check confirms.
            ds.setCurrentRow(ds.rowOfKey(ds.keyOf(0) + 59)); // customer 60
            QCOMPARE(ds.value("F_cltID").toInt(), 60);
            QSignalSpy rows(&ds, &DataSet::currentRowChanged);
            ds.setSortText("f_name ASC");
            // Ascending: NULL first (7), then a and A tied when case is ignored and broken by key
            // (2 before 9), then b (3) and C (5).
            const QList<int> ascending = {7, 2, 9, 3, 5};
            for (int i = 0; i < ascending.size(); ++i)
                QCOMPARE(ds.value(i, "F_cltID").toInt(), ascending.at(i));
            QCOMPARE(ds.value("F_cltID").toInt(), 60);
            QTRY_VERIFY(ds.isComplete());
            QCOMPARE(ds.recordCount(), 99);
            QCOMPARE(ds.value("F_cltID").toInt(), 60);
            // Still client 60 once the rest arrive; the row before it is 客户6, the name just below
            // 客户60 as text.
            QCOMPARE(ds.value(ds.currentRow() - 1, "F_name").toString(), QStringLiteral("客户6"));
            // The current row's index changes with the sort even though the client stays the same.
            QVERIFY(!rows.isEmpty());

            ds.setSortText("F_NAME DESC");
            QCOMPARE(ds.value(0, "F_name").toString(), QStringLiteral("客户99"));
            ds.fetchAll();
            // In descending order these five names take rows 94 to 98 of the 99, as C, b, A, a and
            // NULL.
            const QList<int> descending = {5, 3, 9, 2, 7};
            for (int i = 0; i < descending.size(); ++i)
                QCOMPARE(ds.value(94 + i, "F_cltID").toInt(), descending.at(i));
            QCOMPARE(ds.value("F_cltID").toInt(), 60);

            // a search, then a sort of what it found
            ds.close();
            // Clients under 100 with a 5 in their name: 15, 25, 35, 45, 50–59, 65, 75, 85 and 95
            // make 18 rows, since client 5 was renamed C.
            ds.setSql("select * from t_client where F_cltID < 100 and COALESCE(F_name,'') like '%5%' order by F_ID");
            QVERIFY(ds.open());
            ds.setCurrentRow(1); // customer 25
            // By F_SZ1 descending, 95 is first and 15 last, and client 25 stays current.
            ds.setSortText("F_SZ1 DESC");
            ds.fetchAll();
            QCOMPARE(ds.recordCount(), 18);
            QCOMPARE(ds.value(0, "F_cltID").toInt(), 95);
            QCOMPARE(ds.value(17, "F_cltID").toInt(), 15);
            QCOMPARE(ds.value("F_cltID").toInt(), 25);
            // no sort: the statement's own order again
            ds.setSortText("");
            QCOMPARE(ds.value(0, "F_cltID").toInt(), 15);
        }
    }

    void detailFollowsItsMaster_data() { TestSupport::addBackendRows(); }
    void detailFollowsItsMaster()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        addClients(t, 3);
        t.insert("t_linkman", {{"F_cltID", 1}, {"F_name", "a"}});
        t.insert("t_linkman", {{"F_cltID", 1}, {"F_name", "b"}});
        t.insert("t_linkman", {{"F_cltID", 3}, {"F_name", "c"}});
        DataSet master, detail;
        master.setSql("select * from t_client order by F_ID");
        // The :F_cltID parameter is filled from the master's current F_cltID each time the master
        // moves.
        detail.setSql("select * from t_linkman where F_cltID = :F_cltID order by F_ID");
        detail.setMaster(&master, "F_cltID");
        QVERIFY(master.open());
        QVERIFY(detail.open());
        // Client 1 has two contacts, client 2 none and client 3 one.
        QCOMPARE(detail.recordCount(), 2);
        master.next();
        QCOMPARE(detail.recordCount(), 0);
        master.next();
        QCOMPARE(detail.recordCount(), 1);
        QCOMPARE(detail.text("F_name"), QString("c"));
        // While detached, the detail keeps its rows when the master moves; attaching it again
        // makes it follow once more.
        detail.detachMaster();
        master.first();
        QCOMPARE(detail.text("F_name"), QString("c"));
        detail.attachMaster();
        master.next();
        master.first();
        QCOMPARE(detail.recordCount(), 2);
        // a closed detail stays closed
        detail.close();
        master.last();
        QVERIFY(!detail.isOpen());

        // a filter turns an unusable master value into one that matches nothing
        t.exec("update t_client set F_cltID = 0 where F_cltID = 2");
        t.insert("t_linkman", {{"F_cltID", 0}, {"F_name", "orphan"}});
        QVERIFY(master.reopen());
        // The filter turns client number 0 into a null value, so the detail matches no row instead
        // of the orphan contact stored under 0.
        detail.setMaster(&master, "F_cltID", "F_cltID", [](const QVariant &v) { return v.toInt() > 0 ? v : QVariant(); });
        QVERIFY(detail.open());
        master.first();
        master.next(); // the customer without a number
        QCOMPARE(master.value("F_cltID").toInt(), 0);
        QCOMPARE(detail.recordCount(), 0);
    }

    void cachedEditsApplyInsideTheCallersTransaction_data() { TestSupport::addBackendRows(); }
    void cachedEditsApplyInsideTheCallersTransaction()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        addClients(t, 1);
        t.insert("t_linkman", {{"F_cltID", 1}, {"F_name", "keep"}, {"F_QQ", "123"}});
        t.insert("t_linkman", {{"F_cltID", 1}, {"F_name", "gone"}});
        DataSet ds;
        ds.setCachedUpdates(true);
        ds.setSql("select * from t_linkman where F_cltID = 1 order by F_ID");
        QVERIFY(ds.open());
        // The update table is taken from the statement's one table.
        QCOMPARE(ds.updateTable(), QString("t_linkman"));
        QVERIFY(ds.setValue("F_dept", QStringLiteral("销售部")));
        QCOMPARE(ds.state(), DataSet::State::Edit);
        // With cached updates, post keeps the edit in the cache and writes nothing yet.
        QVERIFY(ds.post());
        QVERIFY(ds.deleteRow(1));
        QVERIFY(ds.append());
        QCOMPARE(ds.state(), DataSet::State::Insert);
        ds.setValue("F_cltID", 1);
        ds.setValue("F_name", QStringLiteral("新人"));
        QVERIFY(ds.hasPendingUpdates());
        // Two rows: the kept contact and the new one; the deleted row has left the list but is
        // still pending.
        QCOMPARE(ds.recordCount(), 2);

        { // applied, then rolled back: the table is as it was, the cache too
            Transaction tr(t.db());
            QString error;
            // applyUpdates writes inside the caller's transaction and does not commit it.
            QVERIFY2(ds.applyUpdates(&error), qPrintable(error));
            // One row deleted and one inserted leaves the count at 2.
            QCOMPARE(t.count("t_linkman"), 2);
        }
        // The block ended without a commit, so the transaction rolled back, leaving the table and
        // the pending cache as they were.
        QCOMPARE(t.count("t_linkman"), 2);
        QCOMPARE(t.count("t_linkman", "F_name='gone'"), 1);
        QCOMPARE(t.count("t_linkman", "F_dept is not null"), 0);
        QVERIFY(ds.hasPendingUpdates());

        { // the same save again, committed
            Transaction tr(t.db());
            QVERIFY(ds.applyUpdates());
            QVERIFY(tr.commit());
            // commitUpdates runs only after the commit succeeds, clearing the pending edits.
            ds.commitUpdates();
        }
        QVERIFY(!ds.hasPendingUpdates());
        QCOMPARE(t.count("t_linkman"), 2);
        QCOMPARE(t.count("t_linkman", "F_name='gone'"), 0);
        QCOMPARE(t.count("t_linkman", "F_name=:n", {{"n", QStringLiteral("新人")}}), 1);
        // an edit writes only what changed: the QQ number no window shows survives
        QCOMPARE(t.scalar("select F_QQ from t_linkman where F_name='keep'").toString(), QString("123"));
        QCOMPARE(t.scalar("select F_dept from t_linkman where F_name='keep'").toString(), QStringLiteral("销售部"));
        // the inserted row knows its key now; a second apply writes nothing
        QVERIFY(ds.keyOf(1) > 0);
        QVERIFY(ds.applyUpdates());
        QCOMPARE(t.count("t_linkman"), 2);
    }

    // PostgreSQL folds the unquoted name t_GooDrec; the cached row must still
    // reach its columns, not arrive as an empty row.
    void cachedRowsReachAMixedCaseTable_data() { TestSupport::addBackendRows(); }
    void cachedRowsReachAMixedCaseTable()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        DataSet ds;
        ds.setCachedUpdates(true);
        ds.setSql("select * from t_GooDrec where F_cltID = 7 order by F_ID");
        QVERIFY(ds.open());
        QVERIFY(ds.append());
        ds.setValue("F_cltID", 7);
        ds.setValue("F_GDcode", "P1");
        ds.setValue("F_price", 2.5);
        Transaction tr(t.db());
        QString error;
        QVERIFY2(ds.applyUpdates(&error), qPrintable(error));
        QVERIFY(tr.commit());
        ds.commitUpdates();
        // The condition checks that every column arrived, not just that a row exists.
        QCOMPARE(t.count("t_GooDrec", "F_cltID = 7 and F_GDcode = 'P1' and F_price = 2.5"), 1);
    }

    void cancelDropsEdits_data() { TestSupport::addBackendRows(); }
    void cancelDropsEdits()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        t.insert("t_linkman", {{"F_cltID", 1}, {"F_name", "a"}});
        DataSet ds;
        ds.setCachedUpdates(true);
        ds.setSql("select * from t_linkman order by F_ID");
        QVERIFY(ds.open());
        ds.append();
        ds.cancel(); // an appended row never posted goes away
        QCOMPARE(ds.recordCount(), 1);
        ds.setValue("F_name", "b");
        ds.post();
        ds.append();
        ds.setValue("F_name", "c");
        ds.post();
        // After b is posted into row 0 and c is appended, deleting row 0 leaves one row.
        ds.deleteRow(0);
        QCOMPARE(ds.recordCount(), 1);
        // cancelUpdates drops every cached edit, insert and delete, returning to the row as it was
        // read: a.
        ds.cancelUpdates();
        QCOMPARE(ds.recordCount(), 1);
        QCOMPARE(ds.value(0, "F_name").toString(), QString("a"));
        QVERIFY(!ds.hasPendingUpdates());
    }

    void postWritesAtOnceWhenNotCached_data() { TestSupport::addBackendRows(); }
    void postWritesAtOnceWhenNotCached()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        addClients(t, 50);
        DataSet ds;
        ds.setSql("select * from t_client where (1=1) order by F_ID");
        QVERIFY(ds.open());
        QVERIFY(ds.isKeyed());
        // Row 40 is client 41.
        ds.setCurrentRow(40);
        // Backslashes must survive the write unchanged.
        QVERIFY(ds.setValue("F_hangye", QStringLiteral("\\\\制造业\\电子设备")));
        QVERIFY(ds.post());
        QCOMPARE(t.scalar("select F_hangye from t_client where F_cltID = 41").toString(), QStringLiteral("\\\\制造业\\电子设备"));
        // F_QQ was not edited and keeps its value, because only changed fields are written.
        QCOMPARE(t.scalar("select F_QQ from t_client where F_cltID = 41").toString(), QString("qq41"));
        QVERIFY(ds.append());
        ds.setValue("F_name", QStringLiteral("新客户"));
        QVERIFY(ds.post());
        // After an immediate post the new row, row 50, carries the key the database gave it.
        QVERIFY(ds.keyOf(50) > 0);
        QCOMPARE(t.count("t_client"), 51);
        QVERIFY(ds.deleteRow(50));
        QCOMPARE(t.count("t_client"), 50);
    }

    void fieldChangeHookComputesTotals_data() { TestSupport::addBackendRows(); }
    void fieldChangeHookComputesTotals()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        DataSet ds;
        ds.setCachedUpdates(true);
        ds.setSql("select * from t_XSdetail where F_code = :F_code order by F_ID");
        ds.setParam("F_code", "XS1");
        QVERIFY(ds.open());
        // Runs after each field change and recomputes the total from amount, price and rate;
        // F_totalPrice is not in the list, so the hook's own write does not trigger it again.
        ds.setFieldChangeHook([](DataSet &d, int row, const QString &field) {
            const QString f = field.toLower();
            if (f == "f_rate" || f == "f_price" || f == "f_amount")
                d.setValue(row, d.fieldIndex("F_totalPrice"),
                           d.value(row, "F_amount").toDouble() * d.value(row, "F_price").toDouble()
                               * d.value(row, "F_rate").toDouble());
        });
        ds.append();
        ds.setValue("F_rate", 0.9);
        ds.setValue("F_price", 10.0);
        ds.setValue("F_amount", 3.0);
        // 3 × 10 × 0.9 = 27; with the amount at 4 it becomes 4 × 10 × 0.9 = 36.
        QCOMPARE(ds.value("F_totalPrice").toDouble(), 27.0);
        ds.setValue("F_amount", 4.0);
        QCOMPARE(ds.value("F_totalPrice").toDouble(), 36.0);
        // columnSum includes the appended row that has not been posted.
        QCOMPARE(ds.columnSum("F_totalPrice"), 36.0);
    }

    void modelSignalsFollowTheRows_data() { TestSupport::addBackendRows(); }
    void modelSignalsFollowTheRows()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        addClients(t, 3);
        DataSet ds;
        ds.setSql("select * from t_client order by F_ID");
        QSignalSpy reset(&ds, &QAbstractItemModel::modelReset);
        QSignalSpy current(&ds, &DataSet::currentRowChanged);
        QVERIFY(ds.open());
        // Each open resets the model once.
        QCOMPARE(reset.count(), 1);
        QCOMPARE(ds.rowCount(), 3);
        QCOMPARE(ds.data(ds.index(1, ds.fieldIndex("F_name"))).toString(), QStringLiteral("客户2"));
        // open also reports the change of current row, at least once.
        QVERIFY(current.count() >= 1);
        ds.close();
        // Closing empties the model and clears the current row.
        QCOMPARE(ds.rowCount(), 0);
        QCOMPARE(ds.currentRow(), -1);
    }
};

QTEST_GUILESS_MAIN(TestDataSet)
#include "tst_dataset.moc"
