/*
 * Turns a ReportJob into a laid-out report. It loads the template from the template folder,
 * overwrites the text of named objects, wraps the job's data sets as sources, combines the
 * window's resolver with the program's own names, and prepares the layout. Preview, design and
 * list printing are built on that path. The preview can also re-prepare after page settings
 * change. Registering list printing hands GridWindow a printer that builds a job from the window's
 * template and query.
 */
#include "ReportService.h"

#include "records/GridWindow.h"

#include "MoneyWords.h"
#include "app/AppState.h"
#include "platform/BusyWork.h"
#include "platform/DataSet.h"
#include "platform/Messages.h"
#include "platform/Modal.h"
#include "report/ReportXml.h"
#include "report/widgets/DataSetSource.h"
#include "report/widgets/ReportDesigner.h"
#include "report/widgets/ReportPreview.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

void ReportJob::bind(const QString &name, std::shared_ptr<Rpt::DataSource> source)
{
    // The index is taken before push_back, so it names the new element: the first bind stores "0".
    // Binding the same name again replaces the index, but the earlier source stays in the vector.
    sourceNames.insert(name, QString::number(extraSources.size()));
    extraSources.push_back(std::move(source));
}

namespace ReportService {

namespace {
QString g_templateDir;

struct BoundSources
{
    // sources points into these wrappers, so a BoundSources must outlive every use of its sources.
    std::vector<std::unique_ptr<Rpt::DataSetSource>> own;
    Rpt::Sources sources;
};

void bindAll(const ReportJob &job, BoundSources *b)
{
    for (auto it = job.datasets.cbegin(); it != job.datasets.cend(); ++it) {
        b->own.push_back(std::make_unique<Rpt::DataSetSource>(it.value()));
        b->sources.bind(it.key(), b->own.back().get());
    }
    for (auto it = job.sourceNames.cbegin(); it != job.sourceNames.cend(); ++it)
        b->sources.bind(it.key(), job.extraSources.at(it.value().toUInt()).get());
}
} // namespace

QString templateDir()
{
    // An empty override falls back to Qr beside the executable.
    return g_templateDir.isEmpty() ? QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Qr")) : g_templateDir;
}

void setTemplateDir(const QString &dir) { g_templateDir = dir; }

QString templatePath(const QString &templateName) { return QDir(templateDir()).filePath(templateName); }

Rpt::Resolver programResolver(const Rpt::Resolver &window)
{
    // The window's resolver is asked first, with *known preset to true so it can clear it. If it
    // leaves *known true, its value wins. Otherwise CompanyName is answered, as a variable only
    // and matched case-insensitively. Anything else is reported unknown.
    return [window](const QString &name, const QVariantList &args, bool isFunction, bool *known) -> QVariant {
        if (window) {
            *known = true;
            const QVariant v = window(name, args, isFunction, known);
            if (*known)
                return v;
        }
        *known = true;
        if (!isFunction && name.compare(QLatin1String("CompanyName"), Qt::CaseInsensitive) == 0)
            return appState().CompanyName;
        *known = false;
        return {};
    };
}

Rpt::Resolver billResolver(int pageMaxRow)
{
    return [pageMaxRow](const QString &name, const QVariantList &args, bool isFunction, bool *known) -> QVariant {
        *known = true;
        if (!isFunction && name.compare(QLatin1String("PageMaxRow"), Qt::CaseInsensitive) == 0)
            return pageMaxRow;
        if (isFunction && name.compare(QLatin1String("MoneyMinToBig"), Qt::CaseInsensitive) == 0)
            return MoneyMinToBig(args.value(0).toDouble());
        *known = false;
        return {};
    };
}

Rpt::Report loadTemplate(const ReportJob &job, QString *problem)
{
    Rpt::Report report;
    const Rpt::LoadResult loaded = Rpt::load(templatePath(job.templateName), &report);
    // A failed load still goes on with whatever report results; *problem is written only on
    // failure, so callers test it for emptiness.
    if (!loaded.ok() && problem)
        *problem = loaded.message;
    // a template without the object prints all the same
    for (auto it = job.filledObjects.cbegin(); it != job.filledObjects.cend(); ++it)
        if (Rpt::Object *o = report.findObject(it.key()))
            o->text = Rpt::literalText(it.value());
    // The title falls back to the file's base name: "frGoodSet.fr3" gives "frGoodSet".
    if (report.title.isEmpty())
        report.title = QFileInfo(job.templateName).completeBaseName();
    return report;
}

static Rpt::PreparedReport prepareReport(const Rpt::Report &report, const ReportJob &job)
{
    BoundSources b;
    bindAll(job, &b);
    Rpt::PrepareOptions options;
    options.resolver = programResolver(job.resolver);
    options.chart = job.chart;
    options.pictureDir = templateDir();
    return Rpt::prepare(report, b.sources, options);
}

Rpt::PreparedReport prepare(const ReportJob &job, QString *problem) { return prepareReport(loadTemplate(job, problem), job); }

void preview(const ReportJob &job, QWidget *parent)
{
    QString problem;
    Rpt::Report report = loadTemplate(job, &problem);
    if (!problem.isEmpty())
        ShowMess(problem, MessWarning);
    Rpt::PreparedReport prepared;
    {
        // The busy indicator covers only the preparation and ends before the preview window opens.
        BusyWork busy;
        prepared = prepareReport(report, job);
    }
    Rpt::ReportPreview window(std::move(prepared), parent ? parent : Messages::mainWindow());
    // The reprepare callback captures report and job by reference. This holds because the window
    // runs modally inside this function. New settings are applied to every page, starting from the
    // first page's settings.
    if (!report.pages.isEmpty())
        window.setReprepare(
            [&report, &job](const Rpt::PageSettings &s) {
                for (Rpt::Page &p : report.pages)
                    Rpt::applySettings(s, &p);
                BusyWork busy;
                return prepareReport(report, job);
            },
            Rpt::settingsOf(report.pages.first()));
    execModal(&window);
}

void printList(const ReportJob &job, const DataSet *list, QWidget *parent)
{
    if (!list || !list->isOpen() || list->isEmpty())
        return;
    preview(job, parent);
}

bool design(const ReportJob &job, QWidget *parent)
{
    BoundSources b;
    // b must live through the designer call, because the designer receives b.sources.
    bindAll(job, &b);
    // 预览 in the designer runs the template as it stands, on the window's data
    const auto previewDesign = [&job, parent](const Rpt::Report &report) {
        // Filling works on a copy, so the filled text never enters the report the designer edits.
        Rpt::Report filled = report;
        for (auto it = job.filledObjects.cbegin(); it != job.filledObjects.cend(); ++it)
            if (Rpt::Object *o = filled.findObject(it.key()))
                o->text = Rpt::literalText(it.value());
        Rpt::PreparedReport prepared;
        {
            BusyWork busy;
            prepared = prepareReport(filled, job);
        }
        Rpt::ReportPreview window(std::move(prepared), parent ? parent : Messages::mainWindow());
        execModal(&window);
    };
    return ReportDesigner::design(templatePath(job.templateName), b.sources, previewDesign,
                                  parent ? parent : Messages::mainWindow());
}

QString dateRangeCaption(const QString &fromText, const QString &toText)
{
    return QStringLiteral("统计日期：自 %1 至 %2").arg(fromText, toText);
}

void registerListPrinting()
{
    // Each print or design builds a fresh job from the window's template and query; MemoDate is
    // filled only when the window gives a date caption.
    GridWindow::setReportPrinter([](GridWindow &window, bool designing) {
        ReportJob job;
        job.templateName = window.reportTemplate();
        job.bind(QStringLiteral("frxDM"), window.QryTable());
        const QString dates = window.dateRangeCaption();
        if (!dates.isEmpty())
            job.filledObjects.insert(QStringLiteral("MemoDate"), dates);
        if (designing)
            design(job, &window);
        else
            printList(job, window.QryTable(), &window);
    });
}

} // namespace ReportService
