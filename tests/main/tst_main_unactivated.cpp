// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// A main window that the window system never activated (no window manager,
// or a compositor that has not handed it the focus yet): Calcola must count
// to a today it has read, not to the zero date the fields start from.
#include "programfixture.h"

#include "Unit1.h"

#include <QApplication>
#include <QTest>

using namespace programtest;

namespace {

const QDate Today(2007, 2, 28);
const QDate Tomorrow(2007, 3, 1);

} // namespace

class TestMainUnactivated : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    // In this order: each goes on from where the one before left the program.
    void nothingReadYet();
    void rejectedEntryReadsNothing();
    void calculationReadsTodayFirst();
    void laterCalculationsKeepThatDay();
    void firstActivationStillRuns();

private:
    ProgramFixture m_program;
};

void TestMainUnactivated::initTestCase()
{
    // Not shown: the offscreen platform activates every window it shows.
    m_program.StartUnshown(Today);
}

void TestMainUnactivated::nothingReadYet()
{
    QTest::qWait(100);
    QVERIFY(Main->StatusPanel0->text().isEmpty());
    QVERIFY(Main->Edit1->text().isEmpty());
    QVERIFY(TodayText.isEmpty());
}

void TestMainUnactivated::rejectedEntryReadsNothing()
{
    Type(QStringLiteral("1/1/2000"));
    m_program.Boxes().Plan(QStringLiteral("OK"));
    ClickCalcola();
    QCOMPARE(m_program.Boxes().Seen().size(), 1);
    QCOMPARE(m_program.Boxes().Seen().first().text, ErrorBoxText());
    QTRY_COMPARE(Main->Edit1->text(), TodayEntry(Today)); // the box's reset
    QVERIFY(Main->StatusPanel0->text().isEmpty());
    m_program.ForgetBoxes();
}

void TestMainUnactivated::calculationReadsTodayFirst()
{
    Type(QStringLiteral("03/11/2000"));
    ClickCalcola();

    QVERIFY2(m_program.Boxes().Seen().isEmpty(), qPrintable(m_program.Boxes().Seen().value(0).text));
    QCOMPARE(Main->Label5->text(), QStringLiteral("2308"));
    QCOMPARE(Main->Label4->text(), QStringLiteral("55392"));
    QCOMPARE(Main->Label6->text(), AgeLine(6, 117));
    // Read as an activation reads it, but the entry keeps what was typed.
    QCOMPARE(Main->StatusPanel0->text(), StatusLine(Today));
    QCOMPARE(TodayText, TodayEntry(Today));
    QCOMPARE(Main->Edit1->text(), QStringLiteral("03/11/2000"));
}

void TestMainUnactivated::laterCalculationsKeepThatDay()
{
    // Only an activation reads today again, as for an activated window.
    SetToday(Tomorrow);
    Type(QStringLiteral("01/02/2007"));
    ClickCalcola();
    QCOMPARE(Main->Label5->text(), QStringLiteral("27"));
    QCOMPARE(Main->StatusPanel0->text(), StatusLine(Today));
}

void TestMainUnactivated::firstActivationStillRuns()
{
    Main->show();
    QVERIFY(QTest::qWaitForWindowActive(Main));
    QTRY_COMPARE(Main->StatusPanel0->text(), StatusLine(Tomorrow));
    QCOMPARE(Main->Edit1->text(), TodayEntry(Tomorrow));

    Type(QStringLiteral("01/02/2007"));
    ClickCalcola();
    QCOMPARE(Main->Label5->text(), QStringLiteral("28"));
}

PROGRAMTEST_MAIN(TestMainUnactivated)

#include "tst_main_unactivated.moc"
