// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// The windows' own colours, written here alone: the forms describe none. Under
// a high-contrast theme they give way to the system's (systemcolours), and the
// scheme's text is kept readable on them (contrast).
#pragma once

#include <QColor>

namespace platform {

// The ground of both forms and of the main window's status bar.
inline constexpr QRgb FormBackground = qRgb(0, 255, 255);

} // namespace platform
