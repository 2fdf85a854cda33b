#pragma once

// Gives the window factory the windows this subsystem makes from the kinds'
// descriptors: the edit windows of the customer records (tab and list), and
// the list and statistics window of every kind with those facets. Another
// subsystem may put its own window in the place of one (the goods master).
namespace RecordWindows {
void registerAll();
} // namespace RecordWindows
