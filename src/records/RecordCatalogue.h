#pragma once

#include "app/CommandRegistry.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <span>

class QObject;
class QWidget;
struct DataGridColumn;
struct RecordListConfig;
struct StatisticsConfig;

// The kinds of record the program keeps besides the customers themselves.
enum class RecordKind {
    Customer,
    Contact,
    Activity,
    Quotation,
    Contract,
    SalesBill,
    Visit,
    Complaint,
    CustomerProduct,
    Reminder,
    Goods,
    Employee,
    Call,
};

// How a field is edited and stored.
enum class FieldType { Text, Memo, Date, Number, Flag };

// A number format of the session (the settings of this database) that a
// number field or a column takes.
enum class SessionFormat { None, Quantity, UnitPrice, Money };
// The session's display format; empty for None and before a login.
QString sessionFormat(SessionFormat format);

// A grid column as designed (a stored layout overrides it).
struct RecordColumn
{
    const char *field;
    const char *title;
    int width = 80;
    const char *format = "";
    bool sum = false; // footer: the column's sum
};

// How a form made from the fields shows one: by its type (a line edit, a
// drop-down with a code list, a memo, a date picker, a number box, a check
// box), or in one of the ways below.
enum class FieldWidget {
    ByType,
    ReadOnly,     // filled by the program (the goods' name, type, ...)
    GoodsCode,    // a code box whose button picks goods
    FilePath,     // a path with a button to locate the file and one to open it
    OptionalDate, // a date picker with a check box: unticked is the empty date
    Salesperson,  // a drop-down of the salespeople the operator may choose
    Operator,     // read-only: who entered the record
};

// A field of the edit window: the column, its control and how it is stored.
struct RecordField
{
    const char *column;
    const char *control = ""; // objectName of the edit control
    FieldType type = FieldType::Text;
    int maxLength = 0;            // the column's size; 0: no limit
    bool trimmed = true;          // saved without surrounding blanks
    const char *codeList = "";    // t_code.F_type of the control's drop-down
    bool codeListInOrder = false; // the list as stored, not sorted and distinct
    // --- forms made from the fields
    const char *label = "";
    FieldWidget widget = FieldWidget::ByType;
    const char *listControl = "";               // the control's name in the list edit window, when it differs
    bool wide = false;                          // a row of its own
    SessionFormat format = SessionFormat::None; // how a number shows in its box
};

// The fixed texts of a kind.
struct RecordMessages
{
    const char *noCustomer = "";     // new without a current customer
    const char *nothingToEdit = "";  // edit on an empty list
    const char *deleteQuestion = ""; // "{F_date}" stands for the current row's text of F_date
    // The field an edit window of the detail tab cannot save without, and why.
    const char *requiredField = "";
    const char *requiredMessage = "";
};

// The edit windows of a kind: the fields they bind, and their names.
struct EditFacet
{
    std::span<const RecordField> fields = {};
    const char *caption = ""; // window title before " - 新增"
    // The edit windows of the records linked to customers: the one of the
    // detail tab and the one of the record list (which picks its customer).
    const char *tabWindow = "";   // object name, e.g. "TFrmActivityEdit"
    const char *listWindow = "";  // e.g. "TFrmActivityEdit1"; "" when there is none
    const char *listCaption = ""; // its title before " - 新增"
    const char *listSection = ""; // the title over its record fields
};

// A report template a kind's windows print besides their lists (a list or
// statistics window prints through its core's template): the statement it
// binds as "frxDM" with nothing but a date range applied, and "frxDD".
struct PrintTemplate
{
    const char *name;    // "frXiaoshouOutDept.fr3"
    const char *caption; // the window that prints it
    // "select ... where (1=1) "; "{dueDays}" stands for the whole days from
    // today to t.F_awokeDate, which each backend writes its own way
    QString sql;
    const char *dateColumn = ""; // the column a date range applies to; none when empty
    const char *tail = "";       // after the conditions: "group by ..."
    const char *orderBy = "";    // without "order by"
    // "frxDD": the lines of what "frxDM" lists, under the same range, closed by detailTail.
    QString detailSql;
    const char *detailTail = "";
    const char *detailOrderBy = "";
    // The named objects the window fills: "MemoDate", "Memo34", "Memo1", "Memo2".
    std::span<const char *const> filledObjects = {};
};

// The main window's commands that open a kind's windows; the list command's
// permission also shows the kind's detail tab.
struct KindCommands
{
    CommandCode list;
    CommandCode statistics;
};

// Everything that describes a kind of record: one descriptor per kind, in
// src/records/kinds/<Kind>.cpp, made of its table, its detail tab, and the
// facets its windows are made from.
struct RecordKindInfo
{
    RecordKind kind;
    const char *table;
    const char *key = "F_ID";
    const char *order = "F_ID";
    const char *customerLink = "F_cltID"; // "" when not linked to a customer
    int detailTab = 0;                    // the main window's detail tab 1..9; 0 none
    const char *tabCaption = "";          // page caption, e.g. " 业务活动 "
    const char *listCaption = "";         // entry of the detail list, e.g. "业务活动"
    const char *icon = "";                // its picture there, an icon-theme name
    const char *detailLayout = "";        // grid layout of the detail tab, "detail2" ...
    const char *exportTitle = "";
    bool totalsRow = true; // a footer row ("合计" and the sums) under the grid
    RecordMessages messages = {};
    std::span<const RecordColumn> columns = {};
    std::span<const char *const> emptyDateFields = {};
    // --- the facets
    EditFacet edit = {};
    const RecordListConfig *list = nullptr;       // the list window over all customers
    const StatisticsConfig *statistics = nullptr; // the statistics window
    std::span<const PrintTemplate> print = {};    // templates besides the lists'
    KindCommands commands = {};

    // The action that lists the tab and opens the list window ("Action211"),
    // empty when there is none.
    QString permission() const;
    QString tableName() const { return QString::fromLatin1(table); }
    // "select * from <table> where F_cltID = :F_cltID order by <order>".
    QString linkedSql() const;
    QStringList emptyDates() const;
    QVector<DataGridColumn> gridColumns() const;
    const RecordField *field(const QString &column) const;
    // A message with "{field}" replaced by the field's text.
    static QString fill(const char *pattern, const std::function<QString(const QString &field)> &text);
    // The column's size, 0 when it has none (dates, numbers, memos).
    int maxLength(const QString &column) const;
};

// The columns of a grid as designed: with totals, "合计" under the first
// column and the sums under the columns that have them.
QVector<DataGridColumn> designedGridColumns(std::span<const RecordColumn> columns, bool totals);

namespace RecordCatalogue {
const RecordKindInfo &info(RecordKind kind);
// Every kind's descriptor, in the order of RecordKind.
std::span<const RecordKindInfo *const> all();
// The kind behind the main window's detail tab 1..9; null for another number.
const RecordKindInfo *ofTab(int tab);
constexpr int kDetailTabs = 9;
} // namespace RecordCatalogue
