// The print service and the customer reports of the main window: templates
// from a folder of the test's own, the preview scripted.
#include "app/AppState.h"
#include "platform/DataSet.h"
#include "platform/Messages.h"
#include "report/ReportExport.h"
#include "report/widgets/ReportPreview.h"
#include "reports/CustomerReports.h"
#include "reports/ReportService.h"
#include "security/LoginService.h"
#include "support/PreviewCapture.h"
#include "support/TestSupport.h"
#include "workspace/MainStartup.h"
#include "workspace/TFrmMain.h"

#include <QAction>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace TestSupport;

namespace {
void writeTemplate(const QString &dir, const QString &name, const QString &xml)
{
    QFile f(dir + QLatin1Char('/') + name);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(xml.toUtf8());
}

} // namespace

class TestReportService : public QObject
{
    Q_OBJECT

    QTemporaryDir m_templates;

private slots:
    void initTestCase()
    {
        ReportService::setTemplateDir(m_templates.path());
        writeTemplate(m_templates.path(), "frList.fr3", R"(<report version="1" title="清单"><page>
          <reportTitle height="8"><text name="MemoDate" w="100" h="6">待填</text><text x="100" w="80" h="6">[CompanyName]</text></reportTitle>
          <data dataset="frxDM"><row height="6"><text w="60" h="6">[frxDM.F_name]</text></row></data></page></report>)");
        // a customer's activities, and his contacts, which no tab has shown yet
        writeTemplate(m_templates.path(), "frCltDetail1.fr3", R"(<report version="1"><page>
          <reportTitle height="8"><text w="100" h="6">客户：[frxMain.F_name]</text></reportTitle>
          <data dataset="frxDetail1"><row height="6"><text w="60" h="6">活动：[frxDetail1.F_caption]</text></row></data>
          <data dataset="frxDetail2"><row height="6"><text w="60" h="6">联系人：[frxDetail2.F_name]</text></row></data>
          <data dataset="frxDetail4"><row height="6"><text w="60" h="6">合同：[frxDetail4.F_HTname]</text></row></data></page></report>)");
    }

    // A list prints with the objects a window fills (as they stand, brackets
    // and all) and the program's own names; an empty list prints nothing.
    void listsFilledObjectsAndEmptyLists()
    {
        TestDb t;
        t.insert("t_client", {{"F_cltID", 1}, {"F_code", "C1"}, {"F_name", QStringLiteral("甲公司")}});
        appState().CompanyName = QStringLiteral("某某贸易公司");
        DataSet list;
        list.setSql("select * from t_client order by F_ID");
        QVERIFY(list.open());
        ReportJob job;
        job.templateName = "frList.fr3";
        job.bind("frxDM", &list);
        job.filledObjects.insert("MemoDate", QStringLiteral("统计日期：自 [启用系统] 至 记帐最后一天"));
        job.filledObjects.insert("NoSuchObject", "x"); // a template without it prints all the same
        Script s;
        Rpt::PreparedReport shown;
        capturePreview(s, &shown);
        ReportService::printList(job, &list, nullptr);
        QCOMPARE(printedTexts(shown), QStringList({QStringLiteral("统计日期：自 [启用系统] 至 记帐最后一天"),
                                                   QStringLiteral("某某贸易公司"), QStringLiteral("甲公司")}));
        QVERIFY(shown.warnings.isEmpty());

        QVERIFY(t.exec("delete from t_client"));
        QVERIFY(list.reopen());
        ReportService::printList(job, &list, nullptr);
        QCOMPARE(s.dialogsShown().size(), 1); // nothing for an empty list
    }

    // 设置 opens the designer on the window's template and data; its 预览
    // prints the template as it stands with the window's rows.
    void designWithTheWindowsData()
    {
        TestDb t;
        t.insert("t_client", {{"F_cltID", 1}, {"F_code", "C1"}, {"F_name", QStringLiteral("甲公司")}});
        DataSet list;
        list.setSql("select * from t_client order by F_ID");
        QVERIFY(list.open());
        ReportJob job;
        job.templateName = "frList.fr3";
        job.bind("frxDM", &list);
        Script s;
        Rpt::PreparedReport shown;
        s.onModal([&](QDialog *d) {
            QCOMPARE(d->objectName(), QString("ReportDesigner"));
            QCOMPARE(d->windowTitle(), QStringLiteral("报表设计 - frList.fr3"));
            capturePreview(s, &shown);
            d->findChild<QAction *>("actPreview")->trigger();
        });
        QVERIFY(!ReportService::design(job, nullptr));
        QCOMPARE(s.dialogsShown(), QStringList({"ReportDesigner", "ReportPreview"}));
        QVERIFY(printedTexts(shown).contains(QStringLiteral("甲公司")));
    }

    // A missing template is named, and the preview opens on an empty report.
    void missingTemplateIsNamed()
    {
        TestDb t;
        ReportJob job;
        job.templateName = "frNone.fr3";
        Script s;
        Rpt::PreparedReport shown;
        shown.pages.resize(1);
        capturePreview(s, &shown);
        ReportService::preview(job, nullptr);
        const auto m = s.takeMessages();
        QCOMPARE(m.size(), 1);
        QCOMPARE(m.at(0).text, QStringLiteral("报表模板文件不存在：frNone.fr3"));
        QCOMPARE(m.at(0).kind, int(MessWarning));
        QCOMPARE(s.dialogsShown(), QStringList{"ReportPreview"});
        QCOMPARE(shown.pageCount(), 0);
    }

    // The main window's customer reports open the detail queries they print;
    // without customers they do nothing. The report manager previews the
    // selected report only.
    void customerReportsAndTheManager()
    {
        TestDb t;
        t.insert("t_client", {{"F_cltID", 1}, {"F_code", "C1"}, {"F_name", QStringLiteral("甲公司")}});
        t.insert("t_client", {{"F_cltID", 2}, {"F_code", "C2"}, {"F_name", QStringLiteral("乙公司")}});
        t.insert("t_LXrec", {{"F_cltID", 2}, {"F_date", "2026-01-02"}, {"F_caption", QStringLiteral("拜访")}});
        t.insert("t_linkman", {{"F_cltID", 2}, {"F_name", QStringLiteral("王经理")}});
        t.insert("t_HTrec", {{"F_cltID", 2}, {"F_date", "2026-01-03"}, {"F_HTname", QStringLiteral("供货合同")}});
        Script s;
        TFrmMain w(ProgramCommands());
        QVERIFY(LoginService::LoadLoginState("000", QStringLiteral("系统管理员"), &w));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.QryMain()->setCurrentRow(1);
        QVERIFY(w.action("304")->isEnabled());
        QVERIFY(!w.detailQuery(4)->isOpen()); // the contracts tab was never shown
        Rpt::PreparedReport shown;
        capturePreview(s, &shown);
        w.action("304")->trigger();
        QCOMPARE(printedTexts(shown), QStringList({QStringLiteral("客户：乙公司"), QStringLiteral("活动：拜访"),
                                                   QStringLiteral("联系人：王经理"), QStringLiteral("合同：供货合同")}));

        // the manager: nothing until a report is chosen
        s.onModal([&](QDialog *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("报表管理器"));
            auto *list = d->findChild<QListWidget *>("ListBox1");
            QCOMPARE(list->count(), 10);
            QCOMPARE(list->item(9)->text(), QStringLiteral("客户信封标签打印"));
            d->findChild<QPushButton *>("Button4")->click();
            QCOMPARE(s.dialogsShown().size(), 2); // no preview yet
            list->setCurrentRow(1);
            capturePreview(s, &shown);
            d->findChild<QPushButton *>("Button4")->click();
            QCOMPARE(s.dialogsShown().last(), QString("ReportPreview"));
        });
        shown = {};
        w.action("302")->trigger();
        QCOMPARE(printedTexts(shown).first(), QStringLiteral("客户：乙公司"));

        // without customers the commands do nothing
        QVERIFY(t.exec("delete from t_client"));
        w.RefreshClientList();
        const int before = int(s.dialogsShown().size());
        w.action("304")->trigger();
        QCOMPARE(int(s.dialogsShown().size()), before);
    }
};

QTEST_MAIN(TestReportService)
#include "tst_reportservice.moc"
