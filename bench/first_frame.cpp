// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Linked into each start-up probe: measures the time from the launch of the process to the
// first frame of its first window, prints it with the peak memory so far, and ends the
// program there.
//
// The launch is the moment given in WORDROP_PROBE_T0 (seconds since the epoch, as bash's
// $EPOCHREALTIME gives it, taken just before the launch), or else the start time of the
// process from /proc, which is only as fine as the kernel's clock tick.
//
// With WORDROP_PROBE_OUTSIDE set, the program runs as it is: wordrop-outside-probe watches the
// screen for its first frame and ends it.

#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

namespace {

double clockSeconds(clockid_t clock)
{
    timespec now {};
    clock_gettime(clock, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

double nowSeconds() { return clockSeconds(CLOCK_REALTIME); }

// Taken while the program's libraries are loaded and its static objects made, before main.
const double loadedAt = nowSeconds();

double startOfProcess()
{
    const QByteArray given = qgetenv("WORDROP_PROBE_T0");
    if (!given.isEmpty()) {
        bool ok = false;
        const double t0 = given.toDouble(&ok);
        if (ok)
            return t0;
    }
    // Field 22 of /proc/self/stat: the start in clock ticks since boot. The command name in
    // field 2 may hold blanks, so fields are counted from its closing parenthesis.
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return loadedAt;
    const QByteArray fields = stat.readAll();
    const QList<QByteArray> after = fields.mid(fields.lastIndexOf(')') + 2).split(' ');
    if (after.size() <= 19)
        return loadedAt;
    const double startedSinceBoot = after.at(19).toDouble() / double(sysconf(_SC_CLK_TCK));
    return nowSeconds() - (clockSeconds(CLOCK_BOOTTIME) - startedSinceBoot);
}

// The process's peak resident memory so far, VmHWM of /proc/self/status.
long long peakKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

class FirstFrame final : public QObject {
public:
    explicit FirstFrame(double appAt)
        : QObject(QCoreApplication::instance())
        , m_appAt(appAt)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_seen && event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->isWindow()) {
            m_seen = true;
            m_window = watched->objectName();
            // The window paints its children and hands the frame to the window system before
            // the event loop takes the next event, so the frame is out when this runs.
            QMetaObject::invokeMethod(this, &FirstFrame::report, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void report()
    {
        const double frameAt = nowSeconds();
        const double start = startOfProcess();
        auto ms = [start](double at) { return (at - start) * 1000.0; };
        std::printf("window=%s loaded_ms=%.3f app_ms=%.3f frame_ms=%.3f peak_kb=%lld\n",
            qPrintable(m_window.isEmpty() ? QStringLiteral("-") : m_window), ms(loadedAt),
            ms(m_appAt), ms(frameAt), peakKilobytes());
        std::fflush(stdout);
        // Ends here rather than through the event loop: what the program does on its way out
        // is no part of its start (Qt reads the font configuration as it closes, even in a
        // program that never showed any text), and would count in the peak that /usr/bin/time
        // reports.
        std::_Exit(0);
    }

    double m_appAt;
    bool m_seen = false;
    QString m_window;
};

// Runs as the application object is made, before main goes on to make any window.
void watchFirstFrame()
{
    if (qEnvironmentVariableIsSet("WORDROP_PROBE_OUTSIDE"))
        return;
    QCoreApplication::instance()->installEventFilter(new FirstFrame(nowSeconds()));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchFirstFrame)
