/*
 * Lets the logged-in operator change their own password. The constructor shows the operator's
 * name, read from OperList by the current code, above three masked boxes. The OK button hands the
 * old, new and repeated password to PasswordChange::Change for appState().OperCode. OK does not
 * accept on its own: btnOkClick reports the outcome and then closes the window.
 */
#include "TfrmModPass.h"

#include "PasswordChange.h"
#include "app/AppState.h"
#include "app/TdmData.h"
#include "platform/EnterAsTab.h"
#include "platform/Messages.h"
#include "platform/OkCancelButtons.h"
#include "platform/Outcome.h"

#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmModPass::TfrmModPass(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmModPass"));
    setWindowTitle(QStringLiteral("更改密码"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setStyleSheet(QStringLiteral("#Panel1 { background-color: #e8f0fa; }"));
    // A failed name query is reported, and the label then shows whatever value the fetch carries.
    const Fetched<QString> name = dmData->QueryString(QStringLiteral("Select F_Name From OperList Where F_Code = :code"),
                                                      {{QStringLiteral("code"), appState().OperCode}});
    reportOutcome(name.outcome, this);
    lblOper = new QLabel(QStringLiteral("当前操作员：") + name.value, panel);
    lblOper->setObjectName(QStringLiteral("lblOper"));
    auto *pl = new QHBoxLayout(panel);
    pl->setContentsMargins(10, 8, 10, 8);
    pl->addWidget(lblOper);

    auto masked = [this](const char *objectName) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(objectName));
        e->setEchoMode(QLineEdit::Password);
        e->setMaxLength(50);
        return e;
    };
    edtOldPass = masked("edtOldPass");
    edtNewPass = masked("edtNewPass");
    edtAdjustPass = masked("edtAdjustPass");

    auto *form = new QFormLayout;
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(10);
    form->addRow(QStringLiteral("旧密码(&L):"), edtOldPass);
    form->addRow(QStringLiteral("新密码(&N):"), edtNewPass);
    form->addRow(QStringLiteral("再输一遍(&R):"), edtAdjustPass);

    // okAccepts is off, so a click reaches only btnOkClick, which closes the window itself after
    // reporting.
    const OkCancelButtons buttons = addOkCancelButtons(this, {.okIsDefault = false, .okAccepts = false, .mnemonics = true});
    btnOk = buttons.ok;
    btnCancel = buttons.cancel;

    auto *top = new QVBoxLayout(this);
    top->setContentsMargins(12, 12, 12, 12);
    top->setSpacing(12);
    top->addWidget(panel);
    top->addLayout(form);
    top->addLayout(buttons.row);
    // The height is taken from sizeHint only after all rows are in the layout, so the fixed size
    // fits them.
    setFixedSize(340, sizeHint().height());

    connect(btnOk, &QPushButton::clicked, this, &TfrmModPass::btnOkClick);
    EnterAsTab::install(this);
    edtOldPass->setFocus();
}

void TfrmModPass::btnOkClick()
{
    const Outcome r = PasswordChange::Change(appState().OperCode, edtOldPass->text(), edtNewPass->text(), edtAdjustPass->text());
    // the new password and its repetition differ: both are typed again
    if (r.status == Outcome::Invalid && r.field == edtNewPass->objectName()) {
        edtNewPass->clear();
        edtAdjustPass->clear();
    }
    reportOutcome(r, this);
    // the window closes whatever the outcome
    accept();
}
