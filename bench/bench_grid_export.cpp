// Exporting the customer grid to a workbook: 10,000 customers in 50 columns
// (the 46 fields of t_client, four of them shown twice as a stored layout may)
// written through the grid export (DataSet, DataGrid, DataGridWorkbook,
// WorkbookWriter) against the same cells written with libxlsxwriter directly
// from raw SQLite running the statements the export ran, over the same rows.
// The two run in turns.
//
//   bench_grid_export [path/to/database.db]
//
// Without a database the customers are made in a temporary one built by the
// project's own schema scripts. With one, its first 10,000 customers are used.

#include "BenchUtil.h"
#include "RawSqlite.h"
#include "app/TdmData.h"
#include "platform/Database.h"
#include "platform/DataGrid.h"
#include "platform/DataGridWorkbook.h"
#include "platform/DataSet.h"
#include "platform/Format.h"
#include "platform/WorkbookWriter.h"
#include "tools/SchemaSetup.h"

#include <QApplication>
#include <QFileInfo>
#include <QHash>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <xlsxwriter.h>

namespace {
// Used twice: as the number of customers generated and as the id cut-off that limits the export to
// the first this many customers.
constexpr int kCustomers = 10000;
// Seven runs, so each median in `Bench::interleaved` is the fourth of the sorted times.
constexpr int kRuns = 7;

// Fills `t_client` with generated customers, each value chosen from its column's lower-case name.
void makeCustomers()
{
    QSqlDatabase db = Database::connection(TdmData::connectionName());
    const QStringList cols = [&] {
        QStringList out;
        const QSqlRecord rec = db.record(QStringLiteral("t_client"));
        // `F_ID` is left out (in any case), so the database assigns the ids that the cut-off query
        // below relies on.
        for (int i = 0; i < rec.count(); ++i)
            if (rec.fieldName(i).compare(QLatin1String("F_ID"), Qt::CaseInsensitive) != 0)
                out.append(rec.fieldName(i));
        return out;
    }();
    // All `kCustomers` inserts share one transaction and are committed once at the end.
    db.transaction();
    QSqlQuery q(db);
    QStringList marks;
    for (int i = 0; i < cols.size(); ++i)
        marks.append(QStringLiteral("?"));
    // One prepared insert with a "?" per column; the values are bound below in the same order as
    // `cols`.
    q.prepare(
        QStringLiteral("insert into t_client(%1) values(%2)").arg(cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    for (int n = 1; n <= kCustomers; ++n) {
        for (const QString &c : cols) {
            const QString l = c.toLower();
            QVariant v;
            if (l == QLatin1String("f_cltid"))
                v = n;
            else if (l == QLatin1String("f_useflag"))
                v = n % 17 == 0 ? 1 : 0;
            else if (l.startsWith(QLatin1String("f_sz")))
                v = n * 1.25;
            else if (l == QLatin1String("f_editdate") || l == QLatin1String("f_date") || l.startsWith(QLatin1String("f_rq")))
                v = n % 5 == 0
                        ? Format::emptyDateText()
                        : QStringLiteral("2026-%1-%2").arg(n % 12 + 1, 2, 10, QChar('0')).arg(n % 28 + 1, 2, 10, QChar('0'));
            else if (l == QLatin1String("f_code"))
                v = QStringLiteral("20260101%1").arg(n, 5, 10, QChar('0'));
            else if (l == QLatin1String("f_mem"))
                v = QStringLiteral("客户%1的备注信息，主要经营机械设备与配件。").arg(n);
            else
                v = QStringLiteral("%1%2").arg(c.mid(2), QStringLiteral("值%1").arg(n));
            // Positional binding, so the order of `cols` fixes which value goes to which column.
            q.addBindValue(v);
        }
        q.exec();
    }
    db.commit();
}

// The raw side: the same cells, decided the same way (numbers with the
// columns' formats, yes/no as 是/否, the empty date blank, the rest text),
// from the rows of the recorded statements that have the table's fields.
void rawExport(sqlite3 *db, const std::vector<Bench::Statement> &statements, int fieldCount, const QVector<int> &fields,
               const QStringList &titles, const QVector<int> &kinds, const QVector<QByteArray> &formats, const QString &out)
{
    // `constant_memory` makes libxlsxwriter write rows to disk as it goes, so rows must come in
    // ascending order; `row` below only ever increases.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook *book = workbook_new_opt(out.toUtf8().constData(), &options);
    lxw_worksheet *sheet = workbook_add_worksheet(book, "客户档案资料");
    lxw_format *text = workbook_add_format(book);
    format_set_num_format(text, "@");
    lxw_format *bold = workbook_add_format(book);
    format_set_num_format(bold, "@");
    format_set_bold(bold);
    // One entry per output column, left null when the column has no format, so
    // `worksheet_write_number` then uses the default.
    QVector<lxw_format *> numberFormats;
    for (const QByteArray &f : formats) {
        lxw_format *nf = nullptr;
        if (!f.isEmpty()) {
            nf = workbook_add_format(book);
            format_set_num_format(nf, f.constData());
        }
        numberFormats.append(nf);
    }
    for (int c = 0; c < titles.size(); ++c) {
        // Every column gets the same width, and row 0 holds the bold titles.
        worksheet_set_column(sheet, c, c, 80 / 7.0, nullptr);
        worksheet_write_string(sheet, 0, c, titles.at(c).toUtf8().constData(), bold);
    }
    const char *yes = "是";
    const char *no = "否";
    lxw_row_t row = 1;
    // Because a row callback is given, `runStatements` reads no cells itself; it hands over each
    // row, up to the count the export stepped, and the callback reads them.
    Bench::runStatements(db, statements, [&](sqlite3_stmt *st) {
        // Rows from recorded statements whose column count differs from the table's are skipped
        // and take no sheet row.
        if (sqlite3_column_count(st) != fieldCount)
            return;
        for (int c = 0; c < titles.size(); ++c) {
            const int f = fields.at(c);
            // A null cell stays blank, but the loop still moves on to the next column.
            if (sqlite3_column_type(st, f) == SQLITE_NULL)
                continue;
            // `kinds` holds 1 for yes/no and 2 for numbers, as set in `main`; anything else is
            // written as text.
            switch (kinds.at(c)) {
            case 1: // yes/no
                worksheet_write_string(sheet, row, c, sqlite3_column_int(st, f) ? yes : no, text);
                break;
            case 2: // number
                worksheet_write_number(sheet, row, c, sqlite3_column_double(st, f), numberFormats.at(c));
                break;
            default: {
                const char *t = reinterpret_cast<const char *>(sqlite3_column_text(st, f));
                // Empty text and text starting with that fixed date are left blank. Only ten
                // characters are compared, so a time after the date still matches.
                if (!*t || std::strncmp(t, "1900-08-14", 10) == 0)
                    break;
                worksheet_write_string(sheet, row, c, t, text);
            }
            }
        }
        // Advanced once per accepted row, so sheet row n holds the n-th row that had the table's
        // fields.
        ++row;
    });
    // Writes out and frees the workbook; the formats created above belong to it.
    workbook_close(book);
}
} // namespace

int main(int argc, char **argv)
{
    // Defaults to the offscreen platform, so the benchmark runs without a display unless the
    // caller chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Holds the generated database (when none is given) and every output file; it is removed when
    // `main` returns.
    QTemporaryDir tmp;
    DbSettings s;
    QString error;
    if (argc > 1) {
        s.database = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
        // A missing file and a failed open give the same message and exit code 2.
        if (!QFileInfo::exists(s.database) || !Database::open(TdmData::connectionName(), s, &error)) {
            std::fprintf(stderr, "cannot open %s %s\n", argv[1], qPrintable(error));
            return 2;
        }
    } else {
        // A fresh database in the temporary directory, given the project schema and then filled by
        // `makeCustomers`.
        s.baseDir = tmp.path();
        s.database = QStringLiteral("bench");
        if (!Database::openRaw(TdmData::connectionName(), s, &error)
            || !SchemaSetup::createSchema(Database::connection(TdmData::connectionName()), &error)) {
            std::fprintf(stderr, "cannot create the database: %s\n", qPrintable(error));
            return 2;
        }
        makeCustomers();
    }
    // The `DataSet` below is given no connection, so it relies on this default name.
    Database::setDefaultConnectionName(TdmData::connectionName());
    const QString dbFile = Database::connection(TdmData::connectionName()).databaseName();

    // the first 10,000 customers
    QSqlQuery top(Database::connection(TdmData::connectionName()));
    // The id at offset `kCustomers` - 1 is that of the 10,000th customer by id. With fewer
    // customers nothing comes back, the cut-off becomes the largest `qint64`, and all of them are
    // used.
    top.exec(QStringLiteral("select F_ID from t_client order by F_ID limit 1 offset %1").arg(kCustomers - 1));
    const qint64 lastId = top.next() ? top.value(0).toLongLong() : std::numeric_limits<qint64>::max();
    top.finish();
    // `F_ID` <= the cut-off keeps exactly the first `kCustomers` customers in id order.
    const QString sql = QStringLiteral("select * from t_client where F_ID <= %1 order by F_ID").arg(lastId);

    DataSet ds;
    ds.setSql(sql);
    // These date fields may hold the empty date, which the export leaves blank, as the raw side
    // does.
    ds.setEmptyDateFields({"F_editdate", "F_date", "F_RQ1", "F_RQ2", "F_RQ3"});
    if (!ds.open()) {
        std::fprintf(stderr, "cannot open the customers: %s\n", qPrintable(ds.lastError()));
        return 2;
    }
    DataGrid grid;
    grid.setDataSet(&ds);
    // Every field once in table order, then four of them again, so the grid has `ds.fieldCount()`
    // + 4 columns.
    QVector<int> fields;
    for (int i = 0; i < ds.fieldCount(); ++i)
        fields.append(i);
    for (const char *twice : {"F_name", "F_phone", "F_SZ1", "F_editdate"})
        fields.append(ds.fieldIndex(QString::fromLatin1(twice)));
    QVector<DataGridColumn> cols;
    QStringList titles;
    QVector<int> kinds;
    QVector<QByteArray> formats;
    for (const int i : std::as_const(fields)) {
        DataGridColumn c(ds.fieldName(i), ds.fieldName(i));
        // Only the `F_SZ` columns get a display format; the others have none, so their workbook
        // format is empty and the raw side writes them unformatted.
        if (c.fieldName.startsWith(QLatin1String("F_SZ"), Qt::CaseInsensitive))
            c.displayFormat = QStringLiteral("￥,0.00");
        cols.append(c);
        titles.append(c.title);
        // The same codes `rawExport` switches on: 1 boolean, 2 numeric, 0 text.
        kinds.append(ds.isBooleanField(i) ? 1 : ds.isNumericField(i) ? 2 : 0);
        formats.append(Format::toWorkbookFormat(c.displayFormat).toUtf8());
    }
    grid.setColumns(cols);

    const QString ours = tmp.filePath(QStringLiteral("grid.xlsx"));
    const QString raw = tmp.filePath(QStringLiteral("raw.xlsx"));
    std::printf("database: %s\ncustomers: %d, columns: %d\n", qPrintable(dbFile), ds.recordCount(), int(cols.size()));
    const auto exportGrid = [&] {
        QString err;
        if (!DataGridWorkbook::write(grid, ours, QStringLiteral("客户档案资料"), &err))
            std::fprintf(stderr, "export failed: %s\n", qPrintable(err));
    };
    // An untimed first export, so the statements recorded next, and each timed run, see the data
    // set as a repeated export does.
    exportGrid(); // the rows as a repeated export finds them
    // The second export is the one recorded, and its statements are what the raw side replays on
    // every run.
    const std::vector<Bench::Statement> statements =
        Bench::recordStatements(Database::connection(TdmData::connectionName()), exportGrid);
    long stepped = 0;
    for (const Bench::Statement &st : statements)
        stepped += st.rows;
    std::printf("the export ran %d statements stepping %ld rows, the first:\n", int(statements.size()), stepped);
    // At most two statements are printed; `qMin` keeps the end iterator inside the vector when
    // fewer were recorded.
    Bench::printStatements({statements.begin(), statements.begin() + qMin<size_t>(2, statements.size())});
    // The raw side reads through its own read-only connection, not through the program's.
    sqlite3 *rawDb = Bench::openReadOnly(dbFile);
    // A target of 1.5: ours passes when the median of its paired time ratios against the raw
    // export is at most 1.5.
    Bench::interleaved(
        qPrintable(QStringLiteral("grid export to .xlsx (%1 x %2)").arg(ds.recordCount()).arg(cols.size())), kRuns, exportGrid,
        [&] { rawExport(rawDb, statements, ds.fieldCount(), fields, titles, kinds, formats, raw); }, 1.5);
    sqlite3_close(rawDb);

    // the writer alone: the cells the export wrote, from memory
    struct Cell
    {
        // Sheet rows start at 1, matching the export, where row 0 holds the titles.
        int row;
        int col;
        bool number;
        double value;
        QString text;
        QByteArray utf8;
        QString format;
        QByteArray formatUtf8;
    };
    // Built once, before any timing, from the grid's own cell texts; both writers below read only
    // this vector.
    QVector<Cell> cells;
    {
        const QVector<DataGridColumn> gc = grid.columns();
        for (int r = 0; r < ds.recordCount(); ++r)
            for (int c = 0; c < gc.size(); ++c) {
                const QString t = grid.cellText(r, c);
                // Cells the grid shows as empty are skipped, so neither writer writes what the
                // export left blank.
                if (t.isEmpty())
                    continue;
                // The number is taken from the data set for every cell, but it is only used when
                // the column's kind is numeric.
                Cell cell{r + 1,
                          c,
                          kinds.at(c) == 2,
                          ds.value(r, fields.at(c)).toDouble(),
                          t,
                          t.toUtf8(),
                          Format::toWorkbookFormat(gc.at(c).displayFormat),
                          {}};
                // The UTF-8 copies are made here, so the raw writer pays no conversion during its
                // timed run.
                cell.formatUtf8 = cell.format.toUtf8();
                cells.append(cell);
            }
    }
    const QString rawCells = tmp.filePath(QStringLiteral("rawcells.xlsx"));
    const auto writeRaw = [&] {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        lxw_workbook *book = workbook_new_opt(rawCells.toUtf8().constData(), &options);
        lxw_worksheet *sheet = workbook_add_worksheet(book, "Sheet1");
        lxw_format *text = workbook_add_format(book);
        format_set_num_format(text, "@");
        // One libxlsxwriter format per distinct format text, created on first use; an empty format
        // stays null.
        QHash<QByteArray, lxw_format *> numberFormats;
        for (const Cell &c : std::as_const(cells)) {
            if (!c.number) {
                worksheet_write_string(sheet, c.row, c.col, c.utf8.constData(), text);
                continue;
            }
            lxw_format *f = nullptr;
            if (!c.formatUtf8.isEmpty()) {
                f = numberFormats.value(c.formatUtf8);
                if (!f) {
                    f = workbook_add_format(book);
                    format_set_num_format(f, c.formatUtf8.constData());
                    numberFormats.insert(c.formatUtf8, f);
                }
            }
            worksheet_write_number(sheet, c.row, c.col, c.value, f);
        }
        workbook_close(book);
    };
    const QString ourCells = tmp.filePath(QStringLiteral("cells.xlsx"));
    const auto writeOurs = [&] {
        WorkbookWriter w(ourCells);
        w.addSheet(QStringLiteral("Sheet1"));
        for (const Cell &c : std::as_const(cells)) {
            if (c.number)
                w.writeNumber(c.row, c.col, c.value, c.format);
            else
                w.writeText(c.row, c.col, c.text);
        }
        // Closing writes out the file, so it falls inside the timed run, as `workbook_close` does
        // for the raw writer.
        w.close();
    };
    Bench::interleaved(qPrintable(QStringLiteral("WorkbookWriter alone, %1 cells from memory").arg(cells.size())), kRuns,
                       writeOurs, writeRaw, 1.5);
    // The sizes are those of the files from the last timed run, since each run overwrites them.
    std::printf("file sizes: grid export %lld bytes, libxlsxwriter directly %lld bytes\n", QFileInfo(ours).size(),
                QFileInfo(raw).size());
    return 0;
}
