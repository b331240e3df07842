// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "platform/shape/waylandshape.h"

#include "platform/shape/redraw.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace platform {

namespace {

// Marks a window prepared by PaintOnlyWithinRegion.
constexpr char PreparedProperty[] = "platform_paintsOnlyWithinRegion";

// Each exposure of the window repaints all of it. When the compositor hands
// the frame to the window after it was first painted, Qt's Wayland plugin
// takes new buffers that hold only what is painted next; with nothing under
// its children, the window would show the desktop where they were not.
class RepaintWhenExposed : public QObject {
public:
    explicit RepaintWhenExposed(QWidget* window)
        : QObject(window)
        , m_window(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::WinIdChange) {
            if (QWindow* handle = m_window->windowHandle())
                handle->installEventFilter(this);
        } else if (watched != m_window && event->type() == QEvent::Expose) {
            RedrawWhole(m_window);
        }
        return false;
    }

private:
    QWidget* m_window;
};

} // namespace

bool WindowSystemCutsToMask()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool PaintsOnlyWithinRegion(const QWidget* window)
{
    return window->property(PreparedProperty).toBool();
}

void PaintOnlyWithinRegion(QWidget* window)
{
    if (PaintsOnlyWithinRegion(window))
        return;
    window->setProperty(PreparedProperty, true);
    // From its creation on: the window system blends only a surface created with an alpha channel. The window
    // itself then paints nothing; its children paint its background, each within its own mask.
    window->setAttribute(Qt::WA_TranslucentBackground);
    new RepaintWhenExposed(window);
    const auto children = window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        if (!child->isWindow())
            child->setAutoFillBackground(true);
    }
}

void SetPaintedRegion(QWidget* window, const QRegion& region)
{
    // Qt clips a child's painting, and its children's, to the child's mask, and repaints the window where a
    // mask uncovers it. A top level's own mask would not do: Qt repaints it only within the mask, so what was
    // drawn outside would stay.
    const bool whole = (QRegion(window->rect()) - region).isEmpty();
    const auto children = window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        if (child->isWindow())
            continue;
        if (whole) {
            child->clearMask();
            continue;
        }
        const QRegion own = region.translated(-child->pos()) & child->rect();
        // An empty mask would be no mask at all; a pixel outside the child shows nothing.
        child->setMask(own.isEmpty() ? QRegion(-1, -1, 1, 1) : own);
    }
    // Where a mask grows, Qt repaints the child but not its opaque children, whose old pixels there are gone.
    RedrawWhole(window);
    // The window system takes it as the input region. On Wayland that is on the whole surface: where Qt draws
    // the window's frame, the surface starts at the frame's corner and the frame, never cut, takes the mouse too.
    if (QWindow* handle = window->windowHandle()) {
        QRegion input = region;
        if (!WindowSystemCutsToMask()) {
            const QPoint clientOffset = window->geometry().topLeft() - window->frameGeometry().topLeft();
            const QRect frame(QPoint(0, 0), window->frameGeometry().size());
            input = region.translated(clientOffset) | (QRegion(frame) - window->rect().translated(clientOffset));
        }
        handle->setMask(whole ? QRegion() : input);
    }
}

} // namespace platform
