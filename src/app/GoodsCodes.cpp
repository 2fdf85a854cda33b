#include "GoodsCodes.h"

#include "CodeNumbering.h"
#include "platform/Database.h"

#include <QSqlError>
#include <QSqlQuery>

namespace GoodsCodes {
namespace {
const QString kTable = QStringLiteral("t_goods");
// the tables whose records name goods by code (F_GDcode) and copy its name (F_GDname)
const QStringList kReferring = {QStringLiteral("t_XSdetail"), QStringLiteral("t_GooDrec"), QStringLiteral("t_BJrec")};

struct Item
{
    qint64 id = 0;
    QString name;
};

bool fail(QString *error, const QSqlQuery &q)
{
    if (error)
        *error = Sql::errorText(q.lastError());
    return false;
}

bool sameName(const QString &a, const QString &b)
{
    const QString x = a.trimmed();
    return !x.isEmpty() && x.compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// The goods items holding `code`, oldest first.
bool holders(const QSqlDatabase &db, const QString &code, QList<Item> *items, QString *error)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!Sql::exec(q, QStringLiteral("select F_ID, F_name from t_goods where F_code = :code order by F_ID"),
                   {{QStringLiteral("code"), code}}))
        return fail(error, q);
    while (q.next())
        items->append({q.value(0).toLongLong(), q.value(1).isNull() ? QString() : q.value(1).toString()});
    return true;
}

// The goods names the records using `code` carry; *used tells whether any
// record uses it at all.
bool referringNames(const QSqlDatabase &db, const QString &code, QStringList *names, bool *used, QString *error)
{
    QStringList parts;
    for (const QString &t : kReferring)
        parts.append(QStringLiteral("select F_GDname from %1 where F_GDcode = :code").arg(t));
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!Sql::exec(q, parts.join(QStringLiteral(" union ")), {{QStringLiteral("code"), code}}))
        return fail(error, q);
    *used = false;
    while (q.next()) {
        *used = true;
        names->append(q.value(0).isNull() ? QString() : q.value(0).toString());
    }
    return true;
}

// The item that keeps the code: the oldest when nothing uses the code, else
// the one item every using record names; -1 when they cannot be told apart.
int keeper(const QList<Item> &items, const QStringList &names, bool used)
{
    if (!used)
        return 0;
    int keep = -1;
    for (const QString &name : names) {
        int match = -1;
        for (int i = 0; i < items.size(); ++i) {
            if (!sameName(name, items.at(i).name))
                continue;
            if (match >= 0)
                return -1; // two items of one name
            match = i;
        }
        if (match < 0 || (keep >= 0 && keep != match))
            return -1;
        keep = match;
    }
    return keep;
}

QString indexStatement()
{
    // the column's own comparison (NOCASE, citext, the server's collation), as F_code = :code has it
    return QStringLiteral("CREATE UNIQUE INDEX %1 ON t_goods(F_code) WHERE F_code <> ''").arg(indexName());
}
} // namespace

QString next(const QSqlDatabase &db, QString *error)
{
    return CodeNumbering::next(db, QStringLiteral("select max(F_code) from t_goods "), kWidth, {}, error);
}

QString indexName() { return QStringLiteral("ix_goods_code_unique"); }

bool hasIndex(const QSqlDatabase &db, bool *has, QString *error)
{
    QString sql;
    switch (Database::dialectOf(db).backend()) {
    case Backend::Sqlite:
        sql = QStringLiteral("select count(*) from sqlite_master where type = 'index' and name = :name");
        break;
    case Backend::Psql:
        sql = QStringLiteral("select count(*) from pg_indexes where schemaname = current_schema() and indexname = :name");
        break;
    case Backend::Mssql:
        sql = QStringLiteral("select count(*) from sys.indexes where name = :name and object_id = OBJECT_ID('t_goods')");
        break;
    }
    QVariant v;
    if (!Sql::scalar(db, sql, {{QStringLiteral("name"), indexName()}}, &v, error))
        return false;
    *has = v.toInt() > 0;
    return true;
}

Upgrade ensureIndex(const QSqlDatabase &constDb)
{
    QSqlDatabase db = constDb;
    Upgrade out;
    // a failure leaves everything as it was
    const auto failed = [](const QString &why) {
        Upgrade u;
        u.error = why;
        return u;
    };
    QString error;
    bool has = false;
    if (!hasIndex(db, &has, &error))
        return failed(error);
    if (has)
        return out;

    Transaction tr(db);
    if (!tr.isActive())
        return failed(tr.error());
    const SqlDialect &dialect = Database::dialectOf(db);
    // no goods item is added or renumbered, and no record takes up a code,
    // while the codes are sorted out; another workstation starting at the
    // same time finds the index made once it gets the lock
    if (!dialect.lockTableForWrite(db, kTable, &error) || !hasIndex(db, &has, &error))
        return failed(error);
    if (has)
        return out;
    for (const QString &t : kReferring)
        if (!dialect.lockTableForWrite(db, t, &error))
            return failed(error);

    // grouped by the column's own comparison, as the index will compare
    QStringList duplicated;
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral(
                "select F_code from t_goods where F_code <> '' group by F_code having count(*) > 1 order by F_code")))
            return failed(Sql::errorText(q.lastError()));
        while (q.next())
            duplicated.append(q.value(0).toString());
    }

    for (const QString &code : std::as_const(duplicated)) {
        if (!out.numberingError.isEmpty()) {
            out.unresolved.append(code);
            continue;
        }
        QList<Item> items;
        QStringList names;
        bool used = false;
        if (!holders(db, code, &items, &error) || !referringNames(db, code, &names, &used, &error))
            return failed(error);
        const int keep = keeper(items, names, used);
        if (keep < 0 || items.size() < 2) {
            out.unresolved.append(code);
            continue;
        }
        for (int i = 0; i < items.size() && out.numberingError.isEmpty(); ++i) {
            if (i == keep)
                continue;
            const QString fresh = next(db, &out.numberingError);
            if (fresh.isEmpty())
                break;
            if (!Sql::execOn(db, QStringLiteral("update t_goods set F_code = :code where F_ID = :id"),
                             {{QStringLiteral("code"), fresh}, {QStringLiteral("id"), items.at(i).id}}, &error))
                return failed(error);
            out.renumbered.append({items.at(i).id, code, fresh, items.at(keep).id});
        }
        if (!out.numberingError.isEmpty())
            out.unresolved.append(code);
    }
    if (out.unresolved.isEmpty() && !Sql::execOn(db, indexStatement(), {}, &error))
        return failed(error);
    // what was sorted out stays so, even when some codes are left
    if (!tr.commit(&error))
        return failed(error);
    out.indexMade = out.unresolved.isEmpty();
    return out;
}

QString operatorMessage(const Upgrade &upgrade)
{
    if (upgrade.unresolved.isEmpty())
        return QString();
    constexpr int kShown = 10;
    QString list = upgrade.unresolved.mid(0, kShown).join(QStringLiteral("、"));
    if (upgrade.unresolved.size() > kShown)
        list += QStringLiteral(" 等 %1 个编号").arg(upgrade.unresolved.size());
    const QString why =
        upgrade.numberingError.isEmpty()
            ? QStringLiteral("这些编号已被销售明细、客户产品或商品报价使用，无法判断用的是哪一条货品，所以没有自动改编号。")
            : QStringLiteral("无法为重复的货品生成新编号：%1").arg(upgrade.numberingError);
    return QStringLiteral("货品资料中有编号重复的货品：%1。\n\n%2\n"
                          "这些货品暂时不能修改。请核对后删除多余的货品（或请管理员处理），然后重新启动本系统。")
        .arg(list, why);
}
} // namespace GoodsCodes
