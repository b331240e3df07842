// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// Shared by the closing and About box tests: the expected outline of the
// window tick by tick, and what each tick left behind.
#pragma once

#include "programtest.h"

#include <QDate>
#include <QRegion>
#include <QString>
#include <QTimer>

#include <vector>

class QWidget;
class TMain;

namespace closing {

// The day the program believes it is, unless a test moves it.
inline const QDate BaseToday{2007, 2, 28};

// What a window's mask must be for a region given relative to its outer
// top-left corner.
QRegion AsMask(const QWidget* window, const QRegion& outer);

// The outline after one tick of the closing animation.
struct Tick {
    bool shrinking; // ShrinkPhase after the tick
    int step; // RegionStep after the tick
    QRegion region; // outer coordinates
    QString drawing; // what the tick drew, for messages
};

// The first count ticks from RegionStep 1 in the given phase, for a window of
// outer size W x H.
std::vector<Tick> ExpectedTicks(int W, int H, bool startShrinking, int count);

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

    std::vector<Seen> ticks;

private:
    QMetaObject::Connection m_connection;
};

} // namespace closing
