// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// A long animation leaves nothing behind; the sanitizer build's leak checker
// looks at what is left when the process ends.
#include "Unit1.h"
#include "closingsupport.h"
#include "programfixture.h"

#include <QTest>

class TestClosingSoak : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void tenThousandTicks();

private:
    programtest::ProgramFixture m_program;
};

void TestClosingSoak::initTestCase()
{
    QVERIFY(m_program.Start(QDate(2007, 2, 28)));
    QVERIFY(closing::SetOuterSize(closing::StoredSize.W, closing::StoredSize.H));
}

void TestClosingSoak::tenThousandTicks()
{
    constexpr int Ticks = 10000;
    const qsizetype objects = programtest::ProgramObjectCount();

    ShrinkPhase = true;
    RegionStep = 1;
    for (int k = 0; k < Ticks; ++k)
        Main->Timer1Timer(Main->Timer1);

    const closing::Tick& last = closing::StoredSize.After(Ticks, true);
    QCOMPARE(ShrinkPhase, last.shrinking);
    QCOMPARE(RegionStep, last.step);
    QCOMPARE(Main->mask(),
             programtest::AsMask(Main, last.outline.Region(closing::StoredSize.W, closing::StoredSize.H)));
    QCOMPARE(programtest::ProgramObjectCount(), objects);
    Main->clearMask();
}

PROGRAMTEST_MAIN(TestClosingSoak)
#include "tst_closing_soak.moc"
