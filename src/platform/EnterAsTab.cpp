#include "EnterAsTab.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QWidget>

EnterAsTab::EnterAsTab(QWidget *window) : QObject(window), m_window(window) {}

void EnterAsTab::install(QWidget *window)
{
    if (!window)
        return;
    // A control that does not use Enter itself passes the key on to its
    // parents, up to the window: its filter sees it there.
    window->installEventFilter(new EnterAsTab(window));
    setUpControls(window);
}

// Tab leaves a memo (a memo takes no tab characters), and boxes that only
// show a value are passed by Tab and Enter (a click still selects). Each
// control once: a window may change its mind about one later.
void EnterAsTab::setUpControls(QWidget *window)
{
    static const char *done = "kelmorTabSetUp";
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w->property(done).toBool())
            continue;
        w->setProperty(done, true);
        if (auto *memo = qobject_cast<QPlainTextEdit *>(w))
            memo->setTabChangesFocus(true);
        else if (auto *rich = qobject_cast<QTextEdit *>(w))
            rich->setTabChangesFocus(true);
        else if (auto *box = qobject_cast<QLineEdit *>(w); box && box->isReadOnly() && (box->focusPolicy() & Qt::TabFocus))
            box->setFocusPolicy(Qt::ClickFocus);
    }
}

bool EnterAsTab::eventFilter(QObject *watched, QEvent *event)
{
    // controls made after the install: before the window shows, or when a
    // page is built later and laid out
    if ((event->type() == QEvent::Show || event->type() == QEvent::LayoutRequest) && watched == m_window) {
        setUpControls(m_window);
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *ke = static_cast<QKeyEvent *>(event);
    if (ke->key() != Qt::Key_Return && ke->key() != Qt::Key_Enter)
        return false;
    if (ke->modifiers() & ~(Qt::KeypadModifier))
        return false;
    if (watched != m_window)
        return false;
    QWidget *w = QApplication::focusWidget();
    if (!w || w->window() != m_window)
        return false;
    for (QWidget *p = w; p && p != m_window; p = p->parentWidget()) {
        // a grid that did not use Enter presses no default button either
        if (qobject_cast<QAbstractItemView *>(p))
            return true;
        if (qobject_cast<QPushButton *>(p) || qobject_cast<QToolButton *>(p) || qobject_cast<QTextEdit *>(p)
            || qobject_cast<QPlainTextEdit *>(p))
            return false;
    }
    for (QWidget *next = w->nextInFocusChain(); next && next != w; next = next->nextInFocusChain()) {
        if (next->window() == m_window && !next->focusProxy() && (next->focusPolicy() & Qt::TabFocus) && next->isVisible()
            && next->isEnabled()) {
            next->setFocus(Qt::TabFocusReason);
            break;
        }
    }
    return true;
}
