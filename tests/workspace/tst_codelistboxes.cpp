// Drop-downs whose list is read anew each time they are entered keep what the
// operator typed and the entry the operator clicks in their opened list, in
// every window that has them.
#include "app/AppState.h"
#include "platform/DataSet.h"
#include "records/CustomerRecordWindow.h"
#include "records/RecordEditWindow.h"
#include "records/StatisticsWindow.h"
#include "sales/TDlgGoodXz.h"
#include "sales/TfrmGoodEdit.h"
#include "sales/TfrmGoodGL.h"
#include "sales/TfrmXiaoShouEdit.h"
#include "support/TestSupport.h"
#include "workspace/ClientWorkspace.h"
#include "workspace/TDlgCltCx.h"
#include "workspace/TfrmCltEdit.h"
#include "workspace/TfrmEmpEdit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>

using namespace TestSupport;

namespace {
// Inserts one t_code row per name under the given list type, setting only F_type and F_name. The
// type is read as Latin-1 and each name as UTF-8.
void codes(const TestDb &t, const char *type, std::initializer_list<const char *> names)
{
    for (const char *n : names)
        t.insert("t_code", {{"F_type", QString::fromLatin1(type)}, {"F_name", QString::fromUtf8(n)}});
}

// Values in every list the windows below read, so that the entry the test
// adds later is not the only one.
void someData(const TestDb &t)
{
    codes(t, "caption", {"回访"});
    codes(t, "mode", {"当面"});
    codes(t, "htstatus", {"草拟"});
    codes(t, "empname", {"钱七"});
    codes(t, "dept", {"财务部"});
    codes(t, "gdtype", {"文具"});
    codes(t, "unit", {"个"});
    // The employee list lives in t_employee rather than t_code, which matches the special case in
    // addToList.
    t.insert("t_employee", {{"F_name", QStringLiteral("李四")}});
    // Two customers of different types. A filter on the key-customer type therefore cuts the list
    // from two customers to one, and filterKeepsThePick counts on that.
    t.insert("t_client",
             {{"F_cltID", 1}, {"F_code", "C001"}, {"F_name", QStringLiteral("甲公司")}, {"F_type", QStringLiteral("重点客户")}});
    t.insert("t_client",
             {{"F_cltID", 2}, {"F_code", "C002"}, {"F_name", QStringLiteral("乙公司")}, {"F_type", QStringLiteral("普通客户")}});
    // Two goods of different types, for the same reason. Filtering by the hardware type keeps only
    // the first of them.
    t.insert("t_goods",
             {{"F_code", "000001"}, {"F_name", QStringLiteral("螺丝")}, {"F_type", QStringLiteral("五金")}, {"F_price", 2.5}});
    t.insert("t_goods",
             {{"F_code", "000002"}, {"F_name", QStringLiteral("订书机")}, {"F_type", QStringLiteral("文具")}, {"F_price", 12}});
}

// A value added to a list while the window is open (by another window or
// workstation): the box has it once it is entered again.
void addToList(const TestDb &t, const QString &list, const QString &entry)
{
    if (list == QLatin1String("employee"))
        t.insert("t_employee", {{"F_name", entry}});
    else
        t.insert("t_code", {{"F_type", list}, {"F_name", entry}});
}

// Shows the window, asks for activation and waits for the platform to report it active. Keyboard
// focus and the Tab key clicks below need an active window, so callers QVERIFY the result.
bool activate(QWidget *w)
{
    w->show();
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
}

// Types into the box as the operator does, and leaves it with Tab.
void typeInto(QComboBox *box, const QString &text)
{
    // Giving focus with a Tab reason enters the box the way the operator's Tab would. A QVERIFY
    // failure here returns only from this helper, so callers check QTest::currentTestFailed
    // afterwards.
    box->setFocus(Qt::TabFocusReason);
    QVERIFY(box->hasFocus());
    typeText(box, text);
    QTest::keyClick(box, Qt::Key_Tab);
    // The Tab must take focus off the box. A box that kept focus would not be entered anew by the
    // arrow click in pickWithMouse.
    QVERIFY(!box->hasFocus());
}

// A click on the box's arrow (which enters it and opens its list), then a
// click on the entry in the opened list.
void pickWithMouse(QComboBox *box, const QString &entry, const QString &typedBefore)
{
    // The arrow rectangle comes from a style option filled in like the box's own, so the click
    // lands on the arrow under any style. Editability is copied because the style may place the
    // arrow differently for an editable box.
    QStyleOptionComboBox opt;
    opt.initFrom(box);
    opt.editable = box->isEditable();
    opt.subControls = QStyle::SC_All;
    const QRect arrow = box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, box);
    QTest::mouseClick(box, Qt::LeftButton, {}, arrow.center());
    QAbstractItemView *view = box->view();
    // The popup opens through the event loop, so QTRY_VERIFY waits for it rather than testing at
    // once.
    QTRY_VERIFY(view->isVisible());
    // entering the box read its list and kept what was typed
    QCOMPARE(box->currentText(), typedBefore);
    // findText searches the list as it was read when the box was entered. If the entry added
    // meanwhile was not read in, row is -1 and the failure message names the entry.
    const int row = box->findText(entry);
    QVERIFY2(row >= 0, qPrintable(entry + QStringLiteral(" is not in the list")));
    // The index is built in the box's modelColumn so that visualRect refers to the column the view
    // shows. scrollTo comes first because the entry may lie below the visible part of the list.
    const QModelIndex index = box->model()->index(row, box->modelColumn());
    view->scrollTo(index);
    const QPoint at = view->visualRect(index).center();
    // The pointer is moved onto the entry before the press, as a real pointer would arrive there
    // before clicking.
    QTest::mouseMove(view->viewport(), at);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    // After the click the popup closes. Only then do the box text and focus settle, so the last
    // checks come after this wait.
    QTRY_VERIFY(!view->isVisible());
    QCOMPARE(box->currentText(), entry);
    QVERIFY(box->hasFocus());
}

// The whole of it in a window: typed, left, entered again, an entry clicked.
void typeThenPick(QComboBox *box, const QString &entry)
{
    // The same text is passed on as typedBefore so that pickWithMouse can check the box kept it
    // when it was entered again.
    typeInto(box, QStringLiteral("先打的字"));
    // Failures inside typeInto return only from that helper. This check stops a failed typing step
    // from running on into the mouse pick.
    if (QTest::currentTestFailed())
        return;
    pickWithMouse(box, entry, QStringLiteral("先打的字"));
}

// Every customer ordered by F_ID, with an empty list of bound values.
SqlStatement allCustomers() { return {QStringLiteral("select * from t_client where (1=1)  order by F_ID"), {}}; }
} // namespace

class TestCodeListBoxes : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and replaces the application state with a fresh one that
    // carries only an operator name, so no setting left by an earlier test carries over.
    void init()
    {
        AppState st;
        st.OperName = QStringLiteral("张三");
        replaceAppState(st);
    }

    // Edit windows: the entry clicked is what the saved record holds.
    void editWindowKeepsThePick_data()
    {
        // The columns are: which window editWindowKeepsThePick builds; the box's object name; the
        // list addToList extends; the entry both added and clicked; further fields set first so
        // the save is accepted; and a query whose single value must equal the entry after the
        // save.
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QVariantMap>("alsoTyped");
        QTest::addColumn<QString>("stored");
        // Fields those windows need before they will save. C009 is a new customer code, so the
        // stored query finds exactly the customer this row saves.
        const QVariantMap customer{{"edtcode", "C009"}, {"edtName", QStringLiteral("丁公司")}};
        const QVariantMap goods{{"edtname", QStringLiteral("螺母")}, {"cePrice", 3}};
        // A row with an empty alsoTyped map needs no other field for the save to be accepted.
        QTest::newRow("业务活动 主题") << "activity"
                                       << "cbbCaption"
                                       << "caption" << QStringLiteral("上门拜访") << QVariantMap{}
                                       << "select F_caption from t_LXrec";
        QTest::newRow("业务活动 洽谈方式") << "activity"
                                           << "cbbMode"
                                           << "mode" << QStringLiteral("电话")
                                           << QVariantMap{{"cbbCaption", QStringLiteral("随访")}} << "select F_mode from t_LXrec";
        QTest::newRow("合同 合同状态") << "contract"
                                       << "cbbHTstatus"
                                       << "htstatus" << QStringLiteral("执行中")
                                       << QVariantMap{{"edtHTname", QStringLiteral("年度合同")}}
                                       << "select F_HTstatus from t_HTrec";
        QTest::newRow("投诉 处理人员") << "complaint"
                                       << "cbbCLempName"
                                       << "empname" << QStringLiteral("赵六")
                                       << QVariantMap{{"cbbempname", QStringLiteral("李四")}}
                                       << "select F_CLempName from t_TSrec";
        QTest::newRow("客户 客户类型") << "customer"
                                       << "cbbtype"
                                       << "clttype" << QStringLiteral("重点客户") << customer
                                       << "select F_type from t_client where F_code = 'C009'";
        QTest::newRow("客户 国家 (in stored order)")
            << "customer"
            << "cbbcountry"
            << "country" << QStringLiteral("瑞士") << customer << "select F_country from t_client where F_code = 'C009'";
        QTest::newRow("客户 联系部门") << "customer"
                                       << "cbbLXRdept"
                                       << "dept" << QStringLiteral("销售部") << customer
                                       << "select F_LXRdept from t_client where F_code = 'C009'";
        QTest::newRow("联系人 部门") << "contact"
                                     << "cbbdept"
                                     << "dept" << QStringLiteral("销售部") << QVariantMap{{"edtName", QStringLiteral("王五")}}
                                     << "select F_dept from t_linkman";
        QTest::newRow("货品 类型") << "goods"
                                   << "cbbtype"
                                   << "gdtype" << QStringLiteral("五金") << goods
                                   << "select F_type from t_goods where F_name = '螺母'";
        QTest::newRow("货品 单位") << "goods"
                                   << "cbbunit"
                                   << "unit" << QStringLiteral("箱") << goods
                                   << "select F_unit from t_goods where F_name = '螺母'";
        // The sale row uses the employee list, so addToList writes the entry into t_employee.
        QTest::newRow("销售 发货人") << "sale"
                                     << "cbbFHemp"
                                     << "employee" << QStringLiteral("孙八") << QVariantMap{} << "select F_FHemp from t_XSrec";
    }
    void editWindowKeepsThePick()
    {
        QFETCH(QString, window);
        QFETCH(QString, box);
        QFETCH(QString, list);
        QFETCH(QString, entry);
        QFETCH(QVariantMap, alsoTyped);
        QFETCH(QString, stored);
        // Each data row gets its own database and its own base data.
        TestDb t;
        someData(t);
        ClientWorkspace ws;
        // The record windows work on the workspace's customer list and its detail queries, so both
        // are loaded before any window is built.
        QVERIFY(ws.RefreshClientList(allCustomers(), 1));
        QVERIFY(ws.OpenDetailQueries(true, 1));
        // The goods edit window works on a data set of its own rather than on the workspace, so
        // that set is opened here.
        DataSet goods;
        goods.setSql(QStringLiteral("select * from t_goods order by F_code"));
        QVERIFY(goods.open());
        Script s;
        bool picked = false;
        // The handler drives the modal dialog the window shows. Its QVERIFY failures return only
        // from the lambda, so picked records that the pick was really reached.
        s.onModal([&](QDialog *d) {
            QVERIFY(activate(d));
            // The extra fields are filled before the pick so that the later save is accepted.
            for (auto it = alsoTyped.cbegin(); it != alsoTyped.cend(); ++it)
                FormFields::setValue(child<QWidget>(d, it.key()), it.value());
            auto *b = child<QComboBox>(d, box);
            QVERIFY(b);
            // The entry is added after the dialog is up and before the box is entered. The box can
            // only offer it if entering reads the list anew.
            addToList(t, list, entry);
            typeThenPick(b, entry);
            // After a failed pick, leave the dialog without saving, so picked stays false.
            if (QTest::currentTestFailed())
                return;
            picked = true;
            // A screenshot is taken only when a screenshot directory is set.
            if (!screenshotDir().isEmpty())
                screenshot(d, QStringLiteral("picked-%1-%2").arg(window, box));
            // When CheckBox1 is shown and checked, a save keeps the window open for the next
            // record. It is cleared so that Button1 closes the dialog as accepted.
            if (auto *more = d->findChild<QCheckBox *>("CheckBox1"); more && more->isVisible())
                more->setChecked(false);
            click(d, "Button1");
            QCOMPARE(d->result(), int(QDialog::Accepted));
        });
        // The activity, contract and complaint windows are all CustomerRecordWindow, built with
        // the detail tab the catalogue gives for their kind.
        const QHash<QString, RecordKind> records = {
            {"activity", RecordKind::Activity}, {"contract", RecordKind::Contract}, {"complaint", RecordKind::Complaint}};
        if (records.contains(window)) {
            const RecordKind kind = records.value(window);
            CustomerRecordWindow w(kind, &ws, RecordCatalogue::info(kind).detailTab);
            // Each window is built on the stack and opened with ShowRecord(0), which adds a new
            // record. The window is gone before the checks below run against the database.
            w.ShowRecord(0);
        } else if (window == QLatin1String("customer")) {
            TfrmCltEdit w(&ws, 1);
            w.ShowRecord(0);
        } else if (window == QLatin1String("contact")) {
            TfrmEmpEdit w(&ws);
            w.ShowRecord(0);
        } else if (window == QLatin1String("goods")) {
            TfrmGoodEdit w(&goods);
            w.ShowRecord(0);
        } else if (window == QLatin1String("sale")) {
            // The sale window needs detail query 5 open and is built for that same number.
            QVERIFY(ws.OpenDetailQueries(true, 5));
            TfrmXiaoShouEdit w(&ws, 5);
            w.ShowRecord(0);
        } else {
            QFAIL("no such window");
        }
        // Guards against the handler never running or stopping before the pick.
        QVERIFY(picked);
        // No message of any kind may have been shown along the way.
        QCOMPARE(s.takeTexts(), QStringList());
        // The saved record holds the clicked entry, not the text typed before it.
        QCOMPARE(t.scalar(stored).toString(), entry);
    }

    // Windows that filter by the box: the entry clicked is the filter.
    void filterKeepsThePick_data()
    {
        // The columns are: which window is built; the filtering box's name; the list to extend;
        // and the entry to add and click.
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("entry");
        QTest::newRow("货品资料 类别") << "goods list"
                                       << "cbbGDtype"
                                       << "gdtype" << QStringLiteral("五金");
        QTest::newRow("货品选择 类别") << "goods picker"
                                       << "cbbGDtype"
                                       << "gdtype" << QStringLiteral("五金");
        QTest::newRow("高级查找 客户类型") << "advanced search"
                                           << "cbbtype"
                                           << "clttype" << QStringLiteral("重点客户");
        QTest::newRow("业务活动统计 客户类型") << "statistics"
                                               << "cbbtype"
                                               << "clttype" << QStringLiteral("重点客户");
    }
    void filterKeepsThePick()
    {
        QFETCH(QString, window);
        QFETCH(QString, box);
        QFETCH(QString, list);
        QFETCH(QString, entry);
        TestDb t;
        someData(t);
        // One activity today for each customer. Filtering statistics by the key-customer type
        // keeps only customer 1's record, whose caption is A.
        t.insert("t_LXrec", {{"F_cltID", 1}, {"F_date", QDate::currentDate().toString("yyyy-MM-dd")}, {"F_caption", "A"}});
        t.insert("t_LXrec", {{"F_cltID", 2}, {"F_date", QDate::currentDate().toString("yyyy-MM-dd")}, {"F_caption", "B"}});
        Script s;
        if (window == QLatin1String("goods list")) {
            TfrmGoodGL w;
            QVERIFY(activate(&w));
            // Both goods are listed before the filter and one after it. That one is the hardware
            // item from someData.
            QCOMPARE(w.QryTable()->recordCount(), 2);
            addToList(t, list, entry);
            typeThenPick(child<QComboBox>(&w, box), entry);
            QCOMPARE(w.QryTable()->recordCount(), 1);
            QCOMPARE(w.QryTable()->text("F_name"), QStringLiteral("螺丝"));
        } else if (window == QLatin1String("goods picker")) {
            // PickGoodsCode opens the goods picker as a modal dialog. The handler casts it to
            // TDlgGoodXz to read its query, then rejects it.
            s.onModal([&](QDialog *d) {
                QVERIFY(activate(d));
                auto *picker = static_cast<TDlgGoodXz *>(d);
                QCOMPARE(picker->QryTable()->recordCount(), 2);
                addToList(t, list, entry);
                typeThenPick(child<QComboBox>(d, box), entry);
                // The picker filters only when its query button is clicked, so the count is
                // checked after the click.
                click(d, "BitBtn3"); // 查询
                QCOMPARE(picker->QryTable()->recordCount(), 1);
                QCOMPARE(picker->QryTable()->text("F_name"), QStringLiteral("螺丝"));
                d->reject();
            });
            PickGoodsCode(nullptr, QString());
        } else if (window == QLatin1String("advanced search")) {
            TDlgCltCx d;
            QVERIFY(activate(&d));
            addToList(t, list, entry);
            typeThenPick(child<QComboBox>(&d, box), entry);
            // The advanced search dialog holds its filter in search(), and the type there must be
            // the clicked entry.
            QCOMPARE(d.search().type, entry);
        } else if (window == QLatin1String("statistics")) {
            StatisticsWindow w(*RecordCatalogue::info(RecordKind::Activity).statistics);
            QVERIFY(activate(&w));
            addToList(t, list, entry);
            typeThenPick(child<QComboBox>(&w, box), entry);
            // The statistics window is asked to run its query explicitly before the count is read.
            w.runQuery();
            QCOMPARE(w.QryTable()->recordCount(), 1);
            QCOMPARE(w.QryTable()->text("F_caption"), QStringLiteral("A"));
        } else {
            QFAIL("no such window");
        }
        // None of the four windows may show a message.
        QCOMPARE(s.takeTexts(), QStringList());
    }

    // A value added to the code list meanwhile is there when the box is
    // entered again; the list opened from the box itself is not read anew.
    void listIsReadOnEntryOnly()
    {
        TestDb t;
        someData(t);
        DataSet goods;
        goods.setSql(QStringLiteral("select * from t_goods order by F_code"));
        QVERIFY(goods.open());
        Script s;
        s.onModal([&](QDialog *d) {
            QVERIFY(activate(d));
            auto *type = child<QComboBox>(d, "cbbtype");
            // Entering the box reads the list. The count taken right after that is the baseline
            // for the two checks below.
            type->setFocus(Qt::TabFocusReason);
            const int listed = type->count();
            // Fewer than two entries would leave the count checks comparing against a near-empty
            // list.
            QVERIFY(listed >= 2);
            // This value is inserted while focus is inside the box. It shows up only after the box
            // is left and entered again.
            t.insert("t_code", {{"F_type", "gdtype"}, {"F_name", QStringLiteral("耗材")}});
            QTest::keyClick(type, Qt::Key_Tab);
            // Coming back with Backtab also counts as entering, so the new value is now listed:
            // the count is one more than before.
            type->setFocus(Qt::BacktabFocusReason);
            QCOMPARE(type->count(), listed + 1);
            // The second value is inserted while the box is still entered. Opening and closing its
            // popup must not read the list again.
            t.insert("t_code", {{"F_type", "gdtype"}, {"F_name", QStringLiteral("配件")}});
            type->showPopup();
            QTRY_VERIFY(type->view()->isVisible());
            type->hidePopup();
            QTRY_VERIFY(!type->view()->isVisible());
            // Focus never left the box, so there was no fresh entry, and the count stays at one
            // more than the baseline.
            QVERIFY(type->hasFocus());
            QCOMPARE(type->count(), listed + 1);
            d->reject();
        });
        // The goods edit window opened to add a new record. Its modal dialog is what the handler
        // above drives.
        TfrmGoodEdit w(&goods);
        w.ShowRecord(0);
    }
};

QTEST_MAIN(TestCodeListBoxes)
#include "tst_codelistboxes.moc"
