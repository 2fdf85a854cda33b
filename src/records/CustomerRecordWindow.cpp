/*
 * Builds the edit window for records linked to a customer and ties its controls to a
 * CustomerRecordEditor. The tab variant shows the host's customer summary beside the fields; the
 * list variant adds a read-only customer section filled through a customer picker. Field controls
 * are made from the kind's field table and laid two to a row, and a goods code box fills the goods
 * columns from a pick or a typed code. prepare, nextRecord and navigated show a record, then its
 * customer and defaults, while m_loading keeps the quotation total from being recomputed during a
 * load.
 */
#include "CustomerRecordWindow.h"

#include "AttachedFile.h"
#include "CustomerTabHost.h"
#include "GoodsPicking.h"
#include "TDLGcltRecXZ.h"
#include "app/AppConst.h"
#include "app/AppState.h"
#include "app/SalespersonScope.h"
#include "platform/Database.h"
#include "platform/DataNavigator.h"
#include "platform/DataSet.h"
#include "platform/DatePicker.h"
#include "platform/Messages.h"
#include "platform/NumberBox.h"
#include "platform/Outcome.h"
#include "refdata/CategoryTree.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {
// Read-only boxes get a coloured background so they stand apart from editable fields.
const char *kReadOnlyStyle = "QLineEdit { background-color: aqua; }";

// The customer section: control, column of t_client, caption.
struct CustomerBox
{
    // The order of kCustomerBoxes matters: showCustomer indexes it in step with m_customerBoxes,
    // and buildCustomerSection makes its first entry the picker box.
    const char *control;
    const char *column;
    const char *label;
};
// clang-format off
constexpr CustomerBox kCustomerBoxes[] = {
    {"cbeCLTcode", "F_code", "档案编号："},   {"edtCLTname", "F_name", "客户名称："},  {"edtType", "F_type", "客户类型："},
    {"edtHangYe", "F_HangYe", "行业类别："},  {"edtLaiyuan", "F_LaiYuan", "客户来源："}, {"edtCountry", "F_country", "国    家："},
    {"edtProvince", "F_Province", "省    份："}, {"edtCity", "F_city", "城    市："},   {"edtAddress", "F_address", "地    址："},
    {"edtPhone", "F_phone", "电    话："},    {"edtFax", "F_Fax", "传    真："},      {"edtEmpname", "F_empName", "业 务 员："},
    {"edtGood", "F_good", "主营产品："},      {"edtXuqiu", "F_XuQiu", "客户需求："},
};
// clang-format on

// The goods columns a pick copies: the record's column and the goods'.
constexpr const char *kGoodsCopy[][2] = {{"F_GDcode", "F_code"}, {"F_GDname", "F_name"}, {"F_type", "F_type"},
                                         {"F_spec", "F_spec"},   {"F_unit", "F_unit"},   {"F_price", "F_price"}};

// Read-only boxes leave the tab order unless focusable is set, as it is for the customer code box
// so that F4 can reach it.
void makeReadOnly(QLineEdit *box, bool focusable = false)
{
    box->setReadOnly(true);
    box->setStyleSheet(QString::fromLatin1(kReadOnlyStyle));
    if (!focusable)
        box->setFocusPolicy(Qt::NoFocus);
}

QHBoxLayout *tightRow(QWidget *holder)
{
    // Zero margins and 2-pixel spacing keep a box and its buttons looking like one field.
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    return row;
}

// A code box with the button of its picker beside it; F4 in the box picks too.
QWidget *withPicker(QLineEdit *box, const char *buttonName, const QString &tip, const std::function<void()> &pick)
{
    // The box moves into a new cell: the caller lays out the returned cell, not the box.
    auto *cell = new QWidget(box->parentWidget());
    box->setParent(cell);
    QHBoxLayout *row = tightRow(cell);
    auto *button = new QToolButton(cell);
    button->setObjectName(QString::fromLatin1(buttonName));
    button->setText(QStringLiteral("…"));
    button->setToolTip(tip);
    row->addWidget(box, 1);
    row->addWidget(button);
    // Focus given to the cell, as by a label buddy, passes on to the box.
    cell->setFocusProxy(box);
    QObject::connect(button, &QToolButton::clicked, box, pick);
    auto *f4 = new QAction(box);
    f4->setShortcut(QKeySequence(Qt::Key_F4));
    // WidgetShortcut makes F4 act only while this box has focus, so several picker boxes in one
    // window do not compete for the key.
    f4->setShortcutContext(Qt::WidgetShortcut);
    QObject::connect(f4, &QAction::triggered, box, pick);
    box->addAction(f4);
    return cell;
}
} // namespace

// Tab variant: edits the host's list of this kind, a null list when there is no host.
CustomerRecordWindow::CustomerRecordWindow(RecordKind kind, CustomerTabHost *host, int currentTab, QWidget *parent)
    : RecordEditWindow(RecordCatalogue::info(kind), parent),
      m_editor(RecordCatalogue::info(kind), Variant::Tab, host ? host->recordList(kind) : nullptr, host, currentTab),
      m_host(host)
{
    build();
}

// List variant: edits the caller's list with no host, so the customer comes from the picker rather
// than from a main window.
CustomerRecordWindow::CustomerRecordWindow(RecordKind kind, DataSet *list, QWidget *parent)
    : RecordEditWindow(RecordCatalogue::info(kind), parent, true), m_editor(RecordCatalogue::info(kind), Variant::List, list)
{
    setEditCaption(QString::fromUtf8(RecordCatalogue::info(kind).edit.listCaption));
    build();
}

CustomerRecordWindow::~CustomerRecordWindow() = default;

void CustomerRecordWindow::build()
{
    const RecordKindInfo &info = kind();
    const bool tab = variant() == Variant::Tab;
    setObjectName(QString::fromLatin1(tab ? info.edit.tabWindow : info.edit.listWindow));

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(8, 8, 8, 8);
    root->setSpacing(6);
    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    root->addLayout(top, 1);
    auto *column = new QVBoxLayout;
    column->setSpacing(6);

    // Tab variant: a fixed-width read-only summary of the host's customer on the left; list
    // variant: the customer section above the record's fields.
    if (tab) {
        m_summary = new QPlainTextEdit(this);
        m_summary->setObjectName(QStringLiteral("Memo2"));
        m_summary->setReadOnly(true);
        m_summary->setFocusPolicy(Qt::NoFocus);
        m_summary->setFixedWidth(230);
        m_summary->setLineWrapMode(QPlainTextEdit::NoWrap);
        top->addWidget(m_summary);
    } else {
        column->addWidget(buildCustomerSection());
    }
    top->addLayout(column, 1);

    // the record's fields: short ones two to a row, memos and wide ones alone
    auto *section = tab ? new QGroupBox(this) : new QGroupBox(QString::fromUtf8(info.edit.listSection), this);
    section->setObjectName(QStringLiteral("GroupBox1"));
    auto *grid = new QGridLayout(section);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(6);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    int row = 0;
    int col = 0;
    // A four-column grid: label at col, control at col+1, with col either 0 or 2. Example: Text,
    // Text, Memo puts the texts on row 0 at columns 0 and 2, then the memo on row 1 spanning
    // columns 1 to 3.
    for (const RecordField &f : info.edit.fields) {
        QWidget *control = makeControl(f, section);
        const bool alone = f.type == FieldType::Memo || f.wide;
        // A memo or wide field that follows a single short field first moves to a fresh row.
        if (alone && col != 0) {
            ++row;
            col = 0;
        }
        // A flag is a check box with its own caption, so it takes only the control column and has
        // no label.
        if (f.type == FieldType::Flag) {
            grid->addWidget(control, row, col + 1);
        } else {
            auto *label = new QLabel(QString::fromUtf8(f.label), section);
            // For a picker cell the buddy is its inner box, so the label's shortcut focuses the
            // editable part.
            label->setBuddy(control->focusProxy() ? control->focusProxy() : control);
            grid->addWidget(label, row, col,
                            f.type == FieldType::Memo ? Qt::AlignTop | Qt::AlignLeft : Qt::AlignVCenter | Qt::AlignLeft);
            grid->addWidget(control, row, col + 1, 1, alone ? 3 : 1);
            // Memo rows take the spare height when the window grows.
            if (f.type == FieldType::Memo)
                grid->setRowStretch(row, 1);
        }
        // After a full-width field or the right-hand field, the next field starts a new row;
        // otherwise it goes to the right half.
        if (alone || col == 2) {
            ++row;
            col = 0;
        } else {
            col = 2;
        }
    }
    column->addWidget(section, 1);

    // navigator, continuous add, OK and cancel
    auto *bottom = new QHBoxLayout;
    m_navigator = new DataNavigator(this);
    m_navigator->setObjectName(QStringLiteral("DBNavigator1"));
    // The navigator moves through the same list the editor reads, which is why navigated reloads
    // the list variant's customer.
    m_navigator->setDataSet(m_editor.list());
    m_continuous = new QCheckBox(QStringLiteral("连续新增"), this);
    m_continuous->setObjectName(QStringLiteral("CheckBox1"));
    m_ok = new QPushButton(QStringLiteral("确定"), this);
    m_ok->setObjectName(QStringLiteral("Button1"));
    m_ok->setAutoDefault(false);
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_cancel->setObjectName(QStringLiteral("Button2"));
    m_cancel->setAutoDefault(false);
    bottom->addWidget(m_navigator);
    bottom->addWidget(m_continuous);
    bottom->addStretch(1);
    bottom->addWidget(m_ok);
    bottom->addWidget(m_cancel);
    root->addLayout(bottom);

    setUpBase({m_ok, m_cancel, m_continuous, m_navigator});
    // a pick in the list window is one customer's record: start unticked there
    m_continuous->setChecked(tab);

    // a quotation's amount follows its price and quantity, and stays editable
    if (info.kind == RecordKind::Quotation) {
        // The rule below needs F_price, F_amount and F_totalprice to be controls that cast to
        // QDoubleSpinBox.
        auto *price = qobject_cast<QDoubleSpinBox *>(fields().control(QStringLiteral("F_price")));
        auto *amount = qobject_cast<QDoubleSpinBox *>(fields().control(QStringLiteral("F_amount")));
        auto *total = qobject_cast<QDoubleSpinBox *>(fields().control(QStringLiteral("F_totalprice")));
        for (QDoubleSpinBox *box : {price, amount})
            connect(box, &QDoubleSpinBox::valueChanged, this, [this, price, amount, total] {
                // Skipped while showFields loads a record, so a stored total shows as saved; a
                // later change to price or quantity replaces a typed total. Example: price 2.5 and
                // quantity 4 set the total to 10.
                if (!m_loading)
                    total->setValue(price->value() * amount->value());
            });
    }
    resize(tab ? 820 : 720, tab ? 500 : 640);
}

QWidget *CustomerRecordWindow::buildCustomerSection()
{
    auto *box = new QGroupBox(QStringLiteral("  客户档案信息  "), this);
    box->setObjectName(QStringLiteral("GroupBox2"));
    auto *grid = new QGridLayout(box);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // Two boxes to a row: box i goes in row i/2 with its label at column (i%2)*2. Example: i = 5,
    // F_country, lands in row 2, columns 2 and 3.
    int i = 0;
    for (const CustomerBox &c : kCustomerBoxes) {
        auto *edit = new QLineEdit(box);
        edit->setObjectName(QString::fromLatin1(c.control));
        QWidget *cell = edit;
        if (i == 0) {
            // only the picker chooses the customer
            m_customerCode = edit;
            makeReadOnly(edit, true);
            edit->setPlaceholderText(QStringLiteral("按F4选择客户"));
            cell = withPicker(edit, "cbeCLTcodeButton", QStringLiteral("选择客户 (F4)"), [this] { cbeCLTcodeButtonClick(); });
        } else {
            makeReadOnly(edit);
        }
        // Every box, the code box included, is appended in table order, so m_customerBoxes[i]
        // matches kCustomerBoxes[i].
        m_customerBoxes.append(edit);
        auto *label = new QLabel(QString::fromUtf8(c.label), box);
        label->setBuddy(edit);
        const int r = i / 2;
        const int col = (i % 2) * 2;
        grid->addWidget(label, r, col);
        grid->addWidget(cell, r, col + 1, 1, 1);
        ++i;
    }
    return box;
}

QWidget *CustomerRecordWindow::makeControl(const RecordField &f, QWidget *parent)
{
    // The list variant takes listControl as the object name when it is not empty; otherwise both
    // variants share the control name.
    const QString name = QString::fromLatin1(variant() == Variant::List && *f.listControl ? f.listControl : f.control);
    QWidget *control = nullptr;
    QWidget *cell = nullptr;
    switch (f.widget) {
    // Both become read-only boxes; newRecordDefaults fills the Operator field with the operator's
    // name.
    case FieldWidget::ReadOnly:
    case FieldWidget::Operator: {
        auto *e = new QLineEdit(parent);
        makeReadOnly(e);
        control = e;
        break;
    }
    case FieldWidget::GoodsCode: {
        auto *e = new QLineEdit(parent);
        m_goodsCode = e;
        e->setPlaceholderText(QStringLiteral("按F4选择商品"));
        cell = withPicker(e, "cbeGDcodeButton", QStringLiteral("选择商品 (F4)"), [this] { cbeGDcodeButtonClick(); });
        // a typed code is looked up when the box is left
        connect(e, &QLineEdit::editingFinished, this, [this, e] {
            if (e->isModified()) {
                e->setModified(false);
                // Customer products clear the goods columns when the code is not found; other
                // kinds keep them.
                takeGoods(e->text().trimmed(), kind().kind == RecordKind::CustomerProduct);
            }
        });
        control = e;
        break;
    }
    case FieldWidget::FilePath: {
        auto *e = new QLineEdit(parent);
        m_filePath = e;
        const bool quotation = kind().kind == RecordKind::Quotation;
        cell = new QWidget(parent);
        QHBoxLayout *row = tightRow(cell);
        auto *locate = new QToolButton(cell);
        locate->setObjectName(quotation ? QStringLiteral("sbFind") : QStringLiteral("SpeedButton2"));
        locate->setText(QStringLiteral("…"));
        locate->setToolTip(QStringLiteral("定位文件位置"));
        auto *open = new QPushButton(QStringLiteral("打开"), cell);
        open->setObjectName(quotation ? QStringLiteral("btFind") : QStringLiteral("bOpen"));
        open->setAutoDefault(false);
        row->addWidget(e, 1);
        row->addWidget(locate);
        row->addWidget(open);
        cell->setFocusProxy(e);
        // Both buttons read m_filePath when clicked, so they act on whatever path the box holds at
        // that moment.
        connect(locate, &QToolButton::clicked, this, [this] { AttachedFile::locate(this, m_filePath); });
        connect(open, &QPushButton::clicked, this, [this] { reportOutcome(AttachedFile::open(m_filePath), this); });
        control = e;
        break;
    }
    case FieldWidget::Salesperson: {
        auto *c = new QComboBox(parent);
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        control = c;
        break;
    }
    // OptionalDate differs from ByType only by showing the date picker's check box.
    case FieldWidget::OptionalDate:
    case FieldWidget::ByType:
        switch (f.type) {
        case FieldType::Date: {
            auto *d = new DatePicker(parent);
            d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
            d->setShowCheckBox(f.widget == FieldWidget::OptionalDate);
            control = d;
            break;
        }
        case FieldType::Memo: {
            auto *m = new QPlainTextEdit(parent);
            m->setTabChangesFocus(true);
            m->setMinimumHeight(56);
            control = m;
            break;
        }
        case FieldType::Number: {
            // Four decimals, a range of -1e13 to 1e13, right-aligned, with no spin buttons.
            auto *n = new NumberBox(parent);
            n->setDecimals(4);
            n->setRange(-1e13, 1e13);
            n->setButtonSymbols(QAbstractSpinBox::NoButtons);
            n->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            control = n;
            break;
        }
        case FieldType::Flag:
            control = new QCheckBox(QString::fromUtf8(f.label), parent);
            break;
        case FieldType::Text:
            // A field with a code list gets an editable combo box that never adds typed text to
            // its items.
            if (*f.codeList) {
                auto *c = new QComboBox(parent);
                c->setEditable(true);
                c->setInsertPolicy(QComboBox::NoInsert);
                control = c;
            } else {
                control = new QLineEdit(parent);
            }
            break;
        }
        break;
    }
    // The name goes on the inner control, not the cell, so lookups by column find the editable
    // widget while the grid lays out the cell.
    control->setObjectName(name);
    control->setMinimumWidth(f.type == FieldType::Flag ? 0 : 140);
    return cell ? cell : control;
}

// ------------------------------------------------------------------ records

QVariantMap CustomerRecordWindow::currentFields() { return m_editor.currentFields(); }

// Salesperson combo boxes are filled before the base prepare; a fill that fails is reported
// through reportOutcome and preparing goes on.
void CustomerRecordWindow::prepare(EditMode mode)
{
    // the salespeople the operator may choose, before the record shows
    for (const RecordField &f : kind().edit.fields)
        if (f.widget == FieldWidget::Salesperson)
            reportOutcome(
                SalespersonScope::fillComboBox(qobject_cast<QComboBox *>(fields().control(QString::fromLatin1(f.column)))), this);
    RecordEditWindow::prepare(mode);
    ApplyPreferredIme(this);
    // Edit shows the loaded record's customer; a new record starts with no customer (list variant)
    // and the operator defaults.
    if (mode == EditMode::Edit) {
        loadCustomerOfRecord();
    } else {
        showCustomer({});
        newRecordDefaults();
    }
    // Focus starts on the kind's first field; front() needs the field table to be non-empty.
    if (QWidget *first = fields().control(QString::fromLatin1(kind().edit.fields.front().column)))
        first->setFocus();
}

void CustomerRecordWindow::nextRecord()
{
    // The next record also starts with no customer chosen in the list variant and the operator
    // defaults filled again.
    RecordEditWindow::nextRecord();
    showCustomer({});
    newRecordDefaults();
    if (QWidget *first = fields().control(QString::fromLatin1(kind().edit.fields.front().column)))
        first->setFocus();
}

void CustomerRecordWindow::navigated()
{
    // loadCustomerOfRecord reads whatever number the editor holds once the base has handled the
    // move.
    RecordEditWindow::navigated();
    loadCustomerOfRecord();
}

void CustomerRecordWindow::showFields(const QVariantMap &values)
{
    // what is shown is the record's: no rule recomputes it
    m_loading = true;
    RecordEditWindow::showFields(values);
    m_loading = false;
    // Clearing the flag keeps the next editingFinished from looking up the shown code and
    // overwriting the stored goods columns.
    if (m_goodsCode)
        m_goodsCode->setModified(false);
    // Tab variant: the summary is refreshed with every shown record.
    if (m_summary && m_host)
        m_summary->setPlainText(m_host->customerSummary());
}

void CustomerRecordWindow::newRecordDefaults()
{
    // Any EmpScopeFlag other than 1 leaves the salesperson as prepare left it.
    const AppState &st = appState();
    for (const RecordField &f : kind().edit.fields) {
        QWidget *control = fields().control(QString::fromLatin1(f.column));
        if (f.widget == FieldWidget::Operator)
            FormFields::setValue(control, st.OperName);
        // an operator who may only choose himself stays the salesperson
        else if (f.widget == FieldWidget::Salesperson && st.EmpScopeFlag == 1)
            FormFields::setValue(control, st.OperName);
    }
}

void CustomerRecordWindow::showCustomer(const QVariantMap &customer)
{
    // Only the list variant has a customer section; the tab variant's customer is the host's.
    if (variant() != Variant::List)
        return;
    const QVariant number = TDLGcltRecXZ::field(customer, QStringLiteral("F_cltID"));
    // An empty map or a NULL F_cltID means no customer: -1, which check refuses.
    m_editor.setCustomerNumber(customer.isEmpty() || number.isNull() ? -1 : number.toInt());
    for (int i = 0; i < m_customerBoxes.size(); ++i) {
        const QString column = QString::fromLatin1(kCustomerBoxes[i].column);
        QString text = TDLGcltRecXZ::field(customer, column).toString();
        // F_HangYe is shown through CategoryTree::shownPath rather than as stored.
        if (column == QLatin1String("F_HangYe"))
            text = CategoryTree::shownPath(text);
        m_customerBoxes[i]->setText(text);
        // Cursor position 0 shows the start of values longer than the box.
        m_customerBoxes[i]->setCursorPosition(0);
    }
}

void CustomerRecordWindow::loadCustomerOfRecord()
{
    if (variant() != Variant::List)
        return;
    // The number is the one currentFields took from the record's row.
    const int number = m_editor.customerNumber();
    QVariantMap customer;
    QSqlQuery q(Database::connection());
    // A negative number, a failed query or no matching row leaves the map empty, which clears the
    // section.
    if (number >= 0 && Sql::exec(q, QStringLiteral("select * from t_client where F_cltID = :n"), {{QStringLiteral("n"), number}})
        && q.next()) {
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i)
            customer.insert(r.fieldName(i), r.value(i));
    }
    // showCustomer sets -1 for an empty map, so the record's number has to be written back after
    // it.
    showCustomer(customer);
    // a record whose customer is gone still belongs to its number
    m_editor.setCustomerNumber(number);
}

void CustomerRecordWindow::focusField(const QString &column)
{
    // A refusal reported under the pseudo customer column sends focus to the code box, the only
    // customer control that takes focus.
    if (column == CustomerRecordEditor::customerField() && m_customerCode) {
        m_customerCode->setFocus();
        return;
    }
    // the goods' name is filled by the code: the code box is where to go
    if (auto *e = qobject_cast<QLineEdit *>(fields().control(column)); e && e->isReadOnly() && m_goodsCode) {
        m_goodsCode->setFocus();
        return;
    }
    RecordEditWindow::focusField(column);
}

// ------------------------------------------------------------------ pickers

void CustomerRecordWindow::cbeCLTcodeButtonClick()
{
    // Picking a customer applies only to the list variant.
    if (variant() != Variant::List)
        return;
    TDLGcltRecXZ picker(this);
    // No result from the picker leaves the shown customer and its number unchanged.
    if (const std::optional<QVariantMap> customer = picker.PickCustomer())
        showCustomer(*customer);
    if (m_customerCode)
        m_customerCode->setFocus();
}

void CustomerRecordWindow::cbeGDcodeButtonClick()
{
    if (!m_goodsCode)
        return;
    const GoodsPicking::Picker &pick = GoodsPicking::picker();
    // With no picker installed an information message is shown and the code box is left for
    // typing.
    if (!pick) {
        ShowMess(QStringLiteral("商品选择窗口不可用，请直接输入商品编号。"), MessInfo);
        return;
    }
    const bool product = kind().kind == RecordKind::CustomerProduct;
    const QString shown = m_goodsCode->text().trimmed();
    // Customer products open the picker on the shown code and take any different result; other
    // kinds open it empty and ignore an empty result or the shown code compared without case.
    // Example: shown "A1", picked "a1" changes nothing for a quotation.
    const QString initial = product ? shown : QString();
    const QString code = pick(this, initial).trimmed();
    m_goodsCode->setFocus();
    if (product ? code == initial : (code.isEmpty() || code.compare(shown, Qt::CaseInsensitive) == 0))
        return;
    // Customer products clear the goods columns when the code is not found.
    takeGoods(code, product);
}

void CustomerRecordWindow::takeGoods(const QString &code, bool clearWhenMissing)
{
    QString error;
    const std::optional<QVariantMap> goods = GoodsPicking::byCode(code, &error);
    // Only a non-empty error counts as a read failure, and it leaves the fields untouched; no
    // goods without an error is handled as a missing code.
    if (!error.isEmpty()) {
        ShowMess(QStringLiteral("商品资料读取失败，请检测数据库连接！"), MessError);
        return;
    }
    // Other kinds keep what the fields hold when the code is not found.
    if (!goods && !clearWhenMissing)
        return;
    // Each pair copies goods column pair[1] into record column pair[0]; columns the kind lacks
    // have no control and are skipped.
    for (const auto &pair : kGoodsCopy) {
        const QString column = QString::fromLatin1(pair[0]);
        if (QWidget *control = fields().control(column)) {
            if (goods)
                FormFields::setValue(control, goods->value(QString::fromLatin1(pair[1])));
            else if (column != QLatin1String("F_GDcode"))
                FormFields::setValue(control, column == QLatin1String("F_price") ? QVariant(0.0) : QVariant(QString()));
        }
    }
    if (!goods)
        m_goodsCode->clear();
    // Reset so the editingFinished handler does not look this code up again.
    m_goodsCode->setModified(false);
}
