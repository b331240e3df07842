// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// Today's local date, and a date as the program writes it.
#pragma once

#include <QDate>
#include <QString>

#include <functional>

namespace platform {

// Day first, whatever the locale's format: two-digit day, two-digit month and four-digit year joined by "/".
QString DateToStr(const QDate& date);

// Today's local date; tests may hand in a fixed one (an empty function restores the clock).
QDate Date();
void SetClock(std::function<QDate()> clock);

} // namespace platform
