// Throughput of the core: decoding date texts and counting ages.
// Timings are printed only, never checked. Usage: vorlenta_bench [seconds per case]
#include "core/age.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Keeps results observable so the work is not optimised away.
volatile std::int64_t gSink = 0;

// Zero-pads the fields so that each digit sits where DecodeDateText looks for it: 3, 11, 2007
// becomes "03/11/2007".
std::u32string DateText(int day, int month, int year)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d", day, month, year);
    // Takes a fixed ten characters, widening each to a code point, so the fields must fill exactly
    // two, two and four digits.
    return {buffer, buffer + 10};
}

// Best of several rounds, each long enough to smooth out the clock.
void Run(const char* name, double secondsPerCase, std::size_t batch, const std::function<std::int64_t()>& work)
{
    constexpr int kRounds = 5;
    // The time for a case is shared among the rounds: the default of 1 second gives each 0.2 s.
    const auto roundBudget = std::chrono::duration<double>(secondsPerCase / kRounds);
    double bestNs = 0;
    for (int round = 0; round < kRounds; ++round) {
        std::size_t ops = 0;
        const auto start = Clock::now();
        Clock::duration elapsed{};
        // The work runs before the clock is compared, so even a tiny budget gives at least one
        // batch and ops is never zero in the division below.
        do {
            gSink = gSink + work();
            ops += batch;
            elapsed = Clock::now() - start;
        } while (elapsed < roundBudget);
        const double ns = std::chrono::duration<double, std::nano>(elapsed).count() / static_cast<double>(ops);
        // The fastest round counts, since interruptions only add time. The first round has to set
        // bestNs, because no time would be below its initial 0.
        if (round == 0 || ns < bestNs)
            bestNs = ns;
    }
    std::printf("%-32s %10.1f ns/op %14.0f op/s\n", name, bestNs, 1e9 / bestNs);
}

} // namespace

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 1.0;
    // Text that is not a number becomes 0 in atof and ends here; the negated comparison also turns
    // away NaN.
    if (!(seconds > 0)) {
        std::fprintf(stderr, "usage: %s [seconds per case]\n", argv[0]);
        return 2;
    }

    std::vector<std::u32string> good;
    std::vector<core::TDateParts> dates;
    for (int i = 0; i < 1024; ++i) {
        // Days stop at 28, so each date exists in its month, and the years run from 1900 to 2099.
        // For i = 30 this gives day 3, month 7, year 1910.
        const int day = 1 + i % 28, month = 1 + i % 12, year = 1900 + (i * 7) % 200;
        good.push_back(DateText(day, month, year));
        dates.push_back({day, month, year});
    }
    // These fail at different depths: the empty text at position 1, "28" at 4, "28/02" at 7,
    // "28/02/07" at 9, "1/2/2007" at 2 on its slash, and the full-width digits at 1.
    const std::vector<std::u32string> bad{U"", U"28", U"28/02", U"28/02/07", U"1/2/2007", U"\uFF12\uFF18/02/2007"};
    const core::TDateParts today{16, 12, 2026};

    Run("DecodeDateText (valid)", seconds, good.size(), [&] {
        std::int64_t sum = 0;
        for (const auto& text : good) {
            std::int32_t d = 0, m = 0, y = 0;
            core::DecodeDateText(text, d, m, y);
            sum += d + m + y;
        }
        return sum;
    });
    // The throwing path, as taken on every incomplete text while typing.
    Run("DecodeDateText (invalid, throws)", seconds, bad.size(), [&] {
        std::int64_t sum = 0;
        for (const auto& text : bad) {
            std::int32_t d = 0, m = 0, y = 0;
            try {
                core::DecodeDateText(text, d, m, y);
            } catch (const core::EConvertError& error) {
                // The message opens with a quote mark, so index 1 is the first byte of the quoted
                // text, or the closing quote when that text is empty.
                sum += error.what()[1];
            }
            // Groups decoded before the failure keep their values: "28/02/07" still adds 28 + 2.
            sum += d + m;
        }
        return sum;
    });
    Run("CountAgeDays + AgeHours", seconds, dates.size(), [&] {
        std::int64_t sum = 0;
        for (const auto& birth : dates)
            sum += core::AgeHours(core::CountAgeDays(birth, today));
        return sum;
    });
    Run("AgeLine", seconds, dates.size(), [&] {
        std::int64_t sum = 0;
        for (const auto& birth : dates)
            sum += static_cast<std::int64_t>(core::AgeLine(birth, today).size());
        return sum;
    });
    Run("IsValidDate", seconds, dates.size(), [&] {
        std::int64_t sum = 0;
        for (const auto& birth : dates)
            sum += core::IsValidDate(birth) ? 1 : 0;
        return sum;
    });
    // The sum grows with the number of batches run, so it varies with timing and is no fixed value
    // to compare.
    std::printf("(checksum %lld)\n", static_cast<long long>(gSink));
    return 0;
}
