// The report engine on a list of about 1,000 pages: laying it out, the first
// preview page, and all pages into a PDF, each against a baseline that does
// the same drawing with QPainter directly (no template, no layout), the two
// run in turns.
//
//   bench_report [path/to/database.db]
//
// With a database (KELMOR_BENCH_DB or the argument) the rows are its
// activities (t_LXrec with the customer's name); without one, the same
// number of generated rows.

#include "BenchUtil.h"
#include "platform/Database.h"
#include "platform/DataSet.h"
#include "report/ReportEngine.h"
#include "report/ReportExport.h"
#include "report/ReportExpr.h"
#include "report/ReportXml.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

namespace {
// The row count is fixed whether or not a database is given: fewer activities than this are topped
// up with generated rows in main, and more are cut by the query's limit.
constexpr int kRows = 40000; // 40 rows a page: 1,000 pages
// Each stage is timed this many times, and Stats reports the minimum and median of them; with 3
// runs the median is the middle one, index 1.
constexpr int kRuns = 3;

// The column edges 0, 25, 75, 120, 140, 160 and 190 mm and the row height of 6 mm match the xs
// array and row step in drawDirect, so both sides draw the same grid; [Line] is the running row
// number that drawDirect writes as row + 1.
const char *kTemplate = R"(<report version="1" title="客户联系活动列表"><page>
 <pageHeader height="16">
  <text w="190" h="9" font="黑体,14,b" align="center">客户联系活动列表</text>
  <text y="10" w="25" h="6" frame="all" align="center">日期</text><text x="25" y="10" w="50" h="6" frame="all" align="center">客户名称</text>
  <text x="75" y="10" w="45" h="6" frame="all" align="center">主题</text><text x="120" y="10" w="20" h="6" frame="all" align="center">跟进人</text>
  <text x="140" y="10" w="20" h="6" frame="all" align="center">方式</text><text x="160" y="10" w="30" h="6" frame="all" align="center">序号</text>
 </pageHeader>
 <data dataset="frxDM">
  <row height="6">
   <text w="25" h="6" frame="all" format="date:yyyy-MM-dd">[frxDM.F_date]</text><text x="25" w="50" h="6" frame="all" wrap="none">[frxDM.F_name]</text>
   <text x="75" w="45" h="6" frame="all" wrap="none">[frxDM.F_caption]</text><text x="120" w="20" h="6" frame="all">[frxDM.F_EmpName]</text>
   <text x="140" w="20" h="6" frame="all">[frxDM.F_mode]</text><text x="160" w="30" h="6" frame="all" align="right">[Line]</text>
  </row>
 </data>
 <pageFooter height="8"><text y="2" w="190" h="6" align="center">第 [Page] 页 共 [TotalPages] 页</text></pageFooter>
</page></report>)";

// One time per run for the engine (ours) and for the direct-drawing baseline (base), kept apart so
// each side gets its own minimum and median.
struct Stats
{
    std::vector<double> ours, base;
    void print(const char *name) const
    {
        // print sorts copies, so the vectors keep run order, and it needs at least one entry in
        // each, which the loop over kRuns supplies.
        auto a = ours, b = base;
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        std::printf("%-34s ours min %8.1f ms  median %8.1f ms   baseline min %8.1f ms  median %8.1f ms\n", name, a.front(),
                    a[a.size() / 2], b.front(), b[b.size() / 2]);
    }
};

// Each call adds one entry to a Stats vector; the repetition comes from main's loop over kRuns.
double timeMs(const std::function<void()> &f) { return Bench::medianMs(1, f); }

// The baseline's drawing: the same cells, straight onto the painter.
void drawDirect(QPainter &p, const Rpt::TableSource &src, int page, double dotsPerMm)
{
    const double s = dotsPerMm;
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    // 10.5 pt is 10.5 / 72 * 25.4 = 3.70 mm, times dots per mm: about 14 pixels at 96 dpi (3.78
    // dots/mm) and about 105 dots at 720 dpi (28.35 dots/mm).
    f.setPixelSize(qRound(10.5 / 72 * 25.4 * s));
    p.setFont(f);
    const double xs[] = {0, 25, 75, 120, 140, 160, 190};
    for (int r = 0; r < 40; ++r) {
        // Forty rows a page: page 999 covers rows 39960 to 39999, and the break leaves a shorter
        // last page when the source has fewer rows.
        const int row = page * 40 + r;
        if (row >= src.rowCount())
            break;
        // Rows start 26 mm down, the 10 mm offset also added to x plus the 16 mm page header of
        // kTemplate.
        const double y = (26 + r * 6) * s;
        for (int c = 0; c < 6; ++c) {
            const QRectF box((10 + xs[c]) * s, y, (xs[c + 1] - xs[c]) * s, 6 * s);
            p.drawRect(box);
            // The source has five columns (0 to 4), so the sixth cell is computed and never read
            // from it.
            const QString text = c == 5 ? QString::number(row + 1) : src.value(row, c).toString();
            // The text is inset 0.5 mm on both sides of its frame.
            p.drawText(box.adjusted(0.5 * s, 0, -0.5 * s, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
        }
    }
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The argument wins over the environment variable; an empty or missing path leaves rows empty
    // and every row is generated.
    QString dbPath = argc > 1 ? QString::fromLocal8Bit(argv[1]) : qEnvironmentVariable("KELMOR_BENCH_DB");
    QVector<QVariantList> rows;
    if (!dbPath.isEmpty() && QFileInfo::exists(dbPath)) {
        DbSettings s;
        s.baseDir = QFileInfo(dbPath).absolutePath();
        // For "/data/bench.db" the folder is "/data" and the database "bench", since
        // completeBaseName drops only the last suffix.
        s.database = QFileInfo(dbPath).completeBaseName();
        QString error;
        if (!Database::openRaw(QStringLiteral("bench"), s, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        Database::setDefaultConnectionName(QStringLiteral("bench"));
        DataSet ds;
        // The left join keeps activities whose customer is missing, with a null name; ordering by
        // F_ID makes the same rows come back on each run.
        ds.setSql(QStringLiteral("select lx.F_date, c.F_name, lx.F_caption, lx.F_EmpName, lx.F_mode from t_LXrec as lx "
                                 "left join t_client as c on lx.F_cltID = c.F_cltID order by lx.F_ID limit %1")
                      .arg(kRows));
        if (!ds.open()) {
            std::fprintf(stderr, "%s\n", qPrintable(ds.lastError()));
            return 1;
        }
        // The rows are copied out once, so no timing below includes reading the database.
        for (int r = 0; r < ds.recordCount(); ++r)
            rows.append({ds.value(r, 0), ds.value(r, 1), ds.value(r, 2), ds.value(r, 3), ds.value(r, 4)});
        std::printf("%lld activities of %s\n", qlonglong(rows.size()), qPrintable(dbPath));
    }
    // Generated rows fill up to kRows: row 13 gets the date "2026-02-14" (13 % 12 + 1 = 2, 13 % 28
    // + 1 = 14), and the number in the name makes every name distinct.
    for (int r = int(rows.size()); r < kRows; ++r)
        rows.append({QStringLiteral("2026-%1-%2").arg(r % 12 + 1, 2, 10, QChar('0')).arg(r % 28 + 1, 2, 10, QChar('0')),
                     QStringLiteral("深圳市某某科技有限公司%1").arg(r), QStringLiteral("电话回访，了解使用情况"),
                     QStringLiteral("张伟"), QStringLiteral("电话")});
    // The column names and the binding name frxDM must match the template's [frxDM.F_…] fields and
    // its dataset attribute.
    const Rpt::TableSource src({"F_date", "F_name", "F_caption", "F_EmpName", "F_mode"}, rows);
    Rpt::Sources sources;
    sources.bind(QStringLiteral("frxDM"), &src);
    Rpt::Report report;
    Rpt::parse(kTemplate, &report);

    Stats prepare, firstPage, pdf;
    Rpt::PreparedReport prepared;
    // rssAfter keeps the largest value seen right after each prepare(), while the prepared pages
    // are held.
    long rssBefore = Bench::residentKb(), rssAfter = 0;
    // Both PDFs are rewritten in this directory on every run and go with it at exit.
    QTemporaryDir dir;
    for (int i = 0; i < kRuns; ++i) {
        // The baseline for prepare() only measures every cell's text: 40,000 rows by 5 columns is
        // 200,000 widths.
        prepare.base.push_back(timeMs([&] {
            // the unavoidable part: every cell's text, measured once
            QFontMetricsF fm(Rpt::PreparedReport::layoutFont(QStringLiteral("宋体,10.5")));
            double w = 0;
            for (int r = 0; r < src.rowCount(); ++r)
                for (int c = 0; c < 5; ++c)
                    w += fm.horizontalAdvance(Rpt::formatValue(src.value(r, c), {}));
            Q_UNUSED(w);
        }));
        // prepared is reused below for painting and the PDF in the same run, and for the page
        // count in the summary.
        prepare.ours.push_back(timeMs([&] { prepared = Rpt::prepare(report, sources); }));
        rssAfter = qMax(rssAfter, Bench::residentKb());

        // 96 dpi in dots per mm (about 3.78), so an A4 page of 210 × 297 mm becomes an image of
        // about 794 × 1123 pixels.
        const double screen = 96 / 25.4;
        firstPage.base.push_back(timeMs([&] {
            QImage img(qRound(210 * screen), qRound(297 * screen), QImage::Format_RGB32);
            img.fill(Qt::white);
            QPainter p(&img);
            drawDirect(p, src, 0, screen);
        }));
        firstPage.ours.push_back(timeMs([&] {
            QImage img(qRound(210 * screen), qRound(297 * screen), QImage::Format_RGB32);
            img.fill(Qt::white);
            QPainter p(&img);
            prepared.paintPage(p, 0, screen);
        }));

        pdf.base.push_back(timeMs([&] {
            QPdfWriter w(dir.filePath(QStringLiteral("base.pdf")));
            w.setResolution(720);
            w.setPageSize(QPageSize(QPageSize::A4));
            w.setPageMargins(QMarginsF(0, 0, 0, 0));
            QPainter p(&w);
            // The baseline takes its page count from prepared, so both PDFs have the same number
            // of pages; newPage() comes only between pages.
            for (int n = 0; n < prepared.pageCount(); ++n) {
                if (n > 0)
                    w.newPage();
                drawDirect(p, src, n, 720 / 25.4);
            }
        }));
        pdf.ours.push_back(timeMs([&] { Rpt::writePdf(prepared, dir.filePath(QStringLiteral("ours.pdf"))); }));
    }
    // Resident memory is in kilobytes, divided by 1024 to print megabytes.
    std::printf("%d rows, %d pages; resident memory %.0f MB before, %.0f MB at most while prepared\n", src.rowCount(),
                prepared.pageCount(), rssBefore / 1024.0, rssAfter / 1024.0);
    prepare.print("prepare() (baseline: texts only)");
    firstPage.print("first page at 96 dpi");
    pdf.print("all pages to PDF");
    return 0;
}
