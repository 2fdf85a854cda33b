/*
 * Tests grid services against each database backend: loading and saving column layouts in cfg_Grid
 * through TdmData and through GridLayoutStore directly, format and caption rules from AppState,
 * goods column setup, Excel export, and printing through the report preview. addLayout and
 * addClients seed the tables. GridFixture opens a DataSet on t_client and binds a DataGrid to it.
 * reportOutcome turns each TdmData result into messages, which the Script captures for the checks.
 * initTestCase points the home directory at a temporary folder, so exports land in its Documents
 * folder.
 */
#include "app/AppState.h"
#include "app/GridLayoutStore.h"
#include "app/TdmData.h"
#include "platform/BusyWork.h"
#include "platform/Database.h"
#include "platform/DataGrid.h"
#include "platform/DataSet.h"
#include "platform/Format.h"
#include "report/widgets/ReportPreview.h"
#include "support/ReadBack.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QJsonArray>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace TestSupport;

namespace {
// One cfg_Grid row as addLayout writes it. footerType and alignment are the stored integer codes
// (0, 1 and 2, as storeCodes shows), and order is the F_Order position.
struct LayoutRow
{
    QString field;
    QString caption;
    int width;
    bool visible;
    bool readOnly;
    QString format;
    QString footerValue;
    int footerType;
    int alignment;
    int order;
};

// The export as the windows run it: the path, with what it says reported.
QString exportGrid(const TestDb &t, DataGrid *grid, const QString &title)
{
    // The Fetched result carries both the path and an outcome. The tests below expect an empty
    // path when the export fails or is stopped.
    const Fetched<QString> path = t.dm()->ExportGridToExcel(grid, title);
    reportOutcome(path.outcome);
    return path.value;
}

// Rows are inserted in the given order. storeReadsColumnsInStoredOrder depends on this when
// positions are equal.
void addLayout(const TestDb &t, const QString &name, const QList<LayoutRow> &rows)
{
    // the test's rows alone, whatever a fresh database holds under the name
    t.exec("delete from cfg_Grid where F_name = :n", {{"n", name}});
    for (const LayoutRow &r : rows)
        t.insert("cfg_Grid", {{"F_name", name},
                              {"F_FieldName", r.field},
                              {"F_Caption", r.caption},
                              {"F_Width", r.width},
                              {"F_Visible", r.visible},
                              {"F_ReadOnly", r.readOnly},
                              {"F_DisplayFormat", r.format},
                              {"F_FooterValue", r.footerValue},
                              {"F_FooterType", r.footerType},
                              {"F_Alignment", r.alignment},
                              {"F_Order", r.order}});
}

// Five rows, the last with no field name. Loads skip that row, so this layout yields four columns:
// code, name, SZ1, editdate. Footer codes make code a text footer and SZ1 a sum; alignment codes
// are 0 for code, 1 for name and 2 for SZ1.
QList<LayoutRow> activityLayout()
{
    return {{"F_code", QStringLiteral("客户编号"), 90, true, false, "", QStringLiteral("合计"), 1, 0, 0},
            {"F_name", QStringLiteral("客户名称"), 150, true, true, "", "", 0, 1, 1},
            {"F_SZ1", QStringLiteral("数值"), 70, true, false, "0.00", "", 2, 2, 2},
            {"F_editdate", QStringLiteral("录入日期"), 100, false, false, "yyyy-mm-dd", "", 0, 0, 3},
            {"", QStringLiteral("空字段"), 50, true, false, "", "", 0, 0, 4}};
}

// Refuses updates of the F_name row of any layout, as a column the server will not take.
bool refuseNameColumn(const TestDb &t)
{
    // SQLite can put the condition on the trigger itself. The other backend needs a plpgsql
    // function first and then a row trigger. The result is true only if every statement succeeded.
    if (t.backend() == Backend::Sqlite)
        return t.exec("CREATE TRIGGER refuse BEFORE UPDATE ON cfg_Grid WHEN NEW.F_FieldName = 'F_name' "
                      "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    return t.exec("CREATE FUNCTION refuse_name() RETURNS trigger AS $$ BEGIN "
                  "IF NEW.F_FieldName = 'F_name' THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$ "
                  "LANGUAGE plpgsql")
           && t.exec("CREATE TRIGGER refuse BEFORE UPDATE ON cfg_Grid FOR EACH ROW EXECUTE FUNCTION refuse_name()");
}

// The column is formatted into the SQL because a bind value cannot name a column; the layout and
// field names are bound.
QVariant stored(const TestDb &t, const QString &name, const QString &field, const QString &column)
{
    return t.scalar(QStringLiteral("select %1 from cfg_Grid where F_name = :n and F_FieldName = :f").arg(column),
                    {{"n", name}, {"f", field}});
}

void addClients(const TestDb &t)
{
    Transaction tr(t.db());
    const QStringList names = {QStringLiteral("甲公司"), QStringLiteral("乙公司"), QStringLiteral("丙公司")};
    for (int i = 0; i < 3; ++i)
        t.insert("t_client", {{"F_cltID", i + 1},
                              {"F_code", QString("00%1").arg(i + 1)},
                              {"F_name", names.at(i)},
                              {"F_SZ1", 1000.5 * (i + 1)},
                              {"F_SZ2", i + 1},
                              {"F_useFlag", i == 1},
                              {"F_QQ", QString("qq%1").arg(i)},
                              {"F_editdate", i == 2 ? Format::emptyDateText() : QString("2026-03-0%1").arg(i + 1)},
                              {"F_RQ1", Format::emptyDateText()}});
    tr.commit();
}

// The DataSet is opened before it is bound, so the grid sees rows at once. The default query
// orders by F_ID, so rows follow insertion order.
struct GridFixture
{
    DataSet ds;
    DataGrid grid;
    explicit GridFixture(const QString &sql = "select * from t_client order by F_ID")
    {
        ds.setSql(sql);
        ds.open();
        grid.setDataSet(&ds);
    }
};

// Looks up a QAction by object name anywhere under root. A missing action records a test failure
// instead of crashing on a null pointer.
void trigger(QWidget *root, const QString &name)
{
    if (auto *a = root->findChild<QAction *>(name))
        a->trigger();
    else
        QTest::qFail(qPrintable("no action " + name), __FILE__, __LINE__);
}
} // namespace

class TestGridServices : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;

private slots:
    // Runs before every test, so Documents paths in the export tests resolve under m_home.
    void initTestCase() { useHome(m_home.path()); }

    // Each _data function adds one row per backend, so the test below runs once for each.
    void layoutLoads_data() { addBackendRows(); }
    void layoutLoads()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        Script s;
        addClients(t);
        addLayout(t, "ActivityMan", activityLayout());
        GridFixture f;
        f.grid.setColumns({DataGridColumn("F_name", QStringLiteral("设计的列"))});
        // names are matched without regard to case
        reportOutcome(t.dm()->LoadGridLayout(&f.grid, "activityman"));
        QCOMPARE(f.grid.columnCount(), 4);
        const DataGridColumn code = f.grid.column(0);
        QCOMPARE(code.fieldName, QString("F_code"));
        QCOMPARE(code.title, QStringLiteral("客户编号"));
        QCOMPARE(code.width, 90);
        QCOMPARE(code.footerType, DataGridColumn::FooterType::Text);
        QCOMPARE(code.footerValue, QStringLiteral("合计"));
        QCOMPARE(code.alignment, DataGridColumn::Align::Left);
        const DataGridColumn name = f.grid.column(1);
        QVERIFY(name.readOnly);
        QCOMPARE(name.alignment, DataGridColumn::Align::Center);
        const DataGridColumn sum = f.grid.column(2);
        QCOMPARE(sum.displayFormat, QString("0.00"));
        QCOMPARE(sum.footerFormat, QString("0.00"));
        QCOMPARE(sum.footerType, DataGridColumn::FooterType::Sum);
        QCOMPARE(sum.alignment, DataGridColumn::Align::Right);
        QVERIFY(!f.grid.column(3).visible);
        // The footer sums F_SZ1: 1000.5 + 2001 + 3001.5 = 6003, shown as 6003.00 through the
        // footer format copied from the display format.
        QCOMPARE(f.grid.footerText(2), QString("6003.00"));
        QCOMPARE(f.grid.footerText(0), QStringLiteral("合计"));
        // The loaded width reaches the header section itself, not just the column record.
        QCOMPARE(f.grid.horizontalHeader()->sectionSize(1), 150);
    }

    void layoutsWithoutRowsKeepTheDesign_data() { addBackendRows(); }
    void layoutsWithoutRowsKeepTheDesign()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        Script s;
        // A layout whose rows all lack a field name counts as no layout at all.
        addLayout(t, "empties", {{"", "a", 50, true, false, "", "", 0, 0, 0}, {"", "b", 50, true, false, "", "", 0, 0, 1}});
        GridFixture f;
        const QVector<DataGridColumn> designed = {DataGridColumn("F_name", QStringLiteral("设计的列")),
                                                  DataGridColumn("F_code", QStringLiteral("编号"))};
        f.grid.setColumns(designed);
        // An unknown name, a layout of fieldless rows and an empty name all leave the designed
        // columns. None of them raises a message: the single text taken after the drop is the only
        // one.
        for (const QString &name : {QString("nothing"), QString("empties"), QString()}) {
            reportOutcome(t.dm()->LoadGridLayout(&f.grid, name));
            QCOMPARE(f.grid.columns(), designed);
        }
        // a failing select is reported and the grid stays as it was
        QVERIFY(t.exec("drop table cfg_Grid"));
        reportOutcome(t.dm()->LoadGridLayout(&f.grid, "ActivityMan"));
        QCOMPARE(s.takeTexts(), QStringList{QStringLiteral("操作失败，请检查数据连接... ")});
        QCOMPARE(f.grid.columns(), designed);
    }

    void missingLayoutTableIsReportedOnce_data() { addBackendRows(); }
    void missingLayoutTableIsReportedOnce()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        Script s;
        addLayout(t, "ActivityMan", activityLayout());
        GridFixture f;
        const QVector<DataGridColumn> designed = {DataGridColumn("F_name", QStringLiteral("设计的列"))};
        const QStringList failed = {QStringLiteral("操作失败，请检查数据连接... ")};
        // Renaming rather than dropping lets the table come back later in this test.
        QVERIFY(t.exec("alter table cfg_Grid rename to cfg_Grid_away"));
        // a window reads the layouts of all its grids: one message for them
        // all, and each grid keeps its designed columns
        for (const char *name : {"ActivityMan", "clientmain", "ActivityMan", "QuoteMan"}) {
            f.grid.setColumns(designed);
            reportOutcome(t.dm()->LoadGridLayout(&f.grid, name));
            QCOMPARE(f.grid.columns(), designed);
        }
        QCOMPARE(s.takeTexts(), failed);
        // once a read works again, a new failure is news
        QVERIFY(t.exec("alter table cfg_Grid_away rename to cfg_Grid"));
        // The successful load raises nothing and clears the reported state, so the next two
        // failing loads report once again.
        reportOutcome(t.dm()->LoadGridLayout(&f.grid, "ActivityMan"));
        QCOMPARE(f.grid.columnCount(), 4);
        QVERIFY(!s.hasMessages());
        QVERIFY(t.exec("alter table cfg_Grid rename to cfg_Grid_away"));
        reportOutcome(t.dm()->LoadGridLayout(&f.grid, "ActivityMan"));
        reportOutcome(t.dm()->LoadGridLayout(&f.grid, "clientmain"));
        QCOMPARE(s.takeTexts(), failed);
        // a save that fails for every column says so once
        reportOutcome(t.dm()->SaveGridLayout(&f.grid, "ActivityMan"));
        QCOMPARE(s.takeTexts(), failed);
    }

    void layoutSavesAndLoadsBack_data() { addBackendRows(); }
    void layoutSavesAndLoadsBack()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        Script s;
        addLayout(t, "ActivityMan", activityLayout());
        GridFixture f;
        reportOutcome(t.dm()->LoadGridLayout(&f.grid, "ActivityMan"));
        // the operator hides, moves, resizes and retitles
        f.grid.setColumnVisible(1, false);
        f.grid.moveColumn(0, 2); // F_name, F_SZ1, F_code, F_editdate
        f.grid.setColumnVisible(3, true);
        f.grid.horizontalHeader()->resizeSection(1, 111);
        DataGridColumn c = f.grid.column(2);
        // Apostrophes in the caption, footer and format check that the text is stored as written
        // and reads back unchanged.
        c.title = QStringLiteral("客户'编号");
        c.footerValue = QStringLiteral("合'计");
        c.displayFormat = QStringLiteral("0'号'");
        c.readOnly = true;
        f.grid.setColumn(2, c);
        const QVector<DataGridColumn> saved = f.grid.columns();
        // the save matches the lower-cased name; the server ignores case anyway
        reportOutcome(t.dm()->SaveGridLayout(&f.grid, "ACTIVITYMAN"));
        QVERIFY(!s.hasMessages());

        // Order and visibility are stored per field: F_name is first and hidden, and F_code is at
        // position 2 with its new caption.
        QCOMPARE(t.scalar("select F_Order from cfg_Grid where F_name = 'ActivityMan' and F_FieldName = 'F_name'").toInt(), 0);
        QCOMPARE(t.scalar("select F_Visible from cfg_Grid where F_name = 'ActivityMan' and F_FieldName = 'F_name'").toInt(), 0);
        QCOMPARE(t.scalar("select F_Order from cfg_Grid where F_name = 'ActivityMan' and F_FieldName = 'F_code'").toInt(), 2);
        QCOMPARE(t.scalar("select F_Caption from cfg_Grid where F_name = 'ActivityMan' and F_FieldName = 'F_code'").toString(),
                 QStringLiteral("客户'编号"));
        QCOMPARE(t.scalar("select F_Width from cfg_Grid where F_name = 'ActivityMan' and F_FieldName = 'F_SZ1'").toInt(), 111);

        GridFixture g;
        // A fresh grid loaded under another casing gets the same columns. Alignment is compared
        // through effectiveAlignment, because the stored value is the alignment shown.
        reportOutcome(t.dm()->LoadGridLayout(&g.grid, "activityMAN"));
        QCOMPARE(g.grid.columnCount(), saved.size());
        for (int i = 0; i < saved.size(); ++i) {
            const DataGridColumn a = saved.at(i), b = g.grid.column(i);
            QCOMPARE(b.fieldName, a.fieldName);
            QCOMPARE(b.title, a.title);
            QCOMPARE(b.width, a.width);
            QCOMPARE(b.visible, a.visible);
            QCOMPARE(b.readOnly, a.readOnly);
            QCOMPARE(b.displayFormat, a.displayFormat);
            QCOMPARE(b.footerType, a.footerType);
            QCOMPARE(b.footerValue, a.footerValue);
            QCOMPARE(g.grid.effectiveAlignment(i), f.grid.effectiveAlignment(i));
        }
        // a column whose field has no row is no failure to report
        auto cols = f.grid.columns();
        cols.append(DataGridColumn("F_QQ", "QQ"));
        f.grid.setColumns(cols);
        reportOutcome(t.dm()->SaveGridLayout(&f.grid, "ActivityMan"));
        QVERIFY(!s.hasMessages());
    }

    // Columns the window designed leave their alignment to the grid: the
    // layout stores the alignment shown, as other installations read it.
    void savedAlignmentIsTheOneShown_data() { addBackendRows(); }
    // The designed columns leave alignment at Default, and only F_code is set to centre. The
    // stored codes follow what the grid shows: 0 for F_name, 2 (right) for the numeric F_SZ1, and
    // 1 for F_code. The store itself writes Default as NULL (see storeCodes), so the non-null
    // value here shows that SaveGridLayout resolves the alignment before saving.
    void savedAlignmentIsTheOneShown()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        Script s;
        addClients(t);
        addLayout(t, "ActivityMan", activityLayout());
        GridFixture f;
        f.grid.setColumns({DataGridColumn("F_name", "n"), DataGridColumn("F_SZ1", "s"), DataGridColumn("F_code", "c")});
        DataGridColumn code = f.grid.column(2);
        code.alignment = DataGridColumn::Align::Center;
        f.grid.setColumn(2, code);
        reportOutcome(t.dm()->SaveGridLayout(&f.grid, "ActivityMan"));
        QVERIFY(!s.hasMessages());
        QCOMPARE(stored(t, "ActivityMan", "F_name", "F_Alignment").toInt(), 0);
        QCOMPARE(stored(t, "ActivityMan", "F_SZ1", "F_Alignment").toInt(), 2);
        QCOMPARE(stored(t, "ActivityMan", "F_code", "F_Alignment").toInt(), 1);
        QVERIFY(!stored(t, "ActivityMan", "F_name", "F_Alignment").isNull());
    }

    void aFailingColumnIsReportedOnce_data() { addBackendRows(); }
    void aFailingColumnIsReportedOnce()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        Script s;
        addLayout(t, "detail2", activityLayout());
        QVERIFY(refuseNameColumn(t));
        GridFixture f;
        reportOutcome(t.dm()->LoadGridLayout(&f.grid, "detail2"));
        // Moving F_editdate to the front gives editdate, code, name, SZ1. Every position changes,
        // so the refused F_name row is among the updates.
        f.grid.moveColumn(3, 0);
        reportOutcome(t.dm()->SaveGridLayout(&f.grid, "detail2"));
        const auto m = s.takeMessages();
        QCOMPARE(m.size(), 1);
        QCOMPARE(m.at(0).text, QStringLiteral("操作失败，请检查数据连接... "));
        // The save failure comes with kind 3, while the dialog messages in the other tests use
        // kind 0.
        QCOMPARE(m.at(0).kind, 3);
        // the columns after the refused one were saved all the same
        QCOMPARE(stored(t, "detail2", "F_SZ1", "F_Order").toInt(), 3);
    }

    // ------------------------------------------------------------ the store

    void storeReadsColumnsInStoredOrder_data() { addBackendRows(); }
    // The layout name is matched without regard to case. The fieldless row is skipped, and the
    // rows come out sorted by F_Order: F_a (1), then F_b and F_c (both 2) in insertion order. The
    // Others layout never mixes in.
    void storeReadsColumnsInStoredOrder()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        // rows in another order than their positions; equal positions keep the order they were added in
        addLayout(t, "Orders",
                  {{"F_b", "b", 0, true, false, "", "", 0, 0, 2},
                   {"", QStringLiteral("空字段"), 50, true, false, "", "", 0, 0, 0},
                   {"  F_a ", "a", -5, false, true, "0.00", "", 2, 1, 1},
                   {"F_c", "c", 60, true, false, "", "", 0, 2, 2}});
        addLayout(t, "Others", {{"F_x", "x", 70, true, false, "", "", 0, 0, 0}});
        QVERIFY(t.exec("update cfg_Grid set F_Alignment = NULL where F_name = 'Orders' and F_FieldName = 'F_c'"));
        const GridLayoutRead r = GridLayoutStore().load("ORDERS");
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.columns.size(), 3);
        QCOMPARE(r.columns.at(0).fieldName, QString("F_a")); // trimmed
        QCOMPARE(r.columns.at(1).fieldName, QString("F_b"));
        QCOMPARE(r.columns.at(2).fieldName, QString("F_c"));
        const DataGridColumn a = r.columns.at(0);
        QCOMPARE(a.title, QString("a"));
        QCOMPARE(a.width, 80); // no usable width: the default
        QCOMPARE(r.columns.at(1).width, 80);
        // A width of 0 and a width of -5 both become 80, while 60 is kept.
        QCOMPARE(r.columns.at(2).width, 60);
        QVERIFY(!a.visible);
        QVERIFY(a.readOnly);
        QCOMPARE(a.displayFormat, QString("0.00"));
        QCOMPARE(a.footerFormat, QString("0.00"));
        QCOMPARE(r.columns.at(2).alignment, DataGridColumn::Align::Default); // no alignment stored

        // A name with no rows is a successful read with no columns, not an error.
        const GridLayoutRead none = GridLayoutStore().load("nothing");
        QVERIFY(none.ok);
        QVERIFY(none.columns.isEmpty());
    }

    // The codes cfg_Grid stores for footers and alignments, read and written.
    void storeCodes_data() { addBackendRows(); }
    // Codes 0 to 2 map both ways. An unknown code 7 reads as None and Default, and writing those
    // back stores footer 0 and a NULL alignment.
    void storeCodes()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        struct Case
        {
            const char *field;
            int footerCode;
            DataGridColumn::FooterType footer;
            int alignCode;
            DataGridColumn::Align align;
            int writtenFooter;
            QVariant writtenAlign;
        };
        using F = DataGridColumn::FooterType;
        using A = DataGridColumn::Align;
        const QList<Case> cases = {
            {"F_none", 0, F::None, 0, A::Left, 0, 0},
            {"F_text", 1, F::Text, 1, A::Center, 1, 1},
            {"F_sum", 2, F::Sum, 2, A::Right, 2, 2},
            // codes nobody writes read as no footer and the grid's own alignment
            {"F_odd", 7, F::None, 7, A::Default, 0, QVariant()},
        };
        QList<LayoutRow> rows;
        for (int i = 0; i < cases.size(); ++i)
            rows.append({cases.at(i).field, "t", 80, true, false, "", "", cases.at(i).footerCode, cases.at(i).alignCode, i});
        addLayout(t, "codes", rows);

        GridLayoutStore store;
        const GridLayoutRead r = store.load("codes");
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.columns.size(), cases.size());
        for (int i = 0; i < cases.size(); ++i) {
            QCOMPARE(r.columns.at(i).footerType, cases.at(i).footer);
            QCOMPARE(r.columns.at(i).alignment, cases.at(i).align);
        }
        // The read columns are saved unchanged, so each stored code shows how the read value is
        // written back.
        QVERIFY(store.save("codes", r.columns).ok());
        for (const Case &c : cases) {
            QCOMPARE(stored(t, "codes", c.field, "F_FooterType").toInt(), c.writtenFooter);
            const QVariant align = stored(t, "codes", c.field, "F_Alignment");
            QCOMPARE(align.isNull(), c.writtenAlign.isNull());
            if (!align.isNull())
                QCOMPARE(align.toInt(), c.writtenAlign.toInt());
        }
    }

    void storeSavesTheRowsThatExist_data() { addBackendRows(); }
    void storeSavesTheRowsThatExist()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        addLayout(t, "ActivityMan", activityLayout());
        addLayout(t, "QuoteMan", activityLayout());
        GridLayoutStore store;
        QVector<DataGridColumn> cols = store.load("ActivityMan").columns;
        QCOMPARE(cols.size(), 4);
        // The load order code, name, SZ1, editdate becomes SZ1, name, code, editdate, so cols[2]
        // is F_code and F_SZ1 takes position 0.
        std::swap(cols[0], cols[2]); // F_SZ1, F_name, F_code, F_editdate
        DataGridColumn &code = cols[2];
        code.title = QStringLiteral("客户'编号");
        code.footerValue = QStringLiteral("合'计");
        code.displayFormat = QStringLiteral("0'号'");
        code.footerFormat = code.displayFormat;
        code.width = 111;
        code.readOnly = true;
        cols[3].visible = true;
        cols.append(DataGridColumn("F_QQ", "QQ")); // no row of its own
        // the name is written lower-cased; the server ignores case anyway
        const GridLayoutWrite w = store.save("ACTIVITYMAN", cols);
        QVERIFY2(w.ok(), qPrintable(w.error));

        QCOMPARE(stored(t, "ActivityMan", "F_SZ1", "F_Order").toInt(), 0);
        QCOMPARE(stored(t, "ActivityMan", "F_code", "F_Order").toInt(), 2);
        QCOMPARE(stored(t, "ActivityMan", "F_code", "F_Caption").toString(), QStringLiteral("客户'编号"));
        QCOMPARE(stored(t, "ActivityMan", "F_code", "F_FooterValue").toString(), QStringLiteral("合'计"));
        QCOMPARE(stored(t, "ActivityMan", "F_code", "F_DisplayFormat").toString(), QStringLiteral("0'号'"));
        QCOMPARE(stored(t, "ActivityMan", "F_code", "F_Width").toInt(), 111);
        QCOMPARE(stored(t, "ActivityMan", "F_code", "F_ReadOnly").toInt(), 1);
        QCOMPARE(stored(t, "ActivityMan", "F_editdate", "F_Visible").toInt(), 1);
        // the row without a field is left alone, and no row is added
        QCOMPARE(stored(t, "ActivityMan", "", "F_Order").toInt(), 4);
        QCOMPARE(t.count("cfg_Grid", "F_name = 'ActivityMan'"), 5);
        QCOMPARE(t.count("cfg_Grid", "F_FieldName = 'F_QQ'"), 0);
        // another layout with the same fields keeps its own settings
        QCOMPARE(stored(t, "QuoteMan", "F_code", "F_Order").toInt(), 0);
        QCOMPARE(stored(t, "QuoteMan", "F_code", "F_Caption").toString(), QStringLiteral("客户编号"));

        // The reload must equal the saved list exactly, including footerFormat, which the loader
        // copies from displayFormat. The F_QQ column is removed first because it was never stored.
        const GridLayoutRead back = store.load("activityman");
        QVERIFY(back.ok);
        cols.removeLast();
        QCOMPARE(back.columns, cols);
    }

    void storeReportsFailures_data() { addBackendRows(); }
    void storeReportsFailures()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        addLayout(t, "detail2", activityLayout());
        GridLayoutStore store;
        QVector<DataGridColumn> cols = store.load("detail2").columns;
        QCOMPARE(cols.size(), 4);

        // one column refused: the others are still written
        QVERIFY(refuseNameColumn(t));
        // Rotating gives editdate, code, name, SZ1. Only the F_name update is refused, so failed
        // is 1, firstField names it, and the error carries the trigger's text.
        std::rotate(cols.begin(), cols.begin() + 3, cols.end()); // F_editdate, F_code, F_name, F_SZ1
        GridLayoutWrite w = store.save("detail2", cols);
        QCOMPARE(w.failed, 1);
        QCOMPARE(w.firstField, QString("F_name"));
        QVERIFY2(w.error.contains("refused"), qPrintable(w.error));
        QCOMPARE(stored(t, "detail2", "F_editdate", "F_Order").toInt(), 0);
        // F_name keeps its old position 1 rather than the 2 it was given, while the columns before
        // and after it get their new positions.
        QCOMPARE(stored(t, "detail2", "F_name", "F_Order").toInt(), 1);
        QCOMPARE(stored(t, "detail2", "F_SZ1", "F_Order").toInt(), 3);

        // no table: the read says why, the save counts every column
        QVERIFY(t.exec("drop table cfg_Grid"));
        const GridLayoutRead r = store.load("detail2");
        QVERIFY(!r.ok);
        QVERIFY(!r.error.isEmpty());
        QVERIFY(r.columns.isEmpty());
        w = store.save("detail2", cols);
        QCOMPARE(w.failed, cols.size());
        QCOMPARE(w.firstField, QString("F_editdate"));
        QVERIFY(!w.error.isEmpty());
    }

    void storeUsesItsOwnConnection_data() { addBackendRows(); }
    void storeUsesItsOwnConnection()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        addLayout(t, "ActivityMan", activityLayout());
        QString error;
        // The store can work through a named connection opened separately from the test's own.
        QVERIFY2(Database::open("layouts", t.settings(), &error), qPrintable(error));
        GridLayoutStore store("layouts");
        QCOMPARE(store.database().connectionName(), QString("layouts"));
        QVector<DataGridColumn> cols = store.load("ActivityMan").columns;
        QCOMPARE(cols.size(), 4);
        cols[0].width = 123;
        QVERIFY(store.save("ActivityMan", cols).ok());
        Database::close("layouts");
        // The change is visible through the test's own connection after the named one is closed.
        QCOMPARE(stored(t, "ActivityMan", "F_code", "F_Width").toInt(), 123);

        // a connection that is not open fails the way a broken one does
        GridLayoutStore closed("layouts");
        QVERIFY(!closed.load("ActivityMan").ok);
        QCOMPARE(closed.save("ActivityMan", cols).failed, cols.size());
        QCOMPARE(GridLayoutStore().database().connectionName(), TdmData::connectionName());
    }

    // ------------------------------------------------------- formats, columns

    void columnFormatsAndCaptions()
    {
        // ApplyColumnFormats sets display and footer formats by field name and takes titles from
        // CustomSettings. ZF1 to ZF5 take settings 1 to 5, SZ1 to SZ3 take 6 to 8, and RQ1 to RQ3
        // take 9 to 11, as the checks show. Lower-case F_zf5 matches as well. F_name keeps its
        // title and gets no format.
        TestDb t;
        AppState st = appState();
        st.MoneyFormat = QStringLiteral("￥,0.00");
        st.UnitPriceFormat = QStringLiteral("￥,0.0000");
        st.QtyFormat = QStringLiteral("0.##");
        for (int i = 0; i < 11; ++i)
            st.CustomSettings[i] = QStringLiteral("自定义%1").arg(i + 1);
        replaceAppState(st);
        GridFixture f;
        const QStringList fields = {"F_price", "F_totalprice", "F_spprice", "F_amount", "F_ZF1",  "F_zf5",
                                    "F_SZ1",   "F_SZ3",        "F_RQ1",     "F_RQ3",    "F_name", "F_priceamount"};
        QVector<DataGridColumn> cols;
        for (const QString &fld : fields)
            cols.append(DataGridColumn(fld, fld));
        f.grid.setColumns(cols);
        t.dm()->ApplyColumnFormats(&f.grid);
        const auto col = [&](const QString &fld) { return f.grid.column(f.grid.columnOfField(fld)); };
        QCOMPARE(col("F_price").displayFormat, QStringLiteral("￥,0.00"));
        QCOMPARE(col("F_price").footerFormat, QStringLiteral("￥,0.00"));
        QCOMPARE(col("F_totalprice").displayFormat, QStringLiteral("￥,0.00"));
        QCOMPARE(col("F_spprice").displayFormat, QStringLiteral("￥,0.0000"));
        QCOMPARE(col("F_amount").displayFormat, QStringLiteral("0.##"));
        // F_priceamount fits both the money and the quantity tests; the quantity format is applied
        // last, so it wins.
        QCOMPARE(col("F_priceamount").displayFormat, QStringLiteral("0.##")); // the later test wins
        QCOMPARE(col("F_name").displayFormat, QString());
        QCOMPARE(col("F_name").title, QString("F_name"));
        QCOMPARE(col("F_ZF1").title, QStringLiteral("自定义1"));
        QCOMPARE(col("F_zf5").title, QStringLiteral("自定义5"));
        QCOMPARE(col("F_SZ1").title, QStringLiteral("自定义6"));
        QCOMPARE(col("F_SZ3").title, QStringLiteral("自定义8"));
        QCOMPARE(col("F_RQ1").title, QStringLiteral("自定义9"));
        QCOMPARE(col("F_RQ3").title, QStringLiteral("自定义11"));
        // Restores a default state so that the formats and settings set here do not reach later
        // tests.
        replaceAppState(AppState());
    }

    void goodsColumns()
    {
        // Every column starts read-only. PrepareGoodsColumns makes the grid editable and leaves
        // only F_GDname, F_type and F_unit read-only. Only F_GDname always shows its edit button.
        // F_spec is absent from the grid, and its absence causes no failure.
        TestDb t;
        GridFixture f("select * from t_XSdetail order by F_ID");
        const QStringList fields = {"F_GDcode", "F_GDname", "F_type", "F_unit", "F_amount", "F_price"}; // no F_spec
        QVector<DataGridColumn> cols;
        for (const QString &fld : fields) {
            DataGridColumn c(fld, fld);
            c.readOnly = true;
            cols.append(c);
        }
        f.grid.setColumns(cols);
        t.dm()->PrepareGoodsColumns(&f.grid);
        QVERIFY(!f.grid.isReadOnly());
        for (int i = 0; i < f.grid.columnCount(); ++i) {
            const DataGridColumn c = f.grid.column(i);
            const bool fixed = QStringList{"F_GDname", "F_type", "F_unit"}.contains(c.fieldName);
            QCOMPARE(c.readOnly, fixed);
            QCOMPARE(c.alwaysShowEditButton, c.fieldName == "F_GDname");
        }
    }

    void exportsWhatTheGridShows_data() { addBackendRows(); }
    void exportsWhatTheGridShows()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        Script s;
        addClients(t);
        GridFixture f;
        // Marks F_editdate so the data set shows the empty date text as empty; F_RQ1 is left
        // unmarked for comparison.
        f.ds.setEmptyDateFields({"F_editdate"});
        DataGridColumn money("F_SZ1", QStringLiteral("金额"), 100);
        money.displayFormat = QStringLiteral("￥,0.00");
        DataGridColumn hidden("F_QQ", "QQ");
        hidden.visible = false;
        f.grid.setColumns(
            {DataGridColumn("F_code", QStringLiteral("客户编号"), 70), DataGridColumn("F_name", QStringLiteral("客户名称")),
             hidden, money, DataGridColumn("F_SZ2", QStringLiteral("数量")), DataGridColumn("F_useFlag", QStringLiteral("停用")),
             DataGridColumn("F_editdate", QStringLiteral("录入日期")), DataGridColumn("F_RQ1", QStringLiteral("日期一"))});
        // The cursor is left on the last record; the export returns it to the first.
        f.ds.last();
        const QString path = exportGrid(t, &f.grid, QStringLiteral("客户档案资料"));
        const QString docs = QDir(m_home.path()).filePath("Documents");
        QCOMPARE(QFileInfo(path).absolutePath(), docs);
        // The file name is the title, the date and time, an optional number for a clash, and
        // .xlsx.
        QVERIFY2(QRegularExpression(QStringLiteral("^客户档案资料_\\d{8}_\\d{6}(_\\d+)?\\.xlsx$"))
                     .match(QFileInfo(path).fileName())
                     .hasMatch(),
                 qPrintable(path));
        // A successful export opens the file through its URL, which the Script records instead of
        // launching anything.
        QCOMPARE(s.urls.size(), 1);
        QCOMPARE(s.urls.at(0).toLocalFile(), path);
        QCOMPARE(f.ds.currentRow(), 0); // the first record afterwards

        const QJsonObject book = ReadBack::workbook(path);
        QCOMPARE(book.value("sheets").toArray(), QJsonArray{QStringLiteral("客户档案资料")});
        // maxRow 4 is the title row plus the three clients.
        QCOMPARE(book.value("maxRow").toInt(), 4);
        const auto cell = [&](const char *ref) { return ReadBack::cell(book, ref); };
        QCOMPARE(cell("A1").value("v").toString(), QStringLiteral("客户编号"));
        QCOMPARE(cell("B1").value("v").toString(), QStringLiteral("客户名称"));
        QVERIFY(cell("C1").isEmpty()); // the hidden column leaves its place empty
        QVERIFY(cell("C2").isEmpty());
        QCOMPARE(cell("D1").value("v").toString(), QStringLiteral("金额"));
        QCOMPARE(cell("H1").value("v").toString(), QStringLiteral("日期一"));
        // text stays text, leading zeros and all
        QCOMPARE(cell("A2").value("v").toString(), QString("001"));
        QCOMPARE(cell("A2").value("t").toString(), QString("s"));
        QCOMPARE(cell("A2").value("f").toString(), QString("@"));
        QCOMPARE(cell("B3").value("v").toString(), QStringLiteral("乙公司"));
        // numbers are numbers with the column's format in the workbook's notation
        QCOMPARE(cell("D3").value("t").toString(), QString("n"));
        QCOMPARE(cell("D3").value("v").toDouble(), 2001.0);
        // The column format "￥,0.00" is written in the workbook's notation as "￥#,##0.00". F_SZ2
        // has no format and gets General.
        QCOMPARE(cell("D3").value("f").toString(), QStringLiteral("￥#,##0.00"));
        QCOMPARE(cell("E4").value("v").toDouble(), 3.0);
        QCOMPARE(cell("E4").value("f").toString(), QString("General"));
        // yes/no and dates
        QCOMPARE(cell("F3").value("v").toString(), QStringLiteral("是"));
        QCOMPARE(cell("F2").value("v").toString(), QStringLiteral("否"));
        QCOMPARE(cell("G2").value("v").toString(), QString("2026-03-01"));
        QCOMPARE(cell("G2").value("t").toString(), QString("s"));
        // G4 is the third client's empty date, blanked by the data set. H2 is F_RQ1, blank because
        // of the stored empty text itself.
        QVERIFY(cell("G4").isEmpty()); // the empty date, through the display hook
        QVERIFY(cell("H2").isEmpty()); // the empty date as stored text
        // F_SZ1 was given width 100 and F_code width 70, and the sheet keeps that ratio.
        QVERIFY(book.value("widths").toObject().value("D").toDouble() > book.value("widths").toObject().value("A").toDouble());
        QVERIFY(!s.hasMessages());
    }

    void exportEdgeCases()
    {
        TestDb t;
        Script s;
        GridFixture f;
        f.grid.setColumns(
            {DataGridColumn("F_code", QStringLiteral("客户编号")), DataGridColumn("F_name", QStringLiteral("客户名称"))});
        // an empty list gives the titles alone; a title no sheet may carry is mended
        const QString path = exportGrid(t, &f.grid, QStringLiteral("客户/名单:[2026]"));
        QVERIFY(QFileInfo(path).fileName().startsWith(QStringLiteral("客户_名单_[2026]_")));
        QJsonObject book = ReadBack::workbook(path);
        QCOMPARE(book.value("sheets").toArray(), QJsonArray{QStringLiteral("客户_名单__2026_")});
        QCOMPARE(book.value("maxRow").toInt(), 1);
        QCOMPARE(ReadBack::cell(book, "B1").value("v").toString(), QStringLiteral("客户名称"));

        // no program for workbooks: the operator is told where the file is
        s.urlResult = false;
        const QString second = exportGrid(t, &f.grid, QStringLiteral("客户档案资料"));
        QVERIFY(QFileInfo::exists(second));
        auto m = s.takeMessages();
        QCOMPARE(m.size(), 1);
        QCOMPARE(m.at(0).kind, 0);
        QVERIFY2(m.at(0).text.contains(second), qPrintable(m.at(0).text));
        // the same second gives a second name, not the first file overwritten
        const QString third = exportGrid(t, &f.grid, QStringLiteral("客户档案资料"));
        s.takeMessages();
        QVERIFY(third != second);
        QVERIFY(QFileInfo::exists(second) && QFileInfo::exists(third));
        s.urlResult = true;

        // a cell that no workbook holds: reported with the reason, no file left
        t.insert("t_client", {{"F_cltID", 1}, {"F_code", "X"}, {"F_name", QString(40000, QChar('x'))}});
        QVERIFY(f.ds.reopen());
        const int before = QDir(QDir(m_home.path()).filePath("Documents")).entryList(QDir::Files).size();
        QVERIFY(exportGrid(t, &f.grid, QStringLiteral("超长")).isEmpty());
        m = s.takeMessages();
        QCOMPARE(m.size(), 1);
        QCOMPARE(m.at(0).kind, 3);
        QVERIFY2(m.at(0).text.contains(QStringLiteral("单元格文字超过 32767 个字符")), qPrintable(m.at(0).text));
        QCOMPARE(QDir(QDir(m_home.path()).filePath("Documents")).entryList(QDir::Files).size(), before);

        // an export the operator stops: no file, no message
        BusyWork::setDialogDelay(0);
        QTimer::singleShot(0, [] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<QProgressDialog *>(w))
                    d->cancel();
        });
        const int files = QDir(QDir(m_home.path()).filePath("Documents")).entryList(QDir::Files).size();
        QVERIFY(exportGrid(t, &f.grid, QStringLiteral("停止")).isEmpty());
        BusyWork::setDialogDelay(1000);
        QVERIFY(!s.hasMessages());
        QCOMPARE(QDir(QDir(m_home.path()).filePath("Documents")).entryList(QDir::Files).size(), files);
        // A stopped export must also leave no wait cursor behind.
        QVERIFY(!QApplication::overrideCursor());

        // a documents folder that cannot be made
        QTemporaryDir other;
        // A plain file named Documents under the new HOME means the folder cannot be created. HOME
        // is restored before the message check.
        QFile blocker(QDir(other.path()).filePath("Documents"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        qputenv("HOME", other.path().toUtf8());
        QVERIFY(exportGrid(t, &f.grid, QStringLiteral("客户档案资料")).isEmpty());
        qputenv("HOME", m_home.path().toUtf8());
        m = s.takeMessages();
        QCOMPARE(m.size(), 1);
        QCOMPARE(m.at(0).kind, 3);
        QVERIFY(m.at(0).text.contains(QStringLiteral("数据没有导出")));
    }

    void printsThroughThePreview()
    {
        TestDb t;
        Script s;
        addClients(t);
        GridFixture f;
        DataGridColumn code("F_code", QStringLiteral("客户编号"));
        code.footerType = DataGridColumn::FooterType::Text;
        code.footerValue = QStringLiteral("合计");
        DataGridColumn sum("F_SZ1", QStringLiteral("金额"));
        sum.footerType = DataGridColumn::FooterType::Sum;
        sum.displayFormat = "0.00";
        f.grid.setColumns({code, DataGridColumn("F_name", QStringLiteral("客户名称")), sum});
        QTemporaryDir dir;
        const QString pdf = dir.filePath("list.pdf");
        // Only the preview is driven: any other modal dialog is rejected. onFile answers the
        // export's file prompt with the PDF path, and the handler returns whatever result closing
        // left.
        s.onModal([&](QDialog *d) {
            auto *preview = qobject_cast<Rpt::ReportPreview *>(d);
            if (!preview)
                return int(QDialog::Rejected);
            s.onFile(pdf);
            trigger(preview, "actExport");
            trigger(preview, "actClose");
            return d->result();
        });
        t.dm()->PrintGrid(&f.grid, QStringLiteral("代码列表"), 1, QStringLiteral("制表 date"), QStringLiteral("某某公司"));
        // The preview is the only dialog PrintGrid shows.
        QCOMPARE(s.dialogsShown(), QStringList{"ReportPreview"});
        const QString text = ReadBack::pdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("代码列表")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("某某公司")));
        // The header text "制表 date" comes out as "制表 打印日期：" followed by today's date in
        // year-month-day form.
        QVERIFY(
            text.contains(QStringLiteral("制表 打印日期：") + QDate::currentDate().toString(QStringLiteral("yyyy年MM月dd日"))));
        QVERIFY(text.contains(QStringLiteral("丙公司")));
        QVERIFY(text.contains(QStringLiteral("合计")));
        // The text footer and the formatted sum 6003.00 both reach the printout.
        QVERIFY(text.contains("6003.00"));

        // blank header and footer texts print nothing of their own
        const QString plain = dir.filePath("plain.pdf");
        s.onModal([&](QDialog *d) {
            s.onFile(plain);
            trigger(d, "actExport");
            return int(QDialog::Rejected);
        });
        // A header of spaces and an empty company leave no date line; the rows still print.
        t.dm()->PrintGrid(&f.grid, QStringLiteral("代码列表"), 0, QStringLiteral("  "), QString());
        const QString plainText = ReadBack::pdfText(plain);
        QVERIFY(plainText.contains(QStringLiteral("丙公司")));
        QVERIFY(!plainText.contains(QStringLiteral("打印日期")));
    }
};

QTEST_MAIN(TestGridServices)
#include "tst_gridservices.moc"
