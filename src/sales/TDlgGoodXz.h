#pragma once

#include "GoodsMaster.h"

#include <QDialog>
#include <QStringList>

class DataGrid;
class DataSet;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;

// The goods picker ("货品选择") and the two ways other windows use it.
//
// PickGoodsCode: one goods code for a code box.
//     const QString code = PickGoodsCode(this, ui->edtGDcode->text());
// gives the code of the goods the operator chose, or `initial` unchanged when
// the picker was closed without choosing or the list was empty.
//
// AddGoodsLines: goods appended as lines to a list the caller is editing,
// one after another until the operator closes the picker.
//     AddGoodsLines(this, Goods::SalesBillLines, billLines);
// Each choice appends and posts one line to `lines` (a DataSet with cached
// updates that the caller saves itself): F_GDcode, F_GDname, F_type, F_spec,
// F_unit and F_price from the goods; in modes 1 and 2 also F_rate = 1,
// F_amount = 1 and F_totalPrice = the price (mode 2 and 3 round the price to
// four decimals). Fields the target lacks are left out. Goods added in this
// run leave the picker's list; what the target held before stays offered.
// The goods added are remembered by this picker alone: pickers on other
// workstations, and later runs, are not affected. Gives the number of lines
// added. A mode that adds no lines (not 1, 2 or 3) only lets the operator
// choose, and gives 0.
QString PickGoodsCode(QWidget *parent, const QString &initial);
int AddGoodsLines(QWidget *parent, int mode, DataSet *lines);

class TDlgGoodXz : public QDialog
{
    Q_OBJECT
public:
    explicit TDlgGoodXz(QWidget *parent = nullptr);
    ~TDlgGoodXz() override;

    // The two uses: each prepares the dialog, shows it modally and answers.
    QString pickCode(const QString &initial);
    int addLines(int mode, DataSet *lines);

    DataSet *QryTable() const { return m_table; }
    DataGrid *grid() const { return m_grid; }
    // The goods codes added in this run.
    QStringList addedCodes() const { return m_added; }

public slots:
    void BitBtn1Click(); // 确定, a double-click, Enter on the list
    void BitBtn3Click(); // 查询
    void BitBtn4Click(); // 新增商品
    void N1Click();
    void N2Click();

private:
    void openList(const BoundStatement &statement, int row);
    // The filtered list of the filters last asked for, without the goods
    // added in this run; `row` becomes the current one.
    void runQuery(int row);

    DataSet *m_table;
    DataGrid *m_grid;
    QComboBox *m_category;
    QLineEdit *m_search;
    QMenu *m_menu;
    int m_mode = 0;
    DataSet *m_lines = nullptr;
    int m_addedCount = 0;
    QStringList m_added;
    QString m_lastCategory;
    QString m_lastText;
    bool m_filtered = false; // the list is the filtered one, not all goods
};
