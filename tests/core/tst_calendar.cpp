// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// The program's calendar: leap years, day counts, the age line and date validity.
#include "core/age.h"
#include "programtexts.h"

#include <QTest>

#include <limits>
#include <string>

// Needed to carry dates through QVariant in addColumn and QFETCH; it has to stand at global scope,
// before the first such column.
Q_DECLARE_METATYPE(core::TDateParts)

namespace {

// Builds a date in the order the rows are read, day first. Nothing is checked or adjusted, so
// impossible dates such as D(45, 13, 1990) reach the functions under test as written.
core::TDateParts D(int day, int month, int year)
{
    return {day, month, year};
}

// Takes the expected text from programtexts, so the age rows test the years and days and do not
// repeat the wording.
QByteArray Line(int years, int days)
{
    return QByteArray::fromStdString(programtexts::AgeLine(years, days));
}

} // namespace

class TestCalendar : public QObject {
    Q_OBJECT

private slots:
    void leapYear_data();
    void leapYear();
    void daysBeforeMonth_data();
    void daysBeforeMonth();
    void countAgeDays_data();
    void countAgeDays();
    void intToStr_data();
    void intToStr();
    void ageLine_data();
    void ageLine();
    void validDate_data();
    void validDate();
};

void TestCalendar::leapYear_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<bool>("leap");

    // Year 0 is within the accepted range and, being divisible by 4, is leap.
    QTest::newRow("0") << 0 << true;
    QTest::newRow("1") << 1 << false;
    QTest::newRow("4") << 4 << true;
    // The Gregorian calendar makes 1900 and 2100 common years. Here divisibility by 4 alone
    // decides, and the day counts, age lines and date checks below rest on the same rule.
    QTest::newRow("1900, no century rule") << 1900 << true;
    QTest::newRow("2000") << 2000 << true;
    QTest::newRow("2004") << 2004 << true;
    QTest::newRow("2006") << 2006 << false;
    QTest::newRow("2007") << 2007 << false;
    QTest::newRow("2008") << 2008 << true;
    QTest::newRow("2100, no century rule") << 2100 << true;
    QTest::newRow("2102") << 2102 << false;
    QTest::newRow("9999") << 9999 << false;
}

void TestCalendar::leapYear()
{
    QFETCH(int, year);
    QFETCH(bool, leap);
    QCOMPARE(core::IsLeapYear(year), leap);
}

void TestCalendar::daysBeforeMonth_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("common");
    QTest::addColumn<int>("leap");

    // Months outside 1 to 12 are taken as the nearest real month rather than refused, so a day
    // count can be made for any month number.
    QTest::newRow("0 counts as January") << 0 << 0 << 0;
    QTest::newRow("January") << 1 << 0 << 0;
    QTest::newRow("February") << 2 << 31 << 31;
    // The two columns part here: 31 + 28 = 59 days come before March in a common year, 60 in a
    // leap year. From March on, the leap column stays one ahead.
    QTest::newRow("March") << 3 << 59 << 60;
    QTest::newRow("April") << 4 << 90 << 91;
    QTest::newRow("May") << 5 << 120 << 121;
    QTest::newRow("June") << 6 << 151 << 152;
    QTest::newRow("July") << 7 << 181 << 182;
    QTest::newRow("August") << 8 << 212 << 213;
    QTest::newRow("September") << 9 << 243 << 244;
    QTest::newRow("October") << 10 << 273 << 274;
    QTest::newRow("November") << 11 << 304 << 305;
    QTest::newRow("December") << 12 << 334 << 335;
    QTest::newRow("13 counts as December") << 13 << 334 << 335;
    QTest::newRow("99 counts as December") << 99 << 334 << 335;
}

void TestCalendar::daysBeforeMonth()
{
    QFETCH(int, month);
    QFETCH(int, common);
    QFETCH(int, leap);
    QCOMPARE(core::DaysBeforeMonth(month, 2007), common);
    QCOMPARE(core::DaysBeforeMonth(month, 2008), leap);
    // 1900 is held against the leap column, which ties the month table to the rule without
    // centuries.
    QCOMPARE(core::DaysBeforeMonth(month, 1900), leap);
}

void TestCalendar::countAgeDays_data()
{
    QTest::addColumn<core::TDateParts>("birth");
    QTest::addColumn<core::TDateParts>("today");
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("hours");

    QTest::newRow("same month") << D(1, 2, 2007) << D(28, 2, 2007) << 27 << 648;
    QTest::newRow("same day") << D(28, 2, 2007) << D(28, 2, 2007) << 0 << 0;
    QTest::newRow("end of February, common year") << D(28, 2, 2007) << D(1, 3, 2007) << 1 << 24;
    QTest::newRow("leap day to March") << D(29, 2, 2004) << D(1, 3, 2004) << 1 << 24;
    QTest::newRow("28 Feb to 1 Mar, leap year") << D(28, 2, 2004) << D(1, 3, 2004) << 2 << 48;
    QTest::newRow("common year") << D(28, 2, 2006) << D(28, 2, 2007) << 365 << 8760;
    QTest::newRow("year ending in February before a leap day") << D(28, 2, 2007) << D(28, 2, 2008) << 365 << 8760;
    QTest::newRow("year spanning a leap day") << D(1, 3, 2007) << D(1, 3, 2008) << 366 << 8784;
    QTest::newRow("birth one day later") << D(1, 3, 2007) << D(28, 2, 2007) << -1 << -24;
    // A naive per-field count gives 58 here.
    QTest::newRow("birth in the next year") << D(1, 1, 2008) << D(28, 2, 2007) << -307 << -7368;
    QTest::newRow("birth years later") << D(16, 12, 2030) << D(16, 12, 2026) << -1461 << -35064;
    QTest::newRow("1900 is leap") << D(1, 1, 1900) << D(1, 1, 1901) << 366 << 8784;
    QTest::newRow("2100 is leap") << D(1, 1, 2100) << D(1, 1, 2101) << 366 << 8784;
    // The same rule in the whole years and within a year: 29 February is counted both ways.
    QTest::newRow("1900's leap day") << D(28, 2, 1900) << D(1, 3, 1900) << 2 << 48;
    QTest::newRow("2100's leap day") << D(28, 2, 2100) << D(1, 3, 2100) << 2 << 48;
    QTest::newRow("1900's leap day, from the year before") << D(1, 3, 1899) << D(1, 3, 1900) << 366 << 8784;
    QTest::newRow("1900's leap day, to the year after") << D(1, 3, 1900) << D(1, 3, 1901) << 365 << 8760;
    QTest::newRow("year 0 is leap") << D(1, 1, 0) << D(1, 1, 1) << 366 << 8784;
    QTest::newRow("four years from year 1") << D(1, 1, 1) << D(1, 1, 5) << 1461 << 35064;
    QTest::newRow("whole range") << D(1, 1, 0) << D(31, 12, 9999) << 3652499 << 87659976;
    QTest::newRow("whole range, reversed") << D(31, 12, 9999) << D(1, 1, 0) << -3652499 << -87659976;
    QTest::newRow("across New Year") << D(31, 12, 2006) << D(1, 1, 2007) << 1 << 24;
    QTest::newRow("example birth") << D(3, 11, 2007) << D(16, 12, 2026) << 6983 << 167592;
    QTest::newRow("month 13 as December") << D(1, 13, 2007) << D(1, 1, 2008) << 31 << 744;
    QTest::newRow("month 0 as January") << D(1, 0, 2007) << D(1, 2, 2007) << 31 << 744;
    QTest::newRow("day 0") << D(0, 3, 2007) << D(1, 3, 2007) << 1 << 24;
    QTest::newRow("day 45 runs on") << D(1, 2, 2007) << D(45, 1, 2007) << 13 << 312;
}

void TestCalendar::countAgeDays()
{
    QFETCH(core::TDateParts, birth);
    QFETCH(core::TDateParts, today);
    QFETCH(int, days);
    QFETCH(int, hours);

    const std::int32_t counted = core::CountAgeDays(birth, today);
    QCOMPARE(counted, days);
    // The hours are made from the counted days, not from the dates, so they are tested on the
    // value the program would pass on.
    QCOMPARE(core::AgeHours(counted), hours);
    // Swapping the dates must only change the sign. This tests every row in both directions,
    // including those with days or months out of range.
    QCOMPARE(core::CountAgeDays(today, birth), -days);
}

void TestCalendar::intToStr_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("zero") << 0 << QByteArray("0");
    QTest::newRow("one digit") << 7 << QByteArray("7");
    QTest::newRow("no grouping") << 1234567 << QByteArray("1234567");
    QTest::newRow("minus one") << -1 << QByteArray("-1");
    // The hours of a birth in the next year, as in countAgeDays_data: a sign does reach this
    // function.
    QTest::newRow("negative hours") << -7368 << QByteArray("-7368");
    QTest::newRow("max") << std::numeric_limits<int>::max() << QByteArray("2147483647");
    // The smallest int has no positive counterpart, so a conversion that first negated the value
    // as an int would overflow on this row.
    QTest::newRow("min") << std::numeric_limits<int>::min() << QByteArray("-2147483648");
}

void TestCalendar::intToStr()
{
    QFETCH(int, value);
    QFETCH(QByteArray, text);
    QCOMPARE(QByteArray::fromStdString(core::IntToStr(value)), text);
}

void TestCalendar::ageLine_data()
{
    QTest::addColumn<core::TDateParts>("birth");
    QTest::addColumn<core::TDateParts>("today");
    QTest::addColumn<QByteArray>("line");

    // The expected line whenever no whole year has passed, which covers births today and births in
    // the future as well.
    const QByteArray none = QByteArrayView(programtexts::NotYetAYear).toByteArray();
    // Born on a leap day: the birthday is 28 February in other years.
    QTest::newRow("leap day, day before first birthday") << D(29, 2, 2004) << D(27, 2, 2005) << none;
    // 2005 has no 29 February, so the year is complete on the 28th and the days start again from
    // 0.
    QTest::newRow("leap day, first birthday") << D(29, 2, 2004) << D(28, 2, 2005) << Line(1, 0);
    QTest::newRow("leap day, day after first birthday") << D(29, 2, 2004) << D(1, 3, 2005) << Line(1, 1);
    QTest::newRow("leap day, after third birthday") << D(29, 2, 2004) << D(1, 3, 2007) << Line(3, 1);
    // 2008 does have a 29 February, so on the 28th the fourth year is not yet complete. The days
    // run from the last birthday, 28 February 2007, and reach 365.
    QTest::newRow("leap day, 28 Feb of a leap year") << D(29, 2, 2004) << D(28, 2, 2008) << Line(3, 365);
    QTest::newRow("leap day, fourth birthday") << D(29, 2, 2004) << D(29, 2, 2008) << Line(4, 0);
    QTest::newRow("leap day 1900, 1901 has none") << D(29, 2, 1900) << D(28, 2, 1901) << Line(1, 0);
    QTest::newRow("leap day 1900, 1904 has one") << D(29, 2, 1900) << D(28, 2, 1904) << Line(3, 365);
    // Nineteen birthdays up to 3 November 2026, then 43 days to 16 December.
    QTest::newRow("example") << D(3, 11, 2007) << D(16, 12, 2026) << Line(19, 43);
    QTest::newRow("day before a birthday") << D(15, 6, 2000) << D(14, 6, 2010) << Line(9, 364);
    QTest::newRow("on a birthday") << D(15, 6, 2000) << D(15, 6, 2010) << Line(10, 0);
    QTest::newRow("day after a birthday") << D(15, 6, 2000) << D(16, 6, 2010) << Line(10, 1);
    // 365 days have passed, yet the birthday is tomorrow. Dividing the day count by 365 would
    // wrongly give one year, so the years have to come from the calendar.
    QTest::newRow("day before, across a leap day") << D(1, 3, 2003) << D(29, 2, 2004) << none;
    // The last birthday is 1 March 2004, after that year's leap day, so the days since are 364 and
    // the 29th is not counted again.
    QTest::newRow("last year held a leap day") << D(1, 3, 2003) << D(28, 2, 2005) << Line(1, 364);
    QTest::newRow("born New Year's Eve") << D(31, 12, 2006) << D(1, 1, 2008) << Line(1, 1);
    QTest::newRow("next year, before the birthday") << D(31, 12, 2006) << D(30, 12, 2007) << none;
    QTest::newRow("birth is today") << D(16, 12, 2026) << D(16, 12, 2026) << none;
    QTest::newRow("birth tomorrow") << D(17, 12, 2026) << D(16, 12, 2026) << none;
    QTest::newRow("birth next year") << D(1, 1, 2027) << D(16, 12, 2026) << none;
    QTest::newRow("birth years later") << D(3, 11, 2040) << D(16, 12, 2026) << none;
    // The last birthday is 1 January 9999, and 364 days follow it within that year.
    QTest::newRow("whole range") << D(1, 1, 0) << D(31, 12, 9999) << Line(9999, 364);
}

void TestCalendar::ageLine()
{
    QFETCH(core::TDateParts, birth);
    QFETCH(core::TDateParts, today);
    QFETCH(QByteArray, line);
    QCOMPARE(QByteArray::fromStdString(core::AgeLine(birth, today)), line);
}

void TestCalendar::validDate_data()
{
    QTest::addColumn<core::TDateParts>("date");
    QTest::addColumn<bool>("valid");

    // With the rows from 31/01/2007 to 31/12/2007 below, this covers the last day of all twelve
    // months in a common year.
    QTest::newRow("28/02/2007") << D(28, 2, 2007) << true;
    QTest::newRow("29/02/2004") << D(29, 2, 2004) << true;
    // Valid only because validity follows the program's own leap rule; a Gregorian check such as
    // QDate's would refuse this date and the one in 2100.
    QTest::newRow("29/02/1900, leap here") << D(29, 2, 1900) << true;
    QTest::newRow("29/02/2100, leap here") << D(29, 2, 2100) << true;
    QTest::newRow("31/01/2007") << D(31, 1, 2007) << true;
    QTest::newRow("31/03/2007") << D(31, 3, 2007) << true;
    QTest::newRow("30/04/2007") << D(30, 4, 2007) << true;
    QTest::newRow("31/05/2007") << D(31, 5, 2007) << true;
    QTest::newRow("30/06/2007") << D(30, 6, 2007) << true;
    QTest::newRow("31/07/2007") << D(31, 7, 2007) << true;
    QTest::newRow("31/08/2007") << D(31, 8, 2007) << true;
    QTest::newRow("30/09/2007") << D(30, 9, 2007) << true;
    QTest::newRow("31/10/2007") << D(31, 10, 2007) << true;
    QTest::newRow("30/11/2007") << D(30, 11, 2007) << true;
    QTest::newRow("31/12/2007") << D(31, 12, 2007) << true;
    // The first and last dates accepted. The rows for the years -1 and 10000 at the end lie just
    // outside them.
    QTest::newRow("01/01/0000") << D(1, 1, 0) << true;
    QTest::newRow("31/12/9999") << D(31, 12, 9999) << true;

    // From here on each date must be refused. The first rows go past the end of the months shorter
    // than 31 days, the next two past the end of a month with 31.
    QTest::newRow("31/02/2007") << D(31, 2, 2007) << false;
    QTest::newRow("29/02/2007") << D(29, 2, 2007) << false;
    QTest::newRow("30/02/2004") << D(30, 2, 2004) << false;
    QTest::newRow("31/04/2007") << D(31, 4, 2007) << false;
    QTest::newRow("31/06/2007") << D(31, 6, 2007) << false;
    QTest::newRow("31/09/2007") << D(31, 9, 2007) << false;
    QTest::newRow("31/11/2007") << D(31, 11, 2007) << false;
    QTest::newRow("32/01/2007") << D(32, 1, 2007) << false;
    QTest::newRow("32/12/2007") << D(32, 12, 2007) << false;
    QTest::newRow("45/13/1990") << D(45, 13, 1990) << false;
    // Zero is a valid year but not a valid day or month; the two rows that follow test the day and
    // the month separately.
    QTest::newRow("00/00/0000") << D(0, 0, 0) << false;
    QTest::newRow("00/01/2007") << D(0, 1, 2007) << false;
    QTest::newRow("01/00/2007") << D(1, 0, 2007) << false;
    // Counting takes month 13 as December and month 0 as January, but validity must refuse both,
    // so an entry with such a month is not accepted on the strength of that leniency.
    QTest::newRow("01/13/2007") << D(1, 13, 2007) << false;
    QTest::newRow("01/99/2007") << D(1, 99, 2007) << false;
    QTest::newRow("negative day") << D(-1, 1, 2007) << false;
    QTest::newRow("negative month") << D(1, -1, 2007) << false;
    QTest::newRow("year -1") << D(1, 1, -1) << false;
    QTest::newRow("year 10000") << D(1, 1, 10000) << false;
}

void TestCalendar::validDate()
{
    QFETCH(core::TDateParts, date);
    QFETCH(bool, valid);
    QCOMPARE(core::IsValidDate(date), valid);
}

// Runs without an application object: what is tested here are plain functions on numbers and text,
// which need neither an event loop nor a window.
QTEST_APPLESS_MAIN(TestCalendar)
#include "tst_calendar.moc"
