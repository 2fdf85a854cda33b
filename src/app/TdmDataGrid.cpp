// The data module's grid services: stored layouts in cfg_Grid, column formats
// and captions, goods-line columns, printing, export to a workbook, and the
// column, sort and value dialogs.

#include "TdmData.h"

#include "AppState.h"
#include "GridLayoutStore.h"
#include "SortOrderList.h"
#include "TDLGeditCurList.h"
#include "TDLGenterCaption.h"
#include "TFrmDispFieldXZ.h"
#include "TfrmRowArrangeGl.h"
#include "platform/BusyWork.h"
#include "platform/DataGrid.h"
#include "platform/DataGridWorkbook.h"
#include "platform/Messages.h"
#include "platform/Modal.h"
#include "platform/Shell.h"
#include "report/widgets/GridReport.h"
#include "report/widgets/ReportPreview.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QStandardPaths>

#include <utility>

namespace {
// A title as part of a file name on any system.
QString fileNamePart(const QString &title)
{
    // Each reserved character or control character becomes '_', so "A/B: 1" becomes "A_B_ 1".
    QString n = title.trimmed();
    for (QChar &c : n)
        if (QStringLiteral("\\/:*?\"<>|").contains(c) || c.unicode() < 0x20)
            c = QLatin1Char('_');
    // A blank title falls back to a fixed name; longer titles are cut to 80 characters.
    return n.isEmpty() ? QStringLiteral("导出数据") : n.left(80);
}
} // namespace

// ------------------------------------------------------------------ layouts

Outcome TdmData::LoadGridLayout(DataGrid *grid, const QString &name)
{
    // A null grid or blank name reads nothing and counts as success, so the failure flag is left
    // as it was.
    if (!grid || name.trimmed().isEmpty())
        return Outcome::done();
    const GridLayoutRead layout = GridLayoutStore(connectionName()).load(name);
    if (!layout.ok) {
        qWarning("LoadGridLayout failed: %s", qPrintable(layout.error));
        // the operator hears of it once, until a read works again
        const bool told = std::exchange(m_layoutReadFailed, true);
        return Outcome::failed(told ? QString() : Msg::OperationFailed(), layout.error);
    }
    m_layoutReadFailed = false;
    // a name without rows keeps the columns the window designed
    if (!layout.columns.isEmpty())
        grid->setColumns(layout.columns);
    return Outcome::done();
}

Outcome TdmData::SaveGridLayout(DataGrid *grid, const QString &name)
{
    if (!grid || name.trimmed().isEmpty())
        return Outcome::done();
    // the alignment stored is the one the operator sees
    QVector<DataGridColumn> columns = grid->columns();
    // The stored alignment is the effective one, so an alignment the grid chose by itself is kept
    // as it looked.
    for (int i = 0; i < columns.size(); ++i)
        columns[i].alignment = grid->effectiveAlignment(i);
    const GridLayoutWrite result = GridLayoutStore(connectionName()).save(name, columns);
    // a failing column does not stop the others; the operator hears of it once
    if (!result.ok()) {
        qWarning("SaveGridLayout failed for %d column(s), first %s: %s", result.failed, qPrintable(result.firstField),
                 qPrintable(result.error));
        // A partial failure still returns a failed outcome; the log names the count and the first
        // field.
        return Outcome::failed(Msg::OperationFailed(), result.error);
    }
    return Outcome::done();
}

// --------------------------------------------------------- formats, columns

void TdmData::ApplyColumnFormats(DataGrid *grid)
{
    if (!grid)
        return;
    const AppState &st = appState();
    // An empty format leaves the column's format untouched.
    const auto setFormat = [](DataGridColumn &c, const QString &format) {
        if (format.isEmpty())
            return; // before a login there are no formats to apply
        c.displayFormat = format;
        c.footerFormat = format;
    };
    const auto setTitle = [](DataGridColumn &c, const QString &title) {
        if (!title.trimmed().isEmpty())
            c.title = title;
    };
    for (int i = 0; i < grid->columnCount(); ++i) {
        DataGridColumn c = grid->column(i);
        const QString f = c.fieldName.toLower();
        // each test on its own, in this order: a later match wins
        if (f.contains(QLatin1String("price")))
            setFormat(c, st.MoneyFormat);
        if (f.contains(QLatin1String("_spprice")))
            setFormat(c, st.UnitPriceFormat);
        if (f.contains(QLatin1String("amount")))
            setFormat(c, st.QtyFormat);
        // zf1–zf5 take custom captions 1–5, sz1–sz3 take 6–8 and rq1–rq3 take 9–11; a blank
        // caption keeps the designed title.
        for (int k = 1; k <= 5; ++k)
            if (f.contains(QStringLiteral("zf%1").arg(k)))
                setTitle(c, st.custom(k));
        for (int k = 1; k <= 3; ++k)
            if (f.contains(QStringLiteral("sz%1").arg(k)))
                setTitle(c, st.custom(5 + k));
        for (int k = 1; k <= 3; ++k)
            if (f.contains(QStringLiteral("rq%1").arg(k)))
                setTitle(c, st.custom(8 + k));
        // A column is written back only when something changed.
        if (!(c == grid->column(i)))
            grid->setColumn(i, c);
    }
}

void TdmData::PrepareGoodsColumns(DataGrid *grid)
{
    if (!grid)
        return;
    // The grid becomes editable as a whole, and then each column is set. The four fixed goods
    // columns are read-only, and every other column becomes editable.
    grid->setReadOnly(false);
    static const QStringList fixed = {QStringLiteral("F_GDname"), QStringLiteral("F_type"), QStringLiteral("F_spec"),
                                      QStringLiteral("F_unit")};
    for (int i = 0; i < grid->columnCount(); ++i) {
        DataGridColumn c = grid->column(i);
        c.readOnly = fixed.contains(c.fieldName, Qt::CaseInsensitive);
        // The name column always shows its edit button, even though it is read-only.
        if (c.fieldName.compare(QLatin1String("F_GDname"), Qt::CaseInsensitive) == 0)
            c.alwaysShowEditButton = true;
        if (!(c == grid->column(i)))
            grid->setColumn(i, c);
    }
}

// ------------------------------------------------------------ print, export

void TdmData::PrintGrid(DataGrid *grid, const QString &title, int fitMode, const QString &footer, const QString &header)
{
    if (!grid)
        return;
    Rpt::GridPrintOptions options;
    options.title = title;
    options.fitMode = fitMode;
    if (!header.trimmed().isEmpty())
        options.headerLeft = header;
    // Each "date" in the footer becomes the print date, so the default footer prints only that
    // date line.
    if (!footer.trimmed().isEmpty()) {
        QString text = footer;
        text.replace(QLatin1String("date"),
                     QStringLiteral("打印日期：") + QDate::currentDate().toString(QStringLiteral("yyyy年MM月dd日")));
        options.footerRight = text;
    }
    Rpt::PreparedReport prepared;
    {
        BusyWork busy;
        prepared = Rpt::prepareGrid(*grid, options);
    }
    Rpt::ReportPreview preview(std::move(prepared), Messages::mainWindow());
    // The preview rebuilds the report from the same grid and a copy of the options whenever its
    // page settings change. It starts from the settings of the first page of the grid's report.
    preview.setReprepare(
        [grid, options](const Rpt::PageSettings &s) {
            Rpt::Page page;
            Rpt::applySettings(s, &page);
            BusyWork busy;
            return Rpt::prepareGrid(*grid, options, &page);
        },
        Rpt::settingsOf(Rpt::gridReport(*grid, options).pages.first()));
    execModal(&preview);
}

Fetched<QString> TdmData::ExportGridToExcel(DataGrid *grid, const QString &title)
{
    if (!grid)
        return {};
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // When no documents folder is known, the home folder is used.
    if (folder.isEmpty())
        folder = QDir::homePath();
    if (!QDir().mkpath(folder))
        return {{}, Outcome::failed(QStringLiteral("无法建立文件夹“%1”，数据没有导出！").arg(QDir::toNativeSeparators(folder)))};
    const QString base =
        fileNamePart(title) + QLatin1Char('_') + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmmss"));
    QString path = QDir(folder).filePath(base + QStringLiteral(".xlsx"));
    // A taken name gets a number, starting at _2, until the path is free.
    for (int i = 2; QFileInfo::exists(path); ++i)
        path = QDir(folder).filePath(QStringLiteral("%1_%2.xlsx").arg(base).arg(i));

    QString error;
    bool cancelled = false;
    bool ok = false;
    {
        BusyWork busy(QStringLiteral("正在导出“%1”...").arg(title), Messages::mainWindow());
        ok = DataGridWorkbook::write(
            *grid, path, title, &error,
            [&busy](int done, int total) {
                busy.setTotal(total);
                return busy.step(done);
            },
            &cancelled);
    }
    // The data set is moved back to its first row after the write, whether it succeeded or not.
    if (DataSet *ds = grid->dataSet())
        ds->first();
    // A stopped export returns no path and a default outcome, so the caller has nothing to report.
    if (cancelled)
        return {}; // the operator stopped it: no file, nothing to say
    if (!ok)
        return {
            {},
            Outcome::failed(QStringLiteral("导出到 Excel 文件“%1”失败：%2").arg(QDir::toNativeSeparators(path), error), error)};
    // The file exists even when nothing opens it; the path comes back with a notice naming it.
    if (!Shell::openFile(path))
        return {path,
                Outcome::notice(
                    QStringLiteral("没有找到打开 Excel 文件的程序。数据已导出到文件：\n%1").arg(QDir::toNativeSeparators(path)))};
    return {path, Outcome::done()};
}

// ------------------------------------------------------------------ dialogs

void TdmData::ChooseGridColumns(DataGrid *grid)
{
    if (!grid)
        return;
    TFrmDispFieldXZ dialog(Messages::mainWindow());
    QStringList titles;
    QVector<bool> visible;
    for (const DataGridColumn &c : grid->columns()) {
        titles.append(c.title);
        visible.append(c.visible);
    }
    dialog.setColumns(titles, visible);
    if (execModal(&dialog) != QDialog::Accepted)
        return;
    const QVector<bool> chosen = dialog.visibleFlags();
    // Only indexes present in both the dialog's flags and the grid are applied, and only changed
    // flags are set.
    for (int i = 0; i < chosen.size() && i < grid->columnCount(); ++i)
        if (grid->column(i).visible != chosen.at(i))
            grid->setColumnVisible(i, chosen.at(i));
}

QString TdmData::ShowSortDialog(DataGrid *grid)
{
    if (!grid)
        return QString();
    TfrmRowArrangeGl dialog(SortOrderList::fromGrid(*grid), Messages::mainWindow());
    if (execModal(&dialog) != QDialog::Accepted)
        return QString();
    return dialog.sortText();
}

bool TdmData::AskValue(const QString &caption, AskValueMode mode, QString &value, const TreePicker &picker)
{
    TDLGenterCaption dialog(caption, mode, picker, Messages::mainWindow());
    dialog.setValue(value);
    // On cancel the caller's value stays as it was; it is replaced only on accept.
    if (execModal(&dialog) != QDialog::Accepted)
        return false;
    value = dialog.value();
    return true;
}

bool TdmData::AskColumnValue(QString &value)
{
    TDLGeditCurList dialog(Messages::mainWindow());
    if (execModal(&dialog) != QDialog::Accepted)
        return false;
    // This dialog starts empty; the caller's value is not shown in it.
    value = dialog.edtCurValue->text();
    return true;
}
