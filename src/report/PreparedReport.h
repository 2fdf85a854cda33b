#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVector>

class QIODevice;
class QPainter;

// A report laid out: per page a flat list of items in millimetres. One
// paintPage() draws a page on any painter, so preview, printer, PDF and
// pictures agree; the band and row of each item make CSV, HTML and find
// possible.
namespace Rpt {

// Where an item came from: the band kinds of a page, and data rows.
enum class ItemBand : quint8 { Title, PageHeader, Header, Row, Footer, GroupHeader, GroupFooter, Summary, PageFooter, Padding };

struct Style
{
    QString font;      // "family,size[,b][,i]"
    quint16 align = 0; // Qt::Alignment
    quint8 frame = 0;  // 1 left, 2 top, 4 right, 8 bottom
    double frameWidth = 0.2;
    QRgb frameColor = 0xff000000;
    QRgb fill = 0; // 0: none
    QRgb color = 0xff000000;
    bool operator==(const Style &) const = default;
};

struct Item
{
    enum Kind : quint8 { Text, Line, Picture, Check };
    Kind kind = Text;
    ItemBand band = ItemBand::Row;
    quint8 flags = 0; // Text: 1 deferred (holes on TotalPages); Check: 1 checked
    quint16 style = 0;
    qint32 row = -1; // serial of the band printed, the same for one printed row
    qint32 picture = -1;
    QRectF rect;  // mm from the paper's top left; Line: from topLeft to bottomRight
    QString text; // lines joined by '\n'; deferred: a template with [TotalPages] holes
};

struct PreparedPage
{
    double width = 210, height = 297; // mm, as the paper lies
    QVector<Item> items;
};

class PreparedReport
{
public:
    QString title;
    QVector<PreparedPage> pages;
    QVector<Style> styles;
    QVector<QImage> pictures;
    QStringList warnings;

    int pageCount() const { return int(pages.size()); }
    int addStyle(const Style &style);
    // The text an item shows on its page (deferred holes resolved).
    QString itemText(const Item &item, int page) const;

    // Draws page N (0-based) with its top left at the painter's origin;
    // DOTS_PER_MM is the device's resolution.
    void paintPage(QPainter &painter, int page, double dotsPerMm) const;
    // A picture of the page at the resolution.
    QImage pageImage(int page, double dpi) const;

    // The prepared report as a file of its own, to open again later.
    bool write(QIODevice *out) const;
    bool read(QIODevice *in);

    // The layout's fonts: a family name of a template (宋体, SimSun, 黑体 ...)
    // as an installed face, size in points. Pixel sizes in 1/720 inch, so that
    // every device breaks lines alike.
    static QFont layoutFont(const QString &spec, const QString &fallback = {});
    static constexpr double kUnitsPerMm = 720.0 / 25.4;
};

} // namespace Rpt
