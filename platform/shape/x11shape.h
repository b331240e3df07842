// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// On X11 a window takes the mouse where its input shape says; the shape that
// cuts what is drawn does not reach the window manager's frame around it, and
// a frame that some window managers leave unshaped (mutter) would take every
// click on the parts cut away.
#pragma once

#include <QRegion>

class QWidget;

namespace platform {

// The top-level window, and the frame the window manager put it in, take the
// mouse only within region (relative to the window, frame excluded) and on the
// frame's own parts; an empty region restores the whole window and frame.
// Nothing is done off X11.
void SetInputShape(QWidget* window, const QRegion& region);

// While one lives, other X clients wait: the window's shape and its frame's input shape, set one request
// after another with round trips between, change at once for them. Nothing is done off X11.
class ShapeChange {
public:
    ShapeChange();
    ~ShapeChange();
    ShapeChange(const ShapeChange&) = delete;
    ShapeChange& operator=(const ShapeChange&) = delete;
};

} // namespace platform
