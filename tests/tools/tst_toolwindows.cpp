/*
 * Drives the setup and connection-settings dialogs through their child widgets by object name,
 * typing and clicking as a user would. A Script object collects the messages each click raises and
 * supplies scripted answers to questions, so every check reads back texts and kinds after acting.
 * SetupWindow is run against a temporary directory: it checks captions and validation, creates a
 * SQLite database with demo customers, inspects the written Config.ini, and takes the
 * replace-confirmation path both ways. ConnWindow is run once per backend row, loading an existing
 * Config.ini, testing connections and saving only the [DBconn] section; a second test shows that
 * cancel writes nothing.
 */
#include "platform/Config.h"
#include "platform/Messages.h"
#include "support/TestSupport.h"
#include "tools/ConnectionSettings.h"
#include "tools/ConnWindow.h"
#include "tools/SetupWindow.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>

using namespace TestSupport;

namespace {
// The field is cleared before typing, so the new text replaces whatever the window filled in; an
// empty text leaves the field empty.
void setText(QWidget *root, const QString &name, const QString &text)
{
    auto *e = child<QLineEdit>(root, name);
    e->clear();
    typeText(e, text);
}

// Selects by the item's data, which is a driver key such as "sqlite" or "psql", not by the visible
// caption; an unknown key makes findData return -1 and leaves no selection.
void chooseDriver(QWidget *root, const QString &driver)
{
    auto *c = child<QComboBox>(root, "cbbDriver");
    c->setCurrentIndex(c->findData(driver));
}
} // namespace

class TestToolWindows : public QObject
{
    Q_OBJECT
private slots:
    void setupWindowCreatesAndAsksBeforeReplacing()
    {
        QTemporaryDir dir;
        SetupOptions defaults;
        // The database file and Config.ini are written under the temporary directory and vanish
        // with it.
        defaults.settings.baseDir = dir.path();
        SetupWindow w(defaults);
        w.show();
        // captions by their fields
        for (const auto &[caption, field] : {std::pair{"数据库类型(&T)：", "cbbDriver"},
                                             {"服务器(&S)：", "edtServer"},
                                             {"数据库名称(&N)：", "edtDatabase"},
                                             {"密码(&P)：", "edtPassword"},
                                             {"演示客户数(&D)：", "spnDemo"}}) {
            // Each caption must appear at least once, and every label carrying it must have the
            // named field as buddy, so its mnemonic focuses that field.
            bool found = false;
            for (QLabel *l : w.findChildren<QLabel *>())
                if (l->text() == QString::fromUtf8(caption)) {
                    QCOMPARE(l->buddy()->objectName(), QString(field));
                    found = true;
                }
            QVERIFY2(found, caption);
        }
        QCOMPARE(child<QPushButton>(&w, "btnCreate")->text(), QStringLiteral("创建数据库"));
        QCOMPARE(child<QPushButton>(&w, "btnClose")->text(), QStringLiteral("关闭"));
        // a file database needs no server or password
        QVERIFY(!child<QLineEdit>(&w, "edtServer")->isEnabled());
        // A server driver enables the field; switching back to sqlite restores the file case for
        // the rest of the test.
        chooseDriver(&w, "psql");
        QVERIFY(child<QLineEdit>(&w, "edtServer")->isEnabled());
        chooseDriver(&w, "sqlite");

        Script s;
        // An empty name is refused with a single text, before anything is created.
        setText(&w, "edtDatabase", "");
        click(&w, "btnCreate");
        QCOMPARE(s.takeTexts(), QStringList{QStringLiteral("请输入数据库名称！")});

        setText(&w, "edtDatabase", QStringLiteral("演示"));
        // 25 demo customers, which the progress line "25 / 25" below must show.
        child<QSpinBox>(&w, "spnDemo")->setValue(25);
        click(&w, "btnCreate");
        auto m = s.takeMessages();
        QCOMPARE(m.size(), 1);
        QCOMPARE(m.at(0).kind, int(MessInfo));
        QVERIFY(m.at(0).text.startsWith(QStringLiteral("数据库创建成功！")));
        // The SQLite file is named after the database with a .db suffix, in the base directory.
        const QString file = QDir(dir.path()).filePath(QStringLiteral("演示.db"));
        QVERIFY(QFile::exists(file));
        QVERIFY(child<QPlainTextEdit>(&w, "memLog")->toPlainText().contains(QStringLiteral("完成")));
        // one line for each counted step, at its last count
        const QString log = child<QPlainTextEdit>(&w, "memLog")->toPlainText();
        QCOMPARE(log.count(QStringLiteral("正在生成演示数据：")), 1);
        QCOMPARE(log.count(QStringLiteral("正在建立索引：")), 1);
        QVERIFY2(log.contains(QStringLiteral("正在生成演示数据：25 / 25 个客户")), qPrintable(log));
        // The backreference \1 forces the count to equal the total, so "7 / 7" followed by a
        // newline matches and "6 / 7" does not.
        QVERIFY2(QRegularExpression(QStringLiteral("正在建立索引：(\\d+) / \\1\n")).match(log).hasMatch(), qPrintable(log));
        // the workstation is pointed at it
        const DbSettings written = ConnectionSettings::load(QDir(dir.path()).filePath("Config.ini"));
        QCOMPARE(written.database, QStringLiteral("演示"));
        QString error;
        QVERIFY2(ConnectionSettings::test(written, &error), qPrintable(error));
        // After the test, no connection may be left registered under that name.
        QCOMPARE(Database::connection("qelconn_test").isValid(), false);

        // again: asked first; "no" leaves it as it was
        const qint64 size = QFileInfo(file).size();
        // Zero demo customers makes the replacement smaller than the 25-customer database, which
        // the final check relies on.
        child<QSpinBox>(&w, "spnDemo")->setValue(0);
        // The scripted answer 2 declines, as the checks below show; answer 1 further on accepts.
        s.answer(2);
        click(&w, "btnCreate");
        m = s.takeMessages();
        QCOMPARE(m.size(), 1);
        QCOMPARE(m.at(0).kind, int(MessDestructive)); // 否 by default: Enter keeps the database
        QVERIFY(m.at(0).text.contains(QStringLiteral("已经存在")));
        QCOMPARE(QFileInfo(file).size(), size);
        QVERIFY(child<QPlainTextEdit>(&w, "memLog")->toPlainText().contains(QStringLiteral("已取消")));
        // "yes" replaces it
        s.answer(1);
        click(&w, "btnCreate");
        m = s.takeMessages();
        // Two messages: the replace question and then the success notice.
        QCOMPARE(m.size(), 2);
        QCOMPARE(m.at(1).kind, int(MessInfo));
        QVERIFY(QFileInfo(file).size() < size);
    }

    void setupWindowReportsFailures()
    {
        QTemporaryDir dir;
        SetupOptions defaults;
        defaults.settings.baseDir = dir.path();
        SetupWindow w(defaults);
        Script s;
        chooseDriver(&w, "psql");
        // A space is outside the allowed characters for a server database name.
        setText(&w, "edtDatabase", "a b");
        click(&w, "btnCreate");
        QCOMPARE(s.takeTexts(), QStringList{QStringLiteral("数据库名称只能由字母、数字、下划线和减号组成！")});
        setText(&w, "edtDatabase", "crm");
        // Port 1 on the loopback address is expected to refuse, so creation fails with an error
        // and the create button is usable again afterwards.
        setText(&w, "edtServer", "127.0.0.1:1");
        click(&w, "btnCreate");
        const auto m = s.takeMessages();
        QCOMPARE(m.size(), 1);
        QCOMPARE(m.at(0).kind, int(MessError));
        QVERIFY2(m.at(0).text.startsWith(QStringLiteral("数据库创建失败")), qPrintable(m.at(0).text));
        QVERIFY(child<QPushButton>(&w, "btnCreate")->isEnabled());
    }

    // One row per backend; the fetch macro in the test reads the row's backend.
    void connWindowEditsTheConfig_data() { addBackendRows(); }
    void connWindowEditsTheConfig()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb db(backend, false);
        QTemporaryDir dir;
        const QString cfg = QDir(dir.path()).filePath("Config.ini");
        {
            // c lives only in this block, so it is gone before ConnWindow reads the same file.
            Config c(cfg);
            c.writeString("DBconn", "driver", "mssql");
            c.writeString("DBconn", "server", "old-server");
            c.writeString("DBconn", "Database", "Old");
            // The password is stored coded; the window must show it decoded.
            c.writeString("DBconn", "password", SavePass("secret"));
            // A key outside [DBconn] that saving must keep unchanged.
            c.writeString("Config", "CurOperCode", "000");
        }
        ConnWindow w(cfg);
        w.show();
        auto *driver = child<QComboBox>(&w, "cbbDriver");
        QCOMPARE(driver->currentText(), QStringLiteral("SQL Server 数据库服务器"));
        QCOMPARE(driver->itemText(0), QStringLiteral("本机数据库文件 (SQLite)"));
        QCOMPARE(child<QLineEdit>(&w, "edtServer")->text(), QString("old-server"));
        QCOMPARE(child<QLineEdit>(&w, "edtPassword")->text(), QString("secret"));
        QCOMPARE(child<QLineEdit>(&w, "edtPassword")->echoMode(), QLineEdit::Password);
        QCOMPARE(child<QPushButton>(&w, "btnTest")->text(), QStringLiteral("测试连接"));

        Script s;
        // the test database: the SQLite file is looked for beside the Config.ini
        const DbSettings target = db.settings();
        // The SQLite database is looked for beside Config.ini, so the test file is copied there as
        // Copy.db and entered as "Copy".
        chooseDriver(&w, SqlDialect::backendName(backend));
        if (backend == Backend::Sqlite) {
            QFile::copy(db.dbFile(), QDir(dir.path()).filePath("Copy.db"));
            setText(&w, "edtDatabase", "Copy");
        } else {
            setText(&w, "edtServer", target.server);
            setText(&w, "edtPassword", target.password);
            setText(&w, "edtDatabase", target.database);
        }
        click(&w, "btnTest");
        QCOMPARE(s.takeMessages().at(0).text, QStringLiteral("数据库连接成功！"));
        // a database that is not there
        setText(&w, "edtDatabase", "Missing");
        click(&w, "btnTest");
        auto m = s.takeMessages();
        QCOMPARE(m.size(), 1);
        QCOMPARE(m.at(0).kind, int(MessError));
        QVERIFY(m.at(0).text.startsWith(QStringLiteral("数据库连接失败")));

        // save writes [DBconn] only, with the password coded
        setText(&w, "edtDatabase", backend == Backend::Sqlite ? QString("Copy") : target.database);
        setText(&w, "edtPassword", QStringLiteral("新密码"));
        click(&w, "btnSave");
        QCOMPARE(s.takeTexts(), QStringList{QStringLiteral("连接设置已保存，重新启动程序后生效。")});
        QCOMPARE(w.result(), int(QDialog::Accepted));
        Config c(cfg);
        QCOMPARE(c.readString("DBconn", "driver"), SqlDialect::backendName(backend));
        QCOMPARE(c.readString("DBconn", "Database"), backend == Backend::Sqlite ? QString("Copy") : target.database);
        // The stored value must equal SavePass of the new password, and GetPass must give it back.
        QCOMPARE(c.readString("DBconn", "password"), SavePass(QStringLiteral("新密码")));
        QCOMPARE(GetPass(c.readString("DBconn", "password")), QStringLiteral("新密码"));
        QCOMPARE(c.readString("Config", "CurOperCode"), QString("000"));
    }

    // Without a Config.ini the window shows the program's defaults; cancelling after edits must
    // not create the file.
    void connWindowCancelLeavesTheFile()
    {
        QTemporaryDir dir;
        const QString cfg = QDir(dir.path()).filePath("Config.ini");
        ConnWindow w(cfg);
        // no file: the program's defaults
        QCOMPARE(child<QComboBox>(&w, "cbbDriver")->currentData().toString(), QString("sqlite"));
        QCOMPARE(child<QLineEdit>(&w, "edtDatabase")->text(), QString("Brenmoor"));
        QCOMPARE(child<QLineEdit>(&w, "edtServer")->text(), QString("(Local)"));
        Script s;
        // An empty name blocks saving just as it blocks creating.
        setText(&w, "edtDatabase", "");
        click(&w, "btnSave");
        QCOMPARE(s.takeTexts(), QStringList{QStringLiteral("请输入数据库名称！")});
        setText(&w, "edtDatabase", "Other");
        click(&w, "btnCancel");
        QCOMPARE(w.result(), int(QDialog::Rejected));
        QVERIFY(!QFile::exists(cfg));
    }
};

// QTEST_MAIN builds a main that runs every private slot; the moc include is needed because the
// Q_OBJECT class lives in this .cpp.
QTEST_MAIN(TestToolWindows)
#include "tst_toolwindows.moc"
