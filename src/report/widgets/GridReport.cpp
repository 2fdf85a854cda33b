/*
 * Builds a report template that mirrors a DataGrid, then lays it out on the cell texts the grid
 * shows. gridReport turns on-screen pixel widths into millimetres and shrinks them to the paper
 * when needed. It then builds the title band, a repeating page header with the column titles, a
 * row band whose cells refer to fields c0, c1, … of the source kSource, an optional footer and a
 * page-number footer. prepareGrid rebuilds that template, can put it on other paper, and fills a
 * table with one field per visible column. It binds the table under the same name and prepares the
 * report. Both functions number the fields in visibleColumns order, so they must walk the columns
 * the same way.
 */
#include "GridReport.h"

#include "platform/DataGrid.h"
#include "platform/DataSet.h"
#include "report/ReportEngine.h"

namespace Rpt {

namespace {
// Treats the screen as 96 pixels per inch: one pixel is about 0.2646 mm, so a 100-pixel column
// prints 26.46 mm wide.
constexpr double kMmPerPixel = 25.4 / 96;
// The data band, the cell expressions and prepareGrid's binding all use this one name; they must
// agree.
const QString kSource = QStringLiteral("frxGrid");

// Only the horizontal part is mapped. Right wins over center when both bits are set, and anything
// else gives an empty string, which leaves the engine's default.
QString alignText(Qt::Alignment a)
{
    if (a & Qt::AlignRight)
        return QStringLiteral("right");
    if (a & Qt::AlignHCenter)
        return QStringLiteral("center");
    return {};
}

// pos indexes all of the grid's columns, hidden ones included; width is in millimetres.
struct Column
{
    int pos;
    double width;
};

// Hidden columns are skipped. Widths under 8 pixels count as 8, so a 5-pixel column still gets 8 ×
// 0.2646 ≈ 2.12 mm.
QVector<Column> visibleColumns(const DataGrid &grid)
{
    QVector<Column> out;
    const QVector<DataGridColumn> cols = grid.columns();
    for (int pos = 0; pos < cols.size(); ++pos)
        if (cols.at(pos).visible)
            out.append({pos, qMax(8, cols.at(pos).width) * kMmPerPixel});
    return out;
}
} // namespace

Report gridReport(const DataGrid &grid, const GridPrintOptions &o)
{
    Report r;
    r.title = o.title;
    Page page;
    QVector<Column> cols = visibleColumns(grid);
    double total = 0;
    for (const Column &c : cols)
        total += c.width;
    // Landscape is chosen from the unscaled total and only when it passes the printable width by
    // more than a fifth.
    page.landscape = total > page.printableWidth() * 1.2;
    // wider than the paper: every column shrinks alike
    const double scale = total > page.printableWidth() ? page.printableWidth() / total : 1.0;
    for (Column &c : cols)
        c.width *= scale;
    // Page default font as "family,size", e.g. pointSize 9 gives a size part of 9.
    const QString font = QStringLiteral("宋体,%1").arg(o.pointSize);
    page.font = font;
    // Example: 9 pt gives 9 × 0.6 + 1.6 = 7 mm per row.
    const double row = o.pointSize * 0.6 + 1.6; // mm: a line of text and a little air

    Band title;
    title.kind = BandKind::ReportTitle;
    title.height = 12;
    Object t;
    t.name = QStringLiteral("Title");
    t.w = page.printableWidth();
    t.h = 10;
    t.font = QStringLiteral("黑体,16,b");
    t.align = QStringLiteral("center");
    t.text = literalText(o.title);
    title.objects.append(t);
    page.reportTitle = title;

    Band header;
    header.kind = BandKind::PageHeader;
    // Built every time, but only added when headerLeft has text; the column titles then sit one
    // row plus 1 mm lower.
    Object left;
    left.name = QStringLiteral("HeaderLeft");
    left.w = page.printableWidth();
    left.h = row;
    left.text = literalText(o.headerLeft);
    if (!o.headerLeft.isEmpty())
        header.objects.append(left);
    // Example: with a 7 mm row and a left header, titles start at 8 mm and the header band is 15
    // mm high.
    const double titlesTop = o.headerLeft.isEmpty() ? 0 : row + 1;
    Data data;
    data.name = QStringLiteral("Rows");
    data.dataset = kSource;
    Band rowBand;
    rowBand.kind = BandKind::Row;
    rowBand.height = row;
    Band footer;
    footer.kind = BandKind::Footer;
    footer.height = row;
    bool hasFooter = false;
    double x = 0;
    // Each visible column makes three objects at the same x and width: a title in the page header,
    // a cell in the row band and a foot in the footer. x adds up the widths so the columns abut.
    for (int i = 0; i < cols.size(); ++i) {
        const int pos = cols.at(i).pos;
        // The grid is asked by its own column position, while the field name below uses i, the
        // printed index.
        const DataGridColumn c = grid.column(pos);
        Object cell;
        cell.x = x;
        cell.w = cols.at(i).width;
        cell.h = row;
        cell.frame = QStringLiteral("all");
        cell.frameWidth = 0.1;
        // The title copies the cell's geometry and frame before the cell gets its own alignment
        // and text.
        Object head = cell;
        head.y = titlesTop;
        head.align = QStringLiteral("center");
        head.fill = QStringLiteral("#eeeeee");
        head.text = literalText(c.title);
        header.objects.append(head);
        cell.align = alignText(grid.cellAlignment(pos));
        // Example: the third printed column reads [frxGrid."c2"], the field prepareGrid fills from
        // that column.
        cell.text = QStringLiteral("[%1.\"c%2\"]").arg(kSource).arg(i);
        // fitMode 0 lets cells grow with their text; any other value turns wrapping off.
        if (o.fitMode == 0)
            cell.stretch = true;
        else
            cell.wrap = QStringLiteral("none");
        rowBand.objects.append(cell);
        // The foot copies the cell after wrap is set but never stretches.
        Object foot = cell;
        foot.stretch = false;
        foot.align = alignText(grid.footerAlignment(pos));
        foot.text = literalText(grid.footerText(pos));
        // Taken from the grid as a whole, not per column; it can only turn true inside the loop,
        // so with no visible columns no footer band is attached.
        hasFooter = hasFooter || grid.hasFooter();
        footer.objects.append(foot);
        x += cell.w;
    }
    header.height = titlesTop + row;
    header.repeatOnNewPage = true;
    page.pageHeader = header;
    data.row = rowBand;
    if (hasFooter)
        data.footer = footer;
    // With zero rows the data band still prints, so the title and column headings appear.
    data.printIfEmpty = true;
    page.data.append(data);

    Band pageFooter;
    pageFooter.kind = BandKind::PageFooter;
    // Numbers sit 2 mm down in the left half. An optional right text copies that box into the
    // right half, right-aligned.
    pageFooter.height = row + 2;
    Object number;
    number.y = 2;
    number.w = page.printableWidth() / 2;
    number.h = row;
    // [Page] and [TotalPages] are filled in per printed page.
    number.text = QStringLiteral("第 [Page] 页 共 [TotalPages] 页");
    pageFooter.objects.append(number);
    if (!o.footerRight.isEmpty()) {
        Object right = number;
        right.x = page.printableWidth() / 2;
        right.align = QStringLiteral("right");
        right.text = literalText(o.footerRight);
        pageFooter.objects.append(right);
    }
    page.pageFooter = pageFooter;
    r.pages.append(page);
    return r;
}

PreparedReport prepareGrid(const DataGrid &grid, const GridPrintOptions &options, const Page *pageSettings)
{
    Report r = gridReport(grid, options);
    // Page settings apply only when given; gridReport always adds one page.
    if (pageSettings && !r.pages.isEmpty()) {
        Page &p = r.pages.first();
        // Measured before the new paper is copied in, so the ratio is new width over old. Example:
        // 180 mm becoming 270 mm makes every x and w 1.5 times larger, while y and h stay
        // unchanged.
        const double before = p.printableWidth();
        p.paper = pageSettings->paper;
        p.width = pageSettings->width;
        p.height = pageSettings->height;
        p.landscape = pageSettings->landscape;
        p.marginLeft = pageSettings->marginLeft;
        p.marginTop = pageSettings->marginTop;
        p.marginRight = pageSettings->marginRight;
        p.marginBottom = pageSettings->marginBottom;
        // the columns keep their shares of the new width
        const double scale = p.printableWidth() / before;
        for (Object *o : r.allObjects()) {
            o->x *= scale;
            o->w *= scale;
        }
    }
    // the cells as the grid shows them, one field per printed column
    const QVector<Column> cols = visibleColumns(grid);
    QStringList names;
    // Field names c0 … cn-1 in visibleColumns order, matching the cells gridReport wrote.
    for (int i = 0; i < cols.size(); ++i)
        names.append(QStringLiteral("c%1").arg(i));
    TableSource rows(names, {});
    DataSet *ds = grid.dataSet();
    // Fetching first makes recordCount cover every row; with no set or a closed one there are no
    // rows.
    if (ds)
        ds->fetchAll();
    const int n = ds && ds->isOpen() ? ds->recordCount() : 0;
    for (int r = 0; r < n; ++r) {
        QVariantList values;
        values.reserve(cols.size());
        for (const Column &c : cols)
            values.append(grid.cellText(r, c.pos));
        rows.append(values);
    }
    Sources sources;
    // Bound by address; prepare runs while the local table is still alive.
    sources.bind(kSource, &rows);
    return prepare(r, sources);
}

} // namespace Rpt
