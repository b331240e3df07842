// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// Every way of closing the main window asks the close question while the outline
// animates; refusing keeps the program going with the window whole again.
#include "Unit1.h"
#include "closingsupport.h"
#include "platform/shape/region.h"
#include "programfixture.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using programtest::MessageBoxes;
using programtest::Reply;

namespace {

enum class Path { Chiudi, CloseBox, SessionManager };

// Asks to close along the given path; false when the window stayed open.
bool RequestClose(Path path)
{
    switch (path) {
    case Path::Chiudi:
        Main->Chiudi1->trigger();
        return !Main->isVisible();
    case Path::CloseBox:
        return Main->close();
    case Path::SessionManager:
        return Main->CloseQuery();
    }
    return false;
}

enum class Answer { ClickNo, Escape, NKey, CloseTheBox };

Reply Answering(Answer answer, const std::function<bool()>& ready)
{
    switch (answer) {
    case Answer::ClickNo:
        return programtest::ClickButton(QStringLiteral("&No"), ready);
    case Answer::Escape:
        return programtest::PressKey(Qt::Key_Escape, ready);
    case Answer::NKey:
        return programtest::PressKey(Qt::Key_N, ready);
    case Answer::CloseTheBox:
        return programtest::CloseBox(ready);
    }
    qFatal("unknown answer");
}

// Each phase's first tick, ten on from the 1 a close request leaves.
constexpr int FirstStep = 11;

// The one box a close request showed, answered and as the user must see it.
[[nodiscard]] QString ConfirmBoxFault(const MessageBoxes& boxes)
{
    if (boxes.Seen().isEmpty() || boxes.GaveUp())
        return QStringLiteral("the confirmation box was never answered");
    return programtest::ConfirmBoxDifference(boxes.Seen().first());
}

} // namespace

Q_DECLARE_METATYPE(Path)
Q_DECLARE_METATYPE(Answer)

class TestCloseConfirm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { m_program.ForgetBoxes(); }
    void refusedClose_data();
    void refusedClose();
    void secondRequestKeepsThePhase_data();
    void secondRequestKeepsThePhase();
    void sessionManagerMayEnd();
    void requestWhileAskingTakesTheAnswer_data();
    void requestWhileAskingTakesTheAnswer();
    void focusBackInEntryAfterMenuBarKeyboard_data();
    void focusBackInEntryAfterMenuBarKeyboard();

private:
    // Some rows wait a whole cycle for the phase they stop in.
    programtest::ProgramFixture m_program{20000};
};

void TestCloseConfirm::initTestCase()
{
    QVERIFY(m_program.Start(QDate(2007, 2, 28)));
    QVERIFY(closing::SetOuterSize(closing::StoredSize.W, closing::StoredSize.H));
}

void TestCloseConfirm::refusedClose_data()
{
    QTest::addColumn<Path>("path");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QString>("birth");
    QTest::addColumn<QString>("days");

    // Today is 28/02/2007; each row calculates a different age so that a stale result cannot pass.
    // clang-format off
    QTest::newRow("Chiudi, No") << Path::Chiudi << Answer::ClickNo << "01/02/2007" << "27";
    QTest::newRow("Chiudi, Escape") << Path::Chiudi << Answer::Escape << "20/02/2007" << "8";
    QTest::newRow("Chiudi, N key") << Path::Chiudi << Answer::NKey << "28/01/2007" << "31";
    QTest::newRow("Chiudi, box closed") << Path::Chiudi << Answer::CloseTheBox << "28/02/2006" << "365";
    QTest::newRow("close box, No") << Path::CloseBox << Answer::ClickNo << "27/02/2007" << "1";
    QTest::newRow("close box, Escape") << Path::CloseBox << Answer::Escape << "01/01/2007" << "58";
    QTest::newRow("session manager, No") << Path::SessionManager << Answer::ClickNo << "10/02/2007" << "18";
    QTest::newRow("session manager, box closed") << Path::SessionManager << Answer::CloseTheBox << "14/02/2007"
                                                  << "14";
    // clang-format on
}

void TestCloseConfirm::refusedClose()
{
    QFETCH(Path, path);
    QFETCH(Answer, answer);
    QFETCH(QString, birth);
    QFETCH(QString, days);

    const bool startShrinking = ShrinkPhase;
    closing::TickRecorder recorder(Main);
    // Answered only once the animation has visibly run for a while.
    MessageBoxes& boxes = m_program.Boxes();
    boxes.Plan(Answering(answer, [&recorder] { return recorder.ticks.size() >= 6; }));

    QVERIFY(!RequestClose(path));

    const QString box = ConfirmBoxFault(boxes);
    QVERIFY2(box.isEmpty(), qPrintable(box));
    QVERIFY(recorder.ticks.size() >= 6);
    const QString animation = recorder.DifferenceFrom(closing::StoredSize, startShrinking);
    QVERIFY2(animation.isEmpty(), qPrintable(animation));

    QVERIFY(!Main->Timer1->isActive());
    QCOMPARE(Main->mask(), QRegion()); // whole again, with no shape at all
    QVERIFY(Main->isVisible());

    // The program goes on.
    programtest::Type(birth);
    programtest::ClickCalcola();
    QCOMPARE(Main->Label5->text(), days);
    QCOMPARE(Main->Label4->text(), QString::number(days.toInt() * 24));
    QVERIFY(!Main->Timer1->isActive());
}

void TestCloseConfirm::secondRequestKeepsThePhase_data()
{
    QTest::addColumn<bool>("stopWhileShrinking");

    QTest::newRow("first stopped while shrinking") << true;
    QTest::newRow("first stopped while split") << false;
}

void TestCloseConfirm::secondRequestKeepsThePhase()
{
    QFETCH(bool, stopWhileShrinking);

    MessageBoxes& boxes = m_program.Boxes();
    {
        closing::TickRecorder recorder(Main);
        boxes.Plan(programtest::ClickButton(QStringLiteral("&No"), [&recorder, stopWhileShrinking] {
            // Past the first inset, so that the second request visibly starts again at step 1.
            return recorder.ticks.size() >= 2 && ShrinkPhase == stopWhileShrinking && RegionStep > FirstStep;
        }));
        QVERIFY(!RequestClose(Path::Chiudi));
        const QString box = ConfirmBoxFault(boxes);
        QVERIFY2(box.isEmpty(), qPrintable(box));
    }
    QCOMPARE(ShrinkPhase, stopWhileShrinking);
    QVERIFY(RegionStep > FirstStep);

    closing::TickRecorder recorder(Main);
    boxes.Forget();
    boxes.Plan(programtest::ClickButton(QStringLiteral("&No"), [&recorder] { return recorder.ticks.size() >= 3; }));
    QVERIFY(!RequestClose(Path::Chiudi));
    const QString box = ConfirmBoxFault(boxes);
    QVERIFY2(box.isEmpty(), qPrintable(box));

    QVERIFY(!recorder.ticks.empty());
    QCOMPARE(recorder.ticks.front().shrinking, stopWhileShrinking);
    QCOMPARE(recorder.ticks.front().step, FirstStep);
    const QString animation = recorder.DifferenceFrom(closing::StoredSize, stopWhileShrinking);
    QVERIFY2(animation.isEmpty(), qPrintable(animation));
    QCOMPARE(Main->mask(), QRegion()); // whole again, with no shape at all
}

// The session manager's question before log-off: Yes lets the system end the program.
void TestCloseConfirm::sessionManagerMayEnd()
{
    MessageBoxes& boxes = m_program.Boxes();
    boxes.Plan(QStringLiteral("&Yes"));
    QVERIFY(RequestClose(Path::SessionManager));
    const QString box = ConfirmBoxFault(boxes);
    QVERIFY2(box.isEmpty(), qPrintable(box));
}

void TestCloseConfirm::requestWhileAskingTakesTheAnswer_data()
{
    QTest::addColumn<Path>("first");
    QTest::addColumn<Path>("second");
    QTest::addColumn<bool>("yes");
    QTest::newRow("Chiudi asking, a log-off, No") << Path::Chiudi << Path::SessionManager << false;
    QTest::newRow("a log-off asking, the close box, No") << Path::SessionManager << Path::CloseBox << false;
    QTest::newRow("a log-off asking, another, Yes") << Path::SessionManager << Path::SessionManager << true;
}

// One question at a time: a request made while the close question is up opens no second box and gets its answer.
void TestCloseConfirm::requestWhileAskingTakesTheAnswer()
{
    QFETCH(Path, first);
    QFETCH(Path, second);
    QFETCH(bool, yes);

    bool secondScheduled = false;
    bool secondAsked = false;
    bool secondAnswered = false;
    bool secondAnswer = !yes;
    // The answer waits until the second request is being made, from within the first one's box.
    auto secondRequestMade = [&] {
        if (!secondScheduled) {
            secondScheduled = true;
            QTimer::singleShot(0, Main, [&] {
                secondAsked = true;
                secondAnswer = RequestClose(second);
                secondAnswered = true;
            });
        }
        return secondAsked;
    };
    MessageBoxes& boxes = m_program.Boxes();
    boxes.Plan(programtest::ClickButton(yes ? QStringLiteral("&Yes") : QStringLiteral("&No"), secondRequestMade));
    QCOMPARE(RequestClose(first), yes);
    QVERIFY(secondAnswered);
    QCOMPARE(secondAnswer, yes);
    QCOMPARE(boxes.Seen().size(), 1);
    const QString box = ConfirmBoxFault(boxes);
    QVERIFY2(box.isEmpty(), qPrintable(box));
    QCOMPARE(Main->isVisible(), true);
    QCOMPARE(Main->Timer1->isActive(), yes);
    if (!yes)
        QCOMPARE(Main->mask(), QRegion()); // whole again, with no shape at all
    Main->Timer1->stop();
}

void TestCloseConfirm::focusBackInEntryAfterMenuBarKeyboard_data()
{
    QTest::addColumn<Path>("path");

    QTest::newRow("close box") << Path::CloseBox;
    QTest::newRow("Chiudi") << Path::Chiudi;
}

// A lone Alt takes the keyboard to the menu bar, and a window manager that takes the F4 of Alt+F4 for itself
// leaves the window just that before it asks it to close. The box takes the keyboard from the menu bar; after No
// the keyboard is back in Edit1, where it was before.
void TestCloseConfirm::focusBackInEntryAfterMenuBarKeyboard()
{
    QFETCH(Path, path);

    QVERIFY(QTest::qWaitForWindowActive(Main));
    Main->ResetEntry(true);
    QTest::keyClick(Main->Edit1, Qt::Key_Alt);
    QCOMPARE(QApplication::focusWidget(), Main->MainMenu1);

    m_program.Boxes().Plan(QStringLiteral("&No"));
    QVERIFY(!RequestClose(path));
    QCOMPARE(m_program.Boxes().Seen().size(), 1);
    QVERIFY(QTest::qWaitForWindowActive(Main));
    QTRY_COMPARE(QApplication::focusWidget(), Main->Edit1);
    QVERIFY(Main->MainMenu1->activeAction() == nullptr);
}

PROGRAMTEST_MAIN(TestCloseConfirm)
#include "tst_close_confirm.moc"
