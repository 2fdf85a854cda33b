/*
 * Implements the shared part of the record edit windows. A member builds its form and then calls
 * setUpBase, which binds the kind's fields to controls found by object name and wires OK, cancel,
 * continuous add, the navigator and Ctrl+S. ShowRecord maps the numeric mode, lets prepare load
 * empty or current fields, runs the window modally and calls finish. A save goes from okClicked
 * through runSave and the member's RecordEditor, and continuous add keeps the window open in new
 * mode.
 */
#include "RecordEditWindow.h"

#include "app/TdmData.h"
#include "platform/ComboRefill.h"
#include "platform/DataNavigator.h"
#include "platform/EnterAsTab.h"
#include "platform/Messages.h"
#include "platform/Modal.h"
#include "platform/Outcome.h"
#include "platform/Shell.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QUrl>

namespace {
const char *controlOf(const RecordField &f, bool listControls)
{
    // A field's list-window name is used only when the window was built for list controls and that
    // name is not empty.
    return listControls && *f.listControl ? f.listControl : f.control;
}

QList<FormFields::Binding> bindingsOf(const RecordKindInfo &kind, bool listControls)
{
    QList<FormFields::Binding> out;
    // Fields with no control name are left unbound here and skipped again in setUpBase.
    for (const RecordField &f : kind.edit.fields)
        if (*f.control)
            out.append(FormFields::Binding(f.column, controlOf(f, listControls)));
    return out;
}

// A form without a control its kind names is a programming error: it stops
// a debug build and the tests, and is logged otherwise.
void missingControl(const char *window, const char *control)
{
#ifdef NDEBUG
    // In a release build the gap is fatal only when this environment variable is set; otherwise it
    // is logged and the window goes on without that control.
    if (!qEnvironmentVariableIsSet("KELMOR_STRICT_FORMS")) {
        qCritical("%s has no control %s", window, control);
        return;
    }
#endif
    qFatal("%s has no control %s", window, control);
}

void fillCodeList(QComboBox *box, const RecordField &field)
{
    // Without the data module the box stays as it is.
    if (!dmData)
        return;
    // With codeListInOrder the names are read in F_ID order with empty names left out; otherwise
    // the data module's own code-list fill is used.
    if (field.codeListInOrder)
        reportOutcome(dmData->FillComboBox(
            QStringLiteral("select F_name from t_code where (F_name <> '') and F_type = :type order by F_ID"), box,
            {{QStringLiteral("type"), QString::fromLatin1(field.codeList)}}));
    else
        reportOutcome(dmData->FillCodeList(QString::fromLatin1(field.codeList), box));
}
} // namespace

RecordEditWindow::RecordEditWindow(const RecordKindInfo &kind, QWidget *parent, bool listControls)
    : QDialog(parent),
      m_kind(kind),
      m_listControls(listControls),
      m_caption(QString::fromUtf8(kind.edit.caption)),
      m_fields(std::make_unique<FormFields>(this, bindingsOf(kind, listControls)))
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

RecordEditWindow::~RecordEditWindow() = default;

void RecordEditWindow::setUpBase(const Controls &controls)
{
    m_controls = controls;
    const QByteArray name = objectName().toLatin1();
    for (const RecordField &f : m_kind.edit.fields) {
        if (!*f.control)
            continue;
        const char *control = controlOf(f, m_listControls);
        // The search covers every child of the window, so the member's controls must exist before
        // this call.
        QWidget *w = findChild<QWidget *>(QString::fromLatin1(control));
        if (!w) {
            missingControl(name.constData(), control);
            continue;
        }
        // drop-down lists are read when a box is entered
        if (*f.codeList)
            if (auto *box = qobject_cast<QComboBox *>(w))
                ComboRefill::onEntry(box, [box, &f] { fillCodeList(box, f); });
    }
    // nothing typed is cut off at the database
    m_fields->setMaxLengths([this](const QString &column) { return m_kind.maxLength(column); });
    // prices, quantities and amounts as the session shows them
    m_fields->setNumberFormats([this](const QString &column) {
        // A column with no field in the kind gets no format.
        const RecordField *f = m_kind.field(column);
        return f ? sessionFormat(f->format) : QString();
    });

    if (controls.ok)
        connect(controls.ok, &QAbstractButton::clicked, this, &RecordEditWindow::okClicked);
    if (controls.cancel)
        connect(controls.cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    if (controls.continuous)
        controls.continuous->setChecked(true);
    if (controls.navigator)
        connect(controls.navigator, &DataNavigator::moved, this, &RecordEditWindow::navigated);
    // the window's own keys, whichever of its controls has the focus
    m_saveAction = new QAction(this);
    m_saveAction->setObjectName(QStringLiteral("actSave"));
    m_saveAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    m_saveAction->setShortcutContext(Qt::WindowShortcut);
    connect(m_saveAction, &QAction::triggered, this, [this] {
        // Ctrl+S does only what a click on OK could do, so it does nothing while OK is disabled or
        // hidden.
        if (m_controls.ok && m_controls.ok->isEnabled() && m_controls.ok->isVisible())
            m_controls.ok->click();
    });
    addAction(m_saveAction);
    EnterAsTab::install(this);
}

void RecordEditWindow::SetEditMode(bool edit)
{
    if (m_controls.continuous)
        m_controls.continuous->setVisible(!edit);
    if (m_controls.navigator)
        m_controls.navigator->setVisible(edit);
    setWindowTitle(m_caption + (edit ? QStringLiteral(" - 修改") : QStringLiteral(" - 新增")));
}

void RecordEditWindow::ShowRecord(int mode)
{
    // Any number other than 1 or 2 opens a new record; 2 copies.
    m_mode = mode == 1 ? EditMode::Edit : mode == 2 ? EditMode::Copy : EditMode::New;
    SetEditMode(m_mode == EditMode::Edit);
    prepare(m_mode);
    const int result = execModal(this);
    // finish runs whether the window was accepted or rejected.
    finish(result == QDialog::Accepted);
}

void RecordEditWindow::prepare(EditMode mode)
{
    editor().setMode(mode);
    // Copy starts from the current record's fields just as edit does; only the editor's mode tells
    // them apart.
    showFields(mode == EditMode::New ? editor().emptyFields() : currentFields());
}

void RecordEditWindow::finish(bool) {}

void RecordEditWindow::nextRecord() { showFields(editor().emptyFields()); }

void RecordEditWindow::navigated()
{
    // moving drops what was typed for the previous record
    showFields(currentFields());
}

void RecordEditWindow::showFields(const QVariantMap &values) { m_fields->show(values); }

void RecordEditWindow::focusField(const QString &column) { m_fields->focus(column); }

Outcome RecordEditWindow::runSave(RecordEditor &editor, QVariantMap &fields,
                                  const std::function<void(const QString &column)> &focus)
{
    QStringList answeredNo;
    // Each question is asked once: on a first no, its message is remembered in answeredNo, which
    // the editor receives on the next attempt, and the save runs again.
    for (;;) {
        Outcome r = editor.save(fields, answeredNo);
        if (r.status == Outcome::Question) {
            const bool yes = reportOutcome(r, focus);
            if (!yes && !answeredNo.contains(r.message)) {
                answeredNo.append(r.message);
                continue;
            }
            // yes (or no to a question asked again): back to the field, nothing saved
            if (!yes && focus && !r.field.isEmpty())
                focus(r.field);
            // A question that ends here, by yes or by a repeated no, is turned into Invalid so the
            // caller sees that nothing was saved.
            r.status = Outcome::Invalid;
            return r;
        }
        reportOutcome(r, focus);
        return r;
    }
}

void RecordEditWindow::okClicked()
{
    beforeSave();
    const QVariantMap typed = collectFields();
    // typed is kept so that the values the save itself changed can be found afterwards.
    QVariantMap values = typed;
    const Outcome r = runSave(editor(), values, [this](const QString &column) { focusField(column); });
    // a fresh automatic code, or another change the save made, shows
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (it.value() != typed.value(it.key()))
            if (QWidget *control = m_fields->control(it.key()))
                FormFields::setValue(control, it.value());
    // The changed values are shown before this check, so they appear even when the save failed.
    if (!r.ok())
        return;
    // Edit mode, a form without continuous add, or an unticked box closes the window as accepted.
    if (m_mode == EditMode::Edit || !m_controls.continuous || !m_controls.continuous->isChecked()) {
        accept();
        return;
    }
    // continuous add: the next record
    m_mode = EditMode::New;
    editor().setMode(EditMode::New);
    SetEditMode(false);
    nextRecord();
}

void RecordEditWindow::sendMail(QLineEdit *box, const QString &column)
{
    const QString address = box->text().trimmed();
    // Only the presence of an @ is checked; the trimmed text goes into the mailto: address
    // unchanged.
    if (!address.contains(QLatin1Char('@'))) {
        ShowMess(QStringLiteral("非法电子邮箱！"), MessError);
        m_fields->focus(column);
        return;
    }
    Shell::openUrl(QUrl(QStringLiteral("mailto:") + address + QStringLiteral("?subject")));
}

void RecordEditWindow::openWeb(QLineEdit *box)
{
    const QString address = box->text().trimmed();
    // An empty box does nothing, and fromUserInput turns a bare host name into a full URL.
    if (!address.isEmpty())
        Shell::openUrl(QUrl::fromUserInput(address));
}
