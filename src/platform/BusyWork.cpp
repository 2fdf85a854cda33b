/*
 * Scopes a long operation. Construction starts a clock and, under a QApplication, sets a wait
 * cursor; the destructor restores it and deletes any dialog. The caller runs step() over and over
 * with the amount done. Once the shared delay has passed and a positive total is known, step()
 * creates a modal percentage dialog, and it pumps events at most every 50 ms. Once cancelled,
 * step() keeps returning false.
 */
#include "BusyWork.h"

#include <QApplication>
#include <QProgressDialog>

namespace {
// Shared by every BusyWork; setDialogDelay clamps negative values to 0.
int g_delay = 1000;
// windows are painted and 取消 is heard this often while work runs
constexpr int kEventsEveryMs = 50;
} // namespace

void BusyWork::setDialogDelay(int ms) { g_delay = qMax(0, ms); }
int BusyWork::dialogDelay() { return g_delay; }

BusyWork::BusyWork(const QString &label, QWidget *parent) : m_label(label), m_parent(parent)
{
    m_clock.start();
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_cursor = true;
    }
}

BusyWork::~BusyWork()
{
    delete m_dialog;
    if (m_cursor)
        QApplication::restoreOverrideCursor();
}

void BusyWork::setLabel(const QString &label)
{
    m_label = label;
    if (m_dialog)
        m_dialog->setLabelText(label);
}

void BusyWork::setTotal(qint64 total) { m_total = qMax<qint64>(0, total); }

bool BusyWork::step(qint64 done)
{
    // Without a GUI no cursor was set, so step() never shows a dialog or pumps events; it only
    // reports the cancel flag.
    if (m_cancelled || !m_cursor)
        return !m_cancelled;
    const qint64 now = m_clock.elapsed();
    if (!m_dialog && now >= g_delay && m_total > 0) {
        m_dialog = new QProgressDialog(m_label, QStringLiteral("取消"), 0, 100, m_parent);
        m_dialog->setObjectName(QStringLiteral("BusyWorkProgress"));
        m_dialog->setWindowTitle(QStringLiteral("请稍候"));
        m_dialog->setWindowModality(Qt::ApplicationModal);
        m_dialog->setWindowFlag(Qt::WindowContextHelpButtonHint, false);
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        m_dialog->setMinimumDuration(0);
        m_dialog->show();
        // the pointer stays busy, but the arrow must reach 取消
        QApplication::changeOverrideCursor(Qt::BusyCursor);
        // Makes the check below pump events at once, so the new dialog paints straight away.
        m_lastEvents = -kEventsEveryMs;
    }
    if (m_dialog)
        m_dialog->setValue(int(qBound(qint64(0), done * 100 / qMax(qint64(1), m_total), qint64(100))));
    if (now - m_lastEvents >= kEventsEveryMs) {
        m_lastEvents = now;
        // only the dialog takes input: the rest of the program waits for the work
        QCoreApplication::processEvents(m_dialog ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    }
    if (m_dialog && m_dialog->wasCanceled())
        m_cancelled = true;
    return !m_cancelled;
}
