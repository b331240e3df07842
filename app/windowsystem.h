// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// A Wayland compositor that draws no window frames (GNOME Shell, weston) leaves
// them to Qt, whose own frame offers minimise and maximise on every window and
// cuts short titles. Where the session also runs Xwayland, the program goes
// there instead, and the compositor frames it as every X11 window; where X
// cannot be reached, it stays on the compositor.
#pragma once

namespace app {

// Before the application object is created. The user's own QT_QPA_PLATFORM
// always wins.
void PreferFramedWindowSystem();

} // namespace app
