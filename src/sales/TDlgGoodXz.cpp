/*
 * Goods picker dialog with two uses. PickGoodsCode runs pickCode, which shows every goods item,
 * puts the row on the caller's code and returns the code of the current row when the dialog is
 * accepted. AddGoodsLines runs addLines. It opens the filtered list, and each confirm (button,
 * double-click, Enter) passes the current goods row to Goods::appendLine for the caller's DataSet,
 * notes the code in m_added and queries again so that item drops out. m_mode and m_lines decide
 * which of the two BitBtn1Click does, and each use resets them before showing. m_lastCategory and
 * m_lastText keep the filters last asked for, so every re-query uses them rather than whatever the
 * boxes hold now.
 */
#include "TDlgGoodXz.h"

#include "TfrmGoodEdit.h"
#include "app/TdmData.h"
#include "platform/ComboRefill.h"
#include "platform/DataGrid.h"
#include "platform/DataSet.h"
#include "platform/Messages.h"
#include "platform/Modal.h"
#include "platform/Outcome.h"
#include "platform/ToolIcons.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// One layout name for loading in both uses and for saving in N2Click, so a saved column setup
// applies to both uses.
const QString kLayout = QStringLiteral("dlggoodxz");

// clang-format off
constexpr RecordColumn kPickColumns[] = {
    {"F_code", "编号", 110}, {"F_name", "名称", 160}, {"F_type", "类型", 90},  {"F_spec", "规格", 90},
    {"F_unit", "单位", 60},  {"F_price", "单价", 90, ",0.00##"}, {"F_memo1", "备注", 160},
};
// clang-format on
} // namespace

// A new dialog per call, so filters and added codes never carry over from one call to the next.
QString PickGoodsCode(QWidget *parent, const QString &initial)
{
    TDlgGoodXz dialog(parent);
    return dialog.pickCode(initial);
}

// Also a new dialog per call, so m_added starts empty and only this run's goods leave the list.
int AddGoodsLines(QWidget *parent, int mode, DataSet *lines)
{
    TDlgGoodXz dialog(parent);
    return dialog.addLines(mode, lines);
}

TDlgGoodXz::TDlgGoodXz(QWidget *parent) : QDialog(parent), m_table(new DataSet(this))
{
    setObjectName(QStringLiteral("TDlgGoodXz"));
    setWindowTitle(QStringLiteral("货品选择"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setSizeGripEnabled(true);
    resize(820, 500);
    // Only the caller's DataSet takes new lines; this list is never written.
    m_table->setObjectName(QStringLiteral("QryTable"));
    m_table->setReadOnly(true);

    auto *categoryLabel = new QLabel(QStringLiteral("按类别过滤："), this);
    m_category = new QComboBox(this);
    m_category->setObjectName(QStringLiteral("cbbGDtype"));
    m_category->setEditable(true);
    // The operator may type a category that is not listed; NoInsert keeps it out of the items, but
    // currentText still hands it to BitBtn3Click.
    m_category->setInsertPolicy(QComboBox::NoInsert);
    m_category->setMinimumWidth(140);
    // the categories are read when the box is entered
    ComboRefill::onEntry(m_category, [this] {
        // Without dmData the category list stays as it was.
        if (dmData)
            reportOutcome(dmData->FillCodeList(QStringLiteral("gdtype"), m_category), this);
    });
    categoryLabel->setBuddy(m_category);
    auto *searchLabel = new QLabel(QStringLiteral("请输入商品的编号、名称或产地："), this);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("edtQryCode"));
    m_search->setClearButtonEnabled(true);
    m_search->setMinimumWidth(160);
    searchLabel->setBuddy(m_search);
    auto *query = new QPushButton(ToolIcons::query(), QStringLiteral("查询"), this);
    query->setObjectName(QStringLiteral("BitBtn3"));
    // No button here is auto-default, so Enter in the search box only runs returnPressed (a query)
    // and does not also press a dialog button.
    query->setAutoDefault(false);
    auto *top = new QHBoxLayout;
    top->setSpacing(4);
    top->addWidget(categoryLabel);
    top->addWidget(m_category);
    top->addSpacing(10);
    top->addWidget(searchLabel);
    top->addWidget(m_search, 1);
    top->addWidget(query);

    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGridEh1"));
    m_grid->setDataSet(m_table);
    m_grid->setColumns(designedGridColumns(kPickColumns, false));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setReadOnly(true);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The row and column arguments are ignored; BitBtn1Click works on m_table's current row.
    m_grid->setEnterHook([this](int, int) {
        BitBtn1Click();
        return true;
    });
    connect(m_grid, &QAbstractItemView::doubleClicked, this, &TDlgGoodXz::BitBtn1Click);

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("PopupMenu1"));
    QAction *n1 = m_menu->addAction(QStringLiteral("显示字段列表"));
    n1->setObjectName(QStringLiteral("N1"));
    QAction *n2 = m_menu->addAction(QStringLiteral("保存当前网格设置"));
    n2->setObjectName(QStringLiteral("N2"));
    connect(n1, &QAction::triggered, this, &TDlgGoodXz::N1Click);
    connect(n2, &QAction::triggered, this, &TDlgGoodXz::N2Click);
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_menu->popup(m_grid->viewport()->mapToGlobal(pos)); });

    auto *add = new QPushButton(ToolIcons::named(QStringLiteral("document-new")), QStringLiteral("新增商品"), this);
    add->setObjectName(QStringLiteral("BitBtn4"));
    add->setAutoDefault(false);
    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("BitBtn1"));
    ok->setAutoDefault(false);
    auto *close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("BitBtn2"));
    close->setAutoDefault(false);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(add);
    bottom->addStretch(1);
    bottom->addWidget(ok);
    bottom->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);
    layout->addLayout(bottom);

    connect(query, &QPushButton::clicked, this, &TDlgGoodXz::BitBtn3Click);
    connect(m_search, &QLineEdit::returnPressed, this, &TDlgGoodXz::BitBtn3Click);
    connect(ok, &QPushButton::clicked, this, &TDlgGoodXz::BitBtn1Click);
    // Closing rejects: pickCode then returns `initial`, and addLines still returns the lines
    // already added.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(add, &QPushButton::clicked, this, &TDlgGoodXz::BitBtn4Click);
    setTabOrder(m_category, m_search);
    setTabOrder(m_search, query);
    setTabOrder(query, m_grid);
    setTabOrder(m_grid, ok);
    setTabOrder(ok, close);
    setTabOrder(close, add);
}

TDlgGoodXz::~TDlgGoodXz() = default;

// ------------------------------------------------------------------ uses

QString TDlgGoodXz::pickCode(const QString &initial)
{
    m_mode = 0;
    m_lines = nullptr;
    if (dmData)
        reportOutcome(dmData->LoadGridLayout(m_grid, kLayout), this);
    // The unfiltered list; m_filtered is not set here, so BitBtn4Click reopens all goods until a
    // query has been run.
    openList(Goods::allStatement(), 0);
    // the goods of the code box to begin with
    if (!initial.trimmed().isEmpty())
        m_table->locate(QStringLiteral("F_code"), initial.trimmed(), Qt::CaseInsensitive);
    m_grid->setFocus();
    // The answer comes from the current row at closing time. A list that failed to open or is
    // empty gives back `initial` even when accepted.
    if (execModal(this) == QDialog::Accepted && m_table->isOpen() && !m_table->isEmpty())
        return m_table->text(QStringLiteral("F_code"));
    return initial;
}

int TDlgGoodXz::addLines(int mode, DataSet *lines)
{
    m_mode = mode;
    m_lines = lines;
    // Per-run state is reset so that counts and exclusions start fresh for this target.
    m_added.clear();
    m_addedCount = 0;
    if (dmData)
        reportOutcome(dmData->LoadGridLayout(m_grid, kLayout), this);
    // With both filters empty, the first list is the unfiltered pick statement, minus nothing yet
    // added.
    m_lastCategory.clear();
    m_lastText.clear();
    runQuery(0);
    m_grid->setFocus();
    // The dialog's result is ignored: lines are appended as they are chosen, so closing never
    // undoes them.
    execModal(this);
    return m_addedCount;
}

// ------------------------------------------------------------------ list

void TDlgGoodXz::openList(const BoundStatement &statement, int row)
{
    if (dmData)
        reportOutcome(dmData->OpenQuery(statement.sql, m_table, statement.params), this);
    // The row is clamped into range. For example, if row 2 of 5 is added, the new list has 4 rows
    // and row 2 is now the item that came after it. If the last row (4) is added, row 4 clamps to
    // 3.
    if (m_table->isOpen() && !m_table->isEmpty())
        m_table->setCurrentRow(qBound(0, row, m_table->recordCount() - 1));
}

void TDlgGoodXz::runQuery(int row)
{
    m_filtered = true;
    openList(Goods::pickStatement(m_lastCategory, m_lastText, m_added), row);
}

void TDlgGoodXz::BitBtn3Click()
{
    // The filters are captured only here. Later re-queries after an add or a new goods item reuse
    // them even if the boxes have been edited since.
    m_lastCategory = m_category->currentText();
    m_lastText = m_search->text();
    runQuery(0);
}

void TDlgGoodXz::BitBtn1Click()
{
    // In pickCode (no lines) or in a mode that Goods::addsLines refuses, confirming simply
    // accepts.
    if (!m_lines || !Goods::addsLines(m_mode)) {
        accept();
        return;
    }
    // With nothing to add, the dialog stays open.
    if (!m_table->isOpen() || m_table->isEmpty())
        return;
    QString error;
    // On failure the list is not re-queried, the count stays the same and the dialog stays open.
    if (!Goods::appendLine(m_lines, m_mode, m_table->currentRecord(), &error)) {
        qWarning("goods line not added: %s", qPrintable(error));
        ShowMess(QStringLiteral("货品未能添加：%1").arg(error), MessError);
        return;
    }
    ++m_addedCount;
    // The check ignores case, so each code appears once in m_added. An empty code is not added, so
    // that item stays offered.
    const QString code = m_table->text(QStringLiteral("F_code")).trimmed();
    if (!code.isEmpty() && !m_added.contains(code, Qt::CaseInsensitive))
        m_added.append(code);
    // the goods item leaves the list; the one after it is current
    runQuery(m_table->currentRow());
}

void TDlgGoodXz::BitBtn4Click()
{
    // The key read after ShowRecord is taken as a newly saved goods item only when it is positive.
    TfrmGoodEdit window(nullptr, this);
    window.setStartCategory(m_category->currentText().trimmed());
    window.ShowRecord(0);
    const qint64 saved = window.editor().savedKey();
    const int row = m_table->currentRow();
    // Reopens whichever list was shown: the filtered one with the last filters, or all goods after
    // pickCode.
    if (m_filtered)
        runQuery(row);
    else
        openList(Goods::allStatement(), row);
    // the goods item just entered, ready to be chosen
    if (saved > 0) {
        // A new item that the current filters exclude is not found. The current row then stays at
        // the clamped old row.
        const int at = m_table->rowOfKey(saved);
        if (at >= 0)
            m_table->setCurrentRow(at);
    }
    m_grid->setFocus();
}

void TDlgGoodXz::N1Click()
{
    if (dmData)
        dmData->ChooseGridColumns(m_grid);
}

void TDlgGoodXz::N2Click()
{
    // Only an answer of 1 saves the layout.
    if (ShowMess(QStringLiteral("真的要保存当前网格设置吗？"), MessQuestion) != 1)
        return;
    if (dmData)
        reportOutcome(dmData->SaveGridLayout(m_grid, kLayout), this);
}
