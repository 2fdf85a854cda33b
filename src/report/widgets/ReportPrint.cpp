/*
 * Prints a prepared report's pages to a QPrinter, sizing each sheet to that page's own width and
 * height in millimetres with no margins, and repeating the chosen page range once per copy. One
 * QPainter spans the whole job, so the first page's size is set before painting begins and every
 * later page switches size just before its new page.
 */
#include "ReportPrint.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

namespace Rpt {

bool print(const PreparedReport &report, QPrinter *printer, int from, int to, int copies)
{
    if (report.pageCount() == 0)
        return false;
    // Both ends are clamped to the report: with 8 pages, from 0 becomes 1, from 12 becomes 8, and
    // to 0 becomes 8.
    from = from <= 0 ? 1 : qMin(from, report.pageCount());
    to = to <= 0 ? report.pageCount() : qMin(to, report.pageCount());
    printer->setFullPage(true);
    printer->setDocName(report.title);
    const auto pageSize = [&](int n) {
        const PreparedPage &pg = report.pages.at(n);
        printer->setPageLayout(
            QPageLayout(QPageSize(QSizeF(pg.width, pg.height), QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                        QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    };
    // The first page gets no newPage call, so its paper size has to be set before QPainter::begin.
    pageSize(from - 1);
    QPainter p;
    if (!p.begin(printer))
        return false;
    bool first = true;
    for (int c = 0; c < qMax(1, copies); ++c)
        for (int n = from - 1; n < to; ++n) {
            if (!first) {
                pageSize(n);
                printer->newPage();
            }
            first = false;
            // Resolution divided by 25.4 gives device pixels per millimetre; at 600 dpi that is
            // about 23.6.
            report.paintPage(p, n, printer->resolution() / 25.4);
        }
    return p.end();
}

} // namespace Rpt
