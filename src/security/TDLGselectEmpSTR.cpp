/*
 * Lets the user tick salespersons from the employee table and returns the choice in the stored
 * list form. SelectSalespersons reads the candidates and returns `current` unchanged when there
 * are none. Otherwise it fills a TDLGselectEmpSTR through setItems and, on acceptance, turns the
 * ticked rows back into one string with SalespersonScope::joinNames. setItems parses the incoming
 * string with SalespersonScope::parseNames, so the two must agree on the format.
 */
#include "TDLGselectEmpSTR.h"

#include "CheckColumnList.h"
#include "app/SalespersonScope.h"
#include "app/TdmData.h"
#include "platform/Messages.h"
#include "platform/Modal.h"
#include "platform/OkCancelButtons.h"
#include "platform/Outcome.h"

#include <QLabel>
#include <QVBoxLayout>

TDLGselectEmpSTR::TDLGselectEmpSTR(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DLGselectEmpSTR"));
    setWindowTitle(QStringLiteral("业务员选择 "));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto *label = new QLabel(QStringLiteral("请从以下列表中勾选所需项目："), this);
    auto *list = new CheckColumnList(this);
    list->setColumns(2);
    clbItemList = list;
    clbItemList->setObjectName(QStringLiteral("clbItemList"));
    label->setBuddy(clbItemList);
    const OkCancelButtons buttons = addOkCancelButtons(this, {.okIsDefault = false});
    btnOk = buttons.ok;
    btnCancel = buttons.cancel;
    auto *top = new QVBoxLayout(this);
    top->addWidget(label);
    top->addWidget(clbItemList, 1);
    top->addLayout(buttons.row);
    resize(380, 320);
}

void TDLGselectEmpSTR::setItems(const QStringList &names, const QString &current)
{
    // A stored name with no matching employee is never shown, so it drops out of the list once the
    // dialog is accepted.
    const QStringList ticked = SalespersonScope::parseNames(current);
    clbItemList->clear();
    for (const QString &n : names) {
        clbItemList->addCheckItem(n, n, ticked.contains(n));
    }
}

QStringList TDLGselectEmpSTR::checkedNames() const
{
    QStringList out;
    for (const QListWidgetItem *item : clbItemList->checkedItems())
        out.append(item->text());
    return out;
}

QString TDLGselectEmpSTR::result() const { return SalespersonScope::joinNames(checkedNames()); }

Fetched<QStringList> SalespersonCandidates()
{
    const Fetched<QStringList> read =
        dmData->QueryList(QStringLiteral("select F_name from t_employee where F_name <> '' order by F_ID"));
    // The query's outcome is kept even when rows came back, and whitespace-only or repeated names
    // are skipped: rows 张三, a blank, 张三, 李四 give 张三, 李四.
    Fetched<QStringList> out{{}, read.outcome};
    for (const QString &n : read.value)
        if (!n.trimmed().isEmpty() && !out.value.contains(n))
            out.value.append(n);
    return out;
}

QString SelectSalespersons(const QString &current, QWidget *parent)
{
    const Fetched<QStringList> candidates = SalespersonCandidates();
    reportOutcome(candidates.outcome, parent);
    const QStringList &names = candidates.value;
    // A failed query is reported above and then also ends here, with the empty-list message.
    if (names.isEmpty()) {
        ShowMess(QStringLiteral("没有项目选择！"), MessInfo);
        return current;
    }
    TDLGselectEmpSTR dlg(parent);
    dlg.setItems(names, current);
    if (execModal(&dlg) != QDialog::Accepted)
        return current;
    return dlg.result();
}
