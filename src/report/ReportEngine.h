#pragma once

#include "PreparedReport.h"
#include "ReportData.h"
#include "ReportModel.h"

#include <QStringList>
#include <QVariant>

#include <atomic>
#include <functional>

class QPainter;

namespace Rpt {

// The program's variables and user functions, by name without regard to
// case ("PageMaxRow", "MoneyMinToBig"); *known false for a name it does not have.
using Resolver = std::function<QVariant(const QString &name, const QVariantList &args, bool isFunction, bool *known)>;
// Paints a chart object's picture (the object's name, the box in the painter's units).
using ChartPainter = std::function<void(const QString &name, QPainter &painter, const QRectF &box)>;

struct PrepareOptions
{
    Resolver resolver;
    ChartPainter chart;
    QString pictureDir;                       // where relative picture names are looked for
    const std::atomic_bool *cancel = nullptr; // looked at before each row
};

// Lays the report out on pages. Never fails: what it could not do (an
// unknown name, a band taller than the page) is listed in the warnings.
PreparedReport prepare(const Report &report, const Sources &sources, const PrepareOptions &options = {});

// What the template's expressions cannot be read for, worded for the
// operator as the layout's warnings are (prepare() lists them too).
// refusedOnly: only those refused for nesting too deeply.
QStringList expressionProblems(const Report &report, bool refusedOnly = false);

// Text that prints as it stands, "[" and all (for the objects a window fills).
QString literalText(const QString &text);

} // namespace Rpt
