/*
 * Registers a contact-tab edit window factory with the kind registry, then registers the remaining
 * record windows.
 */
#include "WorkspaceRecords.h"

#include "ClientWorkspace.h"
#include "TfrmEmpEdit.h"
#include "records/KindWindows.h"
#include "records/RecordWindows.h"

void registerWorkspaceEditWindows()
{
    KindWindows::add(RecordKind::Contact, Facet::TabEdit, [](const WindowRequest &r) -> std::unique_ptr<QDialog> {
        auto *ws = qobject_cast<ClientWorkspace *>(r.workspace);
        // A request from any workspace other than ClientWorkspace yields no window.
        if (!ws)
            return nullptr;
        return std::make_unique<TfrmEmpEdit>(ws, r.parent);
    });
    RecordWindows::registerAll();
}
