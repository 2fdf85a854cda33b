#pragma once

#include <functional>

class QAbstractItemView;

// A list or tree that follows its current item hears nothing when the mouse
// clicks the item that is current already; operators do that to have the
// list read anew. `clicked` runs for such a click (not for the second click
// of a double-click).
namespace ItemReclick {
void install(QAbstractItemView *view, std::function<void()> clicked);
}
