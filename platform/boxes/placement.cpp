// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "platform/boxes/placement.h"

#include "platform/boxes/frameknown.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace platform {

namespace {

enum class Area { Desktop, Screen };

QMargins FrameMargins(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

bool Framed(const QWidget* window)
{
    return FrameKnown(window, FrameMargins(window));
}

// Until the window system has framed it, a window's frame is taken to be like the program's other windows'.
QMargins LikelyFrameMargins(const QWidget* window)
{
    if (Framed(window))
        return FrameMargins(window);
    const auto windows = QApplication::topLevelWidgets();
    for (const QWidget* other : windows) {
        if (other != window && other->isVisible() && Framed(other))
            return FrameMargins(other);
    }
    return {};
}

// Where a window's frame goes to be centred.
QPoint CentredFramePosition(const QSize& outerSize, Area area)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QRect target = area == Area::Desktop ? screen->virtualGeometry() : screen->geometry();
    return {target.x() + (target.width() - outerSize.width()) / 2,
            target.y() + (target.height() - outerSize.height()) / 2};
}

class FirstShowing : public QObject {
public:
    FirstShowing(QWidget* window, Area area)
        : QObject(window)
        , m_window(window)
        , m_area(area)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            if (watched != m_window)
                break;
            m_shown = true;
            CentreLikelyFrame();
            // Exposed once mapped, and so framed, which the widget itself is not told.
            if (QWindow* handle = m_window->windowHandle())
                handle->installEventFilter(this);
            break;
        case QEvent::Resize: // a box may size itself as it is shown
            if (m_shown && !event->spontaneous() && !Framed(m_window))
                CentreLikelyFrame();
            break;
        case QEvent::Expose:
        case QEvent::WindowActivate:
        case QEvent::Move:
            // Centred again whenever the frame turns out other than it was centred by: Qt may report a half-built
            // frame for a moment. A user who drags the window changes no frame, so it stays where it is put.
            if (m_shown && Framed(m_window) && m_window->frameGeometry().size() != m_centredFor) {
                m_centredFor = m_window->frameGeometry().size();
                // Only where it is not there already: a move to the same place is still a request to the window
                // manager, and openbox, answering it while it frames the window, may leave the window where its
                // frame belongs.
                const QPoint centred = CentredFramePosition(m_centredFor, m_area);
                if (m_window->frameGeometry().topLeft() != centred)
                    m_window->move(centred);
            }
            break;
        case QEvent::Hide:
        case QEvent::WindowDeactivate:
            // Once the user has left it for another window, a box of its own included, where it stands is theirs:
            // a frame the window manager takes away and gives back later (kwin_x11, around a cut window) is no
            // reason to move it.
            if (watched == m_window)
                Done();
            break;
        default:
            break;
        }
        return false;
    }

private:
    // Placed before the window system frames it, a window's position is its client area's, which the frame
    // then surrounds.
    void CentreLikelyFrame()
    {
        const QMargins margins = LikelyFrameMargins(m_window);
        const QPoint frame = CentredFramePosition(m_window->size().grownBy(margins), m_area);
        m_window->move(Framed(m_window) ? frame : frame + QPoint(margins.left(), margins.top()));
    }

    void Done()
    {
        if (QWindow* handle = m_window->windowHandle())
            handle->removeEventFilter(this);
        m_window->removeEventFilter(this);
        deleteLater();
    }

    QWidget* m_window;
    Area m_area;
    bool m_shown = false;
    QSize m_centredFor; // the frame it was last centred by
};

} // namespace

void CentreOnDesktopAtFirstShowing(QWidget* window)
{
    new FirstShowing(window, Area::Desktop);
}

void CentreOnScreenAtFirstShowing(QWidget* window)
{
    new FirstShowing(window, Area::Screen);
}

} // namespace platform
