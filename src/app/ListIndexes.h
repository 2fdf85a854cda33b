#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The indexes a title click of the customer list sorts by: one on every
// column the list can show (all but the key, the number and the memo), so the
// database reads the first screen of a sorted list from an index. The schema
// scripts make them; an older database gets them when the program opens it.
namespace ListIndexes {
// The statements that would add what the database lacks; empty when all is
// there (and on SQL Server, whose schema script has them).
QStringList missing(const QSqlDatabase &db, QString *error = nullptr);
// Runs them. False and *error when one fails; the list then sorts slower.
bool ensure(const QSqlDatabase &db, QString *error = nullptr);
} // namespace ListIndexes
