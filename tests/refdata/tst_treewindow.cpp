/*
 * Exercises the category tree window and its helper functions against a fresh test database in
 * each test. The tests cover loading the tree from t_treecode, adding, renaming and deleting
 * nodes, refusing bad captions and full levels, and picking a path in the picking form. A Script
 * answers the modal dialogs and message boxes with handlers and answers queued before each action,
 * and records what was shown for takeMessages, takeTexts and dialogsShown. Nodes are located by
 * the code stored under TreeRole::Code and checked through TreeNodeOf and TreePathOf. Stored paths
 * are captions joined by backslashes behind a double-backslash prefix, as P builds them.
 */
#include "app/TdmData.h"
#include "platform/Messages.h"
#include "refdata/TFrmTreeCodeMan.h"
#include "refdata/TreeServices.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace TestSupport;

namespace {
// Builds a stored path. For example, {"制造业", "机械设备"} gives \\制造业\机械设备, and an empty list gives
// only the two backslashes, which loadsTheTree checks as the root's path.
QString P(const QStringList &captions) { return QStringLiteral("\\\\") + captions.join(QLatin1Char('\\')); }

QTreeWidgetItem *itemOf(QTreeWidget *tree, const QString &code)
{
    // Searches depth-first in pre-order and returns the first item whose TreeRole::Code matches,
    // or null. The lambda is held in a std::function so that it can call itself.
    std::function<QTreeWidgetItem *(QTreeWidgetItem *)> find = [&](QTreeWidgetItem *i) -> QTreeWidgetItem * {
        if (i->data(0, TreeRole::Code).toString() == code)
            return i;
        for (int k = 0; k < i->childCount(); ++k)
            if (QTreeWidgetItem *hit = find(i->child(k)))
                return hit;
        return nullptr;
    };
    // Only the first top-level item is searched, since the window keeps a single root; an empty
    // tree yields null instead of dereferencing a missing item.
    return tree->topLevelItem(0) ? find(tree->topLevelItem(0)) : nullptr;
}

void select(TFrmTreeCodeMan &w, const QString &code)
{
    QTreeWidgetItem *item = itemOf(w.tvTree(), code);
    // On failure, QVERIFY2 returns from this helper only, with the code in the message, and the
    // test is marked failed.
    QVERIFY2(item, qPrintable(code));
    // The window's commands act on the current item, as the dialog titles in
    // addsSiblingsAndChildren show; setting it here is what the following click works on.
    w.tvTree()->setCurrentItem(item);
}

QPair<int, int> images(QTreeWidgetItem *item)
{
    // The first value is the Image role and the second is the SelectedImage role, matching the
    // table in loadsTheTree's comment.
    return {item->data(0, TreeRole::Image).toInt(), item->data(0, TreeRole::SelectedImage).toInt()};
}

// The operator types a caption into the caption box and presses 确定.
void answerCaption(Script &s, const QString &caption, QString *title = nullptr, QString *prefilled = nullptr)
{
    // The pointers are captured by value and filled only when given. Title and prefilled text are
    // read before the box is cleared, so a rename can check the old name offered. The dialog's own
    // result is returned to the Script.
    s.onModal([=](QDialog *d) {
        if (title)
            *title = d->windowTitle();
        auto *edit = child<QLineEdit>(d, "edtCurValue");
        if (prefilled)
            *prefilled = edit->text();
        // Clearing first makes the typed caption replace, not extend, a prefilled name.
        edit->clear();
        typeText(edit, caption);
        click(d, "btnOk");
        return d->result();
    });
}

QString hangyeOf(TestDb &t, const QString &customer)
{
    // Reads a customer's stored industry path, so that renames can be seen rewriting it and
    // deletes leaving it alone.
    return t.scalar("select F_hangye from t_client where F_name = :n", {{"n", customer}}).toString();
}

bool activate(QWidget *w)
{
    // The window must be shown and active before keyboard shortcuts such as Ctrl+S and Delete
    // reach it. The function returns false if activation does not happen within the wait.
    w->show();
    QApplication::setActiveWindow(w);
    return QTest::qWaitForWindowActive(w);
}
} // namespace

class TestTreeWindow : public QObject
{
    Q_OBJECT

private slots:
    void loadsTheTree()
    {
        TestDb t;
        Script s;
        // With argument 1 the window opens for managing: Panel4 stays hidden, and the pop-up menu
        // repeats the four command buttons in the same order.
        TFrmTreeCodeMan w(1);
        QCOMPARE(w.windowTitle(), QStringLiteral("客户行业类别资料"));
        QVERIFY(child<QWidget>(&w, "Panel4")->isHidden());
        QCOMPARE(child<QPushButton>(&w, "btnAdd")->text(), QStringLiteral("添加同类(&A)"));
        QCOMPARE(child<QPushButton>(&w, "btnAddChild")->text(), QStringLiteral("添加子类(&C)"));
        QCOMPARE(child<QPushButton>(&w, "btnDelete")->text(), QStringLiteral("删除(包含子类)"));
        QCOMPARE(child<QPushButton>(&w, "Button1")->text(), QStringLiteral("修    改(&E)"));
        QCOMPARE(
            child<QLabel>(&w, "Label1")->text(),
            QStringLiteral("    增加节点，需先在左边框里选中节点（选中的节点显示为蓝色），然后才能选择增加同级节点或子节点"));
        QStringList menu;
        for (QAction *a : child<QMenu>(&w, "PopupMenu1")->actions())
            menu << a->text();
        QCOMPARE(menu, (QStringList{"添加同类(&A)", "添加子类(&C)", "删除(包含子类)", "修    改(&E)"}));

        QTreeWidget *tree = w.tvTree();
        QCOMPARE(tree->topLevelItemCount(), 1);
        QTreeWidgetItem *root = tree->topLevelItem(0);
        QCOMPARE(root->text(0), QStringLiteral("客户行业类别"));
        const TreeNode r = TreeNodeOf(root);
        // The root carries code 000, the bare double-backslash path and code length 0. It starts
        // expanded and current, so a command works even before anything is clicked.
        QCOMPARE(r.code, QString("000"));
        QCOMPARE(r.path, QString("\\\\"));
        QCOMPARE(r.codeLength, 0);
        QVERIFY(root->isExpanded());
        QCOMPARE(tree->currentItem(), root);
        // Ten top-level categories come from the seeded table, and the first one, 001, is loaded
        // expanded with its four children.
        QCOMPARE(root->childCount(), 10);
        QTreeWidgetItem *n001 = itemOf(tree, "001");
        QCOMPARE(n001->childCount(), 4);
        QVERIFY(n001->isExpanded());
        const TreeNode n = TreeNodeOf(itemOf(tree, "001002"));
        // Codes grow by three digits per level: 001002 has length 6, hangs under 001, and its path
        // lists both captions.
        QCOMPARE(n.codeLength, 6);
        QCOMPARE(n.name, QStringLiteral("机械设备"));
        QCOMPARE(n.path, P({"制造业", "机械设备"}));
        QCOMPARE(itemOf(tree, "001002")->parent(), n001);

        // images: root 0/0, top level with children 1/1, without 2/3, deeper 2/3
        QCOMPARE(images(root), qMakePair(0, 0));
        QCOMPARE(images(n001), qMakePair(1, 1));
        QCOMPARE(images(itemOf(tree, "005")), qMakePair(2, 3));
        QCOMPARE(images(itemOf(tree, "001002")), qMakePair(2, 3));
        QVERIFY(!root->icon(0).isNull());

        // With 1, TreePathOf gives the node's full path. With 2, it gives the path of the level
        // above, so 001002 yields only the path of 001.
        QCOMPARE(TreePathOf(itemOf(tree, "001002"), 1), P({"制造业", "机械设备"}));
        QCOMPARE(TreePathOf(itemOf(tree, "001002"), 2), P({"制造业"}));
        QCOMPARE(TreePathOf(n001, 1), P({"制造业"}));
    }

    void entryShowsTheManagementWindow()
    {
        TestDb t;
        Script s;
        bool panelHidden = false;
        // The handler records whether Panel4 is hidden and then leaves with Escape. dialogsShown
        // proves that ShowTreeCodeManager opened the window modally.
        s.onModal([&](QDialog *d) -> int {
            panelHidden = child<QWidget>(d, "Panel4")->isHidden();
            QTest::keyClick(d, Qt::Key_Escape);
            return d->result();
        });
        ShowTreeCodeManager(nullptr);
        QCOMPARE(s.dialogsShown(), QStringList{"TFrmTreeCodeMan"});
        QVERIFY(panelHidden);
    }

    void loadsForTheMainWindowAndReportsAFailedRead()
    {
        TestDb t;
        Script s;
        QTreeWidget tree;
        // A row with another F_flag shows that LoadCodeTree filters by its flag argument:
        // hangyetype still yields ten children, and "other" yields only the inserted row.
        t.insert("t_treecode", {{"F_code", "001"}, {"F_name", "x"}, {"F_likecode", P({"x"})}, {"F_flag", "other"}});
        QVERIFY(LoadCodeTree(&tree, "行业类别", "hangyetype"));
        QCOMPARE(tree.topLevelItem(0)->text(0), QStringLiteral("行业类别"));
        QCOMPARE(tree.topLevelItem(0)->childCount(), 10);
        QVERIFY(LoadCodeTree(&tree, "其他", "other"));
        QCOMPARE(tree.topLevelItem(0)->childCount(), 1);
        // Dropping the table makes the next read fail. The tree is still cleared to a bare root
        // captioned from the first argument, and exactly one message is recorded.
        QVERIFY(t.exec("drop table t_treecode"));
        QVERIFY(!reportOutcome(LoadCodeTree(&tree, "行业类别", "hangyetype")));
        QCOMPARE(tree.topLevelItemCount(), 1);
        QCOMPARE(tree.topLevelItem(0)->childCount(), 0);
        const auto m = s.takeMessages();
        QCOMPARE(m.size(), 1);
        QCOMPARE(m[0].text, QStringLiteral("打开操作失败，请检查数据连接... "));
        QCOMPARE(m[0].kind, 3);
    }

    void addsSiblingsAndChildren()
    {
        TestDb t;
        Script s;
        TFrmTreeCodeMan w(1);
        QTreeWidget *tree = w.tvTree();
        QString title;

        // 001 has children 001001 to 001004, so a sibling of 001001 takes the next code, 001005.
        // The new row stores its path in F_likecode, and the selection stays on 001001.
        select(w, "001001");
        answerCaption(s, "光电", &title);
        click(&w, "btnAdd");
        QCOMPARE(title, QStringLiteral("添加 001001 电子设备 同类"));
        QTreeWidgetItem *n001 = itemOf(tree, "001");
        QCOMPARE(n001->childCount(), 5);
        TreeNode added = TreeNodeOf(n001->child(4));
        QCOMPARE(added.code, QString("001005"));
        QCOMPARE(added.path, P({"制造业", "光电"}));
        QCOMPARE(t.count("t_treecode", "F_code = '001005' and F_likecode = :p", {{"p", P({"制造业", "光电"})}}), 1);
        QCOMPARE(tree->currentItem(), itemOf(tree, "001001"));

        // the first child of a leaf turns it into a node with children
        select(w, "005");
        answerCaption(s, "银行", &title);
        // A child of 005 gets code 005001 and changes 005's images from the leaf pair 2/3 to 1/1.
        click(&w, "btnAddChild");
        QCOMPARE(title, QStringLiteral("添加 005 金融保险 子类"));
        QTreeWidgetItem *n005 = itemOf(tree, "005");
        QCOMPARE(n005->childCount(), 1);
        QCOMPARE(TreeNodeOf(n005->child(0)).path, P({"金融保险", "银行"}));
        QCOMPARE(TreeNodeOf(n005->child(0)).code, QString("005001"));
        QCOMPARE(images(n005), qMakePair(1, 1));
        QCOMPARE(images(n005->child(0)), qMakePair(2, 3));

        // a third level, added from the pop-up menu
        select(w, "005001");
        answerCaption(s, "国有银行");
        // Action N2 in the pop-up menu adds a child, so 005001 gains 005001001 with a
        // three-caption path.
        child<QAction>(&w, "N2")->trigger();
        QCOMPARE(TreeNodeOf(itemOf(tree, "005001001")).path, P({"金融保险", "银行", "国有银行"}));

        // under the root
        select(w, "000");
        answerCaption(s, "新行业", &title);
        // Under the root, the code after the ten existing top-level codes is 011, and the new
        // top-level leaf shows the 2/3 images.
        click(&w, "btnAddChild");
        QCOMPARE(title, QStringLiteral("添加 000 客户行业类别 子类"));
        QCOMPARE(TreeNodeOf(itemOf(tree, "011")).path, P({"新行业"}));
        QCOMPARE(images(itemOf(tree, "011")), qMakePair(2, 3));

        // no sibling for the root
        click(&w, "btnAdd");
        const auto m = s.takeMessages();
        QCOMPARE(m.size(), 1);
        QCOMPARE(m[0].text, QStringLiteral("不能增加根节点的同类节点，该节点只能增加子节点！"));
        QCOMPARE(m[0].kind, 0);
        // The seeded table holds 23 rows; the four added rows are 001005, 005001, 005001001 and
        // 011.
        QCOMPARE(t.count("t_treecode"), 23 + 4);
    }

    void captionBoxRefusesBadCaptions()
    {
        TestDb t;
        Script s;
        TFrmTreeCodeMan w(1);
        select(w, "001");
        QStringList seen;
        int maxLength = 0;
        // Both bad captions are tried in one box. After each OK the box stays visible, so its text
        // is recorded, and Cancel ends the command.
        s.onModal([&](QDialog *d) -> int {
            auto *edit = child<QLineEdit>(d, "edtCurValue");
            maxLength = edit->maxLength();
            for (const QString bad : {"电子\\芯片", "机械设备"}) {
                edit->clear();
                typeText(edit, bad);
                click(d, "btnOk");
                if (d->isVisible())
                    seen << edit->text();
            }
            click(d, "btnCancel");
            return d->result();
        });
        click(&w, "btnAddChild");
        // The caption box limits input to 100 characters. A backslash is refused because it
        // separates levels, and an existing sibling name under 001 is refused as a duplicate.
        QCOMPARE(maxLength, 100);
        QCOMPARE(seen, (QStringList{"电子\\芯片", "机械设备"}));
        QCOMPARE(s.takeTexts(), (QStringList{QStringLiteral("类别名称不能包含反斜杠“\\”，它用来分隔类别的各级名称！"),
                                             QStringLiteral("同一类别下已有名为“机械设备”的类别，请换一个名称！")}));
        // a blank answer ends the command
        answerCaption(s, "   ");
        click(&w, "btnAddChild");
        // Neither the cancelled box nor the blank answer writes a row or adds a child.
        QCOMPARE(t.count("t_treecode"), 23);
        QCOMPARE(itemOf(w.tvTree(), "001")->childCount(), 4);
    }

    void renameMovesCustomersOnceConfirmed()
    {
        TestDb t;
        Script s;
        // Three customers (a, b, c) sit in the 制造业 subtree and one (d) outside it, so a rename of
        // 001 must touch exactly three rows.
        t.insert("t_client", {{"F_name", "a"}, {"F_hangye", P({"制造业"})}});
        t.insert("t_client", {{"F_name", "b"}, {"F_hangye", P({"制造业", "机械设备"})}});
        t.insert("t_client", {{"F_name", "c"}, {"F_hangye", P({"制造业", "机械设备"})}});
        t.insert("t_client", {{"F_name", "d"}, {"F_hangye", P({"信息技术"})}});
        TFrmTreeCodeMan w(1);
        QTreeWidget *tree = w.tvTree();
        // The window is activated here because the Ctrl+S step below needs keyboard focus in it.
        QVERIFY(activate(&w));

        // the root is not renamed
        select(w, "000");
        // With the root current, Button1 opens no caption box and records no message; the
        // takeMessages below holds only the rename question.
        click(&w, "Button1");

        select(w, "001");
        QString title, prefilled;
        answerCaption(s, "工业", &title, &prefilled);
        // Answer 2 declines the customer question, so the table, customer a and the tree all keep
        // 制造业 even though a new caption was typed.
        s.answer(2);
        click(&w, "Button1");
        QCOMPARE(title, QStringLiteral("修改类别 001 制造业 子类"));
        QCOMPARE(prefilled, QStringLiteral("制造业"));
        const auto m = s.takeMessages();
        QCOMPARE(m.size(), 1);
        QCOMPARE(m[0].kind, 1);
        // The question counts customers whose path is the node's or below it: a, b and c give 3.
        QVERIFY(m[0].text.contains("3 个客户"));
        QCOMPARE(t.scalar("select F_name from t_treecode where F_code = '001'").toString(), QStringLiteral("制造业"));
        QCOMPARE(hangyeOf(t, "a"), P({"制造业"}));
        QCOMPARE(itemOf(tree, "001")->text(0), QStringLiteral("制造业"));

        // Ctrl+S renames too
        QVERIFY(activate(&w));
        answerCaption(s, "工业");
        // Answer 1 confirms, and the rename rewrites the node's caption, the tree paths and
        // F_likecode of its descendants, and the path prefix of each affected customer, while d is
        // untouched.
        s.answer(1);
        QTest::keyClick(tree, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(s.takeTexts().value(0).contains("3 个客户"));
        QCOMPARE(itemOf(tree, "001")->text(0), QStringLiteral("工业"));
        QCOMPARE(TreeNodeOf(itemOf(tree, "001")).path, P({"工业"}));
        QCOMPARE(TreeNodeOf(itemOf(tree, "001002")).path, P({"工业", "机械设备"}));
        QCOMPARE(t.scalar("select F_likecode from t_treecode where F_code = '001002'").toString(), P({"工业", "机械设备"}));
        QCOMPARE(hangyeOf(t, "a"), P({"工业"}));
        QCOMPARE(hangyeOf(t, "b"), P({"工业", "机械设备"}));
        QCOMPARE(hangyeOf(t, "d"), P({"信息技术"}));
        // the picker's path follows
        QCOMPARE(TreePathOf(itemOf(tree, "001002"), 1), P({"工业", "机械设备"}));

        // a node without customers is renamed without a question; letter case counts
        select(w, "001002");
        answerCaption(s, "机械设备ABC");
        s.answer(1);
        click(&w, "Button1");
        // Renaming 001002 asks about b and c. A change of letter case only is still treated as a
        // rename, so the tree and b's stored path take the lower case.
        QVERIFY(s.takeTexts().value(0).contains("2 个客户"));
        answerCaption(s, "机械设备abc");
        s.answer(1);
        click(&w, "Button1");
        s.takeTexts();
        QCOMPARE(itemOf(tree, "001002")->text(0), QStringLiteral("机械设备abc"));
        QCOMPARE(hangyeOf(t, "b"), P({"工业", "机械设备abc"}));
        // 006 has no customers, so no answer is queued and the rename completes without a
        // question.
        select(w, "006");
        answerCaption(s, "教育");
        click(&w, "Button1");
        QCOMPARE(itemOf(tree, "006")->text(0), QStringLiteral("教育"));
    }

    void deleteAsksAndKeepsCustomers()
    {
        TestDb t;
        Script s;
        // Customer a points at 001001; deleting that node must leave a's path as it was.
        t.insert("t_client", {{"F_name", "a"}, {"F_hangye", P({"制造业", "电子设备"})}});
        TFrmTreeCodeMan w(1);
        QTreeWidget *tree = w.tvTree();
        QVERIFY(activate(&w));

        select(w, "001001");
        // Answer 2 declines. The question names code and caption and counts one customer, and the
        // node survives.
        s.answer(2);
        click(&w, "btnDelete");
        QCOMPARE(s.takeTexts(),
                 QStringList{QStringLiteral("真的要删除当前节点 “001001电子设备” 吗？\n"
                                            "有 1 个客户的行业类别属于此类别或其子类别，删除后这些客户仍保留原来的行业类别。")});
        QVERIFY(itemOf(tree, "001001"));

        // the Delete key
        s.answer(1);
        // The Delete key runs the same command; answer 1 removes the tree item and the row. The
        // one recorded message is the question itself.
        QTest::keyClick(tree, Qt::Key_Delete);
        QCOMPARE(s.takeMessages().size(), 1);
        QVERIFY(!itemOf(tree, "001001"));
        QCOMPARE(t.count("t_treecode", "F_code = '001001'"), 0);
        QCOMPARE(hangyeOf(t, "a"), P({"制造业", "电子设备"}));

        select(w, "002");
        s.answer(1);
        // A node with children gets a different question, and a single 是 removes the whole
        // subtree, every row whose code starts with 002.
        click(&w, "btnDelete");
        QCOMPARE(s.takeTexts(), QStringList{QStringLiteral("此节点包含有子节点，真的要删除所有的子节点吗？")});
        QVERIFY(!itemOf(tree, "002"));
        QCOMPARE(t.count("t_treecode", "F_code like '002%'"), 0);

        // a top-level node that loses its last child gets the leaf images
        for (const QString code : {"007001", "007002"}) {
            select(w, code);
            s.answer(1);
            click(&w, "btnDelete");
            s.takeMessages();
        }
        QCOMPARE(images(itemOf(tree, "007")), qMakePair(2, 3));

        select(w, "000");
        // The root is refused with a message and no question, and the tree keeps its single
        // top-level item.
        click(&w, "btnDelete");
        const auto m = s.takeMessages();
        QCOMPARE(m.size(), 1);
        QCOMPARE(m[0].text, QStringLiteral("不能删除根节点！"));
        QCOMPARE(tree->topLevelItemCount(), 1);
        // The count drops by one row for 001001, four rows for the 002 subtree, and two rows for
        // 007001 and 007002.
        QCOMPARE(t.count("t_treecode"), 23 - 1 - 4 - 2);
    }

    void failuresLeaveTheViewAsItWas()
    {
        TestDb t;
        Script s;
        TFrmTreeCodeMan w(1);
        QTreeWidget *tree = w.tvTree();
        // These triggers abort every insert, update and delete on t_treecode, so each write below
        // fails in the database.
        QVERIFY(t.exec("create trigger noins before insert on t_treecode begin select raise(abort, 'boom'); end"));
        QVERIFY(t.exec("create trigger noupd before update on t_treecode begin select raise(abort, 'boom'); end"));
        QVERIFY(t.exec("create trigger nodel before delete on t_treecode begin select raise(abort, 'boom'); end"));

        // No customers exist here, so the rename asks nothing. The messages come in order: the
        // failed add, the failed rename, the delete question answered with 1, and the failed
        // delete.
        select(w, "001");
        answerCaption(s, "新的");
        click(&w, "btnAddChild");
        answerCaption(s, "工业");
        click(&w, "Button1");
        s.answer(1);
        click(&w, "btnDelete");
        const auto m = s.takeMessages();
        QCOMPARE(m.size(), 4);
        QCOMPARE(m[0].text, QStringLiteral("数据连接失败，请与作者联系... "));
        QCOMPARE(m[0].kind, 3);
        QCOMPARE(m[1].text, QStringLiteral("数据连接失败，请与作者联系... "));
        QCOMPARE(m[1].kind, 3);
        QCOMPARE(m[2].kind, int(MessDestructive)); // the delete question
        QCOMPARE(m[3].text, QStringLiteral("操作失败，请检查数据连接... "));
        QCOMPARE(m[3].kind, 3);
        // After the failures, 001 keeps its four children, its caption and its path, and the table
        // still has its 23 rows.
        QCOMPARE(itemOf(tree, "001")->childCount(), 4);
        QCOMPARE(itemOf(tree, "001")->text(0), QStringLiteral("制造业"));
        QCOMPARE(TreeNodeOf(itemOf(tree, "001")).path, P({"制造业"}));
        QCOMPARE(t.count("t_treecode"), 23);
    }

    void fullLevelIsRefusedBeforeAsking()
    {
        TestDb t;
        Script s;
        {
            // 999 children are inserted under 005 in one transaction, filling every code from
            // 005001 to 005999; the test fails if the commit fails.
            Transaction tr(t.db());
            for (int i = 1; i <= 999; ++i) {
                const QString tail = QString::number(i).rightJustified(3, '0');
                t.insert("t_treecode", {{"F_code", "005" + tail},
                                        {"F_name", "n" + tail},
                                        {"F_likecode", P({"金融保险", "n" + tail})},
                                        {"F_flag", "hangyetype"}});
            }
            QVERIFY(tr.commit());
        }
        TFrmTreeCodeMan w(1);
        // A child of the full 005 and a sibling of 005999 are both refused with the same message
        // before any caption box, so dialogsShown stays empty.
        select(w, "005");
        click(&w, "btnAddChild");
        select(w, "005999");
        click(&w, "btnAdd");
        const auto m = s.takeMessages();
        QCOMPARE(m.size(), 2);
        for (const auto &msg : m) {
            QCOMPARE(msg.text, QStringLiteral("该级类别的编号 001～999 已全部用完，不能再增加类别！"));
            QCOMPARE(msg.kind, 2);
        }
        QVERIFY(s.dialogsShown().isEmpty());
        QCOMPARE(itemOf(w.tvTree(), "005")->childCount(), 999);
    }

    void pickerReturnsThePath_data()
    {
        // Each row gives the path passed in, how the picker is closed, and the expected return
        // value.
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("result");
        const QString machine = P({"制造业", "机械设备"});
        QTest::newRow("ok") << machine << "ok" << machine;
        QTest::newRow("double-click") << machine << "dclick" << machine;
        QTest::newRow("enter") << machine << "enter" << machine;
        QTest::newRow("other node") << machine << "other" << P({"信息技术", "软件开发"});
        QTest::newRow("cancel") << machine << "cancel" << machine;
        // A path that matches no node is returned unchanged when the picker is left without
        // choosing.
        QTest::newRow("esc") << "随手写的"
                             << "esc"
                             << "随手写的";
        QTest::newRow("root refused, then cancel") << "随手写的"
                                                   << "root"
                                                   << "随手写的";
    }

    void pickerReturnsThePath()
    {
        QFETCH(QString, current);
        QFETCH(QString, how);
        QFETCH(QString, result);
        TestDb t;
        Script s;
        QString selected;
        bool panel = false;
        // Other dialogs get 0. In picking mode Panel4 is visible, and the current item on entry
        // shows which node the passed path preselected.
        s.onModal([&](QDialog *d) {
            auto *w = qobject_cast<TFrmTreeCodeMan *>(d);
            if (!w)
                return 0;
            panel = child<QWidget>(d, "Panel4")->isVisible();
            QTreeWidget *tree = w->tvTree();
            selected = TreeNodeOf(tree->currentItem()).path;
            if (how == "ok") {
                click(d, "btnOk");
            } else if (how == "dclick") {
                QTreeWidgetItem *item = tree->currentItem();
                // Scrolling first makes the centre of the item's rectangle a point on the item
                // itself, so the double-click lands on it.
                tree->scrollToItem(item);
                const QRect r = tree->visualItemRect(item);
                QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, r.center());
            } else if (how == "enter") {
                tree->setFocus();
                QTest::keyClick(tree, Qt::Key_Return);
            } else if (how == "other") {
                tree->setCurrentItem(itemOf(tree, "002001"));
                click(d, "btnOk");
            } else if (how == "cancel") {
                click(d, "btnCancel");
            } else if (how == "esc") {
                QTest::keyClick(d, Qt::Key_Escape);
            } else if (how == "root") {
                // OK and a double-click on the root are both refused and the picker stays open.
                // Each early return only guards against a wrong close, and Cancel finally leaves.
                tree->setCurrentItem(tree->topLevelItem(0));
                click(d, "btnOk");
                if (!d->isVisible())
                    return d->result();
                emit tree->itemDoubleClicked(tree->topLevelItem(0), 0);
                if (!d->isVisible())
                    return d->result();
                click(d, "btnCancel");
            }
            return d->result();
        });
        // PickTreePath returns the chosen node's path on OK, Return or a double-click, and
        // otherwise returns the passed text.
        QCOMPARE(PickTreePath(nullptr, current), result);
        QVERIFY(panel);
        if (current == P({"制造业", "机械设备"}))
            QCOMPARE(selected, current);
        else
            QCOMPARE(selected, QString("\\\\")); // no node has that path: the root stays current
        if (how == "root") {
            const auto m = s.takeMessages();
            QCOMPARE(m.size(), 2);
            QCOMPARE(m[0].text, QStringLiteral("不能选择根节点！"));
            QCOMPARE(m[0].kind, 0);
        }
    }

    // The value dialog's industry mode with the picker the main window passes.
    void askValuePicksAnIndustry_data()
    {
        // The columns are the box's starting text, the code chosen in the tree, the path the tree
        // should show as current, and the final value.
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("choose"); // code chosen in the tree; empty: 取消
        QTest::addColumn<QString>("preselected");
        QTest::addColumn<QString>("result");
        const QString machine = P({"制造业", "机械设备"});
        QTest::newRow("from the box's category") << machine << "007001" << machine << P({"医疗卫生", "医院"});
        QTest::newRow("empty box") << ""
                                   << "002003"
                                   << "\\\\" << P({"信息技术", "互联网服务"});
        QTest::newRow("picker cancelled") << machine << "" << machine << machine;
        QTest::newRow("typed text kept") << "自己写的"
                                         << ""
                                         << "\\\\"
                                         << "自己写的";
    }

    void askValuePicksAnIndustry()
    {
        QFETCH(QString, start);
        QFETCH(QString, choose);
        QFETCH(QString, preselected);
        QFETCH(QString, result);
        TestDb t;
        Script s;
        QString seenInTree, boxAfterPick;
        bool buttonShown = false;
        // The first handler serves the caption box: sbtype must be visible in industry mode, and
        // clicking it opens the picker, which the second handler answers. The box's text is read
        // after the picker closes.
        s.onModal([&](QDialog *d) -> int {
            buttonShown = child<QWidget>(d, "sbtype")->isVisible();
            click(d, "sbtype"); // opens the picker below
            boxAfterPick = child<QLineEdit>(d, "edtCurValue")->text();
            click(d, "btnOk");
            return d->result();
        });
        s.onModal([&](QDialog *d) -> int {
            auto *w = qobject_cast<TFrmTreeCodeMan *>(d);
            if (!w)
                return 0;
            seenInTree = TreeNodeOf(w->tvTree()->currentItem()).path;
            // An empty code cancels the picker, which leaves the box text unchanged; otherwise the
            // chosen node's path replaces it.
            if (choose.isEmpty()) {
                click(d, "btnCancel");
            } else {
                w->tvTree()->setCurrentItem(itemOf(w->tvTree(), choose));
                click(d, "btnOk");
            }
            return d->result();
        });
        QString value = start;
        // AskValue edits value in place and returns true after OK. The box's starting text decides
        // the preselected node, or the root when it is empty or matches nothing.
        QVERIFY(t.dm()->AskValue(QStringLiteral("行业类型名称"), AskValueMode::Industry, value, IndustryPicker()));
        QVERIFY(buttonShown);
        QCOMPARE(seenInTree, preselected);
        QCOMPARE(boxAfterPick, result);
        QCOMPARE(value, result);
        QCOMPARE(s.dialogsShown(), (QStringList{"DLGenterCaption", "TFrmTreeCodeMan"}));
    }

    // Pictures of the window for a person to look at.
    void screenshots()
    {
        // Screenshots are taken only when screenshotDir is set; otherwise the test is skipped.
        if (screenshotDir().isEmpty())
            QSKIP("screenshots only on request (KELMOR_SCREENSHOTS)");
        TestDb t;
        Script s;
        // Argument 1 gives the managing window and argument 2 the picking window; setCurrentPath
        // preselects the node whose path is given.
        TFrmTreeCodeMan manage(1);
        manage.show();
        select(manage, "001002");
        QTest::qWait(200);
        QVERIFY(screenshot(&manage, "tree-manage"));
        TFrmTreeCodeMan pick(2);
        pick.setCurrentPath(P({"信息技术", "系统集成"}));
        pick.show();
        QTest::qWait(200);
        QVERIFY(screenshot(&pick, "tree-pick"));
        s.onModal([&](QDialog *d) {
            QTest::qWait(100);
            QVERIFY(screenshot(d, "tree-caption"));
            click(d, "btnCancel");
        });
        // Button1Click opens the rename box for the current 001002. The handler captures it and
        // cancels, so nothing is renamed.
        manage.Button1Click();
    }
};

QTEST_MAIN(TestTreeWindow)
#include "tst_treewindow.moc"
