/*
 * Builds grid columns as designed, looks up the session number formats, derives texts and lookups
 * from a kind's descriptor, and holds the fixed catalogue of all descriptors. all() lists the
 * descriptors in RecordKind order, info relies on that order by indexing with the enum value, and
 * ofTab searches the same list by detail tab.
 */
#include "RecordCatalogue.h"

#include "app/AppState.h"
#include "kinds/Kinds.h"
#include "platform/DataGrid.h"

#include <array>

QVector<DataGridColumn> designedGridColumns(std::span<const RecordColumn> columns, bool totals)
{
    QVector<DataGridColumn> cols;
    for (const RecordColumn &c : columns) {
        DataGridColumn col(QString::fromLatin1(c.field), QString::fromUtf8(c.title), c.width);
        col.displayFormat = QString::fromLatin1(c.format);
        // Sum footers appear only when the grid has a totals row, even for columns marked sum.
        if (c.sum && totals) {
            col.footerType = DataGridColumn::FooterType::Sum;
            col.footerFormat = col.displayFormat;
        }
        cols.append(col);
    }
    // The first column gets the text footer only when it carries no sum; if it is summed itself,
    // its sum stays and no text is shown.
    if (totals && !cols.isEmpty() && cols[0].footerType == DataGridColumn::FooterType::None) {
        cols[0].footerType = DataGridColumn::FooterType::Text;
        cols[0].footerValue = QStringLiteral("合计");
    }
    return cols;
}

QString sessionFormat(SessionFormat format)
{
    // Read at each call, so the result follows the current session's settings.
    const AppState &st = appState();
    switch (format) {
    case SessionFormat::Quantity:
        return st.QtyFormat;
    case SessionFormat::UnitPrice:
        return st.UnitPriceFormat;
    case SessionFormat::Money:
        return st.MoneyFormat;
    case SessionFormat::None:
        break;
    }
    return QString();
}

QString RecordKindInfo::linkedSql() const
{
    return QStringLiteral("select * from %1 where %2 = :F_cltID order by %3")
        .arg(QString::fromLatin1(table), QString::fromLatin1(customerLink), QString::fromLatin1(order));
}

QStringList RecordKindInfo::emptyDates() const
{
    QStringList out;
    // Unlike ListCore::emptyDates, the names are kept exactly as listed, duplicates included.
    for (const char *f : emptyDateFields)
        out.append(QString::fromLatin1(f));
    return out;
}

QVector<DataGridColumn> RecordKindInfo::gridColumns() const { return designedGridColumns(columns, totalsRow); }

QString RecordKindInfo::fill(const char *pattern, const std::function<QString(const QString &field)> &text)
{
    const QString p = QString::fromUtf8(pattern);
    QString out;
    int i = 0;
    while (i < p.size()) {
        // Each "{name}" is replaced by text(name), and an opening brace with no closing one after
        // it is copied with the rest as it stands. Example: "a{x}b" gives "a" + text("x") + "b".
        const int open = p.indexOf(QLatin1Char('{'), i);
        const int close = open < 0 ? -1 : p.indexOf(QLatin1Char('}'), open);
        if (close < 0) {
            out += p.mid(i);
            break;
        }
        out += p.mid(i, open - i) + text(p.mid(open + 1, close - open - 1));
        i = close + 1;
    }
    return out;
}

const RecordField *RecordKindInfo::field(const QString &column) const
{
    // Matches case-insensitively and returns the first field with that column.
    for (const RecordField &f : edit.fields)
        if (column.compare(QLatin1String(f.column), Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

int RecordKindInfo::maxLength(const QString &column) const
{
    const RecordField *f = field(column);
    // Only text and memo fields report their maxLength; a date or number field gives 0 even when
    // one is set.
    return f && (f->type == FieldType::Text || f->type == FieldType::Memo) ? f->maxLength : 0;
}

QString RecordKindInfo::permission() const { return commands.list.action(); }

namespace RecordCatalogue {
std::span<const RecordKindInfo *const> all()
{
    // in the order of RecordKind
    static const std::array<const RecordKindInfo *, 13> kinds = {
        &Kinds::customer(),  &Kinds::contact(),  &Kinds::activity(),  &Kinds::quotation(),       &Kinds::contract(),
        &Kinds::salesBill(), &Kinds::visit(),    &Kinds::complaint(), &Kinds::customerProduct(), &Kinds::reminder(),
        &Kinds::goods(),     &Kinds::employee(), &Kinds::call(),
    };
    return kinds;
}

const RecordKindInfo &info(RecordKind kind) { return *all()[std::size_t(kind)]; }

const RecordKindInfo *ofTab(int tab)
{
    // Numbers outside 1..kDetailTabs give null without a search; within the range, the first kind
    // whose detailTab matches wins.
    if (tab < 1 || tab > kDetailTabs)
        return nullptr;
    for (const RecordKindInfo *k : all())
        if (k->detailTab == tab)
            return k;
    return nullptr;
}
} // namespace RecordCatalogue
