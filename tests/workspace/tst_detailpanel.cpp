/*
 * Drives DetailPanel, the tabbed record view under the customer list, against a scratch database
 * that addData fills with two customers and records in every tab table. A ClientWorkspace loads
 * the customers through all(), the panel builds its list of tabs from action visibility, and each
 * tab's data set follows the workspace's current customer row. Tests keep the order
 * BuildDetailList, then ShowFirstTab, then chooseTab, and check the new, edit, delete, sort,
 * layout and export actions on the tab in front, alone and inside TFrmMain. Script catches
 * dialogs, messages, answers and opened URLs, so each answer is set before its action is
 * triggered.
 */
#include "app/Startup.h"
#include "platform/DataGrid.h"
#include "platform/DataSet.h"
#include "records/RecordCatalogue.h"
#include "security/LoginService.h"
#include "support/ReadBack.h"
#include "support/TestSupport.h"
#include "workspace/ClientListPanel.h"
#include "workspace/ClientWorkspace.h"
#include "workspace/DetailPanel.h"
#include "workspace/MainStartup.h"
#include "workspace/TFrmMain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QTabBar>
#include <QTableWidget>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

using namespace TestSupport;

namespace {
// The customer query passed to RefreshClientList. The "(1=1)" condition filters nothing, so every
// inserted customer loads, in F_ID order.
SqlStatement all() { return {QStringLiteral("select * from t_client where (1=1)  order by F_ID"), {}}; }

// Customers 1 and 2, each with records in every tab (1 two contacts).
void addData(const TestDb &t)
{
    t.insert("t_client", {{"F_cltID", 1}, {"F_code", "C1"}, {"F_name", QStringLiteral("甲公司")}});
    t.insert("t_client", {{"F_cltID", 2}, {"F_code", "C2"}, {"F_name", QStringLiteral("乙公司")}});
    // Both customers get the same single row in each table, so any count above one comes from the
    // extra rows added below and outside the loop.
    for (int clt : {1, 2}) {
        t.insert("t_LXrec", {{"F_cltID", clt}, {"F_date", "2024-01-02"}, {"F_caption", QStringLiteral("拜访")}});
        t.insert("t_linkman", {{"F_cltID", clt}, {"F_name", QStringLiteral("联系人%1").arg(clt)}, {"F_birthday", "1900-08-14"}});
        t.insert("t_BJrec", {{"F_cltID", clt},
                             {"F_date", "2024-01-03"},
                             {"F_GDname", QStringLiteral("螺丝")},
                             {"F_amount", 2},
                             {"F_price", 1.5},
                             {"F_totalprice", 3}});
        t.insert("t_HTrec", {{"F_cltID", clt},
                             {"F_date", "2024-01-04"},
                             {"F_HTname", QStringLiteral("合同")},
                             {"F_HTprice", 1000.5},
                             {"F_YFprice", 200}});
        // A second contract per customer, which is why tab 4 counts 2 for either customer. For
        // customer 1 its footer sums 1000.5 + 1000 = 2,000.50.
        t.insert("t_HTrec",
                 {{"F_cltID", clt}, {"F_date", "2024-01-05"}, {"F_HTname", QStringLiteral("合同二")}, {"F_HTprice", 1000}});
        t.insert("t_XSrec", {{"F_cltID", clt}, {"F_code", QString("XS%1").arg(clt)}, {"F_totalPrice", 88}});
        t.insert("t_HFrec", {{"F_cltID", clt}, {"F_date", "2024-01-06"}});
        t.insert("t_TSrec", {{"F_cltID", clt}, {"F_date", "2024-01-07"}});
        // The six-decimal price is used to check that tab 8 shows "1.123456" unrounded.
        t.insert("t_GooDrec",
                 {{"F_cltID", clt}, {"F_GDcode", "P1"}, {"F_GDname", QStringLiteral("产品")}, {"F_price", 1.123456}});
        t.insert("t_TXrec", {{"F_cltID", clt}, {"F_editDate", "2024-01-08"}});
    }
    // Only customer 1 gets a second contact, so the contacts tab counts 2 for customer 1 and 1 for
    // customer 2.
    t.insert("t_linkman", {{"F_cltID", 1}, {"F_name", QStringLiteral("第二联系人")}});
}

// A value of the widest kind an operator keeps in a field of this name; a
// null value for free text, whose columns may cut it.
QVariant widestValue(const QString &field)
{
    // Lower-cased so matches ignore case, and the order of the checks matters. "handphone" is
    // tested before "phone", and the exact f_bankcode, f_shuihao and f_postcode are tested before
    // the general "code" match, so F_postcode gets six digits and not the long code. "time" comes
    // before "date", so a field with both gets "14:30".
    const QString f = field.toLower();
    if (f.contains(QLatin1String("handphone")))
        return QStringLiteral("13912345678");
    if (f.contains(QLatin1String("phone")) || f.contains(QLatin1String("fax")))
        return QStringLiteral("0755-88886666");
    if (f.contains(QLatin1String("email")))
        return QStringLiteral("zhangwei@163.com");
    if (f.contains(QLatin1String("qq")))
        return QStringLiteral("2846012345");
    if (f == QLatin1String("f_bankcode"))
        return QStringLiteral("6222021234567890123");
    if (f == QLatin1String("f_shuihao"))
        return QStringLiteral("91440300MA5D12345X");
    if (f == QLatin1String("f_postcode"))
        return QStringLiteral("518000");
    if (f.contains(QLatin1String("code")))
        return QStringLiteral("XS20261211001");
    if (f.contains(QLatin1String("time")))
        return QStringLiteral("14:30");
    if (f.contains(QLatin1String("date")) || f.contains(QLatin1String("birthday")) || f.startsWith(QLatin1String("f_rq")))
        return QDate(2026, 12, 11);
    if (f.contains(QLatin1String("price")) || f.contains(QLatin1String("amount")) || f.startsWith(QLatin1String("f_sz")))
        return 1234567.89;
    // An invalid QVariant makes cutColumns skip the field and leave its column unchecked.
    return {};
}

// Fills every field of the grid's visible columns that has a widest value,
// in the one row of TABLE, and gives the columns that cut their cell.
QStringList cutColumns(const TestDb &t, DataGrid *grid, const QString &table, DataSet *reload)
{
    // The first pass writes each value into the whole table, since the update has no where clause.
    // Callers insert a single row first, so row 0 holds every value.
    QStringList filled;
    for (int pos = 0; pos < grid->columnCount(); ++pos) {
        const DataGridColumn col = grid->column(pos);
        const QVariant v = widestValue(col.fieldName);
        if (!col.visible || !v.isValid())
            continue;
        // QVERIFY returns from the enclosing function on failure, so it has to sit in a void
        // lambda here. A failed update still fails the test, and the loop goes on.
        [&] {
            QVERIFY2(t.exec(QStringLiteral("update %1 set %2 = :v").arg(table, col.fieldName), {{":v", v}}),
                     qPrintable(col.fieldName));
        }();
        filled.append(col.fieldName);
    }
    // The data set is reopened only after all updates, so the grid reads the written values before
    // cut-off is measured.
    [&] { QVERIFY(reload->reopen()); }();
    QStringList cut;
    for (int pos = 0; pos < grid->columnCount(); ++pos) {
        const QModelIndex index = grid->model()->index(0, pos);
        // Only columns written in the first pass are judged, each at row 0. An entry reads like
        // t_client.F_fax "0755-88886666" (n px), naming the table, field, shown text and column
        // width.
        if (filled.contains(grid->column(pos).fieldName) && grid->isCutOff(index))
            cut.append(QStringLiteral("%1.%2 \"%3\" (%4 px)")
                           .arg(table, grid->column(pos).fieldName, index.data().toString())
                           .arg(grid->columnWidth(pos)));
    }
    return cut;
}

// The captions of the panel's list, top to bottom. The tests compare these in order.
QStringList listEntries(const DetailPanel &p)
{
    QStringList out;
    for (int i = 0; i < p.detailList()->count(); ++i)
        out.append(p.detailList()->item(i)->text());
    return out;
}
} // namespace

// Each slot builds its own TestDb, so no data carries over between tests.
class TestDetailPanel : public QObject
{
    Q_OBJECT

private slots:
    // Test mode points QStandardPaths at test locations, so files written by the tests stay out of
    // the user's own folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void listFollowsPermissionsAndTabsFollowTheCustomer()
    {
        // Checks that hidden actions drop their tabs from the list, that each tab opens its data
        // set when first chosen, and that each set follows the current customer.
        TestDb t;
        addData(t);
        ClientWorkspace ws;
        ws.RefreshClientList(all(), 0);
        DetailPanel p(&ws);
        // Hiding Action211 and Action212 leaves seven of the nine entries. The first remaining
        // entry is contacts, so ShowFirstTab picks tab 2.
        p.setActionVisibility([](const QString &a) { return a != "Action211" && a != "Action212"; });
        p.BuildDetailList();
        QCOMPARE(listEntries(p), (QStringList{QStringLiteral("联 系 人"), QStringLiteral("合同管理"), QStringLiteral("销售管理"),
                                              QStringLiteral("售后回访"), QStringLiteral("投诉反馈"), QStringLiteral("客户产品"),
                                              QStringLiteral("事务提醒")}));
        // Before ShowFirstTab no tab is chosen, and CurrentTab reports 0.
        QCOMPARE(p.CurrentTab(), 0);
        p.ShowFirstTab();
        QCOMPARE(p.CurrentTab(), 2);
        // The tab bar stays hidden, so only the list switches pages.
        QVERIFY(p.pages()->tabBar()->isHidden());
        QCOMPARE(p.pages()->currentWidget()->objectName(), QString("TabSheet2"));
        // Tab 4 has not been chosen yet, so its data set is still closed. Sets open when their tab
        // is first shown.
        QVERIFY(!ws.detail(4)->isOpen());
        // every tab shows the current customer's records
        const int expected[] = {0, 1, 2, 1, 2, 1, 1, 1, 1, 1};
        for (int row = 0; row < p.detailList()->count(); ++row) {
            p.detailList()->setCurrentRow(row);
            const int tab = p.CurrentTab();
            QCOMPARE(p.pages()->currentWidget()->objectName(), QString("TabSheet%1").arg(tab));
            QVERIFY2(ws.detail(tab)->isOpen(), qPrintable(QString::number(tab)));
            // Grid names run one ahead of the tab number: tab 1 uses DBGridEh2.
            QCOMPARE(p.grid(tab)->objectName(), QString("DBGridEh%1").arg(tab + 1));
            QCOMPARE(p.grid(tab)->dataSet(), ws.detail(tab));
            QVERIFY(p.grid(tab)->isReadOnly());
            // Moving the customer row reloads the open detail set. Customer 2 has one record
            // everywhere except its two contracts in tab 4.
            ws.QryMain->setCurrentRow(0);
            QCOMPARE(ws.detail(tab)->recordCount(), expected[tab]);
            ws.QryMain->setCurrentRow(1);
            QCOMPARE(ws.detail(tab)->recordCount(), tab == 4 ? 2 : 1);
            // Row 0 is restored so the next tab starts from customer 1 again.
            ws.QryMain->setCurrentRow(0);
        }
        QVERIFY(ws.QryDetail51->isOpen());
        // Screenshots are taken only when a screenshot directory is set. processEvents lets each
        // page paint first.
        if (!screenshotDir().isEmpty()) {
            p.resize(900, 320);
            p.show();
            for (int row = 0; row < p.detailList()->count(); ++row) {
                p.detailList()->setCurrentRow(row);
                QApplication::processEvents();
                screenshot(&p, QString("detailpanel-tab%1").arg(p.CurrentTab()));
            }
        }
        // footers: sums of amounts, blank empty dates
        p.chooseTab(4);
        DataGrid *g = p.grid(4);
        QCOMPARE(g->footerText(0), QStringLiteral("合计"));
        QCOMPARE(g->footerText(g->columnOfField("F_HTprice")), QString("2,000.50"));
        // Tab 8 prices keep all six decimals, and that grid has no footer.
        QCOMPARE(p.grid(8)->cellText(0, p.grid(8)->columnOfField("F_price")), QString("1.123456"));
        QVERIFY(!p.grid(8)->hasFooter());
        // Row 0 of the contacts grid shows an empty F_birthday text.
        QCOMPARE(p.grid(2)->cellText(0, p.grid(2)->columnOfField("F_birthday")), QString());
    }

    // Tests new, edit and delete on the tab in front, the dialogs they open, and the delete
    // question for the current row.
    void commandsOnTheTabInFront()
    {
        TestDb t;
        addData(t);
        ClientWorkspace ws;
        ws.RefreshClientList(all(), 0);
        DetailPanel p(&ws);
        p.resize(700, 300);
        p.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p));
        bool editVisible = true;
        // The lambda reads editVisible by reference when asked, so Action202 can be hidden partway
        // through the test without rebuilding the panel.
        p.setActionVisibility([&](const QString &a) { return a != "Action202" || editVisible; });
        p.BuildDetailList();
        Script s;
        // before any tab was chosen
        p.action("Action903")->trigger();
        QCOMPARE(s.takeTexts(), QStringList{QStringLiteral("请点击一下相关的表格。")});
        p.ShowFirstTab();
        // Nothing is hidden here, so the first entry is tab 1.
        QCOMPARE(p.CurrentTab(), 1);
        QVERIFY(p.action("Action901")->isEnabled() && p.action("Action902")->isEnabled());
        // reminders have no edit window here yet: new and edit are off
        p.chooseTab(9);
        QVERIFY(!p.action("Action901")->isEnabled());
        QVERIFY(!p.action("Action902")->isEnabled());
        p.chooseTab(2);
        QVERIFY(p.action("Action901")->isEnabled() && p.action("Action902")->isEnabled());
        // new and edit open the contact window
        s.onModal([](QDialog *d) {
            [&] { QCOMPARE(d->windowTitle(), QStringLiteral("联系人档案 - 新增")); }();
            d->findChild<QLineEdit *>("edtName")->setText(QStringLiteral("新联系人"));
            click(d, "Button1"); // continuous add: stays
            click(d, "Button2");
            return d->result();
        });
        p.action("Action901")->trigger();
        QCOMPARE(t.count("t_linkman", "F_cltID = 1"), 3);
        QCOMPARE(ws.detail(2)->text("F_name"), QStringLiteral("新联系人"));
        s.onModal([](QDialog *d) {
            [&] { QCOMPARE(d->findChild<QLineEdit *>("edtName")->text(), QStringLiteral("新联系人")); }();
            return int(QDialog::Rejected);
        });
        // A click selects row 2, the new contact, and the double-click opens the edit window
        // filled with its name. New and edit both use TfrmEmpEdit.
        QTest::mouseClick(p.grid(2)->viewport(), Qt::LeftButton, {},
                          p.grid(2)->visualRect(p.grid(2)->model()->index(2, 0)).center());
        QTest::mouseDClick(p.grid(2)->viewport(), Qt::LeftButton, {},
                           p.grid(2)->visualRect(p.grid(2)->model()->index(2, 0)).center());
        QCOMPARE(s.dialogsShown(), (QStringList{"TfrmEmpEdit", "TfrmEmpEdit"}));
        // without the customer edit permission edit does nothing at all
        editVisible = false;
        p.action("Action902")->trigger();
        QCOMPARE(s.dialogsShown().size(), 2);
        editVisible = true;
        // delete: the question, then the row is gone; no keeps it
        p.grid(2)->setFocus();
        ws.detail(2)->first();
        s.answer(2);
        QTest::keyClick(p.grid(2), Qt::Key_Delete);
        QCOMPARE(s.takeTexts(), QStringList{QStringLiteral("真的要删除当前联系人联系人1吗？")});
        QCOMPARE(t.count("t_linkman", "F_cltID = 1"), 3);
        s.answer(1);
        p.action("Action903")->trigger();
        QCOMPARE(s.takeTexts(), QStringList{QStringLiteral("真的要删除当前联系人联系人1吗？")});
        QCOMPARE(t.count("t_linkman", "F_cltID = 1"), 2);
        QCOMPARE(ws.detail(2)->recordCount(), 2);
        // a tab with nothing to edit
        ws.QryMain->setCurrentRow(1);
        ws.detail(2)->first();
        s.answer(1);
        p.action("Action903")->trigger();
        s.takeTexts();
        p.action("Action902")->trigger();
        const auto m = s.takeMessages();
        QCOMPARE(m.size(), 1);
        QCOMPARE(m.first().text, QStringLiteral("此表为空，没有联系人记录需要修改！"));
        QCOMPARE(m.first().kind, 3);
        // the tool bar and the pop-up menu carry the commands
        QCOMPARE(p.findChild<QToolBar *>("ToolBar2")->actions().size(), 5);
        QCOMPARE(p.findChild<QMenu *>("PopupMenu4")->actions().size(), 7);
    }

    // With no customers loaded, new shows a message of kind 0 and hands focus to the customer grid
    // once, through the callback, without opening a window.
    void newWithoutCustomers()
    {
        TestDb t;
        ClientWorkspace ws;
        ws.RefreshClientList(all(), 0);
        DetailPanel p(&ws);
        int focused = 0;
        p.setCustomerGridFocus([&] { ++focused; });
        p.BuildDetailList();
        p.ShowFirstTab();
        p.chooseTab(2);
        Script s;
        p.action("Action901")->trigger();
        const auto m = s.takeMessages();
        QCOMPARE(m.size(), 1);
        QCOMPARE(m.first().text, QStringLiteral("请先选择要增加联系人的客户！"));
        QCOMPARE(m.first().kind, 0);
        QCOMPARE(focused, 1);
        QVERIFY(s.dialogsShown().isEmpty());
    }

    // The panel in the main window: the tabs follow the customer list, and the
    // customer commands open the customer window.
    void inTheMainWindow()
    {
        // Logging in as operator 000 before show gives the panel all nine entries. Tab 1 is chosen
        // and opened at start.
        TestDb t;
        addData(t);
        Script s;
        TFrmMain w;
        QVERIFY(LoginService::LoadLoginState("000", QStringLiteral("系统管理员"), &w));
        w.resize(1200, 800);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        DetailPanel *p = w.detailPanel();
        QVERIFY(p && w.isAncestorOf(p));
        QCOMPARE(p->detailList()->count(), 9);
        QCOMPARE(w.CurrentTab(), 1);
        QVERIFY(w.workspace()->detail(1)->isOpen());
        QCOMPARE(w.QryMain()->recordCount(), 2);
        // All entries are visible, so list row n selects tab n + 1.
        for (int row = 0; row < 9; ++row) {
            p->detailList()->setCurrentRow(row);
            QCOMPARE(w.CurrentTab(), row + 1);
            QVERIFY(w.workspace()->detail(row + 1)->isOpen());
            screenshot(&w, QString("mainwindow-tab%1").arg(row + 1));
        }
        p->chooseTab(2);
        QCOMPARE(w.workspace()->detail(2)->recordCount(), 2);
        w.QryMain()->setCurrentRow(1);
        QCOMPARE(w.workspace()->detail(2)->recordCount(), 1);

        // Ctrl+A: a new customer, saved and current, the count follows
        s.onModal([&](QDialog *d) {
            [&] { QCOMPARE(d->windowTitle(), QStringLiteral("客户档案 - 新增")); }();
            d->findChild<QLineEdit *>("edtName")->setText(QStringLiteral("丙公司"));
            d->findChild<QCheckBox *>("CheckBox1")->setChecked(false);
            click(d, "Button1");
            return d->result();
        });
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.DBGridEh1()->setFocus();
        QTest::keyClick(w.DBGridEh1(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(t.count("t_client"), 3);
        QCOMPARE(w.QryMain()->text("F_name"), QStringLiteral("丙公司"));
        QCOMPARE(w.QryMain()->text("F_cltID"), QString("3"));
        QCOMPARE(w.findChild<QLabel *>("lblCLTnum")->text(), QStringLiteral("客户总数： 3 个"));
        QCOMPARE(w.workspace()->detail(2)->recordCount(), 0);
        // Ctrl+E and the copy
        w.QryMain()->setCurrentRow(0);
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.DBGridEh1()->setFocus();
        s.onModal([&](QDialog *d) {
            [&] {
                QCOMPARE(d->windowTitle(), QStringLiteral("客户档案 - 修改"));
                QCOMPARE(d->findChild<QLineEdit *>("edtName")->text(), QStringLiteral("甲公司"));
            }();
            click(d, "Button2");
            return d->result();
        });
        QTest::keyClick(w.DBGridEh1(), Qt::Key_E, Qt::ControlModifier);
        s.onModal([&](QDialog *d) {
            [&] {
                QCOMPARE(d->windowTitle(), QStringLiteral("客户档案 - 新增"));
                QCOMPARE(d->findChild<QLineEdit *>("edtName")->text(), QStringLiteral("甲公司"));
                QCOMPARE(d->findChild<QLineEdit *>("edtcode")->text(), QString());
            }();
            click(d, "Button2");
            return d->result();
        });
        w.action("207")->trigger();
        QCOMPARE(s.dialogsShown().size(), 3);
        // After the windows close, the contacts tab shows customer 1's two contacts again.
        QCOMPARE(w.workspace()->detail(2)->recordCount(), 2); // the customer's contacts again
        // Delete in a detail grid deletes the contact; in the customer grid it does not
        DataGrid *contacts = p->grid(2);
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        contacts->setFocus();
        s.answer(2);
        // Answer 2 keeps the contact, so only the question is checked. Delete in the customer grid
        // shows nothing.
        QTest::keyClick(contacts, Qt::Key_Delete);
        QCOMPARE(s.takeTexts(), QStringList{QStringLiteral("真的要删除当前联系人联系人1吗？")});
        w.DBGridEh1()->setFocus();
        QTest::keyClick(w.DBGridEh1(), Qt::Key_Delete);
        QVERIFY(!s.hasMessages());
        // the commands of a tab whose edit window comes later are off
        p->chooseTab(5);
        QVERIFY(!w.action("901")->isEnabled());
        p->chooseTab(2);
        QVERIFY(w.action("901")->isEnabled());
    }

    // The seeded layouts give phone numbers, e-mail addresses, codes, dates
    // and amounts room for their whole text, in the customer list and every
    // tab, in the program's own font.
    void seededLayoutsShowWholeValues()
    {
        // PrepareApplication sets the program's font, so widths are measured as the program shows
        // them.
        PrepareApplication(*qApp);
        TestDb t;
        t.insert("t_client", {{"F_cltID", 1}, {"F_code", "C1"}, {"F_name", QStringLiteral("甲公司")}});
        // One row per tab table, taken from RecordCatalogue, so cutColumns has a single row 0 in
        // each.
        for (int tab = 1; tab <= ClientWorkspace::kTabs; ++tab)
            t.insert(QString::fromLatin1(RecordCatalogue::ofTab(tab)->table), {{"F_cltID", 1}});
        TFrmMain w;
        QVERIFY(LoginService::LoadLoginState("000", QStringLiteral("系统管理员"), &w));
        w.resize(1024, 768);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QStringList cut = cutColumns(t, w.DBGridEh1(), QStringLiteral("t_client"), w.QryMain());
        DetailPanel *p = w.detailPanel();
        // Each tab is checked twice: with its current layout, and after designedColumns resets the
        // grid to the design. Every too-narrow column is collected, and the verify lists them all.
        for (int tab = 1; tab <= ClientWorkspace::kTabs; ++tab) {
            p->chooseTab(tab);
            const QString table = QString::fromLatin1(RecordCatalogue::ofTab(tab)->table);
            cut += cutColumns(t, p->grid(tab), table, w.workspace()->detail(tab));
            // and as designed, before any layout is saved
            p->grid(tab)->setColumns(DetailPanel::designedColumns(tab));
            cut += cutColumns(t, p->grid(tab), table, w.workspace()->detail(tab));
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
        p->chooseTab(2);
        screenshot(&w, QStringLiteral("mainwindow-widest-values"));

        // a double-click on a title's right border fits the column to its text
        QVERIFY(
            t.exec("update t_client set F_name = :n", {{"n", QStringLiteral("深圳市南山区科技园高新技术产业开发有限责任公司")}}));
        QVERIFY(w.QryMain()->reopen());
        DataGrid *g = w.DBGridEh1();
        const int name = g->columnOfField(QStringLiteral("F_name"));
        QVERIFY(g->isCutOff(g->model()->index(0, name)));
        QHeaderView *h = g->horizontalHeader();
        // x is the last pixel of the F_name section, where its resize handle sits; y is
        // mid-header.
        const QPoint border(h->sectionViewportPosition(name) + h->sectionSize(name) - 1, h->height() / 2);
        QTest::mouseDClick(h->viewport(), Qt::LeftButton, {}, border);
        QVERIFY(!g->isCutOff(g->model()->index(0, name)));
    }

    void editWithAnEmptyList()
    {
        // No customers: edit reports an empty table with kind 3, and new on the contacts tab gives
        // its message and moves focus to the customer grid.
        TestDb t;
        Script s;
        TFrmMain w;
        QVERIFY(LoginService::LoadLoginState("000", QStringLiteral("系统管理员"), &w));
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.action("202")->trigger();
        const auto m = s.takeMessages();
        QCOMPARE(m.size(), 1);
        QCOMPARE(m.first().text, QStringLiteral("此表为空，没有客户记录需要修改！"));
        QCOMPARE(m.first().kind, 3);
        w.detailPanel()->chooseTab(2);
        w.action("901")->trigger();
        QCOMPARE(s.takeTexts(), QStringList{QStringLiteral("请先选择要增加联系人的客户！")});
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.DBGridEh1()));
    }

    // The record tabs add and change through their edit windows, in the
    // main window: the new record shows in the tab, the summary names the
    // current customer.
    void recordsOfTheTabs()
    {
        // Tab 4 holds contracts. The new window's Memo2 names the current customer, and Button1
        // saves and stays before Button2 closes.
        TestDb t;
        addData(t);
        Script s;
        TFrmMain w;
        QVERIFY(LoginService::LoadLoginState("000", QStringLiteral("系统管理员"), &w));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.detailPanel()->chooseTab(4);
        s.onModal([](QDialog *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("客户合同记录 - 新增"));
            QVERIFY(d->findChild<QPlainTextEdit *>("Memo2")->toPlainText().contains(QStringLiteral("甲公司")));
            d->findChild<QLineEdit *>("edtHTname")->setText(QStringLiteral("新合同"));
            d->findChild<QDoubleSpinBox *>("ceHTprice")->setValue(1234.5);
            click(d, "Button1"); // continuous add: stays
            click(d, "Button2");
        });
        w.action("901")->trigger();
        QCOMPARE(t.count("t_HTrec", "F_cltID = 1 and F_HTname = :n and F_HTprice = 1234.5", {{"n", QStringLiteral("新合同")}}),
                 1);
        DataSet *contracts = w.detailPanel()->grid(4)->dataSet();
        QCOMPARE(contracts->text("F_HTname"), QStringLiteral("新合同"));
        // In the edit window Button1 alone saves and ends the dialog. The tab's data set then
        // shows the changed name.
        s.onModal([](QDialog *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("客户合同记录 - 修改"));
            QCOMPARE(d->findChild<QLineEdit *>("edtHTname")->text(), QStringLiteral("新合同"));
            d->findChild<QLineEdit *>("edtHTname")->setText(QStringLiteral("改过的合同"));
            click(d, "Button1");
        });
        w.action("902")->trigger();
        QCOMPARE(t.count("t_HTrec", "F_HTname = :n", {{"n", QStringLiteral("改过的合同")}}), 1);
        QCOMPARE(contracts->text("F_HTname"), QStringLiteral("改过的合同"));
    }

    // The main window's menus open the record lists and the statistics.
    void listsAndStatisticsFromTheMenus()
    {
        // The window is built with ProgramCommands(), so these menu codes have handlers. Each must
        // be enabled and open the dialog of the listed name, one dialog per code.
        TestDb t;
        addData(t);
        Script s;
        TFrmMain w(ProgramCommands());
        QVERIFY(LoginService::LoadLoginState("000", QStringLiteral("系统管理员"), &w));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // clang-format off
        const QList<QPair<const char *, const char *>> commands = {
            {"211", "TfrmActivityMan"}, {"212", "TfrmBaoJiaMan"},  {"213", "TfrmHeTongMan"},  {"215", "TfrmHuiFangMan"},
            {"216", "TfrmTouSuMan"},    {"403", "TfrmLXdetailTj"}, {"404", "TfrmBJdetailTj"}, {"405", "TfrmHTdetailTJ"},
            {"407", "TFrmHFdetailTJ"},  {"408", "TFrmTSdetailTJ"},
        };
        // clang-format on
        for (const auto &[code, window] : commands) {
            QVERIFY2(w.action(code)->isEnabled(), code);
            s.onModal([window](QDialog *d) { QCOMPARE(d->objectName(), QString::fromLatin1(window)); });
            w.action(code)->trigger();
        }
        QCOMPARE(s.dialogsShown().size(), commands.size());
    }

    void sortLayoutAndExport()
    {
        // The sort window lists fields in vle1, caption in column 0 and order in column 1. Setting
        // the contract-amount row to ascending gives the sort text "f_htprice asc," and puts 1000
        // before 1000.5.
        TestDb t;
        addData(t);
        ClientWorkspace ws;
        ws.RefreshClientList(all(), 0);
        DetailPanel p(&ws);
        p.BuildDetailList();
        p.ShowFirstTab();
        p.chooseTab(4);
        Script s;
        // sort by the dialog
        s.onModal([](QDialog *d) {
            auto *vle = d->findChild<QTableWidget *>("vle1");
            if (!vle)
                return int(QDialog::Rejected);
            for (int r = 0; r < vle->rowCount(); ++r)
                if (vle->item(r, 0) && vle->item(r, 0)->text() == QStringLiteral("合同金额"))
                    vle->item(r, 1)->setText(QStringLiteral("升序"));
            click(d, "btnOk");
            return d->result();
        });
        p.action("Action904")->trigger();
        QCOMPARE(ws.detail(4)->sortText().toLower(), QString("f_htprice asc,"));
        QCOMPARE(ws.detail(4)->value(0, "F_HTname").toString(), QStringLiteral("合同二"));
        // the layout is saved only on yes
        p.grid(4)->setColumnVisible(1, false);
        s.answer(2);
        p.action("Action906")->trigger();
        QCOMPARE(s.takeTexts(), QStringList{QStringLiteral("真的要保存当前网格设置吗？")});
        QCOMPARE(t.count("cfg_Grid", "F_name = 'detail5' and F_Visible = 0"), 0);
        s.answer(1);
        p.action("Action906")->trigger();
        s.takeTexts();
        QCOMPARE(t.count("cfg_Grid", "F_name = 'detail5' and F_FieldName = 'F_HTcode' and F_Visible = 0"), 1);
        // the stored layout comes back
        DetailPanel q(&ws);
        q.LoadGridLayouts();
        QVERIFY(!q.grid(4)->column(q.grid(4)->columnOfField("F_HTcode")).visible);
        QCOMPARE(q.grid(4)->column(0).footerValue, QStringLiteral("合计"));
        QCOMPARE(q.grid(4)->column(q.grid(4)->columnOfField("F_HTprice")).footerType, DataGridColumn::FooterType::Sum);
        // Each of the nine grids, detail2 to detail10, has stored rows in cfg_Grid.
        for (int n = 1; n <= 9; ++n)
            QVERIFY2(t.count("cfg_Grid", "F_name = :n", {{"n", QString("detail%1").arg(n + 1)}}) > 0,
                     qPrintable(QString::number(n)));
        // export with the tab's title
        p.action("Action31")->trigger();
        QCOMPARE(s.urls.size(), 1);
        const QString path = s.urls.first().toLocalFile();
        const QJsonObject book = ReadBack::workbook(path);
        QCOMPARE(book.value("sheets").toArray().first().toString(), QStringLiteral("合同管理记录"));
        QCOMPARE(book.value("maxRow").toInt() >= 3, true);
        QFile::remove(path);
    }
};

QTEST_MAIN(TestDetailPanel)
#include "tst_detailpanel.moc"
