/*
 * Builds the options dialog: a toolbar, six page buttons per row choosing which code list the one
 * shared grid shows, and a three-panel status bar. All reading and writing goes through a
 * CodeListEditor over the dialog's data set. The window switches between a browse state and an
 * edit state with setEditState: Save and Cancel are enabled only while editing, and page
 * switching, closing and Esc are held back until the edits are saved or cancelled. ShowCodeManager
 * runs the dialog modally.
 */
#include "TFrmCodeMan.h"

#include "app/AppConst.h"
#include "app/TdmData.h"
#include "platform/DataGrid.h"
#include "platform/DataSet.h"
#include "platform/Messages.h"
#include "platform/Modal.h"
#include "platform/Outcome.h"
#include "platform/ToolIcons.h"

#include <QAbstractItemDelegate>
#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// m_editor is given m_table, so m_table has to be built first; C++ builds members in their
// declaration order, not in the order of this list.
TFrmCodeMan::TFrmCodeMan(QWidget *parent) : QDialog(parent), m_table(new DataSet(this)), m_editor(m_table)
{
    setObjectName(QStringLiteral("TFrmCodeMan"));
    setWindowTitle(QStringLiteral("选项设置..."));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(620, 540);
    m_table->setObjectName(QStringLiteral("QryTable"));

    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolBar->setIconSize(QSize(24, 24));
    m_toolBar->setMovable(false);
    // The action takes the tool name without its "tb" prefix after "act" ("tbNew" becomes
    // "actNew"), while the tool button itself keeps the "tb" name; only actions that have a key
    // are added to the dialog, so their keys work anywhere in the window.
    auto addTool = [this](const QString &name, const QString &text, const QIcon &icon, const QKeySequence &key,
                          void (TFrmCodeMan::*slot)()) {
        auto *a = new QAction(icon, text, this);
        a->setObjectName(QStringLiteral("act") + name.mid(2));
        if (!key.isEmpty()) {
            a->setShortcut(key);
            a->setShortcutContext(Qt::WindowShortcut);
            addAction(a);
        }
        connect(a, &QAction::triggered, this, slot);
        m_toolBar->addAction(a);
        if (QWidget *w = m_toolBar->widgetForAction(a))
            w->setObjectName(name);
        return a;
    };
    m_actNew = addTool(QStringLiteral("tbNew"), QStringLiteral("新增"), ToolIcons::named(QStringLiteral("document-new")),
                       QKeySequence(Qt::CTRL | Qt::Key_A), &TFrmCodeMan::tbNewClick);
    m_actEdit =
        addTool(QStringLiteral("tbEdit"), QStringLiteral("修改"), ToolIcons::named(QStringLiteral("accessories-text-editor")),
                QKeySequence(Qt::CTRL | Qt::Key_E), &TFrmCodeMan::tbEditClick);
    m_actDel = addTool(QStringLiteral("tbDel"), QStringLiteral("删除"), ToolIcons::named(QStringLiteral("edit-delete")),
                       QKeySequence(Qt::Key_Delete), &TFrmCodeMan::tbDelClick);
    m_toolBar->addSeparator();
    m_actSave = addTool(QStringLiteral("tbSave"), QStringLiteral("保存"), ToolIcons::named(QStringLiteral("document-save")),
                        QKeySequence(Qt::CTRL | Qt::Key_S), &TFrmCodeMan::tbSaveClick);
    m_actCancel = addTool(QStringLiteral("tbCancel"), QStringLiteral("取消"), ToolIcons::named(QStringLiteral("edit-undo")), {},
                          &TFrmCodeMan::tbCancelClick);
    m_toolBar->addSeparator();
    m_actPrint = addTool(QStringLiteral("tbPrint"), QStringLiteral("打印"), ToolIcons::print(), {}, &TFrmCodeMan::tbPrintClick);
    m_actRefresh = addTool(QStringLiteral("tbRefresh"), QStringLiteral("刷新"), ToolIcons::named(QStringLiteral("view-refresh")),
                           {}, &TFrmCodeMan::tbRefreshClick);
    m_toolBar->addSeparator();
    m_actExit = addTool(QStringLiteral("tbExit"), QStringLiteral("退出"), ToolIcons::named(QStringLiteral("application-exit")),
                        {}, &TFrmCodeMan::tbExitClick);

    // The pages are buttons in rows above the one grid they share.
    m_pages = new QWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    auto *pageLayout = new QGridLayout(m_pages);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(2);
    m_pageButtons = new QButtonGroup(this);
    m_pageButtons->setExclusive(true);
    const auto &pages = CodeListPages();
    // With 18 pages this gives three rows; page 7 sits in row 1, column 1.
    constexpr int kPerRow = 6;
    for (int i = 0; i < pages.size(); ++i) {
        auto *b = new QToolButton(m_pages);
        b->setObjectName(pages[i].page);
        b->setText(pages[i].caption);
        b->setCheckable(true);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        b->setFocusPolicy(Qt::TabFocus);
        // The button id is the page index, which idClicked passes to setCurrentPage.
        m_pageButtons->addButton(b, i);
        pageLayout->addWidget(b, i / kPerRow, i % kPerRow);
    }
    connect(m_pageButtons, &QButtonGroup::idClicked, this, &TFrmCodeMan::setCurrentPage);

    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGridEh1"));
    m_grid->setDataSet(m_table);

    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    m_status->setSizeGripEnabled(false);
    // The first panel stretches, the second keeps its minimum width, and the third sits on the
    // right and only ever shows the vendor caption.
    for (int i = 0; i < 3; ++i) {
        auto *l = new QLabel(m_status);
        l->setObjectName(QStringLiteral("StatusPanel%1").arg(i + 1));
        l->setMinimumWidth(120);
        if (i < 2)
            m_status->addWidget(l, i == 0 ? 1 : 0);
        else
            m_status->addPermanentWidget(l);
        m_panels.append(l);
    }
    m_panels[2]->setText(VendorCaption() + QStringLiteral("  "));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 0);
    layout->setSpacing(4);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_pages);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_status);

    // Done after every action exists, and before the first page is opened, so the controls start
    // in the browse state.
    setEditState(false);
    setCurrentPage(0);
}

// value() gives an empty page for an index out of range, so the title is then empty.
QString TFrmCodeMan::columnTitle() const { return CodeListPages().value(m_page).caption.trimmed(); }

void TFrmCodeMan::setCurrentPage(int index)
{
    const auto &pages = CodeListPages();
    // A refused switch checks the current page's button again, because the exclusive group has
    // already checked the clicked one.
    if (index < 0 || index >= pages.size() || isEditing()) {
        if (QAbstractButton *b = m_pageButtons->button(m_page))
            b->setChecked(true);
        return;
    }
    m_page = index;
    if (QAbstractButton *b = m_pageButtons->button(index))
        b->setChecked(true);
    // The grid's only column is F_Name, titled with the trimmed page caption.
    m_grid->setColumns({DataGridColumn(QStringLiteral("F_Name"), columnTitle(), 360)});
    // A list that cannot be opened is reported and stays closed, leaving the grid empty on that
    // page.
    reportOutcome(m_editor.open(pages[index].type), this);
    m_grid->setReadOnly(true);
}

void TFrmCodeMan::setEditState(bool editing)
{
    // Every command except Save and Cancel works only in the browse state.
    for (QAction *a : {m_actNew, m_actEdit, m_actDel, m_actExit, m_actRefresh, m_actPrint})
        a->setEnabled(!editing);
    m_actSave->setEnabled(editing);
    m_actCancel->setEnabled(editing);
    m_pages->setEnabled(!editing);
    m_grid->setReadOnly(!editing);
}

// Commits the text of any open cell editor into the data set and closes the editor, so a value
// still being typed is part of the rows the save checks.
void TFrmCodeMan::postGridEditor()
{
    // the grid's cell editor, while one is open
    for (QLineEdit *e : m_grid->viewport()->findChildren<QLineEdit *>(QStringLiteral("DataGridEditor"))) {
        if (!e->isVisible())
            continue;
        emit m_grid->itemDelegate()->commitData(e);
        emit m_grid->itemDelegate()->closeEditor(e, QAbstractItemDelegate::NoHint);
    }
}

void TFrmCodeMan::tbNewClick()
{
    // Each handler checks its action first, so a direct call while the command is disabled does
    // nothing; a refused insert leaves the window in the browse state.
    if (!m_actNew->isEnabled() || !m_editor.beginInsert())
        return;
    setEditState(true);
    m_grid->setFocus();
    // The editor has made the appended row current; moving the grid cell onto it lets typing go
    // straight into the new value.
    m_grid->setCurrentIndex(m_grid->model()->index(m_table->currentRow(), 0));
}

void TFrmCodeMan::tbEditClick()
{
    if (!m_actEdit->isEnabled())
        return;
    if (!reportOutcome(m_editor.beginEdit(), this))
        return;
    setEditState(true);
    m_grid->setFocus();
}

void TFrmCodeMan::tbSaveClick()
{
    if (!m_actSave->isEnabled())
        return;
    // Must come before save; otherwise the value in the open cell would be left out of the check
    // and the write.
    postGridEditor();
    const Outcome r = m_editor.save();
    reportOutcome(r, this);
    // Success returns to the browse state; a refused save moves to the refused row when one is
    // given, and neither a refused nor a failed save leaves the edit state.
    if (r.ok()) {
        setEditState(false);
    } else if (r.status == Outcome::Invalid) {
        if (r.row >= 0)
            m_table->setCurrentRow(r.row);
        m_grid->setFocus();
    }
}

void TFrmCodeMan::tbCancelClick()
{
    if (!m_actCancel->isEnabled())
        return;
    m_editor.cancel();
    setEditState(false);
}

void TFrmCodeMan::tbDelClick()
{
    if (!m_actDel->isEnabled())
        return;
    if (m_table->isEmpty()) {
        ShowMess(QStringLiteral("此表是空表，不需要删除！"), MessInfo);
        return;
    }
    // An answer of 2 leaves the row in place; any other answer goes on to the delete.
    if (ShowMess(m_editor.deleteQuestion(CodeListPages().value(m_page).caption), MessDestructive) == 2)
        return;
    reportOutcome(m_editor.deleteCurrent(), this);
}

void TFrmCodeMan::tbPrintClick()
{
    if (m_actPrint->isEnabled() && dmData)
        dmData->PrintGrid(m_grid, m_grid->column(0).title + QStringLiteral("设置"), 1, QStringLiteral("date"));
}

void TFrmCodeMan::tbRefreshClick()
{
    if (m_actRefresh->isEnabled())
        reportOutcome(m_editor.refresh(), this);
}

void TFrmCodeMan::tbExitClick()
{
    if (m_actExit->isEnabled())
        QDialog::reject();
}

void TFrmCodeMan::reject()
{
    // Esc: 取消 while editing, 退出 otherwise
    if (isEditing())
        tbCancelClick();
    else
        QDialog::reject();
}

void TFrmCodeMan::closeEvent(QCloseEvent *event)
{
    // the window closes only in the browse state; pending edits are not lost
    if (isEditing()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TFrmCodeMan::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centred only on the first show, so a later show keeps wherever the operator moved the
    // window.
    if (m_placed)
        return;
    m_placed = true;
    // centred on the main window
    if (QWidget *main = Messages::mainWindow()) {
        const QRect g = main->frameGeometry();
        // The window's centre is put on the main window's centre by subtracting half of its own
        // frame size.
        move(g.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    }
}

void ShowCodeManager(QWidget *parent)
{
    // The dialog lives on the stack for the modal run and is destroyed when execModal returns.
    TFrmCodeMan window(parent);
    execModal(&window);
}
