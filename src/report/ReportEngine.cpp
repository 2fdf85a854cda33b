/*
 * Turns a report template and its bound data sources into a PreparedReport made of pages of placed
 * items. prepare copies the template and hands the copy to Layout. For each template page, Layout
 * first compiles every band: it parses text templates, shares styles, numbers aggregates and
 * decides what rows each aggregate sums. It then runs the page: data bands walk their source rows,
 * groups and child bands, and each band is built at y = 0 and committed at the cursor. Layout is
 * also the expression Context, so field, identifier and aggregate lookups read the rows it is
 * printing, kept in m_rows by dataset name.
 */
#include "ReportEngine.h"

#include "ReportExpr.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QSet>
#include <QTextLayout>

#include <cmath>

namespace Rpt {

// Doubles each '[' so that a printed value put into a deferred template is not read as the start
// of a hole; "a[b" becomes "a[[b".
QString literalText(const QString &text)
{
    QString out = text;
    return out.replace(QLatin1Char('['), QStringLiteral("[["));
}

namespace {

constexpr double kU = PreparedReport::kUnitsPerMm;
constexpr double kPadY = 0.3; // mm above and below the lines of a text that grows

// Maps a template band kind to the item band its items are tagged with; Padding has no template
// kind and is set only for blank rows in build.
ItemBand itemBand(BandKind k)
{
    switch (k) {
    case BandKind::ReportTitle:
        return ItemBand::Title;
    case BandKind::PageHeader:
        return ItemBand::PageHeader;
    case BandKind::PageFooter:
        return ItemBand::PageFooter;
    case BandKind::Summary:
        return ItemBand::Summary;
    case BandKind::Header:
        return ItemBand::Header;
    case BandKind::Row:
        return ItemBand::Row;
    case BandKind::Footer:
        return ItemBand::Footer;
    case BandKind::GroupHeader:
        return ItemBand::GroupHeader;
    case BandKind::GroupFooter:
        return ItemBand::GroupFooter;
    }
    return ItemBand::Row;
}

// Reads a comma list of words, without regard to case, each setting the horizontal or vertical
// part; the last word of each kind wins and unknown words are ignored. "right, bottom" gives
// AlignRight|AlignBottom, and an empty spec gives left and vertically centred.
Qt::Alignment parseAlign(const QString &spec)
{
    Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter;
    Qt::Alignment h = Qt::AlignLeft, v = Qt::AlignVCenter;
    for (const QString &part : spec.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString p = part.trimmed().toLower();
        if (p == QLatin1String("center"))
            h = Qt::AlignHCenter;
        else if (p == QLatin1String("right"))
            h = Qt::AlignRight;
        else if (p == QLatin1String("left") || p == QLatin1String("justify"))
            h = Qt::AlignLeft;
        else if (p == QLatin1String("top"))
            v = Qt::AlignTop;
        else if (p == QLatin1String("bottom"))
            v = Qt::AlignBottom;
        else if (p == QLatin1String("middle"))
            v = Qt::AlignVCenter;
    }
    a = h | v;
    return a;
}

// Turns a frame spec into the Style bit mask: "all" is 15, empty or "none" is 0, otherwise the
// comma-separated letters or words are ORed, so "l,b" gives 1|8 = 9; unknown parts add nothing.
quint8 parseFrame(const QString &spec)
{
    const QString s = spec.trimmed().toLower();
    if (s.isEmpty() || s == QLatin1String("none"))
        return 0;
    if (s == QLatin1String("all"))
        return 15;
    quint8 f = 0;
    for (const QString &p : s.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString t = p.trimmed();
        if (t == QLatin1String("l") || t == QLatin1String("left"))
            f |= 1;
        else if (t == QLatin1String("t") || t == QLatin1String("top"))
            f |= 2;
        else if (t == QLatin1String("r") || t == QLatin1String("right"))
            f |= 4;
        else if (t == QLatin1String("b") || t == QLatin1String("bottom"))
            f |= 8;
    }
    return f;
}

// Accepts any name or code QColor reads, alpha included; an empty or unreadable spec falls back to
// DEF, which for fills is 0, meaning no fill.
QRgb parseColor(const QString &spec, QRgb def)
{
    if (spec.isEmpty())
        return def;
    const QColor c(spec);
    return c.isValid() ? c.rgba() : def;
}

// --- the template compiled once

struct CObject
{
    // o points into the Layout's copy of the template, which outlives the run.
    const Object *o = nullptr;
    TextTemplate text;
    NodePtr check; // a check box's expression, when its text has no holes
    // Set for text objects that mention TotalPages; their holes stay in the item until the page
    // count is known.
    bool deferred = false;
    // Index into m_out.styles; objects with equal styles share one entry through addStyle.
    int style = 0;
    QFont font;
    // Shared by every object whose font has the same key, through metricsOf.
    std::shared_ptr<QFontMetricsF> metrics;
    // From the object's wrap setting: "none" cuts the line short, "anywhere" breaks inside words,
    // anything else prefers word breaks.
    QTextOption::WrapMode wrap = QTextOption::WrapAtWordBoundaryOrAnywhere;
};

struct CBand
{
    // Objects keep template order; build relies on objects[i] producing items[i].
    const Band *band = nullptr;
    ItemBand kind = ItemBand::Row;
    QVector<CObject> objects;
};

// When an aggregate starts over: at each new page (Page), never during the run (Report), at each
// run of its data band (Run), or when its group's value changes (Group).
enum class Scope { Page, Report, Run, Group };

// sum and count take only values that read as numbers; min and max hold a double for numbers,
// otherwise the value itself compared as text.
struct Accumulator
{
    double sum = 0;
    qint64 count = 0;
    QVariant min, max;
};

struct Aggregate
{
    // The aggregate call in the copied template tree; its id is this entry's index in m_aggs.
    Node *node = nullptr;
    // The data band whose rows are added, found by findFeed; when it is null the aggregate never
    // grows.
    const Data *feed = nullptr;
    Scope scope = Scope::Report;
    // Together with scope, these decide which resets clear the entry: the data band the printing
    // band belongs to and, for group bands, the group's index.
    const Data *owner = nullptr;
    int group = -1;
    Accumulator acc;
};

struct Repeat
{
    // A band printed again at the top of each new page while its data runs, with the rows and line
    // it had then, so its fields show the same values.
    const CBand *band;
    QHash<QString, int> rows;
    const Data *data;
    int line;
};

// Lays out one report per prepare call, holding all state of the run and answering expression
// lookups as the Context.
class Layout : public Context
{
public:
    Layout(const Report &report, const Sources &sources, const PrepareOptions &options)
        : m_report(report), m_sources(sources), m_options(options)
    {
        m_out.title = report.title;
        m_out.styles.append(Style()); // style 0: plain
    }

    // Compiles and runs each template page in turn into the same output. Expression problems come
    // first in warnings; the unknown names, each gathered once in a set, are sorted and put in one
    // warning ahead of everything.
    PreparedReport run()
    {
        m_out.warnings += expressionProblems(m_report);
        for (const Page &page : m_report.pages) {
            m_page = &page;
            compilePage(page);
            runPage(page);
        }
        if (!m_unknown.isEmpty()) {
            QStringList names(m_unknown.begin(), m_unknown.end());
            names.sort();
            m_out.warnings.prepend(
                QStringLiteral("报表模板中有无法识别的名称，已按空白打印：%1").arg(names.join(QStringLiteral("、"))));
        }
        // Moves the result out of the layout rather than copying it.
        return std::move(m_out);
    }

    // --- Context
    // A field of a template's expression: its source and column found once.
    QVariant fieldNode(const Node &n, bool *known) override
    {
        // Cached per node pointer, so each field in the template finds its source and column once;
        // the row is still read from m_rows every time, since it changes as rows print.
        auto it = m_fieldCache.find(&n);
        if (it == m_fieldCache.end()) {
            ResolvedField r;
            r.source = m_sources.find(n.dataset);
            r.column = r.source ? r.source->fieldIndex(n.name) : -1;
            // The lower-case dataset name, the same form runData stores rows under.
            r.key = n.dataset.toLower();
            it = m_fieldCache.insert(&n, r);
        }
        const ResolvedField &r = it.value();
        if (!r.source || r.column < 0) {
            *known = false;
            return {};
        }
        *known = true;
        const auto row = m_rows.constFind(r.key);
        // A dataset that is not being printed gives the source's current row; -1 (no rows) yields
        // an invalid value while the field still counts as known.
        const int at = row != m_rows.constEnd() ? row.value() : r.source->currentRow();
        return at >= 0 ? r.source->value(at, r.column) : QVariant();
    }

    // Same rule as fieldNode, without the cache; rowsOf uses it to read a relation's master field.
    QVariant field(const QString &dataset, const QString &field, bool *known) override
    {
        const DataSource *src = m_sources.find(dataset);
        if (!src) {
            *known = false;
            return {};
        }
        const int col = src->fieldIndex(field);
        if (col < 0) {
            *known = false;
            return {};
        }
        *known = true;
        const auto it = m_rows.constFind(dataset.toLower());
        const int row = it != m_rows.constEnd() ? it.value() : src->currentRow();
        return row >= 0 ? src->value(row, col) : QVariant();
    }

    // Built-in names, compared without case, win over the program's resolver. Line is the row
    // number within the current data run, from 1; Page is the page number within the current
    // template page.
    QVariant identifier(const QString &name, bool *known) override
    {
        *known = true;
        const auto is = [&name](const char *word) { return name.compare(QLatin1String(word), Qt::CaseInsensitive) == 0; };
        if (is("line"))
            return m_line;
        if (is("page"))
            return m_pageNo;
        if (is("date"))
            return QDate::currentDate();
        if (is("now"))
            return QDateTime::currentDateTime();
        if (is("totalpages"))
            return m_pageNo; // only where it cannot be deferred
        if (is("true"))
            return true;
        if (is("false"))
            return false;
        // The resolver is asked for a variable (no arguments, not a function) and reports through
        // known whether it had the name.
        if (m_options.resolver) {
            const QVariant v = m_options.resolver(name, {}, false, known);
            if (*known)
                return v;
        }
        *known = false;
        return {};
    }

    // Functions come only from the resolver; known is set true first, so a resolver that leaves it
    // alone counts as having answered.
    QVariant function(const QString &name, const QVariantList &args, bool *known) override
    {
        if (m_options.resolver) {
            *known = true;
            const QVariant v = m_options.resolver(name, args, true, known);
            if (*known)
                return v;
        }
        *known = false;
        return {};
    }

    QVariant aggregate(const Node &node) override
    {
        // A node without a valid id, such as one not compiled by this layout, yields an invalid
        // value.
        if (node.id < 0 || node.id >= m_aggs.size())
            return {};
        const Accumulator &a = m_aggs.at(node.id).acc;
        // Six decimals are kept: 0.1 + 0.2 is 0.30000000000000004 and prints as 0.3.
        if (node.name == QLatin1String("SUM"))
            return std::round(a.sum * 1e6) / 1e6; // no float noise from many small amounts
        if (node.name == QLatin1String("COUNT"))
            return double(a.count);
        // AVG divides by the count of values that read as numbers, and is invalid when there were
        // none.
        if (node.name == QLatin1String("AVG"))
            return a.count ? QVariant(a.sum / a.count) : QVariant();
        if (node.name == QLatin1String("MIN"))
            return a.min;
        if (node.name == QLatin1String("MAX"))
            return a.max;
        return {};
    }

    // Each name is collected once and all are reported in one warning at the end of run.
    void unknown(const QString &what) override { m_unknown.insert(what); }

private:
    // ------------------------------------------------------------ compiling

    void compilePage(const Page &page)
    {
        // Compiles every band of the page with the reset scope of its aggregates: title and
        // summary for the whole run, page header and footer per page, data bands per run and group
        // bands per group. It recurses into child data bands.
        const auto band = [&](const std::optional<Band> &b, Scope scope, const Data *owner, int group) {
            if (b)
                compileBand(*b, scope, owner, group);
        };
        band(page.reportTitle, Scope::Report, nullptr, -1);
        band(page.pageHeader, Scope::Page, nullptr, -1);
        band(page.pageFooter, Scope::Page, nullptr, -1);
        band(page.summary, Scope::Report, nullptr, -1);
        std::function<void(const Data &)> data = [&](const Data &d) {
            band(d.header, Scope::Run, &d, -1);
            band(d.row, Scope::Run, &d, -1);
            band(d.footer, Scope::Run, &d, -1);
            for (int g = 0; g < d.groups.size(); ++g) {
                band(d.groups.at(g).header, Scope::Group, &d, g);
                band(d.groups.at(g).footer, Scope::Group, &d, g);
                // Group conditions are parsed once here; when one does not parse, its entry is
                // null and the group value reads as empty.
                m_groupKeys.insert(&d.groups.at(g), parseExpression(d.groups.at(g).by));
            }
            for (const Data &c : d.children)
                data(c);
        };
        for (const Data &d : page.data)
            data(d);
    }

    const Data *findFeed(const Node &agg, const Data *owner) const
    {
        // Picks the rows an aggregate sums. It tries, in turn, a band or dataset named on the
        // aggregate, then the dataset of the first field in its first argument, then the owning
        // data band, then the page's first data band. A given name matches a band's name or its
        // dataset; a name taken from a field matches datasets only.
        QString wanted = agg.dataset;
        bool byName = !wanted.isEmpty();
        if (!byName && !agg.args.empty())
            visit(agg.args.front(), [&](const Node &n) {
                // Only the first field met in the walk counts.
                if (wanted.isEmpty() && n.kind == Node::Field)
                    wanted = n.dataset;
            });
        if (wanted.isEmpty())
            return owner ? owner : (m_page && !m_page->data.isEmpty() ? &m_page->data.first() : nullptr);
        const Data *found = nullptr;
        std::function<void(const Data &)> look = [&](const Data &d) {
            // The search stops at the first match, so the owner and its children win over bands of
            // the same dataset elsewhere on the page.
            if (found)
                return;
            if ((byName && d.name.compare(wanted, Qt::CaseInsensitive) == 0)
                || d.dataset.compare(wanted, Qt::CaseInsensitive) == 0) {
                found = &d;
                return;
            }
            for (const Data &c : d.children)
                look(c);
        };
        // the owner's own rows first, then the whole page
        if (owner)
            look(*owner);
        if (m_page)
            for (const Data &d : m_page->data)
                look(d);
        return found;
    }

    void compileBand(const Band &b, Scope scope, const Data *owner, int group)
    {
        // Each compiled band is stored by the template band's address, which the run uses to find
        // it again.
        CBand cb;
        cb.band = &b;
        cb.kind = itemBand(b.kind);
        for (const Object &o : b.objects) {
            CObject co;
            co.o = &o;
            co.text = TextTemplate::parse(o.text); // what it cannot read is in the warnings already
            // A check box without holes is read as one whole expression; with holes, the evaluated
            // text is read as true or false in build.
            if (o.kind == ObjectKind::CheckBox && co.text.isConstant())
                co.check = parseExpression(o.text);
            // Only text objects defer; elsewhere TotalPages reads as the current page number.
            co.deferred = o.kind == ObjectKind::Text && co.text.references(QStringLiteral("TotalPages"));
            // An object without a font of its own takes the page's font, and its style records the
            // same choice.
            co.font = PreparedReport::layoutFont(o.font, m_page->font);
            co.metrics = metricsOf(co.font);
            if (o.wrap == QLatin1String("none"))
                co.wrap = QTextOption::NoWrap;
            else if (o.wrap == QLatin1String("anywhere"))
                co.wrap = QTextOption::WrapAnywhere;
            Style st;
            st.font = o.font.isEmpty() ? m_page->font : o.font;
            st.align = quint16(parseAlign(o.align));
            st.frame = parseFrame(o.frame);
            st.frameWidth = o.frameWidth;
            st.frameColor = parseColor(o.frameColor, 0xff000000);
            st.fill = parseColor(o.fill, 0);
            st.color = parseColor(o.color, 0xff000000);
            co.style = m_out.addStyle(st);
            // Each aggregate node in the text gets the next index into m_aggs as its id, which
            // aggregate() reads back when printing.
            for (const TextTemplate::Part &p : co.text.parts)
                visit(p.expr, [&](Node &n) {
                    if (n.kind != Node::Aggregate)
                        return;
                    Aggregate a;
                    a.node = &n;
                    a.scope = scope;
                    a.owner = owner;
                    a.group = group;
                    a.feed = findFeed(n, owner);
                    // The warning is given once per aggregate node, and that aggregate then keeps
                    // its empty value.
                    if (!a.feed)
                        m_out.warnings.append(QStringLiteral("合计 %1 找不到要累计的数据带").arg(n.name));
                    n.id = int(m_aggs.size());
                    m_aggs.append(a);
                });
            cb.objects.append(co);
        }
        m_bands.insert(&b, cb);
    }

    // ------------------------------------------------------------ texts

    QStringList wrapText(const QString &text, const QFont &font, const QFontMetricsF &fm, double widthUnits,
                         QTextOption::WrapMode mode)
    {
        // Splits at '\n' into paragraphs; one that fits within widthUnits, or an empty one, stays
        // a single line, so blank lines are kept.
        QStringList out;
        for (const QString &par : text.split(QLatin1Char('\n'))) {
            if (par.isEmpty() || fm.horizontalAdvance(par) <= widthUnits) {
                out.append(par);
                continue;
            }
            // one line: what does not fit is cut short, and says so
            if (mode == QTextOption::NoWrap) {
                out.append(fm.elidedText(par, Qt::ElideRight, widthUnits));
                continue;
            }
            // QTextLayout finds the breaks under the wrap mode, and each line's slice of the
            // paragraph is copied out.
            QTextLayout layout(par, font);
            QTextOption opt;
            opt.setWrapMode(mode);
            layout.setTextOption(opt);
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                // Never below one unit, so an object narrower than its padding still gets a
                // positive line width.
                line.setLineWidth(qMax(1.0, widthUnits));
                out.append(par.mid(line.textStart(), line.textLength()));
            }
            layout.endLayout();
        }
        return out;
    }

    std::shared_ptr<QFontMetricsF> metricsOf(const QFont &font)
    {
        // Keyed by QFont::key, so objects with the same font share one metrics object across bands
        // and pages.
        const QString key = font.key();
        auto it = m_metrics.find(key);
        if (it == m_metrics.end())
            it = m_metrics.insert(key, std::make_shared<QFontMetricsF>(font));
        return it.value();
    }

    // The band's items for the current rows, placed at y = 0; its height.
    double build(const CBand &cb, QVector<Item> *items, bool blank = false)
    {
        // Starts from the band's template height, which only stretching texts can raise. Every
        // item gets the same row serial, m_nextRowId, which commit advances once the band is
        // placed.
        items->clear();
        const Band &b = *cb.band;
        double height = b.height;
        const int row = m_nextRowId;
        // The wrapped lines per object, index for index.
        QVector<QStringList> lines(cb.objects.size());
        for (int i = 0; i < cb.objects.size(); ++i) {
            const CObject &co = cb.objects.at(i);
            const Object &o = *co.o;
            Item it;
            // Blank padding rows keep lines, frames and boxes but get no values.
            it.band = blank ? ItemBand::Padding : cb.kind;
            it.row = row;
            it.style = quint16(co.style);
            it.rect = QRectF(o.x, o.y, o.w, o.h);
            switch (o.kind) {
            case ObjectKind::Line:
                it.kind = Item::Line;
                break;
            case ObjectKind::CheckBox: {
                it.kind = Item::Check;
                if (!blank) {
                    QVariant v;
                    if (co.text.isConstant()) {
                        // A check box whose expression did not parse stays unchecked.
                        v = co.check ? evaluate(*co.check, *this) : QVariant();
                    } else {
                        v = co.text.evaluate(*this);
                    }
                    const QString t = v.toString().trimmed().toLower();
                    // A bool is used as it is; any other value is true unless it reads as empty,
                    // "0" or "false" (case and spaces ignored), so "No" is checked.
                    if (v.typeId() == QMetaType::Bool ? v.toBool()
                                                      : (!t.isEmpty() && t != QLatin1String("0") && t != QLatin1String("false")))
                        it.flags |= 1;
                }
                break;
            }
            case ObjectKind::Picture:
            case ObjectKind::Chart:
                it.kind = Item::Picture;
                // Picture paths and charts are loaded or drawn only for real rows.
                if (!blank)
                    it.picture = o.kind == ObjectKind::Picture ? picture(co) : chart(o);
                it.flags |= 2;
                break;
            case ObjectKind::Text: {
                it.kind = Item::Text;
                if (blank)
                    break;
                // Deferred text becomes a template: literal parts escaped, TotalPages holes copied
                // back in brackets with their source, and every other hole formatted now, while
                // its row values are still current.
                if (co.deferred) {
                    it.flags |= 1;
                    QString t;
                    for (const TextTemplate::Part &p : co.text.parts) {
                        if (!p.expr)
                            t += literalText(p.literal);
                        else if (references(p.expr, QStringLiteral("TotalPages")))
                            t += QLatin1Char('[') + p.source + QLatin1Char(']');
                        else
                            t += literalText(formatValue(evaluate(*p.expr, *this), o.format, o.hideZero));
                    }
                    it.text = t;
                    break;
                }
                const QString text = co.text.evaluate(*this, o.format, o.hideZero);
                // A 30 mm box gives (30 - 1) × 28.35 ≈ 822 units of line width.
                const double width = (o.w - 1.0) * kU; // less the padding on either side
                lines[i] = wrapText(text, co.font, *co.metrics, width, co.wrap);
                it.text = lines[i].size() == 1 ? lines[i].first() : lines[i].join(QLatin1Char('\n'));
                if (o.stretch && !lines[i].isEmpty()) {
                    const QFontMetricsF &fm = *co.metrics;
                    // Height in mm of N lines: N line spacings less the last leading, converted
                    // from units, plus kPadY above and below. Three lines at 40 units spacing with
                    // no leading give 120 / 28.35 + 0.6 ≈ 4.83 mm.
                    const double need = (lines[i].size() * fm.lineSpacing() - fm.leading()) / kU + 2 * kPadY;
                    // The box only grows, never shrinks, and the band grows to hold the box's new
                    // bottom.
                    if (need > o.h) {
                        it.rect.setHeight(need);
                        height = qMax(height, o.y + need);
                    }
                }
                break;
            }
            }
            items->append(it);
        }
        // boxes that reach to the band's foot follow it when it grows
        for (int i = 0; i < cb.objects.size(); ++i) {
            const Object &o = *cb.objects.at(i).o;
            // An object follows the band if it asks to, or if it is a text whose bottom lay within
            // 0.05 mm of the band's foot. A band of 10 mm grown to 14, with a text at y 4 and h 6,
            // makes the text 10 mm tall.
            if (o.stretchToBand || (o.kind == ObjectKind::Text && qAbs(o.y + o.h - b.height) < 0.05 && height > b.height))
                (*items)[i].rect.setHeight(height - o.y);
        }
        return height;
    }

    int picture(const CObject &co)
    {
        // A fixed path or a template that yields one; relative paths are taken against pictureDir
        // when it is set.
        QString path = co.text.isConstant() ? co.o->text.trimmed() : co.text.evaluate(*this).trimmed();
        if (path.isEmpty())
            return -1;
        if (QDir::isRelativePath(path) && !m_options.pictureDir.isEmpty())
            path = QDir(m_options.pictureDir).filePath(path);
        // Each path is loaded only once; a failed load is also remembered, as -1, so it is warned
        // about only once.
        auto it = m_pictureIndex.constFind(path);
        if (it != m_pictureIndex.constEnd())
            return it.value();
        QImage img(path);
        int index = -1;
        if (img.isNull()) {
            m_out.warnings.append(QStringLiteral("图片文件无法读取：%1").arg(QDir::toNativeSeparators(path)));
        } else {
            index = int(m_out.pictures.size());
            m_out.pictures.append(img);
        }
        m_pictureIndex.insert(path, index);
        return index;
    }

    int chart(const Object &o)
    {
        // Charts come only from the program's callback, and every call draws a new picture, even
        // for the same object on another row. A 50 × 30 mm chart becomes 591 × 354 pixels on
        // white.
        if (!m_options.chart)
            return -1;
        // drawn once at 300 dpi, as a picture of the page
        const double dpm = 300 / 25.4;
        QImage img(qMax(1, qRound(o.w * dpm)), qMax(1, qRound(o.h * dpm)), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::white);
        {
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            // The callback gets the object's name and the whole image rectangle in pixels.
            m_options.chart(o.name, p, QRectF(QPointF(0, 0), img.size()));
        }
        // The painter has ended by here, so the stored image holds the finished drawing.
        m_out.pictures.append(img);
        return int(m_out.pictures.size()) - 1;
    }

    // ------------------------------------------------------------ pages

    void commit(const QVector<Item> &items, double height, double top)
    {
        // Items arrive in band coordinates; each is moved by the page margins and TOP, the band's
        // place below the printable top, onto the last output page.
        PreparedPage &pg = m_out.pages.last();
        for (Item it : items) {
            it.rect.translate(m_page->marginLeft, m_page->marginTop + top);
            pg.items.append(it);
        }
        Q_UNUSED(height);
        // One serial per committed band, so all items of one printed band share it, and a band
        // printed again gets a new one.
        ++m_nextRowId;
    }

    // Places a band at the cursor; false when it does not fit below it.
    bool place(const CBand &cb, bool force = false, bool blank = false)
    {
        QVector<Item> items;
        double h = build(cb, &items, blank);
        // The 1e-6 slack keeps a band that fills the page exactly from being pushed on by
        // rounding.
        if (m_y + h > m_limit + 1e-6) {
            if (!force)
                return false;
            // taller than what is left of an empty page: cut at the page's foot
            m_out.warnings.append(QStringLiteral("第 %1 页有一栏比整页还高，超出的部分没有打印").arg(m_pageNo));
            // A forced band keeps only what fits: its height becomes the space left, and items are
            // clipped there, with those wholly below shrunk to zero height.
            h = m_limit - m_y;
            for (Item &it : items)
                if (it.rect.bottom() > h)
                    it.rect.setBottom(qMax(it.rect.top(), h));
        }
        commit(items, h, m_y);
        m_y += h;
        // Kept so that a multi-column row can find the top of the line it started.
        m_lastPlaced = h;
        return true;
    }

    // Places a data band: on the next page when it does not fit here.
    void placeData(const CBand &cb, bool blank = false)
    {
        // Tries the current page, then a new one. m_fresh means the page holds only its top bands,
        // so a band that does not fit even there is forced onto it rather than opening page after
        // page.
        if (place(cb, false, blank)) {
            m_fresh = false;
            return;
        }
        if (!m_fresh) {
            newPage();
            if (place(cb, false, blank)) {
                m_fresh = false;
                return;
            }
        }
        place(cb, true, blank);
        m_fresh = false;
    }

    void finishPage()
    {
        // The footer is built with the rows set at the break, so its fields show the last printed
        // row. It sits at the foot of the printable area, in the room newPage kept free.
        if (m_out.pages.isEmpty() || !m_page->pageFooter)
            return;
        const CBand &cb = m_bands[&*m_page->pageFooter];
        QVector<Item> items;
        const double h = build(cb, &items);
        commit(items, h, m_page->printableHeight() - h);
    }

    void newPage()
    {
        // The old page is finished first, so its footer still sees the page-scope sums that are
        // reset below.
        finishPage();
        PreparedPage pg;
        pg.width = m_page->paperWidth();
        pg.height = m_page->paperHeight();
        m_out.pages.append(pg);
        ++m_pageNo;
        for (Aggregate &a : m_aggs)
            if (a.scope == Scope::Page)
                a.acc = Accumulator();
        m_y = 0;
        // 277 mm printable with a 10 mm footer leaves 267 mm for the other bands.
        m_limit = m_page->printableHeight() - (m_page->pageFooter ? m_page->pageFooter->height : 0);
        // The title prints on the first page of each template page, since runPage resets m_pageNo.
        // Title and header are forced, so a tall one is cut rather than moved on.
        if (m_pageNo == 1 && m_page->reportTitle)
            place(m_bands[&*m_page->reportTitle], true);
        if (m_page->pageHeader)
            place(m_bands[&*m_page->pageHeader], true);
        // the bands that repeat while their data runs, with the rows they had
        const QHash<QString, int> saved = m_rows;
        // Each repeated band prints with the rows it had when it was registered; the running
        // band's rows and line are then put back.
        const int line = m_line;
        for (const Repeat &r : std::as_const(m_repeats)) {
            m_rows = r.rows;
            m_line = r.line;
            place(*r.band, true);
        }
        m_rows = saved;
        m_line = line;
        m_fresh = true;
    }

    void feed(const Data *d)
    {
        // Adds the current row to each aggregate fed by D, evaluating its argument with the rows
        // now set; an aggregate without arguments adds 1.
        for (Aggregate &a : m_aggs) {
            if (a.feed != d)
                continue;
            const QVariant v = a.node->args.empty() ? QVariant(1) : evaluate(*a.node->args.front(), *this);
            if (a.node->name == QLatin1String("COUNT")) {
                // COUNT with an argument counts only rows where the argument has a value; COUNT()
                // counts every row.
                if (a.node->args.empty() || (v.isValid() && !v.isNull()))
                    ++a.acc.count;
                continue;
            }
            bool ok = false;
            // Text is trimmed before it is read as a number, so " 12.5 " adds 12.5. Text that is
            // not a number stays out of sum and count but still takes part in MIN and MAX in text
            // order.
            const double x = v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
            if (!v.isValid() || v.isNull())
                continue;
            if (ok) {
                a.acc.sum += x;
                ++a.acc.count;
            }
            const QVariant cmp = ok ? QVariant(x) : v;
            if (!a.acc.min.isValid() || (ok ? x < a.acc.min.toDouble() : cmp.toString() < a.acc.min.toString()))
                a.acc.min = cmp;
            if (!a.acc.max.isValid() || (ok ? x > a.acc.max.toDouble() : cmp.toString() > a.acc.max.toString()))
                a.acc.max = cmp;
        }
    }

    void resetAggregates(Scope scope, const Data *owner, int group = -1)
    {
        // Clears the entries with this scope and owner; a group of -1 matches any group index.
        for (Aggregate &a : m_aggs)
            if (a.scope == scope && a.owner == owner && (group < 0 || a.group == group))
                a.acc = Accumulator();
    }

    QVector<int> rowsOf(const Data &d, const DataSource *src)
    {
        // All rows in source order, or, for a child band with a relation "master=detail", the
        // detail rows whose detail field equals the master field of the parent's current row. With
        // relation "ID=OrderID" and the parent on a row whose ID is 7, the rows with OrderID 7 are
        // picked.
        QVector<int> rows;
        const QString rel = d.relation.trimmed();
        if (rel.isEmpty() || !m_parent) {
            rows.resize(src->rowCount());
            for (int i = 0; i < rows.size(); ++i)
                rows[i] = i;
            return rows;
        }
        const QString masterField = rel.section(QLatin1Char('='), 0, 0).trimmed();
        const QString detailField = rel.section(QLatin1Char('='), 1).trimmed();
        bool known = false;
        const QVariant key = field(m_parent->dataset, masterField, &known);
        const int col = src->fieldIndex(detailField);
        // An unknown field on either side is reported, and the band gets no rows.
        if (!known || col < 0) {
            unknown(QStringLiteral("relation=\"%1\"").arg(rel));
            return rows;
        }
        // an index of the detail rows by the related field, made once
        auto &index = m_relations[qMakePair(src, col)];
        // Keys compare as text, so 7 and "7" match; each source and column is indexed once for the
        // whole run.
        if (index.isEmpty())
            for (int r = 0; r < src->rowCount(); ++r)
                index[src->value(r, col).toString()].append(r);
        return index.value(key.toString());
    }

    void runData(const Data &d)
    {
        // Prints one data band. It prints the header, then for each row the group footers and
        // headers that changed, the row band and the child bands for that row. Closing group
        // footers, padding rows and the footer follow. The dataset's entry in m_rows is saved and
        // restored around the run, since nested bands share it.
        const DataSource *src = m_sources.find(d.dataset);
        if (!src) {
            unknown(d.dataset.isEmpty() ? QStringLiteral("（数据带“%1”没有数据集）").arg(d.name) : d.dataset);
            return;
        }
        const QVector<int> rows = rowsOf(d, src);
        // With no rows the band prints only if printIfEmpty is set, and then header, padding and
        // footer print without a row.
        if (rows.isEmpty() && !d.printIfEmpty)
            return;
        const QString key = d.dataset.toLower();
        const bool hadRow = m_rows.contains(key);
        const int previousRow = m_rows.value(key);
        const int previousLine = m_line;
        // Run-scope sums start over with each run, such as each master row's details.
        resetAggregates(Scope::Run, &d);

        // rowsPerPage may be a template, evaluated now; 0 or text that is not a number means no
        // limit.
        int rowsPerPage = 0;
        if (!d.rowsPerPage.trimmed().isEmpty()) {
            TextTemplate t = TextTemplate::parse(d.rowsPerPage);
            const QString v = t.isConstant() ? d.rowsPerPage : t.evaluate(*this);
            rowsPerPage = qMax(0, v.trimmed().toInt());
        }
        // The header sees the first row's values.
        if (!rows.isEmpty())
            m_rows.insert(key, rows.first());
        m_line = 1;

        int repeats = 0;
        if (d.header) {
            const CBand &hb = m_bands[&*d.header];
            // keepWithData moves the header to a new page when it and one row would not fit,
            // unless the page is fresh anyway.
            if (d.header->keepWithData && d.row && m_y + d.header->height + d.row->height > m_limit && !m_fresh)
                newPage();
            placeData(hb);
            // newPage prints the header again until this run ends, with the rows it has now.
            if (d.header->repeatOnNewPage) {
                m_repeats.append({&hb, m_rows, &d, m_line});
                ++repeats;
            }
        }

        // onPage counts rows on page pageOfCount and restarts whenever the page number moves on,
        // whatever broke the page.
        int pageOfCount = m_pageNo, onPage = 0;
        // column is the slot for the next row of a multi-column band; columnTop and columnPage
        // mark where the current line of columns began.
        int column = 0, columnPage = -1;
        double columnTop = 0;
        QVector<QString> groupKeys(d.groups.size());
        bool groupsOpen = false;
        for (int i = 0; i < rows.size(); ++i) {
            // Cancellation is checked once per row; this band stops, and outer bands and pages
            // stop through m_cancelled.
            if (m_options.cancel && m_options.cancel->load()) {
                m_cancelled = true;
                break;
            }
            // a page ends with the rows it holds: its footer is drawn before
            // the next row is taken
            if (d.startNewPage && i > 0)
                newPage();
            if (m_pageNo != pageOfCount) {
                pageOfCount = m_pageNo;
                onPage = 0;
            }
            // rowsPerPage 10 breaks before the 11th row of a page.
            if (rowsPerPage > 0 && onPage >= rowsPerPage) {
                newPage();
                pageOfCount = m_pageNo;
                onPage = 0;
            }
            m_rows.insert(key, rows.at(i));
            m_line = i + 1;
            // groups whose value changed end, inner ones first, and begin anew
            if (!d.groups.isEmpty()) {
                // Each group's key is the formatted value of its condition for this row.
                QVector<QString> now(d.groups.size());
                for (int g = 0; g < d.groups.size(); ++g) {
                    const NodePtr &e = m_groupKeys.value(&d.groups.at(g));
                    now[g] = e ? formatValue(evaluate(*e, *this), {}) : QString();
                }
                // Before the first row, changed starts at 0 so every group opens; afterwards it is
                // the outermost group whose key differs, or -1.
                int changed = groupsOpen ? -1 : 0;
                for (int g = 0; g < d.groups.size() && changed < 0; ++g)
                    if (now[g] != groupKeys[g])
                        changed = g;
                if (changed >= 0) {
                    if (groupsOpen) {
                        // Footers print with the previous row set, so their fields and line show
                        // the group's last row; this row is set again afterwards.
                        m_rows.insert(key, rows.at(i - 1));
                        m_line = i;
                        for (int g = int(d.groups.size()) - 1; g >= changed; --g)
                            if (d.groups.at(g).footer)
                                placeData(m_bands[&*d.groups.at(g).footer]);
                        m_rows.insert(key, rows.at(i));
                        m_line = i + 1;
                    }
                    // Every group from the changed one inward restarts its sums and prints its
                    // header. With groups by region then city, a change of region prints the city
                    // and region footers, then the region and city headers.
                    for (int g = changed; g < d.groups.size(); ++g) {
                        resetAggregates(Scope::Group, &d, g);
                        if (d.groups.at(g).header)
                            placeData(m_bands[&*d.groups.at(g).header]);
                    }
                    groupKeys = now;
                    groupsOpen = true;
                }
            }
            if (d.row) {
                const CBand &rb = m_bands[&*d.row];
                // Later rows in a line of columns are built beside the first, shifted by the
                // column pitch, at the line's top; they never break the page themselves.
                if (d.columns > 1 && column > 0 && m_pageNo == columnPage) {
                    // beside the row before it, in the same line
                    QVector<Item> items;
                    const double h = build(rb, &items);
                    // 180 mm printable, 3 columns and a 5 mm gap give (180 + 5) / 3 ≈ 61.67 mm
                    // from column to column.
                    const double pitch = (m_page->printableWidth() + d.columnGap) / d.columns;
                    for (Item &it : items)
                        it.rect.translate(column * pitch, 0);
                    commit(items, h, columnTop);
                } else {
                    placeData(rb);
                    column = 0;
                    // The first row of a line may have moved to a new page, so its top is read
                    // back from the cursor.
                    columnTop = m_y - m_lastPlaced;
                    columnPage = m_pageNo;
                }
                // Wraps to 0 after the last column, so the next row starts a new line through
                // placeData.
                column = (column + 1) % qMax(1, d.columns);
                if (m_pageNo != pageOfCount) {
                    pageOfCount = m_pageNo;
                    onPage = 0;
                }
                ++onPage;
                // Rows are added after they print, so aggregates in the row band show the rows
                // before it.
                feed(&d);
                // A row band with child bands is printed again on new pages while its children
                // print, keeping the master row above its details; it is taken off after them.
                if (d.row->repeatOnNewPage && !d.children.isEmpty()) {
                    m_repeats.append({&rb, m_rows, &d, m_line});
                }
            } else {
                feed(&d);
            }
            // Child bands run for this row with this band as m_parent; afterwards the line is put
            // back and this row set again.
            if (!d.children.isEmpty()) {
                const Data *parent = m_parent;
                m_parent = &d;
                const int line = m_line;
                for (const Data &c : d.children)
                    runData(c);
                m_parent = parent;
                m_line = line;
                m_rows.insert(key, rows.at(i));
            }
            if (d.row && d.row->repeatOnNewPage && !d.children.isEmpty())
                m_repeats.removeLast();
        }
        // The closing footers print innermost first, with the last row still set.
        if (groupsOpen && !m_cancelled)
            for (int g = int(d.groups.size()) - 1; g >= 0; --g)
                if (d.groups.at(g).footer)
                    placeData(m_bands[&*d.groups.at(g).footer]);

        // bill forms: empty framed rows down to the page's last row
        if (d.padRows && d.row && !m_cancelled) {
            // If the page changed since the last row, padding counts from an empty page.
            if (m_pageNo != pageOfCount)
                onPage = 0;
            const CBand &rb = m_bands[&*d.row];
            // Without rowsPerPage, padding fills the page while keeping room for the band's
            // footer; with it, padding stops at that many rows. rowsPerPage 10 with 7 rows on the
            // page adds 3 blank rows if they fit.
            const int wanted = rowsPerPage > 0 ? rowsPerPage : INT_MAX;
            // A row of zero height would never fill the page, so it ends the loop.
            while (onPage < wanted && d.row->height > 0) {
                const double footer = d.footer ? d.footer->height : 0;
                if (m_y + d.row->height + (rowsPerPage > 0 ? 0 : footer) > m_limit + 1e-6)
                    break;
                place(rb, false, true);
                ++onPage;
            }
        }
        if (d.footer && !m_cancelled)
            placeData(m_bands[&*d.footer]);
        // The headers this run made repeat stop with it.
        for (int r = 0; r < repeats; ++r)
            m_repeats.removeLast();
        // The row is restored for an outer run over the same dataset, or dropped for a child band
        // so later lookups use the source's current row.
        if (hadRow)
            m_rows.insert(key, previousRow);
        else if (m_parent)
            m_rows.remove(key);
        // else: the last row stays, for the footer of the last page
        m_line = previousLine;
    }

    void runPage(const Page &page)
    {
        // Each template page numbers from 1 and opens its first output page at once, so title and
        // page header print even when no data band has rows.
        m_pageNo = 0;
        newPage();
        for (const Data &d : page.data) {
            runData(d);
            if (m_cancelled)
                break;
        }
        // The summary goes to a new page if it does not fit after the data.
        if (page.summary && !m_cancelled)
            placeData(m_bands[&*page.summary]);
        // No later newPage draws the last page's footer, so it is drawn here.
        finishPage();
        if (m_cancelled)
            m_out.warnings.append(QStringLiteral("已取消"));
        // page numbers run through the whole report
        m_pageBase += m_pageNo;
    }

    const Report &m_report;
    const Sources &m_sources;
    const PrepareOptions &m_options;
    PreparedReport m_out;
    const Page *m_page = nullptr;
    // Compiled bands, by the address of the band in the copied template.
    QHash<const Band *, CBand> m_bands;
    QHash<const Group *, NodePtr> m_groupKeys;
    QVector<Aggregate> m_aggs;
    QHash<QString, int> m_rows; // dataset (lower case) -> its row being printed
    // Relation indexes: detail rows by the text of one column, per source and column.
    QHash<QPair<const DataSource *, int>, QHash<QString, QVector<int>>> m_relations;
    QHash<QString, std::shared_ptr<QFontMetricsF>> m_metrics;
    // Picture path to output index, or -1 for a file that did not load.
    QHash<QString, int> m_pictureIndex;
    struct ResolvedField
    {
        const DataSource *source = nullptr;
        int column = -1;
        QString key;
    };
    QHash<const Node *, ResolvedField> m_fieldCache;
    QVector<Item> m_scratch;
    // Bands printed at each new page, stacked so that an inner run removes its entries before
    // outer ones.
    QVector<Repeat> m_repeats;
    QSet<QString> m_unknown;
    // The data band whose row child relations refer to; set only while its children run.
    const Data *m_parent = nullptr;
    int m_pageNo = 0;
    int m_pageBase = 0;
    int m_line = 0;
    int m_nextRowId = 0;
    // Cursor in mm below the printable top of the current page.
    double m_y = 0;
    // Lowest y a band may reach: the printable height less the page footer.
    double m_limit = 0;
    double m_lastPlaced = 0;
    // True from newPage until a data band is placed.
    bool m_fresh = true;
    bool m_cancelled = false;
};

// Names an object in warnings by its text, with whitespace collapsed and cut to 30 characters plus
// an ellipsis.
QString shortText(const QString &text)
{
    const QString t = text.simplified();
    return t.size() > 30 ? t.left(30) + QStringLiteral("…") : t;
}

} // namespace

// Parses every expression of the template and returns one message per error; with refusedOnly,
// only errors marked tooDeep are listed. Bands are visited page by page: title, header, data bands
// with their groups and children, summary, footer.
QStringList expressionProblems(const Report &report, bool refusedOnly)
{
    QStringList out;
    const auto add = [&](const ParseError &e, const QString &text) {
        if (!refusedOnly || e.tooDeep)
            out.append(text);
    };
    const auto band = [&](const std::optional<Band> &b) {
        if (!b)
            return;
        for (const Object &o : b->objects) {
            QList<ParseError> errors;
            const TextTemplate t = TextTemplate::parse(o.text, &errors);
            ParseError check;
            // A check box without holes is also checked as one whole expression, the way
            // compileBand reads it; an empty one is not an error.
            if (o.kind == ObjectKind::CheckBox && errors.isEmpty() && t.isConstant() && !o.text.trimmed().isEmpty()
                && !parseExpression(o.text, &check))
                errors.append(check);
            for (const ParseError &e : std::as_const(errors))
                add(e, QStringLiteral("“%1”的表达式有误：%2").arg(o.name.isEmpty() ? shortText(o.text) : o.name, e.message));
        }
    };
    std::function<void(const Data &)> data = [&](const Data &d) {
        QList<ParseError> errors;
        TextTemplate::parse(d.rowsPerPage, &errors);
        for (const ParseError &e : std::as_const(errors))
            add(e, QStringLiteral("数据带“%1”的每页行数有误：%2").arg(d.name.isEmpty() ? d.dataset : d.name, e.message));
        band(d.header);
        for (const Group &g : d.groups) {
            ParseError by;
            if (!g.by.trimmed().isEmpty() && !parseExpression(g.by, &by))
                add(by, QStringLiteral("分组条件“%1”有误：%2").arg(shortText(g.by), by.message));
            band(g.header);
            band(g.footer);
        }
        band(d.row);
        for (const Data &c : d.children)
            data(c);
        band(d.footer);
    };
    for (const Page &p : report.pages) {
        band(p.reportTitle);
        band(p.pageHeader);
        for (const Data &d : p.data)
            data(d);
        band(p.summary);
        band(p.pageFooter);
    }
    return out;
}

PreparedReport prepare(const Report &report, const Sources &sources, const PrepareOptions &options)
{
    // the layout numbers the aggregates in the tree it is given: its own copy
    const Report copy = report;
    // Layout holds references into the copy, which lives until run returns.
    Layout layout(copy, sources, options);
    return layout.run();
}

} // namespace Rpt
