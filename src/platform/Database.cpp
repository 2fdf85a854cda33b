/*
 * Opens named Qt SQL connections to SQLite, PostgreSQL or SQL Server from a DbSettings, and keeps
 * one SqlDialect per connection name for the SQL that differs between backends. Database::open
 * checks the settings, openRaw registers the driver, sets its options, runs the dialect's session
 * setup and stores the dialect, and close undoes both. Sql::exec turns ":name" statements into
 * positional binds through positional and prepare, and reports each statement to the observer. The
 * other helpers split scripts, classify error texts, compare stored values and write rows.
 * Transaction begins through the connection's dialect and keeps a count of transactions still
 * open.
 */
#include "Database.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTime>

#include <map>
#include <memory>

namespace {
// The name used whenever a caller passes an empty connection name; setDefaultConnectionName
// changes it for every later call that resolves a name.
QString g_defaultName = QStringLiteral("ADOcnn");
// Filled by openRaw only after the connection opened, erased by close; dialect() falls back to a
// SQLite dialect for a name not held here.
std::map<QString, std::unique_ptr<SqlDialect>> g_dialects;

QString resolveName(const QString &name) { return name.isEmpty() ? g_defaultName : name; }

QString lastErrorText(const QSqlError &e) { return Sql::errorText(e); }

// Doubles each closing brace so that a value holding "}" cannot end its ODBC field early, e.g.
// "a}b" becomes "{a}}b}".
QString odbcBrace(const QString &v)
{
    QString s = v;
    s.replace(QLatin1Char('}'), QLatin1String("}}"));
    return QLatin1Char('{') + s + QLatin1Char('}');
}
} // namespace

// Adds ".db" when the name has no suffix and resolves it against baseDir unless it is absolute,
// e.g. "shop" with baseDir "/data" gives "/data/shop.db".
QString DbSettings::sqliteFile() const
{
    QString name = database.trimmed();
    if (QFileInfo(name).suffix().isEmpty())
        name += QLatin1String(".db");
    if (QDir::isAbsolutePath(name) || baseDir.isEmpty())
        return name;
    return QDir(baseDir).filePath(name);
}

// Empty, "(local)" and "." all mean localhost. A port after the last colon (skipped when the text
// holds "]") or after the last comma is cut off, so "db1,1433" and "db1:5432" both give "db1".
QString DbSettings::host() const
{
    QString h = server.trimmed();
    if (h.isEmpty() || h.compare(QLatin1String("(local)"), Qt::CaseInsensitive) == 0 || h == QLatin1String("."))
        return QStringLiteral("localhost");
    const int colon = h.lastIndexOf(QLatin1Char(':'));
    if (colon > 0 && !h.contains(QLatin1Char(']')))
        h = h.left(colon);
    const int comma = h.lastIndexOf(QLatin1Char(','));
    if (comma > 0)
        h = h.left(comma);
    return h;
}

// Reads the number after the last colon, or after the last comma when there is no colon:
// "db1,1433" gives 1433, while "db1" or a non-numeric or non-positive tail gives def.
int DbSettings::port(int def) const
{
    const QString h = server.trimmed();
    int sep = h.lastIndexOf(QLatin1Char(':'));
    if (sep < 0)
        sep = h.lastIndexOf(QLatin1Char(','));
    if (sep < 0)
        return def;
    bool ok = false;
    const int p = h.mid(sep + 1).toInt(&ok);
    return ok && p > 0 ? p : def;
}

// The driver library is used by its path when it exists at one of the listed paths; otherwise the
// driver is named "FreeTDS". The port defaults to 1433.
QString DbSettings::odbcConnectionString() const
{
    QString driverSpec = QStringLiteral("FreeTDS");
    for (const char *candidate :
         {"/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so", "/usr/lib/aarch64-linux-gnu/odbc/libtdsodbc.so"}) {
        if (QFileInfo::exists(QString::fromLatin1(candidate))) {
            driverSpec = QString::fromLatin1(candidate);
            break;
        }
    }
    // Every value is braced so that a semicolon or equals sign in a password or name cannot split
    // the connection string.
    return QStringLiteral("DRIVER=%1;SERVER=%2;PORT=%3;DATABASE=%4;UID=%5;PWD=%6;TDS_Version=7.4;ClientCharset=UTF-8;")
        .arg(odbcBrace(driverSpec), odbcBrace(host()), QString::number(port(1433)), odbcBrace(database.trimmed()),
             odbcBrace(login), odbcBrace(password));
}

namespace Database {
QString defaultConnectionName() { return g_defaultName; }
void setDefaultConnectionName(const QString &name) { g_defaultName = name; }

// Passing false returns the registered handle without opening a connection that is closed.
QSqlDatabase connection(const QString &name) { return QSqlDatabase::database(resolveName(name), false); }

// Closes any connection of the same name first, so opening again replaces both the driver and the
// dialect. The dialect is stored only once the open succeeded.
bool openRaw(const QString &name, const DbSettings &s, QString *error)
{
    const QString conn = resolveName(name);
    close(conn);
    auto dialect = SqlDialect::create(s.backend());
    QSqlDatabase db = QSqlDatabase::addDatabase(dialect->driverName(), conn);
    if (!db.isValid()) {
        if (error)
            *error = QStringLiteral("数据库驱动 %1 不可用").arg(dialect->driverName());
        return false;
    }
    // At least one second for PostgreSQL and SQL Server. The SQLite busy timeout is given in
    // milliseconds as twice the seconds, e.g. 5 seconds gives 10000.
    const QString timeout = QString::number(qMax(1, s.timeoutSeconds));
    switch (s.backend()) {
    case Backend::Sqlite:
        db.setDatabaseName(s.sqliteFile());
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(s.timeoutSeconds * 2000));
        break;
    case Backend::Psql:
        db.setHostName(s.host());
        db.setPort(s.port(5432));
        db.setDatabaseName(s.database.trimmed());
        db.setUserName(s.login);
        db.setPassword(s.password);
        db.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(timeout));
        break;
    case Backend::Mssql:
        db.setDatabaseName(s.odbcConnectionString());
        db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1;SQL_ATTR_CONNECTION_TIMEOUT=%1").arg(timeout));
        break;
    }
    // Numeric columns come back as double rather than as exact decimal text.
    db.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    if (!db.open()) {
        if (error)
            *error = lastErrorText(db.lastError());
        return false;
    }
    // A failing setup statement is only logged; the connection still counts as open.
    for (const QString &statement : dialect->sessionSetup(s.lockWaitMs())) {
        QSqlQuery q(db);
        if (!q.exec(statement))
            qWarning("session setup '%s' failed: %s", qPrintable(statement), qPrintable(lastErrorText(q.lastError())));
    }
    g_dialects[conn] = std::move(dialect);
    return true;
}

// Refuses an empty database name and a SQLite file that does not exist, so a missing file is not
// created as an empty database on open. It then probes the SysInfo table to confirm the program's
// tables are there.
bool open(const QString &name, const DbSettings &s, QString *error)
{
    if (s.database.trimmed().isEmpty()) {
        if (error)
            *error = QStringLiteral("没有指定数据库");
        return false;
    }
    if (s.backend() == Backend::Sqlite && !QFileInfo(s.sqliteFile()).isFile()) {
        if (error)
            *error = QStringLiteral("数据库文件不存在：%1").arg(s.sqliteFile());
        return false;
    }
    if (!openRaw(name, s, error))
        return false;
    QSqlQuery q(connection(name));
    if (!q.exec(QStringLiteral("select count(*) from SysInfo"))) {
        // a file another program holds locked has its tables all the same
        const QString why = lastErrorText(q.lastError());
        if (error)
            *error = Sql::isBusyError(why) ? QStringLiteral("数据库正忙：%1").arg(why)
                                           : QStringLiteral("数据库中没有本系统的数据表：%1").arg(why);
        // The query is released before close so that no query still uses the connection when it is
        // removed.
        q = QSqlQuery();
        close(name);
        return false;
    }
    return true;
}

// The handle lives in its own scope so that it is destroyed before removeDatabase, which expects
// no handle to the connection to remain. The dialect is erased even when no connection was
// registered.
void close(const QString &name)
{
    const QString conn = resolveName(name);
    if (QSqlDatabase::contains(conn)) {
        {
            QSqlDatabase db = QSqlDatabase::database(conn, false);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(conn);
    }
    g_dialects.erase(conn);
}

// Unknown names get a shared SQLite dialect instead of failing.
const SqlDialect &dialect(const QString &name)
{
    auto it = g_dialects.find(resolveName(name));
    if (it != g_dialects.end())
        return *it->second;
    static const std::unique_ptr<SqlDialect> fallback = SqlDialect::create(Backend::Sqlite);
    return *fallback;
}

const SqlDialect &dialectOf(const QSqlDatabase &db) { return dialect(db.connectionName()); }
} // namespace Database

namespace Sql {
// Replaces each ":name" with "?" and appends the names in order, repeats included. Quoted text and
// "--" comments pass through unchanged. E.g. "a = :Id and b = ':x' or c = :Id" gives "a = ? and b
// = ':x' or c = ?" with names [Id, Id].
QString positional(const QString &sql, QStringList *names)
{
    QString out;
    out.reserve(sql.size());
    const int n = sql.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // copy the literal (or quoted name) through, '' and "" stay inside
            out += c;
            int j = i + 1;
            for (; j < n; ++j) {
                out += sql.at(j);
                if (sql.at(j) == c) {
                    if (j + 1 < n && sql.at(j + 1) == c) {
                        out += sql.at(++j);
                        continue;
                    }
                    break;
                }
            }
            i = j;
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            // The comment runs up to the newline; the newline itself is copied by the next pass of
            // the loop.
            const int eol = sql.indexOf(QLatin1Char('\n'), i);
            const int end = eol < 0 ? n : eol;
            out += sql.mid(i, end - i);
            i = end - 1;
            continue;
        }
        if (c == QLatin1Char(':') && i + 1 < n) {
            const QChar next = sql.at(i + 1);
            const QChar prev = i > 0 ? sql.at(i - 1) : QChar();
            // A name must start with a letter or underscore, so ":1" stays as it is. In "x::int"
            // the first colon is followed by a colon and the second follows one, so neither
            // becomes a parameter.
            if ((next.isLetter() || next == QLatin1Char('_')) && prev != QLatin1Char(':')) {
                int j = i + 1;
                while (j < n && (sql.at(j).isLetterOrNumber() || sql.at(j) == QLatin1Char('_')))
                    ++j;
                names->append(sql.mid(i + 1, j - i - 1));
                out += QLatin1Char('?');
                i = j - 1;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// Control characters other than tab and line breaks never reach the
// database: a NUL matches everything on one backend and fails on another.
QString withoutControls(const QString &text)
{
    // Scans up to the first control character; text with none is returned as it is, without
    // building a copy.
    qsizetype i = 0;
    const qsizetype n = text.size();
    const auto isControl = [](QChar c) {
        const char16_t u = c.unicode();
        return (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0x7f;
    };
    while (i < n && !isControl(text.at(i)))
        ++i;
    if (i == n)
        return text;
    QString out = text.left(i);
    for (; i < n; ++i)
        if (!isControl(text.at(i)))
            out += text.at(i);
    return out;
}

QString trimmedText(const QString &text) { return withoutControls(text).trimmed(); }

namespace {
// Values as every backend reads them: yes/no as 1/0, dates as text.
QVariant bindable(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QString:
        return withoutControls(v.toString());
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    default:
        return v;
    }
}
} // namespace

// Parameter keys may carry a leading colon and are matched without regard to case, so {":ID": 5}
// binds ":id". Of two keys that differ only in case, the later one in the map's order wins. A
// statement without names is prepared with nothing bound.
bool prepare(QSqlQuery &query, const QString &sql, const QVariantMap &params)
{
    QStringList names;
    const QString text = positional(sql, &names);
    if (!query.prepare(text))
        return false;
    if (names.isEmpty())
        return true;
    QHash<QString, QVariant> lower;
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        const QString key = it.key().startsWith(QLatin1Char(':')) ? it.key().mid(1) : it.key();
        lower.insert(key.toLower(), it.value());
    }
    for (const QString &name : std::as_const(names)) {
        const auto value = lower.constFind(name.toLower());
        // a misspelt name would silently write NULL: refuse the statement
        if (value == lower.constEnd()) {
            qWarning("statement names :%s, which was given no value: %s", qPrintable(name), qPrintable(sql));
            return false;
        }
        query.addBindValue(bindable(value.value()));
    }
    return true;
}

// Parameters are named p0, p1, … in the map's key order, matching the column list. Returns the new
// key from the first column of the returned row when the dialect's statement returns one, else
// from lastInsertId; -1 on failure.
qint64 insertRow(const QSqlDatabase &db, const QString &table, const QVariantMap &values, const QString &keyField, QString *error)
{
    QStringList columns;
    QVariantMap params;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        params.insert(QStringLiteral("p%1").arg(columns.size()), it.value());
        columns.append(it.key());
    }
    bool returnsRow = false;
    const QString sql = Database::dialectOf(db).insertStatement(table, columns, keyField, &returnsRow);
    QSqlQuery q(db);
    if (!exec(q, sql, params)) {
        if (error)
            *error = lastErrorText(q.lastError());
        return -1;
    }
    if (returnsRow)
        return q.next() ? q.value(0).toLongLong() : -1;
    return q.lastInsertId().toLongLong();
}

// The key is bound as RowKey. A count of 0 in rows means that no row had the key, yet the call
// still returns true.
bool updateRow(const QSqlDatabase &db, const QString &table, const QVariantMap &values, const QString &keyField, qint64 key,
               QString *error, int *rows)
{
    QStringList sets;
    QVariantMap params;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const QString p = QStringLiteral("p%1").arg(sets.size());
        sets.append(it.key() + QStringLiteral(" = :") + p);
        params.insert(p, it.value());
    }
    params.insert(QStringLiteral("RowKey"), key);
    QSqlQuery q(db);
    if (!exec(q, QStringLiteral("update %1 set %2 where %3 = :RowKey").arg(table, sets.join(QStringLiteral(", ")), keyField),
              params)) {
        if (error)
            *error = lastErrorText(q.lastError());
        return false;
    }
    if (rows)
        *rows = q.numRowsAffected();
    return true;
}

namespace {
Observer g_observer;
}

void setObserver(Observer observer) { g_observer = std::move(observer); }

// The observer sees every statement run here, whether it failed or not, after it ran.
bool exec(QSqlQuery &query, const QString &sql, const QVariantMap &params)
{
    // A statement with nothing to bind runs as it is: PostgreSQL prepares
    // only queries and data changes, not CREATE and the like.
    QStringList names;
    positional(sql, &names);
    bool ok;
    if (names.isEmpty())
        ok = query.exec(sql);
    else
        ok = prepare(query, sql, params) && query.exec();
    if (g_observer)
        g_observer(query);
    return ok;
}

// A result with no row yields a null value and still returns true.
bool scalar(const QSqlDatabase &db, const QString &sql, const QVariantMap &params, QVariant *value, QString *error)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!exec(q, sql, params)) {
        if (error)
            *error = lastErrorText(q.lastError());
        return false;
    }
    *value = q.next() ? q.value(0) : QVariant();
    return true;
}

bool execOn(const QSqlDatabase &db, const QString &sql, const QVariantMap &params, QString *error)
{
    QSqlQuery q(db);
    if (!exec(q, sql, params)) {
        if (error)
            *error = lastErrorText(q.lastError());
        return false;
    }
    return true;
}

namespace {
// A trigger's body holds statements of its own: its semicolons end the
// trigger only after the closing END.
bool insideTriggerBody(const QString &statement)
{
    static const QRegularExpression trigger(QStringLiteral(R"(^\s*CREATE\s+(TEMP\s+|TEMPORARY\s+)?TRIGGER\b)"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression end(QStringLiteral(R"(\bEND\s*$)"), QRegularExpression::CaseInsensitiveOption);
    return trigger.match(statement).hasMatch() && !end.match(statement).hasMatch();
}
} // namespace

QStringList splitStatements(const QString &script)
{
    QStringList out;
    QString cur;
    const int n = script.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = script.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            cur += c;
            int j = i + 1;
            for (; j < n; ++j) {
                cur += script.at(j);
                if (script.at(j) == c) {
                    if (j + 1 < n && script.at(j + 1) == c) {
                        cur += script.at(++j);
                        continue;
                    }
                    break;
                }
            }
            i = j;
            continue;
        }
        // Unlike positional, comments are dropped here rather than copied into the statement.
        if (c == QLatin1Char('-') && i + 1 < n && script.at(i + 1) == QLatin1Char('-')) {
            const int eol = script.indexOf(QLatin1Char('\n'), i);
            i = (eol < 0 ? n : eol) - 1;
            continue;
        }
        // Empty pieces between semicolons, such as ";;", are skipped, and each statement is
        // trimmed.
        if (c == QLatin1Char(';') && !insideTriggerBody(cur)) {
            if (!cur.trimmed().isEmpty())
                out.append(cur.trimmed());
            cur.clear();
            continue;
        }
        cur += c;
    }
    if (!cur.trimmed().isEmpty())
        out.append(cur.trimmed());
    return out;
}

// The native code is appended in brackets, e.g. "... [1205]"; isBusyError and isUniqueViolation
// look for those bracketed codes.
QString errorText(const QSqlError &e)
{
    QString t = e.text().trimmed();
    if (t.isEmpty())
        t = QStringLiteral("unknown error");
    const QString code = e.nativeErrorCode().trimmed();
    if (!code.isEmpty())
        t += QStringLiteral(" [") + code + QLatin1Char(']');
    return t;
}

bool isBusyError(const QString &error)
{
    // SQLite: busy or locked; PostgreSQL: lock not available, deadlock,
    // statement cancelled by the lock wait; SQL Server: lock request time-out
    // and deadlock victim
    static const char *const markers[] = {
        "database is locked", "database table is locked", "[5]", "[6]", "[55P03]", "[40P01]", "lock timeout", "[1222]", "[1205]"};
    for (const char *m : markers)
        if (error.contains(QLatin1String(m), Qt::CaseInsensitive))
            return true;
    return false;
}

// Any message that contains "unique" or "duplicate", in any case, counts as well as the listed
// codes.
bool isUniqueViolation(const QString &error)
{
    static const char *const markers[] = {"unique", "duplicate", "[23505]", "[2067]", "[1555]", "[2627]", "[2601]"};
    for (const char *m : markers)
        if (error.contains(QLatin1String(m), Qt::CaseInsensitive))
            return true;
    return false;
}

// NULL and empty text count as equal to each other and to nothing else. Numbers agree within a
// relative 1e-9, so 0.1 + 0.2 matches 0.3. Other values are compared as text, with dates as
// "yyyy-MM-dd" and a midnight time dropped.
bool sameStoredValue(const QVariant &a, const QVariant &b)
{
    const auto blank = [](const QVariant &v) {
        return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
    };
    if (blank(a) || blank(b))
        return blank(a) && blank(b);
    const auto numeric = [](const QVariant &v) {
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Bool:
        case QMetaType::Short:
        case QMetaType::UShort:
            return true;
        default:
            return false;
        }
    };
    if (numeric(a) || numeric(b)) {
        bool okA = false, okB = false;
        const double x = a.toDouble(&okA), y = b.toDouble(&okB);
        if (okA && okB)
            return qAbs(x - y) <= 1e-9 * qMax(1.0, qMax(qAbs(x), qAbs(y)));
    }
    const auto text = [](const QVariant &v) {
        switch (v.typeId()) {
        case QMetaType::QDate:
            return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        case QMetaType::QDateTime: {
            const QDateTime dt = v.toDateTime();
            return dt.time() == QTime(0, 0) ? dt.date().toString(QStringLiteral("yyyy-MM-dd"))
                                            : dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        }
        default:
            return v.toString();
        }
    };
    QString x = text(a), y = text(b);
    // a date stored as text reads back as "yyyy-MM-dd" or with a midnight time
    for (QString *t : {&x, &y})
        if (t->size() == 19 && t->endsWith(QLatin1String(" 00:00:00")) && t->at(4) == QLatin1Char('-'))
            t->chop(9);
    return x == y;
}

// An empty map returns Unchanged without touching the database. The update that sets the first
// column to itself writes the row inside the caller's transaction before it is read back, and
// touching no row means Gone. The loaded columns are then reread and compared with
// sameStoredValue.
RowState lockAndCompareRow(const QSqlDatabase &db, const QString &table, const QString &keyField, qint64 key,
                           const QVariantMap &loaded, QString *error)
{
    if (loaded.isEmpty())
        return RowState::Unchanged;
    const QStringList columns = loaded.keys();
    QSqlQuery lock(db);
    if (!exec(lock, QStringLiteral("update %1 set %2 = %2 where %3 = :RowKey").arg(table, columns.first(), keyField),
              {{QStringLiteral("RowKey"), key}})) {
        if (error)
            *error = lastErrorText(lock.lastError());
        return RowState::Failed;
    }
    if (lock.numRowsAffected() == 0)
        return RowState::Gone;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!exec(q, QStringLiteral("select %1 from %2 where %3 = :RowKey").arg(columns.join(QLatin1Char(',')), table, keyField),
              {{QStringLiteral("RowKey"), key}})) {
        if (error)
            *error = lastErrorText(q.lastError());
        return RowState::Failed;
    }
    if (!q.next())
        return RowState::Gone;
    for (int i = 0; i < columns.size(); ++i)
        if (!sameStoredValue(q.value(i), loaded.value(columns.at(i))))
            return RowState::Changed;
    return RowState::Unchanged;
}

// Stops at the first statement that fails; the error text gets up to 200 characters of that
// statement.
bool execBatch(const QSqlDatabase &db, const QStringList &statements, QString *error)
{
    for (const QString &s : statements) {
        QString err;
        if (!execOn(db, s, {}, &err)) {
            if (error)
                *error = err + QStringLiteral("\n") + s.left(200);
            return false;
        }
    }
    return true;
}
} // namespace Sql

// A closed connection leaves the transaction inactive with an error. A begin that fails without
// giving a reason still gets an error text.
Transaction::Transaction(QSqlDatabase db) : m_db(std::move(db))
{
    if (!m_db.isOpen()) {
        m_error = QStringLiteral("数据库连接没有打开");
        return;
    }
    setActive(Database::dialectOf(m_db).beginTransaction(m_db, &m_error));
    if (!m_active && m_error.isEmpty())
        m_error = QStringLiteral("unknown error");
}

// A transaction neither committed nor rolled back is rolled back when it goes out of scope.
Transaction::~Transaction()
{
    if (m_active)
        rollback();
}

// A failed commit is rolled back, so the transaction never stays active after commit returns.
bool Transaction::commit(QString *error)
{
    if (!m_active) {
        if (error)
            *error = QStringLiteral("事务没有开始");
        return false;
    }
    if (!m_db.commit()) {
        if (error)
            *error = lastErrorText(m_db.lastError());
        rollback();
        return false;
    }
    setActive(false);
    return true;
}

void Transaction::rollback()
{
    if (!m_active)
        return;
    m_db.rollback();
    setActive(false);
}

namespace {
int g_openTransactions = 0;
}

int Transaction::openCount() { return g_openTransactions; }

// The count changes only when the state actually changes, so a second rollback or a begin that
// failed does not move it.
void Transaction::setActive(bool active)
{
    if (active != m_active)
        g_openTransactions += active ? 1 : -1;
    m_active = active;
}
