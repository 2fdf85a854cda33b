/*
 * Keeps one window maker per record kind and facet in a process-wide map that the owning
 * subsystems fill through add. has, make and open look a pair up, and open shows what make returns
 * modally, sending an edit window through its ShowRecord. registerCommands turns every kind's list
 * and statistics command into one that opens the matching facet, but only for pairs that already
 * have a maker, so it must run after the makers are added.
 */
#include "KindWindows.h"

#include "RecordEditWindow.h"
#include "platform/Modal.h"

#include <map>

namespace {
std::map<std::pair<RecordKind, Facet>, KindWindows::Maker> &makers()
{
    static std::map<std::pair<RecordKind, Facet>, KindWindows::Maker> map;
    return map;
}
} // namespace

namespace KindWindows {
void add(RecordKind kind, Facet facet, Maker maker) { makers()[{kind, facet}] = std::move(maker); }

bool has(RecordKind kind, Facet facet)
{
    const auto it = makers().find({kind, facet});
    // An entry holding an empty function counts as no maker.
    return it != makers().end() && bool(it->second);
}

std::unique_ptr<QDialog> make(RecordKind kind, Facet facet, const WindowRequest &request)
{
    const auto it = makers().find({kind, facet});
    return it != makers().end() && it->second ? it->second(request) : nullptr;
}

bool open(RecordKind kind, Facet facet, const WindowRequest &request)
{
    std::unique_ptr<QDialog> window = make(kind, facet, request);
    if (!window)
        return false;
    if (auto *edit = qobject_cast<RecordEditWindow *>(window.get()))
        edit->ShowRecord(request.mode);
    else
        execModal(window.get());
    return true;
}

void registerCommands(CommandRegistry &commands)
{
    for (const RecordKindInfo *k : RecordCatalogue::all()) {
        const RecordKind kind = k->kind;
        for (const auto &[code, facet] :
             {std::pair{k->commands.list, Facet::List}, std::pair{k->commands.statistics, Facet::Statistics}})
            if (code.isValid() && has(kind, facet))
                commands.add(code, [kind, facet = facet](CommandContext &c) { open(kind, facet, {.parent = c.parent}); });
    }
}
} // namespace KindWindows
