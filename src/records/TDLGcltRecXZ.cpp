/*
 * Builds the customer picker dialog, with a row of filter boxes on top, a value-list panel beside
 * the result grid, and OK and close buttons below. A CustomerPickFilter is rebuilt from the
 * controls and the grid's query is reopened through dmData whenever the operator types in a box
 * (once isPrepared() holds), clicks a value, presses the find button or F8, or asks for another
 * kind of value. FormShow must run first: it loads the layout, puts the panel back on its first
 * kind and fills it, and that fill also runs the first query. PickCustomer shows the dialog
 * modally and returns the current row of the query only when the dialog was accepted and a row is
 * current. field() then reads one column of that row by a case-insensitive name.
 */
#include "TDLGcltRecXZ.h"

#include "RecordCatalogue.h"
#include "ValueListPanel.h"
#include "app/TdmData.h"
#include "platform/DataGrid.h"
#include "platform/DataSet.h"
#include "platform/Modal.h"
#include "platform/Outcome.h"
#include "platform/ToolIcons.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

namespace {
// These widths are shared by the code column and by the phone and fax columns; the columns in
// kColumns that have no third value give no width here.
constexpr int kCode = 110;
constexpr int kPhone = 110;
// clang-format off
constexpr RecordColumn kColumns[] = {
    {"F_code", "客户编号", kCode},   {"F_name", "客户名称", 180},  {"F_type", "客户类型"},     {"F_hangye", "行业类别", 140},
    {"F_laiyuan", "客户来源"},       {"F_country", "国家"},        {"F_province", "省份"},     {"F_city", "城市"},
    {"F_address", "地址", 180},      {"F_postcode", "邮编"},       {"F_phone", "电话", kPhone}, {"F_fax", "传真", kPhone},
    {"F_homepage", "网址", 140},     {"F_email", "电子信箱", 150}, {"F_good", "主营产品", 140}, {"F_xuqiu", "客户需求", 120},
    {"F_mem", "备注信息", 160},      {"F_empName", "业务员"},
};
// clang-format on

QLineEdit *filterBox(QWidget *parent, const char *name, const QString &caption, QHBoxLayout *row)
{
    // The label is made the box's buddy so that its &-mnemonic (&B, &N, &D) moves focus into the
    // box. The box gets stretch 1, so the three boxes share the spare width of the row.
    auto *label = new QLabel(caption, parent);
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setClearButtonEnabled(true);
    box->setMinimumWidth(110);
    label->setBuddy(box);
    row->addWidget(label);
    row->addWidget(box, 1);
    row->addSpacing(6);
    return box;
}
} // namespace

BoundStatement CustomerPickFilter::statement() const
{
    // The "(1=1)" lets every later condition be appended the same way, whichever ones are added.
    FilterBuilder b(QStringLiteral("select * from t_client c where (1=1) "));
    // an operator who may see only some salespeople's customers picks only theirs
    b.addSalespersonScope(QStringLiteral("c.F_empName"));
    b.addText(QStringLiteral("c.F_name"), name, TextMatch::Anywhere);
    b.addText(QStringLiteral("c.F_code"), code, TextMatch::Anywhere);
    b.addText(QStringLiteral("c.F_address"), address, TextMatch::Anywhere);
    const std::span<const ValueListKind> kinds = RecordLists::customerValueKinds();
    // valueKind is the panel's 1-based listType minus 1. The range check therefore skips the value
    // condition instead of indexing past the span. For example, listType 3 gives valueKind 2, and
    // the third kind's column is compared for equality with the chosen value. While "全部" is
    // chosen, no value condition is added at all.
    if (valueChosen && valueKind >= 0 && valueKind < int(kinds.size()))
        b.addText(QString::fromLatin1(kinds[valueKind].column), value, TextMatch::Equal);
    // The customers come back ordered by c.F_code.
    return b.statement(QStringLiteral("c.F_code"));
}

TDLGcltRecXZ::TDLGcltRecXZ(QWidget *parent) : GridWindow(1, parent)
{
    setObjectName(QStringLiteral("TDLGcltRecXZ"));
    setWindowTitle(QStringLiteral("客户档案记录选择"));
    setLayoutNames(QStringLiteral("dlgcltrecxz"), {});
    setTitleSort(TitleSort::EveryColumn);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    // The picker is driven by its own filter row and buttons, so the inherited toolbar is hidden.
    toolBar()->hide();
    resize(900, 560);

    grid()->setColumns(designedGridColumns(kColumns, false));
    // Single selection matches PickCustomer, which returns only the current row.
    grid()->setSelectionMode(QAbstractItemView::SingleSelection);

    auto *filters = new QWidget(this);
    filters->setObjectName(QStringLiteral("Panel1"));
    auto *row = new QHBoxLayout(filters);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    m_code = filterBox(filters, "edtCode", QStringLiteral("档案编号(&B)："), row);
    m_name = filterBox(filters, "edtName", QStringLiteral("姓    名(&N)："), row);
    m_address = filterBox(filters, "edtJTaddress", QStringLiteral("住    址(&D)："), row);
    m_find = new QPushButton(ToolIcons::query(), QStringLiteral("查询(F8)"), filters);
    m_find->setObjectName(QStringLiteral("sbFind"));
    // Auto-default is turned off here and on BitBtn1 and BitBtn2, so Enter typed in a filter box
    // does not click a button. Enter on the grid is handled by the enter hook instead.
    m_find->setAutoDefault(false);
    m_togglePanel = new QToolButton(filters);
    m_togglePanel->setObjectName(QStringLiteral("SpeedButton4"));
    m_togglePanel->setCheckable(true);
    // The toggle starts checked with a left arrow, which matches the panel being visible. The
    // clicked handler keeps the arrow and the tooltip in step with the panel.
    m_togglePanel->setChecked(true);
    m_togglePanel->setArrowType(Qt::LeftArrow);
    m_togglePanel->setToolTip(QStringLiteral("隐藏值列表"));
    row->addWidget(m_find);
    row->addWidget(m_togglePanel);

    // ValueListPanel takes its kinds as an owned QVector, so the span is copied into one here.
    QVector<ValueListKind> kinds;
    for (const ValueListKind &k : RecordLists::customerValueKinds())
        kinds.append(k);
    m_panel = new ValueListPanel(kinds, this);

    auto *middle = new QHBoxLayout;
    middle->setSpacing(4);
    middle->addWidget(m_panel);
    middle->addWidget(grid(), 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_ok = new QPushButton(QStringLiteral("确定"), this);
    m_ok->setObjectName(QStringLiteral("BitBtn1"));
    m_ok->setAutoDefault(false);
    m_close = new QPushButton(QStringLiteral("关闭"), this);
    m_close->setObjectName(QStringLiteral("BitBtn2"));
    m_close->setAutoDefault(false);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_close);

    body()->addWidget(filters);
    body()->addLayout(middle, 1);
    body()->addLayout(buttons);

    // Every edit requeries at once, but only when isPrepared() holds. Text changes made before
    // that point run no query.
    for (QLineEdit *box : {m_code, m_name, m_address})
        connect(box, &QLineEdit::textChanged, this, [this] {
            if (isPrepared())
                RefreshList();
        });
    connect(m_find, &QPushButton::clicked, this, &TDLGcltRecXZ::RefreshList);
    // The action is added to the dialog with WindowShortcut context, so F8 works whichever child
    // control has focus.
    auto *f8 = new QAction(this);
    f8->setShortcut(QKeySequence(Qt::Key_F8));
    f8->setShortcutContext(Qt::WindowShortcut);
    connect(f8, &QAction::triggered, this, &TDLGcltRecXZ::RefreshList);
    addAction(f8);
    connect(m_togglePanel, &QToolButton::clicked, this, [this] {
        const bool show = m_togglePanel->isChecked();
        m_panel->setVisible(show);
        m_togglePanel->setArrowType(show ? Qt::LeftArrow : Qt::RightArrow);
        m_togglePanel->setToolTip(show ? QStringLiteral("隐藏值列表") : QStringLiteral("显示值列表"));
    });
    connect(m_panel, &ValueListPanel::valueClicked, this, [this] {
        if (isPrepared())
            RefreshList();
    });
    // When the drop-down or 刷新列表 asks for a kind, FillListPanel both refills the panel and
    // requeries. The requery is needed because the fill puts "全部" back without a valueClicked.
    connect(m_panel, &ValueListPanel::fillRequested, this, &TDLGcltRecXZ::FillListPanel);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    // A double-click, like Enter, accepts the dialog; PickCustomer then reads the current row.
    connect(grid(), &QAbstractItemView::doubleClicked, this, &QDialog::accept);
    // Enter on a customer takes it
    grid()->setEnterHook([this](int, int) {
        accept();
        return true;
    });
    // Tab moves from code to name to address.
    setTabOrder(m_code, m_name);
    setTabOrder(m_name, m_address);
}

TDLGcltRecXZ::~TDLGcltRecXZ() = default;

CustomerPickFilter TDLGcltRecXZ::filter() const
{
    CustomerPickFilter f;
    f.code = m_code->text();
    f.name = m_name->text();
    f.address = m_address->text();
    // listType is 1-based and valueKind is 0-based, so kind 1 becomes 0.
    f.valueKind = m_panel->listType() - 1;
    f.valueChosen = m_panel->valueChosen();
    f.value = m_panel->value();
    return f;
}

void TDLGcltRecXZ::RefreshList()
{
    const BoundStatement s = filter().statement();
    // The new result arrives in the statement's own order, so any sort marker left from an earlier
    // title click is cleared.
    grid()->clearSortMarkers();
    // Without dmData nothing is queried. Otherwise the outcome of OpenQuery is reported against
    // this dialog.
    if (dmData)
        reportOutcome(dmData->OpenQuery(s.sql, QryTable(), s.params), this);
}

void TDLGcltRecXZ::FillListPanel(int listType)
{
    m_panel->fill(listType);
    RefreshList();
}

void TDLGcltRecXZ::FormShow()
{
    loadLayout();
    // resetKind blocks the drop-down's signal, so this does not set off a second fill through
    // fillRequested.
    m_panel->resetKind();
    // Kind 1 is filled and, through FillListPanel, the first query runs; focus then goes to the
    // name box.
    FillListPanel(1);
    m_name->setFocus();
}

std::optional<QVariantMap> TDLGcltRecXZ::PickCustomer()
{
    // Returns nothing when the dialog is cancelled, when the query is not open, or when no row is
    // current, as with an empty result.
    if (execModal(this) != QDialog::Accepted || !QryTable()->isOpen() || QryTable()->currentRow() < 0)
        return std::nullopt;
    return QryTable()->currentRecord();
}

QVariant TDLGcltRecXZ::field(const QVariantMap &row, const QString &name)
{
    // This is a linear scan that returns the first key equal to name while ignoring case. For
    // example, "F_NAME" finds "F_name". An invalid QVariant means that no key matched.
    for (auto it = row.cbegin(); it != row.cend(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    return QVariant();
}
