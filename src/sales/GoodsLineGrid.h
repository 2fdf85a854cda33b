#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class DataGrid;
class DataSet;

// The editable grid of goods lines that windows keep in a cached DataSet
// (the customer's products, the lines of a sales bill): the 名称 column's
// button (Alt+Down) opens the goods picker, which appends the chosen goods;
// Enter on a typed 编号 looks the goods up; the footer sums what the window's
// columns sum. Attached to the window's own DataGrid.
class GoodsLineGrid : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        int pickerMode = 0;                              // the goods picker's mode (Goods::LineMode)
        QString afterLookup = QStringLiteral("F_price"); // where a looked-up code sends the focus
        bool newLineAfterPrice = false;                  // Enter on 单价 starts the next line
        bool negativeInRed = false;                      // a line of negative quantity in red
        // columns the operator never types: the picker or the look-up fills them
        QStringList lockedFields = {QStringLiteral("F_GDname"), QStringLiteral("F_type"), QStringLiteral("F_spec"),
                                    QStringLiteral("F_unit")};
    };
    // Appends chosen goods to the lines, gives how many.
    using Picker = std::function<int(QWidget *parent, DataSet *lines)>;

    GoodsLineGrid(DataGrid *grid, DataSet *lines, const Options &options, QObject *parent = nullptr);

    DataGrid *grid() const { return m_grid; }
    DataSet *lines() const { return m_lines; }
    // The picker: AddGoodsLines in the options' mode unless another is given.
    void setPicker(Picker picker) { m_picker = std::move(picker); }

    // Editing on: the grid takes typing and shows the 名称 button; off: read-only.
    void setEditable(bool editable);
    bool isEditable() const { return m_editable; }
    // The goods picker; the lines it added.
    int pickGoods();
    // An empty line at the end, the focus on its 编号.
    bool addLine();
    // The current line after a question; false when there is none or the
    // operator said no.
    bool deleteLine(const QString &question);

    enum class Lookup { NoCode, NotFound, Filled, Failed };
    // The line takes name, type, size (规格), unit and price of the goods of
    // its code. An empty or zero quantity becomes 1 (a typed quantity stays),
    // an empty discount 1; the amount follows.
    Lookup lookUp(int row);

private:
    bool enterPressed(int row, int column);
    void focusCell(int row, const QString &field);

    DataGrid *m_grid;
    DataSet *m_lines;
    Options m_options;
    Picker m_picker;
    bool m_editable = false;
};
