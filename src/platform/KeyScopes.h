#pragma once

#include <QKeyCombination>
#include <QObject>

#include <functional>
#include <optional>

class QWidget;

// Whose a command's key is while a control that uses keys itself (a text
// box, a grid) has the focus.
enum class KeyScope : unsigned char {
    TextBoxFirst,     // the control's, when it uses the key itself (Home, Ctrl+A ...)
    EvenInTextBoxes,  // the window's all the same (Ctrl+E edits, F2 adds)
    OutsideTextBoxes, // never the window's while a text box has the focus (PgDn, Delete)
};

// Gives a window's command keys their scope: the control with the focus is
// asked for a key before the window's shortcuts, so a key that is the
// window's even there is kept from it, and a key that is never the window's
// in a text box is handed to the box. Only this window's controls are
// watched, one at a time, as the focus moves.
class KeyScopes : public QObject
{
    Q_OBJECT
public:
    // The scope of the key of a command that can run now; nothing when no
    // command has the key.
    using Lookup = std::function<std::optional<KeyScope>(QKeyCombination key)>;
    static void install(QWidget *window, Lookup lookup);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    KeyScopes(QWidget *window, Lookup lookup);
    QWidget *m_window;
    Lookup m_lookup;
};
