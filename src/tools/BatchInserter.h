#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// One value of a row for BatchInserter: NULL, a whole number, a real or a
// UTF-8 text. The text is not copied here: it must live until add() returns.
class Cell
{
public:
    enum Kind : quint8 { Null, Integer, Real, Text };

    Cell() = default;
    Cell(int v) : m_kind(Integer), m_integer(v) {}
    Cell(double v) : m_kind(Real), m_real(v) {}
    Cell(QByteArrayView utf8) : m_kind(Text), m_text(utf8) {}
    // a null array is NULL, an empty one ''
    Cell(const QByteArray &utf8) : m_kind(utf8.isNull() ? Null : Text), m_text(utf8) {}
    Cell(const char *utf8) : m_kind(Text), m_text(utf8) {}

    Kind kind() const { return m_kind; }
    qint64 integer() const { return m_integer; }
    double real() const { return m_real; }
    QByteArrayView text() const { return m_text; }

private:
    Kind m_kind = Null;
    qint64 m_integer = 0;
    double m_real = 0;
    QByteArrayView m_text;
};

// Inserts many rows into one table quickly: several rows per statement, each
// statement prepared once and run again with new bound values. Values are
// always bound: on SQLite through its own interface, which takes the UTF-8
// text as it is; on PostgreSQL as one JSON array of the rows. Runs inside the
// caller's transaction.
class BatchInserter
{
public:
    BatchInserter(const QSqlDatabase &db, const QString &table, const QStringList &columns);
    BatchInserter(const QSqlDatabase &db, const QString &table, std::initializer_list<const char *> columns);
    ~BatchInserter();
    BatchInserter(const BatchInserter &) = delete;
    BatchInserter &operator=(const BatchInserter &) = delete;

    // Adds a row (values in column order); writes a full batch when one is ready.
    bool add(std::initializer_list<Cell> row);
    // The same for values as Qt gives them (text, numbers, null text).
    bool addValues(const QVariantList &row);
    // Writes the rows still held.
    bool flush();

    QString error() const { return m_error; }
    qint64 rowsWritten() const { return m_written; }
    int rowsPerStatement() const { return m_rowsPerStatement; }

private:
    struct Value
    {
        Cell::Kind kind;
        union
        {
            qint64 integer;
            double real;
            qsizetype offset; // into m_text
        };
        qsizetype size;
    };

    void hold(const Cell &cell);
    bool rowDone();
    QString statement(int rows) const;
    bool write(int rows);
    bool writeSqlite(int rows);
    bool writePsql(int rows);
    bool writeQt(int rows);

    QSqlDatabase m_db;
    QString m_table;
    QStringList m_columns;
    int m_rowsPerStatement = 1;
    // the rows not yet written: their values, and the bytes of their texts
    std::vector<Value> m_values;
    QByteArray m_text;
    bool m_psql = false;
    QByteArrayList m_jsonKeys;
    sqlite3 *m_sqlite = nullptr;
    sqlite3_stmt *m_sqliteFull = nullptr;
    std::unique_ptr<QSqlQuery> m_full;
    QString m_error;
    qint64 m_written = 0;
};

// Secondary indexes of some tables, dropped before a bulk load and made again
// after it: building an index once from all rows is much faster than keeping
// it up to date row by row. The definitions are read from the database, so
// whatever the schema script says is what comes back. Use it inside the
// load's transaction; SQL Server keeps its indexes (no definitions to read
// back as text).
class DeferredIndexes
{
public:
    DeferredIndexes(const QSqlDatabase &db, const QStringList &tables);

    bool drop(QString *error);
    // `progress` is told before the first index and after each one; answering
    // false stops (false, *error left empty)
    bool rebuild(QString *error, const std::function<bool(int done, int total)> &progress = {});
    // the names of the dropped indexes, for the tests
    QStringList names() const;

private:
    QSqlDatabase m_db;
    QStringList m_tables;
    QList<QPair<QString, QString>> m_dropped; // name, definition
};
