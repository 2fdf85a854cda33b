// The edit windows of the records linked to customers, in both variants
// (the detail tab's, on a host standing in for the main window, and the
// record list's, which picks its customer), and the customer picker.
#include "app/AppState.h"
#include "app/TdmData.h"
#include "platform/DataGrid.h"
#include "platform/DataSet.h"
#include "platform/DatePicker.h"
#include "records/CustomerRecordWindow.h"
#include "records/CustomerTabHost.h"
#include "records/GoodsPicking.h"
#include "records/KindWindows.h"
#include "records/RecordTestData.h"
#include "records/RecordWindows.h"
#include "records/TDLGcltRecXZ.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTest>

using namespace TestSupport;

namespace {
// The main window's customer list and the record list of one kind that
// follows its current customer.
class Host : public CustomerTabHost
{
public:
    // Builds the two data sets the main window would hold: all customers by F_ID, and the kind's
    // linked statement made a detail of that list through F_cltID, so changing the current
    // customer re-reads the records; the master opens first.
    explicit Host(RecordKind kind) : m_kind(kind)
    {
        customers.setSql(QStringLiteral("select * from t_client order by F_ID"));
        records.setSql(RecordCatalogue::info(kind).linkedSql());
        records.setMaster(&customers, QStringLiteral("F_cltID"));
        customers.open();
        records.open();
    }
    // The const_cast lets the const interface hand out the test's own data sets, which the window
    // reads and re-reads through these pointers.
    DataSet *customerList() const override { return const_cast<DataSet *>(&customers); }
    DataSet *recordList(RecordKind) const override { return const_cast<DataSet *>(&records); }
    // The summary the windows show in Memo2: a fixed label followed by the current customer's
    // F_name, so with row 1 current it names the second customer.
    QString customerSummary() const override { return QStringLiteral("客户名称:") + customers.text(QStringLiteral("F_name")); }
    // Counts the calls so continuousAdd can check that giving a customer its number re-read the
    // customer list exactly once.
    bool reopenCustomers(int) override
    {
        ++customerReopens;
        return customers.reopen();
    }

    DataSet customers;
    DataSet records;
    int customerReopens = 0;

private:
    RecordKind m_kind;
};

// Two customers numbered 1 and 2, only the first with a trade, and one goods row G01 whose name,
// type, unit and price 2.5 the goods lookups are expected to fill in.
void addCustomers(const TestDb &t)
{
    t.insert("t_client", {{"F_cltID", 1},
                          {"F_code", "C001"},
                          {"F_name", QStringLiteral("甲公司")},
                          {"F_type", QStringLiteral("大客户")},
                          {"F_empName", QStringLiteral("李四")},
                          {"F_address", QStringLiteral("北京路1号")},
                          {"F_hangye", "\\制造业"}});
    t.insert("t_client", {{"F_cltID", 2},
                          {"F_code", "C002"},
                          {"F_name", QStringLiteral("乙公司")},
                          {"F_type", QStringLiteral("小客户")},
                          {"F_empName", QStringLiteral("王五")},
                          {"F_address", QStringLiteral("上海路2号")}});
    t.insert("t_goods", {{"F_code", "G01"},
                         {"F_name", QStringLiteral("螺丝")},
                         {"F_type", QStringLiteral("五金")},
                         {"F_spec", "M6"},
                         {"F_unit", QStringLiteral("个")},
                         {"F_price", 2.5}});
}

// Sets a control of the window as the operator would: a goods code is
// typed and the box left, so it is looked up.
void enter(QDialog *d, const QString &control, const QVariant &value)
{
    QWidget *w = d->findChild<QWidget *>(control);
    // A missing control fails the test and returns from this helper only; the caller's callback
    // carries on.
    QVERIFY2(w, qPrintable(control));
    // Only the goods code box takes this path: setModified plus editingFinished make the window
    // look the code up as leaving the box would, while other controls are set directly through
    // FormFields.
    if (auto *e = qobject_cast<QLineEdit *>(w); e && control == QLatin1String("cbeGDcode")) {
        e->setText(value.toString());
        e->setModified(true);
        emit e->editingFinished();
        return;
    }
    FormFields::setValue(w, value);
}

// Reads a control back through FormFields as text; a missing control gives a null widget to
// FormFields.
QString text(QDialog *d, const QString &control) { return FormFields::value(d->findChild<QWidget *>(control)).toString(); }

// The formats a login reads from the database settings: quantities with up to
// three decimals, prices with two to three, money with two.
void logInWithFormats()
{
    // With these formats the rows of numbersShowTheSessionFormats expect 800.5 to show as 800.5,
    // 12.125 as ￥12.125 and 10000 as ￥10,000.00.
    AppState &st = appState();
    st.QtyFormat = TdmData::MakeNumberFormat(3, 1);
    st.UnitPriceFormat = TdmData::MakeNumberFormat(3, 2);
    st.MoneyFormat = TdmData::MakeNumberFormat(2, 3);
}
} // namespace

// initTestCase runs once before all cases and init before each one.
class TestCustomerRecordWindows : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RecordWindows::registerAll(); }
    void init()
    {
        // Each case starts from a fresh AppState, so a scope or format set by one case never
        // reaches the next; the operator name is then set for the F_OperName checks.
        appState() = AppState();
        appState().OperName = QStringLiteral("张三");
    }

    // Every tab window adds a record of the current customer, refuses one
    // without its required field, and changes one without moving it.
    void tabWindows_data()
    {
        // backendRows prefixes every tag with the backend's name and puts that name in the first
        // column, so the backend column has to be declared first.
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("message");
        const auto rows = [](auto row) {
            // Each row names the control holding the kind's required field, the value to enter,
            // the column it is stored in, and the refusal shown when it is empty; for the goods
            // kinds that column is F_GDname, filled by looking the code up.
            row("activity") << int(RecordKind::Activity) << QStringLiteral("cbbCaption") << QStringLiteral("上门拜访")
                            << QStringLiteral("F_caption") << QStringLiteral("跟进主题不能为空！");
            row("contract") << int(RecordKind::Contract) << QStringLiteral("edtHTname") << QStringLiteral("年度合同")
                            << QStringLiteral("F_HTname") << QStringLiteral("合同名称不能为空！");
            row("quotation") << int(RecordKind::Quotation) << QStringLiteral("cbeGDcode") << QStringLiteral("G01")
                             << QStringLiteral("F_GDname") << QStringLiteral("商品名称不能为空！");
            row("visit") << int(RecordKind::Visit) << QStringLiteral("cbbempname") << QStringLiteral("赵六")
                         << QStringLiteral("F_EmpName") << QStringLiteral("回访人员名称不能为空！");
            row("complaint") << int(RecordKind::Complaint) << QStringLiteral("cbbempname") << QStringLiteral("赵六")
                             << QStringLiteral("F_EmpName") << QStringLiteral("接待人员名称不能为空！");
            row("product") << int(RecordKind::CustomerProduct) << QStringLiteral("cbeGDcode") << QStringLiteral("G01")
                           << QStringLiteral("F_GDname") << QStringLiteral("商品名称不能为空！");
        };
        RecordTest::backendRows(rows);
    }
    void tabWindows()
    {
        QFETCH(int, kind);
        QFETCH(QString, control);
        QFETCH(QString, value);
        QFETCH(QString, column);
        QFETCH(QString, message);
        const RecordKind k = RecordKind(kind);
        const RecordKindInfo &info = RecordCatalogue::info(k);
        const QString table = info.tableName();
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        addCustomers(t);
        Host host(k);
        // Row 1 is the second customer by F_ID, number 2, so every record saved in this case must
        // carry F_cltID 2.
        host.customers.setCurrentRow(1); // 乙公司
        // Script runs each callback queued with onModal on the next modal window that opens, and
        // keeps the messages shown meanwhile for takeTexts and takeMessages.
        Script s;

        // required field empty: refused, nothing written, the window stays
        s.onModal([&](QDialog *d) {
            // The add window of each kind must carry the kind's tab window name and its caption
            // with the add suffix.
            QCOMPARE(d->objectName(), QString::fromLatin1(info.edit.tabWindow));
            QCOMPARE(d->windowTitle(), QString::fromUtf8(info.edit.caption) + QStringLiteral(" - 新增"));
            QCOMPARE(d->findChild<QPlainTextEdit *>("Memo2")->toPlainText(), QStringLiteral("客户名称:乙公司"));
            // With continuous add unticked, a successful OK closes the window, which is why the
            // second click below must leave the dialog accepted.
            d->findChild<QCheckBox *>("CheckBox1")->setChecked(false);
            click(d, "Button1");
            QCOMPARE(s.takeTexts(), QStringList{message});
            // The refused OK must not have accepted the dialog: it is still shown, or has no
            // result yet.
            QVERIFY(d->isVisible() || d->result() == 0);
            enter(d, control, value);
            if (control == QLatin1String("cbeGDcode"))
                QCOMPARE(text(d, "edtGDname"), QStringLiteral("螺丝"));
            click(d, "Button1");
            QCOMPARE(d->result(), int(QDialog::Accepted));
        });
        {
            RecordWindows::registerAll();
            QVERIFY(!KindWindows::open(k, Facet::TabEdit, {})); // no host: nothing opens
            // ShowRecord(0) opens the add window and ShowRecord(1) the edit window, as the title
            // suffixes checked in the two callbacks show.
            CustomerRecordWindow w(k, &host, 1);
            w.ShowRecord(0);
        }
        // The goods kinds store the looked-up name of G01, not the typed code, so that name is
        // what the column must hold.
        const QString expected = column == QLatin1String("F_GDname") ? QStringLiteral("螺丝") : value;
        QCOMPARE(t.count(table), 1);
        QCOMPARE(t.count(table, column + " = :v and F_cltID = 2", {{"v", expected}}), 1);
        // the tab shows the new record
        QCOMPARE(host.records.recordCount(), 1);
        QCOMPARE(host.records.text(column), expected);
        // Checked only when the kind's table has an F_OperName field.
        if (info.field("F_OperName"))
            QCOMPARE(t.scalar("select F_OperName from " + table).toString(), QStringLiteral("张三"));

        // edit: another value, the customer stays
        appState().OperName = QStringLiteral("别人");
        // The operator is changed before the edit, so the check after it shows that an edit keeps
        // the name of whoever first entered the record.
        s.onModal([&](QDialog *d) {
            QCOMPARE(d->windowTitle(), QString::fromUtf8(info.edit.caption) + QStringLiteral(" - 修改"));
            // Continuous add applies to new records only, so the edit window hides its check box.
            QVERIFY(!d->findChild<QCheckBox *>("CheckBox1")->isVisibleTo(d));
            if (control == QLatin1String("cbeGDcode")) {
                QCOMPARE(text(d, "cbeGDcode"), QStringLiteral("G01"));
                // The goods kinds change the price, and the others append '2' to the required
                // value.
                enter(d, "cePrice", 9.75);
            } else {
                QCOMPARE(text(d, control), value);
                enter(d, control, value + "2");
            }
            click(d, "Button1");
        });
        {
            CustomerRecordWindow w(k, &host, 1);
            w.ShowRecord(1);
        }
        // Still one record and still on customer 2: the edit wrote over the row instead of adding
        // or moving one.
        QCOMPARE(t.count(table, "F_cltID = 2"), 1);
        if (control == QLatin1String("cbeGDcode"))
            QCOMPARE(t.scalar("select F_price from " + table).toDouble(), 9.75);
        else
            QCOMPARE(t.scalar("select " + column + " from " + table).toString(), value + "2");
        // an existing record keeps who entered it
        if (info.field("F_OperName"))
            QCOMPARE(t.scalar("select F_OperName from " + table).toString(), QStringLiteral("张三"));
    }

    // Continuous add: the fields empty again, the customer and an operator
    // who may only choose himself stay; a customer without a number gets one.
    void continuousAdd()
    {
        TestDb t;
        addCustomers(t);
        // This customer is left without F_cltID; a record saved for it must give it a number above
        // the existing 1 and 2.
        t.insert("t_client", {{"F_code", "C003"}, {"F_name", QStringLiteral("丙公司")}}); // no number
        Host host(RecordKind::Activity);
        // Row 2 is the customer without a number.
        host.customers.setCurrentRow(2);
        // EmpScopeFlag 1 limits the operator to himself, so the salesperson box is fixed to the
        // operator's name and disabled.
        appState().EmpScopeFlag = 1;
        Script s;
        s.onModal([&](QDialog *d) {
            auto *emp = d->findChild<QComboBox *>("cbbEmpName");
            QCOMPARE(emp->currentText(), QStringLiteral("张三"));
            QVERIFY(!emp->isEnabled());
            QVERIFY(d->findChild<QCheckBox *>("CheckBox1")->isChecked());
            // Each OK must save and keep the window open, because continuous add starts ticked in
            // the tab variant.
            for (const QString &caption : {QStringLiteral("第一次"), QStringLiteral("第二次")}) {
                enter(d, "cbbCaption", caption);
                enter(d, "Mem", QStringLiteral("第一行\n第二行"));
                enter(d, "dtpDate", QDate(2024, 5, 6));
                click(d, "Button1");
                QCOMPARE(text(d, "cbbCaption"), QString());
                QCOMPARE(text(d, "Mem"), QString());
                QCOMPARE(d->findChild<DatePicker *>("dtpDate")->date(), QDate::currentDate());
                QCOMPARE(emp->currentText(), QStringLiteral("张三"));
                QCOMPARE(d->findChild<QPlainTextEdit *>("Memo2")->toPlainText(), QStringLiteral("客户名称:丙公司"));
            }
            // Button2 closes the window after the two saves.
            click(d, "Button2");
        });
        CustomerRecordWindow w(RecordKind::Activity, &host, 1);
        w.ShowRecord(0);
        // The number is read back from the customer row, since the window chose it.
        const int number = t.scalar("select F_cltID from t_client where F_code = 'C003'").toInt();
        QVERIFY(number > 2);
        // Both records must carry the new number, the fixed salesperson, the two-line memo intact
        // and the entered date.
        QCOMPARE(t.count("t_LXrec", "F_cltID = :n and F_EmpName = :e and F_mem = :m and F_date like '2024-05-06%'",
                         {{"n", number}, {"e", QStringLiteral("张三")}, {"m", QStringLiteral("第一行\n第二行")}}),
                 2);
        // Re-read once for the whole window, not once per record, and afterwards the current row
        // still points at C003.
        QCOMPARE(host.customerReopens, 1);
        QCOMPARE(host.customers.text("F_code"), QStringLiteral("C003"));
    }

    // The list variant: no customer, no save; the picker chooses it (and an
    // edit may move the record); the customer's salesperson shows.
    void listWindowPicksCustomer()
    {
        TestDb t;
        addCustomers(t);
        // A list of all activities plays the record list window's data; the edit window adds to it
        // and re-reads it.
        DataSet list;
        list.setSql(QStringLiteral("select * from t_LXrec order by F_ID"));
        list.open();
        Script s;
        // Queues the picker's handling: it opens listing both customers, the typed name narrows
        // the list to one, and OK or cancel closes it; it must be queued before the click that
        // opens the picker.
        const auto pick = [&](const QString &name, bool ok) {
            s.onModal([name, ok](QDialog *d) {
                QCOMPARE(d->objectName(), QStringLiteral("TDLGcltRecXZ"));
                auto *picker = static_cast<TDLGcltRecXZ *>(d);
                QCOMPARE(picker->QryTable()->recordCount(), 2);
                typeText(d->findChild<QLineEdit *>("edtName"), name);
                QCOMPARE(picker->QryTable()->recordCount(), 1);
                click(d, ok ? "BitBtn1" : "BitBtn2");
            });
        };
        s.onModal([&](QDialog *d) {
            QCOMPARE(d->objectName(), QStringLiteral("TFrmActivityEdit1"));
            QCOMPARE(d->windowTitle(), QStringLiteral("联系活动记录 - 新增"));
            // Unlike the tab variant, the list variant opens with continuous add unticked.
            QVERIFY(!d->findChild<QCheckBox *>("CheckBox1")->isChecked());
            enter(d, "cbbCaption", QStringLiteral("电话"));
            click(d, "Button1");
            // With no customer chosen the save is refused, and CustomerId stays -1.
            QCOMPARE(s.takeTexts(), QStringList{QStringLiteral("客户名称不能为空！")});
            QCOMPARE(static_cast<CustomerRecordWindow *>(d)->CustomerId(), -1);
            pick(QStringLiteral("甲"), true);
            click(d, "cbeCLTcodeButton");
            QCOMPARE(text(d, "cbeCLTcode"), QStringLiteral("C001"));
            QCOMPARE(text(d, "edtCLTname"), QStringLiteral("甲公司"));
            QCOMPARE(text(d, "edtType"), QStringLiteral("大客户"));
            QCOMPARE(text(d, "edtEmpname"), QStringLiteral("李四"));
            // F_hangye is stored with a leading backslash; the box shows the trade without it.
            QCOMPARE(text(d, "edtHangYe"), QStringLiteral("制造业"));
            QCOMPARE(static_cast<CustomerRecordWindow *>(d)->CustomerId(), 1);
            // a cancelled pick keeps the customer
            pick(QStringLiteral("乙"), false);
            click(d, "cbeCLTcodeButton");
            QCOMPARE(text(d, "edtCLTname"), QStringLiteral("甲公司"));
            click(d, "Button1");
        });
        // mode 0 opens the add window.
        QVERIFY(KindWindows::open(RecordKind::Activity, Facet::ListEdit, {.list = &list, .mode = 0}));
        QCOMPARE(t.count("t_LXrec", "F_cltID = 1 and F_caption = :c", {{"c", QStringLiteral("电话")}}), 1);
        QCOMPARE(list.recordCount(), 1);

        // edit: the record's customer shows, and a pick moves the record
        s.onModal([&](QDialog *d) {
            QCOMPARE(text(d, "edtCLTname"), QStringLiteral("甲公司"));
            QCOMPARE(text(d, "edtEmpname"), QStringLiteral("李四"));
            QCOMPARE(text(d, "cbbCaption"), QStringLiteral("电话"));
            pick(QStringLiteral("乙"), true);
            click(d, "cbeCLTcodeButton");
            QCOMPARE(text(d, "edtEmpname"), QStringLiteral("王五"));
            click(d, "Button1");
        });
        QVERIFY(KindWindows::open(RecordKind::Activity, Facet::ListEdit, {.list = &list, .mode = 1}));
        // The pick moved the record to customer 2, and no second row was written.
        QCOMPARE(t.count("t_LXrec", "F_cltID = 2"), 1);
        QCOMPARE(t.count("t_LXrec"), 1);
        // open returns false for customer products in the list facet.
        QVERIFY(!KindWindows::open(RecordKind::CustomerProduct, Facet::ListEdit, {.list = &list, .mode = 0}));
    }

    // Without a mouse: F4 in the code box picks the customer (a name typed,
    // Enter on the list takes it), Enter moves on but stays in a memo, Ctrl+S
    // saves, Esc closes.
    void withTheKeyboard()
    {
        TestDb t;
        addCustomers(t);
        DataSet list;
        list.setSql(QStringLiteral("select * from t_TSrec order by F_ID"));
        list.open();
        Script s;
        // The window must be shown and active for key events and focus to behave as they do for a
        // person; the callback runs inside its modal loop.
        s.onModal([&](QDialog *d) {
            d->show();
            d->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(d));
            auto *code = d->findChild<QLineEdit *>("cbeCLTcode");
            code->setFocus();
            // Queued before F4 so the picker that key opens takes this callback rather than the
            // outer one.
            s.onModal([](QDialog *picker) {
                picker->show();
                picker->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(picker));
                auto *name = picker->findChild<QLineEdit *>("edtName");
                // The picker opens with focus in its name box, so typing goes straight to the
                // filter.
                QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(name));
                typeText(name, QStringLiteral("乙"));
                auto *grid = static_cast<TDLGcltRecXZ *>(picker)->grid();
                grid->setFocus();
                // Return on the grid accepts the picker with its current row.
                QTest::keyClick(grid, Qt::Key_Return);
                QCOMPARE(picker->result(), int(QDialog::Accepted));
            });
            QTest::keyClick(code, Qt::Key_F4);
            QCOMPARE(text(d, "edtCLTname"), QStringLiteral("乙公司"));
            // After the picker closes, the edit window is made active again, because the focus
            // checks below depend on it.
            d->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(d));
            auto *emp = d->findChild<QComboBox *>("cbbempname");
            emp->setFocus();
            typeText(emp, QStringLiteral("赵六"));
            // Return in the salesperson box moves focus on to the next control, cbbCLempName.
            QTest::keyClick(emp, Qt::Key_Return);
            QVERIFY(QApplication::focusWidget());
            QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("cbbCLempName"));
            auto *memo = d->findChild<QPlainTextEdit *>("Mem1");
            memo->setFocus();
            typeText(memo, QStringLiteral("第一行"));
            // In a memo, Return inserts a line break instead of moving on, which gives the
            // two-line text checked below.
            QTest::keyClick(memo, Qt::Key_Return);
            typeText(memo, QStringLiteral("第二行"));
            QCOMPARE(memo->toPlainText(), QStringLiteral("第一行\n第二行"));
            QTest::keyClick(memo, Qt::Key_Tab); // a memo takes no tab character
            QVERIFY(QApplication::focusWidget() != memo);
            // Ctrl+S from whatever control has focus saves and closes the window.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        });
        QVERIFY(KindWindows::open(RecordKind::Complaint, Facet::ListEdit, {.list = &list, .mode = 0}));
        // Saved as a complaint of customer 2, the one picked by name.
        QCOMPARE(t.count("t_TSrec", "F_cltID = 2 and F_mem1 = :m", {{"m", QStringLiteral("第一行\n第二行")}}), 1);
        s.onModal([&](QDialog *d) {
            d->show();
            d->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(d));
            enter(d, "Mem1", QStringLiteral("改了没存"));
            // Esc rejects the window, so the changed memo is not written and the stored memo keeps
            // its two lines.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QCOMPARE(d->result(), int(QDialog::Rejected));
        });
        // open still returns true for a window that was rejected.
        QVERIFY(KindWindows::open(RecordKind::Complaint, Facet::ListEdit, {.list = &list, .mode = 1}));
        QCOMPARE(t.count("t_TSrec", "F_mem1 = :m", {{"m", QStringLiteral("第一行\n第二行")}}), 1);
    }

    // Which customers the picker lists, on every backend: the boxes and the
    // value list together, typed text taken literally.
    void pickerFinds_data() { addBackendRows(); }
    void pickerFinds()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        addCustomers(t);
        // A third customer whose name holds a quote and a percent sign, and whose type 'vip'
        // differs from 'VIP' only in case.
        t.insert("t_client",
                 {{"F_cltID", 3}, {"F_code", "C003"}, {"F_name", QStringLiteral("O'Brien 100% 商行")}, {"F_type", "vip"}});
        struct Case
        {
            const char *what;
            QString name, code, address;
            bool typeChosen;
            QString type;
            QStringList codes;
        };
        // Input of only blanks or control characters counts as nothing typed, and the code filter
        // matches inside the code ('002' finds C002). A type filters only when chosen and compares
        // without case. '%' matches only the literal percent in C003's name, and '_' matches no
        // name.
        const Case cases[] = {
            {"all", "", "", "", false, "", {"C001", "C002", "C003"}},
            {"blanks only", "  ", " ", "", false, "", {"C001", "C002", "C003"}},
            {"control characters only",
             QStringLiteral("\x01\x02"),
             QStringLiteral(" \x07 "),
             "",
             false,
             "",
             {"C001", "C002", "C003"}},
            {"name", QStringLiteral("公司"), "", "", false, "", {"C001", "C002"}},
            {"name and code", QStringLiteral("公司"), "002", "", false, "", {"C002"}},
            {"address", "", "", QStringLiteral("北京"), false, "", {"C001"}},
            {"type", "", "", "", true, QStringLiteral("小客户"), {"C002"}},
            {"type in another case, with code", "", "c00", "", true, "VIP", {"C003"}},
            {"quote", "O'B", "", "", false, "", {"C003"}},
            {"percent", "%", "", "", false, "", {"C003"}},
            {"underscore", "_", "", "", false, "", {}},
        };
        for (const Case &c : cases) {
            // Runs the filter's statement through a plain DataSet, binding each named value, so
            // only the statement is under test and not the picker window.
            const BoundStatement st = CustomerPickFilter{c.code, c.name, c.address, 0, c.typeChosen, c.type}.statement();
            DataSet d;
            d.setSql(st.sql);
            for (auto it = st.params.cbegin(); it != st.params.cend(); ++it)
                d.setParam(it.key(), it.value());
            QVERIFY2(d.open(), qPrintable(d.lastError()));
            QStringList found;
            for (int r = 0; r < d.recordCount(); ++r)
                found.append(d.value(r, "F_code").toString());
            QVERIFY2(found == c.codes, c.what);
        }
    }

    // Another workstation adds a customer; a click on the value already
    // chosen in the picker's value list reads the list again.
    void pickerValueClickedAgain_data() { addBackendRows(); }
    void pickerValueClickedAgain()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        addCustomers(t);
        // The clttype code row gives the value list an entry to click.
        t.insert("t_code", {{"F_type", "clttype"}, {"F_name", QStringLiteral("大客户")}});
        // A second named connection to the same database plays the other workstation, and the
        // scope guard closes it however the case ends.
        QVERIFY(Database::open(QStringLiteral("stationB"), t.settings()));
        const auto closeB = qScopeGuard([] { Database::close(QStringLiteral("stationB")); });
        Script s;
        s.onModal([&](QDialog *d) {
            d->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(d));
            DataSet *found = static_cast<TDLGcltRecXZ *>(d)->QryTable();
            auto *list = child<QTableWidget>(d, "vleList");
            const auto clickValue = [list](const QString &value) {
                const QList<QTableWidgetItem *> items = list->findItems(value, Qt::MatchExactly);
                QVERIFY(!items.isEmpty());
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.first()).center());
            };
            // The first click filters the list to customer 1, the only one of that type so far.
            clickValue(QStringLiteral("大客户"));
            QCOMPARE(found->recordCount(), 1);
            QVERIFY(Sql::execOn(Database::connection(QStringLiteral("stationB")),
                                "insert into t_client(F_cltID,F_code,F_name,F_type) values(5,'C005',:n,:t)",
                                {{"n", QStringLiteral("戊公司")}, {"t", QStringLiteral("大客户")}}));
            // Clicking the value already current must run the filter again and find the row
            // written through the other connection.
            clickValue(QStringLiteral("大客户"));
            QCOMPARE(found->recordCount(), 2);
            click(d, "BitBtn2");
        });
        // PickCustomer runs the modal picker that the queued callback drives; a cancel through
        // BitBtn2 must show no message.
        TDLGcltRecXZ().PickCustomer();
        QVERIFY(!s.hasMessages());
    }

    // An operator limited to some salespeople finds no other customer in the
    // picker: not in the list as it opens, not by any filter box, not through
    // any value of the value list, whose salespeople are his own; the list
    // has no export or print to reach the others either.
    void pickerKeepsToTheScope_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("scope");
        QTest::addColumn<QString>("names");
        QTest::addColumn<QStringList>("visible");
        QTest::addColumn<QStringList>("salespeople");
        // Scope 1 keeps to the operator's own customers (C004), while scope 2 keeps to the
        // salespeople in EmpScopeNames, given as quoted SQL strings.
        RecordTest::backendRows([](auto row) {
            row("own customers") << 1 << QString() << QStringList{"C004"} << QStringList{QStringLiteral("张三")};
            row("listed salespeople") << 2 << QStringLiteral("'王五','赵六'") << QStringList{"C002", "C005"}
                                      << QStringList{QStringLiteral("王五"), QStringLiteral("赵六")};
        });
    }
    void pickerKeepsToTheScope()
    {
        QFETCH(int, scope);
        QFETCH(QString, names);
        QFETCH(QStringList, visible);
        QFETCH(QStringList, salespeople);
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        addCustomers(t);
        // C003 has no salesperson, C004 belongs to the operator, and C005 to a salesperson listed
        // for scope 2.
        const struct
        {
            const char *code, *name, *type, *emp;
        } more[] = {{"C003", "丙公司", "大客户", ""}, {"C004", "丁公司", "大客户", "张三"}, {"C005", "戊公司", "小客户", "赵六"}};
        for (const auto &c : more)
            t.insert("t_client", {{"F_cltID", t.count("t_client") + 1},
                                  {"F_code", c.code},
                                  {"F_name", QString::fromUtf8(c.name)},
                                  {"F_type", QString::fromUtf8(c.type)},
                                  {"F_empName", QString::fromUtf8(c.emp)},
                                  {"F_address", QStringLiteral("中山路")}});
        // Every customer gets the same source, country, province and need, and those values get
        // code rows, so clicking any of them would match every customer if the scope were not
        // applied.
        t.exec("update t_client set F_laiyuan = :v, F_country = :v, F_province = :v, F_xuqiu = :v",
               {{"v", QStringLiteral("同")}});
        for (const char *type : {"laiyuan", "country", "province", "xuqiu"})
            t.insert("t_code", {{"F_type", type}, {"F_name", QStringLiteral("同")}});
        for (const char *v : {"大客户", "小客户"})
            t.insert("t_code", {{"F_type", "clttype"}, {"F_name", QString::fromUtf8(v)}});
        // All four salespeople have code rows, but the value list must offer only those within the
        // scope.
        for (const char *v : {"张三", "李四", "王五", "赵六"})
            t.insert("t_code", {{"F_type", "empName"}, {"F_name", QString::fromUtf8(v)}});
        appState().EmpScopeFlag = scope;
        appState().EmpScopeNames = names;

        Script s;
        s.onModal([&](QDialog *d) {
            d->show();
            QVERIFY(QTest::qWaitForWindowExposed(d));
            auto *picker = static_cast<TDLGcltRecXZ *>(d);
            const auto listed = [picker] { return RecordTest::column(picker->QryTable(), "F_code"); };
            QCOMPARE(listed(), visible);
            // tool returns null for both names, so the picker offers no export or print.
            QVERIFY(!picker->tool("tbExport") && !picker->tool("tbPrint"));
            // texts every customer matches
            for (const auto &[box, text] :
                 {std::pair{"edtName", QStringLiteral("公司")}, std::pair{"edtCode", QStringLiteral("C0")},
                  std::pair{"edtJTaddress", QStringLiteral("路")}}) {
                auto *e = child<QLineEdit>(d, box);
                typeText(e, text);
                QVERIFY2(listed() == visible, box);
                e->clear();
            }
            // every value of every kind, clicked
            auto *kinds = child<QComboBox>(d, "cbbListType");
            auto *values = child<QTableWidget>(d, "vleList");
            for (int k = 0; k < kinds->count(); ++k) {
                kinds->setCurrentIndex(k);
                // Row 0 of the value list is skipped; choosing it again further down brings back
                // the full scoped list.
                for (int r = 1; r < values->rowCount(); ++r) {
                    QTest::mouseClick(values->viewport(), Qt::LeftButton, {},
                                      values->visualItemRect(values->item(r, 1)).center());
                    // The click must select the row so the value filter takes effect.
                    QCOMPARE(values->currentRow(), r);
                    for (const QString &code : listed())
                        QVERIFY2(visible.contains(code),
                                 qPrintable(kinds->currentText() + "/" + values->item(r, 1)->text() + ": " + code));
                }
            }
            QStringList offered;
            for (int r = 1; r < values->rowCount(); ++r)
                offered.append(values->item(r, 1)->text());
            QCOMPARE(offered, salespeople);
            values->setCurrentCell(0, 1);
            QCOMPARE(listed(), visible);
            // The last listed customer is chosen, so the returned row's F_code must be the last of
            // visible.
            picker->QryTable()->last();
            click(d, "BitBtn1");
        });
        TDLGcltRecXZ picker;
        const std::optional<QVariantMap> row = picker.PickCustomer();
        QVERIFY(row);
        QCOMPARE(TDLGcltRecXZ::field(*row, "F_code").toString(), visible.last());
    }

    // Quotations: goods from the picker into the goods boxes (the list
    // window's customer type stays apart), the amount follows price and
    // quantity but a stored amount shows as stored, and the same goods
    // picked again keeps a typed price.
    void quotationGoodsAndAmount()
    {
        TestDb t;
        addCustomers(t);
        // One stored quotation whose amount 7 is not price 2 times quantity 3, which shows that a
        // stored amount is displayed as stored.
        t.insert("t_BJrec", {{"F_cltID", 1},
                             {"F_date", "2024-01-03"},
                             {"F_GDcode", "G01"},
                             {"F_GDname", QStringLiteral("螺丝")},
                             {"F_price", 2},
                             {"F_amount", 3},
                             {"F_totalprice", 7}});
        DataSet list;
        list.setSql(QStringLiteral("select * from t_BJrec order by F_ID"));
        list.open();
        QStringList asked;
        // Replaces the goods picker: it records the initial text it is given and answers 'g01' in
        // lower case, which must still find G01.
        GoodsPicking::setPicker([&asked](QWidget *, const QString &initial) {
            asked.append(initial);
            return QStringLiteral("g01");
        });
        Script s;
        s.onModal([&](QDialog *d) {
            // edtType holds the customer's type, and the goods type goes to edtGDtype, which is
            // empty for the stored row.
            QCOMPARE(text(d, "edtType"), QStringLiteral("大客户"));
            QCOMPARE(text(d, "edtGDtype"), QString());
            QCOMPARE(d->findChild<QDoubleSpinBox *>("ceTotalprice")->value(), 7.0);
            // The code box is emptied first, so the picker is asked with empty text.
            enter(d, "cbeGDcode", "");
            click(d, "cbeGDcodeButton");
            QCOMPARE(text(d, "cbeGDcode"), QStringLiteral("G01"));
            QCOMPARE(text(d, "edtGDtype"), QStringLiteral("五金"));
            QCOMPARE(text(d, "edtType"), QStringLiteral("大客户"));
            enter(d, "cePrice", 2.5);
            enter(d, "rceAmount", 4);
            // 2.5 times 4 gives 10.
            QCOMPARE(d->findChild<QDoubleSpinBox *>("ceTotalprice")->value(), 10.0);
            enter(d, "cePrice", 3.0);
            click(d, "cbeGDcodeButton"); // the same goods: the typed price stays
            QCOMPARE(d->findChild<QDoubleSpinBox *>("cePrice")->value(), 3.0);
            click(d, "Button1");
        });
        QVERIFY(KindWindows::open(RecordKind::Quotation, Facet::ListEdit, {.list = &list, .mode = 1}));
        GoodsPicking::setPicker({});
        // The picker was asked twice, both times with empty text, although the box held G01 the
        // second time.
        QCOMPARE(asked, (QStringList{QString(), QString()}));
        // Saving stores the picked goods' type in the record's F_type.
        QCOMPARE(t.scalar("select F_type from t_BJrec").toString(), QStringLiteral("五金"));
        // The kept price 3.0 times quantity 4 gives the stored 12.
        QCOMPARE(t.scalar("select F_totalprice from t_BJrec").toDouble(), 12.0);
    }

    // Prices, quantities and amounts show in the session's formats in both
    // variants, as the grids show them.
    void numbersShowTheSessionFormats_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("list");
        QTest::addColumn<QStringList>("texts"); // control=text
        // With the session formats, 12.125 shows with three decimals and the currency sign, 800.5
        // keeps its one decimal, and 10000 shows as money with grouping and two decimals.
        const QStringList quotation{QStringLiteral("cePrice=￥12.125"), "rceAmount=800.5",
                                    QStringLiteral("ceTotalprice=￥10,000.00")};
        QTest::newRow("quotation tab") << int(RecordKind::Quotation) << false << quotation;
        QTest::newRow("quotation list") << int(RecordKind::Quotation) << true << quotation;
        // A negative amount shows its minus sign before the currency sign.
        const QStringList contract{QStringLiteral("ceHTprice=￥10,000.00"), QStringLiteral("ceYFprice=-￥2,500.50")};
        QTest::newRow("contract tab") << int(RecordKind::Contract) << false << contract;
        QTest::newRow("contract list") << int(RecordKind::Contract) << true << contract;
        QTest::newRow("customer product") << int(RecordKind::CustomerProduct) << false
                                          << QStringList{QStringLiteral("cePrice=￥12.50")};
    }
    void numbersShowTheSessionFormats()
    {
        QFETCH(int, kind);
        QFETCH(bool, list);
        QFETCH(QStringList, texts);
        const RecordKind k = RecordKind(kind);
        TestDb t;
        addCustomers(t);
        logInWithFormats();
        // One record of each kind for customer 2, the row made current below.
        t.insert("t_BJrec",
                 {{"F_cltID", 2}, {"F_GDcode", "G01"}, {"F_price", 12.125}, {"F_amount", 800.5}, {"F_totalprice", 10000}});
        t.insert("t_HTrec",
                 {{"F_cltID", 2}, {"F_HTname", QStringLiteral("年度合同")}, {"F_HTprice", 10000}, {"F_YFprice", -2500.5}});
        t.insert("t_GooDrec", {{"F_cltID", 2}, {"F_GDcode", "G01"}, {"F_price", 12.5}});
        Script s;
        s.onModal([&](QDialog *d) {
            for (const QString &pair : texts) {
                const QString control = pair.section('=', 0, 0);
                QCOMPARE(d->findChild<QDoubleSpinBox *>(control)->text(), pair.section('=', 1));
            }
            if (k == RecordKind::Quotation)
                screenshot(d, list ? "TfrmBaoJiaEdit1-formats" : "TfrmBaojiaEdit-formats");
            // Button2 closes without saving.
            click(d, "Button2");
        });
        Host host(k);
        host.customers.setCurrentRow(1);
        // The list variant reads all of the kind's records itself, while the tab variant edits the
        // host's current record.
        if (list) {
            DataSet records;
            records.setSql(QStringLiteral("select * from ") + RecordCatalogue::info(k).tableName() + " order by F_ID");
            QVERIFY(records.open());
            QVERIFY(KindWindows::open(k, Facet::ListEdit, {.list = &records, .mode = 1}));
        } else {
            CustomerRecordWindow(k, &host, 1).ShowRecord(1);
        }
    }

    // Typed as a person types them (grouped, with the currency sign, left
    // with Tab or Enter, or saved with Ctrl+S from the box), the numbers are
    // stored as the numbers they show.
    void typedFormattedNumbersAreStored()
    {
        TestDb t;
        addCustomers(t);
        logInWithFormats();
        t.insert("t_BJrec", {{"F_cltID", 2},
                             {"F_GDcode", "G01"},
                             {"F_GDname", QStringLiteral("螺丝")},
                             {"F_price", 12.5},
                             {"F_amount", 800},
                             {"F_totalprice", 10000}});
        Host host(RecordKind::Quotation);
        host.customers.setCurrentRow(1);
        Script s;
        s.onModal([&](QDialog *d) {
            d->show();
            d->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(d));
            auto *price = d->findChild<QDoubleSpinBox *>("cePrice");
            auto *amount = d->findChild<QDoubleSpinBox *>("rceAmount");
            auto *total = d->findChild<QDoubleSpinBox *>("ceTotalprice");
            QCOMPARE(price->text(), QStringLiteral("￥12.50"));
            QCOMPARE(total->text(), QStringLiteral("￥10,000.00"));
            price->setFocus();
            // Ctrl+A selects the shown text, so the typed number replaces it.
            QTest::keyClick(price, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(price, "1,234.5");
            // Tab leaves the box, and the typed '1,234.5' is read with its grouping and shown as
            // ￥1,234.50.
            QTest::keyClick(price, Qt::Key_Tab);
            QCOMPARE(price->text(), QStringLiteral("￥1,234.50"));
            QVERIFY(amount->hasFocus());
            QTest::keyClicks(QApplication::focusWidget(), "2");
            // Return in the quantity box moves on to the amount, which is recomputed by then:
            // 1234.5 times 2 is 2469.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(amount->text(), QStringLiteral("2"));
            QCOMPARE(total->text(), QStringLiteral("￥2,469.00"));
            QVERIFY(total->hasFocus());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            // The amount is typed with its currency sign and grouping and saved with Ctrl+S before
            // the box is left, yet it must still be stored as 10000.
            typeText(QApplication::focusWidget(), QStringLiteral("￥10,000.00"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
            QCOMPARE(d->result(), int(QDialog::Accepted));
        });
        CustomerRecordWindow(RecordKind::Quotation, &host, 3).ShowRecord(1);
        QCOMPARE(t.scalar("select F_price from t_BJrec").toDouble(), 1234.5);
        QCOMPARE(t.scalar("select F_amount from t_BJrec").toDouble(), 2.0);
        QCOMPARE(t.scalar("select F_totalprice from t_BJrec").toDouble(), 10000.0);

        // a price that holds more decimals than it shows keeps them when it
        // is not typed anew
        t.exec("update t_BJrec set F_price = 1.2346");
        // Re-read so the window sees the four-decimal price.
        host.records.reopen();
        s.onModal([&](QDialog *d) {
            d->show();
            d->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(d));
            auto *price = d->findChild<QDoubleSpinBox *>("cePrice");
            // Shown rounded to the three decimals the price format allows.
            QCOMPARE(price->text(), QStringLiteral("￥1.235"));
            price->setFocus();
            // Return leaves the box without retyping, so the stored 1.2346 must survive the save.
            QTest::keyClick(price, Qt::Key_Return);
            QVERIFY(!price->hasFocus());
            enter(d, "edtbillcode", "B-1");
            click(d, "Button1");
        });
        CustomerRecordWindow(RecordKind::Quotation, &host, 3).ShowRecord(1);
        QCOMPARE(t.scalar("select F_billcode from t_BJrec").toString(), QString("B-1"));
        QCOMPARE(t.scalar("select F_price from t_BJrec").toDouble(), 1.2346);
    }

    // Customer products: a code that is no goods empties the goods boxes.
    void productCodeNotFound()
    {
        TestDb t;
        addCustomers(t);
        Host host(RecordKind::CustomerProduct);
        Script s;
        s.onModal([&](QDialog *d) {
            // A known code fills the goods boxes and takes G01's price, 2.5.
            enter(d, "cbeGDcode", "G01");
            QCOMPARE(d->findChild<QDoubleSpinBox *>("cePrice")->value(), 2.5);
            // An unknown code clears the code box itself as well as the name, unit and price.
            enter(d, "cbeGDcode", "NONE");
            QCOMPARE(text(d, "cbeGDcode"), QString());
            QCOMPARE(text(d, "edtGDname"), QString());
            QCOMPARE(text(d, "edtUnit"), QString());
            QCOMPARE(d->findChild<QDoubleSpinBox *>("cePrice")->value(), 0.0);
            click(d, "Button2");
        });
        CustomerRecordWindow w(RecordKind::CustomerProduct, &host, 8);
        w.ShowRecord(0);
        // Closed with Button2, so nothing was written.
        QCOMPARE(t.count("t_GooDrec"), 0);
    }

    // A complaint without a handling date stores the empty date and shows
    // unticked again.
    void complaintHandlingDate()
    {
        TestDb t;
        addCustomers(t);
        Host host(RecordKind::Complaint);
        Script s;
        s.onModal([&](QDialog *d) {
            // A new complaint starts with its handling date unticked.
            QVERIFY(!d->findChild<DatePicker *>("dtpCLdate")->isChecked());
            enter(d, "cbbempname", QStringLiteral("赵六"));
            d->findChild<QCheckBox *>("CheckBox1")->setChecked(false);
            click(d, "Button1");
        });
        {
            CustomerRecordWindow w(RecordKind::Complaint, &host, 7);
            w.ShowRecord(0);
        }
        // The unticked date is stored as 1900-08-14, the empty date.
        QVERIFY(t.scalar("select F_CLdate from t_TSrec").toString().startsWith("1900-08-14"));
        s.onModal([&](QDialog *d) {
            auto *date = d->findChild<DatePicker *>("dtpCLdate");
            QVERIFY(!date->isChecked());
            // Read back, the empty date leaves the picker unticked and showing today.
            QCOMPARE(date->date(), QDate::currentDate());
            date->setChecked(true);
            date->setDate(QDate(2024, 3, 4));
            click(d, "Button1");
        });
        {
            CustomerRecordWindow w(RecordKind::Complaint, &host, 7);
            w.ShowRecord(1);
        }
        QVERIFY(t.scalar("select F_CLdate from t_TSrec").toString().startsWith("2024-03-04"));
    }

    // A save whose list cannot be read again stands, is said so once, and a
    // second OK does not write it again; a memo longer than its column is
    // refused with its caption.
    void refreshFailureAndLongMemo()
    {
        TestDb t;
        addCustomers(t);
        Host host(RecordKind::Activity);
        Script s;
        s.onModal([&](QDialog *d) {
            enter(d, "cbbCaption", QStringLiteral("拜访"));
            // 51 characters is one over the 50 that memZJ's column holds, so the refusal must name
            // the field's caption and the limit.
            enter(d, "memZJ", QString(51, QLatin1Char('x')));
            click(d, "Button1");
            const QStringList texts = s.takeTexts();
            QCOMPARE(texts.size(), 1);
            QVERIFY2(texts.first().contains(QStringLiteral("活动总结")) && texts.first().contains("50"),
                     qPrintable(texts.first()));
            // The refused save wrote nothing.
            QCOMPARE(t.count("t_LXrec"), 0);
            enter(d, "memZJ", QString(50, QLatin1Char('x')));
            // Pointing the host's record list at a missing table makes the re-read after the save
            // fail.
            host.records.setSql(QStringLiteral("select * from no_such_table where F_cltID = :F_cltID"));
            click(d, "Button1");
            // The failed re-read is reported once, yet the row is written.
            QCOMPARE(s.takeMessages().size(), 1);
            QCOMPARE(t.count("t_LXrec"), 1);
            // continuous add: the window is ready for the next record
            QCOMPARE(text(d, "cbbCaption"), QString());
            // The next OK works on the emptied new record and is refused for its missing caption,
            // so the first record is not written a second time.
            click(d, "Button1");
            QCOMPARE(s.takeTexts(), QStringList{QStringLiteral("跟进主题不能为空！")});
            click(d, "Button2");
        });
        CustomerRecordWindow w(RecordKind::Activity, &host, 1);
        w.ShowRecord(0);
        QCOMPARE(t.count("t_LXrec"), 1);
    }

    // The attached file: located through the file dialog, opened when it
    // exists, named when it does not.
    void attachedFile()
    {
        TestDb t;
        addCustomers(t);
        Host host(RecordKind::Contract);
        // An empty file is created so there is an existing attachment to open.
        const QString existing = t.dir() + "/合同.txt";
        QFile f(existing);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        Script s;
        s.onModal([&](QDialog *d) {
            // onFile sets the answer of the next file dialog, the one SpeedButton2 opens.
            s.onFile(existing);
            click(d, "SpeedButton2");
            QCOMPARE(text(d, "edtfilepath"), existing);
            // An existing file is handed on as one URL, which Script records in urls.
            click(d, "bOpen");
            QCOMPARE(s.urls.size(), 1);
            enter(d, "edtfilepath", t.dir() + "/gone.doc");
            click(d, "bOpen");
            // A missing file is not opened, and its path is named in the message.
            QCOMPARE(s.takeTexts(), QStringList{QStringLiteral("文件不存在：") + t.dir() + "/gone.doc"});
            enter(d, "edtfilepath", "");
            click(d, "bOpen"); // nothing to open, nothing said
            click(d, "Button2");
        });
        CustomerRecordWindow w(RecordKind::Contract, &host, 4);
        w.ShowRecord(0);
        // Only the existing file ever reached urls.
        QCOMPARE(s.urls.size(), 1);
    }

    // Pictures of the windows for a person to look at.
    void pictures()
    {
        // Skipped unless a screenshot directory is set.
        if (screenshotDir().isEmpty())
            QSKIP("KELMOR_SCREENSHOTS not set");
        TestDb t;
        addCustomers(t);
        Script s;
        // the next window shown, pictured and closed
        const auto shoot = [&s](const char *close) {
            // Each picture needs the window shown and exposed before it is grabbed; the named
            // button then closes it.
            s.onModal([close](QDialog *d) {
                d->show();
                QVERIFY(QTest::qWaitForWindowExposed(d));
                QVERIFY(screenshot(d, d->objectName()));
                click(d, close);
            });
        };
        for (RecordKind k : {RecordKind::Activity, RecordKind::Quotation, RecordKind::Contract, RecordKind::Complaint,
                             RecordKind::CustomerProduct}) {
            Host host(k);
            shoot("Button2");
            CustomerRecordWindow(k, &host, 1).ShowRecord(0);
            // Customer products have no list edit window, so only their tab window is pictured.
            if (k == RecordKind::CustomerProduct)
                continue;
            DataSet list;
            list.setSql(QStringLiteral("select * from t_LXrec"));
            shoot("Button2");
            KindWindows::open(k, Facet::ListEdit, {.list = &list, .mode = 0});
        }
        // BitBtn2 closes the picker as a cancel.
        shoot("BitBtn2");
        TDLGcltRecXZ().PickCustomer();
    }
};

QTEST_MAIN(TestCustomerRecordWindows)
#include "tst_customerrecordwindows.moc"
