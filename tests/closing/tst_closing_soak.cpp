// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// A long animation and many About box showings leave nothing behind; the
// sanitizer build's leak checker looks at what is left when the process ends.
#include "Unit1.h"
#include "Unit2.h"
#include "closingsupport.h"
#include "platform/shape/region.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

qsizetype ObjectCount()
{
    return Main->findChildren<QObject*>().size() + AboutBox->findChildren<QObject*>().size()
           + QApplication::topLevelWidgets().size() + qApp->children().size();
}

// One showing and dismissal, as a user would do it; false on failure.
bool AboutCycle(const QDate& nextDay)
{
    Main->Info1->trigger();
    if (Main->isEnabled())
        return false;
    // Dismissed once it is up and has the keyboard.
    if (!QTest::qWaitFor([] { return QApplication::focusWidget() == AboutBox->OKButton; }, 5000))
        return false;
    programtest::SetToday(nextDay);
    QTest::mouseClick(AboutBox->OKButton, Qt::LeftButton);
    if (AboutBox->isVisible())
        return false;
    // Each dismissal must reach a fresh activation, which shows the new day.
    return QTest::qWaitFor([&nextDay] { return Main->StatusPanel0->text() == programtest::StatusLine(nextDay); }, 5000);
}

} // namespace

class TestClosingSoak : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void tenThousandTicks();
    void twoHundredAboutCycles();
};

void TestClosingSoak::initTestCase()
{
    QVERIFY(programtest::StartProgram(closing::BaseToday));
}

void TestClosingSoak::cleanupTestCase()
{
    programtest::StopProgram();
}

void TestClosingSoak::tenThousandTicks()
{
    constexpr int Ticks = 10000;
    const int W = platform::WindowWidth(Main);
    const int H = platform::WindowHeight(Main);
    const qsizetype objects = ObjectCount();

    ShrinkPhase = true;
    RegionStep = 1;
    for (int k = 0; k < Ticks; ++k)
        Main->Timer1Timer(Main->Timer1);

    const closing::Tick last = closing::ExpectedTicks(W, H, true, Ticks).back();
    QCOMPARE(ShrinkPhase, last.shrinking);
    QCOMPARE(RegionStep, last.step);
    QCOMPARE(Main->mask(), closing::AsMask(Main, last.region));
    QCOMPARE(ObjectCount(), objects);
    Main->clearMask();
}

void TestClosingSoak::twoHundredAboutCycles()
{
    constexpr int Cycles = 200;
    // The first simulated click creates the test's pointing device; count after it.
    QVERIFY(AboutCycle(closing::BaseToday.addDays(-1)));
    const qsizetype objects = ObjectCount();

    for (int i = 0; i < Cycles; ++i)
        QVERIFY2(AboutCycle(closing::BaseToday.addDays(i + 1)), qPrintable(QStringLiteral("cycle %1").arg(i + 1)));

    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTRY_VERIFY(Main->isActiveWindow());
    QVERIFY(Main->isEnabled());
    QCOMPARE(ObjectCount(), objects);
}

PROGRAMTEST_MAIN(TestClosingSoak)
#include "tst_closing_soak.moc"
