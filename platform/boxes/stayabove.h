// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// A box that stays above the window it belongs to. Where the window system
// is told nothing (Wayland), a parentless dialog is a window of its own, which
// any click on the main window brings up over the box.
#pragma once

class QWidget;

namespace platform {

// Before the box is shown. The box stays without a parent widget, which would
// disable it along with a disabled owner and give it the owner's icon in place
// of the application's.
void StayAbove(QWidget* box, const QWidget* owner);

} // namespace platform
