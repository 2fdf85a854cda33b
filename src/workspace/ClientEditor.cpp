/*
 * Implements the customer record editor on top of RecordEditor. begin, beginNext and startNew set
 * the mode and the remembered row, and check refuses an empty name before the database is touched.
 * write runs under the new-customer lock: it checks for another workstation's change when editing,
 * then the code and the name, picks the customer number, applies the contact and product grid
 * updates, and updates or inserts the t_client row. When a new customer hits a unique violation,
 * retry sets m_minNumber past the number just tried. committed commits the detail grids and keeps
 * the number, and refresh reopens the list on the saved key; m_pendingNumber carries the number
 * from write to retry and committed.
 */
#include "ClientEditor.h"

#include "ClientWorkspace.h"
#include "app/CodeNumbering.h"
#include "app/CustomerNumbers.h"
#include "platform/Database.h"
#include "platform/Format.h"

#include <QDate>
#include <QHash>

#include <limits>

namespace {
const QString kName = QStringLiteral("F_name");
const QString kCode = QStringLiteral("F_code");
const QString kCltID = QStringLiteral("F_cltID");
// Returned when the code belongs to another customer and may not, or cannot, be replaced.
const QString kCodeTaken = QStringLiteral("客户助记码重复，请重新输入！");
// Used both as the question's text and as the key looked up in answeredNo(), so both uses must
// stay the same string.
const QString kDuplicateName = QStringLiteral("客户名称重复，重新输入吗？");

// The catalogue entry for customers: it supplies the edit fields, the text sizes and the table
// name used below.
const RecordKindInfo &customers() { return RecordCatalogue::info(RecordKind::Customer); }
} // namespace

ClientEditor::ClientEditor(ClientWorkspace *workspace, int currentTab, const QString &connection)
    : RecordEditor(customers(), connection), m_ws(workspace), m_tab(currentTab)
{
}

const QStringList &ClientEditor::columns()
{
    // Built once, on the first call, from the catalogue's edit fields in their order; later calls
    // return the same list.
    static const QStringList list = [] {
        QStringList l;
        for (const RecordField &f : customers().edit.fields)
            l.append(QString::fromLatin1(f.column));
        return l;
    }();
    return list;
}

int ClientEditor::maxLength(const QString &column) { return customers().maxLength(column); }

QVariantMap ClientEditor::emptyFields()
{
    // Starts from the base editor's empty map for the customer kind and only adds today's edit
    // date.
    QVariantMap f = RecordEditor::emptyFields(customers());
    f.insert(QStringLiteral("F_editdate"), QDate::currentDate());
    return f;
}

bool ClientEditor::nextCodeOn(const QSqlDatabase &db, QString *code, QString *error)
{
    // Today's prefix as yyyyMMdd; every code of the day starts with it.
    const QString day = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    QVariant top;
    // Takes the highest code that starts with the prefix; escapeLike keeps any wildcard characters
    // in the prefix literal. A null maximum (no code yet today) is passed on as an empty string.
    if (!Sql::scalar(db, QStringLiteral("select max(F_code) from t_client where F_code like :p") + SqlDialect::likeEscapeClause(),
                     {{QStringLiteral("p"), SqlDialect::escapeLike(day) + QLatin1Char('%')}}, &top, error))
        return false;
    *code = CodeNumbering::nextFrom(top.isNull() ? QString() : top.toString(), day, 3, error);
    return true;
}

QString ClientEditor::nextClientCode() const
{
    QString code, error;
    // A failed query is only logged, and the caller gets an empty code, the same answer as when
    // the day's codes cannot go on.
    if (!nextCodeOn(database(), &code, &error))
        qWarning("next customer code: %s", qPrintable(error));
    return code;
}

QVariantMap ClientEditor::currentFields() const
{
    const DataSet *m = m_ws->QryMain;
    // With no current row (an empty list) an empty customer is returned instead of reading a row
    // that is not there.
    if (m->currentRow() < 0)
        return emptyFields();
    return fieldsFrom([m](const QString &column) { return m->value(column); });
}

Outcome ClientEditor::begin(EditMode mode)
{
    setMode(mode);
    // Clears the stored values remembered by an earlier begin, so that only an edit remembers any.
    forget();
    if (mode == EditMode::Edit) {
        const DataSet *m = m_ws->QryMain;
        m_saveCltID = int(m->value(kCltID).toLongLong());
        if (m->currentRow() >= 0) {
            // F_cltID is remembered along with the shown columns, under the row's key, so that the
            // save can compare all of them with what is stored then.
            QVariantMap stored{{kCltID, m->value(kCltID)}};
            for (const QString &c : columns())
                stored.insert(c, m->value(c));
            remember(m->keyOf(m->currentRow()), stored);
        }
        return {};
    }
    // Every mode other than Edit, new or copied, starts without a number.
    return startNew();
}

Outcome ClientEditor::beginNext()
{
    setMode(EditMode::New);
    return startNew();
}

Outcome ClientEditor::startNew()
{
    forget();
    // 0 means not numbered yet; the floor left by an earlier retry is cleared as well.
    m_saveCltID = 0;
    m_minNumber = 0;
    return m_ws->BindDetailsToNewClient();
}

Outcome ClientEditor::end(bool ok)
{
    if (!ok) {
        // Without OK, the pending grid edits are discarded; with or without it, a new or copied
        // customer's grids are relinked to the list.
        m_ws->detail(RecordKind::Contact)->cancelUpdates();
        m_ws->detail(RecordKind::CustomerProduct)->cancelUpdates();
    }
    return isEditMode() ? Outcome() : m_ws->RelinkClientDetails();
}

bool ClientEditor::otherWith(const QSqlDatabase &db, const QString &column, const QString &value, bool *found,
                             QString *error) const
{
    // new and copied customers are another one than every stored customer;
    // F_ID is never 0
    const qint64 self = isEditMode() ? loadedKey() : 0;
    QVariant id;
    // The column name is formatted into the SQL text; it is only called with the kCode and kName
    // constants. Any matching row sets found.
    if (!Sql::scalar(db, QStringLiteral("select F_ID from t_client where %1 = :v and F_ID <> :id").arg(column),
                     {{QStringLiteral("v"), value}, {QStringLiteral("id"), self}}, &id, error))
        return false;
    *found = !id.isNull();
    return true;
}

std::optional<Outcome> ClientEditor::check(QVariantMap &fields, const QStringList &)
{
    // Only the name is checked here, without the database. m_minNumber is reset, so a floor set by
    // retry lasts only until check runs again.
    if (fields.value(kName).toString().trimmed().isEmpty())
        return Outcome::invalid(QStringLiteral("当前客户名称不能为空！"), kName);
    m_minNumber = 0;
    return std::nullopt;
}

std::optional<Outcome> ClientEditor::checkCodeAndName(QSqlDatabase &db, QVariantMap &fields)
{
    QString error;
    bool taken = false;
    const QString code = fields.value(kCode).toString().trimmed();
    // An empty code skips the lookup and taken stays false, so any number of customers may have no
    // code.
    if (!code.isEmpty() && !otherWith(db, kCode, code, &taken, &error))
        return Outcome::saveFailed(error);
    if (taken) {
        // an existing customer keeps the code it is known by
        if (isEditMode() || !m_autoCode)
            return Outcome::invalid(kCodeTaken, kCode);
        // Only a new or copied customer with auto code on reaches this point and gets today's next
        // code instead.
        QString fresh;
        if (!nextCodeOn(db, &fresh, &error))
            return Outcome::saveFailed(error);
        // When the day's codes cannot go on, the taken code is refused as if auto code were off.
        if (fresh.isEmpty())
            return Outcome::invalid(kCodeTaken, kCode);
        // The replacement is written back into fields, so it is the code that gets stored.
        fields.insert(kCode, fresh);
    }
    // Once the operator has answered no to the duplicate-name question, the name is not checked
    // again and the duplicate is saved.
    if (answeredNo().contains(kDuplicateName))
        return std::nullopt;
    bool named = false;
    if (!otherWith(db, kName, fields.value(kName).toString().trimmed(), &named, &error))
        return Outcome::saveFailed(error);
    if (named)
        return Outcome::question(kDuplicateName, kName);
    return std::nullopt;
}

Outcome ClientEditor::write(QSqlDatabase &db, QVariantMap &fields, int)
{
    QString error;
    // From here until the commit no other workstation adds or changes a
    // customer, so the code and number checked below are still free when they
    // are written.
    if (!CustomerNumbers::lockForNewCustomer(db, &error))
        return Outcome::saveFailed(error);
    if (isEditMode())
        if (std::optional<Outcome> stop = checkUnchanged(db))
            return *stop;
    // a question rolls the transaction back: nobody waits on the operator
    if (std::optional<Outcome> stop = checkCodeAndName(db, fields))
        return *stop;
    // Example: a new customer's insert failed on number 105, retry set the floor to 106, and
    // next() answers 105 again, so this attempt takes 106.
    int cltID = m_saveCltID;
    if (!isEditMode()) {
        cltID = CustomerNumbers::next(db, &error);
        if (cltID > 0)
            cltID = qMax(cltID, m_minNumber);
    } else if (cltID <= 0) {
        // An edited customer stored without a number gets one for its loaded key. A result of 0 or
        // less from either call is a failure, and the call has set error.
        cltID = CustomerNumbers::forUnnumbered(db, loadedKey(), &error);
    }
    if (cltID <= 0)
        return Outcome::saveFailed(error);
    // Kept for retry, which computes the next floor, and for committed, which takes it as the
    // customer's number.
    m_pendingNumber = cltID;

    // Must come before applyUpdates, so that every stored contact and product row carries the
    // number.
    prepareDetailRows(cltID);
    if (!m_ws->detail(RecordKind::Contact)->applyUpdates(&error)
        || !m_ws->detail(RecordKind::CustomerProduct)->applyUpdates(&error))
        return Outcome::saveFailed(error);

    QVariantMap values = storedValues(fields);
    values.insert(kCltID, cltID);
    if (isEditMode()) {
        if (!Sql::updateRow(db, kind().tableName(), values, QStringLiteral("F_ID"), loadedKey(), &error))
            return Outcome::saveFailed(error);
        return Outcome::done(loadedKey());
    }
    // A key of 0 or less from insertRow is taken as a failure.
    const qint64 key = Sql::insertRow(db, kind().tableName(), values, QStringLiteral("F_ID"), &error);
    return key > 0 ? Outcome::done(key) : Outcome::saveFailed(error);
}

bool ClientEditor::retry(const Outcome &failed, int)
{
    // another workstation took the number in the meantime: a later one
    if (isEditMode() || !Sql::isUniqueViolation(failed.error))
        return false;
    // Example: number 105 was taken meanwhile, so the floor becomes 106 for the next attempt.
    // Edits and other errors are not retried.
    m_minNumber = m_pendingNumber + 1;
    return true;
}

void ClientEditor::committed(qint64)
{
    m_ws->detail(RecordKind::Contact)->commitUpdates();
    m_ws->detail(RecordKind::CustomerProduct)->commitUpdates();
    // Only a committed save changes saveCltID; a rolled-back write leaves the previous number.
    m_saveCltID = m_pendingNumber;
}

bool ClientEditor::refresh(qint64 key)
{
    DataSet *list = m_ws->QryMain;
    if (!m_ws->ReopenClientList(m_tab))
        return false;
    // The saved row is made current. A new customer not found in the reopened list leaves the list
    // on its last row, while an edited one leaves the position as it is.
    const int row = list->rowOfKey(key);
    if (row >= 0)
        list->setCurrentRow(row);
    else if (!isEditMode())
        list->last();
    return true;
}

QString ClientEditor::refreshFailedMessage() const
{
    return QStringLiteral("客户资料已保存，但客户列表未能刷新，请检查数据连接后重新查询。");
}

// Contacts and products go with the customer: the row being typed is kept
// when it says something, new rows that say nothing are dropped, and every
// row carries the customer's number.
void ClientEditor::prepareDetailRows(int cltID)
{
    // A field counts as blank when its text, trimmed, is empty.
    const auto blank = [](const DataSet *d, int row, const char *field) {
        return d->value(row, QString::fromLatin1(field)).toString().trimmed().isEmpty();
    };
    DataSet *contacts = m_ws->detail(RecordKind::Contact);
    DataSet *products = m_ws->detail(RecordKind::CustomerProduct);
    // The row being typed is posted when it has a name and cancelled otherwise; a product needs a
    // code or a name.
    if (contacts->isEditing()) {
        if (!blank(contacts, contacts->currentRow(), "F_name"))
            contacts->post();
        else
            contacts->cancel();
    }
    if (products->isEditing()) {
        const int r = products->currentRow();
        if (!blank(products, r, "F_GDcode") || !blank(products, r, "F_GDname"))
            products->post();
        else
            products->cancel();
    }
    // The loops run backwards so that a deleted row does not shift the rows still to be visited. A
    // key of 0 marks a row not stored yet.
    for (int r = contacts->recordCount() - 1; r >= 0; --r)
        if (contacts->keyOf(r) == 0 && blank(contacts, r, "F_name"))
            contacts->deleteRow(r);
    for (int r = products->recordCount() - 1; r >= 0; --r)
        if (products->keyOf(r) == 0 && blank(products, r, "F_GDcode") && blank(products, r, "F_GDname"))
            products->deleteRow(r);
    // The products' edit-date column; -1 when the dataset has none, which skips the date fill.
    const int today = products->fieldIndex(QStringLiteral("F_editdate"));
    for (DataSet *d : {contacts, products}) {
        const int col = d->fieldIndex(kCltID);
        for (int r = 0; r < d->recordCount(); ++r) {
            bool changed = false;
            // A row is only set and posted when its number or date actually changes, so rows that
            // already carry the number are left alone.
            if (d->value(r, col).toLongLong() != cltID) {
                d->setValue(r, col, cltID);
                changed = true;
            }
            if (d == products && today >= 0 && d->keyOf(r) == 0 && d->value(r, today).isNull()) {
                d->setValue(r, today, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
                changed = true;
            }
            if (changed)
                d->post();
        }
    }
}
