// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// When a region gives a window back whole: asked by each platform's cut (cut.h) before it cuts.
#pragma once

#include <QRegion>

class QWidget;

namespace platform {

// True when region leaves the window with no shape at all: one rectangle over the whole window. The animation's
// shapes stay shapes, even covering the window; only the window made whole again has none.
bool MakesWhole(const QWidget* window, const QRegion& region);

} // namespace platform
