// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#pragma once

class QMargins;
class QWidget;

namespace platform {

// Whether the frame Qt reports around a shown window, as margins outside its
// client area, is the frame the window system gives it.
bool FrameKnown(const QWidget* window, const QMargins& reported);

} // namespace platform
