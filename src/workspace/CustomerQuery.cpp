/*
 * Turns the filter controls (CustomerFilter) and the advanced search (CustomerSearch) into
 * parameterised selects on t_client, and gives the captions and readable descriptions that go with
 * them. Both statements begin with the salesperson scope and then add one "and ..." clause for
 * each non-empty condition. Text conditions go through addText, which escapes LIKE patterns by the
 * SQL dialect and, for indexed columns, adds the search index's narrowing. Parameter names come
 * from the map's size at the time, so each name is taken before its value is inserted.
 */
#include "CustomerQuery.h"

#include "app/SalespersonScope.h"
#include "app/SearchIndex.h"
#include "platform/Database.h"
#include "platform/Format.h"
#include "platform/SqlDialect.h"
#include "refdata/CategoryTree.h"

#include <QStringList>

#include <optional>

namespace {
enum class Match { Anywhere, Prefix, Equal };

// Appends "and COALESCE(column,'') like :p" (or "column = :p") for a non-empty
// value; a column of the search index gets the index's narrowing beside it.
void addText(QString &sql, QVariantMap &params, const QString &column, const QString &value, Match match,
             std::optional<SearchIndex::Column> indexed = std::nullopt)
{
    const QString v = Sql::trimmedText(value);
    if (v.isEmpty())
        return;
    // Named after the map's current size: with two parameters already present, this one is p2.
    const QString p = QStringLiteral("p%1").arg(params.size());
    if (match == Match::Equal) {
        sql += QStringLiteral("and %1 ").arg(SqlDialect::textEquals(column, p, v, &params));
        return;
    }
    sql += QStringLiteral("and COALESCE(%1,'') like :%2%3 ").arg(column, p, SqlDialect::likeEscapeClause());
    const QString escaped = SqlDialect::escapeLike(v);
    // Example: "abc" becomes "%abc%" for Anywhere and "abc%" for Prefix.
    params.insert(p, match == Match::Anywhere ? QLatin1Char('%') + escaped + QLatin1Char('%') : escaped + QLatin1Char('%'));
    if (indexed)
        sql += SearchIndex::narrowing(*indexed, v, p + QStringLiteral("index"), &params);
}

// Bounds on a date column; the upper bound takes in the whole of its day.
void addDateBounds(QString &sql, QVariantMap &params, const QString &column, const CustomerSearch::DateRange &r)
{
    if (r.fromChecked) {
        // The lower bound includes its day.
        const QString p = QStringLiteral("p%1").arg(params.size());
        sql += QStringLiteral("and %1 >= :%2 ").arg(column, p);
        params.insert(p, r.from.toString(QStringLiteral("yyyy-MM-dd")));
    }
    if (r.toChecked) {
        const QString p = QStringLiteral("p%1").arg(params.size());
        sql += QStringLiteral("and %1 < :%2 ").arg(column, p);
        // A range ending on day D keeps dates before D+1, so any time of day D still counts.
        params.insert(p, r.to.addDays(1).toString(QStringLiteral("yyyy-MM-dd")));
    }
}
} // namespace

QStringList CustomerFilter::searchFieldCaptions()
{
    return {QStringLiteral("客户名称"), QStringLiteral("客户编号"), QStringLiteral("城    市"), QStringLiteral("地    址"),
            QStringLiteral("电    话"), QStringLiteral("传    真"), QStringLiteral("邮    编"), QStringLiteral("法人代表"),
            QStringLiteral("税    号"), QStringLiteral("主营产品"), QStringLiteral("主联系人"), QStringLiteral("品    名")};
}

QStringList CustomerFilter::valueKindCaptions()
{
    return {QStringLiteral("客户类型"), QStringLiteral("客户来源"), QStringLiteral("国    家"),
            QStringLiteral("省    份"), QStringLiteral("客户需求"), QStringLiteral("业 务 员")};
}

QString CustomerFilter::valueKindCodeList(int kind)
{
    static const char *lists[] = {"clttype", "laiyuan", "country", "province", "xuqiu", "empName"};
    // Index 0..5 as in valueKindCaptions; any other kind gives an empty string.
    return kind >= 0 && kind < 6 ? QString::fromLatin1(lists[kind]) : QString();
}

QStringList CustomerFilter::describe() const
{
    QStringList out;
    const QString t = Sql::trimmedText(searchText);
    if (!t.isEmpty() && searchField >= 0 && searchField < 12) {
        // which fields match anywhere and which at the start, as the statement does
        static const bool anywhere[] = {true, false, false, true, false, false, false, false, false, true, false, true};
        // The caption without its padding spaces, so it reads as one word in the note.
        const QString field = QString(searchFieldCaptions().at(searchField)).remove(QLatin1Char(' '));
        out.append(field + (anywhere[searchField] ? QStringLiteral("包含“%1”") : QStringLiteral("以“%1”开头")).arg(t));
    }
    // The path made of two backslashes is treated as no category, as in statement().
    if (!industryPath.isEmpty() && industryPath != QLatin1String("\\\\"))
        out.append(QStringLiteral("行业类别“%1”").arg(CategoryTree::shownPath(industryPath)));
    if (valueChosen && valueKind >= 0 && valueKind < 6)
        out.append(QStringLiteral("%1“%2”").arg(QString(valueKindCaptions().at(valueKind)).remove(QLatin1Char(' ')), value));
    // stopped customers are left out by default: worth naming only beside the others
    if (!out.isEmpty() && !includeStopped)
        out.append(QStringLiteral("不含已停用的客户"));
    return out;
}

SqlStatement CustomerFilter::statement() const
{
    SqlStatement st;
    QString &sql = st.sql;
    QVariantMap &params = st.params;
    // "(1=1)" lets every later clause begin with "and".
    sql = QStringLiteral("select * from t_client where (1=1) ");
    sql += SalespersonScope::whereFragment(QStringLiteral("F_empName"), &params);

    const QString t = Sql::trimmedText(searchText);
    if (!t.isEmpty()) {
        switch (searchField) {
        case 0:
            addText(sql, params, QStringLiteral("f_name"), t, Match::Anywhere, SearchIndex::Column::CustomerName);
            break;
        case 1:
            addText(sql, params, QStringLiteral("f_code"), t, Match::Prefix);
            break;
        case 2:
            addText(sql, params, QStringLiteral("f_city"), t, Match::Prefix);
            break;
        case 3:
            addText(sql, params, QStringLiteral("f_address"), t, Match::Anywhere, SearchIndex::Column::CustomerAddress);
            break;
        case 4:
            addText(sql, params, QStringLiteral("f_phone"), t, Match::Prefix);
            break;
        case 5:
            addText(sql, params, QStringLiteral("f_fax"), t, Match::Prefix);
            break;
        case 6:
            addText(sql, params, QStringLiteral("f_postcode"), t, Match::Prefix);
            break;
        case 7:
            addText(sql, params, QStringLiteral("f_enrol"), t, Match::Prefix);
            break;
        case 8:
            addText(sql, params, QStringLiteral("f_shuihao"), t, Match::Prefix);
            break;
        case 9:
            addText(sql, params, QStringLiteral("f_good"), t, Match::Anywhere, SearchIndex::Column::CustomerProducts);
            break;
        // Contact names match at the start, while product names in case 11 match anywhere;
        // describe() uses the same rule.
        case 10: // customers with a contact whose name begins with the text
            sql += QStringLiteral("and f_cltID in (select F_cltID from t_linkman where COALESCE(F_name,'') like :contact%1 %2) ")
                       .arg(SqlDialect::likeEscapeClause(),
                            SearchIndex::narrowing(SearchIndex::Column::ContactName, t, QStringLiteral("contactIndex"), &params));
            params.insert(QStringLiteral("contact"), SqlDialect::escapeLike(t) + QLatin1Char('%'));
            break;
        case 11: // customers using a product of that name
            sql += QStringLiteral("and f_cltID in (select F_cltID from t_GooDrec where COALESCE(F_GDname,'') like :goods%1 %2) ")
                       .arg(SqlDialect::likeEscapeClause(),
                            SearchIndex::narrowing(SearchIndex::Column::ProductName, t, QStringLiteral("goodsIndex"), &params));
            params.insert(QStringLiteral("goods"), QLatin1Char('%') + SqlDialect::escapeLike(t) + QLatin1Char('%'));
            break;
        default:
            break;
        }
    }

    // A category takes in its sub-categories, not its namesakes
    // (a category "电子" must not take in a sibling "电子设备").
    if (!industryPath.isEmpty() && industryPath != QLatin1String("\\\\")) {
        const QString equal =
            SqlDialect::textEquals(QStringLiteral("f_hangye"), QStringLiteral("industry"), industryPath, &params);
        sql +=
            QStringLiteral("and (%1 or COALESCE(f_hangye,'') like :industrySub%2) ").arg(equal, SqlDialect::likeEscapeClause());
        // Example: the path "\A" takes in "\A" and "\A\B" but not "\AB".
        params.insert(QStringLiteral("industrySub"), SqlDialect::escapeLike(industryPath + QLatin1Char('\\')) + QLatin1Char('%'));
    }
    // Stopped customers are left out unless includeStopped is set.
    if (!includeStopped)
        sql += QStringLiteral("and COALESCE(F_useFlag,0) = 0 ");
    // A chosen value with a kind outside 0..5 adds no condition.
    if (valueChosen) {
        static const char *columns[] = {"F_type", "F_laiyuan", "F_country", "F_province", "F_xuqiu", "F_empName"};
        if (valueKind >= 0 && valueKind < 6) {
            sql += QStringLiteral("and %1 ").arg(
                SqlDialect::textEquals(QString::fromLatin1(columns[valueKind]), QStringLiteral("listValue"), value, &params));
        }
    }
    sql += QStringLiteral(" order by F_ID");
    return st;
}

SqlStatement CustomerSearch::statement() const
{
    SqlStatement st;
    QString &sql = st.sql;
    QVariantMap &params = st.params;
    sql = QStringLiteral("select * from t_client where (1=1) ");
    sql += SalespersonScope::whereFragment(QStringLiteral("F_empName"), &params);

    addText(sql, params, QStringLiteral("F_name"), name, Match::Anywhere, SearchIndex::Column::CustomerName);
    addText(sql, params, QStringLiteral("F_code"), code, Match::Prefix);
    // Value-list fields such as type, source, country, province and salesperson must match
    // exactly.
    addText(sql, params, QStringLiteral("F_type"), type, Match::Equal);
    addText(sql, params, QStringLiteral("F_hangye"), industry, Match::Prefix);
    addText(sql, params, QStringLiteral("F_laiyuan"), source, Match::Equal);
    addText(sql, params, QStringLiteral("F_country"), country, Match::Equal);
    addText(sql, params, QStringLiteral("F_province"), province, Match::Equal);
    addText(sql, params, QStringLiteral("F_city"), city, Match::Anywhere);
    addText(sql, params, QStringLiteral("F_postcode"), postcode, Match::Prefix);
    addText(sql, params, QStringLiteral("F_address"), address, Match::Anywhere, SearchIndex::Column::CustomerAddress);
    addText(sql, params, QStringLiteral("F_phone"), phone, Match::Anywhere);
    addText(sql, params, QStringLiteral("F_good"), goods, Match::Anywhere, SearchIndex::Column::CustomerProducts);
    addText(sql, params, QStringLiteral("F_empName"), salesperson, Match::Equal);
    addText(sql, params, QStringLiteral("F_xuqiu"), needs, Match::Anywhere);
    addText(sql, params, QStringLiteral("F_mem"), memo, Match::Anywhere);
    addText(sql, params, QStringLiteral("F_LXRname"), contactName, Match::Anywhere);
    addText(sql, params, QStringLiteral("F_LXRdept"), contactDept, Match::Anywhere);
    addText(sql, params, QStringLiteral("F_LXRduty"), contactDuty, Match::Anywhere);
    addText(sql, params, QStringLiteral("F_LXRphone"), contactPhone, Match::Anywhere);
    addText(sql, params, QStringLiteral("F_LXRqq"), contactQQ, Match::Anywhere);
    addText(sql, params, QStringLiteral("F_LXRemail"), contactEmail, Match::Anywhere);
    // The five custom fields F_ZF1..F_ZF5, each matched anywhere.
    for (int i = 0; i < 5; ++i)
        addText(sql, params, QStringLiteral("F_ZF%1").arg(i + 1), custom[i], Match::Anywhere);

    // useState 1 keeps active customers only, 2 keeps stopped ones only, and any other value keeps
    // all.
    if (useState == 1)
        sql += QStringLiteral("and COALESCE(F_useFlag,0) = 0 ");
    else if (useState == 2)
        sql += QStringLiteral("and COALESCE(F_useFlag,0) = 1 ");

    // Deal and follow-up ranges keep customers with at least one record in that table in range; an
    // enabled range without bounds still needs one record there.
    const struct
    {
        const DateRange &range;
        const char *table;
    } related[] = {{deal, "t_CJrec"}, {followUp, "t_LXrec"}};
    for (const auto &r : related) {
        if (!r.range.enabled)
            continue;
        sql += QStringLiteral("and F_cltID in (select F_cltID from %1 where (1=1) ").arg(QString::fromLatin1(r.table));
        addDateBounds(sql, params, QStringLiteral("F_date"), r.range);
        sql += QStringLiteral(") ");
    }
    for (int i = 0; i < 3; ++i) {
        const DateRange &r = customDate[i];
        // A custom date needs to be enabled and to have at least one bound checked.
        if (!r.enabled || (!r.fromChecked && !r.toChecked))
            continue;
        const QString column = QStringLiteral("F_RQ%1").arg(i + 1);
        // an empty custom date is no date: it never lies in a range
        const QString p = QStringLiteral("p%1").arg(params.size());
        // This floor comes before the range's own bounds and always applies when the range is
        // used.
        sql += QStringLiteral("and %1 >= :%2 ").arg(column, p);
        params.insert(p, QStringLiteral("1901-08-14"));
        addDateBounds(sql, params, column, r);
    }
    return st;
}
