// The statistics windows of the customer records: opened by their commands,
// empty until 查询, filtered by dates, conditions and the salesperson scope,
// printed through their templates.
#include "app/AppState.h"
#include "app/CommandRegistry.h"
#include "platform/DataSet.h"
#include "platform/DatePicker.h"
#include "records/KindWindows.h"
#include "records/RecordTestData.h"
#include "records/RecordWindows.h"
#include "records/StatisticsWindow.h"
#include "reports/ReportService.h"
#include "support/PreviewCapture.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using namespace TestSupport;
using RecordTest::column;

namespace {
// Customers 1 and 2 belong to 张三 and 李四; customer 1 is in \制造业\机械, customer 2 in \服务业. A1 and A2
// follow customer 1, B1 customer 2. X follows customer 9, which does not exist, at 18:00 on
// 2023-12-31. A2 is 王五's follow-up on 张三's customer, B1 张三's on 李四's customer. Each customer has
// one contract.
void addData(const TestDb &t)
{
    t.insert("t_client", {{"F_cltID", 1},
                          {"F_code", "C001"},
                          {"F_name", QStringLiteral("甲公司")},
                          {"F_empName", QStringLiteral("张三")},
                          {"F_hangye", "\\制造业\\机械"}});
    t.insert("t_client", {{"F_cltID", 2},
                          {"F_code", "C002"},
                          {"F_name", QStringLiteral("乙公司")},
                          {"F_empName", QStringLiteral("李四")},
                          {"F_hangye", "\\服务业"}});
    t.insert("t_LXrec", {{"F_cltID", 1}, {"F_date", "2024-03-01"}, {"F_caption", "A1"}, {"F_EmpName", QStringLiteral("张三")}});
    t.insert("t_LXrec", {{"F_cltID", 1}, {"F_date", "2024-01-01"}, {"F_caption", "A2"}, {"F_EmpName", QStringLiteral("王五")}});
    t.insert("t_LXrec", {{"F_cltID", 2}, {"F_date", "2024-02-01"}, {"F_caption", "B1"}, {"F_EmpName", QStringLiteral("张三")}});
    t.insert("t_LXrec", {{"F_cltID", 9}, {"F_date", "2023-12-31 18:00:00"}, {"F_caption", "X"}});
    t.insert("t_HTrec",
             {{"F_cltID", 1}, {"F_date", "2024-01-05"}, {"F_HTname", QStringLiteral("年度供货合同")}, {"F_HTprice", 1000.5}});
    t.insert("t_HTrec", {{"F_cltID", 2}, {"F_date", "2024-01-06"}, {"F_HTname", QStringLiteral("服务合同")}, {"F_HTprice", 200}});
}

} // namespace

class TestStatisticsLists : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Templates are read from qr under the directory named by KELMOR_SOURCE_DIR.
        ReportService::setTemplateDir(qEnvironmentVariable("KELMOR_SOURCE_DIR") + "/qr");
        ReportService::registerListPrinting();
    }
    void init()
    {
        // Resets the whole state before each test and logs in as 张三, the name the scope test
        // filters on.
        appState() = AppState();
        appState().OperName = QStringLiteral("张三");
    }

    // Each command opens its window, empty and with its outputs off until
    // the first query.
    void commandsOpenTheWindows()
    {
        TestDb t;
        addData(t);
        CommandRegistry commands;
        RecordWindows::registerAll();
        KindWindows::registerCommands(commands);
        // Codes and object names are paired by index, so 403 opens TfrmLXdetailTj and 408 opens
        // TFrmTSdetailTJ.
        const QStringList codes{"403", "404", "405", "407", "408"};
        for (const QString &code : codes)
            QVERIFY(commands.contains(code));
        const QStringList names{"TfrmLXdetailTj", "TfrmBJdetailTj", "TfrmHTdetailTJ", "TFrmHFdetailTJ", "TFrmTSdetailTJ"};
        Script s;
        for (int i = 0; i < names.size(); ++i) {
            // The dialog is shown, then checked for a closed table and a disabled print tool. A
            // query opens the table and enables printing and settings, after which the dialog is
            // rejected.
            s.onModal([&, i](QDialog *d) {
                d->show();
                QCOMPARE(d->objectName(), names[i]);
                auto *w = static_cast<StatisticsWindow *>(d);
                QVERIFY(!w->QryTable()->isOpen());
                QVERIFY(!w->tool("tbPrint")->isEnabled());
                w->tool("tbQuery")->trigger();
                QVERIFY2(w->QryTable()->isOpen(), qPrintable(w->QryTable()->lastError()));
                QVERIFY(w->tool("tbPrint")->isEnabled() && w->tool("tbSet")->isEnabled());
                screenshot(d, names[i]);
                d->reject();
            });
            CommandContext c{codes[i], nullptr, nullptr};
            QVERIFY(commands.run(c));
        }
    }

    // Everything, oldest first, a record without its customer included; the
    // conditions narrow it; an industry takes in its sub-categories.
    void conditions()
    {
        TestDb t;
        addData(t);
        Script s;
        StatisticsWindow lx(*RecordCatalogue::info(RecordKind::Activity).statistics);
        lx.show();
        lx.runQuery();
        // Oldest first: X from 2023 leads though its customer 9 is missing, then A2, B1 and A1.
        QCOMPARE(column(lx.QryTable(), "F_caption"), (QStringList{"X", "A2", "B1", "A1"}));
        child<QComboBox>(&lx, "cbbEmpname")->setEditText(QStringLiteral("张三"));
        lx.runQuery();
        // The salesperson filter uses the follow-up's own salesperson. B1 stays though its
        // customer is 李四's, and A2 drops out though its customer is 张三's.
        QCOMPARE(column(lx.QryTable(), "F_caption"), (QStringList{"B1", "A1"}));
        child<QLineEdit>(&lx, "edtHangye")->setText("\\制造业");
        lx.runQuery();
        // \制造业 takes in customer 1's \制造业\机械, leaving A1 of the two 张三 rows.
        QCOMPARE(column(lx.QryTable(), "F_caption"), QStringList{"A1"});
        // the to-date takes in the whole day
        child<QComboBox>(&lx, "cbbEmpname")->setEditText(QString());
        child<QLineEdit>(&lx, "edtHangye")->clear();
        lx.toDate()->setChecked(true);
        lx.toDate()->setDate(QDate(2023, 12, 31));
        lx.runQuery();
        // X, stamped 18:00, still falls within the to-date 2023-12-31.
        QCOMPARE(column(lx.QryTable(), "F_caption"), QStringList{"X"});

        StatisticsWindow ht(*RecordCatalogue::info(RecordKind::Contract).statistics);
        ht.show();
        typeText(child<QLineEdit>(&ht, "edtHTname"), QStringLiteral("供货"));
        ht.runQuery();
        // 供货 matches part of the first contract's name and nothing in the other.
        QCOMPARE(column(ht.QryTable(), "F_HTname"), QStringList{QStringLiteral("年度供货合同")});
    }

    // An operator who sees only his own customers sees only their records,
    // in every window; in the activity window also only his own follow-ups.
    void salespersonScope()
    {
        TestDb t;
        addData(t);
        // Flag 1 limits the operator to 张三's customer 1 and locks the salesperson box. A2 is on
        // that customer but belongs to 王五, and B1 is 张三's but on customer 2, so only A1 remains.
        appState().EmpScopeFlag = 1;
        Script s;
        StatisticsWindow lx(*RecordCatalogue::info(RecordKind::Activity).statistics);
        lx.show();
        QVERIFY(!child<QComboBox>(&lx, "cbbEmpname")->isEnabled());
        lx.runQuery();
        QCOMPARE(column(lx.QryTable(), "F_caption"), QStringList{"A1"});
        StatisticsWindow ht(*RecordCatalogue::info(RecordKind::Contract).statistics);
        ht.show();
        ht.runQuery();
        QCOMPARE(column(ht.QryTable(), "F_HTname"), QStringList{QStringLiteral("年度供货合同")});
    }

    // The print shows the rows of the query with the date range.
    void prints()
    {
        TestDb t;
        addData(t);
        Script s;
        StatisticsWindow ht(*RecordCatalogue::info(RecordKind::Contract).statistics);
        ht.show();
        ht.fromDate()->setChecked(true);
        ht.fromDate()->setDate(QDate(2024, 1, 1));
        ht.runQuery();
        Rpt::PreparedReport shown;
        // shown receives the prepared report once tbPrint brings up the preview.
        capturePreview(s, &shown);
        ht.tool("tbPrint")->trigger();
        const QString all = printedTexts(shown).join('\n');
        // The from-date 2024-01-01 shows up among the printed texts in Chinese date form, next to
        // the queried contract.
        QVERIFY2(all.contains(QStringLiteral("年度供货合同")) && all.contains(QStringLiteral("2024年01月01日")), qPrintable(all));
    }
};

QTEST_MAIN(TestStatisticsLists)
#include "tst_statisticslists.moc"
