/*
 * Tests TdmData against each test backend. It checks single-value queries, deletes, opened
 * queries, combo filling, log rows, dated and sequence codes, and permission lookups. It also
 * checks the backend-free helpers: number formats, date captions, image kinds, navigation enabling
 * and input-method settings. Script collects the messages that reportOutcome shows, so tests can
 * count and read the failure texts.
 */
#include "app/AppConst.h"
#include "app/AppState.h"
#include "app/TdmData.h"
#include "platform/DatePicker.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace TestSupport;

class TestDataModule : public QObject
{
    Q_OBJECT
    static QString today() { return QDate::currentDate().toString("yyyyMMdd"); }

private slots:
    void singleValues_data() { TestSupport::addBackendRows(); }
    void singleValues()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        Script s;
        TdmData *dm = t.dm();
        // No row and a NULL value both give an empty string, and a query with no row gives 0.
        QCOMPARE(dm->QueryString("select F_name from t_code where F_type = :t", {{"t", "none"}}).value, QString());
        QCOMPARE(dm->QueryString("select NULL").value, QString());
        QCOMPARE(dm->QueryInt("select count(*) from Limits").value, 56);
        QCOMPARE(dm->QueryInt("select F_ID from t_code where 1=0").value, 0);
        QCOMPARE(dm->QueryFloat("select 2.5").value, 2.5);
        QCOMPARE(dm->QueryString("select F_Value from KeyValue order by F_ID").value, QStringLiteral("客户级别"));
        // a failing statement is reported once and gives the neutral value
        const Fetched<int> i = dm->QueryInt("select nonsense from nowhere");
        reportOutcome(i.outcome);
        QCOMPARE(i.value, 0);
        const Fetched<QString> text = dm->QueryString("select nonsense from nowhere");
        reportOutcome(text.outcome);
        QCOMPARE(text.value, QString());
        QVERIFY(!reportOutcome(dm->ExecSql("update nowhere set x = 1")));
        const auto m = s.takeMessages();
        // Three failures give three messages, each with the same connection text and kind 3.
        QCOMPARE(m.size(), 3);
        for (const auto &msg : m) {
            QCOMPARE(msg.text, QStringLiteral("操作失败，请检查数据连接... "));
            QCOMPARE(msg.kind, 3);
        }
    }

    void deletesAndQueries_data() { TestSupport::addBackendRows(); }
    void deletesAndQueries()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        Script s;
        const qint64 id = t.insert("t_code", {{"F_type", "x"}, {"F_name", "a"}});
        QVERIFY(t.dm()->DeleteById("t_code", id));
        QCOMPARE(t.count("t_code", "F_type='x'"), 0);
        QVERIFY(!reportOutcome(t.dm()->DeleteById("no_table", 1)));
        QCOMPARE(s.takeTexts(), QStringList{QStringLiteral("删除操作失败，请检查数据连接... ")});
        DataSet q;
        QVERIFY(t.dm()->OpenQuery("select * from t_code where F_type = :t", &q, {{"t", "dept"}}));
        // Eight rows are expected because that is how many dept rows the test data holds.
        QCOMPARE(q.recordCount(), 8);
        QVERIFY(!reportOutcome(t.dm()->OpenQuery("select * from nowhere", &q)));
        // A failed open leaves the target query closed.
        QVERIFY(!q.isOpen());
        QCOMPARE(s.takeTexts(), QStringList{QStringLiteral("打开操作失败，请检查数据连接... ")});
    }

    void comboBoxesSkipBlankValues_data() { TestSupport::addBackendRows(); }
    void comboBoxesSkipBlankValues()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        Script s;
        for (const QString &v : {QString("A"), QString(""), QString(" "), QString("B"), QString("A")})
            t.insert("t_code", {{"F_type", "x"}, {"F_name", v}});
        QComboBox combo;
        combo.setEditable(true);
        combo.setEditText("old");
        t.dm()->FillComboBox("select F_name from t_code where F_type = 'x' order by F_ID", &combo);
        QStringList items;
        for (int i = 0; i < combo.count(); ++i)
            items << combo.itemText(i);
        // Empty and space-only names are skipped, and duplicates stay in query order.
        QCOMPARE(items, (QStringList{"A", "B", "A"}));
        // Filling clears the edit text that was set before.
        QCOMPARE(combo.currentText(), QString());
        reportOutcome(t.dm()->FillComboBox("select F_name from nowhere", &combo));
        // A failed fill keeps the earlier items and reports one message.
        QCOMPARE(combo.count(), 3);
        QCOMPARE(s.takeTexts().size(), 1);
    }

    void logRows_data() { TestSupport::addBackendRows(); }
    void logRows()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        appState().OperName = QStringLiteral("张三");
        t.dm()->WriteLog(QStringLiteral("登录成功！"));
        QCOMPARE(t.count("LogRec", "F_EmpName = :n and F_OperType = :t and F_OperDate = :d",
                         {{"n", QStringLiteral("张三")},
                          {"t", QStringLiteral("登录成功！")},
                          {"d", QDate::currentDate().toString("yyyy-MM-dd")}}),
                 1);
        // The stored time is eight characters long.
        QCOMPARE(t.scalar("select F_OperTime from LogRec").toString().size(), 8);
    }

    void datedCodes_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("top");
        QTest::addColumn<QString>("expected");
        for (Backend b : testBackends()) {
            const QString be = SqlDialect::backendName(b);
            auto row = [&](const char *name) -> QTestData & { return QTest::newRow(qPrintable(be + ": " + name)) << be; };
            // Each row holds the existing top code and the expected next one. Codes are "XS",
            // today's yyyyMMdd, and a 3-digit sequence, so 004 gives 005 and 099 gives 100.
            row("first of the day") << QString() << "XS" + today() + "001";
            row("next") << "XS" + today() + "004"
                        << "XS" + today() + "005";
            row("carry") << "XS" + today() + "099"
                         << "XS" + today() + "100";
            // 999 and non-digit sequences yield an empty code together with an error.
            row("used up") << "XS" + today() + "999" << QString();
            row("not digits") << "XS" + today() + "0A1" << QString();
            // The stored lowercase prefix is kept, so xs...007 gives xs...008.
            row("lower case") << "xs" + today() + "007"
                              << "xs" + today() + "008";
        }
    }
    void datedCodes()
    {
        KELMOR_FETCH_BACKEND(backend);
        QFETCH(QString, top);
        QFETCH(QString, expected);
        TestDb t(backend);
        if (!top.isEmpty())
            t.insert("t_XSrec", {{"F_code", top}});
        QString error;
        const QString code = t.dm()->NextDatedCode("select max(F_code) from t_XSrec where F_code like :p", "XS", 3,
                                                   {{"p", "XS" + today() + "%"}}, &error);
        QCOMPARE(code, expected);
        // An error is set exactly when no code comes back.
        QCOMPARE(error.isEmpty(), !expected.isEmpty());
    }

    void sequenceCodes_data() { TestSupport::addBackendRows(); }
    void sequenceCodes()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        const QString sql = "select max(F_code) from t_goods ";
        // An empty table starts at 1, zero-padded to the requested width.
        QCOMPARE(t.dm()->NextCode(sql, 6), QString("000001"));
        QCOMPARE(t.dm()->NextCode("select max(F_code) from t_employee ", 3), QString("001"));
        t.insert("t_goods", {{"F_code", "000041"}});
        QCOMPARE(t.dm()->NextCode(sql, 6), QString("000042"));
        t.insert("t_goods", {{"F_code", "9000041"}});
        // A longer maximum keeps its own width: 9000041 gives 9000042.
        QCOMPARE(t.dm()->NextCode(sql, 6), QString("9000042"));
        t.insert("t_goods", {{"F_code", "999999"}});
        t.exec("delete from t_goods where F_code = '9000041'");
        QString error;
        // Once the 7-digit code is deleted the maximum is 999999, which fills 6 digits, so no code
        // is returned and the error says the codes are used up.
        QCOMPARE(t.dm()->NextCode(sql, 6, {}, &error), QString());
        QVERIFY(error.contains(QStringLiteral("用完")));
    }

    void permissions_data() { TestSupport::addBackendRows(); }
    void permissions()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        appState().RoleCode = "R1";
        QVERIFY(!t.dm()->HasPermission("101").value);
        t.insert("PartLimit", {{"F_PartCode", "R1"}, {"F_LmtCode", "101"}});
        QVERIFY(t.dm()->HasPermission("101").value);
        QVERIFY(!t.dm()->HasPermission("102").value);
        // A role code made of quotes and an always-true comparison must match no permission row.
        appState().RoleCode = "' or '1'='1";
        QVERIFY(!t.dm()->HasPermission("101").value);
        appState().RoleCode.clear();
    }

    void numberFormats()
    {
        // Traced cases: style 1 gives "0." plus one "#" per decimal, styles 2 and 3 add the
        // currency sign and thousands grouping, and style 3 with 4 decimals gives "0.00##". An
        // unknown style gives an empty string.
        QCOMPARE(TdmData::MakeNumberFormat(2, 1), QString("0.##"));
        QCOMPARE(TdmData::MakeNumberFormat(2, 3), QStringLiteral("￥,0.00"));
        QCOMPARE(TdmData::MakeNumberFormat(4, 3), QStringLiteral("￥,0.00##"));
        QCOMPARE(TdmData::MakeNumberFormat(1, 2), QStringLiteral("￥,0.0"));
        QCOMPARE(TdmData::MakeNumberFormat(0, 1), QString("0."));
        QCOMPARE(TdmData::MakeNumberFormat(0, 2), QStringLiteral("￥,0."));
        QCOMPARE(TdmData::MakeNumberFormat(2, 7), QString());
    }

    void dateRangeCaption()
    {
        DatePicker from, to;
        from.setShowCheckBox(true);
        to.setShowCheckBox(true);
        from.setDate(QDate(2026, 1, 5));
        to.setDate(QDate(2026, 12, 31));
        QCOMPARE(TdmData::DateRangeCaption(&from, &to), QStringLiteral("统计日期：自 2026年01月05日 至 2026年12月31日"));
        from.setChecked(false);
        to.setChecked(false);
        // With both pickers unchecked, the caption uses the fixed words for the open ends instead
        // of dates.
        QCOMPARE(TdmData::DateRangeCaption(&from, &to), QStringLiteral("统计日期：自 启用系统 至 记帐最后一天"));
    }

    void imageKinds_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind");
        // The extension is matched without regard to case: bmp is 1, jpg and jpeg are 2, gif is 3,
        // and anything else is 0.
        QTest::newRow("bmp") << "a.bmp" << 1;
        QTest::newRow("JPEG upper") << "photo.JPEG" << 2;
        QTest::newRow("jpg") << "/x/y.jpg" << 2;
        QTest::newRow("gif") << "z.GIF" << 3;
        QTest::newRow("png") << "a.png" << 0;
        QTest::newRow("none") << "README" << 0;
    }
    void imageKinds()
    {
        QFETCH(QString, name);
        QFETCH(int, kind);
        QCOMPARE(ImageKindOfFile(name), kind);
    }

    void formRoutines()
    {
        QWidget form;
        auto *lay = new QVBoxLayout(&form);
        auto *first = new QPushButton(&form);
        first->setObjectName("tbFirst");
        lay->addWidget(first);
        auto *print = new QAction(&form);
        print->setObjectName("tbPrint");
        form.addAction(print);
        // Buttons and actions are found by object name, so both tbFirst and tbPrint follow the
        // flag.
        EnableNavButtons(&form, false);
        QVERIFY(!first->isEnabled());
        QVERIFY(!print->isEnabled());
        EnableNavButtons(&form, true);
        QVERIFY(first->isEnabled() && print->isEnabled());

        auto *name = new QLineEdit(&form);
        auto *memo = new QTextEdit(&form);
        SetChineseInput(name);
        appState().PreferredIme.clear();
        // With no preferred input method, every text widget, including the one marked for Chinese
        // input, gets the "dontcare" mode.
        ApplyPreferredIme(&form);
        QCOMPARE(name->property("imeMode").toString(), QString("dontcare"));
        QCOMPARE(memo->property("imeMode").toString(), QString("dontcare"));
        SetChineseInput(name);
        appState().PreferredIme = QStringLiteral("中文(简体) - 微软拼音 ");
        ApplyPreferredIme(&form);
        // With a preference set, only the widget marked by SetChineseInput takes the method's
        // name, and the memo stays "dontcare".
        QCOMPARE(name->property("imeName").toString(), appState().PreferredIme);
        QCOMPARE(memo->property("imeMode").toString(), QString("dontcare"));
        appState().PreferredIme.clear();
    }
};

QTEST_MAIN(TestDataModule)
#include "tst_datamodule.moc"
