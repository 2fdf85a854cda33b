/*
 * Turns what a statistics panel holds into one bound statement. It applies the salesperson scope
 * first, then the date range, then each text condition in the panel's order, and finally the
 * config's order-by.
 */
#include "StatisticsQuery.h"

#include "platform/Database.h"

#include <algorithm>

BoundStatement StatisticsFilter::statement(const StatisticsConfig &config) const
{
    const ListCore &core = config.core;
    // The flag picks the form of the base statement: it is set when the scope limits customers, or
    // when any condition with text touches only customer columns. A condition that spans record
    // and customer columns does not set it.
    bool customerCondition = scopeLimitsCustomers(QString::fromLatin1(core.scopeColumn));
    for (const ConditionValue &c : conditions) {
        const QStringList columns = c.column.split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (!Sql::trimmedText(c.text).isEmpty() && std::all_of(columns.begin(), columns.end(), isCustomerColumn))
            customerCondition = true;
    }
    FilterBuilder b(core.baseSql(customerCondition));
    b.addSalespersonScope(QString::fromLatin1(core.scopeColumn));
    b.addDateRange(QString::fromLatin1(core.dateColumn), dates);
    for (const ConditionValue &c : conditions) {
        QStringList columns;
        // Columns are split on commas and trimmed before being passed, so "a, b" becomes two
        // columns.
        for (const QString &col : c.column.split(QLatin1Char(','), Qt::SkipEmptyParts))
            columns.append(col.trimmed());
        b.addText(columns, c.text, c.match);
    }
    return b.statement(QString::fromLatin1(core.orderBy));
}
