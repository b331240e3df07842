// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "closingsupport.h"

#include "Unit1.h"
#include "platform/shape/region.h"

namespace closing {

QRegion AsMask(const QWidget* window, const QRegion& outer)
{
    return outer.translated(window->frameGeometry().topLeft() - window->geometry().topLeft());
}

std::vector<Tick> ExpectedTicks(int W, int H, bool startShrinking, int count)
{
    const auto size = static_cast<std::size_t>(count);
    const auto rounded = [W, H](int inset) {
        return platform::CreateRoundRectRgn(inset, inset, W - inset, H - inset, TMain::ShrinkCornerEllipse,
                                            TMain::ShrinkCornerEllipse);
    };
    const auto split = [W, H](int halfGap) {
        platform::Region region = platform::CreateRectRgn(0, 0, W / 2 - halfGap, H);
        platform::CombineRgn(region, region, platform::CreateRectRgn(W / 2 + halfGap, 0, W, H), platform::RGN_OR);
        return region;
    };

    // Each phase's first tick moves one step on from where a close request or a phase change left RegionStep.
    constexpr int firstStep = TMain::RegionStepStart + TMain::RegionStepPerTick;
    std::vector<Tick> ticks;
    bool shrinking = startShrinking;
    while (ticks.size() < size) {
        QString switching;
        if (shrinking) {
            int inset = firstStep;
            for (; inset < W && ticks.size() < size; inset += TMain::RegionStepPerTick)
                ticks.push_back({true, inset, rounded(inset), QStringLiteral("inset %1").arg(inset)});
            // The first inset not below W is never seen: its tick already draws the first split.
            switching = QStringLiteral("inset %1 then ").arg(inset);
        }
        for (int halfGap = firstStep; ticks.size() < size; halfGap += TMain::RegionStepPerTick) {
            const bool last = halfGap >= W / 2;
            const QString drawing = switching + QStringLiteral("half-gap %1").arg(halfGap);
            ticks.push_back({last, last ? TMain::RegionStepStart : halfGap, split(halfGap), drawing});
            switching.clear();
            if (last)
                break;
        }
        shrinking = true;
    }
    return ticks;
}

TickRecorder::TickRecorder(TMain* window)
{
    // Connected after the program's own handler, so it sees the tick's outcome.
    m_connection = QObject::connect(window->Timer1, &QTimer::timeout, window, [this, window] {
        ticks.push_back({ShrinkPhase, RegionStep, window->mask()});
    });
}

TickRecorder::~TickRecorder()
{
    QObject::disconnect(m_connection);
}

} // namespace closing
