/*
 * Builds and drives the customer list panel: a grid bound to the workspace's QryMain, a search
 * bar, an industry tree and a value list. Search text, the field choice, the search button or F3,
 * the stopped checkbox, the tree and the value list all lead to RefreshClientList, which builds a
 * filter from the controls and passes its statement to openStatement. The advanced search button
 * instead takes its statement from the TDlgCltCx dialog. openStatement has the workspace reload
 * QryMain, then updates the count label and emits the nothing-found note. Sorting changes only the
 * dataset's sort text and the grid's markers, and m_listClickAttached keeps the value list quiet
 * while FillListPanel rebuilds it.
 */
#include "ClientListPanel.h"
#include "ui_ClientListPanel.h"

#include "ClientWorkspace.h"
#include "TDlgCltCx.h"
#include "app/AppState.h"
#include "app/TdmData.h"
#include "platform/BusyWork.h"
#include "platform/DataGrid.h"
#include "platform/DataSet.h"
#include "platform/ItemReclick.h"
#include "platform/Outcome.h"
#include "refdata/TreeServices.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTableWidgetItem>

namespace {
// Name of the stored grid layout that LoadLayout applies over the designed columns.
const QString kLayoutName = QStringLiteral("clientmain");

// The customer grid as designed; the stored layout "clientmain" replaces it.
QVector<DataGridColumn> designedColumns()
{
    // clang-format off
    static const char *const fields[][2] = {
        {"F_code", "客户编号"},    {"F_name", "客户名称"},     {"F_type", "客户类型"},     {"F_hangye", "行业类别"},
        {"F_laiyuan", "客户来源"}, {"F_country", "国家"},      {"F_province", "省份"},     {"F_city", "城市"},
        {"F_address", "地址"},     {"F_postcode", "邮编"},     {"F_phone", "电话"},        {"F_fax", "传真"},
        {"F_homepage", "网址"},    {"F_email", "电子信箱"},    {"F_enrol", "法人代表"},    {"F_khbank", "开户银行"},
        {"F_bankcode", "银行帐号"}, {"F_good", "主营产品"},    {"F_xuqiu", "客户需求"},    {"F_shuihao", "税号"},
        {"F_mem", "备注信息"},     {"F_empName", "业务员"},    {"F_LXRname", "主联系人"},  {"F_LXRdept", "联系部门"},
        {"F_LXRduty", "联系人职务"}, {"F_LXRphone", "联系电话"}, {"F_LXRqq", "联系QQ"},      {"F_LXRemail", "联系信箱"},
        {"F_editdate", "编辑日期"}};
    // clang-format on
    QVector<DataGridColumn> columns;
    // Each designed column gets its field, its title and a width of 80.
    for (const auto &f : fields)
        columns.append(DataGridColumn(QString::fromLatin1(f[0]), QString::fromUtf8(f[1]), 80));
    // the custom fields: titled by the application state's captions
    const AppState &st = appState();
    // The eleven custom fields, in the order of the application state's captions 1 to 11.
    const char *const custom[] = {"F_ZF1", "F_ZF2", "F_ZF3", "F_ZF4", "F_ZF5", "F_SZ1",
                                  "F_SZ2", "F_SZ3", "F_RQ1", "F_RQ2", "F_RQ3"};
    for (int i = 0; i < 11; ++i) {
        const QString field = QString::fromLatin1(custom[i]);
        const QString title = st.custom(i + 1).trimmed();
        // A blank caption leaves the field name as the title. Example: with custom(7) empty, the
        // column for F_SZ2 is titled F_SZ2.
        columns.append(DataGridColumn(field, title.isEmpty() ? field : title, 80));
    }
    return columns;
}

QString valueListSql()
{
    // Lists the distinct non-empty names of the given code type, sorted; :type is bound by
    // FillListPanel.
    return QStringLiteral("select distinct F_name from t_code where (F_name <> '') and F_type = :type order by F_name");
}
} // namespace

ClientListPanel::ClientListPanel(ClientWorkspace *workspace, QWidget *parent)
    : QWidget(parent), ui(new Ui::ClientListPanel), m_ws(workspace)
{
    ui->setupUi(this);
    m_details = ui->pnlDetails;
    // The navigation side keeps its width while the grid takes all growth; the details splitter
    // shares its height 3 to 2.
    ui->Splitter1->setStretchFactor(0, 0);
    ui->Splitter1->setStretchFactor(1, 1);
    ui->Splitter1->setSizes({190, 900});
    ui->splDetails->setStretchFactor(0, 3);
    ui->splDetails->setStretchFactor(1, 2);
    ui->splDetails->setSizes({360, 240});

    // --- the grid
    DataGrid *grid = ui->DBGridEh1;
    grid->setDataSet(m_ws->QryMain);
    grid->setColumns(designedColumns());
    grid->setFrameShape(QFrame::NoFrame);
    grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    connect(grid, &DataGrid::titleClicked, this, &ClientListPanel::sortByTitle);
    connect(grid, &QAbstractItemView::doubleClicked, this, [this] { emit gridDoubleClicked(); });
    connect(grid, &QWidget::customContextMenuRequested, this,
            [this, grid](const QPoint &pos) { emit gridMenuRequested(grid->viewport()->mapToGlobal(pos)); });
    // stopped customers in red on the button face
    grid->setRowColorHook([this](int row) -> DataGrid::RowColors {
        // m_useFlagColumn stays -1 until a read with an F_useFlag column has opened, and until
        // then no row is coloured; rows whose flag is true get red text on the button colour.
        DataSet *q = m_ws->QryMain;
        if (m_useFlagColumn < 0 || !q->value(row, m_useFlagColumn).toBool())
            return {};
        return {QColor(255, 0, 0), QApplication::palette().color(QPalette::Button)};
    });

    // the count label follows the rows, whatever changed them
    DataSet *q = m_ws->QryMain;
    // Connected to resets, inserts, removals and completion, so the count stays right however the
    // rows arrived.
    connect(q, &QAbstractItemModel::modelReset, this, &ClientListPanel::updateCount);
    connect(q, &QAbstractItemModel::rowsInserted, this, &ClientListPanel::updateCount);
    connect(q, &QAbstractItemModel::rowsRemoved, this, &ClientListPanel::updateCount);
    connect(q, &DataSet::completed, this, &ClientListPanel::updateCount);
    // The flag column is looked up again at each open, since its index can differ from one read to
    // the next.
    connect(q, &DataSet::opened, this, [this] { m_useFlagColumn = m_ws->QryMain->fieldIndex(QStringLiteral("F_useFlag")); });

    // --- the search bar
    FillSearchFields();
    // Text changes refresh at each keystroke.
    connect(ui->Edit1, &QLineEdit::textChanged, this, &ClientListPanel::RefreshClientList);
    connect(ui->ComboBox1, &QComboBox::currentIndexChanged, this, &ClientListPanel::ComboBox1Change);
    connect(ui->BitBtn1, &QPushButton::clicked, this, &ClientListPanel::RefreshClientList);
    connect(ui->CheckBox1, &QCheckBox::clicked, this, &ClientListPanel::RefreshClientList);
    connect(ui->SpeedButton2, &QToolButton::clicked, this, &ClientListPanel::SpeedButton2Click);
    connect(ui->SpeedButton1, &QToolButton::clicked, this, &ClientListPanel::navigationToggleRequested);
    // F3 clicks the search button anywhere in the window, so it behaves exactly like a click.
    auto *f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
    f3->setObjectName(QStringLiteral("scFind"));
    f3->setContext(Qt::WindowShortcut);
    connect(f3, &QShortcut::activated, ui->BitBtn1, &QPushButton::click);

    // --- the navigation panel
    ui->tvTree->setIconSize(QSize(16, 16));
    connect(ui->tvTree, &QTreeWidget::currentItemChanged, this, &ClientListPanel::treeCurrentChanged);
    // a click on the chosen node or value reads the list again
    ItemReclick::install(ui->tvTree, [this] { RefreshClientList(); });
    m_treeMenu = new QMenu(this);
    m_treeMenu->setObjectName(QStringLiteral("PopupMenu5"));
    auto *reload = m_treeMenu->addAction(QStringLiteral("刷        新"));
    reload->setObjectName(QStringLiteral("miTreeRefresh"));
    connect(reload, &QAction::triggered, this, &ClientListPanel::ReloadTree);
    connect(ui->tvTree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_treeMenu->popup(ui->tvTree->viewport()->mapToGlobal(pos)); });

    ui->cbbListType->addItems(CustomerFilter::valueKindCaptions());
    // The caption index is 0-based while FillListPanel takes kinds from 1 to 6, hence the +1.
    connect(ui->cbbListType, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            FillListPanel(index + 1);
    });
    // With no kind chosen (index -1) the button fills the first kind.
    connect(ui->Button1, &QPushButton::clicked, this, [this] { FillListPanel(qMax(0, ui->cbbListType->currentIndex()) + 1); });
    QHeaderView *h = ui->vleList->horizontalHeader();
    // Column 0 holds the row number, at a fixed width of 36.
    h->setSectionResizeMode(0, QHeaderView::Fixed);
    h->resizeSection(0, 36);
    ui->vleList->verticalHeader()->setDefaultSectionSize(22);
    connect(ui->vleList, &QTableWidget::currentCellChanged, this, [this](int row, int, int previousRow, int) {
        // Only a move to another row refreshes, and only once FillListPanel has finished filling
        // the list.
        if (m_listClickAttached && row != previousRow)
            RefreshClientList();
    });
    ItemReclick::install(ui->vleList, [this] {
        if (m_listClickAttached)
            RefreshClientList();
    });
}

// The panel owns ui and deletes it.
ClientListPanel::~ClientListPanel() { delete ui; }

DataGrid *ClientListPanel::grid() const { return ui->DBGridEh1; }
QLabel *ClientListPanel::countLabel() const { return ui->lblCLTnum; }
QWidget *ClientListPanel::navigationPanel() const { return ui->rpcCrm; }

void ClientListPanel::setDetailsWidget(QWidget *details)
{
    // A null widget or the one already in place is ignored.
    if (!details || details == m_details)
        return;
    const QList<int> sizes = ui->splDetails->sizes();
    // The old details widget is deleted. Every action added through addDetailsAction is put on the
    // new widget as well, and the splitter sizes are saved first and restored afterwards.
    QWidget *old = ui->splDetails->replaceWidget(1, details);
    delete old;
    m_details = details;
    m_details->addActions(m_detailsActions);
    ui->splDetails->setSizes(sizes);
}

void ClientListPanel::addDetailsAction(QAction *action)
{
    m_detailsActions.append(action);
    m_details->addAction(action);
}

void ClientListPanel::setTreeMaintenanceAction(QAction *action)
{
    // Inserted before the first entry; with no entries value(0) is null and Qt appends the action
    // instead.
    if (action)
        m_treeMenu->insertAction(m_treeMenu->actions().value(0), action);
}

// ------------------------------------------------------------- start-up

void ClientListPanel::LoadTree()
{
    // Signals are blocked, so filling the tree and choosing its root refresh nothing; the caller
    // reads the list itself, as ReloadTree does.
    const QSignalBlocker block(ui->tvTree);
    reportOutcome(LoadCodeTree(ui->tvTree, QStringLiteral("行业类别"), IndustryTreeName()), this);
    if (QTreeWidgetItem *root = ui->tvTree->topLevelItem(0)) {
        root->setExpanded(true);
        ui->tvTree->setCurrentItem(root);
    }
}

void ClientListPanel::LoadLayout()
{
    reportOutcome(dmData->LoadGridLayout(ui->DBGridEh1, kLayoutName), this);
    dmData->ApplyColumnFormats(ui->DBGridEh1);
}

void ClientListPanel::FillSearchFields()
{
    // Blocked, so clearing and filling do not run ComboBox1Change. Index -1 leaves no search field
    // chosen.
    const QSignalBlocker block(ui->ComboBox1);
    ui->ComboBox1->clear();
    ui->ComboBox1->addItems(CustomerFilter::searchFieldCaptions());
    ui->ComboBox1->setCurrentIndex(-1);
}

// ------------------------------------------------------------- the list

CustomerFilter ClientListPanel::filter() const
{
    CustomerFilter f;
    f.searchField = ui->ComboBox1->currentIndex();
    f.searchText = ui->Edit1->text();
    // The root node stands for all industries, so it adds no industry condition.
    if (const QTreeWidgetItem *item = ui->tvTree->currentItem(); item && !IsTreeRoot(item))
        f.industryPath = TreeNodeOf(item).path;
    f.includeStopped = ui->CheckBox1->isChecked();
    // m_listKind is 0 before any list fill, which gives a value kind of -1.
    f.valueKind = m_listKind - 1;
    const int row = ui->vleList->currentRow();
    // Row 0 is the all row, so only a later row sets a chosen value.
    if (row > 0) {
        f.valueChosen = true;
        if (const QTableWidgetItem *v = ui->vleList->item(row, 1))
            f.value = v->text();
    }
    return f;
}

void ClientListPanel::RefreshClientList()
{
    // any ordinary refresh ends an advanced search
    if (ui->SpeedButton2->isChecked()) {
        // Unchecked with its signals blocked, so SpeedButton2Click does not run and open a dialog.
        const QSignalBlocker block(ui->SpeedButton2);
        ui->SpeedButton2->setChecked(false);
    }
    setAdvancedLook(false);
    const CustomerFilter f = filter();
    openStatement(f.statement(), f.describe());
}

void ClientListPanel::openStatement(const SqlStatement &statement, const QStringList &conditions)
{
    // the new rows come in F_ID order: no marker stays behind
    ui->DBGridEh1->clearSortMarkers();
    // Any marker set before would no longer match the new rows.
    Outcome outcome;
    {
        BusyWork busy; // a million customers take a moment
        outcome = m_ws->RefreshClientList(statement, currentTab());
    }
    reportOutcome(outcome);
    updateCount();
    // The note is only set when the read succeeded, found no rows and had conditions; in every
    // other case it is emptied.
    const bool nothing = outcome && m_ws->QryMain->recordCount() == 0 && !conditions.isEmpty();
    emit filterNote(nothing ? QStringLiteral("没有找到客户，条件：") + conditions.join(QStringLiteral("，")) : QString());
}

void ClientListPanel::updateCount() { ui->lblCLTnum->setText(m_ws->countCaption()); }

void ClientListPanel::ReloadTree()
{
    // LoadTree blocks the tree's signals, so the list must be read again here.
    LoadTree();
    RefreshClientList();
}

void ClientListPanel::treeCurrentChanged(QTreeWidgetItem *current)
{
    // A null item, as when the tree is cleared, reads nothing.
    if (current)
        RefreshClientList();
}

void ClientListPanel::ComboBox1Change()
{
    {
        // Blocked, so clearing the text does not trigger a second refresh through textChanged.
        const QSignalBlocker block(ui->Edit1);
        ui->Edit1->clear();
    }
    RefreshClientList();
}

void ClientListPanel::FillListPanel(int kind)
{
    // Kinds outside 1 to 6 leave the list as it is.
    if (kind < 1 || kind > 6)
        return;
    QTableWidget *list = ui->vleList;
    // Detached before clearing, so the row changes made while filling do not refresh.
    m_listClickAttached = false;
    list->setRowCount(0);
    const Fetched<QStringList> read =
        dmData->QueryList(valueListSql(), {{QStringLiteral("type"), CustomerFilter::valueKindCodeList(kind - 1)}});
    reportOutcome(read.outcome, this);
    const QStringList &values = read.value;
    // Set before the refresh below, so that filter() already uses the new kind.
    m_listKind = kind;

    const auto addRow = [list](const QString &key, const QString &value) {
        const int r = list->rowCount();
        list->insertRow(r);
        auto *k = new QTableWidgetItem(key);
        k->setTextAlignment(Qt::AlignCenter);
        list->setItem(r, 0, k);
        list->setItem(r, 1, new QTableWidgetItem(value));
    };
    // Example: values A and B give row 0 for all (key 0), row 1 for A and row 2 for B; only rows 1
    // and 2 filter.
    addRow(QStringLiteral("0"), QStringLiteral("全部"));
    list->setCurrentCell(0, 1);
    // once, unfiltered, while the list is not listening
    RefreshClientList();
    m_listClickAttached = true;

    list->setHorizontalHeaderLabels({QString(), CustomerFilter::valueKindCaptions().value(kind - 1)});
    for (int r = 0; r < values.size(); ++r)
        addRow(QString::number(r + 1), values.at(r));
}

// ------------------------------------------------------------- advanced search

bool ClientListPanel::advancedSearchInForce() const { return ui->SpeedButton2->isChecked(); }

void ClientListPanel::setAdvancedLook(bool inForce)
{
    QPalette p = ui->SpeedButton2->palette();
    p.setColor(QPalette::ButtonText, inForce ? QColor(255, 0, 0) : QColor(Qt::black));
    ui->SpeedButton2->setPalette(p);
}

void ClientListPanel::SpeedButton2Click(bool down)
{
    // Releasing the button goes back to the ordinary filter.
    if (!down) {
        RefreshClientList();
        return;
    }
    std::optional<SqlStatement> statement;
    {
        // The dialog is scoped, so it is closed before the list is read.
        TDlgCltCx dialog(window());
        statement = dialog.AskSearchStatement();
    }
    // A cancelled dialog unchecks the button without signals and leaves the list as it was.
    if (!statement) {
        const QSignalBlocker block(ui->SpeedButton2);
        ui->SpeedButton2->setChecked(false);
        setAdvancedLook(false);
        return;
    }
    setAdvancedLook(true);
    // F_ID order, the order openStatement expects; the nonempty condition lets an empty result
    // show the note.
    statement->sql += QStringLiteral(" order by F_ID");
    openStatement(*statement, {QStringLiteral("高级查找")});
}

// ------------------------------------------------------------- sorting

void ClientListPanel::sortByTitle(int pos)
{
    DataGrid *grid = ui->DBGridEh1;
    DataSet *q = m_ws->QryMain;
    // Clicks before the list is open, or outside the columns, are ignored.
    if (!q->isOpen() || pos < 0 || pos >= grid->columnCount())
        return;
    const DataGridColumn c = grid->column(pos);
    // Toggles: a column not marked ascending becomes ascending, and an ascending one becomes
    // descending.
    const bool ascending = c.sortMarker != DataGridColumn::SortMarker::Ascending;
    const auto marker = ascending ? DataGridColumn::SortMarker::Ascending : DataGridColumn::SortMarker::Descending;
    // memo columns are not sorted: only their marker moves
    if (c.fieldName.toLower().contains(QLatin1String("mem"))) {
        grid->setSortMarker(pos, marker);
        return;
    }
    grid->clearSortMarkers();
    grid->setSortMarker(pos, marker);
    // Example: sorting F_name ascending sets the sort text F_name ASC.
    q->setSortText(c.fieldName + (ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC")));
    showTopWhileCounting();
}

// The current customer of a long list stays current through a sort, but its
// place is known only when every key is in: meanwhile the sorted list is
// shown from its top (then the grid goes to the customer, as it always does).
void ClientListPanel::showTopWhileCounting()
{
    if (!m_ws->QryMain->isComplete())
        ui->DBGridEh1->scrollToTop();
}

void ClientListPanel::applySortText(const QString &sortText)
{
    DataGrid *grid = ui->DBGridEh1;
    m_ws->QryMain->setSortText(sortText);
    showTopWhileCounting();
    grid->clearSortMarkers();
    // Example: F_name DESC, F_code marks F_name descending and F_code ascending, since a missing
    // word counts as ascending; fields without a column get no marker.
    for (const QString &part : sortText.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList words = part.simplified().split(QLatin1Char(' '));
        const int pos = grid->columnOfField(words.value(0));
        if (pos >= 0)
            grid->setSortMarker(pos, words.value(1).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0
                                         ? DataGridColumn::SortMarker::Descending
                                         : DataGridColumn::SortMarker::Ascending);
    }
}

void ClientListPanel::setNavigationVisible(bool visible)
{
    // The arrow points the way the panel would go on the next click.
    ui->rpcCrm->setVisible(visible);
    ui->SpeedButton1->setArrowType(visible ? Qt::LeftArrow : Qt::RightArrow);
    ui->SpeedButton1->setToolTip(visible ? QStringLiteral("隐藏导航树") : QStringLiteral("显示导航树"));
}
