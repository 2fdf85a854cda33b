#pragma once

#include "RecordCatalogue.h"
#include "platform/Outcome.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>

enum class EditMode { New = 0, Edit = 1, Copy = 2 };

// What every record edit window decides without widgets: the stored form of
// its fields, the record it loaded (to tell another workstation's change at
// the save) and one save flow: the checks, one write transaction (tried again
// when the write asks for it), the commit, and the refresh of the caller's
// list. Members say what is their own: the checks, the write and the refresh.
//
// Field maps are keyed by the kind's field columns; dates are QDate values
// (an invalid QDate is the empty date), numbers doubles, flags bools, the
// rest texts.
class RecordEditor
{
public:
    explicit RecordEditor(const RecordKindInfo &kind, QString connection = {});
    virtual ~RecordEditor() = default;

    const RecordKindInfo &kind() const { return m_kind; }
    QSqlDatabase database() const;
    QString connectionName() const { return m_connection; }
    EditMode mode() const { return m_mode; }
    bool isEditMode() const { return m_mode == EditMode::Edit; }
    void setMode(EditMode mode) { m_mode = mode; }

    // --- the stored form
    // Every field of the kind empty: texts empty, dates empty, numbers 0.
    QVariantMap emptyFields() const { return emptyFields(m_kind); }
    static QVariantMap emptyFields(const RecordKindInfo &kind);
    // A field map from a stored row (`value` gives a column's stored value).
    QVariantMap fieldsFrom(const std::function<QVariant(const QString &column)> &value) const;
    // The value a field is written with: texts trimmed where the field says
    // so, the empty date for an invalid date, flags as 1/0.
    QVariant storedValue(const QString &column, const QVariant &value) const;
    // storedValue of every field of the map that belongs to the kind.
    QVariantMap storedValues(const QVariantMap &fields) const;
    static QDate emptyDate() { return QDate(1900, 8, 14); }
    // "“发货人”最多可输入50个字，请缩短后再保存！" for a field's label.
    static QString tooLongMessage(const QString &label, int maxLength);

    // --- the record loaded into the window
    // The key and the stored values of the columns the window writes, as the
    // window loaded them.
    void remember(qint64 key, const QVariantMap &stored);
    void forget();
    qint64 loadedKey() const { return m_loadedKey; }

    // --- the save
    // Checks, writes in one transaction and refreshes. Done (with the key)
    // when written and shown; DoneRefreshFailed when written but the caller's
    // list could not be re-read; Invalid (message, field) when refused before
    // writing; Conflict when another workstation changed or deleted the
    // record; Failed when the database failed. A Question comes back before
    // anything is written: the caller asks it; yes puts the focus on its
    // field, no calls save again with the question's text in `answeredNo`.
    // `fields` may be changed by the save (a fresh automatic code).
    Outcome save(QVariantMap &fields, const QStringList &answeredNo = {});
    qint64 savedKey() const { return m_savedKey; }

protected:
    // Before the transaction, on what was typed alone: a result stops the
    // save. What the database must answer is asked in write(), where it waits
    // for another workstation's lock once and a failure is reported.
    virtual std::optional<Outcome> check(QVariantMap &fields, const QStringList &answeredNo);
    // Inside the transaction; `attempt` counts from 0. Done (with the key)
    // lets the transaction commit; a Question (or any other result) rolls it
    // back.
    virtual Outcome write(QSqlDatabase &db, QVariantMap &fields, int attempt) = 0;
    // The questions of this save answered with no (see save()).
    const QStringList &answeredNo() const { return m_answeredNo; }
    // Whether a failed write is worth another attempt (a number another
    // workstation took in the meantime); may prepare the next attempt.
    virtual bool retry(const Outcome &failed, int attempt);
    // After the commit, before the refresh.
    virtual void committed(qint64 key);
    // The caller's list shows the saved row; false: DoneRefreshFailed with
    // refreshFailedMessage().
    virtual bool refresh(qint64 key);
    virtual QString refreshFailedMessage() const;

    // In edit mode, inside the transaction: the loaded row is locked and
    // still as loaded (nullopt), or the result to stop with.
    std::optional<Outcome> checkUnchanged(QSqlDatabase &db) const;
    // A text of the kind's fields longer than its column, refused with the
    // field's caption: nothing typed is cut off, on any backend.
    std::optional<Outcome> checkLengths(const QVariantMap &fields) const;

private:
    const RecordKindInfo &m_kind;
    QString m_connection;
    EditMode m_mode = EditMode::New;
    qint64 m_loadedKey = 0;
    QVariantMap m_loaded;
    qint64 m_savedKey = 0;
    QStringList m_answeredNo;
};
