// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "platform/shape/region.h"

#include "platform/shape/cut.h"
#include "platform/shape/redraw.h"

#include <QWidget>

#include <algorithm>

namespace platform {

namespace {

QRect Normalised(int left, int top, int right, int bottom)
{
    return QRect(QPoint(std::min(left, right), std::min(top, bottom)),
                 QPoint(std::max(left, right) - 1, std::max(top, bottom) - 1));
}

// Where the window lies with its frame, as the window system last told it. A frame that does not hold the window is
// none: Qt reads the frame from the window's ancestors, and now and then caught kwin_x11's new frame still 1 x 1.
QRect OuterRect(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    return frame.contains(window->geometry()) ? frame : window->geometry();
}

} // namespace

Region CreateRectRgn(int left, int top, int right, int bottom)
{
    return Region(Normalised(left, top, right, bottom));
}

Region CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight)
{
    const QRect r = Normalised(left, top, right, bottom);
    const int ew = std::clamp(ellipseWidth, 0, r.width());
    const int eh = std::clamp(ellipseHeight, 0, r.height());
    if (r.isEmpty() || ew < 2 || eh < 2)
        return Region(r);
    // The middle cross plus one ellipse in each corner.
    Region region(r.adjusted(ew / 2, 0, -(ew / 2), 0));
    region += r.adjusted(0, eh / 2, 0, -(eh / 2));
    const QSize corner(ew, eh);
    region += Region(QRect(r.topLeft(), corner), Region::Ellipse);
    region += Region(QRect(QPoint(r.right() - ew + 1, r.top()), corner), Region::Ellipse);
    region += Region(QRect(QPoint(r.left(), r.bottom() - eh + 1), corner), Region::Ellipse);
    region += Region(QRect(QPoint(r.right() - ew + 1, r.bottom() - eh + 1), corner), Region::Ellipse);
    return region;
}

void CombineRgn(Region& destination, const Region& source1, const Region& source2, CombineMode)
{
    destination = source1 | source2;
}

void PrepareForWindowRgn(QWidget* window)
{
    PrepareForCut(window);
}

void SetWindowRgn(QWidget* window, Region region, bool redraw)
{
    const QPoint clientOffset = window->geometry().topLeft() - OuterRect(window).topLeft();
    // Qt reads an empty mask as no mask at all; a pixel outside the window shows nothing.
    const Region mask = region.isEmpty() ? Region(-1, -1, 1, 1) : region.translated(-clientOffset);
    const Cut cut = CutToRegion(window, mask);
    if (redraw && cut != Cut::Painted)
        RedrawWhole(window);
    if (redraw && cut == Cut::Whole)
        RedrawWholeOnceMore(window);
}

int WindowWidth(const QWidget* window)
{
    return OuterRect(window).width();
}

int WindowHeight(const QWidget* window)
{
    return OuterRect(window).height();
}

} // namespace platform
