// The shipped report templates on demo data: each one loads, finds every
// field it names in the data the windows bind, and prints its title into a
// PDF; the totals are the database's; a bill over several pages keeps its
// rows per page and its subtotals; and the report tool makes each kind of
// file and fails as it should.
#include "support/TestSupport.h"

#include "app/AppMessages.h"
#include "app/AppState.h"
#include "platform/Database.h"
#include "report/ReportExport.h"
#include "report/ReportExpr.h"
#include "report/ReportXml.h"
#include "reports/CustomerReports.h"
#include "reports/MoneyWords.h"
#include "reports/ReportService.h"
#include "reports/ReportTool.h"
#include "reports/TemplateQueries.h"
#include "tools/DatabaseCreator.h"
#include "tools/DemoData.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace TestSupport;

namespace {
// The fixed today the demo data is generated around; the ranged totals below cover the year that
// ends on it, so their sums are known to be non-empty.
const QDate kToday(2025, 6, 30);
// a day without demo bills, for bills made by the test
const QDate kBillDay(2031, 3, 9);

// Read from the environment on every call; the templates folder and the generator script are both
// found under this path.
QString sourceDir() { return qEnvironmentVariable("KELMOR_SOURCE_DIR"); }
// The shipped templates; initTestCase points ReportService here, so every prepare in this class
// reads these files.
QString qrDir() { return QDir(sourceDir()).filePath(QStringLiteral("qr")); }

// pdftotext with "-" writes the page text to stdout. If it cannot be started or runs past 60
// seconds, the result is an empty string, so a caller's contains check fails instead of hanging.
QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Formats with the engine's own two-decimal number format, so an expected sum is compared with the
// very string a report prints for it.
QString money(double v) { return Rpt::formatValue(v, QStringLiteral("number:2")); }

// The report tool copied into DIR (beside its Config.ini), with the shipped templates.
bool placeTool(const QString &dir)
{
    // The built tool, taken from the build folder named in the environment.
    const QString built = QDir(qEnvironmentVariable("KELMOR_BIN_DIR")).filePath(QStringLiteral("Qelreport"));
    const QString exe = QDir(dir).filePath(QStringLiteral("Qelreport"));
    // tool() places the tool in the same database folder for every data row; QFile::copy refuses
    // to overwrite, so a tool already there is kept.
    if (QFile::exists(exe))
        return true;
    // The copy is given the built file's permissions so that it can still be started.
    if (!QFile::copy(built, exe) || !QFile::setPermissions(exe, QFile::permissions(built)))
        return false;
    // The tool reads its templates from Qr beside itself; toolOnHostileExpressions edits its copy
    // there, leaving qr/ in the source tree untouched.
    QDir().mkpath(QDir(dir).filePath("Qr"));
    // Only .fr3 files are copied, and any failed copy makes the placement fail.
    for (const QString &f : QDir(qrDir()).entryList({"*.fr3"}, QDir::Files))
        if (!QFile::copy(QDir(qrDir()).filePath(f), QDir(dir).filePath("Qr/" + f)))
            return false;
    return true;
}

// Runs the tool in DIR: its exit code (-1 when it crashed or hung), *err what it wrote there.
int runTool(const QString &dir, const QStringList &args, QString *err)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the tool start without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(QDir(dir).filePath(QStringLiteral("Qelreport")), args);
    // The tool is given two minutes; a hang is reported below instead of stalling the test.
    const bool finished = p.waitForFinished(120000);
    *err = QString::fromUtf8(p.readAllStandardError());
    // Both a crash and a timeout give -1, which matches none of the exit codes 0, 1 and 2 the rows
    // expect.
    if (!finished || p.exitStatus() != QProcess::NormalExit) {
        *err += QStringLiteral("\n[crashed or hung]");
        return -1;
    }
    return p.exitCode();
}

// A folder the tool may not write into: one without write permission, or,
// for root who writes there all the same, /proc.
QString readOnlyFolder(const QString &parent)
{
    // A fresh folder per call, because each tool row makes its own output folder.
    const QString dir = QDir(parent).filePath(QStringLiteral("ro"));
    QDir().mkpath(dir);
    // Only read and execute bits are left, so creating a file inside should fail.
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
    // The probe shows whether the permissions really hold. When the write fails they do, and the
    // folder is returned; when it succeeds, the process can write regardless, and /proc is used
    // instead.
    QFile probe(QDir(dir).filePath(QStringLiteral("probe")));
    if (!probe.open(QIODevice::WriteOnly))
        return dir;
    probe.remove();
    return QStringLiteral("/proc");
}

// Texts of one band kind on a page.
QStringList texts(const Rpt::PreparedReport &r, int page, Rpt::ItemBand band)
{
    // Each text is resolved as printed on that page, which is what the tests compare against.
    QStringList out;
    for (const Rpt::Item &it : r.pages.at(page).items)
        if (it.band == band && it.kind == Rpt::Item::Text)
            out.append(r.itemText(it, page));
    return out;
}

// The amounts (two decimals) among texts.
QList<double> amounts(const QStringList &texts)
{
    static const QRegularExpression re(QStringLiteral("^-?[\\d,]+\\.\\d\\d$"));
    QList<double> out;
    for (const QString &t : texts)
        if (re.match(t).hasMatch())
            out.append(QString(t).remove(QLatin1Char(',')).toDouble());
    return out;
}

// Framed rows of a bill's lines on a page: their first cell at the left
// margin, printed or padded.
int lineRows(const Rpt::PreparedReport &r, int page, double left)
{
    // Distinct row indices rather than items are counted, since one row has several cells. Padding
    // rows count as well, so a last page filled out with padding gives the same count as a full
    // page.
    QSet<int> rows;
    for (const Rpt::Item &it : r.pages.at(page).items)
        if ((it.band == Rpt::ItemBand::Row || it.band == Rpt::ItemBand::Padding) && qAbs(it.rect.left() - left) < 0.01
            && r.styles.value(it.style).frame == 15)
            rows.insert(it.row);
    return int(rows.size());
}
} // namespace

// All slots share one demo database built in initTestCase. billOverSeveralPages adds its bills to
// it once, and statementsOnEveryBackend drops it, so that slot has to stay the last one declared:
// QtTest runs slots in declaration order.
class TestTemplates : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDb> m_db;
    // Code of the customer with F_cltID 1, to whom initTestCase gives one record in each detail
    // table.
    QString m_customer; // a customer with records of every kind
    QString m_customerName;
    // Chosen in initTestCase as the date with the most bills; bill templates print the bills of
    // this day.
    QDate m_busyDay; // the day with the most demo bills

    // Gives every template the same customer and bill day; tests then override the dates or
    // billDate they need.
    ReportTool::Options options(const QString &templateName) const
    {
        ReportTool::Options o;
        o.templateName = templateName;
        o.customerCode = m_customer;
        o.billDate = m_busyDay;
        return o;
    }

    // A failed prepare is only logged, and an empty report is returned; callers find the failure
    // through their own page or text checks.
    Rpt::PreparedReport prepared(const ReportTool::Options &o)
    {
        Rpt::PreparedReport r;
        QString error;
        if (!ReportTool::prepare(o, &r, &error))
            qWarning("%s", qPrintable(error));
        return r;
    }

    // Line i has quantity i and price 10.5 + i, so every price ends in .5. For 3 lines the total
    // is 1×11.5 + 2×12.5 + 3×13.5 = 77. Goods codes are zero-padded to six digits, such as 000007.
    void addLines(const QString &code, int count, double *total)
    {
        *total = 0;
        for (int i = 1; i <= count; ++i) {
            const double amount = i, price = 10.5 + i, line = amount * price;
            *total += line;
            m_db->insert(QStringLiteral("t_XSdetail"), {{"F_code", code},
                                                        {"F_GDcode", QStringLiteral("%1").arg(i, 6, 10, QChar('0'))},
                                                        {"F_GDname", QStringLiteral("测试货品%1").arg(i)},
                                                        {"F_spec", "标准"},
                                                        {"F_unit", "台"},
                                                        {"F_rate", 1},
                                                        {"F_price", price},
                                                        {"F_amount", amount},
                                                        {"F_totalPrice", line}});
        }
    }

private slots:
    void initTestCase()
    {
        // The database lives until cleanupTestCase, or until statementsOnEveryBackend resets it.
        m_db = std::make_unique<TestDb>();
        DemoData::Options o;
        // Sixty customers make the lists run over several pages.
        o.customers = 60;
        o.today = kToday;
        DemoData demo(m_db->db(), o);
        QString error;
        QVERIFY2(demo.generate(&error), qPrintable(error));
        // Templates come from the source tree's qr folder, the same files the tool tests copy.
        ReportService::setTemplateDir(qrDir());
        // The company name comes from the database, and the bill tests look for it in every page
        // header; an empty name would make that check pass on any page.
        appState().CompanyName = m_db->scalar(QStringLiteral("select F_code from SysInfo")).toString();
        QVERIFY(!appState().CompanyName.isEmpty());
        // Ten rows per page: a 23-line bill needs three pages (10, 10, and 3 padded to 10) and a
        // 3-line bill needs one, which gives the four pages billOverSeveralPages expects.
        appState().PrintRowsPerPage = 10;

        // the oldest customer, given a record of every kind so that every
        // field of the customer reports is looked up
        m_customer = m_db->scalar(QStringLiteral("select F_code from t_client where F_cltID = 1")).toString();
        m_customerName = m_db->scalar(QStringLiteral("select F_name from t_client where F_cltID = 1")).toString();
        // Each record below goes through with, which adds F_cltID 1 so that it belongs to the
        // test's customer.
        const QVariantMap one{{"F_cltID", 1}};
        auto with = [&](QVariantMap m) {
            m.insert(one);
            return m;
        };
        m_db->insert("t_linkman", with({{"F_name", "王测试"}, {"F_IFkey", 0}}));
        m_db->insert("t_LXrec", with({{"F_date", "2025-06-01"}, {"F_caption", "测试主题"}}));
        m_db->insert("t_BJrec", with({{"F_date", "2025-06-01"}, {"F_GDname", "测试货品"}, {"F_totalprice", 12.5}}));
        m_db->insert("t_HTrec",
                     with({{"F_date", "2025-06-01"}, {"F_HTname", "测试合同"}, {"F_HTprice", 1000}, {"F_YFprice", 400}}));
        m_db->insert("t_XSrec", with({{"F_date", "2025-06-01"}, {"F_code", "XS20250601999"}, {"F_totalPrice", 0}}));
        m_db->insert("t_HFrec", with({{"F_date", "2025-06-01"}, {"F_mem1", "测试回访"}}));
        m_db->insert("t_TSrec", with({{"F_date", "2025-06-01"}, {"F_mem1", "测试投诉"}, {"F_CLdate", "1900-08-14"}}));
        m_db->insert("t_GooDrec", with({{"F_GDname", "测试产品"}}));
        m_db->insert("t_TXrec", with({{"F_AwokeDate", "2025-07-01"}, {"F_Caption", "测试提醒"}}));
        // Dates are grouped by count, highest first; ties go to the earliest date. Only the first
        // ten characters are parsed, in case the backend returns the date with a time.
        m_busyDay = QDate::fromString(
            m_db->scalar(QStringLiteral("select F_date from t_XSrec group by F_date order by count(*) desc, F_date"))
                .toString()
                .left(10),
            QStringLiteral("yyyy-MM-dd"));
        // An invalid day would mean the demo data made no bills.
        QVERIFY(m_busyDay.isValid());
    }

    // The database is closed before the application object goes away.
    void cleanupTestCase() { m_db.reset(); }

    // qr/ holds a template for every name the windows use, and nothing else;
    // each is one of ours.
    void everyNameShipped()
    {
        // Thirty names; sorted and compared with the folder, so no template is missing and no
        // stray file is there.
        const QStringList names = ReportTool::shippedTemplates();
        QCOMPARE(names.size(), 30);
        QStringList files = QDir(qrDir()).entryList({QStringLiteral("*.fr3")}, QDir::Files);
        QStringList expected = names;
        files.sort();
        expected.sort();
        QCOMPARE(files, expected);
        for (const QString &n : names) {
            Rpt::Report r;
            // Every file has to load with at least one page and a non-empty title.
            const Rpt::LoadResult res = Rpt::load(QDir(qrDir()).filePath(n), &r);
            QVERIFY2(res.ok(), qPrintable(res.message));
            QVERIFY2(!r.pages.isEmpty() && !r.title.isEmpty(), qPrintable(n));
            // the file is as the engine itself would write it back
            Rpt::Report again;
            // Written out with toXml and parsed again, the report has to compare equal to the one
            // loaded; a template using anything the engine drops or rewrites fails here.
            QVERIFY(Rpt::parse(Rpt::toXml(r), &again).ok());
            QVERIFY2(again == r, qPrintable(n));
        }
    }

    // The files in qr/ are what scripts/make-templates.py makes of its tables.
    void filesAreTheScripts()
    {
        // Without python3 the check is skipped rather than failed.
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (python.isEmpty())
            QSKIP("python3 missing");
        QTemporaryDir dir;
        QProcess p;
        // The script writes into a temporary folder; the folder has to hold the same file names as
        // qr/, each identical byte for byte.
        p.start(python, {QDir(sourceDir()).filePath(QStringLiteral("scripts/make-templates.py")), dir.path()});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        const QStringList made = QDir(dir.path()).entryList({QStringLiteral("*.fr3")}, QDir::Files);
        QCOMPARE(made, QDir(qrDir()).entryList({QStringLiteral("*.fr3")}, QDir::Files));
        for (const QString &f : made) {
            QFile a(dir.filePath(f)), b(QDir(qrDir()).filePath(f));
            QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
            QVERIFY2(a.readAll() == b.readAll(), qPrintable(f + " differs from what the script makes: run it and commit"));
        }
    }

    // Each template prepares on the demo data without a warning (an unknown
    // field would be one) and prints its Chinese title into a searchable PDF.
    void printsOnDemoData_data()
    {
        // An empty title means the expected text is the customer's name, substituted in
        // printsOnDemoData.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        const QList<QPair<const char *, const char *>> rows = {
            {"frGoodSet.fr3", "货品资料档案列表"},
            {"frActivityMan.fr3", "客户联系活动列表"},
            {"frBaoJiaMan.fr3", "客户商品报价信息列表"},
            {"frHeTongMan.fr3", "客户合同信息列表"},
            {"frHuiFangMan.fr3", "客户售后回访记录列表"},
            {"frTouSuMan.fr3", "客户投诉反馈记录列表"},
            {"frOutXiaoShouDeptCX.fr3", "客户商品销售查询统计列表"},
            {"frXiaoshouOutDept.fr3", "销 售 出 库 单"},
            {"frXiaoshouOutDept1.fr3", "销 售 出 库 单"},
            {"frXiaoshouOutDept2.fr3", "销 售 出 库 单"},
            {"frLXdetailTj.fr3", "客户联系活动统计列表"},
            {"frBJdetailTj.fr3", "客户商品报价统计列表"},
            {"frHTdetailTj.fr3", "客户合同查询统计列表"},
            {"frHFdetailTj.fr3", "客户回访记录统计列表"},
            {"frTSdetailTj.fr3", "客户投诉反馈统计列表"},
            {"frXSdetailTj.fr3", "客户销售查询统计列表"},
            {"frStatFx.fr3", "客户类型/客户档案统计分析直方图"},
            {"frAwokeFx.fr3", "业务提醒列表"},
            {"frEmpListMan.fr3", "员工档案资料"},
            {"frCltLDrecGL.fr3", "快速来电资料统计列表"},
            {"frCltXianqing.fr3", "客户详细资料"},
            {"frCltDetail1.fr3", "客户业务活动记录"},
            {"frCltDetail2.fr3", "客户商品报价记录"},
            {"frCltDetail3.fr3", "客户合同管理记录"},
            {"frCltDetail4.fr3", "客户销售管理记录"},
            {"frCltDetail5.fr3", "客户售后回访记录"},
            {"frCltDetail6.fr3", "客户投诉反馈记录"},
            {"frCltList.fr3", "客户统计列表"},
            {"frCltXingFeng.fr3", ""}, // the customer's name
            {"frCltBiaoqian.fr3", ""},
        };
        // The row name is the template file name, so a failure names the template.
        for (const auto &[name, title] : rows)
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromUtf8(title);
    }
    void printsOnDemoData()
    {
        QFETCH(QString, name);
        QFETCH(QString, title);
        // The envelope and label templates print no title, only the customer's name.
        if (title.isEmpty())
            title = m_customerName;
        Rpt::PreparedReport r;
        QString error;
        // Prepared with the shared options, so the customer and bill templates have data.
        QVERIFY2(ReportTool::prepare(options(name), &r, &error), qPrintable(error));
        // An unknown field would appear as a warning, so an empty list means every field name was
        // found.
        QVERIFY2(r.warnings.isEmpty(), qPrintable(r.warnings.join(QLatin1Char('\n'))));
        QVERIFY(r.pageCount() >= 1);

        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
        QVERIFY2(Rpt::writePdf(r, pdf, &error), qPrintable(error));
        // Checked after the PDF is written: a missing pdftotext makes the test fail, not skip.
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(), "pdftotext is needed");
        // letter-spaced titles come back with or without their spaces
        static const QRegularExpression space(QStringLiteral("\\s+"));
        // Whitespace is removed from both sides, so a letter-spaced title matches however
        // pdftotext spaces it.
        const QString text = pdfText(pdf).remove(space);
        QVERIFY2(text.contains(QString(title).remove(space)),
                 qPrintable(QStringLiteral("%1 not in %2").arg(title, text.left(400))));

        // pictures for a person to look at
        const QString shots = screenshotDir();
        if (!shots.isEmpty()) {
            QDir().mkpath(shots);
            for (int p = 0; p < qMin(2, r.pageCount()); ++p)
                r.pageImage(p, 110).save(
                    QDir(shots).filePath(QStringLiteral("%1-%2.png").arg(QFileInfo(name).completeBaseName()).arg(p + 1)));
        }
    }

    // The totals under the lists are the database's sums, over all rows and
    // over a date range; the page subtotals add up to them.
    void totalsAreTheDatabases_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("sumSql"); // :from and :to (the day after) bound when ranged
        QTest::addColumn<bool>("ranged");
        // Index among the amounts of each page footer; "contracts unpaid" reads the third.
        QTest::addColumn<int>("column"); // among the page footer's amounts
        QTest::newRow("quotations") << "frBaoJiaMan.fr3"
                                    << "select sum(F_totalprice) from t_BJrec" << false << 0;
        QTest::newRow("quotations, a year") << "frBJdetailTj.fr3"
                                            << "select sum(F_totalprice) from t_BJrec where F_date >= :from and F_date < :to"
                                            << true << 0;
        QTest::newRow("contracts") << "frHeTongMan.fr3"
                                   << "select sum(F_HTprice) from t_HTrec" << false << 0;
        // Paid amounts sit in the second amount column of the same template's footer.
        QTest::newRow("contracts paid, a year")
            << "frHTdetailTj.fr3"
            << "select sum(F_YFprice) from t_HTrec where F_date >= :from and F_date < :to" << true << 1;
        QTest::newRow("contracts unpaid") << "frHTdetailTj.fr3"
                                          << "select sum(F_HTprice - F_YFprice) from t_HTrec" << false << 2;
        QTest::newRow("bills by shipping date")
            << "frOutXiaoShouDeptCX.fr3"
            << "select sum(F_totalPrice) from t_XSrec where F_FHdate >= :from and F_FHdate < :to" << true << 0;
        QTest::newRow("sales lines") << "frXSdetailTj.fr3"
                                     << "select sum(F_totalPrice) from t_XSdetail" << false << 0;
        QTest::newRow("customer's contracts") << "frCltDetail3.fr3"
                                              << "select sum(F_HTprice) from t_HTrec where F_cltID = 1" << false << 0;
    }
    void totalsAreTheDatabases()
    {
        QFETCH(QString, name);
        QFETCH(QString, sumSql);
        QFETCH(bool, ranged);
        QFETCH(int, column);
        ReportTool::Options o = options(name);
        QVariantMap params;
        if (ranged) {
            // A range of one year ending on kToday.
            o.dates = {true, kToday.addYears(-1), true, kToday};
            // :to is the day after the range's end, and the SQL uses "<", so rows on the last day
            // count even when they carry a time.
            params = {{"from", o.dates.from.toString("yyyy-MM-dd")}, {"to", o.dates.to.addDays(1).toString("yyyy-MM-dd")}};
        }
        const double expected = m_db->scalar(sumSql, params).toDouble();
        // A zero sum would make the comparison meaningless, so the demo data has to reach every
        // table and range.
        QVERIFY(expected > 0);
        const Rpt::PreparedReport r = prepared(o);
        QVERIFY(r.pageCount() > 0);
        QStringList footer;
        double subtotals = 0;
        // Every page has to show at least column + 1 footer amounts; the one at column is added to
        // the running subtotal.
        for (int p = 0; p < r.pageCount(); ++p) {
            footer += texts(r, p, Rpt::ItemBand::Footer);
            const QList<double> sub = amounts(texts(r, p, Rpt::ItemBand::PageFooter));
            QVERIFY2(sub.size() > column, qPrintable(texts(r, p, Rpt::ItemBand::PageFooter).join("|")
                                                     + QString(" page %1/%2").arg(p).arg(r.pageCount())));
            subtotals += sub.at(column);
        }
        // The grand total is looked for, formatted as the report prints it, among the footer texts
        // of all pages.
        QVERIFY2(footer.contains(money(expected)), qPrintable(money(expected) + " not in " + footer.join('|')));
        // each subtotal is printed to the fen: the printed ones may differ from the total by rounding alone
        QVERIFY2(qAbs(subtotals - expected) <= 0.005 * r.pageCount() + 1e-6,
                 qPrintable(QStringLiteral("%1 against %2").arg(money(subtotals), money(expected))));
        // A ranged report names its range in the first page header, with both days in the
        // year-month-day form used here.
        if (ranged)
            QVERIFY(texts(r, 0, Rpt::ItemBand::PageHeader)
                        .contains(QStringLiteral("统计日期：自 %1 至 %2")
                                      .arg(o.dates.from.toString("yyyy年MM月dd日"), o.dates.to.toString("yyyy年MM月dd日"))));
    }

    // The customer statistics count the customers in use by their type.
    void statisticsCount()
    {
        const Rpt::PreparedReport r = prepared(options(QStringLiteral("frStatFx.fr3")));
        // COALESCE counts a customer whose F_useFlag is null as in use.
        const int inUse = m_db->count(QStringLiteral("t_client"), QStringLiteral("COALESCE(F_useFlag,0) = 0"));
        QStringList all;
        for (int p = 0; p < r.pageCount(); ++p)
            all += texts(r, p, Rpt::ItemBand::Footer);
        // The count is looked for as plain text among the footer texts of every page.
        QVERIFY2(all.contains(QString::number(inUse)), qPrintable(all.join('|')));
        QVERIFY(texts(r, 0, Rpt::ItemBand::Header).contains(QStringLiteral("客户类型")));
    }

    // A bill longer than a page: every page holds PageMaxRow framed rows
    // (padded on the last), the page subtotals add up to the bill's total,
    // and the total is written in capitals; the next bill starts a page.
    void billOverSeveralPages_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("left"); // the paper's left margin
        QTest::addColumn<bool>("prices");
        QTest::newRow("bill") << "frXiaoshouOutDept.fr3" << 8.0 << true;
        QTest::newRow("A4") << "frXiaoshouOutDept1.fr3" << 15.0 << true;
        QTest::newRow("without prices") << "frXiaoshouOutDept2.fr3" << 8.0 << false;
    }
    void billOverSeveralPages()
    {
        QFETCH(QString, name);
        QFETCH(double, left);
        QFETCH(bool, prices);
        const QString day = kBillDay.toString(QStringLiteral("yyyy-MM-dd"));
        // The three data rows share the database; only the first row inserts the two bills, and
        // later rows reuse them.
        if (!m_db->count(QStringLiteral("t_XSrec"), QStringLiteral("F_date = :d"), {{"d", day}})) {
            double total1 = 0, total2 = 0;
            // The first bill has 23 lines for customer 1 and the second has 3 for customer 2, on
            // the same day.
            addLines(QStringLiteral("XS20310309001"), 23, &total1);
            addLines(QStringLiteral("XS20310309002"), 3, &total2);
            m_db->insert("t_XSrec", {{"F_cltID", 1},
                                     {"F_code", "XS20310309001"},
                                     {"F_date", day},
                                     {"F_totalPrice", total1},
                                     {"F_operName", "测试员"}});
            m_db->insert("t_XSrec", {{"F_cltID", 2}, {"F_code", "XS20310309002"}, {"F_date", day}, {"F_totalPrice", total2}});
        }
        ReportTool::Options o = options(name);
        o.billDate = kBillDay;
        // Ten, as initTestCase set it.
        const int perPage = appState().PrintRowsPerPage;
        const Rpt::PreparedReport r = prepared(o);
        QVERIFY2(r.warnings.isEmpty(), qPrintable(r.warnings.join('\n')));
        // The second bill starts its own page, so it does not share page three with the first.
        QCOMPARE(r.pageCount(), 4); // 23 lines on three pages, 3 on one

        // The template without prices sums quantities instead of amounts.
        const QString field = prices ? QStringLiteral("F_totalPrice") : QStringLiteral("F_amount");
        const double total1 =
            m_db->scalar(QStringLiteral("select sum(%1) from t_XSdetail where F_code = 'XS20310309001'").arg(field)).toDouble();
        const double total2 =
            m_db->scalar(QStringLiteral("select sum(%1) from t_XSdetail where F_code = 'XS20310309002'").arg(field)).toDouble();
        double pages1 = 0;
        for (int p = 0; p < r.pageCount(); ++p) {
            // Every page, the last of each bill included, shows exactly perPage framed rows.
            QCOMPARE(lineRows(r, p, left), perPage);
            QVERIFY(texts(r, p, Rpt::ItemBand::PageHeader).contains(appState().CompanyName));
            const QStringList foot = texts(r, p, Rpt::ItemBand::PageFooter);
            QVERIFY(foot.contains(QStringLiteral("第 %1 页 共 4 页").arg(p + 1)));
            // value() gives 0 for a missing entry, so a missing subtotal fails the comparison
            // instead of crashing. Without prices the second footer text is read as a plain
            // number.
            const double sub = prices ? amounts(foot).value(0) : foot.value(1).toDouble();
            // Pages 0 to 2 belong to the first bill; page 3 is the whole second bill, so its
            // subtotal has to equal its total.
            if (p < 3)
                pages1 += sub;
            else
                QCOMPARE(prices ? money(sub) : QString::number(sub), prices ? money(total2) : QString::number(total2));
            // the bill's header on each of its pages
            QVERIFY(texts(r, p, Rpt::ItemBand::Row).contains(QStringLiteral("单号：XS2031030900%1").arg(p < 3 ? 1 : 2)));
        }
        // Compared as formatted strings so that float sums agree at fen precision.
        QCOMPARE(prices ? money(pages1) : QString::number(pages1), prices ? money(total1) : QString::number(total1));
        // The first bill ends on page index 2, where its footer carries the total.
        const QStringList footer = texts(r, 2, Rpt::ItemBand::Footer);
        if (prices) {
            QVERIFY(footer.contains(money(total1)));
            // The capitals come from MoneyMinToBig, the function tst_moneywords checks.
            QVERIFY(footer.contains(QStringLiteral("合计人民币（大写）：") + MoneyMinToBig(total1)));
        } else {
            QVERIFY(footer.contains(QString::number(total1)));
            // Every price addLines writes ends in .5, and so do the line totals for odd i, so none
            // of them may be printed by the template without prices.
            for (int p = 0; p < r.pageCount(); ++p)
                for (const QString &t : texts(r, p, Rpt::ItemBand::Row))
                    QVERIFY2(!t.contains(QLatin1String(".50")), qPrintable(t)); // no prices
        }
    }

    // The report tool beside a demo database: each kind of file, the missing
    // template (1), a wrong command line (2).
    void tool_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("file");   // what it writes
        // For a PNG the expected text is empty, because the image's shape is checked instead.
        QTest::addColumn<QString>("expect"); // in the file, or on stderr when it fails
        // "@name": a file in the output folder; "*": the test's customer, or its busy day after --date
        QTest::newRow("pdf") << QStringList{"frBaoJiaMan", "@out.pdf"} << 0 << "out.pdf"
                             << "客户商品报价信息列表";
        // The output is matched with a wildcard, so the file the tool writes for sheet.png need
        // not be named exactly so.
        QTest::newRow("png") << QStringList{"frCltXianqing.fr3", "@sheet.png", "--customer", "*"} << 0 << "sheet*.png"
                             << "";
        // Both forms of an option value are accepted: a separate argument and "--to=".
        QTest::newRow("csv") << QStringList{"frXSdetailTj", "@lines.csv", "--from", "2025-01-01", "--to=2025-06-30"} << 0
                             << "lines.csv"
                             << "货品名称";
        QTest::newRow("html") << QStringList{"frGoodSet", "@goods.html"} << 0 << "goods.html"
                              << "<table";
        QTest::newRow("txt") << QStringList{"frXiaoshouOutDept", "@bills.txt", "--date", "*"} << 0 << "bills.txt"
                             << "合计人民币（大写）";
        // Exit code 1 is for failures while working and 2 for a wrong command line.
        QTest::newRow("missing template") << QStringList{"frNone", "@x.pdf"} << 1 << ""
                                          << "报表模板文件不存在：frNone.fr3";
        QTest::newRow("unknown customer") << QStringList{"frCltXianqing", "@x.pdf", "--customer", "NO-SUCH"} << 1 << ""
                                          << "找不到客户编号为“NO-SUCH”的客户";
        QTest::newRow("day without bills") << QStringList{"frXiaoshouOutDept", "@x.pdf", "--date", "1999-01-01"} << 1 << ""
                                           << "1999-01-01 没有销售单";
        QTest::newRow("no arguments") << QStringList{} << 2 << ""
                                      << "用法：Qelreport";
        QTest::newRow("unknown option") << QStringList{"frGoodSet", "@x.pdf", "--colour", "red"} << 2 << ""
                                        << "未知的选项：--colour";
        QTest::newRow("unknown option last") << QStringList{"frGoodSet", "@x.pdf", "--colour"} << 2 << ""
                                             << "未知的选项：--colour";
        QTest::newRow("unknown option first") << QStringList{"--colour", "frGoodSet", "@x.pdf"} << 2 << ""
                                              << "未知的选项：--colour";
        QTest::newRow("unknown option with =") << QStringList{"frGoodSet", "@x.pdf", "--colour=red"} << 2 << ""
                                               << "未知的选项：--colour";
        QTest::newRow("unknown short option") << QStringList{"frGoodSet", "@x.pdf", "-q"} << 2 << ""
                                              << "未知的选项：-q";
        QTest::newRow("value missing at the end") << QStringList{"frGoodSet", "@x.pdf", "--customer"} << 2 << ""
                                                  << "选项 --customer 缺少取值";
        QTest::newRow("value missing before an option")
            << QStringList{"frGoodSet", "@x.pdf", "--from", "--to", "2025-06-30"} << 2 << ""
            << "选项 --from 缺少取值";
        // said before any data is read: the day has no bills, which would be the error after it
        QTest::newRow("folder missing") << QStringList{"frXiaoshouOutDept", "@nosuch/x.pdf", "--date", "1999-01-01"} << 1 << ""
                                        << "文件夹不存在";
        // tool() replaces "@ro/" with a folder the tool cannot write into, and the expected
        // message is matched on a fragment.
        QTest::newRow("read-only folder") << QStringList{"frXiaoshouOutDept", "@ro/x.pdf", "--date", "1999-01-01"} << 1 << ""
                                          << "中写入文件";
        // The trailing slash makes tool() create a folder named folder.pdf and pass its path
        // without the slash, so the output name is an existing folder.
        QTest::newRow("a folder of that name") << QStringList{"frGoodSet", "@folder.pdf/"} << 1 << ""
                                               << "这是一个文件夹";
        QTest::newRow("bad date") << QStringList{"frGoodSet", "@x.pdf", "--from", "2025-13-01"} << 2 << ""
                                  << "日期不正确";
        QTest::newRow("unknown file kind") << QStringList{"frGoodSet", "@x.doc"} << 2 << ""
                                           << "不能识别输出文件的类型";
        QTest::newRow("one file too many") << QStringList{"frGoodSet", "@x.pdf", "@y.pdf"} << 2 << ""
                                           << "多余的参数";
    }
    void tool()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, file);
        QFETCH(QString, expect);
        // the tool beside the test's database and an empty Config.ini, with its templates
        const QString dir = m_db->dir();
        QVERIFY(placeTool(dir));
        QTemporaryDir out;
        // The order of the checks matters: "@ro/" and a trailing "/" are tested before the general
        // "@", which would otherwise catch them. For example, "@folder.pdf/" becomes the folder
        // out/folder.pdf.
        for (QString &a : args) {
            if (a == QLatin1String("*")) {
                // "--date" anywhere in the row makes "*" the busy day; otherwise "*" is the
                // customer code.
                a = args.contains(QStringLiteral("--date")) ? m_busyDay.toString("yyyy-MM-dd") : m_customer;
            } else if (a.startsWith(QLatin1String("@ro/"))) {
                a = QDir(readOnlyFolder(out.path())).filePath(a.mid(4));
            } else if (a.endsWith(QLatin1Char('/'))) {
                QVERIFY(QDir().mkpath(out.filePath(a.mid(1))));
                a = out.filePath(a.mid(1).chopped(1));
            } else if (a.startsWith(QLatin1Char('@'))) {
                a = out.filePath(a.mid(1));
            }
        }
        QString err;
        const int code = runTool(dir, args, &err);
        QVERIFY2(code == exitCode, qPrintable(QStringLiteral("exit %1: %2").arg(code).arg(err)));
        // A failed run has to explain itself on stderr and leave no file in the output folder,
        // folders excepted.
        if (exitCode != 0) {
            QVERIFY2(err.contains(expect), qPrintable(err));
            QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
            return;
        }
        // Even a run that succeeds may not print any line marked as a warning.
        QVERIFY2(!err.contains(QStringLiteral("警告")), qPrintable(err));
        // The file column is a name or a wildcard pattern within the output folder.
        const QStringList made = QDir(out.path()).entryList({file}, QDir::Files);
        QVERIFY2(!made.isEmpty(), qPrintable(QDir(out.path()).entryList().join(' ')));
        const QString path = out.filePath(made.first());
        if (file.endsWith(QLatin1String(".png"))) {
            const QImage img(path);
            QVERIFY(!img.isNull());
            // A taller than wide image is the upright page.
            QVERIFY(img.height() > img.width()); // A4 upright
            return;
        }
        QString content;
        if (file.endsWith(QLatin1String(".pdf"))) {
            // PDF text is read back through pdftotext; the other kinds are read as UTF-8 text.
            content = pdfText(path);
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            if (file.endsWith(QLatin1String(".csv")))
                QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
            content = QString::fromUtf8(bytes);
        }
        QVERIFY2(content.contains(expect), qPrintable(content.left(300)));
    }

    // A Config.ini that is there but cannot be read is an error, as at the
    // program's start: no database is taken from the defaults in its place.
    void toolConfigUnreadable_data()
    {
        QTest::addColumn<QString>("kind");
        // Three ways for Config.ini to exist but be unreadable: as a folder, as a file with binary
        // content, and as a file without read permission.
        QTest::newRow("a folder") << "folder";
        QTest::newRow("not a text") << "binary";
        QTest::newRow("no permission") << "unreadable";
    }
    void toolConfigUnreadable()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        QVERIFY(placeTool(dir.path()));
        const QString config = dir.filePath(QStringLiteral("Config.ini"));
        if (kind == QLatin1String("folder")) {
            // mkpath makes a folder with the config file's name.
            QVERIFY(QDir().mkpath(config));
        } else {
            QFile f(config);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The config names a database, so a fallback that opened it would leave a database
            // file behind.
            const QByteArray text("[DBconn]\nDatabase=Brenmoor\n");
            // Three control bytes after the text make the file no longer plain text.
            f.write(kind == QLatin1String("binary") ? text + QByteArray("\0\1\2", 3) : text);
            f.close();
            if (kind == QLatin1String("unreadable")) {
                // Only write permission is left; if the file still opens for reading, the process
                // reads regardless and the row is skipped.
                QVERIFY(QFile::setPermissions(config, QFile::WriteOwner));
                if (f.open(QIODevice::ReadOnly))
                    QSKIP("root reads files without read permission");
            }
        }
        QString err;
        // No output file may appear.
        const int code = runTool(dir.path(), {"frGoodSet", dir.filePath("x.pdf")}, &err);
        QVERIFY2(code == 1, qPrintable(QStringLiteral("exit %1: %2").arg(code).arg(err)));
        // The message has to be the program's own config error and has to name the file.
        QVERIFY2(err.contains(Msg::ConfigBroken()) && err.contains(QStringLiteral("Config.ini")), qPrintable(err));
        QVERIFY(!QFile::exists(dir.filePath("x.pdf")));
        // The database the config names must not have been created.
        QVERIFY(!QFile::exists(dir.filePath("Brenmoor.db"))); // no database made in its place
        // Read permission is given back.
        QFile::setPermissions(config, QFile::ReadOwner | QFile::WriteOwner);
    }

    // A template with an expression nested past all reason is refused with
    // the reason (exit 1), never a crash; a long flat sum prints its value.
    void toolOnHostileExpressions_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("expect"); // on stderr when it fails, in the PDF when not
        QTest::newRow("5,000 nested brackets")
            << QString("(").repeated(5000) + "1" + QString(")").repeated(5000) << 1 << "表达式嵌套太深";
        QTest::newRow("20,000 nested IIF") << QString("IIF(1, ").repeated(20000) + "2" + QString(", 0)").repeated(20000) << 1
                                           << "表达式嵌套太深";
        QTest::newRow("nested calls") << QString("ABS(").repeated(5000) + "1" + QString(")").repeated(5000) << 1
                                      << "表达式嵌套太深";
        // "1" followed by 29999 times " + 1" is 30000 terms, which print as 30000 after the
        // prefix.
        QTest::newRow("30,000-term sum") << "1" + QString(" + 1").repeated(29999) << 0 << "总数30000";
    }
    void toolOnHostileExpressions()
    {
        QFETCH(QString, source);
        QFETCH(int, exitCode);
        QFETCH(QString, expect);
        QTemporaryDir dir;
        QVERIFY(placeTool(dir.path()));
        DbSettings settings;
        // A fresh folder gets a Config.ini that points at the test database, so the tool there
        // reads the demo data.
        settings.database = m_db->dbFile();
        QVERIFY(DatabaseCreator::writeConfig(dir.filePath(QStringLiteral("Config.ini")), settings));
        // Only the copy in the tool's Qr folder is changed; qr/ in the source tree stays as
        // shipped.
        const QString path = dir.filePath(QStringLiteral("Qr/frGoodSet.fr3"));
        Rpt::Report r;
        QVERIFY(Rpt::load(path, &r).ok());
        // The object is appended to the page header of the template's single page.
        QVERIFY(r.pages.size() == 1 && r.pages[0].pageHeader);
        Rpt::Object o;
        o.name = QStringLiteral("Hostile");
        o.y = 1;
        o.w = 60;
        o.h = 5;
        // Without wrapping, the long printed value stays on one line.
        o.wrap = QStringLiteral("none");
        // The brackets make the source an expression, evaluated when the page header prints.
        o.text = "总数[" + source + "]";
        r.pages[0].pageHeader->objects.append(o);
        QVERIFY(Rpt::save(r, path));

        const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
        QString err;
        const int code = runTool(dir.path(), {"frGoodSet", pdf}, &err);
        QVERIFY2(code == exitCode, qPrintable(QStringLiteral("exit %1: %2").arg(code).arg(err.left(500))));
        if (exitCode != 0) {
            // The refusal has to name both the template file and the object.
            QVERIFY2(err.contains(expect) && err.contains(QStringLiteral("frGoodSet.fr3"))
                         && err.contains(QStringLiteral("Hostile")),
                     qPrintable(err.left(500)));
            // The rejected source is tens of thousands of characters long, so a message under 1000
            // characters cannot contain it.
            QVERIFY(err.size() < 1000); // the reason, not the expression
            // A refused template leaves no PDF.
            QVERIFY(!QFile::exists(pdf));
            return;
        }
        QVERIFY2(!err.contains(QStringLiteral("警告")), qPrintable(err.left(500)));
        // Whitespace is removed because pdftotext may space or break the line.
        QVERIFY(pdfText(pdf).remove(QRegularExpression("\\s+")).contains(expect));
    }

    // Last: the statements of every list, statistics and bill template open
    // on each backend, and their templates find every field in what comes
    // back (PostgreSQL gives the column names in lower case).
    void statementsOnEveryBackend_data() { addBackendRows(); }
    // Rows come from addBackendRows, one per database backend.
    void statementsOnEveryBackend()
    {
        KELMOR_FETCH_BACKEND(backend);
        // The shared database is closed first, so no later slot may use m_db.
        m_db.reset(); // one database open at a time
        TestDb db(backend);
        DemoData::Options o;
        // Twelve customers are enough to fill every table on every backend.
        o.customers = 12;
        o.today = kToday;
        DemoData demo(db.db(), o);
        QString error;
        QVERIFY2(demo.generate(&error), qPrintable(error));
        // The earliest bill day; the first ten characters drop any time the backend adds.
        const QString day = db.scalar(QStringLiteral("select min(F_date) from t_XSrec")).toString().left(10);
        for (const TemplateQuery &q : TemplateQueries::all()) {
            const DateRange ranged{true, kToday.addYears(-1), true, kToday};
            // Every query runs both unranged and over the year before kToday, in the backend's
            // dialect.
            for (const DateRange &dates : {DateRange(), ranged}) {
                for (const BoundStatement &st : {TemplateQueries::statement(q, dates, Database::dialect()),
                                                 TemplateQueries::detailStatement(q, dates, Database::dialect())}) {
                    // A query without a detail statement gives empty SQL, which is skipped.
                    if (st.sql.isEmpty())
                        continue;
                    QSqlQuery query(db.db());
                    // The statement has to run, with its bound parameters, on this backend.
                    QVERIFY2(Sql::exec(query, st.sql, st.params),
                             qPrintable(q.templateName + ": " + Sql::errorText(query.lastError())));
                }
            }
            ReportTool::Options opt;
            opt.templateName = q.templateName;
            // The bill templates print the bills of the earliest day.
            opt.billDate = QDate::fromString(day, QStringLiteral("yyyy-MM-dd"));
            Rpt::PreparedReport r;
            QVERIFY2(ReportTool::prepare(opt, &r, &error), qPrintable(q.templateName + ": " + error));
            // No warnings means every field the template names was found in the returned columns,
            // whatever letter case the backend gives them.
            QVERIFY2(r.warnings.isEmpty(), qPrintable(q.templateName + ": " + r.warnings.join('\n')));
        }
    }
};

QTEST_MAIN(TestTemplates)
#include "tst_templates.moc"
