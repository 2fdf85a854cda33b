// The customer list of the main window: opening it (as after login: the list
// statement run, the count rewritten, the first screen painted) against raw
// SQLite running the statements the window ran for it, with the same values,
// over the same rows, reading every cell of them; the two in turns. Then title
// clicks on two columns against the statements they ran, and the memory of the
// program with its window shown: the list open, after the title sorts, after a
// scroll to the end.
//
//   bench_customer_list [path/to/database.db]
//
// The database defaults to bench.db beside the program (KELMOR_BENCH_DB names
// it too), which scripts/bench.sh makes with "Qelsetup --demo 100000".

#include "Baseline.h"
#include "BenchDatabase.h"
#include "BenchUtil.h"
#include "app/TdmData.h"
#include "platform/Database.h"
#include "platform/DataGrid.h"
#include "platform/DataSet.h"
#include "platform/Messages.h"
#include "security/LoginService.h"
#include "workspace/ClientListPanel.h"
#include "workspace/TFrmMain.h"

#include <QApplication>
#include <QLabel>

namespace {
constexpr int kRuns = 25;

void paint(TFrmMain &w)
{
    w.DBGridEh1()->viewport()->repaint();
    w.clientList()->countLabel()->repaint();
}

long memoryMb(long baseKb) { return (Bench::residentKb() - baseKb) / 1024; }
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const long emptyKb = Bench::residentKb();
    const QString file = Bench::openDemoDatabase(argc, argv);
    if (file.isEmpty())
        return 2;
    TdmData dm;
    dm.UseOpenConnection();

    TFrmMain w;
    if (!LoginService::LoadLoginState(QStringLiteral("000"), QStringLiteral("系统管理员"), &w))
        return 2;
    w.resize(1280, 800);
    w.show();
    QApplication::processEvents();
    DataGrid *grid = w.DBGridEh1();
    DataSet *list = w.QryMain();

    const auto openList = [&] {
        w.clientList()->RefreshClientList();
        paint(w);
    };
    Bench::Baseline baseline(Database::connection(TdmData::connectionName()));
    const Bench::Baseline::Replay replay = baseline.record(openList);
    std::printf("database: %s\ncustomer list: %d customers (%s); the window ran:\n", qPrintable(file), list->recordCount(),
                qPrintable(w.clientList()->countLabel()->text()));
    replay.print();
    const auto drain = [&] { list->fetchAll(); };
    Bench::interleaved("customer list opened -> count and first screen painted", kRuns, openList, replay.run, 0, drain, drain);
    {
        QElapsedTimer t;
        t.start();
        openList();
        while (!list->isComplete())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        std::printf("customer list opened -> every key in: %.0f ms (%d customers)\n", t.nsecsElapsed() / 1e6,
                    list->recordCount());
    }

    // memory, above the program before it opened the database
    const long openMb = memoryMb(emptyKb);
    // a title click: the order from the database's index, the first screen
    // painted; the current customer stays current
    for (const char *field : {"F_name", "F_city"}) {
        const int column = grid->columnOfField(QString::fromLatin1(field));
        const auto click = [&] {
            emit grid->titleClicked(column);
            paint(w);
        };
        const Bench::Baseline::Replay sortReplay = baseline.record(click);
        drain();
        std::printf("title click on %s; the window ran:\n", field);
        sortReplay.print();
        const QByteArray name = QByteArray("title click on ") + field + " -> sorted first screen painted";
        Bench::interleaved(name.constData(), kRuns, click, sortReplay.run, 0, {}, drain);
    }
    const long sortedMb = memoryMb(emptyKb);
    grid->scrollToBottom();
    paint(w);
    QApplication::processEvents();
    const long endMb = memoryMb(emptyKb);
    const int lastShown = grid->rowAt(grid->viewport()->height() - 2);
    std::printf("resident memory above the program before the database: list open %ld MB, after the title sorts "
                "%ld MB, after a scroll to row %d of %d %ld MB (target < 60 MB) %s\n",
                openMb, sortedMb, lastShown + 1, list->recordCount(), endMb, endMb < 60 ? "ok" : "OVER TARGET");
    w.closeWithoutAsking();
    return 0;
}
