#pragma once

#include "report/PreparedReport.h"
#include "report/ReportModel.h"

class DataGrid;

// A grid printed as it is on screen, through the report engine: the title,
// the visible columns with their titles on every page, the rows as the grid
// shows them, its footer row once at the end, page numbers.
namespace Rpt {

struct GridPrintOptions
{
    QString title;
    QString headerLeft;  // top left of every page
    QString footerRight; // bottom right of every page
    // 0: long texts wrap and rows grow to hold them; otherwise one line per
    // row, long texts cut short with "…"
    int fitMode = 1;
    double pointSize = 9;
};

// The template of the grid (columns as wide as on screen, shrunk to the
// paper when they are wider; landscape when they are much wider than A4).
Report gridReport(const DataGrid &grid, const GridPrintOptions &options);
// Laid out on the grid's rows, with the given page (null: as gridReport has it).
PreparedReport prepareGrid(const DataGrid &grid, const GridPrintOptions &options, const Page *pageSettings = nullptr);

} // namespace Rpt
