// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// libFuzzer target: input bytes are native UTF-32 code units. The first ten
// code points are a birth date; when the next ten decode too, they are a
// second "today". Decoding is checked against a small model of the reading
// rules, then the day counts and the age line against their invariants and,
// for real dates, against std::chrono's calendar (chronocalendar.h).
#include "chronocalendar.h"
#include "core/age.h"
#include "programtexts.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr int Unwritten = -1;
constexpr std::array<std::size_t, 8> DigitPositions{1, 2, 4, 5, 7, 8, 9, 10};
constexpr std::string_view ErrorTail = "' is not a valid integer value";
using programtexts::NotYetAYear;

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

bool IsAsciiDigit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

// 1-based position of the first character that is not a digit, or 0 when all are.
std::size_t FirstBadPosition(std::u32string_view text)
{
    for (std::size_t p : DigitPositions)
        if (p > text.size() || !IsAsciiDigit(text[p - 1]))
            return p;
    return 0;
}

int Digits(std::u32string_view text, std::size_t from, std::size_t count)
{
    int value = 0;
    for (std::size_t i = 0; i < count; ++i)
        value = 10 * value + static_cast<int>(text[from - 1 + i] - U'0');
    return value;
}

bool IsScalarValue(char32_t c)
{
    return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

// Number of bytes of one well-formed UTF-8 sequence at the start of s, or 0.
std::size_t Utf8SequenceLength(std::string_view s, char32_t& decoded)
{
    if (s.empty())
        return 0;
    const auto b0 = static_cast<unsigned char>(s[0]);
    std::size_t length = b0 < 0x80             ? 1
                         : (b0 & 0xE0) == 0xC0 ? 2
                         : (b0 & 0xF0) == 0xE0 ? 3
                         : (b0 & 0xF8) == 0xF0 ? 4
                                               : 0;
    if (length == 0 || s.size() < length)
        return 0;
    decoded = length == 1 ? b0 : b0 & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if ((b & 0xC0) != 0x80)
            return 0;
        decoded = (decoded << 6) | (b & 0x3F);
    }
    static constexpr std::array<char32_t, 5> Smallest{0, 0, 0x80, 0x800, 0x10000};
    if (decoded < Smallest[length] || !IsScalarValue(decoded))
        return 0;
    return length;
}

// The message names exactly the offending character (nothing when past the end).
void CheckMessage(std::string_view message, std::u32string_view text, std::size_t position)
{
    const bool pastEnd = position > text.size();
    const char32_t offending = pastEnd ? 0 : text[position - 1];
    if (!pastEnd && offending == 0) {
        // what() is a C string, so it ends at the NUL character.
        Check(message == "'");
        return;
    }
    Check(message.size() >= 1 + ErrorTail.size() && message.front() == '\''
          && message.substr(message.size() - ErrorTail.size()) == ErrorTail);
    const std::string_view inner = message.substr(1, message.size() - 1 - ErrorTail.size());
    if (pastEnd) {
        Check(inner.empty());
        return;
    }
    char32_t decoded = 0;
    Check(Utf8SequenceLength(inner, decoded) == inner.size());
    if (IsScalarValue(offending))
        Check(decoded == offending);
}

bool Decode(std::u32string_view text, core::TDateParts& date)
{
    std::int32_t day = Unwritten, month = Unwritten, year = Unwritten;
    const std::size_t bad = FirstBadPosition(text);
    try {
        core::DecodeDateText(text, day, month, year);
    } catch (const core::EConvertError& error) {
        Check(bad != 0);
        CheckMessage(error.what(), text, bad);
        // Only the groups wholly before the bad position are written.
        Check(day == (bad > 2 ? Digits(text, 1, 2) : Unwritten));
        Check(month == (bad > 5 ? Digits(text, 4, 2) : Unwritten));
        Check(year == Unwritten);
        return false;
    } catch (...) {
        __builtin_trap();
    }
    Check(bad == 0);
    Check(day == Digits(text, 1, 2) && month == Digits(text, 4, 2) && year == Digits(text, 7, 4));
    Check(day >= 0 && day <= 99 && month >= 0 && month <= 99 && year >= 0 && year <= 9999);
    date = {day, month, year};
    return true;
}

// The age line with plain decimals for its years and days, or the not-yet-a-year text.
bool ParseAgeLine(const std::string& line, int& years, int& days)
{
    if (line == NotYetAYear)
        return false;
    std::size_t at = 0;
    auto number = [&](int& out) {
        const bool negative = at < line.size() && line[at] == '-';
        if (negative)
            ++at;
        Check(at < line.size() && line[at] >= '0' && line[at] <= '9');
        long long value = 0;
        while (at < line.size() && line[at] >= '0' && line[at] <= '9') {
            value = 10 * value + (line[at++] - '0');
            Check(value <= 100000000);
        }
        out = static_cast<int>(negative ? -value : value);
    };
    auto literal = [&](std::string_view s) {
        Check(line.compare(at, s.size(), s) == 0);
        at += s.size();
    };
    literal(programtexts::AgeLineBeforeYears);
    number(years);
    literal(programtexts::AgeLineBetween);
    number(days);
    literal(programtexts::AgeLineAfterDays);
    Check(at == line.size());
    return true;
}

chronocalendar::Date Oracle(const core::TDateParts& date)
{
    return {date.Day, date.Month, date.Year};
}

void CheckAgainst(const core::TDateParts& birth, const core::TDateParts& today, const core::TDateParts& other)
{
    const std::int32_t days = core::CountAgeDays(birth, today);
    Check(core::CountAgeDays(today, birth) == -days);
    Check(core::CountAgeDays(birth, other) + core::CountAgeDays(other, today) == days);
    Check(core::AgeHours(days) == 24 * days);
    Check(core::IntToStr(days) == std::to_string(days));

    int years = 0, since = 0;
    if (ParseAgeLine(core::AgeLine(birth, today), years, since)) {
        const int yearDifference = today.Year - birth.Year;
        Check(years >= 1 && (years == yearDifference || years == yearDifference - 1));
        Check(days > 0);
        if (core::IsValidDate(birth) && core::IsValidDate(today))
            Check(since >= 0 && since <= 365);
    } else if (core::IsValidDate(birth) && core::IsValidDate(today)) {
        // Under a year old: less than a year of days, or not born yet.
        Check(days < 366);
    }
    if (days < 0)
        Check(core::AgeLine(birth, today) == NotYetAYear);

    if (chronocalendar::IsReal(Oracle(birth)) && chronocalendar::IsReal(Oracle(today))) {
        Check(days == chronocalendar::Days(Oracle(birth), Oracle(today)));
        Check(core::AgeLine(birth, today) == chronocalendar::AgeLine(Oracle(birth), Oracle(today)));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::u32string text(size / sizeof(char32_t), U'\0');
    if (!text.empty())
        std::memcpy(text.data(), data, text.size() * sizeof(char32_t));

    core::TDateParts birth;
    if (!Decode(text, birth))
        return 0;
    Check(core::IsValidDate(birth) == chronocalendar::IsReal(Oracle(birth)));

    const core::TDateParts fixedToday{16, 12, 2026};
    const core::TDateParts epoch{1, 1, 0};
    CheckAgainst(birth, fixedToday, epoch);

    core::TDateParts secondToday;
    if (text.size() > 10 && Decode(std::u32string_view(text).substr(10), secondToday)) {
        CheckAgainst(birth, secondToday, fixedToday);
        CheckAgainst(secondToday, birth, epoch);
    }
    return 0;
}
