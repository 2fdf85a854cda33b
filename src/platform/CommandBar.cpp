#include "CommandBar.h"

#include "ToolIcons.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {
bool isTextBox(const QObject *w)
{
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QTextEdit *>(w)
           || qobject_cast<const QPlainTextEdit *>(w);
}
} // namespace

CommandBar::CommandBar(QWidget *window, Runner run) : QToolBar(window), m_window(window), m_run(std::move(run))
{
    setObjectName(QStringLiteral("ToolBar1"));
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(24, 24));
    setMovable(false);
    // a key a text box does not use passes on to its parents, up to the window
    window->installEventFilter(this);
}

void CommandBar::addRows(std::span<const ToolRow> rows)
{
    for (const ToolRow &row : rows) {
        if (row.command == 0) {
            addSeparator();
            continue;
        }
        const QString name = QString::fromLatin1(row.name);
        const QString caption = QString::fromUtf8(row.caption);
        auto *a = new QAction(ToolIcons::named(QString::fromLatin1(row.icon)), caption, m_window);
        // the command and its button share the name, so that either is found by it
        a->setObjectName(name);
        a->setData(row.command);
        if (*row.keyHint)
            a->setToolTip(QStringLiteral("%1 (%2)").arg(caption, QString::fromLatin1(row.keyHint)));
        if (row.key.key() != Qt::Key_unknown) {
            a->setShortcut(QKeySequence(row.key));
            a->setShortcutContext(Qt::WindowShortcut);
        }
        const int command = row.command;
        connect(a, &QAction::triggered, this, [this, command] { m_run(command); });
        m_window->addAction(a);
        addAction(a);
        if (QWidget *w = widgetForAction(a))
            w->setObjectName(name);
        m_rows.append({a, row.states});
        m_declared.append(row);
    }
    watchTextBoxes();
}

// The text boxes are asked for the keys of the window's commands first; a
// command that is the window's even there needs to hear of it before them.
void CommandBar::watchTextBoxes()
{
    static const char *watched = "kelmorCommandBarWatched";
    for (QWidget *w : m_window->findChildren<QWidget *>())
        if (isTextBox(w) && !w->property(watched).toBool()) {
            w->setProperty(watched, true);
            w->installEventFilter(this);
        }
}

const ToolRow *CommandBar::rowOfKey(const QKeyEvent *event) const
{
    const QKeyCombination key(event->modifiers() & ~Qt::KeypadModifier, Qt::Key(event->key()));
    for (int i = 0; i < m_declared.size(); ++i)
        if (m_declared[i].key == key && m_rows[i].first->isEnabled())
            return &m_declared[i];
    return nullptr;
}

bool CommandBar::eventFilter(QObject *watched, QEvent *event)
{
    // text boxes made after the rows: before the window shows, or later
    if (watched == m_window && (event->type() == QEvent::Show || event->type() == QEvent::LayoutRequest)) {
        watchTextBoxes();
        return false;
    }
    if (event->type() != QEvent::ShortcutOverride)
        return false;
    const ToolRow *row = rowOfKey(static_cast<QKeyEvent *>(event));
    if (!row)
        return false;
    if (watched != m_window && isTextBox(watched) && row->keyScope == KeyScope::EvenInTextBoxes) {
        event->ignore(); // the box never hears of it: the command runs
        return true;
    }
    if (watched == m_window && row->keyScope == KeyScope::OutsideTextBoxes && isTextBox(QApplication::focusWidget())) {
        event->accept(); // the key goes to the box, which does not use it
        return true;
    }
    return false;
}

QAction *CommandBar::action(const QString &name) const
{
    for (const auto &[a, states] : m_rows)
        if (a->objectName() == name)
            return a;
    return nullptr;
}

QAction *CommandBar::action(int command) const
{
    for (const auto &[a, states] : m_rows)
        if (a->data().toInt() == command)
            return a;
    return nullptr;
}

void CommandBar::setState(int state)
{
    m_state = state;
    for (const auto &[a, states] : m_rows)
        if (states)
            a->setEnabled((states & state) != 0);
}
