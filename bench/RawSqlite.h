#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <cstdio>
#include <functional>
#include <map>
#include <vector>

#include <sqlite3.h>

// The baselines: what the program asked of SQLite during one step, recorded on
// its own connection (each statement with its values written in, and how many
// rows it stepped), then done again on the C API with nothing around it. So a
// baseline runs the same statements over the same rows and reads every cell of
// them, whatever way the program found to get its work done.
namespace Bench {
struct Statement
{
    QByteArray sql;
    long rows = 0;
};

inline sqlite3 *sqliteHandle(const QSqlDatabase &db)
{
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(h.constData());
}

inline std::vector<Statement> recordStatements(const QSqlDatabase &db, const std::function<void()> &step)
{
    struct Log
    {
        std::vector<Statement> out;
        std::map<void *, size_t> running;
    } log;
    sqlite3 *h = sqliteHandle(db);
    sqlite3_trace_v2(
        h, SQLITE_TRACE_STMT | SQLITE_TRACE_ROW,
        [](unsigned what, void *ctx, void *p, void *x) -> int {
            auto *log = static_cast<Log *>(ctx);
            if (what == SQLITE_TRACE_ROW) {
                if (auto it = log->running.find(p); it != log->running.end())
                    ++log->out[it->second].rows;
                return 0;
            }
            if (qstrncmp(static_cast<const char *>(x), "--", 2) == 0) // a trigger's line
                return 0;
            char *sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt *>(p));
            log->running[p] = log->out.size();
            log->out.push_back({QByteArray(sql), 0});
            sqlite3_free(sql);
            return 0;
        },
        &log);
    step();
    sqlite3_trace_v2(h, 0, nullptr, nullptr);
    return log.out;
}

inline void printStatements(const std::vector<Statement> &statements)
{
    for (const Statement &s : statements)
        std::printf("    %7ld rows  %s\n", s.rows,
                    (s.sql.size() > 110 ? s.sql.left(107) + "..." : s.sql).simplified().constData());
}

// Each statement prepared, stepped over as many rows as the program stepped
// (and once more, as a loop until the end does), every cell of them read; a
// row callback, when given, gets each of them.
inline long runStatements(sqlite3 *db, const std::vector<Statement> &statements,
                          const std::function<void(sqlite3_stmt *)> &row = {})
{
    long cells = 0;
    size_t sink = 0;
    for (const Statement &s : statements) {
        sqlite3_stmt *q = nullptr;
        if (sqlite3_prepare_v2(db, s.sql.constData(), int(s.sql.size()), &q, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "baseline: %s\n", sqlite3_errmsg(db));
        const int columns = sqlite3_column_count(q);
        long n = 0;
        for (; n <= s.rows && sqlite3_step(q) == SQLITE_ROW; ++n) {
            if (n == s.rows)
                break;
            if (row) {
                row(q);
                continue;
            }
            for (int c = 0; c < columns; ++c) {
                switch (sqlite3_column_type(q, c)) {
                case SQLITE_INTEGER:
                    sink += size_t(sqlite3_column_int64(q, c));
                    break;
                case SQLITE_FLOAT:
                    sink += size_t(sqlite3_column_double(q, c));
                    break;
                case SQLITE_NULL:
                    break;
                default: {
                    const unsigned char *t = sqlite3_column_text(q, c);
                    sink += size_t(sqlite3_column_bytes(q, c)) + t[0];
                }
                }
                ++cells;
            }
        }
        sqlite3_finalize(q);
        if (n < s.rows)
            std::fprintf(stderr, "baseline: %ld rows where the program had %ld: %s\n", n, s.rows, s.sql.left(80).constData());
    }
    if (sink == 1)
        std::printf(" ");
    return cells;
}

inline sqlite3 *openReadOnly(const QString &file)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    return db;
}
} // namespace Bench
