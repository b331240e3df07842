// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "programfixture.h"

#include "Unit1.h"
#include "Unit2.h"

namespace programtest {

ProgramFixture::ProgramFixture(int giveUpMs)
    : m_boxes(giveUpMs)
{
}

ProgramFixture::~ProgramFixture()
{
    Stop();
}

bool ProgramFixture::Start(const QDate& today)
{
    Stop();
    m_boxes.Forget();
    // Set before the attempt, so that a start that fails halfway is still taken down by the next
    // Stop() or the destructor.
    m_running = true;
    return StartProgram(today);
}

void ProgramFixture::StartUnshown(const QDate& today)
{
    Stop();
    m_boxes.Forget();
    m_running = true;
    QuietOffscreenNotes();
    SetToday(today);
    new TMain;
    new TAboutBox;
}

void ProgramFixture::Stop()
{
    // Start() and the destructor call this unconditionally; without a running program the clock
    // and the windows are left alone.
    if (!m_running)
        return;
    m_running = false;
    StopProgram();
}

} // namespace programtest
