/*
 * Exercises operator and role administration on each backend row supplied by the _data slots: the
 * OperatorAdmin functions directly, then the windows built on them, driven through child widgets
 * found by object name. The windows covered are the administration list, the operator and role
 * editor, the salesperson selector and the password dialog. Each test builds its own TestDb and
 * Script. The Script takes queued modal handlers and answers, and hands back the message texts
 * shown, through takeTexts or takeMessages. init logs in as 000 before every slot. The 000
 * operator row exists from the start, so every OperList count includes it.
 */
#include "app/AppState.h"
#include "app/SalespersonScope.h"
#include "platform/Messages.h"
#include "security/OperatorAdmin.h"
#include "security/PasswordChange.h"
#include "security/TDLGselectEmpSTR.h"
#include "security/TFrmLimitGl.h"
#include "security/TfrmModPass.h"
#include "security/TFrmOperGl.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

using namespace TestSupport;
using namespace OperatorAdmin;

namespace {
// Writes a PartList row straight through TestDb, bypassing saveRole's checks, with an empty memo,
// scope flag 0 and no scope names. It also writes one PartLimit row for each permission code
// given. disabled maps to F_Flag 1.
void addRole(const TestDb &t, const QString &code, const QString &name, const QStringList &limits = {}, bool disabled = false)
{
    t.insert(
        "PartList",
        {{"F_Code", code}, {"F_Name", name}, {"F_Mem", ""}, {"F_Flag", disabled ? 1 : 0}, {"F_EmpFlag", 0}, {"F_EmpName", ""}});
    for (const QString &l : limits)
        t.insert("PartLimit", {{"F_PartCode", code}, {"F_LmtCode", l}});
}

// Seeds an OperList row directly; role is a role code, not a name. The password goes through
// SavePass, the default empty one too, so GetPass reads back what was passed.
void addOperator(const TestDb &t, const QString &code, const QString &name, const QString &role, bool disabled = false,
                 const QString &password = {})
{
    t.insert("OperList", {{"F_Code", code},
                          {"F_Name", name},
                          {"F_PassWord", SavePass(password)},
                          {"F_PartCode", role},
                          {"F_Mem", ""},
                          {"F_Flag", disabled ? 1 : 0}});
}

// Returns the role's permission codes in the order the query sorts them, so comparisons do not
// depend on insertion order. A role without permissions gives an empty list.
QStringList limitsOf(const TestDb &t, const QString &role)
{
    QStringList out;
    QSqlQuery q(t.db());
    Sql::exec(q, "select F_LmtCode from PartLimit where F_PartCode = :r order by F_LmtCode", {{"r", role}});
    while (q.next())
        out.append(q.value(0).toString());
    return out;
}

// Replaces the whole application state with a default AppState carrying only the operator code and
// name. Flags set by an earlier test therefore do not carry over.
void loginAs(const QString &code, const QString &name)
{
    AppState st;
    st.OperCode = code;
    st.OperName = name;
    replaceAppState(st);
}

// Fills only code, name and role name, the fields the save checks look at. The role is given by
// name; the save test below expects the name 业务员 to be stored as code 01.
OperatorRecord oper(const QString &code, const QString &name, const QString &role)
{
    OperatorRecord r;
    r.code = code;
    r.name = name;
    r.roleName = role;
    return r;
}
} // namespace

class TestOperAdmin : public QObject
{
    Q_OBJECT

private slots:
    // Every test starts as 000, the operator that can be neither edited nor deleted. Tests about
    // another operator's view switch with loginAs after this.
    void init() { loginAs("000", QStringLiteral("系统管理员")); }

    // ---------------------------------------------------------------- operators

    void operatorChecks_data() { addBackendRows(); }
    // Each case breaks one rule and expects kind 0 plus the name of the widget to focus. Input is
    // judged after trimming. A name of two spaces counts as empty, a code of one space is empty,
    // and " 000 " collides with the seeded 000 operator.
    void operatorChecks()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        Script s;
        addRole(t, "01", QStringLiteral("业务员"));
        const struct
        {
            const char *code, *name, *role, *message, *field;
        } cases[] = {
            {"007", "  ", "业务员", "操作员姓名不能为空，请选择！", "cbbName"},
            {"007", "张三", "", "角色不能为空，请选择！", "cbbPart"},
            {" ", "张三", "业务员", "操作员编号不能为空！", "edtCode"},
            {" 000 ", "张三", "业务员", "操作员编号重复!", "edtCode"},
            {"007", "系统管理员", "业务员", "操作员姓名重复，请修改!", "cbbName"},
        };
        for (const auto &c : cases) {
            // The empty second argument means no existing code is being edited, so each call is an
            // attempted insert.
            const Outcome r =
                saveOperator(oper(QString::fromUtf8(c.code), QString::fromUtf8(c.name), QString::fromUtf8(c.role)), QString());
            QVERIFY(!r.ok());
            QCOMPARE(r.message, QString::fromUtf8(c.message));
            QCOMPARE(r.kind, 0);
            QCOMPARE(r.field, QString::fromUtf8(c.field));
        }
        // None of the refused saves wrote a row; the one row left is 000.
        QCOMPARE(t.count("OperList"), 1);
    }

    void operatorSaveAndEdit_data() { addBackendRows(); }
    // Trimming on save: code " 007 " is stored and reported as 007, and name and memo lose their
    // spaces. The role name becomes its code 01, and disabled becomes F_Flag 1. The password,
    // quote included, keeps its spaces.
    void operatorSaveAndEdit()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        Script s;
        addRole(t, "01", QStringLiteral("业务员"));
        addOperator(t, "008", QStringLiteral("李四"), "01");
        OperatorRecord rec = oper(" 007 ", QStringLiteral(" 张三 "), QStringLiteral("业务员"));
        rec.password = QStringLiteral(" 密'码 ");
        rec.mem = "  note  ";
        rec.disabled = true;
        QString savedCode;
        // savedCode receives the trimmed code that was actually written.
        Outcome r = saveOperator(rec, QString(), &savedCode);
        QVERIFY(r.ok());
        QCOMPARE(savedCode, QString("007"));
        QSqlQuery q(t.db());
        QVERIFY(Sql::exec(q, "select F_Code,F_Name,F_PassWord,F_PartCode,F_Mem,F_Flag from OperList where F_Code = '007'"));
        QVERIFY(q.next());
        QCOMPARE(q.value(1).toString(), QStringLiteral("张三"));
        QCOMPARE(GetPass(q.value(2).toString()), QStringLiteral(" 密'码 ")); // stored as typed
        QCOMPARE(q.value(3).toString(), QString("01"));
        QCOMPARE(q.value(4).toString(), QString("note"));
        QCOMPARE(q.value(5).toInt(), 1);

        OperatorRecord loaded;
        // Loading maps the role code back to its name and decodes the password.
        QVERIFY(loadOperator("007", &loaded));
        QCOMPARE(loaded.password, QStringLiteral(" 密'码 "));
        QCOMPARE(loaded.roleName, QStringLiteral("业务员"));
        QVERIFY(loaded.disabled);

        // editing without changing the code keeps the row
        const qint64 id = t.scalar("select F_ID from OperList where F_Code = '007'").toLongLong();
        loaded.mem = "changed";
        loaded.disabled = false;
        QVERIFY(saveOperator(loaded, "007").ok());
        QCOMPARE(t.scalar("select F_ID from OperList where F_Mem = 'changed'").toLongLong(), id);
        // Three rows: 000, 008 and 007; the edit added none.
        QCOMPARE(t.count("OperList"), 3);
        // ... but another operator's name is refused
        loaded.name = QStringLiteral("李四");
        // Saving 007 under its own name passed just above, so only other rows count as duplicates;
        // 008's name is refused.
        r = saveOperator(loaded, "007");
        QCOMPARE(r.message, QStringLiteral("操作员姓名重复，请修改!"));
        // the administrator's row is never edited
        r = saveOperator(oper("000", QStringLiteral("新名字"), QStringLiteral("业务员")), "000");
        QVERIFY(!r.ok());
        QCOMPARE(r.message, QStringLiteral("此用户为系统专用用户，不能被编辑！"));
        QCOMPARE(t.scalar("select F_Name from OperList where F_Code = '000'").toString(), QStringLiteral("系统管理员"));
    }

    void deletes_data() { addBackendRows(); }
    // 000 cannot be deleted. " 000" fails as well and the row survives. A role deleted with its
    // permissions leaves its operators untouched.
    void deletes()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        Script s;
        addRole(t, "01", QStringLiteral("业务员"), {"101", "102"});
        addOperator(t, "007", QStringLiteral("张三"), "01");
        const Outcome refused = deleteOperator("000");
        // Outcome converts to false when the operation did not go through.
        QVERIFY(!refused);
        QCOMPARE(refused.message, QStringLiteral("此用户为系统专用用户，不能被删除！"));
        QVERIFY(!deleteOperator(" 000"));
        QCOMPARE(t.count("OperList", "F_Code = '000'"), 1);
        // deleteRole also removes the role's PartLimit rows, 101 and 102 here.
        QVERIFY(deleteRole("01"));
        QCOMPARE(t.count("PartList"), 0);
        QCOMPARE(t.count("PartLimit"), 0);
        // operators of a deleted role keep its code
        QCOMPARE(t.scalar("select F_PartCode from OperList where F_Code = '007'").toString(), QString("01"));
        QVERIFY(deleteOperator("007"));
        // Only 000 remains.
        QCOMPARE(t.count("OperList"), 1);
    }

    // ---------------------------------------------------------------- roles

    void catalogueTellsEqualCaptionsApart_data() { addBackendRows(); }
    // limitCatalogue yields 56 entries. Each code maps to one label, and no two entries share a
    // label. The same action on different screens therefore still reads differently: 201 and 901
    // both start with 新增 but carry different bracketed suffixes.
    void catalogueTellsEqualCaptionsApart()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        Script s;
        const QList<LimitEntry> all = limitCatalogue();
        QCOMPARE(all.size(), 56);
        QHash<QString, QString> label;
        for (const LimitEntry &e : all)
            label.insert(e.code, e.label);
        QCOMPARE(label.value("101"), QStringLiteral("公司信息"));
        QCOMPARE(label.value("201"), QStringLiteral("新增（编辑）"));
        QCOMPARE(label.value("901"), QStringLiteral("新增（主编辑）"));
        QCOMPARE(label.value("301"), QStringLiteral("导出"));
        QSet<QString> labels;
        for (const LimitEntry &e : all)
            labels.insert(e.label);
        // A QSet drops repeated labels, so equal sizes mean all 56 labels are distinct.
        QCOMPARE(labels.size(), all.size());
    }

    void roleChecks_data() { addBackendRows(); }
    // Each step fixes the previous fault and brings in the next, so only one rule fails per call:
    // empty code, duplicate code 01, a name of spaces, duplicate name. None of the refused saves
    // adds a PartList row.
    void roleChecks()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        Script s;
        addRole(t, "01", QStringLiteral("业务员"));
        RoleRecord rec;
        rec.code = " ";
        rec.name = "x";
        QCOMPARE(saveRole(rec, {}, "op").message, QStringLiteral("角色编号不能为空！"));
        rec.code = "01";
        QCOMPARE(saveRole(rec, {}, "op").message, QStringLiteral("角色编号重复!"));
        rec.code = "02";
        rec.name = "  ";
        // The empty-name refusal points at edtPartName as the widget to focus.
        QCOMPARE(saveRole(rec, {}, "op").field, QString("edtPartName"));
        QCOMPARE(saveRole(rec, {}, "op").message, QStringLiteral("角色名称不能为空！"));
        rec.name = QStringLiteral("业务员");
        QCOMPARE(saveRole(rec, {}, "op").message, QStringLiteral("角色名称重复，请修改!"));
        QCOMPARE(t.count("PartList"), 1);
    }

    void roleScopeStorage_data() { addBackendRows(); }
    // Flag 0 stores no names. Flag 1 stores the operator name passed as the third argument, 经理甲,
    // not the given list. Flag 2 stores the list as quoted names joined by plain commas, with
    // outer spaces removed. A hand-typed 张三，李四 with a full-width comma becomes '张三','李四'. An empty
    // list stays empty, and a doubled quote as in O''Brien is kept as given.
    void roleScopeStorage()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        Script s;
        const struct
        {
            int flag;
            const char *names, *stored;
        } cases[] = {
            {0, "'张三'", ""},
            {1, "'张三'", "经理甲"},
            {2, " '张三','李四' ", "'张三','李四'"},
            {2, "张三，李四", "'张三','李四'"}, // typed by hand
            {2, "", ""},
            {2, "'O''Brien'", "'O''Brien'"},
        };
        // n gives each case its own role code 1 to 6 and a matching distinct name, so no case
        // trips the duplicate checks.
        int n = 0;
        for (const auto &c : cases) {
            RoleRecord rec;
            rec.code = QString::number(++n);
            rec.name = QStringLiteral("角色%1").arg(n);
            rec.empFlag = c.flag;
            rec.empNames = QString::fromUtf8(c.names);
            QVERIFY(saveRole(rec, {}, QStringLiteral("经理甲")).ok());
            QCOMPARE(t.scalar("select F_EmpFlag from PartList where F_Code = :c", {{"c", rec.code}}).toInt(), c.flag);
            QCOMPARE(t.scalar("select F_EmpName from PartList where F_Code = :c", {{"c", rec.code}}).toString(),
                     QString::fromUtf8(c.stored));
        }
    }

    void rolePermissionsAreRewrittenAsAWholeByCode_data() { addBackendRows(); }
    // Permissions are replaced as a set keyed by code. Saving 201, 901 and 102 stores exactly
    // those, read back sorted. Saving 902 and 301 over them leaves only those two. An empty list
    // clears the role's rows, and throughout, the role itself stays a single row.
    void rolePermissionsAreRewrittenAsAWholeByCode()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        Script s;
        RoleRecord rec;
        rec.code = "01";
        rec.name = QStringLiteral("业务员");
        rec.limitCodes = {"201", "901", "102"};
        QVERIFY(saveRole(rec, {}, "op").ok());
        // 901 (新增 of the detail tabs) is granted as itself, not as 201
        QCOMPARE(limitsOf(t, "01"), QStringList({"102", "201", "901"}));
        RoleRecord loaded;
        QVERIFY(loadRole("01", &loaded));
        QCOMPARE(loaded.limitCodes, QStringList({"102", "201", "901"}));

        loaded.limitCodes = {"902", "301"};
        // Passing "01" as the edited code makes this an update of the same role, not a new one.
        QVERIFY(saveRole(loaded, "01", "op").ok());
        QCOMPARE(limitsOf(t, "01"), QStringList({"301", "902"}));
        loaded.limitCodes.clear();
        QVERIFY(saveRole(loaded, "01", "op").ok());
        QCOMPARE(limitsOf(t, "01"), QStringList());
        QCOMPARE(t.count("PartList"), 1);
    }

    void failingRoleSaveLeavesEverythingAsItWas_data() { addBackendRows(); }
    // The unique index turns the pair x1/X1 into a write error partway through the permission
    // rewrite. The save reports kind 3 with the database message. Both the rename and the old
    // permissions 101 and 102 are back as before, so the role row and its permission rows succeed
    // or fail together.
    void failingRoleSaveLeavesEverythingAsItWas()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        Script s;
        addRole(t, "01", QStringLiteral("业务员"), {"101", "102"});
        // a permission written twice (codes compare without regard to case)
        // breaks the save halfway
        QVERIFY(t.exec("CREATE UNIQUE INDEX ux_partlimit ON PartLimit(F_PartCode, F_LmtCode)"));
        RoleRecord rec;
        QVERIFY(loadRole("01", &rec));
        rec.name = QStringLiteral("改名");
        rec.limitCodes = {"201", "x1", "X1"};
        const Outcome r = saveRole(rec, "01", "op");
        QVERIFY(!r.ok());
        QCOMPARE(r.message, QStringLiteral("保存失败，请检测数据库连接！"));
        QCOMPARE(r.kind, 3);
        QCOMPARE(t.scalar("select F_Name from PartList where F_Code = '01'").toString(), QStringLiteral("业务员"));
        QCOMPARE(limitsOf(t, "01"), QStringList({"101", "102"}));
    }

    // ---------------------------------------------------------------- selector

    void selectorTicksExactNames()
    {
        // The asserts below use list indexes 0 to 3 for 张, 张三, O'Brien and 李四, the order of these
        // inserts.
        TestDb t;
        for (const QString &n : {QStringLiteral("张"), QStringLiteral("张三"), QStringLiteral("O'Brien"), QStringLiteral("李四")})
            t.insert("t_employee", {{"F_code", n}, {"F_name", n}});
        Script s;
        // The preselection '张三'，'李四', joined by a full-width comma, ticks exactly those names; 张,
        // a prefix of 张三, stays unticked. The handler then ticks O'Brien, unticks 李四 and confirms.
        // The result quotes each name and doubles the apostrophe, and parseNames turns it back
        // into the plain names.
        s.onModal([](QDialog *d) {
            auto *list = child<QListWidget>(d, "clbItemList");
            // The QCOMPARE calls return on failure, which the outer lambda returning int cannot
            // do, so they sit in an inner void lambda. The dialog is still closed below after a
            // failure.
            [&] {
                QCOMPARE(d->windowTitle(), QStringLiteral("业务员选择 "));
                QCOMPARE(list->count(), 4);
                QCOMPARE(list->item(0)->checkState(), Qt::Unchecked); // 张 is not 张三
                QCOMPARE(list->item(1)->checkState(), Qt::Checked);
                QCOMPARE(list->item(3)->checkState(), Qt::Checked);
            }();
            list->item(2)->setCheckState(Qt::Checked);
            list->item(3)->setCheckState(Qt::Unchecked);
            click(d, "btnOk");
            return d->result();
        });
        const QString result = SelectSalespersons(QStringLiteral("'张三'，'李四'"));
        QCOMPARE(result, QStringLiteral("'张三','O''Brien'"));
        QCOMPARE(SalespersonScope::parseNames(result), QStringList({QStringLiteral("张三"), QStringLiteral("O'Brien")}));

        // Cancel returns the input unchanged even though an item was ticked.
        s.onModal([](QDialog *d) {
            child<QListWidget>(d, "clbItemList")->item(0)->setCheckState(Qt::Checked);
            click(d, "btnCancel");
            return d->result();
        });
        QCOMPARE(SelectSalespersons("'x'"), QString("'x'"));

        // Confirming with nothing ticked and no preselection yields an empty string.
        s.onModal([](QDialog *d) {
            click(d, "btnOk");
            return d->result();
        });
        QCOMPARE(SelectSalespersons(""), QString());
    }

    void selectorWithoutEmployees()
    {
        // With the employee table emptied, the selector shows one message and returns its input
        // unchanged.
        TestDb t;
        t.exec("delete from t_employee");
        Script s;
        QCOMPARE(SelectSalespersons("'a'"), QString("'a'"));
        QCOMPARE(s.takeTexts(), QStringList{QStringLiteral("没有项目选择！")});
    }

    // ---------------------------------------------------------------- windows

    void administrationWindowLists()
    {
        // Expected: both operators, numbered from 1 in column 0, and both roles, the disabled 02
        // included. Columns are 1 for code, 3 for role name and 4 for description.
        TestDb t;
        Script s;
        addRole(t, "01", QStringLiteral("业务员"));
        addRole(t, "02", QStringLiteral("停用角色"), {}, true);
        addOperator(t, "007", QStringLiteral("张三"), "01", true);
        TFrmOperGl w;
        QCOMPARE(w.windowTitle(), QStringLiteral("操作员管理"));
        auto *opers = child<QTreeWidget>(&w, "lvOperList");
        auto *parts = child<QTreeWidget>(&w, "lvPartList");
        QCOMPARE(opers->headerItem()->text(0), QStringLiteral("序"));
        QCOMPARE(opers->headerItem()->text(3), QStringLiteral("角色"));
        QCOMPARE(opers->headerItem()->text(4), QStringLiteral("用户描述"));
        QCOMPARE(parts->headerItem()->text(2), QStringLiteral("角色名称"));
        QCOMPARE(opers->topLevelItemCount(), 2);
        QTreeWidgetItem *zs = opers->topLevelItem(1);
        QCOMPARE(zs->text(0), QString("2"));
        QCOMPARE(zs->text(1), QString("007"));
        QCOMPARE(zs->text(3), QStringLiteral("业务员"));
        // QIcon has no equality operator, so the icons are compared as 16-pixel images. Disabled
        // 007 must look different from enabled 000.
        QVERIFY(zs->icon(0).pixmap(16).toImage() != opers->topLevelItem(0)->icon(0).pixmap(16).toImage());
        QCOMPARE(parts->topLevelItemCount(), 2);
        QCOMPARE(child<QPushButton>(&w, "btnPage1")->text(), QStringLiteral(" 用户列表 "));
        QCOMPARE(child<QPushButton>(&w, "btnPage2")->text(), QStringLiteral(" 角色列表 "));
        // The delete button shows for 000, who init logged in. A window built after loginAs 007
        // hides it.
        QVERIFY(!child<QPushButton>(&w, "btnDelete")->isHidden());
        click(&w, "btnPage2");
        // btnPage2 switches to the role list, reported as page 2.
        QCOMPARE(w.currentPage(), 2);

        // someone else has no delete button
        loginAs("007", QStringLiteral("张三"));
        TFrmOperGl other;
        QVERIFY(child<QPushButton>(&other, "btnDelete")->isHidden());
    }

    // Someone other than 000 who may open the window deletes through the
    // pop-up menu; 000 itself is never deleted.
    void popupDeletesForEveryone()
    {
        TestDb t;
        Script s;
        addRole(t, "01", QStringLiteral("管理员"), {"103"});
        addOperator(t, "007", QStringLiteral("张三"), "01");
        addOperator(t, "008", QStringLiteral("李四"), "01");
        loginAs("007", QStringLiteral("张三"));
        TFrmOperGl w;
        // Shown and activated because the QTest mouse clicks and the pop-up menu need a visible,
        // active window.
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(child<QPushButton>(&w, "btnDelete")->isHidden());
        auto *opers = child<QTreeWidget>(&w, "lvOperList");
        auto *menu = child<QMenu>(&w, "PopupMenu1");
        QAction *del = child<QAction>(&w, "actDelete");
        // a right click on the operator's row, then 删除 in the menu
        const auto deleteByMenu = [&](const QString &code) {
            const QList<QTreeWidgetItem *> rows = opers->findItems(code, Qt::MatchExactly, 1);
            QVERIFY(!rows.isEmpty());
            const QPoint at = opers->visualItemRect(rows.first()).center();
            QTest::mouseClick(opers->viewport(), Qt::LeftButton, {}, at);
            emit opers->customContextMenuRequested(at);
            QTRY_VERIFY(menu->isVisible());
            QVERIFY(del->isVisible() && del->isEnabled());
            screenshot(menu, "TFrmOperGl-popup-" + code);
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(del).center());
            QTRY_VERIFY(!menu->isVisible());
        };
        // The 000 refusal comes without any confirmation question; no answer is queued yet.
        deleteByMenu("000");
        QCOMPARE(s.takeTexts(), QStringList{QStringLiteral("此用户为系统专用用户，不能被删除！")});
        QCOMPARE(t.count("OperList", "F_Code = '000'"), 1);
        // Answer 1 confirms the question that follows; the later test shows 2 declining.
        s.answer(1);
        deleteByMenu("008");
        QCOMPARE(s.takeTexts(), QStringList{QStringLiteral("真的要删除当前用户李四吗？")});
        QCOMPARE(t.count("OperList", "F_Code = '008'"), 0);
        // 000 and 007 remain, and the list was reloaded after the delete.
        QCOMPARE(opers->topLevelItemCount(), 2);
    }

    void administrationWindowCommands()
    {
        TestDb t;
        Script s;
        addRole(t, "01", QStringLiteral("业务员"));
        addOperator(t, "007", QStringLiteral("张三"), "01");
        TFrmOperGl w;
        auto *opers = child<QTreeWidget>(&w, "lvOperList");

        // the administrator is neither edited nor deleted
        opers->setCurrentItem(opers->topLevelItem(0));
        click(&w, "btnEdit");
        click(&w, "btnDelete");
        QCOMPARE(s.takeTexts(), QStringList({QStringLiteral("此用户为系统专用用户，不能被编辑！"),
                                             QStringLiteral("此用户为系统专用用户，不能被删除！")}));

        // double click edits
        opers->setCurrentItem(opers->topLevelItem(1));
        // The operator editor opens for 007 with the code locked and tinted and the role
        // preselected. Only the first tab of pcLimit is visible. Saving a new memo writes it to
        // the table, and the list's column 4 shows it afterwards.
        s.onModal([](QDialog *d) {
            [&] {
                QCOMPARE(d->windowTitle(), QStringLiteral("用户权限"));
                auto *code = child<QLineEdit>(d, "edtCode");
                QVERIFY(!code->isEnabled());
                QVERIFY(code->styleSheet().contains("background"));
                QCOMPARE(code->text(), QString("007"));
                QCOMPARE(child<QComboBox>(d, "cbbPart")->currentText(), QStringLiteral("业务员"));
                auto *tabs = child<QTabWidget>(d, "pcLimit");
                QVERIFY(tabs->isTabVisible(0));
                QVERIFY(!tabs->isTabVisible(1));
                QVERIFY(!tabs->isTabVisible(2));
                QCOMPARE(child<QCheckBox>(d, "CheckBox1")->text(), QStringLiteral("用户禁用"));
            }();
            child<QPlainTextEdit>(d, "Mem1")->setPlainText(QStringLiteral("销售一部"));
            click(d, "btnSave");
            return d->result();
        });
        // The double-click signal is emitted directly; the queued handler runs once the editor
        // goes modal.
        emit opers->itemDoubleClicked(opers->topLevelItem(1), 0);
        QCOMPARE(t.scalar("select F_Mem from OperList where F_Code = '007'").toString(), QStringLiteral("销售一部"));
        QCOMPARE(opers->topLevelItem(1)->text(4), QStringLiteral("销售一部"));

        // delete asks; no keeps the row
        opers->setCurrentItem(opers->topLevelItem(1));
        // Answer 2 declines, so 007 stays. Answer 1 then confirms, and both the table and the list
        // lose the row.
        s.answer(2);
        click(&w, "btnDelete");
        QCOMPARE(s.takeTexts(), QStringList{QStringLiteral("真的要删除当前用户张三吗？")});
        QCOMPARE(t.count("OperList"), 2);
        s.answer(1);
        click(&w, "btnDelete");
        QCOMPARE(s.takeTexts(), QStringList{QStringLiteral("真的要删除当前用户张三吗？")});
        QCOMPARE(t.count("OperList"), 1);
        QCOMPARE(opers->topLevelItemCount(), 1);

        // a role goes with its permissions
        click(&w, "btnPage2");
        auto *parts = child<QTreeWidget>(&w, "lvPartList");
        parts->setCurrentItem(parts->topLevelItem(0));
        s.answer(1);
        // On page 2 the same button deletes the selected role instead of an operator.
        click(&w, "btnDelete");
        QCOMPARE(s.takeTexts(), QStringList{QStringLiteral("真的要删除当前角色业务员吗？")});
        QCOMPARE(t.count("PartList"), 0);
        QCOMPARE(parts->topLevelItemCount(), 0);
        click(&w, "btnEdit"); // nothing selected: nothing happens
    }

    void newOperatorThroughTheEditor()
    {
        TestDb t;
        Script s;
        addRole(t, "01", QStringLiteral("业务员"));
        addRole(t, "02", QStringLiteral("停用角色"), {}, true);
        t.insert("t_employee", {{"F_code", "001"}, {"F_name", QStringLiteral("张三")}});
        TFrmOperGl w;
        // btnNew opens an empty editor with the code editable, offering only enabled role 01 and
        // the one employee name. The first save, with no role chosen, is refused and focus moves
        // to cbbPart. The second, with role and password pw, is saved and clears the fields while
        // the dialog stays open. After exit the list shows two rows with 007 current.
        s.onModal([&s](QDialog *d) {
            auto *part = child<QComboBox>(d, "cbbPart");
            [&] {
                QCOMPARE(part->count(), 1); // disabled roles are not offered
                QCOMPARE(child<QComboBox>(d, "cbbName")->count(), 1);
                QVERIFY(child<QLineEdit>(d, "edtCode")->isEnabled());
            }();
            child<QLineEdit>(d, "edtCode")->setText("007");
            // A name is picked, but the role box is left without a choice.
            child<QComboBox>(d, "cbbName")->setCurrentIndex(0);
            click(d, "btnSave");
            [&] {
                QCOMPARE(s.takeTexts(), QStringList{QStringLiteral("角色不能为空，请选择！")});
                QCOMPARE(QApplication::focusWidget(), part);
            }();
            part->setCurrentIndex(0);
            child<QLineEdit>(d, "edtPassWord")->setText("pw");
            click(d, "btnSave");
            // saved; the fields are empty for the next one
            [&] {
                QVERIFY(s.takeTexts().isEmpty());
                QVERIFY(child<QLineEdit>(d, "edtCode")->text().isEmpty());
                QVERIFY(d->isVisible());
            }();
            click(d, "btnExit");
            return d->result();
        });
        click(&w, "btnNew");
        // The password reads back through GetPass exactly as typed.
        QCOMPARE(GetPass(t.scalar("select F_PassWord from OperList where F_Code = '007'").toString()), QString("pw"));
        auto *opers = child<QTreeWidget>(&w, "lvOperList");
        QCOMPARE(opers->topLevelItemCount(), 2);
        QCOMPARE(opers->currentItem()->text(1), QString("007"));
    }

    void roleEditor()
    {
        TestDb t;
        Script s;
        // Role 01 starts with permissions 201 and 902 and scope flag 0, under which the names box
        // is hidden.
        addRole(t, "01", QStringLiteral("业务员"), {"201", "902"});
        t.insert("t_employee", {{"F_code", "001"}, {"F_name", QStringLiteral("张三")}});
        t.insert("t_employee", {{"F_code", "002"}, {"F_name", QStringLiteral("李四")}});
        // The role editor shows tabs 1 and 2 only, with the code locked. It lists all 56 catalogue
        // entries, each identified by the code in Qt::UserRole, with 201 and 902 ticked. After
        // btnAll and btnNone only 903 is ticked by hand. Flag 2 reveals the names box, whose
        // selector action opens the employee selector.
        s.onModal([&s](QDialog *d) {
            auto *list = child<QListWidget>(d, "clbPartLimit");
            auto *emp = child<QLineEdit>(d, "cbeEmpName");
            [&] {
                QCOMPARE(d->windowTitle(), QStringLiteral("角色权限"));
                QCOMPARE(child<QCheckBox>(d, "CheckBox1")->text(), QStringLiteral("角色禁用"));
                auto *tabs = child<QTabWidget>(d, "pcLimit");
                QVERIFY(!tabs->isTabVisible(0));
                QVERIFY(tabs->isTabVisible(1) && tabs->isTabVisible(2));
                QVERIFY(!child<QLineEdit>(d, "edtPartCode")->isEnabled());
                QCOMPARE(list->count(), 56);
                QStringList ticked;
                for (int i = 0; i < list->count(); ++i)
                    if (list->item(i)->checkState() == Qt::Checked)
                        ticked.append(list->item(i)->data(Qt::UserRole).toString());
                QCOMPARE(ticked, QStringList({"201", "902"}));
                QVERIFY(emp->isHidden());
            }();
            click(d, "btnAll");
            [&] { QCOMPARE(static_cast<QListWidget *>(list)->findItems("*", Qt::MatchWildcard).size(), 56); }();
            click(d, "btnNone");
            for (int i = 0; i < list->count(); ++i)
                if (list->item(i)->data(Qt::UserRole).toString() == "903")
                    list->item(i)->setCheckState(Qt::Checked);
            child<QRadioButton>(d, "rbEmpFlag2")->setChecked(true);
            [&] { QVERIFY(!emp->isHidden()); }();
            // the button of the box opens the selector
            s.onModal([](QDialog *sel) {
                child<QListWidget>(sel, "clbItemList")->item(1)->setCheckState(Qt::Checked);
                click(sel, "btnOk");
                return sel->result();
            });
            child<QAction>(d, "actSelectEmp")->trigger();
            [&] { QCOMPARE(emp->text(), QStringLiteral("'李四'")); }();
            click(d, "btnSave");
            return d->result();
        });
        // EditRole returns the code it was given. The save stored only 903, the quoted name list
        // and flag 2.
        QCOMPARE(EditRole("01", true), QString("01"));
        QCOMPARE(limitsOf(t, "01"), QStringList{"903"});
        QCOMPARE(t.scalar("select F_EmpName from PartList").toString(), QStringLiteral("'李四'"));
        QCOMPARE(t.scalar("select F_EmpFlag from PartList").toInt(), 2);

        // a role that went away meanwhile
        QCOMPARE(EditRole("77", true), QString("77"));
        // Code 77 does not exist; the editor does not open and a message asks for a row to be
        // chosen instead.
        QCOMPARE(s.takeTexts(), QStringList{QStringLiteral("请选择要修改的行！")});
    }

    void enterMovesThroughTheEditor()
    {
        TestDb t;
        Script s;
        // Opened directly in operator mode for a new entry, then shown and activated so key clicks
        // reach the focus widget.
        TFrmLimitGl d;
        QVERIFY(d.openOperator({}, false));
        d.show();
        d.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        child<QLineEdit>(&d, "edtCode")->setFocus();
        QStringList path;
        // Each Return moves focus to the next field, from edtCode through cbbName, edtPassWord and
        // cbbPart to Mem1.
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            path.append(QApplication::focusWidget()->objectName());
        }
        QCOMPARE(path, QStringList({"cbbName", "edtPassWord", "cbbPart", "Mem1"}));
        // a memo box keeps Enter for its lines
        QTest::keyClicks(QApplication::focusWidget(), "a");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("Mem1"));
        QCOMPARE(child<QPlainTextEdit>(&d, "Mem1")->toPlainText(), QString("a\n"));

        // The same dialog is reopened in role mode; Return on a radio button also moves focus on.
        QVERIFY(d.openRole({}, false));
        child<QRadioButton>(&d, "rbEmpFlag0")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(QApplication::focusWidget()->objectName() != "rbEmpFlag0");
    }

    // ---------------------------------------------------------------- password

    void changePassword_data() { addBackendRows(); }
    // Each case seeds the stored password and calls Change. The old password must match exactly, a
    // leading space included. The new password and its repeat must match after trimming, and the
    // new password is stored untrimmed. In the fourth case 新 密码 with a trailing space and the
    // repeat with a leading space agree after trimming, and the first form is kept. A refused
    // change leaves the stored value alone.
    void changePassword()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        Script s;
        const QString changed = QStringLiteral("更改口令成功！"), oldWrong = QStringLiteral("旧口令输入错误，不能更改！"),
                      newMismatch = QStringLiteral("新口令错误，不能更改！");
        const struct
        {
            const char *stored, *oldPass, *newPass, *repeat;
            Outcome::Status status;
            QString message;
            const char *after;
        } cases[] = {
            {"abc", "abc", "xyz", "xyz", Outcome::Done, changed, "xyz"},
            {" abc", "abc", "xyz", "xyz", Outcome::Invalid, oldWrong, " abc"}, // the old password is not trimmed
            {" abc", " abc", "xyz", "xyz", Outcome::Done, changed, "xyz"},
            {"", "", "新 密码 ", " 新 密码", Outcome::Done, changed, "新 密码 "}, // compared trimmed, stored as typed
            {"abc", "abc", "x", "y", Outcome::Invalid, newMismatch, "abc"},
            {"a'b", "a'b", "c\"d'", "c\"d'", Outcome::Done, changed, "c\"d'"},
        };
        // The empty role code is irrelevant here; only the password column is used.
        addOperator(t, "007", QStringLiteral("张三"), "");
        for (const auto &c : cases) {
            // Reset before every case, so each starts from its own stored value, not the previous
            // case's result.
            QVERIFY(t.exec("update OperList set F_PassWord = :p where F_Code = '007'",
                           {{"p", SavePass(QString::fromUtf8(c.stored))}}));
            const Outcome r = PasswordChange::Change("007", QString::fromUtf8(c.oldPass), QString::fromUtf8(c.newPass),
                                                     QString::fromUtf8(c.repeat));
            QCOMPARE(r.status, c.status);
            QCOMPARE(r.message, c.message);
            QCOMPARE(GetPass(t.scalar("select F_PassWord from OperList where F_Code = '007'").toString()),
                     QString::fromUtf8(c.after));
        }
        // An unknown operator code gives NoChange, not Invalid.
        QCOMPARE(PasswordChange::Change("nobody", "", "", "").status, Outcome::NoChange);
    }

    void changePasswordWindow()
    {
        TestDb t;
        Script s;
        // 007 is logged in below with stored password old.
        addOperator(t, "007", QStringLiteral("张三"), "", false, "old");
        loginAs("007", QStringLiteral("张三"));
        TfrmModPass w;
        QCOMPARE(w.windowTitle(), QStringLiteral("更改密码"));
        QCOMPARE(child<QLabel>(&w, "lblOper")->text(), QStringLiteral("当前操作员：张三"));
        QCOMPARE(child<QPushButton>(&w, "btnOk")->text(), QStringLiteral("确定(&O)"));
        QCOMPARE(child<QPushButton>(&w, "btnCancel")->text(), QStringLiteral("取消(&C)"));
        for (const char *n : {"edtOldPass", "edtNewPass", "edtAdjustPass"})
            QCOMPARE(child<QLineEdit>(&w, n)->echoMode(), QLineEdit::Password);
        w.show();
        child<QLineEdit>(&w, "edtOldPass")->setText("old");
        child<QLineEdit>(&w, "edtNewPass")->setText("a");
        child<QLineEdit>(&w, "edtAdjustPass")->setText("b");
        // Mismatched new passwords: one message of kind 0, the new-password box is emptied and the
        // window closes.
        click(&w, "btnOk");
        const auto m = s.takeMessages();
        QCOMPARE(m.size(), 1);
        QCOMPARE(m.first().text, QStringLiteral("新口令错误，不能更改！"));
        QCOMPARE(m.first().kind, 0);
        QVERIFY(child<QLineEdit>(&w, "edtNewPass")->text().isEmpty());
        QVERIFY(!w.isVisible()); // closed whatever the outcome

        // Each attempt uses a new window because the previous one closed. A wrong old password is
        // reported with kind 2.
        TfrmModPass w2;
        w2.show();
        child<QLineEdit>(&w2, "edtOldPass")->setText("wrong");
        click(&w2, "btnOk");
        const auto m2 = s.takeMessages();
        QCOMPARE(m2.first().text, QStringLiteral("旧口令输入错误，不能更改！"));
        QCOMPARE(m2.first().kind, 2);
        QVERIFY(!w2.isVisible());

        // Matching new passwords replace the stored one with new.
        TfrmModPass w3;
        w3.show();
        child<QLineEdit>(&w3, "edtOldPass")->setText("old");
        child<QLineEdit>(&w3, "edtNewPass")->setText("new");
        child<QLineEdit>(&w3, "edtAdjustPass")->setText("new");
        click(&w3, "btnOk");
        QCOMPARE(s.takeTexts(), QStringList{QStringLiteral("更改口令成功！")});
        QCOMPARE(GetPass(t.scalar("select F_PassWord from OperList where F_Code = '007'").toString()), QString("new"));
    }
};

QTEST_MAIN(TestOperAdmin)
#include "tst_operadmin.moc"
