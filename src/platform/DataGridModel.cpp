/*
 * Presents a DataSet to the DataGrid as a flat table. Each model column is a DataGridColumn, and
 * m_fieldIdx caches the DataSet field index at the same position. m_rows is the row count the
 * views see; it is updated only inside the begin/end pairs relayed from the DataSet's own signals,
 * so views and model always agree on the count. Until columns are designed, they are rebuilt from
 * the DataSet's fields on each reset. Row colours and the read-only flag come from the grid, and
 * edits go to DataSet::setValue only after isEditable agrees.
 */
#include "DataGridModel.h"

#include "DataSet.h"
#include "Format.h"

DataGridModel::DataGridModel(DataGrid *grid) : QAbstractTableModel(grid), m_grid(grid) {}

void DataGridModel::setDataSet(DataSet *dataSet)
{
    if (dataSet == m_ds)
        return;
    // The whole switch is one reset. The old connections are dropped first, so a previous DataSet
    // can no longer drive this model.
    beginResetModel();
    for (const auto &c : std::as_const(m_conns))
        disconnect(c);
    m_conns.clear();
    m_ds = dataSet;
    if (m_ds) {
        m_conns << connect(m_ds, &QAbstractItemModel::modelAboutToBeReset, this, &DataGridModel::onAboutToReset);
        m_conns << connect(m_ds, &QAbstractItemModel::modelReset, this, &DataGridModel::onReset);
        // Row insertions and removals are relayed as begin/end pairs. m_rows changes only after
        // the DataSet has finished, so rowCount still gives the old count between the two signals.
        m_conns << connect(m_ds, &QAbstractItemModel::rowsAboutToBeInserted, this,
                           [this](const QModelIndex &, int first, int last) { beginInsertRows({}, first, last); });
        m_conns << connect(m_ds, &QAbstractItemModel::rowsInserted, this, [this] {
            m_rows = m_ds->rowCount();
            endInsertRows();
        });
        m_conns << connect(m_ds, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                           [this](const QModelIndex &, int first, int last) { beginRemoveRows({}, first, last); });
        m_conns << connect(m_ds, &QAbstractItemModel::rowsRemoved, this, [this] {
            m_rows = m_ds->rowCount();
            endRemoveRows();
        });
        m_conns << connect(m_ds, &QAbstractItemModel::layoutAboutToBeChanged, this, [this] { emit layoutAboutToBeChanged(); });
        m_conns << connect(m_ds, &QAbstractItemModel::layoutChanged, this, [this] {
            m_rows = m_ds->rowCount();
            emit layoutChanged();
        });
        // A field change repaints whole rows, because model columns need not follow field order.
        // Rows are clamped to what the model knows: with tl row 3, br row 10 and m_rows 6, rows 3
        // to 5 are emitted, and nothing is emitted when tl is past the last row.
        m_conns << connect(m_ds, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &tl, const QModelIndex &br) {
            if (m_columns.isEmpty() || !tl.isValid() || !br.isValid())
                return;
            const int last = qMin(br.row(), m_rows - 1);
            if (tl.row() > last)
                return;
            emit dataChanged(index(tl.row(), 0), index(last, int(m_columns.size()) - 1));
        });
        // When the DataSet is deleted, the model resets to empty so no view reads from it
        // afterwards.
        m_conns << connect(m_ds, &QObject::destroyed, this, [this] {
            beginResetModel();
            m_ds = nullptr;
            for (const auto &c : std::as_const(m_conns))
                disconnect(c);
            m_conns.clear();
            m_rows = 0;
            endResetModel();
        });
    }
    if (!m_designed)
        autoColumns();
    resolveFields();
    // m_rows must be set before endResetModel, which makes the views query rowCount.
    m_rows = m_ds ? m_ds->rowCount() : 0;
    endResetModel();
}

void DataGridModel::onAboutToReset() { beginResetModel(); }

void DataGridModel::onReset()
{
    if (!m_designed)
        autoColumns();
    resolveFields();
    m_rows = m_ds ? m_ds->rowCount() : 0;
    endResetModel();
}

// Follows the DataSet's field order. A column already shown for a field with the same name (case
// ignored) is reused, keeping its width, format and visibility. A new field gets a column titled
// by its name, and columns for fields that are gone are dropped.
void DataGridModel::autoColumns()
{
    // With no DataSet or no fields, m_columns is left as it was.
    if (!m_ds || m_ds->fieldCount() == 0)
        return; // keep what was shown until there are fields again
    QVector<DataGridColumn> cols;
    for (int i = 0; i < m_ds->fieldCount(); ++i) {
        const QString name = m_ds->fieldName(i);
        // the same fields as before keep what the operator did to them
        bool kept = false;
        for (const DataGridColumn &c : std::as_const(m_columns)) {
            if (c.fieldName.compare(name, Qt::CaseInsensitive) == 0) {
                cols.append(c);
                kept = true;
                break;
            }
        }
        if (!kept)
            cols.append(DataGridColumn(name, name));
    }
    m_columns = cols;
}

// Must run after every change to m_columns so that m_fieldIdx stays the same length and in step.
// Without a DataSet every entry is -1.
void DataGridModel::resolveFields()
{
    m_fieldIdx.resize(m_columns.size());
    for (int i = 0; i < m_columns.size(); ++i)
        m_fieldIdx[i] = m_ds ? m_ds->fieldIndex(m_columns.at(i).fieldName) : -1;
}

// With designed false, the given columns only seed autoColumns: the ones matching a field keep
// their settings and the rest are replaced.
void DataGridModel::setColumns(const QVector<DataGridColumn> &columns, bool designed)
{
    beginResetModel();
    m_columns = columns;
    m_designed = designed;
    if (!m_designed)
        autoColumns();
    resolveFields();
    m_rows = m_ds ? m_ds->rowCount() : 0;
    endResetModel();
}

// Both lists move together so each column keeps its field index. An out-of-range or same-position
// move does nothing.
void DataGridModel::moveColumn(int from, int to)
{
    if (from == to || from < 0 || to < 0 || from >= m_columns.size() || to >= m_columns.size())
        return;
    beginResetModel();
    m_columns.move(from, to);
    m_fieldIdx.move(from, to);
    endResetModel();
}

bool DataGridModel::isBoolean(int column) const { return m_ds && m_ds->isBooleanField(fieldIndex(column)); }

bool DataGridModel::isNumeric(int column) const { return m_ds && m_ds->isNumericField(fieldIndex(column)); }

QVariant DataGridModel::cellValue(int row, int column) const
{
    const int f = fieldIndex(column);
    if (!m_ds || f < 0 || row < 0 || row >= m_rows)
        return QVariant();
    return m_ds->value(row, f);
}

// Yes/no fields bypass the display hook and the format, and a null value shows blank. An empty
// display text is returned unformatted, so a blank date stays blank. Otherwise the format is
// applied to the raw value, not to the hook's text.
QString DataGridModel::cellText(int row, int column) const
{
    const int f = fieldIndex(column);
    if (!m_ds || f < 0 || row < 0 || row >= m_rows)
        return QString();
    if (m_ds->isBooleanField(f)) {
        const QVariant v = m_ds->value(row, f);
        if (v.isNull() || !v.isValid())
            return QString();
        return v.toBool() ? QStringLiteral("是") : QStringLiteral("否");
    }
    // the DataSet's display hook decides what is blank (the empty date);
    // the column's format shapes the rest
    const QString shown = m_ds->displayText(row, f);
    const QString &format = m_columns.at(column).displayFormat;
    if (format.trimmed().isEmpty() || shown.isEmpty())
        return shown;
    return Format::formatValue(m_ds->value(row, f), format);
}

// A Default column resolves from the field's type: numeric fields go right and everything else
// goes left, including when there is no DataSet.
DataGridColumn::Align DataGridModel::effectiveAlignment(int column) const
{
    const DataGridColumn::Align a = m_columns.at(column).alignment;
    if (a != DataGridColumn::Align::Default)
        return a;
    return isNumeric(column) ? DataGridColumn::Align::Right : DataGridColumn::Align::Left;
}

Qt::Alignment DataGridModel::alignment(int column) const
{
    switch (effectiveAlignment(column)) {
    case DataGridColumn::Align::Center:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case DataGridColumn::Align::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// Every condition must hold: a DataSet is present, neither the grid nor the DataSet is read-only,
// the column is in range and not read-only, its field resolved, and the row is within m_rows.
bool DataGridModel::isEditable(int row, int column) const
{
    if (!m_ds || m_grid->isReadOnly() || m_ds->isReadOnly() || column < 0 || column >= m_columns.size())
        return false;
    if (m_columns.at(column).readOnly || fieldIndex(column) < 0)
        return false;
    return row >= 0 && row < m_rows;
}

int DataGridModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_rows; }

int DataGridModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_columns.size()); }

QVariant DataGridModel::data(const QModelIndex &idx, int role) const
{
    if (!idx.isValid() || idx.row() >= m_rows || idx.column() >= m_columns.size())
        return QVariant();
    const int row = idx.row(), col = idx.column();
    switch (role) {
    // Boolean columns return no text here, so only the check box from CheckStateRole is drawn.
    case Qt::DisplayRole:
        return isBoolean(col) ? QVariant() : QVariant(cellText(row, col));
    case Qt::EditRole:
        return cellValue(row, col);
    case Qt::CheckStateRole:
        if (!isBoolean(col))
            return QVariant();
        return cellValue(row, col).toBool() ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alignment(col));
    // An invalid colour from the row hook returns an empty QVariant, so the view falls back to its
    // normal palette.
    case Qt::ForegroundRole: {
        const QColor c = m_grid->rowColors(row).text;
        return c.isValid() ? QVariant(c) : QVariant();
    }
    case Qt::BackgroundRole: {
        const QColor c = m_grid->rowColors(row).background;
        return c.isValid() ? QVariant(c) : QVariant();
    }
    default:
        return QVariant();
    }
}

bool DataGridModel::setData(const QModelIndex &idx, const QVariant &value, int role)
{
    if (!idx.isValid() || !isEditable(idx.row(), idx.column()))
        return false;
    const int f = fieldIndex(idx.column());
    // A check-box toggle reaches the DataSet as a bool: true only for Qt::Checked.
    if (role == Qt::CheckStateRole) {
        if (!isBoolean(idx.column()))
            return false;
        return m_ds->setValue(idx.row(), f, value.toInt() == Qt::Checked);
    }
    if (role != Qt::EditRole)
        return false;
    return m_ds->setValue(idx.row(), f, value);
}

QVariant DataGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section >= 0 && section < m_columns.size()) {
        if (role == Qt::DisplayRole)
            return m_columns.at(section).title;
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        return QVariant();
    }
    // Row headers show 1-based row numbers.
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return section + 1;
    return QVariant();
}

Qt::ItemFlags DataGridModel::flags(const QModelIndex &idx) const
{
    if (!idx.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // An editable boolean cell is toggled through its check box and never opens an editor.
    if (isEditable(idx.row(), idx.column()))
        f |= isBoolean(idx.column()) ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return f;
}

void DataGridModel::revert()
{
    // Hands the view's revert to DataSet::cancel, which discards whatever it holds pending.
    if (m_ds)
        m_ds->cancel();
}
