// The preview window on prepared pages, and grids printed through the
// report engine.
#include "platform/Database.h"
#include "platform/DataGrid.h"
#include "platform/DataSet.h"
#include "report/ReportEngine.h"
#include "report/ReportExport.h"
#include "report/ReportXml.h"
#include "report/widgets/GridReport.h"
#include "report/widgets/ReportPreview.h"
#include "support/ReadBack.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

using TestSupport::Script;
using TestSupport::TestDb;

namespace {
// Looks up a QAction by its object name and fires it. If the action is missing, QVERIFY2 records a
// failure that shows the name and returns from this helper only, so the calling test carries on.
void trigger(QWidget *root, const QString &name)
{
    auto *a = root->findChild<QAction *>(name);
    QVERIFY2(a, qPrintable(name));
    a->trigger();
}

// Three pages, each saying which it is, the last with a word to find.
Rpt::PreparedReport threePages()
{
    // Each data row starts a new page, so the three table rows give three pages. The footer fills
    // in the page number and total on each page, and the third row holds the word the find test
    // looks for.
    Rpt::Report r;
    Rpt::parse(R"(<report version="1" title="测试文档"><page>
      <data dataset="frxDM" startNewPage="true"><row height="10"><text w="150" h="10" font="宋体,14">[frxDM.F_text]</text></row></data>
      <pageFooter height="6"><text w="100" h="6">第 [Page] 页 共 [TotalPages] 页</text></pageFooter>
    </page></report>)",
               &r);
    // Static so that the table bound to the sources still exists after this function returns.
    static const Rpt::TableSource src(
        {"F_text"}, {{QStringLiteral("第1页内容")}, {QStringLiteral("第2页内容")}, {QStringLiteral("第3页内容 合同")}});
    Rpt::Sources s;
    s.bind("frxDM", &src);
    return Rpt::prepare(r, s);
}
} // namespace

class TestReportPreview : public QObject
{
    Q_OBJECT

private slots:
    // The pages, the page box, find, zoom, export, and a prepared report
    // saved and opened again.
    void pagesFindExportAndFiles()
    {
        QTemporaryDir dir;
        Script s;
        Rpt::ReportPreview preview(threePages());
        QCOMPARE(preview.windowTitle(), QStringLiteral("预览 - 测试文档"));
        preview.resize(900, 700);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        // The label shows the total page count, and the outline list has one entry per page.
        QCOMPARE(preview.findChild<QLabel *>("lblPageCount")->text(), QStringLiteral(" / 3 页 "));
        QCOMPARE(preview.findChild<QListWidget *>("lstOutline")->count(), 3);
        auto *zoom = preview.findChild<QComboBox *>("cbbZoom");
        zoom->setCurrentText("50%");
        QApplication::processEvents();
        trigger(&preview, "actLast");
        QApplication::processEvents();
        // currentPage is zero-based while the page box is one-based, so the last of three pages
        // reads 2 here and 3 in the spin box.
        QCOMPARE(preview.currentPage(), 2);
        QCOMPARE(preview.findChild<QSpinBox *>("edtPage")->value(), 3);
        trigger(&preview, "actFirst");
        QApplication::processEvents();
        QCOMPARE(preview.currentPage(), 0);

        // A successful find moves the view to the page holding the match, here the third page
        // (index 2).
        QVERIFY(preview.find(QStringLiteral("合同")));
        QApplication::processEvents();
        QCOMPARE(preview.currentPage(), 2);
        // A failed find returns false and names the missing text in the status label.
        QVERIFY(!preview.find(QStringLiteral("没有的字")));
        QCOMPARE(preview.findChild<QLabel *>("lblStatus")->text(), QStringLiteral("没有找到“没有的字”"));

        // exported by the file's type; a name without one becomes a PDF
        for (const QString &name : {QString("pages"), QString("pages.csv"), QString("pages.txt"), QString("pages.html")}) {
            // The path passed to onFile is the one the next export uses, as the checks on the
            // written files below show.
            s.onFile(dir.filePath(name));
            trigger(&preview, "actExport");
        }
        // Only "pages" has no suffix, so it is the name that comes out as pages.pdf.
        QCOMPARE(ReadBack::pdfPages(dir.filePath("pages.pdf")), 3);
        const QString text = ReadBack::pdfText(dir.filePath("pages.pdf"));
        // Whitespace is stripped before matching because the text read back from a PDF can split
        // or space the characters.
        const QString compact = QString(text).remove(QRegularExpression("\\s"));
        QVERIFY2(compact.contains(QStringLiteral("第3页内容")) && compact.contains(QStringLiteral("第2页共3页")),
                 qPrintable(text));
        QFile csv(dir.filePath("pages.csv"));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        // The CSV holds one line per data row, ends each line with CRLF, and starts with the UTF-8
        // byte order mark.
        QCOMPARE(csv.readAll(),
                 QByteArray("\xEF\xBB\xBF") + QStringLiteral("第1页内容\r\n第2页内容\r\n第3页内容 合同\r\n").toUtf8());
        QVERIFY(QFile(dir.filePath("pages.html")).size() > 0);
        // a file that cannot be written says why
        s.onFile("/nonexistent-folder/x.pdf");
        trigger(&preview, "actExport");
        auto m = s.takeMessages();
        QCOMPARE(m.size(), 1);
        QVERIFY2(m.at(0).text.startsWith(QStringLiteral("导出失败：")), qPrintable(m.at(0).text));

        // saved as a prepared report and opened again
        s.onFile(dir.filePath("saved"));
        // Saving under a name with no suffix adds the .kpr extension.
        trigger(&preview, "actSave");
        QVERIFY(QFile::exists(dir.filePath("saved.kpr")));
        // Starts from an empty prepared report, so the page count afterwards can only come from
        // the opened file.
        Rpt::ReportPreview other(Rpt::PreparedReport{});
        s.onFile(dir.filePath("saved.kpr"));
        trigger(&other, "actOpen");
        QCOMPARE(other.report().pageCount(), 3);
        s.onFile(dir.filePath("pages.csv"));
        // Opening a file that is not a saved report gives one message naming the file and leaves
        // the loaded three pages in place.
        trigger(&other, "actOpen");
        m = s.takeMessages();
        QCOMPARE(m.size(), 1);
        QCOMPARE(m.at(0).text, QStringLiteral("不是本程序保存的报表文件：pages.csv"));
        QCOMPARE(other.report().pageCount(), 3);

        QVERIFY(TestSupport::screenshot(&preview, "reportpreview-pages"));
        trigger(&preview, "actClose");
        // Close hides the window.
        QVERIFY(!preview.isVisible());
    }

    // Page setup lays the report out again on the new paper.
    void pageSetupReprepares()
    {
        Script s;
        Rpt::ReportPreview preview(threePages());
        Rpt::PageSettings seen;
        // The reprepare callback records the settings it receives and returns a one-page report. A
        // page count of 1 afterwards shows the preview switched to the result of this callback.
        preview.setReprepare(
            [&](const Rpt::PageSettings &settings) {
                seen = settings;
                Rpt::PreparedReport r = threePages();
                r.pages.resize(1);
                return r;
            },
            Rpt::PageSettings());
        // The modal handler picks A5 and landscape in the page setup dialog and accepts it.
        s.onModal([](QDialog *d) {
            d->findChild<QComboBox *>("cbbPaper")->setCurrentText("A5");
            d->findChild<QAbstractButton *>("rbLandscape")->click();
            return int(QDialog::Accepted);
        });
        trigger(&preview, "actPageSetup");
        QCOMPARE(seen.paper, QString("A5"));
        // The width stays the A5 short side of 148 even with landscape set, so orientation is
        // carried as a separate flag.
        QCOMPARE(seen.width, 148.0);
        QVERIFY(seen.landscape);
        QCOMPARE(preview.report().pageCount(), 1);
    }

    void gridOnPaper()
    {
        TestDb t;
        {
            // The 70 inserts run inside one transaction that is committed at the end.
            Transaction tr(t.db());
            for (int i = 1; i <= 70; ++i)
                t.insert("t_client", {{"F_cltID", i},
                                      {"F_code", QString("K%1").arg(i, 3, 10, QChar('0'))},
                                      {"F_name", QStringLiteral("客户名称%1").arg(i)},
                                      {"F_SZ1", i},
                                      {"F_QQ", QStringLiteral("隐藏%1").arg(i)},
                                      {"F_mem", i == 2 ? QStringLiteral("很长的备注开始 ") + QString(60, QChar(u'字'))
                                                             + QStringLiteral(" 备注结尾")
                                                       : QString()}});
            tr.commit();
        }
        DataSet ds;
        ds.setSql("select * from t_client order by F_ID");
        QVERIFY(ds.open());
        DataGrid g;
        g.setDataSet(&ds);
        // The code column's footer shows fixed text, and the value column's footer sums the column
        // with two decimals. The QQ column is hidden.
        DataGridColumn code("F_code", QStringLiteral("客户编号"), 80);
        code.footerType = DataGridColumn::FooterType::Text;
        code.footerValue = QStringLiteral("合计");
        DataGridColumn sum("F_SZ1", QStringLiteral("数值一"), 80);
        sum.displayFormat = "0.00";
        sum.footerType = DataGridColumn::FooterType::Sum;
        DataGridColumn hidden("F_QQ", "QQ", 80);
        hidden.visible = false;
        g.setColumns({code, DataGridColumn("F_name", QStringLiteral("客户名称"), 120), hidden, sum,
                      DataGridColumn("F_mem", QStringLiteral("备注信息"), 200)});

        QTemporaryDir dir;
        // Writes the grid as a PDF whose file name includes the fit mode. A write error is only
        // logged, so any failure shows up in the read-back checks that follow.
        const auto printTo = [&](int fitMode) {
            Rpt::GridPrintOptions o;
            o.title = QStringLiteral("客户档案资料");
            o.headerLeft = QStringLiteral("页眉左侧");
            o.footerRight = QStringLiteral("打印日期：2026年01月02日");
            o.fitMode = fitMode;
            const QString pdf = dir.filePath(QString("grid%1.pdf").arg(fitMode));
            QString error;
            if (!Rpt::writePdf(Rpt::prepareGrid(g, o), pdf, &error))
                qWarning("%s", qPrintable(error));
            return pdf;
        };
        const QString pdf = printTo(1);
        const QString text = ReadBack::pdfText(pdf);
        // The extracted text is split into pages at form-feed characters. The data must fill at
        // least two pages so that the per-page checks mean something.
        const QStringList pages = text.split(QChar('\f'), Qt::SkipEmptyParts);
        QVERIFY2(pages.size() >= 2, qPrintable(text));
        // The title is printed once, on the first page only. Column headers, the page header and
        // the page footer repeat on every page.
        QCOMPARE(text.count(QStringLiteral("客户档案资料")), 1);
        QVERIFY(pages.first().contains(QStringLiteral("客户档案资料")));
        for (int i = 0; i < pages.size(); ++i) {
            QVERIFY(pages.at(i).contains(QStringLiteral("客户编号")));
            QVERIFY(pages.at(i).contains(QStringLiteral("页眉左侧")));
            QVERIFY(pages.at(i).contains(QStringLiteral("打印日期：2026年01月02日")));
            // Page numbers are matched as "page i of n", with optional whitespace between the
            // parts.
            const QRegularExpression number(QStringLiteral("第\\s*%1\\s*页\\s*共\\s*%2\\s*页").arg(i + 1).arg(pages.size()));
            QVERIFY2(pages.at(i).contains(number), qPrintable(pages.at(i).right(400)));
        }
        // A trailing space or newline is required so that the names of rows 10 to 19 cannot
        // satisfy the match for row 1.
        QVERIFY(text.contains(QStringLiteral("客户名称1 ")) || text.contains(QStringLiteral("客户名称1\n")));
        QVERIFY(text.contains(QStringLiteral("客户名称70")));
        // Codes are zero-padded to three digits, so row 70 prints as K070. Row 35's value is
        // printed in the 0.00 format.
        QVERIFY(text.contains("K070"));
        QVERIFY(text.contains("35.00"));
        // the footer row, once, on the last page
        QVERIFY(pages.last().contains(QStringLiteral("合计")));
        // The sum of 1 to 70 is 70 × 71 / 2 = 2485, shown as 2485.00.
        QVERIFY(pages.last().contains("2485.00"));
        QCOMPARE(text.count(QStringLiteral("合计")), 1);
        // hidden columns stay off the paper; one line per row cuts long texts
        QVERIFY(!text.contains(QStringLiteral("隐藏")));
        QVERIFY(text.contains(QStringLiteral("很长的备注开始")));
        // In fit mode 1 the memo is cut to one line, so its end marker never reaches the paper.
        QVERIFY(!text.contains(QStringLiteral("备注结尾")));

        // fit mode 0: long texts wrap and their rows grow
        const QString wrapped = ReadBack::pdfText(printTo(0));
        QString compact = wrapped;
        compact.remove(QRegularExpression("\\s"));
        // In fit mode 0 the memo wraps. With whitespace removed, its last repeated character runs
        // straight into the end marker.
        QVERIFY2(compact.contains(QStringLiteral("字备注结尾")), qPrintable(wrapped.left(1500)));
        QVERIFY(wrapped.contains(QStringLiteral("客户名称70")));

        // The preview screenshot is taken only when a screenshot directory is configured.
        if (!TestSupport::screenshotDir().isEmpty()) {
            Rpt::GridPrintOptions o;
            o.title = QStringLiteral("客户档案资料");
            o.headerLeft = QStringLiteral("某某科技有限公司");
            o.footerRight = QStringLiteral("打印日期：2026年01月02日");
            Rpt::ReportPreview preview(Rpt::prepareGrid(g, o));
            preview.resize(1000, 760);
            preview.show();
            QVERIFY(QTest::qWaitForWindowExposed(&preview));
            QVERIFY(TestSupport::screenshot(&preview, "reportpreview-grid"));
        }
    }

    void emptyGridPrintsItsTitles()
    {
        TestDb t;
        DataSet ds;
        ds.setSql("select * from t_client order by F_ID");
        QVERIFY(ds.open());
        DataGrid g;
        g.setDataSet(&ds);
        g.setColumns({DataGridColumn("F_code", QStringLiteral("客户编号"))});
        QTemporaryDir dir;
        // With no rows and default options, the grid still prints one page that carries the column
        // titles.
        const Rpt::PreparedReport p = Rpt::prepareGrid(g, {});
        QVERIFY(Rpt::writePdf(p, dir.filePath("e.pdf")));
        QCOMPARE(p.pageCount(), 1);
        QVERIFY(ReadBack::pdfText(dir.filePath("e.pdf")).contains(QStringLiteral("客户编号")));
    }
};

// Generates main(), which creates the application object that the widget tests need.
QTEST_MAIN(TestReportPreview)
#include "tst_reportpreview.moc"
