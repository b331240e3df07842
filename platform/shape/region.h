// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// Window regions: only the part of a window inside its region is drawn and
// takes the mouse. Coordinates are relative to the window's outer top-left
// corner, frame included; right and bottom edges are exclusive. How a window
// is cut to its region depends on the window system: see cut.h.
#pragma once

#include <QRegion>

class QWidget;

namespace platform {

// A region is a plain value; whoever holds it owns it.
using Region = QRegion;

enum CombineMode { RGN_OR };

// Corners given in either order are normalised first, as rectangles are.
Region CreateRectRgn(int left, int top, int right, int bottom);

// The rectangle with rounded corners of an ellipseWidth x ellipseHeight ellipse;
// 0 x 0 gives the plain rectangle.
Region CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);

void CombineRgn(Region& destination, const Region& source1, const Region& source2, CombineMode mode);

// Before the window is first shown, for a window that is to take regions: some window systems draw a window
// cut to a region only as it was prepared at its creation.
void PrepareForWindowRgn(QWidget* window);

// The window takes over the region; an empty one hides the whole window. Where the window system draws the frame,
// the region is moved onto the part the program draws, and the frame takes no mouse input where the window is cut
// away. A plain rectangle over the whole window leaves the window with no shape at all.
void SetWindowRgn(QWidget* window, Region region, bool redraw);

// Outer size, frame, title bar and menu bar included.
int WindowWidth(const QWidget* window);
int WindowHeight(const QWidget* window);

} // namespace platform
