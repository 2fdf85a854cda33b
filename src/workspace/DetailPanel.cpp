/*
 * A side panel of per-customer detail tables: a fixed-width icon list on the left picks which page
 * of a tab widget with a hidden tab bar is shown, and each page holds a read-only DataGrid bound
 * to the workspace's detail data set for that tab. Tabs are numbered 1..kTabs while list rows and
 * widget pages count from 0, so each list item stores its page in Qt::UserRole.
 * ListView1SelectItem sets m_currentTab, opens that tab's queries and refreshes the actions. Every
 * command (new, edit, delete, sort, columns, save layout, export) acts on m_currentTab and shows
 * kChooseTab when no valid tab is current.
 */
#include "DetailPanel.h"

#include "ClientWorkspace.h"
#include "WorkspaceRecords.h"
#include "app/TdmData.h"
#include "platform/DataGrid.h"
#include "platform/DataSet.h"
#include "platform/Messages.h"
#include "platform/Outcome.h"
#include "platform/ToolIcons.h"
#include "records/KindWindows.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
const QString kChooseTab = QStringLiteral("请点击一下相关的表格。");

} // namespace

// Returns an empty column list when the catalogue has no kind for the tab.
QVector<DataGridColumn> DetailPanel::designedColumns(int tab)
{
    const RecordKindInfo *kind = RecordCatalogue::ofTab(tab);
    return kind ? kind->gridColumns() : QVector<DataGridColumn>();
}

// Reuses the caller's action of that name, or creates one owned by the panel with the given
// caption; either way it is recorded in m_actions, which action() and visible() consult later.
QAction *DetailPanel::ensureAction(const QHash<QString, QAction *> &given, const QString &name, const QString &caption)
{
    QAction *a = given.value(name);
    if (!a) {
        a = new QAction(caption, this);
        a->setObjectName(name);
    }
    m_actions.insert(name, a);
    return a;
}

DetailPanel::DetailPanel(ClientWorkspace *workspace, const QHash<QString, QAction *> &actions, QWidget *parent)
    : QWidget(parent), m_ws(workspace)
{
    setObjectName(QStringLiteral("DetailPanel"));
    QAction *a901 = ensureAction(actions, QStringLiteral("Action901"), QStringLiteral("新增"));
    QAction *a902 = ensureAction(actions, QStringLiteral("Action902"), QStringLiteral("修改"));
    QAction *a903 = ensureAction(actions, QStringLiteral("Action903"), QStringLiteral("删除"));
    QAction *a904 = ensureAction(actions, QStringLiteral("Action904"), QStringLiteral("排序..."));
    QAction *a905 = ensureAction(actions, QStringLiteral("Action905"), QStringLiteral("显示字段选择"));
    QAction *a906 = ensureAction(actions, QStringLiteral("Action906"), QStringLiteral("保存当前网格"));
    QAction *a31 = ensureAction(actions, QStringLiteral("Action31"), QStringLiteral("导出"));
    // Action301 is never created here: it reaches m_actions and the popup menu only when the
    // caller supplies it.
    QAction *a301 = actions.value(QStringLiteral("Action301"));
    if (a301)
        m_actions.insert(QStringLiteral("Action301"), a301);
    connect(a901, &QAction::triggered, this, &DetailPanel::Action901Execute);
    connect(a902, &QAction::triggered, this, &DetailPanel::Action902Execute);
    connect(a903, &QAction::triggered, this, &DetailPanel::Action903Execute);
    connect(a904, &QAction::triggered, this, &DetailPanel::Action904Execute);
    connect(a905, &QAction::triggered, this, &DetailPanel::Action905Execute);
    connect(a906, &QAction::triggered, this, &DetailPanel::Action906Execute);
    connect(a31, &QAction::triggered, this, &DetailPanel::Action31Execute);

    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(2);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("ListView1"));
    m_list->setViewMode(QListView::ListMode);
    m_list->setIconSize(QSize(16, 16));
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setFixedWidth(104);
    lay->addWidget(m_list);
    connect(m_list, &QListWidget::itemSelectionChanged, this, &DetailPanel::ListView1SelectItem);

    auto *right = new QWidget(this);
    auto *rlay = new QVBoxLayout(right);
    rlay->setContentsMargins(0, 0, 0, 0);
    rlay->setSpacing(0);
    m_toolBar = new QToolBar(right);
    m_toolBar->setObjectName(QStringLiteral("ToolBar2"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_toolBar->setIconSize(QSize(16, 16));
    for (QAction *a : {a901, a902, a903, a904, a31})
        m_toolBar->addAction(a);
    rlay->addWidget(m_toolBar);

    m_pages = new QTabWidget(right);
    m_pages->setObjectName(QStringLiteral("rpcList"));
    m_pages->setDocumentMode(true);
    m_pages->setContextMenuPolicy(Qt::CustomContextMenu);
    rlay->addWidget(m_pages, 1);
    lay->addWidget(right, 1);

    m_popupMenu = new QMenu(this);
    m_popupMenu->setObjectName(QStringLiteral("PopupMenu4"));
    for (QAction *a : {a901, a902, a903, a904})
        m_popupMenu->addAction(a);
    if (a301)
        m_popupMenu->addAction(a301);
    m_popupMenu->addSeparator();
    m_popupMenu->addAction(a905);
    m_popupMenu->addAction(a906);
    connect(m_pages, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_popupMenu->popup(m_pages->mapToGlobal(pos)); });

    // Builds one page and grid per tab; m_grids is indexed 1..kTabs, so its slot 0 is never filled
    // here. Grid object names run one ahead of the tab, e.g. tab 1 gets DBGridEh2.
    for (int n = 1; n <= ClientWorkspace::kTabs; ++n) {
        auto *page = new QWidget(m_pages);
        page->setObjectName(QStringLiteral("TabSheet%1").arg(n));
        auto *pl = new QVBoxLayout(page);
        pl->setContentsMargins(0, 0, 0, 0);
        auto *g = new DataGrid(page);
        g->setObjectName(QStringLiteral("DBGridEh%1").arg(n + 1));
        g->setDataSet(m_ws->detail(n));
        g->setColumns(designedColumns(n));
        g->setReadOnly(true);
        g->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(g, &QWidget::customContextMenuRequested, this,
                [this, g](const QPoint &pos) { m_popupMenu->popup(g->viewport()->mapToGlobal(pos)); });
        // Double-clicking a row edits it, but only when Action902 is visible and currently
        // enabled.
        connect(g, &QAbstractItemView::doubleClicked, this, [this] {
            QAction *edit = action(QStringLiteral("Action902"));
            if (visible(QStringLiteral("Action902")) && edit->isEnabled())
                edit->trigger();
        });
        // Lets eventFilter catch the Delete key on every grid.
        g->installEventFilter(this);
        pl->addWidget(g);
        m_grids[n] = g;
        m_pages->addTab(page, QString::fromUtf8(RecordCatalogue::ofTab(n)->tabCaption));
    }
    // With the tab bar hidden, the icon list is the only way to switch pages.
    m_pages->tabBar()->hide();

    registerWorkspaceEditWindows();
    // When no tab is current, updateActions leaves new and edit enabled.
    updateActions();
}

DetailPanel::~DetailPanel() = default;

DataGrid *DetailPanel::grid(int tab) const { return tab >= 1 && tab <= ClientWorkspace::kTabs ? m_grids[tab] : nullptr; }

bool DetailPanel::hasRecordEditor(int tab) const
{
    const RecordKindInfo *kind = RecordCatalogue::ofTab(tab);
    return kind && KindWindows::has(kind->kind, Facet::TabEdit);
}

void DetailPanel::openEditor(int tab, int mode)
{
    if (const RecordKindInfo *kind = RecordCatalogue::ofTab(tab))
        KindWindows::open(kind->kind, Facet::TabEdit, {.parent = window(), .workspace = m_ws, .currentTab = tab, .mode = mode});
}

// ------------------------------------------------------------- tabs

void DetailPanel::BuildDetailList()
{
    // Blocked so that clearing and refilling the list does not run ListView1SelectItem and open
    // queries partway through the rebuild.
    m_list->blockSignals(true);
    m_list->clear();
    for (int page = 0; page < ClientWorkspace::kTabs; ++page) {
        const RecordKindInfo &kind = *RecordCatalogue::ofTab(page + 1);
        const QString permission = kind.permission();
        // Tabs whose permission is set but not visible to the operator get no row, so rows and
        // pages can drift apart: with page 1 hidden, row 1 shows page 2.
        if (!permission.isEmpty() && !visible(permission))
            continue;
        auto *item =
            new QListWidgetItem(ToolIcons::named(QString::fromLatin1(kind.icon)), QString::fromUtf8(kind.listCaption), m_list);
        item->setData(Qt::UserRole, page); // the page it shows
    }
    m_list->blockSignals(false);
}

void DetailPanel::ShowFirstTab()
{
    // Selecting row 0 fires itemSelectionChanged, which brings the page and m_currentTab into
    // line.
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    m_pages->tabBar()->hide();
    // With no rows, page 0 is shown but m_currentTab is left as it was.
    if (m_list->count() == 0)
        m_pages->setCurrentIndex(0);
}

// Takes a 1-based tab; if the tab has no row (for example, hidden by permission), the selection
// stays as it is.
void DetailPanel::chooseTab(int tab)
{
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->data(Qt::UserRole).toInt() == tab - 1) {
            m_list->setCurrentRow(i);
            return;
        }
}

void DetailPanel::ListView1SelectItem()
{
    const QList<QListWidgetItem *> selected = m_list->selectedItems();
    // An empty selection falls back to page 0, i.e. tab 1.
    const int page = selected.isEmpty() ? 0 : selected.first()->data(Qt::UserRole).toInt();
    m_pages->setCurrentIndex(page);
    m_currentTab = page + 1;
    // Failures to open the tab's queries are reported but do not stop the repaint, the action
    // update or the tabChanged signal.
    reportOutcome(m_ws->OpenDetailQueries(false, m_currentTab));
    if (DataGrid *g = grid(m_currentTab))
        g->viewport()->update();
    updateActions();
    emit tabChanged(m_currentTab);
}

void DetailPanel::LoadGridLayouts()
{
    // Each grid's saved layout is loaded under its tab's detailLayout name; a failure is reported
    // for that grid and the loop goes on to the rest.
    for (int n = 1; n <= ClientWorkspace::kTabs; ++n)
        reportOutcome(dmData->LoadGridLayout(m_grids[n], QString::fromLatin1(RecordCatalogue::ofTab(n)->detailLayout)), this);
}

void DetailPanel::updateActions()
{
    // new and edit only where the tab's edit window exists
    const bool tabShown = m_currentTab >= 1 && m_currentTab <= ClientWorkspace::kTabs;
    // A tab whose kind has no TabEdit window disables new and edit, and their tooltip text gets
    // the note appended to it.
    const bool editable = !tabShown || hasRecordEditor(m_currentTab);
    for (const char *name : {"Action901", "Action902"}) {
        QAction *a = action(QString::fromLatin1(name));
        a->setEnabled(editable);
        a->setToolTip(editable ? a->text() : a->text() + QStringLiteral("（此表的编辑窗口暂未提供）"));
    }
}

// ------------------------------------------------------------- commands

void DetailPanel::Action901Execute()
{
    const int tab = m_currentTab;
    if (tab < 1 || tab > ClientWorkspace::kTabs) {
        ShowMess(kChooseTab, MessInfo);
        return;
    }
    // A new record needs a customer in the main query; if the query is empty, the optional
    // m_focusCustomers callback moves the operator back to the customer list.
    if (m_ws->QryMain->isEmpty()) {
        ShowMess(QString::fromUtf8(RecordCatalogue::ofTab(tab)->messages.noCustomer), MessInfo);
        if (m_focusCustomers)
            m_focusCustomers();
        return;
    }
    // Mode 0 comes from the new command and mode 1 from edit; openEditor passes the mode through
    // to the kind's edit window.
    openEditor(tab, 0);
}

void DetailPanel::Action902Execute()
{
    if (!visible(QStringLiteral("Action202")))
        return;
    const int tab = m_currentTab;
    if (tab < 1 || tab > ClientWorkspace::kTabs) {
        ShowMess(kChooseTab, MessInfo);
        return;
    }
    DataSet *d = m_ws->detail(tab);
    // Editing needs a current row, so a closed or empty detail set is refused with an error.
    if (!d->isOpen() || d->isEmpty()) {
        ShowMess(QString::fromUtf8(RecordCatalogue::ofTab(tab)->messages.nothingToEdit), MessError);
        return;
    }
    openEditor(tab, 1);
}

void DetailPanel::Action903Execute()
{
    const int tab = m_currentTab;
    if (tab < 1 || tab > ClientWorkspace::kTabs) {
        ShowMess(kChooseTab, MessInfo);
        return;
    }
    // The workspace builds the confirmation text; an empty text means there is nothing to delete,
    // and the command ends without asking.
    const QString question = m_ws->deleteQuestion(tab);
    if (question.isEmpty())
        return;
    // An answer of 2 cancels; any other answer goes on to delete.
    if (ShowMess(question, MessDestructive) == 2)
        return;
    reportOutcome(m_ws->deleteRecord(tab));
}

void DetailPanel::Action904Execute()
{
    DataGrid *g = grid(m_currentTab);
    if (!g) {
        ShowMess(kChooseTab, MessInfo);
        return;
    }
    // The dialog always runs, but its result is applied only when the grid's data set is open.
    const QString sort = dmData->ShowSortDialog(g);
    if (g->dataSet()->isOpen())
        g->dataSet()->setSortText(sort);
}

void DetailPanel::Action905Execute()
{
    if (DataGrid *g = grid(m_currentTab))
        dmData->ChooseGridColumns(g);
    else
        ShowMess(kChooseTab, MessInfo);
}

void DetailPanel::Action906Execute()
{
    DataGrid *g = grid(m_currentTab);
    if (!g) {
        ShowMess(kChooseTab, MessInfo);
        return;
    }
    // Only an answer of 1 saves the layout, under the same detailLayout name that LoadGridLayouts
    // reads.
    if (ShowMess(QStringLiteral("真的要保存当前网格设置吗？"), MessQuestion) == 1)
        reportOutcome(dmData->SaveGridLayout(g, QString::fromLatin1(RecordCatalogue::ofTab(m_currentTab)->detailLayout)), this);
}

void DetailPanel::Action31Execute()
{
    // Only the outcome part of the export result is reported.
    if (DataGrid *g = grid(m_currentTab))
        reportOutcome(dmData->ExportGridToExcel(g, QString::fromUtf8(RecordCatalogue::ofTab(m_currentTab)->exportTitle)).outcome,
                      this);
    else
        ShowMess(kChooseTab, MessInfo);
}

bool DetailPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Delete removes the tab's record only while a detail grid has the focus
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete
        && static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier) {
        QAction *del = action(QStringLiteral("Action903"));
        if (visible(QStringLiteral("Action903")) && del->isEnabled())
            del->trigger();
        // The key is consumed even when delete is hidden or disabled, so a grid never handles
        // Delete itself; every other key passes on.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
