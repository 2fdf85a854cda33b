/*
 * Lays out the sales bill edit window around a SalesBillForm bound to the host's sale lines. A
 * read-only customer summary sits beside it, and a navigator moves over the host's sales bills.
 * prepare readies the sale lines, the current bill's for an edit and empty ones otherwise. It then
 * either shows the current bill or clears the form with a new bill number and the current
 * customer. Before a save it gives the editor a refresh step that reopens the bills and selects
 * the saved one. finish links the sale lines back to the host.
 */
#include "TfrmXiaoShouEdit.h"

#include "GoodsLineGrid.h"
#include "GoodsMaster.h"
#include "SalesBillForm.h"
#include "app/SalespersonScope.h"
#include "platform/ComboRefill.h"
#include "platform/DataGrid.h"
#include "platform/DataNavigator.h"
#include "platform/DataSet.h"
#include "platform/Messages.h"
#include "platform/Outcome.h"
#include "records/CustomerTabHost.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

TfrmXiaoShouEdit::TfrmXiaoShouEdit(CustomerTabHost *host, int currentTab, QWidget *parent)
    : RecordEditWindow(RecordCatalogue::info(RecordKind::SalesBill), parent),
      m_host(host),
      m_tab(currentTab),
      m_editor(host->saleLines(), SalesBillEditor::Checks::Shipper)
{
    setObjectName(QStringLiteral("TfrmXiaoShouEdit"));
    m_editor.setKeepCustomer(true);

    auto *outer = new QVBoxLayout(this);
    auto *body = new QHBoxLayout;
    m_summary = new QPlainTextEdit(this);
    m_summary->setObjectName(QStringLiteral("Memo2"));
    m_summary->setReadOnly(true);
    m_summary->setFocusPolicy(Qt::NoFocus);
    m_summary->setFixedWidth(170);
    body->addWidget(m_summary);
    m_form = new SalesBillForm(host->saleLines(), false, Goods::SalesRecordLines, this);
    body->addWidget(m_form, 1);
    // any employee may ship: the list is read whenever the box is entered
    ComboRefill::onEntry(m_form->cbbFHemp,
                         [this, box = m_form->cbbFHemp] { reportOutcome(SalespersonScope::fillWithEveryone(box), this); });
    outer->addLayout(body, 1);

    auto *buttons = new QHBoxLayout;
    auto *add = new QPushButton(QStringLiteral("新增"), this);
    add->setObjectName(QStringLiteral("Button5"));
    auto *del = new QPushButton(QStringLiteral("删除"), this);
    del->setObjectName(QStringLiteral("Button3"));
    m_continuous = new QCheckBox(QStringLiteral("连续新增"), this);
    m_continuous->setObjectName(QStringLiteral("CheckBox1"));
    m_navigator = new DataNavigator(this);
    m_navigator->setObjectName(QStringLiteral("DBNavigator1"));
    // The navigator moves over the sales tab's bill list; each move reaches navigated, which
    // reloads the lines and shows the bill it lands on.
    m_navigator->setDataSet(bills());
    m_ok = new QPushButton(QStringLiteral("确定"), this);
    m_ok->setObjectName(QStringLiteral("Button1"));
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_cancel->setObjectName(QStringLiteral("Button2"));
    // None of these buttons becomes the default, so Enter typed in the form or grid does not press
    // one of them.
    for (QPushButton *b : {add, del, m_ok, m_cancel})
        b->setAutoDefault(false);
    buttons->addWidget(add);
    buttons->addWidget(del);
    buttons->addSpacing(12);
    buttons->addWidget(m_continuous);
    buttons->addWidget(m_navigator);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    outer->addLayout(buttons);

    auto *action1 = new QAction(QStringLiteral("新增"), this);
    action1->setObjectName(QStringLiteral("Action1"));
    auto *action2 = new QAction(QStringLiteral("删除"), this);
    action2->setObjectName(QStringLiteral("Action2"));
    connect(action1, &QAction::triggered, this, &TfrmXiaoShouEdit::Action1Execute);
    connect(action2, &QAction::triggered, this, &TfrmXiaoShouEdit::Action2Execute);
    // The buttons and the grid's popup menu share the two actions, so a line is added or deleted
    // the same way from either.
    connect(add, &QPushButton::clicked, action1, &QAction::trigger);
    connect(del, &QPushButton::clicked, action2, &QAction::trigger);
    auto *popup = new QMenu(this);
    popup->setObjectName(QStringLiteral("PopupMenu1"));
    popup->addAction(action1);
    popup->addAction(action2);
    connect(m_form->grid(), &QWidget::customContextMenuRequested, this,
            [this, popup](const QPoint &pos) { popup->popup(m_form->grid()->viewport()->mapToGlobal(pos)); });

    setUpBase({m_ok, m_cancel, m_continuous, m_navigator});
    setMinimumSize(960, 560); // the lines show without scrolling
}

TfrmXiaoShouEdit::~TfrmXiaoShouEdit() = default;

DataSet *TfrmXiaoShouEdit::bills() const { return m_host->recordList(RecordKind::SalesBill); }

void TfrmXiaoShouEdit::prepare(EditMode mode)
{
    editor().setMode(mode);
    m_form->fillShippers();
    m_form->applyFormats();
    m_form->lineGrid()->setEditable(true);
    // the lines of the bill (none for a new one), edited until the save
    if (!m_host->prepareSaleLines(mode == EditMode::Edit))
        ShowMess(QStringLiteral("销售明细未能打开，请检查数据连接！"), MessError);
    // Only an edit shows an existing bill; new and copy modes both start from cleared fields.
    if (mode == EditMode::Edit)
        showBill();
    else
        clearFields();
    m_form->cbbFHemp->setFocus();
}

void TfrmXiaoShouEdit::finish(bool) { m_host->relinkSaleLines(); }

void TfrmXiaoShouEdit::clearFields()
{
    QString error;
    // The number is made for today's date; on failure the error shows and the form is still
    // cleared, with the empty code.
    const QString code = SalesBill::nextCode(m_host->saleLines()->database(), QDate::currentDate(), &error);
    if (code.isEmpty())
        ShowMess(error, MessError);
    m_form->clear(code);
    const DataSet *customers = m_host->customerList();
    // Only the customer id is set, from the customer list's current row, with the two other values
    // empty.
    m_form->setCustomer(customers->value(QStringLiteral("F_cltID")).toInt(), QString(), QString());
    // With no current customer row the editor gets key 0.
    m_editor.setCustomerKey(customers->currentRow() >= 0 ? customers->keyOf(customers->currentRow()) : 0);
    m_summary->setPlainText(m_host->customerSummary());
}

void TfrmXiaoShouEdit::showFields(const QVariantMap &values)
{
    m_form->showFields(values);
    m_summary->setPlainText(m_host->customerSummary());
}

QVariantMap TfrmXiaoShouEdit::currentFields()
{
    const DataSet *b = bills();
    QVariantMap f = b->currentRecord();
    // F_ID carries the bill's key, or 0 when the bill list has no current row.
    f.insert(QStringLiteral("F_ID"), b->currentRow() >= 0 ? b->keyOf(b->currentRow()) : 0);
    return f;
}

QVariantMap TfrmXiaoShouEdit::collectFields() { return m_form->fields(); }

void TfrmXiaoShouEdit::focusField(const QString &column) { m_form->focusField(column); }

void TfrmXiaoShouEdit::beforeSave()
{
    m_form->grid()->setFocus(); // a cell still being typed belongs to the save
    // Returns false as soon as a reopen fails. Otherwise it selects the row whose key is id, or
    // the last row when id is not in the reopened list.
    m_editor.setRefresh([this](qint64 id, const QString &) {
        // The customers are reopened only when numbered() holds, and they are reopened on the tab
        // the window was opened from.
        if (m_editor.numbered() && !m_host->reopenCustomers(m_tab))
            return false;
        DataSet *b = bills();
        if (!b->reopen())
            return false;
        const int row = b->rowOfKey(id);
        if (row >= 0)
            b->setCurrentRow(row);
        else
            b->last();
        return true;
    });
}

void TfrmXiaoShouEdit::nextRecord()
{
    // The next bill in a continuous entry starts with empty lines, as a new bill does.
    if (!m_host->prepareSaleLines(false))
        ShowMess(QStringLiteral("销售明细未能打开，请检查数据连接！"), MessError);
    clearFields();
    m_form->cbbFHemp->setFocus();
}

void TfrmXiaoShouEdit::navigated()
{
    // moving drops what was typed for the previous bill
    m_host->prepareSaleLines(true);
    showBill();
}

void TfrmXiaoShouEdit::showBill()
{
    const QVariantMap f = currentFields();
    showFields(f);
    // what was loaded, to tell another workstation's change at the save
    m_editor.rememberBill(f.value(QStringLiteral("F_ID")).toLongLong(), bills()->currentRecord());
}

void TfrmXiaoShouEdit::Action1Execute() { m_form->lineGrid()->addLine(); }

void TfrmXiaoShouEdit::Action2Execute()
{
    DataSet *lines = m_host->saleLines();
    // With no lines or no current line nothing happens and no question is asked.
    if (lines->isEmpty() || lines->currentRow() < 0)
        return;
    // The question text names the goods of the current line.
    m_form->lineGrid()->deleteLine(QStringLiteral("真的要删除当前货品名称为“") + lines->text(QStringLiteral("F_GDname"))
                                   + QStringLiteral("”的明细记录吗？"));
}
