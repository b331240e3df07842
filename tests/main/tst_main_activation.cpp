// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// When the main window's activation runs: at start-up, but not after a
// message box or a visit to another program (back from the About box: tests/about).
// The clock is moved on between steps: only an activation would read it into
// the status line, so a status line that keeps the old day proves none ran.
#include "programfixture.h"

#include "Unit1.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

using namespace programtest;

namespace {

const QDate Today(2007, 2, 28);
const QDate Tomorrow(2007, 3, 1);
const QString StatusToday = StatusLine(Today);

// Long enough for a queued activation to have run.
void Settle()
{
    QTest::qWait(100);
}

} // namespace

class TestMainActivation : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void runsOnceAtStartUp();
    void notAfterMessageBox_data();
    void notAfterMessageBox();
    void notAfterAnotherProgram_data();
    void notAfterAnotherProgram();
    void notAfterRestore();

private:
    // Back in the main window after "15/01/2007" was typed and the clock moved on: neither was touched.
    void VerifyNoActivationRan();

    ProgramFixture m_program;
};

void TestMainActivation::initTestCase()
{
    QVERIFY(m_program.Start(Today));
}

void TestMainActivation::init()
{
    m_program.ForgetBoxes();
    // Empty only before the start-up activation, which the first test waits for.
    if (!Main->StatusPanel0->text().isEmpty() && Main->StatusPanel0->text() != StatusToday) {
        SetToday(Today);
        RunActivation();
    }
}

void TestMainActivation::runsOnceAtStartUp()
{
    QTRY_COMPARE(Main->StatusPanel0->text(), StatusToday);
    QCOMPARE(Main->Edit1->text(), TodayEntry(Today));
    QCOMPARE(QApplication::focusWidget(), Main->Edit1);

    SetToday(Tomorrow);
    Settle();
    QCOMPARE(Main->StatusPanel0->text(), StatusToday);
    QCOMPARE(Main->Edit1->text(), TodayEntry(Today));
    QVERIFY(m_program.Boxes().Seen().isEmpty());
}

void TestMainActivation::notAfterMessageBox_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("title");

    // clang-format off
    QTest::newRow("plain box") << "" << "tst_main_activation";
    QTest::newRow("error box") << "1/1/2000" << Shown(programtexts::ErrorTitle);
    // clang-format on
}

void TestMainActivation::notAfterMessageBox()
{
    QFETCH(QString, entry);
    QFETCH(QString, title);

    SetToday(Tomorrow);
    Type(entry);
    m_program.Boxes().Plan(QStringLiteral("OK"));
    ClickCalcola();
    QCOMPARE(m_program.Boxes().Seen().size(), 1);
    QCOMPARE(m_program.Boxes().Seen().first().title, title);

    // The box's own reset read the new clock; the activation did not run.
    QTRY_COMPARE(QApplication::focusWidget(), Main->Edit1);
    Settle();
    QCOMPARE(Main->Edit1->text(), TodayEntry(Tomorrow));
    QCOMPARE(Main->StatusPanel0->text(), StatusToday);

    // So the count still runs to the day of the last activation.
    Type(QStringLiteral("01/02/2007"));
    ClickCalcola();
    QCOMPARE(Main->Label5->text(), QStringLiteral("27"));
}

void TestMainActivation::VerifyNoActivationRan()
{
    QVERIFY(QTest::qWaitForWindowActive(Main));
    QTRY_COMPARE(QApplication::focusWidget(), Main->Edit1);
    Settle();
    QCOMPARE(Main->StatusPanel0->text(), StatusToday);
    QCOMPARE(Main->Edit1->text(), QStringLiteral("15/01/2007"));
}

void TestMainActivation::notAfterAnotherProgram_data()
{
    QTest::addColumn<bool>("withEntryField");

    QTest::newRow("window without focusable controls") << false;
    QTest::newRow("window with an entry field") << true;
}

void TestMainActivation::notAfterAnotherProgram()
{
    QFETCH(bool, withEntryField);

    Type(QStringLiteral("15/01/2007"));
    SetToday(Tomorrow);

    // Stands in for another application's window: none of the program's forms.
    QWidget other;
    other.setWindowTitle(QStringLiteral("altro"));
    other.resize(200, 100);
    if (withEntryField)
        new QLineEdit(&other);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QVERIFY(!Main->isActiveWindow());

    QVERIFY(ActivateAgain(Main));
    VerifyNoActivationRan();
    QVERIFY(m_program.Boxes().Seen().isEmpty());
}

void TestMainActivation::notAfterRestore()
{
    Type(QStringLiteral("15/01/2007"));
    SetToday(Tomorrow);

    Main->showMinimized();
    QTRY_VERIFY(Main->isMinimized());
    Main->showNormal();
    Main->activateWindow();
    VerifyNoActivationRan();
}

PROGRAMTEST_MAIN(TestMainActivation)

#include "tst_main_activation.moc"
