// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// The program's own colours: the one place the C++ suites take them from, so
// that a change of colour is made here and in the program alone
// (platform/access/formcolours.h).
#pragma once

#include <QColor>

namespace programcolours {

// The ground of both forms and of the main window's status bar.
inline constexpr QRgb FormBackground = qRgb(0, 255, 255);

} // namespace programcolours
