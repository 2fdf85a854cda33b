/*
 * Draws and edits the cells, header and footer of a DataGrid. The delegate paints boolean columns
 * as a centred check box that it toggles itself, and adds an ellipsis button to columns that ask
 * for one. Other cells are edited in a frameless QLineEdit: setEditorData records the starting
 * text on the editor, and setModelData writes back only when that text has changed. Key presses in
 * an editor go to DataGrid::editorKey before the default handling. The header draws a sort
 * triangle from each column's sortMarker. The footer keeps one text per column, rebuilt lazily
 * after invalidate() and painted under the header's sections in their visual order.
 */
#include "DataGridParts.h"

#include "DataGrid.h"
#include "DataGridModel.h"
#include "DataSet.h"
#include "Format.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QStyleOptionButton>

namespace {
// Name of the editor property that holds the text setEditorData put in; setModelData compares
// against it so that entering and leaving a cell without typing writes nothing.
const char *kOriginal = "kelmorOriginalText";

// Without a widget, the application's style is used, so painting and hit-testing still get sizes.
QStyle *styleOf(const QWidget *w) { return w ? w->style() : QApplication::style(); }
} // namespace

// ------------------------------------------------------------------ delegate

DataGridDelegate::DataGridDelegate(DataGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

// Centres an indicator of the style's size in the cell. paint and editorEvent both use it, so the
// box that is drawn and the area that reacts to clicks are the same. Example: for cell
// (0,0,100,20) and a 13×13 indicator, the centre is (49,9) and the result is (43,3,13,13).
QRect DataGridDelegate::checkRect(const QRect &cell, const QWidget *widget)
{
    QStyleOptionButton opt;
    const QRect r = styleOf(widget)->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, widget);
    return QRect(cell.center().x() - r.width() / 2, cell.center().y() - r.height() / 2, r.width(), r.height());
}

// Puts the button at the cell's right edge, at most 18 px wide and inset 1 px at top and bottom.
// Example: for a cell spanning x 0..99 with height 20, the button is x 82..99, y 1, height 18. A
// cell narrower than 18 px is covered entirely.
QRect DataGridDelegate::buttonRect(const QRect &cell)
{
    const int w = qMin(18, cell.width());
    return QRect(cell.right() - w + 1, cell.top() + 1, w, qMax(0, cell.height() - 2));
}

void DataGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const int col = index.column();
    const QWidget *w = option.widget;
    // Boolean columns first get the normal background and selection with the text removed, then a
    // check box of their own drawn on top.
    if (m_grid->isBooleanColumn(col)) {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        // The style's own check indicator is removed so that only the centred box is drawn.
        opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        opt.text.clear();
        styleOf(w)->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
        QStyleOptionButton box;
        box.rect = checkRect(option.rect, w);
        // Only Qt::Checked shows as on; a partially checked or missing state shows as off.
        box.state = QStyle::State_Enabled
                    | (index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
        styleOf(w)->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, w);
    } else {
        QStyledItemDelegate::paint(painter, option, index);
    }
    // The button is drawn over either kind of cell. The column index is tested against columnCount
    // before the column is looked up.
    if (col < m_grid->columnCount() && m_grid->column(col).alwaysShowEditButton) {
        QStyleOptionButton b;
        b.rect = buttonRect(option.rect);
        b.text = QStringLiteral("…");
        b.state = QStyle::State_Enabled | QStyle::State_Raised;
        // The style may change pen, brush or font while drawing the button; restoring keeps that
        // from reaching the next painting.
        painter->save();
        styleOf(w)->drawControl(QStyle::CE_PushButton, &b, painter, w);
        painter->restore();
    }
}

// Boolean columns get no editor. They are toggled through editorEvent instead.
QWidget *DataGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    if (m_grid->isBooleanColumn(index.column()))
        return nullptr;
    auto *e = new QLineEdit(parent);
    e->setFrame(false);
    e->setObjectName(QStringLiteral("DataGridEditor"));
    // A length of zero or less leaves QLineEdit's default limit.
    if (const int len = m_grid->column(index.column()).maxLength; len > 0)
        e->setMaxLength(len);
    if (m_grid->isNumericColumn(index.column())) {
        // Built once. An optional sign, digits and one decimal point are allowed, and partial
        // input such as "-", "+" or "." is accepted while typing; setModelData treats those as
        // empty.
        static const QRegularExpression number(QStringLiteral(R"(^[-+]?\d*([.]\d*)?$)"));
        e->setValidator(new QRegularExpressionValidator(number, e));
    }
    // Keeps the latest editor. The QLineEdit belongs to the parent widget it was created with.
    m_editor = e;
    return e;
}

void DataGridDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // When the column shows a button, the editor ends one pixel left of it. Example: with the
    // button at x 82, the editor spans x 0..81.
    QRect r = option.rect;
    // the ellipsis button stays clickable beside the editor
    if (index.column() < m_grid->columnCount() && m_grid->column(index.column()).alwaysShowEditButton)
        r.setRight(buttonRect(option.rect).left() - 1);
    editor->setGeometry(r);
}

void DataGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *e = qobject_cast<QLineEdit *>(editor);
    if (!e)
        return;
    // the stored value, not its formatted text; blank where the grid shows blank
    QString text = Format::plainText(index.data(Qt::EditRole));
    // The grid's own cell text decides blankness, so a value the grid hides is also hidden in the
    // editor.
    if (m_grid->cellText(index.row(), index.column()).isEmpty())
        text.clear();
    e->setText(text);
    e->setProperty(kOriginal, text);
    // Everything is selected, so the first key typed replaces the old value.
    e->selectAll();
}

void DataGridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *e = qobject_cast<QLineEdit *>(editor);
    // Unchanged text returns before any setData, so no edit starts in the model.
    if (!e || e->text() == e->property(kOriginal).toString())
        return;
    // Numeric columns store a double or a null. A lone sign or point, or an empty field, clears
    // the cell.
    if (m_grid->isNumericColumn(index.column())) {
        const QString t = e->text().trimmed();
        if (t.isEmpty() || t == QLatin1String("-") || t == QLatin1String("+") || t == QLatin1String(".")) {
            model->setData(index, QVariant(), Qt::EditRole);
            return;
        }
        bool ok = false;
        const double d = t.toDouble(&ok);
        if (ok)
            model->setData(index, d, Qt::EditRole);
        return;
    }
    // Other columns store the text exactly as typed, without trimming.
    model->setData(index, e->text(), Qt::EditRole);
}

// Reacts only to user-checkable items. Any other index returns false and gets the view's default
// handling.
bool DataGridDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                   const QModelIndex &index)
{
    if (!(index.flags() & Qt::ItemIsUserCheckable))
        return false;
    bool toggle = false;
    switch (event->type()) {
    case QEvent::MouseButtonRelease: {
        const auto *me = static_cast<QMouseEvent *>(event);
        // Only a left-button release inside the box, widened by 2 px on each side, toggles; the
        // press is not handled here.
        toggle = me->button() == Qt::LeftButton
                 && checkRect(option.rect, option.widget).adjusted(-2, -2, 2, 2).contains(me->position().toPoint());
        break;
    }
    // Returned as handled without toggling, so a double click does not go on to the default
    // handling.
    case QEvent::MouseButtonDblClick:
        return true;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Space and Select toggle the current cell from the keyboard.
        toggle = key == Qt::Key_Space || key == Qt::Key_Select;
        break;
    }
    default:
        break;
    }
    if (!toggle)
        return false;
    // The new state is the opposite of Checked: a checked box becomes unchecked, and anything else
    // becomes checked. The result is whatever setData returns.
    const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

bool DataGridDelegate::eventFilter(QObject *object, QEvent *event)
{
    auto *editor = qobject_cast<QWidget *>(object);
    // Esc in a cell drops the cell, before any command of the window hears of it
    if (editor && event->type() == QEvent::ShortcutOverride) {
        auto *ke = static_cast<QKeyEvent *>(event);
        // Only a plain Esc is taken. Esc with any modifier still reaches the window's shortcuts.
        if (ke->key() == Qt::Key_Escape && ke->modifiers() == Qt::NoModifier) {
            ke->accept();
            return true;
        }
    }
    // The grid handles a key first; only keys it refuses reach the base filter, which commits or
    // closes on Tab, Enter and Esc.
    if (editor && event->type() == QEvent::KeyPress) {
        const auto *ke = static_cast<QKeyEvent *>(event);
        if (m_grid->editorKey(editor, ke->key(), ke->modifiers()))
            return true;
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

// -------------------------------------------------------------------- header

DataGridHeader::DataGridHeader(DataGrid *grid) : QHeaderView(Qt::Horizontal, grid), m_grid(grid)
{
    // Columns can be reordered, including the first. Logical indexes stay the grid's column
    // positions, and the footer follows them.
    setDefaultAlignment(Qt::AlignCenter);
    setSectionsClickable(true);
    setSectionsMovable(true);
    setFirstSectionMovable(true);
    setHighlightSections(false);
    // The view's single sort indicator is off because paintSection draws a marker per column from
    // the grid, so several columns can show one.
    setSortIndicatorShown(false);
}

void DataGridHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    // The base paint is wrapped in save/restore, so the triangle starts from a known painter
    // state.
    painter->save();
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    // Sections the grid has no column for get no marker.
    if (logicalIndex < 0 || logicalIndex >= m_grid->columnCount())
        return;
    const auto marker = m_grid->column(logicalIndex).sortMarker;
    if (marker == DataGridColumn::SortMarker::None)
        return;
    // a small triangle at the right: up for ascending, down for descending
    const int s = qMax(4, rect.height() / 5);
    // The size scales with the header height. Example: at height 25, s is 5, the triangle is 10 px
    // wide and 5 px tall, and its middle sits 8 px inside the right edge.
    const int cx = rect.right() - s - 3;
    const int cy = rect.center().y();
    QPolygon tri;
    if (marker == DataGridColumn::SortMarker::Ascending)
        tri << QPoint(cx - s, cy + s / 2) << QPoint(cx + s, cy + s / 2) << QPoint(cx, cy - s / 2 - 1);
    else
        tri << QPoint(cx - s, cy - s / 2) << QPoint(cx + s, cy - s / 2) << QPoint(cx, cy + s / 2 + 1);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(palette().color(QPalette::ButtonText));
    painter->drawPolygon(tri);
    painter->restore();
}

// -------------------------------------------------------------------- footer

DataGridFooter::DataGridFooter(DataGrid *grid) : QWidget(grid), m_grid(grid)
{
    setObjectName(QStringLiteral("DataGridFooter"));
    // paintEvent fills the whole rectangle itself.
    setAutoFillBackground(false);
}

void DataGridFooter::invalidate()
{
    // Marks the cached texts stale and schedules a repaint. compute() rebuilds them on the next
    // paint or text() call.
    m_dirty = true;
    update();
}

// const, so that text() and paintEvent can refresh the cache; m_texts ends with one entry per grid
// column, in position order.
void DataGridFooter::compute() const
{
    if (!m_dirty)
        return;
    m_dirty = false;
    m_texts.clear();
    const DataSet *ds = m_grid->dataSet();
    for (int i = 0; i < m_grid->columnCount(); ++i) {
        const DataGridColumn c = m_grid->column(i);
        QString t;
        switch (c.footerType) {
        case DataGridColumn::FooterType::Text:
            // Fixed footer text, stored as given.
            t = c.footerValue;
            break;
        case DataGridColumn::FooterType::Sum:
            // A sum needs an open data set and a column bound to a field; otherwise the footer
            // stays empty. The column's footer format is used unless it is blank, in which case
            // its display format is used.
            if (ds && ds->isOpen() && m_grid->fieldIndexOf(i) >= 0)
                t = Format::formatValue(ds->columnSum(c.fieldName),
                                        c.footerFormat.trimmed().isEmpty() ? c.displayFormat : c.footerFormat);
            break;
        case DataGridColumn::FooterType::None:
            break;
        }
        m_texts.append(t);
    }
}

QString DataGridFooter::text(int column) const
{
    compute();
    // An index outside the list gives an empty string.
    return m_texts.value(column);
}

// One text line plus 8 px. The width is nominal; the layout gives the real width.
QSize DataGridFooter::sizeHint() const { return QSize(100, fontMetrics().height() + 8); }

void DataGridFooter::paintEvent(QPaintEvent *)
{
    compute();
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));
    const QHeaderView *h = m_grid->horizontalHeader();
    const QColor line = palette().color(QPalette::Mid);
    p.setPen(line);
    // A line at the top separates the footer from the rows above it.
    p.drawLine(0, 0, width(), 0);
    // Walks the header in visual order, so moved columns keep their footer under them. Each text
    // is looked up by logical index.
    for (int v = 0; v < h->count(); ++v) {
        const int l = h->logicalIndex(v);
        if (h->isSectionHidden(l))
            continue;
        // Section positions come from the header's viewport, so the footer scrolls with it
        // horizontally. Sections entirely outside the widget are skipped.
        const QRect r(h->sectionViewportPosition(l), 0, h->sectionSize(l), height());
        if (r.right() < 0 || r.left() > width())
            continue;
        p.setPen(line);
        // The divider is drawn even when the section has no text.
        p.drawLine(r.right(), 0, r.right(), height());
        const QString t = m_texts.value(l);
        if (t.isEmpty())
            continue;
        // Text is inset 4 px at each side and 1 px at the top, then elided to fit. Alignment comes
        // from the grid's footerAlignment for the column.
        const QRect tr = r.adjusted(4, 1, -4, 0);
        p.setPen(palette().color(QPalette::ButtonText));
        p.drawText(tr, int(m_grid->footerAlignment(l)), fontMetrics().elidedText(t, Qt::ElideRight, tr.width()));
    }
}
