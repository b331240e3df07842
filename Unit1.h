// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// The main window: the birth-date entry, the calculate command, today's date
// in the status line and the confirmed close with its animated outline.
#pragma once

#include "platform/access/accessiblelabel.h"
#include "platform/access/announcement.h"
#include "platform/access/statuspanel.h"
#include "ui_Unit1.h"

#include <QLabel>
#include <QList>
#include <QMainWindow>
#include <QString>

#include <cstdint>
#include <exception>

class QTimer;

class TMain : public QMainWindow, public Ui::TMain {
    Q_OBJECT
public:
    explicit TMain(QWidget* parent = nullptr);

    // The layout is stored for this text height of the window's font.
    static constexpr int DesignTextHeight = 18;
    // The closing animation: Timer1's beat, the step each close request starts
    // from, and how far the outline moves each tick.
    static constexpr int Timer1Interval = 120; // milliseconds
    static constexpr int RegionStepStart = 1;
    static constexpr int RegionStepPerTick = 10;
    static constexpr int ShrinkCornerEllipse = 20; // width and height of the shrinking outline's corners

    platform::StatusPanel* StatusPanel0 = nullptr; // the status bar's one panel
    QTimer* Timer1 = nullptr;
    platform::Announcement* ResultsAnnouncement = nullptr; // each calculation's results, told to a screen reader

    void FormCreate(QObject* Sender);
    void FormActivate(QObject* Sender);
    void FormCloseQuery(QObject* Sender, bool& CanClose);
    void Button1Click(QObject* Sender);
    void Info1Click(QObject* Sender);
    void Chiudi1Click(QObject* Sender);
    void Timer1Timer(QObject* Sender);
    void AppException(QObject* Sender, std::exception_ptr E);

    void ResetEntry(bool focusEntry);

    // Every request to close, the session manager's before log-off included,
    // asks here; false keeps the window open. One question at a time: a request
    // made while it is up takes its answer.
    bool CloseQuery();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // A result as the window shows it: the value under the heading that names it.
    struct ResultRow {
        QLabel* heading;
        platform::AccessibleLabel* value;
    };
    // The results, in the order they are told: the one place that pairs each heading with its value.
    QList<ResultRow> ResultRows() const;

    // The steps of construction, each named for what it sets up.
    void SetupWindow();
    void PairResultRows();
    void SetupFonts();
    void SetupStatusPanel();
    // Anew whenever the system's colours change: the window's own, or the system's under high contrast.
    void SetupColours();
    void SetupTimer();
    void ScaleToFont();
    void ConnectHandlers();

    // Today's fields and the status line, as an activation reads them.
    void ReadToday();
    // The results as a screen reader's user reads the window: each heading with its value.
    void AnnounceResults();
    void ConnectSession();

    bool SessionMayEnd = false; // the last log-off or shut-down asked was agreed to
    bool EndingWithSession = false; // and the session is ending the program
};

extern TMain* Main;

// Unit-level state shared by the handlers.
extern QString TodayText;
extern QString BirthText;
extern std::int32_t BirthDay, BirthMonth, BirthYear;
extern std::int32_t TodayDay, TodayMonth, TodayYear;
extern std::int32_t AgeDays;
extern bool ShrinkPhase;
extern std::int32_t RegionStep;
