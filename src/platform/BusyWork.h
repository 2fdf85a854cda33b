#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>
#include <QString>

// Work that may take more than a moment: a busy cursor for as long as the
// object lives and, once the work has run for about a second and reports how
// far it got, a progress dialog whose 取消 stops it. Without a GUI (the setup
// tool on a command line) it does nothing but count.
//
//     BusyWork busy(QStringLiteral("正在导出..."), window);
//     busy.setTotal(rows);
//     for (int r = 0; r < rows; ++r) {
//         if (!busy.step(r))
//             break; // the operator cancelled
//         ...
//     }
class BusyWork
{
public:
    explicit BusyWork(const QString &label = {}, QWidget *parent = nullptr);
    ~BusyWork();
    BusyWork(const BusyWork &) = delete;
    BusyWork &operator=(const BusyWork &) = delete;

    void setLabel(const QString &label);
    void setTotal(qint64 total);
    // How far the work got; keeps the windows painted now and then. False
    // once the operator cancelled.
    bool step(qint64 done);
    bool cancelled() const { return m_cancelled; }
    // The dialog, once shown.
    QProgressDialog *dialog() const { return m_dialog; }

    // How long work runs before its dialog shows (tests set 0).
    static void setDialogDelay(int ms);
    static int dialogDelay();

private:
    QString m_label;
    QPointer<QWidget> m_parent;
    QPointer<QProgressDialog> m_dialog;
    QElapsedTimer m_clock;
    qint64 m_total = 0;
    qint64 m_lastEvents = 0;
    bool m_cursor = false;
    bool m_cancelled = false;
};
