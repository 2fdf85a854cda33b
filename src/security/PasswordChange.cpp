/*
 * Changes the operator's own password. It finds the OperList row by code, checks the decoded
 * stored password, then writes the new one encoded with SavePass to that row by F_ID.
 */
#include "PasswordChange.h"

#include "app/TdmData.h"
#include "platform/Messages.h"

#include <QSqlError>
#include <QSqlQuery>

namespace PasswordChange {
Outcome Change(const QString &operCode, const QString &oldPass, const QString &newPass, const QString &repeatPass)
{
    QSqlQuery q(dmData->ADOcnn());
    if (!Sql::exec(q, QStringLiteral("Select F_ID,F_PassWord From OperList Where (F_Code = :code)"),
                   {{QStringLiteral("code"), operCode}}))
        return Outcome::failed(Msg::SaveFailed(), Sql::errorText(q.lastError()));
    // Without a row for the code, nothing is written.
    if (!q.next())
        return Outcome::noChange();
    const qint64 id = q.value(0).toLongLong();
    // The old password is checked before the two new ones are compared, so a wrong old password is
    // reported even when the new ones also differ.
    if (GetPass(q.value(1).toString()) != oldPass)
        return Outcome::invalid(QStringLiteral("旧口令输入错误，不能更改！"), QStringLiteral("edtOldPass"), MessWarning);
    if (newPass.trimmed() != repeatPass.trimmed())
        return Outcome::invalid(QStringLiteral("新口令错误，不能更改！"), QStringLiteral("edtNewPass"));
    QString error;
    // The update uses the F_ID read above rather than the code.
    if (!Sql::execOn(dmData->ADOcnn(), QStringLiteral("Update OperList Set F_PassWord = :pw Where F_ID = :id"),
                     {{QStringLiteral("pw"), SavePass(newPass)}, {QStringLiteral("id"), id}}, &error))
        return Outcome::failed(Msg::SaveFailed(), error);
    return Outcome::notice(QStringLiteral("更改口令成功！"));
}
} // namespace PasswordChange
