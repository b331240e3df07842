// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// Preloaded (LD_PRELOAD) into the program or the bare window by bench/run.
// It writes, to the file named by VORLENTA_PROBE_OUT, one line per event of
// interest, stamped with CLOCK_MONOTONIC so the runner can compare it with the
// moment it started the process:
//   frame <ns> <width>x<height>   control is back in the event loop after the
//                                 first paint of a top-level window
//   timer <ns> <class> <name>     a timer event, with its receiver
//   hwm <kB>                      peak resident memory, VmHWM
//   shown <ns> <class>            control is back in the event loop after the
//                                 first paint of a top-level window since it
//                                 was shown (the first frame's window included)
//   answer <ns>                   a Shift key press reached a window and the
//                                 events posted before it (repaints) are done:
//                                 the program answers input again
// With VORLENTA_PROBE_QUIT set, the process writes hwm and ends half a second
// after the first frame.
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QKeyEvent>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace {

long long Now()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

long PeakResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith("VmHWM:"))
            return std::atol(line.constData() + 6);
    return -1;
}

class Probe : public QObject {
public:
    Probe(int fd, bool quit)
        : m_fd(fd)
        , m_quit(quit)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Timer) {
            dprintf(m_fd, "timer %lld %s %s\n", Now(), watched->metaObject()->className(),
                    watched->objectName().isEmpty() ? "-" : qPrintable(watched->objectName()));
        } else if (event->type() == QEvent::KeyPress && qobject_cast<QWindow*>(watched)
                   && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Shift) {
            // Queued behind whatever the events before it posted.
            QMetaObject::invokeMethod(
                this, [this] { dprintf(m_fd, "answer %lld\n", Now()); }, Qt::QueuedConnection);
        } else if (event->type() == QEvent::Show) {
            if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->isWindow())
                m_unpainted.insert(widget);
        } else if (event->type() == QEvent::Paint) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && widget->isWindow())
                Painted(widget);
        }
        return false;
    }

private:
    void Painted(QWidget* widget)
    {
        // Queued: runs once the paint has been flushed and the loop takes over.
        if (m_unpainted.remove(widget)) {
            const QByteArray name = widget->metaObject()->className();
            QMetaObject::invokeMethod(
                this, [this, name] { dprintf(m_fd, "shown %lld %s\n", Now(), name.constData()); },
                Qt::QueuedConnection);
        }
        if (!m_painted) {
            m_painted = true;
            QMetaObject::invokeMethod(
                this, [this, widget] { FirstFrame(widget->size()); }, Qt::QueuedConnection);
        }
    }

    void FirstFrame(QSize size)
    {
        dprintf(m_fd, "frame %lld %dx%d\n", Now(), size.width(), size.height());
        if (!m_quit)
            return;
        QTimer::singleShot(500, this, [this] {
            dprintf(m_fd, "hwm %ld\n", PeakResidentKb());
            _exit(0);
        });
    }

    int m_fd;
    bool m_quit;
    bool m_painted = false;
    QSet<QObject*> m_unpainted; // windows shown and not painted since; never dereferenced
};

void StartProbe()
{
    const char* path = std::getenv("VORLENTA_PROBE_OUT");
    if (!path || !*path)
        return;
    const int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        std::perror(path);
        return;
    }
    qApp->installEventFilter(new Probe(fd, std::getenv("VORLENTA_PROBE_QUIT") != nullptr));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(StartProbe)
