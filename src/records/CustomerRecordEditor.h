#pragma once

#include "RecordEditor.h"

class CustomerTabHost;
class DataSet;

// What the edit windows of the records linked to a customer (activities,
// quotations, contracts, visits, complaints, customer products) decide: one
// record of the kind's fields written in one transaction, then the caller's
// list read again and placed on the saved record.
//
// The tab variant edits the records of the main window's current customer
// (given its number first when it has none); an update never moves a record
// to another customer. The list variant edits records of any customer: the
// window picks it, and an update may move the record.
class CustomerRecordEditor : public RecordEditor
{
public:
    enum class Variant { Tab, List };
    // The pseudo column the customer choice is reported under.
    static const QString &customerField();

    // `list` is the caller's list; `host` the workspace (tab variant only).
    CustomerRecordEditor(const RecordKindInfo &kind, Variant variant, DataSet *list, CustomerTabHost *host = nullptr,
                         int currentTab = 0, QString connection = {});

    Variant variant() const { return m_variant; }
    DataSet *list() const { return m_list; }
    // The current record of the caller's list as a field map; its stored
    // values are remembered to tell another workstation's change at the save.
    // The list variant takes the record's customer too.
    QVariantMap currentFields();
    // The chosen customer's number (list variant); -1: none chosen.
    int customerNumber() const { return m_customerNumber; }
    void setCustomerNumber(int number) { m_customerNumber = number; }

protected:
    std::optional<Outcome> check(QVariantMap &fields, const QStringList &answeredNo) override;
    Outcome write(QSqlDatabase &db, QVariantMap &fields, int attempt) override;
    bool refresh(qint64 key) override;

private:
    Variant m_variant;
    DataSet *m_list;
    CustomerTabHost *m_host;
    int m_tab;
    int m_customerNumber = -1;
    qint64 m_customerKey = 0; // tab variant: the customer's F_ID at the save
    bool m_numbered = false;  // the save gave the customer its number
};
