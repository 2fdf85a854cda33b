#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Goods codes (t_goods.F_code): six digits counted on from the highest, and
// one goods item to a code. A unique index keeps them so (goods without a code
// are left out of it); it compares codes as the goods statements do, without
// regard to case. The schema scripts make it; a database made before it gets
// it at start-up, once its duplicate codes are sorted out.
namespace GoodsCodes {
constexpr int kWidth = 6;

// The next code after the highest one ("000001" first). Empty with *error
// when the digits are used up ("999999" never wraps round to "000000") or the
// database failed.
QString next(const QSqlDatabase &db, QString *error = nullptr);

QString indexName();
// Whether the database has the unique index. False and *error when it could
// not be told.
bool hasIndex(const QSqlDatabase &db, bool *has, QString *error = nullptr);

// A goods item given a fresh code because another one had its code.
struct Renumbered
{
    qint64 id = 0;
    QString from;
    QString to;
    qint64 keptBy = 0; // the item that kept the code
};

// What ensureIndex() did.
struct Upgrade
{
    bool indexMade = false;       // made now
    QList<Renumbered> renumbered; // committed, in the order they were given
    // Codes still held by several goods items: sales lines, customer products
    // or quotations use them and do not tell which of the items they mean,
    // or no fresh code could be given (numberingError says why).
    QStringList unresolved;
    QString numberingError;
    // The database failed or was busy: nothing was changed.
    QString error;
};

// Run when the program opens a database without the index: inside one
// transaction holding the goods table (and the tables that refer to goods by
// code), each code held by several goods items stays with one of them and the
// others get the next free codes; then the index is made. The item that keeps
// a code is the one the referring records name (by goods name) when they all
// name one item of the duplicates alone, and the oldest one when no record
// refers to the code; otherwise the duplicates are left as they are, listed
// in `unresolved`, and the index is not made. Does nothing when the index is
// there.
Upgrade ensureIndex(const QSqlDatabase &db);

// What the operator is told about codes left duplicated; empty when there
// are none.
QString operatorMessage(const Upgrade &upgrade);
} // namespace GoodsCodes
