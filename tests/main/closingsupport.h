// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// Shared by the closing tests: the outline of the window tick by tick as
// worked out on paper, and what each tick left behind.
#pragma once

#include "programtest.h"

#include <QMetaObject>
#include <QMetaType>
#include <QRegion>
#include <QString>

#include <vector>

class QWidget;
class TMain;

namespace closing {

// The outline one tick leaves, by the corners handed to the region functions.
struct Outline {
    bool rounded; // else split
    int left, top, right, bottom; // split: the gap, from the left part's right edge to the right part's left edge
    QRegion Region(int W, int H) const; // outer coordinates
    QString Text() const;
};
constexpr Outline Rounded(int left, int top, int right, int bottom)
{
    return {true, left, top, right, bottom};
}
constexpr Outline Split(int leftEnd, int rightStart)
{
    return {false, leftEnd, 0, rightStart, 0};
}

struct Tick {
    bool shrinking; // ShrinkPhase after the tick
    int step; // RegionStep after the tick
    Outline outline;
};

// One whole cycle of a window of outer size W x H, from a close request in the
// shrinking phase, after which it starts again.
struct AnimationTable {
    int W;
    int H;
    std::vector<Tick> cycle;

    // The k-th tick (from 1) after a close request made in the given phase.
    const Tick& After(int k, bool startShrinking) const;
};

// The stored client size as the suites' fonts scale it, framed on the offscreen platform: 164 x 251.
extern const AnimationTable StoredSize;

// Gives Main's client area the size that makes its outer size W x H; false if it did not take.
[[nodiscard]] bool SetOuterSize(int W, int H);

// What each tick of Timer1 left behind, observed after the program's handler.
class TickRecorder {
public:
    struct Seen {
        bool shrinking;
        int step;
        QRegion mask;
    };

    explicit TickRecorder(TMain* window);
    ~TickRecorder();
    TickRecorder(const TickRecorder&) = delete;
    TickRecorder& operator=(const TickRecorder&) = delete;

    // The first tick seen that does not follow the table from a close request in
    // the given phase, with what it should have been; empty when they all do.
    [[nodiscard]] QString DifferenceFrom(const AnimationTable& table, bool startShrinking) const;

    std::vector<Seen> ticks;

private:
    TMain* m_window;
    QMetaObject::Connection m_connection;
};

} // namespace closing

Q_DECLARE_METATYPE(closing::Tick)
