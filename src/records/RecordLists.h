#pragma once

#include "RecordListWindow.h"

class CommandRegistry;

// The list windows of the customer records (activities, quotations,
// contracts, visits, complaints): records of every customer, joined to the
// customer's master data, added and changed in the kind's list edit window.
namespace RecordLists {
// The window of the kind; null for a kind without one.
const RecordListConfig *config(RecordKind kind);
// "select <customer columns>, <record columns> FROM <table> as <alias> Left
// join t_client as c ... where (1=1) ": what the list and its report show.
QString listSql(RecordKind kind);
// Opens the kind's list window modally.
void open(RecordKind kind, QWidget *parent);
// The main window's commands that open them (211-213, 215, 216).
void registerCommands(CommandRegistry &commands);
} // namespace RecordLists

// The windows by their names.
#define KELMOR_RECORD_LIST(Name, Kind)                                                                                   \
    class Name : public RecordListWindow                                                                               \
    {                                                                                                                  \
    public:                                                                                                            \
        explicit Name(QWidget *parent = nullptr) : RecordListWindow(*RecordLists::config(RecordKind::Kind), parent) {} \
    };
KELMOR_RECORD_LIST(TfrmActivityMan, Activity)
KELMOR_RECORD_LIST(TfrmBaoJiaMan, Quotation)
KELMOR_RECORD_LIST(TfrmHeTongMan, Contract)
KELMOR_RECORD_LIST(TfrmHuiFangMan, Visit)
KELMOR_RECORD_LIST(TfrmTouSuMan, Complaint)
#undef KELMOR_RECORD_LIST
