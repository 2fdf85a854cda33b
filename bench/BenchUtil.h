#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

// Small helpers shared by the benchmark programs: medians of repeated runs,
// resident memory, and one printed line per figure.
namespace Bench {
inline double medianMs(int runs, const std::function<void()> &body)
{
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        body();
        t.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

inline long residentKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

// Ours and the baseline in turns (one step of each, repeated), so that a
// busy machine slows both alike; prints min and median of each and the
// median of the paired ratios, and gives our median. `before`, when given,
// runs untimed ahead of each step of ours (the keystroke before the timed one);
// `after` runs untimed behind it (the rest of a long list read in the
// background, which must not run into the baseline's turn).
inline double interleaved(const char *name, int runs, const std::function<void()> &ours, const std::function<void()> &baseline,
                          double target, const std::function<void()> &before = {}, const std::function<void()> &after = {})
{
    std::vector<double> a, b, ratio;
    for (int i = 0; i < runs; ++i) {
        if (before)
            before();
        QElapsedTimer t;
        t.start();
        ours();
        a.push_back(t.nsecsElapsed() / 1e6);
        if (after)
            after();
        t.restart();
        baseline();
        b.push_back(t.nsecsElapsed() / 1e6);
        ratio.push_back(b.back() > 0 ? a.back() / b.back() : 0);
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const double r = median(ratio);
    // a target of 0: the step is mostly painting, which the baseline does
    // not do; the ratio is shown, and the time judged against 100 ms
    const bool ok = target > 0 ? r <= target : median(a) < 100;
    std::printf("%s\n  ours     min %8.2f ms  median %8.2f ms\n  baseline min %8.2f ms  median %8.2f ms\n"
                "  median of the paired ratios %5.2f   %s%s\n",
                name, *std::min_element(a.begin(), a.end()), median(a), *std::min_element(b.begin(), b.end()), median(b), r,
                target > 0 ? "" : "(target: under 100 ms) ", ok ? "ok" : "OVER TARGET");
    return median(a);
}

inline void report(const char *name, double ms, double baselineMs, double target)
{
    const double ratio = baselineMs > 0 ? ms / baselineMs : 0;
    std::printf("%-52s %9.2f ms   baseline %9.2f ms   ratio %5.2f   %s\n", name, ms, baselineMs, ratio,
                ratio <= target ? "ok" : "OVER TARGET");
}
} // namespace Bench
