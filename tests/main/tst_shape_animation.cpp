// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// The closing animation tick by tick: phase, step and the window's outline,
// over more than one whole cycle, for the stored size and for two others.
#include "Unit1.h"
#include "closingsupport.h"
#include "platform/shape/region.h"
#include "programfixture.h"

#include <QTest>
#include <QTimer>

using closing::AnimationTable;
using closing::Rounded;
using closing::Split;

namespace {

// Two outer widths where a bound is met exactly: W = 243, odd, whose half-gap
// reaches W div 2 = 121 only if the half truncates, in a window lower than
// wide; and W = 251, which a shrinking inset reaches exactly.
// clang-format off
const AnimationTable ExactHalf{243, 194, {
    {true, 11, Rounded(11, 11, 232, 183)},
    {true, 21, Rounded(21, 21, 222, 173)},
    {true, 31, Rounded(31, 31, 212, 163)},
    {true, 41, Rounded(41, 41, 202, 153)},
    {true, 51, Rounded(51, 51, 192, 143)},
    {true, 61, Rounded(61, 61, 182, 133)},
    {true, 71, Rounded(71, 71, 172, 123)},
    {true, 81, Rounded(81, 81, 162, 113)},
    {true, 91, Rounded(91, 91, 152, 103)},
    {true, 101, Rounded(101, 101, 142, 93)},
    {true, 111, Rounded(111, 111, 132, 83)},
    {true, 121, Rounded(121, 121, 122, 73)},
    {true, 131, Rounded(131, 131, 112, 63)},
    {true, 141, Rounded(141, 141, 102, 53)},
    {true, 151, Rounded(151, 151, 92, 43)},
    {true, 161, Rounded(161, 161, 82, 33)},
    {true, 171, Rounded(171, 171, 72, 23)},
    {true, 181, Rounded(181, 181, 62, 13)},
    {true, 191, Rounded(191, 191, 52, 3)},
    {true, 201, Rounded(201, 201, 42, -7)},
    {true, 211, Rounded(211, 211, 32, -17)},
    {true, 221, Rounded(221, 221, 22, -27)},
    {true, 231, Rounded(231, 231, 12, -37)},
    {true, 241, Rounded(241, 241, 2, -47)},
    {false, 11, Split(110, 132)},
    {false, 21, Split(100, 142)},
    {false, 31, Split(90, 152)},
    {false, 41, Split(80, 162)},
    {false, 51, Split(70, 172)},
    {false, 61, Split(60, 182)},
    {false, 71, Split(50, 192)},
    {false, 81, Split(40, 202)},
    {false, 91, Split(30, 212)},
    {false, 101, Split(20, 222)},
    {false, 111, Split(10, 232)},
    {true, 1, Split(0, 242)},
}};

// The insets are those of the shrinking phase: the first leaves 251 - 11 = 240 on the right and
// 344 - 11 = 333 below, and 241 is the last that stays under the width. The next would be 251, the
// width itself, so the phase turns there. The split then opens around 251 div 2 = 125, from 125 -
// 11 = 114 and 125 + 11 = 136 on. A half-gap of 131 is the first past 125: that tick still draws
// Split(-6, 256), but leaves the phase and step of the start, true and 1.
const AnimationTable ExactInset{251, 344, {
    {true, 11, Rounded(11, 11, 240, 333)},
    {true, 21, Rounded(21, 21, 230, 323)},
    {true, 31, Rounded(31, 31, 220, 313)},
    {true, 41, Rounded(41, 41, 210, 303)},
    {true, 51, Rounded(51, 51, 200, 293)},
    {true, 61, Rounded(61, 61, 190, 283)},
    {true, 71, Rounded(71, 71, 180, 273)},
    {true, 81, Rounded(81, 81, 170, 263)},
    {true, 91, Rounded(91, 91, 160, 253)},
    {true, 101, Rounded(101, 101, 150, 243)},
    {true, 111, Rounded(111, 111, 140, 233)},
    {true, 121, Rounded(121, 121, 130, 223)},
    {true, 131, Rounded(131, 131, 120, 213)},
    {true, 141, Rounded(141, 141, 110, 203)},
    {true, 151, Rounded(151, 151, 100, 193)},
    {true, 161, Rounded(161, 161, 90, 183)},
    {true, 171, Rounded(171, 171, 80, 173)},
    {true, 181, Rounded(181, 181, 70, 163)},
    {true, 191, Rounded(191, 191, 60, 153)},
    {true, 201, Rounded(201, 201, 50, 143)},
    {true, 211, Rounded(211, 211, 40, 133)},
    {true, 221, Rounded(221, 221, 30, 123)},
    {true, 231, Rounded(231, 231, 20, 113)},
    {true, 241, Rounded(241, 241, 10, 103)},
    {false, 11, Split(114, 136)},
    {false, 21, Split(104, 146)},
    {false, 31, Split(94, 156)},
    {false, 41, Split(84, 166)},
    {false, 51, Split(74, 176)},
    {false, 61, Split(64, 186)},
    {false, 71, Split(54, 196)},
    {false, 81, Split(44, 206)},
    {false, 91, Split(34, 216)},
    {false, 101, Split(24, 226)},
    {false, 111, Split(14, 236)},
    {false, 121, Split(4, 246)},
    {true, 1, Split(-6, 256)},
}};
// clang-format on

const AnimationTable* const Tables[] = {&closing::StoredSize, &ExactHalf, &ExactInset};

} // namespace

// One program serves both tests and all their rows, and the animation's state lives outside this
// class, in ShrinkPhase, RegionStep and Main's mask. Both tests therefore set the phase and the
// step themselves before their first tick, and a new test must do the same.
class TestShapeAnimation : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void tickSequence_data();
    void tickSequence();
    void outerSizeIsReadAtEachTick();

private:
    programtest::ProgramFixture m_program;
};

void TestShapeAnimation::initTestCase()
{
    QVERIFY(m_program.Start(QDate(2007, 2, 28)));
    // The tests make the ticks by calling the handler, so a running timer could add one of its own
    // and put the step ahead.
    QVERIFY(!Main->Timer1->isActive());
}

void TestShapeAnimation::tickSequence_data()
{
    QTest::addColumn<int>("W");
    QTest::addColumn<int>("H");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<closing::Tick>("expected");

    // Two whole cycles and three ticks into the third.
    for (const AnimationTable* table : Tables) {
        // ExactInset has 37 entries, so its rows go up to tick 77; tick 38 starts from the same
        // phase and step as tick 1, which shows that the end of a cycle leads back into its
        // beginning.
        const int count = 2 * int(table->cycle.size()) + 3;
        for (int k = 1; k <= count; ++k) {
            const closing::Tick& tick = table->After(k, true);
            QTest::addRow("%dx%d tick %02d %s", table->W, table->H, k, qPrintable(tick.outline.Text()))
                << table->W << table->H << k << tick;
        }
    }
}

// Each row starts as a close request does and runs its number of ticks.
void TestShapeAnimation::tickSequence()
{
    QFETCH(int, W);
    QFETCH(int, H);
    QFETCH(int, ticks);
    QFETCH(closing::Tick, expected);

    // Rows of one table follow each other at the same size, so only the first of them has to
    // resize the window.
    if (platform::WindowWidth(Main) != W || platform::WindowHeight(Main) != H)
        QVERIFY(closing::SetOuterSize(W, H));

    // Phase true and step 1 are the state before the first tick, which takes the step to 11. A row
    // replays its ticks from here instead of adding one to the row before, so it can also be run
    // alone.
    ShrinkPhase = true;
    RegionStep = 1;
    Main->clearMask();
    for (int k = 0; k < ticks; ++k)
        Main->Timer1Timer(Main->Timer1);

    QCOMPARE(ShrinkPhase, expected.shrinking);
    QCOMPARE(RegionStep, expected.step);
    // Phase and step do not tell what was drawn: the tick that ends a cycle leaves true and 1, yet
    // its outline is the widest split.
    QCOMPARE(Main->mask(), programtest::AsMask(Main, expected.outline.Region(W, H)));
}

// A window that changes size between ticks is shaped by its new size.
void TestShapeAnimation::outerSizeIsReadAtEachTick()
{
    const AnimationTable& stored = closing::StoredSize;
    QVERIFY(closing::SetOuterSize(stored.W, stored.H));

    ShrinkPhase = true;
    RegionStep = 1;
    Main->Timer1Timer(Main->Timer1);
    // The right edge 153 and the bottom 240 are the stored size, 164 by 251, less the inset of 11.
    QCOMPARE(Main->mask(), programtest::AsMask(Main, Rounded(11, 11, 153, 240).Region(stored.W, stored.H)));

    QVERIFY(closing::SetOuterSize(stored.W + 40, stored.H));
    Main->Timer1Timer(Main->Timer1);
    QCOMPARE(RegionStep, 21);
    // The inset is now 21 and the width 164 + 40 = 204, so the right edge is 204 - 21 = 183; a
    // width kept from the first tick would give 143. The height is unchanged: 251 - 21 = 230.
    QCOMPARE(Main->mask(), programtest::AsMask(Main, Rounded(21, 21, 183, 230).Region(stored.W + 40, stored.H)));

    QVERIFY(closing::SetOuterSize(stored.W, stored.H));
    Main->clearMask();
}

PROGRAMTEST_MAIN(TestShapeAnimation)
#include "tst_shape_animation.moc"
