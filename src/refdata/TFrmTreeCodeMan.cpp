/*
 * Maintains the customer industry category tree shown in a QTreeWidget and, in mode 2, lets the
 * operator pick one category's stored path. The buttons and the pop-up menu call the same slots.
 * Each change is first checked through CategoryTree (roomFor, checkCaption, planRename,
 * planDelete), then written through it, and only after success are the items on screen patched in
 * place instead of reloading the tree. m_currentPath keeps the path the caller set and m_result
 * the answer: OK stores the selected item's path, while Cancel restores the caller's path.
 */
#include "TFrmTreeCodeMan.h"

#include "TDlgCategoryCaption.h"
#include "TreeServices.h"
#include "app/TdmData.h"
#include "platform/Messages.h"
#include "platform/Modal.h"
#include "platform/Outcome.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Depth-first search of the sub-tree under top for the item carrying the code; the first match in
// pre-order wins, and a null top gives null.
QTreeWidgetItem *findCode(QTreeWidgetItem *top, const QString &code)
{
    if (!top)
        return nullptr;
    if (top->data(0, TreeRole::Code).toString() == code)
        return top;
    for (int i = 0; i < top->childCount(); ++i)
        if (QTreeWidgetItem *hit = findCode(top->child(i), code))
            return hit;
    return nullptr;
}
} // namespace

TFrmTreeCodeMan::TFrmTreeCodeMan(int mode, QWidget *parent) : QDialog(parent), m_mode(mode), m_categories(IndustryTreeName())
{
    setObjectName(QStringLiteral("TFrmTreeCodeMan"));
    setWindowTitle(QStringLiteral("客户行业类别资料"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Mode 2 is taller because only that mode shows the OK/Cancel panel.
    resize(560, mode == 2 ? 500 : 460);

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("tvTree"));
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    // Items are never edited in place; captions change only through the caption dialog, so they
    // pass checkCaption first.
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    m_tree->setIconSize(QSize(16, 16));

    m_hint = new QLabel(
        QStringLiteral("    增加节点，需先在左边框里选中节点（选中的节点显示为蓝色），然后才能选择增加同级节点或子节点"), this);
    m_hint->setObjectName(QStringLiteral("Label1"));
    m_hint->setWordWrap(true);

    auto makeButton = [this](const QString &name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        // Enter in the tree must not run a command
        b->setAutoDefault(false);
        return b;
    };
    m_btnAdd = makeButton(QStringLiteral("btnAdd"), QStringLiteral("添加同类(&A)"));
    m_btnAddChild = makeButton(QStringLiteral("btnAddChild"), QStringLiteral("添加子类(&C)"));
    m_btnDelete = makeButton(QStringLiteral("btnDelete"), QStringLiteral("删除(包含子类)"));
    m_btnEdit = makeButton(QStringLiteral("Button1"), QStringLiteral("修    改(&E)"));
    connect(m_btnAdd, &QPushButton::clicked, this, &TFrmTreeCodeMan::btnAddClick);
    connect(m_btnAddChild, &QPushButton::clicked, this, &TFrmTreeCodeMan::btnAddChildClick);
    connect(m_btnDelete, &QPushButton::clicked, this, &TFrmTreeCodeMan::btnDeleteClick);
    connect(m_btnEdit, &QPushButton::clicked, this, &TFrmTreeCodeMan::Button1Click);

    // The pop-up menu holds the same commands; its actions also carry the keys.
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopupMenu1"));
    auto makeAction = [this](const QString &name, const QString &text, const QKeySequence &key, void (TFrmTreeCodeMan::*slot)()) {
        auto *a = new QAction(text, this);
        a->setObjectName(name);
        if (!key.isEmpty())
            a->setShortcut(key);
        // Every action is also added to the dialog, so Delete and Ctrl+S work without the menu
        // being open.
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, slot);
        m_popup->addAction(a);
        addAction(a);
        return a;
    };
    makeAction(QStringLiteral("N1"), QStringLiteral("添加同类(&A)"), {}, &TFrmTreeCodeMan::btnAddClick);
    makeAction(QStringLiteral("N2"), QStringLiteral("添加子类(&C)"), {}, &TFrmTreeCodeMan::btnAddChildClick);
    makeAction(QStringLiteral("N3"), QStringLiteral("删除(包含子类)"), QKeySequence(Qt::Key_Delete),
               &TFrmTreeCodeMan::btnDeleteClick);
    makeAction(QStringLiteral("N4"), QStringLiteral("修    改(&E)"), QKeySequence(Qt::CTRL | Qt::Key_S),
               &TFrmTreeCodeMan::Button1Click);
    connect(m_tree, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // Right-clicking an item makes it current so the menu acts on it; right-clicking empty
        // space leaves the current item unchanged.
        if (QTreeWidgetItem *item = m_tree->itemAt(pos))
            m_tree->setCurrentItem(item);
        m_popup->popup(m_tree->viewport()->mapToGlobal(pos));
    });

    auto *side = new QVBoxLayout;
    side->addWidget(m_hint);
    side->addSpacing(12);
    side->addWidget(m_btnAdd);
    side->addWidget(m_btnAddChild);
    side->addWidget(m_btnDelete);
    side->addWidget(m_btnEdit);
    side->addStretch(1);
    auto *sidePanel = new QWidget(this);
    sidePanel->setObjectName(QStringLiteral("Panel2"));
    sidePanel->setLayout(side);
    sidePanel->setFixedWidth(170);

    auto *body = new QHBoxLayout;
    body->addWidget(m_tree, 1);
    body->addWidget(sidePanel);

    m_panel4 = new QWidget(this);
    m_panel4->setObjectName(QStringLiteral("Panel4"));
    m_btnOk = new QPushButton(QStringLiteral("确定"), m_panel4);
    m_btnOk->setObjectName(QStringLiteral("btnOk"));
    m_btnCancel = new QPushButton(QStringLiteral("取消"), m_panel4);
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    m_btnCancel->setAutoDefault(false);
    auto *bottom = new QHBoxLayout(m_panel4);
    bottom->setContentsMargins(0, 4, 0, 0);
    bottom->addStretch(1);
    bottom->addWidget(m_btnOk);
    bottom->addWidget(m_btnCancel);
    connect(m_btnOk, &QPushButton::clicked, this, &TFrmTreeCodeMan::btnOkClick);
    connect(m_btnCancel, &QPushButton::clicked, this, &TFrmTreeCodeMan::btnCancelClick);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(m_panel4);

    if (m_mode == 2) {
        // Enter and a double-click choose; Esc (reject) keeps the box's text
        m_btnOk->setDefault(true);
        m_tree->setExpandsOnDoubleClick(false);
        connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
            m_tree->setCurrentItem(item);
            btnOkClick();
        });
    } else {
        // Outside mode 2 there is nothing to choose, so the OK/Cancel panel is hidden.
        m_btnOk->setAutoDefault(false);
        m_panel4->hide();
    }

    // A failed load is reported, but the window is still shown; item 0 is the root.
    reportOutcome(LoadCodeTree(m_tree, QStringLiteral("客户行业类别"), m_categories.treeName()), this);
    if (QTreeWidgetItem *root = m_tree->topLevelItem(0))
        root->setExpanded(true);
}

QTreeWidgetItem *TFrmTreeCodeMan::selectedNode() const
{
    QTreeWidgetItem *item = m_tree->currentItem();
    // With no current item the root is used, so the commands then act on the root.
    return item ? item : m_tree->topLevelItem(0);
}

// Both the remembered path and the answer start as the caller's path; an empty path selects
// nothing.
void TFrmTreeCodeMan::setCurrentPath(const QString &path)
{
    m_currentPath = path;
    m_result = path;
    if (path.isEmpty())
        return;
    QTreeWidgetItem *first = nullptr;
    std::function<void(QTreeWidgetItem *)> visit = [&](QTreeWidgetItem *item) {
        // Paths match without case; every matching item has its ancestors expanded, but only the
        // first match in pre-order is selected.
        if (!IsTreeRoot(item) && item->data(0, TreeRole::Path).toString().compare(path, Qt::CaseInsensitive) == 0) {
            for (QTreeWidgetItem *p = item; p; p = p->parent())
                p->setExpanded(true);
            if (!first)
                first = item;
        }
        for (int i = 0; i < item->childCount(); ++i)
            visit(item->child(i));
    };
    if (QTreeWidgetItem *root = m_tree->topLevelItem(0))
        visit(root);
    if (first)
        m_tree->setCurrentItem(first);
}

void TFrmTreeCodeMan::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Brings the item chosen by setCurrentPath into view once the window appears.
    if (QTreeWidgetItem *item = m_tree->currentItem())
        m_tree->scrollToItem(item);
    m_tree->setFocus();
}

void TFrmTreeCodeMan::btnAddClick() { addNode(false); }
void TFrmTreeCodeMan::btnAddChildClick() { addNode(true); }

void TFrmTreeCodeMan::addNode(bool child)
{
    QTreeWidgetItem *sel = selectedNode();
    if (!sel)
        return;
    const TreeNode node = TreeNodeOf(sel);
    // The root has no parent, so it can only take children.
    if (!child && IsTreeRoot(sel)) {
        ShowMess(QStringLiteral("不能增加根节点的同类节点，该节点只能增加子节点！"), MessInfo);
        return;
    }
    // A full level is refused before the operator types a caption.
    const QString code = IsTreeRoot(sel) ? QString() : node.code;
    if (!reportOutcome(m_categories.roomFor(code, child ? 2 : 1).outcome, this))
        return;
    const QString parentCode = child ? code : code.left(code.size() - CategoryTree::kSegment);
    const QString title = QStringLiteral("添加 ") + node.code + QLatin1Char(' ') + node.name
                          + (child ? QStringLiteral(" 子类") : QStringLiteral(" 同类"));
    // An empty caption means the operator cancelled; each caption typed is checked against its
    // future siblings while the dialog is open.
    const QString caption = TDlgCategoryCaption::ask(
        this, title, QString(), [this, parentCode](const QString &c) { return m_categories.checkCaption(parentCode, c); });
    if (caption.isEmpty())
        return;
    const TreeChange r = child ? m_categories.addChild(code, caption) : m_categories.addSibling(code, caption);
    if (!reportOutcome(r.outcome, this))
        return;
    // The new item is built from the stored node returned by the add, so it carries the code and
    // path that were written; the parent's images are redone because it may have just gained its
    // first child.
    QTreeWidgetItem *parent = child ? sel : sel->parent();
    auto *item = new QTreeWidgetItem(parent);
    SetTreeNode(item, r.node);
    ApplyTreeImages(item);
    ApplyTreeImages(parent);
    parent->setExpanded(true);
    m_tree->scrollToItem(item);
}

void TFrmTreeCodeMan::Button1Click()
{
    QTreeWidgetItem *sel = selectedNode();
    if (!sel || IsTreeRoot(sel))
        return;
    const TreeNode node = TreeNodeOf(sel);
    // The parent is found by dropping the last three-digit segment: "001002" gives "001".
    const QString parentCode = node.code.left(node.code.size() - CategoryTree::kSegment);
    const QString title = QStringLiteral("修改类别 ") + node.code + QLatin1Char(' ') + node.name + QStringLiteral(" 子类");
    // Passing the node's own code lets its current caption pass the duplicate check.
    const QString caption = TDlgCategoryCaption::ask(this, title, node.name, [this, parentCode, node](const QString &c) {
        return m_categories.checkCaption(parentCode, c, node.code);
    });
    if (caption.isEmpty())
        return;
    const CategoryTree::RenamePlan plan = m_categories.planRename(node.code, caption);
    // A rename that would change nothing returns silently; otherwise a refused check or a declined
    // confirmation stops before anything is written.
    if (plan.check.status == Outcome::NoChange || !reportOutcome(plan.check, this) || !reportOutcome(plan.confirmation, this))
        return;
    const TreeChange r = m_categories.rename(node.code, caption);
    if (r.outcome.status == Outcome::NoChange || !reportOutcome(r.outcome, this))
        return;
    // Only items under the renamed one are searched, since only its sub-tree's names and paths can
    // change.
    applyPaths(sel, r.changed);
}

void TFrmTreeCodeMan::applyPaths(QTreeWidgetItem *top, const QVector<TreeNode> &changed)
{
    for (const TreeNode &n : changed)
        if (QTreeWidgetItem *item = findCode(top, n.code)) {
            // Name and path are replaced while the item's other data stays as it was.
            TreeNode shown = TreeNodeOf(item);
            shown.name = n.name;
            shown.path = n.path;
            SetTreeNode(item, shown);
        }
}

void TFrmTreeCodeMan::btnDeleteClick()
{
    QTreeWidgetItem *sel = selectedNode();
    if (!sel)
        return;
    if (IsTreeRoot(sel)) {
        ShowMess(QStringLiteral("不能删除根节点！"), MessInfo);
        return;
    }
    const TreeNode node = TreeNodeOf(sel);
    // Tells the plan whether the item has children in the view.
    const CategoryTree::DeletePlan plan = m_categories.planDelete(node.code, sel->childCount() > 0);
    if (!reportOutcome(plan.check, this) || !reportOutcome(plan.confirmation, this))
        return;
    if (!reportOutcome(m_categories.remove(node.code).outcome, this))
        return;
    // Deleting the item also deletes its child items; the parent then becomes current, and its
    // images are redone because it may have lost its last child.
    QTreeWidgetItem *parent = sel->parent();
    delete sel;
    ApplyTreeImages(parent);
    m_tree->setCurrentItem(parent);
}

void TFrmTreeCodeMan::btnOkClick()
{
    if (m_mode != 2)
        return;
    QTreeWidgetItem *sel = selectedNode();
    if (!sel || IsTreeRoot(sel)) {
        ShowMess(QStringLiteral("不能选择根节点！"), MessInfo);
        return;
    }
    // The chosen value is the stored path, not the caption.
    m_result = sel->data(0, TreeRole::Path).toString();
    accept();
}

void TFrmTreeCodeMan::btnCancelClick()
{
    // Cancel hands back the path the caller set, discarding any selection made in the dialog.
    m_result = m_currentPath;
    reject();
}

void ShowTreeCodeManager(QWidget *parent)
{
    // Mode 1 only manages the tree; no path is chosen.
    TFrmTreeCodeMan window(1, parent);
    execModal(&window);
}
