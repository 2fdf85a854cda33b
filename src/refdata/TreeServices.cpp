/*
 * Bridges the stored category tree and Qt tree views. Each QTreeWidgetItem carries a TreeNode's
 * fields in column-0 data roles, which TreeNodeOf and SetTreeNode read and write. LoadCodeTree
 * rebuilds a view from CategoryTree::readAll, hanging each node under the nearest ancestor already
 * placed, and only then assigns icons, because the icon choice depends on child counts. Icons are
 * painted on demand and cached per index. The picker functions run TFrmTreeCodeMan in mode 2
 * modally and hand back its result path.
 */
#include "TreeServices.h"

#include "TFrmTreeCodeMan.h"
#include "app/TDLGenterCaption.h"
#include "app/TdmData.h"
#include "platform/Modal.h"

#include <QHash>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTreeWidget>

// A null item gives a default TreeNode; an item never filled by SetTreeNode gives zero and empty
// strings, since invalid role data converts that way.
TreeNode TreeNodeOf(const QTreeWidgetItem *item)
{
    TreeNode n;
    if (!item)
        return n;
    n.codeLength = item->data(0, TreeRole::CodeLength).toInt();
    n.code = item->data(0, TreeRole::Code).toString();
    n.name = item->data(0, TreeRole::Name).toString();
    n.path = item->data(0, TreeRole::Path).toString();
    return n;
}

// The item must not be null. The name goes both into the visible text and into the Name role;
// TreePathOf reads the visible text, so changing only one of them makes paths and TreeNodeOf
// disagree.
void SetTreeNode(QTreeWidgetItem *item, const TreeNode &node)
{
    item->setText(0, node.name);
    item->setData(0, TreeRole::CodeLength, node.codeLength);
    item->setData(0, TreeRole::Code, node.code);
    item->setData(0, TreeRole::Name, node.name);
    item->setData(0, TreeRole::Path, node.path);
}

// Any top-level item counts as a root; null does not.
bool IsTreeRoot(const QTreeWidgetItem *item) { return item && !item->parent(); }

// ------------------------------------------------------------------ images

namespace {
// Draws a folder inside r: a back panel with a tab, then either a closed front over the lower 60%
// or, when open, a white sheet and a slanted front flap. The pen is one sixteenth of r's width, so
// outlines scale with the icon size.
void drawFolder(QPainter &p, const QRectF &r, const QColor &fill, bool open)
{
    const qreal w = r.width(), h = r.height();
    const QColor edge = fill.darker(160);
    p.setPen(QPen(edge, w / 16.0));
    // back with its tab
    QPainterPath back;
    back.moveTo(r.left(), r.top() + h * 0.2);
    back.lineTo(r.left() + w * 0.38, r.top() + h * 0.2);
    back.lineTo(r.left() + w * 0.46, r.top() + h * 0.3);
    back.lineTo(r.right(), r.top() + h * 0.3);
    back.lineTo(r.right(), r.bottom());
    back.lineTo(r.left(), r.bottom());
    back.closeSubpath();
    p.setBrush(fill.darker(112));
    p.drawPath(back);
    if (open) {
        // a sheet in the folder and the front flap tilted forward
        p.setBrush(Qt::white);
        p.drawRect(QRectF(r.left() + w * 0.16, r.top() + h * 0.36, w * 0.68, h * 0.4));
        QPainterPath front;
        front.moveTo(r.left() + w * 0.14, r.top() + h * 0.5);
        front.lineTo(r.right(), r.top() + h * 0.5);
        front.lineTo(r.right() - w * 0.14, r.bottom());
        front.lineTo(r.left(), r.bottom());
        front.closeSubpath();
        p.setBrush(fill);
        p.drawPath(front);
    } else {
        p.setBrush(fill);
        p.drawRect(QRectF(r.left(), r.top() + h * 0.4, w, h * 0.6));
    }
}

// Every coordinate is a fraction of size, so the 16, 24 and 32 pixel versions look alike; any
// index other than 0, 1 or 2 gets the open folder.
QPixmap drawImage(int index, int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    const QColor yellow(0xF2, 0xC1, 0x4E);
    switch (index) {
    case 0: { // the root: a bound register
        const QRectF book(s * 0.16, s * 0.08, s * 0.68, s * 0.84);
        p.setPen(QPen(QColor(0x1F, 0x3F, 0x7A), s / 16.0));
        p.setBrush(QColor(0x3A, 0x6E, 0xC8));
        p.drawRoundedRect(book, s * 0.06, s * 0.06);
        p.setBrush(QColor(0x1F, 0x3F, 0x7A));
        p.drawRect(QRectF(book.left(), book.top(), s * 0.14, book.height()));
        p.setPen(QPen(Qt::white, s / 14.0));
        // Three white rule lines at 30%, 50% and 70% of the book's height.
        for (int i = 0; i < 3; ++i) {
            const qreal y = book.top() + book.height() * (0.3 + 0.2 * i);
            p.drawLine(QPointF(book.left() + s * 0.24, y), QPointF(book.right() - s * 0.1, y));
        }
        break;
    }
    // The back folder is drawn first so the front one overlaps it.
    case 1: // a category with sub-categories: two folders, one behind the other
        drawFolder(p, QRectF(s * 0.22, s * 0.04, s * 0.74, s * 0.62), yellow.darker(115), false);
        drawFolder(p, QRectF(s * 0.04, s * 0.3, s * 0.74, s * 0.64), yellow, false);
        break;
    case 2: // a category
        drawFolder(p, QRectF(s * 0.06, s * 0.1, s * 0.88, s * 0.8), yellow, false);
        break;
    default: // the selected category: the folder open
        drawFolder(p, QRectF(s * 0.06, s * 0.1, s * 0.88, s * 0.8), yellow.lighter(110), true);
        break;
    }
    return pm;
}
} // namespace

// The index is clamped first, so -1 gives the root image and 7 the open folder. Each icon is built
// once with three sizes and then served from the function-local cache.
QIcon TreeImage(int index)
{
    static QHash<int, QIcon> cache;
    index = qBound(0, index, 3);
    auto it = cache.find(index);
    if (it == cache.end()) {
        QIcon icon;
        for (int size : {16, 24, 32})
            icon.addPixmap(drawImage(index, size));
        it = cache.insert(index, icon);
    }
    return it.value();
}

// The two indexes are stored in the Image roles and merged into one icon whose Selected mode holds
// the selected image, so the view swaps the picture on selection by itself. Because the choice
// depends on childCount, the icon only reflects the current children after this runs again.
void ApplyTreeImages(QTreeWidgetItem *item)
{
    if (!item)
        return;
    int image = 2, selected = 3;
    if (IsTreeRoot(item)) {
        image = selected = 0;
    } else if (IsTreeRoot(item->parent()) && item->childCount() > 0) {
        image = selected = 1;
    }
    item->setData(0, TreeRole::Image, image);
    item->setData(0, TreeRole::SelectedImage, selected);
    QIcon icon;
    const QIcon normal = TreeImage(image), sel = TreeImage(selected);
    for (int size : {16, 24, 32}) {
        icon.addPixmap(normal.pixmap(size), QIcon::Normal);
        icon.addPixmap(sel.pixmap(size), QIcon::Selected);
    }
    item->setIcon(0, icon);
}

// ------------------------------------------------------------------ services

Outcome LoadCodeTree(QTreeWidget *tree, const QString &rootCaption, const QString &treeName)
{
    // A null view is treated as nothing to do and reported as success.
    if (!tree)
        return Outcome::done();
    tree->clear();
    auto *root = new QTreeWidgetItem(tree);
    SetTreeNode(root, {0, CategoryTree::rootCode(), rootCaption, CategoryTree::rootPath()});
    tree->setCurrentItem(root);

    QVector<TreeNode> nodes;
    QString error;
    Outcome outcome;
    // A failed read is logged and returned in the outcome; whatever nodes came back are still
    // placed below the root.
    if (!CategoryTree(treeName).readAll(&nodes, &error)) {
        qWarning("LoadCodeTree failed: %s", qPrintable(error));
        outcome = Outcome::failed(Msg::OpenFailed(), error);
    }
    QHash<QString, QTreeWidgetItem *> byCode;
    QList<QTreeWidgetItem *> topLevel;
    for (const TreeNode &n : std::as_const(nodes)) {
        // the parent is the node whose code is this one's without its last
        // segment; the code order puts it first
        QTreeWidgetItem *parent = root;
        // With a segment length of 3, code 001002003 with codeLength 9 first looks for 001002,
        // then for 001, then falls back to the root. A node whose direct parent is missing is
        // therefore attached to the nearest ancestor present instead of being dropped.
        QString pc = n.code.left(n.codeLength - CategoryTree::kSegment);
        while (!pc.isEmpty()) {
            if (QTreeWidgetItem *p = byCode.value(pc)) {
                parent = p;
                break;
            }
            pc.chop(CategoryTree::kSegment);
        }
        auto *item = new QTreeWidgetItem(parent);
        SetTreeNode(item, n);
        // With duplicate codes the later item replaces the earlier one in the map, so later
        // descendants attach to it.
        byCode.insert(n.code, item);
        if (parent == root)
            topLevel.append(item);
    }
    // Runs only after every node is placed, because ApplyTreeImages looks at child counts.
    std::function<void(QTreeWidgetItem *)> images = [&](QTreeWidgetItem *item) {
        ApplyTreeImages(item);
        for (int i = 0; i < item->childCount(); ++i)
            images(item->child(i));
    };
    images(root);
    // Only the top level is expanded; deeper levels stay collapsed.
    for (QTreeWidgetItem *item : std::as_const(topLevel))
        item->setExpanded(true);
    tree->setCurrentItem(root);
    return outcome;
}

// Mode 1 starts from the item itself, any other mode from its parent; a null start or a root gives
// the root path. Captions are prepended while walking up and the walk stops below the root, so the
// root's caption never appears. For node B under top-level A in mode 1 the loop builds \A\B, and
// normalizePath receives it with one more leading backslash.
QString TreePathOf(const QTreeWidgetItem *item, int mode)
{
    const QTreeWidgetItem *node = mode == 1 ? item : (item ? item->parent() : nullptr);
    if (!node || IsTreeRoot(node))
        return CategoryTree::rootPath();
    QString path = QLatin1Char('\\') + node->text(0);
    while (node->parent() && !IsTreeRoot(node->parent())) {
        node = node->parent();
        path.prepend(QLatin1Char('\\') + node->text(0));
    }
    return CategoryTree::normalizePath(QLatin1Char('\\') + path);
}

// A temporary CategoryTree for the named tree does the work.
QString NextTreeCode(const QString &code, const QString &treeName, int kind, QString *error)
{
    return CategoryTree(treeName).nextCode(code, kind, error);
}

// The window lives on the stack for the modal run; any result but Accepted returns the caller's
// text unchanged.
QString PickTreePath(QWidget *parent, const QString &currentPath)
{
    TFrmTreeCodeMan window(2, parent);
    window.setCurrentPath(currentPath);
    if (execModal(&window) == QDialog::Accepted)
        return window.resultPath();
    return currentPath;
}

// Unlike PickTreePath, cancelling yields an empty string. The start text is read only when the
// parent is a TDLGenterCaption; any other parent starts from an empty path.
TdmData::TreePicker IndustryPicker()
{
    return [](QWidget *parent) {
        QString current;
        if (auto *dialog = qobject_cast<TDLGenterCaption *>(parent))
            current = dialog->edtCurValue->text();
        TFrmTreeCodeMan window(2, parent);
        window.setCurrentPath(current);
        return execModal(&window) == QDialog::Accepted ? window.resultPath() : QString();
    };
}
