#pragma once

#include "KeyScopes.h"

#include <QKeyCombination>
#include <QToolBar>

#include <functional>
#include <span>

class QAction;

// A command of a window's tool bar as the window declares it: what runs it,
// how it looks, its key, and in which of the window's states it is enabled.
struct ToolRow
{
    int command = 0;       // the window's own number for it; 0 makes a separator
    const char *name = ""; // object name of the command and of its button
    const char *caption = "";
    const char *icon = "";    // an icon-theme name (ToolIcons::named)
    QKeyCombination key = {}; // Qt::Key with its modifiers; none by default
    const char *keyHint = ""; // shown in the tool tip: "Ctrl+A"
    int states = 0;           // the window's states (bits) it is enabled in; 0: always
    KeyScope keyScope = KeyScope::TextBoxFirst;
};

// A window's tool bar made of declared rows. Every command is a QAction of
// the window, so its key works wherever the focus is in that window (and
// only there), whether the bar shows or not; a disabled command's key does
// nothing, and a row's KeyScope says who has the key in a text box.
class CommandBar : public QToolBar
{
    Q_OBJECT
public:
    using Runner = std::function<void(int command)>;
    CommandBar(QWidget *window, Runner run);

    void addRows(std::span<const ToolRow> rows);
    // A command by its object name or by its number; null when there is none.
    QAction *action(const QString &name) const;
    QAction *action(int command) const;
    // Enables the rows of the state and disables those of other states; rows
    // of every state (0) are left as they are.
    void setState(int state);
    int state() const { return m_state; }

private:
    QWidget *m_window;
    Runner m_run;
    QList<QPair<QAction *, ToolRow>> m_rows;
    int m_state = 0;
};
