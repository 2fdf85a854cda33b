/*
 * A statistics window: a query form over all customers, driven by a StatisticsConfig. The
 * constructor lays out the toolbar, puts the date pair and then each configured condition into a
 * four-pair grid, and records for each condition its column, its match and a function that reads
 * its text. FormShow fills the drop-downs, loads the layout and applies the session's number
 * formats. The query command gathers the controls into a StatisticsFilter, builds the statement,
 * keeps it in m_last and opens it into the grid.
 */
#include "StatisticsWindow.h"

#include "app/AppConst.h"
#include "app/AppState.h"
#include "app/SalespersonScope.h"
#include "app/TdmData.h"
#include "platform/ComboRefill.h"
#include "platform/DataGrid.h"
#include "platform/DataSet.h"
#include "platform/DatePicker.h"
#include "platform/Outcome.h"

#include "refdata/TreeServices.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

namespace {
// label and control pairs in a row of the conditions panel
constexpr int kPairsPerRow = 4;
} // namespace

namespace {
// Empty rows are separators. Query also answers Ctrl+Q inside text boxes, and Exit answers Esc.
constexpr ToolRow kTools[] = {
    {CmdQuery, "tbQuery", "查询", "edit-find", Qt::CTRL | Qt::Key_Q, "Ctrl+Q", 0, KeyScope::EvenInTextBoxes},
    {},
    {CmdNavigation},
    {},
    {CmdPrint, "tbPrint", "打印", "document-print"},
    {CmdDesign, "tbSet", "设置", "document-page-setup"},
    {CmdExport, "tbExpert", "导出", "x-office-spreadsheet"},
    {},
    {CmdExit, "tbExit", "退出", "application-exit", {}, "Esc"},
};
} // namespace

StatisticsWindow::StatisticsWindow(const StatisticsConfig &config, QWidget *parent) : GridWindow(0, parent), m_config(config)
{
    const ListCore &core = config.core;
    setObjectName(QString::fromLatin1(core.name));
    setWindowTitle(QString::fromUtf8(core.caption));
    setLayoutNames(QString::fromLatin1(core.layout), core.layoutToSave());
    setExportTitle(QString::fromUtf8(core.exportTitle));
    // The print title falls back to the caption when exportTitle is empty (its first character is
    // zero).
    setPrintTitle(QString::fromUtf8(*core.exportTitle ? core.exportTitle : core.caption));
    setTitleSort(TitleSort::EveryColumn);
    setCountPrefix(QStringLiteral("记录数/"));
    QryTable()->setEmptyDateFields(core.emptyDates());
    // sums becomes true if any column sums, and it is passed on to build the grid's columns. With
    // no columns, the grid keeps the columns it already has.
    bool sums = false;
    for (const RecordColumn &c : core.columns)
        sums = sums || c.sum;
    if (!core.columns.isEmpty())
        grid()->setColumns(designedGridColumns(core.columns, sums));

    // --- the toolbar
    addTools(kTools);

    // --- the conditions: the date pair first, then the member's
    auto *box = new QGroupBox(QStringLiteral("查询条件"), this);
    box->setObjectName(QStringLiteral("gbConditions"));
    m_conditions = box;
    m_conditionGrid = new QGridLayout(box);
    m_conditionGrid->setContentsMargins(8, 4, 8, 6);
    m_conditionGrid->setHorizontalSpacing(6);
    m_conditionGrid->setVerticalSpacing(4);
    // The controls sit in the odd grid columns (1, 3, 5, 7) and stretch; the labels in the even
    // columns keep their width.
    for (int i = 0; i < kPairsPerRow; ++i)
        m_conditionGrid->setColumnStretch(i * 2 + 1, 1);
    // The date pair is placed first and takes positions 0 and 1 of row 0, so the member's
    // conditions start at position 2. Neither date goes into m_conditionList.
    createDatePair(box, false);
    placeCondition(QString::fromUtf8(core.dateCaption) + QStringLiteral("  自："), fromDate(), fromDate());
    placeCondition(QStringLiteral("至："), toDate(), toDate());

    for (const ConditionSpec &c : config.conditions) {
        const QString name = QString::fromLatin1(c.name);
        const QString label = QString::fromUtf8(c.label);
        const QString column = QString::fromLatin1(c.column);
        switch (c.kind) {
        case ConditionSpec::Edit:
            addEditCondition(name, label, column, c.match);
            break;
        case ConditionSpec::CodeList:
            addCodeListCondition(name, label, column, c.match, QString::fromLatin1(c.codeList));
            break;
        case ConditionSpec::Salesperson:
            addSalespersonCondition(name, label, column, c.match);
            break;
        case ConditionSpec::Industry:
            addIndustryCondition(name, label, column);
            break;
        }
    }
    setReportTemplate(QString::fromLatin1(core.reportTemplate));

    body()->addWidget(box);
    body()->addWidget(grid(), 1);

    EnableNavButtons(this, false);
    updateDesignTool();
}

StatisticsWindow::~StatisticsWindow() = default;

void StatisticsWindow::runTool(int command)
{
    if (command == CmdQuery)
        runQuery();
    else if (command == CmdExit)
        closeWindow();
    else
        GridWindow::runTool(command);
}

void StatisticsWindow::placeCondition(const QString &label, QWidget *control, QWidget *buddy)
{
    // m_placed counts the pairs placed so far. For example, with m_placed 2 the pair goes into row
    // 0 at grid columns 4 and 5; with m_placed 4 it starts row 1 at columns 0 and 1.
    const int row = m_placed / kPairsPerRow;
    const int col = (m_placed % kPairsPerRow) * 2;
    auto *l = new QLabel(label, m_conditions);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (buddy)
        l->setBuddy(buddy);
    control->setParent(m_conditions);
    control->setMinimumWidth(qMax(control->minimumWidth(), 120));
    m_conditionGrid->addWidget(l, row, col);
    m_conditionGrid->addWidget(control, row, col + 1);
    ++m_placed;
}

void StatisticsWindow::addCondition(const QString &label, QWidget *control, QWidget *buddy, const QString &column,
                                    TextMatch match, std::function<QString()> text)
{
    // The label's buddy defaults to the control. m_conditionList keeps the order in which
    // conditions are placed, and filter() emits them in that order, which is the order statement()
    // applies them.
    placeCondition(label, control, buddy ? buddy : control);
    m_conditionList.append({column, match, std::move(text)});
}

QLineEdit *StatisticsWindow::addEditCondition(const QString &name, const QString &label, const QString &column, TextMatch match)
{
    auto *e = new QLineEdit(m_conditions);
    e->setObjectName(name);
    // The text is read when the query runs, not when the condition is added.
    addCondition(label, e, e, column, match, [e] { return e->text(); });
    return e;
}

QComboBox *StatisticsWindow::addCodeListCondition(const QString &name, const QString &label, const QString &column,
                                                  TextMatch match, const QString &codeList)
{
    auto *c = new QComboBox(m_conditions);
    c->setObjectName(name);
    c->setEditable(true);
    addCondition(label, c, c, column, match, [c] { return c->currentText(); });
    m_codeLists.append({c, codeList});
    // read again whenever the operator enters it
    ComboRefill::onEntry(c, [this, c, codeList] {
        if (dmData)
            reportOutcome(dmData->FillCodeList(codeList, c), this);
    });
    return c;
}

QLineEdit *StatisticsWindow::addIndustryCondition(const QString &name, const QString &label, const QString &column)
{
    auto *holder = new QWidget(m_conditions);
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    auto *edit = new QLineEdit(holder);
    edit->setObjectName(name);
    auto *pick = new QToolButton(holder);
    pick->setObjectName(QStringLiteral("SpeedButton3"));
    pick->setText(QStringLiteral("…"));
    pick->setToolTip(QStringLiteral("选择行业类别"));
    row->addWidget(edit, 1);
    row->addWidget(pick);
    // The picker starts from the typed path and replaces the text with the path it returns.
    connect(pick, &QToolButton::clicked, this, [this, edit] { edit->setText(PickTreePath(this, edit->text())); });
    // a category takes in its sub-categories
    addCondition(label, holder, edit, column, TextMatch::Prefix, [edit] { return edit->text(); });
    return edit;
}

QComboBox *StatisticsWindow::addSalespersonCondition(const QString &name, const QString &label, const QString &column,
                                                     TextMatch match)
{
    auto *c = new QComboBox(m_conditions);
    c->setObjectName(name);
    c->setEditable(true);
    addCondition(label, c, c, column, match, [c] { return c->currentText(); });
    m_salespersonBoxes.append(c);
    return c;
}

void StatisticsWindow::FormShow()
{
    EnableNavButtons(this, false);
    updateDesignTool();
    if (dmData) {
        // Each code-list box is filled from its own list type, and any failure is reported against
        // this window.
        for (const auto &[box, list] : std::as_const(m_codeLists))
            reportOutcome(dmData->FillCodeList(list, box), this);
    }
    for (QComboBox *box : std::as_const(m_salespersonBoxes))
        SalespersonScope::fillComboBox(box);
    // The formats below are set after loadLayout, so they apply to the columns as loaded.
    loadLayout();
    // the session's number formats on the member's columns
    for (const ColumnFormat &f : m_config.formats) {
        const QString format = sessionFormat(f.format);
        const int pos = grid()->columnOfField(QString::fromLatin1(f.field));
        // A field is skipped when the session has no format for it or the grid has no column for
        // it.
        if (format.isEmpty() || pos < 0)
            continue;
        DataGridColumn c = grid()->column(pos);
        c.displayFormat = format;
        c.footerFormat = format;
        grid()->setColumn(pos, c);
    }
}

StatisticsFilter StatisticsWindow::filter() const
{
    StatisticsFilter f;
    f.dates.fromChecked = fromDate()->isChecked();
    f.dates.from = fromDate()->date();
    f.dates.toChecked = toDate()->isChecked();
    f.dates.to = toDate()->date();
    for (const Condition &c : m_conditionList)
        f.conditions.append({c.column, c.match, c.text ? c.text() : QString()});
    return f;
}

void StatisticsWindow::runQuery()
{
    // The navigation buttons stay disabled until the first query; the constructor and FormShow
    // both turn them off.
    EnableNavButtons(this, true);
    updateDesignTool();
    m_last = filter().statement(m_config);
    // Sort markers are cleared because the new result arrives in the statement's own order.
    grid()->clearSortMarkers();
    if (dmData)
        reportOutcome(dmData->OpenQuery(m_last.sql, QryTable(), m_last.params), this);
}

void StatisticsWindow::closeWindow() { reject(); }
