/*
 * Builds the main window and registers its window-level commands. The constructor runs the setup
 * steps in a fixed order: actions first, because the menus, tool bar, pop-up menu, view toggles,
 * binding and keys all look actions up by name, and the customer workspace before the keys, which
 * hand the Delete action to the list panel. BindCommands then connects each registry code that has
 * an action, so triggering it runs the handler with a context naming this window as both parent
 * and host. The status bar's five labels are kept in m_panels: a one-second timer rewrites the
 * clock, and the last, stretching label shows either the title or a filter note. Closing asks the
 * exit question unless m_exitConfirmed is already set.
 */
#include "TFrmMain.h"
#include "ui_TFrmMain.h"
#include "platform/WindowMemory.h"

#include "ClientListPanel.h"
#include "ClientWorkspace.h"
#include "WorkspaceCommands.h"
#include "app/AppConst.h"
#include "app/AppState.h"
#include "platform/Messages.h"
#include "platform/Modal.h"
#include "platform/Shell.h"
#include "security/TfrmModPass.h"
#include "security/TFrmOperGl.h"
#include "security/TfrmOperLogin.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

namespace {
// Builds a new registry holding the window, customer-list and customer-edit commands; the default
// constructor passes it on.
CommandRegistry workspaceCommands()
{
    CommandRegistry commands;
    registerWorkspaceCommands(commands);
    return commands;
}

// The leading space matches the leading space of the fixed panel captions.
QString clockText() { return QLatin1Char(' ') + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")); }
const QString kContactLine = QStringLiteral("  技术支持：Kelmor软件 ");
} // namespace

TFrmMain::TFrmMain(QWidget *parent) : TFrmMain(workspaceCommands(), parent) {}

TFrmMain::TFrmMain(const CommandRegistry &commands, QWidget *parent)
    : QMainWindow(parent), ui(new Ui::TFrmMain), m_commands(commands)
{
    ui->setupUi(this);
    setWindowTitle(AppName() + AppVersion());
    resize(1100, 720);

    // Each later step finds its actions through action(), so CreateActions has to come first;
    // BindCommands follows CreateDetails because it skips whatever detailPanelActions lists.
    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreatePopupMenu();
    CreateStatusBar();
    WireViewToggles();
    CreateWorkspace();
    CreateDetails();
    BindCommands();
    CreateKeys();
}

TFrmMain::~TFrmMain() { delete ui; }

// A name that starts with a digit is a permission code and gets the prefix: "201" looks up
// "Action201", while "N43" is looked up as given. Only the window's direct children are searched,
// and newAction parents every action to the window; when nothing matches, the result is nullptr.
QAction *TFrmMain::action(const QString &name) const
{
    const bool code = !name.isEmpty() && name.at(0).isDigit();
    return findChild<QAction *>(code ? QStringLiteral("Action") + name : name, Qt::FindDirectChildrenOnly);
}

QWidget *TFrmMain::workspaceArea() const { return ui->pnlWorkspace; }

QObject *TFrmMain::customerWorkspace() const { return m_workspace; }

void TFrmMain::CreateStatusBar()
{
    // Panel 1 takes the operator name and panel 3 the clock (both in showEvent); width 0 marks
    // panel 4, which stretches and takes the filter notes.
    static const struct
    {
        int width;
        const char *text;
    } panels[] = {{60, " 当前用户"}, {80, ""}, {100, " 当前日期时间"}, {140, ""}, {0, ""}};
    // The count of 5 matches both the table and m_panels.
    for (int i = 0; i < 5; ++i) {
        auto *l = new QLabel(QString::fromUtf8(panels[i].text), ui->StatusBar1);
        l->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        l->setFrameShape(QFrame::StyledPanel);
        l->setFrameShadow(QFrame::Sunken);
        if (panels[i].width > 0) {
            l->setFixedWidth(panels[i].width);
            ui->StatusBar1->addWidget(l);
        } else {
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            l->setText(AppTitle() + kContactLine);
            ui->StatusBar1->addWidget(l, 1);
        }
        m_panels[i] = l;
    }
    ui->StatusBar1->setSizeGripEnabled(true);
    // The timer is parented to the window, so it goes with it; each timeout rewrites only panel 3.
    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(1000);
    connect(m_timer1, &QTimer::timeout, this, &TFrmMain::Timer1Timer);
    m_timer1->start();
}

void TFrmMain::showFilterNote(const QString &text)
{
    // An empty text puts the title back and clears the tooltip; a note also becomes the tooltip,
    // so it can be read in full when the panel cuts it off.
    QLabel *l = m_panels[4];
    l->setText(text.isEmpty() ? AppTitle() + kContactLine : text);
    l->setToolTip(text);
    // the note is a warning: it must not read like the program's title
    l->setStyleSheet(text.isEmpty() ? QString() : QStringLiteral("QLabel { color: #b00000; }"));
}

void TFrmMain::Timer1Timer() { m_panels[3]->setText(clockText()); }

void TFrmMain::WireViewToggles()
{
    // The three toggles are checkable and start checked, so all three parts are shown until the
    // operator switches one off.
    connect(action(QStringLiteral("nshitu1")), &QAction::toggled, ui->CoolBar1, &QWidget::setVisible);
    // the navigation panel of the customer workspace
    connect(action(QStringLiteral("nshitu2")), &QAction::toggled, this,
            [this](bool on) { m_clientList->setNavigationVisible(on); });
    connect(action(QStringLiteral("nshitu3")), &QAction::toggled, ui->StatusBar1, &QWidget::setVisible);
}

void TFrmMain::BindCommands()
{
    // Codes without an action, and actions the detail panel runs itself, are skipped with a
    // warning and keep the disabled state CreateActions gave them.
    for (const QString &code : m_commands.codes()) {
        QAction *a = action(code);
        if (!a) {
            qWarning("TFrmMain: command %s has no action in the main window", qPrintable(code));
            continue;
        }
        if (detailPanelActions().contains(a->objectName())) {
            qWarning("TFrmMain: %s is run by the detail panel, not by the registry", qPrintable(a->objectName()));
            continue;
        }
        // the permissions only show or hide the action; a hidden action is
        // disabled with it, and a disabled one runs nothing even when
        // triggered from code, so a handler runs only for an operator who
        // holds its code
        a->setEnabled(true);
        // The enabled check inside the handler is what keeps a hidden action from running its
        // command, even when it is triggered from code.
        connect(a, &QAction::triggered, this, [this, a, code] {
            if (a->isEnabled())
                RunCommand(code);
        });
    }
}

void TFrmMain::RunCommand(const QString &code)
{
    // This window is passed both as the parent for dialogs and as the CommandHost that handlers
    // use to reach the list and its detail queries.
    CommandContext context{code, this, this};
    m_commands.run(context);
}

void TFrmMain::RefreshClientList() { m_clientList->RefreshClientList(); }

void TFrmMain::FillListPanel(int kind) { m_clientList->FillListPanel(kind); }

// Setting the flag before close() makes closeEvent skip both the question and BeforeClose; the
// window layout is still saved.
void TFrmMain::closeWithoutAsking()
{
    m_exitConfirmed = true;
    close();
}

void TFrmMain::BeforeClose() {}

void TFrmMain::ShowStartReminders() {}

void TFrmMain::closeEvent(QCloseEvent *event)
{
    if (!m_exitConfirmed) {
        // Only answer 1 goes on; any other answer ignores the event, so the window stays open.
        if (ShowMess(QStringLiteral("真的要退出“") + AppName().trimmed() + QStringLiteral("”软件吗？"), MessQuestion) != 1) {
            event->ignore();
            return;
        }
        // The flag is set before BeforeClose, so a close started from inside it does not ask
        // again.
        m_exitConfirmed = true;
        BeforeClose();
    }
    // This runs on every accepted close, whether confirmed here or through closeWithoutAsking.
    WindowMemory::save(this);
    event->accept();
}

void TFrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The guard confines the operator name, the clock and the first-show steps to the first show;
    // later shows (after a minimise, for example) only run the base handler.
    if (!m_firstShow)
        return;
    m_firstShow = false;
    setWindowTitle(AppName() + AppVersion());
    m_panels[1]->setText(QLatin1Char(' ') + appState().OperName);
    m_panels[3]->setText(clockText());
    FormFirstShow();
}

QAction *TFrmMain::previewedAction(const QKeySequence &keys) const
{
    // Only the add, edit and delete codes are checked, and the first one whose shortcut equals the
    // keys and that is visible and enabled is returned; otherwise the result is nullptr.
    for (const char *code : {"201", "202", "203"}) {
        QAction *a = action(QString::fromLatin1(code));
        if (a && a->shortcut() == keys && a->isVisible() && a->isEnabled())
            return a;
    }
    return nullptr;
}

void TFrmMain::keyPressEvent(QKeyEvent *event)
{
    // an Esc no control took, sent before the window was the active one (so
    // that its shortcut could not run)
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Esc with a modifier, such as Shift+Esc, goes on to the base handler.
        close();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

// ------------------------------------------------------------- commands

namespace {
void startProgram(const QStringList &candidates, const QString &what)
{
    // If no candidate is found on the path, the first one is tried anyway; on Windows, for
    // example, calc.exe is tried even when the lookup finds nothing.
    QString program = candidates.first();
    for (const QString &c : candidates) {
        if (!Shell::findProgram(c).isEmpty()) {
            program = c;
            break;
        }
    }
    if (!Shell::startProgram(program))
        ShowMess(QStringLiteral("无法启动") + what + QStringLiteral("！"), MessWarning);
}

void openBesideProgram(const QString &fileName)
{
    const QString path = QDir(QApplication::applicationDirPath()).filePath(fileName);
    // A copy beside the executable is preferred; otherwise the bare name is handed to the shell.
    if (!Shell::openFile(QFileInfo::exists(path) ? path : fileName))
        ShowMess(QStringLiteral("无法打开文件“") + fileName + QStringLiteral("”！"), MessWarning);
}

void ReLogin(CommandContext &c)
{
    // The list is re-read only after RunLogin succeeds and a host is present.
    if (RunLogin(1, c.parent) && c.host)
        c.host->refreshCustomerList();
}

void Action102Execute(CommandContext &c)
{
    TfrmModPass dlg(c.parent);
    execModal(&dlg);
}

void Action103Execute(CommandContext &c)
{
    TFrmOperGl dlg(c.parent);
    // centred on the main window
    if (c.parent)
        dlg.move(c.parent->geometry().center() - QRect(QPoint(), dlg.size()).center());
    execModal(&dlg);
}
} // namespace

// qobject_cast gives nullptr for any other parent, which is why every handler that calls this
// checks the result.
TFrmMain *WorkspaceCommands::mainWindow(const CommandContext &context) { return qobject_cast<TFrmMain *>(context.parent); }

void WorkspaceCommands::registerWindowCommands(CommandRegistry &r)
{
    r.add(QStringLiteral("102"), Action102Execute);
    r.add(QStringLiteral("103"), Action103Execute);
    r.add(QStringLiteral("N43"), ReLogin);
    // One handler is registered under two codes: the menu's exit (N5) and the tool bar's close
    // (actClose).
    const auto closeWindow = [](CommandContext &c) {
        if (c.parent)
            c.parent->close();
    };
    r.add(QStringLiteral("N5"), closeWindow);
    r.add(QStringLiteral("actClose"), closeWindow);
    r.add(QStringLiteral("N24"), [](CommandContext &) {
        startProgram({QStringLiteral("calc.exe"), QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
                      QStringLiteral("galculator"), QStringLiteral("mate-calc"), QStringLiteral("xcalc")},
                     QStringLiteral("计算器"));
    });
    r.add(QStringLiteral("N25"), [](CommandContext &) {
        startProgram({QStringLiteral("NotePad.exe"), QStringLiteral("gedit"), QStringLiteral("gnome-text-editor"),
                      QStringLiteral("kate"), QStringLiteral("mousepad"), QStringLiteral("pluma"), QStringLiteral("xed"),
                      QStringLiteral("leafpad")},
                     QStringLiteral("笔记本"));
    });
    r.add(QStringLiteral("N8"), [](CommandContext &) {
        // the compiled help where it was installed, else the help page shipped with the program
        const QDir dir(QApplication::applicationDirPath());
        // If the CHM file exists it is chosen; if neither file exists the CHM name still goes to
        // openBesideProgram, which passes the bare name on; the HTML page is chosen only when it
        // is the only one present.
        const bool chm = QFileInfo::exists(dir.filePath(QStringLiteral("help.CHM")));
        openBesideProgram(chm || !QFileInfo::exists(dir.filePath(QStringLiteral("help.html"))) ? QStringLiteral("help.CHM")
                                                                                               : QStringLiteral("help.html"));
    });
    r.add(QStringLiteral("N7"), [](CommandContext &) { openBesideProgram(QStringLiteral("readme.txt")); });
    r.add(QStringLiteral("N41"), [](CommandContext &) { openBesideProgram(QStringLiteral("whatisnew.txt")); });
    r.add(QStringLiteral("N27"), [](CommandContext &) {
        if (!Shell::openUrl(QUrl(QStringLiteral("https://www.kelmor.cn/"))))
            ShowMess(QStringLiteral("无法打开网站，请检查浏览器设置！"), MessWarning);
    });
}

void registerWorkspaceCommands(CommandRegistry &registry)
{
    // All three groups are added to a single registry, and BindCommands binds them alike.
    WorkspaceCommands::registerWindowCommands(registry);
    WorkspaceCommands::registerClientListCommands(registry);
    WorkspaceCommands::registerClientEditCommands(registry);
}
