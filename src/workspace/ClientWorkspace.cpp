/*
 * Builds and drives the datasets behind the customer workspace: QryMain holds the filtered
 * customer list, nine detail datasets follow its current row through F_cltID, and QryDetail51
 * follows the sales-bill tab through F_code. Where an operation opens several datasets, it still
 * tries all of them and returns the first failure in its Outcome. RefreshClientList stores the
 * statement it ran, so ReopenClientList and deleteCustomer can run it again. Contacts and products
 * are reopened with every list refresh; the other tabs open only through OpenDetailQueries. The
 * Bind/Prepare methods detach a detail from its master for a record being added, and the Relink
 * methods attach it back.
 */
#include "ClientWorkspace.h"

#include "app/AppMessages.h"
#include "platform/Database.h"
#include "platform/Format.h"
#include "records/kinds/Kinds.h"
#include "refdata/CategoryTree.h"
#include "sales/SalesBill.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {
// A customer without a number has no records: its details match nothing.
QVariant customerNumber(const QVariant &v) { return v.toLongLong() > 0 ? v : QVariant(); }

// Operator text for a failed customer or sales-bill delete; it goes through failedOrBusy together
// with the database's reason.
const QString kFailed = QStringLiteral("操作失败，请检查连接...");
} // namespace

// The kind of a detail tab; every tab 1..9 has one.
const RecordKindInfo &kindOf(int tab) { return *RecordCatalogue::ofTab(tab); }

// QryMain is created first because each detail's setMaster refers to it, and QryDetail51 comes
// last because its master is the sales-bill tab's dataset built in the loop.
ClientWorkspace::ClientWorkspace(QObject *parent) : QObject(parent)
{
    QryMain = new DataSet(this);
    QryMain->setObjectName(QStringLiteral("QryMain"));
    // a million customers: the first screen at once, the rest as they come
    QryMain->setReadsInBackground(true);
    QryMain->setEmptyDateFields({QStringLiteral("F_editdate"), QStringLiteral("F_date"), QStringLiteral("F_RQ1"),
                                 QStringLiteral("F_RQ2"), QStringLiteral("F_RQ3")});
    // the industry path shows without its stored leading backslashes
    QryMain->setDisplayHook(QStringLiteral("F_hangye"), [](const QVariant &v) { return CategoryTree::shownPath(v.toString()); });
    // Slot 0 of m_details stays null, so a tab number indexes the array directly.
    for (int n = 1; n <= kTabs; ++n) {
        auto *ds = new DataSet(this);
        ds->setObjectName(QStringLiteral("QryDetail%1").arg(n));
        ds->setSql(kindOf(n).linkedSql());
        ds->setEmptyDateFields(kindOf(n).emptyDates());
        ds->setMaster(QryMain, QStringLiteral("F_cltID"), QStringLiteral("F_cltID"), customerNumber);
        m_details[n] = ds;
    }
    // contacts and products are edited in the customer window and saved with it
    detail(RecordKind::Contact)->setCachedUpdates(true);
    detail(RecordKind::CustomerProduct)->setCachedUpdates(true);

    QryDetail51 = new DataSet(this);
    QryDetail51->setObjectName(QStringLiteral("QryDetail51"));
    QryDetail51->setSql(SalesBillSql::lines());
    // No key mapper here: the bill's F_code is passed as it is, unlike the customer number of the
    // tabs.
    QryDetail51->setMaster(detail(RecordKind::SalesBill), QStringLiteral("F_code"));
    // edited in the sales edit window and saved with its bill
    QryDetail51->setCachedUpdates(true);
    SalesBill::keepLineAmounts(QryDetail51);
}

// Any tab outside 1..kTabs, including 0 for "no tab", gives nullptr; deleteQuestion and
// deleteRecord rely on this check.
DataSet *ClientWorkspace::detail(int tab) const { return tab >= 1 && tab <= kTabs ? m_details[tab] : nullptr; }

DataSet *ClientWorkspace::detail(RecordKind kind) const { return detail(RecordCatalogue::info(kind).detailTab); }

QSqlDatabase ClientWorkspace::database() const { return QryMain->database(); }

Outcome ClientWorkspace::opened(DataSet *d, qint64 keepKey)
{
    // An open dataset is read again in place; a closed one is opened at keepKey, where 0 means no
    // customer to stay on.
    if (d->isOpen() ? d->reopen() : d->openAt(keepKey))
        return {};
    qWarning("%s failed: %s", qPrintable(d->objectName()), qPrintable(d->lastError()));
    return Outcome::failed(Msg::OpenFailed(), d->lastError());
}

// ------------------------------------------------------------- the list

Outcome ClientWorkspace::RefreshClientList(const SqlStatement &statement, int currentTab, qint64 keepKey)
{
    // The statement is stored before opening, so a later ReopenClientList re-runs it even when
    // this open fails.
    m_statement = statement;
    QryMain->close();
    QryMain->setSql(statement.sql);
    // Parameters of the previous statement are cleared, so none of them lingers into a statement
    // that lacks it.
    QryMain->clearParams();
    for (auto it = statement.params.cbegin(); it != statement.params.cend(); ++it)
        QryMain->setParam(it.key(), it.value());
    Outcome result = opened(QryMain, keepKey);
    // Contacts and products get their linked SQL and master link back on every refresh, which
    // undoes a detach left by BindDetailsToNewClient.
    for (RecordKind kind : {RecordKind::Contact, RecordKind::CustomerProduct}) {
        DataSet *d = detail(kind);
        d->close();
        d->setSql(RecordCatalogue::info(kind).linkedSql());
        d->attachMaster();
        const Outcome r = opened(d);
        // Only the first failure is kept; later ones are only logged by opened().
        if (result && !r)
            result = r;
    }
    const Outcome details = OpenDetailQueries(false, currentTab);
    if (result && !details)
        result = details;
    // Emitted even on failure, so the count caption always follows the list's current state.
    emit listRefreshed();
    return result;
}

Outcome ClientWorkspace::ReopenClientList(int currentTab)
{
    // The key of the current customer, or 0 when the list has no current row, which lets
    // RefreshClientList open at the top.
    const qint64 key = QryMain->currentRow() >= 0 ? QryMain->keyOf(QryMain->currentRow()) : 0;
    return RefreshClientList(m_statement, currentTab, key);
}

QString ClientWorkspace::countCaption() const
{
    // a long list shows its first screen before all of it is counted
    if (!QryMain->isComplete())
        return QStringLiteral("客户总数： %1 个以上").arg(QryMain->recordCount());
    return QStringLiteral("客户总数： ") + QString::number(QryMain->recordCount()) + QStringLiteral(" 个");
}

// ------------------------------------------------------------- details

Outcome ClientWorkspace::openDetail(int n)
{
    DataSet *d = m_details[n];
    // An open detail already follows the list through its master link, so it is left as it is.
    if (d->isOpen())
        return {};
    d->setSql(kindOf(n).linkedSql());
    return opened(d);
}

Outcome ClientWorkspace::OpenDetailQueries(bool all, int currentTab)
{
    const int bills = RecordCatalogue::info(RecordKind::SalesBill).detailTab;
    // Sales lines are opened only after the bill tab opened without error, and only while they are
    // still linked, not detached by PrepareSaleLines.
    const auto openBills = [&] {
        Outcome r = openDetail(bills);
        if (r && QryDetail51->isLinked() && !QryDetail51->isOpen()) {
            QryDetail51->setSql(SalesBillSql::lines());
            r = opened(QryDetail51);
        }
        return r;
    };
    // contacts and products are open whenever the list is
    const auto followsList = [](int n) {
        const RecordKind k = kindOf(n).kind;
        return k == RecordKind::Contact || k == RecordKind::CustomerProduct;
    };
    Outcome result;
    // Every tab except contacts and products, which RefreshClientList already opened, and the bill
    // tab, which goes last through openBills.
    if (all) {
        for (int n = 1; n <= kTabs; ++n) {
            if (followsList(n) || n == bills)
                continue;
            const Outcome r = openDetail(n);
            if (result && !r)
                result = r;
        }
        const Outcome r = openBills();
        // If a tab in the loop failed, that failure is returned; otherwise the result of the
        // bills.
        return result ? r : result;
    }
    // Tab 0 (none), an out-of-range tab, or a contacts/products tab needs nothing here.
    if (currentTab < 1 || currentTab > kTabs || followsList(currentTab))
        return result;
    // An open bill tab leaves its lines as they are.
    if (currentTab == bills)
        return m_details[bills]->isOpen() ? result : openBills();
    return openDetail(currentTab);
}

QString ClientWorkspace::ClientSummary() const
{
    static const char *lines[][2] = {
        {"  客户编号:", "F_code"},     {"  客户名称:", "F_name"},    {"  客户类型:", "F_type"},     {"  行业类别:", "F_hangye"},
        {"  客户来源:", "F_laiyuan"},  {"  国    家:", "F_country"}, {"  省    份:", "F_province"}, {"  城    市:", "F_city"},
        {"  邮    编:", "F_postcode"}, {"  地    址:", "F_address"}, {"  电    话:", "F_phone"},    {"  传    真:", "F_fax"},
        {"  网    址:", "F_homepage"}, {"  电子信箱:", "F_email"},   {"  法人代表:", "F_enrol"},    {"  主营产品:", "F_good"},
        {"  客户需求:", "F_xuqiu"},    {"  业 务 员:", "F_empName"}, {"  备注信息:", "F_mem"}};
    // The list starts with an empty entry, so the joined summary begins with a newline before the
    // first line.
    QStringList out{QString()};
    for (const auto &l : lines) {
        const QString field = QString::fromLatin1(l[1]);
        const int column = QryMain->fieldIndex(field);
        out.append(QString::fromUtf8(l[0])
                   + (QryMain->currentRow() >= 0 && column >= 0 ? QryMain->displayText(QryMain->currentRow(), column)
                                                                : QryMain->text(field)));
    }
    return out.join(QLatin1Char('\n'));
}

Outcome ClientWorkspace::BindDetailsToNewClient()
{
    Outcome result;
    for (RecordKind kind : {RecordKind::Contact, RecordKind::CustomerProduct}) {
        DataSet *d = detail(kind);
        // Detached first, so moving through the customer list no longer reloads these grids while
        // the new customer is typed in.
        d->detachMaster();
        d->close();
        d->setSql(RecordCatalogue::info(kind).linkedSql());
        // no number yet: NULL matches no row, not even a stray one that
        // already carries the number this customer will get
        d->setParam(QStringLiteral("F_cltID"), QVariant());
        const Outcome r = opened(d);
        if (result && !r)
            result = r;
    }
    return result;
}

Outcome ClientWorkspace::RelinkClientDetails()
{
    Outcome result;
    for (RecordKind kind : {RecordKind::Contact, RecordKind::CustomerProduct}) {
        DataSet *d = detail(kind);
        // Unsaved cached rows are dropped before the link comes back, so rows typed for an
        // abandoned new customer do not remain.
        d->cancelUpdates();
        d->close();
        d->setSql(RecordCatalogue::info(kind).linkedSql());
        d->attachMaster();
        const Outcome r = opened(d);
        if (result && !r)
            result = r;
    }
    return result;
}

Outcome ClientWorkspace::PrepareSaleLines(bool currentBill)
{
    // Detached from the bill tab so the lines stay on the chosen bill (or on none) while the sales
    // edit window is open.
    QryDetail51->detachMaster();
    QryDetail51->close();
    QryDetail51->setSql(SalesBillSql::lines());
    // no bill: a code no bill has
    QryDetail51->setParam(QStringLiteral("F_code"),
                          currentBill ? detail(RecordKind::SalesBill)->value(QStringLiteral("F_code")) : QVariant());
    return opened(QryDetail51);
}

Outcome ClientWorkspace::RelinkSaleLines()
{
    QryDetail51->cancelUpdates();
    QryDetail51->close();
    QryDetail51->setSql(SalesBillSql::lines());
    QryDetail51->attachMaster();
    // With the bill tab closed, the lines stay closed and the result is success.
    return detail(RecordKind::SalesBill)->isOpen() ? opened(QryDetail51) : Outcome();
}

// ------------------------------------------------------------- deletes

QString ClientWorkspace::deleteQuestion(int n) const
{
    const DataSet *d = detail(n);
    // No dataset, no rows or no current row gives an empty question.
    if (!d || d->isEmpty() || d->currentRow() < 0)
        return QString();
    // The kind's question template is filled with the current row's field texts.
    return RecordKindInfo::fill(kindOf(n).messages.deleteQuestion, [d](const QString &field) { return d->text(field); });
}

Outcome ClientWorkspace::deleteRecord(int n)
{
    DataSet *d = detail(n);
    // Nothing to delete: a failure without any text for the operator.
    if (!d || d->isEmpty() || d->currentRow() < 0)
        return Outcome::failed(QString(), QString());
    const qint64 id = d->keyOf(d->currentRow());
    QSqlDatabase db = database();
    QString error;
    if (kindOf(n).kind != RecordKind::SalesBill) {
        // Every kind except sales bills is a single row deleted by F_ID from the kind's table.
        if (!Sql::execOn(db, QStringLiteral("delete from %1 where F_ID = :id").arg(kindOf(n).tableName()),
                         {{QStringLiteral("id"), id}}, &error)) {
            qWarning("delete failed: %s", qPrintable(error));
            return Outcome::failed(Msg::DeleteFailedFor(error), error);
        }
        return opened(d);
    }
    // a sales bill goes with its lines, or not at all
    if (!SalesBill::remove(db, id, d->text(QStringLiteral("F_code")), &error)) {
        qWarning("sales bill delete failed: %s", qPrintable(error));
        return Outcome::failedOrBusy(kFailed, error);
    }
    Outcome result = opened(d);
    // Lines are read again only if they were open, so a closed lines dataset stays closed.
    if (QryDetail51->isOpen()) {
        const Outcome lines = opened(QryDetail51);
        if (result && !lines)
            result = lines;
    }
    return result;
}

QString ClientWorkspace::deleteCustomerQuestion() const
{
    return QStringLiteral("删除当前客户，将删除当前客户所有相关记录，\n真的要删除当前客户")
           + QryMain->text(QStringLiteral("F_Name")) + QStringLiteral("吗？");
}

Outcome ClientWorkspace::deleteCustomer(int currentTab)
{
    // No current customer: a failure without any text for the operator.
    if (QryMain->isEmpty() || QryMain->currentRow() < 0)
        return Outcome::failed(QString(), QString());
    const qint64 cltID = QryMain->value(QStringLiteral("F_cltID")).toLongLong();
    const qint64 id = QryMain->keyOf(QryMain->currentRow());
    QSqlDatabase db = database();
    QStringList statements;
    // The related rows are deleted only for a customer with a number; with F_cltID 0 the delete
    // would reach the records of every unnumbered customer.
    if (cltID > 0)
        for (const char *table : {"t_linkman", "t_LXrec", "t_BJrec", "t_HTrec", "t_HFrec", "t_TSrec", "t_GooDrec", "t_TXrec"})
            statements.append(QStringLiteral("delete from %1 where F_cltID = :n").arg(QString::fromLatin1(table)));
    statements.append(QStringLiteral("delete from t_client where F_ID = :id"));
    Transaction tr(db);
    // If the transaction did not start, no statement runs and its error is reported.
    bool ok = tr.isActive();
    QString error = tr.error();
    for (const QString &s : std::as_const(statements)) {
        if (!ok)
            break;
        // Each statement is given both parameters, :n and :id, and uses the one it names.
        ok = Sql::execOn(db, s, {{QStringLiteral("n"), cltID}, {QStringLiteral("id"), id}}, &error);
    }
    if (ok)
        ok = tr.commit(&error);
    if (!ok) {
        // Any failed statement or commit rolls back the whole delete.
        tr.rollback();
        qWarning("customer delete failed: %s", qPrintable(error));
        return Outcome::failedOrBusy(kFailed, error);
    }
    // Example: deleting row 5 of 10 leaves 9 rows, and row 5 is now the next customer; deleting
    // the last row 9 lands on row 8 through qMin.
    const int row = QryMain->currentRow();
    const Outcome result = RefreshClientList(m_statement, currentTab);
    if (row >= QryMain->recordCount())
        QryMain->fetchAll(); // the row after the deleted one, further down than the first screen
    if (!QryMain->isEmpty())
        QryMain->setCurrentRow(qMin(row, QryMain->recordCount() - 1));
    return result;
}

int ClientWorkspace::bulkSet(const QList<int> &rows, const QString &field, const QVariant &value,
                             const std::function<bool(int done)> &step, int *stoppedAt)
{
    if (stoppedAt)
        *stoppedAt = -1;
    // the details need not follow each row on the way
    QList<DataSet *> linked;
    // Linked details are detached so that stepping through rows does not reload every tab; only
    // these are attached again afterwards.
    for (int n = 1; n <= kTabs; ++n)
        if (m_details[n]->isLinked()) {
            m_details[n]->detachMaster();
            linked.append(m_details[n]);
        }
    const int current = QryMain->currentRow();
    int failed = 0;
    for (int i = 0; i < rows.size(); ++i) {
        // STEP is asked before each row with the number done so far; false leaves that row and
        // every later one unchanged.
        if (step && !step(i)) {
            if (stoppedAt)
                *stoppedAt = i;
            break;
        }
        const int row = rows.at(i);
        // A failed move, set or post cancels the pending edit and counts the row, and the loop
        // goes on with the next row.
        if (!QryMain->setCurrentRow(row) || !QryMain->setValue(field, value) || !QryMain->post()) {
            QryMain->cancel();
            ++failed;
        }
    }
    // The current row is put back only if there was one before.
    if (current >= 0)
        QryMain->setCurrentRow(current);
    for (DataSet *d : linked) {
        d->attachMaster();
        // Re-attached details that are open are read again for the restored current row.
        if (d->isOpen())
            d->reopen();
    }
    return failed;
}

Outcome ClientWorkspace::deleteEmptyCustomers(int *removed)
{
    QString related;
    // One "not exists" clause for each table that can hold records of a customer.
    for (const char *table : {"t_linkman", "t_LXrec", "t_BJrec", "t_HTrec", "t_XSrec", "t_HFrec", "t_TSrec", "t_GooDrec",
                              "t_TXrec", "LdCltRec", "t_CJrec"})
        related += QStringLiteral(" and not exists (select 1 from %1 x where x.F_cltID = t_client.F_cltID)")
                       .arg(QString::fromLatin1(table));
    // The "(1=1" gives the chain of "and not exists" clauses a head; a customer without a number
    // skips the related check.
    const QString where =
        QStringLiteral("COALESCE(F_code,'') = '' and COALESCE(F_name,'') = '' and (COALESCE(F_cltID,0) <= 0 or (1=1") + related
        + QStringLiteral("))");
    QSqlDatabase db = database();
    QString error;
    QSqlQuery q(db);
    int n = 0;
    // The count is taken first, for *removed; if the count fails, nothing is deleted.
    if (Sql::exec(q, QStringLiteral("select count(*) from t_client where ") + where) && q.next())
        n = q.value(0).toInt();
    else
        error = Sql::errorText(q.lastError());
    if (!error.isEmpty() || !Sql::execOn(db, QStringLiteral("delete from t_client where ") + where, {}, &error)) {
        qWarning("empty customers delete failed: %s", qPrintable(error));
        return Outcome::failedOrBusy(Msg::OperationFailed(), error);
    }
    // *removed is set only after the delete succeeded.
    if (removed)
        *removed = n;
    return {};
}
