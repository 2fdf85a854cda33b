/*
 * Buffers rows of cells as a flat array of values plus one byte buffer of texts, then writes them
 * as multi-row inserts. add() and addValues() pass each cell to hold(), and rowDone() calls
 * write() once a full statement's worth is held. flush() writes what remains. The destructor only
 * releases the SQLite statement, so held rows not flushed are never written. write() picks the
 * SQLite C API when the Qt driver exposes its handle, one JSON parameter on PostgreSQL, and Qt's
 * prepared queries otherwise. Full-size statements are prepared once and reused. DeferredIndexes
 * reads index definitions, drops the indexes and later runs the saved definitions again.
 */
#include "BatchInserter.h"

#include "platform/Database.h"

#include <QSqlDriver>
#include <QSqlError>

#include <sqlite3.h>

namespace {
// Within what every backend accepts in one statement: SQLite's default of 999
// variables, SQL Server's 2100 parameters and 1000 rows of VALUES.
constexpr int kMaxParams = 999;
// Together with kMaxParams this gives the rows per statement as qBound(1, 999 / columns, 200).
// With 3 columns, 333 is capped to 200. With 10 columns the result is 99. With 1200 columns, 0 is
// raised to 1.
constexpr int kMaxRows = 200;
// PostgreSQL gets its rows as one JSON value per statement (a few MB)
constexpr int kPsqlRows = 2000;

// Qt's SQLite driver returns its connection as a QVariant holding a sqlite3*. Any other driver or
// type name yields nullptr, which sends write() to the PostgreSQL or generic path.
sqlite3 *sqliteHandle(const QSqlDatabase &db)
{
    const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    // constData() points at the stored pointer, so it is dereferenced once to get the sqlite3*.
    return *static_cast<sqlite3 *const *>(h.constData());
}

// NULL becomes a null QString variant, so the bound value still carries a type. The Text case
// leaves the switch and is converted from UTF-8 below it.
QVariant toVariant(Cell::Kind kind, qint64 integer, double real, QByteArrayView text)
{
    switch (kind) {
    case Cell::Null:
        return QVariant(QMetaType::fromType<QString>());
    case Cell::Integer:
        return QVariant(integer);
    case Cell::Real:
        return QVariant(real);
    case Cell::Text:
        break;
    }
    return QVariant(QString::fromUtf8(text));
}
} // namespace

namespace {
QStringList columnNames(std::initializer_list<const char *> columns)
{
    QStringList out;
    for (const char *c : columns)
        out.append(QString::fromLatin1(c));
    return out;
}
} // namespace

// Converts the column names from Latin-1 and delegates to the QStringList constructor.
BatchInserter::BatchInserter(const QSqlDatabase &db, const QString &table, std::initializer_list<const char *> columns)
    : BatchInserter(db, table, columnNames(columns))
{
}

BatchInserter::BatchInserter(const QSqlDatabase &db, const QString &table, const QStringList &columns)
    : m_db(db), m_table(table), m_columns(columns)
{
    // Uses at least 1 so that the division below never divides by zero when no columns are given.
    const int n = qMax(1, int(columns.size()));
    m_psql = Database::dialectOf(db).backend() == Backend::Psql;
    m_rowsPerStatement = m_psql ? kPsqlRows : qBound(1, kMaxParams / n, kMaxRows);
    // Non-null only on Qt's SQLite driver; writeSqlite() uses it.
    m_sqlite = sqliteHandle(db);
    // the keys of the JSON rows: the column names as PostgreSQL keeps them
    if (m_psql)
        for (const QString &c : columns)
            m_jsonKeys.append('"' + c.toLower().toUtf8() + "\":");
    // Reserves one full statement of values, so that filling a batch does not reallocate.
    m_values.reserve(size_t(m_rowsPerStatement) * size_t(columns.size()));
}

BatchInserter::~BatchInserter()
{
    if (m_sqliteFull)
        sqlite3_finalize(m_sqliteFull);
}

// With columns a,b and 3 rows this yields "insert into t (a,b) values (?,?),(?,?),(?,?)".
QString BatchInserter::statement(int rows) const
{
    QString marks = QStringLiteral("(");
    for (int i = 0; i < m_columns.size(); ++i)
        marks += i ? QStringLiteral(",?") : QStringLiteral("?");
    marks += QLatin1Char(')');
    QStringList all;
    all.reserve(rows);
    for (int r = 0; r < rows; ++r)
        all.append(marks);
    return QStringLiteral("insert into %1 (%2) values %3")
        .arg(m_table, m_columns.join(QLatin1Char(',')), all.join(QLatin1Char(',')));
}

// Sets only the union member that matches the kind. A text is copied into m_text and remembered by
// offset, not by pointer, because m_text may reallocate as it grows. The copy also frees the
// Cell's view from having to outlive this call.
void BatchInserter::hold(const Cell &cell)
{
    Value v;
    v.kind = cell.kind();
    v.size = 0;
    switch (cell.kind()) {
    case Cell::Null:
        v.integer = 0;
        break;
    case Cell::Integer:
        v.integer = cell.integer();
        break;
    case Cell::Real:
        v.real = cell.real();
        break;
    case Cell::Text:
        v.offset = m_text.size();
        v.size = cell.text().size();
        m_text.append(cell.text());
        break;
    }
    m_values.push_back(v);
}

// Each add() appends exactly one row, so the count reaches exactly rowsPerStatement times the
// columns before it is written. It returns write()'s result, or true while the batch is still
// filling.
bool BatchInserter::rowDone()
{
    if (qsizetype(m_values.size()) >= qsizetype(m_rowsPerStatement) * m_columns.size())
        return write(m_rowsPerStatement);
    return true;
}

// A row of the wrong length sets m_error and holds none of its values.
bool BatchInserter::add(std::initializer_list<Cell> row)
{
    if (qsizetype(row.size()) != m_columns.size()) {
        m_error = QStringLiteral("%1: %2 values for %3 columns").arg(m_table).arg(row.size()).arg(m_columns.size());
        return false;
    }
    for (const Cell &c : row)
        hold(c);
    return rowDone();
}

// Int, LongLong and Bool are held as integers, so true becomes 1, and Double as a real. Anything
// else goes through toString(). A null variant or null string becomes NULL, while an empty
// non-null string stays ''. The temporary UTF-8 array only has to last through hold(), which
// copies it.
bool BatchInserter::addValues(const QVariantList &row)
{
    if (row.size() != m_columns.size()) {
        m_error = QStringLiteral("%1: %2 values for %3 columns").arg(m_table).arg(row.size()).arg(m_columns.size());
        return false;
    }
    for (const QVariant &v : row) {
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Bool:
            hold(Cell(int(v.toLongLong())));
            break;
        case QMetaType::Double:
            hold(Cell(v.toDouble()));
            break;
        default: {
            const QString text = v.toString();
            hold(v.isNull() || text.isNull() ? Cell() : Cell(text.toUtf8()));
        }
        }
    }
    return rowDone();
}

// Divides the held values by the column count to get whole rows. With nothing held, write(0) just
// returns true.
bool BatchInserter::flush()
{
    const int rows = int(m_values.size() / qMax(qsizetype(1), m_columns.size()));
    return write(rows);
}

// On failure the held rows and m_written stay unchanged and m_error holds the reason. Only success
// clears both buffers.
bool BatchInserter::write(int rows)
{
    if (rows == 0)
        return true;
    if (!(m_sqlite ? writeSqlite(rows) : m_psql ? writePsql(rows) : writeQt(rows)))
        return false;
    m_written += rows;
    m_values.clear();
    m_text.clear();
    return true;
}

// A full-size statement is prepared once with SQLITE_PREPARE_PERSISTENT and kept in m_sqliteFull
// until the destructor. A partial batch, which happens only on flush(), is prepared and finalized
// within this call.
bool BatchInserter::writeSqlite(int rows)
{
    auto fail = [&] {
        m_error = QStringLiteral("%1: %2").arg(m_table, QString::fromUtf8(sqlite3_errmsg(m_sqlite)));
        return false;
    };
    sqlite3_stmt *st = nullptr;
    sqlite3_stmt *partial = nullptr;
    if (rows == m_rowsPerStatement) {
        if (!m_sqliteFull
            && sqlite3_prepare_v3(m_sqlite, statement(rows).toUtf8().constData(), -1, SQLITE_PREPARE_PERSISTENT, &m_sqliteFull,
                                  nullptr)
                   != SQLITE_OK)
            return fail();
        st = m_sqliteFull;
    } else {
        if (sqlite3_prepare_v2(m_sqlite, statement(rows).toUtf8().constData(), -1, &partial, nullptr) != SQLITE_OK)
            return fail();
        st = partial;
    }
    // the texts stay put in m_text until the statement has run
    const char *text = m_text.constData();
    // SQLite parameters are numbered from 1; writeQt numbers them from 0.
    int i = 1;
    for (const Value &v : m_values) {
        switch (v.kind) {
        case Cell::Null:
            sqlite3_bind_null(st, i);
            break;
        case Cell::Integer:
            sqlite3_bind_int64(st, i, v.integer);
            break;
        case Cell::Real:
            sqlite3_bind_double(st, i, v.real);
            break;
        case Cell::Text:
            sqlite3_bind_text(st, i, text + v.offset, int(v.size), SQLITE_STATIC);
            break;
        }
        ++i;
    }
    // One step runs the whole multi-row insert, and SQLITE_DONE is the only success. fail()
    // records the message and returns false. The reset also runs after a failure, so the cached
    // statement can be bound again.
    const int rc = sqlite3_step(st);
    const bool ok = rc == SQLITE_DONE || fail();
    sqlite3_reset(st);
    if (partial)
        sqlite3_finalize(partial);
    return ok;
}

// Caches the full-size query in m_full as writeSqlite does. If preparing it fails, m_full is
// reset, so the next full batch tries to prepare it again.
bool BatchInserter::writeQt(int rows)
{
    QSqlQuery partial(m_db);
    QSqlQuery *q = &partial;
    if (rows == m_rowsPerStatement) {
        if (!m_full) {
            m_full = std::make_unique<QSqlQuery>(m_db);
            if (!m_full->prepare(statement(rows))) {
                m_error = m_full->lastError().text();
                m_full.reset();
                return false;
            }
        }
        q = m_full.get();
    } else if (!partial.prepare(statement(rows))) {
        m_error = partial.lastError().text();
        return false;
    }
    int i = 0;
    for (const Value &v : m_values) {
        // Passes only the union member that the kind set, with zeros or an empty view for the
        // others.
        q->bindValue(i++,
                     toVariant(v.kind, v.kind == Cell::Integer ? v.integer : 0, v.kind == Cell::Real ? v.real : 0,
                               v.kind == Cell::Text ? QByteArrayView(m_text.constData() + v.offset, v.size) : QByteArrayView()));
    }
    if (!q->exec()) {
        m_error = QStringLiteral("%1: %2").arg(m_table, q->lastError().text());
        return false;
    }
    return true;
}

// One parameter whatever the number of rows: a JSON array of objects that
// PostgreSQL turns into rows of the table, each value read by the column's
// own type as if typed in. Much less for the server to parse and plan than
// thousands of parameters.
bool BatchInserter::writePsql(int rows)
{
    // The statement does not depend on the row count, so one prepared query serves full and
    // partial batches. null::table supplies the row type that each JSON object is read into.
    if (!m_full) {
        const QString cols = m_columns.join(QLatin1Char(','));
        m_full = std::make_unique<QSqlQuery>(m_db);
        if (!m_full->prepare(
                QStringLiteral("insert into %1 (%2) select %2 from json_populate_recordset(null::%1, cast(? as json))")
                    .arg(m_table, cols))) {
            m_error = QStringLiteral("%1: %2").arg(m_table, m_full->lastError().text());
            m_full.reset();
            return false;
        }
    }
    const int columns = int(m_columns.size());
    QByteArray json;
    // Estimates the text bytes plus about 24 bytes per value for its key and digits.
    json.reserve(m_text.size() + qsizetype(m_values.size()) * 24 + 2);
    json += '[';
    for (int r = 0; r < rows; ++r) {
        json += r ? ",{" : "{";
        for (int c = 0; c < columns; ++c) {
            // Values are stored row by row, so the value for row r and column c is at r*columns+c.
            const Value &v = m_values[size_t(r) * size_t(columns) + size_t(c)];
            if (c)
                json += ',';
            json += m_jsonKeys.at(c);
            switch (v.kind) {
            case Cell::Null:
                json += "null";
                break;
            case Cell::Integer:
                json += QByteArray::number(v.integer);
                break;
            case Cell::Real:
                // the shortest text that reads back as the same double
                if (qIsFinite(v.real))
                    json += QByteArray::number(v.real, 'g', QLocale::FloatingPointShortest);
                else
                    json += qIsNaN(v.real) ? "\"NaN\"" : v.real > 0 ? "\"Infinity\"" : "\"-Infinity\"";
                break;
            case Cell::Text: {
                json += '"';
                const char *p = m_text.constData() + v.offset;
                for (qsizetype i = 0; i < v.size; ++i) {
                    const char ch = p[i];
                    if (ch == '"' || ch == '\\') {
                        json += '\\';
                        json += ch;
                    } else if (uchar(ch) < 0x20) {
                        static const char hex[] = "0123456789abcdef";
                        json += "\\u00";
                        json += hex[uchar(ch) >> 4];
                        json += hex[uchar(ch) & 15];
                    } else {
                        json += ch;
                    }
                }
                json += '"';
                break;
            }
            }
        }
        json += '}';
    }
    json += ']';
    m_full->bindValue(0, QString::fromUtf8(json));
    if (!m_full->exec()) {
        m_error = QStringLiteral("%1: %2").arg(m_table, m_full->lastError().text());
        return false;
    }
    return true;
}

DeferredIndexes::DeferredIndexes(const QSqlDatabase &db, const QStringList &tables) : m_db(db), m_tables(tables) {}

QStringList DeferredIndexes::names() const
{
    QStringList out;
    for (const auto &ix : m_dropped)
        out.append(ix.first);
    return out;
}

// Clears the previous list first. SQL Server returns success with nothing dropped, so rebuild()
// then has nothing to run.
bool DeferredIndexes::drop(QString *error)
{
    m_dropped.clear();
    QString sql;
    QStringList tables;
    switch (Database::dialectOf(m_db).backend()) {
    case Backend::Sqlite:
        // indexes SQLite makes for UNIQUE and PRIMARY KEY have no text
        sql = QStringLiteral("select name, sql from sqlite_master where type = 'index' and sql is not null "
                             "and lower(tbl_name) in (%1) order by name");
        break;
    case Backend::Psql:
        // those that belong to constraints go with them
        sql = QStringLiteral("select indexname, indexdef from pg_indexes where schemaname = current_schema() "
                             "and lower(tablename) in (%1) and indexname not in "
                             "(select conname from pg_constraint where connamespace = current_schema()::regnamespace) "
                             "order by indexname");
        break;
    case Backend::Mssql:
        return true;
    }
    // Table names are lowered and quoted for the IN list, and the queries compare against
    // lower(...), so matching ignores case.
    for (const QString &t : m_tables)
        tables.append(SqlDialect::quote(t.toLower()));
    QSqlQuery q(m_db);
    if (!q.exec(sql.arg(tables.join(QLatin1Char(','))))) {
        *error = Sql::errorText(q.lastError());
        return false;
    }
    // All names and definitions are read before any drop, because the same query object then runs
    // the DROP statements and would lose the result set.
    while (q.next())
        m_dropped.append({q.value(0).toString(), q.value(1).toString()});
    for (const auto &ix : std::as_const(m_dropped)) {
        QString name = ix.first;
        // Doubles any quote inside the name, so the name stays one quoted identifier.
        name.replace(QLatin1Char('"'), QLatin1String("\"\""));
        if (!q.exec(QStringLiteral("DROP INDEX \"%1\"").arg(name))) {
            *error = Sql::errorText(q.lastError());
            return false;
        }
    }
    return true;
}

// Runs the saved definitions in order. With 3 indexes, progress sees (0,3), (1,3), (2,3) and then
// (3,3). The list is cleared only after every definition has run and progress has not stopped.
bool DeferredIndexes::rebuild(QString *error, const std::function<bool(int, int)> &progress)
{
    QSqlQuery q(m_db);
    const int total = int(m_dropped.size());
    for (int i = 0; i < total; ++i) {
        if (progress && !progress(i, total))
            return false;
        if (!q.exec(m_dropped.at(i).second)) {
            *error = QStringLiteral("%1: %2").arg(m_dropped.at(i).first, Sql::errorText(q.lastError()));
            return false;
        }
    }
    if (progress && !progress(total, total))
        return false;
    m_dropped.clear();
    return true;
}
