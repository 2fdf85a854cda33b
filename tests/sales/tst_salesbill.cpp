// Sales bills: the line amount, the day's numbers (also with two
// workstations), the bill window's save, delete and print, and the sales edit
// window of the customer's tab.
#include "app/AppMessages.h"
#include "app/AppState.h"
#include "platform/Database.h"
#include "platform/DataGrid.h"
#include "platform/DataSet.h"
#include "platform/DatePicker.h"
#include "platform/Messages.h"
#include "platform/SqlDialect.h"
#include "records/KindWindows.h"
#include "records/RecordCatalogue.h"
#include "report/ReportExport.h"
#include "reports/ReportService.h"
#include "sales/GoodsLineGrid.h"
#include "sales/SalesBill.h"
#include "sales/SalesBillForm.h"
#include "sales/SalesCommands.h"
#include "sales/TDlgGoodXz.h"
#include "sales/TFrmOutXiaoshouDeptGl.h"
#include "sales/TfrmXiaoShouEdit.h"
#include "security/LoginService.h"
#include "support/ReadBack.h"
#include "support/TestSupport.h"
#include "workspace/ClientWorkspace.h"
#include "workspace/DetailPanel.h"
#include "workspace/MainStartup.h"
#include "workspace/TFrmMain.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace TestSupport;

namespace {
// Bill numbers embed the date in this compact form after the "XS" prefix, so every expected code
// in the tests is built from it.
QString today() { return QDate::currentDate().toString(QStringLiteral("yyyyMMdd")); }
// Dashed form of the same day, written into F_date when bills are inserted directly, so the window
// and nextCode treat them as today's bills.
QString todayText() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }

void someGoods(const TestDb &t)
{
    t.insert("t_goods", {{"F_code", "G01"},
                         {"F_name", QStringLiteral("打印纸")},
                         {"F_type", QStringLiteral("办公")},
                         {"F_spec", "A4"},
                         {"F_unit", QStringLiteral("包")},
                         {"F_price", 12.5}});
    t.insert("t_goods", {{"F_code", "G02"},
                         {"F_name", QStringLiteral("墨盒")},
                         {"F_type", QStringLiteral("耗材")},
                         {"F_spec", "K2"},
                         {"F_unit", QStringLiteral("个")},
                         {"F_price", 7}});
}

// The customer id 7 matches the default cltID of header(), so saved bills and inserted rows all
// point at this one customer.
qint64 someCustomer(const TestDb &t)
{
    return t.insert("t_client", {{"F_cltID", 7}, {"F_code", "C007"}, {"F_name", QStringLiteral("甲公司")}});
}

// Builds the header map that SalesBillEditor::save takes. F_code is only the number the window
// showed, and save may replace it. F_SHdate is a null QDate, so the receive date counts as not
// entered.
QVariantMap header(const QString &code, int cltID = 7)
{
    return {{"F_code", code},
            {"F_cltID", cltID},
            {"F_CLTname", QStringLiteral("甲公司")},
            {"F_FHemp", QStringLiteral("张三")},
            {"F_FHdate", QDate::currentDate()},
            {"F_SHdate", QDate()},
            {"F_operName", QStringLiteral("管理员")}};
}

// A bill's lines as the windows hold them.
void openLines(DataSet &lines, const QString &code, const QString &connection = {})
{
    // An empty connection name leaves the set on the default connection; "stationB" puts it on the
    // second workstation's connection.
    lines.setConnectionName(connection);
    lines.setSql(QStringLiteral("select * from t_XSdetail where F_code = :code order by F_ID"));
    lines.setParam(QStringLiteral("code"), code);
    lines.setUpdateTable(QStringLiteral("t_XSdetail"));
    // Cached updates keep appended lines pending until a save writes them. The tests rely on this
    // when they check hasPendingUpdates after a refused or successful save.
    lines.setCachedUpdates(true);
    // Must run before open(). addLine never sets F_totalPrice, yet stored totals such as 2 × 3 = 6
    // in numbering are expected, so the amount is kept by this hook.
    SalesBill::keepLineAmounts(&lines);
    QVERIFY(lines.open());
}

// Posts one complete line. rate defaults to 1, so the line amount is simply quantity times price.
void addLine(DataSet &lines, const QString &goods, double amount, double price, double rate = 1)
{
    QVERIFY(lines.append());
    lines.setValue("F_GDcode", goods);
    lines.setValue("F_GDname", goods);
    lines.setValue("F_rate", rate);
    lines.setValue("F_amount", amount);
    lines.setValue("F_price", price);
    QVERIFY(lines.post());
}

// Looks a tool button up by object name; the windows expose tbNew, tbSave, tbDel and the
// navigation buttons this way.
QToolButton *tool(QWidget *w, const char *name) { return child<QToolButton>(w, QString::fromLatin1(name)); }

// Types into a cell of the grid and presses Enter there, as the operator does.
void typeCell(DataGrid *grid, int row, const QString &field, const QString &text)
{
    // Key clicks go to the focused widget, so the grid's window must be active before the cell is
    // chosen and typed into.
    grid->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(grid->window()));
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(row, grid->columnOfField(field)));
    typeText(grid, text);
    // Typing must have opened an in-cell editor inside the viewport; Enter is sent to that editor
    // so the grid commits the value as on a real keyboard.
    QWidget *editor = QApplication::focusWidget();
    QVERIFY(editor && grid->viewport()->isAncestorOf(editor));
    QTest::keyClick(editor, Qt::Key_Return);
}
} // namespace

// Each slot builds its own TestDb and windows; only the AppState from init() carries over into a
// test.
class TestSalesBill : public QObject
{
    Q_OBJECT
private slots:
    // Resets the session before every test. OperName equals the salesperson of the own customer in
    // salespersonScope, and the company name is searched for in the printed PDF.
    void init()
    {
        AppState st;
        st.OperName = QStringLiteral("管理员");
        st.CompanyName = QStringLiteral("某某贸易公司");
        // printBill depends on this: seven lines at five a page give two pages, the second padded
        // with three empty rows.
        st.PrintRowsPerPage = 5;
        replaceAppState(st);
    }

    // Amount, price and rate are QVariants so that empty values and typed strings reach lineAmount
    // as the grid would hand them over.
    void lineAmount_data()
    {
        QTest::addColumn<QVariant>("amount");
        QTest::addColumn<QVariant>("price");
        QTest::addColumn<QVariant>("rate");
        QTest::addColumn<double>("total");
        // 3 × 12.5 × 0.9 = 33.75.
        QTest::newRow("discounted") << QVariant(3) << QVariant(12.5) << QVariant(0.9) << 33.75;
        // An empty rate is not taken as 1: the line amount is 0, not 37.5.
        QTest::newRow("discount never entered") << QVariant(3) << QVariant(12.5) << QVariant() << 0.0;
        QTest::newRow("quantity empty") << QVariant(QString()) << QVariant(5) << QVariant(1) << 0.0;
        QTest::newRow("return") << QVariant(-2) << QVariant(10) << QVariant(1) << -20.0;
        // The price is rounded first: 0.12345 to four decimals, half to even, is 0.1234, and 3 ×
        // 0.1234 = 0.3702.
        QTest::newRow("price to four decimals, half to even") << QVariant(3) << QVariant(0.12345) << QVariant(1) << 0.3702;
        // 1 × 0.0001 × 0.5 = 0.00005. The half goes to the even digit 0, giving 0.0.
        QTest::newRow("product half to even, down") << QVariant(1) << QVariant(0.0001) << QVariant(0.5) << 0.0;
        // 3 × 0.0001 × 0.5 = 0.00015. The half goes to the even digit 2, giving 0.0002.
        QTest::newRow("product half to even, up") << QVariant(3) << QVariant(0.0001) << QVariant(0.5) << 0.0002;
        // Strings are parsed as numbers: 2 × 1.25 × 1 = 2.5.
        QTest::newRow("typed text") << QVariant("2") << QVariant("1.25") << QVariant("1") << 2.5;
    }
    // Compares exactly. The rounding to four decimals makes results such as 0.3702 match the
    // double literal.
    void lineAmount()
    {
        QFETCH(QVariant, amount);
        QFETCH(QVariant, price);
        QFETCH(QVariant, rate);
        QFETCH(double, total);
        QCOMPARE(SalesBill::lineAmount(amount, price, rate), total);
    }

    // The day's numbers: 001 first, on after 099, none after 999; a number
    // another workstation stored meanwhile is replaced, and two workstations
    // each saving a bill under the number both were shown store two numbers.
    void numbering_data() { addBackendRows(); }
    // Runs once per backend row that addBackendRows adds, so the numbering and locking are checked
    // on each database.
    void numbering()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        someCustomer(t);
        // Today's codes share this prefix, followed by a three-digit serial.
        const QString head = "XS" + today();
        QString error;
        QCOMPARE(SalesBill::nextCode(t.db(), QDate::currentDate(), &error), head + "001");
        // With today's 099 stored, the next serial is the highest plus one, 100.
        t.insert("t_XSrec", {{"F_code", head + "099"}, {"F_date", todayText()}, {"F_cltID", 7}});
        // A 999 from another day does not end today's numbering, because only codes under today's
        // prefix count.
        t.insert("t_XSrec", {{"F_code", "XS20000101999"}, {"F_date", "2000-01-01"}, {"F_cltID", 7}});
        // Expected 100, not 001, because of today's 099 stored just above.
        QCOMPARE(SalesBill::nextCode(t.db(), QDate::currentDate(), &error), head + "100");
        {
            // a number shown yesterday is today's next at the save; a list
            // that cannot be read again after the commit is no failed save
            DataSet lines;
            // No stored line carries the code "-2", so the set opens empty and only the added line
            // is pending.
            openLines(lines, "-2");
            addLine(lines, "G01", 1, 10);
            SalesBillEditor e(&lines, SalesBillEditor::Checks::Customer);
            // A refresh callback that fails lets the test see that the save itself is kept and
            // reported apart from the list reload.
            e.setRefresh([](qint64, const QString &) { return false; });
            QVariantMap f = header("XS20000101005");
            const Outcome r = e.save(f);
            // The outcome differs from plain success, so the window can tell the operator to query
            // again instead of saying the save failed.
            QCOMPARE(r.status, Outcome::DoneRefreshFailed);
            QCOMPARE(r.message, QStringLiteral("销售单已保存，但列表未能刷新，请检查数据连接后重新查询。"));
            // save() writes the number it actually stored back into the map: the stale
            // "XS20000101005" became today's 100.
            QCOMPARE(f.value("F_code").toString(), head + "100");
            // No pending updates remain, so the lines were written even though the refresh failed.
            QVERIFY(!lines.hasPendingUpdates());
            // Removes this bill and its lines so the two-workstation part can store 100 again and
            // start from the same state.
            QVERIFY(t.exec("delete from t_XSrec where F_code = :c", {{"c", head + "100"}}));
            QVERIFY(t.exec("delete from t_XSdetail"));
        }

        // two workstations, each showing the next number
        QString errorB;
        // The second workstation uses the same database settings under its own connection name.
        DbSettings s = t.settings();
        // Keeps B's wait for A's table lock to about a second before save gives up.
        s.timeoutSeconds = 1; // the lock wait below ends soon
        QVERIFY(Database::open("stationB", s, &errorB));
        {
            DataSet linesA, linesB;
            openLines(linesA, "-2");
            openLines(linesB, "-2", "stationB");
            addLine(linesA, "G01", 1, 10);
            addLine(linesB, "G02", 2, 3);
            SalesBillEditor a(&linesA, SalesBillEditor::Checks::Customer);
            SalesBillEditor b(&linesB, SalesBillEditor::Checks::Customer, "stationB");
            // Both workstations are shown 100. A stores it; B must not overwrite it and moves on
            // to 101.
            QVariantMap fa = header(head + "100"), fb = header(head + "100");
            QVERIFY(a.save(fa).ok());
            QCOMPARE(fa.value("F_code").toString(), head + "100");
            // B saves after A's commit, so its next free number is 101.
            QVERIFY(b.save(fb).ok());
            QCOMPARE(fb.value("F_code").toString(), head + "101");
            QCOMPARE(t.count("t_XSdetail", "F_code = :c", {{"c", head + "101"}}), 1);
            // B's one line is 2 × 3 = 6, and the header's total is the sum of its lines.
            QCOMPARE(t.scalar("select F_totalPrice from t_XSrec where F_code = :c", {{"c", head + "101"}}).toDouble(), 6.0);
        }

        // while one workstation is storing a bill, another waits and is told
        // the database is busy; it never stores the same number
        {
            DataSet linesB;
            openLines(linesB, "-2", "stationB");
            addLine(linesB, "G02", 1, 3);
            SalesBillEditor b(&linesB, SalesBillEditor::Checks::Customer, "stationB");
            // Workstation A holds an open transaction with a write lock on the header table, as it
            // would in the middle of its own save.
            QSqlDatabase dbA = t.db();
            Transaction a(dbA);
            // The lock is taken through the backend's dialect, so the same step works on each
            // backend.
            QVERIFY(Database::dialectOf(dbA).lockTableForWrite(dbA, "t_XSrec"));
            QVERIFY(Sql::execOn(dbA, "insert into t_XSrec(F_code, F_date, F_cltID) values (:c, :d, 7)",
                                {{"c", head + "102"}, {"d", todayText()}}));
            QVariantMap fb = header(head + "102");
            // B cannot take the lock within the one-second timeout. It fails with the busy message
            // and writes nothing, rather than reading a number A has not committed.
            const Outcome busy = b.save(fb);
            QCOMPARE(busy.status, Outcome::Failed);
            QCOMPARE(busy.message, Msg::DatabaseBusy());
            QVERIFY(a.commit());
            // Retrying with the same map succeeds once A commits. B gets 103 because A's insert of
            // 102 is now visible.
            QVERIFY(b.save(fb).ok());
            // The earlier failed attempt left no trace: the retry stores the next number with
            // exactly one line.
            QCOMPARE(fb.value("F_code").toString(), head + "103");
            QCOMPARE(t.count("t_XSdetail", "F_code = :c", {{"c", head + "103"}}), 1);
        }
        Database::close("stationB");

        // the 999th bill of the day is the last one
        QVERIFY(t.exec("update t_XSrec set F_code = :c where F_code = :o", {{"c", head + "999"}, {"o", head + "099"}}));
        QCOMPARE(SalesBill::nextCode(t.db(), QDate::currentDate(), &error), QString());
        QCOMPARE(error, SalesBill::codesUsedUpMessage());
        DataSet lines;
        openLines(lines, "-2");
        addLine(lines, "G01", 1, 10);
        SalesBillEditor e(&lines, SalesBillEditor::Checks::Customer);
        QVariantMap f = header(head + "999");
        const Outcome r = e.save(f);
        QCOMPARE(r.status, Outcome::Invalid);
        QCOMPARE(r.message, SalesBill::codesUsedUpMessage());
        // Today's five bills are 999 (the former 099), 100, 101, 102 and 103; the refused save
        // added none.
        QCOMPARE(t.count("t_XSrec", "F_code like :c", {{"c", head + "%"}}), 5);
        // The refused save is Invalid rather than Failed and never reaches the database.
        QVERIFY(lines.hasPendingUpdates()); // the line is still there to save later
    }

    // New bill in the window: customer from the picker, goods by code and by
    // the picker (增行 and the 名称 button alike), totals, a return in red;
    // save, the grid read-only afterwards; a failed save keeps every line.
    void enterSaveAndFail()
    {
        TestDb t;
        someGoods(t);
        someCustomer(t);
        Script s;
        TFrmOutXiaoshouDeptGl w;
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        DataGrid *grid = w.form()->grid();
        // A window that has just opened only browses; the grid becomes editable only in editing
        // mode.
        QVERIFY(grid->isReadOnly());
        // With no bills today, the code box already shows the number nextCode would hand out.
        QCOMPARE(w.form()->edtCode->text(), "XS" + today() + "001"); // the number a new bill gets
        QCOMPARE(grid->column(grid->columnOfField("F_GDcode")).footerValue, QStringLiteral("合  计")); // the seeded layout

        // The shortcut is sent to whichever widget holds focus, so it must work window-wide.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier); // 新增
        QVERIFY(w.isEditing());
        QVERIFY(!grid->isReadOnly());
        QCOMPARE(w.QryDetail()->recordCount(), 1);
        // no customer yet
        tool(&w, "tbSave")->click();
        QCOMPARE(s.takeTexts(), QStringList{QStringLiteral("销售客户不能为空！")});
        // The customer picker is modal. Script answers it by clicking its confirm button, which
        // fills the customer's code and name.
        s.onModal([&](QDialog *d) {
            QCOMPARE(d->objectName(), QStringLiteral("TDLGcltRecXZ"));
            click(d, "BitBtn1");
        });
        w.form()->cbeCLTcodeButton->click();
        QCOMPARE(w.form()->edtCLTname->text(), QStringLiteral("甲公司"));
        QCOMPARE(w.form()->cbeCLTcode->text(), QStringLiteral("C007"));

        // by code: a typed 5 stays 5; an unknown code is said
        typeCell(grid, 0, "F_amount", "5");
        // The lookup fills name and price from t_goods: 5 × 12.5 = 62.5.
        typeCell(grid, 0, "F_GDcode", "G01");
        QCOMPARE(w.QryDetail()->value(0, "F_GDname").toString(), QStringLiteral("打印纸"));
        QCOMPARE(w.QryDetail()->value(0, "F_amount").toDouble(), 5.0);
        QCOMPARE(w.QryDetail()->value(0, "F_totalPrice").toDouble(), 62.5);
        // After the code is entered, the cursor is placed on the quantity cell.
        QCOMPARE(grid->column(grid->currentIndex().column()).fieldName, QStringLiteral("F_amount"));
        // Overriding the price recalculates the line: 5 × 12 = 60, the first term of the total
        // below.
        typeCell(grid, 0, "F_price", "12");
        // Enter on the last editable cell appends a new line instead of staying on the row.
        QCOMPARE(w.QryDetail()->recordCount(), 2); // Enter on 单价 starts the next line
        typeCell(grid, 1, "F_GDcode", "G99");
        QCOMPARE(s.takeTexts(), QStringList{QStringLiteral("商品\"G99\"不存在，请检查输入？")});
        typeCell(grid, 1, "F_GDcode", "G02");
        // The line had no quantity, so the lookup sets it to 1 and the line amount is 7.
        QCOMPARE(w.QryDetail()->value(1, "F_amount").toDouble(), 1.0); // an empty quantity counts one
        typeCell(grid, 1, "F_amount", "-2");
        // A negative quantity marks a return, and the whole row's text turns red: -2 × 7 = -14.
        // The first row keeps the default colour, so its colour is invalid.
        QCOMPARE(grid->rowColors(1).text, QColor(Qt::red));
        QVERIFY(!grid->rowColors(0).text.isValid());

        // 增行 takes goods through the picker, as the 名称 button does
        const auto pickSecond = [&] {
            s.onModal([&](QDialog *d) {
                auto *p = static_cast<TDlgGoodXz *>(d);
                p->QryTable()->setCurrentRow(0);
                click(d, "BitBtn1");
                click(d, "BitBtn2");
            });
        };
        // The handler must be set again before each modal, since each pick is answered once.
        pickSecond();
        child<QPushButton>(&w, "Button1")->click();
        QCOMPARE(w.QryDetail()->recordCount(), 3);
        pickSecond();
        // The grid's edit button on the name cell opens the same picker and also appends a line.
        emit grid->editButtonClicked(0, grid->columnOfField("F_GDname"));
        QCOMPARE(w.QryDetail()->recordCount(), 4);
        // 60 for G01 at the typed price, -14 for the return, and 12.5 for each of the two picked
        // lines, which gives 71.
        const double total = 60 - 14 + 12.5 + 12.5;
        QCOMPARE(w.QryDetail()->columnSum("F_totalPrice"), total);

        // a failed save keeps the bill as entered, still editable
        QVERIFY(t.exec("create trigger no_lines before insert on t_XSdetail begin select raise(abort, 'disk full'); end"));
        tool(&w, "tbSave")->click();
        QCOMPARE(s.takeTexts(), QStringList{QStringLiteral("保存失败，请检测数据库连接！")});
        QVERIFY(w.isEditing());
        QVERIFY(!grid->isReadOnly());
        QCOMPARE(w.QryDetail()->recordCount(), 4);
        // No header is left behind: the header and its lines are stored together or not at all.
        QCOMPARE(t.count("t_XSrec"), 0);

        QVERIFY(t.exec("drop trigger no_lines"));
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        grid->setFocus();
        // F9 appends an empty line; the save skips it, so five lines in the grid become four
        // stored.
        QTest::keyClick(grid, Qt::Key_F9); // a line left empty is not saved
        QCOMPARE(w.QryDetail()->recordCount(), 5);
        QTest::keyClick(grid, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!w.isEditing());
        QVERIFY(grid->isReadOnly());
        const QString code = "XS" + today() + "001";
        // Four stored lines: the empty fifth line was dropped.
        QCOMPARE(t.count("t_XSdetail", "F_code = :c", {{"c", code}}), 4);
        QCOMPARE(t.scalar("select F_totalPrice from t_XSrec where F_code = :c", {{"c", code}}).toDouble(), total);
        QCOMPARE(t.scalar("select F_cltID from t_XSrec where F_code = :c", {{"c", code}}).toInt(), 7);
        // With no receive date entered, a fixed placeholder date is stored in F_SHdate. After the
        // reload the picker shows that placeholder as unchecked.
        QCOMPARE(t.scalar("select F_SHdate from t_XSrec").toString(), QStringLiteral("1900-08-14"));
        QCOMPARE(w.QryMain()->recordCount(), 1);
        QCOMPARE(w.form()->edtCode->text(), code);
        // The picker stays unchecked after the reload, so a bill without a receive date keeps
        // showing none.
        QVERIFY(!w.form()->dtpSHdate->isChecked());
        screenshot(&w, "TFrmOutXiaoshouDeptGl");
    }

    // A new bill starts without lines, even when lines without their bill
    // carry the number it is shown: it is saved under the next free number
    // with only its own lines, and the lines left behind stay as they were.
    void newBillTakesNoOtherLines_data() { addBackendRows(); }
    void newBillTakesNoOtherLines()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        someGoods(t);
        someCustomer(t);
        const QString head = "XS" + today();
        // lines of a bill whose header is gone
        for (int i = 0; i < 2; ++i)
            t.insert("t_XSdetail", {{"F_code", head + "001"},
                                    {"F_GDcode", "G02"},
                                    {"F_amount", 1},
                                    {"F_price", 7},
                                    {"F_rate", 1},
                                    {"F_totalPrice", 7}});
        // Orphan lines under 001 count as taken, so nextCode skips to 002 even though no header
        // has that number.
        QCOMPARE(SalesBill::nextCode(t.db(), QDate::currentDate()), head + "002");

        Script s;
        TFrmOutXiaoshouDeptGl w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Today's 001 has no header, so the browse list is empty and shows none of the orphan
        // lines.
        QCOMPARE(w.QryDetail()->recordCount(), 0); // browsing an empty day
        tool(&w, "tbNew")->click();
        QCOMPARE(w.QryDetail()->recordCount(), 1); // the line being entered, nothing else
        // meanwhile another workstation stores the number the window shows
        t.insert("t_XSrec",
                 {{"F_code", w.form()->edtCode->text()}, {"F_date", todayText()}, {"F_cltID", 7}, {"F_totalPrice", 3}});
        // Another workstation's line under the shown number 002; it must neither appear in this
        // window nor be touched by its save.
        t.insert("t_XSdetail", {{"F_code", w.form()->edtCode->text()},
                                {"F_GDcode", "G01"},
                                {"F_amount", 1},
                                {"F_price", 3},
                                {"F_rate", 1},
                                {"F_totalPrice", 3}});
        // Sets the customer directly instead of through the picker, so only the save path is
        // exercised.
        w.form()->setCustomer(7, "C007", QStringLiteral("甲公司"));
        DataSet *lines = w.QryDetail();
        lines->setValue("F_GDcode", "G01");
        lines->setValue("F_GDname", QStringLiteral("打印纸"));
        lines->setValue("F_rate", 1);
        lines->setValue("F_amount", 2);
        lines->setValue("F_price", 12.5);
        // One line of 2 × 12.5 = 25 becomes the bill's total.
        QVERIFY(lines->post());
        tool(&w, "tbSave")->click();
        QVERIFY(!w.isEditing());
        QCOMPARE(s.takeTexts(), QStringList());
        // 001 is held by orphan lines and 002 by the other workstation, so the save moves on to
        // 003.
        const QString mine = head + "003";
        QCOMPARE(w.form()->edtCode->text(), mine);
        QCOMPARE(t.count("t_XSdetail", "F_code = :c", {{"c", mine}}), 1);
        QCOMPARE(t.scalar("select F_totalPrice from t_XSrec where F_code = :c", {{"c", mine}}).toDouble(), 25.0);
        // The orphan lines keep their code; the new bill did not take them over.
        QCOMPARE(t.count("t_XSdetail", "F_code = :c", {{"c", head + "001"}}), 2);
        // The other workstation's bill keeps its single line and its total of 3.
        QCOMPARE(t.count("t_XSdetail", "F_code = :c", {{"c", head + "002"}}), 1);
        QCOMPARE(t.scalar("select F_totalPrice from t_XSrec where F_code = :c", {{"c", head + "002"}}).toDouble(), 3.0);
    }

    // Two workstations change one bill: the later save is refused whether
    // the other changed its header or its lines (or deleted it), and keeps
    // what was typed; once the window has read the bill again it saves.
    void changedOnAnotherWorkstation_data()
    {
        // One row per backend and kind of change made by the other workstation, five kinds for
        // each backend.
        QTest::addColumn<Backend>("backend");
        QTest::addColumn<QString>("other");
        for (Backend b : testBackends())
            for (const char *other : {"header", "line changed", "line added", "line deleted", "bill deleted"})
                QTest::newRow(qPrintable(SqlDialect::backendName(b) + ": " + other)) << b << QString::fromLatin1(other);
    }
    void changedOnAnotherWorkstation()
    {
        QFETCH(Backend, backend);
        QFETCH(QString, other);
        if (const QString why = backendUnavailable(backend); !why.isEmpty())
            QSKIP(qPrintable(why));
        // The stored bill has two lines of 5 each and a total of 10. The line changes below alter
        // the sum that the final check compares against.
        TestDb t(backend);
        someCustomer(t);
        const QString code = "XS" + today() + "001";
        t.insert("t_XSrec", {{"F_code", code},
                             {"F_date", todayText()},
                             {"F_cltID", 7},
                             {"F_FHemp", QStringLiteral("张三")},
                             {"F_FHdate", todayText()},
                             {"F_SHdate", "1900-08-14"},
                             {"F_totalPrice", 10}});
        for (int i = 0; i < 2; ++i)
            t.insert("t_XSdetail", {{"F_code", code},
                                    {"F_GDcode", "G01"},
                                    {"F_GDname", QStringLiteral("打印纸")},
                                    {"F_amount", 1},
                                    {"F_price", 5},
                                    {"F_rate", 1},
                                    {"F_totalPrice", 5}});
        Script s;
        TFrmOutXiaoshouDeptGl w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Editing starts from the bill as the window read it. The other workstation changes the
        // bill only after this point.
        tool(&w, "tbEdit")->click();
        QVERIFY(w.isEditing());
        // The operator's unsaved change, which must survive the refused save.
        w.form()->edtSHemp->setText(QStringLiteral("李四"));

        // the other workstation, through its own connection
        DbSettings settings = t.settings();
        QString error;
        // A separate connection makes the change visible as another workstation's, not as one made
        // inside this window's session.
        QVERIFY2(Database::open("stationB", settings, &error), qPrintable(error));
        const QSqlDatabase b = Database::connection("stationB");
        // The lowest F_ID is one of the two lines the window read, so changing or deleting it
        // touches the bill's own lines.
        const qint64 firstLine = t.scalar("select min(F_ID) from t_XSdetail").toLongLong();
        if (other == "header")
            QVERIFY(Sql::execOn(b, "update t_XSrec set F_SHphone = '123'"));
        else if (other == "line changed")
            QVERIFY(
                Sql::execOn(b, "update t_XSdetail set F_amount = 3, F_totalPrice = 15 where F_ID = :id", {{"id", firstLine}}));
        else if (other == "line added")
            QVERIFY(Sql::execOn(b,
                                "insert into t_XSdetail(F_code, F_GDcode, F_amount, F_price, F_rate, F_totalPrice) "
                                "values (:c, 'G02', 1, 1, 1, 1)",
                                {{"c", code}}));
        else if (other == "line deleted")
            QVERIFY(Sql::execOn(b, "delete from t_XSdetail where F_ID = :id", {{"id", firstLine}}));
        else
            QVERIFY(SalesBill::remove(b, t.scalar("select F_ID from t_XSrec").toLongLong(), code));
        Database::close("stationB");
        // Database state after the other workstation's change; the refused save must leave it
        // exactly so.
        const int linesThen = t.count("t_XSdetail");
        const QVariant shippedThen = t.scalar("select F_SHemp from t_XSrec");

        // The save compares the bill and its lines with what the window read. Any difference
        // refuses the save, with the RecordChanged message.
        tool(&w, "tbSave")->click();
        QCOMPARE(s.takeTexts(), QStringList{Msg::RecordChanged()});
        QVERIFY(w.isEditing());
        QCOMPARE(w.form()->edtSHemp->text(), QStringLiteral("李四"));
        // Neither lines nor header were written, so the refused save changed nothing the other
        // workstation stored.
        QCOMPARE(t.count("t_XSdetail"), linesThen);
        QCOMPARE(t.scalar("select F_SHemp from t_XSrec"), shippedThen);
        if (other == "bill deleted")
            return;

        // read again, the change saves; the total is the sum of the lines
        tool(&w, "tbCancel")->click();
        tool(&w, "tbEdit")->click();
        w.form()->edtSHemp->setText(QStringLiteral("李四"));
        tool(&w, "tbSave")->click();
        QCOMPARE(s.takeTexts(), QStringList());
        QVERIFY(!w.isEditing());
        QCOMPARE(t.scalar("select F_SHemp from t_XSrec").toString(), QStringLiteral("李四"));
        // The header total is recomputed from the stored lines. For "line changed" it is 15 + 5 =
        // 20, for "line added" 5 + 5 + 1 = 11.
        QCOMPARE(t.scalar("select F_totalPrice from t_XSrec").toDouble(),
                 t.scalar("select sum(F_totalPrice) from t_XSdetail").toDouble());
    }

    // Texts longer than their columns are refused with the field's caption
    // on every backend, the header's and the lines' alike, and nothing is
    // written; the boxes take no more than their columns hold.
    void overLongTexts_data()
    {
        QTest::addColumn<Backend>("backend");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("message");
        // Each size is one character over the column: 51 for 50-character columns and 256 for
        // 255-character ones.
        for (Backend b : testBackends()) {
            const QString n = SqlDialect::backendName(b) + ": ";
            QTest::newRow(qPrintable(n + "发货人"))
                << b << "F_FHemp" << 51 << QStringLiteral("“发货人”最多可输入50个字，请缩短后再保存！");
            QTest::newRow(qPrintable(n + "收货地址"))
                << b << "F_SHaddress" << 256 << QStringLiteral("“收货地址”最多可输入255个字，请缩短后再保存！");
            QTest::newRow(qPrintable(n + "名称"))
                << b << "F_GDname" << 256 << QStringLiteral("第2行“名称”最多可输入255个字，请缩短后再保存！");
            QTest::newRow(qPrintable(n + "类型"))
                << b << "F_type" << 256 << QStringLiteral("第2行“类型”最多可输入255个字，请缩短后再保存！");
            QTest::newRow(qPrintable(n + "规格"))
                << b << "F_spec" << 51 << QStringLiteral("第2行“规格”最多可输入50个字，请缩短后再保存！");
            QTest::newRow(qPrintable(n + "单位"))
                << b << "F_unit" << 51 << QStringLiteral("第2行“单位”最多可输入50个字，请缩短后再保存！");
        }
    }
    void overLongTexts()
    {
        QFETCH(Backend, backend);
        QFETCH(QString, field);
        QFETCH(int, size);
        QFETCH(QString, message);
        if (const QString why = backendUnavailable(backend); !why.isEmpty())
            QSKIP(qPrintable(why));
        TestDb t(backend);
        someCustomer(t);
        DataSet lines;
        openLines(lines, "-2");
        addLine(lines, "G01", 1, 10);
        addLine(lines, "G02", 2, 3);
        QVariantMap f = header("XS" + today() + "001");
        // The text is one character repeated `size` times, so the count is in characters, not
        // bytes.
        const QString text(size, QChar(0x5B57));
        if (field.startsWith("F_SH") || field == "F_FHemp")
            f.insert(field, text);
        else
            QVERIFY(lines.setValue(1, lines.fieldIndex(field), text));
        // The length check runs before anything is written, so the outcome is Invalid, with the
        // field's caption in the message.
        SalesBillEditor e(&lines, SalesBillEditor::Checks::Customer);
        const Outcome r = e.save(f);
        QCOMPARE(r.status, Outcome::Invalid);
        QCOMPARE(r.message, message);
        QCOMPARE(t.count("t_XSrec"), 0);
        QCOMPARE(t.count("t_XSdetail"), 0);
        // The lines stay pending and both are still there, so the operator can shorten the text
        // and save again.
        QVERIFY(lines.hasPendingUpdates());
        QCOMPARE(lines.recordCount(), 2);

        // the window's boxes stop at the column's size
        if (field != "F_FHemp")
            return;
        TFrmOutXiaoshouDeptGl w;
        // The window's boxes cap input at the same lengths the save checks, so typing alone cannot
        // exceed a column.
        QCOMPARE(w.form()->cbbFHemp->lineEdit()->maxLength(), 50);
        QCOMPARE(w.form()->edtSHaddress->maxLength(), 255);
        const DataGrid *grid = w.form()->grid();
        QCOMPARE(grid->column(grid->columnOfField("F_spec")).maxLength, 50);
        // A maxLength of 0 sets no limit on the memo column.
        QCOMPARE(grid->column(grid->columnOfField("F_memo1")).maxLength, 0); // a memo of any length
    }

    // An operator who may see only some salespeople's customers sees, moves
    // through and prints only their bills.
    void salespersonScope_data()
    {
        QTest::addColumn<int>("scope");
        QTest::newRow("own customers") << 1;
        QTest::newRow("listed salespeople") << 2;
    }
    void salespersonScope()
    {
        QFETCH(int, scope);
        TestDb t;
        t.insert(
            "t_client",
            {{"F_cltID", 1}, {"F_code", "C1"}, {"F_name", QStringLiteral("自己的")}, {"F_empName", QStringLiteral("管理员")}});
        t.insert("t_client",
                 {{"F_cltID", 2}, {"F_code", "C2"}, {"F_name", QStringLiteral("别人的")}, {"F_empName", QStringLiteral("王五")}});
        for (int i = 1; i <= 4; ++i)
            t.insert("t_XSrec", {{"F_code", QStringLiteral("XS%1%2").arg(today()).arg(i, 3, 10, QChar('0'))},
                                 {"F_date", todayText()},
                                 {"F_cltID", i % 2 ? 1 : 2}});
        // Either scope value limits the bills shown to customers of the listed salespeople; here
        // the list holds only the session's operator.
        appState().EmpScopeFlag = scope;
        appState().EmpScopeNames = QStringLiteral("'管理员'");
        TFrmOutXiaoshouDeptGl w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Bills 001 and 003 belong to customer 1, whose salesperson is the operator. The
        // even-numbered bills belong to customer 2 and are hidden.
        QCOMPARE(w.QryMain()->recordCount(), 2);
        QStringList seen;
        // Moving through the bills visits only the visible ones: after the first, one step reaches
        // the last.
        tool(&w, "tbFirst")->click();
        seen << w.form()->edtCLTname->text();
        tool(&w, "tbNext")->click();
        seen << w.form()->edtCLTname->text();
        // The step after the second visible bill is disabled, so navigation never reaches the
        // hidden bills.
        QVERIFY(!tool(&w, "tbNext")->isEnabled());
        QCOMPARE(w.form()->edtCode->text(), "XS" + today() + "003");
        QCOMPARE(seen, QStringList({QStringLiteral("自己的"), QStringLiteral("自己的")}));
        // The print job's frxDM dataset holds only the current bill, not the whole filtered list.
        const DataSet *printed = w.billJob(QString()).datasets.value("frxDM");
        QCOMPARE(printed->recordCount(), 1);
        QCOMPARE(printed->value(0, "F_code").toString(), "XS" + today() + "003");
    }

    // Quantities, prices and amounts show in the session's formats, the
    // stored grid layout notwithstanding.
    void numberFormats()
    {
        TestDb t;
        someCustomer(t);
        // "0.##" drops trailing zeros, so 10000.5 shows as is. The money formats add a currency
        // sign, grouping and two decimals.
        appState().QtyFormat = "0.##";
        appState().UnitPriceFormat = QStringLiteral("￥,0.00");
        appState().MoneyFormat = QStringLiteral("￥,0.00");
        const QString code = "XS" + today() + "001";
        // The stored total need not equal the line's; only the grid's display is checked here.
        t.insert("t_XSrec", {{"F_code", code}, {"F_date", todayText()}, {"F_cltID", 7}, {"F_totalPrice", 125000}});
        t.insert("t_XSdetail", {{"F_code", code},
                                {"F_GDcode", "G1"},
                                {"F_amount", 10000.5},
                                {"F_price", 12.5},
                                {"F_rate", 1},
                                {"F_totalPrice", 125006.25}});
        TFrmOutXiaoshouDeptGl w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const DataGrid *g = w.form()->grid();
        const auto shown = [g](const char *field) { return g->model()->index(0, g->columnOfField(field)).data().toString(); };
        QCOMPARE(shown("F_amount"), QStringLiteral("10000.5"));
        QCOMPARE(shown("F_price"), QStringLiteral("￥12.50"));
        QCOMPARE(shown("F_totalPrice"), QStringLiteral("￥125,006.25"));
    }

    // The print: the shown bill only, the company name, the total in capitals,
    // PageMaxRow lines a page padded with empty rows, several pages when the
    // lines exceed it.
    void printBill()
    {
        TestDb t;
        someCustomer(t);
        // The bill template is read from the source tree's qr directory, found through
        // KELMOR_SOURCE_DIR.
        ReportService::setTemplateDir(QDir(qEnvironmentVariable("KELMOR_SOURCE_DIR")).filePath("qr"));
        const QString code = "XS" + today() + "001";
        t.insert("t_XSrec", {{"F_code", code}, {"F_date", todayText()}, {"F_cltID", 7}, {"F_totalPrice", 1000001.1}});
        t.insert("t_XSrec", {{"F_code", "XS" + today() + "002"}, {"F_date", todayText()}, {"F_cltID", 7}});
        for (int i = 1; i <= 7; ++i)
            t.insert("t_XSdetail", {{"F_code", code},
                                    {"F_GDcode", QString("G%1").arg(i)},
                                    {"F_GDname", QString("货品%1").arg(i)},
                                    {"F_amount", 1},
                                    {"F_price", i == 7 ? 999980.1 : 3.5},
                                    {"F_rate", 1},
                                    {"F_totalPrice", i == 7 ? 999980.1 : 3.5}});
        TFrmOutXiaoshouDeptGl w;
        // Sets the initial code before the window is shown, so it opens on this bill instead of
        // the day's last one.
        w.setInitialCode(code);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.QryMain()->text("F_code"), code);
        QString problem;
        const Rpt::PreparedReport r = ReportService::prepare(w.billJob(QString()), &problem);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        // Seven lines at PrintRowsPerPage = 5 from init() make two pages.
        QCOMPARE(r.pageCount(), 2);
        // five line rows on each page, the second page padded after its two
        for (int page = 0; page < 2; ++page) {
            // Row numbers are collected per band. Only the 序号 cells, told apart by their width,
            // are counted, so each line row is counted once.
            QSet<int> rows, padded;
            for (const Rpt::Item &it : r.pages.at(page).items)
                if (it.kind == Rpt::Item::Text && qAbs(it.rect.width() - 10.4) < 0.01) // the 序号 cell
                    if (it.band == Rpt::ItemBand::Padding || it.band == Rpt::ItemBand::Row)
                        (it.band == Rpt::ItemBand::Padding ? padded : rows).insert(it.row);
            // Every page holds exactly five rows: real lines plus padding.
            QCOMPARE(rows.size() + padded.size(), 5);
            QCOMPARE(padded.size(), page == 0 ? 0 : 3);
        }
        const QString pdf = QDir(t.dir()).filePath("bill.pdf");
        QString error;
        QVERIFY2(Rpt::writePdf(r, pdf, &error), qPrintable(error));
        // Whitespace is removed so the checks do not depend on how the PDF spaces its text.
        const QString text = ReadBack::pdfText(pdf).remove(QRegularExpression("\\s"));
        QCOMPARE(ReadBack::pdfPages(pdf), 2);
        QVERIFY(text.contains(QStringLiteral("某某贸易公司")));
        // The header total 1000001.1 equals the lines' sum: 6 × 3.5 + 999980.1. It is printed in
        // capitals here and in figures with grouping just below.
        QVERIFY(text.contains(QStringLiteral("壹佰万零壹元壹角")));
        QVERIFY(text.contains(QStringLiteral("1,000,001.10")));
        QVERIFY(text.contains(QStringLiteral("第1页共2页")));
        // The day's other bill has no lines; its absence shows the print takes only the shown
        // bill.
        QVERIFY(!text.contains("XS" + today() + "002")); // the other bill of the day is not printed
    }

    // Delete: the question, then the bill and its lines go together; a failed
    // delete says so and keeps the bill.
    void deleteBill()
    {
        TestDb t;
        someCustomer(t);
        // Two bills with one line each, so the line counts show whether the lines were deleted
        // together with their bill.
        for (const char *n : {"001", "002"}) {
            t.insert("t_XSrec", {{"F_code", "XS" + today() + n}, {"F_date", todayText()}, {"F_cltID", 7}});
            t.insert("t_XSdetail", {{"F_code", "XS" + today() + n}, {"F_GDcode", "G01"}, {"F_amount", 1}});
        }
        Script s;
        TFrmOutXiaoshouDeptGl w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The window opens on the day's last bill, so "next" is disabled at once.
        QCOMPARE(w.form()->edtCode->text(), "XS" + today() + "002"); // the day's last bill
        QVERIFY(!tool(&w, "tbNext")->isEnabled());
        tool(&w, "tbFirst")->click();
        QCOMPARE(w.form()->edtCode->text(), "XS" + today() + "001");
        QVERIFY(!tool(&w, "tbPrior")->isEnabled());

        // Makes every header delete abort, so the delete of the bill fails after the question was
        // answered.
        QVERIFY(t.exec("create trigger keep before delete on t_XSrec begin select raise(abort, 'locked'); end"));
        // Answer 1 confirms the question; answer 2 below declines it.
        s.answer(1);
        tool(&w, "tbDel")->click();
        QCOMPARE(s.takeTexts(), QStringList({QStringLiteral("真的要删除当前销售出库单 XS") + today() + QStringLiteral("001吗？"),
                                             QStringLiteral("删除操作失败，请检查数据连接... ")}));
        // Both lines remain: the failed header delete took the bill's lines back with it.
        QCOMPARE(t.count("t_XSdetail"), 2);
        QVERIFY(t.exec("drop trigger keep"));
        // Declining leaves both bills, and no failure message follows the question.
        s.answer(2);
        tool(&w, "tbDel")->click();
        const QList<Script::Message> asked = s.takeMessages();
        QCOMPARE(asked.size(), 1);
        // The question is shown as a destructive one.
        QCOMPARE(asked.first().kind, int(MessDestructive)); // 否 is the default button
        QCOMPARE(t.count("t_XSrec"), 2);
        // With the trigger gone, confirming deletes the bill and its one line; the window then
        // moves to the remaining bill.
        s.answer(1);
        tool(&w, "tbDel")->click();
        s.takeTexts();
        QCOMPARE(t.count("t_XSrec"), 1);
        QCOMPARE(t.count("t_XSdetail"), 1);
        // After the delete the window shows 002 and its one line.
        QCOMPARE(w.form()->edtCode->text(), "XS" + today() + "002");
        QCOMPARE(w.QryDetail()->recordCount(), 1);
    }

    // The sales tab's 新增 and 修改: the customer is the current one, lines
    // through the workspace's sale lines, the total the stored lines' sum.
    void editWindowFromTheTab_data() { addBackendRows(); }
    void editWindowFromTheTab()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        someGoods(t);
        someCustomer(t);
        // Registers the sales windows, so KindWindows can open the tab's edit window for the sales
        // record kind.
        registerSalesWindows();
        ClientWorkspace ws;
        // The workspace needs its client list and detail queries open before the tab's window can
        // use the current customer and QryDetail51.
        QVERIFY(ws.RefreshClientList({QStringLiteral("select * from t_client where (1=1)  order by F_ID"), {}}, 5));
        QVERIFY(ws.OpenDetailQueries(true, 5));
        QVERIFY(KindWindows::has(RecordKind::SalesBill, Facet::TabEdit));
        // A QVERIFY in a lambda returns only from the lambda, so a failed open is recorded but the
        // test goes on.
        const auto open = [](const WindowRequest &r) { QVERIFY(KindWindows::open(RecordKind::SalesBill, Facet::TabEdit, r)); };
        Script s;
        // The edit window is modal; everything inside it happens in this handler, and the checks
        // after open() see the result.
        s.onModal([&](QDialog *d) {
            auto *w = static_cast<TfrmXiaoShouEdit *>(d);
            QCOMPARE(d->windowTitle(), QStringLiteral("销售管理 - 新增"));
            QVERIFY(w->findChild<QWidget *>("CheckBox1")->isVisibleTo(d));
            DataSet *lines = ws.QryDetail51;
            QCOMPARE(lines->recordCount(), 0);
            // Saving with no shipper is refused before the lines are checked.
            click(d, "Button1");
            QCOMPARE(s.takeTexts(), QStringList{QStringLiteral("发货人不能为空！")});
            w->form()->cbbFHemp->setEditText(QStringLiteral("张三"));
            // Each Action1Execute appends the line that the following setValue calls fill.
            w->Action1Execute();
            lines->setValue("F_GDcode", "G01");
            lines->setValue("F_amount", 5);
            // lookUp fills the goods name and price for the row. The quantity of 5 set just before
            // is kept, so the total is 5 × 12.5 = 62.5.
            QCOMPARE(w->form()->lineGrid()->lookUp(0), GoodsLineGrid::Lookup::Filled);
            QCOMPARE(lines->value(0, "F_amount").toDouble(), 5.0); // the typed quantity stays
            QCOMPARE(lines->value(0, "F_totalPrice").toDouble(), 62.5);
            w->Action1Execute();
            lines->setValue("F_GDcode", "G02");
            QCOMPARE(w->form()->lineGrid()->lookUp(1), GoodsLineGrid::Lookup::Filled);
            // No quantity was set, so the line counts one at G02's price of 7.
            QCOMPARE(lines->value(1, "F_totalPrice").toDouble(), 7.0);
            if (!screenshotDir().isEmpty()) {
                d->show();
                screenshot(d, "TfrmXiaoShouEdit");
            }
            click(d, "Button1");
        });
        open({.workspace = &ws, .currentTab = 5, .mode = 0});
        const QString code = "XS" + today() + "001";
        // 62.5 + 7 = 69.5, the sum of the two stored lines.
        QCOMPARE(t.scalar("select F_totalPrice from t_XSrec where F_code = :c", {{"c", code}}).toDouble(), 69.5);
        QCOMPARE(t.scalar("select F_cltID from t_XSrec where F_code = :c", {{"c", code}}).toInt(), 7);
        DataSet *bills = ws.detail(RecordKind::SalesBill);
        QCOMPARE(bills->recordCount(), 1);
        // After the window closes, QryDetail51 again shows the current bill's stored lines.
        QCOMPARE(ws.QryDetail51->recordCount(), 2); // linked to the tab again

        // 修改: one line less; 取消 drops what was typed
        s.onModal([&](QDialog *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("销售管理 - 修改"));
            auto *w = static_cast<TfrmXiaoShouEdit *>(d);
            QCOMPARE(w->form()->edtCode->text(), code);
            // Row 1 is the G02 line, whose name the delete question names.
            ws.QryDetail51->setCurrentRow(1);
            // The answer is queued before Action2Execute asks, so the line is deleted at once.
            s.answer(1);
            w->Action2Execute();
            QCOMPARE(s.takeTexts(), QStringList{QStringLiteral("真的要删除当前货品名称为“墨盒”的明细记录吗？")});
            click(d, "Button1");
        });
        open({.workspace = &ws, .currentTab = 5, .mode = 1});
        QCOMPARE(t.count("t_XSdetail"), 1);
        // The total is recomputed to the one remaining line, 62.5.
        QCOMPARE(t.scalar("select F_totalPrice from t_XSrec").toDouble(), 62.5);
        // Deletes the line and then cancels; Button2 discards the change, so the database keeps
        // its single line.
        s.onModal([&](QDialog *d) {
            ws.QryDetail51->setCurrentRow(0);
            ws.QryDetail51->deleteCurrent();
            click(d, "Button2");
        });
        open({.workspace = &ws, .currentTab = 5, .mode = 1});
        // Cancel also restores the tab's line list, so it shows the stored line again.
        QCOMPARE(t.count("t_XSdetail"), 1);
        QCOMPARE(ws.QryDetail51->recordCount(), 1);
    }

    // The main window: 销售管理 on the tool bar opens the bill window, the
    // sales tab's 新增 the sales edit window of the current customer.
    void fromTheMainWindow()
    {
        TestDb t;
        someCustomer(t);
        Script s;
        TFrmMain w(ProgramCommands());
        // Logging in gives the main window its session; the tool button and action checked below
        // are used after it.
        QVERIFY(LoginService::LoadLoginState("000", QStringLiteral("系统管理员"), &w));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The bill window opens modally; the handler only checks which window it is.
        s.onModal([&](QDialog *d) {
            QCOMPARE(d->objectName(), QStringLiteral("TFrmOutXiaoshouDeptGl"));
            QCOMPARE(d->windowTitle(), QStringLiteral("客户货品销售管理"));
        });
        child<QToolButton>(&w, "tbXSgl")->click();
        // Exactly one dialog was shown by the tool button.
        QCOMPARE(s.dialogsShown().size(), 1);
        // The same tab index that editWindowFromTheTab uses for the sales tab.
        w.detailPanel()->chooseTab(5);
        s.onModal([&](QDialog *d) {
            QCOMPARE(d->objectName(), QStringLiteral("TfrmXiaoShouEdit"));
            QVERIFY(child<QPlainTextEdit>(d, "Memo2")->toPlainText().contains(QStringLiteral("甲公司")));
        });
        // The action opens the edit window for the current customer. Its memo shows the customer's
        // name.
        w.action("901")->trigger();
        QCOMPARE(s.dialogsShown().size(), 2);
    }
};

// QTEST_MAIN builds the QApplication that the window tests need, then runs every private slot in
// order, calling init() before each one.
QTEST_MAIN(TestSalesBill)
#include "tst_salesbill.moc"
