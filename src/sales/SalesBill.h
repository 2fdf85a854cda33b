#pragma once

#include "records/RecordEditor.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <span>

class DataSet;

// Sales bills: a header row in t_XSrec and its lines in t_XSdetail, joined by
// the bill number F_code ("XS" + yyyymmdd + three digits).
namespace SalesBill {
// The amount of a line: quantity x price x discount, the price taken with four
// decimals and the product rounded to four decimals, halves to even. An empty
// value counts as 0.
double lineAmount(const QVariant &quantity, const QVariant &price, const QVariant &rate);
// Keeps F_totalPrice of every line up to date whenever quantity, price or
// discount change.
void keepLineAmounts(DataSet *lines);

// The texts of a line with their sizes and the lines grid's captions.
std::span<const RecordField> lineFields();

// The next bill number of the day; empty (and *error for the operator) when
// the day's 999 numbers are used up or the database failed. A number that
// lines still carry (lines left without their bill) is passed over, so that
// a new bill never takes in lines it did not enter.
QString nextCode(const QSqlDatabase &db, const QDate &day, QString *error = nullptr);
// The day's numbers are used up.
QString codesUsedUpMessage();

// Deletes the bill with its lines in one transaction. The lines stay when
// another bill carries the same number. False and *error when nothing was
// deleted.
bool remove(const QSqlDatabase &db, qint64 id, const QString &code, QString *error = nullptr);
} // namespace SalesBill

// The save of a sales bill, for the bill window and the sales edit window of
// the customer's tab: the lines (a cached DataSet) and the header in one
// transaction. A new bill is numbered inside the transaction with t_XSrec
// locked, so two workstations never store one number twice; the shown number
// is kept unless another bill (or a line) took it meanwhile. A changed bill
// whose header or lines another workstation changed since they were loaded
// is not written over. Fields:
//   F_ID (edit), F_code, F_cltID, F_CLTname (the customer shown), F_OLDcode,
//   F_FHemp, F_FHdate, F_SHemp, F_SHdate (invalid QDate: not set), F_SHaddress,
//   F_SHphone, F_FHfilePath, F_memo1, F_operName.
// After the save F_code and F_ID hold what was stored.
class SalesBillEditor : public RecordEditor
{
public:
    enum class Checks { Customer, Shipper }; // what the window cannot save without
    SalesBillEditor(DataSet *lines, Checks checks, QString connection = {});

    DataSet *lines() const { return m_lines; }
    // Refreshes the caller's lists after the commit; false: the bill was
    // saved but cannot be shown.
    using Refresh = std::function<bool(qint64 id, const QString &code)>;
    void setRefresh(Refresh refresh) { m_refresh = std::move(refresh); }
    // A customer-tab bill keeps its customer on update.
    void setKeepCustomer(bool keep) { m_keepCustomer = keep; }
    // A new bill of this customer (t_client.F_ID): a customer without a
    // number is given one inside the save; numbered() tells it was.
    void setCustomerKey(qint64 key) { m_customerKey = key; }
    bool numbered() const { return m_numbered; }

    // The bill loaded for a change: its header row (column -> value as read)
    // and the lines now in lines(), to tell another workstation's change.
    void rememberBill(qint64 id, const QVariantMap &row);

    // The line being entered is kept when it names goods, else dropped; every
    // line gets the bill number.
    static void stampLines(DataSet *lines, const QString &code);

protected:
    std::optional<Outcome> check(QVariantMap &fields, const QStringList &answeredNo) override;
    Outcome write(QSqlDatabase &db, QVariantMap &fields, int attempt) override;
    void committed(qint64 key) override;
    bool refresh(qint64 key) override;
    QString refreshFailedMessage() const override;

private:
    std::optional<Outcome> checkLines() const;
    std::optional<Outcome> checkLinesUnchanged(QSqlDatabase &db) const;

    DataSet *m_lines;
    Checks m_checks;
    Refresh m_refresh;
    bool m_keepCustomer = false;
    qint64 m_customerKey = 0;
    bool m_numbered = false;
    QString m_savedCode;
    QString m_loadedCode;
    // the lines as loaded: key and values of lineColumns(), by key
    QList<QPair<qint64, QVariantList>> m_loadedLines;
};
