/*
 * Builds the fixtures that TestSupport.h declares. TestDb makes a database with the schema, on
 * SQLite or on the PostgreSQL test server, and makes it the program's default connection and
 * shared config. Script installs handlers on Messages, Modal and Shell, so that questions,
 * dialogs, file pickers, addresses and program launches are answered from its queues and recorded.
 * Its destructor turns anything left over into one test failure. The other helpers type text,
 * click buttons, save screenshots when an environment variable asks for them, and run data-driven
 * tests once per backend, skipping rows whose server is not set up.
 */
#include "TestSupport.h"

#include "platform/Config.h"
#include "platform/Database.h"
#include "platform/Messages.h"
#include "platform/Modal.h"
#include "platform/Shell.h"
#include "tools/DatabaseCreator.h"
#include "tools/SchemaSetup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QPixmap>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QWidget>

namespace TestSupport {

TestDb::TestDb(bool withDataModule) : TestDb(Backend::Sqlite, withDataModule) {}

// The steps run in this order: close any connection under the data module's name, make and open
// the database, create the schema, make it the default, write and open Config.ini, and build the
// data module last. Any failure before the config step calls qFatal, which ends the whole test
// run, not just the test.
TestDb::TestDb(Backend backend, bool withDataModule) : m_backend(backend)
{
    // Every TestDb uses the same connection name, so one made after another starts from a newly
    // opened connection rather than the previous one's.
    Database::close(TdmData::connectionName());
    QString error;
    if (backend == Backend::Sqlite) {
        m_settings.baseDir = m_dir.path();
        m_settings.database = QStringLiteral("Brenmoor");
    } else {
        if (backend != Backend::Psql || !psqlTestServer(&m_settings))
            qFatal("no test server for %s", qPrintable(SqlDialect::backendName(backend)));
        // The pid, a per-process serial and the millisecond remainder keep server database names
        // apart. For example, pid 4123 making its third TestDb at a time ending in 56789 gives
        // kelmor_t4123_3_56789.
        static int serial = 0;
        m_settings.database = QStringLiteral("kelmor_t%1_%2_%3")
                                  .arg(QCoreApplication::applicationPid())
                                  .arg(++serial)
                                  .arg(QDateTime::currentMSecsSinceEpoch() % 100000);
        if (!DatabaseCreator::createServerDatabase(m_settings, &error))
            qFatal("cannot create test database %s: %s", qPrintable(m_settings.database), qPrintable(error));
    }
    if (!Database::openRaw(TdmData::connectionName(), m_settings, &error))
        qFatal("cannot open test database: %s", qPrintable(error));
    if (!SchemaSetup::createSchema(Database::connection(TdmData::connectionName()), &error))
        qFatal("cannot create schema: %s", qPrintable(error));
    Database::setDefaultConnectionName(TdmData::connectionName());
    if (backend == Backend::Sqlite) {
        // Opening for writing creates the file, or empties one that exists, so SQLite tests see an
        // empty Config.ini.
        QFile cfg(configPath());
        cfg.open(QIODevice::WriteOnly);
        cfg.close();
    } else {
        // On the server, the written Config.ini names this test database, so code that loads
        // connection settings from it reaches the same database.
        DatabaseCreator::writeConfig(configPath(), m_settings);
    }
    Config::openShared(configPath());
    // The data module is built only after the connection, the default name and the shared config
    // exist.
    if (withDataModule) {
        m_dm = std::make_unique<TdmData>();
        m_dm->UseOpenConnection();
    }
}

// Teardown runs in reverse order: the data module goes before the connection it sits on, and the
// connection is closed before the server database is dropped. A failed drop only warns, so the
// destructor never aborts.
TestDb::~TestDb()
{
    m_dm.reset();
    Database::close(TdmData::connectionName());
    if (m_backend != Backend::Sqlite) {
        QString error;
        if (!DatabaseCreator::dropServerDatabase(m_settings, &error))
            qWarning("cannot drop test database %s: %s", qPrintable(m_settings.database), qPrintable(error));
    }
}

QString TestDb::dbFile() const
{
    // Only SQLite has a file, named after the database set in the constructor. On the server
    // backend this returns an empty string.
    return m_backend == Backend::Sqlite ? QDir(m_dir.path()).filePath(QStringLiteral("Brenmoor.db")) : QString();
}
QString TestDb::configPath() const { return QDir(m_dir.path()).filePath(QStringLiteral("Config.ini")); }
QSqlDatabase TestDb::db() const { return Database::connection(TdmData::connectionName()); }

bool TestDb::exec(const QString &sql, const QVariantMap &params) const
{
    QString error;
    // Failures are logged with their SQL and returned instead of stopping the test, so callers can
    // QVERIFY the result.
    const bool ok = Sql::execOn(db(), sql, params, &error);
    if (!ok)
        qWarning("exec failed: %s: %s", qPrintable(sql), qPrintable(error));
    return ok;
}

// Returns the first column of the first row. A failed query or an empty result gives a null
// QVariant, which count() then reads as 0.
QVariant TestDb::scalar(const QString &sql, const QVariantMap &params) const
{
    QSqlQuery q(db());
    if (!Sql::exec(q, sql, params)) {
        qWarning("scalar failed: %s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return QVariant();
    }
    return q.next() ? q.value(0) : QVariant();
}

int TestDb::count(const QString &table, const QString &where, const QVariantMap &params) const
{
    // The table and where texts go into the statement as given, so values belong in params. The
    // default where of 1=1 counts every row.
    return scalar(QStringLiteral("select count(*) from %1 where %2").arg(table, where), params).toInt();
}

qint64 TestDb::insert(const QString &table, const QVariantMap &values) const
{
    QString error;
    // A negative id marks a failed insert, which is also logged.
    const qint64 id = Sql::insertRow(db(), table, values, QStringLiteral("F_ID"), &error);
    if (id < 0)
        qWarning("insert into %s failed: %s", qPrintable(table), qPrintable(error));
    return id;
}

void useHome(const QString &dir)
{
    // With the XDG variables unset, the desktop's config and documents locations fall back to
    // paths under the new HOME.
    qputenv("HOME", dir.toUtf8());
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DOCUMENTS_DIR");
}

// ------------------------------------------------------------------ Script

Script::Script()
{
    // Every message is recorded, and only questions take an answer. With nothing queued, the
    // question is recorded as a failure and gets 2 (no), so the program takes its negative path
    // instead of waiting for input.
    Messages::setHandler([this](const QString &text, int kind) {
        m_messages.append({text, kind});
        if (!isQuestion(kind))
            return 0;
        if (m_answers.isEmpty()) {
            failures.append(QStringLiteral("unanswered question: ") + text);
            return 2;
        }
        return m_answers.dequeue();
    });
    // Each dialog's objectName is logged. Without a queued script, the dialog is rejected and
    // counted as a failure. Otherwise it is shown and pending events are processed first, so its
    // widgets exist on screen when the script acts on them; the script's return value becomes the
    // dialog's result.
    Modal::setHandler([this](QDialog *dialog) {
        m_dialogs.append(dialog->objectName());
        if (m_modals.isEmpty()) {
            failures.append(QStringLiteral("unexpected modal dialog: %1 (%2)").arg(dialog->objectName(), dialog->windowTitle()));
            return int(QDialog::Rejected);
        }
        // the dialog is shown (not modal) while the script acts on it
        dialog->show();
        QApplication::processEvents();
        const int r = m_modals.dequeue()(dialog);
        dialog->hide();
        return r;
    });
    // Each file dialog takes the next queued path. With no path queued, it returns an empty
    // string, which reads as cancelled.
    Modal::setFileHandler([this](Modal::FileKind, const QString &caption, const QString &, const QString &) {
        if (m_files.isEmpty()) {
            failures.append(QStringLiteral("unexpected file dialog: ") + caption);
            return QString();
        }
        return m_files.dequeue();
    });
    // Addresses and program launches are only recorded. A test can set urlResult or programResult
    // to false to make a launch appear to fail.
    Shell::setUrlHandler([this](const QUrl &url) {
        urls.append(url);
        return urlResult;
    });
    Shell::setProgramHandler([this](const QString &program, const QStringList &args) {
        programs.append({program, args});
        return programResult;
    });
}

// The handlers are cleared first, because their lambdas capture this object. Failures, unused
// answers and dialog scripts, and (unless allowed) unconsumed messages are then joined into a
// single qFail.
Script::~Script()
{
    Messages::setHandler({});
    Modal::setHandler({});
    Modal::setFileHandler({});
    Shell::setUrlHandler({});
    Shell::setProgramHandler({});
    QStringList problems = failures;
    if (!m_answers.isEmpty())
        problems.append(QStringLiteral("%1 queued answer(s) not used").arg(m_answers.size()));
    if (!m_modals.isEmpty())
        problems.append(QStringLiteral("%1 queued dialog script(s) not used").arg(m_modals.size()));
    if (!allowLeftoverMessages)
        for (const Message &m : std::as_const(m_messages))
            problems.append(QStringLiteral("message not checked: [%1] %2").arg(m.kind).arg(m.text));
    if (!problems.isEmpty())
        QTest::qFail(qPrintable(problems.join(QLatin1Char('\n'))), __FILE__, __LINE__);
}

void Script::answer(int yesOrNo) { m_answers.enqueue(yesOrNo); }
void Script::answers(std::initializer_list<int> list)
{
    for (int a : list)
        m_answers.enqueue(a);
}
void Script::enqueueModal(ModalAction action) { m_modals.enqueue(std::move(action)); }
void Script::onFile(const QString &path) { m_files.enqueue(path); }

// Swapping with an empty list hands over every recorded message and empties the record at once, so
// the destructor no longer reports them.
QList<Script::Message> Script::takeMessages()
{
    QList<Message> out;
    out.swap(m_messages);
    return out;
}

QStringList Script::takeTexts()
{
    QStringList out;
    for (const Message &m : takeMessages())
        out.append(m.text);
    return out;
}

// ------------------------------------------------------------------ helpers

void typeText(QWidget *widget, const QString &text)
{
    // A null widget, for example from a child lookup that already failed the test, is ignored.
    if (!widget)
        return;
    widget->setFocus();
    // An input method event with a commit string inserts the whole text at once, with no key
    // events, so non-Latin text arrives unchanged.
    QInputMethodEvent e;
    e.setCommitString(text);
    QCoreApplication::sendEvent(widget, &e);
}

void click(QObject *root, const QString &name)
{
    // A missing button has already failed the test inside child(), so only the click is skipped
    // here.
    auto *b = child<QAbstractButton>(root, name);
    if (b)
        b->click();
}

QString screenshotDir() { return qEnvironmentVariable("KELMOR_SCREENSHOTS"); }

// Returns true when no folder is set, so tests can QVERIFY the call on machines that want no
// pictures. It returns false only when a wanted picture cannot be made or saved.
bool screenshot(QWidget *widget, const QString &name)
{
    const QString dir = screenshotDir();
    if (dir.isEmpty())
        return true;
    if (!widget)
        return false;
    if (!QDir().mkpath(dir)) {
        qWarning("cannot make the screenshot folder %s", qPrintable(dir));
        return false;
    }
    const QString file = QDir(dir).filePath(name + QStringLiteral(".png"));
    if (!widget->grab().save(file)) {
        qWarning("cannot save %s", qPrintable(file));
        return false;
    }
    return true;
}

QString psqlTestSettings() { return qEnvironmentVariable("KELMOR_TEST_PSQL"); }

// The login is fixed as sa and the password comes from its own variable. The database and baseDir
// are cleared, so each caller sets its own.
bool psqlTestServer(DbSettings *settings)
{
    const QString server = psqlTestSettings().trimmed();
    if (server.isEmpty())
        return false;
    settings->driver = QStringLiteral("psql");
    settings->server = server;
    settings->login = QStringLiteral("sa");
    settings->password = qEnvironmentVariable("KELMOR_TEST_PSQL_PASSWORD");
    settings->database.clear();
    settings->baseDir.clear();
    return true;
}

QList<Backend> testBackends() { return {Backend::Sqlite, Backend::Psql}; }

// Adds one row per backend from testBackends, labelled with its backend name. fetchBackend turns
// that name back into the Backend value.
void addBackendRows()
{
    QTest::addColumn<QString>("backend");
    for (Backend b : testBackends()) {
        const QString name = SqlDialect::backendName(b);
        QTest::newRow(qPrintable(name)) << name;
    }
}

Backend fetchBackend()
{
    QFETCH(QString, backend);
    return SqlDialect::backendFromName(backend);
}

// SQLite is always available, and PostgreSQL only when KELMOR_TEST_PSQL is set. SQL Server falls
// through to a fixed reason, so KELMOR_FETCH_BACKEND would skip its rows.
QString backendUnavailable(Backend backend)
{
    switch (backend) {
    case Backend::Sqlite:
        return QString();
    case Backend::Psql:
        return psqlTestSettings().trimmed().isEmpty() ? QStringLiteral("no PostgreSQL test server (KELMOR_TEST_PSQL)")
                                                      : QString();
    case Backend::Mssql:
        break;
    }
    return QStringLiteral("SQL Server cannot run here");
}

} // namespace TestSupport
