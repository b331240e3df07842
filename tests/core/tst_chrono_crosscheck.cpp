// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// The core against std::chrono over 1901-03-01..2100-02-28, where the
// program's every-fourth-year rule and the Gregorian calendar agree.
#include "core/age.h"
#include "programtexts.h"

#include <QTest>

#include <chrono>
#include <string>
#include <vector>

using namespace std::chrono;

namespace {

// Checks the core's day count, age line and date validation against answers worked out
// independently with std::chrono. EveryDay supplies the births and Todays the current dates;
// countAgeDays and ageLine try every pairing of the two, 72684 births by 21 todays, including
// births later than today. Parts turns a chrono date into the form the core takes, and Show words
// the failure messages. validDate builds its own grid of numbers instead. The first mismatch ends
// a test function, because QFAIL returns from it.
constexpr year_month_day FirstBirth{year{1901}, March, day{1}};
constexpr year_month_day LastBirth{year{2100}, February, day{28}};

core::TDateParts Parts(const year_month_day& date)
{
    // The order is day, month, year, the reverse of year_month_day. chrono's day and month convert
    // explicitly to unsigned, hence the double cast.
    return {static_cast<std::int32_t>(static_cast<unsigned>(date.day())),
            static_cast<std::int32_t>(static_cast<unsigned>(date.month())), static_cast<std::int32_t>(date.year())};
}

QByteArray Show(const year_month_day& date)
{
    const core::TDateParts p = Parts(date);
    return QByteArray::number(p.Day) + '/' + QByteArray::number(p.Month) + '/' + QByteArray::number(p.Year);
}

std::vector<year_month_day> EveryDay()
{
    std::vector<year_month_day> all;
    // The loop counts in sys_days because year_month_day has no day arithmetic; chrono then
    // carries month ends and leap days. Both ends of the range are included.
    for (sys_days d = FirstBirth; d <= sys_days{LastBirth}; d += days{1})
        all.emplace_back(d);
    return all;
}

// Today dates in every month, on first and last days, on leap days and at the range ends.
std::vector<year_month_day> Todays()
{
    std::vector<year_month_day> todays{
        FirstBirth,
        LastBirth,
        {year{1904}, February, day{29}},
        {year{2000}, February, day{29}},
        {year{2096}, February, day{29}},
        {year{1950}, February, day{28}},
        {year{1960}, March, day{1}},
        {year{1999}, December, day{31}},
        {year{2000}, January, day{1}},
    };
    for (unsigned m = 1; m <= 12; ++m) {
        // m = 1 gives 31 January 1905, m = 2 gives 12 February 1921 and m = 12 gives 22 December
        // 2081. Every one of these years leaves remainder 1 when divided by 4, so none is a leap
        // year.
        const year y{static_cast<int>(1905 + 16 * (m - 1))};
        if (m % 2 == 1)
            todays.emplace_back(year_month_day_last{y, month_day_last{month{m}}});
        else
            todays.emplace_back(y, month{m}, day{m + 10});
    }
    return todays;
}

// The birthday of a given year, on 28 February when that year has no 29th.
// The program's rule gives 2100 a 29 February: that birthday then lies just
// past LastBirth, so it is only ever compared, never counted from.
year_month_day Birthday(const year_month_day& birth, year y)
{
    // A birth on 29 February 1904 has its birthday on the 28th in 1950 (1950 % 4 is 2) and on the
    // 29th in 1960.
    const bool lacksDay = birth.month() == February && birth.day() == day{29} && static_cast<int>(y) % 4 != 0;
    return {y, birth.month(), lacksDay ? day{28} : birth.day()};
}

std::string ExpectedAgeLine(const year_month_day& birth, const year_month_day& today)
{
    int years = static_cast<int>(today.year()) - static_cast<int>(birth.year());
    // Born 29 February 2096, today 28 February 2100: the years differ by 4, but the birthday is
    // still one day ahead, so 3 remain.
    if (today < Birthday(birth, today.year()))
        --years;
    // Births later than today also end up here, with zero or a negative number of years.
    if (years <= 0)
        return std::string(programtexts::NotYetAYear);
    // Qualified because the local int hides the chrono name. In the 2096 example this is 28
    // February 2099, 365 days before today.
    const auto last = Birthday(birth, birth.year() + std::chrono::years{years});
    const auto since = (sys_days{today} - sys_days{last}).count();
    return programtexts::AgeLine(years, since);
}

} // namespace

class TestChronoCrossCheck : public QObject {
    Q_OBJECT

private slots:
    void countAgeDays();
    void ageLine();
    void validDate();
};

void TestChronoCrossCheck::countAgeDays()
{
    const auto todays = Todays();
    for (const year_month_day& birth : EveryDay()) {
        const core::TDateParts b = Parts(birth);
        for (const year_month_day& today : todays) {
            // Signed: a birth later than today gives a negative count, and the core must return
            // the same.
            const auto expected = (sys_days{today} - sys_days{birth}).count();
            const std::int32_t counted = core::CountAgeDays(b, Parts(today));
            if (counted != expected) {
                // The message is built on a mismatch only, so the matching pairs, about 1.5
                // million, cost no strings.
                const QByteArray why = Show(birth) + " to " + Show(today) + ": " + QByteArray::number(counted)
                                       + " days, expected " + QByteArray::number(static_cast<qlonglong>(expected));
                QFAIL(why.constData());
            }
        }
    }
}

void TestChronoCrossCheck::ageLine()
{
    const auto todays = Todays();
    for (const year_month_day& birth : EveryDay()) {
        const core::TDateParts b = Parts(birth);
        for (const year_month_day& today : todays) {
            const std::string line = core::AgeLine(b, Parts(today));
            const std::string expected = ExpectedAgeLine(birth, today);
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
    for (int y = 1901; y <= 2099; ++y) {
        for (unsigned m = 0; m <= 14; ++m) {
            for (unsigned d = 0; d <= 33; ++d) {
                // chrono accepts month 0 or day 33 here and reports them through ok(), so
                // impossible dates can be put to both sides.
                const year_month_day date{year{y}, month{m}, day{d}};
                const core::TDateParts parts{static_cast<std::int32_t>(d), static_cast<std::int32_t>(m), y};
                if (core::IsValidDate(parts) != date.ok()) {
                    const QByteArray why = QByteArray::number(d) + '/' + QByteArray::number(m) + '/'
                                           + QByteArray::number(y) + (date.ok() ? ": valid" : ": invalid")
                                           + " per std::chrono";
                    QFAIL(why.constData());
                }
            }
        }
    }
}

// Makes a main() without an application object; nothing here needs an event loop.
QTEST_APPLESS_MAIN(TestChronoCrossCheck)
#include "tst_chrono_crosscheck.moc"
