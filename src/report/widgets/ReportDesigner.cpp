/*
 * A modal dialog that edits a report template, with a field tree, the drawing scene with its align
 * bar, and a property form. Every edit runs through change(): the whole report is written to XML
 * before and after, a Snapshot is pushed on the undo stack when the two differ, and relayout
 * follows; undo and redo parse that XML back. m_slots holds the page's bands with raw pointers
 * into m_report, and ObjRef {slot, index} names objects through it. m_slots is refreshed at the
 * start of each change and by relayout, so no pointer outlives one gesture. Edits ask for a
 * selection or current band afterwards through m_select and m_currentAfter, which relayout
 * applies. loadForm fills the form with m_loading set so that its own setters do not write back.
 */
#include "ReportDesigner.h"

#include "ReportDesignerParts.h"
#include "platform/Messages.h"
#include "platform/Modal.h"
#include "platform/ToolIcons.h"
#include "report/ReportExpr.h"
#include "report/ReportXml.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <vector>

using Rpt::Design::ObjRef;
using Rpt::Design::Slot;

namespace {

// Hundredths of a millimetre, e.g. 12.346 → 1234.6 → 1235 → 12.35.
double round2(double v) { return std::round(v * 100) / 100; }

// One gesture as the template before and after it.
class Snapshot : public QUndoCommand
{
public:
    // restore is handed one of the two XML texts; id decides which commands QUndoStack may merge.
    Snapshot(const QString &text, QByteArray before, QByteArray after, int id, std::function<void(const QByteArray &)> restore)
        : QUndoCommand(text), m_before(std::move(before)), m_after(std::move(after)), m_id(id), m_restore(std::move(restore))
    {
    }
    void undo() override { m_restore(m_before); }
    // QUndoStack::push calls redo at once, when the gesture has already changed the report; only
    // later redos restore the after state.
    void redo() override
    {
        if (m_done) // the first time the gesture itself did it
            m_restore(m_after);
        m_done = true;
    }
    // nudge passes 1 for moves and 2 for resizes, so a run of arrow-key steps of one kind becomes
    // a single undo entry.
    int id() const override { return m_id; }
    // The older command keeps its own before and takes the newer after, so one undo returns to the
    // state before the whole run. The cast holds because every command pushed here is a Snapshot.
    bool mergeWith(const QUndoCommand *other) override
    {
        m_after = static_cast<const Snapshot *>(other)->m_after;
        return true;
    }

private:
    QByteArray m_before, m_after;
    int m_id;
    std::function<void(const QByteArray &)> m_restore;
    bool m_done = false;
};

// Stored as each band menu action's data and switched on by updateBandMenu and addBand.
enum NewBand { NewData, NewDetail, NewHeader, NewFooter, NewGroup, NewTitle, NewSummary, NewPageHeader, NewPageFooter };

// Depth-first search by address through nested children; removes the first match and reports
// whether one was found, so d must point into list itself.
bool removeData(QList<Rpt::Data> &list, const Rpt::Data *d)
{
    for (int i = 0; i < list.size(); ++i) {
        if (&list[i] == d) {
            list.removeAt(i);
            return true;
        }
        if (removeData(list[i].children, d))
            return true;
    }
    return false;
}

// Prefix for generated names; uniqueName appends a number, e.g. Memo1. The trailing return covers
// values outside the enumerators.
QString objectPrefix(Rpt::ObjectKind k)
{
    switch (k) {
    case Rpt::ObjectKind::Text:
        return QStringLiteral("Memo");
    case Rpt::ObjectKind::Line:
        return QStringLiteral("Line");
    case Rpt::ObjectKind::Picture:
        return QStringLiteral("Picture");
    case Rpt::ObjectKind::CheckBox:
        return QStringLiteral("CheckBox");
    case Rpt::ObjectKind::Chart:
        return QStringLiteral("Chart");
    }
    return QStringLiteral("Memo");
}

// New bands are 6 mm high unless told otherwise.
Rpt::Band newBand(Rpt::BandKind kind, double height = 6)
{
    Rpt::Band b;
    b.kind = kind;
    b.height = height;
    return b;
}

QString fileNameOf(const QString &path) { return QFileInfo(path).fileName(); }

// How deep a data band lies: 1 for one on the page, 2 for its details, ...
int nestingOf(const Rpt::Page &p, const Rpt::Data *target)
{
    std::vector<std::pair<const Rpt::Data *, int>> pending;
    for (const Rpt::Data &d : p.data)
        pending.push_back({&d, 1});
    while (!pending.empty()) {
        const auto [d, level] = pending.back();
        pending.pop_back();
        if (d == target)
            return level;
        for (const Rpt::Data &c : d->children)
            pending.push_back({&c, level + 1});
    }
    return 0;
}

// Index order matches the items of m_hAlign, m_vAlign, m_wrap and m_paper in buildForm: the empty
// kWrap entry is word wrap, and "custom" is the last paper. loadForm and the apply handlers index
// these by currentIndex, so an added item needs an entry at the same position.
const char *const kHAlign[] = {"left", "center", "right", "justify"};
const char *const kVAlign[] = {"top", "middle", "bottom"};
const char *const kWrap[] = {"", "anywhere", "none"};
const char *const kPapers[] = {"A4", "A5", "A3", "B5", "letter", "custom"};

} // namespace

// ------------------------------------------------------------------ opening

ReportDesigner::ReportDesigner(const QString &templatePath, const Rpt::Report &report, const Rpt::Sources &sources,
                               QWidget *parent)
    : QDialog(parent), m_path(templatePath), m_report(report), m_sources(sources)
{
    setObjectName(QStringLiteral("ReportDesigner"));
    setWindowTitle(QStringLiteral("报表设计 - %1").arg(fileNameOf(templatePath)));
    // relayout and page() expect at least one page; restore keeps the same rule.
    if (m_report.pages.isEmpty())
        m_report.pages.append(Rpt::Page());
    // A clean stack means "as last saved"; cleanChanged adds or drops the " *" in the title.
    m_undo = new QUndoStack(this);
    connect(m_undo, &QUndoStack::cleanChanged, this, [this](bool clean) {
        setWindowTitle(QStringLiteral("报表设计 - %1%2").arg(fileNameOf(m_path), clean ? QString() : QStringLiteral(" *")));
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("tbDesign"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    layout->addWidget(m_toolBar);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("splDesigner"));
    splitter->setChildrenCollapsible(false);
    layout->addWidget(splitter, 1);

    // The tree lists the bound sources; activating an item inserts its snippet (see
    // insertSnippet).
    m_tree = new Rpt::Design::FieldTree(m_sources, splitter);
    m_tree->setMinimumWidth(160);

    auto *center = new QWidget(splitter);
    auto *centerLayout = new QVBoxLayout(center);
    centerLayout->setContentsMargins(0, 0, 0, 0);
    centerLayout->setSpacing(0);
    m_alignBar = new QToolBar(center);
    m_alignBar->setObjectName(QStringLiteral("tbAlign"));
    m_alignBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    centerLayout->addWidget(m_alignBar);
    // Scene units are millimetres; setZoom scales the view to pixels.
    m_scene = new Rpt::Design::Scene(this);
    m_view = new Rpt::Design::View(m_scene, center);
    m_view->setObjectName(QStringLiteral("viewDesign"));
    centerLayout->addWidget(m_view, 1);

    auto *scroll = new QScrollArea(splitter);
    scroll->setObjectName(QStringLiteral("scrProperties"));
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The form is built before the tool bar, and relayout further down needs both: loadForm sets
    // the tool bar's actions, and setZoom writes into the zoom box.
    scroll->setWidget(buildForm());
    // Wide enough for the form plus a margin, since horizontal scrolling is off.
    scroll->setMinimumWidth(scroll->widget()->sizeHint().width() + 24);

    // Only the drawing grows with the window; the tree and the form keep their widths.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setStretchFactor(2, 0);
    splitter->setSizes({200, 760, scroll->minimumWidth()});

    buildToolBar();

    connect(m_scene, &Rpt::Design::Scene::picked, this, &ReportDesigner::loadForm);
    connect(m_scene, &Rpt::Design::Scene::placed, this, &ReportDesigner::placeObjects);
    // Dragging a band edge becomes an undoable edit rounded to 0.01 mm. change refreshes m_slots
    // before the lambda runs, so slot indexes fresh addresses.
    connect(m_scene, &Rpt::Design::Scene::bandHeightChanged, this, [this](int slot, double height) {
        change(QStringLiteral("改变带高度"), [&] { m_slots[slot].band->height = round2(height); });
    });
    connect(m_scene, &Rpt::Design::Scene::textDropped, this, &ReportDesigner::dropText);
    connect(m_scene, &Rpt::Design::Scene::editRequested, this, &ReportDesigner::editText);
    connect(m_view, &Rpt::Design::View::nudged, this, &ReportDesigner::nudge);
    // Each step multiplies by 1.25: 100 → 125 → 156.25; setZoom clamps to 25–400.
    connect(m_view, &Rpt::Design::View::zoomStep, this, [this](int steps) { setZoom(m_zoomPercent * std::pow(1.25, steps)); });
    // With no current band, a forward step starts at the first band and a backward one at the
    // last; otherwise the step is clamped to the ends. With 5 bands, +1 from band 4 stays at 4.
    // The selection is cleared so the form shows the band, and its caption is scrolled into view.
    connect(m_view, &Rpt::Design::View::bandStep, this, [this](int step) {
        if (m_slots.isEmpty())
            return;
        const int current = m_scene->currentSlot();
        const int next =
            qBound(0, current < 0 ? (step > 0 ? 0 : int(m_slots.size()) - 1) : current + step, int(m_slots.size()) - 1);
        m_scene->select({});
        m_scene->setCurrentSlot(next);
        m_view->ensureVisible(QRectF(0, m_slots.at(next).top - Rpt::Design::kCaption, 10, Rpt::Design::kCaption + 5));
    });
    // Enter opens the text editor only for a single selected object.
    connect(m_view, &Rpt::Design::View::enterPressed, this, [this] {
        const QList<ObjRef> sel = selection();
        if (sel.size() == 1)
            editText(sel.first());
    });
    connect(m_tree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        insertSnippet(Rpt::Design::FieldTree::snippet(item), Rpt::Design::FieldTree::cursorBack(item));
    });

    relayout();
    setZoom(100);
    // Each dimension is capped at 95% of the primary screen's free area.
    QSize size(1280, 820);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize() * 0.95);
    resize(size);
    // Delete, Copy and Paste act on objects only while the drawing has the focus.
    m_view->setFocus();
}

ReportDesigner::~ReportDesigner() = default;

// Entry point: loads the file, falls back to a blank report, runs the dialog modally and returns
// wasSaved().
bool ReportDesigner::design(const QString &templatePath, const Rpt::Sources &sources,
                            std::function<void(const Rpt::Report &)> preview, QWidget *parent)
{
    Rpt::Report report;
    const Rpt::LoadResult loaded = Rpt::load(templatePath, &report);
    bool keepOriginal = false;
    // A missing file opens blank silently. A foreign or broken one warns and sets keepOriginal, so
    // the first save copies the old file aside. The blank report is named after the file's base
    // name and the first source name, which is empty when there are none.
    if (!loaded.ok()) {
        if (loaded.status != Rpt::LoadStatus::Missing) {
            ShowMess(loaded.message
                         + QStringLiteral("\n将以空白报表打开；保存时原文件另存为“%1.bak”。").arg(fileNameOf(templatePath)),
                     MessWarning);
            keepOriginal = true;
        }
        report = Rpt::Report::blank(QFileInfo(templatePath).completeBaseName(), sources.names().value(0));
    }
    ReportDesigner designer(templatePath, report, sources, parent);
    designer.m_keepOriginal = keepOriginal;
    // Set after construction because the preview action exists only once the tool bar is built.
    designer.setPreview(std::move(preview));
    execModal(&designer);
    return designer.wasSaved();
}

void ReportDesigner::setPreview(std::function<void(const Rpt::Report &)> preview)
{
    m_preview = std::move(preview);
    // Preview stays disabled without a callable.
    m_actPreview->setEnabled(bool(m_preview));
}

// ------------------------------------------------------------------ tool bars

QAction *ReportDesigner::makeAction(QToolBar *bar, const QString &name, const QString &text, const QString &icon,
                                    const QKeySequence &key, void (ReportDesigner::*slot)())
{
    // what was typed into the form counts before the command: tool buttons take no focus
    QAction *a = bar->addAction(ToolIcons::named(icon), text, this, [this, slot] {
        commitPending();
        (this->*slot)();
    });
    // The object names let findChild and selectObjects-style lookups find actions and widgets.
    a->setObjectName(name);
    // Without a key there is no shortcut and the tooltip stays the text; with one it shows the
    // platform's key name.
    if (!key.isEmpty()) {
        a->setShortcut(key);
        a->setToolTip(QStringLiteral("%1（%2）").arg(text, key.toString(QKeySequence::NativeText)));
    }
    return a;
}

void ReportDesigner::buildToolBar()
{
    QToolBar *t = m_toolBar;
    makeAction(t, QStringLiteral("actSave"), QStringLiteral("保存"), QStringLiteral("document-save"), QKeySequence::Save,
               &ReportDesigner::saveCommand);
    m_actPreview = makeAction(t, QStringLiteral("actPreview"), QStringLiteral("预览"), QStringLiteral("document-print-preview"),
                              QKeySequence(Qt::CTRL | Qt::Key_P), &ReportDesigner::previewCommand);
    // Enabled later by setPreview.
    m_actPreview->setEnabled(false);
    t->addSeparator();
    // Undo and redo are wired straight to the stack; their enabled state and tooltips follow its
    // signals.
    m_actUndo = t->addAction(ToolIcons::named(QStringLiteral("edit-undo")), QStringLiteral("撤销"), m_undo, &QUndoStack::undo);
    m_actUndo->setObjectName(QStringLiteral("actUndo"));
    m_actUndo->setShortcut(QKeySequence::Undo);
    m_actUndo->setEnabled(false);
    connect(m_undo, &QUndoStack::canUndoChanged, m_actUndo, &QAction::setEnabled);
    m_actRedo = t->addAction(ToolIcons::named(QStringLiteral("edit-redo")), QStringLiteral("重做"), m_undo, &QUndoStack::redo);
    m_actRedo->setObjectName(QStringLiteral("actRedo"));
    // Redo answers to Ctrl+Y as well as the platform's Redo key.
    m_actRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence::Redo});
    m_actRedo->setEnabled(false);
    connect(m_undo, &QUndoStack::canRedoChanged, m_actRedo, &QAction::setEnabled);
    connect(m_undo, &QUndoStack::undoTextChanged, this,
            [this](const QString &s) { m_actUndo->setToolTip(QStringLiteral("撤销") + s); });
    connect(m_undo, &QUndoStack::redoTextChanged, this,
            [this](const QString &s) { m_actRedo->setToolTip(QStringLiteral("重做") + s); });
    t->addSeparator();
    makeAction(t, QStringLiteral("actAddText"), QStringLiteral("新增文本"), QStringLiteral("accessories-text-editor"), {},
               &ReportDesigner::addText);
    makeAction(t, QStringLiteral("actAddLine"), QStringLiteral("新增线条"), QStringLiteral("list-remove"), {},
               &ReportDesigner::addLine);
    QAction *addData = makeAction(t, QStringLiteral("actAddData"), QStringLiteral("新增数据带"),
                                  QStringLiteral("x-office-spreadsheet"), {}, &ReportDesigner::addData);
    // Each action carries its NewBand value as data; updateBandMenu enables them just before the
    // menu opens.
    m_bandMenu = new QMenu(this);
    const struct
    {
        int kind;
        const char *name, *text;
    } bands[] = {{NewData, "actBandData", "主数据带"},         {NewDetail, "actBandDetail", "从数据带（当前数据带之下）"},
                 {NewHeader, "actBandHeader", "数据头"},       {NewFooter, "actBandFooter", "数据尾"},
                 {NewGroup, "actBandGroup", "分组页眉和页脚"}, {NewTitle, "actBandTitle", "报表标题"},
                 {NewSummary, "actBandSummary", "报表合计"},   {NewPageHeader, "actBandPageHeader", "页眉"},
                 {NewPageFooter, "actBandPageFooter", "页脚"}};
    for (const auto &b : bands) {
        QAction *a = m_bandMenu->addAction(QString::fromUtf8(b.text), this, [this, kind = b.kind] { addBand(kind); });
        a->setObjectName(QLatin1String(b.name));
        a->setData(b.kind);
    }
    connect(m_bandMenu, &QMenu::aboutToShow, this, &ReportDesigner::updateBandMenu);
    // The button part adds a main data band; the arrow opens the menu.
    addData->setMenu(m_bandMenu);
    if (auto *button = qobject_cast<QToolButton *>(t->widgetForAction(addData)))
        button->setPopupMode(QToolButton::MenuButtonPopup);
    m_actDelete = makeAction(t, QStringLiteral("actDelete"), QStringLiteral("删除"), QStringLiteral("edit-delete"),
                             QKeySequence::Delete, &ReportDesigner::deleteSelection);
    t->addSeparator();
    m_actCopy = makeAction(t, QStringLiteral("actCopy"), QStringLiteral("复制"), QStringLiteral("edit-copy"), QKeySequence::Copy,
                           &ReportDesigner::copySelection);
    m_actPaste = makeAction(t, QStringLiteral("actPaste"), QStringLiteral("粘贴"), QStringLiteral("edit-paste"),
                            QKeySequence::Paste, &ReportDesigner::paste);
    // these act on the objects only while the drawing has the focus; in a
    // field they are the field's own
    for (QAction *a : {m_actDelete, m_actCopy, m_actPaste}) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        m_view->addAction(a);
    }
    // the drawing's own menu (right button or the menu key) holds the same commands
    auto *actEdit = new QAction(QStringLiteral("编辑文本..."), this);
    actEdit->setObjectName(QStringLiteral("actEditText"));
    connect(actEdit, &QAction::triggered, this, [this] {
        const QList<ObjRef> sel = selection();
        if (sel.size() == 1)
            editText(sel.first());
    });
    auto *separator = new QAction(this);
    separator->setSeparator(true);
    // insertActions places the new entries before Delete, which the view already holds.
    m_view->insertActions(m_actDelete, {actEdit, separator});
    auto *separator2 = new QAction(this);
    separator2->setSeparator(true);
    // Found by the object names makeAction gave them.
    m_view->addActions({separator2, t->findChild<QAction *>(QStringLiteral("actAddText")),
                        t->findChild<QAction *>(QStringLiteral("actAddLine")), addData});
    m_view->setContextMenuPolicy(Qt::ActionsContextMenu);
    t->addSeparator();
    // Goes through reject, which offers to save unsaved changes.
    makeAction(t, QStringLiteral("actClose"), QStringLiteral("关闭"), QStringLiteral("window-close"), {},
               &ReportDesigner::reject);

    QToolBar *a = m_alignBar;
    m_alignActions = {
        makeAction(a, QStringLiteral("actAlignLeft"), QStringLiteral("左对齐"), QStringLiteral("format-justify-left"), {},
                   &ReportDesigner::alignLeft),
        makeAction(a, QStringLiteral("actAlignRight"), QStringLiteral("右对齐"), QStringLiteral("format-justify-right"), {},
                   &ReportDesigner::alignRight),
        makeAction(a, QStringLiteral("actAlignTop"), QStringLiteral("顶端对齐"), QStringLiteral("go-top"), {},
                   &ReportDesigner::alignTop),
        makeAction(a, QStringLiteral("actAlignBottom"), QStringLiteral("底端对齐"), QStringLiteral("go-bottom"), {},
                   &ReportDesigner::alignBottom),
        makeAction(a, QStringLiteral("actSameWidth"), QStringLiteral("同宽"), QString(), {}, &ReportDesigner::sameWidth),
        makeAction(a, QStringLiteral("actSameHeight"), QStringLiteral("同高"), QString(), {}, &ReportDesigner::sameHeight),
    };
    // The anchor is the first selected object; align applies it to the others.
    for (QAction *act : std::as_const(m_alignActions))
        act->setToolTip(act->text() + QStringLiteral("：以最先选中的对象为准"));
    a->addSeparator();
    auto *zoomLabel = new QLabel(QStringLiteral(" 缩放(&Z) "), a);
    a->addWidget(zoomLabel);
    m_zoom = new QComboBox(a);
    m_zoom->setObjectName(QStringLiteral("cboZoom"));
    m_zoom->setEditable(true);
    m_zoom->setInsertPolicy(QComboBox::NoInsert);
    m_zoom->addItems({QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100%"), QStringLiteral("150%"),
                      QStringLiteral("200%"), QStringLiteral("300%")});
    m_zoom->setMinimumContentsLength(5);
    zoomLabel->setBuddy(m_zoom);
    a->addWidget(m_zoom);
    // "%" and spaces are stripped, so "150 %" gives 150. Text that is not a number re-applies the
    // current zoom, which also rewrites the box.
    auto applyZoom = [this] {
        QString s = m_zoom->currentText();
        s.remove(QLatin1Char('%'));
        bool ok = false;
        const double v = s.trimmed().toDouble(&ok);
        setZoom(ok ? v : m_zoomPercent);
    };
    // Covers both picking a listed value and finishing typed text.
    connect(m_zoom, &QComboBox::activated, this, applyZoom);
    connect(m_zoom->lineEdit(), &QLineEdit::editingFinished, this, applyZoom);
    // Ctrl+= zooms in as well. The actions are added to the dialog itself, so they work wherever
    // the focus is inside it.
    for (const auto &[key, steps] :
         {std::pair{QKeySequence(QKeySequence::ZoomIn), 1}, std::pair{QKeySequence(QKeySequence::ZoomOut), -1},
          std::pair{QKeySequence(Qt::CTRL | Qt::Key_Equal), 1}}) {
        auto *z = new QAction(this);
        z->setShortcut(key);
        connect(z, &QAction::triggered, this, [this, s = steps] { setZoom(m_zoomPercent * std::pow(1.25, s)); });
        QWidget::addAction(z);
    }
    m_pageCombo = new QComboBox(a);
    m_pageCombo->setObjectName(QStringLiteral("cboPage"));
    // relayout shows the page box only when the report has more than one page.
    m_pageCombo->setVisible(false);
    m_pageCombo->setAccessibleName(QStringLiteral("页"));
    a->addWidget(m_pageCombo);
    // Selection and current band are cleared before switching, because their refs index the old
    // page's slots.
    connect(m_pageCombo, &QComboBox::activated, this, [this](int index) {
        m_page = index;
        m_scene->select({});
        m_scene->setCurrentSlot(-1);
        relayout();
    });
}

void ReportDesigner::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The fit runs once, on the first show, when the viewport has its real width.
    if (m_fitted)
        return;
    // the whole width of the paper in sight, never larger than life
    m_fitted = true;
    // Example: a 210 mm wide scene at 96 dpi is about 794 px. With 800 px of room that gives
    // floor(100.8) = 100, and the min keeps it from going beyond 100%. Viewports of 100 px or less
    // skip the fit.
    const double mmWide = m_scene->sceneRect().width();
    const double room = m_view->viewport()->width() - 4;
    if (mmWide > 0 && room > 100)
        setZoom(qMin(100.0, std::floor(room / (mmWide * logicalDpiX() / 25.4) * 100)));
}

void ReportDesigner::setZoom(double percent)
{
    // Example: 100% at 96 dpi gives k ≈ 3.78 pixels per millimetre; the scene is told the inverse.
    m_zoomPercent = qBound(25.0, percent, 400.0);
    const double k = m_zoomPercent / 100 * logicalDpiX() / 25.4; // pixels per millimetre
    m_view->setTransform(QTransform::fromScale(k, k));
    m_scene->setMmPerPixel(1 / k);
    // The box shows the rounded percentage, so typed or stepped values are written back in one
    // form.
    m_zoom->setEditText(QStringLiteral("%1%").arg(qRound(m_zoomPercent)));
}

// ------------------------------------------------------------------ gestures

void ReportDesigner::change(const QString &what, const std::function<void()> &edit, int mergeId)
{
    // The whole report as XML, the state undo returns to.
    const QByteArray before = Rpt::toXml(m_report);
    // fresh addresses of the bands: the report may have been copied since
    m_slots = Rpt::Design::bandSlots(page());
    // The edit must run synchronously: callers capture locals by reference and read m_slots,
    // refreshed just above.
    edit();
    const QByteArray after = Rpt::toXml(m_report);
    // An edit that changes nothing leaves no undo entry and does not mark the report modified;
    // relayout still runs.
    if (after != before)
        m_undo->push(new Snapshot(what, before, after, mergeId, [this](const QByteArray &xml) { restore(xml); }));
    relayout();
}

void ReportDesigner::restore(const QByteArray &xml)
{
    Rpt::Report r;
    // Parse errors are ignored here; the texts come from toXml of this session.
    Rpt::parse(xml, &r);
    if (r.pages.isEmpty())
        r.pages.append(Rpt::Page());
    m_report = r;
    relayout();
}

void ReportDesigner::relayout()
{
    // Keeps the page index in range when an undo removes pages; with one page it is 0.
    m_page = qBound(0, m_page, int(m_report.pages.size()) - 1);
    // the form waits for the new layout: the old addresses may be gone
    m_relayout = true;
    // The scene may report selection changes while rebuilding; m_relayout makes loadForm ignore
    // them until the slots are fresh.
    m_scene->rebuild(page());
    m_slots = m_scene->bands();
    // Pending selection and current band are applied once against the new slots, then cleared.
    if (m_select) {
        m_scene->select(*m_select);
        m_select.reset();
    }
    if (m_currentAfter) {
        m_scene->setCurrentSlot(*m_currentAfter);
        m_currentAfter.reset();
    }
    m_relayout = false;
    m_pageCombo->setVisible(m_report.pages.size() > 1);
    // Items are rebuilt only when the page count changes; they are just numbered labels.
    if (m_pageCombo->count() != m_report.pages.size()) {
        m_pageCombo->clear();
        for (int i = 0; i < m_report.pages.size(); ++i)
            m_pageCombo->addItem(QStringLiteral("第 %1 页").arg(i + 1));
    }
    m_pageCombo->setCurrentIndex(m_page);
    loadForm();
}

void ReportDesigner::commitPending()
{
    // Only focus inside this dialog counts.
    QWidget *f = QApplication::focusWidget();
    if (!f || !isAncestorOf(f))
        return;
    // Spin boxes emit valueChanged only on commit (keyboard tracking is off), so interpretText
    // sends a pending typed value. Line edits and editable combos get editingFinished emitted by
    // hand so their apply handler runs.
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(f))
        spin->interpretText();
    else if (auto *edit = qobject_cast<QLineEdit *>(f))
        emit edit->editingFinished();
    else if (auto *combo = qobject_cast<QComboBox *>(f); combo && combo->lineEdit())
        emit combo->lineEdit()->editingFinished();
}

// Bounds-checked against the current slots; stale refs give null. The pointer is valid until the
// band's list or m_report changes.
Rpt::Object *ReportDesigner::object(const ObjRef &ref)
{
    if (ref.slot < 0 || ref.slot >= m_slots.size() || ref.index < 0 || ref.index >= m_slots[ref.slot].band->objects.size())
        return nullptr;
    return &m_slots[ref.slot].band->objects[ref.index];
}

QList<ObjRef> ReportDesigner::selection() const { return m_scene->selection(); }

// Order: current band, else the first selected object's band, else the first row band, else the
// first band, else -1 when there is none.
int ReportDesigner::targetSlot() const
{
    if (m_scene->currentSlot() >= 0)
        return m_scene->currentSlot();
    const QList<ObjRef> sel = selection();
    if (!sel.isEmpty())
        return sel.first().slot;
    for (int s = 0; s < m_slots.size(); ++s)
        if (m_slots.at(s).band->kind == Rpt::BandKind::Row)
            return s;
    return m_slots.isEmpty() ? -1 : 0;
}

// First free number, e.g. with Memo1 and Memo3 taken it returns Memo2.
QString ReportDesigner::uniqueName(const QString &prefix)
{
    for (int n = 1;; ++n) {
        const QString name = prefix + QString::number(n);
        if (!m_report.findObject(name))
            return name;
    }
}

void ReportDesigner::insertObject(Rpt::Object o, int slot)
{
    // Without any band nothing is inserted and the user is told.
    if (slot < 0 || slot >= m_slots.size()) {
        ShowMess(QStringLiteral("报表中还没有带，请先新增一个数据带。"), MessInfo);
        return;
    }
    change(o.kind == Rpt::ObjectKind::Line ? QStringLiteral("新增线条") : QStringLiteral("新增文本"), [&] {
        // Named inside the change so the name is part of the undo snapshot.
        o.name = uniqueName(objectPrefix(o.kind));
        QList<Rpt::Object> &objects = m_slots[slot].band->objects;
        objects.append(o);
        // The new object is the list's last and becomes the selection after relayout.
        m_select = QList<ObjRef>{{slot, int(objects.size()) - 1}};
    });
}

// Case-insensitive; the first match wins, and no match gives an empty rect.
QRectF ReportDesigner::objectRect(const QString &name) const
{
    for (int s = 0; s < m_slots.size(); ++s)
        for (int i = 0; i < m_slots.at(s).band->objects.size(); ++i)
            if (m_slots.at(s).band->objects.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
                return m_scene->objectRect({s, i});
    return {};
}

// Names match case-insensitively; unknown names are skipped, and a name on several objects selects
// each of them.
void ReportDesigner::selectObjects(const QStringList &names)
{
    QList<ObjRef> refs;
    for (const QString &name : names)
        for (int s = 0; s < m_slots.size(); ++s)
            for (int i = 0; i < m_slots.at(s).band->objects.size(); ++i)
                if (m_slots.at(s).band->objects.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
                    refs.append({s, i});
    m_scene->select(refs);
}

QStringList ReportDesigner::selectedNames() const
{
    QStringList out;
    // Uses at(), so the selection must refer to the current slots.
    for (const ObjRef &r : selection())
        out.append(m_slots.at(r.slot).band->objects.at(r.index).name);
    return out;
}

// ------------------------------------------------------------------ commands

bool ReportDesigner::isModified() const { return !m_undo->isClean(); }

bool ReportDesigner::save(QString *error)
{
    commitPending();
    // Runs once per session, only for a file that loaded as foreign or broken. The backup takes
    // the first free name: x.bak, then x.1.bak, x.2.bak …
    if (m_keepOriginal && QFile::exists(m_path)) {
        QString backup = m_path + QStringLiteral(".bak");
        for (int n = 1; QFile::exists(backup); ++n)
            backup = QStringLiteral("%1.%2.bak").arg(m_path).arg(n);
        // If the copy fails nothing is saved, so the original is never overwritten without its
        // backup.
        if (!QFile::copy(m_path, backup)) {
            if (error)
                *error = QStringLiteral("无法保留原文件（%1）").arg(fileNameOf(backup));
            return false;
        }
        m_keepOriginal = false;
    }
    QString why;
    if (!Rpt::save(m_report, m_path, &why)) {
        if (error)
            *error = why;
        return false;
    }
    // Clean means saved: the " *" goes and isModified turns false.
    m_undo->setClean();
    m_saved = true;
    return true;
}

QString ReportDesigner::saveFailed(const QString &why) const
{
    return QStringLiteral("报表模板“%1”没有保存，请检查它所在的文件夹是否存在、能否写入。\n%2").arg(m_path, why);
}

void ReportDesigner::saveCommand()
{
    QString error;
    if (!save(&error))
        ShowMess(saveFailed(error), MessError);
}

void ReportDesigner::previewCommand()
{
    commitPending();
    if (m_preview)
        m_preview(m_report);
}

void ReportDesigner::reject()
{
    commitPending();
    // Only answer 1 saves; any other answer closes without saving.
    if (isModified() && ShowMess(QStringLiteral("报表已修改，是否保存？"), MessQuestion) == 1) {
        QString error;
        if (!save(&error)) {
            ShowMess(saveFailed(error), MessError);
            return; // stays open: nothing is lost
        }
    }
    // Accepted when any save succeeded while the dialog was open, even before this close.
    done(m_saved ? Accepted : Rejected);
}

// A 30 × 6 mm text object. With a band given, it goes right of the rightmost edge: objects ending
// at 40 and 75 put it at 75. If it would pass the printable width, it goes back to x = 0. It is
// never taller than a band at least 1 mm high: a 4 mm band gives h = 4.
Rpt::Object ReportDesigner::newText(int slot)
{
    Rpt::Object o;
    o.w = 30;
    o.h = 6;
    if (slot >= 0) {
        // beside the band's last object, where it still fits
        const Rpt::Band &b = *m_slots.at(slot).band;
        for (const Rpt::Object &other : b.objects)
            o.x = qMax(o.x, other.x + other.w);
        if (o.x + o.w > page().printableWidth())
            o.x = 0;
        if (b.height >= 1)
            o.h = qMin(6.0, b.height);
    }
    return o;
}

void ReportDesigner::addText()
{
    const int slot = targetSlot();
    insertObject(newText(slot), slot);
    // When the new object is the sole selection, its text is focused and selected so typing
    // replaces it.
    if (selection().size() == 1) {
        m_text->setFocus();
        m_text->selectAll();
    }
}

void ReportDesigner::addLine()
{
    const int slot = targetSlot();
    Rpt::Object o;
    o.kind = Rpt::ObjectKind::Line;
    // A 50 mm line centred in the band's height: a 7 mm band gives y = round(3.5) = 4.
    o.w = 50;
    if (slot >= 0)
        o.y = std::round(m_slots.at(slot).band->height / 2);
    insertObject(o, slot);
}

void ReportDesigner::addData() { addBand(NewData); }

void ReportDesigner::updateBandMenu()
{
    // Header, footer, group and detail need a data band; page-level bands are offered only while
    // absent.
    const int slot = targetSlot();
    const Rpt::Data *d = slot >= 0 ? m_slots.at(slot).data : nullptr;
    const Rpt::Page &p = page();
    for (QAction *a : m_bandMenu->actions()) {
        switch (a->data().toInt()) {
        case NewDetail:
            // deeper ones would make a file that no one could open again
            a->setEnabled(d && nestingOf(p, d) < Rpt::kMaxDataNesting);
            break;
        case NewGroup:
            a->setEnabled(d);
            break;
        case NewHeader:
            a->setEnabled(d && !d->header);
            break;
        case NewFooter:
            a->setEnabled(d && !d->footer);
            break;
        case NewTitle:
            a->setEnabled(!p.reportTitle);
            break;
        case NewSummary:
            a->setEnabled(!p.summary);
            break;
        case NewPageHeader:
            a->setEnabled(!p.pageHeader);
            break;
        case NewPageFooter:
            a->setEnabled(!p.pageFooter);
            break;
        default:
            a->setEnabled(true);
        }
    }
}

void ReportDesigner::addBand(int kind)
{
    // Read before the change, which rebuilds m_slots; the index stays valid because the page is
    // not yet altered.
    const int slot = targetSlot();
    change(QStringLiteral("新增带"), [&] {
        Rpt::Page &p = page();
        Rpt::Data *owner = slot >= 0 ? m_slots[slot].data : nullptr;
        // Points at the band this call created, so its new slot can be found by address
        // afterwards; stays null when nothing was made.
        std::optional<Rpt::Band> *made = nullptr;
        auto newData = [&] {
            Rpt::Data d;
            QStringList used;
            // Names DataN take the first number unused among data bands with a slot on this page.
            for (const Slot &s : std::as_const(m_slots))
                if (s.data)
                    used.append(s.data->name);
            for (int n = 1; d.name.isEmpty() || used.contains(d.name); ++n)
                d.name = QStringLiteral("Data%1").arg(n);
            const QStringList names = m_sources.names();
            // A detail takes the second source when there are at least two, otherwise the first;
            // with none the name is empty.
            d.dataset = names.value(kind == NewDetail && names.size() > 1 ? 1 : 0);
            d.row = newBand(Rpt::BandKind::Row);
            return d;
        };
        // Existing bands are left alone, and then made stays null so the current band does not
        // move.
        auto add = [&](std::optional<Rpt::Band> &band, Rpt::BandKind k, double height) {
            if (!band) {
                band = newBand(k, height);
                made = &band;
            }
        };
        switch (kind) {
        case NewData:
            p.data.append(newData());
            // The pointer is into the list's last element, and nothing more is appended before it
            // is used.
            made = &p.data.last().row;
            break;
        case NewDetail:
            // Checked here as well as in the menu.
            if (owner && nestingOf(p, owner) < Rpt::kMaxDataNesting) {
                owner->children.append(newData());
                made = &owner->children.last().row;
            }
            break;
        case NewHeader:
            if (owner)
                add(owner->header, Rpt::BandKind::Header, 6);
            break;
        case NewFooter:
            if (owner)
                add(owner->footer, Rpt::BandKind::Footer, 6);
            break;
        case NewGroup:
            if (owner) {
                Rpt::Group g;
                g.header = newBand(Rpt::BandKind::GroupHeader);
                g.footer = newBand(Rpt::BandKind::GroupFooter);
                owner->groups.append(g);
                // The group's header becomes current; its footer is made at the same time.
                made = &owner->groups.last().header;
            }
            break;
        case NewTitle:
            add(p.reportTitle, Rpt::BandKind::ReportTitle, 10);
            break;
        case NewSummary:
            add(p.summary, Rpt::BandKind::Summary, 8);
            break;
        case NewPageHeader:
            add(p.pageHeader, Rpt::BandKind::PageHeader, 10);
            break;
        case NewPageFooter:
            add(p.pageFooter, Rpt::BandKind::PageFooter, 8);
            break;
        }
        // the new band becomes the current one
        const QList<Slot> after = Rpt::Design::bandSlots(p);
        for (int s = 0; s < after.size(); ++s)
            if (made && after.at(s).band == &**made)
                m_currentAfter = s;
        // An empty selection makes the form show the new band rather than objects.
        m_select = QList<ObjRef>();
    });
}

void ReportDesigner::deleteSelection()
{
    const QList<ObjRef> sel = selection();
    // Selected objects are deleted first; a band goes only when no object is selected.
    if (!sel.isEmpty()) {
        change(QStringLiteral("删除"), [&] {
            QList<ObjRef> order = sel;
            // Highest slot and index first, so removals never shift indexes still to come: indexes
            // 1 and 3 in one band go 3, then 1.
            std::sort(order.begin(), order.end(),
                      [](const ObjRef &a, const ObjRef &b) { return a.slot != b.slot ? a.slot > b.slot : a.index > b.index; });
            for (const ObjRef &r : order)
                m_slots[r.slot].band->objects.removeAt(r.index);
            m_select = QList<ObjRef>();
        });
        return;
    }
    const int slot = m_scene->currentSlot();
    if (slot < 0)
        return;
    change(QStringLiteral("删除带"), [&] {
        const Slot s = m_slots.at(slot);
        Rpt::Page &p = page();
        // Resets only the optional that holds the slot's band, matched by address.
        auto drop = [&](std::optional<Rpt::Band> &b) {
            if (!b || &*b != s.band)
                return false;
            b.reset();
            return true;
        };
        if (drop(p.reportTitle) || drop(p.pageHeader) || drop(p.summary) || drop(p.pageFooter))
            return;
        // A group loses the picked header or footer; once both are gone the group itself goes.
        if (s.group) {
            if (!drop(s.group->header))
                drop(s.group->footer);
            if (!s.group->header && !s.group->footer)
                s.data->groups.removeIf([&](const Rpt::Group &g) { return &g == s.group; });
        } else if (s.data && !drop(s.data->header) && !drop(s.data->footer)) {
            removeData(p.data, s.data); // the row band goes with its data band
        }
    });
    // Nothing is current after a deletion, whether or not a band went.
    m_scene->setCurrentSlot(-1);
}

void ReportDesigner::copySelection()
{
    m_clipboard.clear();
    // Objects are copied by value, so later edits leave the clipboard unchanged; it lives only in
    // this dialog.
    for (const ObjRef &r : selection())
        m_clipboard.append(*object(r));
    m_actPaste->setEnabled(!m_clipboard.isEmpty());
}

void ReportDesigner::paste()
{
    const int slot = targetSlot();
    if (m_clipboard.isEmpty() || slot < 0)
        return;
    change(QStringLiteral("粘贴"), [&] {
        QList<Rpt::Object> &objects = m_slots[slot].band->objects;
        // not exactly over the originals
        double shift = 0;
        auto taken = [&](double d) {
            for (const Rpt::Object &o : std::as_const(objects))
                if (qAbs(o.x - m_clipboard.first().x - d) < 1e-6 && qAbs(o.y - m_clipboard.first().y - d) < 1e-6)
                    return true;
            return false;
        };
        while (taken(shift) && shift < 100)
            shift += 2;
        QList<ObjRef> pasted;
        for (Rpt::Object o : std::as_const(m_clipboard)) {
            o.x += shift;
            o.y += shift;
            // A copied name is kept only while no object in the report has it.
            if (o.name.isEmpty() || m_report.findObject(o.name))
                o.name = uniqueName(objectPrefix(o.kind));
            objects.append(o);
            pasted.append({slot, int(objects.size()) - 1});
        }
        m_select = pasted;
    });
}

void ReportDesigner::align(const QString &what, const std::function<void(Rpt::Object &, const Rpt::Object &)> &f)
{
    const QList<ObjRef> sel = selection();
    // Fewer than two selected leaves nothing to align.
    if (sel.size() < 2)
        return;
    change(what, [&] {
        // Copied before the loop, so the anchor stays as it was.
        const Rpt::Object anchor = *object(sel.first());
        for (int i = 1; i < sel.size(); ++i)
            f(*object(sel.at(i)), anchor);
    });
}

void ReportDesigner::alignLeft()
{
    align(QStringLiteral("左对齐"), [](Rpt::Object &o, const Rpt::Object &a) { o.x = a.x; });
}
void ReportDesigner::alignRight()
{
    // Right edges meet: an anchor at x 10, w 40 ends at 50, so a 20 mm object moves to x = 30.
    align(QStringLiteral("右对齐"), [](Rpt::Object &o, const Rpt::Object &a) { o.x = round2(a.x + a.w - o.w); });
}
void ReportDesigner::alignTop()
{
    align(QStringLiteral("顶端对齐"), [](Rpt::Object &o, const Rpt::Object &a) { o.y = a.y; });
}
void ReportDesigner::alignBottom()
{
    align(QStringLiteral("底端对齐"), [](Rpt::Object &o, const Rpt::Object &a) { o.y = round2(a.y + a.h - o.h); });
}
void ReportDesigner::sameWidth()
{
    align(QStringLiteral("同宽"), [](Rpt::Object &o, const Rpt::Object &a) { o.w = a.w; });
}
void ReportDesigner::sameHeight()
{
    align(QStringLiteral("同高"), [](Rpt::Object &o, const Rpt::Object &a) { o.h = a.h; });
}

void ReportDesigner::editText(const ObjRef &ref)
{
    const Rpt::Object *o = object(ref);
    // Lines have no text to edit.
    if (!o || o->kind == Rpt::ObjectKind::Line)
        return;
    Rpt::Design::TextEditor editor(o->text, m_sources, this);
    if (execModal(&editor) != QDialog::Accepted)
        return;
    const QString text = editor.text();
    change(QStringLiteral("修改文本"), [&] {
        // Looked up again through change's fresh slots; if the ref no longer resolves, nothing is
        // written.
        if (Rpt::Object *target = object(ref))
            target->text = text;
    });
}

// ------------------------------------------------------------------ from the scene

void ReportDesigner::placeObjects(const QList<ObjRef> &refs, const QList<QRectF> &rects, bool moved)
{
    // The scene hands rectangles in page millimetres. x becomes relative to the left margin, and y
    // relative to the target band's top, never below 0. A move goes to the band under the
    // rectangle's top, or stays put when there is none; a resize keeps the band.
    change(moved ? QStringLiteral("移动") : QStringLiteral("改变大小"), [&] {
        const double ml = page().marginLeft;
        struct Leaving
        {
            ObjRef from;
            int to;
            Rpt::Object object;
        };
        QList<Leaving> leaving;
        QList<ObjRef> staying;
        for (int i = 0; i < refs.size(); ++i) {
            Rpt::Object *o = object(refs.at(i));
            if (!o)
                continue;
            const QRectF &r = rects.at(i);
            int to = moved ? m_scene->slotAt(r.top()) : refs.at(i).slot;
            if (to < 0)
                to = refs.at(i).slot;
            o->x = round2(r.x() - ml);
            o->y = round2(qMax(0.0, r.y() - m_slots.at(to).top));
            o->w = round2(r.width());
            o->h = round2(r.height());
            if (to == refs.at(i).slot)
                staying.append(refs.at(i));
            else
                leaving.append({refs.at(i), to, *o});
        }
        // objects dropped on another band move into it
        std::sort(leaving.begin(), leaving.end(), [](const Leaving &a, const Leaving &b) {
            return a.from.slot != b.from.slot ? a.from.slot > b.from.slot : a.from.index > b.from.index;
        });
        for (const Leaving &l : std::as_const(leaving))
            m_slots[l.from.slot].band->objects.removeAt(l.from.index);
        QList<ObjRef> sel;
        for (ObjRef r : std::as_const(staying)) {
            for (const Leaving &l : std::as_const(leaving))
                if (l.from.slot == r.slot && l.from.index < r.index)
                    --r.index;
            sel.append(r);
        }
        for (const Leaving &l : std::as_const(leaving)) {
            QList<Rpt::Object> &objects = m_slots[l.to].band->objects;
            objects.append(l.object);
            sel.append({l.to, int(objects.size()) - 1});
        }
        m_select = sel;
    });
}

void ReportDesigner::nudge(const QPointF &delta, bool resize)
{
    const QList<ObjRef> sel = selection();
    if (sel.isEmpty())
        return;
    // Moves keep y at 0 or more; resizes keep w and h at 0 or more. Every value is rounded to 0.01
    // mm.
    change(
        resize ? QStringLiteral("改变大小") : QStringLiteral("移动"),
        [&] {
            for (const ObjRef &r : sel) {
                Rpt::Object *o = object(r);
                if (resize) {
                    o->w = round2(qMax(0.0, o->w + delta.x()));
                    o->h = round2(qMax(0.0, o->h + delta.y()));
                } else {
                    o->x = round2(o->x + delta.x());
                    o->y = round2(qMax(0.0, o->y + delta.y()));
                }
            }
        },
        resize ? 2 : 1);
}

// Dropped text becomes a text object at the drop point, rounded to whole millimetres relative to
// the margin and the band top.
void ReportDesigner::dropText(const QString &text, const QPointF &scenePos)
{
    const int slot = m_scene->slotAt(scenePos.y());
    if (slot < 0 || text.isEmpty())
        return;
    const Rpt::Band &b = *m_slots.at(slot).band;
    Rpt::Object o;
    o.text = text;
    o.x = qMax(0.0, std::round(scenePos.x() - page().marginLeft));
    o.y = qMax(0.0, std::round(scenePos.y() - m_slots.at(slot).top));
    o.w = 30;
    // Same height rule as newText. If the bottom would pass the band, the object moves up: band 5
    // mm, y 3, h 5 gives y = 0.
    o.h = b.height >= 1 ? qMin(6.0, b.height) : 6;
    if (o.y + o.h > b.height)
        o.y = qMax(0.0, b.height - o.h);
    // The drop band becomes current before the insertion.
    m_scene->setCurrentSlot(slot);
    insertObject(o, slot);
}

void ReportDesigner::insertSnippet(const QString &snippet, int cursorBack)
{
    if (snippet.isEmpty())
        return;
    const QList<ObjRef> sel = selection();
    const Rpt::Object *o = sel.size() == 1 ? object(sel.first()) : nullptr;
    if (o && o->kind == Rpt::ObjectKind::Text) {
        QString s = snippet;
        // QLineEdit::insert replaces a selection, so insertion starts where the selection begins.
        const int at = m_text->hasSelectedText() ? m_text->selectionStart() : m_text->cursorPosition();
        // Inside an existing hole, the snippet's first and last characters are dropped and the
        // cursor offset shrinks by one to match.
        if (Rpt::Design::insideHole(m_text->text(), at)) {
            s = s.mid(1, s.size() - 2);
            cursorBack = qMax(0, cursorBack - 1);
        }
        m_text->insert(s);
        // Taken before applyText, whose relayout reloads the box and moves the cursor; it is then
        // set back cursorBack characters before the end of the insertion.
        const int cursor = m_text->cursorPosition() - cursorBack;
        applyText();
        m_text->setCursorPosition(cursor);
        return;
    }
    // Snippets with a cursor offset are only inserted into a selected text object; without one
    // they are ignored.
    if (cursorBack == 0) { // a field or a variable on its own: a new text
        const int slot = targetSlot();
        Rpt::Object t = newText(slot);
        t.text = snippet;
        insertObject(t, slot);
    }
}

// ------------------------------------------------------------------ property form

QWidget *ReportDesigner::buildForm()
{
    auto *form = new QWidget;
    auto *column = new QVBoxLayout(form);
    // Handlers are dropped while loadForm fills the widgets; toggled and valueChanged also fire on
    // programmatic changes.
    auto guarded = [this](auto f) {
        return [this, f](auto &&...) {
            if (!m_loading)
                f();
        };
    };
    auto spin = [&](const char *name, double min, double max, auto apply) {
        auto *s = new QDoubleSpinBox(form);
        s->setObjectName(QLatin1String(name));
        s->setRange(min, max);
        s->setDecimals(2);
        s->setSingleStep(0.5);
        // valueChanged then fires on Enter, focus loss or arrows, not on every keystroke.
        s->setKeyboardTracking(false);
        connect(s, &QDoubleSpinBox::valueChanged, this, guarded(apply));
        return s;
    };
    auto line = [&](const char *name, auto apply) {
        auto *e = new QLineEdit(form);
        e->setObjectName(QLatin1String(name));
        connect(e, &QLineEdit::editingFinished, this, guarded(apply));
        return e;
    };
    auto check = [&](const char *name, const QString &text, auto apply) {
        auto *c = new QCheckBox(text, form);
        c->setObjectName(QLatin1String(name));
        connect(c, &QCheckBox::toggled, this, guarded(apply));
        return c;
    };
    auto combo = [&](const char *name, const QStringList &items, auto apply) {
        auto *c = new QComboBox(form);
        c->setObjectName(QLatin1String(name));
        c->addItems(items);
        // activated fires only on a user's choice, never on setCurrentIndex.
        connect(c, &QComboBox::activated, this, guarded(apply));
        return c;
    };
    auto row = [&](std::initializer_list<QWidget *> widgets) {
        auto *w = new QWidget(form);
        auto *h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        for (QWidget *x : widgets)
            h->addWidget(x, qobject_cast<QCheckBox *>(x) ? 0 : 1);
        return w;
    };
    auto button = [&](const char *name, const QString &tip, auto clicked) {
        auto *b = new QToolButton(form);
        b->setObjectName(QLatin1String(name));
        b->setText(QStringLiteral("…"));
        b->setToolTip(tip);
        connect(b, &QToolButton::clicked, this, clicked);
        return b;
    };
    // edit is the member's address: the lambdas read *edit later, after line() has returned and
    // the member is assigned.
    auto colorEdit = [&](const char *name, QLineEdit **edit, const QString &what, const QString &label, auto set) {
        *edit = line(name, [this, e = edit, set, what] {
            const QString v = (*e)->text().trimmed();
            // Empty means default. Other text must name a valid colour, or a warning shows and
            // loadForm puts the stored value back.
            if (!v.isEmpty() && !QColor::isValidColor(v)) {
                ShowMess(QStringLiteral("颜色应写作 #rrggbb，例如 #ff0000；空白为默认。"), MessWarning);
                loadForm();
                return;
            }
            applyObjects(what, [&](Rpt::Object &o) { set(o, v); });
        });
        (*edit)->setPlaceholderText(QStringLiteral("默认"));
        auto *pick = button((QByteArray(name) + "Pick").constData(), QStringLiteral("选择") + label, [this, e = edit, set, what] {
            // A cancelled dialog gives an empty string, and nothing changes.
            const QString v = pickColor((*e)->text());
            if (!v.isEmpty())
                applyObjects(what, [&](Rpt::Object &o) { set(o, v); });
        });
        return row({*edit, pick});
    };

    // the selected objects
    m_objectBox = new QGroupBox(QStringLiteral("对象（单位：毫米）"), form);
    m_objectBox->setObjectName(QStringLiteral("grpObject"));
    auto *of = new QFormLayout(m_objectBox);
    m_name = line("edtName", [this] {
        const QList<ObjRef> sel = selection();
        const QString name = m_name->text().trimmed();
        // Names change for a single object only; an unchanged name makes no edit.
        if (sel.size() != 1 || object(sel.first())->name == name)
            return;
        // An empty name is accepted; a name another object holds is refused and the box is
        // reloaded.
        if (!name.isEmpty() && m_report.findObject(name)) {
            ShowMess(QStringLiteral("名称“%1”已被另一个对象使用。").arg(name), MessWarning);
            loadForm();
            return;
        }
        applyObjects(QStringLiteral("修改名称"), [&](Rpt::Object &o) { o.name = name; });
    });
    of->addRow(QStringLiteral("名称(&N)"), m_name);
    m_text = line("edtObjText", [this] { applyText(); });
    of->addRow(QStringLiteral("文本(&T)"), row({m_text, button("btnEditText", QStringLiteral("在编辑窗口中修改文本"), [this] {
                                                    const QList<ObjRef> sel = selection();
                                                    if (sel.size() == 1)
                                                        editText(sel.first());
                                                })}));
    m_textError = new QLabel(form);
    m_textError->setObjectName(QStringLiteral("lblTextError"));
    m_textError->setWordWrap(true);
    m_textError->setStyleSheet(QStringLiteral("color: #b00020;"));
    m_textError->hide();
    of->addRow(m_textError);
    // box is the member's address, read when the handler runs, since the member is assigned only
    // after spin() returns.
    auto geometry = [this](double Rpt::Object::*field, QDoubleSpinBox **box) {
        return [this, field, box] {
            applyObjects(QStringLiteral("修改位置和大小"), [&](Rpt::Object &o) { o.*field = (*box)->value(); });
        };
    };
    // Only x may go negative; y, w and h start at 0.
    m_x = spin("spnX", -1000, 2000, geometry(&Rpt::Object::x, &m_x));
    m_y = spin("spnY", 0, 2000, geometry(&Rpt::Object::y, &m_y));
    m_w = spin("spnW", 0, 2000, geometry(&Rpt::Object::w, &m_w));
    m_h = spin("spnH", 0, 2000, geometry(&Rpt::Object::h, &m_h));
    of->addRow(QStringLiteral("左(&X)"), m_x);
    of->addRow(QStringLiteral("上(&Y)"), m_y);
    of->addRow(QStringLiteral("宽(&W)"), m_w);
    of->addRow(QStringLiteral("高(&H)"), m_h);
    m_fontFamily = combo("cboFont",
                         {QStringLiteral("宋体"), QStringLiteral("黑体"), QStringLiteral("楷体"), QStringLiteral("仿宋"),
                          QStringLiteral("微软雅黑"), QStringLiteral("Arial")},
                         [this] { applyFont(); });
    m_fontFamily->setEditable(true);
    m_fontFamily->setInsertPolicy(QComboBox::NoInsert);
    // Typed family names apply when editing ends; picked ones apply through activated.
    connect(m_fontFamily->lineEdit(), &QLineEdit::editingFinished, this, guarded([this] { applyFont(); }));
    of->addRow(QStringLiteral("字体(&F)"), m_fontFamily);
    m_fontSize = spin("spnFontSize", 4, 96, [this] { applyFont(); });
    m_fontSize->setDecimals(1);
    m_bold = check("chkBold", QStringLiteral("粗体"), [this] { applyFont(); });
    m_italic = check("chkItalic", QStringLiteral("斜体"), [this] { applyFont(); });
    of->addRow(QStringLiteral("字号(&S)"), row({m_fontSize, m_bold, m_italic}));
    m_hAlign = combo("cboHAlign", {QStringLiteral("左"), QStringLiteral("居中"), QStringLiteral("右"), QStringLiteral("两端")},
                     [this] { applyAlign(); });
    m_vAlign = combo("cboVAlign", {QStringLiteral("上"), QStringLiteral("中"), QStringLiteral("下")}, [this] { applyAlign(); });
    of->addRow(QStringLiteral("对齐(&A)"), row({m_hAlign, m_vAlign}));
    const QString sides[] = {QStringLiteral("左"), QStringLiteral("上"), QStringLiteral("右"), QStringLiteral("下")};
    for (int i = 0; i < 4; ++i)
        m_frameSides[i] = check(QByteArray("chkFrame").append(char('0' + i)).constData(), sides[i], [this] { applyFrame(); });
    of->addRow(QStringLiteral("边框"), row({m_frameSides[0], m_frameSides[1], m_frameSides[2], m_frameSides[3]}));
    m_frameWidth = spin("spnFrameWidth", 0, 5, [this] {
        applyObjects(QStringLiteral("修改边框"), [&](Rpt::Object &o) { o.frameWidth = m_frameWidth->value(); });
    });
    m_frameWidth->setSingleStep(0.1);
    of->addRow(QStringLiteral("边框线宽"), m_frameWidth);
    of->addRow(QStringLiteral("边框颜色"),
               colorEdit("edtFrameColor", &m_frameColor, QStringLiteral("修改边框"), QStringLiteral("边框颜色"),
                         [](Rpt::Object &o, const QString &v) { o.frameColor = v; }));
    of->addRow(QStringLiteral("填充"), colorEdit("edtFill", &m_fill, QStringLiteral("修改填充"), QStringLiteral("填充颜色"),
                                                 [](Rpt::Object &o, const QString &v) { o.fill = v; }));
    of->addRow(QStringLiteral("文字颜色"), colorEdit("edtColor", &m_color, QStringLiteral("修改颜色"), QStringLiteral("文字颜色"),
                                                     [](Rpt::Object &o, const QString &v) { o.color = v; }));
    m_wrap = combo("cboWrap", {QStringLiteral("按词换行"), QStringLiteral("任意处换行"), QStringLiteral("不换行")}, [this] {
        // Index 0 stores the empty kWrap entry, the default word wrap.
        applyObjects(QStringLiteral("修改换行"), [&](Rpt::Object &o) { o.wrap = QLatin1String(kWrap[m_wrap->currentIndex()]); });
    });
    of->addRow(QStringLiteral("换行"), m_wrap);
    auto applyFormat = [this] {
        applyObjects(QStringLiteral("修改格式"), [&](Rpt::Object &o) { o.format = m_format->currentText().trimmed(); });
    };
    // Entries are format specs, shown as they are stored; free text is trimmed and stored as
    // typed.
    m_format =
        combo("cboFormat",
              {QString(), QStringLiteral("number:2"), QStringLiteral("number:0"), QStringLiteral("fixed:2"),
               QStringLiteral("date:yyyy-MM-dd"), QStringLiteral("datetime:yyyy-MM-dd hh:mm"), QStringLiteral("bool:是|否")},
              applyFormat);
    m_format->setEditable(true);
    m_format->setInsertPolicy(QComboBox::NoInsert);
    m_format->setToolTip(QStringLiteral("number:N 千分位 N 位小数；fixed:N；date:格式；datetime:格式；bool:是|否"));
    connect(m_format->lineEdit(), &QLineEdit::editingFinished, this, guarded(applyFormat));
    of->addRow(QStringLiteral("格式(&M)"), m_format);
    m_stretch = check("chkStretch", QStringLiteral("随内容伸展"), [this] {
        applyObjects(QStringLiteral("修改伸展"), [&](Rpt::Object &o) { o.stretch = m_stretch->isChecked(); });
    });
    m_stretchToBand = check("chkStretchToBand", QStringLiteral("与带同高"), [this] {
        applyObjects(QStringLiteral("修改伸展"), [&](Rpt::Object &o) { o.stretchToBand = m_stretchToBand->isChecked(); });
    });
    m_hideZero = check("chkHideZero", QStringLiteral("零值不显示"), [this] {
        applyObjects(QStringLiteral("修改零值"), [&](Rpt::Object &o) { o.hideZero = m_hideZero->isChecked(); });
    });
    of->addRow(row({m_stretch, m_stretchToBand}));
    of->addRow(m_hideZero);
    column->addWidget(m_objectBox);

    // the current band
    m_bandBox = new QGroupBox(QStringLiteral("带"), form);
    m_bandBox->setObjectName(QStringLiteral("grpBand"));
    auto *bf = new QFormLayout(m_bandBox);
    m_bandHeight = spin("spnBandHeight", 0, 2000, [this] {
        applyBand(QStringLiteral("改变带高度"), [&](Rpt::Band &b) { b.height = m_bandHeight->value(); });
    });
    bf->addRow(QStringLiteral("高度(毫米)"), m_bandHeight);
    m_repeat = check("chkRepeat", QStringLiteral("每页重复打印"), [this] {
        applyBand(QStringLiteral("修改带"), [&](Rpt::Band &b) { b.repeatOnNewPage = m_repeat->isChecked(); });
    });
    m_keepWithData = check("chkKeepWithData", QStringLiteral("与第一行数据同页"), [this] {
        applyBand(QStringLiteral("修改带"), [&](Rpt::Band &b) { b.keepWithData = m_keepWithData->isChecked(); });
    });
    bf->addRow(m_repeat);
    bf->addRow(m_keepWithData);
    m_groupBy = line("edtGroupBy", [this] {
        const int s = m_scene->currentSlot();
        if (s >= 0 && m_slots.at(s).group)
            change(QStringLiteral("修改分组条件"), [&] { m_slots[s].group->by = m_groupBy->text().trimmed(); });
    });
    m_groupBy->setPlaceholderText(QStringLiteral("例如 frxDM.\"F_type\""));
    bf->addRow(QStringLiteral("分组条件"), m_groupBy);
    column->addWidget(m_bandBox);

    // its data band
    m_dataBox = new QGroupBox(QStringLiteral("数据带"), form);
    m_dataBox->setObjectName(QStringLiteral("grpData"));
    auto *df = new QFormLayout(m_dataBox);
    m_dataName = line("edtDataName", [this] {
        applyData(QStringLiteral("修改数据带"), [&](Rpt::Data &d) { d.name = m_dataName->text().trimmed(); });
    });
    df->addRow(QStringLiteral("名称"), m_dataName);
    auto applyDataset = [this] {
        applyData(QStringLiteral("修改数据集"), [&](Rpt::Data &d) { d.dataset = m_dataset->currentText().trimmed(); });
    };
    // Lists the bound source names; the box is editable, so any name can be typed.
    m_dataset = combo("cboDataset", m_sources.names(), applyDataset);
    m_dataset->setEditable(true);
    m_dataset->setInsertPolicy(QComboBox::NoInsert);
    connect(m_dataset->lineEdit(), &QLineEdit::editingFinished, this, guarded(applyDataset));
    df->addRow(QStringLiteral("数据集"), m_dataset);
    m_relation = line("edtRelation", [this] {
        applyData(QStringLiteral("修改关联"), [&](Rpt::Data &d) { d.relation = m_relation->text().trimmed(); });
    });
    m_relation->setPlaceholderText(QStringLiteral("主字段=明细字段"));
    df->addRow(QStringLiteral("关联"), m_relation);
    m_rowsPerPage = line("edtRowsPerPage", [this] {
        applyData(QStringLiteral("修改每页行数"), [&](Rpt::Data &d) { d.rowsPerPage = m_rowsPerPage->text().trimmed(); });
    });
    m_rowsPerPage->setPlaceholderText(QStringLiteral("不限"));
    df->addRow(QStringLiteral("每页行数"), m_rowsPerPage);
    m_padRows = check("chkPadRows", QStringLiteral("不足一页时补空行"), [this] {
        applyData(QStringLiteral("修改数据带"), [&](Rpt::Data &d) { d.padRows = m_padRows->isChecked(); });
    });
    m_printIfEmpty = check("chkPrintIfEmpty", QStringLiteral("没有数据也打印"), [this] {
        applyData(QStringLiteral("修改数据带"), [&](Rpt::Data &d) { d.printIfEmpty = m_printIfEmpty->isChecked(); });
    });
    m_startNewPage = check("chkStartNewPage", QStringLiteral("每行另起一页"), [this] {
        applyData(QStringLiteral("修改数据带"), [&](Rpt::Data &d) { d.startNewPage = m_startNewPage->isChecked(); });
    });
    df->addRow(m_padRows);
    df->addRow(m_printIfEmpty);
    df->addRow(m_startNewPage);
    column->addWidget(m_dataBox);

    // the page when nothing is picked
    m_pageGroup = new QGroupBox(QStringLiteral("页面（单位：毫米）"), form);
    m_pageGroup->setObjectName(QStringLiteral("grpPage"));
    auto *pf = new QFormLayout(m_pageGroup);
    m_title = line("edtTitle", [this] {
        applyPage(QStringLiteral("修改标题"), [&](Rpt::Report &r, Rpt::Page &) { r.title = m_title->text().trimmed(); });
    });
    pf->addRow(QStringLiteral("报表标题"), m_title);
    m_paper = combo("cboPaper",
                    {QStringLiteral("A4"), QStringLiteral("A5"), QStringLiteral("A3"), QStringLiteral("B5"),
                     QStringLiteral("Letter"), QStringLiteral("自定义")},
                    [this] {
                        applyPage(QStringLiteral("修改纸张"), [&](Rpt::Report &, Rpt::Page &p) {
                            // Picking a paper also sets width and height through paperSize.
                            p.paper = QLatin1String(kPapers[m_paper->currentIndex()]);
                            Rpt::paperSize(p.paper, &p.width, &p.height);
                        });
                    });
    pf->addRow(QStringLiteral("纸张"), m_paper);
    m_paperW = spin("spnPaperW", 20, 2000, [this] {
        applyPage(QStringLiteral("修改纸张"), [&](Rpt::Report &, Rpt::Page &p) { p.width = m_paperW->value(); });
    });
    m_paperH = spin("spnPaperH", 20, 5000, [this] {
        applyPage(QStringLiteral("修改纸张"), [&](Rpt::Report &, Rpt::Page &p) { p.height = m_paperH->value(); });
    });
    pf->addRow(QStringLiteral("纸宽"), m_paperW);
    pf->addRow(QStringLiteral("纸高"), m_paperH);
    m_landscape = check("chkLandscape", QStringLiteral("横向"), [this] {
        applyPage(QStringLiteral("修改方向"), [&](Rpt::Report &, Rpt::Page &p) { p.landscape = m_landscape->isChecked(); });
    });
    pf->addRow(m_landscape);
    const char *marginNames[] = {"spnMarginLeft", "spnMarginTop", "spnMarginRight", "spnMarginBottom"};
    const QString marginLabels[] = {QStringLiteral("左边距"), QStringLiteral("上边距"), QStringLiteral("右边距"),
                                    QStringLiteral("下边距")};
    for (int i = 0; i < 4; ++i) {
        m_margins[i] = spin(marginNames[i], 0, 100, [this, i] {
            applyPage(QStringLiteral("修改边距"), [&](Rpt::Report &, Rpt::Page &p) {
                // i picks the margin in the order of marginNames: left, top, right, bottom.
                double *m[] = {&p.marginLeft, &p.marginTop, &p.marginRight, &p.marginBottom};
                *m[i] = m_margins[i]->value();
            });
        });
        pf->addRow(marginLabels[i], m_margins[i]);
    }
    m_pageFont = line("edtPageFont", [this] {
        applyPage(QStringLiteral("修改字体"), [&](Rpt::Report &, Rpt::Page &p) { p.font = m_pageFont->text().trimmed(); });
    });
    m_pageFont->setPlaceholderText(QStringLiteral("宋体,10.5"));
    pf->addRow(QStringLiteral("默认字体"), m_pageFont);
    column->addWidget(m_pageGroup);
    column->addStretch(1);
    return form;
}

void ReportDesigner::loadForm()
{
    // Skips calls made before buildForm has run and during relayout, when the slots may be stale.
    if (!m_objectBox || m_relayout)
        return;
    m_loading = true;
    const QList<ObjRef> sel = selection();
    // A current band counts only while no object is selected. The page group shows when neither is
    // set.
    const int slot = sel.isEmpty() ? m_scene->currentSlot() : -1;
    const Rpt::Object *o = sel.isEmpty() ? nullptr : object(sel.first());
    m_objectBox->setVisible(o);
    m_bandBox->setVisible(slot >= 0);
    m_dataBox->setVisible(slot >= 0 && m_slots.at(slot).data);
    m_pageGroup->setVisible(!o && slot < 0);
    const Rpt::Page &p = page();
    if (o) {
        // Several objects show the first one's values; edits apply to all of them.
        m_objectBox->setTitle(sel.size() > 1 ? QStringLiteral("%1 个对象（单位：毫米）").arg(sel.size())
                                             : QStringLiteral("对象（单位：毫米）"));
        m_name->setText(o->name);
        m_name->setEnabled(sel.size() == 1);
        m_text->setText(o->text);
        m_text->setEnabled(o->kind != Rpt::ObjectKind::Line);
        m_textError->hide();
        m_x->setValue(o->x);
        m_y->setValue(o->y);
        m_w->setValue(o->w);
        m_h->setValue(o->h);
        // An empty object font falls back to the page font. Example: "family,16,b" gives family,
        // size 16, bold on; a missing or non-positive size shows 10.5.
        const QStringList font = (o->font.isEmpty() ? p.font : o->font).split(QLatin1Char(','));
        m_fontFamily->setEditText(font.value(0).trimmed());
        m_fontSize->setValue(font.value(1).toDouble() > 0 ? font.value(1).toDouble() : 10.5);
        m_bold->setChecked(font.mid(2).contains(QStringLiteral("b")));
        m_italic->setChecked(font.mid(2).contains(QStringLiteral("i")));
        const QStringList align = o->align.toLower().split(QLatin1Char(','), Qt::SkipEmptyParts);
        // Defaults are left and middle, which applyAlign leaves out; tokens override them, so
        // "right" shows right and middle.
        m_hAlign->setCurrentIndex(0);
        m_vAlign->setCurrentIndex(1);
        for (const QString &a : align) {
            for (int i = 0; i < 4; ++i)
                if (a.trimmed() == QLatin1String(kHAlign[i]))
                    m_hAlign->setCurrentIndex(i);
            for (int i = 0; i < 3; ++i)
                if (a.trimmed() == QLatin1String(kVAlign[i]))
                    m_vAlign->setCurrentIndex(i);
        }
        const QString frame = o->frame.trimmed().toLower();
        const QStringList parts = frame.split(QLatin1Char(','), Qt::SkipEmptyParts);
        const char *const sideCodes[][2] = {{"l", "left"}, {"t", "top"}, {"r", "right"}, {"b", "bottom"}};
        // "all" checks every side; otherwise a side is checked by its letter or its word, e.g.
        // "l,bottom" checks left and bottom.
        for (int i = 0; i < 4; ++i)
            m_frameSides[i]->setChecked(frame == QLatin1String("all") || parts.contains(QLatin1String(sideCodes[i][0]))
                                        || parts.contains(QLatin1String(sideCodes[i][1])));
        m_frameWidth->setValue(o->frameWidth);
        m_frameColor->setText(o->frameColor);
        m_fill->setText(o->fill);
        m_color->setText(o->color);
        m_wrap->setCurrentIndex(o->wrap == QLatin1String("anywhere") ? 1 : o->wrap == QLatin1String("none") ? 2 : 0);
        m_format->setEditText(o->format);
        m_stretch->setChecked(o->stretch);
        m_stretchToBand->setChecked(o->stretchToBand);
        m_hideZero->setChecked(o->hideZero);
    }
    if (slot >= 0) {
        const Slot &s = m_slots.at(slot);
        m_bandBox->setTitle(s.caption);
        m_bandHeight->setValue(s.band->height);
        m_repeat->setChecked(s.band->repeatOnNewPage);
        m_keepWithData->setChecked(s.band->keepWithData);
        m_groupBy->setText(s.group ? s.group->by : QString());
        // The group condition row is shown only for group bands.
        static_cast<QFormLayout *>(m_bandBox->layout())->setRowVisible(m_groupBy, s.group);
        if (s.data) {
            m_dataName->setText(s.data->name);
            m_dataset->setEditText(s.data->dataset);
            m_relation->setText(s.data->relation);
            m_rowsPerPage->setText(s.data->rowsPerPage);
            m_padRows->setChecked(s.data->padRows);
            m_printIfEmpty->setChecked(s.data->printIfEmpty);
            m_startNewPage->setChecked(s.data->startNewPage);
        }
    }
    if (!o && slot < 0) {
        m_title->setText(m_report.title);
        // A paper matching none of the first five names, compared case-insensitively, shows as
        // custom (index 5), the only case where width and height can be edited.
        int paper = 5;
        for (int i = 0; i < 5; ++i)
            if (p.paper.compare(QLatin1String(kPapers[i]), Qt::CaseInsensitive) == 0)
                paper = i;
        m_paper->setCurrentIndex(paper);
        m_paperW->setValue(p.width);
        m_paperH->setValue(p.height);
        m_paperW->setEnabled(paper == 5);
        m_paperH->setEnabled(paper == 5);
        m_landscape->setChecked(p.landscape);
        const double margins[] = {p.marginLeft, p.marginTop, p.marginRight, p.marginBottom};
        for (int i = 0; i < 4; ++i)
            m_margins[i]->setValue(margins[i]);
        m_pageFont->setText(p.font);
    }
    const int picked = int(sel.size());
    for (QAction *a : std::as_const(m_alignActions))
        a->setEnabled(picked >= 2);
    m_actCopy->setEnabled(picked > 0);
    m_actPaste->setEnabled(!m_clipboard.isEmpty());
    m_actDelete->setEnabled(picked > 0 || m_scene->currentSlot() >= 0);
    m_loading = false;
}

void ReportDesigner::applyObjects(const QString &what, const std::function<void(Rpt::Object &)> &f)
{
    const QList<ObjRef> sel = selection();
    if (sel.isEmpty())
        return;
    // Each ref is resolved afresh inside the change; ones that no longer resolve are skipped.
    change(what, [&] {
        for (const ObjRef &r : sel)
            if (Rpt::Object *o = object(r))
                f(*o);
    });
}

void ReportDesigner::applyBand(const QString &what, const std::function<void(Rpt::Band &)> &f)
{
    const int s = m_scene->currentSlot();
    if (s >= 0)
        change(what, [&] { f(*m_slots[s].band); });
}

void ReportDesigner::applyData(const QString &what, const std::function<void(Rpt::Data &)> &f)
{
    const int s = m_scene->currentSlot();
    if (s >= 0 && m_slots.at(s).data)
        change(what, [&] { f(*m_slots[s].data); });
}

void ReportDesigner::applyPage(const QString &what, const std::function<void(Rpt::Report &, Rpt::Page &)> &f)
{
    change(what, [&] { f(m_report, page()); });
}

void ReportDesigner::applyFont()
{
    // Example: family at 10.5 pt, bold → "family,10.5,b"; the order matches what loadForm parses.
    QString spec = m_fontFamily->currentText().trimmed() + QLatin1Char(',') + QString::number(m_fontSize->value());
    if (m_bold->isChecked())
        spec += QStringLiteral(",b");
    if (m_italic->isChecked())
        spec += QStringLiteral(",i");
    applyObjects(QStringLiteral("修改字体"), [&](Rpt::Object &o) { o.font = spec; });
}

void ReportDesigner::applyAlign()
{
    QStringList parts;
    // Defaults are left out: left with middle gives an empty spec, and center with top gives
    // "center,top".
    if (m_hAlign->currentIndex() != 0)
        parts.append(QLatin1String(kHAlign[m_hAlign->currentIndex()]));
    if (m_vAlign->currentIndex() != 1)
        parts.append(QLatin1String(kVAlign[m_vAlign->currentIndex()]));
    const QString spec = parts.join(QLatin1Char(','));
    applyObjects(QStringLiteral("修改对齐"), [&](Rpt::Object &o) { o.align = spec; });
}

void ReportDesigner::applyFrame()
{
    QStringList sides;
    const char *codes[] = {"l", "t", "r", "b"};
    for (int i = 0; i < 4; ++i)
        if (m_frameSides[i]->isChecked())
            sides.append(QLatin1String(codes[i]));
    // Four sides give "all", none gives an empty spec, and left with bottom gives "l,b".
    const QString spec = sides.size() == 4 ? QStringLiteral("all") : sides.join(QLatin1Char(','));
    applyObjects(QStringLiteral("修改边框"), [&](Rpt::Object &o) { o.frame = spec; });
}

void ReportDesigner::applyText()
{
    const QString text = m_text->text();
    QList<Rpt::ParseError> errors;
    // Text that fails to parse is never applied. The first error shows with a 1-based position,
    // and the text stays in the box.
    Rpt::TextTemplate::parse(text, &errors);
    if (!errors.isEmpty()) {
        // kept in the box, not applied, until it can be read
        m_textError->setText(
            QStringLiteral("第 %1 个字符处有误：%2").arg(errors.first().position + 1).arg(errors.first().message));
        m_textError->show();
        return;
    }
    m_textError->hide();
    applyObjects(QStringLiteral("修改文本"), [&](Rpt::Object &o) {
        // Lines keep their empty text even when selected with text objects.
        if (o.kind != Rpt::ObjectKind::Line)
            o.text = text;
    });
}

QString ReportDesigner::pickColor(const QString &current)
{
    // Starts from the current colour when it is valid, otherwise black. Accepting returns #rrggbb;
    // cancelling returns an empty string.
    QColorDialog dialog(QColor::isValidColor(current) ? QColor(current) : QColor(Qt::black), this);
    dialog.setObjectName(QStringLiteral("dlgColor"));
    if (execModal(&dialog) != QDialog::Accepted)
        return {};
    return dialog.selectedColor().name();
}
