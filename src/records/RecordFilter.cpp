/*
 * Builds parameterised WHERE pieces for list queries. Each add method appends an "and (...)"
 * clause to the base text and binds its values under generated names f0, f1 and so on; statement()
 * then appends an optional order by. Also holds a filler for "{field}" placeholders and the tests
 * for customer columns that decide whether a filter excludes records without a customer.
 */
#include "RecordFilter.h"

#include "app/AppState.h"

#include "app/SalespersonScope.h"
#include "platform/Database.h"
#include "platform/SqlDialect.h"

#include <QRegularExpression>

// The trailing space lets each appended piece begin directly with "and".
FilterBuilder::FilterBuilder(const QString &base) : m_sql(base)
{
    if (!m_sql.endsWith(QLatin1Char(' ')))
        m_sql += QLatin1Char(' ');
}

QString FilterBuilder::nextParam() { return QStringLiteral("f%1").arg(m_next++); }

void FilterBuilder::addText(const QStringList &columns, const QString &value, TextMatch match)
{
    const QString v = Sql::trimmedText(value);
    if (v.isEmpty() || columns.isEmpty())
        return;
    // One parameter serves all columns. Prefix "ab" on columns a,b gives "and (COALESCE(a,'') like
    // :f0… or COALESCE(b,'') like :f0…) " with f0 bound to "ab%". COALESCE lets a NULL column take
    // part as empty text.
    const QString p = nextParam();
    QStringList tests;
    if (match == TextMatch::Equal) {
        for (const QString &c : columns)
            tests.append(SqlDialect::textEquals(c, p, v, &m_params));
    } else {
        for (const QString &c : columns)
            tests.append(QStringLiteral("COALESCE(%1,'') like :%2%3").arg(c, p, SqlDialect::likeEscapeClause()));
        const QString escaped = SqlDialect::escapeLike(v);
        m_params.insert(p, match == TextMatch::Anywhere ? QLatin1Char('%') + escaped + QLatin1Char('%')
                                                        : escaped + QLatin1Char('%'));
    }
    m_sql += QStringLiteral("and (%1) ").arg(tests.join(QStringLiteral(" or ")));
}

void FilterBuilder::addDateRange(const QString &column, const DateRange &range)
{
    if (range.fromChecked && range.from.isValid()) {
        const QString p = nextParam();
        m_sql += QStringLiteral("and %1 >= :%2 ").arg(column, p);
        // The lower bound is inclusive and is bound as yyyy-MM-dd text, like the exclusive
        // next-day upper bound below.
        m_params.insert(p, range.from.toString(QStringLiteral("yyyy-MM-dd")));
    }
    if (range.toChecked && range.to.isValid()) {
        // before the next day: rows stored with a time of day stay in
        const QString p = nextParam();
        m_sql += QStringLiteral("and %1 < :%2 ").arg(column, p);
        m_params.insert(p, range.to.addDays(1).toString(QStringLiteral("yyyy-MM-dd")));
    }
}

void FilterBuilder::addSalespersonScope(const QString &column)
{
    if (!column.isEmpty())
        m_sql += SalespersonScope::whereFragment(column, &m_params);
}

BoundStatement FilterBuilder::statement(const QString &orderBy) const
{
    BoundStatement st{m_sql, m_params};
    // A blank orderBy adds no ordering; statement() leaves the builder unchanged, so it can be
    // called more than once.
    if (!orderBy.trimmed().isEmpty())
        st.sql += QStringLiteral("order by ") + orderBy;
    return st;
}

QString fillFieldTemplate(const QString &text, const std::function<QString(const QString &field)> &value)
{
    // Only identifier-shaped names count as placeholders, so text such as "{1}" stays as written.
    // The pattern is compiled once.
    static const QRegularExpression placeholder(QStringLiteral("\\{([A-Za-z_][A-Za-z0-9_]*)\\}"));
    QString out;
    qsizetype last = 0;
    auto it = placeholder.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        // With a null callback every placeholder is removed rather than kept.
        out += value ? value(m.captured(1)) : QString();
        last = m.capturedEnd();
    }
    out += text.mid(last);
    return out;
}

// The test trims and ignores case, so " C.F_name" counts as a customer column.
bool isCustomerColumn(const QString &column) { return column.trimmed().startsWith(QLatin1String("c."), Qt::CaseInsensitive); }

// Both conditions are needed: a nonzero scope flag and a column on the joined customer.
bool scopeLimitsCustomers(const QString &scopeColumn) { return appState().EmpScopeFlag != 0 && isCustomerColumn(scopeColumn); }
