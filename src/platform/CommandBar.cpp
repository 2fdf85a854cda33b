/*
 * Builds a window's tool bar from ToolRow declarations. Each row becomes a QAction parented to the
 * window, added to both the window and the bar, and recorded in m_rows with its row. m_rows is the
 * lookup table for action(), setState and the key-scope callback set up in the constructor. That
 * callback gives a key's scope only when an enabled action has that key.
 */
#include "CommandBar.h"

#include "ToolIcons.h"

#include <QAction>
#include <QKeySequence>

CommandBar::CommandBar(QWidget *window, Runner run) : QToolBar(window), m_window(window), m_run(std::move(run))
{
    setObjectName(QStringLiteral("ToolBar1"));
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(24, 24));
    setMovable(false);
    KeyScopes::install(window, [this](QKeyCombination key) -> std::optional<KeyScope> {
        for (const auto &[a, row] : m_rows)
            if (row.key == key && a->isEnabled())
                return row.keyScope;
        return std::nullopt;
    });
}

void CommandBar::addRows(std::span<const ToolRow> rows)
{
    for (const ToolRow &row : rows) {
        // A separator is never stored in m_rows, so it cannot be looked up or enabled.
        if (row.command == 0) {
            addSeparator();
            continue;
        }
        const QString name = QString::fromLatin1(row.name);
        const QString caption = QString::fromUtf8(row.caption);
        auto *a = new QAction(ToolIcons::named(QString::fromLatin1(row.icon)), caption, m_window);
        // the command and its button share the name, so that either is found by it
        a->setObjectName(name);
        if (*row.keyHint)
            a->setToolTip(QStringLiteral("%1 (%2)").arg(caption, QString::fromLatin1(row.keyHint)));
        if (row.key.key() != Qt::Key_unknown) {
            a->setShortcut(QKeySequence(row.key));
            a->setShortcutContext(Qt::WindowShortcut);
        }
        const int command = row.command;
        // The runner receives the row's command number, captured by value.
        connect(a, &QAction::triggered, this, [this, command] { m_run(command); });
        m_window->addAction(a);
        addAction(a);
        if (QWidget *w = widgetForAction(a))
            w->setObjectName(name);
        m_rows.append({a, row});
    }
}

QAction *CommandBar::action(const QString &name) const
{
    for (const auto &[a, row] : m_rows)
        if (a->objectName() == name)
            return a;
    return nullptr;
}

QAction *CommandBar::action(int command) const
{
    for (const auto &[a, row] : m_rows)
        if (row.command == command)
            return a;
    return nullptr;
}

void CommandBar::setState(int state)
{
    m_state = state;
    // For example, a row with states 0b0110 is enabled in state 2 or 4 and disabled in state 1.
    for (const auto &[a, row] : m_rows)
        if (row.states)
            a->setEnabled((row.states & state) != 0);
}
