/*
 * Builds, once and on first use, a table of every report template that the record catalogue's
 * list, statistics and print entries name, and turns an entry into a statement bound with a date
 * range. find() puts the name in the form "name.fr3" and compares it without regard to case.
 * statement() and detailStatement() share build(), which replaces "{dueDays}" with the dialect's
 * day difference, adds the range through FilterBuilder, then appends the tail and the ordering.
 * The table is a function-local static that is never changed, so the references and pointers
 * handed out stay valid for the rest of the run.
 */
#include "TemplateQueries.h"

#include "platform/SqlDialect.h"
#include "records/ListCore.h"
#include "records/RecordListQuery.h"
#include "records/StatisticsQuery.h"

namespace {

// A list or statistics core has no tail and no detail statement, so those members stay empty.
TemplateQuery fromCore(const ListCore &core)
{
    TemplateQuery t;
    t.templateName = QString::fromLatin1(core.reportTemplate);
    t.caption = QString::fromUtf8(core.caption);
    t.sql = core.sql;
    t.dateColumn = QString::fromLatin1(core.dateColumn);
    t.orderBy = QString::fromLatin1(core.orderBy);
    // a window with a date pair prints its range
    if (*core.dateColumn)
        t.filledObjects = QStringList{QStringLiteral("MemoDate")};
    return t;
}

// A print entry carries the full set, including the "frxDD" detail statement and every named
// object it fills.
TemplateQuery fromPrint(const PrintTemplate &p)
{
    TemplateQuery t;
    t.templateName = QString::fromLatin1(p.name);
    t.caption = QString::fromUtf8(p.caption);
    t.sql = p.sql;
    t.dateColumn = QString::fromLatin1(p.dateColumn);
    t.tail = QString::fromLatin1(p.tail);
    t.orderBy = QString::fromLatin1(p.orderBy);
    t.detailSql = p.detailSql;
    t.detailTail = QString::fromLatin1(p.detailTail);
    t.detailOrderBy = QString::fromLatin1(p.detailOrderBy);
    for (const char *o : p.filledObjects)
        t.filledObjects.append(QString::fromLatin1(o));
    return t;
}

// Every kind's templates: those of its list and statistics windows, then
// the others it prints.
QList<TemplateQuery> makeAll()
{
    QList<TemplateQuery> q;
    // Order within each kind: list, statistics, then print entries. A core with an empty report
    // template is skipped, and find() returns the first of any duplicate names.
    for (const RecordKindInfo *k : RecordCatalogue::all()) {
        if (k->list && *k->list->core.reportTemplate)
            q.append(fromCore(k->list->core));
        if (k->statistics && *k->statistics->core.reportTemplate)
            q.append(fromCore(k->statistics->core));
        for (const PrintTemplate &p : k->print)
            q.append(fromPrint(p));
    }
    return q;
}

BoundStatement build(const QString &sql, const QString &dateColumn, const QString &tail, const QString &orderBy,
                     const DateRange &dates, const SqlDialect &dialect)
{
    QString base = sql;
    // The placeholder is replaced before FilterBuilder sees the text, so it never reaches the
    // database.
    base.replace(QLatin1String("{dueDays}"), dialect.dateDiffDays(dialect.now(), QStringLiteral("t.F_awokeDate")));
    FilterBuilder b(base);
    // Without a date column the range is ignored entirely.
    if (!dateColumn.isEmpty())
        b.addDateRange(dateColumn, dates);
    BoundStatement st = b.statement();
    // The tail goes after the builder's conditions, so a "group by" follows the where clause.
    st.sql += tail;
    if (!orderBy.isEmpty())
        st.sql += QStringLiteral("order by ") + orderBy;
    return st;
}
} // namespace

namespace TemplateQueries {
const QList<TemplateQuery> &all()
{
    // Initialised on the first call only.
    static const QList<TemplateQuery> list = makeAll();
    return list;
}

const TemplateQuery *find(const QString &templateName)
{
    // " frGoodSet " becomes "frGoodSet.fr3"; "FRGOODSET.FR3" keeps its suffix and still matches.
    QString name = templateName.trimmed();
    if (!name.endsWith(QLatin1String(".fr3"), Qt::CaseInsensitive))
        name += QLatin1String(".fr3");
    for (const TemplateQuery &q : all())
        if (q.templateName.compare(name, Qt::CaseInsensitive) == 0)
            return &q;
    return nullptr;
}

BoundStatement statement(const TemplateQuery &query, const DateRange &dates, const SqlDialect &dialect)
{
    return build(query.sql, query.dateColumn, query.tail, query.orderBy, dates, dialect);
}

BoundStatement detailStatement(const TemplateQuery &query, const DateRange &dates, const SqlDialect &dialect)
{
    // No detail statement: an empty BoundStatement.
    if (!query.hasDetail())
        return {};
    // The detail reuses the main query's date column, so both statements cover the same range.
    return build(query.detailSql, query.dateColumn, query.detailTail, query.detailOrderBy, dates, dialect);
}

QString defaultClassification() { return QStringLiteral("客户类型"); }

QString statisticsTitle(const QString &classification) { return classification + QStringLiteral("/客户档案统计分析直方图"); }
} // namespace TemplateQueries
