/*
 * Supplies the steps of the customer-linked record editor. currentFields reads the caller's list
 * row and remembers its stored values, check validates before the write, write updates or inserts,
 * and refresh reopens the list (or the host's tabs when a customer was numbered) and returns to
 * the saved key. m_customerNumber and m_customerKey carry the customer from check to write, and
 * m_numbered carries write's result to refresh.
 */
#include "CustomerRecordEditor.h"

#include "CustomerTabHost.h"
#include "app/CustomerNumbers.h"
#include "platform/Database.h"
#include "platform/DataSet.h"

const QString &CustomerRecordEditor::customerField()
{
    // A function-local static gives one shared string, so the returned reference outlives every
    // call.
    static const QString f = QStringLiteral("F_cltID");
    return f;
}

CustomerRecordEditor::CustomerRecordEditor(const RecordKindInfo &kind, Variant variant, DataSet *list, CustomerTabHost *host,
                                           int currentTab, QString connection)
    : RecordEditor(kind, std::move(connection)), m_variant(variant), m_list(list), m_host(host), m_tab(currentTab)
{
}

QVariantMap CustomerRecordEditor::currentFields()
{
    forget();
    // With no list or no current row the window gets empty fields and no row key is remembered.
    if (!m_list || m_list->currentRow() < 0)
        return emptyFields();
    const auto value = [this](const QString &c) { return m_list->value(c); };
    QVariantMap stored;
    // Each of the kind's columns is copied with its value as stored, keyed by column name, to be
    // remembered with the row's key.
    for (const RecordField &f : kind().edit.fields)
        stored.insert(QString::fromLatin1(f.column), value(QString::fromLatin1(f.column)));
    // List variant only: the row's customer number is taken and remembered too; a NULL number
    // becomes -1, the same as no customer chosen.
    if (m_variant == Variant::List) {
        const QVariant number = value(customerField());
        m_customerNumber = number.isNull() ? -1 : number.toInt();
        stored.insert(customerField(), number);
    }
    remember(m_list->keyOf(m_list->currentRow()), stored);
    // The window's values come from fieldsFrom with the same reader, so they and the remembered
    // values come from the same row.
    return fieldsFrom(value);
}

std::optional<Outcome> CustomerRecordEditor::check(QVariantMap &fields, const QStringList &)
{
    // List variant: a customer must have been chosen. Tab variant: the kind's required field must
    // not be blank, and a new record needs a current row in the host's customer list.
    if (m_variant == Variant::List) {
        if (m_customerNumber < 0)
            return Outcome::invalid(QStringLiteral("客户名称不能为空！"), customerField());
    } else {
        const QString required = QString::fromLatin1(kind().messages.requiredField);
        if (!required.isEmpty() && fields.value(required).toString().trimmed().isEmpty())
            return Outcome::invalid(QString::fromUtf8(kind().messages.requiredMessage), required);
        const DataSet *customers = m_host ? m_host->customerList() : nullptr;
        if (!isEditMode() && (!customers || customers->currentRow() < 0))
            return Outcome::invalid(QString::fromUtf8(kind().messages.noCustomer), QString());
        // Taken at check time so write numbers the customer current at the save; in edit mode it
        // may stay 0, which write ignores because it numbers customers only for inserts.
        m_customerKey = customers && customers->currentRow() >= 0 ? customers->keyOf(customers->currentRow()) : 0;
    }
    if (std::optional<Outcome> stop = checkLengths(fields))
        return stop;
    // An edit whose record was never loaded has no key to update.
    if (isEditMode() && loadedKey() <= 0)
        return Outcome::invalid(QString::fromUtf8(kind().messages.nothingToEdit), QString());
    // Reset on each save so refresh reopens the host's tabs only when this write numbered a
    // customer.
    m_numbered = false;
    return std::nullopt;
}

Outcome CustomerRecordEditor::write(QSqlDatabase &db, QVariantMap &fields, int)
{
    QString error;
    QVariantMap values = storedValues(fields);
    // The list variant writes the chosen number in edits too, which is how an update can move a
    // record to another customer.
    if (m_variant == Variant::List)
        values.insert(customerField(), m_customerNumber);
    if (isEditMode()) {
        // Runs before the update so a row changed elsewhere since currentFields is refused rather
        // than overwritten.
        if (std::optional<Outcome> stop = checkUnchanged(db))
            return *stop;
        if (!Sql::updateRow(db, kind().tableName(), values, QString::fromLatin1(kind().key), loadedKey(), &error))
            return Outcome::saveFailed(error);
        return Outcome::done(loadedKey());
    }
    if (m_variant == Variant::Tab) {
        // a customer without a number gets one first, or the record would
        // belong to every customer without a number
        const int number = CustomerNumbers::numberOf(db, m_customerKey, &m_numbered, &error);
        // A number of zero or less means numbering failed, and error carries the reason.
        if (number <= 0)
            return Outcome::saveFailed(error);
        values.insert(customerField(), number);
    }
    const qint64 key = Sql::insertRow(db, kind().tableName(), values, QString::fromLatin1(kind().key), &error);
    // A key of zero or less counts as a failed insert.
    return key > 0 ? Outcome::done(key) : Outcome::saveFailed(error);
}

bool CustomerRecordEditor::refresh(qint64 key)
{
    if (m_numbered && m_host) {
        // the tabs follow the customer's new number
        if (!m_host->reopenCustomers(m_tab))
            return false;
    } else {
        if (!m_list)
            return true;
        // rows typed into a grid of the same list are not written here
        m_list->cancelUpdates();
        if (!m_list->reopen())
            return false;
    }
    // The saved record is made current again when the reopened list still holds its key; otherwise
    // the current row is left as the reopen placed it.
    const int row = m_list ? m_list->rowOfKey(key) : -1;
    if (row >= 0)
        m_list->setCurrentRow(row);
    return true;
}
