/*
 * Builds the report designer's helper panels: a tree of data-source fields, report variables and
 * functions, and a modal text editor that inserts their snippets and checks the text. Each leaf
 * stores its snippet under one item role and, under the next, how many characters back from the
 * snippet's end the cursor should land. Drags from the tree carry the snippet under the scene's
 * mime type. The editor reparses on every change, marks the first parse error, and stays open on
 * OK while any error remains.
 */
#include "ReportDesignerParts.h"

#include "ReportDesignerScene.h"
#include "platform/OkCancelButtons.h"
#include "report/ReportExpr.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Rpt::Design {

namespace {
// Item data roles on leaves: the snippet text, and the cursor offset counted back from the
// snippet's end.
constexpr int kSnippetRole = Qt::UserRole;
constexpr int kCursorRole = Qt::UserRole + 1;

// A leaf of the tree; '|' in PATTERN marks where the cursor goes.
QTreeWidgetItem *leaf(QTreeWidgetItem *parent, const QString &label, QString pattern, const QString &tip, bool draggable)
{
    auto *item = new QTreeWidgetItem(parent, {label});
    // Example: "[SUM(|)]" has the bar at 5; removing it leaves "[SUM()]" of size 7, so back = 2
    // and the cursor lands between the parentheses. A pattern without a bar gives back 0, leaving
    // the cursor at the end.
    const int bar = int(pattern.indexOf(QLatin1Char('|')));
    int back = 0;
    if (bar >= 0) {
        pattern.remove(bar, 1);
        back = int(pattern.size()) - bar;
    }
    item->setData(0, kSnippetRole, pattern);
    item->setData(0, kCursorRole, back);
    item->setToolTip(0, tip.isEmpty() ? pattern : tip);
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Function leaves are built non-draggable, so they reach the text through the editor's insert
    // button or item activation.
    if (draggable)
        flags |= Qt::ItemIsDragEnabled;
    item->setFlags(flags);
    return item;
}
} // namespace

FieldTree::FieldTree(const Sources &sources, QWidget *parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("treeFields"));
    setHeaderHidden(true);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setSelectionMode(QAbstractItemView::SingleSelection);

    // Each source becomes a branch whose fields quote the field name, e.g. source Orders, field
    // Total gives [Orders."Total"]. A listed name that find() does not resolve yields an empty
    // branch.
    auto *data = new QTreeWidgetItem(this, {QStringLiteral("数据源")});
    for (const QString &name : sources.names()) {
        auto *ds = new QTreeWidgetItem(data, {name});
        if (const DataSource *src = sources.find(name))
            for (const QString &f : src->fieldNames())
                leaf(ds, f, QStringLiteral("[%1.\"%2\"]").arg(name, f), {}, true);
    }
    auto *vars = new QTreeWidgetItem(this, {QStringLiteral("变量")});
    const struct
    {
        const char *name, *tip;
    } variables[] = {{"Page", "页码"}, {"TotalPages", "总页数"}, {"Line", "数据带中的行号"}, {"Date", "今天的日期"}};
    // Each variable inserts as a bare hole such as "[Page]" with the cursor after it; its tooltip
    // joins that hole and its description.
    for (const auto &v : variables)
        leaf(vars, QString::fromLatin1(v.name), QStringLiteral("[%1]").arg(QLatin1String(v.name)),
             QStringLiteral("[%1]：%2").arg(QLatin1String(v.name), QString::fromUtf8(v.tip)), true);
    auto *funcs = new QTreeWidgetItem(this, {QStringLiteral("函数")});
    const struct
    {
        const char *name, *pattern, *tip;
    } functions[] = {
        {"SUM", "[SUM(|)]", "SUM(表达式[, '数据带名'])：合计"},
        {"COUNT", "[COUNT(|)]", "COUNT([表达式][, '数据带名'])：行数"},
        {"AVG", "[AVG(|)]", "AVG(表达式[, '数据带名'])：平均值"},
        {"MIN", "[MIN(|)]", "MIN(表达式[, '数据带名'])：最小值"},
        {"MAX", "[MAX(|)]", "MAX(表达式[, '数据带名'])：最大值"},
        {"IIF", "[IIF(|, '是', '否')]", "IIF(条件, 成立时的值, 不成立时的值)"},
        {"FORMAT", "[FORMAT(|, 'number:2')]", "FORMAT(值, '格式')：number:2、date:yyyy-MM-dd 等"},
    };
    for (const auto &f : functions)
        leaf(funcs, QString::fromLatin1(f.name), QString::fromUtf8(f.pattern), QString::fromUtf8(f.tip), false);
    expandAll();
}

// A null item gives an empty snippet and a zero offset. Branch items have no snippet data, so they
// also give an empty string.
QString FieldTree::snippet(const QTreeWidgetItem *item) { return item ? item->data(0, kSnippetRole).toString() : QString(); }
int FieldTree::cursorBack(const QTreeWidgetItem *item) { return item ? item->data(0, kCursorRole).toInt() : 0; }

QStringList FieldTree::mimeTypes() const { return {Scene::mimeType()}; }

// Only the first dragged item counts. A branch has an empty snippet, so it returns nullptr and no
// drag starts.
QMimeData *FieldTree::mimeData(const QList<QTreeWidgetItem *> &items) const
{
    const QString text = snippet(items.value(0));
    if (text.isEmpty())
        return nullptr;
    auto *mime = new QMimeData;
    mime->setData(Scene::mimeType(), text.toUtf8());
    mime->setText(text);
    return mime;
}

// Counts the unclosed '[' before POS. A "[[" at depth zero is a literal bracket and is skipped,
// and a ']' at depth zero is ignored. Example: "a [x" at pos 4 gives depth 1, so true; "a [[x"
// gives false.
bool insideHole(const QString &text, int pos)
{
    int depth = 0;
    for (int i = 0; i < pos && i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('[')) {
            if (depth == 0 && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('[')) {
                ++i; // a literal "["
                continue;
            }
            ++depth;
        } else if (text.at(i) == QLatin1Char(']') && depth > 0) {
            --depth;
        }
    }
    return depth > 0;
}

// ------------------------------------------------------------------ editor

TextEditor::TextEditor(const QString &text, const Sources &sources, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ReportTextEditor"));
    setWindowTitle(QStringLiteral("编辑文本"));

    auto *left = new QVBoxLayout;
    m_tree = new FieldTree(sources, this);
    left->addWidget(m_tree, 1);
    auto *insertButton = new QPushButton(QStringLiteral("插入(&I)"), this);
    insertButton->setObjectName(QStringLiteral("btnInsert"));
    left->addWidget(insertButton);

    auto *right = new QVBoxLayout;
    auto *caption = new QLabel(QStringLiteral("文本(&T)，方括号中为表达式："), this);
    right->addWidget(caption);
    m_edit = new QPlainTextEdit(this);
    m_edit->setObjectName(QStringLiteral("edtText"));
    m_edit->setPlainText(text);
    m_edit->setTabChangesFocus(true);
    caption->setBuddy(m_edit);
    right->addWidget(m_edit, 1);
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("lblError"));
    m_error->setWordWrap(true);
    m_error->setStyleSheet(QStringLiteral("color: #b00020;"));
    right->addWidget(m_error);

    auto *columns = new QHBoxLayout;
    columns->addLayout(left, 2);
    columns->addLayout(right, 5);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    const OkCancelButtons buttons = addOkCancelButtons(this, {.okIsDefault = false});
    layout->addLayout(buttons.row);

    // The button and activation (double-click or Enter) both insert the tree's current item; with
    // no current item nothing happens.
    auto insertCurrent = [this] {
        if (const QTreeWidgetItem *item = m_tree->currentItem())
            insert(FieldTree::snippet(item), FieldTree::cursorBack(item));
    };
    connect(insertButton, &QPushButton::clicked, this, insertCurrent);
    connect(m_tree, &QTreeWidget::itemActivated, this, insertCurrent);
    connect(m_edit, &QPlainTextEdit::textChanged, this, [this] { check(false); });
    // Marks any error already present in the given text without moving the cursor.
    check(false);
    m_edit->moveCursor(QTextCursor::End);
    m_edit->setFocus();
    resize(760, 440);
}

QString TextEditor::text() const { return m_edit->toPlainText(); }

void TextEditor::insert(const QString &snippet, int cursorBack)
{
    if (snippet.isEmpty())
        return;
    QTextCursor c = m_edit->textCursor();
    QString s = snippet;
    // inside a hole a field goes in without brackets of its own
    if (insideHole(text(), c.selectionStart()) && s.startsWith(QLatin1Char('[')) && s.endsWith(QLatin1Char(']'))) {
        s = s.mid(1, s.size() - 2);
        cursorBack = qMax(0, cursorBack - 1);
    }
    // insertText replaces any selection and leaves the cursor after the inserted text, which is
    // why the offset is subtracted from there.
    c.insertText(s);
    c.setPosition(c.position() - cursorBack);
    m_edit->setTextCursor(c);
    m_edit->setFocus();
}

bool TextEditor::check(bool moveCursor)
{
    QList<ParseError> errors;
    // The whole text is reparsed, but only the first error is shown.
    TextTemplate::parse(text(), &errors);
    QList<QTextEdit::ExtraSelection> marks;
    if (errors.isEmpty()) {
        m_error->clear();
        m_edit->setExtraSelections(marks);
        return true;
    }
    const ParseError &e = errors.first();
    // The position is clamped to the text length and shown 1-based. At the very end there is no
    // next character, so the mark selects nothing.
    const int pos = qBound(0, e.position, int(text().size()));
    m_error->setText(QStringLiteral("第 %1 个字符处有误：%2").arg(pos + 1).arg(e.message));
    QTextEdit::ExtraSelection mark;
    mark.cursor = QTextCursor(m_edit->document());
    mark.cursor.setPosition(pos);
    mark.cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    mark.format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    mark.format.setUnderlineColor(Qt::red);
    mark.format.setBackground(QColor(0xff, 0xe0, 0xe0));
    marks.append(mark);
    m_edit->setExtraSelections(marks);
    if (moveCursor) {
        QTextCursor c = m_edit->textCursor();
        c.setPosition(pos);
        m_edit->setTextCursor(c);
        m_edit->setFocus();
    }
    return false;
}

void TextEditor::accept()
{
    // With an error, the cursor is moved onto it and the dialog stays open.
    if (check(true))
        QDialog::accept();
}

} // namespace Rpt::Design
