// The main window's customer list driven as the operator does: typing in the
// search bar, the industry tree, the value list, the advanced search, the
// commands on the list and the keys.
#include "app/AppConst.h"
#include "app/AppState.h"
#include "platform/Database.h"
#include "platform/DataGrid.h"
#include "platform/DataSet.h"
#include "platform/DatePicker.h"
#include "security/LoginService.h"
#include "support/ReadBack.h"
#include "support/TestSupport.h"
#include "workspace/ClientListPanel.h"
#include "workspace/ClientWorkspace.h"
#include "workspace/TDlgCltCx.h"
#include "workspace/TFrmMain.h"
#include "workspace/WorkspaceCommands.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QTableWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace TestSupport;

namespace {
// One row of customer fixture data. Each text member is a UTF-8 literal that addCustomers converts
// with QString::fromUtf8, and stopped becomes F_useFlag 1 in t_client.
struct Customer
{
    int cltID;
    // The members follow the t_client columns they fill. C003's empName is the empty string, and
    // salespersonScope relies on that to show that customers without a salesperson stay hidden
    // from scoped operators.
    const char *code, *name, *city, *address, *phone, *fax, *postcode, *enrol, *shuihao, *good, *hangye, *type, *laiyuan,
        *province, *xuqiu, *empName;
    bool stopped;
};

// Six customers; C004 is stopped; C005 sits in a category that merely starts
// like 制造业; C005 and C006 carry LIKE wildcards and a quote in their names.
const Customer kCustomers[] = {
    {1, "C001", "甲科技有限公司", "北京", "北京市海淀区中关村", "010-8888", "010-6666", "100080", "王伟", "110101", "软件开发",
     "\\\\信息技术\\软件开发", "重要客户", "展会", "北京", "软件", "张三", false},
    {2, "C002", "乙电子设备厂", "上海", "上海市浦东新区", "021-5555", "021-4444", "200120", "李强", "310101", "电子元件",
     "\\\\制造业\\电子设备", "普通客户", "网络推广", "上海", "设备", "李四", false},
    {3, "C003", "丙科技贸易公司", "广州", "广州市天河区", "020-3333", "020-2222", "510620", "陈静", "440101", "日用百货",
     "\\\\批发零售\\商贸公司", "重要客户", "展会", "广东", "贸易", "", false},
    {4, "C004", "丁制造集团", "北京", "北京市朝阳区", "010-7777", "010-1111", "100020", "王强", "110105", "机床", "\\\\制造业",
     "普通客户", "展会", "北京", "设备", "张三", true},
    {5, "C005", "戊100%纯净水公司", "杭州", "杭州市西湖区", "0571-888", "0571-999", "310012", "周洁", "330101", "饮用水",
     "\\\\制造业设备", "潜在客户", "老客户", "浙江", "饮品", "王五", false},
    {6, "C006", "己_O'Brien贸易", "深圳", "深圳市南山区", "0755-666", "0755-777", "518000", "吴昊", "440301", "进出口",
     "\\\\批发零售", "代理商", "展会", "广东", "贸易", "李四", false},
};

// Inserts the six kCustomers rows plus the linkman, product and employee rows that the contact
// search, the product search and the salesperson picker read. Every test that inspects the list
// calls this first on a fresh TestDb.
void addCustomers(const TestDb &t)
{
    for (const Customer &c : kCustomers) {
        // Converts each UTF-8 literal once per field, so the Chinese fixture text reaches the
        // database intact rather than through a Latin-1 conversion.
        const auto u = [](const char *s) { return QString::fromUtf8(s); };
        // F_mem is 备注 followed by 7 minus the id, so the memos run opposite to the codes: C001
        // gets 备注6 and C006 gets 备注1. The edit day is the id's digit appended to a fixed month
        // prefix, which forms a valid day only for single-digit ids.
        t.insert("t_client", {{"F_cltID", c.cltID},
                              {"F_code", u(c.code)},
                              {"F_name", u(c.name)},
                              {"F_city", u(c.city)},
                              {"F_address", u(c.address)},
                              {"F_phone", u(c.phone)},
                              {"F_fax", u(c.fax)},
                              {"F_postcode", u(c.postcode)},
                              {"F_enrol", u(c.enrol)},
                              {"F_shuihao", u(c.shuihao)},
                              {"F_good", u(c.good)},
                              {"F_hangye", u(c.hangye)},
                              {"F_type", u(c.type)},
                              {"F_laiyuan", u(c.laiyuan)},
                              {"F_country", QStringLiteral("中国")},
                              {"F_province", u(c.province)},
                              {"F_xuqiu", u(c.xuqiu)},
                              {"F_empName", u(c.empName)},
                              {"F_useFlag", c.stopped ? 1 : 0},
                              {"F_mem", QStringLiteral("备注%1").arg(7 - c.cltID)},
                              {"F_editdate", "2024-05-0" + QString::number(c.cltID)}});
    }
    // The contact search (field 10) looks in these rows. 赵 finds C001 through 赵六, even though no
    // t_client column holds that name.
    t.insert("t_linkman", {{"F_cltID", 1}, {"F_name", QStringLiteral("赵六")}});
    t.insert("t_linkman", {{"F_cltID", 2}, {"F_name", QStringLiteral("孙七")}});
    // The only product row belongs to customer 2. The product search (field 11) with 打印 therefore
    // finds C002 by a substring of 激光打印机.
    t.insert("t_GooDrec", {{"F_cltID", 2}, {"F_GDname", QStringLiteral("激光打印机")}});
    // Exactly three employees, which is why the advanced search dialog's cbbEmpname holds 3
    // entries.
    for (const char *n : {"张三", "李四", "王五"})
        t.insert("t_employee", {{"F_name", QString::fromUtf8(n)}});
}

// Operators: 001 sees own customers (scope 1), 002 those of 李四 and 王五 (scope 2).
void addScopedOperators(const TestDb &t)
{
    // Role R1 has F_EmpFlag 1 and no name list. Its operator sees only customers whose F_empName
    // equals the operator's own name.
    t.insert("PartList", {{"F_Code", "R1"}, {"F_Name", QStringLiteral("业务员")}, {"F_EmpFlag", 1}, {"F_EmpName", ""}});
    // Role R2 has F_EmpFlag 2 and a quoted, comma-separated name list. Its operator sees the
    // customers of 李四 and 王五: C002, C005 and C006.
    t.insert(
        "PartList",
        {{"F_Code", "R2"}, {"F_Name", QStringLiteral("主管")}, {"F_EmpFlag", 2}, {"F_EmpName", QStringLiteral("'李四','王五'")}});
    // The operator codes 001 and 002 are what start() and the re-login dialog pass in. The names
    // on these rows become appState().OperName after login.
    t.insert("OperList", {{"F_Code", "001"}, {"F_Name", QStringLiteral("张三")}, {"F_PassWord", ""}, {"F_PartCode", "R1"}});
    t.insert("OperList", {{"F_Code", "002"}, {"F_Name", QStringLiteral("赵敏")}, {"F_PassWord", ""}, {"F_PartCode", "R2"}});
}

// The window after the login, shown.
void start(TFrmMain &w, const QString &code = QStringLiteral("000"), const QString &name = QStringLiteral("系统管理员"))
{
    // QVERIFY returns only from this helper. A failed login is recorded, but the calling test
    // continues with a window that was never logged in.
    QVERIFY(LoginService::LoadLoginState(code, name, &w));
    // Shown after the login state is loaded, so the first list read already uses the operator's
    // scope.
    w.show();
}

QStringList codes(TFrmMain &w)
{
    // Collects F_code from the rows QryMain has loaded so far, in display order. Comparing this
    // list checks both the filter and the ordering.
    QStringList out;
    DataSet *q = w.QryMain();
    for (int r = 0; r < q->recordCount(); ++r)
        out.append(q->value(r, "F_code").toString());
    return out;
}

// Presses Tab in the dialog until the focus is in the control NAME; false
// when forty presses do not get there.
bool tabTo(QWidget *d, const QString &name)
{
    // Forty presses is a cap that keeps a missing control from looping forever. The caller
    // QVERIFYs the result.
    for (int i = 0; i < 40; ++i) {
        // Walks from the focus widget up to the dialog, so a focus inside a compound control, such
        // as the line edit within a date picker, still counts as being in the named control.
        for (QWidget *f = QApplication::focusWidget(); f && f != d; f = f->parentWidget())
            if (f->objectName() == name)
                return true;
        // When nothing has focus, the Tab goes to the dialog itself so focus can enter it.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d, Qt::Key_Tab);
    }
    return false;
}

// Reads the text of the count label under the list.
QString countText(TFrmMain &w) { return child<QLabel>(&w, "lblCLTnum")->text(); }
// Builds the expected label text with a full-width colon. For example, countOf(5) gives 客户总数： 5 个.
QString countOf(int n) { return QStringLiteral("客户总数： %1 个").arg(n); }

// The count label always tells the rows shown.
#define CHECK_COUNT(w) QCOMPARE(countText(w), countOf((w).QryMain()->recordCount()))

QTreeWidgetItem *treeItem(TFrmMain &w, const QString &caption)
{
    // Finds the first node with exactly this caption anywhere in the industry tree, or null when
    // no node has it. Captions in the fixture tree are unique.
    const auto found = child<QTreeWidget>(&w, "tvTree")->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
    return found.value(0);
}

// Returns the value-list row whose column 1 (the value, not the number) equals value, or -1 when
// there is none.
int listRow(TFrmMain &w, const QString &value)
{
    auto *list = child<QTableWidget>(&w, "vleList");
    for (int r = 0; r < list->rowCount(); ++r)
        if (list->item(r, 1) && list->item(r, 1)->text() == value)
            return r;
    return -1;
}

// The advanced search button shows its active state through this palette colour: red while a
// search is applied, black otherwise.
QColor buttonTextColor(QWidget *b) { return b->palette().color(QPalette::ButtonText); }
} // namespace

// Each slot builds its own TestDb, Script and TFrmMain, so no test sees another's data or window
// state. Script answers message boxes and modal dialogs for the window.
class TestMainWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;

private slots:
    // Runs once before all tests and points the application's home at the temporary directory.
    // exportWritesAWorkbook checks that the workbook lands in its Documents folder.
    void initTestCase() { useHome(m_home.path()); }

    void startUpShowsTheWholeList()
    {
        TestDb t;
        addCustomers(t);
        // Changes the stored layout of the first column, so the test can tell stored titles and
        // widths from the designed defaults that designedColumnsWithoutAStoredLayout sees.
        t.exec("update cfg_Grid set F_Caption = :c, F_Width = 120 where F_name = 'clientmain' and F_FieldName = 'F_code'",
               {{"c", QStringLiteral("编号")}});
        Script s;
        TFrmMain w;
        start(w);

        // C004 is missing because stopped customers are hidden until CheckBox1 is ticked.
        QCOMPARE(codes(w), QStringList({"C001", "C002", "C003", "C005", "C006"}));
        QCOMPARE(countText(w), countOf(5));
        auto *tree = child<QTreeWidget>(&w, "tvTree");
        // The root 行业类别 is current, which applies no industry condition.
        QCOMPARE(tree->currentItem(), tree->topLevelItem(0));
        QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("行业类别"));
        QVERIFY(tree->topLevelItem(0)->isExpanded());
        QVERIFY(tree->editTriggers() == QAbstractItemView::NoEditTriggers);

        auto *rpc = child<QTabWidget>(&w, "rpcCrm");
        QCOMPARE(rpc->tabText(0), QStringLiteral(" 行业类别  "));
        QCOMPARE(rpc->tabText(1), QStringLiteral(" 项    目 "));
        auto *field = child<QComboBox>(&w, "ComboBox1");
        // Twelve search fields, from 客户名称 at index 0 to the product field at index 11. With
        // currentIndex -1 no field is chosen, so typing restricts nothing.
        QCOMPARE(field->count(), 12);
        QCOMPARE(field->itemText(0), QStringLiteral("客户名称"));
        QCOMPARE(field->itemText(11), QStringLiteral("品    名"));
        QCOMPARE(field->currentIndex(), -1);
        // The buddies give both labels the same Alt+V mnemonic, which aCustomerWithoutTheMouse
        // uses to hop between the two boxes.
        QCOMPARE(child<QLabel>(&w, "lblSearchField")->buddy(), field);
        QCOMPARE(child<QLabel>(&w, "lblSearchValue")->buddy(), child<QLineEdit>(&w, "Edit1"));
        QVERIFY(!child<QCheckBox>(&w, "CheckBox1")->isChecked());
        QCOMPARE(child<QCheckBox>(&w, "CheckBox1")->text(), QStringLiteral("包含已停用"));
        QCOMPARE(child<QPushButton>(&w, "BitBtn1")->text(), QStringLiteral("查找(F3)"));
        QCOMPARE(child<QToolButton>(&w, "SpeedButton2")->text(), QStringLiteral("高级查找..."));
        QCOMPARE(child<QPushButton>(&w, "Button1")->text(), QStringLiteral("刷新列表"));

        auto *kind = child<QComboBox>(&w, "cbbListType");
        // Six kinds of value list. Kind 0 is the customer type, and kind 5 is the salesperson.
        QCOMPARE(kind->count(), 6);
        QCOMPARE(kind->currentIndex(), 0);
        QCOMPARE(kind->itemText(5), QStringLiteral("业 务 员"));
        auto *list = child<QTableWidget>(&w, "vleList");
        QCOMPARE(list->columnCount(), 2);
        // Column 0 holds the row number as text. Row 0 is always 全部, which removes the value
        // condition.
        QCOMPARE(list->item(0, 0)->text(), QStringLiteral("0"));
        QCOMPARE(list->item(0, 1)->text(), QStringLiteral("全部"));
        QCOMPARE(list->rowCount(), 7); // 全部 and the six customer types
        QCOMPARE(list->item(1, 0)->text(), QStringLiteral("1"));
        QCOMPARE(list->horizontalHeaderItem(1)->text(), QStringLiteral("客户类型"));

        // the stored layout over the designed columns, custom titles from the state
        DataGrid *grid = w.DBGridEh1();
        // Forty columns whether or not a stored layout exists. The stored rows change only titles
        // and widths.
        QCOMPARE(grid->columnCount(), 40);
        QCOMPARE(grid->column(0).title, QStringLiteral("编号"));
        QCOMPARE(grid->column(0).width, 120);
        // Columns bound to the custom fields take their titles from appState().custom(n), not from
        // the layout table.
        const int zf1 = grid->columnOfField("F_ZF1");
        QCOMPARE(grid->column(zf1).title, appState().custom(1));
        QCOMPARE(grid->column(grid->columnOfField("F_RQ3")).title, appState().custom(11));
        QCOMPARE(grid->column(grid->columnOfField("F_enrol")).title, QStringLiteral("法人代表"));
        QCOMPARE(grid->selectionMode(), QAbstractItemView::ExtendedSelection);
        QCOMPARE(grid->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(child<QLabel>(&w, "StatusPanel1")->text(), QStringLiteral(" 系统管理员"));
        // room for the detail tabs below the list
        auto *split = child<QSplitter>(&w, "splDetails");
        QCOMPARE(split->orientation(), Qt::Vertical);
        QCOMPARE(split->widget(1), w.clientList()->detailsArea());
    }

    void designedColumnsWithoutAStoredLayout()
    {
        TestDb t;
        // With no stored rows for clientmain, every column falls back to its designed title and a
        // width of 80.
        t.exec("delete from cfg_Grid where F_name = 'clientmain'");
        Script s;
        TFrmMain w;
        start(w);
        DataGrid *grid = w.DBGridEh1();
        QCOMPARE(grid->columnCount(), 40);
        QCOMPARE(grid->column(0).fieldName, QString("F_code"));
        QCOMPARE(grid->column(0).title, QStringLiteral("客户编号"));
        // Column 28 holds the designed edit-date title. The designed order is fixed, so the
        // position itself is checked.
        QCOMPARE(grid->column(28).title, QStringLiteral("编辑日期"));
        for (const DataGridColumn &c : grid->columns())
            QCOMPARE(c.width, 80);
        QCOMPARE(grid->column(grid->columnOfField("F_SZ1")).title, appState().custom(6));
    }

    void missingLayoutTableIsReportedOnce()
    {
        TestDb t;
        addCustomers(t);
        // Removes the layout table itself, so every grid's layout read fails when the window
        // opens.
        QVERIFY(t.exec("drop table cfg_Grid"));
        Script s;
        TFrmMain w;
        start(w);
        // the list and every detail grid read a layout; the operator hears of it once
        QCOMPARE(s.takeTexts(), QStringList{QStringLiteral("操作失败，请检查数据连接... ")});
        DataGrid *grid = w.DBGridEh1();
        QCOMPARE(grid->columnCount(), 40);
        QCOMPARE(grid->column(0).title, QStringLiteral("客户编号"));
        QCOMPARE(codes(w), QStringList({"C001", "C002", "C003", "C005", "C006"}));
    }

    // Each row gives a field index in ComboBox1, the typed text and the expected codes in F_ID
    // order. Some fields match at the start of the value, others anywhere inside it.
    void typingFiltersTheList_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("name anywhere") << 0 << QStringLiteral("科技") << QStringList{"C001", "C003"};
        QTest::newRow("code prefix") << 1 << QStringLiteral("C00") << QStringList{"C001", "C002", "C003", "C005", "C006"};
        // Code matches only at the start. 002 sits inside C002 but not at its start, so nothing is
        // found.
        QTest::newRow("code not inside") << 1 << QStringLiteral("002") << QStringList{};
        // 北 matches C001 and C004 by city, but C004 is stopped and stays out while CheckBox1 is
        // unticked.
        QTest::newRow("city prefix, stopped left out") << 2 << QStringLiteral("北") << QStringList{"C001"};
        QTest::newRow("address anywhere") << 3 << QStringLiteral("浦东") << QStringList{"C002"};
        QTest::newRow("phone prefix") << 4 << QStringLiteral("021") << QStringList{"C002"};
        // The phone is a prefix field. 5555 ends C002's 021-5555 and so finds nothing.
        QTest::newRow("phone not inside") << 4 << QStringLiteral("5555") << QStringList{};
        QTest::newRow("fax prefix") << 5 << QStringLiteral("0571") << QStringList{"C005"};
        // Postcode 5 matches C003 (510620) and C006 (518000) at the start.
        QTest::newRow("postcode prefix") << 6 << QStringLiteral("5") << QStringList{"C003", "C006"};
        QTest::newRow("legal representative") << 7 << QStringLiteral("李") << QStringList{"C002"};
        // 4403 is a prefix of C006's 440301 but not of C003's 440101.
        QTest::newRow("tax number") << 8 << QStringLiteral("4403") << QStringList{"C006"};
        QTest::newRow("main products anywhere") << 9 << QStringLiteral("元件") << QStringList{"C002"};
        QTest::newRow("contact prefix") << 10 << QStringLiteral("赵") << QStringList{"C001"};
        QTest::newRow("product used") << 11 << QStringLiteral("打印") << QStringList{"C002"};
        // The lower-case c006 still finds C006, so matching ignores case.
        QTest::newRow("case ignored") << 1 << QStringLiteral("c006") << QStringList{"C006"};
        // The surrounding blanks are trimmed before matching, so the result equals that of 科技.
        QTest::newRow("blanks around") << 0 << QStringLiteral("  科技  ") << QStringList{"C001", "C003"};
    }

    void typingFiltersTheList()
    {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        TestDb t;
        addCustomers(t);
        Script s;
        TFrmMain w;
        start(w);
        // The field is chosen before typing, because a change of field empties the value box, as
        // eachKeystrokeRefreshes checks.
        child<QComboBox>(&w, "ComboBox1")->setCurrentIndex(field);
        typeText(child<QLineEdit>(&w, "Edit1"), text);
        QCOMPARE(codes(w), expected);
        CHECK_COUNT(w);
    }

    void eachKeystrokeRefreshes()
    {
        TestDb t;
        addCustomers(t);
        Script s;
        TFrmMain w;
        start(w);
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto *edit = child<QLineEdit>(&w, "Edit1");
        // no field chosen: typing refreshes but restricts nothing
        typeText(edit, QStringLiteral("科"));
        QCOMPARE(codes(w).size(), 5);
        child<QComboBox>(&w, "ComboBox1")->setCurrentIndex(1);
        QVERIFY(edit->text().isEmpty()); // a new field starts with an empty box
        QCOMPARE(codes(w).size(), 5);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_C);
        QCOMPARE(codes(w).size(), 5);
        // After C, all five codes still match the prefix. Only the full C003 narrows the list to
        // one.
        QTest::keyClicks(edit, "003");
        QCOMPARE(codes(w), QStringList{"C003"});
        CHECK_COUNT(w);
        // Backspace leaves C00, which again matches all five, so each keystroke rereads the list.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(codes(w).size(), 5);
        CHECK_COUNT(w);
        // the list may change underneath: 查找 and F3 read it again
        t.insert("t_client", {{"F_cltID", 7}, {"F_code", "C007"}, {"F_name", QStringLiteral("庚公司")}});
        child<QPushButton>(&w, "BitBtn1")->click();
        QCOMPARE(codes(w).size(), 6);
        t.exec("delete from t_client where F_code = 'C007'");
        // F3 in the value box runs the same search as BitBtn1 and reads the database again,
        // dropping the deleted C007.
        QTest::keyClick(edit, Qt::Key_F3);
        QCOMPARE(codes(w).size(), 5);
        CHECK_COUNT(w);
    }

    void wildcardsAndQuotesAreTypedLiterally_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        // The name search matches anywhere in the name. % and _ must match only themselves: C005
        // holds %, and C006 holds _ and the quote.
        QTest::newRow("percent") << QStringLiteral("%") << QStringList{"C005"};
        QTest::newRow("percent inside") << QStringLiteral("100%纯") << QStringList{"C005"};
        QTest::newRow("underscore") << QStringLiteral("_") << QStringList{"C006"};
        QTest::newRow("quote") << QStringLiteral("O'Brien") << QStringList{"C006"};
        // No name holds [, so an empty result shows that [ is not treated as a character-class
        // bracket.
        QTest::newRow("bracket") << QStringLiteral("[") << QStringList{};
        // Typed as text, this finds nothing and changes nothing. The table still holds its six
        // rows, and no error message appears.
        QTest::newRow("statement in a box") << QStringLiteral("' or 1=1 --") << QStringList{};
    }

    void wildcardsAndQuotesAreTypedLiterally()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        TestDb t;
        addCustomers(t);
        Script s;
        TFrmMain w;
        start(w);
        child<QComboBox>(&w, "ComboBox1")->setCurrentIndex(0);
        typeText(child<QLineEdit>(&w, "Edit1"), text);
        QCOMPARE(codes(w), expected);
        QVERIFY(!s.hasMessages());
        QCOMPARE(t.count("t_client"), 6);
    }

    // Control characters pasted with a text are no text: alone they find
    // what the empty box finds, around a word they are left out.
    void controlCharactersAreNoText_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected"); // empty: what the empty box finds
        // An empty expected list means the test compares against what the box finds when empty,
        // taken after the field is chosen.
        QTest::newRow("name") << 0 << QStringLiteral("\x01\x02") << QStringList{};
        QTest::newRow("code, between blanks") << 1 << QStringLiteral(" \x07 ") << QStringList{};
        QTest::newRow("contact") << 10 << QStringLiteral("\x1b") << QStringList{};
        QTest::newRow("product") << 11 << QStringLiteral("\x01\x02") << QStringList{};
        QTest::newRow("before a blank and a word") << 0 << QStringLiteral("\x07 科技") << QStringList{"C001", "C003"};
    }
    void controlCharactersAreNoText()
    {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        TestDb t;
        addCustomers(t);
        Script s;
        TFrmMain w;
        start(w);
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        child<QComboBox>(&w, "ComboBox1")->setCurrentIndex(field);
        // The baseline is read after the field change, because that change itself refreshes the
        // list.
        const QStringList nothingTyped = codes(w);
        QCOMPARE(nothingTyped.size(), 5);
        auto *edit = child<QLineEdit>(&w, "Edit1");
        edit->setFocus();
        // Pasting through the clipboard puts the control characters into the box exactly as given.
        // The QCOMPARE on edit->text() below confirms this.
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit->text(), text);
        // For example, 0x07, a blank and 科技 finds C001 and C003, the same as 科技 alone, while 0x01
        // 0x02 alone finds the five customers that the empty box finds.
        QCOMPARE(codes(w), expected.isEmpty() ? nothingTyped : expected);
        CHECK_COUNT(w);
        QVERIFY(!s.hasMessages());
    }

    // A customer added, found and deleted with the keyboard alone: the
    // menus, a date, a memo, Ctrl+S, the search bar.
    void aCustomerWithoutTheMouse()
    {
        TestDb t;
        addCustomers(t);
        Script s;
        TFrmMain w;
        start(w);
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));

        // 编辑(E) > 新增, by the keys
        s.onModal([&](QDialog *d) {
            QVERIFY(QTest::qWaitForWindowActive(d));
            QCOMPARE(QApplication::focusWidget()->objectName(), QString("edtName"));
            QTest::keyClicks(QApplication::focusWidget(), "Keyboard Ltd");
            // Tab order reaches the date picker from the name. The typed digits become the edit
            // date that the query below reads back.
            QVERIFY(tabTo(d, "dtpeditdate"));
            QTest::keyClicks(QApplication::focusWidget(), "20260305");
            QVERIFY(tabTo(d, "Mem"));
            QTest::keyClicks(QApplication::focusWidget(), "line one");
            // Return inside the memo adds a line break instead of confirming the dialog. The
            // stored memo then holds two lines joined by a newline.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTest::keyClicks(QApplication::focusWidget(), "line two");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY(QApplication::focusWidget()->objectName() != "Mem"); // Tab left the memo
            // Ctrl+S confirms and saves the dialog. No OK button is pressed.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        });
        auto *menu = child<QMenu>(&w, "mi200");
        // Alt+E opens the 编辑 menu. Down is pressed until the action with the given code is active,
        // at most ten times, and Return runs it.
        const auto chooseFromMenu = [&](const char *code) {
            QTest::keyClick(&w, Qt::Key_E, Qt::AltModifier);
            QTRY_VERIFY(menu->isVisible());
            for (int i = 0; i < 10 && menu->activeAction() != w.action(code); ++i)
                QTest::keyClick(menu, Qt::Key_Down);
            QCOMPARE(menu->activeAction(), w.action(code));
            QTest::keyClick(menu, Qt::Key_Return);
        };
        // Action 201 opens the new-customer dialog, which the onModal handler above fills in.
        chooseFromMenu("201");
        QVERIFY(s.dialogsShown().size() == 1);
        QCOMPARE(t.count("t_client", "F_name = 'Keyboard Ltd'"), 1);
        // The two memo lines are stored with a single newline between them.
        QCOMPARE(t.scalar("select F_mem from t_client where F_name = 'Keyboard Ltd'").toString(), QString("line one\nline two"));
        QCOMPARE(t.scalar("select F_editdate from t_client where F_name = 'Keyboard Ltd'").toString().left(10),
                 QString("2026-03-05"));

        // found by the search bar
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // the field box and the value box share Alt+V: it goes from one to the other
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("ComboBox1"));
        // ComboBox1 starts with no field chosen. One Down selects index 0, the customer name.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down); // 客户名称
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("Edit1"));
        QTest::keyClicks(QApplication::focusWidget(), "Keyboard");
        // QTRY waits because the refresh after typing may not have finished when the keys return.
        QTRY_COMPARE(w.QryMain()->recordCount(), 1);
        QCOMPARE(w.QryMain()->value(0, "F_name").toString(), QString("Keyboard Ltd"));

        // deleted from the menu: 否 keeps it, 是 deletes it
        s.answer(2);
        chooseFromMenu("203");
        QCOMPARE(s.takeMessages().size(), 1);
        QCOMPARE(t.count("t_client", "F_name = 'Keyboard Ltd'"), 1);
        s.answer(1);
        chooseFromMenu("203");
        QCOMPARE(s.takeMessages().size(), 1);
        QCOMPARE(t.count("t_client", "F_name = 'Keyboard Ltd'"), 0);
    }

    void industryTreeTakesInTheSubTree()
    {
        TestDb t;
        addCustomers(t);
        Script s;
        TFrmMain w;
        start(w);
        auto *tree = child<QTreeWidget>(&w, "tvTree");
        // The category has three namesakes in the data: C002 under its sub-category, C004 directly
        // on it, and C005 under 制造业设备, which only shares the leading text.
        QTreeWidgetItem *manufacturing = treeItem(w, QStringLiteral("制造业"));
        QVERIFY(manufacturing);
        // a click on the category
        tree->scrollToItem(manufacturing);
        // A real mouse click on the node, so the tree's click handling is exercised as well as the
        // current-item change.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(manufacturing).center());
        QCOMPARE(tree->currentItem(), manufacturing);
        // its sub-category 电子设备, not the namesake 制造业设备, not the stopped C004
        QCOMPARE(codes(w), QStringList{"C002"});
        CHECK_COUNT(w);
        // Ticking 包含已停用 adds C004, which sits directly on the category and was hidden only because
        // it is stopped.
        child<QCheckBox>(&w, "CheckBox1")->click();
        QCOMPARE(codes(w), QStringList({"C002", "C004"}));
        tree->setCurrentItem(treeItem(w, QStringLiteral("电子设备")));
        QCOMPARE(codes(w), QStringList{"C002"});
        // 批发零售 takes C003 from its sub-category 商贸公司 and C006 from the category itself.
        tree->setCurrentItem(treeItem(w, QStringLiteral("批发零售")));
        QCOMPARE(codes(w), QStringList({"C003", "C006"}));

        // a search inside the category that finds nothing names both filters
        // in the status bar, until something is found again
        auto *note = child<QLabel>(&w, "StatusPanel4");
        const QString title = note->text();
        // Field 1 is the customer code. C002 is not under 批发零售, so the combined search is empty.
        child<QComboBox>(&w, "ComboBox1")->setCurrentIndex(1);
        typeText(child<QLineEdit>(&w, "Edit1"), QStringLiteral("C002"));
        QVERIFY(codes(w).isEmpty());
        // The note names the text condition and the current category, then goes back to the saved
        // title as soon as rows are found.
        QCOMPARE(note->text(), QStringLiteral("没有找到客户，条件：客户编号以“C002”开头，行业类别“批发零售”"));
        tree->setCurrentItem(treeItem(w, QStringLiteral("电子设备")));
        QCOMPARE(codes(w), QStringList{"C002"});
        QCOMPARE(note->text(), title);
        child<QLineEdit>(&w, "Edit1")->clear();
        // the root: no industry condition
        tree->setCurrentItem(tree->topLevelItem(0));
        QCOMPARE(codes(w).size(), 6);
        CHECK_COUNT(w);
    }

    void treeMenuReloadsTheTree()
    {
        TestDb t;
        addCustomers(t);
        Script s;
        TFrmMain w;
        start(w);
        // The tree's context menu holds exactly two actions. The first is the shared action 105,
        // which opens the category window.
        auto *menu = child<QMenu>(&w, "PopupMenu5");
        QStringList items;
        for (QAction *a : menu->actions())
            items.append(a->text());
        QCOMPARE(items, QStringList({QStringLiteral("行业类别"), QStringLiteral("刷        新")}));
        QCOMPARE(menu->actions().at(0), w.action("105"));
        child<QTreeWidget>(&w, "tvTree")->setCurrentItem(treeItem(w, QStringLiteral("制造业")));
        // Adds a category behind the window's back. Only an explicit reload can show it.
        t.insert("t_treecode", {{"F_code", "011"},
                                {"F_name", QStringLiteral("农林牧渔")},
                                {"F_likecode", QStringLiteral("\\\\农林牧渔")},
                                {"F_flag", "hangyetype"}});
        // The reload rebuilds the tree, puts the root back as current and lists the five active
        // customers.
        child<QAction>(menu, "miTreeRefresh")->trigger();
        QVERIFY(treeItem(w, QStringLiteral("农林牧渔")));
        auto *tree = child<QTreeWidget>(&w, "tvTree");
        QCOMPARE(tree->currentItem(), tree->topLevelItem(0));
        QCOMPARE(codes(w).size(), 5);

        // the category window: the tree is read again afterwards
        s.onModal([&t](QDialog *d) {
            // QCOMPARE returns void when it fails. Wrapping it in a lambda that is called at once
            // lets the handler still return an int.
            [&] { QCOMPARE(d->objectName(), QString("TFrmTreeCodeMan")); }();
            t.insert("t_treecode", {{"F_code", "012"},
                                    {"F_name", QStringLiteral("文化传媒")},
                                    {"F_likecode", QStringLiteral("\\\\文化传媒")},
                                    {"F_flag", "hangyetype"}});
            return int(QDialog::Rejected);
        });
        w.action("105")->trigger();
        QVERIFY(treeItem(w, QStringLiteral("文化传媒")));
        QCOMPARE(tree->currentItem(), tree->topLevelItem(0));
        QVERIFY(tree->topLevelItem(0)->isExpanded());
    }

    void valueListFilters()
    {
        TestDb t;
        addCustomers(t);
        Script s;
        TFrmMain w;
        start(w);
        auto *list = child<QTableWidget>(&w, "vleList");
        // Row numbers in column 0 equal the row index, so a value row is found by its text and
        // checked against its own number.
        const int important = listRow(w, QStringLiteral("重要客户"));
        QVERIFY(important > 0);
        QCOMPARE(list->item(important, 0)->text(), QString::number(important));
        // 重要客户 applies to C001 and C003.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(important, 1)).center());
        QCOMPARE(codes(w), QStringList({"C001", "C003"}));
        CHECK_COUNT(w);
        // 全部 removes the condition
        list->setCurrentCell(0, 1);
        QCOMPARE(codes(w).size(), 5);

        // another kind: the list is filled again and the customers unfiltered
        list->setCurrentCell(important, 1);
        auto *kind = child<QComboBox>(&w, "cbbListType");
        // Switching the kind refills the list with that kind's values, selects row 0 and drops the
        // previous value condition, so five customers show again.
        kind->setCurrentIndex(3);
        QCOMPARE(list->horizontalHeaderItem(1)->text(), QStringLiteral("省    份"));
        QCOMPARE(list->currentRow(), 0);
        QCOMPARE(codes(w).size(), 5);
        list->setCurrentCell(listRow(w, QStringLiteral("广东")), 1);
        QCOMPARE(codes(w), QStringList({"C003", "C006"}));
        // In kind 1, 老客户 is matched only by C005.
        kind->setCurrentIndex(1);
        list->setCurrentCell(listRow(w, QStringLiteral("老客户")), 1);
        QCOMPARE(codes(w), QStringList({"C005"}));
        kind->setCurrentIndex(4);
        QCOMPARE(list->horizontalHeaderItem(1)->text(), QStringLiteral("客户需求"));
        kind->setCurrentIndex(5);
        QCOMPARE(list->horizontalHeaderItem(1)->text(), QStringLiteral("业 务 员"));
        // The salesperson list is read from t_code. The new entry appears only after 刷新列表
        // (Button1) reloads the list.
        t.insert("t_code", {{"F_type", "empname"}, {"F_name", QStringLiteral("李四")}});
        child<QPushButton>(&w, "Button1")->click();
        QVERIFY(listRow(w, QStringLiteral("李四")) > 0);
        list->setCurrentCell(listRow(w, QStringLiteral("李四")), 1);
        // 李四 is the salesperson of C002 and C006.
        QCOMPARE(codes(w), QStringList({"C002", "C006"}));
        kind->setCurrentIndex(2);
        // Every fixture customer has 中国 in F_country, so this value keeps all five active ones.
        list->setCurrentCell(listRow(w, QStringLiteral("中国")), 1);
        QCOMPARE(codes(w).size(), 5);
        CHECK_COUNT(w);
    }

    // Another workstation adds customers; a click on the category or the
    // value already chosen reads the list again, as the operator expects.
    void clickOnTheChosenItemReadsAgain_data() { addBackendRows(); }
    void clickOnTheChosenItemReadsAgain()
    {
        // Runs once per database backend from addBackendRows, and TestDb is built on that backend.
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        addCustomers(t);
        // A second named connection to the same database plays the other workstation. Its inserts
        // bypass the window, and the scope guard closes it even when the test fails.
        QVERIFY(Database::open(QStringLiteral("stationB"), t.settings()));
        const auto closeB = qScopeGuard([] { Database::close(QStringLiteral("stationB")); });
        // The code is C followed by the id padded to three digits, so id 7 becomes C007. The new
        // rows are active (F_useFlag 0).
        const auto addElsewhere = [](int id, const char *hangye, const char *type) {
            QVERIFY(Sql::execOn(
                Database::connection(QStringLiteral("stationB")),
                "insert into t_client(F_cltID,F_code,F_name,F_hangye,F_type,F_useFlag) values(:id,:code,:name,:hangye,:type,0)",
                {{"id", id},
                 {"code", QStringLiteral("C%1").arg(id, 3, 10, QLatin1Char('0'))},
                 {"name", QStringLiteral("新客户%1").arg(id)},
                 {"hangye", QString::fromUtf8(hangye)},
                 {"type", QString::fromUtf8(type)}}));
        };
        Script s;
        TFrmMain w;
        start(w);
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));

        auto *tree = child<QTreeWidget>(&w, "tvTree");
        const auto clickNode = [tree](QTreeWidgetItem *item) {
            tree->scrollToItem(item);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
        };
        QTreeWidgetItem *manufacturing = treeItem(w, QStringLiteral("制造业"));
        QVERIFY(manufacturing);
        clickNode(manufacturing);
        QCOMPARE(codes(w), QStringList{"C002"});
        addElsewhere(7, "\\\\制造业\\电子设备", "普通客户");
        // The insert alone does not refresh the window, so only C002 still shows.
        QCOMPARE(codes(w), QStringList{"C002"});
        // Clicking the node that is already current fires no current-item change. The list is read
        // again only because the click itself triggers a refresh, and C007 then appears.
        clickNode(manufacturing);
        QCOMPARE(tree->currentItem(), manufacturing);
        QCOMPARE(codes(w), (QStringList{"C002", "C007"}));
        CHECK_COUNT(w);
        clickNode(tree->topLevelItem(0));
        QCOMPARE(codes(w).size(), 6);

        auto *list = child<QTableWidget>(&w, "vleList");
        const auto clickValue = [list](int row) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row, 1)).center());
        };
        const int important = listRow(w, QStringLiteral("重要客户"));
        clickValue(important);
        QCOMPARE(codes(w), (QStringList{"C001", "C003"}));
        addElsewhere(8, "", "重要客户");
        // The same holds for the value list: clicking 重要客户 again adds C008.
        clickValue(important);
        QCOMPARE(list->currentRow(), important);
        QCOMPARE(codes(w), (QStringList{"C001", "C003", "C008"}));
        // 全部 too
        clickValue(0);
        QCOMPARE(codes(w).size(), 7);
        addElsewhere(9, "", "");
        // Clicking 全部 again reads the eighth customer, C009, which has no type and no industry.
        clickValue(0);
        QCOMPARE(codes(w).size(), 8);
        CHECK_COUNT(w);
        QVERIFY(!s.hasMessages());
    }

    void filtersCombine()
    {
        TestDb t;
        addCustomers(t);
        Script s;
        TFrmMain w;
        start(w);
        child<QComboBox>(&w, "ComboBox1")->setCurrentIndex(0);
        typeText(child<QLineEdit>(&w, "Edit1"), QStringLiteral("科技"));
        QCOMPARE(codes(w), QStringList({"C001", "C003"}));
        // Both C001 and C003 are 重要客户, so adding the value condition keeps the text result.
        child<QTableWidget>(&w, "vleList")->setCurrentCell(listRow(w, QStringLiteral("重要客户")), 1);
        QCOMPARE(codes(w), QStringList({"C001", "C003"}));
        // The three filters combine: 信息技术 leaves only C001.
        child<QTreeWidget>(&w, "tvTree")->setCurrentItem(treeItem(w, QStringLiteral("信息技术")));
        QCOMPARE(codes(w), QStringList({"C001"}));
        // C001 is not 普通客户, so the intersection is empty and the count label shows 0.
        child<QTableWidget>(&w, "vleList")->setCurrentCell(listRow(w, QStringLiteral("普通客户")), 1);
        QCOMPARE(codes(w), QStringList());
        QCOMPARE(countText(w), countOf(0));
    }

    void stoppedCustomersInRed()
    {
        TestDb t;
        addCustomers(t);
        Script s;
        TFrmMain w;
        start(w);
        // A real mouse click, so the checkbox's toggle path runs.
        QTest::mouseClick(child<QCheckBox>(&w, "CheckBox1"), Qt::LeftButton);
        QCOMPARE(codes(w).size(), 6);
        CHECK_COUNT(w);
        DataGrid *grid = w.DBGridEh1();
        const int stopped = codes(w).indexOf("C004");
        // Stopped rows get red text on the palette's Button colour. Active rows have no colours of
        // their own (invalid QColor), so the grid's defaults apply.
        QCOMPARE(grid->rowColors(stopped).text, QColor(255, 0, 0));
        QCOMPARE(grid->rowColors(stopped).background, QApplication::palette().color(QPalette::Button));
        QVERIFY(!grid->rowColors(0).text.isValid());
        QVERIFY(!grid->rowColors(0).background.isValid());
        QTest::mouseClick(child<QCheckBox>(&w, "CheckBox1"), Qt::LeftButton);
        QCOMPARE(codes(w).size(), 5);
    }

    void advancedSearch()
    {
        TestDb t;
        addCustomers(t);
        Script s;
        TFrmMain w;
        start(w);
        auto *button = child<QToolButton>(&w, "SpeedButton2");
        // Checkable, because its down state marks an advanced search in force.
        QVERIFY(button->isCheckable());

        // confirmed: the button stays down and red
        s.onModal([](QDialog *d) {
            [&] { QCOMPARE(d->objectName(), QString("DlgCltCx")); }();
            child<QLineEdit>(d, "edtName")->setText(QStringLiteral("科技"));
            click(d, "Button1");
            return d->result();
        });
        button->click();
        QCOMPARE(codes(w), QStringList({"C001", "C003"}));
        CHECK_COUNT(w);
        QVERIFY(button->isChecked());
        QCOMPARE(buttonTextColor(button), QColor(255, 0, 0));
        // the next keystroke returns to the ordinary filters
        child<QComboBox>(&w, "ComboBox1")->setCurrentIndex(1);
        QVERIFY(!button->isChecked());
        QCOMPARE(buttonTextColor(button), QColor(Qt::black));
        QCOMPARE(codes(w).size(), 5);

        // stopped customers only, industry from the tree picker
        s.onModal([](QDialog *d) {
            child<QRadioButton>(d, "rbUseOff")->setChecked(true);
            click(d, "Button1");
            return d->result();
        });
        button->click();
        QCOMPARE(codes(w), QStringList({"C004"}));
        // A keystroke in the value box also ends it. With the code field chosen, C matches all
        // five active codes.
        QTest::keyClick(child<QLineEdit>(&w, "Edit1"), Qt::Key_C);
        QVERIFY(!button->isChecked());
        QCOMPARE(codes(w).size(), 5);

        // releasing the button returns to the ordinary filters too
        s.onModal([](QDialog *d) {
            child<QRadioButton>(d, "rbUseAll")->setChecked(true);
            click(d, "Button1");
            return d->result();
        });
        button->click();
        QCOMPARE(codes(w).size(), 6);
        // The search with rbUseAll shows all six. A second click releases the button instead of
        // opening the dialog and returns to the ordinary five.
        button->click();
        QVERIFY(!button->isChecked());
        QCOMPARE(buttonTextColor(button), QColor(Qt::black));
        QCOMPARE(codes(w).size(), 5);

        // cancelled by 关闭 or Esc: released, the list as it was
        child<QComboBox>(&w, "ComboBox1")->setCurrentIndex(0);
        typeText(child<QLineEdit>(&w, "Edit1"), QStringLiteral("科技"));
        s.onModal([](QDialog *d) {
            child<QLineEdit>(d, "edtName")->setText(QStringLiteral("乙"));
            click(d, "Button2");
            return d->result();
        });
        button->click();
        QVERIFY(!button->isChecked());
        QCOMPARE(buttonTextColor(button), QColor(Qt::black));
        QCOMPARE(codes(w), QStringList({"C001", "C003"}));
        // Esc is sent to the dialog's line edit. It only rejects the dialog: the main window stays
        // visible and keeps its list.
        s.onModal([](QDialog *d) {
            child<QLineEdit>(d, "edtName")->setText(QStringLiteral("乙"));
            QTest::keyClick(child<QLineEdit>(d, "edtName"), Qt::Key_Escape);
            return d->result();
        });
        button->click();
        QVERIFY(!button->isChecked());
        QCOMPARE(codes(w), QStringList({"C001", "C003"}));
        QVERIFY(w.isVisible()); // Esc in the dialog is not the main window's Esc
    }

    void advancedSearchDialog()
    {
        TestDb t;
        addCustomers(t);
        // A deal record for C003 dated long before today, and a contact record for C002 dated
        // today. These feed the date-range searches below.
        t.insert("t_CJrec", {{"F_cltID", 3}, {"F_date", "2024-03-10"}});
        t.insert("t_LXrec", {{"F_cltID", 2}, {"F_date", QDate::currentDate().toString("yyyy-MM-dd")}});
        Script s;
        TFrmMain w;
        start(w);
        // The dialog is built directly, so the test can inspect its controls and its search()
        // statement without running it modally.
        TDlgCltCx d(&w);
        QCOMPARE(d.windowTitle(), QStringLiteral("客户查询对话框"));
        d.show();
        auto *pages = child<QTabWidget>(&d, "PageControl1");
        QCOMPARE(pages->count(), 3);
        QCOMPARE(pages->tabText(0), QStringLiteral(" 备注信息 "));
        QCOMPARE(pages->tabText(1), QStringLiteral(" 主联系人 "));
        QCOMPARE(pages->tabText(2), QStringLiteral("自定义项 "));
        QCOMPARE(pages->currentIndex(), 0);
        QVERIFY(child<QRadioButton>(&d, "rbUseOn")->isChecked());
        QCOMPARE(child<QRadioButton>(&d, "rbUseAll")->text(), QStringLiteral("全    部"));
        QCOMPARE(child<QLabel>(&d, "lblZF1")->text(), appState().custom(1) + QStringLiteral("："));
        QCOMPARE(child<QLabel>(&d, "lblZF1")->buddy(), child<QLineEdit>(&d, "edtZF1"));
        QCOMPARE(child<QLabel>(&d, "lblName")->buddy(), child<QLineEdit>(&d, "edtName"));
        QCOMPARE(child<QCheckBox>(&d, "CheckBox1")->text(), QStringLiteral("成交日期：自"));
        QCOMPARE(child<QCheckBox>(&d, "CheckBox3")->text(), appState().custom(9) + QStringLiteral("：自"));
        QCOMPARE(child<QCheckBox>(&d, "CheckBox5")->text(), appState().custom(11) + QStringLiteral("：自"));
        QCOMPARE(child<QComboBox>(&d, "cbbcountry")->itemText(0), QStringLiteral("中国")); // code list order
        QVERIFY(child<QComboBox>(&d, "cbblaiyuan")->count() > 0);
        QCOMPARE(child<QComboBox>(&d, "cbbEmpname")->count(), 3);
        const QDate today = QDate::currentDate();
        // The first range starts on the first day of the current month, and the fourth range ends
        // today.
        QCOMPARE(child<DatePicker>(&d, "dtpfromDate")->date(), QDate(today.year(), today.month(), 1));
        QCOMPARE(child<DatePicker>(&d, "dtpfromDate2")->date(), QDate(2005, 5, 1));
        QCOMPARE(child<DatePicker>(&d, "dtptoDate4")->date(), today);
        // These pickers start disabled but ticked and with their own checkbox, so each bound can
        // be switched off separately once its row is enabled.
        for (const char *p : {"dtpfromDate", "dtptoDate", "dtpfromDate1", "dtptoDate4"}) {
            QVERIFY2(!child<DatePicker>(&d, p)->isEnabled(), p);
            QVERIFY2(child<DatePicker>(&d, p)->isChecked(), p);
            QVERIFY2(child<DatePicker>(&d, p)->showCheckBox(), p);
        }
        // CheckBox2 enables only its own pair of pickers and leaves the others disabled.
        child<QCheckBox>(&d, "CheckBox2")->setChecked(true);
        QVERIFY(child<DatePicker>(&d, "dtpfromDate1")->isEnabled());
        QVERIFY(child<DatePicker>(&d, "dtptoDate1")->isEnabled());
        QVERIFY(!child<DatePicker>(&d, "dtpfromDate")->isEnabled());

        // entering a list reads it; the typed text stays
        auto *type = child<QComboBox>(&d, "cbbtype");
        // The type list is empty until the box is entered. Focusing it reads the six types while
        // keeping the typed 重要.
        QCOMPARE(type->count(), 0);
        type->setEditText(QStringLiteral("重要"));
        type->setFocus();
        QApplication::processEvents();
        QCOMPARE(type->count(), 6);
        QCOMPARE(type->currentText(), QStringLiteral("重要"));
        QVERIFY(type->lineEdit()->maxLength() == 100);
        QCOMPARE(child<QLineEdit>(&d, "edtName")->maxLength(), 100);

        // follow-ups this month
        type->setEditText(QString());
        // The dialog's statement can be run by the workspace directly. The order clause is
        // appended so the comparison has a fixed order.
        SqlStatement st = d.search().statement();
        st.sql += " order by F_ID";
        w.workspace()->RefreshClientList(st, 0);
        QCOMPARE(codes(w), QStringList{"C002"});
        // a deal at any date: both bounds unticked
        child<QCheckBox>(&d, "CheckBox2")->setChecked(false);
        child<QCheckBox>(&d, "CheckBox1")->setChecked(true);
        w.workspace()->RefreshClientList(d.search().statement(), 0);
        QCOMPARE(codes(w), QStringList());
        // Unticking both pickers removes both bounds. Any deal qualifies, and C003 is found.
        child<DatePicker>(&d, "dtpfromDate")->setChecked(false);
        child<DatePicker>(&d, "dtptoDate")->setChecked(false);
        w.workspace()->RefreshClientList(d.search().statement(), 0);
        QCOMPARE(codes(w), QStringList{"C003"});

        // the industry picker puts the chosen path into the box
        s.onModal([](QDialog *picker) {
            [&] { QCOMPARE(picker->objectName(), QString("TFrmTreeCodeMan")); }();
            auto *tree = child<QTreeWidget>(picker, "tvTree");
            tree->setCurrentItem(tree->findItems(QStringLiteral("电子设备"), Qt::MatchExactly | Qt::MatchRecursive).value(0));
            click(picker, "btnOk");
            return picker->result();
        });
        click(&d, "SpeedButton3");
        QCOMPARE(child<QLineEdit>(&d, "edthangye")->text(), QStringLiteral("\\\\制造业\\电子设备"));

        // Enter moves on in boxes, not in the memo
        d.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        auto *name = child<QLineEdit>(&d, "edtName");
        name->setFocus();
        // In single-line boxes Return moves focus to the next box instead of accepting the dialog.
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(&d, "edtcode"));
        QVERIFY(d.isVisible());
        auto *memo = child<QPlainTextEdit>(&d, "Mem");
        memo->setFocus();
        // In the memo, Return inserts a newline.
        QTest::keyClick(memo, Qt::Key_Return);
        QCOMPARE(memo->toPlainText(), QString("\n"));
        // Ctrl+S confirms
        QTest::keyClick(memo, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(d.result(), int(QDialog::Accepted));
    }

    void advancedSearchUnderScopeOne()
    {
        TestDb t;
        addCustomers(t);
        addScopedOperators(t);
        Script s;
        TFrmMain w;
        start(w, "001", QStringLiteral("张三"));
        // Operator 001 with scope 1 sees C001. C004 is also 张三's but stopped.
        QCOMPARE(codes(w), QStringList{"C001"});
        s.onModal([](QDialog *d) {
            auto *emp = child<QComboBox>(d, "cbbEmpname");
            [&] {
                // Under scope 1 the salesperson picker is locked to the operator's own name, so an
                // advanced search cannot widen the scope.
                QVERIFY(!emp->isEnabled());
                QCOMPARE(emp->currentText(), QStringLiteral("张三"));
            }();
            child<QRadioButton>(d, "rbUseAll")->setChecked(true);
            click(d, "Button1");
            return d->result();
        });
        child<QToolButton>(&w, "SpeedButton2")->click();
        // With rbUseAll, the stopped C004 joins C001. The scope still holds.
        QCOMPARE(codes(w), QStringList({"C001", "C004"}));
    }

    void salespersonScope()
    {
        TestDb t;
        addCustomers(t);
        addScopedOperators(t);
        {
            Script s;
            TFrmMain w;
            start(w, "001", QStringLiteral("张三"));
            // own customers only; customers without a salesperson are hidden
            QCOMPARE(codes(w), QStringList{"C001"});
            QTest::mouseClick(child<QCheckBox>(&w, "CheckBox1"), Qt::LeftButton);
            QCOMPARE(codes(w), QStringList({"C001", "C004"}));
            CHECK_COUNT(w);
        }
        {
            Script s;
            TFrmMain w;
            start(w, "002", QStringLiteral("赵敏"));
            // 李四's C002 and C006 and 王五's C005. C001, C003 and C004 belong to others or to no one.
            QCOMPARE(codes(w), QStringList({"C002", "C005", "C006"}));
            child<QComboBox>(&w, "ComboBox1")->setCurrentIndex(0);
            // 贸易 is also in C003's name, but C003 lies outside the scope, so only C006 is found.
            typeText(child<QLineEdit>(&w, "Edit1"), QStringLiteral("贸易"));
            QCOMPARE(codes(w), QStringList{"C006"});
        }
    }

    void reLoginRefreshesUnderTheNewScope()
    {
        TestDb t;
        addCustomers(t);
        addScopedOperators(t);
        Script s;
        TFrmMain w;
        start(w);
        QCOMPARE(codes(w).size(), 5);
        // The re-login dialog is answered with operator 001. Action N43 opens it.
        s.onModal([](QDialog *d) {
            child<QLineEdit>(d, "edtOperCode")->setText("001");
            click(d, "btnOk");
            return d->result();
        });
        // A successful switch reloads the list under the new operator's scope: from five customers
        // down to C001.
        child<QAction>(&w, "N43")->trigger();
        QCOMPARE(appState().OperName, QStringLiteral("张三"));
        QCOMPARE(codes(w), QStringList{"C001"});
        CHECK_COUNT(w);
        // a cancelled switch leaves the list alone
        s.onModal([](QDialog *d) {
            click(d, "btnCancel");
            return d->result();
        });
        child<QAction>(&w, "N43")->trigger();
        QCOMPARE(codes(w), QStringList{"C001"});
    }

    void titleClickSorts()
    {
        TestDb t;
        addCustomers(t);
        Script s;
        TFrmMain w;
        start(w);
        DataGrid *grid = w.DBGridEh1();
        QHeaderView *header = grid->horizontalHeader();
        // Scrolls the column into view and clicks 10 pixels inside its header section. It returns
        // the column's position, which the marker checks use.
        const auto clickTitle = [&](const QString &field) {
            const int pos = grid->columnOfField(field);
            const int logical = header->logicalIndex(pos);
            grid->scrollTo(grid->model()->index(0, logical));
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(logical) + 10, header->height() / 2));
            return pos;
        };
        // Clicks on the same title cycle the sort between ascending and descending. The rows are
        // reordered on each click.
        const int code = clickTitle("F_code");
        QCOMPARE(grid->column(code).sortMarker, DataGridColumn::SortMarker::Ascending);
        QCOMPARE(codes(w), QStringList({"C001", "C002", "C003", "C005", "C006"}));
        clickTitle("F_code");
        QCOMPARE(grid->column(code).sortMarker, DataGridColumn::SortMarker::Descending);
        QCOMPARE(codes(w), QStringList({"C006", "C005", "C003", "C002", "C001"}));
        clickTitle("F_code");
        QCOMPARE(grid->column(code).sortMarker, DataGridColumn::SortMarker::Ascending);
        QCOMPARE(codes(w).first(), QString("C001"));
        // The fourth click leaves the codes descending, so C006 is first before the memo title is
        // clicked.
        clickTitle("F_code");
        // a memo column: only its marker moves
        const int memo = clickTitle("F_mem");
        QCOMPARE(grid->column(memo).sortMarker, DataGridColumn::SortMarker::Ascending);
        QCOMPARE(codes(w).first(), QString("C006"));
        // the next refresh is in F_ID order without markers
        child<QPushButton>(&w, "BitBtn1")->click();
        QCOMPARE(codes(w), QStringList({"C001", "C002", "C003", "C005", "C006"}));
        QCOMPARE(grid->column(code).sortMarker, DataGridColumn::SortMarker::None);
        QCOMPARE(grid->column(memo).sortMarker, DataGridColumn::SortMarker::None);

        // the sort dialog: its text becomes the sort; cancelled, no sort
        clickTitle("F_code");
        clickTitle("F_code");
        // Two clicks leave a descending code sort. Rejecting the sort dialog (action 204) clears
        // the sort text and the marker.
        s.onModal([](QDialog *d) {
            [&] { QCOMPARE(d->objectName(), QString("frmRowArrangeGl")); }();
            return int(QDialog::Rejected);
        });
        w.action("204")->trigger();
        QCOMPARE(w.QryMain()->sortText(), QString());
        QCOMPARE(grid->column(code).sortMarker, DataGridColumn::SortMarker::None);
    }

    // A list longer than its first screen: a title click orders it at once,
    // the rest of its keys come in afterwards, and the customer the operator
    // was on stays current through a sort, a search and another sort.
    void titleSortOfALongList()
    {
        TestDb t;
        {
            // A single transaction keeps the 150 inserts fast.
            Transaction tr(t.db());
            // Codes K001 to K150, with names running the other way: the name number is 151 minus
            // the id, so K001 is 客户150 and K150 is 客户001.
            for (int i = 1; i <= 150; ++i)
                t.insert("t_client", {{"F_cltID", i},
                                      {"F_code", QString("K%1").arg(i, 3, 10, QChar('0'))},
                                      {"F_name", QStringLiteral("客户%1").arg(151 - i, 3, 10, QChar('0'))}});
            QVERIFY(tr.commit());
        }
        // Shrinks the first batch of loaded keys to 20 so the rest loads afterwards. The scope
        // guard restores the old value even when the test fails.
        const int firstKeys = DataSet::firstKeys();
        DataSet::setFirstKeys(20);
        const auto restore = qScopeGuard([&] { DataSet::setFirstKeys(firstKeys); });
        Script s;
        TFrmMain w;
        start(w);
        DataSet *q = w.QryMain();
        DataGrid *grid = w.DBGridEh1();
        QTRY_VERIFY(q->isComplete());
        CHECK_COUNT(w);
        QVERIFY(q->setCurrentRow(99)); // K100, "客户051"
        const int name = grid->columnOfField("F_name");
        // Emitting the signal takes the same path as a click on the name title.
        emit grid->titleClicked(name);
        // Ascending by name puts 客户001 (K150) first. Row 19 is 客户020, which is K131 because 151
        // minus 20 is 131.
        QCOMPARE(q->value(0, "F_code").toString(), QString("K150"));
        QCOMPARE(q->value(19, "F_code").toString(), QString("K131"));
        QCOMPARE(q->value("F_code").toString(), QString("K100"));
        // The first rows are ordered at once while the other keys are still loading, and the count
        // label says 以上 until loading is complete.
        QVERIFY(!q->isComplete());
        QVERIFY(countText(w).contains(QStringLiteral("以上")));
        QTRY_VERIFY(q->isComplete());
        CHECK_COUNT(w);
        // Once loaded, K100 (客户051) sits at row 50 of the ascending order, and both the data set
        // and the grid follow it there.
        QCOMPARE(q->currentRow(), 50);
        QCOMPARE(q->value("F_code").toString(), QString("K100"));
        QCOMPARE(grid->currentIndex().row(), 50);

        // a search keeps to the statement's order; the sort comes back with a click
        child<QComboBox>(&w, "ComboBox1")->setCurrentIndex(0);
        // 客户0 matches the names 客户001 to 客户099, which is 99 rows.
        typeText(child<QLineEdit>(&w, "Edit1"), QStringLiteral("客户0"));
        QTRY_VERIFY(q->isComplete());
        QCOMPARE(q->recordCount(), 99);
        // The search uses the statement's F_ID order, so K052 (客户099) comes first.
        QCOMPARE(q->value(0, "F_code").toString(), QString("K052"));
        // Keys here run in step with the ids, so 48 past K052's key is K100.
        q->setCurrentRow(q->rowOfKey(q->keyOf(0) + 48)); // K100
        QCOMPARE(q->value("F_code").toString(), QString("K100"));
        emit grid->titleClicked(name);
        // Two clicks give the descending order: 客户099 first and 客户001 at row 98. K100 stays
        // current throughout.
        emit grid->titleClicked(name); // descending
        QCOMPARE(grid->column(name).sortMarker, DataGridColumn::SortMarker::Descending);
        QCOMPARE(q->value(0, "F_name").toString(), QStringLiteral("客户099"));
        QTRY_VERIFY(q->isComplete());
        QCOMPARE(q->value(98, "F_name").toString(), QStringLiteral("客户001"));
        QCOMPARE(q->value("F_code").toString(), QString("K100"));
        QCOMPARE(q->value(q->currentRow(), "F_name").toString(), QStringLiteral("客户051"));
    }

    void bulkChangeOfIndustry()
    {
        TestDb t;
        addCustomers(t);
        Script s;
        TFrmMain w;
        start(w);
        DataGrid *grid = w.DBGridEh1();
        const QString question = QStringLiteral("真的要改变当前所选客户的行业类型吗？");
        const QString path = QStringLiteral("\\\\信息技术\\系统集成");

        // declined: nothing asked further
        s.answer(2);
        w.action("208")->trigger();
        QCOMPARE(s.takeTexts(), QStringList{question});

        // Rows 0 and 1 are C001 and C002. Only the selected rows change.
        grid->selectRows({0, 1});
        s.answer(1);
        s.onModal([&path](QDialog *d) {
            [&] {
                QCOMPARE(d->objectName(), QString("DLGenterCaption"));
                QCOMPARE(d->windowTitle(), QStringLiteral("行业类型名称"));
                // The same caption dialog serves both bulk commands. sbtype is visible for the
                // industry and hidden for the salesperson.
                QVERIFY(child<QWidget>(d, "sbtype")->isVisibleTo(d));
            }();
            child<QLineEdit>(d, "edtCurValue")->setText(path);
            click(d, "btnOk");
            return d->result();
        });
        w.action("208")->trigger();
        QCOMPARE(s.takeTexts(), QStringList{question});
        QCOMPARE(t.count("t_client", "F_hangye = :p", {{"p", path}}), 2);
        QCOMPARE(t.count("t_client", "F_hangye = :p and F_code in ('C001', 'C002')", {{"p", path}}), 2);
        // shown at once, without a refresh
        QCOMPARE(w.QryMain()->value(1, "F_hangye").toString(), path);
        QCOMPARE(codes(w).size(), 5);

        // one row refused: the operator is told how many were not changed
        t.exec("create trigger no_change before update of F_hangye on t_client when new.F_cltID = 3 "
               "begin select raise(abort, 'refused'); end");
        grid->selectRows({0, 1, 2});
        s.answer(1);
        s.onModal([](QDialog *d) {
            child<QLineEdit>(d, "edtCurValue")->setText(QStringLiteral("\\\\金融保险"));
            click(d, "btnOk");
            return d->result();
        });
        w.action("208")->trigger();
        const auto m = s.takeMessages();
        QCOMPARE(m.size(), 2);
        // Message kind 3 carries the failure count, here 1 of 3. The refused row also keeps its
        // old path in the data set.
        QCOMPARE(m.at(1).text, QStringLiteral("所选的 3 个客户中有 1 个的行业类型没有更改成功，请检查数据连接后再试一次！"));
        QCOMPARE(m.at(1).kind, 3);
        QCOMPARE(t.count("t_client", "F_hangye = :p", {{"p", QStringLiteral("\\\\金融保险")}}), 2);
        QCOMPARE(w.QryMain()->value(2, "F_hangye").toString(), QStringLiteral("\\\\批发零售\\商贸公司"));

        // nothing selected
        grid->clearSelection();
        // The question comes before the selection check, so it is confirmed with 1 before the
        // no-selection message can appear.
        s.answer(1);
        s.onModal([](QDialog *d) {
            child<QLineEdit>(d, "edtCurValue")->setText(QStringLiteral("\\\\金融保险"));
            click(d, "btnOk");
            return d->result();
        });
        w.action("208")->trigger();
        QCOMPARE(s.takeMessages().last().text, QStringLiteral("请选择需要更改行业类型的客户资料！"));
        // cancelled value dialog
        grid->selectRows({0});
        // Cancelling the value dialog changes nothing. Two rows still hold 金融保险.
        s.answer(1);
        s.onModal([](QDialog *d) {
            click(d, "btnCancel");
            return d->result();
        });
        w.action("208")->trigger();
        QCOMPARE(s.takeTexts(), QStringList{question});
        QCOMPARE(t.count("t_client", "F_hangye = :p", {{"p", QStringLiteral("\\\\金融保险")}}), 2);
    }

    void bulkChangeOfSalesperson()
    {
        TestDb t;
        addCustomers(t);
        Script s;
        TFrmMain w;
        start(w);
        // Rows 2 and 4 are C003 and C006. With C005 already 王五's, the count becomes 3.
        w.DBGridEh1()->selectRows({2, 4});
        s.answer(1);
        s.onModal([](QDialog *d) {
            [&] {
                QCOMPARE(d->windowTitle(), QStringLiteral("业务员名称"));
                // The salesperson variant of the caption dialog hides sbtype and offers the
                // employees in cbbEmpname.
                QVERIFY(!child<QWidget>(d, "sbtype")->isVisibleTo(d));
            }();
            auto *emp = child<QComboBox>(d, "cbbEmpname");
            emp->setCurrentIndex(emp->findText(QStringLiteral("王五")));
            click(d, "btnOk");
            return d->result();
        });
        w.action("218")->trigger();
        QCOMPARE(s.takeTexts(), QStringList{QStringLiteral("真的要改变当前所选客户的业务员吗？")});
        QCOMPARE(t.count("t_client", "F_empName = :n", {{"n", QStringLiteral("王五")}}), 3);
        QCOMPARE(w.QryMain()->value(2, "F_empName").toString(), QStringLiteral("王五"));

        // This trigger refuses every salesperson change, so both selected rows fail and the
        // message counts 2 of 2.
        t.exec("create trigger no_change before update of F_empName on t_client begin select raise(abort, 'refused'); end");
        w.DBGridEh1()->selectRows({0, 1});
        s.answer(1);
        s.onModal([](QDialog *d) {
            auto *emp = child<QComboBox>(d, "cbbEmpname");
            emp->setCurrentIndex(emp->findText(QStringLiteral("王五")));
            click(d, "btnOk");
            return d->result();
        });
        w.action("218")->trigger();
        QCOMPARE(s.takeMessages().last().text,
                 QStringLiteral("所选的 2 个客户中有 2 个的业务员没有更改成功，请检查数据连接后再试一次！"));
        w.DBGridEh1()->clearSelection();
        s.answer(1);
        s.onModal([](QDialog *d) {
            auto *emp = child<QComboBox>(d, "cbbEmpname");
            emp->setCurrentIndex(0);
            click(d, "btnOk");
            return d->result();
        });
        w.action("218")->trigger();
        QCOMPARE(s.takeMessages().last().text, QStringLiteral("请选择需要更改业务员的客户资料！"));
    }

    void customerDelete()
    {
        TestDb t;
        addCustomers(t);
        t.insert("t_LXrec", {{"F_cltID", 2}, {"F_caption", "x"}});
        t.insert("t_XSrec", {{"F_cltID", 2}, {"F_code", "XS1"}});
        Script s;
        TFrmMain w;
        start(w);
        // Row 1 is C002, whose name is part of the question.
        w.QryMain()->setCurrentRow(1);
        const QString question = QStringLiteral("删除当前客户，将删除当前客户所有相关记录，\n真的要删除当前客户乙电子设备厂吗？");
        s.answer(2);
        w.action("203")->trigger();
        QCOMPARE(s.takeTexts(), QStringList{question});
        QCOMPARE(codes(w).size(), 5);

        s.answer(1);
        w.action("203")->trigger();
        QCOMPARE(s.takeTexts(), QStringList{question});
        // Confirmed: C002 leaves the list, and its linkman and follow-up rows are removed with it.
        QCOMPARE(codes(w), QStringList({"C001", "C003", "C005", "C006"}));
        CHECK_COUNT(w);
        QCOMPARE(t.count("t_client", "F_cltID = 2"), 0);
        QCOMPARE(t.count("t_linkman", "F_cltID = 2"), 0);
        QCOMPARE(t.count("t_LXrec", "F_cltID = 2"), 0);
        QCOMPARE(t.count("t_XSrec", "F_cltID = 2"), 1); // sales bills stay
        QCOMPARE(t.count("t_linkman", "F_cltID = 1"), 1);

        // Ctrl+S is the delete key of the list
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The grid gets focus so that Ctrl+S reaches it. There it asks the delete question, and
        // the answer 2 keeps the row.
        w.DBGridEh1()->setFocus();
        w.QryMain()->setCurrentRow(0);
        s.answer(2);
        QTest::keyClick(w.DBGridEh1(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(s.takeTexts().size(), 1);
    }

    void clearEmptyRows()
    {
        TestDb t;
        addCustomers(t);
        // Two rows with empty code and name, one of them with id 0. Both show in the list, making
        // seven rows.
        t.insert("t_client", {{"F_cltID", 8}, {"F_code", ""}, {"F_name", ""}});
        t.insert("t_client", {{"F_cltID", 0}, {"F_code", ""}, {"F_name", ""}});
        Script s;
        TFrmMain w;
        start(w);
        QCOMPARE(codes(w).size(), 7);
        QVERIFY(child<QAction>(&w, "N82")->isEnabled());
        // N82 removes the empty rows without a question. The table keeps the six real customers,
        // including the stopped C004.
        child<QAction>(&w, "N82")->trigger();
        QVERIFY(!s.hasMessages()); // without asking
        QCOMPARE(codes(w).size(), 5);
        CHECK_COUNT(w);
        QCOMPARE(t.count("t_client"), 6);
    }

    void exportWritesAWorkbook()
    {
        TestDb t;
        addCustomers(t);
        Script s;
        TFrmMain w;
        start(w);
        w.action("301")->trigger();
        // The export records exactly one file URL, so the test can find the workbook in the home's
        // Documents folder.
        QCOMPARE(s.urls.size(), 1);
        const QString path = s.urls.at(0).toLocalFile();
        QVERIFY(path.startsWith(QDir(m_home.path()).filePath("Documents")));
        const QJsonObject book = ReadBack::workbook(path);
        QCOMPARE(book.value("sheets").toArray(), QJsonArray{QStringLiteral("客户档案资料")});
        // Six rows: the title row plus the five shown customers, with C006 last at A6.
        QCOMPARE(book.value("maxRow").toInt(), 6);
        QCOMPARE(ReadBack::cell(book, "A1").value("v").toString(), QStringLiteral("客户编号"));
        QCOMPARE(ReadBack::cell(book, "B1").value("v").toString(), QStringLiteral("客户名称"));
        QCOMPARE(ReadBack::cell(book, "B2").value("v").toString(), QStringLiteral("甲科技有限公司"));
        QCOMPARE(ReadBack::cell(book, "A6").value("v").toString(), QStringLiteral("C006"));
    }

    void layoutCommands()
    {
        TestDb t;
        addCustomers(t);
        Script s;
        TFrmMain w;
        start(w);
        DataGrid *grid = w.DBGridEh1();
        // the column chooser
        s.onModal([](QDialog *d) {
            [&] { QCOMPARE(d->objectName(), QString("FrmDispFieldXZ")); }();
            return int(QDialog::Rejected);
        });
        // Action 205 opens the column chooser. Rejecting it leaves the layout as it was.
        w.action("205")->trigger();
        // the layout is saved after the question
        grid->setColumnVisible(grid->columnOfField("F_fax"), false);
        // Hiding F_fax changes only the grid. Declining the save question leaves the stored
        // F_Visible at 1.
        s.answer(2);
        w.action("206")->trigger();
        QCOMPARE(s.takeTexts(), QStringList{QStringLiteral("真的要保存当前网格设置吗？")});
        QCOMPARE(t.scalar("select F_Visible from cfg_Grid where F_name = 'clientmain' and F_FieldName = 'F_fax'").toInt(), 1);
        s.answer(1);
        w.action("206")->trigger();
        s.takeTexts();
        // Confirming writes every column's visibility, so F_fax becomes 0 and F_name stays 1.
        QCOMPARE(t.scalar("select F_Visible from cfg_Grid where F_name = 'clientmain' and F_FieldName = 'F_fax'").toInt(), 0);
        QCOMPARE(t.scalar("select F_Visible from cfg_Grid where F_name = 'clientmain' and F_FieldName = 'F_name'").toInt(), 1);
    }

    void keysAndDoubleClick()
    {
        TestDb t;
        addCustomers(t);
        Script s;
        // only the key routing is looked at here, not the commands themselves:
        // a stand-in edits the customer, and the detail delete is counted
        int edits = 0;
        // A registry of its own, so command 202 can be replaced by a counter before the window is
        // built with it.
        CommandRegistry commands;
        registerWorkspaceCommands(commands);
        commands.replace("202", [&edits](CommandContext &) { ++edits; });
        TFrmMain w(commands);
        start(w);
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));

        // a detail grid in the lower half takes Delete for the detail delete
        auto *details = new QWidget;
        // The detail grid belongs to the widget placed in the lower half through setDetailsWidget.
        auto *detailGrid = new DataGrid(details);
        w.clientList()->setDetailsWidget(details);
        QCOMPARE(w.clientList()->detailsArea(), details);
        // Removes the existing handlers of action 903, so a Delete key routed there only
        // increments the counter.
        QObject::disconnect(w.action("903"), &QAction::triggered, nullptr, nullptr);
        int detailDeletes = 0;
        w.action("903")->setEnabled(true);
        w.action("903")->setVisible(true);
        connect(w.action("903"), &QAction::triggered, [&detailDeletes] { ++detailDeletes; });

        auto *edit = child<QLineEdit>(&w, "Edit1");
        edit->setFocus();
        edit->setText("abc");
        edit->setCursorPosition(0);
        // In the value box, Delete edits the text and does not reach the detail delete.
        QTest::keyClick(edit, Qt::Key_Delete);
        QCOMPARE(edit->text(), QString("bc"));
        QCOMPARE(detailDeletes, 0);
        w.DBGridEh1()->setFocus();
        // Delete in the customer list is not the detail delete either. Only focus inside the
        // details area routes it there.
        QTest::keyClick(w.DBGridEh1(), Qt::Key_Delete);
        QCOMPARE(detailDeletes, 0);
        detailGrid->setFocus();
        QTest::keyClick(detailGrid, Qt::Key_Delete);
        QCOMPARE(detailDeletes, 1);
        w.action("903")->setVisible(false);
        // A hidden action is not offered, so Delete in the detail grid does nothing.
        QTest::keyClick(detailGrid, Qt::Key_Delete);
        QCOMPARE(detailDeletes, 1);

        // a double click on the list edits the customer, when that is offered
        QCOMPARE(edits, 0);

        // Ctrl+E that reaches the grid itself (the shortcut did not fire,
        // as when the window is not yet the active one) is still the window's
        w.action("202")->setEnabled(true);
        // The key event is sent straight to the grid, skipping the shortcut system. The grid hands
        // Ctrl+E on to action 202 when that action is enabled.
        QKeyEvent ctrlE(QEvent::KeyPress, Qt::Key_E, Qt::ControlModifier);
        QCoreApplication::sendEvent(w.DBGridEh1(), &ctrlE);
        QCOMPARE(edits, 1);
        QKeyEvent ctrlA(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
        // Action 201 disabled, so Ctrl+A stays with the grid and selects every loaded row.
        w.action("201")->setEnabled(false); // not available: the key is the grid's again
        QCoreApplication::sendEvent(w.DBGridEh1(), &ctrlA);
        QCOMPARE(w.DBGridEh1()->selectedRows().size(), w.QryMain()->recordCount());
        edits = 0;
        DataGrid *grid = w.DBGridEh1();
        const QRect cell = grid->visualRect(grid->model()->index(0, grid->columnOfField("F_name")));
        w.action("202")->setEnabled(false);
        // A double click edits only when action 202 is enabled and visible. The counter proves
        // each case.
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(edits, 0); // not available
        w.action("202")->setEnabled(true);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(edits, 1);
        w.action("202")->setVisible(false);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(edits, 1);

        // the navigation button and the view menu agree
        auto *nav = child<QWidget>(&w, "rpcCrm");
        // SpeedButton1 hides the navigation tabs and unticks nshitu2. Triggering nshitu2 shows
        // them again, so both stay in step.
        child<QToolButton>(&w, "SpeedButton1")->click();
        QVERIFY(!nav->isVisible());
        QVERIFY(!child<QAction>(&w, "nshitu2")->isChecked());
        child<QAction>(&w, "nshitu2")->trigger();
        QVERIFY(nav->isVisible());

        // Esc asks before closing
        edit->setFocus();
        // Declining the exit question with 2 keeps the window open. The question is asked from the
        // value box and from the grid alike.
        s.answer(2);
        QTest::keyClick(edit, Qt::Key_Escape);
        QCOMPARE(s.takeTexts(), QStringList{QStringLiteral("真的要退出“Kelmor客户管理软件”软件吗？")});
        QVERIFY(w.isVisible());
        s.answer(1);
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Escape);
        s.takeTexts();
        QVERIFY(!w.isVisible());
    }

    void connectionToolTakesOver()
    {
        TestDb t;
        Script s;
        TFrmMain w;
        start(w);
        // Action 505 starts the connection program and closes the window without asking.
        w.action("505")->trigger();
        QCOMPARE(s.programs.size(), 1);
        QCOMPARE(s.programs.at(0).first, QString("Qelconn"));
        QVERIFY(!w.isVisible()); // no exit question
        // when it cannot be started the program stays
        TFrmMain w2;
        start(w2);
        // When the program cannot be started, the operator gets a kind 3 message and the window
        // stays open.
        s.programResult = false;
        w2.action("505")->trigger();
        QCOMPARE(s.takeMessages().value(0).kind, 3);
        QVERIFY(w2.isVisible());
    }
};

// Creates the application object that the widget tests need and runs every private slot in order.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
