// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#pragma once

namespace app {

// On X11, every window of the program names the application's desktop entry
// (QGuiApplication::desktopFileName()) as GNOME Shell and KDE read it there, so
// that a dock or task manager matches it to its entry and icon, as the app id
// does on Wayland. Elsewhere nothing is done.
void NameDesktopEntryOnEveryWindow();

} // namespace app
