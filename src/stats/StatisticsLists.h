#pragma once

#include "records/StatisticsWindow.h"

class CommandRegistry;

// The statistics windows of the customer records: activities, quotations,
// contracts, visits and complaints over every customer, by dates, customer
// and record conditions, with footer sums, printed through their templates.
namespace StatisticsLists {
// The window of the kind; null for a kind without one.
const StatisticsConfig *config(RecordKind kind);
// Opens the kind's window modally.
void open(RecordKind kind, QWidget *parent);
// The main window's commands that open them (403-405, 407, 408).
void registerCommands(CommandRegistry &commands);
} // namespace StatisticsLists

// The windows by their names.
#define KELMOR_STATISTICS(Name, Kind)                                                                                    \
    class Name : public StatisticsWindow                                                                               \
    {                                                                                                                  \
    public:                                                                                                            \
        explicit Name(QWidget *parent = nullptr) : StatisticsWindow(*StatisticsLists::config(RecordKind::Kind), parent) \
        {                                                                                                              \
        }                                                                                                              \
    };
KELMOR_STATISTICS(TfrmLXdetailTj, Activity)
KELMOR_STATISTICS(TfrmBJdetailTj, Quotation)
KELMOR_STATISTICS(TfrmHTdetailTJ, Contract)
KELMOR_STATISTICS(TFrmHFdetailTJ, Visit)
KELMOR_STATISTICS(TFrmTSdetailTJ, Complaint)
#undef KELMOR_STATISTICS
