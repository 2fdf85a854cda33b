#include "KeyScopes.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace {
bool isTextBox(const QObject *w)
{
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QTextEdit *>(w)
           || qobject_cast<const QPlainTextEdit *>(w);
}
} // namespace

KeyScopes::KeyScopes(QWidget *window, Lookup lookup) : QObject(window), m_window(window), m_lookup(std::move(lookup))
{
    // a key the control does not use passes on to its parents, up to the window
    window->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        if (old && old != m_window)
            old->removeEventFilter(this);
        if (now && now != m_window && now->window() == m_window)
            now->installEventFilter(this);
    });
    if (QWidget *now = QApplication::focusWidget(); now && now != window && now->window() == window)
        now->installEventFilter(this);
}

void KeyScopes::install(QWidget *window, Lookup lookup)
{
    if (window && lookup)
        new KeyScopes(window, std::move(lookup));
}

bool KeyScopes::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ShortcutOverride)
        return false;
    auto *ke = static_cast<QKeyEvent *>(event);
    const std::optional<KeyScope> scope = m_lookup(QKeyCombination(ke->modifiers() & ~Qt::KeypadModifier, Qt::Key(ke->key())));
    if (!scope)
        return false;
    if (watched != m_window && *scope == KeyScope::EvenInTextBoxes) {
        event->ignore(); // the control never hears of it: the command runs
        return true;
    }
    if (watched == m_window && *scope == KeyScope::OutsideTextBoxes && isTextBox(QApplication::focusWidget())) {
        event->accept(); // the key goes to the box, which does not use it
        return true;
    }
    return false;
}
