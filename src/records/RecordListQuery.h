#pragma once

#include "ListCore.h"
#include "RecordCatalogue.h"
#include "RecordFilter.h"
#include "platform/CommandBar.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <span>

class DataSet;
class RecordListWindow;

// A search field of a list window: its caption in the search drop-down and
// the column(s) the typed text is looked for in ("a,b": in either).
struct SearchField
{
    const char *caption;
    const char *columns;
    TextMatch match = TextMatch::Anywhere;
};

// A kind of the value list: its caption in the list-type drop-down, the
// column a chosen value must equal, and where the values come from: a code
// list (t_code.F_type), a statement of the window's own whose first column
// is the value, and fixed values offered before either.
struct ValueListKind
{
    const char *caption;
    const char *column;
    const char *codeList = "";
    const char *title = "";     // the value column's title; the caption when empty
    const char *sourceSql = ""; // instead of the code list
    std::span<const char *const> fixedValues = {};

    QString valueTitle() const { return QString::fromUtf8(*title ? title : caption); }
    // The statement of the values after the fixed ones; empty when there is
    // none. The customers' salespeople are those of the operator's scope.
    BoundStatement sourceStatement() const;
};

// The list facet of a kind: the list window over all customers, what it
// reads and shows (its core), how it is searched and what its tool bar holds.
struct RecordListConfig
{
    RecordKind kind;
    ListCore core;
    bool datesTickedAtStart = true;
    // The six customer search fields and value kinds come first.
    bool customerFields = true;
    std::span<const SearchField> searchFields = {};
    std::span<const ValueListKind> valueKinds = {};
    // The delete question, "{field}" taken from the current row.
    const char *deleteQuestion = "真的要删除当前记录吗？";
    const char *nothingToEdit = "此表为空，没有记录需要修改！";
    // Esc and the close button ask before the window closes.
    bool askBeforeExit = false;
    // Grid editing: 新增 and 修改 edit the rows in the grid, kept until
    // 保存 writes them together (or 取消 drops them).
    bool gridEdit = false;
    // The tool bar; empty: the record lists' own (with 保存 and 取消 for
    // grid editing).
    std::span<const ToolRow> tools = {};
    // The subsystem that owns the kind makes the window of its own (the goods
    // master), not RecordListWindow.
    bool ownWindow = false;

    // 新增 (mode 0) and 修改 (mode 1): the kind's list edit window unless a
    // window says otherwise.
    std::function<void(RecordListWindow &list, int mode)> openEditor = {};
    // Grid editing: why the rows cannot be saved (empty when they can), and
    // the row that is about.
    std::function<QString(const DataSet &rows, int *row)> checkRows = {};
    // Grid editing: the values of a new row.
    std::function<void(DataSet &rows)> initNewRow = {};

    const RecordKindInfo &info() const { return RecordCatalogue::info(kind); }
    int searchFieldCount() const;
    SearchField searchField(int index) const;
    QStringList searchCaptions() const;
    int valueKindCount() const;
    ValueListKind valueKind(int index) const;
    QStringList valueKindCaptions() const;
    // The export title, the kind's own when the core has none.
    QString listExportTitle() const;
    // The core's, with the kind's own.
    QStringList emptyDates() const;
};

namespace RecordLists {
// The six search fields and value kinds every list of customer records has.
std::span<const SearchField> customerSearchFields();
std::span<const ValueListKind> customerValueKinds();
} // namespace RecordLists

// What the filter controls of a list window hold.
struct RecordListFilter
{
    DateRange dates;
    int searchField = -1; // -1: none chosen
    QString searchText;
    int valueKind = 0;
    bool valueChosen = false; // false: the row "全部"
    QString value;

    BoundStatement statement(const RecordListConfig &config) const;
};
