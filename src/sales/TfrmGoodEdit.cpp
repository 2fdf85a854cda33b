/*
 * Runs the goods edit window over an optional goods list. The constructor colours the code field
 * and ties the navigator to the list, hiding it when there is none. It also copies every retail
 * price change into the actual price. prepare picks the starting fields by mode: new fields in the
 * list's category or the start category, or the current fields, with a fresh code for a copy.
 * showFields raises m_showing while fields load.
 */
#include "TfrmGoodEdit.h"
#include "ui_TfrmGoodEdit.h"

#include "app/AppConst.h"
#include "platform/DataSet.h"
#include "platform/Messages.h"

#include <QKeyEvent>

TfrmGoodEdit::TfrmGoodEdit(DataSet *list, QWidget *parent)
    : RecordEditWindow(RecordCatalogue::info(RecordKind::Goods), parent), ui(new Ui::TfrmGoodEdit), m_editor(list)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("TfrmGoodEdit"));
    // the code is given, never typed
    QPalette pal = ui->edtcode->palette();
    pal.setColor(QPalette::Base, QColor(0, 255, 255));
    ui->edtcode->setPalette(pal);
    ui->DBNavigator1->setDataSet(list);
    setUpBase({ui->Button1, ui->Button2, ui->CheckBox1, list ? ui->DBNavigator1 : nullptr});
    if (!list)
        ui->DBNavigator1->hide();
    // the actual price follows the retail price the operator types
    connect(ui->cePrice1, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        // While fields load, m_showing is set, so a loaded retail price does not overwrite the
        // loaded actual price; only typed changes are copied.
        if (!m_showing)
            ui->cePrice->setValue(v);
    });
}

TfrmGoodEdit::~TfrmGoodEdit() { delete ui; }

QString TfrmGoodEdit::listCategory() const
{
    const DataSet *list = m_editor.list();
    if (!list)
        return m_startCategory;
    // An open list with no current row, such as an empty one, gives an empty category, as does a
    // closed list.
    return list->isOpen() && list->currentRow() >= 0 ? list->text(QStringLiteral("F_type")) : QString();
}

void TfrmGoodEdit::prepare(EditMode mode)
{
    m_editor.setMode(mode);
    if (mode == EditMode::New) {
        showNew(listCategory());
    } else {
        showFields(m_editor.currentFields());
        if (mode == EditMode::Copy) {
            QString error;
            const QString code = Goods::nextCode(m_editor.database(), &error);
            ui->edtcode->setText(code);
            // An empty code means nextCode failed; the copy still shows, with an empty code field,
            // and the error is shown as a warning.
            if (code.isEmpty())
                ShowMess(error, MessWarning);
        }
    }
    if (mode == EditMode::Copy) {
        setWindowTitle(QStringLiteral("货品资料 - 复制新增"));
        // a copy is one goods item
        ui->CheckBox1->setChecked(false);
        ui->CheckBox1->hide();
    }
    ApplyPreferredIme(this);
    ui->edtname->setFocus();
}

void TfrmGoodEdit::showNew(const QString &category)
{
    QString error;
    const QVariantMap fields = m_editor.newFields(category, &error);
    showFields(fields);
    // newFields leaves F_code empty when it cannot make a code; the fields still show and only the
    // error is added.
    if (fields.value(QStringLiteral("F_code")).toString().isEmpty())
        ShowMess(error, MessWarning);
}

void TfrmGoodEdit::nextRecord()
{
    // the next one starts in the category of the one just saved
    showNew(ui->cbbtype->currentText().trimmed());
    ui->edtname->setFocus();
}

void TfrmGoodEdit::showFields(const QVariantMap &values)
{
    m_showing = true;
    RecordEditWindow::showFields(values);
    m_showing = false;
}

void TfrmGoodEdit::keyPressEvent(QKeyEvent *event)
{
    // Only a bare Escape asks; Escape with a modifier goes on to the base class. Either answer
    // consumes the key, and only answer 1 rejects.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (ShowMess(QStringLiteral("真的要退 \"%1\" 操作界面吗？").arg(windowTitle()), MessQuestion) == 1)
            reject();
        return;
    }
    RecordEditWindow::keyPressEvent(event);
}
