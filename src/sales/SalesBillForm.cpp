/*
 * Builds the sales bill window's widgets and moves values between them and a field map. The window
 * has a header of bill fields, a grid of goods lines, and a lower strip with memo, file path and
 * operator. The customerBox flag adds a customer code box and name and lays the header out in
 * another order; without it, the grid's discount column moves last. fields() produces the map a
 * SalesBillEditor save reads. showFields fills the boxes from a database row, and clear fills them
 * for a new number. Maximum lengths come from SalesBill::lineFields for the grid and from the
 * SalesBill record kind for the header boxes.
 */
#include "SalesBillForm.h"

#include "records/AttachedFile.h"

#include "GoodsLineGrid.h"
#include "SalesBill.h"
#include "app/AppState.h"
#include "app/FormFields.h"
#include "app/SalespersonScope.h"
#include "platform/DataGrid.h"
#include "platform/DataSet.h"
#include "platform/DatePicker.h"
#include "platform/Format.h"
#include "platform/Messages.h"
#include "platform/Outcome.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QColor kAqua(0, 255, 255);

// `maxLength` 0: the bill's field of that name sets it
QLineEdit *lineEdit(QWidget *parent, const char *name, int maxLength, bool readOnly = false)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    // A read-only box keeps the aqua background when enabled and disabled, and gets dark grey text
    // when disabled.
    if (readOnly) {
        e->setReadOnly(true);
        QPalette p = e->palette();
        p.setColor(QPalette::Base, kAqua);
        p.setColor(QPalette::Disabled, QPalette::Base, kAqua);
        p.setColor(QPalette::Disabled, QPalette::Text, QColor(40, 40, 40)); // readable while browsing
        e->setPalette(p);
    }
    return e;
}

// Each logical column takes two grid columns, caption then box. Example: col 2 puts the caption in
// grid column 4 and the box in 5; span widens only the box.
void addField(QGridLayout *l, int row, int col, const QString &caption, QWidget *w, int span = 1)
{
    auto *label = new QLabel(caption, w->parentWidget());
    label->setBuddy(w);
    l->addWidget(label, row, col * 2);
    l->addWidget(w, row, col * 2 + 1, 1, span);
}

// The constructor relies on this order: code 0, name 1, type 2, spec 3, unit 4, quantity 5, price
// 6, discount 7, amount 8, memo 9.
QVector<DataGridColumn> lineColumns()
{
    QVector<DataGridColumn> c;
    DataGridColumn code(QStringLiteral("F_GDcode"), QStringLiteral("编号"), 100);
    code.footerType = DataGridColumn::FooterType::Text;
    code.footerValue = QStringLiteral("合  计");
    c << code << DataGridColumn(QStringLiteral("F_GDname"), QStringLiteral("名称"), 150)
      << DataGridColumn(QStringLiteral("F_type"), QStringLiteral("类型"), 80)
      << DataGridColumn(QStringLiteral("F_spec"), QStringLiteral("规格"), 80)
      << DataGridColumn(QStringLiteral("F_unit"), QStringLiteral("单位"), 50);
    DataGridColumn amount(QStringLiteral("F_amount"), QStringLiteral("数量"), 70);
    amount.footerType = DataGridColumn::FooterType::Sum;
    DataGridColumn total(QStringLiteral("F_totalPrice"), QStringLiteral("金额"), 90);
    total.footerType = DataGridColumn::FooterType::Sum;
    c << amount << DataGridColumn(QStringLiteral("F_price"), QStringLiteral("单价"), 80)
      << DataGridColumn(QStringLiteral("F_rate"), QStringLiteral("折扣"), 60) << total
      << DataGridColumn(QStringLiteral("F_memo1"), QStringLiteral("备注"), 150);
    // a cell takes no more than its column holds
    for (DataGridColumn &column : c)
        for (const RecordField &f : SalesBill::lineFields())
            if (column.fieldName.compare(QLatin1String(f.column), Qt::CaseInsensitive) == 0)
                column.maxLength = f.maxLength;
    // Columns with no entry in lineFields, such as quantity and price, keep the maxLength they
    // were built with.
    return c;
}

// Builds one binding per edit field of the SalesBill record kind; setMaxLengths and focusField use
// them.
QList<FormFields::Binding> headerBindings()
{
    QList<FormFields::Binding> b;
    for (const RecordField &f : RecordCatalogue::info(RecordKind::SalesBill).edit.fields)
        b.append(FormFields::Binding(f.column, f.control));
    return b;
}
} // namespace

SalesBillForm::SalesBillForm(DataSet *lines, bool customerBox, int pickerMode, QWidget *parent) : QWidget(parent), m_lines(lines)
{
    setObjectName(QStringLiteral("SalesBillForm"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    m_header = new QWidget(this);
    m_header->setObjectName(QStringLiteral("GroupBox1"));
    auto *g = new QGridLayout(m_header);
    g->setContentsMargins(4, 4, 4, 4);
    // The number box is read-only; the number comes from clear() or showFields.
    edtCode = lineEdit(m_header, "edtCode", 50, true);
    int row = 0;
    addField(g, row, 0, QStringLiteral("销售单号："), edtCode);
    // With the customer box, row 0 holds number, customer code and name. Without it, row 0 holds
    // number, original number and shipper, and every later field moves one place on.
    if (customerBox) {
        auto *box = new QWidget(m_header);
        auto *h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(1);
        cbeCLTcode = lineEdit(box, "cbeCLTcode", 50);
        cbeCLTcodeButton = new QToolButton(box);
        cbeCLTcodeButton->setObjectName(QStringLiteral("cbeCLTcodeButton"));
        cbeCLTcodeButton->setText(QStringLiteral("…"));
        cbeCLTcodeButton->setToolTip(QStringLiteral("选择客户（Alt+↓）"));
        h->addWidget(cbeCLTcode);
        h->addWidget(cbeCLTcodeButton);
        connect(cbeCLTcodeButton, &QToolButton::clicked, this, &SalesBillForm::customerButtonClicked);
        addField(g, row, 1, QStringLiteral("档案编号："), box);
        edtCLTname = lineEdit(m_header, "edtCLTname", 100, true);
        addField(g, row, 2, QStringLiteral("客户名称："), edtCLTname);
        ++row;
    }
    // A length of 0 leaves it to setMaxLengths at the end of the constructor.
    edtOLDcode = lineEdit(m_header, "edtOLDcode", 0);
    cbbFHemp = new QComboBox(m_header);
    cbbFHemp->setObjectName(QStringLiteral("cbbFHemp"));
    cbbFHemp->setEditable(true);
    // Typed shippers stay as text and are never added to the list.
    cbbFHemp->setInsertPolicy(QComboBox::NoInsert);
    dtpFHdate = new DatePicker(m_header);
    dtpFHdate->setObjectName(QStringLiteral("dtpFHdate"));
    dtpFHdate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edtSHemp = lineEdit(m_header, "edtSHemp", 0);
    dtpSHdate = new DatePicker(m_header);
    dtpSHdate->setObjectName(QStringLiteral("dtpSHdate"));
    dtpSHdate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // The check box lets the receive date stay unset; fields() turns an unchecked date into an
    // invalid QDate.
    dtpSHdate->setShowCheckBox(true);
    edtSHphone = lineEdit(m_header, "edtSHphone", 0);
    edtSHaddress = lineEdit(m_header, "edtSHaddress", 0);
    if (customerBox) {
        addField(g, row, 0, QStringLiteral("原始单号："), edtOLDcode);
        addField(g, row, 1, QStringLiteral("发 货 人："), cbbFHemp);
        addField(g, row, 2, QStringLiteral("发货时间："), dtpFHdate);
        ++row;
    } else {
        addField(g, row, 1, QStringLiteral("原始单号："), edtOLDcode);
        addField(g, row, 2, QStringLiteral("发 货 人："), cbbFHemp);
        ++row;
        addField(g, row, 0, QStringLiteral("发货时间："), dtpFHdate);
    }
    // Receiver and receive date start in logical column 0 with the customer box, and in column 1
    // without it.
    const int c0 = customerBox ? 0 : 1;
    addField(g, row, c0, QStringLiteral("收 货 人："), edtSHemp);
    addField(g, row, c0 + 1, QStringLiteral("收货时间："), dtpSHdate);
    if (customerBox) {
        addField(g, row, 2, QStringLiteral("收货电话："), edtSHphone);
        ++row;
        // Span 5 runs from grid column 1 to 5, the full width. Without the customer box, the
        // address starts at grid column 3 and spans 3 to the same edge.
        addField(g, row, 0, QStringLiteral("收货地址："), edtSHaddress, 5);
    } else {
        ++row;
        addField(g, row, 0, QStringLiteral("收货电话："), edtSHphone);
        addField(g, row, 1, QStringLiteral("收货地址："), edtSHaddress, 3);
    }
    // Stretches grid columns 1, 3 and 5, the box columns, so captions keep their width.
    for (int c = 1; c < 6; c += 2)
        g->setColumnStretch(c, 1);
    outer->addWidget(m_header);

    auto *linesCaption = new QLabel(QStringLiteral("销售出库明细："), this);
    outer->addWidget(linesCaption);
    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGridEh1"));
    m_grid->setDataSet(lines);
    // Index 7 is the discount in lineColumns' order; without the customer box, takeAt(7) moves it
    // after the memo.
    QVector<DataGridColumn> columns = lineColumns();
    if (!customerBox) // the sales edit window keeps the discount last
        columns.append(columns.takeAt(7));
    m_grid->setColumns(columns);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    linesCaption->setBuddy(m_grid);
    outer->addWidget(m_grid, 1);
    // pickerMode goes to GoodsLineGrid unchanged; the other options are the same for every bill
    // window.
    GoodsLineGrid::Options o;
    o.pickerMode = pickerMode;
    o.afterLookup = QStringLiteral("F_amount");
    o.newLineAfterPrice = true;
    o.negativeInRed = true;
    m_lineGrid = new GoodsLineGrid(m_grid, lines, o, this);

    m_lower = new QWidget(this);
    m_lower->setObjectName(QStringLiteral("pMem"));
    auto *lg = new QGridLayout(m_lower);
    lg->setContentsMargins(4, 4, 4, 4);
    Memo1 = new QPlainTextEdit(m_lower);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setTabChangesFocus(true);
    Memo1->setMaximumHeight(60);
    auto *memoLabel = new QLabel(QStringLiteral("备注信息："), m_lower);
    memoLabel->setBuddy(Memo1);
    lg->addWidget(memoLabel, 0, 0, Qt::AlignTop);
    lg->addWidget(Memo1, 0, 1, 1, 4);
    auto *pathBox = new QWidget(m_lower);
    auto *ph = new QHBoxLayout(pathBox);
    ph->setContentsMargins(0, 0, 0, 0);
    ph->setSpacing(1);
    cbeFHfilepath = lineEdit(pathBox, "cbeFHfilepath", 0);
    auto *locate = new QToolButton(pathBox);
    locate->setObjectName(QStringLiteral("cbeFHfilepathButton"));
    locate->setText(QStringLiteral("…"));
    locate->setToolTip(QStringLiteral("定位文件位置"));
    ph->addWidget(cbeFHfilepath);
    ph->addWidget(locate);
    sbGDpath = new QPushButton(QStringLiteral("打开"), m_lower);
    sbGDpath->setObjectName(QStringLiteral("sbGDpath"));
    sbGDpath->setAutoDefault(false);
    auto *pathLabel = new QLabel(QStringLiteral("文件路径："), m_lower);
    pathLabel->setBuddy(cbeFHfilepath);
    lg->addWidget(pathLabel, 1, 0);
    lg->addWidget(pathBox, 1, 1);
    lg->addWidget(sbGDpath, 1, 2);
    // Read-only; clear() fills it with appState().OperName.
    edtOperName = lineEdit(m_lower, "edtOperName", 0, true);
    auto *operLabel = new QLabel(QStringLiteral("录入人员："), m_lower);
    operLabel->setBuddy(edtOperName);
    lg->addWidget(operLabel, 1, 3);
    lg->addWidget(edtOperName, 1, 4);
    lg->setColumnStretch(1, 3);
    lg->setColumnStretch(4, 1);
    outer->addWidget(m_lower);
    // no box takes more than its column holds
    const RecordKindInfo &kind = RecordCatalogue::info(RecordKind::SalesBill);
    // Runs after every box exists; each bound header box takes the length the SalesBill kind gives
    // its column.
    FormFields(this, headerBindings()).setMaxLengths([&kind](const QString &column) { return kind.maxLength(column); });
    connect(locate, &QToolButton::clicked, this, [this] { AttachedFile::locate(this, cbeFHfilepath); });
    // Any failure from opening the file is shown through reportOutcome.
    connect(sbGDpath, &QPushButton::clicked, this, [this] { reportOutcome(AttachedFile::open(cbeFHfilepath), this); });
}

// Only the number is trimmed here. SalesBillEditor::write trims the other texts and keeps the memo
// as typed.
QVariantMap SalesBillForm::fields() const
{
    QVariantMap f;
    f.insert(QStringLiteral("F_ID"), m_id);
    f.insert(QStringLiteral("F_code"), edtCode->text().trimmed());
    f.insert(QStringLiteral("F_cltID"), m_cltID);
    // F_CLTname is present only when the customer box was built.
    if (edtCLTname)
        f.insert(QStringLiteral("F_CLTname"), edtCLTname->text());
    f.insert(QStringLiteral("F_OLDcode"), edtOLDcode->text());
    f.insert(QStringLiteral("F_FHemp"), cbbFHemp->currentText());
    f.insert(QStringLiteral("F_FHdate"), dtpFHdate->date());
    f.insert(QStringLiteral("F_SHemp"), edtSHemp->text());
    f.insert(QStringLiteral("F_SHdate"), dtpSHdate->isChecked() ? dtpSHdate->date() : QDate());
    f.insert(QStringLiteral("F_SHaddress"), edtSHaddress->text());
    f.insert(QStringLiteral("F_SHphone"), edtSHphone->text());
    f.insert(QStringLiteral("F_FHfilePath"), cbeFHfilepath->text());
    f.insert(QStringLiteral("F_memo1"), Memo1->toPlainText());
    f.insert(QStringLiteral("F_operName"), edtOperName->text());
    return f;
}

void SalesBillForm::showFields(const QVariantMap &values)
{
    // a row of the bills names its columns as the database does (PostgreSQL: in lower case)
    QVariantMap f;
    // Keys are lowered once and every lookup lowers its name too, so F_cltID and f_cltid find the
    // same value.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        f.insert(it.key().toLower(), it.value());
    const auto value = [&f](const char *c) { return f.value(QString::fromLatin1(c).toLower()); };
    const auto text = [&value](const char *c) { return Format::plainText(value(c)); };
    m_id = value("F_ID").toLongLong();
    edtCode->setText(text("F_code"));
    // -1 tells a row without the column apart from a customer 0; after clear(), m_cltID is
    // therefore -1.
    m_cltID = f.contains(QStringLiteral("f_cltid")) ? value("F_cltID").toInt() : -1;
    if (cbeCLTcode) {
        cbeCLTcode->setText(text("F_CLTcode"));
        edtCLTname->setText(text("F_CLTname"));
    }
    edtOLDcode->setText(text("F_OLDcode"));
    cbbFHemp->setEditText(text("F_FHemp"));
    dtpFHdate->setStoredValue(value("F_FHdate"));
    // The ship date is always marked as set, whatever setStoredValue did with its check box.
    dtpFHdate->setChecked(true);
    edtSHemp->setText(text("F_SHemp"));
    dtpSHdate->setStoredValue(value("F_SHdate"));
    edtSHaddress->setText(text("F_SHaddress"));
    edtSHphone->setText(text("F_SHphone"));
    cbeFHfilepath->setText(text("F_FHfilePath"));
    Memo1->setPlainText(text("F_memo1"));
    edtOperName->setText(text("F_operName"));
}

// Example: clear(code) shows that number, today as ship date, an empty F_SHdate and the operator.
// m_id becomes 0 and m_cltID -1, since those keys are absent, and every other box gets the text of
// an absent value.
void SalesBillForm::clear(const QString &code)
{
    showFields({{QStringLiteral("F_code"), code},
                {QStringLiteral("F_FHdate"), QDate::currentDate()},
                {QStringLiteral("F_SHdate"), QString()},
                {QStringLiteral("F_operName"), appState().OperName}});
}

// The id is kept even when the form has no customer box; the boxes change only when it has one.
void SalesBillForm::setCustomer(int cltID, const QString &code, const QString &name)
{
    m_cltID = cltID;
    if (cbeCLTcode) {
        cbeCLTcode->setText(code);
        edtCLTname->setText(name);
    }
}

void SalesBillForm::focusField(const QString &column)
{
    // the customer is chosen beside its code
    if (column == QLatin1String("F_CLTname") && cbeCLTcode) {
        cbeCLTcode->setFocus();
        return;
    }
    // F_code goes straight to the number box, compared regardless of case.
    if (column.compare(QLatin1String("F_code"), Qt::CaseInsensitive) == 0) {
        edtCode->setFocus();
        return;
    }
    // Other columns find their box through the SalesBill bindings.
    FormFields(this, headerBindings()).focus(column);
}

void SalesBillForm::fillShippers()
{
    // The typed text is remembered first, because filling the list may replace it.
    const QString typed = cbbFHemp->currentText();
    reportOutcome(SalespersonScope::fillComboBox(cbbFHemp), this);
    // When EmpScopeFlag is 1, the box keeps whatever fillComboBox left; any other value puts the
    // typed text back.
    if (appState().EmpScopeFlag != 1)
        cbbFHemp->setEditText(typed);
}

void SalesBillForm::applyFormats()
{
    const AppState &st = appState();
    // Quantity and discount share the quantity format, price uses the unit price format and amount
    // the money format.
    const struct
    {
        const char *field;
        QString format;
    } formats[] = {
        {"F_amount", st.QtyFormat}, {"F_rate", st.QtyFormat}, {"F_price", st.UnitPriceFormat}, {"F_totalPrice", st.MoneyFormat}};
    for (const auto &f : formats) {
        const int pos = m_grid->columnOfField(QString::fromLatin1(f.field));
        // A field the grid lacks, or an empty format, leaves that column as it was.
        if (pos < 0 || f.format.isEmpty())
            continue;
        // Changed on a copy and set back at the same position.
        DataGridColumn c = m_grid->column(pos);
        c.displayFormat = f.format;
        m_grid->setColumn(pos, c);
    }
}
