// The edit-window base with a small member of its own: a code-list value
// edited in a form (t_code).
#include "platform/DataSet.h"
#include "records/RecordEditWindow.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace TestSupport;

namespace {
// The second field also gives its box a code list; the keyboard test expects the box filled with
// entries once focus reaches it.
constexpr RecordField kFields[] = {
    {"F_name", "edtName", FieldType::Text, 255},
    {"F_type", "cbbType", FieldType::Text, 50, true, "dept"},
};
// A descriptor that borrows the Employee kind but works on t_code with no customer link; its
// caption starts the window title, followed by the add or edit suffix.
const RecordKindInfo kValues{
    .kind = RecordKind::Employee, .table = "t_code", .customerLink = "", .edit = {.fields = kFields, .caption = "选项"}};
// The same with a control the form does not have.
constexpr RecordField kBrokenFields[] = {{"F_name", "edtMissing", FieldType::Text, 255}};
// The only field names a control ValueWindow does not create, so building the window under strict
// forms must stop the process.
const RecordKindInfo kBroken{
    .kind = RecordKind::Employee, .table = "t_code", .customerLink = "", .edit = {.fields = kBrokenFields}};

// Edits one t_code row: reads the current row of the caller's DataSet, rejects an empty name,
// inserts or updates by F_ID, then re-reads the list onto the saved key.
class ValueEditor : public RecordEditor
{
public:
    ValueEditor(const RecordKindInfo &kind, DataSet *list) : RecordEditor(kind), m_list(list) {}
    // forget() clears any row loaded before; with no current row the window is adding and gets
    // empty fields. Otherwise the row's key and stored values are kept with remember(), and
    // write() consults checkUnchanged in edit mode.
    QVariantMap current()
    {
        forget();
        if (m_list->currentRow() < 0)
            return emptyFields();
        const auto value = [this](const QString &c) { return m_list->value(c); };
        remember(m_list->keyOf(m_list->currentRow()), storedValues(fieldsFrom(value)));
        return fieldsFrom(value);
    }

protected:
    // Only the name is checked; a name of blanks counts as empty, and the outcome names F_name as
    // the field at fault. nullopt lets the save go on.
    std::optional<Outcome> check(QVariantMap &fields, const QStringList &) override
    {
        if (fields.value("F_name").toString().trimmed().isEmpty())
            return Outcome::invalid(QStringLiteral("选项值不能为空！"), "F_name");
        return std::nullopt;
    }
    // In edit mode the row is refused if checkUnchanged stops it, otherwise updated under the
    // loaded key; a new row's key must be positive to count as saved, and either failure passes on
    // the database's error text.
    Outcome write(QSqlDatabase &db, QVariantMap &fields, int) override
    {
        QString error;
        if (isEditMode()) {
            if (auto stop = checkUnchanged(db))
                return *stop;
            return Sql::updateRow(db, "t_code", storedValues(fields), "F_ID", loadedKey(), &error) ? Outcome::done(loadedKey())
                                                                                                   : Outcome::saveFailed(error);
        }
        const qint64 key = Sql::insertRow(db, "t_code", storedValues(fields), "F_ID", &error);
        return key > 0 ? Outcome::done(key) : Outcome::saveFailed(error);
    }
    // Returns false if the list cannot be re-read; otherwise the list moves to the saved row so
    // the caller sees it current.
    bool refresh(qint64 key) override
    {
        if (!m_list->reopen())
            return false;
        m_list->setCurrentRow(m_list->rowOfKey(key));
        return true;
    }

private:
    DataSet *m_list;
};

// Builds the form with the object names the base window looks up: the name box, the editable type
// box, the continuous-add check box and the OK and Cancel buttons.
class ValueWindow : public RecordEditWindow
{
public:
    ValueWindow(const RecordKindInfo &kind, DataSet *list) : RecordEditWindow(kind), m_editor(kind, list)
    {
        setObjectName("ValueWindow");
        auto *l = new QVBoxLayout(this);
        // A loop over a single name; it creates the name box.
        for (const char *name : {"edtName"}) {
            auto *e = new QLineEdit(this);
            e->setObjectName(name);
            l->addWidget(e);
        }
        auto *type = new QComboBox(this);
        type->setObjectName("cbbType");
        type->setEditable(true);
        l->addWidget(type);
        auto *more = new QCheckBox(QStringLiteral("连续新增"), this);
        more->setObjectName("CheckBox1");
        auto *ok = new QPushButton(QStringLiteral("确定"), this);
        ok->setObjectName("Button1");
        auto *cancel = new QPushButton(QStringLiteral("取消"), this);
        cancel->setObjectName("Button2");
        for (QWidget *w : std::initializer_list<QWidget *>{more, ok, cancel})
            l->addWidget(w);
        // The base is set up only after every control exists: OK, Cancel, the continuous-add box
        // and a null fourth control.
        setUpBase({ok, cancel, more, nullptr});
    }
    ValueEditor &editor() override { return m_editor; }

protected:
    // The base asks for the fields to show; they come from the caller's current list row.
    QVariantMap currentFields() override { return m_editor.current(); }

private:
    ValueEditor m_editor;
};

// The name box of the dialog the Script is handed.
QLineEdit *nameBox(QDialog *d) { return d->findChild<QLineEdit *>("edtName"); }
} // namespace

class TestRecordEditWindow : public QObject
{
    Q_OBJECT
private slots:
    // New values with continuous add and Ctrl+S, the checks, Enter as Tab and
    // the code list filled when its box is entered.
    void addWithTheKeyboard()
    {
        TestDb t;
        DataSet list;
        // The list is limited to F_type 'x', so it holds only rows this test saves.
        list.setSql("select * from t_code where F_type = 'x' order by F_ID");
        QVERIFY(list.open());
        Script s;
        ValueWindow w(kValues, &list);
        // The script runs once the window goes modal inside ShowRecord, and drives it from there.
        s.onModal([&](QDialog *d) {
            d->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(d));
            QCOMPARE(d->windowTitle(), QStringLiteral("选项 - 新增"));
            QVERIFY(d->findChild<QCheckBox *>("CheckBox1")->isVisible());
            QCOMPARE(nameBox(d)->maxLength(), 255);
            nameBox(d)->setFocus();
            // Ctrl+S with an empty name runs the check and shows its message instead of saving.
            QTest::keyClick(nameBox(d), Qt::Key_S, Qt::ControlModifier);
            QCOMPARE(s.takeTexts(), QStringList{QStringLiteral("选项值不能为空！")});
            // Leading and trailing blanks are typed on purpose; the saved value must come out
            // trimmed.
            QTest::keyClicks(nameBox(d), "  first ");
            QTest::keyClick(nameBox(d), Qt::Key_Return); // on to the next field, which reads its list
            auto *type = d->findChild<QComboBox *>("cbbType");
            QCOMPARE(QApplication::focusWidget(), type);
            QVERIFY(type->findText(QStringLiteral("销售部")) >= 0);
            type->setEditText("x");
            // With continuous add ticked, a save leaves the window open with the fields cleared
            // for the next value.
            QTest::keyClick(type, Qt::Key_S, Qt::ControlModifier);
            // saved; the window stays for the next one
            QVERIFY(d->isVisible());
            QCOMPARE(nameBox(d)->text(), QString());
            d->findChild<QCheckBox *>("CheckBox1")->setChecked(false);
            nameBox(d)->setText("second");
            type->setEditText("x");
            // Continuous add is now off, so OK saves and closes the window as accepted.
            click(d, "Button1");
        });
        // Key 0 opens the window to add a value.
        w.ShowRecord(0);
        QCOMPARE(w.result(), int(QDialog::Accepted));
        // Both the value saved by Ctrl+S and the one saved by OK are in the table.
        QCOMPARE(t.count("t_code", "F_type = 'x'"), 2);
        QCOMPARE(t.count("t_code", "F_name = 'first'"), 1); // trimmed as the field says
        QCOMPARE(list.text("F_name"), QString("second"));   // the caller's list on the saved row
    }

    // An edit is refused when another workstation changed the row meanwhile,
    // and Esc closes the window without a save.
    void editSeesOtherWorkstations()
    {
        TestDb t;
        // A row to edit; list row 1 is the key passed to ShowRecord below.
        const qint64 key = t.insert("t_code", {{"F_type", "x"}, {"F_name", "old"}});
        DataSet list;
        list.setSql("select * from t_code where F_type = 'x' order by F_ID");
        QVERIFY(list.open());
        Script s;
        ValueWindow w(kValues, &list);
        s.onModal([&](QDialog *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("选项 - 修改"));
            // The continuous-add box is hidden when editing.
            QVERIFY(!d->findChild<QCheckBox *>("CheckBox1")->isVisible());
            QCOMPARE(nameBox(d)->text(), QString("old"));
            nameBox(d)->setText("mine");
            // The row changes on the test's connection after the window loaded it, so the window's
            // save must see another change.
            t.exec("update t_code set F_name = 'theirs' where F_ID = :k", {{"k", key}});
            click(d, "Button1");
            QCOMPARE(s.takeTexts(), QStringList{QStringLiteral("该记录已被其他用户修改，请刷新后再修改！")});
            // The refusal keeps the window open with the operator's text.
            QVERIFY(d->isVisible());
            QCOMPARE(nameBox(d)->text(), QString("mine"));
            // Esc rejects the window; the row keeps the other value.
            QTest::keyClick(nameBox(d), Qt::Key_Escape);
        });
        w.ShowRecord(1);
        QCOMPARE(w.result(), int(QDialog::Rejected));
        QCOMPARE(t.scalar("select F_name from t_code where F_ID = :k", {{"k", key}}).toString(), QString("theirs"));
    }

    // A form without a control its kind names stops the tests.
    void missingControlStops()
    {
        // In the child process only the broken window is built; if it is built without a stop, the
        // child returns normally.
        if (qEnvironmentVariableIsSet("KELMOR_MISSING_CONTROL_CHILD")) {
            DataSet list;
            ValueWindow w(kBroken, &list);
            return;
        }
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KELMOR_MISSING_CONTROL_CHILD", "1");
        // Strict forms make the missing control a fatal stop rather than a warning.
        env.insert("KELMOR_STRICT_FORMS", "1");
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels); // the test log carries the fatal message
        // Runs this same test binary with only this test function selected.
        child.start(QCoreApplication::applicationFilePath(), {"missingControlStops"});
        QVERIFY(child.waitForFinished(60000));
        // Either form of abnormal end passes, a crash or a nonzero exit code.
        QVERIFY(child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0);
        QVERIFY(child.readAll().contains("ValueWindow has no control edtMissing"));
    }
};

QTEST_MAIN(TestRecordEditWindow)
#include "tst_recordeditwindow.moc"
