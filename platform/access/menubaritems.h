// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#pragma once

namespace platform {

// Assistive technology sees each item of the menu bar of a window with window
// keys (keyboard.h) with the keys that really run it: Alt and its letter, or,
// where a button of the window takes that Alt+letter first, F10 and the letter.
// A second call changes nothing.
void TellMenuBarItemKeys();

} // namespace platform
