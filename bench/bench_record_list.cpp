// The activity list as the operator feels it: from a keystroke in its search
// box (customer name, a date range of the last year ticked) to the refreshed
// list, that is the count rewritten and the first screen of rows painted.
// Against raw SQLite running the same statement with the same values and
// reading every cell of every row, as the list does (it keeps its rows whole
// for the in-memory sort, the footers and the export). The two run in turns.
//
//   bench_record_list [path/to/database.db]
//
// The database defaults to bench.db beside the program (KELMOR_BENCH_DB names
// it too), which scripts/bench.sh makes with "Qelsetup --demo 100000".

#include "BenchDatabase.h"
#include "BenchUtil.h"
#include "app/TdmData.h"
#include "platform/Database.h"
#include "platform/DataGrid.h"
#include "platform/DataSet.h"
#include "platform/DatePicker.h"
#include "platform/Messages.h"
#include "records/RecordListWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>

#include <sqlite3.h>

namespace {
constexpr int kRuns = 9;

int rawSqlite(sqlite3 *db, const BoundStatement &st)
{
    const QByteArray sql = st.sql.toUtf8();
    sqlite3_stmt *q = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &q, nullptr);
    for (auto it = st.params.cbegin(); it != st.params.cend(); ++it) {
        const int i = sqlite3_bind_parameter_index(q, (QLatin1Char(':') + it.key()).toUtf8().constData());
        const QByteArray v = it.value().toString().toUtf8();
        if (i > 0)
            sqlite3_bind_text(q, i, v.constData(), int(v.size()), SQLITE_TRANSIENT);
    }
    int n = 0;
    size_t sink = 0;
    const int columns = sqlite3_column_count(q);
    while (sqlite3_step(q) == SQLITE_ROW) {
        // the list keeps every row whole (in-memory sort, footers, export):
        // every cell is read, as the window reads it
        for (int c = 0; c < columns; ++c)
            if (const unsigned char *t = sqlite3_column_text(q, c))
                sink += t[0];
        ++n;
    }
    sqlite3_finalize(q);
    if (sink == 1)
        std::printf(" ");
    return n;
}

void commit(QWidget *w, const QString &text)
{
    QInputMethodEvent e;
    e.setCommitString(text);
    QCoreApplication::sendEvent(w, &e);
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString file = Bench::openDemoDatabase(argc, argv);
    if (file.isEmpty())
        return 2;
    TdmData dm;
    dm.UseOpenConnection();

    RecordListWindow w(*RecordCatalogue::info(RecordKind::Activity).list);
    w.resize(1280, 800);
    w.show();
    QApplication::processEvents();
    w.fromDate()->setDate(QDate::currentDate().addYears(-1));
    auto *edit = w.findChild<QLineEdit *>(QStringLiteral("Edit1"));
    w.findChild<QComboBox *>(QStringLiteral("ComboBox1"))->setCurrentIndex(0); // 客户名称
    edit->setFocus();
    DataGrid *grid = w.grid();
    const auto paint = [&] {
        grid->viewport()->repaint();
        w.statusPanel(2)->repaint();
    };

    sqlite3 *raw = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr);

    // "科" typed before, then the keystroke "技" is timed
    int rawCount = 0;
    const double ms = Bench::interleaved(
        "activity list: keystroke '技' after '科' (customer name, last year) -> first screen painted", kRuns,
        [&] {
            {
                const QSignalBlocker quiet(edit);
                edit->setText(QStringLiteral("科"));
            }
            // between two keystrokes the window's events are handled
            QApplication::processEvents();
            commit(edit, QStringLiteral("技"));
            paint();
        },
        [&] { rawCount = rawSqlite(raw, w.lastStatement()); }, 1.5);
    std::printf("%d activities listed (%s), raw SQLite %d; under 150 ms: %s\n", w.QryTable()->recordCount(),
                qPrintable(w.statusPanel(2)->text()), rawCount, ms < 150 ? "ok" : "OVER TARGET");
    sqlite3_close(raw);
    return 0;
}
