/*
 * Reads and writes operators (OperList), roles (PartList) and the permission codes each role holds
 * (PartLimit), all through dmData's connection, and turns each result into an Outcome for the
 * administration window. Lists and loads copy columns by name into the row and record structs.
 * Saves check the input against the database in a fixed order and refuse at the first failing
 * check. They then write inside a Transaction that is committed only when every statement
 * succeeded. Passwords pass through GetPass on load and SavePass on save, so records hold the
 * decoded form, and the operator code "000" is refused for editing and deleting.
 */
#include "OperatorAdmin.h"

#include "Permissions.h"
#include "app/SalespersonScope.h"
#include "app/TdmData.h"
#include "platform/Database.h"
#include "platform/Messages.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

namespace OperatorAdmin {
namespace {
// Every statement here runs on this one connection, including those inside the Transaction objects
// the saves open on it.
QSqlDatabase db() { return dmData->ADOcnn(); }

// The key of the row a statement finds, 0 for none; false (and *error) when it failed.
bool findId(const QString &sql, const QString &value, qint64 *id, QString *error)
{
    QSqlQuery q(db());
    if (!Sql::exec(q, sql, {{QStringLiteral("v"), value}})) {
        *error = Sql::errorText(q.lastError());
        return false;
    }
    *id = q.next() ? q.value(0).toLongLong() : 0;
    return true;
}

// field is the objectName of the editor widget the window marks as at fault. kind defaults to
// MessInfo, and the saves pass MessWarning for the system operator and for rows deleted meanwhile.
Outcome refuse(const QString &message, const QString &field, int kind = MessInfo)
{
    return Outcome::invalid(message, field, kind);
}

// Failed outcomes carry the generic save message together with the database's error text.
Outcome saveFailed(const QString &error) { return Outcome::failed(Msg::SaveFailed(), error); }

// loadOperator and loadRole return this same refusal whether the query failed or the row is
// missing.
Outcome notThere() { return Outcome::invalid(QStringLiteral("请选择要修改的行！"), {}, MessError); }

// F_Flag is written as 1 for a disabled operator or role and 0 otherwise.
int flag(bool b) { return b ? 1 : 0; }
} // namespace

// operators() reads this join by column name, so P_Name must stay the alias of the role's name.
// Through the left join, an operator whose F_PartCode matches no role gets an empty role name.
QString operatorListSql()
{
    return QStringLiteral("Select O.*,P.F_Name As P_Name from OperList O Left Join PartList P On O.F_PartCode = P.F_Code "
                          "order by O.F_ID");
}

QString roleListSql() { return QStringLiteral("Select * from PartList order by F_ID"); }

// *ok, when given, reports only whether the query ran; on failure the list is empty.
QList<OperatorRow> operators(bool *ok)
{
    QList<OperatorRow> out;
    QSqlQuery q(db());
    const bool good = Sql::exec(q, operatorListSql());
    if (ok)
        *ok = good;
    while (good && q.next()) {
        OperatorRow r;
        r.code = q.value(QStringLiteral("F_Code")).toString();
        r.name = q.value(QStringLiteral("F_Name")).toString();
        r.roleName = q.value(QStringLiteral("P_Name")).toString();
        r.mem = q.value(QStringLiteral("F_Mem")).toString();
        // A null or 0 F_Flag reads as false, so such an operator is listed as enabled.
        r.disabled = q.value(QStringLiteral("F_Flag")).toBool();
        out.append(r);
    }
    return out;
}

QList<RoleRow> roles(bool *ok)
{
    QList<RoleRow> out;
    QSqlQuery q(db());
    const bool good = Sql::exec(q, roleListSql());
    if (ok)
        *ok = good;
    while (good && q.next()) {
        RoleRow r;
        r.code = q.value(QStringLiteral("F_Code")).toString();
        r.name = q.value(QStringLiteral("F_Name")).toString();
        r.mem = q.value(QStringLiteral("F_Mem")).toString();
        r.disabled = q.value(QStringLiteral("F_Flag")).toBool();
        out.append(r);
    }
    return out;
}

// COALESCE makes a role with a null F_Flag count as enabled. A failed query returns an empty list
// and reports no error.
QList<QPair<QString, QString>> activeRoles()
{
    QList<QPair<QString, QString>> out;
    QSqlQuery q(db());
    if (!Sql::exec(q, QStringLiteral("Select F_Code,F_Name From PartList Where COALESCE(F_Flag,0) = 0 order by F_ID")))
        return out;
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).toString()});
    return out;
}

// The query itself drops duplicates and empty names, so the list is sorted and unique.
Fetched<QStringList> employeeNames()
{
    return dmData->QueryList(QStringLiteral("select distinct F_name from t_employee where (F_name <> '') order by F_name"));
}

Outcome loadOperator(const QString &code, OperatorRecord *out)
{
    QSqlQuery q(db());
    if (!Sql::exec(q,
                   QStringLiteral("Select O.*,P.F_Name As P_Name from OperList O Left Join PartList P On O.F_PartCode = P.F_Code "
                                  "Where O.F_Code = :code"),
                   {{QStringLiteral("code"), code}})
        || !q.next())
        return notThere();
    out->code = q.value(QStringLiteral("F_Code")).toString();
    out->name = q.value(QStringLiteral("F_Name")).toString();
    // The password is decoded here, so OperatorRecord.password is clear text, and saveOperator
    // encodes it again with SavePass.
    out->password = GetPass(q.value(QStringLiteral("F_PassWord")).toString());
    out->roleCode = q.value(QStringLiteral("F_PartCode")).toString();
    out->roleName = q.value(QStringLiteral("P_Name")).toString();
    out->mem = q.value(QStringLiteral("F_Mem")).toString();
    out->disabled = q.value(QStringLiteral("F_Flag")).toBool();
    return Outcome::done();
}

Outcome loadRole(const QString &code, RoleRecord *out)
{
    QSqlQuery q(db());
    if (!Sql::exec(q, QStringLiteral("Select * from PartList Where F_Code = :code"), {{QStringLiteral("code"), code}})
        || !q.next())
        return notThere();
    out->code = q.value(QStringLiteral("F_Code")).toString();
    out->name = q.value(QStringLiteral("F_Name")).toString();
    out->mem = q.value(QStringLiteral("F_Mem")).toString();
    out->disabled = q.value(QStringLiteral("F_Flag")).toBool();
    out->empFlag = q.value(QStringLiteral("F_EmpFlag")).toInt();
    out->empNames = q.value(QStringLiteral("F_EmpName")).toString();
    // The permission codes are read in a second query after the role row has been copied.
    const Fetched<QStringList> limits = roleLimitCodes(out->code);
    out->limitCodes = limits.value;
    // A failed permission read keeps its message, but the status is switched to Done. The role
    // still loads and the caller can show the notice.
    if (!limits.ok()) {
        Outcome partly = limits.outcome;
        partly.status = Outcome::Done;
        return partly;
    }
    return Outcome::done();
}

QList<LimitEntry> limitCatalogue()
{
    QList<LimitEntry> out;
    QSqlQuery q(db());
    // Only permissions whose F_Flag is 1 are offered. A failed query gives an empty catalogue.
    if (!Sql::exec(q, QStringLiteral("Select F_Code,F_Name from Limits where COALESCE(F_Flag,0) = 1 Order by F_Code")))
        return out;
    // Counts how often each name occurs. The labels are built in a second pass, once every row is
    // known.
    QHash<QString, int> uses;
    while (q.next()) {
        LimitEntry e;
        e.code = q.value(0).toString();
        e.name = q.value(1).toString();
        ++uses[e.name];
        out.append(e);
    }
    // the same caption for two codes (新增 of the customer list and of the
    // detail tabs) is told apart by its menu category
    for (LimitEntry &e : out) {
        e.label = e.name;
        if (uses.value(e.name) > 1) {
            const QString cat = Permissions::categoryOf(e.code);
            // Example: codes 201 and 901, both named 新增, get 新增（编辑） and 新增（主编辑）. A duplicated name
            // whose code starts with a digit categoryOf does not know shows the code itself in the
            // brackets.
            e.label += QStringLiteral("（%1）").arg(cat.isEmpty() ? e.code : cat);
        }
    }
    return out;
}

Fetched<QStringList> roleLimitCodes(const QString &roleCode)
{
    return dmData->QueryList(QStringLiteral("Select F_LmtCode from PartLimit Where (F_PartCode = :code) order by F_LmtCode"),
                             {{QStringLiteral("code"), roleCode}});
}

// Surrounding blanks are ignored, so " 000 " is the system operator too.
bool isSystemOperator(const QString &code) { return code.trimmed() == QLatin1String("000"); }
QString cannotEditSystemOperator() { return QStringLiteral("此用户为系统专用用户，不能被编辑！"); }
QString cannotDeleteSystemOperator() { return QStringLiteral("此用户为系统专用用户，不能被删除！"); }

Outcome saveOperator(const OperatorRecord &rec, const QString &editedCode, QString *savedCode)
{
    // In edit mode the code comes from editedCode and rec.code is ignored, so editing never
    // changes an operator's code.
    const bool editing = !editedCode.isEmpty();
    const QString code = editing ? editedCode.trimmed() : rec.code.trimmed();
    QString error;
    const QString name = rec.name.trimmed();
    if (name.isEmpty())
        return refuse(QStringLiteral("操作员姓名不能为空，请选择！"), QStringLiteral("cbbName"));
    // A role given only by name passes here and is resolved to its code further down.
    if (rec.roleCode.trimmed().isEmpty() && rec.roleName.trimmed().isEmpty())
        return refuse(QStringLiteral("角色不能为空，请选择！"), QStringLiteral("cbbPart"));
    if (editing && isSystemOperator(code))
        return refuse(cannotEditSystemOperator(), QStringLiteral("edtCode"), MessWarning);

    qint64 editedId = 0;
    if (editing) {
        // editedId lets the duplicate checks below ignore the edited row's own code and name. For
        // a new operator it stays 0, so any match counts as a duplicate.
        if (!findId(QStringLiteral("Select F_ID from OperList Where F_Code = :v"), code, &editedId, &error))
            return saveFailed(error);
        if (editedId == 0)
            return refuse(QStringLiteral("此操作员已被删除，不能保存！"), QStringLiteral("edtCode"), MessWarning);
    }
    if (code.isEmpty())
        return refuse(QStringLiteral("操作员编号不能为空！"), QStringLiteral("edtCode"));
    qint64 other = 0;
    if (!findId(QStringLiteral("Select F_ID from OperList Where F_Code = :v"), code, &other, &error))
        return saveFailed(error);
    // Example: editing row 7 with its code unchanged finds other = 7 and passes; a different row
    // with that code refuses.
    if (other != 0 && other != editedId)
        return refuse(QStringLiteral("操作员编号重复!"), QStringLiteral("edtCode"));
    if (!findId(QStringLiteral("Select F_ID from OperList Where F_name = :v"), name, &other, &error))
        return saveFailed(error);
    if (other != 0 && other != editedId)
        return refuse(QStringLiteral("操作员姓名重复，请修改!"), QStringLiteral("cbbName"));

    QString roleCode = rec.roleCode.trimmed();
    // The role is looked up by name when no code was given. No match leaves roleCode empty, and
    // the operator is saved with an empty role code.
    if (roleCode.isEmpty()) {
        QSqlQuery q(db());
        if (!Sql::exec(q, QStringLiteral("select F_Code from PartList Where F_Name = :name"),
                       {{QStringLiteral("name"), rec.roleName}}))
            return saveFailed(Sql::errorText(q.lastError()));
        roleCode = q.next() ? q.value(0).toString() : QString();
    }

    // The password is encoded untrimmed, while the name and memo are stored trimmed.
    QVariantMap p{{QStringLiteral("Name"), name},
                  {QStringLiteral("PassWord"), SavePass(rec.password)},
                  {QStringLiteral("PartCode"), roleCode},
                  {QStringLiteral("Mem"), rec.mem.trimmed()},
                  {QStringLiteral("Flag"), flag(rec.disabled)}};
    Transaction tx(db());
    // If the transaction could not start, ok stays false and the short-circuit skips every
    // statement. The transaction's own error is then reported.
    bool ok = tx.isActive();
    if (!ok)
        error = tx.error();
    if (editing) {
        // The update targets the row by F_ID found above and leaves F_Code as it is.
        p.insert(QStringLiteral("ID"), editedId);
        ok = ok
             && Sql::execOn(db(),
                            QStringLiteral("Update OperList Set F_Name = :Name,F_PassWord = :PassWord, F_PartCode = :PartCode,"
                                           "F_Mem = :Mem,F_Flag = :Flag Where F_ID = :ID"),
                            p, &error);
    } else {
        p.insert(QStringLiteral("Code"), code);
        ok = ok
             && Sql::execOn(db(),
                            QStringLiteral("Insert Into OperList(F_Code,F_Name,F_PassWord,F_PartCode,F_Mem,F_Flag) "
                                           "Values(:Code,:Name,:PassWord,:PartCode,:Mem,:Flag)"),
                            p, &error);
    }
    // A statement failure also skips the commit; *savedCode is set only after a successful commit.
    if (!ok || !tx.commit(&error))
        return saveFailed(error);
    if (savedCode)
        *savedCode = code;
    return Outcome::done();
}

Outcome saveRole(const RoleRecord &rec, const QString &editedCode, const QString &operName, QString *savedCode)
{
    // Unlike saveOperator, the code checks come before the name checks, and no role is protected
    // from editing.
    const bool editing = !editedCode.isEmpty();
    const QString code = editing ? editedCode.trimmed() : rec.code.trimmed();
    QString error;
    const QString name = rec.name.trimmed();
    qint64 editedId = 0;
    if (editing) {
        if (!findId(QStringLiteral("Select F_ID from PartList Where F_Code = :v"), code, &editedId, &error))
            return saveFailed(error);
        if (editedId == 0)
            return refuse(QStringLiteral("此角色已被删除，不能保存！"), QStringLiteral("edtPartCode"), MessWarning);
    }
    if (code.isEmpty())
        return refuse(QStringLiteral("角色编号不能为空！"), QStringLiteral("edtPartCode"));
    qint64 other = 0;
    if (!findId(QStringLiteral("Select F_ID from PartList Where F_Code = :v"), code, &other, &error))
        return saveFailed(error);
    if (other != 0 && other != editedId)
        return refuse(QStringLiteral("角色编号重复!"), QStringLiteral("edtPartCode"));
    if (name.isEmpty())
        return refuse(QStringLiteral("角色名称不能为空！"), QStringLiteral("edtPartName"));
    if (!findId(QStringLiteral("Select F_ID from PartList Where F_name = :v"), name, &other, &error))
        return saveFailed(error);
    if (other != 0 && other != editedId)
        return refuse(QStringLiteral("角色名称重复，请修改!"), QStringLiteral("edtPartName"));

    // The scope is clamped, so 5 is stored as 2 and -1 as 0. Scope 0 stores an empty name, scope 1
    // stores the logged-in operator's name, and scope 2 stores the listed names after
    // SalespersonScope has parsed and rejoined them.
    const int empFlag = qBound(0, rec.empFlag, 2);
    QString empName;
    if (empFlag == 1)
        empName = operName;
    else if (empFlag == 2)
        empName = SalespersonScope::joinNames(SalespersonScope::parseNames(rec.empNames));

    QVariantMap p{{QStringLiteral("Name"), name},
                  {QStringLiteral("Mem"), rec.mem.trimmed()},
                  {QStringLiteral("Flag"), flag(rec.disabled)},
                  {QStringLiteral("empName"), empName},
                  {QStringLiteral("empFlag"), empFlag}};
    Transaction tx(db());
    bool ok = tx.isActive();
    if (!ok)
        error = tx.error();
    if (editing) {
        p.insert(QStringLiteral("ID"), editedId);
        ok = ok
             && Sql::execOn(db(),
                            QStringLiteral("Update PartList Set F_Name = :Name,F_Mem = :Mem,F_Flag = :Flag, F_empName = :empName,"
                                           "F_empFlag = :empFlag Where F_ID = :ID"),
                            p, &error);
    } else {
        p.insert(QStringLiteral("Code"), code);
        ok = ok
             && Sql::execOn(db(),
                            QStringLiteral("Insert Into PartList(F_Code,F_Name,F_Mem,F_Flag,F_empName, F_empFlag) "
                                           "Values(:Code,:Name,:Mem,:Flag,:empName,:empFlag)"),
                            p, &error);
    }
    // the role's permissions are replaced as a whole
    ok = ok
         && Sql::execOn(db(), QStringLiteral("Delete From PartLimit Where F_PartCode = :code"), {{QStringLiteral("code"), code}},
                        &error);
    // Empty codes and repeats are skipped, so a list of 201, 201 and an empty code inserts one
    // row. The loop stops at the first failed insert.
    QStringList done;
    for (const QString &lmt : rec.limitCodes) {
        if (!ok)
            break;
        if (lmt.isEmpty() || done.contains(lmt))
            continue;
        done.append(lmt);
        ok = Sql::execOn(db(), QStringLiteral("Insert into PartLimit(F_PartCode,F_LmtCode)Values(:PartCode, :LmtCode)"),
                         {{QStringLiteral("PartCode"), code}, {QStringLiteral("LmtCode"), lmt}}, &error);
    }
    // Any failure, in the role row, the delete or an insert, leaves the transaction uncommitted
    // and reports the first error.
    if (!ok || !tx.commit(&error))
        return saveFailed(error);
    if (savedCode)
        *savedCode = code;
    return Outcome::done();
}

Outcome deleteOperator(const QString &code)
{
    // The system operator is refused before any statement runs.
    if (isSystemOperator(code))
        return Outcome::invalid(cannotDeleteSystemOperator(), {}, MessWarning);
    QString error;
    if (!Sql::execOn(db(), QStringLiteral("Delete from OperList Where F_Code = :code"), {{QStringLiteral("code"), code}}, &error))
        return Outcome::failed(Msg::OperationFailed(), error);
    return Outcome::done();
}

Outcome deleteRole(const QString &code)
{
    // The role row and its permission rows are deleted in one transaction, so either both go or
    // neither does.
    Transaction tx(db());
    const QVariantMap p{{QStringLiteral("code"), code}};
    QString error;
    const bool ok = tx.isActive() && Sql::execOn(db(), QStringLiteral("Delete from PartList Where F_Code = :code"), p, &error)
                    && Sql::execOn(db(), QStringLiteral("Delete From PartLimit where F_PartCode = :code"), p, &error)
                    && tx.commit(&error);
    if (!ok)
        return Outcome::failed(Msg::OperationFailed(), error.isEmpty() ? tx.error() : error);
    return Outcome::done();
}
} // namespace OperatorAdmin
