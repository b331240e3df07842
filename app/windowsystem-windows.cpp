// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "app/windowsystem.h"

namespace app {

// Windows has one window system, which frames every window.
void PreferFramedWindowSystem()
{
}

} // namespace app
