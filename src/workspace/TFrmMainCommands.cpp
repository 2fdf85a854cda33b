// The main window's customer workspace: the customer list with its filters
// (ClientListPanel over ClientWorkspace), the start-up of the window, and the
// commands that act on the list.
#include "TFrmMain.h"
#include "ui_TFrmMain.h"
#include "platform/Outcome.h"

#include "ClientListPanel.h"
#include "ClientWorkspace.h"
#include "WorkspaceCommands.h"
#include "app/AppState.h"
#include "app/TdmData.h"
#include "platform/BusyWork.h"
#include "platform/Config.h"
#include "platform/DataGrid.h"
#include "platform/Messages.h"
#include "platform/Shell.h"
#include "refdata/TFrmCodeMan.h"
#include "refdata/TFrmTreeCodeMan.h"
#include "refdata/TreeServices.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

namespace {
// The name under which Action206 saves the customer grid's layout.
const QString kLayoutName = QStringLiteral("clientmain");
} // namespace

void TFrmMain::CreateWorkspace()
{
    m_workspace = new ClientWorkspace(this);
    m_clientList = new ClientListPanel(m_workspace, ui->pnlWorkspace);
    ui->layWorkspace->addWidget(m_clientList);
    // The panel reads the current tab through this function whenever it needs it, rather than
    // holding a copy.
    m_clientList->setCurrentTabSource([this] { return CurrentTab(); });
    m_clientList->setTreeMaintenanceAction(action(QStringLiteral("105")));

    // Triggering the checkable nshitu2 flips its check, and WireViewToggles turns that change into
    // setNavigationVisible, so the menu check and the panel stay in step.
    connect(m_clientList, &ClientListPanel::navigationToggleRequested, action(QStringLiteral("nshitu2")), &QAction::trigger);
    connect(m_clientList, &ClientListPanel::gridMenuRequested, this, [this](const QPoint &pos) { m_popupMenu1->popup(pos); });
    connect(m_clientList, &ClientListPanel::filterNote, this, &TFrmMain::showFilterNote);
    // A double-click edits only under the same rule BindCommands relies on, so an operator without
    // the edit code gets nothing.
    connect(m_clientList, &ClientListPanel::gridDoubleClicked, this, [this] {
        QAction *edit = action(QStringLiteral("202"));
        if (edit->isVisible() && edit->isEnabled())
            edit->trigger();
    });
}

DataSet *TFrmMain::QryMain() const { return m_workspace->QryMain; }
// A number outside 1..kTabs gives nullptr, for example the 0 of CurrentTab before any tab has been
// chosen.
DataSet *TFrmMain::detailQuery(int n) const { return n >= 1 && n <= ClientWorkspace::kTabs ? m_workspace->detail(n) : nullptr; }
// The return value is reportOutcome's judgement of the outcome.
bool TFrmMain::openDetailQueries() { return reportOutcome(m_workspace->OpenDetailQueries(true, CurrentTab())); }
DataGrid *TFrmMain::DBGridEh1() const { return m_clientList->grid(); }

// The steps of the first show, after the login.
void TFrmMain::FormFirstShow()
{
    // Dates are shown "yyyy-MM-dd" by the program's own formats; the
    // desktop's regional settings are the operator's and stay as they are.
    AppState &st = appState();
    // The tree is loaded before the first RefreshClientList, and the saved grid layout is applied
    // after the list has been read.
    st.AutoBackupRule = Config::shared().readInteger(QStringLiteral("config"), QStringLiteral("ibak"), 0);
    m_clientList->LoadTree();
    RefreshClientList();
    m_clientList->LoadLayout();
    FirstShowDetails();
    m_clientList->FillListPanel(1);
    // Reminders are off unless the setting turns them on; ShowStartReminders runs only at this
    // first show.
    st.RemindAtStart = Config::shared().readBool(QStringLiteral("set"), QStringLiteral("awokeflag"), false);
    if (st.RemindAtStart)
        ShowStartReminders();
    m_clientList->FillSearchFields();
    // Focus goes to the grid last, after the list, the details and the search fields are all
    // filled.
    DBGridEh1()->setFocus();
}

bool TFrmMain::deleteKeyRunsDetailDelete(const QWidget *focus) const
{
    const QAction *del = action(QStringLiteral("903"));
    // With no focus widget, or a hidden or disabled 903 action, the key never reaches the detail
    // delete.
    if (!del->isVisible() || !del->isEnabled() || !focus)
        return false;
    const QWidget *details = m_clientList->detailsArea();
    // The focus widget must sit inside the details area and must itself be a DataGrid; a text box
    // in the details area fails the cast and keeps Delete for its characters.
    for (const QWidget *w = focus; w; w = w->parentWidget()) {
        if (w == details)
            return qobject_cast<const DataGrid *>(focus) != nullptr;
    }
    return false;
}

// ------------------------------------------------------------- commands

namespace {
using WorkspaceCommands::mainWindow;

void Action104Execute(CommandContext &c) { ShowCodeManager(c.parent); }

void Action105Execute(CommandContext &c)
{
    TFrmMain *w = mainWindow(c);
    if (!w)
        return;
    ShowTreeCodeManager(w);
    w->clientList()->ReloadTree();
}

void Action203Execute(CommandContext &c)
{
    TFrmMain *w = mainWindow(c);
    // Nothing happens on an empty list or when there is no current row.
    if (!w || w->QryMain()->isEmpty() || w->QryMain()->currentRow() < 0)
        return;
    // Answer 2 cancels; any other answer goes on to the delete.
    if (ShowMess(w->workspace()->deleteCustomerQuestion(), MessDestructive) == 2)
        return;
    reportOutcome(w->workspace()->deleteCustomer(w->CurrentTab()));
}

void Action204Execute(CommandContext &c)
{
    TFrmMain *w = mainWindow(c);
    if (!w)
        return;
    // an empty text (also the dialog's cancel) removes the sort
    w->clientList()->applySortText(dmData->ShowSortDialog(w->DBGridEh1()));
}

void Action205Execute(CommandContext &c)
{
    if (TFrmMain *w = mainWindow(c))
        dmData->ChooseGridColumns(w->DBGridEh1());
}

void Action206Execute(CommandContext &c)
{
    TFrmMain *w = mainWindow(c);
    if (!w)
        return;
    // The layout is saved only on answer 1.
    if (ShowMess(QStringLiteral("真的要保存当前网格设置吗？"), MessQuestion) == 1)
        reportOutcome(dmData->SaveGridLayout(w->DBGridEh1(), kLayoutName), w);
}

// The bulk changes of the selected customers (industry, salesperson).
void BulkChange(TFrmMain *w, AskValueMode mode)
{
    // The steps are: confirm, ask for the value, trim it, check the selection, then change each
    // selected row with progress shown. An empty value or an empty selection stops before anything
    // is written.
    if (!w)
        return;
    const bool industry = mode == AskValueMode::Industry;
    // the values they had are gone afterwards
    if (ShowMess(industry ? QStringLiteral("真的要改变当前所选客户的行业类型吗？")
                          : QStringLiteral("真的要改变当前所选客户的业务员吗？"),
                 MessDestructive)
        != 1)
        return;
    QString value;
    if (!dmData->AskValue(industry ? QStringLiteral("行业类型名称") : QStringLiteral("业务员名称"), mode, value,
                          industry ? IndustryPicker() : TdmData::TreePicker()))
        return;
    // blanks around a category or a name would keep it from matching
    value = value.trimmed();
    if (value.isEmpty())
        return;
    const QVector<int> selected = w->DBGridEh1()->selectedRows();
    if (selected.isEmpty()) {
        ShowMess(industry ? QStringLiteral("请选择需要更改行业类型的客户资料！")
                          : QStringLiteral("请选择需要更改业务员的客户资料！"),
                 MessInfo);
        return;
    }
    // stoppedAt stays -1 when every row was processed. For example, with 10 selected, 1 failure
    // and a stop at 6, the message reports 5 changed.
    int failed = 0, stoppedAt = -1;
    {
        // The busy indicator lives only in this block, so it is gone before any result message
        // appears.
        BusyWork busy(industry ? QStringLiteral("正在更改所选客户的行业类型...") : QStringLiteral("正在更改所选客户的业务员..."),
                      w);
        busy.setTotal(selected.size());
        failed = w->workspace()->bulkSet(
            QList<int>(selected.cbegin(), selected.cend()), industry ? QStringLiteral("F_hangye") : QStringLiteral("F_empName"),
            value, [&busy](int done) { return busy.step(done); }, &stoppedAt);
    }
    if (stoppedAt >= 0)
        ShowMess(QStringLiteral("已停止：所选的 %1 个客户中已更改 %2 个，其余的没有更改。")
                     .arg(selected.size())
                     .arg(stoppedAt - failed),
                 MessInfo);
    else if (failed > 0)
        ShowMess(QStringLiteral("所选的 %1 个客户中有 %2 个的%3没有更改成功，请检查数据连接后再试一次！")
                     .arg(selected.size())
                     .arg(failed)
                     .arg(industry ? QStringLiteral("行业类型") : QStringLiteral("业务员")),
                 MessError);
}

void Action208Execute(CommandContext &c) { BulkChange(mainWindow(c), AskValueMode::Industry); }
void Action218Execute(CommandContext &c) { BulkChange(mainWindow(c), AskValueMode::Salesperson); }

void Action301Execute(CommandContext &c)
{
    if (TFrmMain *w = mainWindow(c))
        reportOutcome(dmData->ExportGridToExcel(w->DBGridEh1(), QStringLiteral("客户档案资料")).outcome, w);
}

void Action505Execute(CommandContext &c)
{
    TFrmMain *w = mainWindow(c);
    if (!w)
        return;
    // the connection tool takes over; when it cannot be started the program
    // stays, so that the operator is not left with nothing
    if (!Shell::startProgram(QStringLiteral("Qelconn"))) {
        ShowMess(QStringLiteral("无法启动数据库连接设置程序 Qelconn！"), MessError);
        return;
    }
    // closeWithoutAsking is called only after the tool has started, so the program ends without
    // the exit question.
    w->closeWithoutAsking();
}

void N82Click(CommandContext &c)
{
    TFrmMain *w = mainWindow(c);
    // The list is reopened only when the delete of the empty customers was reported as a success.
    if (w && reportOutcome(w->workspace()->deleteEmptyCustomers()))
        reportOutcome(w->workspace()->ReopenClientList(w->CurrentTab()));
}
} // namespace

void WorkspaceCommands::registerClientListCommands(CommandRegistry &r)
{
    // Only codes registered here get enabled by BindCommands; a code left out keeps its action
    // disabled.
    r.add(QStringLiteral("104"), Action104Execute);
    r.add(QStringLiteral("105"), Action105Execute);
    r.add(QStringLiteral("203"), Action203Execute);
    r.add(QStringLiteral("204"), Action204Execute);
    r.add(QStringLiteral("205"), Action205Execute);
    r.add(QStringLiteral("206"), Action206Execute);
    r.add(QStringLiteral("208"), Action208Execute);
    r.add(QStringLiteral("218"), Action218Execute);
    r.add(QStringLiteral("301"), Action301Execute);
    r.add(QStringLiteral("505"), Action505Execute);
    r.add(QStringLiteral("N82"), N82Click);
}
