/*
 * Registers with the window factory the windows built from the kinds' descriptors. For each of the
 * six customer-linked kinds it adds a tab edit window, plus a list edit window when the kind names
 * one. Then, for every catalogued kind, it adds a list window unless the descriptor says the kind
 * has its own, and a statistics window when there is a statistics config. Each factory is a lambda
 * that captures only the kind or a config pointer and builds its window from the WindowRequest
 * when it is called.
 */
#include "RecordWindows.h"

#include "CustomerRecordWindow.h"
#include "CustomerTabHost.h"
#include "KindWindows.h"
#include "RecordListWindow.h"
#include "StatisticsWindow.h"
#include "platform/Messages.h"

namespace RecordWindows {
void registerAll()
{
    // the records linked to customers that CustomerRecordWindow edits
    for (RecordKind kind : {RecordKind::Activity, RecordKind::Quotation, RecordKind::Contract, RecordKind::Visit,
                            RecordKind::Complaint, RecordKind::CustomerProduct}) {
        KindWindows::add(kind, Facet::TabEdit, [kind](const WindowRequest &r) -> std::unique_ptr<QDialog> {
            // The tab edit window needs a CustomerTabHost workspace; any other workspace makes the
            // factory return null, so no window is built.
            auto *host = dynamic_cast<CustomerTabHost *>(r.workspace);
            if (!host)
                return nullptr;
            return std::make_unique<CustomerRecordWindow>(kind, host, r.currentTab, r.parent);
        });
        // The list edit facet is added only when the kind's listWindow name is non-empty, that is,
        // when its first character is not zero.
        if (*RecordCatalogue::info(kind).edit.listWindow)
            KindWindows::add(kind, Facet::ListEdit, [kind](const WindowRequest &r) -> std::unique_ptr<QDialog> {
                auto window = std::make_unique<CustomerRecordWindow>(kind, r.list, r.parent);
                DispFormPos(window.get(), 1);
                return window;
            });
    }
    for (const RecordKindInfo *k : RecordCatalogue::all()) {
        // A list with ownWindow set is skipped here so that another subsystem can register its own
        // window for that facet.
        if (const RecordListConfig *list = k->list; list && !list->ownWindow)
            KindWindows::add(k->kind, Facet::List, [list](const WindowRequest &r) -> std::unique_ptr<QDialog> {
                return std::make_unique<RecordListWindow>(*list, r.parent);
            });
        if (const StatisticsConfig *statistics = k->statistics)
            KindWindows::add(k->kind, Facet::Statistics, [statistics](const WindowRequest &r) -> std::unique_ptr<QDialog> {
                return std::make_unique<StatisticsWindow>(*statistics, r.parent);
            });
    }
}
} // namespace RecordWindows
