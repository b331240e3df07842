// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// How the window system cuts a top-level window to its region: the part of window regions that differs by platform,
// chosen in CMake. On Linux (cut.cpp) X11 cuts the window to its mask (x11shape.h) and Wayland has it paint only
// within its region (waylandshape.h); on Windows (cut-windows.cpp) Qt's mask is the window's region, frame included.
#pragma once

#include <QRegion>

class QWidget;

namespace platform {

enum class Cut {
    Shaped, // cut to the region
    Whole, // given the whole window back, with no shape at all
    Painted, // painting only within the region, and painted again whole already
};

// Before the window is first shown, for a window that is to take regions.
void PrepareForCut(QWidget* window);

// The window cut to region, relative to the window, frame excluded.
Cut CutToRegion(QWidget* window, const QRegion& region);

} // namespace platform
