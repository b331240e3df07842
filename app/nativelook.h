// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// The windows as the platform's own controls draw a program of system colours. From 6.8 Qt on Windows draws
// its Windows 11 style on Windows 11, with colours of its own, and turns its palette dark under Windows'
// dark app mode; Windows' controls and system colours, which the windows' described colours are, stay as
// they were under both.
#pragma once

class QStyle;

namespace app {

// The style the program's own builds on; nullptr for the desktop's.
QStyle* NativeStyle();

// After the application object is created: the colour scheme of the system's colours, which a
// high-contrast theme still sets.
void KeepSystemColourScheme();

} // namespace app
