#pragma once

#include "RawPg.h"
#include "RawSqlite.h"

#include <QSqlDatabase>

#include <functional>
#include <memory>

// The baseline of a window benchmark on either backend: the statements the
// program ran for one step, recorded, then replayed on the C API (SQLite's or
// libpq) on a connection of the baseline's own.
namespace Bench {
class Baseline
{
public:
    struct Replay
    {
        std::function<void()> run;
        std::function<void()> print;
    };

    explicit Baseline(const QSqlDatabase &db) : m_db(db)
    {
        if (db.driverName() == QLatin1String("QPSQL"))
            m_pg = openPg(db);
        else
            m_sqlite = openReadOnly(db.databaseName());
    }
    ~Baseline()
    {
        if (m_pg)
            PQfinish(m_pg);
        if (m_sqlite)
            sqlite3_close(m_sqlite);
    }
    Baseline(const Baseline &) = delete;
    Baseline &operator=(const Baseline &) = delete;

    const char *backend() const { return m_pg ? "PostgreSQL (libpq)" : "SQLite (C API)"; }

    // Runs the step once, recording what it asked of the database.
    Replay record(const std::function<void()> &step)
    {
        if (m_pg) {
            auto statements = std::make_shared<std::vector<PgStatement>>(recordPgStatements(step));
            PGconn *c = m_pg;
            return {[c, statements] { runPgStatements(c, *statements); }, [statements] { printPgStatements(*statements); }};
        }
        auto statements = std::make_shared<std::vector<Statement>>(recordStatements(m_db, step));
        sqlite3 *raw = m_sqlite;
        return {[raw, statements] { runStatements(raw, *statements); }, [statements] { printStatements(*statements); }};
    }

private:
    QSqlDatabase m_db;
    PGconn *m_pg = nullptr;
    sqlite3 *m_sqlite = nullptr;
};
} // namespace Bench
