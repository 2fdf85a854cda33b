/*
 * Writes a prepared report out in one of eight formats, picked by exportReport from a file suffix
 * that formatOfFile maps. PDF and page pictures paint each page through the report's own painting,
 * while CSV, HTML, XML and RTF are built from printedRows, which pulls the text cells of the data
 * bands row by row. Plain text instead places every text item of a page on a character grid sized
 * from the page in millimetres. Byte outputs go to disk through writeFile, so an existing file is
 * only replaced once the whole new content has been written.
 */
#include "ReportExport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <algorithm>

namespace Rpt {

namespace {
bool writeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    // QSaveFile writes to a temporary file and commit() replaces the target only on success, so a
    // short write or a failed commit leaves any earlier file untouched; the reason comes from
    // errorString().
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

// Page headers, page footers and padding are left out of the table exports; every other band
// counts as data.
bool isDataBand(ItemBand b) { return b != ItemBand::PageHeader && b != ItemBand::PageFooter && b != ItemBand::Padding; }

// Quotes a field only when it holds the separator ";", a quote, CR or LF, doubling inner quotes:
// a"b;c becomes "a""b;c", while plain text is passed through as it is.
QString csvField(const QString &s)
{
    if (!s.contains(QLatin1Char(';')) && !s.contains(QLatin1Char('"')) && !s.contains(QLatin1Char('\n'))
        && !s.contains(QLatin1Char('\r')))
        return s;
    QString q = s;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// Escapes HTML specials first, then turns newlines into <br>, so the inserted tag is not escaped
// itself.
QString htmlEscape(const QString &s) { return s.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")); }

QByteArray rtfEscape(const QString &s)
{
    QByteArray out;
    for (const QChar c : s) {
        const ushort u = c.unicode();
        if (u == '\\' || u == '{' || u == '}')
            out += '\\', out += char(u);
        else if (u == '\n')
            out += "\\line ";
        else if (u < 0x80)
            out += char(u);
        else
            out += "\\u" + QByteArray::number(qint16(u)) + '?';
    }
    return out;
}

// Counts code points from 0x1100 up to 0x1FFF, and from 0x2E80 up, as taking two character cells
// on the text grid.
bool wide(QChar c) { return c.unicode() >= 0x1100 && (c.unicode() < 0x2000 || c.unicode() >= 0x2e80); }
} // namespace

// The suffix is lower-cased before lookup, so "R.PDF" and "r.pdf" both give Pdf; on false *format
// is left untouched.
bool formatOfFile(const QString &path, ExportFormat *format)
{
    // clang-format off
    static const QMap<QString, ExportFormat> suffixes = {
        {QStringLiteral("pdf"), ExportFormat::Pdf},   {QStringLiteral("png"), ExportFormat::Png},
        {QStringLiteral("jpg"), ExportFormat::Jpeg},  {QStringLiteral("jpeg"), ExportFormat::Jpeg},
        {QStringLiteral("csv"), ExportFormat::Csv},   {QStringLiteral("html"), ExportFormat::Html},
        {QStringLiteral("htm"), ExportFormat::Html},  {QStringLiteral("xml"), ExportFormat::Xml},
        {QStringLiteral("rtf"), ExportFormat::Rtf},   {QStringLiteral("txt"), ExportFormat::Text}};
    // clang-format on
    const auto it = suffixes.constFind(QFileInfo(path).suffix().toLower());
    if (it == suffixes.constEnd())
        return false;
    *format = it.value();
    return true;
}

QString exportFilters()
{
    return QStringLiteral("PDF 文件 (*.pdf);;PNG 图片 (*.png);;JPEG 图片 (*.jpg);;CSV 文件 (*.csv);;HTML 网页 (*.html);;"
                          "XML 文件 (*.xml);;RTF 文档 (*.rtf);;文本文件 (*.txt)");
}

bool exportReport(const PreparedReport &report, ExportFormat format, const QString &path, QString *error)
{
    switch (format) {
    case ExportFormat::Pdf:
        return writePdf(report, path, error);
    case ExportFormat::Png:
        // Pictures are rendered at 150 dpi; the individual file names are not handed back from
        // here.
        return writeImages(report, path, "PNG", 150, nullptr, error);
    case ExportFormat::Jpeg:
        return writeImages(report, path, "JPG", 150, nullptr, error);
    case ExportFormat::Csv:
        return writeFile(path, toCsv(report), error);
    case ExportFormat::Html:
        return writeFile(path, toHtml(report), error);
    case ExportFormat::Xml:
        return writeFile(path, toXml(report), error);
    case ExportFormat::Rtf:
        return writeFile(path, toRtf(report), error);
    case ExportFormat::Text:
        return writeFile(path, toText(report), error);
    }
    return false;
}

bool writePdf(const PreparedReport &report, const QString &path, QString *error)
{
    // The PDF is written beside the target as NAME.part and renamed at the end, so a failed run
    // does not leave a half-written file under the real name.
    const QString temp = path + QStringLiteral(".part");
    QFile::remove(temp);
    {
        // The writer lives in this block so it is destroyed, finishing the file, before the rename
        // below.
        QPdfWriter writer(temp);
        // At 720 dpi one millimetre is 720 / 25.4 ≈ 28.35 device units, the scale passed to
        // paintPage.
        writer.setResolution(720);
        writer.setTitle(report.title);
        writer.setCreator(QStringLiteral("Kelmor"));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        // Each page gets its own exact size in millimetres, so pages of differing sizes keep their
        // sizes; page 0's layout must be set before the painter begins, later ones before
        // newPage().
        const auto pageSize = [&](int n) {
            const PreparedPage &pg = report.pages.at(n);
            writer.setPageLayout(
                QPageLayout(QPageSize(QSizeF(pg.width, pg.height), QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                            QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        };
        if (report.pageCount() > 0)
            pageSize(0);
        QPainter p;
        if (!p.begin(&writer)) {
            if (error)
                *error = QStringLiteral("无法写入文件 %1").arg(path);
            return false;
        }
        for (int n = 0; n < report.pageCount(); ++n) {
            if (n > 0) {
                pageSize(n);
                writer.newPage();
            }
            report.paintPage(p, n, 720 / 25.4);
        }
        p.end();
    }
    // QFile::rename does not overwrite an existing file, so the old target is removed first.
    QFile::remove(path);
    if (!QFile::rename(temp, path)) {
        QFile::remove(temp);
        if (error)
            *error = QStringLiteral("无法写入文件 %1").arg(path);
        return false;
    }
    return true;
}

// Pages are written in order and the loop stops at the first failure; files already written stay
// on disk and are listed in *written. With no pages nothing is written and true is returned.
bool writeImages(const PreparedReport &report, const QString &path, const char *format, double dpi, QStringList *written,
                 QString *error)
{
    const QFileInfo fi(path);
    for (int n = 0; n < report.pageCount(); ++n) {
        // For several pages the page number is added to the base name in the same folder:
        // /out/r.png with three pages gives r_1.png, r_2.png and r_3.png.
        const QString file =
            report.pageCount() == 1
                ? path
                : fi.dir().filePath(QStringLiteral("%1_%2.%3").arg(fi.completeBaseName()).arg(n + 1).arg(fi.suffix()));
        // The quality of 90 applies to JPEG; the format string decides the encoding regardless of
        // the suffix.
        if (!report.pageImage(n, dpi).save(file, format, 90)) {
            if (error)
                *error = QStringLiteral("无法写入文件 %1").arg(file);
            return false;
        }
        if (written)
            written->append(file);
    }
    return true;
}

// Items sharing a row value are expected to follow one another on a page; each such run becomes
// one output row, and runs without data-band text are dropped.
QVector<QStringList> printedRows(const PreparedReport &report)
{
    QVector<QStringList> rows;
    for (int n = 0; n < report.pageCount(); ++n) {
        const QVector<Item> &items = report.pages.at(n).items;
        int i = 0;
        while (i < items.size()) {
            const Item &first = items.at(i);
            int j = i;
            QVector<const Item *> cells;
            while (j < items.size() && items.at(j).row == first.row) {
                const Item &it = items.at(j);
                if (it.kind == Item::Text && isDataBand(it.band))
                    cells.append(&it);
                ++j;
            }
            if (!cells.isEmpty()) {
                // Cells are ordered top to bottom and then left to right, with y values within 1
                // unit treated as one line: cells at y 10.0 and 10.5 are ordered by x alone.
                std::stable_sort(cells.begin(), cells.end(), [](const Item *a, const Item *b) {
                    return qAbs(a->rect.y() - b->rect.y()) > 1 ? a->rect.y() < b->rect.y() : a->rect.x() < b->rect.x();
                });
                QStringList row;
                for (const Item *c : cells)
                    row.append(report.itemText(*c, n));
                rows.append(row);
            }
            i = j;
        }
    }
    return rows;
}

QByteArray toCsv(const PreparedReport &report)
{
    // Starts with the UTF-8 byte order mark so spreadsheet programs read the file as UTF-8; rows
    // end with CRLF.
    QByteArray out("\xEF\xBB\xBF");
    for (const QStringList &row : printedRows(report)) {
        QStringList fields;
        for (const QString &c : row)
            fields.append(csvField(c));
        out += fields.join(QLatin1Char(';')).toUtf8() + "\r\n";
    }
    return out;
}

QByteArray toHtml(const PreparedReport &report)
{
    QString html = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title>\n"
                                  "<style>table{border-collapse:collapse}td{border:1px solid #888;padding:2px 6px}</style>"
                                  "</head><body>\n<table>\n")
                       .arg(htmlEscape(report.title));
    for (const QStringList &row : printedRows(report)) {
        html += QStringLiteral("<tr>");
        for (const QString &c : row)
            html += QStringLiteral("<td>") + htmlEscape(c) + QStringLiteral("</td>");
        html += QStringLiteral("</tr>\n");
    }
    html += QStringLiteral("</table>\n</body></html>\n");
    return html.toUtf8();
}

QByteArray toXml(const PreparedReport &report)
{
    QByteArray out;
    // QXmlStreamWriter escapes the title and cell texts itself.
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("report"));
    w.writeAttribute(QStringLiteral("title"), report.title);
    for (const QStringList &row : printedRows(report)) {
        w.writeStartElement(QStringLiteral("row"));
        for (const QString &c : row)
            w.writeTextElement(QStringLiteral("cell"), c);
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

QByteArray toRtf(const PreparedReport &report)
{
    QByteArray out = "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 SimSun;}}\\f0\\fs21\n";
    for (const QStringList &row : printedRows(report)) {
        out += "\\trowd\\trgaph60";
        int edge = 0;
        for (int c = 0; c < row.size(); ++c) {
            // Every cell is 1800 twips (1.25 inch) wide and \cellx gives its right edge, so three
            // cells end at 1800, 3600 and 5400.
            edge += 1800;
            out += "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx" + QByteArray::number(edge);
        }
        out += "\n";
        for (const QString &c : row)
            out += "\\pard\\intbl " + rtfEscape(c) + "\\cell\n";
        out += "\\row\n";
    }
    out += "}\n";
    return out;
}

QByteArray toText(const PreparedReport &report)
{
    // On an A4 page of 210 × 297 mm this gives int(210 / 2.54) = 82 columns and int(297 / 4.233) =
    // 70 lines.
    constexpr double kColumn = 2.54, kLine = 25.4 / 6; // 10 characters an inch, 6 lines an inch
    QString out;
    for (int n = 0; n < report.pageCount(); ++n) {
        const PreparedPage &pg = report.pages.at(n);
        const int cols = qMax(1, int(pg.width / kColumn)), lines = qMax(1, int(pg.height / kLine));
        QVector<QVector<QChar>> grid(lines, QVector<QChar>(cols, QLatin1Char(' ')));
        for (const Item &it : pg.items) {
            if (it.kind != Item::Text)
                continue;
            const QStringList texts = report.itemText(it, n).split(QLatin1Char('\n'));
            // Positions are rounded to the nearest cell and clamped onto the grid: an item at x =
            // 25.4, y = 42.3 mm starts at column 10, line int(9.99 + 0.5) = 10.
            int row = qBound(0, int(it.rect.y() / kLine + 0.5), lines - 1);
            for (const QString &t : texts) {
                int col = qBound(0, int(it.rect.x() / kColumn + 0.5), cols - 1);
                // Text running past the right edge is cut off, and extra lines of a multi-line
                // item past the bottom are dropped; later items overwrite earlier ones where they
                // overlap.
                for (const QChar c : t) {
                    if (col >= cols)
                        break;
                    grid[row][col++] = c;
                    // The NUL placeholder keeps the following columns aligned and is skipped when
                    // the line is output.
                    if (wide(c) && col < cols)
                        grid[row][col++] = QChar(0); // the second half of a full-width character
                }
                if (++row >= lines)
                    break;
            }
        }
        for (const QVector<QChar> &line : grid) {
            QString s;
            for (const QChar c : line)
                if (!c.isNull())
                    s += c;
            while (s.endsWith(QLatin1Char(' ')))
                s.chop(1);
            out += s + QLatin1Char('\n');
        }
        // Collapses trailing empty lines so each page's text ends with a single newline before the
        // form feed that separates pages.
        while (out.endsWith(QStringLiteral("\n\n")))
            out.chop(1);
        if (n + 1 < report.pageCount())
            out += QLatin1Char('\f');
    }
    return out.toUtf8();
}

} // namespace Rpt
