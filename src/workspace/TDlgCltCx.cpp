/*
 * An advanced customer search dialog. The constructor limits text lengths, makes four code-list
 * combos refill each time they are entered, and ties each date row's check box to its from/to
 * pickers. The first showEvent runs FormShow once to fill the remaining lists, captions and
 * default dates. AskSearchStatement runs the dialog modally: on accept, search() copies every
 * control into a CustomerSearch and its statement() is returned; on cancel it returns nullopt.
 */
#include "TDlgCltCx.h"
#include "ui_TDlgCltCx.h"

#include "app/AppState.h"
#include "app/SalespersonScope.h"
#include "app/TdmData.h"
#include "platform/ComboRefill.h"
#include "platform/DatePicker.h"
#include "platform/EnterAsTab.h"
#include "platform/Modal.h"
#include "platform/Outcome.h"
#include "refdata/TreeServices.h"

#include <QComboBox>
#include <QLineEdit>
#include <QShortcut>

namespace {
// One date condition: the check box turns on the row, and each picker has its own check box for
// using that bound.
struct DateRow
{
    QCheckBox *check;
    DatePicker *from;
    DatePicker *to;
};
} // namespace

TDlgCltCx::TDlgCltCx(QWidget *parent) : QDialog(parent), ui(new Ui::TDlgCltCx)
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    // typed text never goes past what the columns hold
    for (QComboBox *box :
         {ui->cbbtype, ui->cbblaiyuan, ui->cbbcountry, ui->cbbprovince, ui->cbbEmpname, ui->cbbLXRdept, ui->cbbLXRduty})
        box->lineEdit()->setMaxLength(box == ui->cbbtype ? 100 : 50);
    // these lists are read again each time the operator enters them
    const std::pair<QComboBox *, const char *> codeLists[] = {
        {ui->cbbtype, "clttype"}, {ui->cbbprovince, "province"}, {ui->cbbLXRdept, "dept"}, {ui->cbbLXRduty, "duty"}};
    // Refilled on entry, so codes added elsewhere while the dialog is open still show up.
    for (const auto &[box, list] : codeLists)
        ComboRefill::onEntry(box,
                             [this, box, list] { reportOutcome(dmData->FillCodeList(QString::fromLatin1(list), box), this); });
    ui->edthangye->setMinimumWidth(160);
    ui->Mem->setMinimumHeight(70);

    // Rows map in order to the deal date, the follow-up date and custom dates 1 to 3, matching
    // search().
    const DateRow rows[] = {{ui->CheckBox1, ui->dtpfromDate, ui->dtptoDate},
                            {ui->CheckBox2, ui->dtpfromDate1, ui->dtptoDate1},
                            {ui->CheckBox3, ui->dtpfromDate2, ui->dtptoDate2},
                            {ui->CheckBox4, ui->dtpfromDate3, ui->dtptoDate3},
                            {ui->CheckBox5, ui->dtpfromDate4, ui->dtptoDate4}};
    for (const DateRow &r : rows) {
        for (DatePicker *p : {r.from, r.to}) {
            // Both pickers start with their bound checked but disabled; toggling the row's check
            // box enables or disables the pair.
            p->setShowCheckBox(true);
            p->setChecked(true);
            p->setEnabled(false);
            p->setMinimumWidth(140);
        }
        connect(r.check, &QCheckBox::toggled, this, [r](bool on) {
            r.from->setEnabled(on);
            r.to->setEnabled(on);
        });
    }
    // the first custom date starts far back
    ui->dtpfromDate2->setDateTime(QDateTime(QDate(2005, 5, 1), QTime(0, 0)));

    connect(ui->Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->SpeedButton3, &QToolButton::clicked, this, &TDlgCltCx::SpeedButton3Click);

    EnterAsTab::install(this);
    // Ctrl+S acts as OK only while Button1 is enabled.
    auto *save = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
    connect(save, &QShortcut::activated, this, [this] {
        if (ui->Button1->isEnabled())
            ui->Button1->click();
    });
}

TDlgCltCx::~TDlgCltCx() { delete ui; }

std::optional<SqlStatement> TDlgCltCx::AskSearchStatement()
{
    if (execModal(this) != QDialog::Accepted)
        return std::nullopt;
    return search().statement();
}

void TDlgCltCx::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // FormShow runs on the first show only, so reopening the same dialog keeps the operator's
    // previous entries.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TDlgCltCx::FormShow()
{
    // Country names come from non-empty t_code rows of type country in F_ID order, with the type
    // passed as a bound parameter.
    reportOutcome(
        dmData->FillComboBox(QStringLiteral("select F_name from t_code where (F_name <> '') and F_type = :type order by F_ID"),
                             ui->cbbcountry, {{QStringLiteral("type"), QStringLiteral("country")}}),
        this);
    reportOutcome(dmData->FillCodeList(QStringLiteral("laiyuan"), ui->cbblaiyuan), this);
    reportOutcome(SalespersonScope::fillComboBox(ui->cbbEmpname), this);
    // Index -1 leaves the box blank, so its currentText starts empty.
    for (QComboBox *box : {ui->cbbcountry, ui->cbblaiyuan})
        box->setCurrentIndex(-1);
    // A disabled salesperson box keeps whatever value the fill left selected.
    if (ui->cbbEmpname->isEnabled())
        ui->cbbEmpname->setCurrentIndex(-1);

    const QDate today = QDate::currentDate();
    const QDateTime monthStart(QDate(today.year(), today.month(), 1), QTime(0, 0));
    // dtpfromDate2 is left out here, so it keeps the early start date set in the constructor; the
    // other from-dates start on the first day of the current month, and every to-date starts at
    // the current moment.
    for (DatePicker *p : {ui->dtpfromDate, ui->dtpfromDate1, ui->dtpfromDate3, ui->dtpfromDate4})
        p->setDateTime(monthStart);
    for (DatePicker *p : {ui->dtptoDate, ui->dtptoDate1, ui->dtptoDate2, ui->dtptoDate3, ui->dtptoDate4})
        p->setDateTime(QDateTime::currentDateTime());

    const AppState &st = appState();
    // The five custom-field captions come from AppState slots 1 to 5, and the three custom-date
    // check boxes from slots 9 to 11.
    QLabel *const zf[] = {ui->lblZF1, ui->lblZF2, ui->lblZF3, ui->lblZF4, ui->lblZF5};
    for (int i = 0; i < 5; ++i)
        zf[i]->setText(st.custom(i + 1) + QStringLiteral("："));
    QCheckBox *const rq[] = {ui->CheckBox3, ui->CheckBox4, ui->CheckBox5};
    for (int i = 0; i < 3; ++i)
        rq[i]->setText(st.custom(9 + i) + QStringLiteral("：自"));
    ui->PageControl1->setCurrentIndex(0);
    ui->edtName->setFocus();
}

// The tree picker opens at the industry path currently typed and writes its result back.
void TDlgCltCx::SpeedButton3Click() { ui->edthangye->setText(PickTreePath(this, ui->edthangye->text())); }

CustomerSearch TDlgCltCx::search() const
{
    CustomerSearch s;
    s.name = ui->edtName->text();
    s.code = ui->edtcode->text();
    s.type = ui->cbbtype->currentText();
    s.industry = ui->edthangye->text();
    s.source = ui->cbblaiyuan->currentText();
    s.country = ui->cbbcountry->currentText();
    s.province = ui->cbbprovince->currentText();
    s.city = ui->edtcity->text();
    s.postcode = ui->edtPostcode->text();
    s.address = ui->edtaddress->text();
    s.phone = ui->edtPhone->text();
    s.goods = ui->edtgood->text();
    s.salesperson = ui->cbbEmpname->currentText();
    s.needs = ui->edtxuqiu->text();
    s.memo = ui->Mem->toPlainText();
    s.contactName = ui->edtLXRname->text();
    s.contactDept = ui->cbbLXRdept->currentText();
    s.contactDuty = ui->cbbLXRduty->currentText();
    s.contactPhone = ui->edtLXRphone->text();
    s.contactQQ = ui->edtLXRqq->text();
    s.contactEmail = ui->edtLXRemail->text();
    const QLineEdit *const zf[] = {ui->edtZF1, ui->edtZF2, ui->edtZF3, ui->edtZF4, ui->edtZF5};
    for (int i = 0; i < 5; ++i)
        s.custom[i] = zf[i]->text();
    // rbUseAll gives 0 and rbUseOff gives 2; any other choice gives 1.
    s.useState = ui->rbUseAll->isChecked() ? 0 : ui->rbUseOff->isChecked() ? 2 : 1;

    // Dates and their check states are copied even when the row is off; enabled records whether
    // the row applies.
    const auto range = [](const QCheckBox *check, const DatePicker *from, const DatePicker *to) {
        CustomerSearch::DateRange r;
        r.enabled = check->isChecked();
        r.fromChecked = from->isChecked();
        r.from = from->date();
        r.toChecked = to->isChecked();
        r.to = to->date();
        return r;
    };
    s.deal = range(ui->CheckBox1, ui->dtpfromDate, ui->dtptoDate);
    s.followUp = range(ui->CheckBox2, ui->dtpfromDate1, ui->dtptoDate1);
    s.customDate[0] = range(ui->CheckBox3, ui->dtpfromDate2, ui->dtptoDate2);
    s.customDate[1] = range(ui->CheckBox4, ui->dtpfromDate3, ui->dtptoDate3);
    s.customDate[2] = range(ui->CheckBox5, ui->dtpfromDate4, ui->dtptoDate4);
    return s;
}
