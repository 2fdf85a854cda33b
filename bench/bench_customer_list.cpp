// The customer list of the main window: opening it (as after login: the list
// statement run, the count rewritten, the first screen painted) against raw
// SQLite running the statements the window ran for it, with the same values,
// over the same rows, reading every cell of them; the two in turns. Then the
// memory of the program with its window shown: the list open, after two
// title sorts, after a scroll to the end.
//
//   bench_customer_list [path/to/database.db]
//
// The database defaults to bench.db beside the program (KELMOR_BENCH_DB names
// it too), which scripts/bench.sh makes with "Qelsetup --demo 100000".

#include "BenchUtil.h"
#include "RawSqlite.h"
#include "app/TdmData.h"
#include "platform/DataGrid.h"
#include "platform/DataSet.h"
#include "platform/Database.h"
#include "platform/Messages.h"
#include "security/LoginService.h"
#include "workspace/ClientListPanel.h"
#include "workspace/TFrmMain.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QSqlQuery>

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
    QString file = argc > 1 ? QString::fromLocal8Bit(argv[1]) : qEnvironmentVariable("KELMOR_BENCH_DB");
    if (file.isEmpty())
        file = QCoreApplication::applicationDirPath() + QStringLiteral("/bench.db");
    if (!QFileInfo::exists(file)) {
        std::fprintf(stderr, "no database %s (make one with: Qelsetup --demo 100000)\n", qPrintable(file));
        return 2;
    }
    const long emptyKb = Bench::residentKb();
    DbSettings s;
    s.database = QFileInfo(file).absoluteFilePath();
    QString error;
    if (!Database::open(TdmData::connectionName(), s, &error)) {
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(file), qPrintable(error));
        return 2;
    }
    // the benchmark leaves the database as it found it: the program's writes
    // (a login is logged) fail, quietly as the log's do
    QSqlQuery(Database::connection(TdmData::connectionName())).exec(QStringLiteral("PRAGMA query_only = ON"));
    TdmData dm;
    dm.UseOpenConnection();
    Messages::setHandler([](const QString &text, int) {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        return 2;
    });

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
    sqlite3 *raw = Bench::openReadOnly(s.database);
    const std::vector<Bench::Statement> statements =
        Bench::recordStatements(Database::connection(TdmData::connectionName()), openList);
    std::printf("database: %s\ncustomer list: %d customers (%s); the window ran:\n", qPrintable(file),
                list->recordCount(), qPrintable(w.clientList()->countLabel()->text()));
    Bench::printStatements(statements);
    Bench::interleaved("customer list opened -> count and first screen painted", kRuns, openList,
                       [&] { Bench::runStatements(raw, statements); }, 1.5);
    sqlite3_close(raw);

    // memory, above the program before it opened the database
    const long openMb = memoryMb(emptyKb);
    for (const char *field : {"F_name", "F_city"}) {
        QElapsedTimer t;
        t.start();
        emit grid->titleClicked(grid->columnOfField(QString::fromLatin1(field)));
        paint(w);
        std::printf("title click on %s: sorted and painted in %.0f ms\n", field, t.nsecsElapsed() / 1e6);
    }
    const long sortedMb = memoryMb(emptyKb);
    grid->scrollToBottom();
    paint(w);
    QApplication::processEvents();
    const long endMb = memoryMb(emptyKb);
    const int lastShown = grid->rowAt(grid->viewport()->height() - 2);
    std::printf("resident memory above the program before the database: list open %ld MB, after two title sorts "
                "%ld MB, after a scroll to row %d of %d %ld MB (target < 60 MB) %s\n",
                openMb, sortedMb, lastShown + 1, list->recordCount(), endMb, endMb < 60 ? "ok" : "OVER TARGET");
    w.closeWithoutAsking();
    return 0;
}
