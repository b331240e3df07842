// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "core/age.h"

#include <array>

namespace core {

namespace {

std::string Utf8(char32_t c)
{
    // Surrogates and values above 0x10FFFF have no UTF-8 form; the replacement character stands in
    // for them.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = 0xFFFD;
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // Three bytes carry 4, 6 and 6 bits: U+FF12 becomes EF BC 92.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

[[noreturn]] void ThrowNotAnInteger(const std::string& text)
{
    throw EConvertError("'" + text + "' is not a valid integer value");
}

// Position is 1-based; a position past the end converts the empty text and fails.
std::int32_t DigitAt(std::u32string_view text, std::size_t position)
{
    if (position > text.size())
        ThrowNotAnInteger({});
    return DigitValue(text[position - 1]);
}

// The month indexes the table unchecked and must be 1 to 12. DaysBeforeMonth passes 1 to 11, and
// IsValidDate tests the range first.
std::int32_t MonthLength(std::int32_t month, std::int32_t year)
{
    static constexpr std::array<std::int32_t, 12> lengths{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return lengths[static_cast<std::size_t>(month - 1)] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    // C++ division rounds towards zero, so an inexact quotient of operands with different signs is
    // lowered by one: -1 / 4 gives -1 here, not 0.
    return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0);
}

// The calendar rule, written here alone: the leap years from year 0 up to the given one, not included
// (negative before year 0). Every fourth year, with no century exception. IsLeapYear and every day
// count follow from it.
std::int64_t LeapYearsBefore(std::int64_t year)
{
    return FloorDiv(year + 3, 4);
}

// Days from 1 January of year 0 to the given date, under the program's calendar.
std::int64_t DaySerial(const TDateParts& date)
{
    const std::int64_t year = date.Year;
    return 365 * year + LeapYearsBefore(year) + DaysBeforeMonth(date.Month, date.Year) + date.Day;
}

// The birthday in a given year; 29 February falls on the 28th when that year has none.
TDateParts Birthday(const TDateParts& birth, std::int32_t year)
{
    const bool lacksDay = birth.Month == 2 && birth.Day == 29 && !IsLeapYear(year);
    return {lacksDay ? 28 : birth.Day, birth.Month, year};
}

} // namespace

std::int32_t DigitValue(char32_t character)
{
    if (character < U'0' || character > U'9')
        ThrowNotAnInteger(Utf8(character));
    return static_cast<std::int32_t>(character - U'0');
}

// Positions 3 and 6 are never examined, so any separator passes, as does anything after position
// 10. When a later group throws, the earlier ones are already stored.
void DecodeDateText(std::u32string_view text, std::int32_t& day, std::int32_t& month, std::int32_t& year)
{
    const std::int32_t d1 = DigitAt(text, 1);
    const std::int32_t d2 = DigitAt(text, 2);
    day = 10 * d1 + d2;

    const std::int32_t m1 = DigitAt(text, 4);
    const std::int32_t m2 = DigitAt(text, 5);
    month = 10 * m1 + m2;

    const std::int32_t y1 = DigitAt(text, 7);
    const std::int32_t y2 = DigitAt(text, 8);
    const std::int32_t y3 = DigitAt(text, 9);
    const std::int32_t y4 = DigitAt(text, 10);
    year = 1000 * y1 + 100 * y2 + 10 * y3 + y4;
}

bool IsLeapYear(std::int32_t year)
{
    return LeapYearsBefore(std::int64_t{year} + 1) > LeapYearsBefore(year);
}

std::int32_t DaysBeforeMonth(std::int32_t month, std::int32_t year)
{
    std::int32_t days = 0;
    // Stopping at 11 makes any month above 12 give December's 334 days, or 335 in a leap year; a
    // month below 1 gives 0. March of a leap year gives 31 + 29 = 60.
    for (std::int32_t k = 1; k <= 11 && month > k; ++k)
        days += MonthLength(k, year);
    return days;
}

std::int32_t CountAgeDays(const TDateParts& birth, const TDateParts& today)
{
    // The serials are subtracted in 64 bits and only the difference is narrowed; years 0 to 9999
    // span under 3.7 million days, which fits.
    return static_cast<std::int32_t>(DaySerial(today) - DaySerial(birth));
}

std::int32_t AgeHours(std::int32_t ageDays)
{
    return ageDays * 24;
}

std::string IntToStr(std::int32_t value)
{
    return std::to_string(value);
}

std::string AgeLine(const TDateParts& birth, const TDateParts& today)
{
    // Born 3/11/2007, on 16/12/2026: 19 years, the birthday has passed, and 43 days have gone by
    // since 3 November.
    std::int32_t years = today.Year - birth.Year;
    // A negative count means this year's birthday is still ahead. On the birthday itself the count
    // is 0 and the year is already complete.
    if (CountAgeDays(Birthday(birth, today.Year), today) < 0)
        --years;
    // A birth date later than today also ends here, with years below zero.
    if (years <= 0)
        return "Non hai ancora un anno !...";
    // Counts from the latest birthday reached, which lies in last year if the year was taken off
    // above.
    const std::int32_t days = CountAgeDays(Birthday(birth, birth.Year + years), today);
    return "Hai anni " + IntToStr(years) + " e " + IntToStr(days) + " giorni";
}

bool IsValidDate(const TDateParts& date)
{
    // The month tests must stay ahead of MonthLength: short-circuiting keeps a bad month from
    // indexing its table.
    return date.Year >= 0 && date.Year <= 9999 && date.Month >= 1 && date.Month <= 12 && date.Day >= 1
           && date.Day <= MonthLength(date.Month, date.Year);
}

} // namespace core
