/*
 * Holds a laid-out report as styles, pictures and pages of positioned items, and renders or
 * serializes it. Items refer to styles and pictures by index; addStyle reuses an equal style
 * instead of adding a copy. paintPage scales millimetre positions to device dots and draws each
 * item by kind, evaluating page-number templates at paint time through a small context, and
 * pageImage runs it on a white raster at a given dpi. write and read use a QDataStream headed by a
 * magic number and version with pictures stored as PNG, and read replaces the object only after
 * the whole stream parsed.
 */
#include "PreparedReport.h"

#include "ReportExpr.h"

#include <QBuffer>
#include <QDataStream>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>

namespace Rpt {

namespace {
constexpr double kPadX = 0.5; // mm inside a text box, left and right

// Runs once per process. Each listed family name gets the same ordered list of substitute faces,
// which Qt consults when that family is not available.
void registerFamilies()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // the names Chinese templates use, onto the faces a Debian desktop has
    const QStringList cjk = {QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("WenQuanYi Zen Hei"),
                             QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Serif CJK SC"),
                             QStringLiteral("AR PL UMing CN")};
    for (const char *name :
         {"宋体",  "SimSun",      "新宋体",          "NSimSun",     "黑体",         "SimHei",   "微软雅黑", "Microsoft YaHei",
          "楷体",  "楷体_GB2312", "KaiTi",           "仿宋",        "仿宋_GB2312",  "FangSong", "隶书",     "幼圆",
          "Arial", "Tahoma",      "Times New Roman", "Courier New", "MS Sans Serif"})
        QFont::insertSubstitutions(QString::fromUtf8(name), cjk);
}

// The context of a deferred text: only the page numbers are known.
class PageContext : public Context
{
public:
    // page arrives one-based from itemText.
    PageContext(int page, int total) : m_page(page), m_total(total) {}
    // No fields exist in this context, so any field reference is reported unknown.
    QVariant field(const QString &, const QString &, bool *known) override { return *known = false, QVariant(); }
    // Page and TotalPages match case-insensitively; any other name clears *known.
    QVariant identifier(const QString &name, bool *known) override
    {
        *known = true;
        if (name.compare(QLatin1String("Page"), Qt::CaseInsensitive) == 0)
            return m_page;
        if (name.compare(QLatin1String("TotalPages"), Qt::CaseInsensitive) == 0)
            return m_total;
        *known = false;
        return {};
    }
    // No functions are available here either; every call is reported unknown.
    QVariant function(const QString &, const QVariantList &, bool *known) override { return *known = false, QVariant(); }
    // Aggregates evaluate to an invalid QVariant.
    QVariant aggregate(const Node &) override { return {}; }

private:
    int m_page, m_total;
};

// The field order here and in the matching reader must be identical; the stream layout depends on
// it.
QDataStream &operator<<(QDataStream &s, const Style &st)
{
    return s << st.font << st.align << st.frame << st.frameWidth << st.frameColor << st.fill << st.color;
}
QDataStream &operator>>(QDataStream &s, Style &st)
{
    return s >> st.font >> st.align >> st.frame >> st.frameWidth >> st.frameColor >> st.fill >> st.color;
}
QDataStream &operator<<(QDataStream &s, const Item &it)
{
    // Kind and band are written as single bytes and cast back on reading.
    return s << quint8(it.kind) << quint8(it.band) << it.flags << it.style << it.row << it.picture << it.rect << it.text;
}
QDataStream &operator>>(QDataStream &s, Item &it)
{
    quint8 kind = 0, band = 0;
    s >> kind >> band >> it.flags >> it.style >> it.row >> it.picture >> it.rect >> it.text;
    it.kind = Item::Kind(kind);
    it.band = ItemBand(band);
    return s;
}
// read refuses a stream whose magic number or version differs, so streams written with another
// kVersion are rejected.
constexpr quint32 kMagic = 0x4b525054; // "KRPT"
constexpr quint32 kVersion = 1;
} // namespace

// Parses a "family,size,flags" spec; a missing family or a missing or non-positive size falls back
// to the fallback spec, then to 宋体 and 10.5. Example: spec ",12,b" with fallback "Arial,9" gives
// Arial, bold, pixel size 120. Flags come only from the spec used, and each spec and fallback pair
// is cached.
QFont PreparedReport::layoutFont(const QString &spec, const QString &fallback)
{
    static QHash<QString, QFont> cache;
    const QString key = spec + QLatin1Char('|') + fallback;
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return it.value();
    registerFamilies();
    QStringList parts = (spec.isEmpty() ? fallback : spec).split(QLatin1Char(','));
    const QStringList base = fallback.split(QLatin1Char(','));
    QString family = parts.value(0).trimmed();
    if (family.isEmpty())
        family = base.value(0, QStringLiteral("宋体")).trimmed();
    bool ok = false;
    double size = parts.value(1).toDouble(&ok);
    if (!ok || size <= 0)
        size = base.value(1).toDouble(&ok);
    if (!ok || size <= 0)
        size = 10.5;
    QFont f(family);
    f.setPixelSize(qMax(1, qRound(size * 10))); // 1 pt is 10 units of 1/720 inch
    // Without hinting, glyph advances stay proportional to size, so widths measured here scale
    // linearly under the painter transform.
    f.setHintingPreference(QFont::PreferNoHinting);
    // Flags after the size are compared case-insensitively; unknown flags are ignored.
    for (int i = 2; i < parts.size(); ++i) {
        const QString flag = parts.at(i).trimmed().toLower();
        if (flag == QLatin1String("b"))
            f.setBold(true);
        else if (flag == QLatin1String("i"))
            f.setItalic(true);
        else if (flag == QLatin1String("u"))
            f.setUnderline(true);
    }
    cache.insert(key, f);
    return f;
}

// Searches from the newest style backwards; an equal style returns its existing index, so adding
// the same style twice leaves one entry.
int PreparedReport::addStyle(const Style &style)
{
    for (int i = int(styles.size()) - 1; i >= 0; --i)
        if (styles.at(i) == style)
            return i;
    styles.append(style);
    return int(styles.size()) - 1;
}

// Only text items with flag bit 1 are templates; all other items show their stored text. The
// zero-based page becomes one-based for Page, and the template is parsed again on every call.
QString PreparedReport::itemText(const Item &item, int page) const
{
    if (!(item.kind == Item::Text && (item.flags & 1)))
        return item.text;
    PageContext ctx(page + 1, pageCount());
    return TextTemplate::parse(item.text).evaluate(ctx);
}

// Item rects, frame widths and padding are in millimetres; multiplying by kUnitsPerMm and scaling
// by dotsPerMm/kUnitsPerMm turns them into device dots. A page out of range draws nothing, and the
// painter state is saved and restored around the whole page.
void PreparedReport::paintPage(QPainter &p, int page, double dotsPerMm) const
{
    if (page < 0 || page >= pageCount())
        return;
    const double u = kUnitsPerMm;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.scale(dotsPerMm / u, dotsPerMm / u);
    for (const Item &it : pages.at(page).items) {
        // An out-of-range style index yields a default Style.
        const Style &st = styles.value(it.style);
        const QRectF r(it.rect.x() * u, it.rect.y() * u, it.rect.width() * u, it.rect.height() * u);
        switch (it.kind) {
        // A line runs from the rect's top-left to its bottom-right corner and skips the frame step
        // via continue.
        case Item::Line:
            p.setPen(QPen(QColor::fromRgba(st.frameColor), st.frameWidth * u, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(r.topLeft(), r.bottomRight());
            continue;
        case Item::Picture:
            // A picture index out of range draws nothing.
            if (it.picture >= 0 && it.picture < pictures.size()) {
                const QImage &img = pictures.at(it.picture);
                QRectF target = r;
                if (it.flags & 2) { // keep the picture's proportions
                    // Example: a 200×100 image in a 50×50 rect becomes 50×25, centred with 12.5
                    // above and below.
                    const QSizeF s = QSizeF(img.size()).scaled(r.size(), Qt::KeepAspectRatio);
                    target =
                        QRectF(r.x() + (r.width() - s.width()) / 2, r.y() + (r.height() - s.height()) / 2, s.width(), s.height());
                }
                p.drawImage(target, img);
            }
            break;
        case Item::Check: {
            // The box is 80% of the shorter side and centred; flag bit 1 adds the tick.
            const double side = qMin(r.width(), r.height()) * 0.8;
            const QRectF box(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
            p.setPen(QPen(QColor::fromRgba(st.color), 0.2 * u));
            p.setBrush(Qt::NoBrush);
            p.drawRect(box);
            if (it.flags & 1) {
                p.setPen(QPen(QColor::fromRgba(st.color), 0.35 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                p.drawPolyline(QPolygonF({QPointF(box.left() + side * 0.2, box.top() + side * 0.55),
                                          QPointF(box.left() + side * 0.42, box.top() + side * 0.78),
                                          QPointF(box.left() + side * 0.82, box.top() + side * 0.25)}));
            }
            break;
        }
        case Item::Text: {
            // A fully transparent fill paints nothing.
            if (qAlpha(st.fill))
                p.fillRect(r, QColor::fromRgba(st.fill));
            const QString text = itemText(it, page);
            if (text.isEmpty())
                break;
            const QFont font = layoutFont(st.font);
            const QFontMetricsF fm(font);
            p.setFont(font);
            p.setPen(QColor::fromRgba(st.color));
            const QStringList lines = text.split(QLatin1Char('\n'));
            const double lineHeight = fm.lineSpacing();
            // The block height leaves out the leading after the last line: three lines with line
            // spacing 40 and leading 4 give 116.
            const double height = lines.size() * lineHeight - fm.leading();
            const Qt::Alignment a = Qt::Alignment(st.align);
            double y = r.top();
            if (a & Qt::AlignVCenter)
                y += (r.height() - height) / 2;
            else if (a & Qt::AlignBottom)
                y += r.height() - height;
            // Clipping is switched on only when the text overflows by more than half a unit, so a
            // rounding excess does not cut glyphs.
            const bool clip = height > r.height() + 0.5;
            if (clip) {
                p.save();
                p.setClipRect(r);
            }
            // Lines are aligned inside kPadX millimetres of padding on each side; with no
            // horizontal bit set, text starts at the left padding.
            const double left = r.left() + kPadX * u, width = r.width() - 2 * kPadX * u;
            for (const QString &line : lines) {
                double x = left;
                if (a & (Qt::AlignHCenter | Qt::AlignRight)) {
                    const double w = fm.horizontalAdvance(line);
                    // When both the right and centre bits are set, right alignment wins.
                    x += (a & Qt::AlignRight) ? width - w : (width - w) / 2;
                }
                // Each baseline sits one ascent below its line's top.
                p.drawText(QPointF(x, y + fm.ascent()), line);
                y += lineHeight;
            }
            if (clip)
                p.restore();
            break;
        }
        }
        // Frame bits are 1 left, 2 top, 4 right, 8 bottom; they are drawn after the content so
        // they lie over the fill.
        if (st.frame && it.kind != Item::Line) {
            p.setPen(QPen(QColor::fromRgba(st.frameColor), st.frameWidth * u, Qt::SolidLine, Qt::SquareCap));
            if (st.frame & 1)
                p.drawLine(r.topLeft(), r.bottomLeft());
            if (st.frame & 2)
                p.drawLine(r.topLeft(), r.topRight());
            if (st.frame & 4)
                p.drawLine(r.topRight(), r.bottomRight());
            if (st.frame & 8)
                p.drawLine(r.bottomLeft(), r.bottomRight());
        }
    }
    p.restore();
}

// The pixel size is the page size in millimetres times dpi/25.4, at least 1: a 210 mm width at 96
// dpi gives 794 pixels. The resolution is also stored as dots per metre, so a saved image keeps
// its dpi.
QImage PreparedReport::pageImage(int page, double dpi) const
{
    if (page < 0 || page >= pageCount())
        return {};
    const PreparedPage &pg = pages.at(page);
    const double dpm = dpi / 25.4;
    QImage img(qMax(1, qRound(pg.width * dpm)), qMax(1, qRound(pg.height * dpm)), QImage::Format_RGB32);
    img.setDotsPerMeterX(qRound(dpm * 1000));
    img.setDotsPerMeterY(qRound(dpm * 1000));
    img.fill(Qt::white);
    QPainter p(&img);
    paintPage(p, page, dpm);
    return img;
}

// Writes magic, version, title, warnings, the styles, the pictures as PNG byte arrays, then each
// page's size and items; read consumes exactly this order. The result reflects only the stream
// status.
bool PreparedReport::write(QIODevice *out) const
{
    QDataStream s(out);
    // A fixed stream version keeps the encoding of Qt types stable across Qt releases.
    s.setVersion(QDataStream::Qt_6_4);
    s << kMagic << kVersion << title << warnings << qint32(styles.size());
    for (const Style &st : styles)
        s << st;
    s << qint32(pictures.size());
    for (const QImage &img : pictures) {
        QByteArray png;
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        img.save(&b, "PNG");
        s << png;
    }
    s << qint32(pages.size());
    for (const PreparedPage &pg : pages) {
        s << pg.width << pg.height << qint32(pg.items.size());
        for (const Item &it : pg.items)
            s << it;
    }
    return s.status() == QDataStream::Ok;
}

// Parses into a temporary and assigns to *this only on full success, so a failed read leaves the
// object unchanged. Each loop also stops as soon as the stream goes bad, and the final status
// check then rejects the input.
bool PreparedReport::read(QIODevice *in)
{
    QDataStream s(in);
    s.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0, version = 0;
    s >> magic >> version;
    if (magic != kMagic || version != kVersion)
        return false;
    PreparedReport r;
    qint32 n = 0;
    s >> r.title >> r.warnings >> n;
    for (qint32 i = 0; i < n && s.status() == QDataStream::Ok; ++i) {
        Style st;
        s >> st;
        r.styles.append(st);
    }
    s >> n;
    for (qint32 i = 0; i < n && s.status() == QDataStream::Ok; ++i) {
        QByteArray png;
        s >> png;
        // A PNG that fails to decode is kept as a null image, so later picture indexes still line
        // up.
        r.pictures.append(QImage::fromData(png, "PNG"));
    }
    s >> n;
    for (qint32 i = 0; i < n && s.status() == QDataStream::Ok; ++i) {
        PreparedPage pg;
        qint32 items = 0;
        s >> pg.width >> pg.height >> items;
        // Item counts outside 0 to 10,000,000 are refused before any memory is reserved.
        if (items < 0 || items > 10'000'000)
            return false;
        pg.items.reserve(items);
        for (qint32 j = 0; j < items && s.status() == QDataStream::Ok; ++j) {
            Item it;
            s >> it;
            pg.items.append(it);
        }
        r.pages.append(pg);
    }
    if (s.status() != QDataStream::Ok)
        return false;
    *this = std::move(r);
    return true;
}

} // namespace Rpt
