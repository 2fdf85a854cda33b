#pragma once

#include "RecordCatalogue.h"

#include <QString>

class DataSet;

// What the edit windows of the main window's detail tabs need of the
// customer workspace: the current customer, its summary, and the lists of
// its records.
class CustomerTabHost
{
public:
    virtual ~CustomerTabHost() = default;
    // The customer list; its current row is the current customer.
    virtual DataSet *customerList() const = 0;
    // The current customer's records of a kind (the tab's query).
    virtual DataSet *recordList(RecordKind kind) const = 0;
    // The lines of the summary memo of the current customer.
    virtual QString customerSummary() const = 0;
    // Reads the customer list again, keeping the current customer (after a
    // save gave it its number).
    virtual bool reopenCustomers(int currentTab) = 0;
    // The lines of the sales tab's current bill, cached; the sales edit window
    // prepares them (the current bill's, or none for a new one) and links them
    // to the tab again when it closes. Null where there are none.
    virtual DataSet *saleLines() const { return nullptr; }
    virtual bool prepareSaleLines(bool) { return false; }
    virtual bool relinkSaleLines() { return false; }
};
