/*
 * Describes how a record list is searched: the customer search fields and value kinds that lists
 * of customer records share, the index lookups that put them ahead of a config's own entries, and
 * the statement that a list's filter controls produce. RecordListFilter::statement first decides
 * whether any condition needs a customer and passes that to the core's base SQL. It then appends
 * the scope, date, search-text and chosen-value conditions through a FilterBuilder.
 */
#include "RecordListQuery.h"

#include "app/SalespersonScope.h"
#include "platform/Database.h"

#include <algorithm>

namespace {
// clang-format off
constexpr SearchField kCustomerSearch[] = {
    {"客户名称", "c.F_name"},    {"客户编号", "c.F_code"},    {"城    市", "c.F_city"},
    {"地    址", "c.F_address"}, {"电    话", "c.F_phone"},   {"主营产品", "c.F_good"},
};
// clang-format on
// clang-format off
constexpr ValueListKind kCustomerValues[] = {
    {"客户类型", "c.F_type", "clttype"},   {"客户来源", "c.F_laiyuan", "laiyuan"},
    {"国    家", "c.F_country", "country"}, {"省    份", "c.F_province", "province"},
    {"客户需求", "c.F_xuqiu", "xuqiu"},    {"业 务 员", "c.F_empName", "empName"},
};
// clang-format on

QStringList splitColumns(const char *columns)
{
    // "a, b," gives [a, b]: empty pieces are skipped and each piece is trimmed.
    QStringList out;
    for (const QString &c : QString::fromLatin1(columns).split(QLatin1Char(','), Qt::SkipEmptyParts))
        out.append(c.trimmed());
    return out;
}
} // namespace

namespace RecordLists {
std::span<const SearchField> customerSearchFields() { return kCustomerSearch; }
std::span<const ValueListKind> customerValueKinds() { return kCustomerValues; }
} // namespace RecordLists

BoundStatement ValueListKind::sourceStatement() const
{
    // A window's own statement wins and carries no parameters. With neither a statement nor a code
    // list, the result has empty SQL.
    if (*sourceSql)
        return {QString::fromUtf8(sourceSql), {}};
    if (!*codeList)
        return {};
    BoundStatement st{QStringLiteral("select distinct F_name from t_code where (F_name <> '') and F_type = :type "),
                      {{QStringLiteral("type"), QString::fromLatin1(codeList)}}};
    // the customers' salespeople: only those whose customers the operator may see
    if (scopeLimitsCustomers(QString::fromLatin1(column))
        && QString::fromLatin1(column).section(QLatin1Char('.'), -1).compare(QLatin1String("F_empName"), Qt::CaseInsensitive)
               == 0)
        st.sql += SalespersonScope::whereFragment(QStringLiteral("F_name"), &st.params);
    // The scope fragment is added only for the salesperson column, matched on the part after the
    // last dot, and it goes before the ordering.
    st.sql += QStringLiteral("order by F_name");
    return st;
}

int RecordListConfig::searchFieldCount() const
{
    // With customerFields set, a config with 2 fields of its own has 8: indices 0–5 are the
    // customer fields, and 6 and 7 map to searchFields[0] and searchFields[1].
    return int(searchFields.size()) + (customerFields ? int(std::size(kCustomerSearch)) : 0);
}

SearchField RecordListConfig::searchField(int index) const
{
    const int common = customerFields ? int(std::size(kCustomerSearch)) : 0;
    // An index out of range, including -1, gives an entry with empty caption and columns.
    if (index < 0 || index >= searchFieldCount())
        return {"", ""};
    return index < common ? kCustomerSearch[index] : searchFields[index - common];
}

QStringList RecordListConfig::searchCaptions() const
{
    QStringList out;
    for (int i = 0; i < searchFieldCount(); ++i)
        out.append(QString::fromUtf8(searchField(i).caption));
    return out;
}

int RecordListConfig::valueKindCount() const
{
    return int(valueKinds.size()) + (customerFields ? int(std::size(kCustomerValues)) : 0);
}

ValueListKind RecordListConfig::valueKind(int index) const
{
    const int common = customerFields ? int(std::size(kCustomerValues)) : 0;
    // Same layout as the search fields: customer kinds first, then the config's own.
    if (index < 0 || index >= valueKindCount())
        return {"", ""};
    return index < common ? kCustomerValues[index] : valueKinds[index - common];
}

QStringList RecordListConfig::valueKindCaptions() const
{
    QStringList out;
    for (int i = 0; i < valueKindCount(); ++i)
        out.append(QString::fromUtf8(valueKind(i).caption));
    return out;
}

QString RecordListConfig::listExportTitle() const
{
    // Uses the core's title when it is non-empty, otherwise the kind's.
    return QString::fromUtf8(*core.exportTitle ? core.exportTitle : info().exportTitle);
}

QStringList RecordListConfig::emptyDates() const
{
    // The kind's fields come first; core fields already present under any letter case are skipped.
    QStringList out = info().emptyDates();
    for (const QString &f : core.emptyDates())
        if (!out.contains(f, Qt::CaseInsensitive))
            out.append(f);
    return out;
}

BoundStatement RecordListFilter::statement(const RecordListConfig &config) const
{
    // a condition on the customer that no record without one can meet
    const ListCore &core = config.core;
    bool customerCondition = scopeLimitsCustomers(QString::fromLatin1(core.scopeColumn));
    // A search field counts only when text was typed and every one of its columns is a customer
    // column. "c.F_name,F_other" could still match a record without a customer through its second
    // column.
    if (searchField >= 0 && searchField < config.searchFieldCount() && !Sql::trimmedText(searchText).isEmpty()) {
        const QStringList columns = splitColumns(config.searchField(searchField).columns);
        customerCondition = customerCondition || std::all_of(columns.begin(), columns.end(), isCustomerColumn);
    }
    if (valueChosen && !Sql::trimmedText(value).isEmpty() && valueKind >= 0 && valueKind < config.valueKindCount())
        customerCondition = customerCondition || isCustomerColumn(QString::fromLatin1(config.valueKind(valueKind).column));
    // The base SQL depends on this decision, so it is settled before any condition is appended.
    // Parameters are then bound in the order scope, dates, search text, value.
    FilterBuilder b(core.baseSql(customerCondition));
    b.addSalespersonScope(QString::fromLatin1(core.scopeColumn));
    if (*core.dateColumn)
        b.addDateRange(QString::fromLatin1(core.dateColumn), dates);
    if (searchField >= 0 && searchField < config.searchFieldCount()) {
        const SearchField f = config.searchField(searchField);
        // Blank text adds nothing here, because addText ignores it.
        b.addText(splitColumns(f.columns), searchText, f.match);
    }
    if (valueChosen && valueKind >= 0 && valueKind < config.valueKindCount()) {
        const ValueListKind k = config.valueKind(valueKind);
        // A chosen value must equal the column exactly, not merely contain it.
        b.addText(QString::fromLatin1(k.column), value, TextMatch::Equal);
    }
    return b.statement(QString::fromLatin1(core.orderBy));
}
