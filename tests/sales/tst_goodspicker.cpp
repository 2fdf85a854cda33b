// The goods picker: one code for a code box, goods added as lines one after
// another, "新增商品", and the customer window's products grid.
#include "platform/DataGrid.h"
#include "platform/DataSet.h"
#include "sales/GoodsMaster.h"
#include "sales/TDlgGoodXz.h"
#include "support/TestSupport.h"
#include "workspace/ClientWorkspace.h"
#include "workspace/TfrmCltEdit.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace TestSupport;

namespace {
template <typename T>
T *w(QObject *root, const char *name)
{
    return root->findChild<T *>(QString::fromLatin1(name));
}

void addGoods(const TestDb &t, const QString &code, const QString &name, const QString &type, double price)
{
    t.insert("t_goods", {{"F_code", code},
                         {"F_name", name},
                         {"F_type", type},
                         {"F_spec", "S-" + code},
                         {"F_unit", QStringLiteral("件")},
                         {"F_price", price},
                         {"F_memo1", QStringLiteral("备注") + code}});
}

void fiveGoods(const TestDb &t)
{
    addGoods(t, "000001", QStringLiteral("订书机"), QStringLiteral("办公用品"), 12.5);
    addGoods(t, "000002", QStringLiteral("回形针"), QStringLiteral("办公用品"), 1.23456);
    addGoods(t, "000003", QStringLiteral("水杯"), QStringLiteral("日用办公"), 8);
    addGoods(t, "000004", QStringLiteral("咖啡机"), QStringLiteral("电器"), 300);
    addGoods(t, "000010", QStringLiteral("文件夹01"), QStringLiteral("办公用品"), 3);
}

QStringList listed(TDlgGoodXz *d)
{
    QStringList out;
    for (int r = 0; r < d->QryTable()->recordCount(); ++r)
        out.append(d->QryTable()->value(r, "F_code").toString());
    return out;
}

TDlgGoodXz *picker(QDialog *d) { return qobject_cast<TDlgGoodXz *>(d); }

// A target list as a window edits it: cached, nothing written until saved.
void openLines(DataSet *lines, const char *table)
{
    lines->setSql(QStringLiteral("select * from %1 where 1 = 0").arg(QLatin1String(table)));
    lines->setUpdateTable(QString::fromLatin1(table));
    lines->setCachedUpdates(true);
    lines->setReadOnly(false);
    QVERIFY(lines->open());
}
} // namespace

class TestGoodsPicker : public QObject
{
    Q_OBJECT

private slots:
    // One code for a code box: 关闭 and an empty list keep the initial code.
    void pickGoodsCode()
    {
        TestDb t;
        Script s;
        QCOMPARE(t.count("cfg_Grid", "F_name = 'dlggoodxz'"), 7);
        // an empty list: OK gives the initial code back
        s.onModal([&](QDialog *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("货品选择"));
            click(d, "BitBtn1");
        });
        QCOMPARE(PickGoodsCode(nullptr, "X9"), QString("X9"));

        fiveGoods(t);
        s.onModal([&](QDialog *d) {
            QCOMPARE(listed(picker(d)), QStringList({"000001", "000002", "000003", "000004", "000010"}));
            // the goods of the code box are current to begin with
            QCOMPARE(picker(d)->QryTable()->text("F_code"), QString("000003"));
            // the grid layout of dlggoodxz
            QCOMPARE(picker(d)->grid()->column(5).displayFormat, QStringLiteral("￥,0.00##"));
            picker(d)->QryTable()->last();
            click(d, "BitBtn2");
        });
        QCOMPARE(PickGoodsCode(nullptr, "000003"), QString("000003"));

        // 查询 filters by category prefix and by code or name; Enter picks
        s.onModal([&](QDialog *d) {
            w<QComboBox>(d, "cbbGDtype")->setEditText(QStringLiteral("办公"));
            typeText(w<QLineEdit>(d, "edtQryCode"), "01");
            click(d, "BitBtn3");
            QCOMPARE(listed(picker(d)), QStringList({"000001", "000010"}));
            w<QLineEdit>(d, "edtQryCode")->setText(QStringLiteral("o'%"));
            QTest::keyClick(w<QLineEdit>(d, "edtQryCode"), Qt::Key_Return);
            QCOMPARE(listed(picker(d)), QStringList{});
            w<QLineEdit>(d, "edtQryCode")->setText(QStringLiteral("文件"));
            click(d, "BitBtn3");
            picker(d)->grid()->setFocus();
            QTest::keyClick(picker(d)->grid(), Qt::Key_Return);
        });
        QCOMPARE(PickGoodsCode(nullptr, ""), QString("000010"));
        QVERIFY(s.takeMessages().isEmpty());
    }

    // Adding lines: each goods item leaves the list once added; the price as
    // the mode takes it; the target's own earlier lines do not hide goods.
    void addGoodsLines_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("table");
        QTest::addColumn<double>("price");
        QTest::addColumn<bool>("quantities");
        QTest::newRow("1 sales record") << 1 << "t_XSdetail" << 1.23456 << true;
        QTest::newRow("2 sales bill") << 2 << "t_XSdetail" << 1.2346 << true;
        QTest::newRow("3 customer products") << 3 << "t_GooDrec" << 1.2346 << false;
    }
    void addGoodsLines()
    {
        QFETCH(int, mode);
        QFETCH(QString, table);
        QFETCH(double, price);
        QFETCH(bool, quantities);
        TestDb t;
        fiveGoods(t);
        // goods on the list before the run stay offered
        DataSet lines;
        openLines(&lines, qPrintable(table));
        QVERIFY(Goods::appendLine(&lines, mode, {{"F_code", "000004"}, {"F_name", QStringLiteral("咖啡机")}}));
        Script s;
        s.onModal([&](QDialog *d) {
            TDlgGoodXz *p = picker(d);
            QCOMPARE(listed(p).size(), 5);
            p->QryTable()->setCurrentRow(1); // 回形针
            click(d, "BitBtn1");
            QCOMPARE(listed(p), QStringList({"000001", "000003", "000004", "000010"}));
            // the next one is current: several in a row
            QCOMPARE(p->QryTable()->text("F_code"), QString("000003"));
            emit p->grid()->doubleClicked(p->grid()->model()->index(1, 0));
            QCOMPARE(listed(p), QStringList({"000001", "000004", "000010"}));
            // 查询 keeps them out too
            click(d, "BitBtn3");
            QCOMPARE(listed(p), QStringList({"000001", "000004", "000010"}));
            QVERIFY(d->isVisible() || d->result() != QDialog::Accepted);
            click(d, "BitBtn2");
        });
        QCOMPARE(AddGoodsLines(nullptr, mode, &lines), 2);
        QCOMPARE(lines.recordCount(), 3);
        QCOMPARE(lines.value(1, "F_GDcode").toString(), QString("000002"));
        QCOMPARE(lines.value(1, "F_GDname").toString(), QStringLiteral("回形针"));
        QCOMPARE(lines.value(1, "F_type").toString(), QStringLiteral("办公用品"));
        QCOMPARE(lines.value(1, "F_spec").toString(), QString("S-000002"));
        QCOMPARE(lines.value(1, "F_unit").toString(), QStringLiteral("件"));
        QCOMPARE(lines.value(1, "F_price").toDouble(), price);
        QCOMPARE(lines.value(2, "F_GDcode").toString(), QString("000003"));
        if (quantities) {
            QCOMPARE(lines.value(1, "F_amount").toDouble(), 1.0);
            QCOMPARE(lines.value(1, "F_rate").toDouble(), 1.0);
            QCOMPARE(lines.value(1, "F_totalPrice").toDouble(), price);
        }
        QVERIFY(!lines.isEditing());
        // nothing written to the shared scratch table, nothing saved yet
        QCOMPARE(t.count("tempCode"), 0);
        QCOMPARE(t.count(table), 0);

        // a new run lists everything again
        s.onModal([&](QDialog *d) {
            QCOMPARE(listed(picker(d)).size(), 5);
            click(d, "BitBtn2");
        });
        QCOMPARE(AddGoodsLines(nullptr, mode, &lines), 0);
        QVERIFY(s.takeMessages().isEmpty());
    }

    // Two workstations picking at once do not disturb each other, and rows
    // some older client left in tempCode (a NULL among them) change nothing.
    void runsDoNotShareState()
    {
        TestDb t;
        fiveGoods(t);
        t.insert("tempCode", {{"F_code", QVariant()}});
        t.insert("tempCode", {{"F_code", "000001"}});
        DataSet a, b;
        openLines(&a, "t_XSdetail");
        openLines(&b, "t_XSdetail");
        Script s;
        TDlgGoodXz first, second;
        s.onModal([&](QDialog *d) {
            click(d, "BitBtn1"); // 000001
            // meanwhile the other picker runs its own adds
            s.onModal([&](QDialog *d2) {
                QCOMPARE(listed(picker(d2)).size(), 5);
                click(d2, "BitBtn1");
                click(d2, "BitBtn1");
                QCOMPARE(listed(picker(d2)), QStringList({"000003", "000004", "000010"}));
                click(d2, "BitBtn2");
            });
            QCOMPARE(second.addLines(2, &b), 2);
            click(d, "BitBtn3");
            QCOMPARE(listed(picker(d)), QStringList({"000002", "000003", "000004", "000010"}));
            click(d, "BitBtn2");
        });
        QCOMPARE(first.addLines(2, &a), 1);
        QCOMPARE(t.count("tempCode"), 2);
        // any other mode only lists, and OK closes
        DataSet none;
        s.onModal([&](QDialog *d) {
            click(d, "BitBtn1");
            QVERIFY(d->result() == QDialog::Accepted);
        });
        QCOMPARE(AddGoodsLines(nullptr, 7, &none), 0);
    }

    // 新增商品: the goods edit window adds on its own, and the list shows
    // the new goods, current.
    void newGoodsFromThePicker()
    {
        TestDb t;
        fiveGoods(t);
        DataSet lines;
        openLines(&lines, "t_GooDrec");
        Script s;
        s.onModal([&](QDialog *d) {
            w<QComboBox>(d, "cbbGDtype")->setEditText(QStringLiteral("办公"));
            click(d, "BitBtn3");
            QCOMPARE(listed(picker(d)).size(), 3);
            s.onModal([&](QDialog *e) {
                e->show();
                e->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(e));
                QCOMPARE(e->windowTitle(), QStringLiteral("货品资料 - 新增"));
                QCOMPARE(w<QLineEdit>(e, "edtcode")->text(), QString("000011"));
                QCOMPARE(w<QComboBox>(e, "cbbtype")->currentText(), QStringLiteral("办公"));
                w<QComboBox>(e, "cbbtype")->setEditText(QStringLiteral("办公用品"));
                typeText(w<QLineEdit>(e, "edtname"), QStringLiteral("便签纸"));
                w<QDoubleSpinBox>(e, "cePrice")->setValue(2);
                click(e, "Button1");
                QCOMPARE(w<QLineEdit>(e, "edtcode")->text(), QString("000012"));
                click(e, "Button2");
            });
            click(d, "BitBtn4");
            QCOMPARE(listed(picker(d)), QStringList({"000001", "000002", "000010", "000011"}));
            QCOMPARE(picker(d)->QryTable()->text("F_name"), QStringLiteral("便签纸"));
            click(d, "BitBtn1");
            click(d, "BitBtn2");
        });
        QCOMPARE(AddGoodsLines(nullptr, 3, &lines), 1);
        QCOMPARE(lines.value(0, "F_GDname").toString(), QStringLiteral("便签纸"));
        QCOMPARE(t.count("t_goods"), 6);
    }

    // The customer window's products grid: its 名称 button adds goods.
    void customerProductsGrid()
    {
        TestDb t;
        fiveGoods(t);
        t.insert("t_client", {{"F_cltID", 7}, {"F_code", "K7"}, {"F_name", QStringLiteral("甲公司")}});
        ClientWorkspace ws;
        QVERIFY(ws.RefreshClientList({QStringLiteral("select * from t_client where (1=1)  order by F_ID"), {}}, 2));
        Script s;
        TfrmCltEdit win(&ws, 2);
        s.onModal([&](QDialog *d) {
            d->show();
            w<QTabWidget>(d, "PageControl1")->setCurrentIndex(3);
            auto *g = w<DataGrid>(d, "DBGridEh2");
            const int name = g->columnOfField("F_GDname");
            QVERIFY(g->column(name).alwaysShowEditButton);
            s.onModal([&](QDialog *p) {
                QCOMPARE(p->objectName(), QString("TDlgGoodXz"));
                click(p, "BitBtn1");
                click(p, "BitBtn1");
                screenshot(p, "TDlgGoodXz");
                click(p, "BitBtn2");
            });
            // 新增 gives the row whose 名称 button opens the picker; Alt+Down
            // is that button from the keyboard. The row left empty is dropped.
            click(d, "Button6");
            g->setFocus();
            g->setCurrentIndex(g->model()->index(0, name));
            QTest::keyClick(g, Qt::Key_Down, Qt::AltModifier);
            QCOMPARE(ws.detail(8)->recordCount(), 3);
            screenshot(d, "TfrmCltEdit-products");
            click(d, "Button1");
        });
        win.ShowRecord(1);
        QCOMPARE(t.count("t_GooDrec", "F_cltID = 7"), 2);
        QCOMPARE(t.count("t_GooDrec"), 2);
        QCOMPARE(t.count("t_GooDrec", "F_cltID = 7 and F_GDcode = '000002' and F_price = 1.2346"), 1);
        QVERIFY(s.takeMessages().isEmpty());
    }
};

QTEST_MAIN(TestGoodsPicker)
#include "tst_goodspicker.moc"
