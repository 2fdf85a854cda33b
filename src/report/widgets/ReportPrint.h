#pragma once

#include "report/PreparedReport.h"

class QPrinter;

namespace Rpt {

// Prints pages FROM..TO (1-based, 0: all) COPIES times on the printer,
// at full page so that the template's millimetres are the paper's.
bool print(const PreparedReport &report, QPrinter *printer, int from = 0, int to = 0, int copies = 1);

} // namespace Rpt
