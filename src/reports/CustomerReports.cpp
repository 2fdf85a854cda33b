/*
 * Defines the ten reports about the current customer and builds each one's job from the host's
 * customer list and nine detail queries. Registering binds commands 303..312 to previewing those
 * reports and 302 to the report manager dialog. Every command first checks for an open, non-empty
 * customer list and asks the host to open its detail queries, stopping if that fails. The manager
 * lists the same reports in the same order, so a list row is an index into customerReports().
 */
#include "CustomerReports.h"

#include "ReportService.h"
#include "app/CommandRegistry.h"
#include "platform/DataSet.h"
#include "platform/EnterAsTab.h"
#include "platform/Modal.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

const QList<CustomerReport> &customerReports()
{
    // Built once on first call; the order matters because TFrmReportGl maps its list rows to these
    // indexes.
    static const QList<CustomerReport> reports = {
        {QStringLiteral("当前客户详细报表"), QStringLiteral("303"), QStringLiteral("frCltXianqing.fr3")},
        {QStringLiteral("当前客户业务活动"), QStringLiteral("304"), QStringLiteral("frCltDetail1.fr3")},
        {QStringLiteral("当前客户商品报价"), QStringLiteral("305"), QStringLiteral("frCltDetail2.fr3")},
        {QStringLiteral("当前客户合同管理"), QStringLiteral("306"), QStringLiteral("frCltDetail3.fr3")},
        {QStringLiteral("当前客户销售管理"), QStringLiteral("307"), QStringLiteral("frCltDetail4.fr3")},
        {QStringLiteral("当前客户售后回访"), QStringLiteral("308"), QStringLiteral("frCltDetail5.fr3")},
        {QStringLiteral("当前客户投诉反馈"), QStringLiteral("309"), QStringLiteral("frCltDetail6.fr3")},
        {QStringLiteral("当前客户统计列表"), QStringLiteral("310"), QStringLiteral("frCltList.fr3")},
        {QStringLiteral("当前客户信封打印"), QStringLiteral("311"), QStringLiteral("frCltXingFeng.fr3")},
        {QStringLiteral("客户信封标签打印"), QStringLiteral("312"), QStringLiteral("frCltBiaoqian.fr3")},
    };
    return reports;
}

ReportJob customerReportJob(const CustomerReport &report, const DataSet *customers, const QList<const DataSet *> &details)
{
    ReportJob job;
    job.templateName = report.templateName;
    job.bind(QStringLiteral("frxMain"), customers);
    // value() yields nullptr past the end, so a missing or null detail leaves that name unbound;
    // with three details, only frxDetail1..frxDetail3 are bound.
    for (int n = 1; n <= 9; ++n)
        if (const DataSet *d = details.value(n - 1))
            job.bind(QStringLiteral("frxDetail%1").arg(n), d);
    return job;
}

namespace {
// A null host, a closed list or an empty list all count as having no customers.
bool hasCustomers(const CommandHost *host)
{
    const DataSet *list = host ? host->customerList() : nullptr;
    return list && list->isOpen() && !list->isEmpty();
}

ReportJob jobFor(CommandHost *host, const CustomerReport &report)
{
    QList<const DataSet *> details;
    // All nine are collected, nulls included, so list index n-1 stays aligned with frxDetailN.
    for (int n = 1; n <= 9; ++n)
        details.append(host->detailQuery(n));
    return customerReportJob(report, host->customerList(), details);
}

void printCustomerReport(CommandContext &c, const CustomerReport &report)
{
    if (!hasCustomers(c.host))
        return;
    // every report prints its details: open the ones not shown yet
    if (!c.host->openDetailQueries())
        return;
    ReportService::preview(jobFor(c.host, report), c.parent);
}
} // namespace

void registerReportCommands(CommandRegistry &commands)
{
    ReportService::registerListPrinting();
    for (const CustomerReport &r : customerReports())
        commands.add(r.code, [r](CommandContext &c) { printCustomerReport(c, r); });
    commands.add(QStringLiteral("302"), [](CommandContext &c) {
        if (!c.host)
            return;
        // The manager opens even without customers; detail queries must open only when there are
        // customers, and a refusal cancels the command.
        if (hasCustomers(c.host) && !c.host->openDetailQueries())
            return;
        TFrmReportGl window(c.host, c.parent);
        execModal(&window);
    });
}

// ------------------------------------------------------------------ manager

TFrmReportGl::TFrmReportGl(CommandHost *host, QWidget *parent) : QDialog(parent), m_host(host)
{
    setObjectName(QStringLiteral("TFrmReportGl"));
    setWindowTitle(QStringLiteral("报表管理器"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("ListBox1"));
    for (const CustomerReport &r : customerReports())
        m_list->addItem(r.caption);
    auto *note = new QLabel(QStringLiteral("要设计或预览报表，请先在列表框中选中后再操作"), this);
    note->setObjectName(QStringLiteral("Label1"));
    note->setWordWrap(true);
    const auto button = [this](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        // Without auto-default, a button that takes focus does not become the dialog's default.
        b->setAutoDefault(false);
        return b;
    };
    QPushButton *design = button("Button3", QStringLiteral("设计(&D)"));
    QPushButton *preview = button("Button4", QStringLiteral("预览(&P)"));
    QPushButton *close = button("Button5", QStringLiteral("关闭(&C)"));
    connect(design, &QPushButton::clicked, this, &TFrmReportGl::Button3Click);
    connect(preview, &QPushButton::clicked, this, &TFrmReportGl::Button4Click);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // A double-click on a row previews it, the same as Button4.
    connect(m_list, &QListWidget::itemDoubleClicked, this, &TFrmReportGl::Button4Click);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(design);
    buttons->addWidget(preview);
    buttons->addStretch();
    buttons->addWidget(close);
    auto *row = new QHBoxLayout;
    row->addWidget(m_list, 1);
    row->addLayout(buttons);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(row, 1);
    lay->addWidget(note);
    resize(420, 340);
}

const CustomerReport *TFrmReportGl::selected() const
{
    const int row = m_list->currentRow();
    // A current row alone is not enough: the item must also be selected and customers must exist,
    // otherwise both buttons do nothing.
    if (row < 0 || !m_list->currentItem() || !m_list->currentItem()->isSelected() || !hasCustomers(m_host))
        return nullptr;
    // The list was filled from customerReports() in order, so the row indexes it directly.
    return &customerReports().at(row);
}

void TFrmReportGl::Button3Click()
{
    if (const CustomerReport *r = selected())
        ReportService::design(jobFor(m_host, *r), this);
}

void TFrmReportGl::Button4Click()
{
    if (const CustomerReport *r = selected())
        ReportService::preview(jobFor(m_host, *r), this);
}
