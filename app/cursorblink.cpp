// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "app/cursorblink.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QStyleHints>
#include <QTimer>

namespace app {

namespace {

// Stops the text cursor's blinking after a spell without input by setting the application's flash
// time to 0, and restores the saved time at the next key press, click, input-method event, focus
// change or window activation. An application-wide event filter sees that input and restarts a
// single-shot timer. StopCursorBlinkWhenIdle creates the watcher on its first call and sets the
// timeout on every call.
class CursorBlinkTimeout : public QObject {
public:
    explicit CursorBlinkTimeout(QObject* parent)
        : QObject(parent)
    {
        m_idle.setSingleShot(true);
        connect(&m_idle, &QTimer::timeout, this, [this] {
            m_flashTime = QGuiApplication::styleHints()->cursorFlashTime();
            QApplication::setCursorFlashTime(0); // the cursor stays on
        });
    }

    void Restart(std::chrono::milliseconds timeout)
    {
        Resume();
        m_idle.start(timeout);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::InputMethod:
        case QEvent::FocusIn:
        case QEvent::WindowActivate:
            Resume();
            // Without an argument, the timer reuses the timeout last given to Restart.
            m_idle.start();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void Resume()
    {
        // A saved time of 0 is valid, so -1 marks "not stopped".
        if (m_flashTime >= 0) {
            QApplication::setCursorFlashTime(m_flashTime);
            m_flashTime = -1;
        }
    }

    QTimer m_idle;
    int m_flashTime = -1; // while stopped, the flash time to give back
};

} // namespace

void StopCursorBlinkWhenIdle(std::chrono::milliseconds timeout)
{
    static QPointer<CursorBlinkTimeout> watch; // owned by the application, gone with it
    if (!watch) {
        watch = new CursorBlinkTimeout(qApp);
        qApp->installEventFilter(watch);
    }
    watch->Restart(timeout);
}

} // namespace app
