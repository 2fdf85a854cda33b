#pragma once

#include "PreparedReport.h"

// A prepared report written out: PDF, pictures of its pages, and its printed
// rows as CSV, HTML, XML, RTF or plain text. Each gives false with the reason
// when the file cannot be written.
namespace Rpt {

enum class ExportFormat { Pdf, Png, Jpeg, Csv, Html, Xml, Rtf, Text };

// The format a file name asks for (by its suffix); false when none.
bool formatOfFile(const QString &path, ExportFormat *format);
// For a file dialog: "PDF 文件 (*.pdf);;..."
QString exportFilters();

bool exportReport(const PreparedReport &report, ExportFormat format, const QString &path, QString *error = nullptr);
bool writePdf(const PreparedReport &report, const QString &path, QString *error = nullptr);
// One picture per page: NAME.png for one page, NAME_1.png ... for several.
// The files written are given back in *written.
bool writeImages(const PreparedReport &report, const QString &path, const char *format, double dpi,
                 QStringList *written = nullptr, QString *error = nullptr);

// The rows a report printed, cell texts in the order of their columns: the
// data bands (their headers, rows, footers, groups and the summary); page
// headers and footers left out.
QVector<QStringList> printedRows(const PreparedReport &report);
QByteArray toCsv(const PreparedReport &report); // ";", RFC 4180 quoting, UTF-8 with BOM
QByteArray toHtml(const PreparedReport &report);
QByteArray toXml(const PreparedReport &report);
QByteArray toRtf(const PreparedReport &report);
QByteArray toText(const PreparedReport &report); // each page on a character grid, form feeds between

} // namespace Rpt
