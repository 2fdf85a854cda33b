#pragma once

#include "ReportDesignerScene.h"
#include "report/ReportData.h"
#include "report/ReportModel.h"

#include <QDialog>

#include <functional>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QToolBar;
class QUndoStack;

namespace Rpt::Design {
class FieldTree;
}

// The report designer: a template's bands and objects on a scene in
// millimetres, the bound data's fields on the left, the selection's
// properties on the right. Each gesture is one undo step (the template as
// XML before and after it); saving writes the file whole or not at all.
class ReportDesigner : public QDialog
{
    Q_OBJECT
public:
    ReportDesigner(const QString &templatePath, const Rpt::Report &report, const Rpt::Sources &sources,
                   QWidget *parent = nullptr);
    ~ReportDesigner() override;

    // Opens the template (a missing one as a new blank report, one that is
    // not ours with a message and blank), lets the operator design it and
    // says whether it was saved.
    static bool design(const QString &templatePath, const Rpt::Sources &sources, std::function<void(const Rpt::Report &)> preview,
                       QWidget *parent = nullptr);

    // 预览 shows the template as it stands through this.
    void setPreview(std::function<void(const Rpt::Report &)> preview);
    Rpt::Report report() const { return m_report; }
    QString templatePath() const { return m_path; }
    bool save(QString *error = nullptr);
    bool isModified() const;
    bool wasSaved() const { return m_saved; }

    // For scripts and tests: the named object's box on the scene (mm) and
    // the selection by name.
    QRectF objectRect(const QString &name) const;
    void selectObjects(const QStringList &names);
    QStringList selectedNames() const;
    Rpt::Design::View *view() const { return m_view; }

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    using ObjRef = Rpt::Design::ObjRef;

    void buildToolBar();
    QWidget *buildForm();
    QAction *makeAction(QToolBar *bar, const QString &name, const QString &text, const QString &icon, const QKeySequence &key,
                        void (ReportDesigner::*slot)());

    // One gesture: EDIT changes the template; an undo step records it.
    void change(const QString &what, const std::function<void()> &edit, int mergeId = -1);
    void restore(const QByteArray &xml);
    void relayout();
    void commitPending();

    Rpt::Page &page() { return m_report.pages[m_page]; }
    Rpt::Object *object(const ObjRef &ref);
    QList<ObjRef> selection() const;
    int targetSlot() const;
    QString uniqueName(const QString &prefix);
    void insertObject(Rpt::Object object, int slot);
    Rpt::Object newText(int slot);

    // commands
    void saveCommand();
    QString saveFailed(const QString &why) const;
    void previewCommand();
    void addText();
    void addLine();
    void addData();
    void deleteSelection();
    void copySelection();
    void paste();
    void alignLeft();
    void alignRight();
    void alignTop();
    void alignBottom();
    void sameWidth();
    void sameHeight();
    void align(const QString &what, const std::function<void(Rpt::Object &, const Rpt::Object &)> &f);
    void editText(const ObjRef &ref);
    void addBand(int kind);
    void updateBandMenu();
    void setZoom(double percent);

    // from the scene
    void placeObjects(const QList<ObjRef> &refs, const QList<QRectF> &rects, bool moved);
    void nudge(const QPointF &delta, bool resize);
    void dropText(const QString &text, const QPointF &scenePos);
    void insertSnippet(const QString &snippet, int cursorBack);

    // the property form
    void loadForm();
    void applyObjects(const QString &what, const std::function<void(Rpt::Object &)> &f);
    void applyBand(const QString &what, const std::function<void(Rpt::Band &)> &f);
    void applyData(const QString &what, const std::function<void(Rpt::Data &)> &f);
    void applyPage(const QString &what, const std::function<void(Rpt::Report &, Rpt::Page &)> &f);
    void applyFont();
    void applyAlign();
    void applyFrame();
    void applyText();
    QString pickColor(const QString &current);

    QString m_path;
    Rpt::Report m_report;
    Rpt::Sources m_sources;
    int m_page = 0;
    QList<Rpt::Design::Slot> m_slots;
    std::function<void(const Rpt::Report &)> m_preview;
    QUndoStack *m_undo = nullptr;
    bool m_saved = false;
    bool m_loading = false;
    bool m_relayout = false;
    std::optional<int> m_currentAfter; // the band a gesture makes current
    // a file that was not ours is kept beside the template when first saved over
    bool m_keepOriginal = false;
    QList<Rpt::Object> m_clipboard;
    std::optional<QList<ObjRef>> m_select; // what a gesture leaves selected

    Rpt::Design::Scene *m_scene = nullptr;
    Rpt::Design::View *m_view = nullptr;
    Rpt::Design::FieldTree *m_tree = nullptr;
    QToolBar *m_toolBar = nullptr;
    QToolBar *m_alignBar = nullptr;
    QComboBox *m_zoom = nullptr;
    QComboBox *m_pageCombo = nullptr;
    QMenu *m_bandMenu = nullptr;
    QAction *m_actPreview = nullptr, *m_actUndo = nullptr, *m_actRedo = nullptr, *m_actDelete = nullptr, *m_actPaste = nullptr,
            *m_actCopy = nullptr;
    QList<QAction *> m_alignActions;
    double m_zoomPercent = 100;
    bool m_fitted = false;

    // property form
    QGroupBox *m_objectBox = nullptr, *m_bandBox = nullptr, *m_dataBox = nullptr, *m_pageGroup = nullptr;
    QLineEdit *m_name = nullptr, *m_text = nullptr, *m_fill = nullptr, *m_color = nullptr, *m_frameColor = nullptr;
    QLabel *m_textError = nullptr;
    QDoubleSpinBox *m_x = nullptr, *m_y = nullptr, *m_w = nullptr, *m_h = nullptr, *m_fontSize = nullptr, *m_frameWidth = nullptr;
    QComboBox *m_fontFamily = nullptr, *m_hAlign = nullptr, *m_vAlign = nullptr, *m_wrap = nullptr, *m_format = nullptr;
    QCheckBox *m_bold = nullptr, *m_italic = nullptr, *m_frameSides[4] = {}, *m_stretch = nullptr, *m_stretchToBand = nullptr,
              *m_hideZero = nullptr;
    QDoubleSpinBox *m_bandHeight = nullptr;
    QCheckBox *m_repeat = nullptr, *m_keepWithData = nullptr;
    QLineEdit *m_groupBy = nullptr, *m_dataName = nullptr, *m_relation = nullptr, *m_rowsPerPage = nullptr;
    QComboBox *m_dataset = nullptr;
    QCheckBox *m_padRows = nullptr, *m_printIfEmpty = nullptr, *m_startNewPage = nullptr;
    QLineEdit *m_title = nullptr, *m_pageFont = nullptr;
    QComboBox *m_paper = nullptr;
    QDoubleSpinBox *m_paperW = nullptr, *m_paperH = nullptr, *m_margins[4] = {};
    QCheckBox *m_landscape = nullptr;
};
