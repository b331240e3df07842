// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// The program as a suite runs it: started on a fixed day with a recorder that
// answers its message boxes, and stopped when the fixture goes, whatever the
// suite left behind.
#pragma once

#include "programtest.h"

#include <QDate>

namespace programtest {

class ProgramFixture {
public:
    // giveUpMs: how long an unanswered box may stay up before it is closed (see MessageBoxes).
    explicit ProgramFixture(int giveUpMs = 10000);
    ~ProgramFixture();
    ProgramFixture(const ProgramFixture&) = delete;
    ProgramFixture& operator=(const ProgramFixture&) = delete;

    // Main shown, active and through its first activation on that day; false, with a message, on failure.
    [[nodiscard]] bool Start(const QDate& today);
    // Both windows created and Main never shown: a window the window system has not activated.
    void StartUnshown(const QDate& today);
    void Stop();

    MessageBoxes& Boxes() { return m_boxes; }
    // The boxes seen so far, and the replies planned, forgotten: for a suite's init().
    void ForgetBoxes() { m_boxes.Forget(); }

private:
    MessageBoxes m_boxes;
    bool m_running = false;
};

} // namespace programtest
