/*
 * Reads a statement's first-column keys, either at once on a given connection or on one background
 * thread with its own connection. start copies the caller's connection settings into a job, makes
 * them read-only for SQLite, and queues the job on the single Worker. Each future gets exactly one
 * result: the keys, an error or a cancelled mark. The thread reopens its connection only when the
 * settings differ from the last job's, runs jobs in queue order, and cancels whatever is still
 * queued when it stops. A newer job from one owner cancels that owner's queued jobs, but not one
 * already running.
 */
#include "KeyReader.h"

#include "Database.h"
#include "SqliteHandles.h"

#include <QCoreApplication>
#include <QMutex>
#include <QPromise>
#include <QSqlError>
#include <QThread>
#include <QWaitCondition>

#include <deque>
#include <memory>

namespace {
// What the background connection is opened with; a change of database
// (another file, another server) opens it anew.
struct Target
{
    QString driver, database, host, user, password, options;
    int port = -1;
    bool operator==(const Target &) const = default;
};

struct Job
{
    // Only compared against other jobs' owners, never dereferenced.
    const void *owner = nullptr;
    Target target;
    QString sql;
    QVariantMap params;
    std::shared_ptr<QPromise<KeyReader::Result>> promise;
};

// Start, one result, finish: a waiting future sees a single finished result.
void deliver(QPromise<KeyReader::Result> &promise, const KeyReader::Result &result)
{
    promise.start();
    promise.addResult(result);
    promise.finish();
}

KeyReader::Result cancelled()
{
    KeyReader::Result r;
    r.cancelled = true;
    r.error = QStringLiteral("cancelled");
    return r;
}

// One thread with one connection; reads are done in the order asked.
class Worker
{
public:
    static Worker &instance()
    {
        static Worker w;
        return w;
    }

    QFuture<KeyReader::Result> submit(Job job)
    {
        QMutexLocker lock(&m_mutex);
        // Only jobs still in the queue are cancelled; the one the thread has already taken runs to
        // its end.
        for (auto it = m_jobs.begin(); it != m_jobs.end();) {
            if (it->owner == job.owner) {
                deliver(*it->promise, cancelled());
                it = m_jobs.erase(it);
            } else {
                ++it;
            }
        }
        QFuture<KeyReader::Result> future = job.promise->future();
        m_jobs.push_back(std::move(job));
        // The thread is created on the first submit. The post routine stops it while
        // QCoreApplication is being destroyed, before the SQL drivers unload.
        if (!m_thread) {
            m_stop = false;
            m_thread = QThread::create([this] { run(); });
            m_thread->start();
            // before the application's end takes the SQL drivers away
            qAddPostRoutine([] { instance().stop(); });
        }
        // Signalled under the lock, so the thread either sees the new job at its emptiness check
        // or is already waiting.
        m_wake.wakeOne();
        return future;
    }

private:
    void stop()
    {
        {
            QMutexLocker lock(&m_mutex);
            if (!m_thread)
                return;
            m_stop = true;
            m_wake.wakeAll();
        }
        // Waiting happens outside the lock, because run needs the mutex to see m_stop and leave
        // its loop.
        m_thread->wait();
        delete m_thread;
        m_thread = nullptr;
    }

    void run()
    {
        const QString name = QStringLiteral("kelmor-key-reader");
        Target current;
        bool connected = false;
        for (;;) {
            Job job;
            {
                QMutexLocker lock(&m_mutex);
                // The loop guards against spurious wakeups. A stop takes precedence over queued
                // jobs, which get cancelled results instead of being run.
                while (m_jobs.empty() && !m_stop)
                    m_wake.wait(&m_mutex);
                if (m_stop) {
                    for (Job &j : m_jobs)
                        deliver(*j.promise, cancelled());
                    m_jobs.clear();
                    break;
                }
                job = std::move(m_jobs.front());
                m_jobs.pop_front();
            }
            // Target compares all of its fields, so a changed password or option also opens a new
            // connection.
            if (!connected || !(current == job.target)) {
                // The old connection under the same name must be removed before addDatabase can
                // register the new settings.
                if (connected)
                    QSqlDatabase::removeDatabase(name);
                QSqlDatabase db = QSqlDatabase::addDatabase(job.target.driver, name);
                db.setDatabaseName(job.target.database);
                db.setHostName(job.target.host);
                db.setPort(job.target.port);
                db.setUserName(job.target.user);
                db.setPassword(job.target.password);
                db.setConnectOptions(job.target.options);
                current = job.target;
                connected = true;
            }
            KeyReader::Result result;
            {
                // Looked up without opening. An open failure becomes this job's error, and the
                // next job tries to open again. The handle lives only in this block, so no copy is
                // left alive when removeDatabase runs.
                QSqlDatabase db = QSqlDatabase::database(name, false);
                if (!db.isOpen() && !db.open())
                    result.error = Sql::errorText(db.lastError());
                else
                    result = KeyReader::read(db, job.sql, job.params);
            }
            deliver(*job.promise, result);
        }
        if (connected)
            QSqlDatabase::removeDatabase(name);
    }

    QMutex m_mutex;
    QWaitCondition m_wake;
    std::deque<Job> m_jobs;
    QThread *m_thread = nullptr;
    bool m_stop = false;
};
} // namespace

namespace KeyReader {
Result read(const QSqlDatabase &db, const QString &sql, const QVariantMap &params)
{
    Result r;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!Sql::exec(q, sql, params)) {
        r.error = Sql::errorText(q.lastError());
        return r;
    }
    // the driver has stepped to the first row already; the rest are
    // stepped here without its copy of every row
    if (q.next()) {
        // An empty result set skips this branch, leaving ok true with no keys.
        r.keys.append(q.value(0).toLongLong());
        // The rest of the rows are stepped on SQLite's own statement, reading the int64 column
        // directly.
        if (sqlite3_stmt *stmt = SqliteHandles::statement(q)) {
            int rc;
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
                r.keys.append(sqlite3_column_int64(stmt, 0));
            if (rc != SQLITE_DONE) {
                r.error = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(stmt)));
                return r;
            }
        } else {
            while (q.next())
                r.keys.append(q.value(0).toLongLong());
        }
    }
    // A false next() can mean an error as well as the end of the rows, so the query's error is
    // checked here.
    if (q.lastError().type() != QSqlError::NoError) {
        r.error = Sql::errorText(q.lastError());
        return r;
    }
    r.ok = true;
    return r;
}

bool canReadInBackground(const QSqlDatabase &db)
{
    if (!db.isOpen())
        return false;
    if (sqlite3 *h = SqliteHandles::connection(db)) {
        const char *file = sqlite3_db_filename(h, "main");
        // A file name is required because an in-memory or temporary database is invisible to
        // another connection. Autocommit means this connection has no transaction open.
        return file && *file && sqlite3_get_autocommit(h) != 0;
    }
    // For server backends, any transaction counted open by Transaction may hold rows the
    // background connection would not yet see.
    return Transaction::openCount() == 0;
}

QFuture<Result> start(const void *owner, const QSqlDatabase &db, const QString &sql, const QVariantMap &params)
{
    Job job;
    job.owner = owner;
    job.sql = sql;
    job.params = params;
    Target &t = job.target;
    t.driver = db.driverName();
    t.database = db.databaseName();
    t.host = db.hostName();
    t.port = db.port();
    t.user = db.userName();
    t.password = db.password();
    t.options = db.connectOptions();
    if (SqliteHandles::connection(db)) {
        // a reader never writes; it waits for a writer as the program does
        int busyMs = 10000;
        // Only the busy timeout of the caller's options is kept. For example,
        // "QSQLITE_BUSY_TIMEOUT=3000;QSQLITE_ENABLE_SHARED_CACHE" becomes
        // "QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=3000". Without that option the wait is 10000
        // ms.
        for (const QString &o : t.options.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (o.trimmed().startsWith(QLatin1String("QSQLITE_BUSY_TIMEOUT")))
                busyMs = o.section(QLatin1Char('='), 1).trimmed().toInt();
        t.options = QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=%1").arg(busyMs);
    }
    job.promise = std::make_shared<QPromise<Result>>();
    return Worker::instance().submit(std::move(job));
}
} // namespace KeyReader
