#pragma once

#include <QFuture>
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>
#include <QVector>

// Reads the first column (a key) of every row of a statement. A long list
// (a million customers) is read in the background, on a connection and a
// thread of its own, so that the window shows its first rows at once and
// stays responsive while the rest of the keys come in.
namespace KeyReader {
struct Result
{
    bool ok = false;
    // superseded by a later read for the same owner before it began
    bool cancelled = false;
    QVector<qint64> keys;
    QString error;
};

// Reads here and now on the given connection. SQLite rows are stepped
// without the driver's copy of each row.
Result read(const QSqlDatabase &db, const QString &sql, const QVariantMap &params);

// Whether another connection sees what this one sees: a database file or a
// server, and no transaction of this connection in progress.
bool canReadInBackground(const QSqlDatabase &db);

// Starts reading in the background. A read of the same owner that has not
// begun yet is given up (its result says cancelled).
QFuture<Result> start(const void *owner, const QSqlDatabase &db, const QString &sql, const QVariantMap &params);
} // namespace KeyReader
