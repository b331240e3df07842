// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// Yes to the close question closes the main window and ends the event loop.
#include "Unit1.h"
#include "closingsupport.h"
#include "programfixture.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTimer>

using programtest::MessageBoxes;

namespace {

// What exec() returns when the program did not end by itself.
constexpr int NeverEnded = 99;

} // namespace

// The rows share one window and one application, so each row has to undo what the previous Yes
// left behind.
class TestCloseQuit : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void yesEndsTheProgram_data();
    void yesEndsTheProgram();

private:
    programtest::ProgramFixture m_program;
};

void TestCloseQuit::initTestCase()
{
    QVERIFY(m_program.Start(QDate(2007, 2, 28)));
}

void TestCloseQuit::yesEndsTheProgram_data()
{
    QTest::addColumn<bool>("fromMenu");
    QTest::addColumn<QString>("button");
    QTest::addColumn<Qt::Key>("key");

    // A row with button text clicks that button and its key is unused; an empty text means the key
    // is pressed instead.
    QTest::newRow("Chiudi, click Yes") << true << "&Yes" << Qt::Key_unknown;
    QTest::newRow("Chiudi, Enter") << true << "" << Qt::Key_Return;
    QTest::newRow("Chiudi, Y key") << true << "" << Qt::Key_Y;
    QTest::newRow("close box, click Yes") << false << "&Yes" << Qt::Key_unknown;
}

void TestCloseQuit::yesEndsTheProgram()
{
    QFETCH(bool, fromMenu);
    QFETCH(QString, button);
    QFETCH(Qt::Key, key);

    // A window closed by an earlier row comes back as at start.
    if (!Main->isVisible()) {
        // The timer is stopped before the mask is cleared, or another tick could shape the window
        // again.
        Main->Timer1->stop();
        Main->clearMask();
        Main->show();
        QVERIFY(QTest::qWaitForWindowActive(Main));
    }

    closing::TickRecorder recorder(Main);
    // Holds the answer back until two ticks have been recorded, so the box is answered with the
    // animation running.
    const auto ready = [&recorder] { return recorder.ticks.size() >= 2; };
    MessageBoxes& boxes = m_program.Boxes();
    // The checks below read the first box seen, which must be this row's and not an earlier one's.
    boxes.Forget();
    boxes.Plan(button.isEmpty() ? programtest::PressKey(key, ready) : programtest::ClickButton(button, ready));
    // Queued so that the close happens inside exec(); an exit requested before the loop runs would
    // have no effect on it.
    if (fromMenu)
        QTimer::singleShot(0, Main->Chiudi1, &QAction::trigger);
    else
        QTimer::singleShot(0, Main, &QWidget::close);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // Ends a stuck loop after 30 seconds with a result that a normal quit, which gives 0, cannot
    // be confused with. The timer is local, so it cannot fire into a later row.
    connect(&watchdog, &QTimer::timeout, [] { QApplication::exit(NeverEnded); });
    watchdog.start(30000);

    const int result = QApplication::exec();

    // Checked before first() is called, which needs a list that is not empty.
    QVERIFY2(!boxes.Seen().isEmpty() && !boxes.GaveUp(), "the confirmation box was never answered");
    const QString box = programtest::ConfirmBoxDifference(boxes.Seen().first());
    QVERIFY2(box.isEmpty(), qPrintable(box));
    QVERIFY2(result != NeverEnded, "the event loop did not end");
    QCOMPARE(result, 0);
    QVERIFY(!Main->isVisible());
}

PROGRAMTEST_MAIN(TestCloseQuit)
#include "tst_close_quit.moc"
