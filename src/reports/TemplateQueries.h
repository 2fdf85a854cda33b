#pragma once

#include "records/RecordFilter.h"

#include <QList>
#include <QString>

class SqlDialect;

// The statement each printing window binds as "frxDM" (and, for the sales
// bill, "frxDD"), by the template it prints. Windows keep their own filters;
// this is the statement with nothing but a date range applied, for the report
// tool and for checking that the shipped templates and the windows' columns
// agree. The ten customer reports print the main window's own queries and are
// not listed here.
struct TemplateQuery
{
    QString templateName; // "frActivityMan.fr3"
    QString caption;      // the window that prints it
    // "select ... where (1=1) "; "{dueDays}" stands for the whole days from
    // today to t.F_awokeDate, which each backend writes its own way
    QString sql;
    // The column of the window's date pair ("lx.F_date"); empty when the
    // window has none and a range does not apply.
    QString dateColumn;
    QString tail;    // after the conditions: "group by ..."
    QString orderBy; // without "order by"
    // "frxDD": the lines of the bills that "frxDM" lists, under the same range.
    QString detailSql;
    QString detailTail;
    QString detailOrderBy;
    // The named objects the window fills: "MemoDate", "Memo34", "Memo1", "Memo2".
    QStringList filledObjects;

    bool hasDetail() const { return !detailSql.isEmpty(); }
    bool fills(const QString &object) const { return filledObjects.contains(object, Qt::CaseInsensitive); }
};

namespace TemplateQueries {
// Every template of a list, statistics or bill window.
const QList<TemplateQuery> &all();
// By template name, with or without ".fr3", without regard to case; null
// when the template is not a window's list.
const TemplateQuery *find(const QString &templateName);

// The statement with the ticked bounds of the range on the date column
// (the upper bound takes in the whole of its day); the values are bound.
BoundStatement statement(const TemplateQuery &query, const DateRange &dates, const SqlDialect &dialect);
BoundStatement detailStatement(const TemplateQuery &query, const DateRange &dates, const SqlDialect &dialect);

// The classification the customer statistics print by default, and the
// chart title made of it.
QString defaultClassification();
QString statisticsTitle(const QString &classification);
} // namespace TemplateQueries
