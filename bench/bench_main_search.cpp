// The main window's search as the operator feels it: from a keystroke in the
// search box (or a click on a category of the industry tree) to the refreshed
// customer list, that is the count label rewritten and the first screen of
// rows painted. Against raw SQLite running the statements the window ran for
// that step, with the same values, over the same rows, reading every cell of
// them. The two run in turns.
//
//   bench_main_search [path/to/database.db]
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
#include "workspace/ClientWorkspace.h"
#include "workspace/TFrmMain.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

namespace {
constexpr int kRuns = 25;

void commit(QWidget *w, const QString &text)
{
    QInputMethodEvent e;
    e.setCommitString(text);
    QCoreApplication::sendEvent(w, &e);
}

// What the operator sees once the refresh is done.
void paint(TFrmMain &w)
{
    w.DBGridEh1()->viewport()->repaint();
    w.clientList()->countLabel()->repaint();
}

QTreeWidgetItem *findCategory(QTreeWidget *tree, const QString &caption)
{
    return tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive).value(0);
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

    TFrmMain w;
    if (!LoginService::LoadLoginState(QStringLiteral("000"), QStringLiteral("系统管理员"), &w))
        return 2;
    w.resize(1280, 800);
    w.show();
    QApplication::processEvents();
    auto *edit = w.findChild<QLineEdit *>(QStringLiteral("Edit1"));
    auto *field = w.findChild<QComboBox *>(QStringLiteral("ComboBox1"));
    auto *tree = w.findChild<QTreeWidget *>(QStringLiteral("tvTree"));
    DataGrid *grid = w.DBGridEh1();
    DataSet *list = w.QryMain();
    const int screenRows = qMax(1, grid->viewport()->height() / qMax(1, grid->verticalHeader()->defaultSectionSize()));

    // A long list shows its first screen, then reads the rest of its keys in
    // the background: how long until the count is final (no baseline).
    const auto restOfTheList = [&](const char *name, const std::function<void()> &step, const std::function<void()> &before) {
        std::vector<double> t;
        for (int i = 0; i < 7; ++i) {
            before();
            QElapsedTimer timer;
            timer.start();
            step();
            while (!list->isComplete())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            w.clientList()->countLabel()->repaint();
            t.push_back(timer.nsecsElapsed() / 1e6);
        }
        std::sort(t.begin(), t.end());
        std::printf("%s: min %.2f ms, median %.2f ms (%d customers)\n", name, t.front(), t[t.size() / 2], list->recordCount());
    };
    Bench::Baseline baseline(Database::connection(TdmData::connectionName()));
    std::printf("database: %s, %d customers in the list, %d rows on the first screen\n", qPrintable(file), list->recordCount(),
                screenRows);

    // --- a name search: "科" typed (not timed), then the keystroke "技"
    field->setCurrentIndex(0);
    edit->setFocus();
    const auto typeFirst = [&] {
        edit->setText(QStringLiteral("科"));
        paint(w);
    };
    const auto typeSecond = [&] {
        commit(edit, QStringLiteral("技"));
        paint(w);
    };
    typeFirst();
    Bench::Baseline::Replay replay = baseline.record(typeSecond);
    std::printf("name search '科技': %d customers (%s); the window ran:\n", list->recordCount(),
                qPrintable(w.clientList()->countLabel()->text()));
    replay.print();
    const double keyMs = Bench::interleaved(
        "keystroke in Edit1 -> list painted (name search)", kRuns, typeSecond, replay.run, 0,
        [&] {
            typeFirst();
            list->fetchAll();
        },
        [&] { list->fetchAll(); });
    restOfTheList("keystroke in Edit1 -> every key of the list in", typeSecond, [&] {
        typeFirst();
        list->fetchAll();
    });

    // --- a category of the industry tree with its sub-categories
    edit->clear();
    field->setCurrentIndex(-1);
    QTreeWidgetItem *root = tree->topLevelItem(0);
    QTreeWidgetItem *category = findCategory(tree, QStringLiteral("制造业"));
    if (!category && root && root->childCount() > 0)
        category = root->child(0);
    if (!category) {
        std::fprintf(stderr, "the database has no industry categories\n");
        return 2;
    }
    const auto clickRoot = [&] {
        tree->setCurrentItem(root);
        paint(w);
    };
    const auto clickCategory = [&] {
        tree->setCurrentItem(category);
        paint(w);
    };
    clickRoot();
    replay = baseline.record(clickCategory);
    std::printf("category '%s': %d customers; the window ran:\n", qPrintable(category->text(0)), list->recordCount());
    replay.print();
    const double treeMs = Bench::interleaved(
        "tree category click -> list painted", kRuns, clickCategory, replay.run, 0,
        [&] {
            clickRoot();
            list->fetchAll();
        },
        [&] { list->fetchAll(); });
    restOfTheList("tree category click -> every key of the list in", clickCategory, [&] {
        clickRoot();
        list->fetchAll();
    });

    const bool fast = keyMs < 100 && treeMs < 100;
    std::printf("both under 100 ms: %s\n", fast ? "ok" : "OVER TARGET");
    w.closeWithoutAsking();
    return 0;
}
