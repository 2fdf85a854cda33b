#pragma once

// What a print showed: the preview a window opened, caught by the test's
// script, and the texts of its pages.

#include "TestSupport.h"
#include "report/PreparedReport.h"
#include "report/widgets/ReportPreview.h"

#include <QStringList>

namespace TestSupport {
// The texts of the prepared pages, in order.
inline QStringList printedTexts(const Rpt::PreparedReport &r)
{
    QStringList out;
    for (int n = 0; n < r.pageCount(); ++n)
        for (const Rpt::Item &it : r.pages.at(n).items)
            if (it.kind == Rpt::Item::Text)
                out.append(r.itemText(it, n));
    return out;
}

// The next preview is closed at once and its report kept in *shown.
inline void capturePreview(Script &s, Rpt::PreparedReport *shown)
{
    s.onModal([shown](QDialog *d) {
        if (auto *p = qobject_cast<Rpt::ReportPreview *>(d))
            *shown = p->report();
        return int(QDialog::Rejected);
    });
}
} // namespace TestSupport
