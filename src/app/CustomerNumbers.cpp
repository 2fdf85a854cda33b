/*
 * Gives customers their numbers (t_client.F_cltID) so that a new number never matches one still
 * carried by any row of t_client or the linked tables. next() reads the highest number across all
 * these tables in one union query and adds one; forUnnumbered() reuses the customer's own F_ID
 * only when a count over the same tables finds no row carrying it. numberOf() reads the customer's
 * number, and only when it has none takes the write lock, reads again and writes the number
 * chosen. Every failure returns 0, with the reason in *error.
 */
#include "CustomerNumbers.h"

#include "platform/Database.h"

#include <limits>

namespace CustomerNumbers {
namespace {
bool queryValue(const QSqlDatabase &db, const QString &sql, const QVariantMap &params, qint64 *value, QString *error)
{
    QVariant v;
    // A null scalar, as max() gives over empty tables, becomes 0 through toLongLong().
    if (!Sql::scalar(db, sql, params, &v, error))
        return false;
    *value = v.toLongLong();
    return true;
}

// Every table with F_cltID, the customers first.
QStringList allTables() { return QStringList{QStringLiteral("t_client")} + linkedTables(); }
} // namespace

const QStringList &linkedTables()
{
    static const QStringList tables = {QStringLiteral("t_linkman"), QStringLiteral("t_LXrec"),   QStringLiteral("t_BJrec"),
                                       QStringLiteral("t_HTrec"),   QStringLiteral("t_XSrec"),   QStringLiteral("t_HFrec"),
                                       QStringLiteral("t_TSrec"),   QStringLiteral("t_GooDrec"), QStringLiteral("t_TXrec"),
                                       QStringLiteral("t_CJrec"),   QStringLiteral("LdCltRec")};
    return tables;
}

bool lockForNewCustomer(QSqlDatabase &db, QString *error)
{
    return Database::dialectOf(db).lockTableForWrite(db, QStringLiteral("t_client"), error);
}

int next(const QSqlDatabase &db, QString *error)
{
    // one index look-up per table
    QStringList parts;
    // max() skips tables without rows; when every table is empty the result is null, top stays 0
    // and the first number is 1.
    for (const QString &t : allTables())
        parts.append(QStringLiteral("select max(F_cltID) as n from %1").arg(t));
    qint64 top = 0;
    if (!queryValue(db, QStringLiteral("select max(n) from (%1) m").arg(parts.join(QStringLiteral(" union all "))), {}, &top,
                    error))
        return 0;
    // A top of 2147483647 would overflow when one is added, so the numbers are reported as used
    // up.
    if (top >= std::numeric_limits<int>::max()) {
        if (error)
            *error = QStringLiteral("客户编号已用完");
        return 0;
    }
    // Numbers at or below zero count as none, so the result is at least 1.
    return int(qMax<qint64>(top, 0) + 1);
}

int forUnnumbered(const QSqlDatabase &db, qint64 id, QString *error)
{
    // The key is reused only when it is positive and fits in an int; any other key falls through
    // to next().
    if (id > 0 && id < std::numeric_limits<int>::max()) {
        QStringList parts;
        for (const QString &t : allTables())
            parts.append(QStringLiteral("select count(*) as n from %1 where F_cltID = :id").arg(t));
        qint64 used = 0;
        if (!queryValue(db, QStringLiteral("select sum(n) from (%1) m").arg(parts.join(QStringLiteral(" union all "))),
                        {{QStringLiteral("id"), id}}, &used, error))
            return 0;
        if (used == 0)
            return int(id);
    }
    return next(db, error);
}

int numberOf(QSqlDatabase &db, qint64 id, bool *given, QString *error)
{
    *given = false;
    const QString read = QStringLiteral("select F_cltID from t_client where F_ID = :id");
    const QVariantMap params{{QStringLiteral("id"), id}};
    qint64 number = 0;
    if (!queryValue(db, read, params, &number, error))
        return 0;
    // A customer that already has a number needs no lock.
    if (number > 0)
        return int(number);
    // another workstation may be numbering it too: read again under the lock
    if (!lockForNewCustomer(db, error) || !queryValue(db, read, params, &number, error))
        return 0;
    if (number > 0)
        return int(number);
    const int n = forUnnumbered(db, id, error);
    // A number of 0 means forUnnumbered() failed and has set the error.
    if (n <= 0
        || !Sql::execOn(db, QStringLiteral("update t_client set F_cltID = :n where F_ID = :id"),
                        {{QStringLiteral("n"), n}, {QStringLiteral("id"), id}}, error))
        return 0;
    *given = true;
    return n;
}
} // namespace CustomerNumbers
