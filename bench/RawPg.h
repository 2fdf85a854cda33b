/*
 * Records what the program asks of PostgreSQL during one step and replays it through libpq.
 * `recordPgStatements` hooks `Sql::setObserver` for the step and keeps each successful statement
 * run on the GUI thread, turning "?" markers into "$n" and each bound value into text.
 * `printPgStatements` lists what was kept, `openPg` opens a second connection with the Qt
 * connection's settings, and `runPgStatements` runs the list there and reads every cell. Recording
 * must finish before a replay, since the replay only reads the returned vector.
 */
#pragma once

#include "platform/Database.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QVariant>

#include <cstdio>
#include <functional>
#include <vector>

#include <libpq-fe.h>

// The PostgreSQL baselines: what the program asked of the server during one
// step (each statement as it ran it, with its bound values), then done again
// through libpq with nothing around it, every cell of every row read.
namespace Bench {
// One recorded statement: its SQL with numbered markers, its bound values as text, and a null flag
// for each value.
struct PgStatement
{
    QByteArray sql; // with $1, $2, ...
    std::vector<QByteArray> values;
    // Parallel to `values`, one flag per bound value, because `runPgStatements` reads `nulls[i]`
    // for each value it passes.
    std::vector<bool> nulls;
    // Taken from `QSqlQuery::size()`, which can be -1; it is only printed, and a negative count
    // shows as blank.
    int rows = 0;
};

// "?" markers (outside literals) to "$n".
inline QByteArray dollarMarkers(const QString &sql)
{
    QString out;
    bool inString = false;
    int n = 0;
    for (const QChar c : sql) {
        // A quote flips the in-literal state, so a doubled quote flips it twice and leaves it
        // unchanged. Example: "a = '?' and b = ?" becomes "a = '?' and b = $1".
        if (c == QLatin1Char('\''))
            inString = !inString;
        if (c == QLatin1Char('?') && !inString)
            out += QLatin1Char('$') + QString::number(++n);
        else
            out += c;
    }
    return out.toUtf8();
}

// The statements the program ran on its own thread during the step.
inline std::vector<PgStatement> recordPgStatements(const std::function<void()> &step)
{
    std::vector<PgStatement> out;
    QThread *gui = QCoreApplication::instance()->thread();
    // Called for each query the program runs during the step; queries from other threads and
    // failed ones are ignored, so the replay contains only what the GUI thread waited for.
    Sql::setObserver([&out, gui](const QSqlQuery &q) {
        if (QThread::currentThread() != gui || q.lastError().isValid())
            return; // the rest of a long list, read in the background; a failure
        PgStatement s;
        s.sql = dollarMarkers(q.lastQuery());
        for (const QVariant &v : q.boundValues()) {
            s.nulls.push_back(v.isNull());
            // Values go to libpq as text, so booleans, dates and timestamps are spelled out in
            // forms the server parses; the timestamp uses a space instead of ISO's "T".
            if (v.typeId() == QMetaType::Bool)
                s.values.push_back(v.toBool() ? "true" : "false");
            else if (v.typeId() == QMetaType::QDate)
                s.values.push_back(v.toDate().toString(Qt::ISODate).toUtf8());
            else if (v.typeId() == QMetaType::QDateTime)
                s.values.push_back(v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toUtf8());
            else
                s.values.push_back(v.toString().toUtf8());
        }
        s.rows = q.size();
        out.push_back(std::move(s));
    });
    step();
    // Cleared straight after the step, so later queries are not appended to a vector that is about
    // to be returned.
    Sql::setObserver({});
    return out;
}

inline void printPgStatements(const std::vector<PgStatement> &statements)
{
    for (const PgStatement &s : statements)
        std::printf("    %7s rows  %s\n", s.rows >= 0 ? QByteArray::number(s.rows).constData() : "",
                    (s.sql.size() > 110 ? s.sql.left(107) + "..." : s.sql).simplified().constData());
}

inline long runPgStatements(PGconn *c, const std::vector<PgStatement> &statements)
{
    long cells = 0;
    size_t sink = 0;
    for (const PgStatement &s : statements) {
        std::vector<const char *> values;
        for (size_t i = 0; i < s.values.size(); ++i)
            values.push_back(s.nulls[i] ? nullptr : s.values[i].constData());
        // No parameter types are given, so the server infers them from the statement. Text format
        // is used both ways, matching how the values were recorded.
        PGresult *r = PQexecParams(c, s.sql.constData(), int(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
        // A failure is printed and the loop goes on; the counts of a failed result are read like
        // any other.
        if (PQresultStatus(r) != PGRES_TUPLES_OK && PQresultStatus(r) != PGRES_COMMAND_OK)
            std::fprintf(stderr, "baseline: %s", PQerrorMessage(c));
        const int rows = PQntuples(r), columns = PQnfields(r);
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < columns; ++j, ++cells)
                sink += size_t(PQgetlength(r, i, j)) + size_t(PQgetvalue(r, i, j)[0]);
        PQclear(r);
    }
    // Uses `sink` in output that almost never prints, so the compiler cannot drop the reads above.
    if (sink == 1)
        std::printf(" ");
    return cells;
}

inline PGconn *openPg(const QSqlDatabase &db)
{
    const QByteArray info = QStringLiteral("host=%1 port=%2 dbname=%3 user=%4 password=%5")
                                .arg(db.hostName())
                                .arg(db.port())
                                .arg(db.databaseName(), db.userName(), db.password())
                                .toUtf8();
    PGconn *c = PQconnectdb(info.constData());
    // The connection is returned even when it failed, so the caller still owns it and must pass it
    // to `PQfinish`.
    if (PQstatus(c) != CONNECTION_OK)
        std::fprintf(stderr, "baseline connection: %s", PQerrorMessage(c));
    return c;
}
} // namespace Bench
