// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// Whether Windows runs a high-contrast theme, under which every program is to
// draw in the system's colours rather than its own. The one function of its
// file, compiled on its own: a suite gives the answer by defining it itself.
#pragma once

namespace platform {

// Windows: SPI_GETHIGHCONTRAST reports HCF_HIGHCONTRASTON. Elsewhere false: a
// desktop's high-contrast scheme reaches the program as its palette, no more.
bool HighContrastOn();

} // namespace platform
