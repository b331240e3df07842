// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace platform {

// text as assistive technology names a button or a menu item by it, read as Qt
// reads its own: the first "&" before a character other than "&" marks the
// access key and goes, each "&&" stands for one "&", and any other "&", a last
// one included, stays. "&Calcola" reads "Calcola", "A&&B" "A&B".
QString WithoutAccessKeyMark(const QString& text);

} // namespace platform
