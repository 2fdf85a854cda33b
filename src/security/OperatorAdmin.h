#pragma once

#include "platform/Outcome.h"

#include <QList>
#include <QString>
#include <QStringList>

// Operators and roles: the lists, the loads and saves behind the
// administration window and its editor, with their checks.
namespace OperatorAdmin {

struct OperatorRow
{
    QString code, name, roleName, mem;
    bool disabled = false;
};
struct RoleRow
{
    QString code, name, mem;
    bool disabled = false;
};

// An operator as the editor shows it; the password in clear text.
struct OperatorRecord
{
    QString code, name, password, roleCode, roleName, mem;
    bool disabled = false;
};
// A role with its scope and the codes of its permissions.
struct RoleRecord
{
    QString code, name, mem;
    bool disabled = false;
    int empFlag = 0;  // 0 all, 1 own customers, 2 listed salespersons
    QString empNames; // '张三','李四'
    QStringList limitCodes;
};

// One permission the role window offers.
struct LimitEntry
{
    QString code;
    QString name;
    // the caption shown: the catalogue's name, with its menu category where
    // the same name stands for more than one code ("新增（主编辑）")
    QString label;
};

QString operatorListSql();
QString roleListSql();
QList<OperatorRow> operators(bool *ok = nullptr);
QList<RoleRow> roles(bool *ok = nullptr);
// Roles an operator may be given (not disabled): code and name.
QList<QPair<QString, QString>> activeRoles();
// Employee names offered as operator names.
Fetched<QStringList> employeeNames();

// Refused with "请选择要修改的行！" when the row is not there or cannot be read.
Outcome loadOperator(const QString &code, OperatorRecord *out);
// A role whose permissions cannot be read loads without them (a notice says so).
Outcome loadRole(const QString &code, RoleRecord *out);
// The catalogue of permissions offered in the role window, by code.
QList<LimitEntry> limitCatalogue();
Fetched<QStringList> roleLimitCodes(const QString &roleCode);

// The built-in administrator can be neither edited nor deleted.
bool isSystemOperator(const QString &code);
QString cannotEditSystemOperator();
QString cannotDeleteSystemOperator();

// Saves an operator: a new one when editedCode is empty, otherwise the row of
// editedCode. Checks in the order the window reports them; a refusal names
// the field at fault (its objectName). *savedCode: the code saved.
Outcome saveOperator(const OperatorRecord &rec, const QString &editedCode, QString *savedCode = nullptr);
// Saves a role with its scope and, in the same transaction, the whole set of
// its permissions. operName is the logged-in operator (stored for scope 1).
Outcome saveRole(const RoleRecord &rec, const QString &editedCode, const QString &operName, QString *savedCode = nullptr);

Outcome deleteOperator(const QString &code);
Outcome deleteRole(const QString &code);
} // namespace OperatorAdmin
