/*
 * Table view over a DataGridModel that holds the column definitions; a custom header, delegate and
 * footer draw them. The grid keeps the header's section order, widths and hidden sections in step
 * with those columns. The current row is synchronised both ways between the selection model and
 * the DataSet, and m_syncing stops each side from echoing the other. Selected rows are tracked in
 * m_selOrder, in the order they were picked, and in m_selSet for lookups; both are adjusted on
 * inserts, removals, resets and sorts. The key, input-method and mouse handlers turn Enter, Tab,
 * arrows, Esc and the ellipsis button into cell moves and edits.
 */
#include "DataGrid.h"

#include "DataGridModel.h"
#include "DataGridParts.h"
#include "DataSet.h"

#include <QCoreApplication>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolTip>

#include <algorithm>

DataGrid::DataGrid(QWidget *parent) : QTableView(parent)
{
    m_model = new DataGridModel(this);
    auto *header = new DataGridHeader(this);
    setHorizontalHeader(header);
    setModel(m_model);
    m_delegate = new DataGridDelegate(this);
    setItemDelegate(m_delegate);
    // The footer stays hidden until updateGeometries finds a visible column with a footer type.
    m_footer = new DataGridFooter(this);
    m_footer->hide();

    setSelectionBehavior(SelectRows);
    setSelectionMode(ExtendedSelection);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setCornerButtonEnabled(false);
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerItem);
    verticalHeader()->hide();
    // one height for every row, so that 100,000 rows cost nothing to lay out
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    horizontalHeader()->setMinimumSectionSize(8);
    // the selection stays visible when the grid loses the focus
    QPalette pal = palette();
    pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText, pal.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(pal);

    // Clicks are reported by visual position, which applyHeader keeps equal to the column index.
    connect(header, &QHeaderView::sectionClicked, this,
            [this](int logical) { emit titleClicked(horizontalHeader()->visualIndex(logical)); });
    connect(header, &QHeaderView::sectionMoved, this, &DataGrid::onSectionMoved);
    connect(header, &QHeaderView::sectionResized, this, &DataGrid::onSectionResized);
    // The footer follows horizontal scrolling, so it is repainted whenever the scroll bar moves.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, m_footer, qOverload<>(&QWidget::update));
    connect(m_model, &QAbstractItemModel::modelReset, this, &DataGrid::onModelReset);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, &DataGrid::onLayoutChanged);
    connect(m_model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) { onRowsInserted(first, last); });
    connect(m_model, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex &, int first, int last) { onRowsRemoved(first, last); });
    connect(m_model, &QAbstractItemModel::dataChanged, this, &DataGrid::invalidateFooter);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, &DataGrid::onGridRowChanged);
    updateEditTriggers();
}

DataGrid::~DataGrid()
{
    // Removes the connections from the DataSet before the grid's members are destroyed.
    for (const auto &c : std::as_const(m_dsConns))
        disconnect(c);
}

// ----------------------------------------------------------------- data set

void DataGrid::setDataSet(DataSet *dataSet)
{
    // Connections to the previous DataSet are removed first, so a switch never leaves its signals
    // wired to this grid.
    for (const auto &c : std::as_const(m_dsConns))
        disconnect(c);
    m_dsConns.clear();
    m_model->setDataSet(dataSet);
    if (dataSet) {
        m_dsConns << connect(dataSet, &DataSet::currentRowChanged, this, &DataGrid::onDataSetRowChanged);
        m_dsConns << connect(dataSet, &DataSet::dataEdited, this, &DataGrid::invalidateFooter);
        m_dsConns << connect(dataSet, &DataSet::completed, this, &DataGrid::invalidateFooter);
    }
}

DataSet *DataGrid::dataSet() const { return m_model->dataSet(); }

// ------------------------------------------------------------------ columns

void DataGrid::setColumns(const QVector<DataGridColumn> &columns)
{
    m_model->setColumns(columns, true);
    emit columnsChanged();
}

QVector<DataGridColumn> DataGrid::columns() const { return m_model->columns(); }

bool DataGrid::hasDesignedColumns() const { return m_model->designed(); }

int DataGrid::columnCount() const { return int(m_model->columns().size()); }

DataGridColumn DataGrid::column(int pos) const { return m_model->columns().value(pos); }

void DataGrid::setColumn(int pos, const DataGridColumn &column)
{
    if (pos < 0 || pos >= columnCount())
        return;
    // A different field, compared without regard to case, goes through the full setColumns path. A
    // change to the same field is patched in place, and only the header, footer and painting are
    // refreshed.
    if (column.fieldName.compare(m_model->columns().at(pos).fieldName, Qt::CaseInsensitive) != 0) {
        QVector<DataGridColumn> cols = columns();
        cols[pos] = column;
        setColumns(cols);
        return;
    }
    m_model->columnRef(pos) = column;
    applyHeader();
    invalidateFooter();
    viewport()->update();
    horizontalHeader()->viewport()->update();
    emit columnsChanged();
}

void DataGrid::setColumnVisible(int pos, bool visible)
{
    if (pos < 0 || pos >= columnCount())
        return;
    m_model->columnRef(pos).visible = visible;
    applyHeader();
    emit columnsChanged();
}

void DataGrid::moveColumn(int from, int to)
{
    if (from == to || from < 0 || to < 0 || from >= columnCount() || to >= columnCount())
        return;
    // A selection of several rows is saved before the reorder and selected again after it.
    const QVector<int> selected = selectedRows();
    if (!m_model->designed())
        m_model->setColumns(columns(), true);
    m_model->moveColumn(from, to);
    if (selected.size() > 1)
        selectRows(selected);
    emit columnsChanged();
}

int DataGrid::columnOfField(const QString &field) const
{
    const auto &cols = m_model->columns();
    // Compared without regard to case; -1 when no column has that field.
    for (int i = 0; i < cols.size(); ++i)
        if (cols.at(i).fieldName.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int DataGrid::fieldIndexOf(int pos) const { return m_model->fieldIndex(pos); }
bool DataGrid::isBooleanColumn(int pos) const { return m_model->isBoolean(pos); }
bool DataGrid::isNumericColumn(int pos) const { return m_model->isNumeric(pos); }
QString DataGrid::cellText(int row, int pos) const { return m_model->cellText(row, pos); }
Qt::Alignment DataGrid::cellAlignment(int pos) const { return m_model->alignment(pos); }

DataGridColumn::Align DataGrid::effectiveAlignment(int pos) const
{
    return pos >= 0 && pos < columnCount() ? m_model->effectiveAlignment(pos) : DataGridColumn::Align::Left;
}

bool DataGrid::hasFooter() const
{
    for (const DataGridColumn &c : m_model->columns())
        if (c.visible && c.footerType != DataGridColumn::FooterType::None)
            return true;
    return false;
}

QString DataGrid::footerText(int pos) const { return m_footer->text(pos); }

Qt::Alignment DataGrid::footerAlignment(int pos) const
{
    if (pos < 0 || pos >= columnCount())
        return Qt::AlignLeft | Qt::AlignVCenter;
    switch (column(pos).footerAlignment) {
    case DataGridColumn::Align::Left:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case DataGridColumn::Align::Center:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case DataGridColumn::Align::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    case DataGridColumn::Align::Default:
        break;
    }
    return cellAlignment(pos);
}

QWidget *DataGrid::footerWidget() const { return m_footer; }

void DataGrid::invalidateFooter() { m_footer->invalidate(); }

// The header shows what the columns say: widths and hidden columns. The
// header's order is always the columns' order (a dragged column is moved in
// the columns themselves).
void DataGrid::applyHeader()
{
    // m_applyingHeader makes onSectionResized and onSectionMoved ignore the signals this method
    // causes. The move loop drags each logical section i back to visual position i; visual order
    // 2,0,1 becomes 0,2,1, then 0,1,2.
    m_applyingHeader = true;
    QHeaderView *h = horizontalHeader();
    // a reset keeps the header's own order; the columns' order is the one
    for (int i = 0; i < h->count(); ++i)
        if (h->visualIndex(i) != i)
            h->moveSection(h->visualIndex(i), i);
    const auto &cols = m_model->columns();
    for (int i = 0; i < cols.size() && i < h->count(); ++i) {
        // Widths below the header's minimum, 8 px as set in the constructor, are raised to it.
        h->resizeSection(i, qMax(h->minimumSectionSize(), cols.at(i).width));
        h->setSectionHidden(i, !cols.at(i).visible);
    }
    m_applyingHeader = false;
    invalidateFooter();
    updateGeometries();
}

void DataGrid::onSectionResized(int logical, int, int newSize)
{
    m_footer->update();
    // Only resizes of a visible section within range are written back to its column; a section
    // being hidden reports size 0.
    if (m_applyingHeader || newSize <= 0 || logical < 0 || logical >= columnCount()
        || horizontalHeader()->isSectionHidden(logical))
        return;
    m_model->columnRef(logical).width = newSize;
    emit columnsChanged();
}

void DataGrid::onSectionMoved(int, int, int)
{
    // m_movePending folds the sectionMoved signals of one drag into a single queued rebuild.
    if (m_applyingHeader || m_movePending)
        return;
    // the header is left alone while it finishes the drag
    m_movePending = true;
    // Runs after the drag ends. The columns are rebuilt in the header's visual order and handed to
    // the model, and the selection of several rows is restored.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_movePending = false;
            QHeaderView *h = horizontalHeader();
            QVector<DataGridColumn> cols;
            const auto &old = m_model->columns();
            for (int v = 0; v < h->count(); ++v)
                cols.append(old.value(h->logicalIndex(v)));
            const QVector<int> selected = selectedRows();
            m_model->setColumns(cols, true);
            if (selected.size() > 1)
                selectRows(selected);
            emit columnsChanged();
        },
        Qt::QueuedConnection);
}

// ------------------------------------------------------------ model changes

void DataGrid::onModelReset()
{
    applyHeader();
    // A reset makes every tracked row number meaningless, so the tracked selection is dropped.
    m_selOrder.clear();
    m_selSet.clear();
    syncCurrentFromDataSet();
}

void DataGrid::onLayoutChanged()
{
    // the rows changed places (a sort): the selection shrinks to the current row
    m_selOrder.clear();
    m_selSet.clear();
    selectionModel()->clearSelection();
    invalidateFooter();
    syncCurrentFromDataSet();
}

void DataGrid::onRowsInserted(int first, int last)
{
    // Tracked rows at or after the insertion point shift down by the count. For example, inserting
    // rows 3..4 turns a selection of 2,5 into 2,7.
    const int n = last - first + 1;
    for (int &r : m_selOrder)
        if (r >= first)
            r += n;
    m_selSet = QSet<int>(m_selOrder.cbegin(), m_selOrder.cend());
    invalidateFooter();
}

void DataGrid::onRowsRemoved(int first, int last)
{
    // Removed rows leave the selection and later rows shift up. For example, removing rows 3..4
    // turns 2,3,7 into 2,5.
    const int n = last - first + 1;
    QVector<int> kept;
    for (int r : std::as_const(m_selOrder)) {
        if (r < first)
            kept.append(r);
        else if (r > last)
            kept.append(r - n);
    }
    m_selOrder = kept;
    m_selSet = QSet<int>(m_selOrder.cbegin(), m_selOrder.cend());
    invalidateFooter();
}

// ------------------------------------------------------------- current row

int DataGrid::firstVisibleColumn() const { return nextVisibleColumn(-1, 1); }

int DataGrid::nextVisibleColumn(int pos, int step) const
{
    // Walks from pos in the given direction to the first section that is not hidden; -1 when there
    // is none. firstVisibleColumn starts at -1, so column 0 is checked.
    for (int i = pos + step; i >= 0 && i < columnCount(); i += step)
        if (!horizontalHeader()->isSectionHidden(i))
            return i;
    return -1;
}

void DataGrid::syncCurrentFromDataSet()
{
    DataSet *ds = dataSet();
    if (!ds)
        return;
    const int row = ds->currentRow();
    // With no current row, or one the model does not have yet, the grid is left as it is.
    if (row < 0 || row >= m_model->rowCount())
        return;
    // The current column is kept if it is visible. Otherwise the first visible column is used, and
    // 0 when every column is hidden.
    int col = currentIndex().isValid() ? currentIndex().column() : -1;
    if (col < 0 || horizontalHeader()->isSectionHidden(col))
        col = firstVisibleColumn();
    if (col < 0)
        col = 0;
    const QModelIndex idx = m_model->index(row, col);
    if (!idx.isValid())
        return;
    // m_syncing stops onGridRowChanged from writing this move back into the DataSet.
    m_syncing = true;
    // a selection of several rows stays while the DataSet moves through it
    const bool keep = m_selOrder.size() > 1;
    selectionModel()->setCurrentIndex(idx, keep ? QItemSelectionModel::NoUpdate
                                                : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(idx);
    m_syncing = false;
}

void DataGrid::onDataSetRowChanged(int)
{
    if (!m_syncing)
        syncCurrentFromDataSet();
}

void DataGrid::onGridRowChanged(const QModelIndex &current)
{
    DataSet *ds = dataSet();
    // Nothing is done if the DataSet already sits on the row, or while a sync from the DataSet is
    // running.
    if (m_syncing || !ds || !current.isValid() || ds->currentRow() == current.row())
        return;
    m_syncing = true;
    ds->setCurrentRow(current.row());
    m_syncing = false;
    // the DataSet refused to leave its row (a post failed): go back to it
    if (ds->currentRow() != current.row())
        QMetaObject::invokeMethod(this, &DataGrid::syncCurrentFromDataSet, Qt::QueuedConnection);
}

// --------------------------------------------------------------- selection

void DataGrid::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    // After the base class runs, rows that are no longer selected at all leave the tracked order.
    // New rows are appended, so m_selOrder keeps the order in which the rows were picked.
    QTableView::selectionChanged(selected, deselected);
    if (!deselected.isEmpty() && !m_selOrder.isEmpty()) {
        QItemSelectionModel *sm = selectionModel();
        // A row in a deselected range is dropped only when the selection model no longer has that
        // row selected.
        const auto gone = [&](int r) {
            for (const QItemSelectionRange &rg : deselected)
                if (r >= rg.top() && r <= rg.bottom())
                    return !sm->isRowSelected(r, QModelIndex());
            return false;
        };
        m_selOrder.erase(std::remove_if(m_selOrder.begin(), m_selOrder.end(), gone), m_selOrder.end());
        m_selSet = QSet<int>(m_selOrder.cbegin(), m_selOrder.cend());
    }
    for (const QItemSelectionRange &rg : selected) {
        for (int r = rg.top(); r <= rg.bottom(); ++r) {
            if (!m_selSet.contains(r)) {
                m_selSet.insert(r);
                m_selOrder.append(r);
            }
        }
    }
}

// Rebuilds the tracked order from the selection model in ascending row order, so the pick order is
// lost.
void DataGrid::rebuildSelectionOrder()
{
    m_selOrder.clear();
    for (const QModelIndex &i : selectionModel()->selectedRows())
        m_selOrder.append(i.row());
    std::sort(m_selOrder.begin(), m_selOrder.end());
    m_selSet = QSet<int>(m_selOrder.cbegin(), m_selOrder.cend());
}

QVector<int> DataGrid::selectedRows() const
{
    QVector<int> out;
    out.reserve(m_selOrder.size());
    // Rows beyond the model's current count are left out, so callers get no stale row numbers.
    for (int r : m_selOrder)
        if (r >= 0 && r < m_model->rowCount())
            out.append(r);
    return out;
}

void DataGrid::selectRows(const QVector<int> &rows)
{
    QItemSelectionModel *sm = selectionModel();
    // The tracked order is emptied, then each select() adds its row through selectionChanged. The
    // tracked order therefore follows the given list, and invalid rows are skipped.
    sm->clearSelection();
    m_selOrder.clear();
    m_selSet.clear();
    for (int r : rows) {
        const QModelIndex i = m_model->index(r, 0);
        if (i.isValid())
            sm->select(i, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

// ----------------------------------------------------------------- looks

void DataGrid::setRowColorHook(RowColorHook hook)
{
    m_rowColorHook = std::move(hook);
    viewport()->update();
}

// Without a hook every row gets default RowColors.
DataGrid::RowColors DataGrid::rowColors(int row) const { return m_rowColorHook ? m_rowColorHook(row) : RowColors{}; }

void DataGrid::setSortMarker(int pos, DataGridColumn::SortMarker marker)
{
    if (pos < 0 || pos >= columnCount())
        return;
    m_model->columnRef(pos).sortMarker = marker;
    horizontalHeader()->viewport()->update();
}

void DataGrid::clearSortMarkers()
{
    for (int i = 0; i < columnCount(); ++i)
        m_model->columnRef(i).sortMarker = DataGridColumn::SortMarker::None;
    horizontalHeader()->viewport()->update();
}

QRect DataGrid::editButtonRect(int row, int pos) const
{
    return DataGridDelegate::buttonRect(visualRect(m_model->index(row, pos)));
}

void DataGrid::updateGeometries()
{
    QTableView::updateGeometries();
    if (!m_footer)
        return; // still being built
    // the footer row takes the bottom of the viewport's place, above the
    // horizontal scroll bar
    const bool show = hasFooter();
    // The viewport's bottom margin becomes the footer's height, or 0 when no visible column has a
    // footer. The footer is then placed right under the viewport.
    const int fh = show ? m_footer->sizeHint().height() : 0;
    QMargins m = viewportMargins();
    if (m.bottom() != fh) {
        m.setBottom(fh);
        setViewportMargins(m);
    }
    if (show) {
        const QRect vg = viewport()->geometry();
        m_footer->setGeometry(vg.left(), vg.bottom() + 1, vg.width(), fh);
        m_footer->show();
        m_footer->raise();
    } else {
        m_footer->hide();
    }
}

// ----------------------------------------------------------------- editing

void DataGrid::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    updateEditTriggers();
    viewport()->update();
}

void DataGrid::updateEditTriggers()
{
    // A read-only grid takes no edits, and its Tab key moves the focus between widgets instead of
    // between cells.
    setEditTriggers(m_readOnly ? NoEditTriggers : (DoubleClicked | EditKeyPressed | AnyKeyPressed));
    setTabKeyNavigation(!m_readOnly);
}

bool DataGrid::isCellEditable(int row, int pos) const { return m_model->isEditable(row, pos); }

bool DataGrid::startEditing(const QModelIndex &index)
{
    // Boolean columns never open an editor; so do not non-editable cells or invalid indexes.
    if (!index.isValid() || !isCellEditable(index.row(), index.column()) || isBooleanColumn(index.column()))
        return false;
    return edit(index, AllEditTriggers, nullptr);
}

void DataGrid::moveCurrent(Move move)
{
    const QModelIndex cur = currentIndex();
    if (!cur.isValid())
        return;
    int row = cur.row(), col = cur.column();
    switch (move) {
    case Move::Up:
        row = qMax(0, row - 1);
        break;
    case Move::Down:
        // Down stops at the last row and Up at row 0.
        row = qMin(m_model->rowCount() - 1, row + 1);
        break;
    // Right past the last visible column wraps to the first visible column of the next row; on the
    // last row the cell stays put. Left wraps the other way, to the last visible column of the
    // previous row.
    case Move::Right: {
        const int next = nextVisibleColumn(col, 1);
        if (next >= 0) {
            col = next;
        } else if (row + 1 < m_model->rowCount()) {
            ++row;
            col = qMax(0, firstVisibleColumn());
        }
        break;
    }
    case Move::Left: {
        const int prev = nextVisibleColumn(col, -1);
        if (prev >= 0) {
            col = prev;
        } else if (row > 0) {
            --row;
            const int last = nextVisibleColumn(columnCount(), -1);
            // When no column is visible, the column stays as it was.
            col = last >= 0 ? last : col;
        }
        break;
    }
    case Move::None:
        return;
    }
    setCurrentIndex(m_model->index(row, col));
}

void DataGrid::finishEditing(QWidget *editor, Move move)
{
    // The value goes into the model and the editor closes before the current cell moves.
    commitData(editor);
    QAbstractItemView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    moveCurrent(move);
}

bool DataGrid::editorKey(QWidget *editor, int key, Qt::KeyboardModifiers modifiers)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A hook that returns true has handled Enter itself, and the current cell stays; otherwise
        // the cell moves down as usual.
        if (m_enterHook) {
            const QModelIndex cur = currentIndex();
            commitData(editor);
            QAbstractItemView::closeEditor(editor, QAbstractItemDelegate::NoHint);
            if (!m_enterHook(cur.row(), cur.column()))
                moveCurrent(Move::Down);
            return true;
        }
        finishEditing(editor, Move::Down);
        return true;
    case Qt::Key_Tab:
        finishEditing(editor, Move::Right);
        return true;
    case Qt::Key_Backtab:
        finishEditing(editor, Move::Left);
        return true;
    case Qt::Key_Up:
        finishEditing(editor, Move::Up);
        return true;
    case Qt::Key_Down:
        finishEditing(editor, Move::Down);
        return true;
    case Qt::Key_Escape:
        // drops the cell and everything typed into the row since it was entered
        QAbstractItemView::closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
        return true;
    default:
        Q_UNUSED(modifiers);
        return false;
    }
}

bool DataGrid::isCutOff(const QModelIndex &index) const
{
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty())
        return false;
    // the delegate keeps a focus-frame margin, plus one pixel, on either side
    const int margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    // Example: with a focus-frame margin of 1 px, the margin is 4, so text 100 px wide counts as
    // cut off in any column narrower than 104 px.
    return viewport()->fontMetrics().horizontalAdvance(text) + margin > columnWidth(index.column());
}

bool DataGrid::viewportEvent(QEvent *event)
{
    // Only tool-tip events are handled here. A cell's full text shows only when it is cut off, and
    // only while the pointer stays in that cell.
    if (event->type() != QEvent::ToolTip)
        return QTableView::viewportEvent(event);
    auto *help = static_cast<QHelpEvent *>(event);
    const QModelIndex index = indexAt(help->pos());
    const QString text = index.isValid() ? index.data(Qt::DisplayRole).toString() : QString();
    const QRect cell = visualRect(index);
    if (index.isValid() && isCutOff(index))
        QToolTip::showText(help->globalPos(), text, viewport(), cell);
    else
        QToolTip::hideText();
    return true;
}

bool DataGrid::event(QEvent *event)
{
    // Esc first ends the row being typed: the window's Esc (取消, 退出) waits
    if (event->type() == QEvent::ShortcutOverride) {
        auto *ke = static_cast<QKeyEvent *>(event);
        // Accepting the override stops the window's Esc shortcuts while the DataSet has a row in
        // edit. keyPressEvent then gets the key and cancels that edit.
        if (ke->key() == Qt::Key_Escape && ke->modifiers() == Qt::NoModifier && dataSet() && dataSet()->isEditing()) {
            ke->accept();
            return true;
        }
    }
    return QTableView::event(event);
}

void DataGrid::keyPressEvent(QKeyEvent *event)
{
    const QModelIndex cur = currentIndex();
    const bool editing = state() == EditingState;
    // the ellipsis button from the keyboard: Alt+Down, as a drop-down opens
    if (event->key() == Qt::Key_Down && (event->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier && cur.isValid()
        && cur.column() < columnCount() && column(cur.column()).alwaysShowEditButton) {
        // The keypad flag is masked out of the check above, so Alt+Down on the number pad works
        // too; the key is not passed on.
        emit editButtonClicked(cur.row(), cur.column());
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter outside an editor first goes to the hook, then opens the current cell for editing.
        // Enter with a modifier goes to the base class.
        if (!editing && event->modifiers() == Qt::NoModifier && cur.isValid() && m_enterHook
            && m_enterHook(cur.row(), cur.column()))
            return;
        if (!editing && event->modifiers() == Qt::NoModifier && startEditing(cur))
            return;
        break;
    case Qt::Key_Escape:
        // Esc outside an editor cancels the DataSet's row edit. With no row edit open, it is
        // ignored and goes on to the window.
        if (!editing && dataSet() && dataSet()->isEditing()) {
            dataSet()->cancel();
            return;
        }
        if (!editing) {
            event->ignore(); // the window's Esc
            return;
        }
        break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Tab moves between cells only when the grid is editable. In a read-only grid it goes to
        // the base class, where tab-key navigation is off.
        if (!editing && !m_readOnly) {
            moveCurrent(event->key() == Qt::Key_Tab ? Move::Right : Move::Left);
            return;
        }
        break;
    default:
        break;
    }
    QTableView::keyPressEvent(event);
}

void DataGrid::inputMethodEvent(QInputMethodEvent *event)
{
    // an input method's text starts editing the cell, as a typed key does
    const QModelIndex cur = currentIndex();
    const bool hasText = !event->commitString().isEmpty() || !event->preeditString().isEmpty();
    // The editor is cleared and then gets the same input-method event, so the composed text
    // replaces the cell's old value instead of being added to it.
    if (state() != EditingState && hasText && startEditing(cur)) {
        if (QLineEdit *e = m_delegate->currentEditor()) {
            e->clear();
            QCoreApplication::sendEvent(e, event);
            return;
        }
    }
    QTableView::inputMethodEvent(event);
}

void DataGrid::keyboardSearch(const QString &)
{
    // searching by typed letters would read every row of a large list
}

void DataGrid::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const QModelIndex idx = indexAt(pos);
    // A left click on the button area of a column whose edit button always shows first commits and
    // closes any open editor. It then makes that row current and the only selected row, and emits
    // editButtonClicked in place of the base handling.
    if (idx.isValid() && event->button() == Qt::LeftButton && column(idx.column()).alwaysShowEditButton
        && editButtonRect(idx.row(), idx.column()).contains(pos)) {
        if (state() == EditingState) {
            if (QLineEdit *e = m_delegate->currentEditor()) {
                commitData(e);
                QAbstractItemView::closeEditor(e, QAbstractItemDelegate::NoHint);
            }
        }
        selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        event->accept();
        emit editButtonClicked(idx.row(), idx.column());
        return;
    }
    QTableView::mousePressEvent(event);
}
