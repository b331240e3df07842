// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>

namespace app {

// The text cursor stops blinking once nobody has typed, clicked or moved the
// focus for `timeout`, as GTK's does, and blinks again at the next input: an
// idle window then wakes the process for nothing. A second call sets another
// timeout.
void StopCursorBlinkWhenIdle(std::chrono::milliseconds timeout = std::chrono::seconds(10));

} // namespace app
