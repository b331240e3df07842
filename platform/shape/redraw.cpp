// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "platform/shape/redraw.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <chrono>

namespace platform {

namespace {

class OnceMoreWhenShown : public QObject {
public:
    explicit OnceMoreWhenShown(QWidget* window)
        : QObject(window)
        , m_window(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::Show) {
            m_waiting = true;
            // On the screen once exposed, which the widget itself is not told.
            if (QWindow* handle = m_window->windowHandle())
                handle->installEventFilter(this);
        } else if (watched != m_window && event->type() == QEvent::Expose && m_waiting
                   && m_window->windowHandle()->isExposed()) {
            m_waiting = false;
            RedrawWholeOnceMore(m_window);
        }
        return false;
    }

private:
    QWidget* m_window;
    bool m_waiting = false;
};

} // namespace

void RedrawWhole(QWidget* window)
{
    window->update();
    const auto descendants = window->findChildren<QWidget*>();
    for (QWidget* descendant : descendants) {
        if (!descendant->isWindow())
            descendant->update();
    }
}

void RedrawWholeOnceMore(QWidget* window)
{
    using namespace std::chrono_literals;
    // Long enough for the window manager to have taken the shape's removal or the window's mapping, even on a busy
    // machine.
    QTimer::singleShot(250ms, window, [window] { RedrawWhole(window); });
}

void RedrawWholeOnceMoreWhenShown(QWidget* window)
{
    new OnceMoreWhenShown(window);
}

} // namespace platform
