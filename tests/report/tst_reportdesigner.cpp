// The report designer on template files made in the test: mouse, keys and
// the property form change the template, undo and redo bring it back, and
// what is saved loads again unchanged.
#include "platform/Messages.h"
#include "report/ReportExpr.h"
#include "report/ReportXml.h"
#include "report/widgets/ReportDesigner.h"
#include "report/widgets/ReportDesignerParts.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <QWheelEvent>

using namespace Rpt;
using namespace TestSupport;

namespace {

// The template has a page header, one data band on frxDM with header, row and footer, and a page
// footer, with positions and sizes in millimetres. The keep attribute on Name has no meaning here
// and must survive a save through Object::extra.
const char *kTemplate = R"(<?xml version="1.0" encoding="UTF-8"?>
<report version="1" title="货品清单">
 <page>
  <pageHeader height="12"><text name="Title" w="190" h="10" font="黑体,16,b" align="center">货品清单</text></pageHeader>
  <data name="Lines" dataset="frxDM">
   <header height="6">
    <text name="HdrName" w="40" h="6" frame="all">品名</text>
    <text name="HdrAmount" x="40" w="30" h="6" frame="all">金额</text>
   </header>
   <row height="6">
    <text name="Name" x="2" w="38" h="6" frame="all" keep="yes">[frxDM."F_name"]</text>
    <text name="Amount" x="40" w="30" h="6" frame="all" align="right" format="number:2">[frxDM."F_amount"]</text>
   </row>
   <footer height="10">
    <text name="Total" x="45" w="25" h="6" format="number:2">合计：[SUM(frxDM."F_amount")]</text>
    <line name="Rule" y="8" w="70"/>
   </footer>
  </data>
  <pageFooter height="8"><text name="PageNo" w="190" h="6" align="center">第 [Page] 页</text></pageFooter>
 </page>
</report>
)";

QByteArray readAll(const QString &path)
{
    // An unreadable file gives an empty array, so comparing it with expected bytes fails instead
    // of aborting.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // True only when the file opened and every byte was written.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A template file in a folder of its own and the data the designer is bound to.
struct Bench
{
    QTemporaryDir dir;
    // goods provides the three fields the template and the tests use plus one row, and it is bound
    // as frxDM; customers is bound as frxMain.
    TableSource goods{{QStringLiteral("F_name"), QStringLiteral("F_amount"), QStringLiteral("F_code")},
                      {{QStringLiteral("螺丝"), 1.5, "A1"}}};
    TableSource customers{{QStringLiteral("F_cltName")}, {{QStringLiteral("甲公司")}}};
    Sources sources;
    QString path;

    explicit Bench(const QString &file = QStringLiteral("货品清单.fr3"))
    {
        sources.bind(QStringLiteral("frxDM"), &goods);
        sources.bind(QStringLiteral("frxMain"), &customers);
        path = dir.filePath(file);
    }
    Report load() const
    {
        Report r;
        // A failed load only warns and returns the Report as it stands after the attempt, so the
        // test goes on and fails on its own comparisons.
        const LoadResult res = Rpt::load(path, &r);
        if (!res.ok())
            qWarning("%s", qPrintable(res.message));
        return r;
    }
};

// A designer on the bench's template, on screen.
std::unique_ptr<ReportDesigner> open(Bench &b)
{
    // The template file is rewritten on every open, so no test sees another's saved changes. The
    // window is made active because the tests use keys; a failed activation only warns.
    writeAll(b.path, kTemplate);
    auto d = std::make_unique<ReportDesigner>(b.path, b.load(), b.sources);
    d->resize(1280, 820);
    d->show();
    d->activateWindow();
    if (!QTest::qWaitForWindowActive(d.get()))
        qWarning("the designer did not become active");
    return d;
}

QWidget *viewport(ReportDesigner &d) { return d.view()->viewport(); }
QPoint at(ReportDesigner &d, const QPointF &scene) { return d.view()->mapFromScene(scene); }

void mouse(QWidget *w, QEvent::Type type, const QPoint &pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods = {})
{
    // A move carries NoButton as the button that changed while the buttons mask still holds the
    // left one; a press or release names LeftButton.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons, mods);
    QApplication::sendEvent(w, &e);
}

// Presses at FROM, moves in steps to TO and lets go, as a hand does.
void drag(ReportDesigner &d, const QPointF &from, const QPointF &to, Qt::KeyboardModifiers mods = {})
{
    QWidget *vp = viewport(d);
    mouse(vp, QEvent::MouseButtonPress, at(d, from), Qt::LeftButton, mods);
    // Four intermediate moves each add a quarter of the distance. A drag of (10.2, 0.3) passes
    // (2.55, 0.075), (5.1, 0.15) and so on before the release at the target, all mapped from scene
    // millimetres to viewport pixels.
    for (int i = 1; i <= 4; ++i)
        mouse(vp, QEvent::MouseMove, at(d, from + (to - from) * i / 4), Qt::LeftButton, mods);
    mouse(vp, QEvent::MouseButtonRelease, at(d, to), Qt::NoButton, mods);
}

void clickAt(ReportDesigner &d, const QPointF &p, Qt::KeyboardModifiers mods = {})
{
    mouse(viewport(d), QEvent::MouseButtonPress, at(d, p), Qt::LeftButton, mods);
    mouse(viewport(d), QEvent::MouseButtonRelease, at(d, p), Qt::NoButton, mods);
}

// findObject is not const, hence the cast; the result is dereferenced at once, so the name must
// exist in the report.
const Object &obj(const Report &r, const QString &name) { return *const_cast<Report &>(r).findObject(name); }

void trigger(ReportDesigner &d, const char *action)
{
    // The action must exist and be enabled, so a greyed-out command fails the test instead of
    // doing nothing.
    auto *a = d.findChild<QAction *>(QLatin1String(action));
    QVERIFY2(a, action);
    QVERIFY2(a->isEnabled(), action);
    a->trigger();
}

// Types into a field of the form and leaves it with Enter.
void enter(QLineEdit *edit, const QString &text)
{
    // Selecting all and deleting empties the field; Return then commits the new text to the form.
    edit->setFocus();
    edit->selectAll();
    edit->del();
    typeText(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

} // namespace

class TestReportDesigner : public QObject
{
    Q_OBJECT

private slots:
    void moveEditUndoAndSave()
    {
        Bench b;
        Script s;
        auto d = open(b);
        // A freshly opened template is unmodified, and its title carries the file name without a
        // star.
        QCOMPARE(d->windowTitle(), QStringLiteral("报表设计 - 货品清单.fr3"));
        QVERIFY(!d->isModified());

        // drag "Name" 10 mm to the right and 1 mm down: it snaps to whole millimetres
        const QRectF box = d->objectRect(QStringLiteral("Name"));
        QVERIFY(!box.isEmpty());
        // Name starts at x 2, so 2 + 10.2 = 12.2 snaps to 12, and the 0.3 mm vertical move snaps
        // back to 0.
        drag(*d, box.center(), box.center() + QPointF(10.2, 0.3));
        QCOMPARE(d->selectedNames(), QStringList{QStringLiteral("Name")});
        QCOMPARE(obj(d->report(), QStringLiteral("Name")).x, 12.0);
        QCOMPARE(obj(d->report(), QStringLiteral("Name")).y, 0.0);
        QVERIFY(d->isModified());
        QCOMPARE(d->windowTitle(), QStringLiteral("报表设计 - 货品清单.fr3 *"));

        // arrow keys nudge by half a millimetre; with Shift they resize
        QTest::keyClick(d->view(), Qt::Key_Right);
        QTest::keyClick(d->view(), Qt::Key_Right);
        QTest::keyClick(d->view(), Qt::Key_Left);
        // Two steps right and one left give 12 + 0.5 + 0.5 − 0.5 = 12.5; Shift+Right then widens
        // 38 to 38.5.
        QCOMPARE(obj(d->report(), QStringLiteral("Name")).x, 12.5);
        QTest::keyClick(d->view(), Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(obj(d->report(), QStringLiteral("Name")).w, 38.5);

        // the property form: text, and a width for the selection
        enter(child<QLineEdit>(d.get(), "edtObjText"), QStringLiteral("品名：[frxDM.\"F_name\"]"));
        QCOMPARE(obj(d->report(), QStringLiteral("Name")).text, QStringLiteral("品名：[frxDM.\"F_name\"]"));
        auto *w = child<QDoubleSpinBox>(d.get(), "spnW");
        w->setFocus();
        w->selectAll();
        QTest::keyClicks(w, "45");
        QTest::keyClick(w, Qt::Key_Return);
        QCOMPARE(obj(d->report(), QStringLiteral("Name")).w, 45.0);

        // the lower edge of the row band dragged down 4 mm
        const QRectF amount = d->objectRect(QStringLiteral("Amount"));
        // A point 20 mm right of Amount on its lower edge lies on the row band's edge clear of any
        // object, so the drag resizes the band from 6 to 10.
        const QPointF edge(amount.right() + 20, amount.bottom());
        drag(*d, edge, edge + QPointF(0, 4));
        QCOMPARE(d->report().pages[0].data[0].row->height, 10.0);

        // each gesture is one step back; redo goes forward again
        trigger(*d, "actUndo");
        QCOMPARE(d->report().pages[0].data[0].row->height, 6.0);
        trigger(*d, "actUndo");
        QCOMPARE(obj(d->report(), QStringLiteral("Name")).w, 38.5);
        trigger(*d, "actUndo");
        QCOMPARE(obj(d->report(), QStringLiteral("Name")).text, QStringLiteral("[frxDM.\"F_name\"]"));
        trigger(*d, "actRedo");
        QCOMPARE(obj(d->report(), QStringLiteral("Name")).text, QStringLiteral("品名：[frxDM.\"F_name\"]"));
        trigger(*d, "actRedo");
        trigger(*d, "actRedo");
        QCOMPARE(d->report().pages[0].data[0].row->height, 10.0);

        // saved with Ctrl+S: the file loads back with the changes and the
        // attribute this program does not know
        d->view()->setFocus();
        QTest::keyClick(d.get(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!d->isModified());
        QCOMPARE(d->windowTitle(), QStringLiteral("报表设计 - 货品清单.fr3"));
        const Report back = b.load();
        QCOMPARE(back, d->report());
        QCOMPARE(obj(back, QStringLiteral("Name")).x, 12.5);
        QCOMPARE(obj(back, QStringLiteral("Name")).w, 45.0);
        QCOMPARE(obj(back, QStringLiteral("Name")).extra.value(QStringLiteral("keep")), QStringLiteral("yes"));
        // Saving again with no change must write the same bytes, so the output is stable across
        // saves.
        const QByteArray first = readAll(b.path);
        QString error;
        QVERIFY2(d->save(&error), qPrintable(error));
        QCOMPARE(readAll(b.path), first);
        QVERIFY(d->wasSaved());

        // nothing changed since: closing does not ask
        d->reject();
        // With no change since the save, reject closes without a question, and the result reads
        // Accepted after a save in this session.
        QVERIFY(!d->isVisible());
        QCOMPARE(d->result(), int(QDialog::Accepted));
    }

    void selectAlignCopyPasteDelete()
    {
        Bench b;
        Script s;
        auto d = open(b);
        // click one, Ctrl+click another: aligned to the first picked
        clickAt(*d, d->objectRect(QStringLiteral("HdrAmount")).center());
        clickAt(*d, d->objectRect(QStringLiteral("Total")).center(), Qt::ControlModifier);
        QCOMPARE(d->selectedNames(), (QStringList{QStringLiteral("HdrAmount"), QStringLiteral("Total")}));
        trigger(*d, "actAlignLeft");
        trigger(*d, "actSameWidth");
        QCOMPARE(obj(d->report(), QStringLiteral("Total")).x, 40.0);
        QCOMPARE(obj(d->report(), QStringLiteral("Total")).w, 30.0);
        clickAt(*d, d->objectRect(QStringLiteral("Name")).center());
        clickAt(*d, d->objectRect(QStringLiteral("HdrName")).center(), Qt::ShiftModifier);
        // Shift+click also adds, with Name first (x 2, w 38, right edge 40). Aligning left moves
        // HdrName to 2; aligning right puts its 40 mm width at x 0.
        trigger(*d, "actAlignLeft");
        QCOMPARE(obj(d->report(), QStringLiteral("HdrName")).x, 2.0);
        trigger(*d, "actAlignRight");
        QCOMPARE(obj(d->report(), QStringLiteral("HdrName")).x, 0.0); // right edges at 40 mm

        // a rubber band from empty paper over both row texts
        const QRectF name = d->objectRect(QStringLiteral("Name")), amount = d->objectRect(QStringLiteral("Amount"));
        // The band starts on empty paper right of Amount and ends inside Name, so it covers both
        // row texts.
        drag(*d, QPointF(amount.right() + 30, name.top() + 1), QPointF(name.left() + 5, name.top() + 3));
        QCOMPARE(d->selectedNames().size(), 2);
        QVERIFY(d->selectedNames().contains(QStringLiteral("Amount")));

        // copy and paste with the keys, in the band of the selection, beside the originals
        d->view()->setFocus();
        QTest::keyClick(d->view(), Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(d->view(), Qt::Key_V, Qt::ControlModifier);
        const QStringList pasted = d->selectedNames();
        QCOMPARE(pasted.size(), 2);
        QVERIFY(!pasted.contains(QStringLiteral("Name")) && !pasted.contains(QStringLiteral("Amount")));
        QCOMPARE(d->report().pages[0].data[0].row->objects.size(), 4);
        // the rubber band grew from the right: Amount was picked first
        QCOMPARE(obj(d->report(), pasted.first()).text, obj(d->report(), QStringLiteral("Amount")).text);
        // Each copy sits 2 mm right of its original.
        QCOMPARE(obj(d->report(), pasted.first()).x, obj(d->report(), QStringLiteral("Amount")).x + 2);
        // Delete removes only the selected copies and leaves nothing selected.
        QTest::keyClick(d->view(), Qt::Key_Delete);
        QCOMPARE(d->report().pages[0].data[0].row->objects.size(), 2);
        QVERIFY(d->selectedNames().isEmpty());

        // a band picked on its caption and deleted goes with its objects; undo brings it back
        const QRectF total = d->objectRect(QStringLiteral("Total"));
        // Clicking 2.5 mm above Total and 40 mm to its right selects the footer band, not an
        // object. Deleting it removes the band with both its objects, and undo brings back both.
        clickAt(*d, QPointF(total.right() + 40, total.top() - 2.5));
        trigger(*d, "actDelete");
        QVERIFY(!d->report().pages[0].data[0].footer);
        trigger(*d, "actUndo");
        QVERIFY(d->report().pages[0].data[0].footer);
        QCOMPARE(d->report().pages[0].data[0].footer->objects.size(), 2);

        // Tab walks through the objects in print order
        d->selectObjects({QStringLiteral("Title")});
        d->view()->setFocus();
        QTest::keyClick(d->view(), Qt::Key_Tab);
        QCOMPARE(d->selectedNames(), QStringList{QStringLiteral("HdrName")});

        // Answer 2 declines saving, and the file keeps the template's exact bytes.
        s.answer(2);
        d->reject();
        QCOMPARE(s.takeTexts(), QStringList{QStringLiteral("报表已修改，是否保存？")});
        QCOMPARE(readAll(b.path), QByteArray(kTemplate));
    }

    void gripsAltAndZoom()
    {
        Bench b;
        Script s;
        auto d = open(b);
        clickAt(*d, d->objectRect(QStringLiteral("HdrAmount")).center());
        // the bottom right grip: both edges follow the mouse, snapped
        const QRectF box = d->objectRect(QStringLiteral("HdrAmount"));
        // The bottom-right grip moves two edges: w 30 + 7.3 = 37.3 snaps to 37, h 6 − 2.2 = 3.8
        // snaps to 4, and x stays at 40.
        drag(*d, box.bottomRight(), box.bottomRight() + QPointF(7.3, -2.2));
        QCOMPARE(obj(d->report(), QStringLiteral("HdrAmount")).w, 37.0);
        QCOMPARE(obj(d->report(), QStringLiteral("HdrAmount")).h, 4.0);
        QCOMPARE(obj(d->report(), QStringLiteral("HdrAmount")).x, 40.0);
        // the left grip with Alt: no snapping
        const QRectF again = d->objectRect(QStringLiteral("HdrAmount"));
        // With Alt the left edge follows the mouse exactly, to about 43.4; the check that x is not
        // near 43 rules out snapping. The right edge stays at 40 + 37 = 77.
        drag(*d, QPointF(again.left(), again.center().y()), QPointF(again.left() + 3.4, again.center().y()), Qt::AltModifier);
        const double x = obj(d->report(), QStringLiteral("HdrAmount")).x;
        QVERIFY2(x > 43.1 && x < 43.7 && qAbs(x - 43) > 0.05, qPrintable(QString::number(x)));
        QCOMPARE(obj(d->report(), QStringLiteral("HdrAmount")).x + obj(d->report(), QStringLiteral("HdrAmount")).w, 77.0);

        // a move onto another band puts the object into it
        const QRectF hdr = d->objectRect(QStringLiteral("HdrName"));
        const QRectF footer = d->objectRect(QStringLiteral("Total"));
        // Dropping HdrName at the footer's height moves it out of the header into the footer, and
        // the 100 mm shift gives x 100 from 0.
        drag(*d, hdr.center(), QPointF(hdr.center().x() + 100, footer.center().y()));
        QCOMPARE(d->report().pages[0].data[0].header->objects.size(), 1);
        QCOMPARE(d->report().pages[0].data[0].footer->objects.size(), 3);
        QCOMPARE(obj(d->report(), QStringLiteral("HdrName")).x, 100.0);
        QCOMPARE(d->selectedNames(), QStringList{QStringLiteral("HdrName")});

        // Ctrl+wheel zooms, as does the zoom box
        auto *zoom = child<QComboBox>(d.get(), "cboZoom");
        const QString before = zoom->currentText();
        const QPoint c = viewport(*d)->rect().center();
        // One notch of the wheel (angle delta 120) with Ctrl changes the zoom box's text.
        QWheelEvent wheel(c, viewport(*d)->mapToGlobal(c), {}, QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport(*d), &wheel);
        QVERIFY(zoom->currentText() != before);
        zoom->setFocus();
        zoom->lineEdit()->selectAll();
        QTest::keyClicks(zoom, "200");
        QTest::keyClick(zoom, Qt::Key_Return);
        QCOMPARE(zoom->currentText(), QStringLiteral("200%"));
        // Typing 200 into the zoom box sets a scale of 2 × logicalDpiX / 25.4 pixels per
        // millimetre, which is about 7.56 at 96 dpi.
        QCOMPARE(d->view()->transform().m11(), 2.0 * d->logicalDpiX() / 25.4);

        // Ctrl+Down picks the next band for the keyboard
        d->selectObjects({QStringLiteral("Title")});
        // Ctrl+Down moves the keyboard to the next band: objects are deselected and the band and
        // data groups of the form show.
        QTest::keyClick(d->view(), Qt::Key_Down, Qt::ControlModifier);
        QVERIFY(d->selectedNames().isEmpty());
        QVERIFY(child<QWidget>(d.get(), "grpBand")->isVisible());
        QVERIFY(child<QWidget>(d.get(), "grpData")->isVisible());
        s.answer(2);
        d->reject();
        s.takeTexts();
    }

    void newObjectsAndBands()
    {
        Bench b;
        Script s;
        auto d = open(b);
        clickAt(*d, d->objectRect(QStringLiteral("Name")).center());
        // A new text goes into the band of the selected object. Its default name is Memo1, and its
        // x is 70, the right edge of Amount (40 + 30).
        trigger(*d, "actAddText");
        QCOMPARE(d->selectedNames(), QStringList{QStringLiteral("Memo1")});
        QCOMPARE(obj(d->report(), QStringLiteral("Memo1")).x, 70.0); // beside the band's last object
        trigger(*d, "actAddLine");
        QCOMPARE(obj(d->report(), QStringLiteral("Line1")).kind, ObjectKind::Line);
        // A new data band gets the default name Data1 and the dataset frxDM.
        trigger(*d, "actAddData");
        QCOMPARE(d->report().pages[0].data.size(), 2);
        QCOMPARE(d->report().pages[0].data[1].name, QStringLiteral("Data1"));
        QCOMPARE(d->report().pages[0].data[1].dataset, QStringLiteral("frxDM"));
        // the new band is the current one: its properties are on the form
        QVERIFY(child<QWidget>(d.get(), "grpData")->isVisible());
        auto *rows = child<QLineEdit>(d.get(), "edtRowsPerPage");
        // The rows-per-page field takes an expression as text, and the check box sets padRows at
        // once.
        enter(rows, QStringLiteral("[PageMaxRow]"));
        QCOMPARE(d->report().pages[0].data[1].rowsPerPage, QStringLiteral("[PageMaxRow]"));
        child<QCheckBox>(d.get(), "chkPadRows")->click();
        QVERIFY(d->report().pages[0].data[1].padRows);
        s.answer(2);
        d->reject();
        // The one recorded text is the closing question about unsaved changes.
        QCOMPARE(s.takeTexts().size(), 1);
    }

    // Details nest as deep as a file may hold them and no deeper: what the
    // designer saves opens again.
    void detailsNestNoDeeperThanFilesHold()
    {
        Bench b;
        Script s;
        auto d = open(b);
        clickAt(*d, d->objectRect(QStringLiteral("Name")).center());
        // actBandDetail lives in a menu whose aboutToShow refreshes its enabled state, so the
        // signal is emitted before each check.
        auto *detail = d->findChild<QAction *>(QStringLiteral("actBandDetail"));
        auto *menu = qobject_cast<QMenu *>(detail->parent());
        QVERIFY(menu);
        // Each trigger nests a detail under the band just added. After kMaxDataNesting − 1 of them
        // the action is disabled.
        for (int level = 1; level < kMaxDataNesting; ++level) {
            emit menu->aboutToShow();
            QVERIFY2(detail->isEnabled(), qPrintable(QString::number(level)));
            detail->trigger(); // the new band becomes the current one
        }
        emit menu->aboutToShow();
        QVERIFY(!detail->isEnabled());
        QString error;
        QVERIFY2(d->save(&error), qPrintable(error));
        const Report saved = b.load();
        QCOMPARE(saved.pages.size(), 1);
        int levels = 0;
        // The depth is counted by following each band's first child; the saved file must reload
        // with exactly kMaxDataNesting levels.
        for (const Data *data = &saved.pages[0].data[0]; data; data = data->children.isEmpty() ? nullptr : &data->children[0])
            ++levels;
        QCOMPARE(levels, kMaxDataNesting);
        d->reject();
        // The save left nothing unsaved, so closing asks no question.
        QCOMPARE(s.takeTexts(), QStringList());
    }

    void fieldsDropAndInsert()
    {
        Bench b;
        Script s;
        auto d = open(b);
        auto *tree = child<QTreeWidget>(d.get(), "treeFields");
        // F_amount appears once, under the bound name frxDM, among three top groups: data sources,
        // variables and functions.
        const QList<QTreeWidgetItem *> found = tree->findItems(QStringLiteral("F_amount"), Qt::MatchExactly | Qt::MatchRecursive);
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first()->parent()->text(0), QStringLiteral("frxDM")); // the name as the program bound it
        const QStringList top = {tree->topLevelItem(0)->text(0), tree->topLevelItem(1)->text(0), tree->topLevelItem(2)->text(0)};
        QCOMPARE(top, (QStringList{QStringLiteral("数据源"), QStringLiteral("变量"), QStringLiteral("函数")}));

        // dragged from the tree onto the footer band: a new text with the field
        std::unique_ptr<QMimeData> mime(tree->model()->mimeData({tree->indexFromItem(found.first())}));
        QVERIFY(mime);
        const QRectF total = d->objectRect(QStringLiteral("Total"));
        // The drop point is 20.4 mm right of Total's right edge at 70 mm, so the unsnapped 90.4
        // snaps to 90 for the new Memo1.
        const QPoint drop = at(*d, QPointF(total.right() + 20.4, total.top() + 1));
        QDragEnterEvent enter(drop, Qt::CopyAction, mime.get(), Qt::LeftButton, {});
        QApplication::sendEvent(viewport(*d), &enter);
        QDragMoveEvent move(drop, Qt::CopyAction, mime.get(), Qt::LeftButton, {});
        QApplication::sendEvent(viewport(*d), &move);
        QVERIFY(move.isAccepted());
        QDropEvent dropped(drop, Qt::CopyAction, mime.get(), Qt::LeftButton, {});
        QApplication::sendEvent(viewport(*d), &dropped);
        QCOMPARE(d->selectedNames(), QStringList{QStringLiteral("Memo1")});
        const Object memo = obj(d->report(), QStringLiteral("Memo1"));
        QCOMPARE(memo.text, QStringLiteral("[frxDM.\"F_amount\"]"));
        QCOMPARE(memo.x, 90.0);
        QCOMPARE(d->report().pages[0].data[0].footer->objects.size(), 3);

        // Enter on a field adds it to the selected text at its cursor; a
        // function goes in with the cursor between its brackets
        const QTreeWidgetItem *code = tree->findItems(QStringLiteral("F_code"), Qt::MatchExactly | Qt::MatchRecursive).first();
        tree->setFocus();
        tree->setCurrentItem(const_cast<QTreeWidgetItem *>(code));
        // Return on a field with Memo1 selected appends the field at the text's cursor.
        QTest::keyClick(tree, Qt::Key_Return);
        QCOMPARE(obj(d->report(), QStringLiteral("Memo1")).text, QStringLiteral("[frxDM.\"F_amount\"][frxDM.\"F_code\"]"));

        // nothing selected: the field becomes a text of the current band
        d->selectObjects({});
        tree->setCurrentItem(tree->findItems(QStringLiteral("F_cltName"), Qt::MatchExactly | Qt::MatchRecursive).first());
        QTest::keyClick(tree, Qt::Key_Return);
        QCOMPARE(d->selectedNames(), QStringList{QStringLiteral("Memo2")});
        // With nothing selected, the field becomes a new text Memo2 in the current band, qualified
        // with its own dataset frxMain.
        QCOMPARE(obj(d->report(), QStringLiteral("Memo2")).text, QStringLiteral("[frxMain.\"F_cltName\"]"));
        s.answer(2);
        d->reject();
        s.takeTexts();
    }

    void textEditorChecksHoles_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("errorAt"); // where the hole starts; -1: accepted
        // errorAt is the 0-based index of the hole's opening bracket. After the three leading
        // characters 合计：, it is 3, for example.
        QTest::newRow("fields and totals") << QStringLiteral("合计：[SUM(frxDM.\"F_amount\")] 共 [COUNT()] 行") << -1;
        QTest::newRow("literal bracket") << QStringLiteral("[[备注] [Page]") << -1;
        QTest::newRow("hole not closed") << QStringLiteral("合计：[SUM(frxDM.\"F_amount\")") << 3;
        QTest::newRow("operator without operand") << QStringLiteral("金额 [1 + ]") << 3;
        QTest::newRow("total without argument") << QStringLiteral("[SUM()]") << 0;
        // Five thousand nested parentheses must be reported as an error, while thirty thousand
        // chained additions are accepted.
        QTest::newRow("nested too deeply") << "金额 [" + QString("(").repeated(5000) + "1" + QString(")").repeated(5000) + "]"
                                           << 3;
        QTest::newRow("a long sum") << "金额 [1" + QString(" + 1").repeated(30000) + "]" << -1;
    }
    void textEditorChecksHoles()
    {
        QFETCH(QString, text);
        QFETCH(int, errorAt);
        Bench b;
        Script s;
        auto d = open(b);
        const QString before = obj(d->report(), QStringLiteral("Total")).text;
        // a double click on the object opens its text; OK is refused while a hole cannot be read
        s.onModal([&](QDialog *dialog) {
            // The editor opens on the object's current text. An invalid hole keeps it open and
            // Rejected, and a valid text is Accepted at once.
            QCOMPARE(dialog->objectName(), QStringLiteral("ReportTextEditor"));
            auto *edit = child<QPlainTextEdit>(dialog, "edtText");
            QCOMPARE(edit->toPlainText(), before);
            edit->setPlainText(text);
            click(dialog, "btnOk");
            auto *error = child<QLabel>(dialog, "lblError");
            if (errorAt < 0) {
                QCOMPARE(dialog->result(), int(QDialog::Accepted));
                QVERIFY(error->text().isEmpty());
                return;
            }
            QVERIFY(dialog->isVisible());
            QCOMPARE(dialog->result(), int(QDialog::Rejected));
            QList<ParseError> errors;
            TextTemplate::parse(text, &errors);
            QVERIFY(!errors.isEmpty());
            // The parser may report a point inside the hole, so the position is only required to
            // be at or after its start.
            QVERIFY(errors.first().position >= errorAt); // at the hole or inside it
            QVERIFY2(error->text().contains(QStringLiteral("第 %1 个字符").arg(errors.first().position + 1)),
                     qPrintable(error->text()));
            QVERIFY(error->text().contains(errors.first().message));
            // The label shows the 1-based position (the parser's position + 1) with the parser's
            // message, and the cursor is moved to the error.
            QCOMPARE(edit->textCursor().position(), errors.first().position);
            // mended in place, it is accepted
            edit->setPlainText(QStringLiteral("总计：[SUM(frxDM.\"F_amount\")]"));
            click(dialog, "btnOk");
            QCOMPARE(dialog->result(), int(QDialog::Accepted));
        });
        const QPoint p = at(*d, d->objectRect(QStringLiteral("Total")).center());
        // A double-click on Total opens the text editor. The object ends with the typed text if
        // accepted, or else the mended one.
        QTest::mouseDClick(viewport(*d), Qt::LeftButton, {}, p);
        QCOMPARE(s.dialogsShown(), QStringList{QStringLiteral("ReportTextEditor")});
        QCOMPARE(obj(d->report(), QStringLiteral("Total")).text,
                 errorAt < 0 ? text : QStringLiteral("总计：[SUM(frxDM.\"F_amount\")]"));

        // the form's text field does not take it either, and says where
        auto *field = child<QLineEdit>(d.get(), "edtObjText");
        // An unclosed hole typed into the form is not applied. The error label appears, with
        // position 0 shown as character 1.
        enter(field, QStringLiteral("[frxDM.\"F_amount\""));
        QVERIFY(child<QLabel>(d.get(), "lblTextError")->isVisible());
        QVERIFY(child<QLabel>(d.get(), "lblTextError")->text().contains(QStringLiteral("第 1 个字符")));
        QVERIFY(obj(d->report(), QStringLiteral("Total")).text != field->text());
        s.answer(2);
        d->reject();
        s.takeTexts();
    }

    void editorInsertsAtTheCursor()
    {
        Bench b;
        Design::TextEditor editor(QStringLiteral("合计：[SUM()]"), b.sources);
        auto *edit = child<QPlainTextEdit>(&editor, "edtText");
        auto *tree = child<QTreeWidget>(&editor, "treeFields");
        // The cursor is placed just before the ) of SUM(), inside a hole.
        QTextCursor c = edit->textCursor();
        c.setPosition(int(edit->toPlainText().indexOf(QLatin1Char(')'))));
        edit->setTextCursor(c);
        // inside a hole a field comes without brackets of its own
        tree->setCurrentItem(tree->findItems(QStringLiteral("F_amount"), Qt::MatchExactly | Qt::MatchRecursive).first());
        // Inside a hole, the field goes in bare, as frxDM."F_amount", without brackets.
        click(&editor, "btnInsert");
        QCOMPARE(editor.text(), QStringLiteral("合计：[SUM(frxDM.\"F_amount\")]"));
        c = edit->textCursor();
        c.movePosition(QTextCursor::End);
        edit->setTextCursor(c);
        // At the end, outside any hole, IIF comes in its own brackets with placeholders, and the
        // cursor stops right after IIF(, at its index + 4.
        tree->setCurrentItem(tree->findItems(QStringLiteral("IIF"), Qt::MatchExactly | Qt::MatchRecursive).first());
        click(&editor, "btnInsert");
        QCOMPARE(editor.text(), QStringLiteral("合计：[SUM(frxDM.\"F_amount\")][IIF(, '是', '否')]"));
        QCOMPARE(edit->textCursor().position(), int(editor.text().indexOf(QStringLiteral("IIF(")) + 4));
    }

    void closingAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("saved");
        QTest::newRow("是 saves") << 1 << true;
        QTest::newRow("否 discards") << 2 << false;
    }
    void closingAsks()
    {
        QFETCH(int, answer);
        QFETCH(bool, saved);
        Bench b;
        Script s;
        auto d = open(b);
        // Down nudges PageNo by 0.5 mm, which marks the report modified, so Escape asks.
        d->selectObjects({QStringLiteral("PageNo")});
        QTest::keyClick(d->view(), Qt::Key_Down);
        s.answer(answer);
        QTest::keyClick(d.get(), Qt::Key_Escape);
        QCOMPARE(s.takeMessages().first().kind, int(MessQuestion));
        QVERIFY(!d->isVisible());
        QCOMPARE(d->wasSaved(), saved);
        // Answer 1 writes the file with PageNo at y 0.5; answer 2 leaves the template's 0.
        QCOMPARE(obj(b.load(), QStringLiteral("PageNo")).y, saved ? 0.5 : 0.0);
    }

    void saveFailureLosesNothing()
    {
        Bench b;
        Script s;
        QVERIFY(writeAll(b.path, kTemplate));
        // The folder in this path does not exist, so the save must fail.
        const QString nowhere = b.dir.filePath(QStringLiteral("没有的文件夹/货品清单.fr3"));
        ReportDesigner w(nowhere, b.load(), b.sources);
        w.show();
        w.selectObjects({QStringLiteral("Title")});
        QTest::keyClick(w.view(), Qt::Key_Down);
        // 是 to saving: it cannot be written, so the window stays with the change
        s.answer(1);
        w.reject();
        const QStringList texts = s.takeTexts();
        QCOMPARE(texts.size(), 2);
        // The second text names the path and says nothing was saved. The window then stays open
        // and modified, with Title still moved.
        QVERIFY2(texts.at(1).contains(nowhere) && texts.at(1).contains(QStringLiteral("没有保存")), qPrintable(texts.at(1)));
        QVERIFY(w.isVisible());
        QVERIFY(w.isModified());
        // A second close answered with 2 discards the change and closes.
        QCOMPARE(obj(w.report(), QStringLiteral("Title")).y, 0.5);
        s.answer(2);
        w.reject();
        QVERIFY(!w.isVisible());
        s.takeTexts();
    }

    void missingTemplateStartsBlank()
    {
        Bench b(QStringLiteral("新报表.fr3"));
        Script s;
        // With no file present, the designer starts a blank A4 portrait report titled after the
        // file's base name, with 10 mm margins, page header and footer, and one data band.
        s.onModal([&](QDialog *dialog) {
            auto *d = qobject_cast<ReportDesigner *>(dialog);
            QVERIFY(d);
            QCOMPARE(d->windowTitle(), QStringLiteral("报表设计 - 新报表.fr3"));
            const Report r = d->report();
            QCOMPARE(r.title, QStringLiteral("新报表"));
            QCOMPARE(r.pages.size(), 1);
            const Page &p = r.pages.first();
            QCOMPARE(p.paper, QStringLiteral("A4"));
            QCOMPARE(p.paperWidth(), 210.0);
            QCOMPARE(p.paperHeight(), 297.0);
            QVERIFY(!p.landscape);
            QCOMPARE(QList<double>({p.marginLeft, p.marginTop, p.marginRight, p.marginBottom}), QList<double>({10, 10, 10, 10}));
            QVERIFY(p.pageHeader && p.pageFooter);
            QCOMPARE(p.data.size(), 1);
            QCOMPARE(p.data.first().dataset, QStringLiteral("frxDM")); // the first one bound
            trigger(*d, "actSave");
        });
        // design returns true after actSave and records no message, and the saved file carries the
        // dataset.
        QVERIFY(ReportDesigner::design(b.path, b.sources, {}));
        QVERIFY(s.takeMessages().isEmpty());
        QCOMPARE(b.load().pages.first().data.first().dataset, QStringLiteral("frxDM"));

        // opened and closed untouched: nothing is written, nothing asked
        Bench other(QStringLiteral("另一个.fr3"));
        s.onModal([](QDialog *dialog) { dialog->reject(); });
        // A blank report closed untouched makes design return false, and no file is created.
        QVERIFY(!ReportDesigner::design(other.path, other.sources, {}));
        QVERIFY(!QFile::exists(other.path));
    }

    void foreignFileIsNamedAndKept_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The first row is well-formed XML in another format; the second is cut off mid-element.
        QTest::newRow("another engine") << QByteArray(
            "<?xml version=\"1.0\"?><TfrxReport Version=\"4\"><TfrxMemoView/></TfrxReport>");
        QTest::newRow("broken") << QByteArray("<report version=\"1\"><page><text>");
    }
    void foreignFileIsNamedAndKept()
    {
        QFETCH(QByteArray, bytes);
        Bench b(QStringLiteral("客户清单.fr3"));
        QVERIFY(writeAll(b.path, bytes));
        Script s;
        QList<Report> previews;
        // Either file still opens as a one-page report with one data band. The preview passes a
        // copy to the callback, and Shift+Up shrinks PageNo by 0.5 mm before the save is accepted.
        s.onModal([&](QDialog *dialog) {
            auto *d = qobject_cast<ReportDesigner *>(dialog);
            QVERIFY(d);
            QCOMPARE(d->report().pages.size(), 1);
            QVERIFY(d->report().pages.first().data.size() == 1);
            trigger(*d, "actPreview");
            d->selectObjects({QStringLiteral("PageNo")});
            QTest::keyClick(d->view(), Qt::Key_Up, Qt::ShiftModifier);
            s.answer(1);
            d->reject();
        });
        // Two messages come out: a warning naming the file, then the closing question. The preview
        // report takes its title from the file's base name.
        QVERIFY(ReportDesigner::design(b.path, b.sources, [&](const Report &r) { previews.append(r); }));
        const QList<Script::Message> messages = s.takeMessages();
        QCOMPARE(messages.size(), 2);
        QCOMPARE(messages.first().kind, int(MessWarning));
        QVERIFY2(messages.first().text.contains(QStringLiteral("客户清单.fr3")), qPrintable(messages.first().text));
        QCOMPARE(previews.size(), 1);
        QCOMPARE(previews.first().title, QStringLiteral("客户清单"));
        // saved over, the file that was there is kept beside it
        QCOMPARE(readAll(b.path + QStringLiteral(".bak")), bytes);
        QCOMPARE(obj(b.load(), QStringLiteral("PageNo")).h, 4.5);
    }

    void screenshotOfTheDesigner()
    {
        // Taken only when screenshotDir is set.
        if (screenshotDir().isEmpty())
            QSKIP("KELMOR_SCREENSHOTS not set");
        Bench b;
        Script s;
        auto d = open(b);
        clickAt(*d, d->objectRect(QStringLiteral("Amount")).center());
        clickAt(*d, d->objectRect(QStringLiteral("Name")).center(), Qt::ShiftModifier);
        QTest::qWait(50);
        QVERIFY(screenshot(d.get(), QStringLiteral("reportdesigner")));
        d->selectObjects({});
        // A click 120 mm right of Name's centre falls on empty band area, so the second picture
        // shows a band selected.
        clickAt(*d, d->objectRect(QStringLiteral("Name")).center() + QPointF(120, 0));
        QTest::qWait(50);
        QVERIFY(screenshot(d.get(), QStringLiteral("reportdesigner-band")));
        Design::TextEditor editor(QStringLiteral("合计：[SUM(frxDM.\"F_amount\"]"), b.sources);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QVERIFY(screenshot(&editor, QStringLiteral("reportdesigner-text")));
    }
};

QTEST_MAIN(TestReportDesigner)
#include "tst_reportdesigner.moc"
