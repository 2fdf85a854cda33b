// The services without windows tell the operator nothing themselves: they
// hand back an outcome that the calling window reports. Here they run, their
// statements failing too, with a message hook that fails the test on any call.

#include "app/AppState.h"
#include "app/SalespersonScope.h"
#include "app/TdmData.h"
#include "platform/DataGrid.h"
#include "platform/DataSet.h"
#include "platform/Outcome.h"
#include "refdata/CodeListEditor.h"
#include "refdata/TreeServices.h"
#include "security/LoginService.h"
#include "security/OperatorAdmin.h"
#include "security/PasswordChange.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QComboBox>
#include <QTest>
#include <QTreeWidget>

#include <functional>

using namespace TestSupport;

namespace {
// Any message box is a failure: a service called from a batch tool or a test
// must never stop for the operator.
class NoMessageBoxes
{
public:
    // The hook is set in the constructor and cleared in the destructor, so it lasts only as long
    // as the test slot that creates the object.
    NoMessageBoxes()
    {
        Messages::setHandler([](const QString &text, int kind) {
            // qFail records the failure here and does not leave the handler; returning a fixed
            // answer lets the service go on to its outcome.
            QTest::qFail(qPrintable(QStringLiteral("a service showed a message (kind %1): %2").arg(kind).arg(text)), __FILE__,
                         __LINE__);
            return 2;
        });
    }
    // Clearing the handler means later code runs without the failing hook.
    ~NoMessageBoxes() { Messages::setHandler({}); }
};

// One row of the table of calls that must fail: the name labels failure reports, and message is
// the operator text the outcome must carry.
struct FailingCall
{
    const char *name;
    std::function<Outcome(bool *neutral)> run; // sets *neutral when the value left is the neutral one
    QString message;
};

// A failure told as the operator has always heard it, the database's reason
// kept for the log.
void checkFailed(const Outcome &o, const QString &message, const char *what = "")
{
    // Checking the bool conversion as well as the status rules out an outcome whose status reads
    // Failed yet still tests true.
    QVERIFY2(o.status == Outcome::Failed && !o, what);
    QCOMPARE(o.message, message);
    QCOMPARE(o.kind, int(MessError));
    // error holds the database's reason, which must not be lost even though the operator sees only
    // the fixed message.
    QVERIFY2(!o.error.isEmpty(), what);
}

// Returns item texts in index order, or an empty list for an empty box; comparing it before and
// after a call shows whether the items were touched.
QStringList itemsOf(const QComboBox &box)
{
    QStringList out;
    for (int i = 0; i < box.count(); ++i)
        out << box.itemText(i);
    return out;
}
} // namespace

class TestQuietServices : public QObject
{
    Q_OBJECT
private slots:
    // Each slot runs once for each backend row added here.
    void dataModuleServices_data() { addBackendRows(); }
    void dataModuleServices()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        // Declared after the database so it is destroyed first; every call below, the failing ones
        // included, runs under the hook.
        NoMessageBoxes quiet;
        TdmData *dm = t.dm();

        // The success path is checked before any table is dropped: 56 rows of Limits and 8 dept
        // codes are what the fresh database holds.
        const Fetched<QString> name = dm->QueryString("select F_Name from OperList where F_Code = :c", {{"c", "000"}});
        QVERIFY(name.ok());
        QCOMPARE(name.value, QStringLiteral("系统管理员"));
        QCOMPARE(dm->QueryInt("select count(*) from Limits").value, 56);
        QCOMPARE(dm->QueryFloat("select 2.5").value, 2.5);
        QCOMPARE(dm->QueryList("select F_name from t_code where F_type = 'dept'").value.size(), 8);
        // The condition matches no rows, yet the statement still has to count as a success.
        QVERIFY(dm->ExecSql("update t_code set F_name = F_name where 1=0"));
        QComboBox box;
        // The dept items filled here are kept in depts to show later that a failing FillComboBox
        // leaves the box as it was.
        QVERIFY(dm->FillCodeList("dept", &box));
        const QStringList depts = itemsOf(box);
        QCOMPARE(depts.size(), 8);
        const Fetched<bool> granted = dm->HasPermission("101");
        QVERIFY(granted.ok());
        QVERIFY(!granted.value);

        // Dropping PartLimit is what makes the last row of the table, HasPermission, fail.
        QVERIFY(t.exec("drop table PartLimit"));
        DataSet q;
        const QString bad = QStringLiteral("select nonsense from nowhere");
        // Each row makes one failing call, against an unknown table or the bad select, and reports
        // whether the value left behind is the neutral one.
        const FailingCall calls[] = {
            {"QueryString",
             [&](bool *n) {
                 const auto r = dm->QueryString(bad);
                 *n = r.value.isEmpty();
                 return r.outcome;
             },
             Msg::OperationFailed()},
            {"QueryInt",
             [&](bool *n) {
                 const auto r = dm->QueryInt(bad);
                 *n = r.value == 0;
                 return r.outcome;
             },
             Msg::OperationFailed()},
            {"QueryFloat",
             [&](bool *n) {
                 const auto r = dm->QueryFloat(bad);
                 *n = r.value == 0.0;
                 return r.outcome;
             },
             Msg::OperationFailed()},
            {"QueryList",
             [&](bool *n) {
                 const auto r = dm->QueryList(bad);
                 *n = r.value.isEmpty();
                 return r.outcome;
             },
             Msg::OperationFailed()},
            {"ExecSql",
             [&](bool *n) {
                 *n = true;
                 return dm->ExecSql("update nowhere set x = 1");
             },
             Msg::OperationFailed()},
            {"DeleteById",
             [&](bool *n) {
                 *n = true;
                 return dm->DeleteById("no_table", 1);
             },
             Msg::DeleteFailed()},
            {"OpenQuery",
             [&](bool *n) {
                 // A failed open must leave q closed.
                 const Outcome o = dm->OpenQuery(bad, &q);
                 *n = !q.isOpen();
                 return o;
             },
             Msg::OpenFailed()},
            {"FillComboBox",
             [&](bool *n) {
                 const Outcome o = dm->FillComboBox(bad, &box);
                 *n = itemsOf(box) == depts; // the items stay as they were
                 return o;
             },
             Msg::OperationFailed()},
            {"HasPermission of a dropped table",
             [&](bool *n) {
                 const auto r = dm->HasPermission("101");
                 *n = !r.value;
                 return r.outcome;
             },
             Msg::OperationFailed()},
        };
        // QVERIFY and QCOMPARE inside checkFailed return only from checkFailed, so the loop checks
        // currentTestFailed itself and stops at the first bad row instead of piling up later
        // failures.
        for (const FailingCall &c : calls) {
            bool neutral = false;
            const Outcome o = c.run(&neutral);
            checkFailed(o, c.message, c.name);
            if (QTest::currentTestFailed())
                return;
            // The neutral value is checked only once the outcome is known to be right.
            QVERIFY2(neutral, c.name);
        }

        // a layout that cannot be read: told once while it keeps failing
        QVERIFY(t.exec("drop table cfg_Grid"));
        DataGrid grid;
        grid.setColumns({DataGridColumn("F_name", QStringLiteral("名称"))});
        // Only the first unreadable layout carries the operator message; the second load, for
        // another form name, still fails but with an empty message, while saving reports its own
        // failure.
        const Outcome first = dm->LoadGridLayout(&grid, "ActivityMan");
        checkFailed(first, Msg::OperationFailed(), "LoadGridLayout");
        const Outcome again = dm->LoadGridLayout(&grid, "ClientMain");
        QCOMPARE(again.status, Outcome::Failed);
        QVERIFY(again.message.isEmpty());
        checkFailed(dm->SaveGridLayout(&grid, "ActivityMan"), Msg::OperationFailed(), "SaveGridLayout");
    }

    // Login, salesperson scope, category tree, code lists and operator
    // administration, as far as they read and write without a window.
    void subsystemServices_data() { addBackendRows(); }
    // Seeds role 01 with permission 101, operator 007 in that role with an empty password, and
    // employee 001 with the same name; the checks below tie the visibility of Action101 to that
    // permission.
    void subsystemServices()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        NoMessageBoxes quiet;
        t.insert("PartList", {{"F_Code", "01"}, {"F_Name", QStringLiteral("业务员")}, {"F_EmpFlag", 0}});
        t.insert("PartLimit", {{"F_PartCode", "01"}, {"F_LmtCode", "101"}});
        t.insert("OperList", {{"F_Code", "007"}, {"F_Name", QStringLiteral("张三")}, {"F_PartCode", "01"}, {"F_PassWord", ""}});
        t.insert("t_employee", {{"F_code", "001"}, {"F_name", QStringLiteral("张三")}});
        QWidget main;
        auto *action = new QAction(&main);
        action->setObjectName("Action101");

        // Operator 000 exists from the schema with an empty password.
        QCOMPARE(LoginService::OperatorName("000").value, QStringLiteral("系统管理员"));
        QVERIFY(LoginService::PasswordMatches("000", "").value);
        // KeyValue decimals that are no numbers: refused, nothing put in force
        replaceAppState(AppState());
        QVERIFY(t.exec("update KeyValue set F_Value = 'abc' where F_ID = 13"));
        const Outcome badSettings = LoginService::LoadLoginState("007", QStringLiteral("张三"), &main);
        QCOMPARE(badSettings.status, Outcome::Invalid);
        QCOMPARE(badSettings.message, LoginService::BadSettingsMessage());
        QCOMPARE(badSettings.kind, int(MessError));
        QVERIFY(appState().OperCode.isEmpty());
        // A refused login writes no LogRec row.
        QCOMPARE(t.count("LogRec"), 0);
        // With the setting made numeric again, the same login succeeds, sets OperCode and shows
        // the command for permission 101.
        QVERIFY(t.exec("update KeyValue set F_Value = '2' where F_ID = 13"));
        QCOMPARE(LoginService::LoadLoginState("007", QStringLiteral("张三"), &main).status, Outcome::Done);
        QCOMPARE(appState().OperCode, QString("007"));
        QVERIFY(action->isVisible());

        QComboBox salespeople;
        // The list comes from the employees, which hold only the seeded 张三 here.
        QVERIFY(SalespersonScope::fillComboBox(&salespeople));
        QCOMPARE(itemsOf(salespeople), QStringList{QStringLiteral("张三")});
        OperatorAdmin::OperatorRecord nobody;
        // An unknown operator code is refused as Invalid, with the message asking for a row to be
        // selected.
        const Outcome gone = OperatorAdmin::loadOperator("nobody", &nobody);
        QCOMPARE(gone.status, Outcome::Invalid);
        QCOMPARE(gone.message, QStringLiteral("请选择要修改的行！"));
        QTreeWidget tree;
        QVERIFY(LoadCodeTree(&tree, QStringLiteral("行业类别"), IndustryTreeName()));
        QVERIFY(tree.topLevelItem(0)->childCount() > 0);
        DataSet codes;
        CodeListEditor editor(&codes);
        // Opening a list with no codes succeeds, but beginEdit refuses it as Invalid and leaves
        // the editor out of edit mode.
        QVERIFY(editor.open("nosuchlist"));
        const Outcome empty = editor.beginEdit();
        QCOMPARE(empty.status, Outcome::Invalid);
        QCOMPARE(empty.message, QStringLiteral("此表为空，没有记录需要修改！"));
        QCOMPARE(empty.kind, int(MessError));
        QVERIFY(!editor.isEditing());

        // the permissions cannot be read: the login stands, their commands stay hidden
        QVERIFY(t.exec("drop table PartLimit"));
        // DoneRefreshFailed still tests true: the operator stays logged in, the message reports
        // the failure and the command for 101 is hidden.
        const Outcome login = LoginService::LoadLoginState("007", QStringLiteral("张三"), &main);
        QCOMPARE(login.status, Outcome::DoneRefreshFailed);
        QVERIFY(login);
        QCOMPARE(login.message, Msg::OperationFailed());
        QVERIFY(!action->isVisible());
        OperatorAdmin::RoleRecord role;
        // The role's name is still read from PartList, its permission list comes back empty, and
        // the outcome tests true while carrying the failure message.
        const Outcome partly = OperatorAdmin::loadRole("01", &role);
        QVERIFY(partly);
        QCOMPARE(partly.message, Msg::OperationFailed());
        QCOMPARE(role.name, QStringLiteral("业务员"));
        QVERIFY(role.limitCodes.isEmpty());
        // The delete fails as a whole, and the role's PartList row stays.
        checkFailed(OperatorAdmin::deleteRole("01"), Msg::OperationFailed(), "deleteRole");
        QCOMPARE(t.count("PartList", "F_Code = '01'"), 1);

        QVERIFY(t.exec("drop table t_employee"));
        // A failed fill keeps the items the box already had.
        checkFailed(SalespersonScope::fillComboBox(&salespeople), Msg::OperationFailed(), "fillComboBox");
        QCOMPARE(itemsOf(salespeople), QStringList{QStringLiteral("张三")});
        checkFailed(OperatorAdmin::employeeNames().outcome, Msg::OperationFailed(), "employeeNames");

        QVERIFY(t.exec("drop table t_treecode"));
        // The tree keeps one top-level item with no children when the codes cannot be read.
        checkFailed(LoadCodeTree(&tree, QStringLiteral("行业类别"), IndustryTreeName()), Msg::OpenFailed(), "LoadCodeTree");
        QCOMPARE(tree.topLevelItemCount(), 1);
        QCOMPARE(tree.topLevelItem(0)->childCount(), 0);

        QVERIFY(t.exec("drop table t_code"));
        // A failed open leaves the data set closed.
        checkFailed(editor.open("dept"), Msg::OpenFailed(), "CodeListEditor::open");
        QVERIFY(!codes.isOpen());

        QVERIFY(t.exec("drop table SysInfo"));
        // Without SysInfo the login fails, and OperCode keeps 007 from the earlier login, so a
        // failed login replaces no state.
        checkFailed(LoginService::LoadLoginState("000", QStringLiteral("系统管理员"), &main), Msg::OpenFailed(),
                    "LoadLoginState");
        QCOMPARE(appState().OperCode, QString("007"));

        QVERIFY(t.exec("drop table OperList"));
        // A name that cannot be read comes back empty.
        const Fetched<QString> noName = LoginService::OperatorName("000");
        checkFailed(noName.outcome, Msg::OperationFailed(), "OperatorName");
        QVERIFY(noName.value.isEmpty());
        checkFailed(LoginService::PasswordMatches("000", "x").outcome, Msg::OperationFailed(), "PasswordMatches");
        // a password that cannot be read matches nothing, the empty one included
        QVERIFY(!LoginService::PasswordMatches("000", "").value);
        // With OperList gone, saving a new operator and changing a password both report
        // SaveFailed, while deleting an operator reports OperationFailed.
        OperatorAdmin::OperatorRecord oper;
        oper.code = "008";
        oper.name = QStringLiteral("李四");
        oper.roleCode = "01";
        checkFailed(OperatorAdmin::saveOperator(oper, QString()), Msg::SaveFailed(), "saveOperator");
        checkFailed(PasswordChange::Change("007", "", "a", "a"), Msg::SaveFailed(), "PasswordChange");
        checkFailed(OperatorAdmin::deleteOperator("007"), Msg::OperationFailed(), "deleteOperator");
    }
};

QTEST_MAIN(TestQuietServices)
#include "tst_quietservices.moc"
