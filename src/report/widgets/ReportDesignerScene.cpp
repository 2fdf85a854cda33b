/*
 * Turns a Page into a vertical strip of bands in millimetres and shows its objects on it.
 * bandSlots lays the bands out, and rebuild adds one BandItem per band and one ObjectItem per
 * object; texts, lines and check boxes are drawn from a one-object report that the engine
 * prepares. The mouse handlers pick a mode on press (Move, Resize or BandHeight), change only the
 * items or a guide line while the mouse moves, and on release report the result through placed or
 * bandHeightChanged without touching the Page. m_order keeps the selection in picking order; the
 * selectionChanged handler updates it, except while m_rebuilding is set. View turns keys,
 * Ctrl+wheel and Tab into signals or into calls to cycle.
 */
#include "ReportDesignerScene.h"

#include "report/ReportEngine.h"

#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

namespace Rpt::Design {

namespace {

// Adds a slot only when the optional band exists. The slot points into the optional's storage, so
// it is valid only while that Page member stays in place; top is left at 0 for bandSlots to fill
// in.
void addBand(QList<Slot> *out, std::optional<Band> &band, const QString &caption, Data *data = nullptr, Group *group = nullptr)
{
    if (band)
        out->append({&*band, data, group, caption, 0});
}

// Gives the print order of one data band. For groups A then B the order is header, A header, B
// header, row, the children (recursively, captioned as nested), B footer, A footer, footer. Group
// footers run in reverse, so the innermost group closes first.
void addData(QList<Slot> *out, Data &d, bool nested)
{
    // Caption suffix: a space and the dataset name, or nothing when the band has no dataset.
    const QString ds = d.dataset.isEmpty() ? QString() : QLatin1Char(' ') + d.dataset;
    addBand(out, d.header, QStringLiteral("数据头") + ds, &d);
    for (Group &g : d.groups)
        addBand(out, g.header, QStringLiteral("分组页眉 ") + g.by, &d, &g);
    addBand(out, d.row, (nested ? QStringLiteral("从数据") : QStringLiteral("主数据")) + ds, &d);
    for (Data &c : d.children)
        addData(out, c, true);
    for (auto it = d.groups.rbegin(); it != d.groups.rend(); ++it)
        addBand(out, it->footer, QStringLiteral("分组页脚 ") + it->by, &d, &*it);
    addBand(out, d.footer, QStringLiteral("数据尾") + ds, &d);
}

// Snaps to whole millimetres, with halves rounded away from zero: 12.4 gives 12 and 12.5 gives 13.
// Callers subtract the margin or band top first, so the grid is relative to that origin.
double snapMm(double v) { return std::round(v); }

// The object alone on a page of its own size, laid out by the engine, so the
// designer draws it as it prints; texts show their source, holes and all.
PreparedReport render(const Object &o, const QString &pageFont)
{
    Page p;
    p.paper = QStringLiteral("custom");
    // The page is 1 mm larger than the object, and at least 2 mm on each side. A 40 × 0 line gets
    // a 41 × 2 page, so even a zero-height object has a page.
    p.width = qMax(o.w, 1.0) + 1;
    p.height = qMax(o.h, 1.0) + 1;
    p.marginLeft = p.marginTop = p.marginRight = p.marginBottom = 0;
    p.font = pageFont;
    Band b;
    b.kind = BandKind::PageHeader;
    b.height = qMax(o.h, 0.0);
    // The object is copied to the band's origin with stretching off, so it is drawn at exactly its
    // own box size.
    Object c = o;
    c.x = c.y = 0;
    c.stretch = c.stretchToBand = false;
    if (c.kind == ObjectKind::Text) {
        // a source with holes reads best on one line, cut at the box
        if (o.text.contains(QLatin1Char('[')))
            c.wrap = QStringLiteral("none");
        c.text = literalText(o.text);
    }
    b.objects.append(c);
    p.pageHeader = b;
    Report r;
    r.pages.append(p);
    // No data is bound, so nothing can fill the texts from a data source.
    return prepare(r, Sources());
}

// Fonts for the designer's own captions, in millimetres on a painter that
// is scaled to them.
void drawCaption(QPainter *p, const QRectF &box, const QString &text, const QColor &color)
{
    p->save();
    QFont f;
    f.setPixelSize(34); // 3.4 mm at a tenth of a millimetre per unit
    p->setFont(f);
    p->setPen(color);
    p->translate(box.topLeft());
    // After this scale one unit is 0.1 mm, so the box is multiplied by 10 to cover the same area.
    p->scale(0.1, 0.1);
    p->drawText(QRectF(0, 0, box.width() * 10, box.height() * 10), Qt::AlignLeft | Qt::AlignVCenter, text);
    p->restore();
}

// Draws one band: its caption bar, the white band area, dashed margin guides and the bottom edge.
// Its values are copied when it is built, so a new band height only shows after rebuild. It
// accepts no mouse buttons, so every press is left to the scene's handlers.
class BandItem : public QGraphicsItem
{
public:
    BandItem(const Scene *scene, int slot, const Slot &s, double width, double marginLeft, double marginRight)
        : m_scene(scene),
          m_slot(slot),
          m_caption(s.caption),
          m_top(s.top),
          m_height(s.band->height),
          m_width(width),
          m_ml(marginLeft),
          m_mr(marginRight)
    {
        setAcceptedMouseButtons(Qt::NoButton);
    }
    QRectF boundingRect() const override
    {
        // Reaches kCaption above the band top to include the caption bar, plus 1 mm on each side
        // for the pens.
        return QRectF(0, m_top - kCaption, m_width, kCaption + m_height).adjusted(-1, -1, 1, 1);
    }
    void paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        // The current band is asked of the scene while painting, which is why setCurrentSlot calls
        // update().
        const bool current = m_scene->currentSlot() == m_slot;
        const QRectF bar(0, m_top - kCaption, m_width, kCaption);
        p->fillRect(bar, current ? QColor(0xbf, 0xd5, 0xf0) : QColor(0xe2, 0xe6, 0xec));
        drawCaption(p, bar.adjusted(2, 0, -2, 0), m_caption, QColor(0x20, 0x30, 0x48));
        const QRectF area(0, m_top, m_width, m_height);
        p->fillRect(area, Qt::white);
        QPen guide(QColor(0xc0, 0xc8, 0xd0), 0, Qt::DashLine);
        guide.setCosmetic(true);
        p->setPen(guide);
        p->drawLine(QPointF(m_ml, m_top), QPointF(m_ml, m_top + m_height));
        p->drawLine(QPointF(m_width - m_mr, m_top), QPointF(m_width - m_mr, m_top + m_height));
        QPen edge(current ? QColor(0x30, 0x60, 0xa0) : QColor(0x80, 0x88, 0x90), 0);
        edge.setCosmetic(true);
        p->setPen(edge);
        p->drawLine(area.bottomLeft(), area.bottomRight());
    }

private:
    const Scene *m_scene;
    int m_slot;
    QString m_caption;
    double m_top, m_height, m_width, m_ml, m_mr;
};

} // namespace

// The bands come in this order: report title, page header, each data band with its nested bands,
// summary, page footer.
QList<Slot> bandSlots(Page &page)
{
    QList<Slot> out;
    addBand(&out, page.reportTitle, QStringLiteral("报表标题"));
    addBand(&out, page.pageHeader, QStringLiteral("页眉"));
    for (Data &d : page.data)
        addData(&out, d, false);
    addBand(&out, page.summary, QStringLiteral("报表合计"));
    addBand(&out, page.pageFooter, QStringLiteral("页脚"));
    // Stacks the bands: each top lies one caption below the previous end. With heights 20 and 10
    // the tops are 5 and 5 + 20 + 2 + 5 = 32, and the strip ends at 44.
    double y = 0;
    for (Slot &s : out) {
        s.top = y + kCaption;
        y = s.top + s.band->height + kGap;
    }
    return out;
}

// ------------------------------------------------------------------ objects

ObjectItem::ObjectItem(const Object &object, const ObjRef &ref, const QString &pageFont, Scene *scene)
    : m_object(object), m_ref(ref), m_size(object.w, object.h), m_scene(scene)
{
    setFlag(ItemIsSelectable);
    // Keeps objects above the band items, which have the default z of 0.
    setZValue(1);
    // Other kinds, such as charts and pictures, get no picture and are drawn as a placeholder in
    // paint.
    if (object.kind == ObjectKind::Text || object.kind == ObjectKind::Line || object.kind == ObjectKind::CheckBox)
        m_picture = render(object, pageFont);
}

void ObjectItem::setSceneBox(const QRectF &r)
{
    // Needed before m_size changes, because boundingRect and shape depend on it.
    prepareGeometryChange();
    setPos(r.topLeft());
    m_size = r.size();
}

QRectF ObjectItem::gripRect(int grip) const
{
    const QRectF b = sceneBox();
    // Grip indices go clockwise: 0 top left, 1 top middle, 2 top right, 3 right middle, 4 bottom
    // right, 5 bottom middle, 6 bottom left, 7 left middle. The resize code and the cursor table
    // use the same numbering.
    const double xs[] = {b.left(), b.center().x(), b.right(), b.right(), b.right(), b.center().x(), b.left(), b.left()};
    const double ys[] = {b.top(), b.top(), b.top(), b.center().y(), b.bottom(), b.bottom(), b.bottom(), b.center().y()};
    // Half a grip is 3.5 screen pixels. At 0.25 mm per pixel that is 0.875 mm, so each grip is a
    // 1.75 mm square whatever the zoom.
    const double h = 3.5 * m_scene->mmPerPixel();
    return QRectF(xs[grip] - h, ys[grip] - h, 2 * h, 2 * h);
}

QRectF ObjectItem::boundingRect() const
{
    // The 5-pixel margin covers the grips drawn 3.5 pixels outside the box; the extra 0.5 mm adds
    // room beyond that.
    const double m = 5 * m_scene->mmPerPixel() + 0.5;
    return QRectF(QPointF(0, 0), m_size).adjusted(-m, -m, m, m);
}

QPainterPath ObjectItem::shape() const
{
    // thin lines are picked within a few pixels
    const double t = 3 * m_scene->mmPerPixel();
    QPainterPath path;
    path.addRect(QRectF(QPointF(0, 0), m_size).adjusted(-t, -t, t, t));
    return path;
}

void ObjectItem::paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QRectF box(QPointF(0, 0), m_size);
    p->save();
    // Cuts off anything the engine draws beyond the item's bounds, so repaints stay inside the
    // area Qt invalidates.
    p->setClipRect(boundingRect());
    // A dotted outline shows the extent of objects that have no full frame of their own.
    if (m_object.kind != ObjectKind::Line && m_object.frame != QLatin1String("all")) {
        QPen hint(QColor(0xb0, 0xb8, 0xc4), 0, Qt::DotLine);
        hint.setCosmetic(true);
        p->setPen(hint);
        p->setBrush(Qt::NoBrush);
        p->drawRect(box);
    }
    if (!m_picture.pages.isEmpty()) {
        p->save();
        if (m_object.kind == ObjectKind::Text) {
            const double fw = m_object.frameWidth;
            // Text that overflows is cut at its box, as when printed, but the clip grows by the
            // frame width so the frame lines stay whole.
            p->setClipRect(box.adjusted(-fw, -fw, fw, fw));
        }
        // The object was placed at the page origin with zero margins, so page 0 lines up with the
        // item's origin.
        m_picture.paintPage(*p, 0, 1.0);
        p->restore();
    } else {
        // Placeholder: a crossed box captioned with the kind and the object's text, or its name
        // when the text is empty.
        p->fillRect(box, QColor(0xf0, 0xf3, 0xf7));
        QPen pen(QColor(0x90, 0x98, 0xa8), 0);
        pen.setCosmetic(true);
        p->setPen(pen);
        p->drawLine(box.topLeft(), box.bottomRight());
        p->drawLine(box.topRight(), box.bottomLeft());
        const QString what = m_object.kind == ObjectKind::Chart ? QStringLiteral("图表") : QStringLiteral("图片");
        drawCaption(p, box.adjusted(1, 0, -1, 0),
                    what + QLatin1Char(' ') + (m_object.text.isEmpty() ? m_object.name : m_object.text),
                    QColor(0x40, 0x48, 0x58));
    }
    if (isSelected()) {
        QPen sel(QColor(0x20, 0x60, 0xd0), 0, Qt::DashLine);
        sel.setCosmetic(true);
        p->setPen(sel);
        p->setBrush(Qt::NoBrush);
        p->drawRect(box);
        p->setPen(Qt::NoPen);
        p->setBrush(QColor(0x20, 0x60, 0xd0));
        for (int g = 0; g < 8; ++g)
            p->drawRect(gripRect(g).translated(-pos()));
    }
    p->restore();
}

// ------------------------------------------------------------------ scene

Scene::Scene(QObject *parent) : QGraphicsScene(parent)
{
    // Keeps m_order in picking order. Deselected items are dropped, and newly selected ones are
    // added in print order, so a rubber band that picks several at once adds them in print order.
    // rebuild and select keep m_order themselves and set m_rebuilding so this handler stays out of
    // it.
    connect(this, &QGraphicsScene::selectionChanged, this, [this] {
        if (m_rebuilding)
            return;
        const QList<QGraphicsItem *> sel = selectedItems();
        m_order.removeIf([&](ObjectItem *it) { return !sel.contains(it); });
        for (ObjectItem *it : std::as_const(m_objects))
            if (it->isSelected() && !m_order.contains(it))
                m_order.append(it);
        emit picked();
    });
}

Scene::~Scene()
{
    // the items go with the scene: no selection news about half-gone items
    blockSignals(true);
    // The item pointers go stale as the base class deletes the items.
    m_order.clear();
    m_objects.clear();
}

void Scene::rebuild(Page &page)
{
    // The selection is saved as (slot, index) references because clear() deletes the items;
    // references that match no new item are dropped by select.
    const QList<ObjRef> keep = selection();
    m_rebuilding = true;
    m_mode = Mode::None;
    m_dragged.clear();
    m_order.clear();
    m_objects.clear();
    // clear() deletes the guide line along with every other item.
    m_guide = nullptr;
    clear();
    m_slots = bandSlots(page);
    m_marginLeft = page.marginLeft;
    m_marginRight = page.marginRight;
    m_width = page.paperWidth();
    for (int s = 0; s < m_slots.size(); ++s) {
        const Slot &slot = m_slots.at(s);
        addItem(new BandItem(this, s, slot, m_width, m_marginLeft, m_marginRight));
        for (int i = 0; i < slot.band->objects.size(); ++i) {
            const Object &o = slot.band->objects.at(i);
            auto *item = new ObjectItem(o, {s, i}, page.font, this);
            // Object coordinates are relative to the left margin and to the band's top.
            item->setPos(m_marginLeft + o.x, slot.top + o.y);
            addItem(item);
            m_objects.append(item);
        }
    }
    // The scene ends one gap below the last band, or at 20 mm when the page has no bands.
    const double bottom = m_slots.isEmpty() ? 20 : m_slots.last().top + m_slots.last().band->height + kGap;
    setSceneRect(-6, -4, m_width + 12, bottom + 8);
    // The current band is forgotten when the new layout has fewer bands.
    if (m_current >= m_slots.size())
        m_current = -1;
    m_rebuilding = false;
    select(keep);
}

QList<ObjRef> Scene::selection() const
{
    QList<ObjRef> out;
    for (const ObjectItem *it : m_order)
        out.append(it->ref());
    return out;
}

void Scene::select(const QList<ObjRef> &refs)
{
    // The flag silences the selectionChanged handler, so m_order follows the order of refs rather
    // than print order. A ref listed twice is added only once.
    m_rebuilding = true;
    clearSelection();
    m_order.clear();
    for (const ObjRef &r : refs)
        for (ObjectItem *it : std::as_const(m_objects))
            if (it->ref() == r && !it->isSelected()) {
                it->setSelected(true);
                m_order.append(it);
            }
    m_rebuilding = false;
    if (!m_order.isEmpty())
        m_current = m_order.first()->ref().slot;
    update();
    // Sent even when nothing changed.
    emit picked();
}

void Scene::setCurrentSlot(int slot)
{
    if (slot == m_current)
        return;
    m_current = slot;
    update();
    emit picked();
}

int Scene::slotAt(double y) const
{
    for (int s = 0; s < m_slots.size(); ++s) {
        const Slot &slot = m_slots.at(s);
        // Each band's range runs from the top of its caption to the end of the gap below it, so
        // the ranges cover the strip without holes. With the first top at 5 and a height of 20,
        // slot 0 covers y from 0 up to 27.
        if (y >= slot.top - kCaption && y < slot.top + slot.band->height + kGap)
            return s;
    }
    return -1;
}

QRectF Scene::objectRect(const ObjRef &ref) const
{
    for (const ObjectItem *it : m_objects)
        if (it->ref() == ref)
            return it->sceneBox();
    // Returns an empty rectangle when no object has this reference.
    return {};
}

void Scene::setMmPerPixel(double mm)
{
    m_mmPerPx = mm;
    // zoomChanged announces a geometry change, because the bounding rect and shape are sized in
    // pixels.
    for (ObjectItem *it : std::as_const(m_objects))
        it->zoomChanged();
}

bool Scene::cycle(bool forward)
{
    if (m_objects.isEmpty())
        return false;
    // Counts from the last picked object. Going forward with nothing picked starts at index 0;
    // going back starts at the last object.
    const int cur = m_order.isEmpty() ? -1 : int(m_objects.indexOf(m_order.last()));
    const int next = forward ? cur + 1 : (cur < 0 ? int(m_objects.size()) - 1 : cur - 1);
    // Stepping past either end returns false, so Tab can move focus out of the view. With 3
    // objects and index 2 picked, forward gives 3 and returns false.
    if (next < 0 || next >= m_objects.size())
        return false;
    select({m_objects.at(next)->ref()});
    for (QGraphicsView *v : views())
        v->ensureVisible(m_objects.at(next));
    return true;
}

ObjectItem *Scene::objectAt(const QPointF &p) const
{
    // items() lists the topmost first. Only items found in m_objects are returned, so band items
    // and the guide line are passed over.
    for (QGraphicsItem *it : items(p))
        if (m_objects.contains(static_cast<ObjectItem *>(it)))
            return static_cast<ObjectItem *>(it);
    return nullptr;
}

int Scene::gripAt(const QPointF &p, ObjectItem **item) const
{
    // Only selected objects have grips. The first match in picking order wins, and item is written
    // only on a match.
    for (ObjectItem *it : m_order)
        for (int g = 0; g < 8; ++g)
            if (it->gripRect(g).contains(p)) {
                *item = it;
                return g;
            }
    return -1;
}

int Scene::edgeAt(const QPointF &p) const
{
    if (p.x() < 0 || p.x() > m_width)
        return -1;
    for (int s = 0; s < m_slots.size(); ++s) {
        const double edge = m_slots.at(s).top + m_slots.at(s).band->height;
        // The band edge can be grabbed from 2 pixels above it to 4 pixels below, into the gap, at
        // any zoom.
        if (p.y() >= edge - 2 * m_mmPerPx && p.y() <= edge + 4 * m_mmPerPx)
            return s;
    }
    return -1;
}

QPointF Scene::snapped(const QPointF &p, int slot) const
{
    const double top = slot >= 0 && slot < m_slots.size() ? m_slots.at(slot).top : 0;
    // Snaps relative to the left margin and the band top. With a margin of 10.5, x = 23.2 gives
    // 12.7, which rounds to 13 and returns 23.5. Slot -1 snaps relative to 0.
    return QPointF(snapMm(p.x() - m_marginLeft) + m_marginLeft, snapMm(p.y() - top) + top);
}

void Scene::setCursorFor(const QPointF &p)
{
    Qt::CursorShape shape = Qt::ArrowCursor;
    ObjectItem *item = nullptr;
    const int g = gripAt(p, &item);
    if (g >= 0) {
        // Corner grips get diagonal cursors and middle grips get straight ones, indexed by grip
        // number.
        static const Qt::CursorShape grips[] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor,
                                                Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor};
        shape = grips[g];
    } else if (edgeAt(p) >= 0) {
        shape = Qt::SizeVerCursor;
    } else if (objectAt(p)) {
        shape = Qt::SizeAllCursor;
    }
    for (QGraphicsView *v : views())
        v->viewport()->setCursor(shape);
}

void Scene::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // Any drag left over from an earlier press is dropped.
    m_mode = Mode::None;
    const QPointF p = event->scenePos();
    if (event->button() == Qt::RightButton) {
        // the menu that follows acts on what is under the mouse
        ObjectItem *item = objectAt(p);
        // A right-click on an unselected object selects just that object. A right-click on a
        // selected one keeps the whole selection for the menu.
        if (item && !item->isSelected())
            select({item->ref()});
        else if (!item)
            select({});
        setCurrentSlot(item ? item->ref().slot : slotAt(p.y()));
        event->accept();
        return;
    }
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_press = p;
    // Shift or Ctrl only toggles objects; grips and band edges are ignored while they are held.
    const bool adding = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    ObjectItem *item = nullptr;
    if (!adding) {
        // Grips are checked first, so they win over band edges and objects underneath.
        m_grip = gripAt(p, &item);
        if (m_grip >= 0) {
            m_mode = Mode::Resize;
            m_dragged = {item};
            m_startRects = {item->sceneBox()};
            event->accept();
            return;
        }
    }
    m_edgeSlot = adding ? -1 : edgeAt(p);
    if (m_edgeSlot >= 0) {
        m_mode = Mode::BandHeight;
        m_startHeight = m_slots.at(m_edgeSlot).band->height;
        setCurrentSlot(m_edgeSlot);
        const double y = m_slots.at(m_edgeSlot).top + m_startHeight;
        // While dragging, only this guide line moves; the band keeps its height until release.
        m_guide = addLine(0, y, m_width, y, QPen(QColor(0x20, 0x60, 0xd0), 0, Qt::DashLine));
        m_guide->setZValue(3);
        event->accept();
        return;
    }
    if ((item = objectAt(p))) {
        // Toggling fires selectionChanged, and its handler updates m_order.
        if (adding)
            item->setSelected(!item->isSelected());
        else if (!item->isSelected())
            select({item->ref()});
        setCurrentSlot(item->ref().slot);
        // Clicking to toggle an object off starts no drag.
        if (item->isSelected()) {
            m_mode = Mode::Move;
            m_dragged = m_order;
            m_dragged.removeOne(item);
            m_dragged.prepend(item); // the one under the mouse snaps; the others follow it
            m_startRects.clear();
            for (const ObjectItem *it : std::as_const(m_dragged))
                m_startRects.append(it->sceneBox());
        }
        event->accept();
        return;
    }
    // On empty space the selection is cleared (unless adding) and the band under the point becomes
    // current.
    if (!adding)
        select({});
    setCurrentSlot(slotAt(p.y()));
    event->ignore(); // the view draws a rubber band
}

void Scene::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    const QPointF p = event->scenePos();
    // With no drag in progress, or once the left button is up, moving only updates the cursor.
    if (m_mode == Mode::None || !(event->buttons() & Qt::LeftButton)) {
        setCursorFor(p);
        return;
    }
    const QPointF d = p - m_press;
    // Holding Alt turns snapping off.
    const bool snap = !(event->modifiers() & Qt::AltModifier);
    if (m_mode == Mode::Move) {
        // Only the object under the mouse is snapped, in the band under its new top or else in its
        // own band; the others move by the same delta. A top-left of 23.2 with a margin of 10.5
        // snaps to 23.5, so every object moves by the same 0.3 mm more.
        QPointF tl = m_startRects.first().topLeft() + d;
        if (snap) {
            const int s = slotAt(tl.y());
            tl = snapped(tl, s >= 0 ? s : m_dragged.first()->ref().slot);
        }
        const QPointF delta = tl - m_startRects.first().topLeft();
        for (int i = 0; i < m_dragged.size(); ++i)
            m_dragged.at(i)->setSceneBox(m_startRects.at(i).translated(delta));
    } else if (m_mode == Mode::Resize) {
        ObjectItem *it = m_dragged.first();
        const QRectF r = m_startRects.first();
        // Resizing snaps relative to the top of the band the object started in.
        const double top = m_slots.at(it->ref().slot).top;
        auto sx = [&](double x) { return snap ? snapMm(x - m_marginLeft) + m_marginLeft : x; };
        auto sy = [&](double y) { return snap ? snapMm(y - top) + top : y; };
        double l = r.left(), t = r.top(), rt = r.right(), b = r.bottom();
        const int g = m_grip;
        // Each edge stops at the opposite one, so width and height can reach zero but never go
        // below it.
        if (g == 0 || g == 6 || g == 7)
            l = qMin(sx(l + d.x()), rt);
        if (g == 2 || g == 3 || g == 4)
            rt = qMax(sx(rt + d.x()), l);
        if (g == 0 || g == 1 || g == 2)
            t = qMin(sy(t + d.y()), b);
        if (g == 4 || g == 5 || g == 6)
            b = qMax(sy(b + d.y()), t);
        it->setSceneBox(QRectF(QPointF(l, t), QPointF(rt, b)));
    } else if (m_mode == Mode::BandHeight) {
        double h = m_startHeight + d.y();
        if (snap)
            h = snapMm(h);
        // The band is never less than 1 mm high.
        h = qMax(1.0, h);
        const double y = m_slots.at(m_edgeSlot).top + h;
        m_guide->setLine(0, y, m_width, y);
    }
    event->accept();
}

void Scene::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    const Mode mode = m_mode;
    // The mode is cleared first, so moves after the release only change the cursor.
    m_mode = Mode::None;
    if (mode == Mode::Move || mode == Mode::Resize) {
        QList<ObjRef> refs;
        QList<QRectF> rects;
        bool changed = false;
        for (int i = 0; i < m_dragged.size(); ++i) {
            refs.append(m_dragged.at(i)->ref());
            rects.append(m_dragged.at(i)->sceneBox());
            const QRectF &a = rects.last(), &b = m_startRects.at(i);
            // A click without a real drag changes nothing and emits nothing.
            changed |= qAbs(a.x() - b.x()) > 1e-6 || qAbs(a.y() - b.y()) > 1e-6 || qAbs(a.width() - b.width()) > 1e-6
                       || qAbs(a.height() - b.height()) > 1e-6;
        }
        m_dragged.clear();
        // The items keep their new boxes, but the Page itself is not changed here.
        if (changed)
            emit placed(refs, rects, mode == Mode::Move); // lays the scene out again
        event->accept();
        return;
    }
    if (mode == Mode::BandHeight) {
        // The new height is read back from the guide's y, measured from the band top.
        const double h = m_guide->line().y1() - m_slots.at(m_edgeSlot).top;
        removeItem(m_guide);
        delete m_guide;
        m_guide = nullptr;
        if (qAbs(h - m_startHeight) > 1e-6)
            emit bandHeightChanged(m_edgeSlot, h);
        event->accept();
        return;
    }
    // Otherwise the view finishes its rubber band.
    event->ignore();
}

void Scene::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    // A left double-click on an object picks it alone and asks for it to be edited. Any other
    // double-click is handled as a press.
    if (ObjectItem *item = event->button() == Qt::LeftButton ? objectAt(event->scenePos()) : nullptr) {
        const ObjRef ref = item->ref();
        select({ref});
        emit editRequested(ref);
        event->accept();
        return;
    }
    mousePressEvent(event);
}

void Scene::dragEnterEvent(QGraphicsSceneDragDropEvent *event)
{
    if (event->mimeData()->hasFormat(mimeType()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void Scene::dragMoveEvent(QGraphicsSceneDragDropEvent *event)
{
    // A drop is offered only over a band, captions and gaps included.
    if (event->mimeData()->hasFormat(mimeType()) && slotAt(event->scenePos().y()) >= 0)
        event->acceptProposedAction();
    else
        event->ignore();
}

void Scene::dropEvent(QGraphicsSceneDragDropEvent *event)
{
    if (!event->mimeData()->hasFormat(mimeType()) || slotAt(event->scenePos().y()) < 0) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The payload is read as UTF-8 text and passed on with the drop point in scene millimetres.
    emit textDropped(QString::fromUtf8(event->mimeData()->data(mimeType())), event->scenePos());
}

void Scene::drawBackground(QPainter *painter, const QRectF &rect) { painter->fillRect(rect, QColor(0x9c, 0xa3, 0xab)); }

// ------------------------------------------------------------------ view

View::View(Scene *scene, QWidget *parent) : QGraphicsView(scene, parent)
{
    setDragMode(QGraphicsView::RubberBandDrag);
    // Rubber bands use the widened shape, so thin lines are caught.
    setRubberBandSelectionMode(Qt::IntersectsItemShape);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setFocusPolicy(Qt::StrongFocus);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
}

void View::keyPressEvent(QKeyEvent *event)
{
    // Shift makes the arrow keys resize instead of move, by 0.5 mm per press.
    const bool resize = event->modifiers() & Qt::ShiftModifier;
    constexpr double step = 0.5;
    // Ctrl+Up and Ctrl+Down are checked before the switch, so they change the band instead of
    // nudging.
    if ((event->modifiers() & Qt::ControlModifier) && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        emit bandStep(event->key() == Qt::Key_Up ? -1 : 1);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
        emit nudged(QPointF(-step, 0), resize);
        return;
    case Qt::Key_Right:
        emit nudged(QPointF(step, 0), resize);
        return;
    case Qt::Key_Up:
        emit nudged(QPointF(0, -step), resize);
        return;
    case Qt::Key_Down:
        emit nudged(QPointF(0, step), resize);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit enterPressed();
        return;
    default:
        QGraphicsView::keyPressEvent(event);
    }
}

void View::wheelEvent(QWheelEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        // Each event is one zoom step, whatever the size of the delta; the event is accepted so
        // the view does not scroll.
        if (event->angleDelta().y() != 0)
            emit zoomStep(event->angleDelta().y() > 0 ? 1 : -1);
        event->accept();
        return;
    }
    QGraphicsView::wheelEvent(event);
}

bool View::focusNextPrevChild(bool next)
{
    // Tab walks through the objects while the view has focus, and leaves the view only past the
    // last one.
    if (hasFocus() && static_cast<Scene *>(scene())->cycle(next))
        return true;
    return QGraphicsView::focusNextPrevChild(next);
}

} // namespace Rpt::Design
