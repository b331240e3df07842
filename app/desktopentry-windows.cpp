// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "app/desktopentry.h"

namespace app {

// The taskbar knows a window's program by its executable, whose icon it shows.
void NameDesktopEntryOnEveryWindow()
{
}

} // namespace app
