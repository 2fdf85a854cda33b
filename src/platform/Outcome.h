#pragma once

#include "Database.h"
#include "Messages.h"

#include <QString>

#include <functional>

class QWidget;

// The texts a failed database operation gives the operator, in any window.
namespace Msg {
inline QString DeleteFailed() { return QStringLiteral("删除操作失败，请检查数据连接... "); }
inline QString OperationFailed() { return QStringLiteral("操作失败，请检查数据连接... "); }
inline QString OpenFailed() { return QStringLiteral("打开操作失败，请检查数据连接... "); }
inline QString SaveFailed() { return QStringLiteral("保存失败，请检测数据库连接！"); }
inline QString DatabaseBusy() { return QStringLiteral("数据库正忙，其他用户正在写入，请稍后再试！"); }
inline QString RecordChanged() { return QStringLiteral("该记录已被其他用户修改，请刷新后再修改！"); }
// A lock that did not come free in time is no broken connection.
inline QString SaveFailedFor(const QString &error) { return Sql::isBusyError(error) ? DatabaseBusy() : SaveFailed(); }
inline QString DeleteFailedFor(const QString &error) { return Sql::isBusyError(error) ? DatabaseBusy() : DeleteFailed(); }
} // namespace Msg

// What a service did and what the operator is to hear of it. Services fill it
// and never show anything themselves, so that a batch tool or a test can call
// them; the window that called a service tells the operator with
// reportOutcome().
struct Outcome
{
    enum Status {
        Done,              // it happened; a message is a notice ("更改口令成功！")
        DoneRefreshFailed, // it happened, but what shows it could not be read again (message)
        NoChange,          // there was nothing to do
        Invalid,           // refused before anything was written (message, field)
        Question,          // a yes/no question first (message, field); the service says what each answer does
        Confirm,           // a plan the operator confirms before it is carried out (message: the question)
        Conflict,          // another workstation changed or deleted the record; nothing written
        Failed,            // the database failed (message for the operator, error the database's reason)
    };
    Status status = Done;
    QString message;     // for the operator; empty: nothing to tell
    int kind = MessInfo; // the ShowMess kind of the message
    QString field;       // the field to put the focus in (a control's objectName or a field column)
    int row = -1;        // in a grid: the row the message is about
    QString error;       // the database's reason, for the log
    qint64 key = 0;      // the record written

    bool ok() const { return status == Done || status == DoneRefreshFailed || status == NoChange; }
    explicit operator bool() const { return ok(); }
    bool isQuestion() const { return status == Question || status == Confirm; }

    static Outcome done(qint64 key = 0);
    // Done, with something to tell ("更改口令成功！", or a part that could not be done).
    static Outcome notice(const QString &message, int kind = MessInfo);
    static Outcome doneRefreshFailed(const QString &message, qint64 key = 0);
    static Outcome noChange();
    static Outcome invalid(const QString &message, const QString &field = {}, int kind = MessInfo);
    static Outcome question(const QString &message, const QString &field = {});
    // `kind` MessDestructive when yes destroys something.
    static Outcome confirm(const QString &message, int kind = MessQuestion);
    static Outcome conflict(const QString &message = Msg::RecordChanged());
    // The database failed: `message` for the operator (an error box).
    static Outcome failed(const QString &message, const QString &error = {});
    // The same, except that a lock wait that ran out tells the operator the
    // database is busy.
    static Outcome failedOrBusy(const QString &message, const QString &error);
    // A failed save: "保存失败..." or busy; logged.
    static Outcome saveFailed(const QString &error);
};

// A value a service read and how the reading went: when it failed, the value
// is the neutral one (empty, 0) and the outcome says what to tell the operator.
template <typename T>
struct Fetched
{
    T value{};
    Outcome outcome;
    bool ok() const { return outcome.ok(); }
};

// Tells the operator what an outcome says, for the window that asked for it:
// its message through ShowMess with its kind (nothing without a message), then
// the focus into its field: a child of `window` by objectName, brought into
// view on its tab page (an outcome of a question: only when answered yes).
// Returns whether to go on: an outcome that went through, or a question
// answered yes.
bool reportOutcome(const Outcome &outcome, QWidget *window = nullptr);
// The same with the window's own way to focus a field (by field column).
bool reportOutcome(const Outcome &outcome, const std::function<void(const QString &field)> &focus);
