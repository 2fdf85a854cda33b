/*
 * Keeps the one goods picker that the goods subsystem registers and looks goods up in t_goods by
 * trimmed code, giving the six selected columns as a map.
 */
#include "GoodsPicking.h"

#include "platform/Database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace GoodsPicking {
namespace {
// The picker lives in a function-local static, so it is an empty std::function until setPicker()
// runs.
Picker &current()
{
    static Picker p;
    return p;
}
} // namespace

void setPicker(Picker picker) { current() = std::move(picker); }

const Picker &picker() { return current(); }

std::optional<QVariantMap> byCode(const QString &code, QString *error)
{
    // A blank or all-space code never reaches the database; it gives nullopt with *error left as
    // it was.
    if (code.trimmed().isEmpty())
        return std::nullopt;
    QSqlQuery q(Database::connection());
    if (!Sql::exec(q, QStringLiteral("select F_code, F_name, F_type, F_spec, F_unit, F_price from t_goods where F_code = :code"),
                   {{QStringLiteral("code"), code.trimmed()}})) {
        if (error)
            *error = Sql::errorText(q.lastError());
        return std::nullopt;
    }
    // No matching row also gives nullopt without touching *error.
    if (!q.next())
        return std::nullopt;
    QVariantMap row;
    const QSqlRecord r = q.record();
    for (const char *f : {"F_code", "F_name", "F_type", "F_spec", "F_unit", "F_price"})
        row.insert(QString::fromLatin1(f), r.value(QString::fromLatin1(f)));
    return row;
}
} // namespace GoodsPicking
