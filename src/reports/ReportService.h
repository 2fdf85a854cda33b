#pragma once

#include "report/ReportEngine.h"

#include <QMap>
#include <QString>

#include <memory>
#include <vector>

class DataSet;
class QWidget;

// One print or design of a template: what a window hands over. Windows call
// only this; the engine, the preview and the designer lie behind it.
struct ReportJob
{
    QString templateName;                                       // "frGoodSet.fr3"
    QMap<QString, const DataSet *> datasets;                    // "frxDM" -> the window's list query
    std::vector<std::shared_ptr<Rpt::DataSource>> extraSources; // made by the caller
    QMap<QString, QString> sourceNames;                         // name -> index in extraSources, as text
    QMap<QString, QString> filledObjects;                       // "MemoDate" -> its text
    Rpt::Resolver resolver;                                     // the window's own variables and functions
    Rpt::ChartPainter chart;

    void bind(const QString &name, const DataSet *ds) { datasets.insert(name, ds); }
    void bind(const QString &name, std::shared_ptr<Rpt::DataSource> source);
};

namespace ReportService {

// The folder of the templates: Qr beside the program.
QString templateDir();
void setTemplateDir(const QString &dir); // tests and the report tool
QString templatePath(const QString &templateName);

// The program's own names every report may use: CompanyName, and (with
// the sales bill) PageMaxRow and MoneyMinToBig.
Rpt::Resolver programResolver(const Rpt::Resolver &window = {});

// What the sales bill window answers: PageMaxRow (lines a bill page holds)
// and MoneyMinToBig (an amount in capitals).
Rpt::Resolver billResolver(int pageMaxRow);

// Loads the template (a missing or foreign one leaves an empty report and
// *problem names the file), fills the named objects, binds the data and
// lays the report out.
Rpt::PreparedReport prepare(const ReportJob &job, QString *problem = nullptr);
Rpt::Report loadTemplate(const ReportJob &job, QString *problem = nullptr);

// The preview of the job; a problem with the template is said first.
void preview(const ReportJob &job, QWidget *parent);
// A list's print: nothing when the list is empty, else the preview.
void printList(const ReportJob &job, const DataSet *list, QWidget *parent);
// The designer on the template, the job's data bound; true when saved.
bool design(const ReportJob &job, QWidget *parent);

// The list and statistics windows print and design their templates through
// this service: "frxDM" is the window's list, "MemoDate" its date range.
void registerListPrinting();

// "统计日期：自 yyyy年MM月dd日 至 yyyy年MM月dd日"
QString dateRangeCaption(const QString &fromText, const QString &toText);

} // namespace ReportService
