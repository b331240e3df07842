// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// What the offscreen window tests share: the program started as app/main.cpp
// starts it, a fixed today, typing an entry, and a recorder that answers the
// program's modal message boxes.
#pragma once

#include "app/application.h"
#include "programtexts.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string_view>

class QWidget;

namespace programtest {

// A text of programtexts.h as Qt holds it, and the age line for those years and days.
QString Shown(std::string_view text);
QString AgeLine(int years, int days);

// A fixed today for the program's clock.
void SetToday(const QDate& today);

// Drops the offscreen platform's notes that it ignores masks, raising and size
// hints, which every animation tick would otherwise print.
void QuietOffscreenNotes();

// The status line that an activation on that day writes.
QString StatusLine(const QDate& today);

// One TMain and one TAboutBox, Main shown, active and through its first
// activation on that day, in the program's application (PROGRAMTEST_MAIN).
// False (with a message) on failure.
bool StartProgram(const QDate& today);
void StopProgram();

// Runs the main window's activation handler as the platform does, through the guard.
void RunActivation();

// Activates a window that another of the suite's windows has taken the focus
// from, asking again while the other keeps it; false if it never got it.
[[nodiscard]] bool ActivateAgain(QWidget* window);

// Replaces Edit1's text: typed key by key, or inserted whole as a paste
// would for texts the keyboard cannot produce.
void Type(const QString& text);
void Paste(const QString& text);
void ClickCalcola();

QString TodayEntry(const QDate& today); // "dd/mm/yyyy"

// A designed position or size as the form's load-time scaling makes it (Main unless another form is named).
int Scaled(int designed, const QWidget* form = nullptr);
QRect Scaled(const QRect& designed, const QWidget* form = nullptr);

// The objects both windows and the application hold: what a long run must not add to.
qsizetype ProgramObjectCount();

// What a window's mask must be for a region given relative to its outer top-left corner.
QRegion AsMask(const QWidget* window, const QRegion& outer);

// Sets its flag once the scope that holds it has been left, unwinding included.
struct SetsOnLeaving {
    bool& left;
    ~SetsOnLeaving() { left = true; }
};

// The program's error text as the box shows it (lone CRs become lines).
QString ErrorBoxText();

// What one modal message box showed, as it was when it was answered.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QString defaultButton;
    QString escapeButton;
    QString focused; // text of the focused button, if a button has the focus
    QRect geometry;
    QRect screen;
    bool planned = false;
};

// The first difference between a seen box and the close question as it must look; empty when there is none.
[[nodiscard]] QString ConfirmBoxDifference(const SeenBox& seen);

// How to answer a box: click a button by its text, press a key on the focused
// control, or close the box. whileOpen, if given, runs first with the box
// still open; ready, if given, holds the answer back until it is true.
struct Reply {
    QString button{};
    int key = 0;
    std::function<void(QMessageBox*)> whileOpen{};
    std::function<bool()> ready{};
    bool closeBox = false;
};

// Ways of answering, each held back until ready (if given) holds.
Reply ClickButton(const QString& text, std::function<bool()> ready = {});
Reply PressKey(Qt::Key key, std::function<bool()> ready = {});
Reply CloseBox(std::function<bool()> ready = {});

// For as long as it lives, every modal QMessageBox is recorded once it has the
// keyboard, and answered with the next planned reply. A box nobody planned for
// is dismissed with its escape button. Whatever box or modal window is still
// up giveUpMs after it opened (or was answered) is closed, so that a failing
// test never hangs; GaveUp() then tells.
class MessageBoxes : public QObject {
public:
    explicit MessageBoxes(int giveUpMs = 10000);

    void Plan(Reply reply);
    void Plan(const QString& button) { Plan(Reply{.button = button}); }
    void Forget(); // the record and any plans left over

    const QList<SeenBox>& Seen() const { return m_seen; }
    bool GaveUp() const { return m_gaveUp; }
    // Waits (a few seconds at most) until that many boxes have been seen.
    bool WaitForSeen(int count, int timeoutMs = 5000) const;

private:
    void Poll();
    bool Late(QWidget* window); // true once window has been up for giveUpMs

    int m_giveUpMs;
    QTimer m_poll;
    QPointer<QWidget> m_watched; // the modal window being timed
    QElapsedTimer m_watchedFor;
    int m_ticksOpen = 0;
    QPointer<QMessageBox> m_answered;
    bool m_gaveUp = false;
    QList<Reply> m_plans;
    QList<SeenBox> m_seen;
};

} // namespace programtest

// The main() of a window suite: the program's application, as app/main.cpp makes it.
#define PROGRAMTEST_MAIN(TestClass)                                                                                    \
    int main(int argc, char* argv[])                                                                                   \
    {                                                                                                                  \
        app::Application application(argc, argv);                                                                      \
        TestClass test;                                                                                                \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
