// The goods master: codes, the list filters, what a delete touches, the
// goods edit window and the list window.
#include "app/AppMessages.h"
#include "app/AppState.h"
#include "app/CommandRegistry.h"
#include "app/GoodsCodes.h"
#include "platform/DataGrid.h"
#include "platform/DataSet.h"
#include "platform/Messages.h"
#include "records/KindWindows.h"
#include "report/widgets/ReportPreview.h"
#include "reports/ReportService.h"
#include "sales/GoodsMaster.h"
#include "sales/SalesCommands.h"
#include "sales/TfrmGoodEdit.h"
#include "sales/TfrmGoodGL.h"
#include "support/PreviewCapture.h"
#include "support/ReadBack.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

using namespace TestSupport;

namespace {
qint64 addGoods(const TestDb &t, const QString &code, const QString &name, const QString &type = {}, double price = 10,
                const QString &memo = {})
{
    return t.insert("t_goods", {{"F_code", code},
                                {"F_name", name},
                                {"F_type", type},
                                {"F_price", price},
                                {"F_price1", price},
                                {"F_memo1", memo},
                                {"F_unit", QStringLiteral("个")}});
}

QStringList codesOf(const TestDb &t, const BoundStatement &st)
{
    DataSet q;
    q.setSql(st.sql);
    for (auto it = st.params.cbegin(); it != st.params.cend(); ++it)
        q.setParam(it.key(), it.value());
    if (!q.open())
        return {QStringLiteral("failed: ") + q.lastError()};
    QStringList out;
    for (int r = 0; r < q.recordCount(); ++r)
        out.append(q.value(r, "F_code").toString());
    Q_UNUSED(t);
    return out;
}

template <typename T>
T *w(QObject *root, const char *name)
{
    return root->findChild<T *>(QString::fromLatin1(name));
}

bool activate(QDialog *d)
{
    d->show();
    d->activateWindow();
    return QTest::qWaitForWindowActive(d);
}

// Presses a key where the focus is, as the operator does.
// A key in the window of `fallback`, made active as the operator's window is,
// to the control that has the focus there.
void press(QWidget *fallback, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWidget *window = fallback->window();
    if (QApplication::activeWindow() != window) {
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
    }
    QWidget *f = window->focusWidget();
    QTest::keyClick(f ? f : fallback, key, mods);
}

void typePrice(QDoubleSpinBox *box, const QString &text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
}

} // namespace

class TestGoodsMaster : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ReportService::setTemplateDir(QDir(qEnvironmentVariable("KELMOR_SOURCE_DIR")).filePath(QStringLiteral("qr")));
        ReportService::registerListPrinting();
    }

    // --- codes

    void nextCode_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("next");
        QTest::addColumn<bool>("usedUp");
        QTest::newRow("no goods yet") << QStringList{} << "000001" << false;
        QTest::newRow("after 000041") << QStringList{"000009", "000041"} << "000042" << false;
        QTest::newRow("a head is kept") << QStringList{"A000099"} << "A000100" << false;
        QTest::newRow("used up, never 000000") << QStringList{"000001", "999999"} << "" << true;
    }
    void nextCode()
    {
        QFETCH(QStringList, existing);
        QFETCH(QString, next);
        QFETCH(bool, usedUp);
        TestDb t;
        for (const QString &c : existing)
            addGoods(t, c, QStringLiteral("货品") + c);
        QString error;
        QCOMPARE(Goods::nextCode(t.db(), &error), next);
        QCOMPARE(error.contains(QStringLiteral("用完")), usedUp);
    }

    // --- list statements

    void listFilters_data()
    {
        QTest::addColumn<bool>("picker");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("excluded");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("all") << false << ""
                             << "" << QStringList{} << QStringList{"", "0012", "0100", "A01", "B22", "C30"};
        QTest::newRow("category is a prefix")
            << false << QStringLiteral("办公") << "" << QStringList{} << QStringList{"0012", "A01"};
        QTest::newRow("text in code or name") << true << ""
                                              << "01" << QStringList{} << QStringList{"0012", "0100", "A01", "B22"};
        QTest::newRow("master: remarks too") << false << "" << QStringLiteral("进口") << QStringList{} << QStringList{"C30"};
        QTest::newRow("picker: not remarks") << true << "" << QStringLiteral("进口") << QStringList{} << QStringList{};
        QTest::newRow("quote and wildcard literal") << false << ""
                                                    << "o'k%" << QStringList{} << QStringList{"B22"};
        QTest::newRow("added ones left out") << true << ""
                                             << "" << QStringList{"A01", "0100"} << QStringList{"", "0012", "B22", "C30"};
        QTest::newRow("an empty code never empties")
            << true << ""
            << "" << QStringList{"", "C30"} << QStringList{"", "0012", "0100", "A01", "B22"};
    }
    void listFilters()
    {
        QFETCH(bool, picker);
        QFETCH(QString, category);
        QFETCH(QString, text);
        QFETCH(QStringList, excluded);
        QFETCH(QStringList, codes);
        for (const Backend backend : testBackends()) {
            if (!backendUnavailable(backend).isEmpty())
                continue;
            TestDb t(backend);
            addGoods(t, "0012", QStringLiteral("订书机"), QStringLiteral("办公用品"));
            addGoods(t, "A01", QStringLiteral("文件夹"), QStringLiteral("办公用品"));
            addGoods(t, "0100", QStringLiteral("水杯"), QStringLiteral("日用办公"));
            addGoods(t, "B22", QStringLiteral("标签01 o'k%"), QStringLiteral("日用"));
            addGoods(t, "C30", QStringLiteral("咖啡机"), QStringLiteral("电器"), 10, QStringLiteral("进口"));
            t.insert("t_goods", {{"F_name", QStringLiteral("无编号")}, {"F_price", 1}}); // F_code NULL
            const BoundStatement st =
                picker ? Goods::pickStatement(category, text, excluded) : Goods::listStatement(category, text);
            QStringList got = codesOf(t, st);
            // NULL sorts first on one backend and last on another
            if (got.size() == codes.size() && !got.isEmpty() && got.last().isEmpty())
                got.move(got.size() - 1, 0);
            QCOMPARE(got, codes);
        }
    }

    // --- delete

    void deleteQuestionNamesUses_data() { addBackendRows(); }
    void deleteQuestionNamesUses()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        addGoods(t, "000001", QStringLiteral("打印纸"));
        t.insert("t_XSdetail", {{"F_code", "XS1"}, {"F_GDcode", "000001"}});
        t.insert("t_XSdetail", {{"F_code", "XS2"}, {"F_GDcode", "000001"}});
        t.insert("t_GooDrec", {{"F_cltID", 1}, {"F_GDcode", "000001"}});
        t.insert("t_GooDrec", {{"F_cltID", 1}, {"F_GDcode", ""}});
        Goods::Usage u;
        QVERIFY(Goods::usage(t.db(), "000001", &u));
        QCOMPARE(u.salesLines, 2);
        QCOMPARE(u.customerProducts, 1);
        QCOMPARE(u.quotations, 0);
        const QString q = Goods::deleteQuestion(QStringLiteral("打印纸"), u);
        QVERIFY2(q.startsWith(QStringLiteral("真的要删除当前货品资料 \"打印纸\" 的记录？")), qPrintable(q));
        QVERIFY2(q.contains(QStringLiteral("3 条记录")) && q.contains(QStringLiteral("2 条销售明细"))
                     && q.contains(QStringLiteral("1 条客户产品")) && !q.contains(QStringLiteral("报价")),
                 qPrintable(q));
        // an empty code is used by nothing
        QVERIFY(Goods::usage(t.db(), "", &u));
        QCOMPARE(u.total(), 0);
        QCOMPARE(Goods::deleteQuestion(QStringLiteral("x"), u), QStringLiteral("真的要删除当前货品资料 \"x\" 的记录？"));
    }

    // --- the edit window on its own

    // Codes in the change mode: kept, and a duplicate is refused.
    void changeKeepsTheCode_data() { addBackendRows(); }
    void changeKeepsTheCode()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        const qint64 a = addGoods(t, "000005", QStringLiteral("甲"));
        QVERIFY(t.exec("DROP INDEX " + GoodsCodes::indexName())); // a database made before the index
        addGoods(t, "000005", QStringLiteral("乙"));              // an old duplicate
        const qint64 c = addGoods(t, "000007", QStringLiteral("丙"));
        DataSet list;
        QVERIFY(t.dm()->OpenQuery("select * from t_goods order by F_ID", &list));
        Script s;
        GoodsEditor editor(&list);
        editor.setMode(EditMode::Edit);
        list.setCurrentRow(list.rowOfKey(c));
        QVariantMap f = editor.currentFields();
        f["F_name"] = QStringLiteral("丙二");
        QCOMPARE(editor.save(f).status, Outcome::Done);
        QCOMPARE(t.scalar("select F_code from t_goods where F_ID = :id", {{"id", c}}).toString(), QString("000007"));
        QCOMPARE(list.text("F_name"), QStringLiteral("丙二"));

        list.setCurrentRow(list.rowOfKey(a));
        f = editor.currentFields();
        f["F_name"] = QStringLiteral("甲二");
        const Outcome r = editor.save(f);
        QCOMPARE(r.status, Outcome::Invalid);
        QVERIFY2(r.message.contains("000005"), qPrintable(r.message));
        QCOMPARE(t.scalar("select F_name from t_goods where F_ID = :id", {{"id", a}}).toString(), QStringLiteral("甲"));
    }

    // A new goods item whose code another workstation stored meanwhile takes
    // the next one; a used-up sequence is refused with the reason.
    void newCodeTakenOrUsedUp_data() { addBackendRows(); }
    void newCodeTakenOrUsedUp()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        Script s;
        GoodsEditor editor;
        editor.setMode(EditMode::New);
        QString error;
        QVariantMap f = editor.newFields(QStringLiteral("办公用品"), &error);
        QCOMPARE(f.value("F_code").toString(), QString("000001"));
        QCOMPARE(f.value("F_type").toString(), QStringLiteral("办公用品"));
        addGoods(t, "000001", QStringLiteral("别处新增"));
        f["F_name"] = QStringLiteral("本机新增");
        f["F_price"] = 3.0;
        QCOMPARE(editor.save(f).status, Outcome::Done);
        QCOMPARE(f.value("F_code").toString(), QString("000002"));
        QCOMPARE(t.count("t_goods", "F_code = '000002' and F_type = :t", {{"t", QStringLiteral("办公用品")}}), 1);

        addGoods(t, "999999", QStringLiteral("最后一个"));
        f = editor.newFields({}, &error);
        QCOMPARE(f.value("F_code").toString(), QString());
        f["F_name"] = QStringLiteral("再来一个");
        f["F_price"] = 3.0;
        const Outcome r = editor.save(f);
        QCOMPARE(r.status, Outcome::Invalid);
        QVERIFY2(r.message.contains(QStringLiteral("用完")), qPrintable(r.message));
        QCOMPARE(t.count("t_goods", "F_code = '000000'"), 0);
        QCOMPARE(t.count("t_goods"), 3);
    }

    // --- one goods item to a code

    // The unique index compares codes as the goods statements do (without
    // regard to case) and leaves goods without a code out.
    void uniqueIndex_data() { addBackendRows(); }
    void uniqueIndex()
    {
        KELMOR_FETCH_BACKEND(backend);
        const struct
        {
            QVariant first, second;
            bool refused;
        } cases[] = {
            {"000001", "000001", true},      {"A00001", "a00001", true}, {"000001", "000002", false}, {"", "", false},
            {QVariant(), QVariant(), false},
        };
        TestDb t(backend);
        for (const auto &c : cases) {
            QVERIFY(t.exec("delete from t_goods"));
            QVERIFY(t.exec("insert into t_goods(F_code, F_name) values (:c, 'x')", {{"c", c.first}}));
            QString error;
            const bool stored =
                Sql::execOn(t.db(), "insert into t_goods(F_code, F_name) values (:c, 'y')", {{"c", c.second}}, &error);
            QVERIFY2(stored != c.refused, qPrintable(c.first.toString() + " / " + c.second.toString()));
            QVERIFY2(!c.refused || Sql::isUniqueViolation(error), qPrintable(error));
        }
    }

    // Two workstations saving new goods: the second waits for the first's
    // lock, and is told the database is busy when the wait runs out; it never
    // stores the code the first is storing.
    void secondWorkstationWaits_data() { addBackendRows(); }
    void secondWorkstationWaits()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        DbSettings s = t.settings();
        s.timeoutSeconds = 1; // the lock wait below ends soon
        QString error;
        QVERIFY2(Database::open("stationB", s, &error), qPrintable(error));
        {
            GoodsEditor b({}, "stationB");
            b.setMode(EditMode::New);
            QVariantMap f = b.newFields({}, &error);
            QCOMPARE(f.value("F_code").toString(), QString("000001"));
            f["F_name"] = QStringLiteral("乙机新增");
            f["F_price"] = 2.0;

            // the first workstation is storing 000001 and has not committed yet
            QSqlDatabase dbA = t.db();
            Transaction a(dbA);
            QVERIFY(Sql::execOn(dbA, "insert into t_goods(F_code, F_name, F_price) values ('000001', :n, 1)",
                                {{"n", QStringLiteral("甲机新增")}}));
            const Outcome busy = b.save(f);
            QCOMPARE(busy.status, Outcome::Failed);
            QCOMPARE(busy.message, Msg::DatabaseBusy());
            QVERIFY(a.commit());
            QCOMPARE(t.count("t_goods"), 1);

            QVERIFY(b.save(f).ok());
            QCOMPARE(f.value("F_code").toString(), QString("000002"));
            QCOMPARE(t.count("t_goods", "F_code = '000002' and F_name = :n", {{"n", QStringLiteral("乙机新增")}}), 1);
        }
        Database::close("stationB");
    }

    // A code the unique index refuses at the insert (a workstation that
    // stored it without waiting for the lock; here a trigger plays that
    // workstation): a new item takes the next code, and when every attempt
    // is refused the operator is told so plainly, nothing stored.
    void uniqueIndexRefusesAtTheInsert_data() { addBackendRows(); }
    void uniqueIndexRefusesAtTheInsert()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        addGoods(t, "000001", QStringLiteral("甲"));
        addGoods(t, "000002", QStringLiteral("乙"));
        // stores the code just before the row: for 000003, and for every code of "总被抢先"
        const QString when = QStringLiteral("(NEW.F_code = '000003' or NEW.F_name = '总被抢先') and NEW.F_name <> '抢先'");
        if (backend == Backend::Sqlite) {
            QVERIFY(t.exec(QString("CREATE TRIGGER clash BEFORE INSERT ON t_goods WHEN %1 BEGIN "
                                   "INSERT INTO t_goods(F_code, F_name, F_price) VALUES (NEW.F_code, '抢先', 1); END")
                               .arg(when)));
        } else {
            QVERIFY(t.exec(QString("CREATE FUNCTION clash() RETURNS trigger AS $$ BEGIN IF %1 THEN "
                                   "INSERT INTO t_goods(F_code, F_name, F_price) VALUES (NEW.F_code, '抢先', 1); END IF; "
                                   "RETURN NEW; END $$ LANGUAGE plpgsql")
                               .arg(when)));
            QVERIFY(t.exec("CREATE TRIGGER clash BEFORE INSERT ON t_goods FOR EACH ROW EXECUTE FUNCTION clash()"));
        }
        Script s;
        GoodsEditor editor;
        editor.setMode(EditMode::New);
        QString error;
        QVariantMap f = editor.newFields({}, &error);
        QCOMPARE(f.value("F_code").toString(), QString("000003"));
        f["F_name"] = QStringLiteral("丙");
        f["F_price"] = 4.0;
        QVERIFY(editor.save(f).ok());
        QCOMPARE(f.value("F_code").toString(), QString("000004"));
        QCOMPARE(t.count("t_goods", "F_code = '000004' and F_name = :n", {{"n", QStringLiteral("丙")}}), 1);
        QCOMPARE(t.count("t_goods", "F_code = '000003'"), 0);

        f = editor.newFields({}, &error);
        f["F_name"] = QStringLiteral("总被抢先");
        f["F_price"] = 4.0;
        const Outcome r = editor.save(f);
        QCOMPARE(r.status, Outcome::Failed);
        QCOMPARE(r.kind, 2);
        QVERIFY2(r.message.contains(QStringLiteral("刚被其他用户使用")) && r.message.contains(f.value("F_code").toString())
                     && !r.message.contains(Msg::SaveFailed()),
                 qPrintable(r.message));
        QCOMPARE(t.count("t_goods"), 3);
    }

    // A database made before the unique index, with codes that workstations
    // stored twice. At start-up each such code stays with one goods item and
    // the others get the next free codes, said in the log; where records use
    // the code and do not tell which item they mean, the code is left as it
    // is, the index is not made and the operator is told, once. Once those
    // are sorted out the next start makes the index.
    void startUpSortsOutDuplicates_data() { addBackendRows(); }
    void startUpSortsOutDuplicates()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend, false);
        QVERIFY(t.exec("DROP INDEX " + GoodsCodes::indexName()));
        const auto hasIndex = [&](const QSqlDatabase &db) {
            bool has = false;
            return GoodsCodes::hasIndex(db, &has) && has;
        };
        QVERIFY(!hasIndex(t.db()));
        // nothing uses 000001: the older item keeps it
        const qint64 a1 = addGoods(t, "000001", QStringLiteral("订书机"));
        const qint64 a2 = addGoods(t, "000001", QStringLiteral("文件夹"));
        // the records using 000002 all name the newer item: it keeps the code
        const qint64 b1 = addGoods(t, "000002", QStringLiteral("水杯"));
        const qint64 b2 = addGoods(t, "000002", QStringLiteral("咖啡机"));
        t.insert("t_XSdetail", {{"F_code", "XS1"}, {"F_GDcode", "000002"}, {"F_GDname", QStringLiteral("咖啡机")}});
        t.insert("t_BJrec", {{"F_cltID", 1}, {"F_GDcode", "000002"}, {"F_GDname", QStringLiteral(" 咖啡机 ")}});
        // records naming both items, and records of two items of one name: left
        const qint64 c1 = addGoods(t, "000003", QStringLiteral("打印纸"));
        const qint64 c2 = addGoods(t, "000003", QStringLiteral("墨盒"));
        t.insert("t_XSdetail", {{"F_code", "XS1"}, {"F_GDcode", "000003"}, {"F_GDname", QStringLiteral("打印纸")}});
        t.insert("t_GooDrec", {{"F_cltID", 1}, {"F_GDcode", "000003"}, {"F_GDname", QStringLiteral("墨盒")}});
        addGoods(t, "000004", QStringLiteral("台灯"));
        const qint64 d2 = addGoods(t, "000004", QStringLiteral("台灯"));
        t.insert("t_GooDrec", {{"F_cltID", 1}, {"F_GDcode", "000004"}, {"F_GDname", QStringLiteral("台灯")}});
        // goods without a code are no duplicates
        for (const QVariant &none : {QVariant(QString()), QVariant(QString()), QVariant(), QVariant()})
            QVERIFY(t.exec("insert into t_goods(F_code, F_name) values (:c, 'x')", {{"c", none}}));
        const auto codeOf = [&](qint64 id) {
            return t.scalar("select F_code from t_goods where F_ID = :id", {{"id", id}}).toString();
        };
        const auto start = [&] {
            Database::close(TdmData::connectionName());
            auto dm = std::make_unique<TdmData>();
            if (!dm->ConnectFromConfig())
                return std::unique_ptr<TdmData>();
            reportOutcome(dm->UpgradeNotice());
            return dm;
        };

        Script s;
        QTest::ignoreMessage(
            QtWarningMsg,
            QRegularExpression(QString("goods code 000001 .*F_ID %1 keeps it, F_ID %2 now has 000005").arg(a1).arg(a2)));
        QTest::ignoreMessage(
            QtWarningMsg,
            QRegularExpression(QString("goods code 000002 .*F_ID %1 keeps it, F_ID %2 now has 000006").arg(b2).arg(b1)));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("index not made: codes held by several goods items: 000003,000004"));
        auto dm = start();
        QVERIFY(dm);
        QCOMPARE(codeOf(a1), QString("000001"));
        QCOMPARE(codeOf(a2), QString("000005"));
        QCOMPARE(codeOf(b1), QString("000006"));
        QCOMPARE(codeOf(b2), QString("000002"));
        QCOMPARE(t.count("t_goods", "F_code = '000003'"), 2);
        QCOMPARE(t.count("t_goods", "F_code = '000004'"), 2);
        QCOMPARE(t.count("t_XSdetail", "F_GDcode = '000002'"), 1); // the records are not touched
        QVERIFY(!hasIndex(dm->ADOcnn()));
        const QList<Script::Message> told = s.takeMessages();
        QCOMPARE(told.size(), 1);
        QCOMPARE(told.at(0).kind, int(MessWarning));
        QVERIFY2(told.at(0).text.contains(QStringLiteral("000003、000004")), qPrintable(told.at(0).text));

        // the next start says it no more
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("index not made: codes held by several goods items: 000003,000004"));
        dm = start();
        QVERIFY(dm);
        QVERIFY(!s.hasMessages());

        // the operator deletes the extra items; the next start makes the index
        QVERIFY(t.exec("delete from t_goods where F_ID in (:c, :d)", {{"c", c2}, {"d", d2}}));
        dm = start();
        QVERIFY(dm);
        QVERIFY(hasIndex(dm->ADOcnn()));
        QCOMPARE(codeOf(c1), QString("000003"));
        QVERIFY(!Sql::execOn(dm->ADOcnn(), "update t_goods set F_code = '000001' where F_ID = :id", {{"id", b1}}));
        QVERIFY(!s.hasMessages());
        dm.reset();
    }

    // --- the windows

    // A new operator adds two goods in one go, copies one, changes one and
    // meets the checks on the way.
    void addCopyAndChangeInTheWindows()
    {
        TestDb t;
        t.insert("t_code", {{"F_type", "gdtype"}, {"F_name", QStringLiteral("办公用品")}});
        addGoods(t, "000001", QStringLiteral("订书机"), QStringLiteral("文具"), 12);
        Script s;
        TfrmGoodGL list;
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        DataSet *q = list.QryTable();
        QCOMPARE(q->recordCount(), 1);

        // F2: a new one in the category of the current row, with the next code
        s.onModal([&](QDialog *d) {
            QVERIFY(activate(d));
            QCOMPARE(d->windowTitle(), QStringLiteral("货品资料 - 新增"));
            QVERIFY(w<QCheckBox>(d, "CheckBox1")->isVisible());
            QVERIFY(!w<QWidget>(d, "DBNavigator1")->isVisible());
            QCOMPARE(w<QLineEdit>(d, "edtcode")->text(), QString("000002"));
            QVERIFY(w<QLineEdit>(d, "edtcode")->isReadOnly());
            QCOMPARE(w<QComboBox>(d, "cbbtype")->currentText(), QStringLiteral("文具"));
            // the name is asked for first, then a price above 0
            click(d, "Button1");
            QCOMPARE(s.takeTexts(), QStringList{QStringLiteral("名称不能为空！")});
            QCOMPARE(QApplication::focusWidget(), w<QWidget>(d, "edtname"));
            typeText(w<QLineEdit>(d, "edtname"), QStringLiteral("回形针"));
            click(d, "Button1");
            QCOMPARE(s.takeTexts(), QStringList{QStringLiteral("预售单价必须大于0！")});
            typePrice(w<QDoubleSpinBox>(d, "cePrice"), "-2");
            click(d, "Button1");
            QCOMPARE(s.takeTexts(), QStringList{QStringLiteral("预售单价必须大于0！")});
            // the actual price follows the retail price
            typePrice(w<QDoubleSpinBox>(d, "cePrice1"), "10");
            QCOMPARE(w<QDoubleSpinBox>(d, "cePrice")->value(), 10.0);
            typePrice(w<QDoubleSpinBox>(d, "cePrice1"), "12");
            QCOMPARE(w<QDoubleSpinBox>(d, "cePrice")->value(), 12.0);
            QCOMPARE(w<QDoubleSpinBox>(d, "cePrice")->text(), QStringLiteral("￥12.00"));
            typePrice(w<QDoubleSpinBox>(d, "cePrice2"), "1,234.5678");
            w<QComboBox>(d, "cbbtype")->setEditText(QStringLiteral("办公用品"));
            screenshot(d, "TfrmGoodEdit");
            press(d, Qt::Key_S, Qt::ControlModifier);
            // continuous add: a fresh code in the category just saved
            QVERIFY(d->isVisible());
            QCOMPARE(w<QLineEdit>(d, "edtcode")->text(), QString("000003"));
            QCOMPARE(w<QLineEdit>(d, "edtname")->text(), QString());
            QCOMPARE(w<QComboBox>(d, "cbbtype")->currentText(), QStringLiteral("办公用品"));
            QCOMPARE(w<QLabel>(&list, "StatusPanel2")->text(), QStringLiteral("记录数：2"));
            typeText(w<QLineEdit>(d, "edtname"), QStringLiteral("大头针"));
            typePrice(w<QDoubleSpinBox>(d, "cePrice"), "3.5");
            click(d, "Button1");
            // Esc asks first
            s.answer(2);
            press(d, Qt::Key_Escape);
            QCOMPARE(s.takeTexts(), QStringList{QStringLiteral("真的要退 \"货品资料 - 新增\" 操作界面吗？")});
            QVERIFY(d->isVisible());
            s.answer(1);
            press(d, Qt::Key_Escape);
            QCOMPARE(s.takeTexts().size(), 1);
        });
        press(&list, Qt::Key_F2);
        QCOMPARE(t.count("t_goods"), 3);
        QCOMPARE(t.scalar("select F_price1 from t_goods where F_code = '000002'").toDouble(), 12.0);
        QCOMPARE(t.scalar("select F_price from t_goods where F_code = '000002'").toDouble(), 12.0);
        QCOMPARE(t.scalar("select F_price2 from t_goods where F_code = '000002'").toDouble(), 1234.5678);
        QCOMPARE(t.scalar("select F_unit from t_goods where F_code = '000003'").toString(), QString());
        QCOMPARE(q->text("F_code"), QString("000003"));

        // F5: a copy with a new code, one item only
        s.onModal([&](QDialog *d) {
            QVERIFY(activate(d));
            QCOMPARE(d->windowTitle(), QStringLiteral("货品资料 - 复制新增"));
            QVERIFY(!w<QCheckBox>(d, "CheckBox1")->isVisible());
            QCOMPARE(w<QLineEdit>(d, "edtname")->text(), QStringLiteral("大头针"));
            QCOMPARE(w<QLineEdit>(d, "edtcode")->text(), QString("000004"));
            QCOMPARE(w<QDoubleSpinBox>(d, "cePrice")->value(), 3.5);
            click(d, "Button1");
            QVERIFY(!d->isVisible() || d->result() == QDialog::Accepted);
        });
        press(&list, Qt::Key_F5);
        QCOMPARE(t.count("t_goods", "F_name = :n", {{"n", QStringLiteral("大头针")}}), 2);

        // F3 on the first row: the values as stored, the price not overwritten
        t.exec("update t_goods set F_price1 = 12, F_price = 11 where F_code = '000001'");
        q->reopen();
        q->first();
        s.onModal([&](QDialog *d) {
            QVERIFY(activate(d));
            QCOMPARE(d->windowTitle(), QStringLiteral("货品资料 - 修改"));
            QVERIFY(!w<QCheckBox>(d, "CheckBox1")->isVisible());
            QVERIFY(w<QWidget>(d, "DBNavigator1")->isVisible());
            QCOMPARE(w<QDoubleSpinBox>(d, "cePrice1")->value(), 12.0);
            QCOMPARE(w<QDoubleSpinBox>(d, "cePrice")->value(), 11.0);
            // the navigator moves the list and shows its row
            click(d, "nbNext");
            QCOMPARE(q->currentRow(), 1);
            QCOMPARE(w<QLineEdit>(d, "edtname")->text(), QStringLiteral("回形针"));
            click(d, "nbFirst");
            QCOMPARE(w<QLineEdit>(d, "edtname")->text(), QStringLiteral("订书机"));
            typeText(w<QLineEdit>(d, "edtSpec"), QStringLiteral("24号"));
            w<QCheckBox>(d, "cbFlag")->setChecked(true);
            click(d, "Button1");
        });
        press(&list, Qt::Key_F3);
        QCOMPARE(t.count("t_goods", "F_code = '000001' and F_spec = :s and F_Flag = 1", {{"s", QStringLiteral("24号")}}), 1);
        QCOMPARE(q->text("F_code"), QString("000001"));
        QVERIFY(s.takeMessages().isEmpty());
    }

    // The prices show in the session's price format; one typed with the
    // currency sign and group commas is stored as the number it shows, and a
    // price passed over with Enter keeps the decimals it does not show (and
    // so does the actual price that follows it).
    void pricesInTheSessionFormat()
    {
        TestDb t;
        const qint64 key = t.insert(
            "t_goods",
            {{"F_code", "000001"}, {"F_name", QStringLiteral("订书机")}, {"F_price1", 1.2345}, {"F_price2", 0}, {"F_price", 3}});
        AppState st = appState();
        st.UnitPriceFormat = TdmData::MakeNumberFormat(2, 2);
        replaceAppState(st);
        const auto restore = qScopeGuard([] { replaceAppState(AppState()); });
        DataSet list;
        QVERIFY(t.dm()->OpenQuery("select * from t_goods order by F_ID", &list));
        Script s;
        s.onModal([&](QDialog *d) {
            QVERIFY(activate(d));
            auto *retail = w<QDoubleSpinBox>(d, "cePrice1");
            auto *wholesale = w<QDoubleSpinBox>(d, "cePrice2");
            QCOMPARE(retail->text(), QStringLiteral("￥1.23"));
            QCOMPARE(w<QDoubleSpinBox>(d, "cePrice")->text(), QStringLiteral("￥3.00"));
            retail->setFocus();
            press(d, Qt::Key_Return);
            QVERIFY(wholesale->hasFocus());
            press(d, Qt::Key_A, Qt::ControlModifier);
            typeText(wholesale, QStringLiteral("￥1,000"));
            press(d, Qt::Key_Return);
            QCOMPARE(wholesale->text(), QStringLiteral("￥1,000.00"));
            click(d, "Button1");
        });
        TfrmGoodEdit(&list).ShowRecord(1);
        QCOMPARE(t.scalar("select F_price1 from t_goods where F_ID = :k", {{"k", key}}).toDouble(), 1.2345);
        QCOMPARE(t.scalar("select F_price2 from t_goods where F_ID = :k", {{"k", key}}).toDouble(), 1000.0);
        QCOMPARE(t.scalar("select F_price from t_goods where F_ID = :k", {{"k", key}}).toDouble(), 1.2345);
    }

    // The main window's 货品资料 opens the goods master; 设置 opens the
    // designer on frGoodSet.fr3 with the list.
    void commandAndDesign()
    {
        TestDb t;
        addGoods(t, "000001", QStringLiteral("订书机"));
        CommandRegistry registry;
        registerSalesCommands(registry);
        KindWindows::registerCommands(registry);
        Script s;
        s.onModal([&](QDialog *d) {
            QCOMPARE(d->objectName(), QString("TfrmGoodGL"));
            QVERIFY(activate(d));
            QCOMPARE(d->windowTitle(), QStringLiteral("货品资料设置"));
            s.onModal([&](QDialog *designer) {
                QCOMPARE(designer->objectName(), QString("ReportDesigner"));
                QVERIFY2(designer->windowTitle().contains("frGoodSet.fr3"), qPrintable(designer->windowTitle()));
            });
            click(d, "sbSet");
            click(d, "sbClose");
        });
        CommandContext c{QStringLiteral("209")};
        QVERIFY(registry.run(c));
        QCOMPARE(s.dialogsShown(), QStringList({"TfrmGoodGL", "ReportDesigner"}));
    }

    // Search, category, delete with its question, printing, export, keys.
    void listWindowCommands()
    {
        TestDb t;
        useHome(t.dir());
        addGoods(t, "000001", QStringLiteral("订书机"), QStringLiteral("办公用品"));
        addGoods(t, "000002", QStringLiteral("水杯"), QStringLiteral("日用办公"), 5, QStringLiteral("陶瓷"));
        const qint64 used = addGoods(t, "000003", QStringLiteral("打印纸"), QStringLiteral("办公用品"));
        t.insert("t_GooDrec", {{"F_cltID", 1}, {"F_GDcode", "000003"}});
        Script s;
        TfrmGoodGL list;
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        DataSet *q = list.QryTable();
        QCOMPARE(q->recordCount(), 3);
        // every keystroke filters; remarks count too
        auto *search = w<QLineEdit>(&list, "edtQryCode");
        search->setFocus();
        typeText(search, QStringLiteral("陶"));
        QCOMPARE(q->recordCount(), 1);
        search->clear();
        // the categories are the code list's, read when the box is entered
        t.insert("t_code", {{"F_type", "gdtype"}, {"F_name", QStringLiteral("新类别")}});
        list.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&list));
        w<QComboBox>(&list, "cbbGDtype")->setFocus();
        QVERIFY(w<QComboBox>(&list, "cbbGDtype")->findText(QStringLiteral("新类别")) >= 0);
        QCOMPARE(q->recordCount(), 3);
        w<QComboBox>(&list, "cbbGDtype")->setEditText(QStringLiteral("办公"));
        QCOMPARE(q->recordCount(), 2);
        w<QComboBox>(&list, "cbbGDtype")->setEditText(QString());
        QCOMPARE(q->recordCount(), 3);

        // a delete names the records that still use the goods; no keeps it
        q->setCurrentRow(q->rowOfKey(used));
        s.answer(2);
        list.grid()->setFocus();
        press(&list, Qt::Key_F4);
        const QStringList asked = s.takeTexts();
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked[0].startsWith(QStringLiteral("真的要删除当前货品资料 \"打印纸\" 的记录？"))
                     && asked[0].contains(QStringLiteral("1 条客户产品")),
                 qPrintable(asked[0]));
        QCOMPARE(t.count("t_goods"), 3);
        s.answer(1);
        press(&list, Qt::Key_F4);
        s.takeTexts();
        QCOMPARE(t.count("t_goods"), 2);
        QCOMPARE(q->recordCount(), 2);

        // printing on frGoodSet.fr3 with the list
        Rpt::PreparedReport shown;
        capturePreview(s, &shown);
        click(&list, "sbPrint");
        QCOMPARE(s.dialogsShown(), QStringList{"ReportPreview"});
        const QStringList texts = printedTexts(shown);
        QVERIFY2(texts.contains(QStringLiteral("货品资料档案列表")) && texts.contains(QStringLiteral("水杯")),
                 qPrintable(texts.join('|')));
        QVERIFY(!texts.contains(QStringLiteral("打印纸")));

        // export under its title
        click(&list, "sbExport");
        QCOMPARE(s.urls.size(), 1);
        const QJsonObject book = ReadBack::workbook(s.urls.at(0).toLocalFile());
        QCOMPARE(book.value("sheets").toArray(), QJsonArray{QStringLiteral("货品资料档案列表")});
        QCOMPARE(ReadBack::cell(book, "B1").value("v").toString(), QStringLiteral("名称"));
        QCOMPARE(ReadBack::cell(book, "B3").value("v").toString(), QStringLiteral("水杯"));

        // editing an empty list is refused
        typeText(search, QStringLiteral("没有这种货品"));
        QCOMPARE(q->recordCount(), 0);
        press(&list, Qt::Key_F3);
        QCOMPARE(s.takeMessages().at(0).text, QStringLiteral("此表为空，没有记录需要修改！"));

        // Esc asks before the window closes
        s.answer(2);
        press(&list, Qt::Key_Escape);
        QCOMPARE(s.takeTexts(), QStringList{QStringLiteral("真的要退 \"货品资料设置\" 操作界面吗？")});
        QVERIFY(list.isVisible());
        screenshot(&list, "TfrmGoodGL");
        click(&list, "sbClose");
        QVERIFY(!list.isVisible());
    }
};

QTEST_MAIN(TestGoodsMaster)
#include "tst_goodsmaster.moc"
