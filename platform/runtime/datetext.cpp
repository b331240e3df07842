// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "platform/runtime/datetext.h"

namespace platform {

namespace {

std::function<QDate()>& Clock()
{
    // Starts empty, which Date() takes as the order to read the system's date.
    static std::function<QDate()> clock;
    return clock;
}

} // namespace

QString DateToStr(const QDate& date)
{
    const QChar zero = QLatin1Char('0');
    // Zeros fill each field from the left: 5 March 2024 becomes 05/03/2024, and a null date
    // 00/00/0000.
    return QStringLiteral("%1/%2/%3")
        .arg(date.day(), 2, 10, zero)
        .arg(date.month(), 2, 10, zero)
        .arg(date.year(), 4, 10, zero);
}

QDate Date()
{
    return Clock() ? Clock()() : QDate::currentDate();
}

void SetClock(std::function<QDate()> clock)
{
    Clock() = std::move(clock);
}

} // namespace platform
