#pragma once

#include "platform/Database.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// The substring search index behind the customer search: on SQLite FTS5
// tables with the trigram tokenizer, kept current by triggers; on PostgreSQL
// pg_trgm GIN indexes; nothing on SQL Server. A search keeps its own LIKE and
// takes from here only a condition that narrows the rows to look at, so the
// index never changes what a search finds; where it cannot help (fewer than
// three characters, an index missing or stale) there is no condition at all.
namespace SearchIndex {
enum class Column {
    CustomerName,     // t_client.F_name, found anywhere
    CustomerAddress,  // t_client.F_address, anywhere
    CustomerProducts, // t_client.F_good, anywhere
    ContactName,      // t_linkman.F_name, at the start
    ProductName,      // t_GooDrec.F_GDname, anywhere
};

// "and ..." on the column's own table, to be written beside that table's LIKE
// on `text` (the trimmed text the operator typed); its values are bound as
// :param... into *params. Empty when the index cannot narrow this search.
QString narrowing(Column column, const QString &text, const QString &param, QVariantMap *params,
                  const QSqlDatabase &db = Database::connection());

// The statements of the index on a backend: the ones the schema script holds.
QStringList statements(Backend backend);
// Whether the index is there and kept current (SQLite: tables and triggers;
// PostgreSQL: the indexes; SQL Server has none and is always current).
bool isCurrent(const QSqlDatabase &db);
// Run when the program opens a database: adds what an older database lacks
// and brings a stale index up to date (after a bulk load that did not end).
// Does nothing when all is there. False and *error when it could not; the
// searches then do without it.
bool ensure(const QSqlDatabase &db, QString *error = nullptr);

// Around a bulk load of customers, contacts or customer products: keeping the
// index row by row costs more than building it once. beginBulkLoad stops
// keeping it (SQLite drops the triggers, PostgreSQL the trigram indexes);
// endBulkLoad builds it from the tables and keeps it again. Both run inside
// the caller's transaction, if any. Until endBulkLoad the searches do without
// the index, and a load that never ends is repaired by ensure() at the next
// start.
bool beginBulkLoad(const QSqlDatabase &db, QString *error = nullptr);
bool endBulkLoad(const QSqlDatabase &db, QString *error = nullptr);
} // namespace SearchIndex
