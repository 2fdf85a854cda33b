// The keys of a form: Enter and Tab move through the fields, a memo keeps
// Enter but not Tab, a date is left with one Tab, a box that only shows a
// value is passed by, and a number box takes what is typed as it shows it.
#include "platform/DatePicker.h"
#include "platform/EnterAsTab.h"
#include "platform/NumberBox.h"

#include <QApplication>
#include <QDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

class TestFormKeys : public QObject
{
    Q_OBJECT
private slots:
    void tabAndEnterThroughTheFields()
    {
        QDialog d;
        auto *l = new QVBoxLayout(&d);
        const auto add = [&](QWidget *w, const char *name) {
            w->setObjectName(name);
            l->addWidget(w);
            return w;
        };
        auto *code = static_cast<QLineEdit *>(add(new QLineEdit(&d), "code"));
        auto *name = static_cast<QLineEdit *>(add(new QLineEdit(&d), "name"));
        name->setReadOnly(true);
        auto *memo = static_cast<QPlainTextEdit *>(add(new QPlainTextEdit(&d), "memo"));
        add(new DatePicker(&d), "date");
        add(new QLineEdit(&d), "after");
        EnterAsTab::install(&d);
        d.show();
        d.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        const auto focused = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); };

        code->setFocus();
        QTest::keyClick(code, Qt::Key_Return);
        QCOMPARE(focused(), QString("memo")); // past the read-only name
        QTest::keyClick(memo, Qt::Key_Return);
        QCOMPARE(focused(), QString("memo")); // a new line
        QTest::keyClick(memo, Qt::Key_Tab);
        QCOMPARE(memo->toPlainText(), QString("\n")); // no tab character
        QCOMPARE(focused(), QString("edit"));         // the date's own box
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(focused(), QString("after"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(focused(), QString("edit"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(focused(), QString("memo"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(focused(), QString("code"));
        QVERIFY(name->focusPolicy() & Qt::ClickFocus); // a click still selects its text

        // memos a window adds after the install, before and after it shows
        auto *later = static_cast<QPlainTextEdit *>(add(new QPlainTextEdit(&d), "later"));
        QApplication::processEvents();
        for (QPlainTextEdit *m : {memo, later}) {
            m->setFocus();
            QTest::keyClick(m, Qt::Key_Tab);
            QVERIFY2(!m->toPlainText().contains(QLatin1Char('\t')), qPrintable(m->objectName()));
            QVERIFY2(focused() != m->objectName(), qPrintable(m->objectName()));
        }
    }

    void memoAddedBeforeTheWindowShows()
    {
        QDialog d;
        auto *l = new QVBoxLayout(&d);
        EnterAsTab::install(&d);
        auto *memo = new QPlainTextEdit(&d);
        l->addWidget(memo);
        l->addWidget(new QLineEdit(&d));
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QVERIFY(memo->tabChangesFocus());
    }

    // A number box in a display format takes what a person types into it
    // (group commas, the currency sign from the input method, a point still
    // waiting for its decimals) as the number it shows once left with Tab or
    // Enter; text that is no number is refused and the value stays.
    void numberBoxTakesWhatItShows_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("inputMethod");
        QTest::addColumn<int>("leaveKey");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shown");
        const QString money = QStringLiteral("￥,0.00");
        QTest::newRow("grouped") << money << "10,000.00" << false << int(Qt::Key_Tab) << 10000.0 << QStringLiteral("￥10,000.00");
        QTest::newRow("currency sign") << money << QStringLiteral("￥10,000.00") << true << int(Qt::Key_Return) << 10000.0
                                       << QStringLiteral("￥10,000.00");
        QTest::newRow("point without decimals")
            << money << "12." << false << int(Qt::Key_Tab) << 12.0 << QStringLiteral("￥12.00");
        QTest::newRow("negative") << money << "-2.5" << false << int(Qt::Key_Return) << -2.5 << QStringLiteral("-￥2.50");
        QTest::newRow("more decimals than shown")
            << money << "2.125" << false << int(Qt::Key_Tab) << 2.125 << QStringLiteral("￥2.13");
        QTest::newRow("quantity") << "0.##"
                                  << "3.25" << false << int(Qt::Key_Tab) << 3.25 << "3.25";
        QTest::newRow("plain") << QString() << "1,234.5" << false << int(Qt::Key_Tab) << 1234.5 << "1234.5";
        QTest::newRow("no number") << money << "abc" << false << int(Qt::Key_Tab) << 7.0 << QStringLiteral("￥7.00");
    }
    void numberBoxTakesWhatItShows()
    {
        QFETCH(QString, format);
        QFETCH(QString, typed);
        QFETCH(bool, inputMethod);
        QFETCH(int, leaveKey);
        QFETCH(double, value);
        QFETCH(QString, shown);
        QDialog d;
        auto *l = new QVBoxLayout(&d);
        auto *box = new NumberBox(&d);
        box->setDecimals(4);
        box->setRange(-1e9, 1e9);
        box->setDisplayFormat(format);
        box->setValue(7);
        auto *next = new QLineEdit(&d);
        l->addWidget(box);
        l->addWidget(next);
        EnterAsTab::install(&d);
        d.show();
        d.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        if (inputMethod) {
            QInputMethodEvent e;
            e.setCommitString(typed);
            QCoreApplication::sendEvent(box, &e);
        } else {
            QTest::keyClicks(box, typed);
        }
        QTest::keyClick(box, Qt::Key(leaveKey));
        QVERIFY(next->hasFocus());
        QCOMPARE(box->value(), value);
        QCOMPARE(box->text(), shown);
    }
};

QTEST_MAIN(TestFormKeys)
#include "tst_formkeys.moc"
