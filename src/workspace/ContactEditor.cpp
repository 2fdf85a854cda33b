/*
 * Runs the contact edit window's checks and save for the customer current in the workspace list.
 * currentFields loads the contacts tab's current row and remembers its stored values; check
 * validates the name and captures the customer; write inserts or updates the contact on the
 * database passed in; refresh reloads the contacts tab on the saved key. check must run before
 * write because it sets m_customer, m_cltID and m_numbered, which write and refresh read.
 */
#include "ContactEditor.h"

#include "app/CustomerNumbers.h"
#include "platform/Database.h"

#include <QDate>

namespace {
const QString kName = QStringLiteral("F_name");
const QString kKey = QStringLiteral("F_IFkey");

const RecordKindInfo &contacts() { return RecordCatalogue::info(RecordKind::Contact); }
} // namespace

ContactEditor::ContactEditor(ClientWorkspace *workspace, int currentTab, const QString &connection)
    : RecordEditor(contacts(), connection), m_ws(workspace), m_tab(currentTab)
{
}

const QStringList &ContactEditor::columns()
{
    // Built once, on the first call, from the contact kind's edit fields.
    static const QStringList list = [] {
        QStringList l;
        for (const RecordField &f : contacts().edit.fields)
            l.append(QString::fromLatin1(f.column));
        return l;
    }();
    return list;
}

int ContactEditor::maxLength(const QString &column) { return contacts().maxLength(column); }

QVariantMap ContactEditor::emptyFields() { return RecordEditor::emptyFields(contacts()); }

QVariantMap ContactEditor::currentFields()
{
    const DataSet *d = m_ws->detail(RecordKind::Contact);
    // The previously remembered record is forgotten first; with no current contact the window gets
    // empty fields.
    forget();
    if (!d || d->currentRow() < 0)
        return emptyFields();
    QVariantMap stored;
    for (const QString &c : columns())
        stored.insert(c, d->value(c));
    remember(d->keyOf(d->currentRow()), stored);
    return fieldsFrom([d](const QString &column) { return d->value(column); });
}

std::optional<Outcome> ContactEditor::check(QVariantMap &fields, const QStringList &)
{
    if (fields.value(kName).toString().trimmed().isEmpty())
        return Outcome::invalid(QStringLiteral("联系人姓名不能为空！"), kName);
    const DataSet *list = m_ws->QryMain;
    if (list->currentRow() < 0)
        return Outcome::invalid(QString(), QString());
    // Edit mode without a loaded record takes the key of the tab's current contact, with no stored
    // values to compare.
    if (isEditMode() && loadedKey() <= 0) {
        const DataSet *d = m_ws->detail(RecordKind::Contact);
        if (d->currentRow() >= 0)
            remember(d->keyOf(d->currentRow()), {});
    }
    m_customer = list->keyOf(list->currentRow());
    m_cltID = int(list->value(QStringLiteral("F_cltID")).toLongLong());
    // Reset on every check, so a previous save's numbering does not make refresh reopen the whole
    // list.
    m_numbered = false;
    return std::nullopt;
}

Outcome ContactEditor::write(QSqlDatabase &db, QVariantMap &fields, int)
{
    QString error;
    QVariantMap values = storedValues(fields);
    qint64 key = loadedKey();
    if (isEditMode()) {
        if (std::optional<Outcome> stop = checkUnchanged(db))
            return *stop;
        if (!Sql::updateRow(db, kind().tableName(), values, QStringLiteral("F_ID"), key, &error))
            return Outcome::saveFailed(error);
    } else {
        // a customer without a number gets one first, or its contact would
        // belong to every customer without a number
        if (m_cltID <= 0 && (m_cltID = CustomerNumbers::numberOf(db, m_customer, &m_numbered, &error)) <= 0)
            return Outcome::saveFailed(error);
        values.insert(QStringLiteral("F_cltID"), m_cltID);
        // insertRow returns the new key; 0 or below means the insert failed.
        key = Sql::insertRow(db, kind().tableName(), values, QStringLiteral("F_ID"), &error);
        if (key <= 0)
            return Outcome::saveFailed(error);
    }
    // The main-contact flag copies the contact's name, department, duty and office phone into the
    // customer row.
    if (fields.value(kKey).toBool()) {
        // only what was typed replaces the customer's main contact
        static const char *pairs[][2] = {
            {"F_LXRname", "F_name"}, {"F_LXRdept", "F_dept"}, {"F_LXRduty", "F_duty"}, {"F_LXRphone", "F_officePhone"}};
        QVariantMap main;
        for (const auto &p : pairs) {
            const QString v = fields.value(QString::fromLatin1(p[1])).toString().trimmed();
            // Example: with only a name and a phone typed, only F_LXRname and F_LXRphone are
            // updated.
            if (!v.isEmpty())
                main.insert(QString::fromLatin1(p[0]), v);
        }
        if (!main.isEmpty() && !Sql::updateRow(db, QStringLiteral("t_client"), main, QStringLiteral("F_ID"), m_customer, &error))
            return Outcome::saveFailed(error);
    }
    // The saved key is passed on, so refresh can select that row.
    return Outcome::done(key);
}

bool ContactEditor::refresh(qint64 key)
{
    DataSet *list = m_ws->detail(RecordKind::Contact);
    // A newly numbered customer needs the whole list reopened, so its row and the contact link
    // carry the new F_cltID; otherwise only the contacts are read again, after their cache is
    // dropped.
    if (m_numbered) {
        if (!m_ws->ReopenClientList(m_tab))
            return false;
    } else {
        list->cancelUpdates();
        list->setSql(contacts().linkedSql());
        if (!list->reopen())
            return false;
    }
    // If the saved contact is not in the reread tab, the current row stays where the reopen put
    // it.
    const int row = list->rowOfKey(key);
    if (row >= 0)
        list->setCurrentRow(row);
    return true;
}

QString ContactEditor::refreshFailedMessage() const
{
    return QStringLiteral("联系人资料已保存，但联系人列表未能刷新，请检查数据连接后重新查询。");
}
