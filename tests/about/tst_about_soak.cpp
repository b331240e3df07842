// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// Many About box showings leave nothing behind; the sanitizer build's leak
// checker looks at what is left when the process ends.
#include "Unit1.h"
#include "Unit2.h"
#include "aboutsteps.h"
#include "programfixture.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

const QDate Today(2007, 2, 28);

// One showing and dismissal, as a user would do it; false on failure.
bool AboutCycle(const QDate& nextDay)
{
    if (!about::OpenAboutBox() || Main->isEnabled())
        return false;
    programtest::SetToday(nextDay);
    QTest::mouseClick(AboutBox->OKButton, Qt::LeftButton);
    if (AboutBox->isVisible())
        return false;
    // Each dismissal must reach a fresh activation, which shows the new day.
    return QTest::qWaitFor([&nextDay] { return Main->StatusPanel0->text() == programtest::StatusLine(nextDay); }, 5000);
}

} // namespace

class TestAboutSoak : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void twoHundredAboutCycles();

private:
    programtest::ProgramFixture m_program;
};

void TestAboutSoak::initTestCase()
{
    QVERIFY(m_program.Start(Today));
}

void TestAboutSoak::twoHundredAboutCycles()
{
    constexpr int Cycles = 200;
    // The first simulated click creates the test's pointing device; count after it.
    QVERIFY(AboutCycle(Today.addDays(-1)));
    const qsizetype objects = programtest::ProgramObjectCount();

    for (int i = 0; i < Cycles; ++i)
        QVERIFY2(AboutCycle(Today.addDays(i + 1)), qPrintable(QStringLiteral("cycle %1").arg(i + 1)));

    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTRY_VERIFY(Main->isActiveWindow());
    QVERIFY(Main->isEnabled());
    // None left over by the cycles. The start may count one object of a moment, not yet gone (once under Wine,
    // slowed down: 43 then, 42 at the end), so fewer at the end is no fault.
    QTRY_VERIFY2(
        programtest::ProgramObjectCount() <= objects,
        qPrintable(QStringLiteral("%1 objects, %2 at the start").arg(programtest::ProgramObjectCount()).arg(objects)));
    QVERIFY(m_program.Boxes().Seen().isEmpty());
}

PROGRAMTEST_MAIN(TestAboutSoak)
#include "tst_about_soak.moc"
