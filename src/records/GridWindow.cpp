/*
 * Builds the list dialog shared by record and statistics windows: a read-only DataSet shown in a
 * DataGrid, a CommandBar whose commands come back through runTool(), a grid context menu, and a
 * four-panel status bar. The row count follows the DataSet's reset, insert, remove and completed
 * signals. Navigation moves the DataSet and toggles the First/Prior and Next/Last tools by object
 * name. Print and design use a registered report printer when a template is set; print and export
 * otherwise go through dmData. Sort orders reach both the DataSet's sort text and the grid's
 * column markers.
 */
#include "GridWindow.h"

#include "RecordCatalogue.h"
#include "app/AppConst.h"
#include "app/TdmData.h"
#include "platform/DataGrid.h"
#include "platform/DataSet.h"
#include "platform/DatePicker.h"
#include "platform/EnterAsTab.h"
#include "platform/Messages.h"
#include "platform/Outcome.h"
#include "refdata/CategoryTree.h"

#include <QAction>
#include <QDate>
#include <QDateTime>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QVBoxLayout>

GridWindow::GridWindow(int placeMode, QWidget *parent) : QDialog(parent), m_placeMode(placeMode), m_table(new DataSet(this))
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setSizeGripEnabled(true);
    resize(960, 600);
    m_table->setObjectName(QStringLiteral("QryTable"));
    m_table->setReadOnly(true);
    // an industry shows as the category path, without the stored leading "\\"
    m_table->setDisplayHook(QStringLiteral("F_hangye"), [](const QVariant &v) { return CategoryTree::shownPath(v.toString()); });

    m_toolBar = new CommandBar(this, [this](int command) { runTool(command); });

    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGridEh1"));
    m_grid->setDataSet(m_table);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &DataGrid::titleClicked, this, &GridWindow::sortByTitle);

    m_gridMenu = new QMenu(this);
    m_gridMenu->setObjectName(QStringLiteral("PopupMenu1"));
    const auto addMenu = [this](const char *name, const QString &text, void (GridWindow::*slot)()) {
        QAction *a = m_gridMenu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
    };
    addMenu("N1", QStringLiteral("显示字段列表"), &GridWindow::chooseColumns);
    addMenu("N3", QStringLiteral("排序..."), &GridWindow::chooseSortOrder);
    m_gridMenu->addSeparator();
    addMenu("N2", QStringLiteral("保存当前设置"), &GridWindow::saveGridLayout);
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_gridMenu->popup(m_grid->viewport()->mapToGlobal(pos)); });

    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("StatusBar"));
    m_status->setSizeGripEnabled(false);
    // Panel indexes 0 to 3 are numbers 1 to 4 of statusPanel(). Index 1 stretches and holds the
    // row count. Index 2 is right-aligned and permanent, holding the vendor caption. Index 3 is a
    // narrow permanent panel.
    for (int i = 0; i < 4; ++i) {
        auto *l = new QLabel(m_status);
        l->setObjectName(QStringLiteral("StatusPanel%1").arg(i + 1));
        l->setMinimumWidth(i == 3 ? 40 : 140);
        if (i == 2) {
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_status->addPermanentWidget(l);
        } else if (i == 3) {
            m_status->addPermanentWidget(l);
        } else {
            m_status->addWidget(l, i == 1 ? 1 : 0);
        }
        m_panels.append(l);
    }
    m_panels[2]->setText(VendorCaption() + QStringLiteral("  "));

    // the count follows the rows, whatever changed them
    connect(m_table, &QAbstractItemModel::modelReset, this, &GridWindow::updateCount);
    connect(m_table, &QAbstractItemModel::rowsInserted, this, &GridWindow::updateCount);
    connect(m_table, &QAbstractItemModel::rowsRemoved, this, &GridWindow::updateCount);
    connect(m_table, &DataSet::completed, this, &GridWindow::updateCount);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 0);
    layout->setSpacing(4);
    layout->addWidget(m_toolBar);
    m_body = new QVBoxLayout;
    m_body->setSpacing(4);
    layout->addLayout(m_body, 1);
    layout->addWidget(m_status);

    // Enter moves on to the next control, except in a memo and in the grid
    EnterAsTab::install(this);
}

GridWindow::~GridWindow() = default;

// Out-of-range numbers such as 0 or 5 give nullptr, because QVector::value() returns a
// default-constructed pointer.
QLabel *GridWindow::statusPanel(int number) const { return m_panels.value(number - 1); }

QAction *GridWindow::tool(const QString &name) const { return m_toolBar->action(name); }

// Each row is added on its own, except a row whose command is CmdNavigation, which expands to the
// whole ListTools::navigation() set. The design tool is checked afterwards, once the rows exist.
void GridWindow::addTools(std::span<const ToolRow> rows)
{
    for (std::size_t i = 0; i < rows.size(); ++i)
        m_toolBar->addRows(rows[i].command == CmdNavigation ? ListTools::navigation() : rows.subspan(i, 1));
    updateDesignTool();
}

void GridWindow::runTool(int command)
{
    switch (command) {
    case CmdFirst:
        moveFirst();
        break;
    case CmdPrior:
        movePrior();
        break;
    case CmdNext:
        moveNext();
        break;
    case CmdLast:
        moveLast();
        break;
    case CmdPrint:
        printRequested();
        break;
    case CmdDesign:
        designRequested();
        break;
    case CmdExport:
        exportList();
        break;
    default:
        break;
    }
}

// Only ever disables the design command and copies its tooltip onto the tool button; it never
// enables it again. It returns early when there is no design action or when canDesign() holds.
void GridWindow::updateDesignTool()
{
    QAction *design = m_toolBar->action(int(CmdDesign));
    if (!design || canDesign())
        return;
    design->setEnabled(false);
    design->setToolTip(QStringLiteral("报表设计暂不可用：打印按网格当前显示的列输出"));
    if (QWidget *w = m_toolBar->widgetForAction(design))
        w->setToolTip(design->toolTip());
}

void GridWindow::createDatePair(QWidget *parent, bool ticked)
{
    m_from = new DatePicker(parent);
    m_from->setObjectName(QStringLiteral("dtpFromDate"));
    m_to = new DatePicker(parent);
    m_to->setObjectName(QStringLiteral("dtpToDate"));
    for (DatePicker *p : {m_from, m_to}) {
        p->setShowCheckBox(true);
        p->setChecked(ticked);
        p->setMinimumWidth(130);
    }
    // the first of this month up to today
    m_from->setDate(QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1));
    m_to->setDateTime(QDateTime::currentDateTime());
}

QString GridWindow::dateRangeCaption() const { return m_from && m_to ? TdmData::DateRangeCaption(m_from, m_to) : QString(); }

void GridWindow::setLayoutNames(const QString &load, const QString &save)
{
    m_loadLayout = load;
    // An empty save name makes the layout save back under the name it was loaded from.
    m_saveLayout = save.isEmpty() ? load : save;
}

void GridWindow::loadLayout()
{
    if (dmData)
        reportOutcome(dmData->LoadGridLayout(m_grid, m_loadLayout), this);
}

void GridWindow::updateCount()
{
    // With the default prefix and 25 rows, panel 2 reads "记录数：25". While the DataSet is closed the
    // panel is blank.
    m_panels[1]->setText(m_table->isOpen() ? m_countPrefix + QString::number(m_table->recordCount()) : QString());
}

void GridWindow::resetNavigation()
{
    for (const char *name : {"tbFirst", "tbPrior", "tbNext", "tbLast"})
        if (QAction *a = tool(QString::fromLatin1(name)))
            a->setEnabled(true);
}

// ------------------------------------------------------------------ commands

namespace {
void enableTools(const GridWindow *w, std::initializer_list<const char *> names, bool enabled)
{
    for (const char *n : names)
        if (QAction *a = w->tool(QString::fromLatin1(n)))
            a->setEnabled(enabled);
}
} // namespace

void GridWindow::moveFirst()
{
    m_table->first();
    enableTools(this, {"tbFirst", "tbPrior"}, false);
    enableTools(this, {"tbNext", "tbLast"}, true);
}

void GridWindow::movePrior()
{
    // at the beginning already: there is nothing before
    if (m_table->bof())
        enableTools(this, {"tbFirst", "tbPrior"}, false);
    else
        m_table->prior();
    enableTools(this, {"tbNext", "tbLast"}, true);
}

void GridWindow::moveNext()
{
    // Same as movePrior at the other end: eof() disables Next and Last without moving, and First
    // and Prior are enabled in either case.
    if (m_table->eof())
        enableTools(this, {"tbNext", "tbLast"}, false);
    else
        m_table->next();
    enableTools(this, {"tbFirst", "tbPrior"}, true);
}

void GridWindow::moveLast()
{
    m_table->last();
    enableTools(this, {"tbFirst", "tbPrior"}, true);
    enableTools(this, {"tbNext", "tbLast"}, false);
}

void GridWindow::printRequested()
{
    // A closed or empty list prints nothing.
    if (!m_table->isOpen() || m_table->isEmpty())
        return;
    printList();
}

namespace {
GridWindow::ReportPrinter &reportPrinter()
{
    // Empty until setReportPrinter() runs; bool(reportPrinter()) tests whether one was given.
    static GridWindow::ReportPrinter printer;
    return printer;
}
} // namespace

void GridWindow::setReportPrinter(ReportPrinter printer) { reportPrinter() = std::move(printer); }

void GridWindow::printList()
{
    // Both a template name and a registered printer are needed for the template path. Without
    // dmData either, nothing is printed.
    if (!m_reportTemplate.isEmpty() && reportPrinter())
        reportPrinter()(*this, false);
    else if (dmData)
        dmData->PrintGrid(m_grid, m_printTitle, 1, QStringLiteral("date"), dateRangeCaption());
}

bool GridWindow::canDesign() const { return !m_reportTemplate.isEmpty() && bool(reportPrinter()); }

void GridWindow::designReport()
{
    if (canDesign())
        reportPrinter()(*this, true);
}

void GridWindow::designRequested()
{
    if (canDesign())
        designReport();
}

void GridWindow::exportList()
{
    if (dmData)
        reportOutcome(dmData->ExportGridToExcel(m_grid, m_exportTitle).outcome, this);
}

void GridWindow::chooseColumns()
{
    if (dmData)
        dmData->ChooseGridColumns(m_grid);
}

void GridWindow::chooseSortOrder()
{
    if (!dmData || !m_table->isOpen())
        return;
    const QString sortText = dmData->ShowSortDialog(m_grid);
    // An empty result from the sort dialog leaves the current order unchanged.
    if (!sortText.isEmpty())
        applySortText(sortText);
}

// For example, "F_date DESC, F_name" is passed whole to the DataSet. F_date's column then gets a
// Descending marker, and F_name gets Ascending because its missing second word is not "DESC". A
// field with no grid column is sorted but gets no marker. All earlier markers are cleared first.
void GridWindow::applySortText(const QString &sortText)
{
    m_table->setSortText(sortText);
    m_grid->clearSortMarkers();
    for (const QString &part : sortText.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList words = part.simplified().split(QLatin1Char(' '));
        const int pos = m_grid->columnOfField(words.value(0));
        if (pos >= 0)
            m_grid->setSortMarker(pos, words.value(1).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0
                                           ? DataGridColumn::SortMarker::Descending
                                           : DataGridColumn::SortMarker::Ascending);
    }
}

void GridWindow::saveGridLayout()
{
    // Only an answer of 1 from the question goes on to save.
    if (ShowMess(QStringLiteral("真的要保存当前网格设置吗？"), MessQuestion) != 1)
        return;
    if (dmData)
        reportOutcome(dmData->SaveGridLayout(m_grid, m_saveLayout), this);
}

void GridWindow::sortByTitle(int pos)
{
    if (!m_table->isOpen() || pos < 0 || pos >= m_grid->columnCount())
        return;
    const DataGridColumn c = m_grid->column(pos);
    // A column marked Ascending turns Descending; an unmarked or Descending column turns
    // Ascending. So repeated clicks alternate, starting with ascending.
    const bool ascending = c.sortMarker != DataGridColumn::SortMarker::Ascending;
    m_grid->setSortMarker(pos, ascending ? DataGridColumn::SortMarker::Ascending : DataGridColumn::SortMarker::Descending);
    // memo texts are not worth an order: their marker moves, the rows stay
    if (m_titleSort == TitleSort::MemoColumnsMarkOnly && c.fieldName.toLower().contains(QLatin1String("mem")))
        return;
    // The new sort text names only the clicked column, replacing any multi-column order set
    // through the sort dialog. Markers on other columns are left as they were.
    m_table->setSortText(c.fieldName + (ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC")));
}

// ------------------------------------------------------------------ events

void GridWindow::showEvent(QShowEvent *event)
{
    // The flag is set before FormShow() runs, so placement and FormShow() happen only on the first
    // show, even if the window is hidden and shown again.
    if (!m_prepared) {
        m_prepared = true;
        DispFormPos(this, m_placeMode);
        FormShow();
    }
    QDialog::showEvent(event);
}
