/*
 * Checks the scope object BusyWork, which sets a wait cursor override for as long as it lives and
 * shows a progress dialog only once the delay set by setDialogDelay has passed. step() returns
 * false once the operator has pressed 取消, and both the cursor and the dialog are gone when the
 * object is destroyed.
 */
#include "platform/BusyWork.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class TestBusyWork : public QObject
{
    Q_OBJECT

private slots:
    // Puts the delay back to 1000 after each test, so a test that sets it to 0 leaves no trace for
    // the next one.
    void cleanup() { BusyWork::setDialogDelay(1000); }

    // Quick work: a busy cursor while it runs, no dialog, the cursor back after.
    void quickWorkShowsOnlyTheCursor()
    {
        QVERIFY(!QApplication::overrideCursor());
        {
            BusyWork busy(QStringLiteral("正在导出..."));
            busy.setTotal(10);
            QVERIFY(QApplication::overrideCursor());
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
            // Ten steps finish well within the one-second delay, so each step returns true and no
            // dialog is ever made.
            for (int i = 0; i < 10; ++i)
                QVERIFY(busy.step(i));
            QVERIFY(!busy.dialog());
        }
        QVERIFY(!QApplication::overrideCursor());
    }

    // Long work shows its dialog; 取消 stops it at the next step, and nothing
    // of the dialog or the cursor stays behind.
    void longWorkCanBeCancelled()
    {
        // With no delay, the dialog appears during the first steps, before the timer below fires.
        BusyWork::setDialogDelay(0);
        QWidget window;
        window.show();
        int stoppedAt = -1;
        {
            BusyWork busy(QStringLiteral("正在更改所选客户的业务员..."), &window);
            busy.setTotal(1000);
            // A zero timer fires only when events are processed, which here happens inside qWait
            // during the loop, so the dialog already exists when the click is sent.
            QTimer::singleShot(0, [&] {
                QVERIFY(busy.dialog() && busy.dialog()->isVisible());
                QCOMPARE(busy.dialog()->labelText(), QStringLiteral("正在更改所选客户的业务员..."));
                auto *cancel = busy.dialog()->findChild<QPushButton *>();
                QVERIFY(cancel);
                QCOMPARE(cancel->text(), QStringLiteral("取消"));
                QTest::mouseClick(cancel, Qt::LeftButton);
            });
            for (int i = 0; i < 1000; ++i) {
                if (!busy.step(i)) {
                    stoppedAt = i;
                    break;
                }
                QTest::qWait(1);
            }
            QVERIFY(busy.cancelled());
            // After a cancel, any later step still returns false.
            QVERIFY(!busy.step(stoppedAt + 1)); // stays cancelled
        }
        QVERIFY(stoppedAt >= 0 && stoppedAt < 1000);
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(window.findChildren<QProgressDialog *>().isEmpty());
    }
};

QTEST_MAIN(TestBusyWork)
#include "tst_busywork.moc"
