/*
 * Writes the grid's records into a single-sheet workbook through WorkbookWriter. It first makes
 * the data set load its whole key list and refuses more records than kMaxRows. Each visible column
 * is then described once in a Column, recording its field and whether it is boolean, numeric,
 * date-formatted or number-formatted, so the row loop only branches on flags. The title is writer
 * row 0 and records start at row 1, each cell placed at its grid position. The progress callback
 * runs before every record, and writer errors come back through *error.
 */
#include "DataGridWorkbook.h"

#include "DataGrid.h"
#include "DataSet.h"
#include "Format.h"
#include "WorkbookWriter.h"

#include <QFile>
#include <QVector>

namespace DataGridWorkbook {

namespace {
// A visible grid column as the writer needs it. pos is both the grid position and the sheet
// column. field is -1 when no data set field backs the column; such columns stay empty below the
// title.
struct Column
{
    int pos = 0;
    int field = -1;
    bool boolean = false;
    bool numeric = false;
    bool dateFormat = false;
    bool numberFormat = false;
    QString workbookFormat;
};

// "1900-08-14", also with a time after it
bool isEmptyDateText(QStringView text)
{
    // Matches text that, once trimmed, starts with Format's empty-date text and either ends there
    // or goes on after a space, so a time may follow. A longer token does not match.
    static const QString sentinel = Format::emptyDateText();
    text = text.trimmed();
    return text.startsWith(sentinel) && (text.size() == sentinel.size() || text.at(sentinel.size()) == QLatin1Char(' '));
}
} // namespace

bool write(const DataGrid &grid, const QString &path, const QString &sheetName, QString *error, const Progress &progress,
           bool *cancelled)
{
    // Reset first, so any failure other than a cancel reads as not cancelled.
    if (cancelled)
        *cancelled = false;
    DataSet *ds = grid.dataSet();
    if (ds)
        ds->fetchAll(); // every row, not the first screen of a long list
    // A missing or closed data set gives zero rows, and the sheet then holds only the titles.
    const int rows = ds && ds->isOpen() ? ds->recordCount() : 0;
    if (rows > kMaxRows) {
        if (error)
            *error = QStringLiteral("共有 %1 条记录，超过一个工作表能容纳的 %2 行").arg(rows).arg(kMaxRows);
        return false;
    }
    // If the sheet cannot be added, the writer is closed and its own error text is returned.
    WorkbookWriter out(path);
    if (!out.addSheet(sheetName)) {
        if (error)
            *error = out.lastError();
        out.close();
        return false;
    }

    QVector<Column> cols;
    const QVector<DataGridColumn> gridCols = grid.columns();
    for (int pos = 0; pos < gridCols.size(); ++pos) {
        const DataGridColumn &gc = gridCols.at(pos);
        if (!gc.visible)
            continue;
        Column c;
        c.pos = pos;
        c.field = grid.fieldIndexOf(pos);
        c.boolean = grid.isBooleanColumn(pos);
        c.numeric = grid.isNumericColumn(pos);
        const QString format = gc.displayFormat.trimmed();
        // Any display format that is not a date format is taken as a number format, and only those
        // are converted to the workbook's notation.
        c.dateFormat = !format.isEmpty() && Format::isDateFormat(format);
        c.numberFormat = !format.isEmpty() && !c.dateFormat;
        if (c.numberFormat)
            c.workbookFormat = Format::toWorkbookFormat(format);
        cols.append(c);
        // a pixel of the grid is about a seventh of a workbook character
        out.setColumnWidth(pos, qBound(2.0, gc.width / 7.0, 100.0));
        out.writeText(0, pos, gc.title, true);
    }

    for (int r = 0; r < rows; ++r) {
        // Asked before each record with the count written so far. A false answer closes the
        // writer, deletes the partial file and reports the cancel.
        if (progress && !progress(r, rows)) {
            out.close();
            QFile::remove(path);
            if (cancelled)
                *cancelled = true;
            return false;
        }
        for (const Column &c : std::as_const(cols)) {
            // A column with no field gets its title only.
            if (c.field < 0)
                continue;
            // text columns read their cell once, as the grid shows it
            if (!c.boolean && !c.numeric && !c.dateFormat && !c.numberFormat) {
                const QString text = grid.cellText(r, c.pos);
                if (!text.isEmpty() && !isEmptyDateText(text))
                    out.writeText(r + 1, c.pos, text);
                continue;
            }
            // The remaining kinds read the stored value rather than the shown text. A null value
            // leaves the cell empty.
            const QVariant v = ds->value(r, c.field);
            if (v.isNull() || !v.isValid())
                continue;
            if (c.boolean) {
                out.writeText(r + 1, c.pos, v.toBool() ? QStringLiteral("是") : QStringLiteral("否"));
                continue;
            }
            bool ok = false;
            // Numeric fields convert the value directly; number-formatted text fields parse their
            // trimmed text. Text that fails to parse falls through and is written as shown.
            if (c.numeric || c.numberFormat) {
                // text holding a number takes the column's number format too
                const double d = c.numeric ? v.toDouble(&ok) : v.toString().trimmed().toDouble(&ok);
                if (ok) {
                    out.writeNumber(r + 1, c.pos, d, c.workbookFormat);
                    continue;
                }
            }
            // A date column holding the empty date is left as an empty cell.
            if (c.dateFormat && Format::isEmptyDate(v))
                continue;
            const QString text = grid.cellText(r, c.pos);
            if (!text.isEmpty() && !isEmptyDateText(text))
                out.writeText(r + 1, c.pos, text);
        }
    }
    QString reason;
    // close() can still fail while writing the file; its reason becomes the error.
    if (!out.close(&reason)) {
        if (error)
            *error = reason;
        return false;
    }
    return true;
}

} // namespace DataGridWorkbook
