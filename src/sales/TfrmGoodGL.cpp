/*
 * Builds the goods master window from the goods list configuration and keeps its grid in step with
 * two filters. Each keystroke in the search box or change in the category box reopens the list
 * through RefreshList. RefreshList builds a bound statement from both filters, keeps it as m_last
 * and opens it into QryTable. Add, edit and copy open a TfrmGoodEdit over that same table with
 * modes 0, 1 and 2; it lives only for the call. Delete first reads how many records use the goods
 * and asks with that count.
 */
#include "TfrmGoodGL.h"

#include "GoodsMaster.h"
#include "TfrmGoodEdit.h"
#include "app/AppMessages.h"
#include "app/TdmData.h"
#include "platform/ComboRefill.h"
#include "platform/Database.h"
#include "platform/DataGrid.h"
#include "platform/DataSet.h"
#include "platform/Messages.h"
#include "platform/Outcome.h"
#include "records/RecordListQuery.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

TfrmGoodGL::TfrmGoodGL(QWidget *parent) : GridWindow(2, parent)
{
    const RecordListConfig &list = *RecordCatalogue::info(RecordKind::Goods).list;
    const ListCore &core = list.core;
    setObjectName(QString::fromLatin1(core.name));
    setWindowTitle(QString::fromUtf8(core.caption));
    setLayoutNames(QString::fromLatin1(core.layout), core.layoutToSave());
    setExportTitle(list.listExportTitle());
    setPrintTitle(list.listExportTitle());
    setReportTemplate(QString::fromLatin1(core.reportTemplate));
    setTitleSort(TitleSort::EveryColumn);
    grid()->setColumns(designedGridColumns(core.columns, false));
    addTools(list.tools);

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("Panel1"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    auto *searchLabel = new QLabel(QStringLiteral("请输入商品的编号、名称或备注："), bar);
    m_search = new QLineEdit(bar);
    m_search->setObjectName(QStringLiteral("edtQryCode"));
    m_search->setClearButtonEnabled(true);
    m_search->setMinimumWidth(180);
    searchLabel->setBuddy(m_search);
    auto *categoryLabel = new QLabel(QStringLiteral("按类别过滤："), bar);
    m_category = new QComboBox(bar);
    m_category->setObjectName(QStringLiteral("cbbGDtype"));
    m_category->setEditable(true);
    m_category->setInsertPolicy(QComboBox::NoInsert);
    m_category->setMinimumWidth(150);
    // the categories are read when the box is entered
    ComboRefill::onEntry(m_category, [this] {
        // With no dmData the box keeps whatever it already holds.
        if (dmData)
            reportOutcome(dmData->FillCodeList(QStringLiteral("gdtype"), m_category), this);
    });
    categoryLabel->setBuddy(m_category);
    row->addWidget(searchLabel);
    row->addWidget(m_search, 1);
    row->addSpacing(12);
    row->addWidget(categoryLabel);
    row->addWidget(m_category);
    body()->addWidget(bar);
    body()->addWidget(grid(), 1);

    // the list follows every keystroke of either filter
    connect(m_search, &QLineEdit::textChanged, this, [this] {
        // Until isPrepared holds, filter changes do not reopen the list.
        if (isPrepared())
            RefreshList();
    });
    connect(m_category, &QComboBox::currentTextChanged, this, [this] {
        if (isPrepared())
            RefreshList();
    });
    connect(grid(), &QAbstractItemView::doubleClicked, this, [this] { sbEditClick(); });
}

TfrmGoodGL::~TfrmGoodGL() = default;

void TfrmGoodGL::runTool(int command)
{
    switch (command) {
    case CmdFind:
        RefreshList();
        break;
    case CmdNew:
        sbAddClick();
        break;
    case CmdEdit:
        sbEditClick();
        break;
    case CmdDelete:
        sbDelClick();
        break;
    case CmdCopy:
        sbCopyClick();
        break;
    case CmdExit:
        sbCloseClick();
        break;
    default:
        GridWindow::runTool(command);
    }
}

void TfrmGoodGL::FormShow()
{
    RefreshList();
    loadLayout();
}

void TfrmGoodGL::RefreshList()
{
    m_last = Goods::listStatement(m_category->currentText(), m_search->text());
    // The reopened rows come in the statement's order, so old sort markers would no longer match
    // them.
    grid()->clearSortMarkers();
    if (dmData)
        reportOutcome(dmData->OpenQuery(m_last.sql, QryTable(), m_last.params), this);
    // Navigation is reset against the freshly opened rows.
    resetNavigation();
}

// ------------------------------------------------------------------ commands

void TfrmGoodGL::openEditWindow(int mode)
{
    TfrmGoodEdit window(QryTable(), this);
    window.ShowRecord(mode);
}

void TfrmGoodGL::sbAddClick() { openEditWindow(0); }

void TfrmGoodGL::sbEditClick()
{
    // Editing needs an open list with at least one row; otherwise an error is shown and no window
    // opens.
    if (!QryTable()->isOpen() || QryTable()->isEmpty()) {
        ShowMess(QString::fromUtf8(RecordCatalogue::info(RecordKind::Goods).messages.nothingToEdit), MessError);
        return;
    }
    openEditWindow(1);
}

void TfrmGoodGL::sbCopyClick() { openEditWindow(2); }

void TfrmGoodGL::sbDelClick()
{
    DataSet *q = QryTable();
    // A closed or empty list makes delete a silent no-op.
    if (!q->isOpen() || q->isEmpty())
        return;
    // The key is taken before any question, while the row to delete is still current.
    const qint64 key = q->keyOf(q->currentRow());
    // the operator learns first how many records still use the goods
    Goods::Usage usage;
    QString error;
    // If the usage cannot be read, the details go to the log, the operator sees only a general
    // failure, and nothing is deleted.
    if (!Goods::usage(Database::connection(), q->text(QStringLiteral("F_code")), &usage, &error)) {
        qWarning("goods usage: %s", qPrintable(error));
        ShowMess(Msg::OperationFailed(), MessError);
        return;
    }
    if (ShowMess(Goods::deleteQuestion(q->text(QStringLiteral("F_Name")), usage), MessDestructive) != 1)
        return;
    // A missing dmData, a key of 0 or below, or a failed delete stops here without refreshing.
    if (!dmData || key <= 0 || !reportOutcome(dmData->DeleteById(QStringLiteral("t_goods"), key), this))
        return;
    // The cursor stays near the deleted row: with rows 0 to 4 and row 4 deleted, it lands on
    // qMin(4, 3) = 3, the new last row.
    const int row = q->currentRow();
    RefreshList();
    if (!q->isEmpty())
        q->setCurrentRow(qMin(row, q->recordCount() - 1));
}

// Calls QDialog::reject directly, past this class's override, so the Exit tool closes without the
// question.
void TfrmGoodGL::sbCloseClick() { QDialog::reject(); }

void TfrmGoodGL::reject()
{
    // Escape reaches here through QDialog; only answer 1 closes the window.
    if (ShowMess(QStringLiteral("真的要退 \"%1\" 操作界面吗？").arg(windowTitle()), MessQuestion) == 1)
        QDialog::reject();
}
