#pragma once

#include "RecordCatalogue.h"

#include <QDialog>

#include <functional>
#include <memory>

class CommandRegistry;
class DataSet;

// The facets of a kind that make a window.
enum class Facet {
    TabEdit,    // the edit window of the main window's detail tab
    ListEdit,   // the edit window of the list over all customers
    List,       // the list over all customers
    Statistics, // the statistics window
};

// What a window of a facet is opened with.
struct WindowRequest
{
    QWidget *parent = nullptr;
    QObject *workspace = nullptr; // the main window's customer workspace (TabEdit)
    int currentTab = 0;           // the detail tab in front (TabEdit)
    DataSet *list = nullptr;      // the list whose record is edited (ListEdit)
    int mode = 0;                 // edit windows: 0 new, 1 change, 2 copy
};

// The one factory of the kinds' windows, keyed by kind and facet. The
// subsystem that owns a window gives its maker; whoever opens a window asks
// here, and a facet without a maker (a window still to come) opens nothing.
namespace KindWindows {
// Makes the window; null when it cannot be made for the request.
using Maker = std::function<std::unique_ptr<QDialog>(const WindowRequest &request)>;

// Gives (or replaces) the maker of a kind's facet.
void add(RecordKind kind, Facet facet, Maker maker);
bool has(RecordKind kind, Facet facet);
std::unique_ptr<QDialog> make(RecordKind kind, Facet facet, const WindowRequest &request);
// Makes the window and shows it modally: an edit window in the request's
// mode. False when there was none to show.
bool open(RecordKind kind, Facet facet, const WindowRequest &request);

// The main window's commands of every kind's list and statistics windows
// that have a maker (their numbers in the descriptors' commands).
void registerCommands(CommandRegistry &commands);
} // namespace KindWindows
