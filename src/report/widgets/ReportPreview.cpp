/*
 * Shows a prepared report in a dialog. PagesView stacks the pages vertically in a scroll area and
 * paints only those in view. ReportPreview wraps it with a tool bar, a page outline and a status
 * line. ReportPreview owns the PreparedReport and gives the view a pointer to it, so every
 * replacement goes through setReport, which also resets the page box, outline, zoom, find position
 * and warnings. Each scroll repaints the view, the paint pass reports a changed current page to
 * the page box and outline, and those controls call showPage in turn; page setup rebuilds the
 * report through the callback given to setReprepare.
 */
#include "ReportPreview.h"

#include "ReportPrint.h"
#include "platform/Messages.h"
#include "platform/Modal.h"
#include "platform/OkCancelButtons.h"
#include "platform/ToolIcons.h"
#include "report/ReportExport.h"
#include "report/ReportModel.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QStandardPaths>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace Rpt {

namespace {
constexpr int kGap = 12; // pixels around and between pages

// Trims the name and replaces each character Windows forbids in file names, and each control
// character below 0x20, with an underscore; e.g. " Q1/Q2: sales " becomes "Q1_Q2_ sales". A name
// left empty falls back to a fixed default.
QString safeFileName(const QString &name)
{
    QString n = name.trimmed();
    for (QChar &c : n)
        if (QStringLiteral("\\/:*?\"<>|").contains(c) || c.unicode() < 0x20)
            c = QLatin1Char('_');
    return n.isEmpty() ? QStringLiteral("报表") : n;
}

// Folder offered by the save, export and open dialogs: the platform's documents location, or the
// home folder when Qt reports none.
QString documentsDir()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return dir.isEmpty() ? QDir::homePath() : dir;
}
} // namespace

// Copies only the paper name, size, orientation and four margins. settingsOf and applySettings
// move the same eight fields in opposite directions, so a field added to PageSettings needs a line
// in both.
PageSettings settingsOf(const Page &p)
{
    PageSettings s;
    s.paper = p.paper;
    s.width = p.width;
    s.height = p.height;
    s.landscape = p.landscape;
    s.marginLeft = p.marginLeft;
    s.marginTop = p.marginTop;
    s.marginRight = p.marginRight;
    s.marginBottom = p.marginBottom;
    return s;
}

// Writes those eight fields onto the page and leaves every other member of Page as it was; the
// page pointer is dereferenced, so it must not be null.
void applySettings(const PageSettings &s, Page *p)
{
    p->paper = s.paper;
    p->width = s.width;
    p->height = s.height;
    p->landscape = s.landscape;
    p->marginLeft = s.marginLeft;
    p->marginTop = s.marginTop;
    p->marginRight = s.marginRight;
    p->marginBottom = s.marginBottom;
}

// ------------------------------------------------------------------ pages

PagesView::PagesView(QWidget *parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("PagesView"));
    // The dark viewport is what shows in the kGap strips around and between the white pages.
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    verticalScrollBar()->setSingleStep(40);
}

// The view keeps only the pointer, so the report must outlive it or be replaced by another
// setReport call. The highlight is cleared because its page index belongs to the old report.
void PagesView::setReport(const PreparedReport *report)
{
    m_report = report;
    m_highlightPage = -1;
    relayout();
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

// Remembers the page in view before the layout changes, clamps the scale to 0.2–40 pixels per
// millimetre, lays out again and scrolls back to that page's top; otherwise zooming would keep the
// old pixel offset and land on a different page.
void PagesView::setScale(double pixelsPerMm)
{
    const int page = currentPage();
    m_scale = qBound(0.2, pixelsPerMm, 40.0);
    relayout();
    showPage(page);
}

// Scale at which the widest page plus a kGap on each side fills the viewport; widest starts at 1
// mm, so an empty report still gives a finite value. Example: an 800-pixel viewport and 210 mm
// pages give (800 − 24) / 210 ≈ 3.70.
double PagesView::fitWidthScale() const
{
    double widest = 1;
    if (m_report)
        for (const PreparedPage &p : m_report->pages)
            widest = qMax(widest, p.width);
    return (viewport()->width() - 2 * kGap) / widest;
}

// Fits the page under the current position in both directions and takes the smaller scale. The
// qMax turns the -1 that currentPage gives before any layout into the first page.
double PagesView::fitPageScale() const
{
    if (!m_report || m_report->pages.isEmpty())
        return fitWidthScale();
    const PreparedPage &p = m_report->pages.at(qMax(0, currentPage()));
    return qMin((viewport()->width() - 2 * kGap) / p.width, (viewport()->height() - 2 * kGap) / p.height);
}

// Recomputes each page's top and the content size in pixels at the current scale, then sizes both
// scroll bars. Example: two A4 pages at 2 px/mm are 594 px high, giving tops 12 and 618, a height
// of 1224 and a width of 420 + 24 = 444.
void PagesView::relayout()
{
    m_tops.clear();
    int y = kGap;
    m_width = 0;
    if (m_report)
        for (const PreparedPage &p : m_report->pages) {
            m_tops.append(y);
            y += qRound(p.height * m_scale) + kGap;
            m_width = qMax(m_width, qRound(p.width * m_scale) + 2 * kGap);
        }
    m_height = y;
    verticalScrollBar()->setRange(0, qMax(0, m_height - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    horizontalScrollBar()->setRange(0, qMax(0, m_width - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
}

// Centres the page in the wider of the content and the viewport, never nearer than kGap to the
// left edge; e.g. a 420-pixel page in a 1000-pixel viewport starts at x = 290. A report must be
// set and the index valid.
QRect PagesView::pageRect(int page) const
{
    const PreparedPage &p = m_report->pages.at(page);
    const int w = qRound(p.width * m_scale), h = qRound(p.height * m_scale);
    const int x = qMax(kGap, (qMax(m_width, viewport()->width()) - w) / 2);
    return QRect(x, m_tops.at(page), w, h);
}

// Out-of-range pages, including -1 and any page of an empty report, are ignored. The scroll bar
// clamps the value to its range, so a short last page may not reach the top.
void PagesView::showPage(int page)
{
    if (!m_report || page < 0 || page >= m_tops.size())
        return;
    verticalScrollBar()->setValue(m_tops.at(page) - kGap);
    viewport()->update();
}

// Returns the last page whose top is at or above a point one third down the view; upper_bound
// finds the first top below that point. Example: tops 12 and 618 with a 300-pixel viewport: scroll
// 500 puts the point at 600, giving page 0; scroll 560 puts it at 660, giving page 1.
int PagesView::currentPage() const
{
    if (m_tops.isEmpty())
        return -1;
    // the page that holds the middle of the view's upper third
    const int y = verticalScrollBar()->value() + viewport()->height() / 3;
    const auto it = std::upper_bound(m_tops.cbegin(), m_tops.cend(), y);
    return qMax(0, int(it - m_tops.cbegin()) - 1);
}

// The rectangle is in millimetres on the page, and paintEvent scales it, so the highlight follows
// zoom changes until the next highlight or setReport.
void PagesView::setHighlight(int page, const QRectF &mmRect)
{
    m_highlightPage = page;
    m_highlight = mmRect;
    viewport()->update();
}

// Pages are stored in ascending order, so pages above the view are skipped and the loop stops at
// the first page below it. Each visible page gets a translucent shadow offset by 3 pixels, a white
// face, then the report's painting, with the painter moved to the page corner and clipped to the
// page.
void PagesView::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    if (!m_report)
        return;
    // Subtracting both scroll positions turns content coordinates into viewport coordinates.
    const QPoint offset(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    const QRect visible = viewport()->rect();
    for (int n = 0; n < m_tops.size(); ++n) {
        const QRect r = pageRect(n).translated(offset);
        if (r.bottom() < visible.top())
            continue;
        if (r.top() > visible.bottom())
            break;
        p.fillRect(r.translated(3, 3), QColor(0, 0, 0, 60));
        p.fillRect(r, Qt::white);
        p.save();
        p.translate(r.topLeft());
        p.setClipRect(QRect(QPoint(0, 0), r.size()));
        // paintPage draws at m_scale pixels per millimetre, which is why the highlight below is
        // scaled by the same factor.
        m_report->paintPage(p, n, m_scale);
        if (n == m_highlightPage)
            p.fillRect(QRectF(m_highlight.x() * m_scale, m_highlight.y() * m_scale, m_highlight.width() * m_scale,
                              m_highlight.height() * m_scale),
                       QColor(255, 200, 0, 110));
        p.restore();
    }
    // Checked at the end of each paint, which follows every scroll, so currentPageChanged is
    // emitted only when the page under the view changes.
    const int page = currentPage();
    if (page != m_lastPage) {
        m_lastPage = page;
        emit currentPageChanged(page);
    }
}

// Fit::None records the mode and keeps the current scale. Width and Page apply a scale now, and
// resizeEvent repeats that while the mode stays set.
void PagesView::setFit(Fit fit)
{
    m_fit = fit;
    if (fit == Fit::Width)
        setScale(fitWidthScale());
    else if (fit == Fit::Page)
        setScale(fitPageScale());
}

// A resize changes the viewport, so a fitted view rescales and any other view recomputes its
// scroll ranges and centring.
void PagesView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    if (m_fit != Fit::None)
        setFit(m_fit);
    else
        relayout();
}

// Repaints the whole viewport instead of shifting pixels, because paintEvent places the pages from
// the scroll bar values.
void PagesView::scrollContentsBy(int, int) { viewport()->update(); }

// ------------------------------------------------------------------ preview

ReportPreview::ReportPreview(PreparedReport report, QWidget *parent) : QDialog(parent), m_report(std::move(report))
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(1000, 760);

    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    m_toolBar->setIconSize(QSize(20, 20));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    // addCommand creates each action, its button and its shortcut, and the order of these calls is
    // the order of the buttons.
    addCommand(QStringLiteral("actPrint"), QStringLiteral("打印"), QStringLiteral("document-print"),
               QKeySequence(Qt::CTRL | Qt::Key_P), &ReportPreview::printReport);
    m_pageSetup = addCommand(QStringLiteral("actPageSetup"), QStringLiteral("页面设置"), QStringLiteral("document-page-setup"),
                             {}, &ReportPreview::pageSetup);
    // Stays hidden until setReprepare supplies a callback that can lay the report out again.
    m_pageSetup->setVisible(false);
    addCommand(QStringLiteral("actExport"), QStringLiteral("导出"), QStringLiteral("x-office-spreadsheet"),
               QKeySequence(Qt::CTRL | Qt::Key_E), &ReportPreview::exportReport);
    addCommand(QStringLiteral("actSave"), QStringLiteral("保存"), QStringLiteral("document-save"),
               QKeySequence(Qt::CTRL | Qt::Key_S), &ReportPreview::saveReport);
    addCommand(QStringLiteral("actOpen"), QStringLiteral("打开"), QStringLiteral("document-open"),
               QKeySequence(Qt::CTRL | Qt::Key_O), &ReportPreview::openReport);
    m_toolBar->addSeparator();
    addCommand(QStringLiteral("actFirst"), QStringLiteral("首页"), QStringLiteral("go-first"),
               QKeySequence(Qt::CTRL | Qt::Key_Home), &ReportPreview::firstPage);
    addCommand(QStringLiteral("actPrior"), QStringLiteral("上页"), QStringLiteral("go-previous"), QKeySequence(Qt::Key_PageUp),
               &ReportPreview::previousPage);
    m_pageBox = new QSpinBox(this);
    m_pageBox->setObjectName(QStringLiteral("edtPage"));
    m_pageBox->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_pageBox->setAlignment(Qt::AlignRight);
    m_pageBox->setMinimumWidth(56);
    m_toolBar->addWidget(m_pageBox);
    m_pageCount = new QLabel(this);
    m_pageCount->setObjectName(QStringLiteral("lblPageCount"));
    m_toolBar->addWidget(m_pageCount);
    addCommand(QStringLiteral("actNext"), QStringLiteral("下页"), QStringLiteral("go-next"), QKeySequence(Qt::Key_PageDown),
               &ReportPreview::nextPage);
    addCommand(QStringLiteral("actLast"), QStringLiteral("末页"), QStringLiteral("go-last"), QKeySequence(Qt::CTRL | Qt::Key_End),
               &ReportPreview::lastPage);
    // the page buttons show their pictures only: the tool bar must hold the find box
    for (const char *name : {"actFirst", "actPrior", "actNext", "actLast"})
        if (auto *button = qobject_cast<QToolButton *>(m_toolBar->widgetForAction(findChild<QAction *>(QLatin1String(name)))))
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_toolBar->addSeparator();
    // The first two entries are the fit modes and the rest are percentages; applyZoom relies on
    // both those positions and the percent text.
    m_zoom = new QComboBox(this);
    m_zoom->setObjectName(QStringLiteral("cbbZoom"));
    m_zoom->addItems({QStringLiteral("页宽"), QStringLiteral("整页"), QStringLiteral("50%"), QStringLiteral("75%"),
                      QStringLiteral("100%"), QStringLiteral("150%"), QStringLiteral("200%")});
    m_zoom->setToolTip(QStringLiteral("缩放"));
    m_toolBar->addWidget(m_zoom);
    m_toolBar->addSeparator();
    m_findText = new QLineEdit(this);
    m_findText->setObjectName(QStringLiteral("edtFind"));
    m_findText->setPlaceholderText(QStringLiteral("查找"));
    m_findText->setClearButtonEnabled(true);
    m_findText->setMinimumWidth(120);
    m_findText->setMaximumWidth(180);
    m_toolBar->addWidget(m_findText);
    // Both find actions are added to the dialog as well as the tool bar, so their shortcuts are
    // registered on the dialog itself.
    auto *findNext = new QAction(ToolIcons::named(QStringLiteral("edit-find")), QStringLiteral("查找"), this);
    findNext->setToolTip(QStringLiteral("查找下一个（F3）"));
    findNext->setObjectName(QStringLiteral("actFindNext"));
    findNext->setShortcut(QKeySequence(Qt::Key_F3));
    auto *findPrior = new QAction(QStringLiteral("上一个"), this);
    findPrior->setToolTip(QStringLiteral("查找上一个（Shift+F3）"));
    findPrior->setObjectName(QStringLiteral("actFindPrior"));
    findPrior->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3));
    m_toolBar->addAction(findNext);
    m_toolBar->addAction(findPrior);
    addAction(findNext);
    addAction(findPrior);
    connect(findNext, &QAction::triggered, this, [this] { find(m_findText->text()); });
    connect(findPrior, &QAction::triggered, this, [this] { find(m_findText->text(), true); });
    // Enter in the find box does the same as F3, searching forward from the last hit.
    connect(m_findText, &QLineEdit::returnPressed, findNext, &QAction::trigger);
    // A hidden action bound to the platform's standard Find key moves focus to the find box and
    // selects its text.
    auto *focusFind = new QAction(this);
    focusFind->setShortcut(QKeySequence::Find);
    addAction(focusFind);
    connect(focusFind, &QAction::triggered, m_findText, [this] { m_findText->setFocus(), m_findText->selectAll(); });
    m_toolBar->addSeparator();
    addCommand(QStringLiteral("actClose"), QStringLiteral("关闭"), QStringLiteral("window-close"), {}, &ReportPreview::reject);

    m_outline = new QListWidget(this);
    m_outline->setObjectName(QStringLiteral("lstOutline"));
    m_view = new PagesView(this);
    auto *split = new QSplitter(this);
    split->setObjectName(QStringLiteral("splOutline"));
    split->addWidget(m_outline);
    split->addWidget(m_view);
    split->setStretchFactor(1, 1);
    // The outline starts narrow, and the stretch factor gives all later extra width to the pages.
    split->setSizes({90, 910});
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 4);
    lay->setSpacing(2);
    lay->addWidget(m_toolBar);
    lay->addWidget(split, 1);
    auto *statusRow = new QHBoxLayout;
    statusRow->setContentsMargins(8, 0, 8, 0);
    statusRow->addWidget(m_status, 1);
    lay->addLayout(statusRow);

    connect(m_view, &PagesView::currentPageChanged, this, &ReportPreview::updatePageControls);
    // The box is 1-based and showPage is 0-based; showPage ignores an out-of-range number.
    connect(m_pageBox, &QSpinBox::editingFinished, this, [this] { m_view->showPage(m_pageBox->value() - 1); });
    // Scrolls only when the row differs from the page already in view, so selecting the current
    // page does not jump to its top.
    connect(m_outline, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row != m_view->currentPage())
            m_view->showPage(row);
    });
    connect(m_zoom, &QComboBox::currentIndexChanged, this, &ReportPreview::applyZoom);
    // Moving m_report into the parameter and back lets the constructor reuse setReport's setup; it
    // must come after every widget above exists.
    setReport(std::move(m_report));
}

// Only actions with a key get a tooltip naming that key and are also added to the dialog. The
// button's object name replaces the first three characters of the action's name with "tb", e.g.
// "actPrint" becomes "tbPrint".
QAction *ReportPreview::addCommand(const QString &name, const QString &text, const QString &icon, const QKeySequence &key,
                                   void (ReportPreview::*slot)())
{
    auto *a = new QAction(ToolIcons::named(icon), text, this);
    a->setObjectName(name);
    if (!key.isEmpty()) {
        a->setShortcut(key);
        a->setToolTip(QStringLiteral("%1（%2）").arg(text, key.toString(QKeySequence::NativeText)));
        addAction(a);
    }
    connect(a, &QAction::triggered, this, slot);
    m_toolBar->addAction(a);
    if (QWidget *w = m_toolBar->widgetForAction(a))
        w->setObjectName(QStringLiteral("tb") + name.mid(3));
    return a;
}

// With no pages the page box range is 0 to 1 and updatePageControls gets -1, so the box shows 0
// and the outline has no selection. Resetting the hit makes the next find start from the first or
// last item.
void ReportPreview::setReport(PreparedReport report)
{
    m_report = std::move(report);
    setWindowTitle(QStringLiteral("预览 - %1").arg(m_report.title.isEmpty() ? QStringLiteral("报表") : m_report.title));
    m_view->setReport(&m_report);
    m_pageBox->setRange(m_report.pageCount() ? 1 : 0, qMax(1, m_report.pageCount()));
    m_pageCount->setText(QStringLiteral(" / %1 页 ").arg(m_report.pageCount()));
    m_hitPage = m_hitItem = -1;
    fillOutline();
    // Must follow the view's setReport, because the fit scales depend on the new page sizes.
    applyZoom();
    m_view->showPage(0);
    // Warnings go on one line in the status and one per line in its tooltip.
    m_status->setText(m_report.warnings.join(QStringLiteral("；")));
    m_status->setToolTip(m_report.warnings.join(QLatin1Char('\n')));
    updatePageControls(m_report.pageCount() ? 0 : -1);
}

// The settings seed the page setup dialog; an empty callback hides the command again.
void ReportPreview::setReprepare(Reprepare reprepare, const PageSettings &current)
{
    m_reprepare = std::move(reprepare);
    m_settings = current;
    m_pageSetup->setVisible(bool(m_reprepare));
}

// One row per page, so a row index equals a page index for the outline's signal and
// updatePageControls.
void ReportPreview::fillOutline()
{
    m_outline->clear();
    for (int n = 0; n < m_report.pageCount(); ++n)
        m_outline->addItem(QStringLiteral("第 %1 页").arg(n + 1));
}

// Other entries turn a percentage into pixels per millimetre with the screen's logical DPI; e.g.
// 150% at 96 DPI gives 1.5 × 96 / 25.4 ≈ 5.67. Fit::None is set first, so later resizes keep the
// fixed scale.
void ReportPreview::applyZoom()
{
    const QString z = m_zoom->currentText();
    if (m_zoom->currentIndex() == 0) {
        m_view->setFit(PagesView::Fit::Width);
    } else if (m_zoom->currentIndex() == 1) {
        m_view->setFit(PagesView::Fit::Page);
    } else {
        m_view->setFit(PagesView::Fit::None);
        m_view->setScale(QString(z).remove(QLatin1Char('%')).toDouble() / 100 * logicalDpiX() / 25.4);
    }
}

// The blockers stop the new value and row from calling showPage, which would pull the view to the
// page's top while the user scrolls.
void ReportPreview::updatePageControls(int page)
{
    const QSignalBlocker b1(m_pageBox), b2(m_outline);
    m_pageBox->setValue(page + 1);
    m_outline->setCurrentRow(page);
}

void ReportPreview::firstPage() { m_view->showPage(0); }
// With no pages currentPage is -1, and these calls reach showPage with 0 or -1, which it ignores.
void ReportPreview::previousPage() { m_view->showPage(qMax(0, m_view->currentPage() - 1)); }
void ReportPreview::nextPage() { m_view->showPage(qMin(m_report.pageCount() - 1, m_view->currentPage() + 1)); }
void ReportPreview::lastPage() { m_view->showPage(m_report.pageCount() - 1); }

// Lists every text item as a (page, item) pair in page order, finds the last hit in that list and
// tests the others in turn, wrapping round. One call visits each item once and ends on the last
// hit itself. Matching is case-insensitive on itemText for that item and page.
bool ReportPreview::find(const QString &text, bool backwards)
{
    if (text.isEmpty())
        return false;
    // every text item in page order; the search goes round from the last hit
    QVector<QPair<int, int>> all;
    for (int n = 0; n < m_report.pageCount(); ++n)
        for (int i = 0; i < m_report.pages.at(n).items.size(); ++i)
            if (m_report.pages.at(n).items.at(i).kind == Item::Text)
                all.append({n, i});
    int start = -1;
    for (int k = 0; k < all.size(); ++k)
        if (all.at(k).first == m_hitPage && all.at(k).second == m_hitItem)
            start = k;
    // With no previous hit, a forward search starts at -1, so its first step tests item 0. A
    // backward search starts at the list size, so its first step tests the last item.
    if (start < 0 && !backwards)
        start = -1;
    else if (start < 0)
        start = int(all.size());
    for (int step = 1; step <= all.size(); ++step) {
        // The double modulo keeps negative indexes in range; e.g. start 3 stepping back 4 in a
        // list of 5 gives -1 % 5 = -1, then (−1 + 5) % 5 = 4.
        const int k = ((backwards ? start - step : start + step) % int(all.size()) + int(all.size())) % int(all.size());
        const auto [page, item] = all.at(k);
        const Item &it = m_report.pages.at(page).items.at(item);
        if (m_report.itemText(it, page).contains(text, Qt::CaseInsensitive)) {
            m_hitPage = page;
            m_hitItem = item;
            m_view->showPage(page);
            m_view->setHighlight(page, it.rect);
            m_status->setText(QStringLiteral("第 %1 页找到“%2”").arg(page + 1).arg(text));
            return true;
        }
    }
    m_status->setText(QStringLiteral("没有找到“%1”").arg(text));
    return false;
}

// An empty report does nothing, and a missing printer gives a warning before any dialog opens.
// From and to are 1-based and stay 0 when all pages are chosen.
void ReportPreview::printReport()
{
    if (m_report.pageCount() == 0)
        return;
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        ShowMess(QStringLiteral("没有可用的打印机。请先安装打印机，或者导出为 PDF 文件后再打印。"), MessWarning);
        return;
    }
    QPrinter printer(QPrinter::HighResolution); // the system's default printer
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("打印"));
    dialog.setMinMax(1, m_report.pageCount());
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (execModal(&dialog) != QDialog::Accepted)
        return;
    int from = 0, to = 0;
    if (printer.printRange() == QPrinter::PageRange) {
        from = printer.fromPage();
        to = printer.toPage();
    } else if (printer.printRange() == QPrinter::CurrentPage) {
        // Converts the view's 0-based index to the 1-based numbering print takes.
        from = to = m_view->currentPage() + 1;
    }
    const int copies = printer.copyCount();
    printer.setCopyCount(1); // the pages are sent as many times as asked
    if (!print(m_report, &printer, from, to, copies))
        ShowMess(QStringLiteral("打印失败，请检查打印机。"), MessError);
}

// Edits a copy of the stored settings. Only an accepted dialog whose margins pass the check
// replaces them and the report, so cancelling or a refused check leaves both unchanged.
void ReportPreview::pageSetup()
{
    if (!m_reprepare)
        return;
    QDialog d(this);
    d.setObjectName(QStringLiteral("PageSetup"));
    d.setWindowTitle(QStringLiteral("页面设置"));
    auto *paper = new QComboBox(&d);
    paper->setObjectName(QStringLiteral("cbbPaper"));
    const QStringList papers = {QStringLiteral("A4"), QStringLiteral("A5"), QStringLiteral("A3"), QStringLiteral("B5"),
                                QStringLiteral("letter")};
    paper->addItems(papers);
    paper->addItem(QStringLiteral("自定义"));
    // Every box allows 0 to 2000 mm with one decimal, so only the margin check below stops margins
    // that leave no printable area.
    const auto mmBox = [&](const char *name, double v) {
        auto *b = new QDoubleSpinBox(&d);
        b->setObjectName(QLatin1String(name));
        b->setRange(0, 2000);
        b->setDecimals(1);
        b->setSuffix(QStringLiteral(" 毫米"));
        b->setValue(v);
        return b;
    };
    auto *width = mmBox("edtWidth", m_settings.width);
    auto *height = mmBox("edtHeight", m_settings.height);
    auto *portrait = new QRadioButton(QStringLiteral("纵向(&P)"), &d);
    auto *landscape = new QRadioButton(QStringLiteral("横向(&L)"), &d);
    portrait->setObjectName(QStringLiteral("rbPortrait"));
    landscape->setObjectName(QStringLiteral("rbLandscape"));
    (m_settings.landscape ? landscape : portrait)->setChecked(true);
    auto *left = mmBox("edtLeft", m_settings.marginLeft), *top = mmBox("edtTop", m_settings.marginTop);
    auto *right = mmBox("edtRight", m_settings.marginRight), *bottom = mmBox("edtBottom", m_settings.marginBottom);
    // A paper name not in the list selects the custom entry, which sits just past the named papers
    // at index papers.size().
    const int index = papers.indexOf(m_settings.paper);
    paper->setCurrentIndex(index < 0 ? papers.size() : index);
    // Width and height are editable only for custom paper. A named paper fills them from paperSize
    // and leaves them as they were if that lookup fails; the call right after the connect sets the
    // boxes' starting state.
    const auto paperChanged = [&] {
        const bool custom = paper->currentIndex() >= papers.size();
        width->setEnabled(custom);
        height->setEnabled(custom);
        double w = 0, h = 0;
        if (!custom && paperSize(paper->currentText(), &w, &h)) {
            width->setValue(w);
            height->setValue(h);
        }
    };
    connect(paper, &QComboBox::currentIndexChanged, &d, paperChanged);
    paperChanged();
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("纸张："), paper);
    form->addRow(QStringLiteral("宽度："), width);
    form->addRow(QStringLiteral("高度："), height);
    auto *orientation = new QHBoxLayout;
    orientation->addWidget(portrait);
    orientation->addWidget(landscape);
    form->addRow(QStringLiteral("方向："), orientation);
    form->addRow(QStringLiteral("左边距："), left);
    form->addRow(QStringLiteral("上边距："), top);
    form->addRow(QStringLiteral("右边距："), right);
    form->addRow(QStringLiteral("下边距："), bottom);
    auto *lay = new QVBoxLayout(&d);
    lay->addLayout(form);
    const OkCancelButtons buttons = addOkCancelButtons(&d);
    lay->addLayout(buttons.row);
    if (execModal(&d) != QDialog::Accepted)
        return;
    PageSettings s;
    // Custom paper is stored under a fixed name rather than the combo box's display text.
    s.paper = paper->currentIndex() >= papers.size() ? QStringLiteral("custom") : paper->currentText();
    s.width = width->value();
    s.height = height->value();
    s.landscape = landscape->isChecked();
    s.marginLeft = left->value();
    s.marginTop = top->value();
    s.marginRight = right->value();
    s.marginBottom = bottom->value();
    // Width and height are portrait sizes, so landscape swaps them before the margins are taken
    // off. Example: A4 landscape with 10 mm margins leaves 297 − 20 = 277 across and 210 − 20 =
    // 190 down; under 10 mm either way is refused.
    const double across = (s.landscape ? s.height : s.width) - s.marginLeft - s.marginRight;
    const double down = (s.landscape ? s.width : s.height) - s.marginTop - s.marginBottom;
    if (across < 10 || down < 10) {
        ShowMess(QStringLiteral("页边距太大，纸上没有可以打印的地方了。"), MessWarning);
        return;
    }
    m_settings = s;
    setReport(m_reprepare(s));
}

// Suggests the title as a PDF name in the documents folder. A path whose format formatOfFile
// cannot tell gets ".pdf" added and is written as PDF.
void ReportPreview::exportReport()
{
    const QString suggested = QDir(documentsDir()).filePath(safeFileName(m_report.title) + QStringLiteral(".pdf"));
    QString path = Modal::getSaveFileName(this, QStringLiteral("导出"), suggested, exportFilters());
    if (path.isEmpty())
        return;
    ExportFormat format;
    if (!formatOfFile(path, &format)) {
        path += QStringLiteral(".pdf");
        format = ExportFormat::Pdf;
    }
    QString error;
    if (!Rpt::exportReport(m_report, format, path, &error))
        ShowMess(QStringLiteral("导出失败：%1").arg(error), MessError);
    else
        m_status->setText(QStringLiteral("已导出到 %1").arg(QDir::toNativeSeparators(path)));
}

// Adds ".kpr" only when the chosen name has no suffix. QSaveFile writes to a temporary file and
// commit replaces the target only when every step succeeded, so a failed save leaves an existing
// file as it was.
void ReportPreview::saveReport()
{
    const QString suggested = QDir(documentsDir()).filePath(safeFileName(m_report.title) + QStringLiteral(".kpr"));
    QString path = Modal::getSaveFileName(this, QStringLiteral("保存报表"), suggested, QStringLiteral("已准备的报表 (*.kpr)"));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".kpr");
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || !m_report.write(&f) || !f.commit()) {
        ShowMess(QStringLiteral("报表没有保存：%1").arg(f.errorString()), MessError);
        return;
    }
    m_status->setText(QStringLiteral("已保存到 %1").arg(QDir::toNativeSeparators(path)));
}

// Reads into a fresh report, so a file that fails to open or read leaves the shown report
// unchanged.
void ReportPreview::openReport()
{
    const QString path =
        Modal::getOpenFileName(this, QStringLiteral("打开报表"), documentsDir(), QStringLiteral("已准备的报表 (*.kpr)"));
    if (path.isEmpty())
        return;
    QFile f(path);
    PreparedReport r;
    if (!f.open(QIODevice::ReadOnly) || !r.read(&f)) {
        ShowMess(QStringLiteral("不是本程序保存的报表文件：%1").arg(QFileInfo(path).fileName()), MessWarning);
        return;
    }
    setReport(std::move(r));
}

} // namespace Rpt
