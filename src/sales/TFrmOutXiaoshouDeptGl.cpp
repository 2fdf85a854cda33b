/*
 * Sales bill window for one day. m_main lists that day's bills within the operator's salesperson
 * scope, m_detail holds the shown bill's lines as cached updates, and m_printed re-reads the
 * single shown bill for reports. When browsing, the commands move m_main's row and LoadBill copies
 * that row into the SalesBillForm and reloads the lines through loadLines. tbNewClick and
 * tbEditClick turn on edit mode. tbSaveClick then passes the form's fields to SalesBillEditor
 * through RecordEditWindow::runSave, whose refresh callback reopens and repositions m_main.
 * m_editing gates nearly every command, and m_editFlag tells the refresh whether to look for the
 * saved bill's key.
 */
#include "TFrmOutXiaoshouDeptGl.h"

#include "GoodsLineGrid.h"
#include "GoodsMaster.h"
#include "SalesBillForm.h"
#include "app/AppMessages.h"
#include "app/AppState.h"
#include "app/SalespersonScope.h"
#include "app/TdmData.h"
#include "platform/CommandBar.h"
#include "platform/DataGrid.h"
#include "platform/DataSet.h"
#include "platform/DatePicker.h"
#include "platform/EnterAsTab.h"
#include "platform/Messages.h"
#include "platform/Modal.h"
#include "platform/Outcome.h"
#include "records/kinds/Kinds.h"
#include "records/RecordEditWindow.h"
#include "records/TDLGcltRecXZ.h"
#include "reports/ReportService.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Name under which the lines grid's column layout is loaded in FormShow.
const QString kLayout = QStringLiteral("outxiaoshoudeptgl");
// This window's own commands start at CmdOwn so they do not collide with the shared command
// numbers; CmdDesignForm is CmdOwn + 1.
enum BillCommand { CmdPrintForm = CmdOwn, CmdDesignForm };
// Ctrl+A, Ctrl+E and Ctrl+S enter, change and save a bill; Esc cancels the
// bill being entered, or closes the window; Delete deletes the bill shown.
constexpr ToolRow kTools[] = {
    {CmdNew, "tbNew", "新增", "document-new", Qt::CTRL | Qt::Key_A, "Ctrl+A", Browsing, KeyScope::EvenInTextBoxes},
    {CmdEdit, "tbEdit", "修改", "accessories-text-editor", Qt::CTRL | Qt::Key_E, "Ctrl+E", Browsing, KeyScope::EvenInTextBoxes},
    {CmdDelete, "tbDel", "删除", "edit-delete", Qt::Key_Delete, "Delete", Browsing, KeyScope::OutsideTextBoxes},
    {CmdFirst, "tbFirst", "首项", "go-first"},
    {CmdPrior, "tbPrior", "前项", "go-previous"},
    {CmdNext, "tbNext", "后项", "go-next"},
    {CmdLast, "tbLast", "末项", "go-last"},
    {CmdSave, "tbSave", "保存", "document-save", Qt::CTRL | Qt::Key_S, "Ctrl+S", Editing, KeyScope::EvenInTextBoxes},
    {CmdCancel, "tbCancel", "取消", "edit-undo", Qt::Key_Escape, "Esc", Editing},
    {CmdPrintForm, "tbPrint", "打印", "document-print", {}, "", Browsing},
    {CmdDesignForm, "tbSet", "设置", "preferences-system", {}, "", Browsing},
    {CmdExit, "tbExit", "退出", "application-exit", Qt::Key_Escape, "Esc", Browsing},
};
} // namespace

TFrmOutXiaoshouDeptGl::TFrmOutXiaoshouDeptGl(QWidget *parent)
    : QDialog(parent),
      m_main(new DataSet(this)),
      m_detail(new DataSet(this)),
      m_printed(new DataSet(this)),
      m_form(nullptr),
      m_editor(m_detail, SalesBillEditor::Checks::Customer)
{
    setObjectName(QStringLiteral("TFrmOutXiaoshouDeptGl"));
    setWindowTitle(QStringLiteral("客户货品销售管理"));
    m_main->setObjectName(QStringLiteral("QryMain"));
    m_main->setEmptyDateFields({QStringLiteral("F_SHdate")});
    m_detail->setObjectName(QStringLiteral("QryDetail"));
    // Line changes stay cached until a save writes them to t_XSdetail; cancelUpdates drops them.
    m_detail->setSql(SalesBillSql::lines());
    m_detail->setUpdateTable(QStringLiteral("t_XSdetail"));
    m_detail->setCachedUpdates(true);
    SalesBill::keepLineAmounts(m_detail);
    m_printed->setEmptyDateFields({QStringLiteral("F_SHdate")});
    // only the bills of the customers the operator may see
    QVariantMap scope;
    // The scope fragment and its parameters are added to both queries, and the loop below binds
    // every parameter to both. A bill outside the scope therefore has no row in the list and none
    // to print.
    const QString where = SalespersonScope::whereFragment(QStringLiteral("c.F_empName"), &scope);
    // :day is bound only in LoadDay. Ordering by code makes last() the bill with the greatest
    // code.
    m_main->setSql(SalesBillSql::bills() + QStringLiteral("Where xs.F_date = :day ") + where
                   + QStringLiteral("Order By xs.F_Code"));
    // :id is bound in billJob for each print or design.
    m_printed->setSql(SalesBillSql::bills() + QStringLiteral("Where xs.F_ID = :id ") + where);
    for (auto it = scope.cbegin(); it != scope.cend(); ++it) {
        m_main->setParam(it.key(), it.value());
        m_printed->setParam(it.key(), it.value());
    }

    auto *outer = new QVBoxLayout(this);
    // The bar calls runTool with the command number of the row clicked or of the key pressed.
    m_toolBar = new CommandBar(this, [this](int command) { runTool(command); });
    m_toolBar->addRows(kTools);
    outer->addWidget(m_toolBar);
    // 打印 and 设置 offer the three forms of the bill
    const struct
    {
        int command;
        // Each entry is an object name and its menu text.
        const char *items[3][2];
        bool print;
    } menus[] = {
        {CmdPrintForm,
         {{"nPrint1", "打印销售出库单"}, {"nPrint2", "打印销售出库单(A4)"}, {"nPrint3", "打印销售出库单(不含单价和金额)"}},
         true},
        {CmdDesignForm,
         {{"nSet1", "设置销售出库单"}, {"nSet2", "设置销售出库单(A4)"}, {"nSet3", "设置销售出库单(不含单价和金额)"}},
         false}};
    for (const auto &m : menus) {
        QAction *tool = m_toolBar->action(m.command);
        auto *menu = new QMenu(this);
        for (int i = 0; i < 3; ++i) {
            QAction *a = menu->addAction(QString::fromUtf8(m.items[i][1]));
            a->setObjectName(QString::fromLatin1(m.items[i][0]));
            // Menu items 0, 1 and 2 give the suffixes "", "1" and "2", that is
            // frXiaoshouOutDept.fr3, frXiaoshouOutDept1.fr3 and frXiaoshouOutDept2.fr3. The
            // button's own click also uses "" and gives the first form.
            const QString suffix = i == 0 ? QString() : QString::number(i);
            // Copied so the lambda keeps values; `m` refers into a table that lives only during
            // the constructor.
            const bool print = m.print;
            connect(a, &QAction::triggered, this, [this, suffix, print] { print ? PrintBill(suffix) : DesignBill(suffix); });
        }
        // If the bar does not give a QToolButton for the action, no menu is attached and only the
        // button's plain command is left.
        if (auto *b = qobject_cast<QToolButton *>(m_toolBar->widgetForAction(tool))) {
            b->setMenu(menu);
            // The main part of the button runs the command, and its arrow opens the menu.
            b->setPopupMode(QToolButton::MenuButtonPopup);
        }
    }
    auto *stretch = new QWidget(m_toolBar);
    stretch->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_toolBar->addWidget(stretch);
    auto *dateLabel = new QLabel(QStringLiteral("日  期："), m_toolBar);
    m_date = new DatePicker(m_toolBar);
    m_date->setObjectName(QStringLiteral("dtpXzDate"));
    m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_date->setDate(QDate::currentDate());
    dateLabel->setBuddy(m_date);
    m_toolBar->addWidget(dateLabel);
    m_toolBar->addWidget(m_date);
    connect(m_date, &DatePicker::changed, this, [this] {
        // Before the first show, date changes (including the one above and setListDate) load
        // nothing; FormShow reads the date then.
        if (m_shown)
            LoadDay();
    });

    // the title of the bill, its state, and the line buttons
    auto *title = new QHBoxLayout;
    auto *caption = new QLabel(QStringLiteral("销售出库单"), this);
    caption->setObjectName(QStringLiteral("lblTitle"));
    QFont f = caption->font();
    f.setPointSizeF(f.pointSizeF() * 1.6);
    f.setBold(true);
    caption->setFont(f);
    auto *status = new QLabel(QStringLiteral("未审核"), this);
    status->setObjectName(QStringLiteral("lblStatus"));
    status->setStyleSheet(QStringLiteral("color: red;"));
    m_button1 = new QPushButton(QStringLiteral("增行"), this);
    m_button1->setObjectName(QStringLiteral("Button1"));
    m_button2 = new QPushButton(QStringLiteral("删行"), this);
    m_button2->setObjectName(QStringLiteral("Button2"));
    for (QPushButton *b : {m_button1, m_button2})
        b->setAutoDefault(false);
    title->addStretch();
    title->addWidget(caption);
    title->addSpacing(20);
    title->addWidget(status);
    title->addStretch();
    title->addWidget(m_button1);
    title->addWidget(m_button2);
    outer->addLayout(title);

    // true shows the customer box; Goods::SalesBillLines is the picker mode for the line grid.
    m_form = new SalesBillForm(m_detail, true, Goods::SalesBillLines, this);
    outer->addWidget(m_form, 1);
    connect(m_form, &SalesBillForm::customerButtonClicked, this, &TFrmOutXiaoshouDeptGl::cbeCLTcodeButtonClick);

    m_actAdd = new QAction(QStringLiteral("增行"), this);
    m_actAdd->setObjectName(QStringLiteral("actAdd"));
    m_actAdd->setShortcut(Qt::Key_F9);
    m_actDel = new QAction(QStringLiteral("删行"), this);
    m_actDel->setObjectName(QStringLiteral("actDel"));
    m_actDel->setShortcut(Qt::Key_F10);
    for (QAction *a : {m_actAdd, m_actDel}) {
        // Window context lets F9 and F10 work from any child. setEditMode enables them only while
        // editing.
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
    }
    connect(m_actAdd, &QAction::triggered, this, &TFrmOutXiaoshouDeptGl::actAddExecute);
    connect(m_actDel, &QAction::triggered, this, &TFrmOutXiaoshouDeptGl::actDelExecute);
    connect(m_button1, &QPushButton::clicked, this, &TFrmOutXiaoshouDeptGl::Button1Click);
    connect(m_button2, &QPushButton::clicked, m_actDel, &QAction::trigger);
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopupMenu1"));
    QAction *n1 = m_popup->addAction(QStringLiteral("增行"));
    n1->setObjectName(QStringLiteral("N1"));
    QAction *n2 = m_popup->addAction(QStringLiteral("删行"));
    n2->setObjectName(QStringLiteral("N2"));
    connect(n1, &QAction::triggered, m_actAdd, &QAction::trigger);
    connect(n2, &QAction::triggered, m_actDel, &QAction::trigger);
    connect(m_form->grid(), &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // The line menu is offered only while editing, when adding and deleting lines are enabled.
        if (m_editing)
            m_popup->popup(m_form->grid()->viewport()->mapToGlobal(pos));
    });
    connect(m_form->grid(), &QAbstractItemView::doubleClicked, this, [this] {
        // Double-clicking a line while browsing starts editing the shown bill.
        if (!m_editing)
            tbEditClick();
    });
    // the shown bill's lines follow the current bill
    connect(m_main, &DataSet::currentRowChanged, this, [this] {
        // While editing, setEditMode has already disabled navigation, and row moves leave it that
        // way.
        if (!m_editing)
            enableNavigation();
    });

    EnterAsTab::install(this);
    resize(1000, 640);
}

TFrmOutXiaoshouDeptGl::~TFrmOutXiaoshouDeptGl() = default;

void TFrmOutXiaoshouDeptGl::runTool(int command)
{
    // Print and Design from the button itself use an empty suffix, the first form.
    switch (command) {
    case CmdNew:
        tbNewClick();
        break;
    case CmdEdit:
        tbEditClick();
        break;
    case CmdDelete:
        tbDelClick();
        break;
    case CmdFirst:
        tbFirstClick();
        break;
    case CmdPrior:
        tbPriorClick();
        break;
    case CmdNext:
        tbNextClick();
        break;
    case CmdLast:
        tbLastClick();
        break;
    case CmdSave:
        tbSaveClick();
        break;
    case CmdCancel:
        tbCancelClick();
        break;
    case CmdPrintForm:
        PrintBill(QString());
        break;
    case CmdDesignForm:
        DesignBill(QString());
        break;
    case CmdExit:
        reject();
        break;
    default:
        break;
    }
}

// Before the window is shown this only chooses the day FormShow will load.
void TFrmOutXiaoshouDeptGl::setListDate(const QDate &day) { m_date->setDate(day); }

// ------------------------------------------------------------- showing

void TFrmOutXiaoshouDeptGl::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // m_shown makes FormShow run once, so hiding and showing again neither reloads the day nor
    // resets the mode.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFrmOutXiaoshouDeptGl::FormShow()
{
    // Shippers are filled before the first bill is shown. Browsing mode is set before LoadDay so
    // that LoadBill does not report used-up numbers while browsing.
    m_form->fillShippers();
    setEditMode(false);
    LoadDay();
    if (dmData)
        reportOutcome(dmData->LoadGridLayout(m_form->grid(), kLayout), this);
    m_form->applyFormats();
    m_form->lineGrid()->setEditable(false);
}

void TFrmOutXiaoshouDeptGl::LoadDay()
{
    // The day is bound as yyyy-MM-dd text.
    m_main->setParam(QStringLiteral("day"), m_date->date().toString(QStringLiteral("yyyy-MM-dd")));
    // A failed reopen is reported and the steps below still run on whatever m_main holds.
    if (!m_main->reopen())
        ShowMess(Msg::OperationFailed(), MessError);
    if (m_main->isEmpty()) {
        LoadBill(false);
    } else {
        // A non-empty m_initialCode that is found selects that bill; otherwise the last bill in
        // code order is shown.
        if (m_initialCode.trimmed().isEmpty()
            || !m_main->locate(QStringLiteral("F_code"), m_initialCode.trimmed(), Qt::CaseInsensitive))
            m_main->last();
        LoadBill(true);
    }
    enableNavigation();
}

void TFrmOutXiaoshouDeptGl::LoadBill(bool fromRow)
{
    // Only a real current row shows a stored bill. Every other case prepares the header of a new
    // bill.
    if (fromRow && !m_main->isEmpty() && m_main->currentRow() >= 0) {
        m_form->showFields(m_main->currentRecord());
        m_code = m_main->text(QStringLiteral("F_code"));
    } else {
        QString error;
        // The number is drawn for today's date, whatever day the list shows.
        m_code = SalesBill::nextCode(m_detail->database(), QDate::currentDate(), &error);
        m_form->clear(m_code);
        // browsing an empty day shows the number a new bill would get; in
        // edit mode a day whose numbers are used up is said at once
        if (m_code.isEmpty() && m_editing)
            ShowMess(error, MessError);
        // a new bill starts without lines: whatever carries that number now
        // (or when it is saved) belongs to another bill
        loadLines(QString());
        return;
    }
    loadLines(m_code);
}

void TFrmOutXiaoshouDeptGl::loadLines(const QString &code)
{
    // Unsaved line changes are dropped first so the reopen reads only stored lines.
    m_detail->cancelUpdates();
    // no bill: NULL, which no line's number equals
    m_detail->setParam(QStringLiteral("F_code"), code.trimmed().isEmpty() ? QVariant() : QVariant(code));
    if (!m_detail->reopen())
        ShowMess(Msg::OperationFailed(), MessError);
}

// ------------------------------------------------------------- modes

void TFrmOutXiaoshouDeptGl::setEditMode(bool editing)
{
    m_editing = editing;
    m_toolBar->setState(editing ? Editing : Browsing);
    // The day cannot be changed while a bill is open for editing.
    m_date->setEnabled(!editing);
    m_form->header()->setEnabled(editing);
    m_form->lower()->setEnabled(editing);
    m_actAdd->setEnabled(editing);
    m_actDel->setEnabled(editing);
    m_button1->setEnabled(editing);
    m_button2->setEnabled(editing);
    m_form->lineGrid()->setEditable(editing);
    enableNavigation();
}

void TFrmOutXiaoshouDeptGl::enableNavigation()
{
    // For example, with 3 bills at row 0, First and Prior are off and Next and Last are on; at row
    // 2 it is the reverse. A single bill, an empty day or edit mode turns all four off.
    const bool any = !m_editing && !m_main->isEmpty();
    const bool atFirst = m_main->currentRow() <= 0;
    const bool atLast = m_main->currentRow() >= m_main->recordCount() - 1;
    m_toolBar->action(int(CmdFirst))->setEnabled(any && !atFirst);
    m_toolBar->action(int(CmdPrior))->setEnabled(any && !atFirst);
    m_toolBar->action(int(CmdNext))->setEnabled(any && !atLast);
    m_toolBar->action(int(CmdLast))->setEnabled(any && !atLast);
}

// ------------------------------------------------------------- commands

void TFrmOutXiaoshouDeptGl::tbNewClick()
{
    // A new bill: the refresh after saving skips the key search and goes to the day's last bill.
    m_editFlag = false;
    m_editor.setMode(EditMode::New);
    setEditMode(true);
    // Edit mode is already on, so LoadBill reports a used-up day at once.
    LoadBill(false);
    if (m_code.isEmpty()) { // the day's numbers are used up: nothing to enter
        tbCancelClick();
        return;
    }
    m_form->dtpFHdate->setFocus();
    // The new bill starts with one empty line.
    m_detail->append();
}

void TFrmOutXiaoshouDeptGl::tbEditClick()
{
    if (m_main->isEmpty()) {
        ShowMess(QStringLiteral("此表为空，没有记录需要修改！"), MessError);
        return;
    }
    // the bill as it is stored now, not as the day was read
    const qint64 key = m_main->keyOf(m_main->currentRow());
    if (!m_main->reopen()) {
        ShowMess(Msg::OperationFailed(), MessError);
        return;
    }
    const int row = m_main->rowOfKey(key);
    // The bill is gone: the current row of the fresh list is shown, or a new number when the day
    // is now empty.
    if (row < 0) {
        LoadBill(!m_main->isEmpty());
        enableNavigation();
        ShowMess(QStringLiteral("当前销售单已被其他用户删除！"), MessWarning);
        return;
    }
    m_main->setCurrentRow(row);
    m_editFlag = true;
    m_editor.setMode(EditMode::Edit);
    setEditMode(true);
    LoadBill(true);
    // The editor is given the key and the record as just read.
    m_editor.rememberBill(key, m_main->currentRecord());
    m_form->dtpFHdate->setFocus();
}

void TFrmOutXiaoshouDeptGl::tbSaveClick()
{
    if (!m_editing)
        return;
    m_form->grid()->setFocus(); // a cell still being typed belongs to the save
    // Read after the focus move above, so the cell being typed is included.
    QVariantMap fields = m_form->fields();
    // The string argument is ignored. For example, editing bill 42 returns to the row of 42 if
    // today's list still holds it, and a new bill goes to the last row.
    m_editor.setRefresh([this](qint64 id, const QString &) {
        // the saved bill, or the day's last one when it was entered on another day
        const bool ok = m_main->reopen();
        if (ok && !m_main->isEmpty()) {
            const int row = m_editFlag ? m_main->rowOfKey(id) : -1;
            if (row >= 0)
                m_main->setCurrentRow(row);
            else
                m_main->last();
        }
        return ok;
    });
    // The callback moves focus to the column that the save refused.
    const Outcome r = RecordEditWindow::runSave(m_editor, fields, [this](const QString &c) { m_form->focusField(c); });
    if (!r.ok()) {
        // a refused or failed save keeps the bill and every line as entered
        if (fields.value(QStringLiteral("F_code")).toString() != m_form->edtCode->text())
            m_form->edtCode->setText(fields.value(QStringLiteral("F_code")).toString());
        return;
    }
    // Edit mode ends before LoadBill, so a new-number case raises no message; the row chosen by
    // the refresh is shown.
    m_editFlag = false;
    setEditMode(false);
    LoadBill(!m_main->isEmpty());
    enableNavigation();
}

void TFrmOutXiaoshouDeptGl::tbCancelClick()
{
    // Browsing mode is set first, so LoadBill below raises no used-up message. Dropping the cached
    // lines discards every unsaved line.
    m_editFlag = false;
    setEditMode(false);
    m_form->edtCode->clear();
    m_detail->cancelUpdates();
    LoadBill(!m_main->isEmpty());
}

void TFrmOutXiaoshouDeptGl::tbDelClick()
{
    // Deleting works only while browsing and with a current bill.
    if (m_editing || m_main->isEmpty() || m_main->currentRow() < 0)
        return;
    const QString code = m_main->text(QStringLiteral("F_code"));
    // An answer of 2 stops the deletion; any other answer goes ahead.
    if (ShowMess(QStringLiteral("真的要删除当前销售出库单 ") + code + QStringLiteral("吗？"), MessDestructive) == 2)
        return;
    const int row = m_main->currentRow();
    QString error;
    if (!SalesBill::remove(m_main->database(), m_main->keyOf(row), code, &error)) {
        qWarning("sales bill delete failed: %s", qPrintable(error));
        ShowMess(Msg::DeleteFailedFor(error), MessError);
        return;
    }
    // deleted and committed; what follows only shows the day again
    if (!m_main->reopen()) {
        ShowMess(QStringLiteral("销售单已删除，但列表未能刷新，请检查数据连接后重新查询。"), MessWarning);
        return;
    }
    // The same position is kept: deleting row 3 of 5 shows the bill that followed it, and deleting
    // row 4 of 5 shows the new last row, row 3.
    if (!m_main->isEmpty())
        m_main->setCurrentRow(qMin(row, m_main->recordCount() - 1));
    LoadBill(!m_main->isEmpty());
    enableNavigation();
}

void TFrmOutXiaoshouDeptGl::tbFirstClick()
{
    if (m_main->isEmpty())
        return;
    // The moves call LoadBill themselves; navigation is refreshed after the bill is shown.
    m_main->first();
    LoadBill(true);
    enableNavigation();
}

void TFrmOutXiaoshouDeptGl::tbPriorClick()
{
    if (m_main->isEmpty())
        return;
    m_main->prior();
    LoadBill(true);
    enableNavigation();
}

void TFrmOutXiaoshouDeptGl::tbNextClick()
{
    if (m_main->isEmpty())
        return;
    m_main->next();
    LoadBill(true);
    enableNavigation();
}

void TFrmOutXiaoshouDeptGl::tbLastClick()
{
    if (m_main->isEmpty())
        return;
    m_main->last();
    LoadBill(true);
    enableNavigation();
}

void TFrmOutXiaoshouDeptGl::actAddExecute()
{
    // Adding lines works only while editing.
    if (m_editing)
        m_form->lineGrid()->addLine();
}

void TFrmOutXiaoshouDeptGl::actDelExecute()
{
    // Deletion needs a current line, and the question names that line's goods.
    if (!m_editing || m_detail->isEmpty() || m_detail->currentRow() < 0)
        return;
    m_form->lineGrid()->deleteLine(QStringLiteral("真的要删除当前商品 \"") + m_detail->text(QStringLiteral("F_GDname"))
                                   + QStringLiteral("\" 吗？"));
}

void TFrmOutXiaoshouDeptGl::Button1Click()
{
    // Picking goods for lines is offered only while editing.
    if (m_editing)
        m_form->lineGrid()->pickGoods();
}

void TFrmOutXiaoshouDeptGl::cbeCLTcodeButtonClick()
{
    if (!m_editing)
        return;
    // A picker closed without a choice gives no row, and the customer stays as it was.
    TDLGcltRecXZ picker(this);
    if (const std::optional<QVariantMap> row = picker.PickCustomer())
        m_form->setCustomer(TDLGcltRecXZ::field(*row, QStringLiteral("F_cltID")).toInt(),
                            TDLGcltRecXZ::field(*row, QStringLiteral("F_code")).toString(),
                            TDLGcltRecXZ::field(*row, QStringLiteral("F_name")).toString());
}

// ------------------------------------------------------------- printing

ReportJob TFrmOutXiaoshouDeptGl::billJob(const QString &suffix) const
{
    ReportJob job;
    // The suffix selects the form; for example, "1" gives frXiaoshouOutDept1.fr3.
    job.templateName = QStringLiteral("frXiaoshouOutDept") + suffix + QStringLiteral(".fr3");
    // the shown bill, not every bill of the day
    m_printed->setParam(QStringLiteral("id"), m_main->isEmpty() ? -1 : m_main->keyOf(m_main->currentRow()));
    // A failed reopen is only logged, and the job is still built.
    if (!m_printed->reopen())
        qWarning("bill print: %s", qPrintable(m_printed->lastError()));
    job.bind(QStringLiteral("frxDM"), m_printed);
    // The lines are those of the shown bill, already loaded in m_detail.
    job.bind(QStringLiteral("frxDD"), m_detail);
    job.filledObjects.insert(QStringLiteral("Memo34"), appState().CompanyName);
    // The resolver is given the configured number of rows per page.
    job.resolver = ReportService::billResolver(appState().PrintRowsPerPage);
    return job;
}

void TFrmOutXiaoshouDeptGl::PrintBill(const QString &suffix)
{
    // Printing needs a stored bill on screen. Designing also works on an empty day, when m_printed
    // is opened with id -1.
    if (m_editing || m_main->isEmpty())
        return;
    ReportService::preview(billJob(suffix), this);
}

void TFrmOutXiaoshouDeptGl::DesignBill(const QString &suffix)
{
    if (m_editing)
        return;
    ReportService::design(billJob(suffix), this);
}

void TFrmOutXiaoshouDeptGl::closeEvent(QCloseEvent *event)
{
    // closing drops a bill not saved
    if (m_editing)
        tbCancelClick();
    // By this point tbCancelClick has dropped the cached lines and left edit mode.
    QDialog::closeEvent(event);
}
