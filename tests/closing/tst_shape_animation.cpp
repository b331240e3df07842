// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// The closing animation tick by tick: phase, step and the window's outline,
// over more than one whole cycle, for the stored size and for another one.
#include "Unit1.h"
#include "closingsupport.h"
#include "platform/shape/region.h"

#include <QLayout>
#include <QTest>
#include <QTimer>

namespace {

// The client size as loaded, before any test changes it.
QSize StoredClient;

void SetClientSize(const QSize& size)
{
    Main->centralWidget()->setFixedSize(size);
    Main->layout()->activate();
}

bool OuterSizeIs(int W, int H)
{
    return QTest::qWaitFor([W, H] { return platform::WindowWidth(Main) == W && platform::WindowHeight(Main) == H; },
                           5000);
}

} // namespace

class TestShapeAnimation : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void tickSequence_data();
    void tickSequence();
    void outerSizeIsReadAtEachTick();
};

void TestShapeAnimation::initTestCase()
{
    QVERIFY(programtest::StartProgram(closing::BaseToday));
    StoredClient = Main->centralWidget()->size();
    QVERIFY(!Main->Timer1->isActive());
}

void TestShapeAnimation::cleanupTestCase()
{
    programtest::StopProgram();
}

void TestShapeAnimation::tickSequence_data()
{
    QTest::addColumn<QSize>("client");
    QTest::addColumn<int>("W");
    QTest::addColumn<int>("H");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<bool>("shrinking");
    QTest::addColumn<int>("step");
    QTest::addColumn<QRegion>("region");

    // Two more outer widths where a bound is met exactly: W = 243, odd, whose
    // half-gap reaches W div 2 = 121 only if the half truncates, in a window
    // lower than wide; and W = 251, which a shrinking inset reaches exactly.
    const int frameWidth = platform::WindowWidth(Main) - StoredClient.width();
    const QSize exactHalf(243 - frameWidth, 150);
    const QSize exactInset(251 - frameWidth, 300);
    for (const QSize& client : {StoredClient, exactHalf, exactInset}) {
        SetClientSize(client);
        QCoreApplication::processEvents();
        const int W = platform::WindowWidth(Main);
        const int H = platform::WindowHeight(Main);
        QVERIFY(W > 0 && H > 0);

        // One cycle ends with the tick that returns to shrinking from step 1.
        const auto probe = closing::ExpectedTicks(W, H, true, 1000);
        int cycle = 0;
        while (!(probe[cycle].shrinking && probe[cycle].step == 1))
            ++cycle;
        ++cycle;
        const int count = 2 * cycle + 3;
        const auto ticks = closing::ExpectedTicks(W, H, true, count);
        for (int k = 1; k <= count; ++k) {
            const closing::Tick& tick = ticks[k - 1];
            QTest::addRow("%dx%d tick %02d %s", W, H, k, qPrintable(tick.drawing))
                << client << W << H << k << tick.shrinking << tick.step << tick.region;
        }
    }
    SetClientSize(StoredClient);
}

// Each row starts as a close request does and runs its number of ticks.
void TestShapeAnimation::tickSequence()
{
    QFETCH(QSize, client);
    QFETCH(int, W);
    QFETCH(int, H);
    QFETCH(int, ticks);
    QFETCH(bool, shrinking);
    QFETCH(int, step);
    QFETCH(QRegion, region);

    if (Main->centralWidget()->size() != client)
        SetClientSize(client);
    QVERIFY(OuterSizeIs(W, H));

    ShrinkPhase = true;
    RegionStep = 1;
    Main->clearMask();
    for (int k = 0; k < ticks; ++k)
        Main->Timer1Timer(Main->Timer1);

    QCOMPARE(ShrinkPhase, shrinking);
    QCOMPARE(RegionStep, step);
    QCOMPARE(Main->mask(), closing::AsMask(Main, region));
}

// A window that changes size between ticks is shaped by its new size.
void TestShapeAnimation::outerSizeIsReadAtEachTick()
{
    SetClientSize(StoredClient);
    const int W = platform::WindowWidth(Main);
    const int H = platform::WindowHeight(Main);
    QVERIFY(OuterSizeIs(W, H));

    ShrinkPhase = true;
    RegionStep = 1;
    Main->Timer1Timer(Main->Timer1);
    QCOMPARE(Main->mask(), closing::AsMask(Main, closing::ExpectedTicks(W, H, true, 1)[0].region));

    const QSize wider(StoredClient.width() + 40, StoredClient.height());
    SetClientSize(wider);
    QVERIFY(OuterSizeIs(W + 40, H));
    Main->Timer1Timer(Main->Timer1);
    QCOMPARE(RegionStep, TMain::RegionStepStart + 2 * TMain::RegionStepPerTick);
    QCOMPARE(Main->mask(), closing::AsMask(Main, closing::ExpectedTicks(W + 40, H, true, 2)[1].region));

    SetClientSize(StoredClient);
    QVERIFY(OuterSizeIs(W, H));
    Main->clearMask();
}

PROGRAMTEST_MAIN(TestShapeAnimation)
#include "tst_shape_animation.moc"
