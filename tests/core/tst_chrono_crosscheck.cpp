// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// The core against std::chrono: every day from 1601 to 2400, one whole cycle
// of the Gregorian century rule, across the century years where the program's
// calendar leaves it (1700, 1800, 1900, 2100, ...) and where it does not (2000,
// 2400), and every year from 0 to 9999.
#include "core/age.h"

#include "chronocalendar.h"

#include <QTest>

#include <chrono>
#include <string>
#include <vector>

using namespace std::chrono;
using chronocalendar::Date;

namespace {

constexpr year_month_day FirstBirth{year{1601}, January, day{1}};
constexpr year_month_day LastBirth{year{2400}, December, day{31}};

core::TDateParts Parts(const Date& date)
{
    return {date.day, date.month, date.year};
}

QByteArray Show(const Date& date)
{
    return QByteArray::number(date.day) + '/' + QByteArray::number(date.month) + '/' + QByteArray::number(date.year);
}

// std::chrono's days, with each 29 February that only the program's calendar has.
std::vector<Date> EveryDay()
{
    std::vector<Date> all;
    for (sys_days d = FirstBirth; d <= sys_days{LastBirth}; d += days{1}) {
        const year_month_day ymd{d};
        const int y = int(ymd.year());
        all.push_back({int(unsigned(ymd.day())), int(unsigned(ymd.month())), y});
        if (ymd.month() == February && ymd.day() == day{28} && chronocalendar::LeapHereOnly(y))
            all.push_back({29, 2, y});
    }
    return all;
}

// Today dates in every month, on first and last days, on leap days, around the
// century years and at the range ends.
std::vector<Date> Todays()
{
    std::vector<Date> todays{
        {1, 1, 1601},  {31, 12, 2400}, {28, 2, 1700},  {29, 2, 1700},  {1, 3, 1700},  {29, 2, 1904}, {28, 2, 1900},
        {29, 2, 1900}, {1, 3, 1900},   {31, 12, 1900}, {29, 2, 2000},  {29, 2, 2096}, {28, 2, 2100}, {29, 2, 2100},
        {1, 3, 2100},  {28, 2, 1950},  {1, 3, 1960},   {31, 12, 1999}, {1, 1, 2000},  {29, 2, 2400},
    };
    for (unsigned m = 1; m <= 12; ++m) {
        const year y{static_cast<int>(1605 + 66 * (m - 1))};
        const unsigned d = m % 2 == 1 ? unsigned(year_month_day_last{y, month_day_last{month{m}}}.day()) : m + 10;
        todays.push_back({int(d), int(m), int(y)});
    }
    return todays;
}

} // namespace

class TestChronoCrossCheck : public QObject {
    Q_OBJECT

private slots:
    void countAgeDays();
    void countAgeDaysEveryYear_data();
    void countAgeDaysEveryYear();
    void ageLine();
    void validDate();
};

void TestChronoCrossCheck::countAgeDays()
{
    const auto todays = Todays();
    for (const Date& birth : EveryDay()) {
        const core::TDateParts b = Parts(birth);
        for (const Date& today : todays) {
            const long long expected = chronocalendar::Days(birth, today);
            const std::int32_t counted = core::CountAgeDays(b, Parts(today));
            if (counted != expected) {
                const QByteArray why = Show(birth) + " to " + Show(today) + ": " + QByteArray::number(counted)
                                       + " days, expected " + QByteArray::number(expected);
                QFAIL(why.constData());
            }
        }
    }
}

void TestChronoCrossCheck::countAgeDaysEveryYear_data()
{
    QTest::addColumn<int>("todayYear");
    for (int year : {0, 1, 3, 4, 1900, 2007, 2008, 2026, 5001, 9996, 9999})
        QTest::addRow("today in %d", year) << year;
}

// Every birth year of four digits, before and after today's.
void TestChronoCrossCheck::countAgeDaysEveryYear()
{
    QFETCH(int, todayYear);
    const std::pair<int, int> dayMonths[] = {{1, 1}, {28, 2}, {1, 3}, {31, 12}};
    for (int birthYear = 0; birthYear <= 9999; ++birthYear) {
        for (const auto& [birthDay, birthMonth] : dayMonths) {
            for (const auto& [todayDay, todayMonth] : dayMonths) {
                const Date birth{birthDay, birthMonth, birthYear};
                const Date today{todayDay, todayMonth, todayYear};
                const long long expected = chronocalendar::Days(birth, today);
                const std::int32_t counted = core::CountAgeDays(Parts(birth), Parts(today));
                if (counted != expected) {
                    const QByteArray why = Show(birth) + " to " + Show(today) + ": " + QByteArray::number(counted)
                                           + " days, expected " + QByteArray::number(expected);
                    QFAIL(why.constData());
                }
            }
        }
    }
}

void TestChronoCrossCheck::ageLine()
{
    const auto todays = Todays();
    for (const Date& birth : EveryDay()) {
        const core::TDateParts b = Parts(birth);
        for (const Date& today : todays) {
            const std::string line = core::AgeLine(b, Parts(today));
            const std::string expected = chronocalendar::AgeLine(birth, today);
            if (line != expected) {
                const QByteArray why = Show(birth) + " on " + Show(today) + ": \"" + QByteArray::fromStdString(line)
                                       + "\", expected \"" + QByteArray::fromStdString(expected) + '"';
                QFAIL(why.constData());
            }
        }
    }
}

// Every day and month number around the valid ranges, including 0, 13 and day 32.
void TestChronoCrossCheck::validDate()
{
    for (int y = int(FirstBirth.year()); y <= int(LastBirth.year()); ++y) {
        for (int m = 0; m <= 14; ++m) {
            for (int d = 0; d <= 33; ++d) {
                const Date date{d, m, y};
                const bool real = chronocalendar::IsReal(date);
                if (core::IsValidDate(Parts(date)) != real) {
                    const QByteArray why = Show(date) + (real ? ": valid" : ": invalid") + " per chronocalendar.h";
                    QFAIL(why.constData());
                }
            }
        }
    }
}

// Makes a main() without an application object; nothing here needs an event loop.
QTEST_APPLESS_MAIN(TestChronoCrossCheck)
#include "tst_chrono_crosscheck.moc"
