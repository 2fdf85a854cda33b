#pragma once

#include "platform/Database.h"
#include "records/RecordFilter.h"
#include "report/PreparedReport.h"

#include <QDate>
#include <QString>
#include <QStringList>

class QTextStream;

// The report tool beside the program: any shipped template printed into a
// file, on the database that Config.ini names, without a window.
//   Qelreport TEMPLATE OUT.(pdf|png|csv|html|txt|...) [--customer CODE]
//             [--from yyyy-MM-dd] [--to yyyy-MM-dd] [--date yyyy-MM-dd]
namespace ReportTool {

struct Options
{
    QString templateName; // "frGoodSet.fr3"
    QString output;
    QString customerCode; // the customer reports' current customer
    DateRange dates;      // lists and statistics
    QDate billDate;       // the sales bills: the bills of this day
};

QString usage();
// Reads the arguments (without the program's name); false and *error for a
// wrong command line. *help when help was asked for.
bool parse(const QStringList &args, Options *options, bool *help, QString *error);

// Every template the program ships.
QStringList shippedTemplates();

// Lays the report out on the open default connection; false and *error
// (for the operator) when it cannot be made. Warnings of the layout are
// in the report's warnings.
bool prepare(const Options &options, Rpt::PreparedReport *report, QString *error);
// prepare(), then the file (written whole or not at all); *written names
// the files, *warnings what the layout could not do. A place where the file
// cannot be written is found before anything is laid out.
bool make(const Options &options, QStringList *written, QString *error, QStringList *warnings = nullptr);

// The whole tool after its command line: opens the database of `settings`
// (the [DBconn] of the Config.ini at `configPath`), reads the company name
// and, from the Config.ini, the bill's rows per page, and makes the file.
// Exit code 0, or 1 with the reason on `err`: a Config.ini that is there but
// cannot be read, an output that cannot be written (said before the report
// is laid out), a template that cannot be used, no data.
int run(const Options &options, const DbSettings &settings, const QString &configPath, QTextStream &out, QTextStream &err);

} // namespace ReportTool
