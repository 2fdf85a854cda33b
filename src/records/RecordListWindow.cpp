/*
 * Runs a record list window: a filter bar and value panel beside a grid, its tool commands, and,
 * when the config asks for grid editing, a cached edit session in which rows are changed in place
 * until saved or cancelled. Each filter change builds a statement from filter() through
 * RecordListFilter and opens it. The statement is remembered so that deletes and ReopenAt can
 * re-run it. setEditState switches the tool bar between browsing and editing and locks the
 * filters, while refreshing, filling the panel and closing are refused during editing. Commands
 * check that their tool is enabled before acting.
 */
#include "RecordListWindow.h"

#include "KindWindows.h"
#include "app/TdmData.h"
#include "platform/DataGrid.h"
#include "platform/DataSet.h"
#include "platform/DatePicker.h"
#include "platform/Format.h"
#include "platform/Messages.h"
#include "platform/Outcome.h"
#include "platform/ToolIcons.h"

#include <QAbstractItemDelegate>
#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The record lists' tool bar.
constexpr ToolRow kListTools[] = {
    {CmdNew, "tbNew", "新增", "document-new", Qt::CTRL | Qt::Key_A, "Ctrl+A", Browsing, KeyScope::EvenInTextBoxes},
    {CmdEdit, "tbEdit", "修改", "accessories-text-editor", Qt::CTRL | Qt::Key_E, "Ctrl+E", Browsing, KeyScope::EvenInTextBoxes},
    {CmdDelete, "tbDel", "删除", "edit-delete", Qt::Key_Delete, "Delete", Browsing, KeyScope::OutsideTextBoxes},
    {},
    {CmdNavigation},
    {},
    {CmdPrint, "tbPrint", "打印", "document-print", {}, "", Browsing},
    {CmdDesign, "tbset", "设置", "document-page-setup"},
    {CmdExport, "tbExport", "导出", "x-office-spreadsheet", {}, "", Browsing},
    {},
    {CmdExit, "tbExit", "退出", "application-exit", {}, "Esc", Browsing},
};
// grid editing adds these after 删除
constexpr ToolRow kGridEditTools[] = {
    {},
    {CmdSave, "tbSave", "保存", "document-save", Qt::CTRL | Qt::Key_S, "Ctrl+S", Editing, KeyScope::EvenInTextBoxes},
    {CmdCancel, "tbCancel", "取消", "edit-undo", {}, "Esc", Editing},
};
} // namespace

// Grid editing makes the data set writable and creates the session on the kind's table and key.
// Without it m_session stays empty, and every edit goes through an edit window.
RecordListWindow::RecordListWindow(const RecordListConfig &config, QWidget *parent) : GridWindow(2, parent), m_config(config)
{
    const ListCore &core = config.core;
    setObjectName(QString::fromLatin1(core.name));
    setWindowTitle(QString::fromUtf8(core.caption));
    setLayoutNames(QString::fromLatin1(core.layout), core.layoutToSave());
    setExportTitle(config.listExportTitle());
    setPrintTitle(config.listExportTitle());
    setReportTemplate(QString::fromLatin1(core.reportTemplate));
    setTitleSort(TitleSort::MemoColumnsMarkOnly);

    DataSet *q = QryTable();
    q->setEmptyDateFields(config.emptyDates());
    if (config.gridEdit) {
        q->setReadOnly(false);
        m_session = std::make_unique<CachedEditSession>(q, config.info().tableName(), QString::fromLatin1(config.info().key));
    }
    // The core's designed columns replace the kind's default grid columns when the core lists any.
    const auto designed = core.columns.isEmpty() ? config.info().gridColumns() : designedGridColumns(core.columns, false);
    if (!designed.isEmpty())
        grid()->setColumns(designed);

    // --- the toolbar
    if (!config.tools.empty()) {
        // A config's own tool rows replace the default bar entirely, grid editing tools included.
        addTools(config.tools);
    } else {
        const std::span<const ToolRow> rows(kListTools);
        // New, edit and delete come first, then save and cancel when editing in the grid, then the
        // remaining rows.
        addTools(rows.first(3));
        if (m_session)
            addTools(kGridEditTools);
        addTools(rows.subspan(3));
    }

    // The filter bar must be built first, because buildValueList hides m_togglePanel, which is
    // created there.
    buildFilterBar();
    buildValueList();
    auto *middle = new QHBoxLayout;
    middle->setSpacing(4);
    middle->addWidget(m_listPanel);
    middle->addWidget(grid(), 1);
    body()->addWidget(m_filterBar);
    body()->addLayout(middle, 1);

    connect(grid(), &QAbstractItemView::doubleClicked, this, [this] {
        if (!isEditing())
            changeRecord();
    });
    // The window starts out browsing.
    setEditState(false);
}

RecordListWindow::~RecordListWindow() = default;

void RecordListWindow::runTool(int command)
{
    switch (command) {
    case CmdNew:
        addRecord();
        break;
    case CmdEdit:
        changeRecord();
        break;
    case CmdDelete:
        deleteRecord();
        break;
    case CmdSave:
        saveRows();
        break;
    case CmdCancel:
        cancelRows();
        break;
    case CmdExit:
        closeWindow();
        break;
    default:
        // Any other command falls through to GridWindow.
        GridWindow::runTool(command);
    }
}

void RecordListWindow::buildFilterBar()
{
    m_filterBar = new QWidget(this);
    m_filterBar->setObjectName(QStringLiteral("Panel1"));
    auto *row = new QHBoxLayout(m_filterBar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);

    auto *fieldLabel = new QLabel(QStringLiteral("查询类型："), m_filterBar);
    m_searchField = new QComboBox(m_filterBar);
    m_searchField->setObjectName(QStringLiteral("ComboBox1"));
    m_searchField->addItems(m_config.searchCaptions());
    // No field is chosen at first, so filter() reports -1 and no text condition is added.
    m_searchField->setCurrentIndex(-1);
    m_searchField->setMinimumWidth(110);
    fieldLabel->setBuddy(m_searchField);
    auto *textLabel = new QLabel(QStringLiteral("查询内容："), m_filterBar);
    m_searchText = new QLineEdit(m_filterBar);
    m_searchText->setObjectName(QStringLiteral("Edit1"));
    m_searchText->setMinimumWidth(120);
    m_searchText->setClearButtonEnabled(true);
    textLabel->setBuddy(m_searchText);
    row->addWidget(fieldLabel);
    row->addWidget(m_searchField);
    row->addSpacing(6);
    row->addWidget(textLabel);
    row->addWidget(m_searchText, 1);

    if (*m_config.core.dateColumn) {
        // The date pickers exist only with a date column; filter() relies on fromDate() being null
        // otherwise.
        createDatePair(m_filterBar, m_config.datesTickedAtStart);
        auto *fromLabel = new QLabel(QString::fromUtf8(m_config.core.dateCaption), m_filterBar);
        fromLabel->setObjectName(QStringLiteral("lblFromDate"));
        fromLabel->setBuddy(fromDate());
        auto *toLabel = new QLabel(QStringLiteral("至"), m_filterBar);
        toLabel->setBuddy(toDate());
        row->addSpacing(6);
        row->addWidget(fromLabel);
        row->addWidget(fromDate());
        row->addWidget(toLabel);
        row->addWidget(toDate());
        for (DatePicker *p : {fromDate(), toDate()})
            connect(p, &DatePicker::changed, this, [this] {
                // Like every filter control here, a date change refreshes only once isPrepared()
                // holds.
                if (isPrepared())
                    RefreshList();
            });
    }

    m_query = new QPushButton(ToolIcons::query(), QStringLiteral("查询"), m_filterBar);
    m_query->setObjectName(QStringLiteral("SpeedButton1"));
    m_query->setAutoDefault(false);
    m_togglePanel = new QToolButton(m_filterBar);
    m_togglePanel->setObjectName(QStringLiteral("SpeedButton2"));
    m_togglePanel->setCheckable(true);
    m_togglePanel->setChecked(true);
    m_togglePanel->setArrowType(Qt::LeftArrow);
    m_togglePanel->setToolTip(QStringLiteral("隐藏值列表"));
    row->addSpacing(6);
    row->addWidget(m_query);
    row->addWidget(m_togglePanel);

    // Each keystroke in the search text re-runs the query.
    connect(m_searchText, &QLineEdit::textChanged, this, [this] {
        if (isPrepared())
            RefreshList();
    });
    connect(m_searchField, &QComboBox::currentIndexChanged, this, &RecordListWindow::searchFieldChanged);
    connect(m_query, &QPushButton::clicked, this, &RecordListWindow::RefreshList);
    connect(m_togglePanel, &QToolButton::clicked, this, &RecordListWindow::toggleValueList);
}

void RecordListWindow::buildValueList()
{
    QVector<ValueListKind> kinds;
    for (int i = 0; i < m_config.valueKindCount(); ++i)
        kinds.append(m_config.valueKind(i));
    // The panel receives every value kind in index order, customer kinds first.
    m_listPanel = new ValueListPanel(kinds, this);
    connect(m_listPanel, &ValueListPanel::valueClicked, this, [this] {
        if (isPrepared())
            RefreshList();
    });
    connect(m_listPanel, &ValueListPanel::fillRequested, this, &RecordListWindow::FillListPanel);
    // a list without value kinds has no panel
    if (m_listPanel->kindCount() == 0) {
        m_listPanel->hide();
        m_togglePanel->hide();
    }
}

void RecordListWindow::FormShow()
{
    // Exactly one query runs at show time: through FillListPanel when value kinds exist, directly
    // otherwise.
    loadLayout();
    if (m_config.valueKindCount() > 0) {
        m_listPanel->resetKind();
        FillListPanel(1);
    } else {
        RefreshList();
    }
}

// ------------------------------------------------------------------ the list

RecordListFilter RecordListWindow::filter() const
{
    RecordListFilter f;
    if (DatePicker *from = fromDate()) {
        f.dates.fromChecked = from->isChecked();
        f.dates.from = from->date();
        f.dates.toChecked = toDate()->isChecked();
        f.dates.to = toDate()->date();
    }
    f.searchField = m_searchField->currentIndex();
    f.searchText = m_searchText->text();
    // The panel's list types count from 1 and value kinds from 0, so list type 1 is kind index 0.
    f.valueKind = m_listPanel->listType() - 1;
    f.valueChosen = m_listPanel->valueChosen();
    f.value = m_listPanel->value();
    return f;
}

void RecordListWindow::RefreshList()
{
    // the rows being edited are never thrown away by a filter
    if (isEditing())
        return;
    openStatement(filter().statement(m_config));
}

void RecordListWindow::openStatement(const BoundStatement &statement)
{
    // Kept so that ReopenAt and deleteRecord re-run the same filter after the rows change.
    m_last = statement;
    // the new rows come in the statement's order: no marker stays behind
    grid()->clearSortMarkers();
    // Without dmData nothing is opened, but navigation is still reset.
    if (dmData)
        reportOutcome(dmData->OpenQuery(statement.sql, QryTable(), statement.params), this);
    resetNavigation();
}

void RecordListWindow::ReopenAt(qint64 key)
{
    if (isEditing())
        return;
    openStatement(m_last);
    // A key of 0, or a key not found in the reopened rows, leaves the current row where opening
    // put it.
    const int row = key > 0 ? QryTable()->rowOfKey(key) : -1;
    if (row >= 0)
        QryTable()->setCurrentRow(row);
}

void RecordListWindow::FillListPanel(int listType)
{
    // listType counts from 1; when it is out of range, or while editing, nothing is filled.
    if (listType < 1 || listType > m_config.valueKindCount() || isEditing())
        return;
    m_listPanel->fill(listType);
    // once, without a value chosen
    RefreshList();
}

void RecordListWindow::searchFieldChanged()
{
    {
        // The blocker keeps the clear from firing its own refresh, so a field change queries once.
        const QSignalBlocker block(m_searchText);
        m_searchText->clear();
    }
    if (isPrepared())
        RefreshList();
}

void RecordListWindow::toggleValueList()
{
    const bool show = m_togglePanel->isChecked();
    m_listPanel->setVisible(show);
    m_togglePanel->setArrowType(show ? Qt::LeftArrow : Qt::RightArrow);
    m_togglePanel->setToolTip(show ? QStringLiteral("隐藏值列表") : QStringLiteral("显示值列表"));
}

// ------------------------------------------------------------------ commands

void RecordListWindow::openEditWindow(int mode)
{
    // Mode 0 adds and mode 1 edits; the config's opener takes precedence over the kind's list edit
    // window.
    if (m_config.openEditor)
        m_config.openEditor(*this, mode);
    else
        KindWindows::open(m_config.kind, Facet::ListEdit, {.parent = this, .list = QryTable(), .mode = mode});
}

void RecordListWindow::addRecord()
{
    QAction *a = tool(QStringLiteral("tbNew"));
    // Checking the action limits keyboard use to the states in which the tool is enabled.
    if (!a || !a->isEnabled())
        return;
    if (!m_session) {
        openEditWindow(0);
        return;
    }
    // When the session refuses the insert, the window stays browsing.
    if (!m_session->beginInsert(m_config.initNewRow))
        return;
    setEditState(true);
    grid()->setFocus();
    // The new row is taken as the data set's current row, and focus goes to its first column.
    grid()->setCurrentIndex(grid()->model()->index(QryTable()->currentRow(), 0));
}

void RecordListWindow::changeRecord()
{
    QAction *a = tool(QStringLiteral("tbEdit"));
    if (!a || !a->isEnabled())
        return;
    const QString nothing = QString::fromUtf8(m_config.nothingToEdit);
    if (m_session) {
        // A refused edit, such as one on an empty table, is reported and leaves the window
        // browsing.
        if (!reportOutcome(m_session->beginEdit(nothing), this))
            return;
        setEditState(true);
        grid()->setFocus();
        return;
    }
    // Without a session, an edit needs an open, non-empty list.
    if (!QryTable()->isOpen() || QryTable()->isEmpty()) {
        ShowMess(nothing, MessError);
        return;
    }
    openEditWindow(1);
}

QString RecordListWindow::deleteQuestion() const
{
    const DataSet *q = QryTable();
    // Placeholders take the current row's values as plain text, so the question can name the
    // selected record.
    return fillFieldTemplate(QString::fromUtf8(m_config.deleteQuestion),
                             [q](const QString &field) { return Format::plainText(q->value(field)); });
}

bool RecordListWindow::deleteCurrent()
{
    // A key of 0 or less, or no dmData, deletes nothing and shows nothing. Otherwise the outcome
    // is reported and its success is returned.
    const qint64 key = QryTable()->keyOf(QryTable()->currentRow());
    return dmData && key > 0 && reportOutcome(dmData->DeleteById(m_config.info().tableName(), key), this);
}

void RecordListWindow::deleteRecord()
{
    QAction *a = tool(QStringLiteral("tbDel"));
    if (!a || !a->isEnabled() || !QryTable()->isOpen() || QryTable()->isEmpty())
        return;
    // anything but yes keeps the record, the box closed included
    if (ShowMess(deleteQuestion(), MessDestructive) != 1)
        return;
    if (!deleteCurrent())
        return;
    // The list is reopened with the last statement so that the deleted row disappears.
    openStatement(m_last);
}

void RecordListWindow::postGridEditor()
{
    // a cell still being typed in counts as typed
    for (QLineEdit *e : grid()->viewport()->findChildren<QLineEdit *>(QStringLiteral("DataGridEditor"))) {
        // Only visible editors hold typing in progress. Committing and then closing writes the
        // text into the data set before save or cancel reads it.
        if (!e->isVisible())
            continue;
        emit grid()->itemDelegate()->commitData(e);
        emit grid()->itemDelegate()->closeEditor(e, QAbstractItemDelegate::NoHint);
    }
}

void RecordListWindow::saveRows()
{
    QAction *a = tool(QStringLiteral("tbSave"));
    if (!m_session || !a || !a->isEnabled())
        return;
    postGridEditor();
    // checkRows runs inside the session's save and can name a row.
    const Outcome r = m_session->save(m_config.checkRows);
    reportOutcome(r, this);
    // Success ends editing. An Invalid result moves to the offending row when one is named. Other
    // failures keep the rows in edit state so the save can be tried again.
    if (r.ok()) {
        setEditState(false);
    } else if (r.status == Outcome::Invalid) {
        if (r.row >= 0)
            QryTable()->setCurrentRow(r.row);
        grid()->setFocus();
    }
}

void RecordListWindow::cancelRows()
{
    QAction *a = tool(QStringLiteral("tbCancel"));
    if (!m_session || !a || !a->isEnabled())
        return;
    // The open cell is closed first, so its editor does not outlive the cancelled rows.
    postGridEditor();
    m_session->cancel();
    setEditState(false);
}

void RecordListWindow::setEditState(bool editing)
{
    toolBar()->setState(editing ? Editing : Browsing);
    updateDesignTool();
    // Editing disables the filter bar and value panel and opens the grid for typing; browsing
    // reverses each.
    m_filterBar->setEnabled(!editing);
    m_listPanel->setEnabled(!editing);
    grid()->setReadOnly(!editing);
}

void RecordListWindow::closeWindow()
{
    QAction *a = tool(QStringLiteral("tbExit"));
    // This calls the base reject directly, so the askBeforeExit question in reject() is not asked
    // for the exit tool.
    if (a && a->isEnabled())
        QDialog::reject();
}

void RecordListWindow::reject()
{
    // Esc: 取消 while rows are edited
    if (isEditing()) {
        cancelRows();
        return;
    }
    // Any answer but yes keeps the window open.
    if (m_config.askBeforeExit && ShowMess(QStringLiteral("真的要退 \"%1\" 操作界面吗？").arg(windowTitle()), MessQuestion) != 1)
        return;
    QDialog::reject();
}

void RecordListWindow::closeEvent(QCloseEvent *event)
{
    // edits pending in the grid keep the window open
    if (isEditing()) {
        event->ignore();
        return;
    }
    GridWindow::closeEvent(event);
}
