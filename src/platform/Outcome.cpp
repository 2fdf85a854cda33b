/*
 * Builds Outcome values and reports them to the operator. Each factory sets only the status and
 * the fields it takes, leaving the others at their defaults. Both reportOutcome overloads show the
 * message, asking it as a question when the status is Question or Confirm. They then move the
 * focus to the named field, either by objectName under a window or through the caller's function,
 * and return whether to go on.
 */
#include "Outcome.h"

#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>

Outcome Outcome::done(qint64 key)
{
    Outcome o;
    o.key = key;
    return o;
}

Outcome Outcome::notice(const QString &message, int kind)
{
    Outcome o;
    o.message = message;
    o.kind = kind;
    return o;
}

Outcome Outcome::doneRefreshFailed(const QString &message, qint64 key)
{
    Outcome o;
    o.status = DoneRefreshFailed;
    o.message = message;
    o.kind = MessWarning;
    o.key = key;
    return o;
}

Outcome Outcome::noChange()
{
    Outcome o;
    o.status = NoChange;
    return o;
}

Outcome Outcome::invalid(const QString &message, const QString &field, int kind)
{
    Outcome o;
    o.status = Invalid;
    o.message = message;
    o.kind = kind;
    o.field = field;
    return o;
}

Outcome Outcome::question(const QString &message, const QString &field)
{
    Outcome o;
    o.status = Question;
    o.message = message;
    o.kind = MessQuestion;
    o.field = field;
    return o;
}

Outcome Outcome::confirm(const QString &message, int kind)
{
    Outcome o;
    o.status = Confirm;
    o.message = message;
    o.kind = kind;
    return o;
}

Outcome Outcome::conflict(const QString &message)
{
    Outcome o;
    o.status = Conflict;
    o.message = message;
    o.kind = MessWarning;
    return o;
}

Outcome Outcome::failed(const QString &message, const QString &error)
{
    Outcome o;
    o.status = Failed;
    o.message = message;
    o.kind = MessError;
    o.error = error;
    return o;
}

Outcome Outcome::failedOrBusy(const QString &message, const QString &error)
{
    // The error text is kept for the log even when the operator sees the busy message instead.
    return failed(Sql::isBusyError(error) ? Msg::DatabaseBusy() : message, error);
}

Outcome Outcome::saveFailed(const QString &error)
{
    // Logged before the message is chosen, so busy failures are logged too.
    qWarning("save failed: %s", qPrintable(error));
    return failedOrBusy(Msg::SaveFailed(), error);
}

namespace {
int show(const Outcome &outcome)
{
    if (outcome.message.isEmpty())
        return 0;
    // A Question or Confirm outcome built with a non-question kind, such as MessWarning, is still
    // asked as a yes/no question, so there is an answer to check.
    const int kind = outcome.isQuestion() && !isQuestion(outcome.kind) ? int(MessQuestion) : outcome.kind;
    return ShowMess(outcome.message, kind);
}

// With no message nothing is shown and the answer is 0, so a question without a message never goes
// on.
bool goOn(const Outcome &outcome, int answer) { return outcome.isQuestion() ? answer == 1 : outcome.ok(); }

bool focusWanted(const Outcome &outcome, int answer)
{
    // Other outcomes focus their field whatever the answer; a question does so only on yes.
    return !outcome.field.isEmpty() && (!outcome.isQuestion() || answer == 1);
}

// The pages that hold the control come to the front, from the outside in.
void bringIntoView(QWidget *control)
{
    QList<QPair<QWidget *, QWidget *>> pages; // container, page
    // A QTabWidget keeps its pages in an inner QStackedWidget, so the tab widget is the container
    // switched. Prepending puts the outermost container first.
    for (QWidget *w = control; w && !w->isWindow(); w = w->parentWidget()) {
        QWidget *parent = w->parentWidget();
        if (auto *stack = qobject_cast<QStackedWidget *>(parent)) {
            if (auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget()))
                pages.prepend({tabs, w});
            else
                pages.prepend({stack, w});
        }
    }
    for (const auto &[container, page] : pages) {
        if (auto *tabs = qobject_cast<QTabWidget *>(container))
            tabs->setCurrentWidget(page);
        else if (auto *stack = qobject_cast<QStackedWidget *>(container))
            stack->setCurrentWidget(page);
    }
}
} // namespace

bool reportOutcome(const Outcome &outcome, QWidget *window)
{
    const int answer = show(outcome);
    if (window && focusWanted(outcome, answer)) {
        // findChild searches all descendants and takes the first widget whose objectName matches
        // the field.
        QWidget *control = window->objectName() == outcome.field ? window : window->findChild<QWidget *>(outcome.field);
        // a field that cannot be changed (the code of a stored row) keeps the page as it is
        if (control && control->isEnabled()) {
            bringIntoView(control);
            control->setFocus();
        }
    }
    return goOn(outcome, answer);
}

bool reportOutcome(const Outcome &outcome, const std::function<void(const QString &field)> &focus)
{
    const int answer = show(outcome);
    if (focus && focusWanted(outcome, answer))
        focus(outcome.field);
    return goOn(outcome, answer);
}
