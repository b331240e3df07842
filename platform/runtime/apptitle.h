// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace platform {

// The executable's file name, cut before its first dot, every letter after the
// first in lower case; where no title is set, this is the application's title.
QString ApplicationTitle();

// The same rule on a given path (for tests).
QString TitleFromExecutable(const QString& path);

} // namespace platform
