#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// A report template: pages of bands holding objects, all geometry in
// millimetres. Plain values; ReportXml reads and writes them.
namespace Rpt {

// Attributes a reader did not know, kept so that a file survives a load and
// a save unchanged.
using Extra = QMap<QString, QString>;

enum class ObjectKind { Text, Line, Picture, CheckBox, Chart };

struct Object
{
    ObjectKind kind = ObjectKind::Text;
    QString name;
    double x = 0, y = 0, w = 0, h = 0;
    // text: the text with [expr] holes; picture: a file name or [expr];
    // check box: an expression that is true or false; chart: its title
    QString text;
    QString font;               // "family,size[,b][,i]"; empty: the page's font
    QString align;              // "left|center|right|justify[,top|middle|bottom]"
    QString frame;              // "", "all", or sides "l,t,r,b"
    double frameWidth = 0.2;    // mm
    QString frameColor;         // "#rrggbb"; empty: black
    QString fill;               // background "#rrggbb"; empty: none
    QString color;              // text colour; empty: black
    QString wrap;               // word (default), anywhere, none
    bool stretch = false;       // grows with its text
    bool stretchToBand = false; // as tall as its band
    bool hideZero = false;
    QString format; // number:N, fixed:N, date:..., datetime:..., bool:是|否
    Extra extra;

    bool operator==(const Object &) const = default;
};

enum class BandKind { ReportTitle, PageHeader, PageFooter, Summary, Header, Row, Footer, GroupHeader, GroupFooter };

struct Band
{
    BandKind kind = BandKind::Row;
    double height = 0;
    bool repeatOnNewPage = false; // reprinted at the top of each page while its data runs
    bool keepWithData = false;    // a header that goes where its first row goes
    QList<Object> objects;
    Extra extra;

    bool operator==(const Band &) const = default;
};

struct Group
{
    QString by; // an expression; a new group starts when its value changes
    std::optional<Band> header, footer;
    Extra extra;

    bool operator==(const Group &) const = default;
};

// Data bands nest (a master, its details, theirs, ...) no deeper than this;
// a file with deeper ones is refused as broken.
constexpr int kMaxDataNesting = 32;

struct Data
{
    QString name;        // the band's own name, for totals: SUM(x, 'Lines')
    QString dataset;     // "frxDM", ...
    QString relation;    // "masterField=detailField" for nested data
    QString rowsPerPage; // an expression; empty: no limit
    bool padRows = false;
    bool printIfEmpty = false;
    bool startNewPage = false; // each row of it begins a page
    bool keepTogether = false;
    int columns = 1;      // rows side by side across the page (labels)
    double columnGap = 0; // mm between two columns
    std::optional<Band> header, row, footer;
    QList<Group> groups;
    QList<Data> children; // printed after each row
    Extra extra;

    bool operator==(const Data &o) const;
};

struct Page
{
    QString paper = QStringLiteral("A4"); // A4, A5, A3, B5, letter, custom
    double width = 210, height = 297;     // mm, portrait
    bool landscape = false;
    double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;
    QString font = QStringLiteral("宋体,10.5");
    std::optional<Band> reportTitle, pageHeader, pageFooter, summary;
    QList<Data> data;
    Extra extra;

    // The paper as it lies (width and height swapped in landscape).
    double paperWidth() const { return landscape ? height : width; }
    double paperHeight() const { return landscape ? width : height; }
    double printableWidth() const { return paperWidth() - marginLeft - marginRight; }
    double printableHeight() const { return paperHeight() - marginTop - marginBottom; }

    bool operator==(const Page &o) const;
};

struct Report
{
    QString title;
    QList<Page> pages;
    Extra extra;

    bool operator==(const Report &o) const;

    // A4 portrait, 10 mm margins: a page header, one data band on DATASET and
    // a page footer, as a new template starts.
    static Report blank(const QString &title = {}, const QString &dataset = {});
    // Every object of every band, for finding a named one.
    QList<Object *> allObjects();
    Object *findObject(const QString &name);
};

// The size of a named paper in millimetres (portrait); false when unknown.
bool paperSize(const QString &paper, double *width, double *height);

} // namespace Rpt
