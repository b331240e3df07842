// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// A window cut to its region where the window system cuts a window to its mask (X11). There a window takes the
// mouse where its input shape says; the shape that cuts what is drawn does not reach the window manager's frame
// around it, and a frame that some window managers leave unshaped (mutter) would take every click on the parts cut
// away.
#pragma once

#include <QRegion>

class QWidget;

namespace platform {

// The top-level window is drawn, and with the frame the window manager put it in takes the mouse, only within
// region (relative to the window, frame excluded) and on the frame's own parts. A plain rectangle over the whole
// window gives it no shape at all: a window manager may take the frame from a shaped window. Other X clients see
// the window's shape and its frame's change at once. True when the window was made whole.
bool SetCutRegion(QWidget* window, const QRegion& region);

} // namespace platform
