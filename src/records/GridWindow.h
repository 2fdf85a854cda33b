#pragma once

#include "ListCore.h"
#include "platform/CommandBar.h"

#include <QDialog>
#include <QKeySequence>
#include <QString>
#include <QVector>

#include <functional>
#include <span>

class DataGrid;
class DataSet;
class DatePicker;
class QAction;
class QIcon;
class QLabel;
class QMenu;
class QStatusBar;
class QVBoxLayout;
struct DataGridColumn;
struct RecordColumn;

// What the record list windows and the statistics windows share: the list
// query QryTable in the grid DBGridEh1, a toolbar of declared rows whose
// navigation, print, design and export commands act on it, the grid's layout
// menu, title-click sorting, a status bar with the row count, and Enter that
// moves on from a field.
class GridWindow : public QDialog
{
    Q_OBJECT
public:
    ~GridWindow() override;

    DataSet *QryTable() const { return m_table; }
    DataGrid *grid() const { return m_grid; }
    // Status panels 1 to 4.
    QLabel *statusPanel(int number) const;
    // A toolbar command by its object name (the tool button has the same name).
    QAction *tool(const QString &name) const;
    QMenu *gridMenu() const { return m_gridMenu; }
    // The date pair, null when the window has none.
    DatePicker *fromDate() const { return m_from; }
    DatePicker *toDate() const { return m_to; }
    // "统计日期：自 … 至 …" of the date pair; empty without one.
    QString dateRangeCaption() const;
    // Whether the first show has prepared the window.
    bool isPrepared() const { return m_prepared; }
    QString printTitle() const { return m_printTitle; }

    // The report template the list prints through ("frActivityMan.fr3");
    // without one, or without a report printer, the grid prints as it shows.
    void setReportTemplate(const QString &name) { m_reportTemplate = name; }
    QString reportTemplate() const { return m_reportTemplate; }
    // Prints (or, with `design`, designs) a window's template with its list;
    // the report subsystem gives it.
    using ReportPrinter = std::function<void(GridWindow &window, bool design)>;
    static void setReportPrinter(ReportPrinter printer);

public slots:
    void moveFirst();
    void movePrior();
    void moveNext();
    void moveLast();
    void printRequested();
    void designRequested();
    void exportList();
    // The grid menu: columns shown, sort order, save the layout.
    void chooseColumns();
    void chooseSortOrder();
    void saveGridLayout();
    void sortByTitle(int pos);

protected:
    // `placeMode`: DispFormPos mode of the first show.
    GridWindow(int placeMode, QWidget *parent);

    // --- building the window (constructors of the windows)
    // The tool bar's commands, as the window declares them; each runs through
    // runTool().
    void addTools(std::span<const ToolRow> rows);
    // Runs a command of the tool bar (a ListCommand); the base runs
    // navigation and output.
    virtual void runTool(int command);
    CommandBar *toolBar() const { return m_toolBar; }
    // Between the toolbar and the status bar.
    QVBoxLayout *body() const { return m_body; }
    // The date pair dtpFromDate / dtpToDate, children of `parent`.
    void createDatePair(QWidget *parent, bool ticked);

    enum class TitleSort {
        MemoColumnsMarkOnly, // columns with "mem" in the name only change their marker
        EveryColumn,
    };
    void setTitleSort(TitleSort sort) { m_titleSort = sort; }
    void setLayoutNames(const QString &load, const QString &save);
    void setExportTitle(const QString &title) { m_exportTitle = title; }
    void setPrintTitle(const QString &title) { m_printTitle = title; }
    void setCountPrefix(const QString &prefix) { m_countPrefix = prefix; }
    QString exportTitle() const { return m_exportTitle; }
    void loadLayout();

    // The four navigation commands enabled (after the list was opened anew).
    void resetNavigation();
    // Keeps the design command disabled while there is no report designer.
    void updateDesignTool();

    // Where the list is printed: through its report template, or the grid
    // as it shows, under the print title, with the date caption at the head.
    virtual void printList();
    // Whether a report designer is there to open.
    virtual bool canDesign() const;
    virtual void designReport();
    // The first show, once, after the window was placed.
    virtual void FormShow() {}

    void showEvent(QShowEvent *event) override;

private:
    void updateCount();
    void applySortText(const QString &sortText);

    int m_placeMode;
    bool m_prepared = false;
    DataSet *m_table;
    DataGrid *m_grid;
    CommandBar *m_toolBar;
    QVBoxLayout *m_body;
    QStatusBar *m_status;
    QVector<QLabel *> m_panels;
    QMenu *m_gridMenu;
    DatePicker *m_from = nullptr;
    DatePicker *m_to = nullptr;

    TitleSort m_titleSort = TitleSort::MemoColumnsMarkOnly;
    QString m_loadLayout;
    QString m_saveLayout;
    QString m_exportTitle;
    QString m_printTitle;
    QString m_reportTemplate;
    QString m_countPrefix = QStringLiteral("记录数：");
};
