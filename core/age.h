// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// The age arithmetic: reading a day-first date text by fixed positions,
// counting days under the program's own calendar, and the result texts.
// Standard C++ only; nothing here knows about windows.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace core {

// A date as written: no field is range-checked.
struct TDateParts {
    std::int32_t Day = 0;
    std::int32_t Month = 0;
    std::int32_t Year = 0;
};

// A text that is not an integer. The message is for developers, never for users.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The value of one ASCII digit; anything else throws EConvertError.
std::int32_t DigitValue(char32_t character);

// Reads "dd?mm?yyyy" by position (one position per code point). Each group is
// written only once all its digits converted; the first bad position throws.
void DecodeDateText(std::u32string_view text, std::int32_t& day, std::int32_t& month, std::int32_t& year);

// Every fourth year, with no century exception (the rule is LeapYearsBefore in age.cpp).
bool IsLeapYear(std::int32_t year);

// Days of the year before the first of the month; month 0 counts as
// January and 13 and above as December.
std::int32_t DaysBeforeMonth(std::int32_t month, std::int32_t year);

// Signed days from birth to today: negative when the birth date is later.
std::int32_t CountAgeDays(const TDateParts& birth, const TDateParts& today);

std::int32_t AgeHours(std::int32_t ageDays);

// Plain decimal, "-" for negatives, no grouping.
std::string IntToStr(std::int32_t value);

// "Hai anni X e Y giorni", or "Non hai ancora un anno !..." before the first birthday.
std::string AgeLine(const TDateParts& birth, const TDateParts& today);

// A real date under the program's calendar, years 0 to 9999.
bool IsValidDate(const TDateParts& date);

} // namespace core
