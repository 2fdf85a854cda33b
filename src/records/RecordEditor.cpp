/*
 * Implements the widget-free part of a record edit window: converting field maps between a stored
 * row, the typed form and the values written, remembering the loaded row for conflict detection,
 * and one save flow. save() normalises texts and runs the virtual check(). It then calls the
 * subclass's write() inside a transaction, commits on Done, and retries failed writes while
 * retry() agrees, up to three attempts. After a commit it records the key, then calls committed()
 * and refresh() in that order. remember() must be given the loaded key and stored values before
 * checkUnchanged() can compare against them.
 */
#include "RecordEditor.h"

#include "app/AppMessages.h"
#include "platform/Database.h"
#include "platform/Format.h"

#include <QDate>

RecordEditor::RecordEditor(const RecordKindInfo &kind, QString connection) : m_kind(kind), m_connection(std::move(connection)) {}

QSqlDatabase RecordEditor::database() const { return Database::connection(m_connection); }

// Date fields get an invalid QDate, which the rest of the class treats as the empty date;
// storedValue later writes it as emptyDate().
QVariantMap RecordEditor::emptyFields(const RecordKindInfo &kind)
{
    QVariantMap f;
    for (const RecordField &field : kind.edit.fields) {
        const QString c = QString::fromLatin1(field.column);
        switch (field.type) {
        case FieldType::Date:
            f.insert(c, QDate());
            break;
        case FieldType::Number:
            f.insert(c, 0.0);
            break;
        case FieldType::Flag:
            f.insert(c, false);
            break;
        case FieldType::Text:
        case FieldType::Memo:
            f.insert(c, QString());
            break;
        }
    }
    return f;
}

// Each kind field is read through the callback once. A date that is empty or fails to parse stays
// an invalid QDate, a number that does not convert becomes 0, and a null text becomes an empty
// string.
QVariantMap RecordEditor::fieldsFrom(const std::function<QVariant(const QString &column)> &value) const
{
    QVariantMap f;
    for (const RecordField &field : m_kind.edit.fields) {
        const QString c = QString::fromLatin1(field.column);
        const QVariant v = value(c);
        switch (field.type) {
        case FieldType::Date: {
            QDate d;
            if (!Format::isEmptyDate(v))
                if (const auto dt = Format::parseDateTime(Format::plainText(v)))
                    d = dt->date();
            f.insert(c, d);
            break;
        }
        case FieldType::Number:
            f.insert(c, v.toDouble());
            break;
        case FieldType::Flag:
            f.insert(c, v.toBool());
            break;
        case FieldType::Text:
        case FieldType::Memo:
            f.insert(c, v.isNull() ? QString() : Format::plainText(v));
            break;
        }
    }
    return f;
}

// Columns the kind does not know pass through unchanged. Texts are trimmed only for fields flagged
// trimmed, so "ab " is stored as "ab" there and kept as typed elsewhere. Dates go through the
// connection's dialect.
QVariant RecordEditor::storedValue(const QString &column, const QVariant &value) const
{
    const RecordField *field = m_kind.field(column);
    if (!field)
        return value;
    switch (field->type) {
    case FieldType::Date: {
        const QDate d = value.toDate();
        return Database::dialectOf(database()).dateValue(d.isValid() ? d : emptyDate());
    }
    case FieldType::Number:
        return value.toDouble();
    case FieldType::Flag:
        return value.toBool();
    case FieldType::Text:
    case FieldType::Memo:
        return field->trimmed ? value.toString().trimmed() : value.toString();
    }
    return value;
}

// Keys outside the kind are dropped, and kind fields absent from the map are not added, so a
// partial map gives a partial result.
QVariantMap RecordEditor::storedValues(const QVariantMap &fields) const
{
    QVariantMap out;
    for (const RecordField &field : m_kind.edit.fields) {
        const QString c = QString::fromLatin1(field.column);
        if (fields.contains(c))
            out.insert(c, storedValue(c, fields.value(c)));
    }
    return out;
}

void RecordEditor::remember(qint64 key, const QVariantMap &stored)
{
    m_loadedKey = key;
    m_loaded = stored;
}

// Key 0 with an empty map is the state of nothing loaded.
void RecordEditor::forget()
{
    m_loadedKey = 0;
    m_loaded.clear();
}

// A changed row and a vanished row both count as a conflict; only a database failure carries the
// error text from the comparison.
std::optional<Outcome> RecordEditor::checkUnchanged(QSqlDatabase &db) const
{
    QString error;
    switch (Sql::lockAndCompareRow(db, m_kind.tableName(), QString::fromLatin1(m_kind.key), m_loadedKey, m_loaded, &error)) {
    case Sql::RowState::Unchanged:
        return std::nullopt;
    case Sql::RowState::Changed:
    case Sql::RowState::Gone:
        return Outcome::conflict();
    case Sql::RowState::Failed:
        break;
    }
    return Outcome::saveFailed(error);
}

// The length is measured on the stored form, so trimmed spaces do not count: with a limit of 5 on
// a trimmed field, "abc   " measures 3 and passes. Fields without a positive limit, or missing
// from the map, are skipped. The first offending field in the kind's order is reported.
std::optional<Outcome> RecordEditor::checkLengths(const QVariantMap &fields) const
{
    for (const RecordField &f : m_kind.edit.fields) {
        const QString column = QString::fromLatin1(f.column);
        const int max = m_kind.maxLength(column);
        if (max > 0 && fields.contains(column) && storedValue(column, fields.value(column)).toString().size() > max)
            return Outcome::invalid(tooLongMessage(QString::fromUtf8(f.label), max), column);
    }
    return std::nullopt;
}

QString RecordEditor::tooLongMessage(const QString &label, int maxLength)
{
    // Spaces and the full-width colon are dropped, so a label laid out as "发 货 人：" appears as
    // "发货人" inside the quotes.
    QString caption = label;
    caption.remove(QLatin1Char(' ')).remove(QStringLiteral("："));
    return QStringLiteral("“%1”最多可输入%2个字，请缩短后再保存！").arg(caption).arg(maxLength);
}

// These are the defaults for the virtual steps: no check, no retry, nothing after commit, and a
// refresh that always succeeds.
std::optional<Outcome> RecordEditor::check(QVariantMap &, const QStringList &) { return std::nullopt; }

bool RecordEditor::retry(const Outcome &, int) { return false; }

void RecordEditor::committed(qint64) {}

bool RecordEditor::refresh(qint64) { return true; }

QString RecordEditor::refreshFailedMessage() const
{
    return QStringLiteral("资料已保存，但列表未能刷新，请检查数据连接后重新查询。");
}

Outcome RecordEditor::save(QVariantMap &fields, const QStringList &answeredNo)
{
    // Stored before check() so that write() can read the same list through answeredNo().
    m_answeredNo = answeredNo;
    // the checks see what will be stored: a text of control characters alone is empty
    for (auto it = fields.begin(); it != fields.end(); ++it)
        if (it->typeId() == QMetaType::QString)
            *it = Sql::withoutControls(it->toString());
    if (std::optional<Outcome> stop = check(fields, answeredNo))
        return *stop;
    Outcome result;
    // attempt runs 0, 1, 2. A Failed result, whether from write() or from the commit, is tried
    // again only while retry() agrees and attempt is below 2, so there are at most three writes.
    // Any other non-Done result, such as a Question, returns at once with the transaction left
    // uncommitted.
    for (int attempt = 0;; ++attempt) {
        QSqlDatabase db = database();
        Transaction tr(db);
        if (!tr.isActive())
            return Outcome::saveFailed(tr.error());
        result = write(db, fields, attempt);
        if (result.status == Outcome::Done) {
            QString error;
            if (tr.commit(&error))
                break;
            result = Outcome::saveFailed(error);
        }
        if (result.status != Outcome::Failed || attempt >= 2 || !retry(result, attempt))
            return result;
    }
    // the save is done; what follows only shows it
    m_savedKey = result.key;
    committed(result.key);
    // A refresh failure does not undo the save: the result still carries the key, as
    // DoneRefreshFailed.
    if (!refresh(result.key))
        return Outcome::doneRefreshFailed(refreshFailedMessage(), result.key);
    return result;
}
