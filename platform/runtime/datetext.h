// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// Date to text under a process-wide short-date format and date separator,
// and the current local date.
#pragma once

#include <QDate>
#include <QString>

#include <functional>

namespace platform {

void SetDateSeparator(QChar separator);
void SetShortDateFormat(const QString& format);

// Format letters: d, dd, m, mm, yy, yyyy; "/" stands for the date separator;
// anything else is copied.
QString DateToStr(const QDate& date);

// Today's local date; tests may hand in a fixed one (an empty function restores the clock).
QDate Date();
void SetClock(std::function<QDate()> clock);

} // namespace platform
