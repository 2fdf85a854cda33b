#pragma once

#include "RecordCatalogue.h"
#include "RecordFilter.h"

#include <QString>
#include <QVector>

#include <span>

struct ColumnFormat
{
    const char *field;
    SessionFormat format;
};

// A condition of the panel as a member names it.
struct ConditionSpec
{
    enum Kind {
        Edit,        // a text box
        CodeList,    // a drop-down of a code list, filled when the window shows
        Salesperson, // a drop-down of the salespeople the operator may choose
        Industry,    // an industry path with the category picker beside it
    };
    Kind kind;
    const char *name; // the control's object name
    const char *label;
    const char *column;
    TextMatch match = TextMatch::Anywhere;
    const char *codeList = ""; // t_code.F_type of a CodeList
};

// Everything that differs between the statistics windows: one constant of
// this type per window.
struct StatisticsConfig
{
    const char *name;    // the window's object name (its class name)
    const char *caption; // window caption
    // "select ... Where (1=1) " with the record joined to its customer
    const char *baseSql;
    // the same read from the customers first, for conditions on the customer
    // (see RecordListConfig); empty: baseSql always
    const char *customerFirstSql = "";
    const char *dateColumn;           // "lx.F_date"
    const char *dateCaption = "日期"; // before "自"
    const char *orderBy = "";
    const char *layout = "";
    const char *exportTitle = "";
    std::span<const RecordColumn> columns = {}; // as designed; sums make the footer
    std::span<const char *const> emptyDateFields = {};
    std::span<const ColumnFormat> formats = {};
    const char *scopeColumn = ""; // the salesperson scope applies to this column
    const char *reportTemplate = ""; // "frLXdetailTj.fr3"
    // the panel's conditions in the order they apply (a member may add more)
    std::span<const ConditionSpec> conditions = {};

    QStringList emptyDates() const;
};

// One condition as the panel holds it: the column, how it matches, the text.
struct ConditionValue
{
    QString column;
    TextMatch match = TextMatch::Anywhere;
    QString text;
};

// What the conditions panel of a statistics window holds.
struct StatisticsFilter
{
    DateRange dates;
    QVector<ConditionValue> conditions; // in the member's order

    BoundStatement statement(const StatisticsConfig &config) const;
};
