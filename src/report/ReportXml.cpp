/*
 * Reads and writes report templates as XML, and holds the model's out-of-line parts: paper sizes,
 * the blank template, equality and object lookup. Reader walks one QXmlStreamReader from the top
 * down, from read to readPage, readData (recursive), readGroup, readBand and readObject; each
 * takes its known attributes through a lambda passed to readAttributes, puts the rest into extra,
 * and skips unknown child elements. Writer mirrors that layout, leaving out values equal to their
 * defaults so that reading restores them. parse and load turn the reader's outcome into a
 * LoadResult that tells a foreign file from a broken one. save goes through QSaveFile, so the
 * target is replaced only on a successful commit.
 */
#include "ReportXml.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace Rpt {

namespace {

QString num(double v)
{
    // 0.1 mm is finer than any printer needs: no float noise in the files
    return QString::number(qRound64(v * 1000) / 1000.0, 'g', 12);
}

// Only "true" and "1" count as true; anything else, including "TRUE", "yes" or an empty value, is
// false. The writer always writes "true".
bool boolAttr(const QString &v) { return v == QLatin1String("true") || v == QLatin1String("1"); }

// Reads the attributes of an element: known ones through the setter, the
// rest into extra.
template <typename Setter>
void readAttributes(const QXmlStreamAttributes &attrs, Extra *extra, Setter set)
{
    // The setter returns true when it took the attribute; false sends the name and raw value to
    // extra, which the writer emits again on save.
    for (const QXmlStreamAttribute &a : attrs) {
        const QString name = a.name().toString();
        if (!set(name, a.value().toString()))
            extra->insert(name, a.value().toString());
    }
}

// The same tag names serve reading (through objectKind) and writing; a value outside the enum
// falls through the switch and is written as "text".
const char *objectTag(ObjectKind k)
{
    switch (k) {
    case ObjectKind::Text:
        return "text";
    case ObjectKind::Line:
        return "line";
    case ObjectKind::Picture:
        return "picture";
    case ObjectKind::CheckBox:
        return "checkbox";
    case ObjectKind::Chart:
        return "chart";
    }
    return "text";
}

// The inverse of objectTag, found by trying each kind in turn. The match is case-sensitive, and an
// unknown tag gives nullopt, so readBand skips that element.
std::optional<ObjectKind> objectKind(QStringView tag)
{
    for (ObjectKind k : {ObjectKind::Text, ObjectKind::Line, ObjectKind::Picture, ObjectKind::CheckBox, ObjectKind::Chart})
        if (tag == QLatin1String(objectTag(k)))
            return k;
    return std::nullopt;
}

// Each read* method is entered with the stream on its start element and returns once its end
// element has been consumed; readNextStartElement returns false at that end element, which is what
// ends each child loop.
class Reader
{
public:
    explicit Reader(const QByteArray &xml) : m_xml(xml) {}

    // Fails when there is no start element at all (empty or non-XML input), when the root is not
    // "report", or when the version is not "1".
    bool read(Report *report)
    {
        if (!m_xml.readNextStartElement())
            return false;
        // Marking the file foreign lets parse report "not a template" instead of "broken".
        if (m_xml.name() != QLatin1String("report")) {
            m_foreign = true;
            return false;
        }
        // A version other than "1" sets m_foreign but still returns true, so it is not copied into
        // extra. A missing version attribute is accepted.
        readAttributes(m_xml.attributes(), &report->extra, [&](const QString &n, const QString &v) {
            if (n == QLatin1String("title"))
                report->title = v;
            else if (n == QLatin1String("version"))
                return v == QLatin1String("1") ? true : (m_foreign = true, true);
            else
                return false;
            return true;
        });
        // Checked only after every attribute has been read, because the version may come after
        // other attributes.
        if (m_foreign)
            return false;
        // Child elements other than page are skipped with all their content. Unlike attributes
        // they are not kept, so they do not survive a load and a save.
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("page"))
                report->pages.append(readPage());
            else
                m_xml.skipCurrentElement();
        }
        // An error anywhere, including the nesting limit raised in readData, fails the whole read
        // even though pages were already appended; parse then clears the report.
        return !m_xml.hasError();
    }

    bool foreign() const { return m_foreign; }
    QString error() const { return m_xml.errorString(); }
    qint64 line() const { return m_xml.lineNumber(); }

private:
    Page readPage()
    {
        Page p;
        // Set when the file gives width or height itself, so the paper table does not override
        // them.
        bool sized = false;
        readAttributes(m_xml.attributes(), &p.extra, [&](const QString &n, const QString &v) {
            if (n == QLatin1String("paper"))
                p.paper = v;
            else if (n == QLatin1String("width"))
                p.width = v.toDouble(), sized = true;
            else if (n == QLatin1String("height"))
                p.height = v.toDouble(), sized = true;
            else if (n == QLatin1String("orientation"))
                p.landscape = v == QLatin1String("landscape");
            else if (n == QLatin1String("margins")) {
                // "left top right bottom", separated by spaces. A count other than four leaves all
                // four margins at their default of 10.
                const QStringList m = v.split(QLatin1Char(' '), Qt::SkipEmptyParts);
                if (m.size() == 4) {
                    p.marginLeft = m[0].toDouble();
                    p.marginTop = m[1].toDouble();
                    p.marginRight = m[2].toDouble();
                    p.marginBottom = m[3].toDouble();
                }
            } else if (n == QLatin1String("font"))
                p.font = v;
            else
                return false;
            return true;
        });
        double w = 0, h = 0;
        // Without an explicit size, a known paper name sets the size from the table: paper="A5"
        // gives 148 by 210. "custom" and unknown names keep the 210 by 297 defaults.
        if (!sized && p.paper != QLatin1String("custom") && paperSize(p.paper, &w, &h)) {
            p.width = w;
            p.height = h;
        }
        while (m_xml.readNextStartElement()) {
            const auto tag = m_xml.name();
            // A repeated band element replaces the earlier one; data elements accumulate in
            // document order.
            if (tag == QLatin1String("reportTitle"))
                p.reportTitle = readBand(BandKind::ReportTitle);
            else if (tag == QLatin1String("pageHeader"))
                p.pageHeader = readBand(BandKind::PageHeader);
            else if (tag == QLatin1String("pageFooter"))
                p.pageFooter = readBand(BandKind::PageFooter);
            else if (tag == QLatin1String("summary"))
                p.summary = readBand(BandKind::Summary);
            else if (tag == QLatin1String("data"))
                p.data.append(readData(1));
            else
                m_xml.skipCurrentElement();
        }
        return p;
    }

    // LEVEL is 1 for a page's data bands and one more for each nested data element.
    Data readData(int level)
    {
        Data d;
        // raiseError puts the stream into its error state, so every enclosing readNextStartElement
        // loop returns false and the recursion unwinds; parse then reports Broken with this
        // message.
        if (level > kMaxDataNesting) {
            // each level is a frame here and in everything that walks the report
            m_xml.raiseError(QStringLiteral("数据带嵌套超过 %1 层").arg(kMaxDataNesting));
            return d;
        }
        readAttributes(m_xml.attributes(), &d.extra, [&](const QString &n, const QString &v) {
            if (n == QLatin1String("name"))
                d.name = v;
            else if (n == QLatin1String("dataset"))
                d.dataset = v;
            else if (n == QLatin1String("relation"))
                d.relation = v;
            else if (n == QLatin1String("rowsPerPage"))
                d.rowsPerPage = v;
            else if (n == QLatin1String("padRows"))
                d.padRows = boolAttr(v);
            else if (n == QLatin1String("printIfEmpty"))
                d.printIfEmpty = boolAttr(v);
            else if (n == QLatin1String("startNewPage"))
                d.startNewPage = boolAttr(v);
            else if (n == QLatin1String("keepTogether"))
                d.keepTogether = boolAttr(v);
            else if (n == QLatin1String("columns"))
                d.columns = qMax(1, v.toInt());
            else if (n == QLatin1String("columnGap"))
                d.columnGap = v.toDouble();
            else
                return false;
            return true;
        });
        while (m_xml.readNextStartElement()) {
            const auto tag = m_xml.name();
            if (tag == QLatin1String("header"))
                d.header = readBand(BandKind::Header);
            else if (tag == QLatin1String("row"))
                d.row = readBand(BandKind::Row);
            else if (tag == QLatin1String("footer"))
                d.footer = readBand(BandKind::Footer);
            else if (tag == QLatin1String("group"))
                d.groups.append(readGroup());
            else if (tag == QLatin1String("data"))
                d.children.append(readData(level + 1));
            else
                m_xml.skipCurrentElement();
        }
        return d;
    }

    // "by" is the only known attribute; everything else goes to extra.
    Group readGroup()
    {
        Group g;
        readAttributes(m_xml.attributes(), &g.extra, [&](const QString &n, const QString &v) {
            if (n != QLatin1String("by"))
                return false;
            g.by = v;
            return true;
        });
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("header"))
                g.header = readBand(BandKind::GroupHeader);
            else if (m_xml.name() == QLatin1String("footer"))
                g.footer = readBand(BandKind::GroupFooter);
            else
                m_xml.skipCurrentElement();
        }
        return g;
    }

    // The kind comes from the caller, from where the element sits, not from the file: a "header"
    // tag is a Header inside data and a GroupHeader inside group.
    Band readBand(BandKind kind)
    {
        Band b;
        b.kind = kind;
        readAttributes(m_xml.attributes(), &b.extra, [&](const QString &n, const QString &v) {
            if (n == QLatin1String("height"))
                b.height = v.toDouble();
            else if (n == QLatin1String("repeatOnNewPage"))
                b.repeatOnNewPage = boolAttr(v);
            else if (n == QLatin1String("keepWithData"))
                b.keepWithData = boolAttr(v);
            else
                return false;
            return true;
        });
        while (m_xml.readNextStartElement()) {
            // Elements whose tag is no object kind are skipped whole.
            if (const auto k = objectKind(m_xml.name()))
                b.objects.append(readObject(*k));
            else
                m_xml.skipCurrentElement();
        }
        return b;
    }

    Object readObject(ObjectKind kind)
    {
        Object o;
        o.kind = kind;
        readAttributes(m_xml.attributes(), &o.extra, [&](const QString &n, const QString &v) {
            if (n == QLatin1String("name"))
                o.name = v;
            else if (n == QLatin1String("x"))
                o.x = v.toDouble();
            else if (n == QLatin1String("y"))
                o.y = v.toDouble();
            else if (n == QLatin1String("w"))
                o.w = v.toDouble();
            else if (n == QLatin1String("h"))
                o.h = v.toDouble();
            else if (n == QLatin1String("font"))
                o.font = v;
            else if (n == QLatin1String("align"))
                o.align = v;
            else if (n == QLatin1String("frame"))
                o.frame = v;
            else if (n == QLatin1String("frameWidth"))
                o.frameWidth = v.toDouble();
            else if (n == QLatin1String("frameColor"))
                o.frameColor = v;
            else if (n == QLatin1String("fill"))
                o.fill = v;
            else if (n == QLatin1String("color"))
                o.color = v;
            else if (n == QLatin1String("wrap"))
                o.wrap = v;
            else if (n == QLatin1String("stretch"))
                o.stretch = boolAttr(v);
            else if (n == QLatin1String("stretchToBand"))
                o.stretchToBand = boolAttr(v);
            else if (n == QLatin1String("hideZero"))
                o.hideZero = boolAttr(v);
            else if (n == QLatin1String("format"))
                o.format = v;
            else
                return false;
            return true;
        });
        // readText consumes the object's end element, so readBand's loop resumes at the next
        // sibling.
        o.text = readText();
        return o;
    }

    // The text of the element and of any elements inside it, as
    // readElementText(IncludeChildElements) gives it; that one recurses into
    // each element inside, and deep ones take the stack.
    QString readText()
    {
        QString text;
        // DEPTH counts open elements, starting at 1 for the object's own element:
        // "<text>a<b>c</b>d</text>" goes 1, 2, 1, 0 and gives "acd". Nesting costs a counter
        // instead of stack.
        for (int depth = 1; depth > 0;) {
            switch (m_xml.readNext()) {
            case QXmlStreamReader::Characters:
            case QXmlStreamReader::EntityReference:
                text += m_xml.text();
                break;
            case QXmlStreamReader::StartElement:
                ++depth;
                break;
            case QXmlStreamReader::EndElement:
                --depth;
                break;
            // Invalid means a stream error or a premature end; the text so far is returned and the
            // error stays on the stream, so read still fails.
            case QXmlStreamReader::Invalid:
                return text;
            default:
                break;
            }
        }
        return text;
    }

    QXmlStreamReader m_xml;
    // Set for a root other than "report" or an unsupported version; parse reads it through
    // foreign().
    bool m_foreign = false;
};

// Writes into the caller's QByteArray with one-space indentation. Child order is header, groups,
// row, nested data, footer; the reader dispatches by tag, so it accepts any order.
class Writer
{
public:
    explicit Writer(QByteArray *out) : m_xml(out) { m_xml.setAutoFormatting(true), m_xml.setAutoFormattingIndent(1); }

    void write(const Report &r)
    {
        m_xml.writeStartDocument();
        m_xml.writeStartElement(QStringLiteral("report"));
        // Always "1", the only version Reader::read accepts.
        m_xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1"));
        if (!r.title.isEmpty())
            m_xml.writeAttribute(QStringLiteral("title"), r.title);
        extra(r.extra);
        for (const Page &p : r.pages)
            page(p);
        m_xml.writeEndElement();
        m_xml.writeEndDocument();
    }

private:
    // QMap iterates sorted by key, so kept attributes come out in alphabetical order, after the
    // known ones.
    void extra(const Extra &e)
    {
        for (auto it = e.cbegin(); it != e.cend(); ++it)
            m_xml.writeAttribute(it.key(), it.value());
    }
    // Left out when equal to DEF (empty by default), so an empty string is omitted and the reader
    // leaves the field at its default.
    void attr(const char *name, const QString &v, const QString &def = {})
    {
        if (v != def)
            m_xml.writeAttribute(QLatin1String(name), v);
    }
    // Compared with a 1e-9 tolerance: frameWidth 0.2 is omitted, while 0.25 is written as "0.25".
    void attr(const char *name, double v, double def)
    {
        if (qAbs(v - def) > 1e-9)
            m_xml.writeAttribute(QLatin1String(name), num(v));
    }
    // Only true is written; a missing attribute reads back as false, the struct default.
    void attr(const char *name, bool v)
    {
        if (v)
            m_xml.writeAttribute(QLatin1String(name), QStringLiteral("true"));
    }

    void page(const Page &p)
    {
        m_xml.writeStartElement(QStringLiteral("page"));
        attr("paper", p.paper, QStringLiteral("A4"));
        double w = 0, h = 0;
        const bool named = p.paper != QLatin1String("custom") && paperSize(p.paper, &w, &h);
        // Written when the paper is custom or unknown, or when the size differs from the table,
        // which is exactly when readPage would not restore it from the paper name.
        if (!named || qAbs(w - p.width) > 1e-9 || qAbs(h - p.height) > 1e-9) {
            m_xml.writeAttribute(QStringLiteral("width"), num(p.width));
            m_xml.writeAttribute(QStringLiteral("height"), num(p.height));
        }
        if (p.landscape)
            m_xml.writeAttribute(QStringLiteral("orientation"), QStringLiteral("landscape"));
        // Compared exactly with 10; all four are written together because readPage accepts only a
        // list of four.
        if (p.marginLeft != 10 || p.marginTop != 10 || p.marginRight != 10 || p.marginBottom != 10)
            m_xml.writeAttribute(
                QStringLiteral("margins"),
                QStringList{num(p.marginLeft), num(p.marginTop), num(p.marginRight), num(p.marginBottom)}.join(QLatin1Char(' ')));
        attr("font", p.font, QStringLiteral("宋体,10.5"));
        extra(p.extra);
        // Order on the page: report title, page header, data bands, summary, page footer.
        band("reportTitle", p.reportTitle);
        band("pageHeader", p.pageHeader);
        for (const Data &d : p.data)
            data(d);
        band("summary", p.summary);
        band("pageFooter", p.pageFooter);
        m_xml.writeEndElement();
    }

    void data(const Data &d)
    {
        m_xml.writeStartElement(QStringLiteral("data"));
        attr("name", d.name);
        attr("dataset", d.dataset);
        attr("relation", d.relation);
        attr("rowsPerPage", d.rowsPerPage);
        attr("padRows", d.padRows);
        attr("printIfEmpty", d.printIfEmpty);
        attr("startNewPage", d.startNewPage);
        attr("keepTogether", d.keepTogether);
        // Written only above 1; readData turns a missing or smaller value into 1.
        if (d.columns > 1)
            m_xml.writeAttribute(QStringLiteral("columns"), QString::number(d.columns));
        attr("columnGap", d.columnGap, 0);
        extra(d.extra);
        band("header", d.header);
        for (const Group &g : d.groups) {
            m_xml.writeStartElement(QStringLiteral("group"));
            attr("by", g.by);
            extra(g.extra);
            band("header", g.header);
            band("footer", g.footer);
            m_xml.writeEndElement();
        }
        band("row", d.row);
        for (const Data &c : d.children)
            data(c);
        band("footer", d.footer);
        m_xml.writeEndElement();
    }

    // An absent band writes nothing, so it reads back as an empty optional. Height is written
    // always, even 0.
    void band(const char *tag, const std::optional<Band> &b)
    {
        if (!b)
            return;
        m_xml.writeStartElement(QLatin1String(tag));
        m_xml.writeAttribute(QStringLiteral("height"), num(b->height));
        attr("repeatOnNewPage", b->repeatOnNewPage);
        attr("keepWithData", b->keepWithData);
        extra(b->extra);
        for (const Object &o : b->objects)
            object(o);
        m_xml.writeEndElement();
    }

    void object(const Object &o)
    {
        m_xml.writeStartElement(QLatin1String(objectTag(o.kind)));
        attr("name", o.name);
        attr("x", o.x, 0);
        attr("y", o.y, 0);
        attr("w", o.w, 0);
        attr("h", o.h, 0);
        attr("font", o.font);
        attr("align", o.align);
        attr("frame", o.frame);
        attr("frameWidth", o.frameWidth, 0.2);
        attr("frameColor", o.frameColor);
        attr("fill", o.fill);
        attr("color", o.color);
        attr("wrap", o.wrap);
        attr("stretch", o.stretch);
        attr("stretchToBand", o.stretchToBand);
        attr("hideZero", o.hideZero);
        attr("format", o.format);
        extra(o.extra);
        // Written as character data, escaped by the writer; empty text gives an empty element,
        // which reads back as "".
        if (!o.text.isEmpty())
            m_xml.writeCharacters(o.text);
        m_xml.writeEndElement();
    }

    QXmlStreamWriter m_xml;
};
} // namespace

// The report is cleared before reading and again after a failure, so the caller never keeps a
// half-read report. On success the result is returned as default-constructed.
LoadResult parse(const QByteArray &xml, Report *report, const QString &fileName)
{
    *report = Report();
    Reader reader(xml);
    LoadResult result;
    const QString name = fileName.isEmpty() ? QStringLiteral("报表模板") : fileName;
    if (!reader.read(report)) {
        *report = Report();
        // Foreign when the root or version is not ours, or when the trimmed input is empty or does
        // not start with '<': a text file "hello" is Foreign, while a truncated "<report><page>"
        // is Broken, with line and error.
        if (reader.foreign() || xml.trimmed().isEmpty() || !xml.trimmed().startsWith('<')) {
            result.status = LoadStatus::Foreign;
            result.message = QStringLiteral("不是本程序的报表模板文件：%1").arg(name);
        } else {
            result.status = LoadStatus::Broken;
            result.message =
                QStringLiteral("报表模板文件已损坏：%1（第 %2 行：%3）").arg(name).arg(reader.line()).arg(reader.error());
        }
    }
    return result;
}

// A file that cannot be opened, missing or unreadable, gives Missing; messages carry only the file
// name, not the full path.
LoadResult load(const QString &path, Report *report)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *report = Report();
        return {LoadStatus::Missing, QStringLiteral("报表模板文件不存在：%1").arg(QFileInfo(path).fileName())};
    }
    return parse(f.readAll(), report, QFileInfo(path).fileName());
}

QByteArray toXml(const Report &report)
{
    QByteArray out;
    Writer(&out).write(report);
    return out;
}

// QSaveFile writes to a temporary file, and commit replaces the target only if every write
// succeeded; on any failure the old file stays and ERROR, if given, receives the file's error
// string.
bool save(const Report &report, const QString &path, QString *error)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(toXml(report)) < 0 || !f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

// ------------------------------------------------------------------ model

bool paperSize(const QString &paper, double *width, double *height)
{
    // Portrait sizes in mm, matched without case, so "a4" finds A4. "custom" is not listed and
    // gives false; WIDTH and HEIGHT are then left untouched.
    static const struct
    {
        const char *name;
        double w, h;
    } sizes[] = {{"A3", 297, 420}, {"A4", 210, 297},         {"A5", 148, 210},
                 {"B5", 176, 250}, {"letter", 215.9, 279.4}, {"DL", 110, 220}};
    for (const auto &s : sizes)
        if (paper.compare(QLatin1String(s.name), Qt::CaseInsensitive) == 0) {
            *width = s.w;
            *height = s.h;
            return true;
        }
    return false;
}

// A default Page is A4 with 10 mm margins, so printableWidth() is 210 - 10 - 10 = 190, and the
// title and page-number objects each span 190 mm.
Report Report::blank(const QString &title, const QString &dataset)
{
    Report r;
    r.title = title;
    Page p;
    Band header;
    header.kind = BandKind::PageHeader;
    header.height = 12;
    Object t;
    t.name = QStringLiteral("Title");
    t.w = p.printableWidth();
    t.h = 10;
    t.font = QStringLiteral("黑体,16,b");
    t.align = QStringLiteral("center");
    t.text = title;
    header.objects.append(t);
    p.pageHeader = header;
    Data d;
    // One data band with an empty row 6 mm high, on the dataset given (empty if none).
    d.name = QStringLiteral("Data1");
    d.dataset = dataset;
    Band row;
    row.kind = BandKind::Row;
    row.height = 6;
    d.row = row;
    p.data.append(d);
    Band footer;
    footer.kind = BandKind::PageFooter;
    footer.height = 8;
    Object pageNo;
    pageNo.name = QStringLiteral("PageNo");
    pageNo.y = 2;
    pageNo.w = p.printableWidth();
    pageNo.h = 5;
    pageNo.align = QStringLiteral("center");
    pageNo.text = QStringLiteral("第 [Page] 页 共 [TotalPages] 页");
    footer.objects.append(pageNo);
    p.pageFooter = footer;
    r.pages.append(p);
    return r;
}

namespace {
// Returns pointers into the bands' object lists; they hold only while those lists and the bands
// containing them are not changed.
void collect(std::optional<Band> &b, QList<Object *> *out)
{
    if (b)
        for (Object &o : b->objects)
            out->append(&o);
}
// Visits a data band in the order the writer emits it: header, each group's header and footer,
// row, nested data, footer.
void collect(Data &d, QList<Object *> *out)
{
    collect(d.header, out);
    for (Group &g : d.groups) {
        collect(g.header, out);
        collect(g.footer, out);
    }
    collect(d.row, out);
    for (Data &c : d.children)
        collect(c, out);
    collect(d.footer, out);
}
} // namespace

// Compares every field, nested children recursively; doubles such as columnGap compare exactly.
bool Data::operator==(const Data &o) const
{
    return name == o.name && dataset == o.dataset && relation == o.relation && rowsPerPage == o.rowsPerPage
           && padRows == o.padRows && printIfEmpty == o.printIfEmpty && startNewPage == o.startNewPage
           && keepTogether == o.keepTogether && columns == o.columns && columnGap == o.columnGap && header == o.header
           && row == o.row && footer == o.footer && groups == o.groups && children == o.children && extra == o.extra;
}

// Width, height and margins compare exactly, with no tolerance like the writer's.
bool Page::operator==(const Page &o) const
{
    return paper == o.paper && width == o.width && height == o.height && landscape == o.landscape && marginLeft == o.marginLeft
           && marginTop == o.marginTop && marginRight == o.marginRight && marginBottom == o.marginBottom && font == o.font
           && reportTitle == o.reportTitle && pageHeader == o.pageHeader && pageFooter == o.pageFooter && summary == o.summary
           && data == o.data && extra == o.extra;
}

bool Report::operator==(const Report &o) const { return title == o.title && pages == o.pages && extra == o.extra; }

// Page by page: report title, page header, data bands depth first, summary, page footer.
QList<Object *> Report::allObjects()
{
    QList<Object *> out;
    for (Page &p : pages) {
        collect(p.reportTitle, &out);
        collect(p.pageHeader, &out);
        for (Data &d : p.data)
            collect(d, &out);
        collect(p.summary, &out);
        collect(p.pageFooter, &out);
    }
    return out;
}

// Case-insensitive; when several objects share a name the first in allObjects order wins, and no
// match gives nullptr.
Object *Report::findObject(const QString &name)
{
    for (Object *o : allObjects())
        if (o->name.compare(name, Qt::CaseInsensitive) == 0)
            return o;
    return nullptr;
}

} // namespace Rpt
