/*
 * Holds the four navigation tool rows the list windows share, and the ListCore helpers that pick
 * the statement, the layout to save and the fields shown blank when empty from the core's values.
 */
#include "ListCore.h"

namespace {
constexpr ToolRow kNavigation[] = {
    {CmdFirst, "tbFirst", "首项", "go-first", Qt::Key_Home, "Home", 0, KeyScope::OutsideTextBoxes},
    {CmdPrior, "tbPrior", "前项", "go-previous", Qt::Key_PageUp, "PgUp", 0, KeyScope::OutsideTextBoxes},
    {CmdNext, "tbNext", "后项", "go-next", Qt::Key_PageDown, "PgDn", 0, KeyScope::OutsideTextBoxes},
    {CmdLast, "tbLast", "末项", "go-last", Qt::Key_End, "End", 0, KeyScope::OutsideTextBoxes},
};
} // namespace

namespace ListTools {
std::span<const ToolRow> navigation() { return kNavigation; }
} // namespace ListTools

QString ListCore::baseSql(bool customerCondition) const
{
    // Example: with a customer condition but an empty customerFirstSql, the plain sql is still
    // returned.
    return customerCondition && !customerFirstSql.isEmpty() ? customerFirstSql : sql;
}

// An empty saveLayout means the list saves to the layout it loaded.
QString ListCore::layoutToSave() const { return QString::fromLatin1(*saveLayout ? saveLayout : layout); }

QStringList ListCore::emptyDates() const
{
    QStringList out;
    for (const char *f : emptyDateFields)
        if (!out.contains(QString::fromLatin1(f), Qt::CaseInsensitive))
            out.append(QString::fromLatin1(f));
    // the date the list is filtered on is a record date that may be empty
    const QString dateField = QString::fromLatin1(dateColumn).section(QLatin1Char('.'), -1);
    if (!dateField.isEmpty() && !out.contains(dateField, Qt::CaseInsensitive))
        out.append(dateField);
    return out;
}
