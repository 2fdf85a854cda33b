#pragma once

#include <functional>

class QComboBox;

// Drop-downs whose list is read anew each time the operator enters them, so
// that values added meanwhile (by another window or workstation) are there.
namespace ComboRefill {
// Runs `fill` whenever the box is entered from elsewhere: from another
// control, or with its window. Not when the focus only comes back from the
// box's own list, nor while that list is open: the entry chosen there is
// taken after the list closes, and a list read anew would lose it.
void onEntry(QComboBox *box, std::function<void()> fill);
// Runs `fill` now; the box keeps the text it showed or that was typed, and
// says nothing of the refill to those listening to it.
void refill(QComboBox *box, const std::function<void()> &fill);
} // namespace ComboRefill
