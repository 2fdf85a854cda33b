/*
 * Generates a report file from the command line. Arguments are parsed into Options. The database
 * named by the settings is opened, and data is bound by the kind of template: customer reports get
 * the customer list and detail queries, list and statistics templates get their TemplateQuery. The
 * job is then prepared through ReportService and exported in the format the output file's
 * extension names. run keeps a fixed order: check Config.ini, connect, make that connection the
 * default, read the company and the bill rows per page, make the file, then restore the previous
 * default and close.
 */
#include "ReportTool.h"

#include "CustomerReports.h"
#include "MoneyWords.h"
#include "ReportService.h"
#include "TemplateQueries.h"
#include "app/AppMessages.h"
#include "app/AppState.h"
#include "platform/Config.h"
#include "platform/Database.h"
#include "platform/DataSet.h"
#include "records/RecordCatalogue.h"
#include "report/ReportEngine.h"
#include "report/ReportExport.h"
#include "report/ReportXml.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QTextStream>

#include <memory>
#include <vector>

namespace ReportTool {

namespace {
const QString kDay = QStringLiteral("yyyy-MM-dd");

// The text is trimmed and must match yyyy-MM-dd exactly; a month or day without its leading zero
// fails.
bool readDate(const QString &text, QDate *date)
{
    *date = QDate::fromString(text.trimmed(), kDay);
    return date->isValid();
}

QString withSuffix(const QString &name)
{
    const QString n = name.trimmed();
    // "frGoodSet" becomes "frGoodSet.fr3", while "frGoodSet.FR3" is kept as it is because the test
    // ignores case.
    return n.endsWith(QLatin1String(".fr3"), Qt::CaseInsensitive) ? n : n + QStringLiteral(".fr3");
}

const CustomerReport *customerReport(const QString &templateName)
{
    // Template names match case-insensitively, so the customer branch is chosen whatever case the
    // user typed.
    for (const CustomerReport &r : customerReports())
        if (r.templateName.compare(templateName, Qt::CaseInsensitive) == 0)
            return &r;
    return nullptr;
}

// The data sets a job points to, alive while it is laid out.
struct Bound
{
    // Each DataSet sits behind a unique_ptr, so its address survives vector growth and the
    // pointers bound in job stay valid while Bound lives.
    std::vector<std::unique_ptr<DataSet>> sets;
    ReportJob job;

    // Only binds the data set; opening it is left to the caller.
    DataSet *add(const QString &name, const BoundStatement &st)
    {
        auto ds = std::make_unique<DataSet>();
        ds->setSql(st.sql);
        for (auto it = st.params.cbegin(); it != st.params.cend(); ++it)
            ds->setParam(it.key(), it.value());
        sets.push_back(std::move(ds));
        job.bind(name, sets.back().get());
        return sets.back().get();
    }
};

bool open(DataSet *ds, QString *error)
{
    // *error is written only on failure.
    if (ds->open())
        return true;
    *error = QStringLiteral("打开数据失败，请检查数据连接：%1").arg(ds->lastError());
    return false;
}

// Whether a file can be written there, found out before a report that may
// take a while is laid out. A file made in the folder and removed again
// answers what permissions alone do not (a read-only disk, root's rights).
bool canWrite(const QString &path, QString *why)
{
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    if (!folder.exists() || !folder.isDir()) {
        *why = QStringLiteral("文件夹不存在：%1").arg(QDir::toNativeSeparators(folder.absoluteFilePath()));
        return false;
    }
    if (file.isDir()) {
        *why = QStringLiteral("这是一个文件夹");
        return false;
    }
    if (file.exists() && !file.isWritable()) {
        *why = QStringLiteral("文件是只读的");
        return false;
    }
    // The temporary file is removed when probe goes out of scope, so a successful check leaves
    // nothing behind.
    QTemporaryFile probe(QDir(folder.absoluteFilePath()).filePath(QStringLiteral(".qelreport-XXXXXX")));
    if (!probe.open()) {
        *why = QStringLiteral("不能在文件夹 %1 中写入文件（%2）")
                   .arg(QDir::toNativeSeparators(folder.absoluteFilePath()), probe.errorString());
        return false;
    }
    return true;
}

QString rangeCaption(const DateRange &r)
{
    const QString pattern = QStringLiteral("yyyy年MM月dd日");
    // An unchecked end of the range takes a fixed caption instead of a date.
    return ReportService::dateRangeCaption(r.fromChecked ? r.from.toString(pattern) : QStringLiteral("启用系统"),
                                           r.toChecked ? r.to.toString(pattern) : QStringLiteral("记帐最后一天"));
}

// The main window's customer list at the customer of the code (the first
// when no code is given), and its nine detail queries for that customer.
bool bindCustomer(const Options &o, Bound *b, QString *error)
{
    // The query returns active clients plus the requested code even when that client is flagged,
    // ordered by code.
    DataSet *customers = b->add(QStringLiteral("frxMain"),
                                {QStringLiteral("select * from t_client where COALESCE(F_useFlag,0) = 0 or F_code = :code "
                                                "order by F_code"),
                                 {{QStringLiteral("code"), o.customerCode.trimmed()}}});
    if (!open(customers, error))
        return false;
    if (customers->isEmpty()) {
        *error = QStringLiteral("数据库中没有客户，报表未生成。");
        return false;
    }
    // With a code, the list is positioned at that client, compared case-insensitively; without
    // one, at the first row.
    if (!o.customerCode.trimmed().isEmpty()) {
        if (!customers->locate(QStringLiteral("F_code"), o.customerCode.trimmed(), Qt::CaseInsensitive)) {
            *error = QStringLiteral("找不到客户编号为“%1”的客户。").arg(o.customerCode.trimmed());
            return false;
        }
    } else {
        customers->first();
    }
    // The current row's F_cltID is the parameter of every detail query.
    const QVariant cltID = customers->value(QStringLiteral("F_cltID"));
    for (int n = 1; n <= RecordCatalogue::kDetailTabs; ++n) {
        const RecordKindInfo *kind = RecordCatalogue::ofTab(n);
        // A tab with no record kind is skipped and its frxDetailN stays unbound.
        if (!kind)
            continue;
        DataSet *detail = b->add(QStringLiteral("frxDetail%1").arg(n), {kind->linkedSql(), {{QStringLiteral("F_cltID"), cltID}}});
        if (!open(detail, error))
            return false;
    }
    return true;
}

bool bindList(const Options &o, const TemplateQuery &q, Bound *b, QString *error)
{
    const SqlDialect &dialect = Database::dialect();
    DateRange dates = o.dates;
    // Bill forms ignore --from and --to: both ends become the one bill day, which is --date or
    // today.
    if (q.hasDetail()) {
        // a bill form prints the bills of one day
        const QDate day = o.billDate.isValid() ? o.billDate : QDate::currentDate();
        dates = {true, day, true, day};
    }
    DataSet *list = b->add(QStringLiteral("frxDM"), TemplateQueries::statement(q, dates, dialect));
    if (!open(list, error))
        return false;
    // An empty list is an error, so no file is produced for it.
    if (list->isEmpty()) {
        *error = q.hasDetail() ? QStringLiteral("%1 没有销售单，报表未生成。").arg(dates.from.toString(kDay))
                               : QStringLiteral("没有符合条件的数据，报表未生成。");
        return false;
    }
    // frxDD is bound and opened only for templates with a detail query.
    if (q.hasDetail() && !open(b->add(QStringLiteral("frxDD"), TemplateQueries::detailStatement(q, dates, dialect)), error))
        return false;

    // Only objects the query says its template holds are filled.
    if (q.fills(QStringLiteral("MemoDate")))
        b->job.filledObjects.insert(QStringLiteral("MemoDate"), rangeCaption(dates));
    if (q.fills(QStringLiteral("Memo34")))
        b->job.filledObjects.insert(QStringLiteral("Memo34"), appState().CompanyName);
    if (q.fills(QStringLiteral("Memo1"))) {
        b->job.filledObjects.insert(QStringLiteral("Memo1"),
                                    TemplateQueries::statisticsTitle(TemplateQueries::defaultClassification()));
        b->job.filledObjects.insert(QStringLiteral("Memo2"), TemplateQueries::defaultClassification());
    }
    if (q.hasDetail()) {
        // what the bill window answers
        b->job.resolver = ReportService::billResolver(appState().PrintRowsPerPage);
    }
    return true;
}
} // namespace

QString usage()
{
    return QStringLiteral("用法：Qelreport 报表模板 输出文件 [选项]\n"
                          "  报表模板                    Qr 文件夹中的模板名称，如 frGoodSet 或 frGoodSet.fr3\n"
                          "  输出文件                    .pdf、.png、.jpg、.csv、.html、.xml、.rtf 或 .txt\n"
                          "  --customer 编号             客户报表（frClt...）的当前客户，默认第一个客户\n"
                          "  --from yyyy-MM-dd           列表和统计报表的起始日期\n"
                          "  --to yyyy-MM-dd             列表和统计报表的截止日期\n"
                          "  --date yyyy-MM-dd           销售出库单（frXiaoshouOutDept...）打印这一天的单据，默认今天\n"
                          "数据库为本程序旁 Config.ini 中 [DBconn] 所指定的数据库。\n");
}

bool parse(const QStringList &args, Options *options, bool *help, QString *error)
{
    // Only these four options exist, and each one takes a value.
    static const QStringList withValue{QStringLiteral("--customer"), QStringLiteral("--from"), QStringLiteral("--to"),
                                       QStringLiteral("--date")};
    const auto isOption = [](const QString &a) { return a.size() > 1 && a.startsWith(QLatin1Char('-')); };
    Options o;
    QStringList plain;
    *help = false;
    for (int i = 0; i < args.size(); ++i) {
        QString arg = args.at(i);
        QString value;
        bool hasValue = false;
        const int eq = arg.indexOf(QLatin1Char('='));
        // "--from=value" is split at the first '='; a single-dash argument is never split.
        if (arg.startsWith(QLatin1String("--")) && eq > 0) {
            value = arg.mid(eq + 1);
            arg = arg.left(eq);
            hasValue = true;
        }
        // Help may stand anywhere and the rest is still parsed, so an unknown option after --help
        // still fails.
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            *help = true;
            continue;
        }
        // A lone "-" is shorter than two characters and so counts as a plain argument.
        if (!isOption(arg)) {
            plain.append(arg);
            continue;
        }
        // the name first: an unknown option is said to be one wherever it stands
        if (!withValue.contains(arg)) {
            *error = QStringLiteral("未知的选项：%1").arg(arg);
            return false;
        }
        if (!hasValue) {
            // A next argument that looks like an option means the value is missing, so a value
            // starting with '-' has to be given with '='.
            if (i + 1 >= args.size() || isOption(args.at(i + 1))) {
                *error = QStringLiteral("选项 %1 缺少取值").arg(arg);
                return false;
            }
            value = args.at(++i);
        }
        if (arg == QLatin1String("--customer")) {
            o.customerCode = value.trimmed();
        } else if (arg == QLatin1String("--from") || arg == QLatin1String("--to") || arg == QLatin1String("--date")) {
            QDate d;
            if (!readDate(value, &d)) {
                *error = QStringLiteral("选项 %1 的日期不正确：%2（应为 yyyy-MM-dd）").arg(arg, value);
                return false;
            }
            if (arg == QLatin1String("--from"))
                o.dates.fromChecked = true, o.dates.from = d;
            else if (arg == QLatin1String("--to"))
                o.dates.toChecked = true, o.dates.to = d;
            else
                o.billDate = d;
        }
    }
    // With help, the positional arguments are not checked and *options is left untouched.
    if (*help)
        return true;
    // Exactly two plain arguments are required: the template and the output file.
    if (plain.size() != 2) {
        *error = plain.size() < 2 ? QStringLiteral("请给出报表模板和输出文件。")
                                  : QStringLiteral("多余的参数：%1").arg(plain.mid(2).join(QLatin1Char(' ')));
        return false;
    }
    o.templateName = withSuffix(plain.at(0));
    o.output = plain.at(1);
    Rpt::ExportFormat format;
    // The extension is checked here so that a bad one fails before any database work.
    if (!Rpt::formatOfFile(o.output, &format)) {
        *error =
            QStringLiteral("不能识别输出文件的类型：%1（可用 .pdf、.png、.jpg、.csv、.html、.xml、.rtf、.txt）").arg(o.output);
        return false;
    }
    // Dates are compared only when both ends were given.
    if (o.dates.fromChecked && o.dates.toChecked && o.dates.from > o.dates.to) {
        *error = QStringLiteral("起始日期不能晚于截止日期。");
        return false;
    }
    *options = o;
    return true;
}

QStringList shippedTemplates()
{
    QStringList out;
    // Query templates come first, then the customer templates.
    for (const TemplateQuery &q : TemplateQueries::all())
        out.append(q.templateName);
    for (const CustomerReport &r : customerReports())
        out.append(r.templateName);
    return out;
}

bool prepare(const Options &options, Rpt::PreparedReport *report, QString *error)
{
    const QString name = withSuffix(options.templateName);
    // a template that cannot be read is said before any data is read
    Rpt::Report probe;
    const Rpt::LoadResult loaded = Rpt::load(ReportService::templatePath(name), &probe);
    if (!loaded.ok()) {
        *error = loaded.message;
        return false;
    }
    // an expression refused for its nesting is no typo that prints as typed
    // beside a warning: the template is not fit to print from
    const QStringList refused = Rpt::expressionProblems(probe, true);
    if (!refused.isEmpty()) {
        *error = QStringLiteral("报表模板 %1 无法使用：%2").arg(name, refused.first());
        return false;
    }
    Bound b;
    b.job.templateName = name;
    // Customer templates are checked first, ahead of the TemplateQueries lookup.
    if (customerReport(name)) {
        if (!bindCustomer(options, &b, error))
            return false;
    } else if (const TemplateQuery *q = TemplateQueries::find(name)) {
        if (!bindList(options, *q, &b, error))
            return false;
    } else {
        *error = QStringLiteral("“%1”不是本程序的报表，不知道该打印哪些数据。").arg(name);
        return false;
    }
    // ReportService::prepare loads the template again; any problem it reports fails the tool,
    // where the interactive preview only warns.
    QString problem;
    *report = ReportService::prepare(b.job, &problem);
    if (!problem.isEmpty()) {
        *error = problem;
        return false;
    }
    return true;
}

bool make(const Options &options, QStringList *written, QString *error, QStringList *warnings)
{
    Rpt::ExportFormat format;
    // make can be called without parse, so it checks the format again.
    if (!Rpt::formatOfFile(options.output, &format)) {
        *error = QStringLiteral("不能识别输出文件的类型：%1").arg(options.output);
        return false;
    }
    QString why;
    // Writability is checked before the possibly long preparation.
    if (!canWrite(options.output, &why)) {
        *error = QStringLiteral("无法写入文件 %1：%2").arg(QDir::toNativeSeparators(options.output), why);
        return false;
    }
    Rpt::PreparedReport report;
    if (!prepare(options, &report, error))
        return false;
    if (warnings)
        *warnings = report.warnings;
    if (format == Rpt::ExportFormat::Png || format == Rpt::ExportFormat::Jpeg) {
        // Images are drawn at 150; writeImages fills written with the files it creates.
        if (!Rpt::writeImages(report, options.output, format == Rpt::ExportFormat::Png ? "PNG" : "JPEG", 150, written, &why)) {
            *error = QStringLiteral("无法写入文件 %1：%2").arg(QDir::toNativeSeparators(options.output), why);
            return false;
        }
        return true;
    }
    if (!Rpt::exportReport(report, format, options.output, &why)) {
        *error = QStringLiteral("无法写入文件 %1：%2").arg(QDir::toNativeSeparators(options.output), why);
        return false;
    }
    // Every other format writes exactly the one output file.
    if (written)
        *written = QStringList{options.output};
    return true;
}

int run(const Options &options, const DbSettings &settings, const QString &configPath, QTextStream &out, QTextStream &err)
{
    // as at the program's start: a Config.ini that is there but cannot be
    // read is not taken for an empty one (the defaults name another database)
    Config config(configPath);
    // Reading one key is enough to learn whether the file can be read at all.
    config.readString(QStringLiteral("DBconn"), QStringLiteral("driver"));
    if (config.lastReadFailed()) {
        err << QStringLiteral("错误：") << Msg::ConfigBroken()
            << QStringLiteral("（%1）").arg(QDir::toNativeSeparators(configPath)) << Qt::endl;
        return 1;
    }
    const QString connection = QStringLiteral("qelreport");
    QString error;
    if (!Database::open(connection, settings, &error)) {
        err << QStringLiteral("错误：无法连接数据库：") << error << Qt::endl;
        return 1;
    }
    // The previous default is kept so it can be restored after make, whether make succeeds or not.
    const QString previous = Database::defaultConnectionName();
    Database::setDefaultConnectionName(connection);
    // what a login would have read: the company, and the bill's rows per page
    QVariant company;
    // CompanyName changes only if the query succeeds.
    if (Sql::scalar(Database::connection(connection), QStringLiteral("select F_code from SysInfo"), {}, &company))
        appState().CompanyName = company.toString();
    // iPrintNum defaults to 10 and is clamped to 1..100, so 0 becomes 1 and 250 becomes 100.
    appState().PrintRowsPerPage = qBound(1, config.readInteger(QStringLiteral("sys"), QStringLiteral("iPrintNum"), 10), 100);

    QStringList written, warnings;
    const bool ok = make(options, &written, &error, &warnings);
    // The default is restored before the connection closes.
    Database::setDefaultConnectionName(previous);
    Database::close(connection);
    if (!ok) {
        err << QStringLiteral("错误：") << error << Qt::endl;
        return 1;
    }
    // Warnings go to err, and only on success; the exit code is still 0.
    for (const QString &w : warnings)
        err << QStringLiteral("警告：") << w << Qt::endl;
    for (const QString &f : written)
        out << QStringLiteral("已生成：") << QDir::toNativeSeparators(f) << Qt::endl;
    return 0;
}

} // namespace ReportTool
