/*
 * Numbers, checks, stores and deletes sales bills: a header row in t_XSrec and lines in t_XSdetail
 * that share one F_code. SalesBill::nextCode reads both tables for the day's highest number.
 * SalesBillEditor::write calls it inside the save when the shown number is from another day or is
 * already taken. check refuses missing header fields and too-long texts in the header or lines.
 * write locks t_XSrec, compares a changed bill's stored header and lines with what rememberBill
 * kept, stamps and applies the cached lines, sums their amounts into the header, and updates or
 * inserts it. committed settles the line cache, and refresh passes the stored key and number to
 * the caller's callback.
 */
#include "SalesBill.h"

#include "app/AppMessages.h"
#include "app/CodeNumbering.h"
#include "app/CustomerNumbers.h"
#include "platform/Database.h"
#include "platform/DataSet.h"
#include "platform/SqlDialect.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>

namespace {
// x rounded to four decimals, halves to even; a binary fraction within a hair
// of a half counts as the half it was typed as.
long double roundHalfEven4(long double x)
{
    // Example: 1.00005 scales to about 10000.5; its floor 10000 is even, so the result is 1.0000.
    // 1.00015 scales to about 10001.5; its floor is odd, so the result is 10002, that is 1.0002.
    // The 1e-6 tolerance catches a half stored slightly above or below, which std::round alone
    // would send either way.
    const long double scaled = x * 10000.0L;
    const long double low = std::floor(scaled);
    const long double diff = scaled - low;
    long double r;
    // For a negative half such as -2.5 (scaled), the floor is -3 and fmod gives -1, so the result
    // is -2, again the even neighbour.
    if (std::fabs(diff - 0.5L) < 1e-6L)
        r = std::fmod(low, 2.0L) == 0 ? low : low + 1;
    else
        r = std::round(scaled);
    return r / 10000.0L;
}

const QString kCode = QStringLiteral("F_code");

// Every bill number of a day starts with "XS" and the eight date digits; nextCode appends three
// more.
QString codeHead(const QDate &day) { return QStringLiteral("XS") + day.toString(QStringLiteral("yyyyMMdd")); }

// A number is taken by a bill, or by lines left without their bill: a new
// bill under it would take those lines in.
bool codeTaken(const QSqlDatabase &db, const QString &code, bool *taken, QString *error)
{
    // Both counts are summed in one statement, so one row in either table marks the number as
    // taken. On a failed query, *taken is left unchanged.
    QVariant n;
    if (!Sql::scalar(db,
                     QStringLiteral("select (select count(*) from t_XSrec where F_code = :code) "
                                    "+ (select count(*) from t_XSdetail where F_code = :code)"),
                     {{QStringLiteral("code"), code}}, &n, error))
        return false;
    *taken = n.toInt() > 0;
    return true;
}

// These are the sizes and captions that checkLines and the form's grid columns use. The memo sets
// no maxLength here, so checkLines skips it.
constexpr RecordField kLineFields[] = {
    {.column = "F_GDcode", .maxLength = 50, .label = "编号"},
    {.column = "F_GDname", .maxLength = 255, .label = "名称"},
    {.column = "F_type", .maxLength = 255, .label = "类型"},
    {.column = "F_spec", .maxLength = 50, .label = "规格"},
    {.column = "F_unit", .maxLength = 50, .label = "单位"},
    {.column = "F_memo1", .type = FieldType::Memo, .trimmed = false, .label = "备注"},
};

// What tells another workstation's change of a bill: its header as the
// windows write it, and every stored column of its lines.
constexpr const char *kHeaderColumns[] = {"F_cltID", "F_code",     "F_OLDcode",   "F_FHemp",   "F_FHdate",
                                          "F_SHemp", "F_SHdate",   "F_SHaddress", "F_SHphone", "F_FHfilePath",
                                          "F_memo1", "F_operName", "F_totalPrice"};
// rememberBill stores the values in this order, and checkLinesUnchanged selects them in this order
// after F_ID. The two must match column for column.
constexpr const char *kLineColumns[] = {"F_GDcode", "F_GDname", "F_type",   "F_spec",       "F_unit",
                                        "F_rate",   "F_price",  "F_amount", "F_totalPrice", "F_memo1"};

// Looks up a column regardless of case, because a row read from the database may name it in
// another case. An absent column gives an invalid QVariant.
QVariant valueOf(const QVariantMap &row, const char *column)
{
    for (auto it = row.cbegin(); it != row.cend(); ++it)
        if (it.key().compare(QLatin1String(column), Qt::CaseInsensitive) == 0)
            return it.value();
    return QVariant();
}
} // namespace

namespace SalesBill {

double lineAmount(const QVariant &quantity, const QVariant &price, const QVariant &rate)
{
    const long double p = roundHalfEven4(price.toDouble());
    return double(roundHalfEven4(p * quantity.toDouble() * rate.toDouble()));
}

void keepLineAmounts(DataSet *lines)
{
    // Field names are compared in lower case because the DataSet may report them in any case. If
    // writing F_totalPrice comes back through this hook, that name is not one of the three, so
    // nothing repeats.
    lines->setFieldChangeHook([](DataSet &d, int row, const QString &field) {
        const QString f = field.toLower();
        if (f == QLatin1String("f_rate") || f == QLatin1String("f_price") || f == QLatin1String("f_amount"))
            d.setValue(row, d.fieldIndex(QStringLiteral("F_totalPrice")),
                       lineAmount(d.value(row, QStringLiteral("F_amount")), d.value(row, QStringLiteral("F_price")),
                                  d.value(row, QStringLiteral("F_rate"))));
    });
}

QString codesUsedUpMessage() { return QStringLiteral("今天的销售单号已经用完（每天最多 999 张销售单），不能再新增销售单！"); }

std::span<const RecordField> lineFields() { return kLineFields; }

// Takes the highest F_code of the day from t_XSrec and from t_XSdetail, keeps the larger, and asks
// CodeNumbering::nextFrom for the number after it.
QString nextCode(const QSqlDatabase &db, const QDate &day, QString *error)
{
    const QString head = codeHead(day);
    QString why;
    // the numbers of the day sort as text: the highest is the last one given,
    // on a bill or on lines; a range of the number's index, not a LIKE
    const QString code = CodeNumbering::nextFrom(QString(), head, 3, nullptr);
    QString last;
    // Both tables are read, so a number left on lines whose bill is gone is also passed over.
    // Example: bills up to …017 and lines up to …019 make …019 the last number.
    for (const char *table : {"t_XSrec", "t_XSdetail"}) {
        QVariant top;
        if (!Sql::scalar(
                db,
                QStringLiteral("select max(F_code) from %1 where F_code >= :low and F_code <= :high").arg(QLatin1String(table)),
                {{QStringLiteral("low"), head + QStringLiteral("000")}, {QStringLiteral("high"), head + QStringLiteral("999")}},
                &top, &why)) {
            if (error)
                *error = Msg::OperationFailed() + QLatin1Char('\n') + why;
            return QString();
        }
        const QString t = top.toString().trimmed();
        // The larger of the two maxima, compared as text; if both are empty, last stays empty.
        if (t.compare(last, Qt::CaseInsensitive) > 0)
            last = t;
    }
    if (last.isEmpty())
        return code;
    // left() drops anything stored after the three digits before numbering on.
    const QString next = CodeNumbering::nextFrom(last.left(head.size() + 3), head, 3, &why);
    if (next.isEmpty() && error)
        *error = last.right(3) == QLatin1String("999") ? codesUsedUpMessage() : why;
    return next;
}

// The header is deleted by key and the lines by number, in one transaction. Any failure returns
// before the commit.
bool remove(const QSqlDatabase &db, qint64 id, const QString &code, QString *error)
{
    Transaction tr(db);
    if (!tr.isActive()) {
        if (error)
            *error = tr.error();
        return false;
    }
    QVariant same;
    // Counts the bills carrying this number, including the one being deleted. A count of 1 means
    // the lines belong to it alone; a count of 0 also deletes them.
    bool ok = Sql::scalar(db, QStringLiteral("select count(*) from t_XSrec where F_code = :c"), {{QStringLiteral("c"), code}},
                          &same, error);
    // lines belong to a bill number; when another bill shares it, they stay with that bill
    if (ok && same.toInt() <= 1)
        ok = Sql::execOn(db, QStringLiteral("delete from t_XSdetail where F_code = :c"), {{QStringLiteral("c"), code}}, error);
    if (ok)
        ok = Sql::execOn(db, QStringLiteral("delete from t_XSrec where F_ID = :id"), {{QStringLiteral("id"), id}}, error);
    // commit runs only when both deletes worked.
    return ok && tr.commit(error);
}
} // namespace SalesBill

// ------------------------------------------------------------- the save

SalesBillEditor::SalesBillEditor(DataSet *lines, Checks checks, QString connection)
    : RecordEditor(RecordCatalogue::info(RecordKind::SalesBill), std::move(connection)), m_lines(lines), m_checks(checks)
{
}

// Example: a half-typed line with neither goods code nor name is cancelled instead of posted. A
// line whose post fails is cancelled too, so no row is left in edit state.
void SalesBillEditor::stampLines(DataSet *lines, const QString &code)
{
    if (lines->isEditing()) {
        const int row = lines->currentRow();
        const bool named = !lines->value(row, QStringLiteral("F_GDcode")).toString().trimmed().isEmpty()
                           || !lines->value(row, QStringLiteral("F_GDname")).toString().trimmed().isEmpty();
        if (!named || !lines->post())
            lines->cancel();
    }
    const int column = lines->fieldIndex(kCode);
    const int current = lines->currentRow();
    // Rows that already carry the number are skipped, so an unchanged line gets no new update.
    for (int r = 0; r < lines->recordCount(); ++r) {
        if (lines->value(r, column).toString() == code)
            continue;
        lines->setValue(r, column, code);
        lines->post();
    }
    // The row that was current before the loop is selected again if it still exists.
    if (current >= 0 && current < lines->recordCount())
        lines->setCurrentRow(current);
}

// Must be called when a bill is loaded for a change, after its lines are in m_lines.
// checkLinesUnchanged compares the stored lines with m_loadedLines under m_loadedCode, so without
// this call any stored line counts as another workstation's change.
void SalesBillEditor::rememberBill(qint64 id, const QVariantMap &row)
{
    QVariantMap stored;
    // Only the header columns the windows write are kept, each read from the row regardless of
    // case.
    for (const char *column : kHeaderColumns)
        stored.insert(QString::fromLatin1(column), valueOf(row, column));
    remember(id, stored);
    m_loadedCode = valueOf(row, "F_code").toString().trimmed();
    m_loadedLines.clear();
    for (int r = 0; r < m_lines->recordCount(); ++r) {
        QVariantList values;
        for (const char *column : kLineColumns)
            values.append(m_lines->value(r, QString::fromLatin1(column)));
        m_loadedLines.append({m_lines->keyOf(r), values});
    }
    // Sorted by key to line up with the stored lines, which checkLinesUnchanged reads ordered by
    // F_ID.
    std::sort(m_loadedLines.begin(), m_loadedLines.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
}

std::optional<Outcome> SalesBillEditor::check(QVariantMap &fields, const QStringList &)
{
    // Customer mode needs a customer with both a name and an F_cltID above 0. Shipper mode instead
    // needs the bill number and the shipper.
    if (m_checks == Checks::Customer) {
        if (fields.value(QStringLiteral("F_CLTname")).toString().trimmed().isEmpty()
            || fields.value(QStringLiteral("F_cltID")).toInt() <= 0)
            return Outcome::invalid(QStringLiteral("销售客户不能为空！"), QStringLiteral("F_CLTname"));
    } else {
        if (fields.value(kCode).toString().trimmed().isEmpty())
            return Outcome::invalid(QStringLiteral("销售单号不能为空！"), kCode);
        if (fields.value(QStringLiteral("F_FHemp")).toString().trimmed().isEmpty())
            return Outcome::invalid(QStringLiteral("发货人不能为空！"), QStringLiteral("F_FHemp"));
    }
    // An edit whose bill was never loaded (key 0 or below) is refused before any length check.
    if (isEditMode() && loadedKey() <= 0)
        return Outcome::invalid(QString::fromUtf8(kind().messages.nothingToEdit), QString(), 3);
    if (std::optional<Outcome> stop = checkLengths(fields))
        return stop;
    // Reached only when the header passed; the first too-long line text stops the check.
    return checkLines();
}

// A line's text longer than its column is refused on every backend, with
// the line and the column's caption.
std::optional<Outcome> SalesBillEditor::checkLines() const
{
    // Rows are counted from 1 in the message. Example: a 60-character spec on the second row
    // reports row 2 with the caption and the size 50.
    for (int r = 0; r < m_lines->recordCount(); ++r)
        for (const RecordField &f : kLineFields) {
            if (f.maxLength <= 0)
                continue;
            const QString column = QString::fromLatin1(f.column);
            if (m_lines->value(r, column).toString().size() > f.maxLength)
                return Outcome::invalid(
                    QStringLiteral("第%1行").arg(r + 1) + tooLongMessage(QString::fromUtf8(f.label), f.maxLength), QString());
        }
    return std::nullopt;
}

// Inside the transaction, with the bill's row locked: its lines are still
// those that were loaded.
std::optional<Outcome> SalesBillEditor::checkLinesUnchanged(QSqlDatabase &db) const
{
    QStringList columns;
    for (const char *column : kLineColumns)
        columns.append(QString::fromLatin1(column));
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // Reads the lines stored under the number as it was loaded, not the number now in the form, in
    // key order.
    if (!Sql::exec(q,
                   QStringLiteral("select F_ID,%1 from t_XSdetail where F_code = :code order by F_ID")
                       .arg(columns.join(QLatin1Char(','))),
                   {{QStringLiteral("code"), m_loadedCode}}))
        return Outcome::saveFailed(Sql::errorText(q.lastError()));
    int i = 0;
    for (; q.next(); ++i) {
        // A stored line beyond the loaded ones, or a different key at the same position, means a
        // line was added or replaced elsewhere.
        if (i >= m_loadedLines.size() || q.value(0).toLongLong() != m_loadedLines.at(i).first)
            return Outcome::conflict();
        const QVariantList &loaded = m_loadedLines.at(i).second;
        for (int c = 0; c < loaded.size(); ++c)
            if (!Sql::sameStoredValue(q.value(c + 1), loaded.at(c)))
                return Outcome::conflict();
    }
    // Fewer stored lines than loaded ones means a line was deleted elsewhere.
    if (i != m_loadedLines.size())
        return Outcome::conflict();
    return std::nullopt;
}

Outcome SalesBillEditor::write(QSqlDatabase &db, QVariantMap &fields, int)
{
    QString error;
    // A new bill has id 0 until its insert returns the key.
    const qint64 id = isEditMode() ? loadedKey() : 0;
    // nobody else numbers or changes a bill until this one is stored
    if (!Database::dialectOf(db).lockTableForWrite(db, QStringLiteral("t_XSrec"), &error))
        return Outcome::saveFailed(error);
    QString code = fields.value(kCode).toString().trimmed();
    if (isEditMode()) {
        // header and lines as loaded, or another workstation's change stands
        if (std::optional<Outcome> stop = checkUnchanged(db))
            return *stop;
        if (std::optional<Outcome> stop = checkLinesUnchanged(db))
            return *stop;
    } else {
        // a number shown since another day, or taken meanwhile, makes way for today's next
        bool taken = !code.startsWith(codeHead(QDate::currentDate()), Qt::CaseInsensitive);
        if (!taken && !codeTaken(db, code, &taken, &error))
            return Outcome::saveFailed(error);
        if (taken) {
            // The replacement is numbered while t_XSrec is locked, so another workstation's save
            // cannot take it before the insert.
            code = SalesBill::nextCode(db, QDate::currentDate(), &error);
            if (code.isEmpty())
                return Outcome::invalid(error, kCode, 3);
        }
    }
    // Lines get the final number only now, after any renumbering, so they agree with the header.
    stampLines(m_lines, code);
    // The cached lines are written before the total is read, so the sum below includes them.
    if (!m_lines->applyUpdates(&error))
        return Outcome::saveFailed(error);
    QVariant total;
    if (!Sql::scalar(db, QStringLiteral("select sum(F_totalPrice) from t_XSdetail where F_code = :code"),
                     {{QStringLiteral("code"), code}}, &total, &error))
        return Outcome::saveFailed(error);
    const SqlDialect &dialect = Database::dialectOf(db);
    // An invalid ship date is stored as today. An invalid receive date, which is what the form
    // gives when it is unchecked, is stored as emptyDate().
    const QDate shipped = fields.value(QStringLiteral("F_FHdate")).toDate();
    const QDate received = fields.value(QStringLiteral("F_SHdate")).toDate();
    QVariantMap row{
        {QStringLiteral("F_OLDcode"), fields.value(QStringLiteral("F_OLDcode")).toString().trimmed()},
        {QStringLiteral("F_FHemp"), fields.value(QStringLiteral("F_FHemp")).toString().trimmed()},
        {QStringLiteral("F_FHdate"), dialect.dateValue(shipped.isValid() ? shipped : QDate::currentDate())},
        {QStringLiteral("F_SHemp"), fields.value(QStringLiteral("F_SHemp")).toString().trimmed()},
        {QStringLiteral("F_SHdate"), dialect.dateValue(received.isValid() ? received : emptyDate())},
        {QStringLiteral("F_SHaddress"), fields.value(QStringLiteral("F_SHaddress")).toString().trimmed()},
        {QStringLiteral("F_SHphone"), fields.value(QStringLiteral("F_SHphone")).toString().trimmed()},
        {QStringLiteral("F_FHfilePath"), fields.value(QStringLiteral("F_FHfilePath")).toString().trimmed()},
        {QStringLiteral("F_memo1"), fields.value(QStringLiteral("F_memo1")).toString()},
        {QStringLiteral("F_operName"), fields.value(QStringLiteral("F_operName")).toString().trimmed()},
        {QStringLiteral("F_totalPrice"), total.toDouble()},
    };
    // Reset on every attempt, so numbered() reports only on the attempt that produced the outcome.
    m_numbered = false;
    // Only a new bill with a customer key asks for the customer's number. The number found or
    // given replaces F_cltID in fields before the row takes it.
    if (!isEditMode() && m_customerKey > 0) {
        // a customer without a number gets one first, or the bill would
        // belong to every customer without a number
        const int number = CustomerNumbers::numberOf(db, m_customerKey, &m_numbered, &error);
        if (number <= 0)
            return Outcome::saveFailed(error);
        fields.insert(QStringLiteral("F_cltID"), number);
    }
    // On an update with setKeepCustomer(true), the row carries no F_cltID, so the stored customer
    // stays.
    if (!isEditMode() || !m_keepCustomer)
        row.insert(QStringLiteral("F_cltID"), fields.value(QStringLiteral("F_cltID")).toInt());
    qint64 key = id;
    if (isEditMode()) {
        int rows = 0;
        if (!Sql::updateRow(db, QStringLiteral("t_XSrec"), row, QStringLiteral("F_ID"), id, &error, &rows))
            return Outcome::saveFailed(error);
        if (rows == 0) // deleted on another workstation meanwhile
            return Outcome::conflict();
    } else {
        // The number and F_date (today) are written only on insert; an update never changes
        // either.
        row.insert(kCode, code);
        row.insert(QStringLiteral("F_date"), dialect.dateValue(QDate::currentDate()));
        key = Sql::insertRow(db, QStringLiteral("t_XSrec"), row, QStringLiteral("F_ID"), &error);
        if (key < 0)
            return Outcome::saveFailed(error);
    }
    // The caller reads the stored number and key back from fields. m_savedCode also goes to the
    // refresh callback.
    fields.insert(kCode, code);
    fields.insert(QStringLiteral("F_ID"), key);
    m_savedCode = code;
    return Outcome::done(key);
}

// Runs after the commit, so the line cache's changes are settled only once the bill is stored.
void SalesBillEditor::committed(qint64) { m_lines->commitUpdates(); }

// With no callback set, the refresh counts as done.
bool SalesBillEditor::refresh(qint64 key) { return !m_refresh || m_refresh(key, m_savedCode); }

QString SalesBillEditor::refreshFailedMessage() const
{
    return QStringLiteral("销售单已保存，但列表未能刷新，请检查数据连接后重新查询。");
}
