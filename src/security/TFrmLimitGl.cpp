/*
 * Edits one operator or one role in a single dialog whose tabs are switched by openOperator or
 * openRole. One of these must be called before the dialog is shown, since they set m_role, fill
 * the pick lists and load the record. m_editedCode holds the code being edited, empty for a new
 * record. btnSaveClick passes it as the original key to OperatorAdmin and uses it to decide
 * between closing and clearing for the next entry. m_lastSaved records each successful save, so
 * runEditor can hand the last saved code back to the caller.
 */
#include "TFrmLimitGl.h"
#include "ui_TFrmLimitGl.h"

#include "OperatorAdmin.h"
#include "TDLGselectEmpSTR.h"
#include "app/AppState.h"
#include "platform/EnterAsTab.h"
#include "platform/Messages.h"
#include "platform/Modal.h"
#include "platform/Outcome.h"

#include <QAction>
#include <QStyle>

namespace {
const int kMemLength = 255;

// A memo box takes no more than its column holds.
void limitLength(QPlainTextEdit *edit, int max)
{
    // Runs after every edit, and text within the limit is left alone. Example with max 255: a
    // paste that brings the text to 300 characters with the cursor at 300 cuts it to 255 and puts
    // the cursor at 255.
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, max] {
        const QString text = edit->toPlainText();
        if (text.size() <= max)
            return;
        QTextCursor c = edit->textCursor();
        const int pos = c.position();
        // Signals are blocked while the text is replaced, so the truncation does not fire
        // textChanged again or reach other listeners.
        QSignalBlocker block(edit);
        edit->setPlainText(text.left(max));
        // setPlainText replaces the document, so a fresh cursor is taken and put back at the old
        // position, clamped to the new end.
        c = edit->textCursor();
        c.setPosition(qMin(pos, max));
        edit->setTextCursor(c);
    });
}
} // namespace

TFrmLimitGl::TFrmLimitGl(QWidget *parent) : QDialog(parent), ui(new Ui::TFrmLimitGl)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ui->clbPartLimit->setColumns(4);
    ui->cbbName->lineEdit()->setMaxLength(50);
    limitLength(ui->Mem1, kMemLength);
    limitLength(ui->Mem2, kMemLength);

    QAction *pick =
        ui->cbeEmpName->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
    pick->setObjectName(QStringLiteral("actSelectEmp"));
    pick->setToolTip(QStringLiteral("选择业务员"));
    connect(pick, &QAction::triggered, this, &TFrmLimitGl::selectEmpNames);

    connect(ui->btnSave, &QPushButton::clicked, this, &TFrmLimitGl::btnSaveClick);
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->btnAll, &QPushButton::clicked, this, [this] { ui->clbPartLimit->setAllChecked(true); });
    connect(ui->btnNone, &QPushButton::clicked, this, [this] { ui->clbPartLimit->setAllChecked(false); });
    for (QRadioButton *rb : {ui->rbEmpFlag0, ui->rbEmpFlag1, ui->rbEmpFlag2})
        connect(rb, &QRadioButton::toggled, this, &TFrmLimitGl::updateEmpNameVisibility);
    EnterAsTab::install(this);
    // Called once by hand, because the toggled connections only react to later changes.
    updateEmpNameVisibility();
}

TFrmLimitGl::~TFrmLimitGl() { delete ui; }

Outcome TFrmLimitGl::openOperator(const QString &code, bool edit)
{
    m_role = false;
    setWindowTitle(QStringLiteral("用户权限"));
    ui->CheckBox1->setText(QStringLiteral("用户禁用"));
    ui->pcLimit->setTabVisible(ui->pcLimit->indexOf(ui->tsOper), true);
    ui->pcLimit->setTabVisible(ui->pcLimit->indexOf(ui->tsPart), false);
    ui->pcLimit->setTabVisible(ui->pcLimit->indexOf(ui->tsLimits), false);
    ui->pcLimit->setCurrentWidget(ui->tsOper);
    resize(560, 420);

    ui->cbbName->clear();
    const Fetched<QStringList> employees = OperatorAdmin::employeeNames();
    reportOutcome(employees.outcome, this);
    ui->cbbName->addItems(employees.value);
    ui->cbbPart->clear();
    // Each role is added with its second member as the shown text and its first as item data; the
    // data is what is read back as the role code.
    for (const auto &role : OperatorAdmin::activeRoles())
        ui->cbbPart->addItem(role.second, role.first);
    clearFields();
    if (edit) {
        OperatorAdmin::OperatorRecord rec;
        const Outcome loaded = OperatorAdmin::loadOperator(code, &rec);
        // After a failed load the fields stay cleared and m_editedCode is unchanged; runEditor
        // then reports the outcome and never shows the dialog.
        if (!loaded)
            return loaded;
        ui->edtCode->setText(rec.code);
        ui->cbbName->setEditText(rec.name);
        ui->edtPassWord->setText(rec.password);
        // MatchFixedString compares the role code without regard to case; a code with no match
        // leaves no role selected (index -1).
        ui->cbbPart->setCurrentIndex(ui->cbbPart->findData(rec.roleCode, Qt::UserRole, Qt::MatchFixedString));
        ui->Mem1->setPlainText(rec.mem);
        ui->CheckBox1->setChecked(rec.disabled);
        setEditing(rec.code);
    } else {
        setEditing(QString());
    }
    ui->edtCode->isEnabled() ? ui->edtCode->setFocus() : ui->cbbName->setFocus();
    return Outcome::done();
}

Outcome TFrmLimitGl::openRole(const QString &code, bool edit)
{
    m_role = true;
    setWindowTitle(QStringLiteral("角色权限"));
    ui->CheckBox1->setText(QStringLiteral("角色禁用"));
    ui->pcLimit->setTabVisible(ui->pcLimit->indexOf(ui->tsOper), false);
    ui->pcLimit->setTabVisible(ui->pcLimit->indexOf(ui->tsPart), true);
    ui->pcLimit->setTabVisible(ui->pcLimit->indexOf(ui->tsLimits), true);
    ui->pcLimit->setCurrentWidget(ui->tsPart);
    resize(820, 500);
    // The permission list is rebuilt first, because clearFields and the loop below only change the
    // check states of items that already exist.
    fillLimits();
    clearFields();
    Outcome loaded;
    if (edit) {
        OperatorAdmin::RoleRecord rec;
        loaded = OperatorAdmin::loadRole(code, &rec);
        if (!loaded)
            return loaded;
        ui->edtPartCode->setText(rec.code);
        ui->edtPartName->setText(rec.name);
        ui->Mem2->setPlainText(rec.mem);
        ui->CheckBox1->setChecked(rec.disabled);
        setEmpFlag(rec.empFlag);
        if (rec.empFlag == 2)
            ui->cbeEmpName->setText(rec.empNames);
        // Each permission item is checked exactly when its code, kept as item data, is among the
        // role's codes.
        for (int i = 0; i < ui->clbPartLimit->count(); ++i) {
            QListWidgetItem *item = ui->clbPartLimit->item(i);
            item->setCheckState(rec.limitCodes.contains(item->data(Qt::UserRole).toString()) ? Qt::Checked : Qt::Unchecked);
        }
        setEditing(rec.code);
    } else {
        setEditing(QString());
    }
    ui->edtPartCode->isEnabled() ? ui->edtPartCode->setFocus() : ui->edtPartName->setFocus();
    return loaded;
}

void TFrmLimitGl::fillLimits()
{
    ui->clbPartLimit->clear();
    for (const OperatorAdmin::LimitEntry &e : OperatorAdmin::limitCatalogue()) {
        QListWidgetItem *item = ui->clbPartLimit->addCheckItem(e.label, e.code);
        item->setToolTip(QStringLiteral("%1（权限编号 %2）").arg(e.label, e.code));
    }
}

void TFrmLimitGl::clearFields()
{
    ui->edtCode->clear();
    ui->cbbName->setCurrentIndex(-1);
    ui->cbbName->setEditText(QString());
    ui->edtPassWord->clear();
    ui->cbbPart->setCurrentIndex(-1);
    ui->Mem1->clear();
    ui->edtPartCode->clear();
    ui->edtPartName->clear();
    ui->Mem2->clear();
    ui->cbeEmpName->clear();
    setEmpFlag(0);
    ui->clbPartLimit->setAllChecked(false);
    ui->CheckBox1->setChecked(false);
}

void TFrmLimitGl::setEditing(const QString &code)
{
    m_editedCode = code;
    // An empty code means a new record. A non-empty one locks both code boxes, so the key passed
    // to the save is the one that was loaded.
    const bool editing = !code.isEmpty();
    // the code of an existing row cannot change
    for (QLineEdit *e : {ui->edtCode, ui->edtPartCode}) {
        e->setEnabled(!editing);
        e->setStyleSheet(editing ? QStringLiteral("QLineEdit { background-color: #cfe8fc; color: #333333; }") : QString());
    }
}

int TFrmLimitGl::empFlag() const
{
    if (ui->rbEmpFlag1->isChecked())
        return 1;
    if (ui->rbEmpFlag2->isChecked())
        return 2;
    return 0;
}

void TFrmLimitGl::setEmpFlag(int flag)
{
    (flag == 1 ? ui->rbEmpFlag1 : flag == 2 ? ui->rbEmpFlag2 : ui->rbEmpFlag0)->setChecked(true);
    updateEmpNameVisibility();
}

void TFrmLimitGl::updateEmpNameVisibility() { ui->cbeEmpName->setVisible(empFlag() == 2); }

void TFrmLimitGl::selectEmpNames() { ui->cbeEmpName->setText(SelectSalespersons(ui->cbeEmpName->text(), this)); }

void TFrmLimitGl::btnSaveClick()
{
    Outcome r;
    QString savedCode;
    if (m_role) {
        OperatorAdmin::RoleRecord rec;
        rec.code = ui->edtPartCode->text();
        rec.name = ui->edtPartName->text();
        rec.mem = ui->Mem2->toPlainText();
        rec.disabled = ui->CheckBox1->isChecked();
        rec.empFlag = empFlag();
        // The name list is saved trimmed whatever scope is chosen, including any text left in the
        // hidden box.
        rec.empNames = ui->cbeEmpName->text().trimmed();
        for (const QListWidgetItem *item : ui->clbPartLimit->checkedItems())
            rec.limitCodes.append(item->data(Qt::UserRole).toString());
        r = OperatorAdmin::saveRole(rec, m_editedCode, appState().OperName, &savedCode);
    } else {
        OperatorAdmin::OperatorRecord rec;
        rec.code = ui->edtCode->text();
        rec.name = ui->cbbName->currentText();
        rec.password = ui->edtPassWord->text();
        rec.roleName = ui->cbbPart->currentText();
        rec.roleCode = ui->cbbPart->currentIndex() >= 0 ? ui->cbbPart->currentData().toString() : QString();
        rec.mem = ui->Mem1->toPlainText();
        rec.disabled = ui->CheckBox1->isChecked();
        r = OperatorAdmin::saveOperator(rec, m_editedCode, &savedCode);
    }
    // A failed save is reported and leaves the form as typed, so the user can correct it and save
    // again.
    if (!reportOutcome(r, this))
        return;
    m_lastSaved = savedCode;
    // An edit closes the dialog. A new record clears the form and stays open for the next one,
    // with m_lastSaved keeping only the latest code.
    if (isEditing()) {
        accept();
        return;
    }
    // ready for the next one
    clearFields();
    (m_role ? ui->edtPartCode : ui->edtCode)->setFocus();
    if (m_role)
        ui->pcLimit->setCurrentWidget(ui->tsPart);
}

namespace {
QString runEditor(bool role, const QString &code, bool edit, QWidget *parent)
{
    TFrmLimitGl dlg(parent);
    const Outcome opened = role ? dlg.openRole(code, edit) : dlg.openOperator(code, edit);
    if (!reportOutcome(opened, &dlg))
        return code;
    // The dialog's result is not used: a save made before 关闭 still counts, and the last saved code
    // is returned, else the code passed in.
    execModal(&dlg);
    return dlg.lastSavedCode().isEmpty() ? code : dlg.lastSavedCode();
}
} // namespace

QString EditOperator(const QString &code, bool edit, QWidget *parent) { return runEditor(false, code, edit, parent); }
QString EditRole(const QString &code, bool edit, QWidget *parent) { return runEditor(true, code, edit, parent); }
