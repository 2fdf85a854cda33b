#pragma once

#include "ListCore.h"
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

// The statistics facet of a kind: its window over all customers, what it
// reads and shows (its core) and the conditions of its panel.
struct StatisticsConfig
{
    ListCore core;
    // the panel's conditions in the order they apply (a member may add more)
    QVector<ConditionSpec> conditions;
    std::span<const ColumnFormat> formats = {};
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
