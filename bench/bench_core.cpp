// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// The core's costs: decoding a date text, counting days over short and long
// spans, and the age line.
#include "core/age.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_DecodeDateText(benchmark::State& state)
{
    const std::u32string text = U"03/11/2007";
    for (auto _ : state) {
        std::int32_t day = 0, month = 0, year = 0;
        core::DecodeDateText(text, day, month, year);
        benchmark::DoNotOptimize(day + month + year);
    }
}
BENCHMARK(BM_DecodeDateText);

// The throwing path, taken by every incomplete text.
void BM_DecodeDateTextFails(benchmark::State& state)
{
    const std::u32string text = U"03/11/07";
    for (auto _ : state) {
        std::int32_t day = 0, month = 0, year = 0;
        try {
            core::DecodeDateText(text, day, month, year);
        } catch (const core::EConvertError&) {
            benchmark::DoNotOptimize(year);
        }
    }
}
BENCHMARK(BM_DecodeDateTextFails);

// Argument: the span in years, up to the widest that four-digit years allow.
void BM_CountAgeDays(benchmark::State& state)
{
    const core::TDateParts today{16, 12, 9999};
    const core::TDateParts birth{3, 11, today.Year - static_cast<std::int32_t>(state.range(0))};
    for (auto _ : state) {
        benchmark::DoNotOptimize(&birth);
        benchmark::DoNotOptimize(core::CountAgeDays(birth, today));
    }
}
BENCHMARK(BM_CountAgeDays)->Arg(1)->Arg(100)->Arg(9999);

void BM_AgeLine(benchmark::State& state)
{
    const core::TDateParts birth{3, 11, 2007}, today{16, 12, 2026};
    for (auto _ : state)
        benchmark::DoNotOptimize(core::AgeLine(birth, today));
}
BENCHMARK(BM_AgeLine);

} // namespace
