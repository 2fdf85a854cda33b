/*
 * Adds goods-line behaviour to a DataGrid that already shows a DataSet of lines: the name column's
 * edit button and the Enter key are hooked here, and a row-colour hook marks returns when asked.
 * m_editable gates every action, and setEditable() also reapplies the locked columns and the name
 * button. A half-typed line is posted, or cancelled when posting fails, before the picker or a new
 * line touches the data set. Enter on a typed code runs lookUp(), which reads t_goods, fills the
 * row and then moves the focus according to the options.
 */
#include "GoodsLineGrid.h"

#include "TDlgGoodXz.h"
#include "app/AppMessages.h"
#include "platform/Database.h"
#include "platform/DataGrid.h"
#include "platform/DataSet.h"
#include "platform/Messages.h"

#include <QApplication>
#include <QPalette>
#include <QSqlError>
#include <QSqlQuery>

#include <cmath>

namespace {
const QString kCode = QStringLiteral("F_GDcode");
const QString kName = QStringLiteral("F_GDname");
const QString kAmount = QStringLiteral("F_amount");
const QString kRate = QStringLiteral("F_rate");
const QString kPrice = QStringLiteral("F_price");

// False for an index outside the grid's columns, so the hooks can pass any column.
bool isField(const DataGrid *g, int column, const QString &field)
{
    return column >= 0 && column < g->columnCount() && g->column(column).fieldName.compare(field, Qt::CaseInsensitive) == 0;
}
} // namespace

// With no parent given, the grid owns this object, so it is destroyed with the grid.
GoodsLineGrid::GoodsLineGrid(DataGrid *grid, DataSet *lines, const Options &options, QObject *parent)
    : QObject(parent ? parent : grid), m_grid(grid), m_lines(lines), m_options(options)
{
    const int mode = options.pickerMode;
    // The mode is captured by value; setPicker() can replace this default later.
    m_picker = [mode](QWidget *p, DataSet *l) { return AddGoodsLines(p, mode, l); };
    // The button acts only on the name column and only while editing.
    connect(grid, &DataGrid::editButtonClicked, this, [this](int, int pos) {
        if (m_editable && isField(m_grid, pos, kName))
            pickGoods();
    });
    // Returning true consumes Enter; returning false lets the grid edit the cell.
    grid->setEnterHook([this](int row, int column) { return enterPressed(row, column); });
    if (options.negativeInRed) {
        grid->setRowColorHook([this](int row) {
            DataGrid::RowColors c;
            // a return: the quantity, as a whole number, below zero
            if (m_lines->fieldIndex(kAmount) >= 0 && std::round(m_lines->value(row, kAmount).toDouble()) < 0) {
                c.text = Qt::red;
                c.background = QApplication::palette().color(QPalette::Button);
            }
            return c;
        });
    }
    // The grid always starts read-only, whatever the options say.
    setEditable(false);
}

void GoodsLineGrid::setEditable(bool editable)
{
    m_editable = editable;
    for (int pos = 0; pos < m_grid->columnCount(); ++pos) {
        DataGridColumn c = m_grid->column(pos);
        bool locked = false;
        // Only the locked fields stay read-only while editing. Every other column's readOnly is
        // reset to false on each call, and the grid-wide flag below handles read-only mode.
        for (const QString &f : m_options.lockedFields)
            locked = locked || c.fieldName.compare(f, Qt::CaseInsensitive) == 0;
        c.readOnly = locked;
        c.alwaysShowEditButton = editable && c.fieldName.compare(kName, Qt::CaseInsensitive) == 0;
        m_grid->setColumn(pos, c);
    }
    m_grid->setReadOnly(!editable);
}

int GoodsLineGrid::pickGoods()
{
    // Read-only mode or no picker: nothing is added.
    if (!m_editable || !m_picker)
        return 0;
    // a line being typed belongs to the lines before the picker adds more
    if (m_lines->isEditing() && !m_lines->post())
        m_lines->cancel();
    // The picker is parented to the grid's top-level window and returns how many lines it
    // appended.
    const int added = m_picker(m_grid->window(), m_lines);
    m_grid->setFocus();
    return added;
}

bool GoodsLineGrid::addLine()
{
    if (!m_editable)
        return false;
    if (m_lines->isEditing() && !m_lines->post())
        m_lines->cancel();
    // When the append fails, the focus is not moved.
    if (!m_lines->append())
        return false;
    focusCell(m_lines->currentRow(), kCode);
    return true;
}

bool GoodsLineGrid::deleteLine(const QString &question)
{
    if (!m_editable || m_lines->isEmpty() || m_lines->currentRow() < 0)
        return false;
    // A ShowMess answer of 2 counts as no. An empty question deletes without asking.
    if (!question.isEmpty() && ShowMess(question, MessDestructive) == 2)
        return false;
    return m_lines->deleteCurrent();
}

GoodsLineGrid::Lookup GoodsLineGrid::lookUp(int row)
{
    // A row out of range is treated like a line without a code.
    if (row < 0 || row >= m_lines->recordCount())
        return Lookup::NoCode;
    // Posting the row being edited makes its typed code readable through value().
    if (m_lines->isEditing() && m_lines->currentRow() == row)
        m_lines->post();
    const QString code = m_lines->value(row, kCode).toString().trimmed();
    if (code.isEmpty())
        return Lookup::NoCode;
    QSqlQuery q(m_lines->database());
    q.setForwardOnly(true);
    if (!Sql::exec(q, QStringLiteral("select F_code,f_name,f_type,f_spec,f_unit,f_price from t_goods where f_code = :code"),
                   {{QStringLiteral("code"), code}})) {
        qWarning("goods lookup failed: %s", qPrintable(q.lastError().text()));
        return Lookup::Failed;
    }
    if (!q.next())
        return Lookup::NotFound;
    // Pairs of a line column and a t_goods column. Line columns that the data set lacks are
    // skipped.
    static const char *fields[][2] = {{"F_GDname", "f_name"}, {"F_type", "f_type"}, {"F_spec", "f_spec"}, {"F_unit", "f_unit"}};
    for (const auto &f : fields) {
        const int i = m_lines->fieldIndex(QString::fromLatin1(f[0]));
        if (i >= 0)
            m_lines->setValue(row, i, q.value(QString::fromLatin1(f[1])));
    }
    // a new goods line counts one; a quantity already typed is the operator's
    const int amount = m_lines->fieldIndex(kAmount);
    if (amount >= 0 && m_lines->value(row, amount).toDouble() == 0)
        m_lines->setValue(row, amount, 1);
    const int rate = m_lines->fieldIndex(kRate);
    // The emptiness test is on the text, so a typed 0 discount is kept as 0.
    if (rate >= 0 && m_lines->value(row, rate).toString().trimmed().isEmpty())
        m_lines->setValue(row, rate, 1);
    // the price last: the amount follows it
    m_lines->setValue(row, m_lines->fieldIndex(kPrice), q.value(QStringLiteral("f_price")));
    // Posting ends the row's edit so the filled values are stored in the cached set.
    m_lines->post();
    return Lookup::Filled;
}

bool GoodsLineGrid::enterPressed(int row, int column)
{
    if (!m_editable || row < 0 || row >= m_lines->recordCount())
        return false;
    if (isField(m_grid, column, kCode)) {
        if (m_lines->value(row, kCode).toString().trimmed().isEmpty())
            return false; // nothing to look up: Enter edits the cell
        switch (lookUp(row)) {
        case Lookup::Failed:
            // A database error: a message is shown and Enter is consumed.
            ShowMess(Msg::OperationFailed(), MessError);
            return true;
        case Lookup::NotFound:
            ShowMess(QStringLiteral("商品\"") + m_lines->value(row, kCode).toString().trimmed()
                         + QStringLiteral("\"不存在，请检查输入？"),
                     MessInfo);
            // An unknown code: the focus goes back to the code cell for retyping.
            focusCell(row, kCode);
            return true;
        case Lookup::Filled:
            // The focus goes to the field named by afterLookup, which defaults to F_price.
            focusCell(row, m_options.afterLookup);
            return true;
        case Lookup::NoCode:
            // The code was empty after the post and trim, or the row is gone: Enter behaves
            // normally.
            return false;
        }
    }
    if (m_options.newLineAfterPrice && isField(m_grid, column, kPrice)) {
        if (m_lines->isEditing())
            m_lines->post();
        // A zero or empty quantity blocks the next line, and Enter is consumed.
        if (m_lines->value(row, kAmount).toDouble() == 0) {
            ShowMess(QStringLiteral("对不起，货品数量不能为零！"), MessInfo);
            return true;
        }
        // Enter is consumed whether or not the new line could be appended.
        addLine();
        return true;
    }
    return false;
}

void GoodsLineGrid::focusCell(int row, const QString &field)
{
    // A field the grid does not show sends the focus to the first column.
    int pos = m_grid->columnOfField(field);
    if (pos < 0)
        pos = 0;
    m_grid->setFocus();
    m_grid->setCurrentIndex(m_grid->model()->index(row, pos));
}
