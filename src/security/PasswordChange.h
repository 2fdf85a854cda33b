#pragma once

#include "platform/Outcome.h"

#include <QString>

// The change of the logged-in operator's own password.
namespace PasswordChange {
// The old password is compared exactly (blanks count) with the stored one;
// the new and the repeated one are compared trimmed, and the new one is stored
// as typed. Done with "更改口令成功！"; Invalid on edtOldPass ("旧口令输入错误，
// 不能更改！") or on edtNewPass ("新口令错误，不能更改！"); NoChange without a row
// for the code; Failed when the database refuses.
Outcome Change(const QString &operCode, const QString &oldPass, const QString &newPass, const QString &repeatPass);
} // namespace PasswordChange
