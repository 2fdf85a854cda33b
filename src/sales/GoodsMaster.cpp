/*
 * Provides the goods catalogue's list and picker statements, the usage counts shown before a
 * deletion, and the appending of a picked item to a line data set. GoodsEditor reads the list's
 * current row, validates it in check(), and saves it in write() while holding a write lock on
 * t_goods. A new item whose code is missing or already stored gets the next free code. If the
 * insert still hits the unique index, write() notes the code in m_pending and returns a failure
 * that retry() recognises; retry() copies that code into m_clashed so the next write() picks a
 * code after it. check() clears m_clashed each time it runs.
 */
#include "GoodsMaster.h"

#include "app/CodeNumbering.h"
#include "app/GoodsCodes.h"
#include "platform/Database.h"
#include "platform/DataSet.h"
#include "records/RecordListQuery.h"

#include <QSqlQuery>
#include <cmath>

namespace {
const QString kTable = QStringLiteral("t_goods");

// Trimmed, so a code of only spaces counts as empty.
QString codeOf(const QVariantMap &fields) { return fields.value(QStringLiteral("F_code")).toString().trimmed(); }

// F_ID of another goods item with the code, 0 when none; -1 when the database failed.
qint64 otherWithCode(const QSqlDatabase &db, const QString &code, qint64 self, QString *error)
{
    QVariant v;
    if (!Sql::scalar(db, QStringLiteral("select max(F_ID) from t_goods where F_code = :code and F_ID <> :self"),
                     {{QStringLiteral("code"), code}, {QStringLiteral("self"), self}}, &v, error))
        return -1;
    // max() over no rows gives NULL, which becomes 0. A new item passes 0 as self.
    return v.isNull() ? 0 : v.toLongLong();
}

// A price as a fixed-point value of four decimals.
double fourDecimals(double v) { return std::round(v * 10000.0) / 10000.0; }
} // namespace

namespace Goods {

BoundStatement listStatement(const QString &category, const QString &text)
{
    FilterBuilder b(RecordCatalogue::info(RecordKind::Goods).list->core.sql);
    // The category must prefix F_type. The text may appear anywhere in the code, name or F_memo1,
    // and the rows are ordered by code.
    b.addText(QStringLiteral("F_type"), category, TextMatch::Prefix);
    b.addText({QStringLiteral("F_code"), QStringLiteral("F_name"), QStringLiteral("F_memo1")}, text, TextMatch::Anywhere);
    return b.statement(QStringLiteral("F_code"));
}

BoundStatement pickStatement(const QString &category, const QString &text, const QStringList &excluded)
{
    // codes added in this run, as bound values; an empty code is never
    // noted, so no NULL can turn the whole list empty
    QString base = RecordCatalogue::info(RecordKind::Goods).list->core.sql;
    QVariantMap params;
    QStringList marks;
    for (const QString &code : excluded) {
        if (code.trimmed().isEmpty())
            continue;
        // Marks are numbered by the marks already made, so skipped empty codes leave no gaps:
        // {"A01", "", "B02"} gives ":x0,:x1" bound to A01 and B02.
        const QString p = QStringLiteral("x%1").arg(marks.size());
        marks.append(QLatin1Char(':') + p);
        params.insert(p, code);
    }
    if (!marks.isEmpty())
        base += QStringLiteral("and COALESCE(F_code,'') not in (%1) ").arg(marks.join(QLatin1Char(',')));
    FilterBuilder b(base);
    b.addText(QStringLiteral("F_type"), category, TextMatch::Prefix);
    b.addText({QStringLiteral("F_code"), QStringLiteral("F_name")}, text, TextMatch::Anywhere);
    BoundStatement st = b.statement(QStringLiteral("F_code"));
    // The exclusion values are merged into the builder's parameters after the statement is made.
    st.params.insert(params);
    return st;
}

// Every goods row, with no filter.
BoundStatement allStatement() { return {QStringLiteral("select * from t_goods order by F_code"), {}}; }

QString nextCode(const QSqlDatabase &db, QString *error) { return GoodsCodes::next(db, error); }

bool usage(const QSqlDatabase &db, const QString &code, Usage *usage, QString *error)
{
    *usage = {};
    // a line without a code belongs to no goods item
    if (code.trimmed().isEmpty())
        return true;
    // Each count writes *error on failure. The && chain stops at the first failure and leaves the
    // remaining counts at zero from the reset above.
    const auto count = [&](const char *table, int *out) {
        QVariant v;
        if (!Sql::scalar(db, QStringLiteral("select count(*) from %1 where F_GDcode = :code").arg(QLatin1String(table)),
                         {{QStringLiteral("code"), code.trimmed()}}, &v, error))
            return false;
        *out = v.toInt();
        return true;
    };
    return count("t_XSdetail", &usage->salesLines) && count("t_GooDrec", &usage->customerProducts)
           && count("t_BJrec", &usage->quotations);
}

QString deleteQuestion(const QString &name, const Usage &usage)
{
    QString q = QStringLiteral("真的要删除当前货品资料 \"%1\" 的记录？").arg(name);
    // With no uses, only the plain question is asked.
    if (usage.total() == 0)
        return q;
    QStringList uses;
    // Only the kinds of use with a non-zero count are listed.
    if (usage.salesLines)
        uses.append(QStringLiteral("%1 条销售明细").arg(usage.salesLines));
    if (usage.customerProducts)
        uses.append(QStringLiteral("%1 条客户产品").arg(usage.customerProducts));
    if (usage.quotations)
        uses.append(QStringLiteral("%1 条商品报价").arg(usage.quotations));
    q += QStringLiteral("\n\n该货品仍被 %1 条记录使用（%2），删除后这些记录将找不到对应的货品资料。")
             .arg(usage.total())
             .arg(uses.join(QStringLiteral("、")));
    return q;
}

bool addsLines(int mode) { return mode == SalesRecordLines || mode == SalesBillLines || mode == CustomerProducts; }

bool appendLine(DataSet *lines, int mode, const QVariantMap &goods, QString *error)
{
    // error may be null; the message is then dropped.
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!lines || !addsLines(mode))
        return fail(QStringLiteral("没有可以添加货品的列表"));
    // The goods map's keys are matched without regard to case. A missing key gives a null
    // QVariant.
    const auto g = [&goods](const char *column) {
        for (auto it = goods.cbegin(); it != goods.cend(); ++it)
            if (it.key().compare(QLatin1String(column), Qt::CaseInsensitive) == 0)
                return it.value();
        return QVariant();
    };
    // a line still being typed is kept first
    if (lines->isEditing() && !lines->post())
        lines->cancel();
    // Falls back to a fixed message when the data set gives no error text.
    if (!lines->append())
        return fail(lines->lastError().isEmpty() ? QStringLiteral("列表不能添加新行") : lines->lastError());
    const double price = g("F_price").toDouble();
    // clang-format off
    QList<QPair<const char *, QVariant>> values = {
        {"F_GDcode", g("F_code")}, {"F_GDname", g("F_name")}, {"F_type", g("F_type")},
        {"F_spec", g("F_spec")},   {"F_unit", g("F_unit")},
        {"F_price", mode == SalesRecordLines ? price : fourDecimals(price)},
    };
    // clang-format on
    if (mode != CustomerProducts) {
        // SalesRecordLines keeps the raw price; the other modes round it to four decimals. With a
        // quantity and discount of 1, the total equals that price.
        const double p = mode == SalesRecordLines ? price : fourDecimals(price);
        values += {{"F_rate", 1}, {"F_amount", 1}, {"F_totalPrice", p}};
    }
    for (const auto &[column, value] : values)
        if (lines->hasField(QString::fromLatin1(column)) && !lines->setValue(QString::fromLatin1(column), value)) {
            lines->cancel();
            return fail(QStringLiteral("不能写入 %1").arg(QLatin1String(column)));
        }
    // A failed post also cancels, for the same reason.
    if (!lines->post()) {
        lines->cancel();
        return fail(lines->lastError());
    }
    return true;
}

} // namespace Goods

// ------------------------------------------------------------------ editor

GoodsEditor::GoodsEditor(DataSet *list, QString connection)
    : RecordEditor(RecordCatalogue::info(RecordKind::Goods), std::move(connection)), m_list(list)
{
}

QVariantMap GoodsEditor::currentFields()
{
    // Any earlier remembered row is cleared first; with no current row the fields stay empty.
    forget();
    if (!m_list || !m_list->isOpen() || m_list->currentRow() < 0)
        return emptyFields();
    const auto value = [this](const QString &c) { return m_list->value(c); };
    const QVariantMap fields = fieldsFrom(value);
    // Only in edit mode are the raw stored values kept, under the row's key, so that
    // checkUnchanged() in write() can compare against them.
    if (isEditMode()) {
        // as stored, NULLs included, to tell another workstation's change
        QVariantMap stored;
        for (const RecordField &f : kind().edit.fields)
            stored.insert(QString::fromLatin1(f.column), value(QString::fromLatin1(f.column)));
        remember(m_list->keyOf(m_list->currentRow()), stored);
    }
    return fields;
}

QVariantMap GoodsEditor::newFields(const QString &category, QString *error)
{
    QVariantMap f = emptyFields();
    f.insert(QStringLiteral("F_type"), category);
    // nextCode() may fail and return an empty code with *error set; check() accepts an empty code
    // for a new item.
    f.insert(QStringLiteral("F_code"), Goods::nextCode(database(), error));
    return f;
}

std::optional<Outcome> GoodsEditor::check(QVariantMap &fields, const QStringList &)
{
    m_clashed.clear();
    // a new item without a code (none could be given when the window opened)
    // gets one inside the save
    if (isEditMode() && codeOf(fields).isEmpty())
        return Outcome::invalid(QStringLiteral("编号不能为空！"), QStringLiteral("F_code"));
    if (fields.value(QStringLiteral("F_name")).toString().trimmed().isEmpty())
        return Outcome::invalid(QStringLiteral("名称不能为空！"), QStringLiteral("F_name"));
    // A price that is not a number reads as 0 and is refused, like a zero or negative price.
    if (!(fields.value(QStringLiteral("F_price")).toDouble() > 0))
        return Outcome::invalid(QStringLiteral("预售单价必须大于0！"), QStringLiteral("F_price"));
    return std::nullopt;
}

Outcome GoodsEditor::write(QSqlDatabase &db, QVariantMap &fields, int)
{
    QString error;
    // From here to the commit no other workstation stores goods, so a code
    // checked free below is still free when it is written.
    if (!Database::dialectOf(db).lockTableForWrite(db, kTable, &error))
        return Outcome::saveFailed(error);
    const QString takenMessage = QStringLiteral("编号“%1”已被另一条货品资料使用，不能保存！请先处理重复的编号。");
    if (isEditMode()) {
        // Stops when the stored row no longer matches what currentFields() remembered.
        if (auto stop = checkUnchanged(db))
            return *stop;
        // The item's own row is excluded, so keeping its code is allowed.
        const qint64 other = otherWithCode(db, codeOf(fields), loadedKey(), &error);
        if (other < 0)
            return Outcome::saveFailed(error);
        if (other > 0)
            return Outcome::invalid(takenMessage.arg(codeOf(fields)), QStringLiteral("F_name"), 2);
        // A unique-index refusal on update is reported like a duplicate found by the check above.
        if (!Sql::updateRow(db, kTable, storedValues(fields), QStringLiteral("F_ID"), loadedKey(), &error))
            return Sql::isUniqueViolation(error) ? Outcome::invalid(takenMessage.arg(codeOf(fields)), QStringLiteral("F_name"), 2)
                                                 : Outcome::saveFailed(error);
        return Outcome::done(loadedKey());
    }
    // no code yet, or one another workstation has stored meanwhile: the next free one
    bool fresh = codeOf(fields).isEmpty();
    if (!fresh) {
        const qint64 other = otherWithCode(db, codeOf(fields), 0, &error);
        if (other < 0)
            return Outcome::saveFailed(error);
        // An existing row with the same code also forces a fresh code.
        fresh = other > 0;
    }
    // A fresh code is also taken when the code equals the one the last insert lost.
    if (fresh || (!m_clashed.isEmpty() && codeOf(fields).compare(m_clashed, Qt::CaseInsensitive) == 0)) {
        QString code = Goods::nextCode(db, &error);
        // the code the last attempt lost is not stored yet: the one after it
        if (!code.isEmpty() && !m_clashed.isEmpty() && code.compare(m_clashed, Qt::CaseInsensitive) <= 0)
            code = CodeNumbering::nextFrom(m_clashed, {}, GoodsCodes::kWidth, &error);
        // No code could be made: a busy database is a save failure, any other error an invalid
        // entry.
        if (code.isEmpty())
            return Sql::isBusyError(error) ? Outcome::saveFailed(error) : Outcome::invalid(error, QStringLiteral("F_name"), 2);
        fields.insert(QStringLiteral("F_code"), code);
    }
    // Remembered so that retry() can note which code was lost.
    m_pending = codeOf(fields);
    const qint64 key = Sql::insertRow(db, kTable, storedValues(fields), QStringLiteral("F_ID"), &error);
    if (key > 0)
        return Outcome::done(key);
    // Only a unique-index refusal gets the retry path; any other error is a plain failure.
    if (!Sql::isUniqueViolation(error))
        return Outcome::saveFailed(error);
    // the unique index refused the code: a workstation that stored it without
    // waiting for the lock; tried again with the next code (retry())
    qWarning("goods code %s taken at the insert: %s", qPrintable(m_pending), qPrintable(error));
    Outcome taken =
        Outcome::failed(QStringLiteral("编号“%1”刚被其他用户使用，本条货品资料没有保存，请再保存一次。").arg(m_pending), error);
    // The failure is shown as a warning rather than an error.
    taken.kind = MessWarning;
    return taken;
}

bool GoodsEditor::retry(const Outcome &failed, int)
{
    // Only a new item refused by the unique index is retried.
    if (isEditMode() || !Sql::isUniqueViolation(failed.error))
        return false;
    m_clashed = m_pending;
    return true;
}

bool GoodsEditor::refresh(qint64 key)
{
    // Without a list there is nothing to reload, which counts as success.
    if (!m_list)
        return true;
    if (!m_list->reopen())
        return false;
    const int row = m_list->rowOfKey(key);
    // A key no longer in the reopened list leaves the current row as the reopen set it.
    if (row >= 0)
        m_list->setCurrentRow(row);
    return true;
}
