// The list windows of the customer records: opened by their commands,
// filtered by dates, search text, value list and the salesperson scope,
// records added, changed and deleted through the list edit windows, printed
// through their templates.
#include "app/AppState.h"
#include "app/CommandRegistry.h"
#include "app/FormFields.h"
#include "platform/DataGrid.h"
#include "platform/DataSet.h"
#include "platform/DatePicker.h"
#include "records/KindWindows.h"
#include "records/RecordListWindow.h"
#include "records/RecordTestData.h"
#include "records/RecordWindows.h"
#include "records/TDLGcltRecXZ.h"
#include "reports/ReportService.h"
#include "support/PreviewCapture.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

using namespace TestSupport;
using RecordTest::column;

namespace {
// Today as text, fixed when the test binary loads, matching how the rows' dates are stored.
const QString kToday = QDate::currentDate().toString("yyyy-MM-dd");

// Two customers, the first with an industry path stored with a leading backslash. Four activity
// rows: two dated today, one from 2001 outside any current month, and one whose customer 9 does
// not exist.
void addData(const TestDb &t)
{
    t.insert("t_client", {{"F_cltID", 1},
                          {"F_code", "C001"},
                          {"F_name", QStringLiteral("甲公司")},
                          {"F_empName", QStringLiteral("张三")},
                          {"F_hangye", "\\制造业\\机械"}});
    t.insert("t_client",
             {{"F_cltID", 2}, {"F_code", "C002"}, {"F_name", QStringLiteral("乙公司")}, {"F_empName", QStringLiteral("李四")}});
    t.insert("t_LXrec", {{"F_cltID", 1}, {"F_date", kToday}, {"F_caption", QStringLiteral("拜访甲")}});
    t.insert("t_LXrec", {{"F_cltID", 2}, {"F_date", kToday}, {"F_caption", QStringLiteral("拜访乙")}});
    t.insert("t_LXrec", {{"F_cltID", 2}, {"F_date", "2001-01-01"}, {"F_caption", QStringLiteral("旧的")}});
    t.insert("t_LXrec", {{"F_cltID", 9}, {"F_date", kToday}, {"F_caption", QStringLiteral("没有客户")}});
}

} // namespace

class TestRecordLists : public QObject
{
    Q_OBJECT
private slots:
    // List printing is registered with the shipped templates before any window prints.
    void initTestCase()
    {
        ReportService::setTemplateDir(qEnvironmentVariable("KELMOR_SOURCE_DIR") + "/qr");
        ReportService::registerListPrinting();
    }
    // Each test starts from a fresh AppState; the operator is the first customer's salesperson, so
    // the own-customers scope keeps that customer's records.
    void init()
    {
        appState() = AppState();
        appState().OperName = QStringLiteral("张三");
    }

    // A condition on the customer reads the customers first: the very rows
    // of the plain statement, in every list, on every backend.
    void customersFirstFindTheSameRows_data() { addBackendRows(); }
    // Each list is run twice, once with its customer-first statement and once from a copy with it
    // cleared; both must give the same sorted ids.
    void customersFirstFindTheSameRows()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        addData(t);
        // A customer with id 0 and rows for customers 0, 1, 2 and the missing 9 exercise the cases
        // where reading the customers first could differ from the join.
        t.insert("t_client", {{"F_code", "C000"}, {"F_name", QStringLiteral("无编号公司")}, {"F_cltID", 0}});
        for (const char *table : {"t_LXrec", "t_BJrec", "t_HTrec", "t_HFrec", "t_TSrec"})
            for (int clt : {0, 1, 2, 9})
                t.insert(table, {{"F_cltID", clt}, {"F_date", kToday}});
        for (RecordKind kind :
             {RecordKind::Activity, RecordKind::Quotation, RecordKind::Contract, RecordKind::Visit, RecordKind::Complaint}) {
            RecordListConfig plain = *RecordCatalogue::info(kind).list;
            plain.core.customerFirstSql.clear();
            // Sorted ids make the comparison independent of row order; a failed open returns the
            // error text, which then shows up as a mismatch.
            const auto rows = [](const BoundStatement &st) {
                DataSet d;
                d.setSql(st.sql);
                for (auto it = st.params.cbegin(); it != st.params.cend(); ++it)
                    d.setParam(it.key(), it.value());
                if (!d.open())
                    return QStringList{d.lastError()};
                QStringList ids = column(&d, "F_ID");
                ids.sort();
                return ids;
            };
            // Both without the salesperson scope and with the own-customers scope.
            for (int scope : {0, 1}) {
                appState().EmpScopeFlag = scope;
                RecordListFilter f;
                f.searchField = 0; // 客户名称
                f.searchText = QStringLiteral("公司");
                const QStringList expected = rows(f.statement(plain));
                QCOMPARE(rows(f.statement(*RecordCatalogue::info(kind).list)), expected);
                // Without the scope the name search must find rows, so the comparison is not of
                // two empty lists.
                QVERIFY(!expected.isEmpty() || scope == 1);
                f.searchText.clear();
                f.valueKind = 5; // 业 务 员
                f.valueChosen = true;
                f.value = QStringLiteral("张三");
                QCOMPARE(rows(f.statement(*RecordCatalogue::info(kind).list)), rows(f.statement(plain)));
            }
            // The scope is put back for the next kind.
            appState().EmpScopeFlag = 0;
        }
    }

    // Each command opens its window on this month's records of every
    // customer, a record without its customer included.
    void commandsOpenTheWindows()
    {
        TestDb t;
        addData(t);
        CommandRegistry commands;
        RecordWindows::registerAll();
        KindWindows::registerCommands(commands);
        // each kind's list and statistics window
        QCOMPARE(commands.codes(), (QStringList{"211", "403", "212", "404", "213", "405", "215", "407", "216", "408"}));
        // The registry lists each kind's list and statistics commands in pairs; only the list
        // commands run below, in the order of the names and captions.
        const QStringList codes{"211", "212", "213", "215", "216"};
        const QStringList names{"TfrmActivityMan", "TfrmBaoJiaMan", "TfrmHeTongMan", "TfrmHuiFangMan", "TfrmTouSuMan"};
        const QStringList captions{QStringLiteral("客户联系活动管理"), QStringLiteral("客户商品报价管理"),
                                   QStringLiteral("客户合同管理"), QStringLiteral("客户售后回访记录管理"),
                                   QStringLiteral("客户投诉反馈记录管理")};
        Script s;
        for (int i = 0; i < names.size(); ++i) {
            // One script per command, queued in order; i is captured by value so each checks its
            // own window.
            s.onModal([&, i](QDialog *d) {
                d->show();
                QCOMPARE(d->objectName(), names[i]);
                QCOMPARE(d->windowTitle(), captions[i]);
                auto *w = static_cast<RecordListWindow *>(d);
                QVERIFY2(w->QryTable()->isOpen(), qPrintable(w->QryTable()->lastError()));
                if (i == 0) {
                    // Three rows this month: the two today and the one whose customer is missing,
                    // whose customer name is empty.
                    QCOMPARE(column(w->QryTable(), "F_caption").size(), 3);
                    QVERIFY(column(w->QryTable(), "F_name").contains(QString()));
                    QCOMPARE(w->statusPanel(2)->text(), QStringLiteral("记录数：3"));
                }
                screenshot(d, names[i]);
                // Rejecting the window ends the command so the next one can run.
                d->reject();
            });
            CommandContext c{codes[i], nullptr, nullptr};
            QVERIFY(commands.run(c));
        }
    }

    // Dates, search text, value list and the scope narrow the list.
    void filters()
    {
        TestDb t;
        addData(t);
        Script s;
        {
            RecordListWindow w(*RecordCatalogue::info(RecordKind::Activity).list);
            w.show();
            DataSet *q = w.QryTable();
            // With both dates off every one of the four rows shows, the 2001 row included.
            w.fromDate()->setChecked(false);
            w.toDate()->setChecked(false);
            QCOMPARE(q->recordCount(), 4);
            // an industry shows as its path
            QVERIFY(q->locate("F_code", "C001"));
            // The industry shows without the leading backslash it is stored with.
            QCOMPARE(q->displayText(q->currentRow(), q->fieldIndex("F_hangYe")), QStringLiteral("制造业\\机械"));
            auto *field = child<QComboBox>(&w, "ComboBox1");
            field->setCurrentIndex(0); // 客户名称
            // The second customer's two rows, its old row first.
            typeText(child<QLineEdit>(&w, "Edit1"), QStringLiteral("乙"));
            QCOMPARE(column(q, "F_caption"), (QStringList{QStringLiteral("旧的"), QStringLiteral("拜访乙")}));
            // another search field empties the text
            field->setCurrentIndex(1);
            // Choosing another search field empties the box and shows every row again.
            QCOMPARE(child<QLineEdit>(&w, "Edit1")->text(), QString());
            QCOMPARE(q->recordCount(), 4);
            // the value list: the customers of one salesperson
            auto *kinds = child<QComboBox>(&w, "cbbListType");
            // A salesperson entry in the code table, which the salesperson list type offers as a
            // value.
            t.insert("t_code", {{"F_type", "empName"}, {"F_name", QStringLiteral("张三")}});
            kinds->setCurrentIndex(5);
            auto *values = child<QTableWidget>(&w, "vleList");
            const QList<QTableWidgetItem *> found = values->findItems(QStringLiteral("张三"), Qt::MatchExactly);
            QCOMPARE(found.size(), 1);
            // Column 1 of the value list holds the value; choosing it narrows the list to that
            // salesperson's customers.
            values->setCurrentCell(found.first()->row(), 1);
            QCOMPARE(column(q, "F_caption"), QStringList{QStringLiteral("拜访甲")});
            // Row 0 is the entry for all values, which lifts the condition.
            values->setCurrentCell(0, 1);
            QCOMPARE(q->recordCount(), 4);
        }
        // an operator who sees only his own customers sees only their records
        appState().EmpScopeFlag = 1;
        // With the own-customers scope only the first customer's row of this month remains; the to
        // date is still ticked.
        RecordListWindow w(*RecordCatalogue::info(RecordKind::Activity).list);
        w.show();
        w.fromDate()->setChecked(false);
        QCOMPARE(column(w.QryTable(), "F_caption"), QStringList{QStringLiteral("拜访甲")});
    }

    // New, edit and delete through the list edit window; Delete in the
    // search box is the box's; a question closed means no.
    void addChangeDelete()
    {
        TestDb t;
        addData(t);
        Script s;
        RecordListWindow w(*RecordCatalogue::info(RecordKind::Activity).list);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        DataSet *q = w.QryTable();
        // Three rows this month: the 2001 row is outside the date range.
        QCOMPARE(q->recordCount(), 3);
        // The edit window opens a customer picker from its button; the nested script picks the
        // picker's row 1 and confirms it.
        s.onModal([&](QDialog *d) {
            QCOMPARE(d->objectName(), QStringLiteral("TFrmActivityEdit1"));
            s.onModal([](QDialog *picker) {
                static_cast<TDLGcltRecXZ *>(picker)->QryTable()->setCurrentRow(1);
                click(picker, "BitBtn1");
            });
            click(d, "cbeCLTcodeButton");
            FormFields::setValue(d->findChild<QWidget *>("cbbCaption"), QStringLiteral("新的联系"));
            click(d, "Button1");
        });
        w.tool("tbNew")->trigger();
        // The picker's row 1 is the second customer, so the new record is stored under customer id
        // 2.
        QCOMPARE(t.count("t_LXrec", "F_cltID = 2 and F_caption = :c", {{"c", QStringLiteral("新的联系")}}), 1);
        QCOMPARE(q->recordCount(), 4);
        // The list is re-read onto the new record.
        QCOMPARE(q->text("F_caption"), QStringLiteral("新的联系"));
        QCOMPARE(q->text("F_name"), QStringLiteral("乙公司"));

        s.onModal([&](QDialog *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("联系活动记录 - 修改"));
            FormFields::setValue(d->findChild<QWidget *>("cbbCaption"), QStringLiteral("改过的"));
            click(d, "Button1");
        });
        w.tool("tbEdit")->trigger();
        QCOMPARE(q->text("F_caption"), QStringLiteral("改过的"));

        // Delete in the search box deletes a character, not the record
        w.activateWindow();
        // The window must be active for the key presses to reach the search box.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto *search = child<QLineEdit>(&w, "Edit1");
        search->setFocus();
        QTest::keyClick(search, Qt::Key_Delete);
        QVERIFY(!s.hasMessages());
        // Delete on the grid asks; no (or the box closed) keeps it
        w.grid()->setFocus();
        // Answer 2 says no to the question, so the record stays.
        s.answer(2);
        QTest::keyClick(w.grid(), Qt::Key_Delete);
        QCOMPARE(s.takeTexts(), QStringList{QStringLiteral("真的要删除联系主题为 改过的的业务联系记录吗？")});
        // Five rows in the table: the four seeded and the one added above.
        QCOMPARE(t.count("t_LXrec"), 5);
        s.answer(1);
        QTest::keyClick(w.grid(), Qt::Key_Delete);
        s.takeTexts();
        // Answer 1 says yes; the record is deleted and the list drops back to three rows.
        QCOMPARE(t.count("t_LXrec"), 4);
        QCOMPARE(q->recordCount(), 3);
    }

    // The list prints through its template with the date range filled in,
    // on every record of the list.
    void printsThroughTheTemplate()
    {
        TestDb t;
        addData(t);
        Script s;
        RecordListWindow w(*RecordCatalogue::info(RecordKind::Activity).list);
        w.show();
        // The settings tool is enabled here because list printing was registered in initTestCase.
        QVERIFY(w.tool("tbset")->isEnabled());
        Rpt::PreparedReport shown;
        capturePreview(s, &shown);
        // The preview is captured instead of shown; its texts are read back below.
        w.tool("tbPrint")->trigger();
        const QString all = printedTexts(shown).join('\n');
        QVERIFY2(all.contains(QStringLiteral("拜访甲")) && all.contains(QStringLiteral("拜访乙")), qPrintable(all));
        // The 2001 row is outside the default date range and so is not printed.
        QVERIFY(!all.contains(QStringLiteral("旧的")));
        // The date range starts on the first of this month, in the template's year-month-day
        // format.
        QVERIFY2(all.contains(QDate::currentDate().toString(QStringLiteral("yyyy年MM月")) + "01日"), qPrintable(all));
    }
};

QTEST_MAIN(TestRecordLists)
#include "tst_recordlists.moc"
