/*
 * Tests RecordListWindow and RecordListFilter against two configurations built here. One is an
 * activity list joined to its customers, with dates, search fields and value lists; the other is
 * an employee list edited in its grid. The filter tests run the filter's statement directly on
 * each backend, while the window tests drive the controls by object name, read the DataSet behind
 * the grid and answer questions through a Script. init gives each test a fresh AppState,
 * initTestCase sets a home in a temporary directory once, and the rows come from addCustomers and
 * addActivities.
 */
#include "RecordTestData.h"
#include "app/AppState.h"
#include "platform/DataGrid.h"
#include "platform/DataSet.h"
#include "platform/DatePicker.h"
#include "records/RecordListWindow.h"
#include "report/ReportExport.h"
#include "report/widgets/ReportPreview.h"
#include "support/ReadBack.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QHeaderView>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace TestSupport;
using namespace RecordTest;

namespace {
// --- a member: the activities of all customers

constexpr SearchField kActivitySearch[] = {
    {"活动描述", "lx.F_mem"},
    {"活动总结", "lx.F_ZJmem"},
    {"联系主题", "lx.F_caption", TextMatch::Prefix},
    {"主题或描述", "lx.F_caption,lx.F_mem"},
};
// The activity list's own search fields and value lists. The window puts its six customer search
// fields and six customer value lists first, so these search fields are indexes 6 to 9 and these
// value lists are indexes 6 to 8. The last value list reads the modes that occur in the records
// through its own statement.
constexpr ValueListKind kActivityValues[] = {
    {"联系主题", "lx.F_caption", "caption"},
    {"跟 进 人", "lx.F_empName", "empName"},
    {"洽谈方式", "lx.F_mode", "", "", "select distinct F_mode from t_LXrec where (F_mode <> '') order by F_mode"},
};
// clang-format off
constexpr RecordColumn kActivityColumns[] = {
    {"F_code", "客户编号"},  {"F_name", "客户名称", 120}, {"c_empName", "业务员"},       {"F_date", "联系日期", 130},
    {"F_caption", "联系主题", 120}, {"F_empName", "跟进人"}, {"F_mode", "洽谈方式"}, {"F_mem", "活动描述", 160},
};
// clang-format on

const char *const kActivityBase =
    "select c.F_code,c.F_name,c.F_type,c.F_hangYe,c.F_city,c.F_address,c.F_phone,c.F_good, c.F_empName as c_empName, "
    "lx.F_ID,lx.F_cltID,lx.F_date,lx.F_caption,lx.F_empName,lx.F_mode,lx.F_mem,lx.F_ZJmem "
    "FROM t_LXrec as lx Left join t_client as c on lx.F_cltID = c.F_cltID where (1=1) ";

// One call of the edit hook: mode 0 adds, mode 1 edits; the key is the current row's for an edit
// and 0 otherwise.
struct EditCall
{
    int mode;
    qint64 key;
};

// The activity list reads activities left-joined to customers, so a record without its customer is
// still listed. Its layout name is the one the export test seeds in cfg_Grid. Given calls, the
// edit hook only records each call instead of opening a window.
RecordListConfig activityConfig(QList<EditCall> *calls = nullptr)
{
    RecordListConfig c{.kind = RecordKind::Activity,
                       .core = {.name = "TestActivityList",
                                .caption = "客户联系活动管理",
                                .sql = QString::fromUtf8(kActivityBase),
                                .dateColumn = "lx.F_date",
                                .dateCaption = "联系日期：自",
                                .orderBy = "lx.F_date",
                                .columns = QVector<RecordColumn>(std::begin(kActivityColumns), std::end(kActivityColumns)),
                                .layout = "TestActMan",
                                .saveLayout = "testactman",
                                .exportTitle = "客户联系活动列表"},
                       .searchFields = kActivitySearch,
                       .valueKinds = kActivityValues,
                       .deleteQuestion = "真的要删除联系主题为 {F_caption}的业务联系记录吗？"};
    if (calls)
        c.openEditor = [calls](RecordListWindow &w, int mode) {
            // Only an edit reads the current row's key; a new record has none.
            calls->append({mode, mode == 1 ? w.QryTable()->keyOf(w.QryTable()->currentRow()) : 0});
        };
    return c;
}

// --- a member edited in its grid: the employees

constexpr const char *kSexes[] = {"男", "女"};
// Sex has fixed values: its statement's condition is always false, so the list shows the entry for
// all values and the two fixed values only.
constexpr ValueListKind kEmployeeValues[] = {
    {"性    别", "F_sex", "", "", "select distinct F_name from t_code where (1<>1) ", kSexes},
    {"部    门", "F_dept", "dept"},
};
// The code is matched from its beginning, the name anywhere.
constexpr SearchField kEmployeeSearch[] = {{"姓    名", "F_name"}, {"编    号", "F_code", TextMatch::Prefix}};
constexpr RecordColumn kEmployeeColumns[] = {{"F_code", "编号"}, {"F_name", "姓名"}, {"F_sex", "性别"}, {"F_dept", "部门"}};

// An employee list with no date column, so it has no date pickers, and without customer fields.
// Leaving asks first, and rows are edited in the grid. The delete question spells the placeholder
// F_Name; the delete test shows it filled from F_name all the same.
RecordListConfig employeeConfig()
{
    RecordListConfig c{.kind = RecordKind::Employee,
                       .core = {.name = "TestEmployeeList",
                                .caption = "职员档案",
                                .sql = QStringLiteral("select * from t_employee where (1=1) "),
                                .orderBy = "F_code",
                                .columns = QVector<RecordColumn>(std::begin(kEmployeeColumns), std::end(kEmployeeColumns))},
                       .customerFields = false,
                       .searchFields = kEmployeeSearch,
                       .valueKinds = kEmployeeValues,
                       .deleteQuestion = "真的要删除员工 \"{F_Name}\" 的资料吗？",
                       .askBeforeExit = true,
                       .gridEdit = true};
    // Returns the message for the first row with a blank name and points *row at it; an empty
    // string lets the save go on.
    c.checkRows = [](const DataSet &rows, int *row) -> QString {
        for (int r = 0; r < rows.recordCount(); ++r)
            if (rows.value(r, "F_name").toString().trimmed().isEmpty()) {
                *row = r;
                return QStringLiteral("姓名不能为空！");
            }
        return QString();
    };
    // A new row starts with the default sex, which the save test later finds stored.
    c.initNewRow = [](DataSet &rows) { rows.setValue("F_sex", QStringLiteral("男")); };
    return c;
}

// The field's values in list order, row 0 first.
QStringList captions(const DataSet *q, const QString &field = "F_caption")
{
    QStringList out;
    for (int r = 0; r < q->recordCount(); ++r)
        out << q->value(r, field).toString();
    return out;
}

bool enabled(QWidget *w, const char *name) { return child<QToolButton>(w, name)->isEnabled(); }

// Shows the window, makes it active and waits for it, so that key presses and pastes reach its
// controls.
bool activate(QWidget *w)
{
    w->show();
    QApplication::setActiveWindow(w);
    return QTest::qWaitForWindowActive(w);
}

// Clicks a row of the value list as the operator does.
void clickValue(QTableWidget *list, const QString &value)
{
    // Finds the value in column 1 and clicks the centre of its cell on the viewport, so the
    // window's own mouse handling runs; a value not listed fails the test.
    for (int r = 0; r < list->rowCount(); ++r)
        if (list->item(r, 1)->text() == value) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(r, 1)).center());
            return;
        }
    QTest::qFail(qPrintable("no value " + value), __FILE__, __LINE__);
}

// Each row as "index:value", as the two columns show it.
QStringList valueRows(QTableWidget *list)
{
    QStringList out;
    for (int r = 0; r < list->rowCount(); ++r)
        out << list->item(r, 0)->text() + ":" + list->item(r, 1)->text();
    return out;
}
} // namespace

class TestRecordListWindow : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;

private slots:
    // The temporary home keeps whatever the tests store out of the user's own.
    void initTestCase() { useHome(m_home.path()); }

    void init() { replaceAppState(AppState()); }

    // The filter as a value: which rows its statement finds, around 17 March.
    void filterFindsTheRows_data()
    {
        QTest::addColumn<QString>("backend");
        // A bit mask: 1 ticks the from date, 2 the to date, 3 both.
        QTest::addColumn<int>("dates"); // 0 none, 1 from, 2 to, 3 both
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<int>("searchField");
        QTest::addColumn<QString>("searchText");
        QTest::addColumn<int>("valueKind");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("expected");
        // Fixed dates, so the rows addActivities places around 17 March 2026 fall the same way on
        // every run.
        const QDate first(2026, 3, 1), today(2026, 3, 17);
        // The five activities in the statement's date order; the one without a date comes first.
        const QStringList all{"无日期", "旧记录", "初次拜访", "孤儿记录", "报价跟进"};
        backendRows([&](auto row) {
            row("everything") << 0 << QDate() << QDate() << -1 << "" << -1 << "" << all;
            row("this month up to today, late rows included")
                << 3 << first << today << -1 << "" << -1 << "" << QStringList{"初次拜访", "孤儿记录", "报价跟进"};
            row("up to yesterday") << 2 << QDate() << today.addDays(-1) << -1 << "" << -1 << ""
                                   << QStringList{"无日期", "旧记录", "初次拜访"};
            row("from today") << 1 << today << QDate() << -1 << "" << -1 << "" << QStringList{"孤儿记录", "报价跟进"};
            row("a search field without text") << 0 << QDate() << QDate() << 0 << "  " << -1 << "" << all;
            // Control characters alone count as no text, so the search finds what the empty box
            // finds.
            row("control characters alone") << 0 << QDate() << QDate() << 0 << "\x01\x02" << -1 << "" << all;
            row("control characters between blanks") << 0 << QDate() << QDate() << 6 << " \x07 " << -1 << "" << all;
            row("a control character before a blank and a word")
                << 0 << QDate() << QDate() << 0 << "\x07 公司" << -1 << "" << QStringList{"无日期", "旧记录", "初次拜访"};
            row("customer name anywhere") << 0 << QDate() << QDate() << 0 << " 公司 " << -1 << ""
                                          << QStringList{"无日期", "旧记录", "初次拜访"};
            // The percent sign is matched as itself: one row matches, where a wildcard would match
            // far more.
            row("a percent sign is a percent sign") << 0 << QDate() << QDate() << 0 << "%" << -1 << "" << QStringList{"旧记录"};
            // Likewise the underscore matches a literal underscore, which no row has.
            row("an underscore is an underscore") << 0 << QDate() << QDate() << 0 << "_" << -1 << "" << QStringList{};
            row("a quote is a quote") << 0 << QDate() << QDate() << 0 << "甲'" << -1 << "" << QStringList{};
            row("the member's memo field") << 0 << QDate() << QDate() << 6 << "100%" << -1 << "" << QStringList{"报价跟进"};
            // Field 8 matches from the beginning of the subject, so a word in its middle finds
            // nothing.
            row("a prefix field matches the beginning")
                << 0 << QDate() << QDate() << 8 << "报价" << -1 << "" << QStringList{"报价跟进"};
            row("and not the middle") << 0 << QDate() << QDate() << 8 << "跟进" << -1 << "" << QStringList{};
            // Field 9 matches the text in either the subject or the description.
            row("either of two columns") << 0 << QDate() << QDate() << 9 << "拜访" << -1 << ""
                                         << QStringList{"旧记录", "初次拜访"};
            // The value is compared ignoring case.
            row("salesperson, case ignored") << 0 << QDate() << QDate() << -1 << "" << 5 << "LISI" << QStringList{"报价跟进"};
            // Value list 8 is this list's own list of modes.
            row("the member's value kind") << 0 << QDate() << QDate() << -1 << "" << 8 << "上门" << QStringList{"报价跟进"};
            row("dates, search and value together")
                << 3 << first << today << 0 << "甲" << 0 << "重要客户" << QStringList{"初次拜访"};
        });
    }

    void filterFindsTheRows()
    {
        QFETCH(int, dates);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(int, searchField);
        QFETCH(QString, searchText);
        QFETCH(int, valueKind);
        QFETCH(QString, value);
        QFETCH(QStringList, expected);
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        addCustomers(t);
        addActivities(t, QDate(2026, 3, 17));
        RecordListFilter f;
        // The mask sets the two ticks: 3 gives both dates, 2 only the to date.
        f.dates = {bool(dates & 1), from, bool(dates & 2), to};
        f.searchField = searchField;
        f.searchText = searchText;
        f.valueKind = valueKind;
        // A value counts as chosen only when a value list is given.
        f.valueChosen = valueKind >= 0;
        f.value = value;
        const BoundStatement st = f.statement(activityConfig());
        // typed values never become statement text
        if (searchText.trimmed().size() > 1)
            QVERIFY(!st.sql.contains(searchText.trimmed()));
        // Runs the bound statement on the test database and reads the subjects in order.
        QCOMPARE(column(t.db(), st, "F_caption"), expected);
    }

    // The salesperson scope, where a list applies it: own customers (1) or
    // those of the listed salespeople (2).
    void salespersonScope_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("scope");
        QTest::addColumn<QStringList>("expected");
        backendRows([](auto row) {
            row("all") << 0 << QStringList{"无日期", "旧记录", "初次拜访", "孤儿记录", "报价跟进"};
            row("own") << 1 << QStringList{"无日期", "初次拜访"};
            row("listed") << 2 << QStringList{"旧记录", "报价跟进"};
        });
    }

    void salespersonScope()
    {
        QFETCH(int, scope);
        QFETCH(QStringList, expected);
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        addCustomers(t);
        addActivities(t, QDate(2026, 3, 17));
        AppState st;
        st.OperName = QStringLiteral("张三");
        st.EmpScopeFlag = scope;
        // Scope 2 reads the listed salespeople from this quoted list.
        st.EmpScopeNames = QStringLiteral("'王五','lisi'");
        replaceAppState(st);
        RecordListConfig c = activityConfig();
        // Without a scope column the list ignores the scope and finds all five rows.
        QCOMPARE(column(t.db(), RecordListFilter().statement(c), "F_caption").size(), 5); // no scope column, no scope
        // With the customer's salesperson as the scope column, scope 1 keeps the operator's
        // customers and scope 2 those of the listed names.
        c.core.scopeColumn = "c.F_empName";
        QCOMPARE(column(t.db(), RecordListFilter().statement(c), "F_caption"), expected);
    }

    // The window: what it shows when it opens, and the controls reaching the filter.
    void opensOnThisMonth_data() { addBackendRows(); }
    void opensOnThisMonth()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        Script s;
        addCustomers(t);
        addActivities(t, QDate::currentDate());
        RecordListWindow w(activityConfig());
        QCOMPARE(w.objectName(), QString("TestActivityList"));
        QCOMPARE(w.windowTitle(), QStringLiteral("客户联系活动管理"));
        // The statement runs only when the window is shown.
        QVERIFY(!w.QryTable()->isOpen()); // nothing read before it is shown
        w.show();
        QVERIFY(w.isPrepared());

        const QDate today = QDate::currentDate();
        auto *from = child<DatePicker>(&w, "dtpFromDate");
        auto *to = child<DatePicker>(&w, "dtpToDate");
        // Both dates start ticked: from the first of this month to today.
        QVERIFY(from->isChecked() && to->isChecked());
        QCOMPARE(from->date(), QDate(today.year(), today.month(), 1));
        QCOMPARE(to->date(), today);
        QCOMPARE(child<QLabel>(&w, "lblFromDate")->text(), QStringLiteral("联系日期：自"));
        // Only this month's rows: the row without a date and the older row fall outside the range.
        QCOMPARE(captions(w.QryTable()), (QStringList{"初次拜访", "孤儿记录", "报价跟进"}));
        QCOMPARE(child<QLabel>(&w, "StatusPanel2")->text(), QStringLiteral("记录数：3"));
        QCOMPARE(child<QLabel>(&w, "StatusPanel3")->text(), QStringLiteral("Kelmor软件  "));
        // the customer of a record that lost it shows empty
        QCOMPARE(w.QryTable()->value(1, "F_name").toString(), QString());
        QCOMPARE(w.grid()->column(0).title, QStringLiteral("客户编号"));

        // the value list: the first list type, "全部" chosen
        auto *list = child<QTableWidget>(&w, "vleList");
        auto *types = child<QComboBox>(&w, "cbbListType");
        QCOMPARE(types->currentIndex(), 0);
        // Six customer list types followed by the three of this list.
        QCOMPARE(types->count(), 9);
        QCOMPARE(types->itemText(5), QStringLiteral("业 务 员"));
        QCOMPARE(types->itemText(8), QStringLiteral("洽谈方式"));
        QCOMPARE(list->currentRow(), 0);
        QCOMPARE(list->item(0, 1)->text(), QStringLiteral("全部"));
        QCOMPARE(list->horizontalHeaderItem(1)->text(), QStringLiteral("客户类型"));
        // Column 0 numbers the values, the entry for all values being 0.
        QCOMPARE(list->rowCount(), 7); // "全部" and the six customer types
        QCOMPARE(list->item(1, 0)->text(), QString("1"));

        // both dates unticked: every record
        from->setChecked(false);
        to->setChecked(false);
        // With both dates unticked every record shows, and the status count follows.
        QCOMPARE(captions(w.QryTable()), (QStringList{"无日期", "旧记录", "初次拜访", "孤儿记录", "报价跟进"}));
        QCOMPARE(child<QLabel>(&w, "StatusPanel2")->text(), QStringLiteral("记录数：5"));
        // the empty date shows blank
        QCOMPARE(w.grid()->cellText(0, w.grid()->columnOfField("F_date")), QString());

        // a search field, then text typed into it: every keystroke filters
        auto *field = child<QComboBox>(&w, "ComboBox1");
        auto *text = child<QLineEdit>(&w, "Edit1");
        // No search field is chosen at first; the box offers six customer fields and the four of
        // this list.
        QCOMPARE(field->currentIndex(), -1);
        QCOMPARE(field->count(), 10);
        field->setCurrentIndex(0);
        typeText(text, QStringLiteral("甲"));
        QCOMPARE(captions(w.QryTable()), (QStringList{"无日期", "初次拜访"}));
        typeText(text, QStringLiteral("乙"));
        QCOMPARE(captions(w.QryTable()), QStringList{});
        QCOMPARE(child<QLabel>(&w, "StatusPanel2")->text(), QStringLiteral("记录数：0"));
        // another search field empties the text and lifts the search
        field->setCurrentIndex(6);
        // Choosing another field empties the box and lifts the search: all five rows again.
        QCOMPARE(text->text(), QString());
        QCOMPARE(w.QryTable()->recordCount(), 5);
        typeText(text, QStringLiteral("100%"));
        // The percent sign is part of the text and is matched as itself.
        QCOMPARE(captions(w.QryTable()), QStringList{"报价跟进"});
        text->clear();

        // the value list: salespeople, then one chosen, then "全部" again
        types->setCurrentIndex(5);
        // Switching the list type resets the choice to the entry for all values.
        QCOMPARE(list->horizontalHeaderItem(1)->text(), QStringLiteral("业 务 员"));
        QCOMPARE(list->currentRow(), 0);
        t.insert("t_code", {{"F_type", "empName"}, {"F_name", "Lisi"}});
        // The new code entry reaches the value list only once Button1 reads it again.
        click(&w, "Button1");
        clickValue(list, "Lisi");
        QCOMPARE(captions(w.QryTable()), QStringList{"报价跟进"});
        // The filter keeps the value exactly as listed; matching it ignores case.
        QCOMPARE(w.filter().value, QString("Lisi"));
        clickValue(list, QStringLiteral("全部"));
        QCOMPARE(w.QryTable()->recordCount(), 5);
        // a list of the member's own: the modes that occur in the records
        types->setCurrentIndex(8);
        // The entry for all values plus the three modes the records use.
        QCOMPARE(list->rowCount(), 4);
        QStringList modes;
        for (int r = 1; r < 4; ++r)
            modes << list->item(r, 1)->text();
        // Sorted, so the comparison does not depend on how each backend orders the text.
        modes.sort();
        QCOMPARE(modes, (QStringList{"上门", "电话", "邮件"}));
        clickValue(list, QStringLiteral("电话"));
        QCOMPARE(captions(w.QryTable()), (QStringList{"无日期", "旧记录", "初次拜访"}));
        // "查询" runs the same filter again and sees new rows
        t.insert("t_LXrec", {{"F_cltID", 2}, {"F_date", at(today, "12:00:00")}, {"F_caption", "新电话"}, {"F_mode", "电话"}});
        // A row added behind the window does not appear until the list is read again.
        QCOMPARE(w.QryTable()->recordCount(), 3);
        click(&w, "SpeedButton1");
        // SpeedButton1 runs the same filter again and finds the new row.
        QCOMPARE(captions(w.QryTable()), (QStringList{"无日期", "旧记录", "初次拜访", "新电话"}));
        // The statement last run is the one the current filter builds.
        QCOMPARE(w.lastStatement().sql, w.filter().statement(w.config()).sql);

        // the panel hides and the grid takes its room
        const int before = w.grid()->width();
        // SpeedButton2 hides the filter panel and the grid widens into its room; a second click
        // shows the panel again.
        click(&w, "SpeedButton2");
        QApplication::processEvents();
        QVERIFY(child<QWidget>(&w, "Panel3")->isHidden());
        QVERIFY(w.grid()->width() > before);
        click(&w, "SpeedButton2");
        QVERIFY(!child<QWidget>(&w, "Panel3")->isHidden());
    }

    // Control characters pasted into the search box are no text: alone they
    // find what the empty box finds.
    void controlCharactersInTheSearchBox_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::newRow("customer name") << 0 << QStringLiteral("\x01\x02");
        QTest::newRow("member field, between blanks") << 6 << QStringLiteral(" \x07 ");
        QTest::newRow("either of two columns") << 9 << QStringLiteral("\x1b\x7f");
    }
    void controlCharactersInTheSearchBox()
    {
        QFETCH(int, field);
        QFETCH(QString, text);
        TestDb t;
        Script s;
        addCustomers(t);
        addActivities(t, QDate::currentDate());
        RecordListWindow w(activityConfig());
        QVERIFY(activate(&w));
        // With the from date unticked all five rows show before anything is typed.
        child<DatePicker>(&w, "dtpFromDate")->setChecked(false);
        child<QComboBox>(&w, "ComboBox1")->setCurrentIndex(field);
        const QStringList nothingTyped = captions(w.QryTable());
        QCOMPARE(nothingTyped.size(), 5);
        auto *edit = child<QLineEdit>(&w, "Edit1");
        edit->setFocus();
        // The text arrives by a paste through the clipboard, and the box keeps the control
        // characters as they are.
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit->text(), text);
        // The rows do not change and no message appears.
        QCOMPARE(captions(w.QryTable()), nothingTyped);
        QVERIFY(!s.hasMessages());
    }

    // Another workstation adds a record; a click on the value already
    // chosen reads the list again and shows it.
    void clickOnTheChosenValueReadsAgain_data() { addBackendRows(); }
    void clickOnTheChosenValueReadsAgain()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        Script s;
        addCustomers(t);
        addActivities(t, QDate::currentDate());
        // A second connection with the same settings acts as another workstation; the scope guard
        // closes it however the test ends.
        QVERIFY(Database::open(QStringLiteral("stationB"), t.settings()));
        const auto closeB = qScopeGuard([] { Database::close(QStringLiteral("stationB")); });
        RecordListWindow w(activityConfig());
        QVERIFY(activate(&w));
        auto *list = child<QTableWidget>(&w, "vleList");
        clickValue(list, QStringLiteral("重要客户"));
        QCOMPARE(captions(w.QryTable()), (QStringList{"初次拜访"}));
        // The record is added through the second connection, for customer 3.
        QVERIFY(Sql::execOn(Database::connection(QStringLiteral("stationB")),
                            "insert into t_LXrec(F_cltID,F_date,F_caption) values(3,:d,:c)",
                            {{"d", at(QDate::currentDate(), "09:00:00")}, {"c", QStringLiteral("又一次")}}));
        // The window has not re-read its list, so the new record is not shown yet.
        QCOMPARE(w.QryTable()->recordCount(), 1);
        // A click on the value already chosen reads the list again and finds the new record.
        clickValue(list, QStringLiteral("重要客户"));
        QCOMPARE(w.filter().value, QStringLiteral("重要客户"));
        QCOMPARE(captions(w.QryTable()), (QStringList{"初次拜访", "又一次"}));
        QCOMPARE(child<QLabel>(&w, "StatusPanel2")->text(), QStringLiteral("记录数：2"));
        // a double-click on it reads once more, no more
        int reads = 0;
        // Counts each time the list is opened from here on.
        connect(w.QryTable(), &DataSet::opened, &w, [&reads] { ++reads; });
        const QPoint at = list->visualItemRect(list->item(list->currentRow(), 1)).center();
        // as the window system sends it: press, release, double-click, release
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(reads, 1);
        QVERIFY(!s.hasMessages());
    }

    void toolbarAndTitleSort()
    {
        TestDb t;
        Script s;
        addCustomers(t);
        addActivities(t, QDate::currentDate());
        RecordListWindow w(activityConfig());
        const QStringList names{"tbNew",  "tbEdit",  "tbDel", "tbFirst",  "tbPrior", "tbNext",
                                "tbLast", "tbPrint", "tbset", "tbExport", "tbExit"};
        const QStringList texts{"新增", "修改", "删除", "首项", "前项", "后项", "末项", "打印", "设置", "导出", "退出"};
        for (int i = 0; i < names.size(); ++i) {
            auto *b = child<QToolButton>(&w, names[i]);
            QCOMPARE(b->text(), texts[i]);
            // Every tool is enabled except the settings tool.
            QCOMPARE(b->isEnabled(), names[i] != "tbset");
        }
        // no report designer yet: the button says so
        QVERIFY(!child<QToolButton>(&w, "tbset")->toolTip().isEmpty());
        // A list not edited in its grid has no save tool.
        QVERIFY(!w.findChild<QToolButton *>("tbSave"));
        w.show();
        child<DatePicker>(&w, "dtpFromDate")->setChecked(false);
        child<DatePicker>(&w, "dtpToDate")->setChecked(false);

        DataGrid *g = w.grid();
        const int date = g->columnOfField("F_date");
        const int mem = g->columnOfField("F_mem");
        const int name = g->columnOfField("F_code");
        // the first click sorts ascending, the next descending
        emit g->titleClicked(name);
        // The first click on a title sorts ascending; the empty customer code of the record
        // without its customer sorts first.
        QCOMPARE(g->column(name).sortMarker, DataGridColumn::SortMarker::Ascending);
        QCOMPARE(captions(w.QryTable(), "F_code"), (QStringList{"", "C001", "C001", "C002", "X100"}));
        emit g->titleClicked(name);
        // A second click on the same title sorts descending.
        QCOMPARE(g->column(name).sortMarker, DataGridColumn::SortMarker::Descending);
        QCOMPARE(captions(w.QryTable(), "F_code"), (QStringList{"X100", "C002", "C001", "C001", ""}));
        emit g->titleClicked(date);
        QCOMPARE(captions(w.QryTable()), (QStringList{"无日期", "旧记录", "初次拜访", "孤儿记录", "报价跟进"}));
        emit g->titleClicked(date);
        QCOMPARE(captions(w.QryTable()), (QStringList{"报价跟进", "孤儿记录", "初次拜访", "旧记录", "无日期"}));
        // the other column keeps its marker
        QCOMPARE(g->column(name).sortMarker, DataGridColumn::SortMarker::Descending);
        // a memo column only changes its marker
        emit g->titleClicked(mem);
        // A memo column is not sorted: its marker changes, but the rows keep the previous order.
        QCOMPARE(g->column(mem).sortMarker, DataGridColumn::SortMarker::Ascending);
        QCOMPARE(captions(w.QryTable()).first(), QStringLiteral("报价跟进"));
        // a new filter brings the statement's order and no marker
        click(&w, "SpeedButton1");
        // Running the filter again drops every marker and brings back the statement's date order.
        QCOMPARE(g->column(date).sortMarker, DataGridColumn::SortMarker::None);
        QCOMPARE(captions(w.QryTable()).first(), QStringLiteral("无日期"));

        // the sort dialog of the grid menu
        s.onModal([](QDialog *d) {
            // In the sort dialog the customer code's order is set to descending before OK.
            auto *vle1 = child<QTableWidget>(d, "vle1");
            for (int r = 0; r < vle1->rowCount(); ++r)
                if (vle1->item(r, 0)->text() == QStringLiteral("客户编号"))
                    vle1->item(r, 1)->setText(QStringLiteral("降序"));
            click(d, "btnOk");
            return d->result();
        });
        // N3 opens the sort dialog; the grid then shows the same descending order and marker as a
        // title click would.
        w.gridMenu()->findChild<QAction *>("N3")->trigger();
        QCOMPARE(captions(w.QryTable(), "F_code"), (QStringList{"X100", "C002", "C001", "C001", ""}));
        QCOMPARE(g->column(name).sortMarker, DataGridColumn::SortMarker::Descending);
        QCOMPARE(g->column(date).sortMarker, DataGridColumn::SortMarker::None);
    }

    // 首项, 前项, 后项, 末项 move through the list and disable where there is no further.
    void navigation()
    {
        TestDb t;
        Script s;
        addCustomers(t);
        addActivities(t, QDate::currentDate());
        RecordListWindow w(activityConfig());
        w.show();
        DataSet *q = w.QryTable();
        // Only this month's three rows; the list starts on row 0.
        QCOMPARE(q->recordCount(), 3);
        QCOMPARE(q->currentRow(), 0);
        for (const char *b : {"tbFirst", "tbPrior", "tbNext", "tbLast"})
            QVERIFY(enabled(&w, b));
        click(&w, "tbNext");
        QCOMPARE(q->currentRow(), 1);
        QCOMPARE(w.grid()->currentIndex().row(), 1);
        click(&w, "tbLast");
        QCOMPARE(q->currentRow(), 2);
        // At the last row 后项 and 末项 are disabled, 首项 and 前项 stay enabled.
        QVERIFY(!enabled(&w, "tbNext") && !enabled(&w, "tbLast") && enabled(&w, "tbFirst") && enabled(&w, "tbPrior"));
        click(&w, "tbPrior");
        QCOMPARE(q->currentRow(), 1);
        QVERIFY(enabled(&w, "tbNext") && enabled(&w, "tbLast"));
        click(&w, "tbPrior");
        QCOMPARE(q->currentRow(), 0);
        // Reaching row 0 by 前项 leaves 前项 enabled.
        QVERIFY(enabled(&w, "tbPrior"));
        // at the first row already: 前项 has nothing before it
        click(&w, "tbPrior");
        // Only a press with no row before it disables 首项 and 前项; the row stays at 0.
        QCOMPARE(q->currentRow(), 0);
        QVERIFY(!enabled(&w, "tbFirst") && !enabled(&w, "tbPrior"));
        click(&w, "tbNext");
        click(&w, "tbNext");
        QCOMPARE(q->currentRow(), 2);
        QVERIFY(enabled(&w, "tbFirst") && enabled(&w, "tbPrior") && enabled(&w, "tbNext"));
        click(&w, "tbNext");
        QCOMPARE(q->currentRow(), 2);
        // 后项 behaves the same at the last row: the press that finds nothing further disables it.
        QVERIFY(!enabled(&w, "tbNext") && !enabled(&w, "tbLast"));
        click(&w, "tbFirst");
        QCOMPARE(q->currentRow(), 0);
        QVERIFY(!enabled(&w, "tbFirst") && !enabled(&w, "tbPrior") && enabled(&w, "tbNext") && enabled(&w, "tbLast"));
        // selecting a row in the grid does not change them; a new filter enables all four
        w.grid()->selectRow(2);
        // Choosing a row in the grid moves the current row but leaves the buttons as they were.
        QCOMPARE(q->currentRow(), 2);
        QVERIFY(!enabled(&w, "tbFirst"));
        click(&w, "SpeedButton1");
        for (const char *b : {"tbFirst", "tbPrior", "tbNext", "tbLast"})
            QVERIFY(enabled(&w, b));
    }

    // 新增 and 修改 open the kind's edit window through the hook; 删除 asks first.
    void newEditDelete_data() { addBackendRows(); }
    void newEditDelete()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        Script s;
        addCustomers(t);
        addActivities(t, QDate::currentDate());
        QList<EditCall> calls;
        RecordListWindow w(activityConfig(&calls));
        w.show();
        DataSet *q = w.QryTable();
        // 新增 calls the hook in mode 0.
        click(&w, "tbNew");
        q->setCurrentRow(2);
        click(&w, "tbEdit");
        // a double click comes after a click, as from a real mouse
        const QPoint cell = w.grid()->visualRect(w.grid()->model()->index(1, 1)).center();
        // The click comes before the double-click, as from a real mouse; the double-click edits
        // the row under it.
        QTest::mouseClick(w.grid()->viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseDClick(w.grid()->viewport(), Qt::LeftButton, {}, cell);
        // Three hook calls: new, edit of row 2 from the toolbar, and edit of row 1 from the
        // double-click.
        QCOMPARE(calls.size(), 3);
        QCOMPARE(calls[0].mode, 0);
        QCOMPARE(calls[1].mode, 1);
        QCOMPARE(calls[1].key, q->keyOf(2));
        QCOMPARE(calls[2].mode, 1);
        QCOMPARE(calls[2].key, q->keyOf(1));
        QVERIFY(!s.hasMessages());

        // an edit window that saved re-opens the list on its record
        const qint64 added =
            t.insert("t_LXrec", {{"F_cltID", 2}, {"F_date", at(QDate::currentDate(), "12:00:00")}, {"F_caption", "新增的"}});
        // ReopenAt reads the list again and moves it onto the given record.
        w.ReopenAt(added);
        QCOMPARE(q->recordCount(), 4);
        QCOMPARE(q->text("F_caption"), QStringLiteral("新增的"));

        // delete: no, and the box closed, keep the record
        const int rows = t.count("t_LXrec");
        // Answer 2 says no, 0 closes the question; neither deletes the record.
        q->setCurrentRow(q->rowOfKey(added));
        s.answers({2, 0});
        click(&w, "tbDel");
        click(&w, "tbDel");
        const QStringList asked = s.takeTexts();
        QCOMPARE(asked, QStringList(2, QStringLiteral("真的要删除联系主题为 新增的的业务联系记录吗？")));
        QCOMPARE(t.count("t_LXrec"), rows);
        QCOMPARE(q->recordCount(), 4);
        QCOMPARE(q->text("F_caption"), QStringLiteral("新增的"));
        // yes: gone, the list read again with the same filter, on its first row
        s.answer(1);
        // Answer 1 says yes: the record is deleted and the list is read again on its first row.
        click(&w, "tbDel");
        s.takeTexts();
        QCOMPARE(t.count("t_LXrec"), rows - 1);
        QCOMPARE(t.count("t_LXrec", "F_ID = :id", {{"id", added}}), 0);
        QCOMPARE(captions(q), (QStringList{"初次拜访", "孤儿记录", "报价跟进"}));
        QCOMPARE(q->currentRow(), 0);

        // a delete the database refuses is reported; the list stays
        failOn(t, "t_LXrec", "delete");
        // With deletes on this table failing, the question is asked, then the error follows as a
        // second message of kind 3.
        q->setCurrentRow(1);
        s.answer(1);
        click(&w, "tbDel");
        const auto m = s.takeMessages();
        QCOMPARE(m.size(), 2);
        QCOMPARE(m[1].text, QStringLiteral("删除操作失败，请检查数据连接... "));
        QCOMPARE(m[1].kind, 3);
        QCOMPARE(t.count("t_LXrec"), rows - 1);
        // The list and its current row stay as they were after the failed delete.
        QCOMPARE(q->currentRow(), 1);
        stopFailing(t, "t_LXrec");

        // an empty list: 修改 says so, 删除 and 打印 do nothing, 新增 works
        typeText(child<QLineEdit>(&w, "Edit1"), QStringLiteral("没有这样的"));
        // With no search field chosen the text narrows nothing, and choosing a field empties the
        // box, so the text is typed again.
        child<QComboBox>(&w, "ComboBox1")->setCurrentIndex(0);
        typeText(child<QLineEdit>(&w, "Edit1"), QStringLiteral("没有这样的"));
        QVERIFY(q->isEmpty());
        // On an empty list 修改 tells the operator there is nothing to change.
        click(&w, "tbEdit");
        const auto e = s.takeMessages();
        QCOMPARE(e.size(), 1);
        QCOMPARE(e[0].text, QStringLiteral("此表为空，没有记录需要修改！"));
        QCOMPARE(e[0].kind, 3);
        click(&w, "tbDel");
        click(&w, "tbPrint");
        click(&w, "tbNew");
        QCOMPARE(calls.size(), 4);
        QCOMPARE(calls.last().mode, 0);
        // Neither 删除 nor 打印 shows anything on the empty list, while 新增 still calls the hook.
        QVERIFY(s.dialogsShown().isEmpty());
    }

    // Keys: Ctrl+A and Ctrl+E wherever the focus is; Delete, Home, End,
    // Page Up and Page Down act on the list only outside text boxes.
    void keys()
    {
        TestDb t;
        Script s;
        addCustomers(t);
        addActivities(t, QDate::currentDate());
        QList<EditCall> calls;
        RecordListWindow w(activityConfig(&calls));
        QVERIFY(activate(&w));
        DataSet *q = w.QryTable();
        DataGrid *g = w.grid();
        auto *text = child<QLineEdit>(&w, "Edit1");

        g->setFocus();
        // With three rows each page key moves one row; Home and End go to the ends.
        QTest::keyClick(g, Qt::Key_PageDown);
        QCOMPARE(q->currentRow(), 1);
        QTest::keyClick(g, Qt::Key_End);
        QCOMPARE(q->currentRow(), 2);
        QTest::keyClick(g, Qt::Key_PageUp);
        QCOMPARE(q->currentRow(), 1);
        QTest::keyClick(g, Qt::Key_Home);
        QCOMPARE(q->currentRow(), 0);
        // Home on the grid updates the toolbar as well: 首项 is disabled at row 0.
        QVERIFY(!enabled(&w, "tbFirst"));
        // A keypad key works the same.
        QTest::keyClick(g, Qt::Key_PageDown, Qt::KeypadModifier);
        QCOMPARE(q->currentRow(), 1);
        // Delete on the grid asks its question; answer 2 keeps the row.
        s.answer(2);
        QTest::keyClick(g, Qt::Key_Delete);
        QCOMPARE(s.takeTexts().size(), 1);
        // Ctrl+A adds and Ctrl+E edits the current row, row 1.
        QTest::keyClick(g, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(g, Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(calls.size(), 2);
        QCOMPARE(calls[1].key, q->keyOf(1));

        // in the search box the keys are the box's
        text->setFocus();
        // In the search box Home, Delete, End and the page keys act on the text, not on the list.
        typeText(text, QStringLiteral("ab"));
        QCOMPARE(QApplication::focusWidget(), text);
        q->setCurrentRow(0);
        text->setCursorPosition(2);
        QTest::keyClick(text, Qt::Key_Home);
        QCOMPARE(text->cursorPosition(), 0);
        QTest::keyClick(text, Qt::Key_Delete);
        QCOMPARE(text->text(), QString("b"));
        QTest::keyClick(text, Qt::Key_End);
        QCOMPARE(text->cursorPosition(), 1);
        QTest::keyClick(text, Qt::Key_PageDown);
        QTest::keyClick(text, Qt::Key_PageUp);
        QCOMPARE(q->currentRow(), 0);
        // The list did not move, so the navigation tools are all still enabled.
        QVERIFY(enabled(&w, "tbFirst") && enabled(&w, "tbLast"));
        QVERIFY(!s.hasMessages()); // no delete question
        // also in a date box
        auto *dateEdit = child<DatePicker>(&w, "dtpToDate")->editor();
        // End in a date box is the box's too.
        dateEdit->setFocus();
        QTest::keyClick(dateEdit, Qt::Key_End);
        QCOMPARE(q->currentRow(), 0);
        // Ctrl+A and Ctrl+E are the window's even there
        text->setFocus();
        // Ctrl+A and Ctrl+E still reach the window from the search box.
        QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(text, Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(calls.size(), 4);
        QCOMPARE(calls[2].mode, 0);
        QCOMPARE(calls[3].mode, 1);
        text->clear();
        // Enter moves on to the next control
        child<QComboBox>(&w, "ComboBox1")->setFocus();
        // Enter in the search field box moves focus to the next control, the search box.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), text);
        // Esc closes the window
        g->setFocus();
        // Esc on the grid closes the window as rejected.
        QTest::keyClick(g, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Rejected));
    }

    void exportsPrintsAndSavesTheLayout()
    {
        TestDb t;
        Script s;
        addCustomers(t);
        addActivities(t, QDate::currentDate());
        // a stored layout: two columns, in its own order
        for (const auto &[field, title, width, order] :
             {std::tuple{"F_caption", "主题", 130, 0}, std::tuple{"F_name", "客户", 110, 1}})
            t.insert("cfg_Grid", {{"F_name", "TestActMan"},
                                  {"F_FieldName", field},
                                  {"F_Caption", QString::fromUtf8(title)},
                                  {"F_Width", width},
                                  {"F_Visible", true},
                                  {"F_ReadOnly", true},
                                  {"F_Order", order}});
        // The two stored cfg_Grid rows for this layout replace the configured columns, in their
        // stored order and titles.
        RecordListWindow w(activityConfig());
        w.show();
        QCOMPARE(w.grid()->columnCount(), 2);
        QCOMPARE(w.grid()->column(0).title, QStringLiteral("主题"));

        click(&w, "tbExport");
        // The export's file is the single URL the Script recorded; the workbook is read back from
        // it.
        QCOMPARE(s.urls.size(), 1);
        const QString path = s.urls.at(0).toLocalFile();
        const QJsonObject book = ReadBack::workbook(path);
        QCOMPARE(book.value("sheets").toArray(), QJsonArray{QStringLiteral("客户联系活动列表")});
        // A header row plus this month's three records.
        QCOMPARE(book.value("maxRow").toInt(), 4);
        QCOMPARE(ReadBack::cell(book, "A1").value("v").toString(), QStringLiteral("主题"));
        QCOMPARE(ReadBack::cell(book, "B1").value("v").toString(), QStringLiteral("客户"));
        QCOMPARE(ReadBack::cell(book, "A2").value("v").toString(), QStringLiteral("初次拜访"));
        QCOMPARE(ReadBack::cell(book, "B2").value("v").toString(), QStringLiteral("甲公司"));
        QCOMPARE(ReadBack::cell(book, "A4").value("v").toString(), QStringLiteral("报价跟进"));

        // printing: the list under its title with the date caption
        QTemporaryDir dir;
        // The preview's report is written to a PDF and the preview rejected, so the printed text
        // can be read back.
        const QString pdf = dir.filePath("list.pdf");
        s.onModal([&](QDialog *d) {
            auto *preview = qobject_cast<Rpt::ReportPreview *>(d);
            if (preview)
                Rpt::writePdf(preview->report(), pdf);
            return int(QDialog::Rejected);
        });
        click(&w, "tbPrint");
        QCOMPARE(s.dialogsShown(), QStringList{"ReportPreview"});
        const QString printed = ReadBack::pdfText(pdf);
        const QDate today = QDate::currentDate();
        QVERIFY2(printed.contains(QStringLiteral("客户联系活动列表")), qPrintable(printed));
        // The title carries the date range from the first of the month to today.
        QVERIFY2(printed.contains(QStringLiteral("统计日期：自 ")
                                  + QDate(today.year(), today.month(), 1).toString("yyyy年MM月dd日") + QStringLiteral(" 至 ")
                                  + today.toString("yyyy年MM月dd日")),
                 qPrintable(printed));
        QVERIFY(printed.contains(QStringLiteral("报价跟进")));

        // the layout is saved only on yes
        DataGridColumn c = w.grid()->column(0);
        // Widen the first column, then save the layout with N2.
        c.width = 222;
        w.grid()->setColumn(0, c);
        QAction *save = w.gridMenu()->findChild<QAction *>("N2");
        const auto width = [&] {
            return t.scalar("select F_Width from cfg_Grid where F_name = 'TestActMan' and F_FieldName = 'F_caption'").toInt();
        };
        // No, then the question closed: the stored width stays 130; only yes stores the new width.
        s.answers({2, 0});
        save->trigger();
        save->trigger();
        QCOMPARE(s.takeTexts(), QStringList(2, QStringLiteral("真的要保存当前网格设置吗？")));
        QCOMPARE(width(), 130);
        s.answer(1);
        save->trigger();
        s.takeTexts();
        QCOMPARE(width(), 222);

        // the grid's own menu
        emit w.grid()->customContextMenuRequested(QPoint(10, 10));
        // The grid's context menu request shows the window's grid menu.
        QTRY_VERIFY(w.gridMenu()->isVisible());
        w.gridMenu()->hide();

        // the column chooser hides a column
        s.onModal([](QDialog *d) {
            // The column chooser is given the second column unchecked; after OK that column is
            // hidden.
            child<QListWidget>(d, "CheckListBox1")->item(1)->setCheckState(Qt::Unchecked);
            click(d, "btnOk");
            return d->result();
        });
        w.gridMenu()->findChild<QAction *>("N1")->trigger();
        QVERIFY(!w.grid()->column(1).visible);
    }

    // The grid-edit option: browse and edit states with cached edits.
    void gridEditStates_data() { addBackendRows(); }
    // Runs on each backend: adding, changing, cancelling and deleting rows in the grid itself.
    void gridEditStates()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        Script s;
        t.insert("t_employee", {{"F_code", "E01"}, {"F_name", "赵一"}, {"F_sex", "男"}, {"F_dept", "销售部"}});
        t.insert("t_employee", {{"F_code", "E02"}, {"F_name", "钱二"}, {"F_sex", "女"}, {"F_dept", "财务部"}});
        const auto names = [&] {
            QStringList out;
            QSqlQuery q(t.db());
            q.exec("select F_name from t_employee order by F_code");
            while (q.next())
                out << q.value(0).toString();
            return out;
        };
        RecordListWindow w(employeeConfig());
        QVERIFY(activate(&w));
        DataSet *q = w.QryTable();
        DataGrid *g = w.grid();
        auto *list = child<QTableWidget>(&w, "vleList");
        QCOMPARE(captions(q, "F_name"), (QStringList{"赵一", "钱二"}));
        // With no date column the window has no date pickers.
        QVERIFY(!w.findChild<DatePicker *>("dtpFromDate"));
        // fixed values of a list type
        QCOMPARE(valueRows(list), (QStringList{"0:全部", "1:男", "2:女"}));
        clickValue(list, QStringLiteral("女"));
        QCOMPARE(captions(q, "F_name"), QStringList{"钱二"});
        clickValue(list, QStringLiteral("全部"));

        // Browsing: the grid is read-only and only 新增 of these three is enabled.
        QVERIFY(enabled(&w, "tbNew") && !enabled(&w, "tbSave") && !enabled(&w, "tbCancel"));
        QVERIFY(g->isReadOnly());
        // 新增: a row in the grid, the edit state
        click(&w, "tbNew");
        // Adding puts the window in the edit state: the new row is last and current, the panels
        // and 新增, 删除 and 退出 are disabled, and 保存 and 取消 are enabled.
        QVERIFY(w.isEditing());
        QVERIFY(!enabled(&w, "tbNew") && !enabled(&w, "tbDel") && !enabled(&w, "tbExit") && enabled(&w, "tbSave")
                && enabled(&w, "tbCancel"));
        QVERIFY(!child<QWidget>(&w, "Panel1")->isEnabled() && !child<QWidget>(&w, "Panel3")->isEnabled());
        QVERIFY(!g->isReadOnly());
        QCOMPARE(q->recordCount(), 3);
        QCOMPARE(q->currentRow(), 2);
        QCOMPARE(q->text("F_sex"), QStringLiteral("男")); // the member's defaults
        // the filter does not throw the new row away
        w.RefreshList();
        // Running the filter while editing keeps the unsaved new row.
        QCOMPARE(q->recordCount(), 3);
        // a row the member refuses: told, still editing, nothing written
        click(&w, "tbSave");
        // The save is refused by the row check with a kind 2 message; the window stays in the edit
        // state and nothing is written.
        const auto refused = s.takeMessages();
        QCOMPARE(refused.size(), 1);
        QCOMPARE(refused[0].text, QStringLiteral("姓名不能为空！"));
        QCOMPARE(refused[0].kind, 2);
        QVERIFY(w.isEditing());
        QCOMPARE(names(), (QStringList{"赵一", "钱二"}));
        // typed into the grid, saved with the cell still open
        g->setFocus();
        // The code is set on the data directly and the name typed into its cell; Ctrl+S from the
        // still open cell editor commits and saves.
        q->setValue("F_code", "E03");
        g->setCurrentIndex(g->model()->index(2, 1));
        typeText(g, QStringLiteral("孙三"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!w.isEditing());
        QVERIFY(g->isReadOnly() && enabled(&w, "tbNew"));
        QCOMPARE(names(), (QStringList{"赵一", "钱二", "孙三"}));
        // The default sex given to the new row was stored with it.
        QCOMPARE(t.scalar("select F_sex from t_employee where F_code = 'E03'").toString(), QStringLiteral("男"));

        // 修改 then 取消 drops the edits
        q->setCurrentRow(0);
        // 修改 then 取消 drops the typed name and writes nothing.
        click(&w, "tbEdit");
        QVERIFY(w.isEditing());
        g->setFocus();
        g->setCurrentIndex(g->model()->index(0, 1));
        typeText(g, QStringLiteral("不要的"));
        click(&w, "tbCancel");
        QVERIFY(!w.isEditing());
        QCOMPARE(q->value(0, "F_name").toString(), QStringLiteral("赵一"));
        QCOMPARE(names(), (QStringList{"赵一", "钱二", "孙三"}));

        // a failed save keeps the edits and the edit state; the window stays open
        failOn(t, "t_employee", "update");
        // With updates failing, the save reports a kind 3 error and keeps both the edits and the
        // edit state.
        click(&w, "tbEdit");
        g->setCurrentIndex(g->model()->index(1, 1));
        typeText(g, QStringLiteral("钱二改"));
        click(&w, "tbSave");
        const auto failed = s.takeMessages();
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed[0].text, QStringLiteral("保存失败，请检测数据库连接！"));
        QCOMPARE(failed[0].kind, 3);
        QVERIFY(w.isEditing());
        QCOMPARE(q->value(1, "F_name").toString(), QStringLiteral("钱二改"));
        QCOMPARE(names(), (QStringList{"赵一", "钱二", "孙三"}));
        w.close();
        // Closing is refused while editing.
        QVERIFY(w.isVisible() && w.isEditing());
        stopFailing(t, "t_employee");
        // Once updates work again, the same save goes through.
        click(&w, "tbSave");
        QVERIFY(!w.isEditing());
        QCOMPARE(names(), (QStringList{"赵一", "钱二改", "孙三"}));

        // Esc while editing: 取消 (a first Esc leaves the grid's row edit)
        click(&w, "tbNew");
        // The first Esc ends the grid's row edit, the second cancels the new row.
        g->setFocus();
        QTest::keyClick(g, Qt::Key_Escape);
        QTest::keyClick(g, Qt::Key_Escape);
        QVERIFY(!w.isEditing());
        QCOMPARE(q->recordCount(), 3);
        QVERIFY(w.isVisible());

        // an empty list: nothing to change
        child<QComboBox>(&w, "ComboBox1")->setCurrentIndex(1);
        // Search field 1 is the code, matched from its start; no code starts with X, so the list
        // is empty.
        typeText(child<QLineEdit>(&w, "Edit1"), "X");
        QVERIFY(q->isEmpty());
        click(&w, "tbEdit");
        QCOMPARE(s.takeTexts(), QStringList{QStringLiteral("此表为空，没有记录需要修改！")});
        QVERIFY(!w.isEditing());
        child<QLineEdit>(&w, "Edit1")->clear();

        // delete asks with the member's question
        q->setCurrentRow(q->rowOfKey(q->keyOf(2)));
        // The current row is moved to the third row, the employee added above, before the delete.
        s.answer(1);
        click(&w, "tbDel");
        QCOMPARE(s.takeTexts(), QStringList{QStringLiteral("真的要删除员工 \"孙三\" 的资料吗？")});
        QCOMPARE(names(), (QStringList{"赵一", "钱二改"}));

        // leaving asks first; 退出 does not
        g->setFocus();
        // Esc asks before leaving; answer 2 keeps the window open, while 退出 closes it without
        // asking.
        s.answer(2);
        QTest::keyClick(g, Qt::Key_Escape);
        QCOMPARE(s.takeTexts(), QStringList{QStringLiteral("真的要退 \"职员档案\" 操作界面吗？")});
        QVERIFY(w.isVisible());
        click(&w, "tbExit");
        QVERIFY(!w.isVisible());
    }

    void screenshots()
    {
        // Skipped unless a screenshot directory is set.
        if (screenshotDir().isEmpty())
            QSKIP("KELMOR_SCREENSHOTS not set");
        TestDb t;
        Script s;
        addCustomers(t);
        addActivities(t, QDate::currentDate());
        {
            RecordListWindow w(activityConfig());
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            child<QComboBox>(&w, "ComboBox1")->setCurrentIndex(0);
            QTest::qWait(100);
            QVERIFY(screenshot(&w, "recordlist"));
            // A second shot at a smaller size.
            w.resize(900, 520);
            QTest::qWait(100);
            QVERIFY(screenshot(&w, "recordlist-small"));
        }
        {
            t.insert("t_employee", {{"F_code", "E01"}, {"F_name", "赵一"}, {"F_sex", "男"}, {"F_dept", "销售部"}});
            RecordListWindow w(employeeConfig());
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            click(&w, "tbNew");
            QTest::qWait(100);
            // The employee list photographed in its edit state after 新增, then cancelled.
            QVERIFY(screenshot(&w, "recordlist-gridedit"));
            click(&w, "tbCancel");
        }
    }
};

QTEST_MAIN(TestRecordListWindow)
#include "tst_recordlistwindow.moc"
