// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// Reading "GG/MM/AAAA" by fixed code point positions.
#include "core/age.h"

#include <QString>
#include <QTest>

#include <string>
#include <type_traits>

// Tests core::DecodeDateText, which takes a UTF-32 text and writes day, month and year through its
// last three arguments. Qt Test runs each slot once for every row its _data partner adds, and
// QFETCH reads the columns by name; the declaration here lets std::u32string be such a column.
// goodText expects three numbers, while badText and unencodableCharacter expect an EConvertError.
// The destinations start as Unwritten, so the tests also pin how far decoding got before the
// throw.
Q_DECLARE_METATYPE(std::u32string)

static_assert(std::is_base_of_v<std::runtime_error, core::EConvertError>);

namespace {

// Untouched destinations must keep this value.
constexpr int Unwritten = -1;

// Builds a one-element string from any 32-bit value. Literals can't spell surrogates or values
// beyond Unicode, and a NUL inside a literal would end the string when it is read through a
// pointer.
std::u32string Cp(char32_t c)
{
    return std::u32string(1, c);
}

// The expected offending text, encoded by Qt rather than by the core.
QByteArray Utf8At(const std::u32string& text, int position)
{
    // Positions count from 1. One past the end stands for a missing character, whose offending
    // text is empty: "28" has 2 characters, so position 4 gives nothing.
    if (position > static_cast<int>(text.size()))
        return {};
    const char32_t c = text[static_cast<std::size_t>(position - 1)];
    return QString::fromUcs4(&c, 1).toUtf8();
}

} // namespace

class TestDecode : public QObject {
    Q_OBJECT

private slots:
    void goodText_data();
    void goodText();
    void badText_data();
    void badText();
    void unencodableCharacter_data();
    void unencodableCharacter();
};

void TestDecode::goodText_data()
{
    QTest::addColumn<std::u32string>("text");
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("year");

    QTest::newRow("slashes") << std::u32string(U"28/02/2007") << 28 << 2 << 2007;
    QTest::newRow("dashes") << std::u32string(U"28-02-2007") << 28 << 2 << 2007;
    QTest::newRow("dots") << std::u32string(U"28.02.2007") << 28 << 2 << 2007;
    QTest::newRow("letters as separators") << std::u32string(U"28x02y2007") << 28 << 2 << 2007;
    // Positions 3 and 6 are skipped whatever they hold: 28, 0, 02, 1, 2007.
    QTest::newRow("digits as separators") << std::u32string(U"2800212007") << 28 << 2 << 2007;
    QTest::newRow("trailing text") << std::u32string(U"28/02/2007 and more") << 28 << 2 << 2007;
    QTest::newRow("trailing junk digit") << std::u32string(U"28/02/20079") << 28 << 2 << 2007;
    // An emoji is one code point, so the month still starts at position 4. Counting UTF-8 bytes or
    // UTF-16 units would shift it.
    QTest::newRow("emoji separators") << std::u32string(U"28\U0001F60002\U0001F6002007") << 28 << 2 << 2007;
    QTest::newRow("emoji after the year") << std::u32string(U"28/02/2007\U0001F600\U0001F600") << 28 << 2 << 2007;
    QTest::newRow("NUL separators") << (U"28" + Cp(0) + U"02" + Cp(0) + U"2007") << 28 << 2 << 2007;
    QTest::newRow("NUL after the year") << (U"28/02/2007" + Cp(0) + U"x") << 28 << 2 << 2007;
    QTest::newRow("surrogate separators") << (U"28" + Cp(0xD800) + U"02" + Cp(0xDFFF) + U"2007") << 28 << 2 << 2007;
    // Separators may hold any 32-bit value, even ones that could not be put into an error message.
    QTest::newRow("beyond Unicode separators")
        << (U"28" + Cp(0x110000) + U"02" + Cp(0xFFFFFFFF) + U"2007") << 28 << 2 << 2007;
    QTest::newRow("all zero") << std::u32string(U"00/00/0000") << 0 << 0 << 0;
    // Decoding checks digits, not the calendar: day 45 and month 13 come through unchanged.
    QTest::newRow("out of range fields") << std::u32string(U"45/13/2007") << 45 << 13 << 2007;
    QTest::newRow("all nine") << std::u32string(U"99/99/9999") << 99 << 99 << 9999;
    // Distinct digits pin the weight of every position.
    QTest::newRow("distinct digits") << std::u32string(U"12/34/5678") << 12 << 34 << 5678;
    QTest::newRow("distinct digits reversed") << std::u32string(U"98/76/5432") << 98 << 76 << 5432;
    QTest::newRow("leading zeros") << std::u32string(U"01/02/0003") << 1 << 2 << 3;
}

void TestDecode::goodText()
{
    QFETCH(std::u32string, text);
    QFETCH(int, day);
    QFETCH(int, month);
    QFETCH(int, year);

    // Two or four decimal digits can't make -1, so a destination the decoder skipped shows up in
    // the comparisons below.
    std::int32_t d = Unwritten, m = Unwritten, y = Unwritten;
    try {
        core::DecodeDateText(text, d, m, y);
    } catch (const core::EConvertError& error) {
        QFAIL(error.what());
    }
    QCOMPARE(d, day);
    QCOMPARE(m, month);
    QCOMPARE(y, year);
}

void TestDecode::badText_data()
{
    QTest::addColumn<std::u32string>("text");
    QTest::addColumn<int>("position");
    // What the destinations hold afterwards; Unwritten when never written.
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("year");

    const int u = Unwritten;
    // Even with no text at all an offending position is reported, the first one.
    QTest::newRow("empty") << std::u32string() << 1 << u << u << u;
    QTest::newRow("one digit") << std::u32string(U"2") << 2 << u << u << u;
    // The missing separator at position 3 is not reported; the first missing digit, at 4, is. The
    // day is already stored by then, because a field is written before the next one is read.
    QTest::newRow("day only") << std::u32string(U"28") << 4 << 28 << u << u;
    QTest::newRow("day and separator") << std::u32string(U"28/") << 4 << 28 << u << u;
    QTest::newRow("day, one month digit") << std::u32string(U"28/0") << 5 << 28 << u << u;
    QTest::newRow("day and month") << std::u32string(U"28/02") << 7 << 28 << 2 << u;
    QTest::newRow("two-digit year") << std::u32string(U"28/02/07") << 9 << 28 << 2 << u;
    QTest::newRow("three-digit year") << std::u32string(U"28/02/200") << 10 << 28 << 2 << u;
    // Fields are not found by their separators: position 2 must be a digit, and here it is the
    // slash.
    QTest::newRow("one-digit day and month") << std::u32string(U"1/2/2007") << 2 << u << u << u;
    // Blanks and signs, which many integer parsers accept before a number, are errors here.
    QTest::newRow("leading blank") << std::u32string(U" 8/02/2007") << 1 << u << u << u;
    QTest::newRow("plus sign") << std::u32string(U"+1/02/2007") << 1 << u << u << u;
    QTest::newRow("minus sign") << std::u32string(U"-1/02/2007") << 1 << u << u << u;
    QTest::newRow("blank in month") << std::u32string(U"28/ 2/2007") << 4 << 28 << u << u;
    QTest::newRow("letter in month") << std::u32string(U"28/0x/2007") << 5 << 28 << u << u;
    QTest::newRow("letter in year") << std::u32string(U"28/02/20x7") << 9 << 28 << 2 << u;
    QTest::newRow("last year digit") << std::u32string(U"28/02/200z") << 10 << 28 << 2 << u;
    // Digits of other scripts are refused; a test by Unicode digit class would let them in.
    QTest::newRow("fullwidth day") << std::u32string(U"\uFF12\uFF18/02/2007") << 1 << u << u << u;
    QTest::newRow("fullwidth year") << std::u32string(U"28/02/20\uFF10\uFF17") << 9 << 28 << 2 << u;
    QTest::newRow("Arabic-Indic day") << std::u32string(U"\u0662\u0668/02/2007") << 1 << u << u << u;
    QTest::newRow("Arabic-Indic month") << std::u32string(U"28/\u0660\u0662/2007") << 4 << 28 << u << u;
    QTest::newRow("NUL first") << (Cp(0) + U"8/02/2007") << 1 << u << u << u;
    QTest::newRow("NUL in year") << (U"28/02/2" + Cp(0) + U"07") << 8 << 28 << 2 << u;
    QTest::newRow("emoji first") << std::u32string(U"\U0001F6008/02/2007") << 1 << u << u << u;
    QTest::newRow("emoji in month") << std::u32string(U"28/0\U0001F600/2007") << 5 << 28 << u << u;
    // The colon comes right after 9 in ASCII and the slash right before 0, so this row and the
    // next catch a digit range that is off by one at either end.
    QTest::newRow("colon after nine") << std::u32string(U"2:/02/2007") << 2 << u << u << u;
    QTest::newRow("slash before zero") << std::u32string(U"28/02/200/") << 10 << 28 << 2 << u;
    // With several bad positions, the first one in reading order is reported.
    QTest::newRow("first of two bad, day") << std::u32string(U"a8/0b/2007") << 1 << u << u << u;
    QTest::newRow("first of two bad, month") << std::u32string(U"28/a2/b007") << 4 << 28 << u << u;
    QTest::newRow("first of two bad, year") << std::u32string(U"28/02/2a0b") << 8 << 28 << 2 << u;
}

void TestDecode::badText()
{
    QFETCH(std::u32string, text);
    QFETCH(int, position);
    QFETCH(int, day);
    QFETCH(int, month);
    QFETCH(int, year);

    std::int32_t d = Unwritten, m = Unwritten, y = Unwritten;
    try {
        core::DecodeDateText(text, d, m, y);
        // QFAIL returns from the function, so the destination checks below run only after a throw.
        QFAIL("no EConvertError thrown");
    } catch (const core::EConvertError& error) {
        // For "28/02/07" the position is 9, past the 8 characters, and the expected message is ''
        // is not a valid integer value.
        const QByteArray expected = "'" + Utf8At(text, position) + "' is not a valid integer value";
        // what() is a C string: a NUL character cuts the message short.
        QCOMPARE(QByteArray(error.what()), QByteArray(expected.constData()));
    }
    // Checked after the exception: fields completed before the bad character keep their values,
    // and the failing field and those after it stay untouched.
    QCOMPARE(d, day);
    QCOMPARE(m, month);
    QCOMPARE(y, year);
}

// Code points with no UTF-8 form still give a one-character, well-formed message.
void TestDecode::unencodableCharacter_data()
{
    QTest::addColumn<std::u32string>("text");
    QTest::addColumn<int>("day");

    QTest::newRow("high surrogate first") << (Cp(0xD800) + U"8/02/2007") << Unwritten;
    // Appended, not inserted: mingw-w64's GCC 12 takes the insertion's copy for an overlapping one (-Wrestrict).
    QTest::newRow("low surrogate in month") << (std::u32string(U"28/").append(Cp(0xDFFF)) + U"2/2007") << 28;
    QTest::newRow("beyond Unicode") << (Cp(0x110000) + U"8/02/2007") << Unwritten;
    QTest::newRow("all bits set") << (std::u32string(U"2").append(Cp(0xFFFFFFFF)) + U"/02/2007") << Unwritten;
}

void TestDecode::unencodableCharacter()
{
    QFETCH(std::u32string, text);
    QFETCH(int, day);

    std::int32_t d = Unwritten, m = Unwritten, y = Unwritten;
    try {
        core::DecodeDateText(text, d, m, y);
        QFAIL("no EConvertError thrown");
    } catch (const core::EConvertError& error) {
        const QByteArray message(error.what());
        const QByteArray tail = "' is not a valid integer value";
        // Both ends must match before the middle is cut out, or the length computed below would
        // mean nothing.
        QVERIFY(message.startsWith('\''));
        QVERIFY(message.endsWith(tail));
        // Drops the opening quote and the tail, which begins with the closing quote. With a 3-byte
        // character the message has 1 + 3 + 30 = 34 bytes, and mid(1, 3) leaves that character.
        const QByteArray inner = message.mid(1, message.size() - 1 - tail.size());
        const QString decoded = QString::fromUtf8(inner);
        // fromUtf8 puts a replacement character in place of malformed bytes, so encoding again
        // would give different bytes.
        QCOMPARE(decoded.toUtf8(), inner); // well-formed UTF-8
        // Counts code points, not UTF-16 units, so a character outside the basic plane also counts
        // as one. Which character stands in is left open.
        QCOMPARE(decoded.toUcs4().size(), 1);
    }
    QCOMPARE(d, day);
    // Every row fails in the day or the month, so neither of these may have been written.
    QCOMPARE(m, Unwritten);
    QCOMPARE(y, Unwritten);
}

QTEST_APPLESS_MAIN(TestDecode)
#include "tst_decode.moc"
