#pragma once

#include "report/PreparedReport.h"
#include "report/ReportModel.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>

// The drawing surface of the report designer: the bands of a page as strips
// one under the other, in millimetres, with the objects drawn as they print.
// The scene only shows and picks; every change goes back to the designer as
// a signal and comes back as a new layout.
namespace Rpt::Design {

constexpr double kCaption = 5; // mm: the caption bar above each band
constexpr double kGap = 2;     // mm between bands

// A band of the page where the designer shows it.
struct Slot
{
    Band *band = nullptr;
    Data *data = nullptr;   // the data band it belongs to; null for the page's bands
    Group *group = nullptr; // for a group's header and footer
    QString caption;
    double top = 0; // scene y of the band's top edge (under its caption)
};

// The page's bands in print order, laid one under the other.
QList<Slot> bandSlots(Page &page);

struct ObjRef
{
    int slot = -1;
    int index = -1;
    bool operator==(const ObjRef &) const = default;
};

class ObjectItem;

class Scene : public QGraphicsScene
{
    Q_OBJECT
public:
    explicit Scene(QObject *parent = nullptr);
    ~Scene() override;

    // Lays the page out again; the selection and the current band are kept
    // where they still exist.
    void rebuild(Page &page);
    const QList<Slot> &bands() const { return m_slots; }
    double marginLeft() const { return m_marginLeft; }

    // Selected objects in the order they were picked (the first is the
    // one others are aligned to).
    QList<ObjRef> selection() const;
    void select(const QList<ObjRef> &refs);
    int currentSlot() const { return m_current; }
    void setCurrentSlot(int slot);
    // The band under a scene point (caption included); -1 outside every band.
    int slotAt(double y) const;
    QRectF objectRect(const ObjRef &ref) const;
    // Millimetres per screen pixel, for grips that keep their size on screen.
    void setMmPerPixel(double mm);
    double mmPerPixel() const { return m_mmPerPx; }
    // Tab in the view: the next object in print order; false past the last.
    bool cycle(bool forward);

    static QString mimeType() { return QStringLiteral("application/x-kelmor-report-text"); }

signals:
    void picked(); // selection or current band changed
    void placed(const QList<Rpt::Design::ObjRef> &refs, const QList<QRectF> &rects, bool moved);
    void bandHeightChanged(int slot, double height);
    void textDropped(const QString &text, const QPointF &scenePos);
    void editRequested(const Rpt::Design::ObjRef &ref);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    void dragEnterEvent(QGraphicsSceneDragDropEvent *event) override;
    void dragMoveEvent(QGraphicsSceneDragDropEvent *event) override;
    void dropEvent(QGraphicsSceneDragDropEvent *event) override;
    void drawBackground(QPainter *painter, const QRectF &rect) override;

private:
    enum class Mode { None, Move, Resize, BandHeight };
    ObjectItem *objectAt(const QPointF &p) const;
    int gripAt(const QPointF &p, ObjectItem **item) const;
    int edgeAt(const QPointF &p) const;
    QPointF snapped(const QPointF &p, int slot) const;
    void setCursorFor(const QPointF &p);

    QList<Slot> m_slots;
    QList<ObjectItem *> m_objects; // in print order
    QList<ObjectItem *> m_order;   // picking order of the selection
    double m_marginLeft = 0, m_marginRight = 0, m_width = 210;
    double m_mmPerPx = 0.25;
    int m_current = -1;
    bool m_rebuilding = false;

    Mode m_mode = Mode::None;
    QPointF m_press;
    int m_grip = -1, m_edgeSlot = -1;
    QList<ObjectItem *> m_dragged;
    QList<QRectF> m_startRects;
    double m_startHeight = 0;
    QGraphicsLineItem *m_guide = nullptr;
};

class ObjectItem : public QGraphicsItem
{
public:
    ObjectItem(const Object &object, const ObjRef &ref, const QString &pageFont, Scene *scene);
    const ObjRef &ref() const { return m_ref; }
    const Object &object() const { return m_object; }
    // The object's box in scene millimetres.
    QRectF sceneBox() const { return QRectF(pos(), m_size); }
    void setSceneBox(const QRectF &r);
    QRectF gripRect(int grip) const; // 0..7 clockwise from the top left, in scene mm
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    void zoomChanged() { prepareGeometryChange(); }

private:
    Object m_object;
    ObjRef m_ref;
    QSizeF m_size;
    PreparedReport m_picture; // the object alone, laid out by the engine
    Scene *m_scene;
};

class View : public QGraphicsView
{
    Q_OBJECT
public:
    explicit View(Scene *scene, QWidget *parent = nullptr);

signals:
    void nudged(const QPointF &delta, bool resize);
    void bandStep(int step); // Ctrl+Up, Ctrl+Down: the band before or after
    void zoomStep(int steps);
    void enterPressed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool focusNextPrevChild(bool next) override;
};

} // namespace Rpt::Design
