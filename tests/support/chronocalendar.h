// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// The program's calendar told by std::chrono's Gregorian one, as an oracle
// that knows nothing of the core: the two differ only in the century years
// the Gregorian calendar makes common (1900 and 2100, not 2000), which have a
// 29 February here. Standard C++ only, for the core's suites and the fuzzer.
#pragma once

#include "programtexts.h"

#include <chrono>
#include <string>
#include <utility>

namespace chronocalendar {

struct Date {
    int day = 0;
    int month = 0;
    int year = 0;
};

// A century year without a 29 February in the Gregorian calendar, with one here.
constexpr bool LeapHereOnly(int year)
{
    return year % 100 == 0 && !std::chrono::year{year}.is_leap();
}

constexpr bool HasLeapDay(int year)
{
    return std::chrono::year{year}.is_leap() || LeapHereOnly(year);
}

// A day of years 0 to 9999 that this calendar has.
constexpr bool IsReal(const Date& date)
{
    using namespace std::chrono;
    if (date.year < 0 || date.year > 9999 || date.month < 1 || date.month > 12 || date.day < 1)
        return false;
    if (date.month == 2 && date.day == 29)
        return HasLeapDay(date.year);
    return year_month_day{year{date.year}, month{unsigned(date.month)}, day{unsigned(date.day)}}.ok();
}

// Days from 1 January of year 0 to a real date: std::chrono's, and one more for
// each 29 February before it that only this calendar has.
constexpr long long Serial(const Date& date)
{
    using namespace std::chrono;
    long long leapHereOnly = 0;
    for (int century = 100; century < date.year || (century == date.year && date.month > 2); century += 100)
        leapHereOnly += LeapHereOnly(century) ? 1 : 0;
    const sys_days first{year{date.year} / month{unsigned(date.month)} / 1};
    const sys_days epoch{year{0} / January / 1};
    return (first - epoch).count() + date.day - 1 + leapHereOnly;
}

constexpr long long Days(const Date& from, const Date& to)
{
    return Serial(to) - Serial(from);
}

// The age line of real dates: the whole years are the birthdays reached, one
// on 29 February falling on the 28th in a year without it; the days are those
// since the last of them.
inline std::string AgeLine(const Date& birth, const Date& today)
{
    auto birthday = [&birth](int year) {
        const bool lacksDay = birth.month == 2 && birth.day == 29 && !HasLeapDay(year);
        return Date{lacksDay ? 28 : birth.day, birth.month, year};
    };
    const Date thisYears = birthday(today.year);
    int years = today.year - birth.year;
    if (std::pair(today.month, today.day) < std::pair(thisYears.month, thisYears.day))
        --years;
    if (years <= 0)
        return std::string(programtexts::NotYetAYear);
    return programtexts::AgeLine(years, Days(birthday(birth.year + years), today));
}

} // namespace chronocalendar
