#pragma once

#include "records/RecordEditor.h"
#include "records/RecordFilter.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class DataSet;

// What the goods windows decide without widgets: the list statements, the
// goods codes, what a delete would touch, and the lines the picker appends.
namespace Goods {

// The goods master's list: the category as a prefix of F_type, the text
// anywhere in code, name or remarks; by code.
BoundStatement listStatement(const QString &category, const QString &text);
// The picker's list: the category as a prefix, the text anywhere in code or
// name, without the goods codes in `excluded` (those added in this run).
BoundStatement pickStatement(const QString &category, const QString &text, const QStringList &excluded = {});
// Every goods item by code: the picker's first list when picking one code.
BoundStatement allStatement();

// The next goods code after the highest one, six digits ("000001" first).
// Empty with *error when the digits are used up ("999999" is never wrapped
// round to "000000") or the database failed.
QString nextCode(const QSqlDatabase &db, QString *error);

// How many records refer to a goods code.
struct Usage
{
    int salesLines = 0;
    int customerProducts = 0;
    int quotations = 0;
    int total() const { return salesLines + customerProducts + quotations; }
};
// False (with *error) when the database failed.
bool usage(const QSqlDatabase &db, const QString &code, Usage *usage, QString *error = nullptr);
// The question before a delete; with the records that still use the goods.
QString deleteQuestion(const QString &name, const Usage &usage);

// The targets of the picker's lines.
enum LineMode {
    SalesRecordLines = 1, // the sales lines of the sales record window
    SalesBillLines = 2,   // the lines of the sales bill window
    CustomerProducts = 3, // the products of the customer window
};
// Whether a mode adds lines at all (other numbers only pick).
bool addsLines(int mode);
// Appends and posts one line for the goods row `goods` (column -> value) to
// `lines` as the mode fills it. False (with *error) when the line could not
// be added; nothing is left half made then.
bool appendLine(DataSet *lines, int mode, const QVariantMap &goods, QString *error = nullptr);

} // namespace Goods

// The save of the goods edit window. The caller's list (null when the window
// runs on its own) gives the record to change or copy and shows the saved one.
// A changed goods item keeps its code: bills, quotations and customer products
// refer to it by that code, so a code another goods item has is refused, never
// renumbered. A new one takes the next free code. The save holds the goods
// table's write lock from the check of the code to the commit, so two
// workstations never store one code; should the unique index refuse a code
// all the same, a new item tries the next one.
class GoodsEditor : public RecordEditor
{
public:
    explicit GoodsEditor(DataSet *list = nullptr, QString connection = {});

    DataSet *list() const { return m_list; }
    // The list's current goods item (mode 1 and 2); remembered in mode 1.
    QVariantMap currentFields();
    // A new goods item: empty, the category given, the next code. A code that
    // cannot be given leaves F_code empty and *error says why.
    QVariantMap newFields(const QString &category, QString *error);

protected:
    std::optional<Outcome> check(QVariantMap &fields, const QStringList &answeredNo) override;
    Outcome write(QSqlDatabase &db, QVariantMap &fields, int attempt) override;
    bool retry(const Outcome &failed, int attempt) override;
    bool refresh(qint64 key) override;

private:
    DataSet *m_list;
    QString m_pending; // the code the insert writes
    QString m_clashed; // the code the unique index refused in this save's last attempt
};
