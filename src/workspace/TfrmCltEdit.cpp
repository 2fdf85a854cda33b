/*
 * Drives the customer edit window. It fills the plain field controls from ClientEditor and binds
 * two grids, contacts on page 2 and products on page 3, to the workspace's cached detail queries.
 * Add and delete commands come from two buttons and a context menu shared by both grids, and they
 * act on the grid of the current page. prepare chooses how the fields are filled for each mode,
 * starts the editor's edit, then runs FormShow to refresh the salesperson list, the price format
 * and the custom captions. A process-wide goods picker, which setGoodsPicker can replace, appends
 * chosen goods to the products query.
 */
#include "TfrmCltEdit.h"
#include "ui_TfrmCltEdit.h"

#include "ClientWorkspace.h"
#include "ContactEditor.h"
#include "app/AppConst.h"
#include "app/AppState.h"
#include "app/SalespersonScope.h"
#include "app/TdmData.h"
#include "platform/DataGrid.h"
#include "platform/DataSet.h"
#include "platform/Messages.h"
#include "platform/Modal.h"
#include "platform/Outcome.h"
#include "platform/Shell.h"
#include "refdata/TreeServices.h"
#include "sales/GoodsLineGrid.h"
#include "sales/TDlgGoodXz.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QUrl>

namespace {
// The default picker adds goods lines in customer-products mode. Replacing it through
// setGoodsPicker affects every window, because each window's wrapper reads this variable only when
// the picker runs.
TfrmCltEdit::GoodsPicker g_goodsPicker = [](QWidget *parent, DataSet *products) {
    AddGoodsLines(parent, Goods::CustomerProducts, products);
};

// Base colour of the code box while codes are assigned automatically.
const QColor kAutoCodeColor(163, 149, 242);

// Whether a cell editor of the grid has the focus.
bool typingInCell(const DataGrid *grid)
{
    // A cell editor is parented inside the grid's viewport, so a focused widget under the viewport
    // means a cell is being typed in.
    const QWidget *f = QApplication::focusWidget();
    return f && grid->viewport()->isAncestorOf(f);
}

// Contacts and products take no more text than their columns hold.
QVector<DataGridColumn> gridColumns(RecordKind kind)
{
    const RecordKindInfo &k = RecordCatalogue::info(kind);
    QVector<DataGridColumn> cols;
    for (const RecordColumn &c : k.columns) {
        // Every column starts 80 pixels wide. maxLength comes from the catalogue, so a cell cannot
        // take more characters than its field stores.
        DataGridColumn col(QString::fromLatin1(c.field), QString::fromUtf8(c.title), 80);
        col.maxLength = k.maxLength(col.fieldName);
        cols.append(col);
    }
    return cols;
}
} // namespace

void TfrmCltEdit::setGoodsPicker(GoodsPicker picker) { g_goodsPicker = std::move(picker); }

TfrmCltEdit::TfrmCltEdit(ClientWorkspace *workspace, int currentTab, QWidget *parent)
    : RecordEditWindow(RecordCatalogue::info(RecordKind::Customer), parent),
      ui(new Ui::TfrmCltEdit),
      m_ws(workspace),
      m_editor(workspace, currentTab)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("TfrmCltEdit"));
    // The edit date always carries a date. The three custom date pickers below get a check box, so
    // each can be left unchecked.
    ui->dtpeditdate->setShowCheckBox(false);
    for (DatePicker *d : {ui->dtpRQ1, ui->dtpRQ2, ui->dtpRQ3})
        d->setShowCheckBox(true);

    // contacts and products: the workspace's cached queries
    ui->DBGridEh1->setDataSet(m_ws->detail(RecordKind::Contact));
    ui->DBGridEh1->setColumns(gridColumns(RecordKind::Contact));
    // Contacts are edited in place in the grid. Products are made editable through GoodsLineGrid
    // below.
    ui->DBGridEh1->setReadOnly(false);
    ui->DBGridEh2->setDataSet(m_ws->detail(RecordKind::CustomerProduct));
    ui->DBGridEh2->setColumns(gridColumns(RecordKind::CustomerProduct));
    // the products are goods lines: picker on 名称, look-up by 编号; a
    // product's name may be typed all the same
    GoodsLineGrid::Options goods;
    goods.pickerMode = Goods::CustomerProducts;
    goods.lockedFields = {};
    // GoodsLineGrid is parented to this window, so Qt deletes it with the window.
    m_products = new GoodsLineGrid(ui->DBGridEh2, m_ws->detail(RecordKind::CustomerProduct), goods, this);
    if (g_goodsPicker)
        m_products->setPicker([](QWidget *parent, DataSet *lines) {
            g_goodsPicker(parent, lines);
            return 0;
        });
    m_products->setEditable(true);
    // Decided once, at construction: if no picker exists now, F_GDname loses its edit button and
    // setPicker is never called. A picker installed later does not restore either for this window.
    if (!g_goodsPicker) { // no picker: no button
        const int pos = ui->DBGridEh2->columnOfField(QStringLiteral("F_GDname"));
        DataGridColumn c = ui->DBGridEh2->column(pos);
        c.alwaysShowEditButton = false;
        ui->DBGridEh2->setColumn(pos, c);
    }

    // grid commands of pages 2 and 3
    m_action1 = new QAction(QStringLiteral("新增"), this);
    m_action1->setObjectName(QStringLiteral("Action1"));
    m_action2 = new QAction(QStringLiteral("删除"), this);
    m_action2->setObjectName(QStringLiteral("Action2"));
    connect(m_action1, &QAction::triggered, this, &TfrmCltEdit::Action1Execute);
    connect(m_action2, &QAction::triggered, this, &TfrmCltEdit::Action2Execute);
    connect(ui->Button6, &QPushButton::clicked, m_action1, &QAction::trigger);
    connect(ui->Button7, &QPushButton::clicked, m_action2, &QAction::trigger);
    m_popupMenu1 = new QMenu(this);
    m_popupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    m_popupMenu1->addAction(m_action1);
    m_popupMenu1->addAction(m_action2);
    for (DataGrid *g : {ui->DBGridEh1, ui->DBGridEh2})
        connect(g, &QWidget::customContextMenuRequested, this,
                [this, g](const QPoint &pos) { m_popupMenu1->popup(g->viewport()->mapToGlobal(pos)); });
    connect(ui->PageControl1, &QTabWidget::currentChanged, this, &TfrmCltEdit::PageControl1Change);

    connect(ui->SpeedButton3, &QToolButton::clicked, this, &TfrmCltEdit::SpeedButton3Click);
    connect(ui->Button3, &QPushButton::clicked, this, [this] { openWeb(ui->edthomepage); });
    connect(ui->Button4, &QPushButton::clicked, this, [this] { sendMail(ui->edtEmail, QStringLiteral("F_email")); });
    connect(ui->Button5, &QPushButton::clicked, this, [this] { sendMail(ui->edtLXRemail, QStringLiteral("F_LXRemail")); });
    ui->DBNavigator1->setDataSet(m_ws->QryMain);
    setUpBase({ui->Button1, ui->Button2, ui->CheckBox1, ui->DBNavigator1});
    // currentChanged does not fire for the starting page, so this call sets the command visibility
    // for it.
    PageControl1Change();
}

TfrmCltEdit::~TfrmCltEdit() { delete ui; }

// ------------------------------------------------------------- modes

void TfrmCltEdit::setCodeBoxAuto(bool automatic)
{
    // Read-only with click-only focus, so Tab skips an automatic code that the user is not meant
    // to type.
    ui->edtcode->setReadOnly(automatic);
    ui->edtcode->setFocusPolicy(automatic ? Qt::ClickFocus : Qt::StrongFocus);
    // The palette is copied from the name box, so switching back to manual restores the ordinary
    // base colour.
    QPalette pal = ui->edtName->palette();
    if (automatic)
        pal.setColor(QPalette::Base, kAutoCodeColor);
    ui->edtcode->setPalette(pal);
}

void TfrmCltEdit::ClearFields()
{
    showFields(ClientEditor::emptyFields());
    // A new record gets the editor's next code when codes are automatic. Otherwise the box starts
    // empty and editable.
    const bool automatic = appState().AutoCustomerCode;
    ui->edtcode->setText(automatic ? m_editor.nextClientCode() : QString());
    setCodeBoxAuto(automatic);
}

void TfrmCltEdit::LoadFields()
{
    showFields(m_editor.currentFields());
    // A loaded record always shows its stored code in an editable box.
    setCodeBoxAuto(false);
}

void TfrmCltEdit::showFields(const QVariantMap &f)
{
    RecordEditWindow::showFields(f);
    // F_xuqiu is set here on top of what the base class fills.
    ui->edtxuqiu->setText(f.value(QStringLiteral("F_xuqiu")).toString());
}

void TfrmCltEdit::FormShow()
{
    const AppState &st = appState();
    // The salesperson text is saved before the list is refilled. It is put back unless
    // EmpScopeFlag is 1, in which case the combo keeps whatever fillComboBox left.
    const QString emp = ui->cbbEmpname->currentText();
    reportOutcome(SalespersonScope::fillComboBox(ui->cbbEmpname), this);
    if (st.EmpScopeFlag != 1)
        ui->cbbEmpname->setEditText(emp);
    // the products' unit price in the unit-price format
    if (!st.UnitPriceFormat.isEmpty()) {
        // The format is applied only when the grid has an F_price column, and it is used for both
        // the cells and the footer.
        const int pos = ui->DBGridEh2->columnOfField(QStringLiteral("F_price"));
        if (pos >= 0) {
            DataGridColumn c = ui->DBGridEh2->column(pos);
            c.displayFormat = st.UnitPriceFormat;
            c.footerFormat = st.UnitPriceFormat;
            ui->DBGridEh2->setColumn(pos, c);
        }
    }
    ApplyPreferredIme(this);
    ui->PageControl1->setCurrentIndex(0);
    // Custom settings 1 to 11 map to these labels. A blank setting leaves the designer caption,
    // and a non-blank one gets a full-width colon, for example setting 9 "到期" becomes "到期：".
    const struct
    {
        QLabel *label;
        int setting;
    } captions[] = {{ui->lblZF1, 1}, {ui->lblZF2, 2}, {ui->lblZF3, 3}, {ui->lblZF4, 4},  {ui->lblZF5, 5}, {ui->lblSZ1, 6},
                    {ui->lblSZ2, 7}, {ui->lblSZ3, 8}, {ui->lblRQ1, 9}, {ui->lblRQ2, 10}, {ui->lblRQ3, 11}};
    for (const auto &c : captions) {
        const QString caption = st.custom(c.setting).trimmed();
        if (!caption.isEmpty())
            c.label->setText(caption + QStringLiteral("："));
    }
    ui->edtName->setFocus();
}

void TfrmCltEdit::prepare(EditMode mode)
{
    switch (mode) {
    case EditMode::Edit:
        LoadFields();
        break;
    // A copy loads the source record's fields but never keeps its code. The code is replaced by a
    // fresh automatic one or cleared for typing.
    case EditMode::Copy:
        LoadFields();
        if (appState().AutoCustomerCode) {
            ui->edtcode->setText(m_editor.nextClientCode());
            setCodeBoxAuto(true);
        } else {
            ui->edtcode->clear();
        }
        break;
    case EditMode::New:
        ClearFields();
        break;
    }
    // The editor learns the code mode only after the fields are shown. FormShow runs last so its
    // page reset and focus win over anything begin does.
    m_editor.setAutoCode(appState().AutoCustomerCode);
    reportOutcome(m_editor.begin(mode));
    FormShow();
}

// The editor decides what accepting or cancelling means. Only its outcome is reported here.
void TfrmCltEdit::finish(bool accepted) { reportOutcome(m_editor.end(accepted)); }

void TfrmCltEdit::beforeSave()
{
    // a cell still being typed belongs to the save
    for (DataGrid *g : {ui->DBGridEh1, ui->DBGridEh2})
        if (typingInCell(g))
            g->setFocus();
}

void TfrmCltEdit::nextRecord()
{
    // The next record starts blank, as in New mode, including a fresh automatic code if that
    // setting is on.
    ClearFields();
    reportOutcome(m_editor.beginNext());
    ui->PageControl1->setCurrentIndex(0);
    ui->edtName->setFocus();
}

// ------------------------------------------------------------- buttons

void TfrmCltEdit::SpeedButton3Click() { ui->edthangye->setText(PickTreePath(this, ui->edthangye->text())); }

void TfrmCltEdit::PageControl1Change()
{
    const int page = ui->PageControl1->currentIndex();
    // Page 2 holds the contacts grid and page 3 the products grid. The add and delete commands
    // appear only there.
    const bool grid = page == 2 || page == 3;
    m_action1->setVisible(grid);
    m_action2->setVisible(grid);
    ui->Button6->setVisible(grid);
    ui->Button7->setVisible(grid);
}

void TfrmCltEdit::Action1Execute()
{
    const int page = ui->PageControl1->currentIndex();
    // A trigger on any other page does nothing.
    if (page != 2 && page != 3)
        return;
    DataGrid *g = page == 2 ? ui->DBGridEh1 : ui->DBGridEh2;
    DataSet *d = g->dataSet();
    // A row still being edited is posted first. If posting fails it is cancelled, losing that
    // row's typing, so the append can proceed.
    if (d->isEditing() && !d->post())
        d->cancel();
    if (!d->append())
        return;
    g->setFocus();
    // The new row is selected at its first column, ready for typing.
    g->setCurrentIndex(g->model()->index(d->currentRow(), 0));
}

void TfrmCltEdit::Action2Execute()
{
    const int page = ui->PageControl1->currentIndex();
    if (page != 2 && page != 3)
        return;
    DataSet *d = (page == 2 ? ui->DBGridEh1 : ui->DBGridEh2)->dataSet();
    // currentRow is negative on an empty query, so deleting then does nothing.
    if (d->currentRow() >= 0)
        d->deleteCurrent();
}

void TfrmCltEdit::navigated()
{
    // moving drops what was typed for the previous customer
    LoadFields();
    // Each navigator move reloads the fields and restarts an Edit for the newly current customer.
    reportOutcome(m_editor.begin(EditMode::Edit));
}
