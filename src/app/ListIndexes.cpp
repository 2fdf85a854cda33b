/*
 * Works out and runs the index statements that the customer list's column sorting needs on
 * t_client. missing() reads the table's existing indexes with their definitions, lists its columns
 * from an empty query, and returns a CREATE for each sortable column lacking its index; on
 * PostgreSQL it also returns a DROP before the CREATE when the existing index has no NULLS FIRST.
 * ensure() runs that list. SQL Server gets no statements.
 */
#include "ListIndexes.h"

#include "platform/Database.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {
// Columns indexed before the list sorted in the database keep their names.
QString indexName(const QString &column)
{
    static const QSet<QString> older = {QStringLiteral("code"), QStringLiteral("name"), QStringLiteral("hangye"),
                                        QStringLiteral("empname")};
    // Drops the two-character prefix and lowers the rest: "F_empName" gives "ix_client_empname",
    // while "F_address" gives "ix_client_s_address".
    const QString bare = column.mid(2).toLower();
    return (older.contains(bare) ? QStringLiteral("ix_client_") : QStringLiteral("ix_client_s_")) + bare;
}
} // namespace

namespace ListIndexes {
QStringList missing(const QSqlDatabase &db, QString *error)
{
    const Backend backend = Database::dialectOf(db).backend();
    if (backend == Backend::Mssql)
        return {};
    QSqlQuery q(db);
    // the index names with their definitions (PostgreSQL's must order NULL first)
    if (!q.exec(backend == Backend::Sqlite
                    ? QStringLiteral("select name, sql from sqlite_master where type = 'index' and tbl_name = 't_client'")
                    : QStringLiteral("select indexname, indexdef from pg_indexes where schemaname = current_schema() "
                                     "and tablename = 't_client'"))) {
        if (error)
            *error = Sql::errorText(q.lastError());
        return {};
    }
    // Names are lowered so they compare with the lowercase names indexName() builds.
    QHash<QString, QString> existing;
    while (q.next())
        existing.insert(q.value(0).toString().toLower(), q.value(1).toString());
    QSqlQuery columns(db);
    // "1=0" returns no rows, but the record still carries every column name.
    if (!columns.exec(QStringLiteral("select * from t_client where 1=0"))) {
        if (error)
            *error = Sql::errorText(columns.lastError());
        return {};
    }
    const QSqlRecord record = columns.record();
    QStringList out;
    for (int i = 0; i < record.count(); ++i) {
        const QString column = record.fieldName(i);
        const QString lower = column.toLower();
        if (lower == QLatin1String("f_id") || lower == QLatin1String("f_cltid") || lower == QLatin1String("f_mem"))
            continue;
        const QString name = indexName(column);
        const auto it = existing.constFind(name);
        if (backend == Backend::Sqlite) {
            if (it == existing.constEnd())
                out.append(QStringLiteral("CREATE INDEX %1 ON t_client(%2)").arg(name, column));
            continue;
        }
        // An index already built with NULLS FIRST needs nothing more.
        if (it != existing.constEnd() && it->contains(QLatin1String("NULLS FIRST"), Qt::CaseInsensitive))
            continue;
        if (it != existing.constEnd()) // an older plain index of the same name
            out.append(QStringLiteral("DROP INDEX %1").arg(name));
        out.append(QStringLiteral("CREATE INDEX %1 ON t_client(%2 NULLS FIRST, F_ID)").arg(name, column));
    }
    if (backend == Backend::Psql && !existing.contains(QStringLiteral("ix_client_inuse"))) {
        // This expression index lets queries on COALESCE(F_useFlag,0) use an index; ANALYZE then
        // gathers fresh statistics for t_client.
        out.append(QStringLiteral("CREATE INDEX ix_client_inuse ON t_client((COALESCE(F_useFlag,0)))"));
        out.append(QStringLiteral("ANALYZE t_client"));
    }
    return out;
}

bool ensure(const QSqlDatabase &db, QString *error)
{
    QString why;
    // missing() returns an empty list both on failure and when nothing is lacking, so the error
    // text is what tells the two apart.
    const QStringList statements = missing(db, &why);
    if (!why.isEmpty()) {
        if (error)
            *error = why;
        return false;
    }
    // Statements run in list order, each on its own, so those run before a failure stay in effect.
    for (const QString &s : statements)
        if (!Sql::execOn(db, s, {}, error))
            return false;
    return true;
}
} // namespace ListIndexes
