#pragma once

#include "RecordCatalogue.h"
#include "platform/CommandBar.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <span>

// The commands of the list windows' tool bars (ToolRow::command); a window
// numbers commands of its own from CmdOwn on.
enum ListCommand : int {
    CmdFirst = 1,
    CmdPrior,
    CmdNext,
    CmdLast, // navigation
    CmdPrint,
    CmdDesign,
    CmdExport, // output
    CmdNew,
    CmdEdit,
    CmdDelete,
    CmdCopy,
    CmdFind,
    CmdQuery,
    CmdSave,
    CmdCancel,
    CmdExit,
    CmdNavigation = 99, // stands for the four navigation rows
    CmdOwn = 100,
};
// The states a list window enables its commands in (ToolRow::states).
enum ListState : int { Browsing = 1, Editing = 2 };

namespace ListTools {
// 首项, 前项, 后项, 末项 (Home, PgUp, PgDn, End): what a CmdNavigation row
// stands for.
std::span<const ToolRow> navigation();
} // namespace ListTools

// What a window listing a kind's records over every customer reads and shows:
// its statement, date pair, order, columns, salesperson scope, grid layout,
// export title and template. A kind's list window and its statistics window
// each have one; they share the statements and the columns the kind's
// descriptor makes once.
struct ListCore
{
    const char *name = "";    // the window's object name (its class name)
    const char *caption = ""; // window caption
    // "select ... where (1=1) " with the joins the columns need
    QString sql;
    // The same rows read from the customers first, for when a condition on
    // the customer ("c.") leaves out records without one: a name search then
    // need not visit every record of the date range. Empty: sql always.
    QString customerFirstSql;
    // The column of the date pair ("lx.F_date"); no date pair when empty.
    const char *dateColumn = "";
    const char *dateCaption = "日期：自";
    const char *orderBy = "";
    QVector<RecordColumn> columns;                     // as designed; sums make the footer
    std::span<const char *const> emptyDateFields = {}; // shown blank when empty
    const char *scopeColumn = "";                      // the salesperson scope applies to this column
    const char *layout = "";                           // the grid layout it loads
    const char *saveLayout = "";                       // and saves; empty: the one it loads
    const char *exportTitle = "";
    const char *reportTemplate = ""; // "frActivityMan.fr3"; empty: the grid prints as it shows

    // The statement to start from: read from the customers first when a
    // condition on the customer is there and the list has that form.
    QString baseSql(bool customerCondition) const;
    QString layoutToSave() const;
    // The fields shown blank when empty, with the date pair's column.
    QStringList emptyDates() const;
};
