/*
 * Turns a left click on the row that is already current into a callback. At the press, before the
 * view moves its current index, the viewport's event filter notes whether the press hit the
 * current row. The view's clicked signal then runs the callback only if that note is set and the
 * clicked index is still on the current row.
 */
#include "ItemReclick.h"

#include <QAbstractItemView>
#include <QMouseEvent>

namespace {
bool sameRow(const QModelIndex &a, const QModelIndex &b)
{
    // Any column of the same row counts, so clicking another cell of the current row also counts
    // as a reclick.
    return a.isValid() && b.isValid() && a.row() == b.row() && a.parent() == b.parent();
}

class Reclick : public QObject
{
public:
    // Parented to the view, so it is deleted together with it.
    Reclick(QAbstractItemView *view, std::function<void()> clicked) : QObject(view), m_view(view), m_clicked(std::move(clicked))
    {
        view->viewport()->installEventFilter(this);
        connect(view, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
            const bool again = m_onCurrent && sameRow(index, m_view->currentIndex());
            // Cleared on every click, so a later click must start from a fresh press.
            m_onCurrent = false;
            if (again)
                m_clicked();
        });
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        // seen before the view moves its current item to the press
        if (event->type() == QEvent::MouseButtonPress) {
            const auto *me = static_cast<QMouseEvent *>(event);
            m_onCurrent =
                me->button() == Qt::LeftButton && sameRow(m_view->indexAt(me->position().toPoint()), m_view->currentIndex());
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            // The double-click's second press must not fire, because the flag set by its first
            // click is already gone.
            m_onCurrent = false;
        }
        return false;
    }

private:
    QAbstractItemView *m_view;
    std::function<void()> m_clicked;
    bool m_onCurrent = false;
};
} // namespace

namespace ItemReclick {
void install(QAbstractItemView *view, std::function<void()> clicked)
{
    if (view && clicked)
        new Reclick(view, std::move(clicked));
}
} // namespace ItemReclick
