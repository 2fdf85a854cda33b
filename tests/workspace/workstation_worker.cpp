// A workstation for the concurrency tests: connects through the Config.ini
// it is given, as the program does, and saves records the way its windows do.
//
//   workstation_worker CONFIG COUNT TAG [KINDS]
//
// KINDS, comma-separated, each done COUNT times in turn (default customer):
//   customer  a customer with one contact and one product named after it,
//             through the customer editor; every third asks for one of a few
//             codes, so that workstations often want the same one
//   bill      a sales bill entered in the bill window: 新增, the customer,
//             one to three lines whose remark is TAG-n, 保存; every fourth
//             time the bill then shown (often another workstation's) is
//             changed: 修改, its first line's quantity, 保存
//   goods     a goods item through the goods editor, its code given when the
//             edit window would open
//
// Prints one line per kind, "KIND saved N refused M failed K", and exits 0.
#include "SaveAsWindow.h"
#include "app/AppMessages.h"
#include "app/AppState.h"
#include "app/TdmData.h"
#include "platform/Config.h"
#include "platform/Database.h"
#include "platform/DataSet.h"
#include "platform/Messages.h"
#include "sales/GoodsMaster.h"
#include "sales/SalesBillForm.h"
#include "sales/TFrmOutXiaoshouDeptGl.h"
#include "workspace/ClientEditor.h"
#include "workspace/ClientWorkspace.h"

#include <QApplication>
#include <QMap>
#include <QTextStream>

namespace {
struct Tally
{
    int saved = 0, refused = 0, failed = 0;
    void count(Outcome::Status s)
    {
        if (s == Outcome::Done || s == Outcome::DoneRefreshFailed)
            ++saved;
        else if (s == Outcome::Invalid || s == Outcome::Conflict)
            ++refused;
        else
            ++failed;
    }
};

QString lastError;
bool conflictShown = false;

void addCustomer(ClientWorkspace &ws, const QString &tag, int i, Tally &t)
{
    const QString name = QStringLiteral("%1-%2").arg(tag).arg(i);
    ClientEditor e(&ws, 2);
    e.begin(EditMode::New);
    ws.detail(2)->append();
    ws.detail(2)->setValue(QStringLiteral("F_name"), name);
    ws.detail(8)->append();
    ws.detail(8)->setValue(QStringLiteral("F_GDname"), name);
    QVariantMap f = ClientEditor::emptyFields();
    f.insert(QStringLiteral("F_name"), name);
    if (i % 3 == 0)
        f.insert(QStringLiteral("F_code"), QStringLiteral("K%1").arg(i / 3 % 4));
    t.count(saveAsWindow(e, f));
    e.end(true);
}

void addGoods(const QString &tag, int i, Tally &t)
{
    GoodsEditor e;
    QString error;
    QVariantMap f = e.newFields(QString(), &error);
    f.insert(QStringLiteral("F_name"), QStringLiteral("%1-%2").arg(tag).arg(i));
    f.insert(QStringLiteral("F_price"), 1.5);
    t.count(saveAsWindow(e, f));
}

// One save of the bill window, told by what it left: browsing again is saved.
Outcome::Status saveBill(TFrmOutXiaoshouDeptGl &w)
{
    lastError.clear();
    conflictShown = false;
    w.tbSaveClick();
    if (!w.isEditing())
        return Outcome::Done;
    w.tbCancelClick();
    return conflictShown || lastError.isEmpty() ? Outcome::Conflict : Outcome::Failed;
}

struct Customer
{
    int cltID = 0;
    QString code, name;
};

void addBill(TFrmOutXiaoshouDeptGl &w, const Customer &customer, const QString &tag, int i, Tally &added, Tally &changed)
{
    w.tbNewClick();
    if (!w.isEditing()) {
        ++added.failed;
        return;
    }
    w.form()->setCustomer(customer.cltID, customer.code, customer.name);
    DataSet *lines = w.QryDetail();
    const int count = 1 + i % 3;
    for (int k = 0; k < count; ++k) {
        if (k > 0 || lines->isEmpty())
            lines->append();
        lines->setValue(QStringLiteral("F_GDcode"), QStringLiteral("G%1").arg(k + 1));
        lines->setValue(QStringLiteral("F_GDname"), QStringLiteral("货品%1").arg(k + 1));
        lines->setValue(QStringLiteral("F_rate"), 1);
        lines->setValue(QStringLiteral("F_amount"), k + 1);
        lines->setValue(QStringLiteral("F_price"), 2.5);
        lines->setValue(QStringLiteral("F_memo1"), QStringLiteral("%1-%2").arg(tag).arg(i));
        lines->post();
    }
    added.count(saveBill(w));
    if (i % 4 != 3 || w.QryMain()->isEmpty())
        return;
    w.tbEditClick();
    if (!w.isEditing() || w.QryDetail()->isEmpty())
        return;
    w.QryDetail()->setCurrentRow(0);
    w.QryDetail()->setValue(QStringLiteral("F_amount"), w.QryDetail()->value(0, QStringLiteral("F_amount")).toDouble() + 1);
    w.QryDetail()->post();
    changed.count(saveBill(w));
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4)
        return 2;
    const int count = args.at(2).toInt();
    const QString tag = args.at(3);
    const QStringList kinds = args.value(4, QStringLiteral("customer")).split(QLatin1Char(','));
    QTextStream err(stderr);
    Messages::setHandler([&](const QString &text, int kind) {
        if (kind == MessQuestion)
            return 2; // "重新输入吗？" no: save the namesake all the same
        if (kind == MessInfo)
            return 0; // a code already taken: counted as refused
        if (text == Msg::RecordChanged()) {
            conflictShown = true;
            return 0;
        }
        lastError = text;
        err << tag << ": " << text << "\n";
        err.flush();
        return 0;
    });
    Config::openShared(args.at(1));
    TdmData dm;
    if (!dm.ConnectFromConfig())
        return 1;
    AppState st;
    st.OperName = tag;
    replaceAppState(st);
    ClientWorkspace ws;
    if (!ws.RefreshClientList({QStringLiteral("select * from t_client where (1=1)  order by F_ID"), {}}, 2))
        return 1;
    Customer customer;
    {
        DataSet c;
        c.setSql(QStringLiteral("select * from t_client where F_cltID > 0 order by F_ID"));
        if (!c.open() || c.isEmpty())
            return 1;
        customer = {c.value(QStringLiteral("F_cltID")).toInt(), c.text(QStringLiteral("F_code")),
                    c.text(QStringLiteral("F_name"))};
    }
    TFrmOutXiaoshouDeptGl bills;
    if (kinds.contains(QLatin1String("bill")))
        bills.show();

    QMap<QString, Tally> tally;
    for (int i = 0; i < count; ++i)
        for (const QString &kind : kinds) {
            if (kind == QLatin1String("customer"))
                addCustomer(ws, tag, i, tally[kind]);
            else if (kind == QLatin1String("goods"))
                addGoods(tag, i, tally[kind]);
            else if (kind == QLatin1String("bill"))
                addBill(bills, customer, tag, i, tally[kind], tally[QStringLiteral("billchange")]);
            else
                return 2;
        }
    QTextStream out(stdout);
    for (auto it = tally.cbegin(); it != tally.cend(); ++it)
        out << it.key() << " saved " << it->saved << " refused " << it->refused << " failed " << it->failed << "\n";
    return 0;
}
