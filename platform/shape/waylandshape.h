// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// Window systems that take a top-level window's mask only as its input region
// (Wayland) draw the whole window whatever its mask. There the window is made
// translucent and paints nothing outside its region, so that what lies behind
// it shows through, as where the window system cuts the window to its shape (X11).
#pragma once

#include <QRegion>

class QWidget;

namespace platform {

// True where the window system cuts a top-level window to its mask by itself.
bool WindowSystemCutsToMask();

// Before the window is first shown: from then on it paints nothing outside its region.
void PaintOnlyWithinRegion(QWidget* window);
bool PaintsOnlyWithinRegion(const QWidget* window);

// For a window prepared above: it paints, and takes the mouse, only within region (relative to the window, frame
// excluded); a frame that Qt draws itself is drawn whole and takes the mouse whole.
void SetPaintedRegion(QWidget* window, const QRegion& region);

} // namespace platform
