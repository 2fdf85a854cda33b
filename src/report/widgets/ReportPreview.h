#pragma once

#include "report/PreparedReport.h"

#include <QAbstractScrollArea>
#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QToolBar;

namespace Rpt {

// The pages of a prepared report one below the other, painted as they come
// into view (a page takes a few milliseconds: nothing is held as pictures).
class PagesView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit PagesView(QWidget *parent = nullptr);
    void setReport(const PreparedReport *report);
    // pixels per millimetre on the screen
    void setScale(double pixelsPerMm);
    double scale() const { return m_scale; }
    // the scale at which a page fills the width or the whole view
    double fitWidthScale() const;
    double fitPageScale() const;
    void showPage(int page);
    int currentPage() const;
    void setHighlight(int page, const QRectF &mmRect);
    // Keeps fitting the pages to the view as it changes size.
    enum class Fit { None, Width, Page };
    void setFit(Fit fit);

signals:
    void currentPageChanged(int page);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void relayout();
    QRect pageRect(int page) const; // in content pixels

    const PreparedReport *m_report = nullptr;
    double m_scale = 96 / 25.4;
    QVector<int> m_tops;
    int m_width = 0, m_height = 0;
    int m_highlightPage = -1;
    QRectF m_highlight;
    int m_lastPage = -1;
    Fit m_fit = Fit::None;
};

// Page settings the operator changes in 页面设置.
struct PageSettings
{
    QString paper = QStringLiteral("A4");
    double width = 210, height = 297;
    bool landscape = false;
    double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;
};

struct Page;
// A page's settings, and the settings put on a page.
PageSettings settingsOf(const Page &page);
void applySettings(const PageSettings &settings, Page *page);

// The preview of a report: print, page setup, export, save and open a
// prepared report, zoom, pages, find and an outline of the pages.
class ReportPreview : public QDialog
{
    Q_OBJECT
public:
    explicit ReportPreview(PreparedReport report, QWidget *parent = nullptr);

    const PreparedReport &report() const { return m_report; }
    void setReport(PreparedReport report);
    // Page setup lays the report out again: the callback gets the new
    // settings and gives the new pages. Without it the command is hidden.
    using Reprepare = std::function<PreparedReport(const PageSettings &)>;
    void setReprepare(Reprepare reprepare, const PageSettings &current);

    PagesView *pagesView() const { return m_view; }
    int currentPage() const { return m_view->currentPage(); }

    // Looks for text from the hit after the current one (or before it);
    // false when there is none. The hit is shown and highlighted.
    bool find(const QString &text, bool backwards = false);

public slots:
    void printReport();
    void pageSetup();
    void exportReport();
    void saveReport();
    void openReport();
    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();

private:
    QAction *addCommand(const QString &name, const QString &text, const QString &icon, const QKeySequence &key,
                        void (ReportPreview::*slot)());
    void applyZoom();
    void updatePageControls(int page);
    void fillOutline();

    PreparedReport m_report;
    Reprepare m_reprepare;
    PageSettings m_settings;
    PagesView *m_view = nullptr;
    QToolBar *m_toolBar = nullptr;
    QSpinBox *m_pageBox = nullptr;
    QLabel *m_pageCount = nullptr;
    QComboBox *m_zoom = nullptr;
    QLineEdit *m_findText = nullptr;
    QLabel *m_status = nullptr;
    QListWidget *m_outline = nullptr;
    QAction *m_pageSetup = nullptr;
    int m_hitPage = -1, m_hitItem = -1;
};

} // namespace Rpt
