// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// One tick of the closing animation on the real main window: the region work
// and handing the region to the window, without the repaint that follows.
#include "Unit1.h"
#include "app/application.h"
#include "programtest.h"

#include <QDate>

#include <benchmark/benchmark.h>

namespace {

void BM_Timer1Tick(benchmark::State& state)
{
    for (auto _ : state)
        Main->Timer1Timer(Main->Timer1);
    Main->setMask(QRegion()); // whole again for the next case
}
BENCHMARK(BM_Timer1Tick);

} // namespace

int main(int argc, char** argv)
{
    app::Application application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    if (!programtest::StartProgram(QDate(2026, 12, 16)))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
