// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "app/cursorblink.h"

#include <QApplication>
#include <QEvent>
#include <QStyleHints>
#include <QTimer>

namespace app {

namespace {

class CursorBlinkTimeout : public QObject {
public:
    CursorBlinkTimeout(std::chrono::milliseconds timeout, QObject* parent)
        : QObject(parent)
    {
        m_idle.setSingleShot(true);
        m_idle.setInterval(timeout);
        connect(&m_idle, &QTimer::timeout, this, [this] {
            m_flashTime = QGuiApplication::styleHints()->cursorFlashTime();
            QApplication::setCursorFlashTime(0); // the cursor stays on
        });
        m_idle.start();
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
            if (m_flashTime >= 0) {
                QApplication::setCursorFlashTime(m_flashTime);
                m_flashTime = -1;
            }
            m_idle.start();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QTimer m_idle;
    int m_flashTime = -1; // while stopped, the flash time to give back
};

} // namespace

void StopCursorBlinkWhenIdle(std::chrono::milliseconds timeout)
{
    qApp->installEventFilter(new CursorBlinkTimeout(timeout, qApp));
}

} // namespace app
