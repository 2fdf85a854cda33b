/*
 * An event filter parented to the combo box refills its list each time the box gets focus from
 * elsewhere. refill() reruns the fill function with the box's signals blocked, then restores the
 * text the box showed before.
 */
#include "ComboRefill.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFocusEvent>
#include <QSignalBlocker>

namespace {
class EntryWatch : public QObject
{
public:
    EntryWatch(QComboBox *box, std::function<void()> fill) : QObject(box), m_box(box), m_fill(std::move(fill))
    {
        box->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_box && event->type() == QEvent::FocusIn
            && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason && !m_box->view()->isVisible())
            ComboRefill::refill(m_box, m_fill);
        return false;
    }

private:
    QComboBox *m_box;
    std::function<void()> m_fill;
};
} // namespace

namespace ComboRefill {
void onEntry(QComboBox *box, std::function<void()> fill)
{
    if (box && fill)
        new EntryWatch(box, std::move(fill));
}

void refill(QComboBox *box, const std::function<void()> &fill)
{
    if (!box || !fill)
        return;
    const QString text = box->currentText();
    const QSignalBlocker block(box);
    fill();
    const int at = box->findText(text);
    // If the old text is still listed, it is selected again. A non-editable box with no match ends
    // with no selection (index -1). An editable box keeps the old text as edit text.
    if (at >= 0 || !box->isEditable()) {
        box->setCurrentIndex(at);
    } else {
        box->setCurrentIndex(-1);
        box->setEditText(text);
    }
}
} // namespace ComboRefill
