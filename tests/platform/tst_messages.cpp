/*
 * Checks the platform message helpers inside a Qt event loop. It covers password coding with
 * SavePass and GetPass, the answers ShowMess returns, and the real box ShowMess shows when no
 * handler is set. It also covers how reportOutcome shows an Outcome and moves focus, and where
 * DispFormPos places a dialog. Most cases install a handler through Messages::setHandler so no box
 * appears, then clear it with an empty handler before checking, so later cases meet the real box
 * again. Cases that need the real box drive it from a zero-delay QTimer, which fires once the
 * box's own modal loop is running.
 */
#include "platform/Messages.h"
#include "platform/Outcome.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

// QTest runs each private slot as one case; a slot ending in _data fills the rows for the slot of
// the same name, which reads them with QFETCH.
class TestMessages : public QObject
{
    Q_OBJECT
private slots:
    // The rows cover the empty string, blanks kept at both ends, CJK text, characters an INI line
    // or SQL treats specially, and 60 copies of one CJK character, which pushes the coded length
    // toward the 255 limit checked below.
    void passwordRoundTrip_data()
    {
        QTest::addColumn<QString>("clear");
        QTest::newRow("empty") << QString();
        QTest::newRow("ascii") << QString("secret123");
        QTest::newRow("blanks") << QString("  two  blanks ");
        QTest::newRow("chinese") << QStringLiteral("密码 一二三");
        QTest::newRow("quotes") << QString("it's \"quoted\";=[x]");
        QTest::newRow("long") << QString(60, QChar(0x6587));
    }
    void passwordRoundTrip()
    {
        QFETCH(QString, clear);
        const QString stored = SavePass(clear);
        QCOMPARE(GetPass(stored), clear);
        // coded text fits an INI value and a 255-character column
        for (const QChar c : stored)
            QVERIFY(c.unicode() > 32 && c.unicode() < 127 && c != QLatin1Char(';') && c != QLatin1Char('='));
        QVERIFY(stored.size() <= 255);
        // QString::contains is true for an empty needle, so the check that the clear text is not
        // visible in the stored text only runs for a non-empty password.
        if (!clear.isEmpty())
            QVERIFY(!stored.contains(clear));
    }

    // Text that is not in the coded form comes back unchanged, so a password typed into the INI
    // file by hand is still accepted.
    void passwordTypedByHandIsKept() { QCOMPARE(GetPass("plainpass"), QString("plainpass")); }

    void scriptedAnswersAreOneOrTwo()
    {
        QList<int> kinds;
        Messages::setHandler([&](const QString &, int kind) {
            kinds.append(kind);
            return 7; // anything but yes counts as no
        });
        // The handler answers 7, which ShowMess turns into 2 for a question; the info message
        // yields 0 even though the same handler still answers 7.
        QCOMPARE(ShowMess("q?", MessQuestion), 2);
        QCOMPARE(ShowMess("info", MessInfo), 0);
        Messages::setHandler([](const QString &, int) { return 1; });
        // Only an answer of exactly 1 from the handler comes back as yes (1).
        QCOMPARE(ShowMess("q?", MessQuestion), 1);
        QCOMPARE(ShowMess("err", MessError), 0);
        Messages::setHandler({});
        // Only the first two calls reached the recording handler; the later two went to the second
        // handler, which records nothing.
        QCOMPARE(kinds, (QList<int>{MessQuestion, MessInfo}));
    }

    // With no handler set, ShowMess shows a real QMessageBox; the box must have a Chinese title
    // and a Yes button with the &Y mnemonic, and a reject must count as no (2).
    void realBoxIsChineseAndClosingMeansNo()
    {
        QString title, yesText;
        // A zero timeout fires on the first pass of the nested loop the box's exec starts, so by
        // then activeModalWidget is the box itself.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            title = box->windowTitle();
            for (QAbstractButton *b : box->buttons())
                if (box->buttonRole(b) == QMessageBox::YesRole)
                    yesText = b->text();
            box->reject(); // the close box
        });
        QCOMPARE(ShowMess(QStringLiteral("真的要退出吗？"), MessQuestion), 2);
        QCOMPARE(title, QStringLiteral("确认"));
        QCOMPARE(yesText, QStringLiteral("是(&Y)"));
    }

    // Enter answers the box's default button: yes for an ordinary question,
    // no for one that destroys something.
    void enterNeverDestroys_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("answer");
        QTest::newRow("question") << int(MessQuestion) << 1;
        QTest::newRow("destructive") << int(MessDestructive) << 2;
    }
    void enterNeverDestroys()
    {
        QFETCH(int, kind);
        QFETCH(int, answer);
        // Return presses the box's default button, so the expected answer shows which button is
        // the default for each kind; MessDestructive expecting 2 means a stray Enter cannot
        // confirm a deletion.
        QTimer::singleShot(0, [] {
            QWidget *box = QApplication::activeModalWidget();
            QVERIFY(box);
            QTest::keyClick(box, Qt::Key_Return);
        });
        QCOMPARE(ShowMess(QStringLiteral("真的要删除当前联系人吗？"), kind), answer);
    }

    // The one helper windows report a service's outcome with: its message in
    // its kind, then its field, brought forward on its tab page (a question's
    // field only on yes). It answers whether to go on.
    void outcomesAreReportedAsTheyAsk_data()
    {
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("shownKind"); // -1: nothing shown
        QTest::addColumn<QString>("focused");
        QTest::addColumn<bool>("goOn");
        QTest::newRow("done") << 0 << 0 << -1 << "edtFirst" << true;
        QTest::newRow("done with a notice") << 1 << 0 << int(MessInfo) << "edtFirst" << true;
        QTest::newRow("refused on a field") << 2 << 0 << int(MessInfo) << "edtName" << false;
        QTest::newRow("refused on a locked field") << 3 << 0 << int(MessWarning) << "edtFirst" << false;
        QTest::newRow("database failed") << 4 << 0 << int(MessError) << "edtFirst" << false;
        QTest::newRow("database busy") << 5 << 0 << int(MessError) << "edtFirst" << false;
        QTest::newRow("question, no") << 6 << 2 << int(MessQuestion) << "edtFirst" << false;
        QTest::newRow("question, yes") << 6 << 1 << int(MessQuestion) << "edtName" << true;
        QTest::newRow("plan, no") << 7 << 2 << int(MessDestructive) << "edtFirst" << false;
        QTest::newRow("plan, yes") << 7 << 1 << int(MessDestructive) << "edtFirst" << true;
    }
    void outcomesAreReportedAsTheyAsk()
    {
        QFETCH(int, outcome);
        QFETCH(int, answer);
        QFETCH(int, shownKind);
        QFETCH(QString, focused);
        QFETCH(bool, goOn);
        // The array index is the outcome column: 0 done, 1 notice, 2 invalid on edtName, 3 a
        // warning on the disabled edtCode, 4 failed, 5 failedOrBusy with a lock message, 6 a
        // question on edtName, 7 a destructive confirmation.
        const Outcome outcomes[] = {
            Outcome::done(),
            Outcome::notice(QStringLiteral("更改口令成功！")),
            Outcome::invalid(QStringLiteral("名称不能为空！"), "edtName"),
            Outcome::invalid(QStringLiteral("编号不能修改！"), "edtCode", MessWarning),
            Outcome::failed(QStringLiteral("操作失败，请检查数据连接... "), "no such table"),
            Outcome::failedOrBusy(QStringLiteral("操作失败，请检查数据连接... "), "database is locked"),
            Outcome::question(QStringLiteral("已有同名客户，是否修改？"), "edtName"),
            Outcome::confirm(QStringLiteral("真的要删除吗？"), MessDestructive),
        };
        const Outcome &o = outcomes[outcome];
        // a lock wait that ran out is no broken connection
        QCOMPARE(outcomes[5].message, Msg::DatabaseBusy());

        // edtFirst sits above a tab widget whose second page holds edtName and the disabled
        // edtCode, so bringing edtName forward also needs a tab switch; edtCode cannot take focus,
        // which is why the locked-field row expects focus to stay on edtFirst.
        QWidget w;
        auto *first = new QLineEdit(&w);
        first->setObjectName("edtFirst");
        auto *tabs = new QTabWidget(&w);
        auto *page = new QWidget;
        auto *name = new QLineEdit(page);
        name->setObjectName("edtName");
        auto *code = new QLineEdit(page);
        code->setObjectName("edtCode");
        code->setEnabled(false);
        auto *pageLayout = new QVBoxLayout(page);
        pageLayout->addWidget(name);
        pageLayout->addWidget(code);
        tabs->addTab(new QWidget, "one");
        tabs->addTab(page, "two");
        auto *layout = new QVBoxLayout(&w);
        layout->addWidget(first);
        layout->addWidget(tabs);
        w.show();
        w.activateWindow();
        // The focus comparisons below need an active window, because focusWidget is null while no
        // window of the application has focus.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        first->setFocus();

        QList<QPair<QString, int>> shown;
        Messages::setHandler([&](const QString &text, int kind) {
            shown.append({text, kind});
            return answer;
        });
        QCOMPARE(reportOutcome(o, &w), goOn);
        Messages::setHandler({});
        // A shownKind of -1 marks the plain done outcome, which must show no message at all.
        if (shownKind < 0) {
            QVERIFY(shown.isEmpty());
        } else {
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown.first().first, o.message);
            QCOMPARE(shown.first().second, shownKind);
        }
        QCOMPARE(QApplication::focusWidget()->objectName(), focused);
        // Tab index 1 is the page holding edtName; any other expected focus must leave the first
        // tab current.
        QCOMPARE(tabs->currentIndex(), focused == "edtName" ? 1 : 0);

        // a window that finds its fields its own way
        QString asked;
        Messages::setHandler([&](const QString &, int) { return answer; });
        // This overload hands the field name to a callback instead of looking the widget up; asked
        // must stay empty for a question not answered yes, and otherwise equal the outcome's
        // field.
        reportOutcome(o, [&](const QString &field) { asked = field; });
        Messages::setHandler({});
        QCOMPARE(asked, o.isQuestion() && answer != 1 ? QString() : o.field);
    }

    void windowsArePlacedOnTheScreen()
    {
        const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
        // In each of modes 0, 1 and 2 the 400x300 dialog must end up inside the primary screen's
        // available area; mode 1 keeps its size, while the other modes make the dialog wider than
        // half that area.
        for (int mode : {0, 1, 2}) {
            QDialog d;
            d.resize(400, 300);
            DispFormPos(&d, mode);
            QVERIFY(avail.contains(QRect(d.pos(), d.size())));
            if (mode != 1)
                QVERIFY(d.width() > avail.width() / 2);
            else
                QCOMPARE(d.size(), QSize(400, 300));
        }
    }
};

QTEST_MAIN(TestMessages)
#include "tst_messages.moc"
