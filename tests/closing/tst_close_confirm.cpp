// Every way of closing the main window asks "Termino ora? ?" while the outline
// animates; refusing keeps the program going with the window whole again.
#include "Unit1.h"
#include "closingsupport.h"
#include "platform/region.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using programtest::MessageBoxes;
using programtest::Reply;

namespace {

// The routes by which a close can be asked for. RequestClose turns each into the matching call on
// Main, and the rows of refusedClose_data pick one by value.
enum class Path { Chiudi, CloseBox, SessionManager };

// Asks to close along the given path; false when the window stayed open.
bool RequestClose(Path path)
{
    switch (path) {
    case Path::Chiudi:
        Main->Chiudi1->trigger();
        // Triggering an action returns nothing, so whether the window is still visible serves as
        // the answer.
        return !Main->isVisible();
    case Path::CloseBox:
        return Main->close();
    case Path::SessionManager:
        // CloseQuery is called directly, so its own result says whether the program may end; the
        // window's visibility is not consulted.
        return Main->CloseQuery();
    }
    // Reached only by a value outside the enum; every listed path has returned above.
    return false;
}

// Turns the answer named in a data row into a planned reply. The names are matched exactly, so a
// new row needs one of these spellings or a new branch here. The ready condition is handed on
// unchanged and decides when the reply may be given.
Reply AnswerNamed(const QString& name, const std::function<bool()>& ready)
{
    if (name == QLatin1String("click No"))
        return programtest::ClickButton(QStringLiteral("&No"), ready);
    if (name == QLatin1String("click Yes"))
        return programtest::ClickButton(QStringLiteral("&Yes"), ready);
    if (name == QLatin1String("Escape"))
        return programtest::PressKey(Qt::Key_Escape, ready);
    if (name == QLatin1String("N key"))
        return programtest::PressKey(Qt::Key_N, ready);
    if (name == QLatin1String("close the box"))
        return programtest::CloseBox(ready);
    // Ends the whole run at once, so a misspelt row cannot pass as a refusal. qFatal never
    // returns, which is why no value follows.
    qFatal("unknown answer %s", qPrintable(name));
}

} // namespace

// Lets Path be stored in a QVariant, as addColumn and QFETCH need. The macro has to stand at
// global scope, after the enum and before the first column of that type.
Q_DECLARE_METATYPE(Path)

// The confirmation box, as the user must see it.
#define VERIFY_CONFIRM_BOX(boxes)                                                                                      \
    do {                                                                                                               \
        QVERIFY2(!(boxes).Seen().isEmpty() && !(boxes).GaveUp(), "the confirmation box was never answered");          \
        const programtest::SeenBox& seen = (boxes).Seen().first();                                                     \
        QCOMPARE(seen.title, QStringLiteral("Confirm"));                                                               \
        QCOMPARE(seen.text, QStringLiteral("Termino ora? ?"));                                                         \
        QCOMPARE(seen.icon, QMessageBox::Question);                                                                    \
        QCOMPARE(seen.buttons, QStringList({QStringLiteral("&Yes"), QStringLiteral("&No")}));                          \
        QCOMPARE(seen.defaultButton, QStringLiteral("&Yes"));                                                          \
        QCOMPARE(seen.focused, QStringLiteral("&Yes"));                                                                \
        QCOMPARE(seen.escapeButton, QStringLiteral("&No"));                                                            \
    } while (false)

// Each tick seen while the box was open followed the animation from step 1 in the given phase.
#define VERIFY_ANIMATION(recorder, startShrinking)                                                                     \
    do {                                                                                                               \
        const auto expected = closing::ExpectedTicks(platform::WindowWidth(Main), platform::WindowHeight(Main),       \
                                                     (startShrinking), int((recorder).ticks.size()));                  \
        for (std::size_t i = 0; i < expected.size(); ++i) {                                                            \
            const QByteArray where = QByteArray("tick ") + QByteArray::number(qulonglong(i + 1)) + ' '                 \
                + expected[i].drawing.toUtf8();                                                                        \
            QVERIFY2((recorder).ticks[i].shrinking == expected[i].shrinking, where.constData());                      \
            QVERIFY2((recorder).ticks[i].step == expected[i].step, where.constData());                                \
            QVERIFY2((recorder).ticks[i].mask == closing::AsMask(Main, expected[i].region), where.constData());       \
        }                                                                                                              \
    } while (false)

class TestCloseConfirm : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once before the tests and cleanupTestCase once after them, so all rows
    // share one Main and the globals ShrinkPhase and RegionStep. What one row leaves in them is
    // the next row's starting point.
    void initTestCase();
    void cleanupTestCase();
    void refusedClose_data();
    void refusedClose();
    void secondRequestKeepsThePhase_data();
    void secondRequestKeepsThePhase();
    // Test functions run in the order declared here. The one that answers Yes stays last, after
    // those that need the program to go on.
    void sessionManagerMayEnd();
};

void TestCloseConfirm::initTestCase()
{
    // The fixed day, 28/02/2007, is what the expected day counts in refusedClose_data are worked
    // out from.
    QVERIFY(programtest::StartProgram(closing::BaseToday));
}

void TestCloseConfirm::cleanupTestCase()
{
    programtest::StopProgram();
}

void TestCloseConfirm::refusedClose_data()
{
    QTest::addColumn<Path>("path");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("birth");
    QTest::addColumn<QString>("days");

    // Today is 28/02/2007; each row calculates a different age so that a stale result cannot pass.
    QTest::newRow("Chiudi, No") << Path::Chiudi << "click No" << "01/02/2007" << "27";
    // Escape, the N key and closing the box must all count as No, although Yes is the default
    // button.
    QTest::newRow("Chiudi, Escape") << Path::Chiudi << "Escape" << "20/02/2007" << "8";
    QTest::newRow("Chiudi, N key") << Path::Chiudi << "N key" << "28/01/2007" << "31";
    // One whole year back, with no leap day between: 365 days, so the hours label must read 8760.
    QTest::newRow("Chiudi, box closed") << Path::Chiudi << "close the box" << "28/02/2006" << "365";
    QTest::newRow("close box, No") << Path::CloseBox << "click No" << "27/02/2007" << "1";
    // 31 days of January plus 28 of February, less the first day itself: 58.
    QTest::newRow("close box, Escape") << Path::CloseBox << "Escape" << "01/01/2007" << "58";
    QTest::newRow("session manager, No") << Path::SessionManager << "click No" << "10/02/2007" << "18";
    QTest::newRow("session manager, box closed") << Path::SessionManager << "close the box" << "14/02/2007"
                                                  << "14";
}

void TestCloseConfirm::refusedClose()
{
    QFETCH(Path, path);
    QFETCH(QString, answer);
    QFETCH(QString, birth);
    QFETCH(QString, days);

    // Read before the request, because a close request restarts the step but keeps the phase an
    // earlier refusal left. The expected ticks must therefore begin in this phase, not always in
    // the shrinking one.
    const bool startShrinking = ShrinkPhase;
    // Created before the request so that the first tick is recorded, and before the boxes so that
    // it outlives the reply's condition, which holds a reference to it.
    closing::TickRecorder recorder(Main);
    // Answered only once the animation has visibly run for a while.
    MessageBoxes boxes;
    boxes.Plan(AnswerNamed(answer, [&recorder] { return recorder.ticks.size() >= 6; }));

    // The call returns only once the box has been answered, so the reply has to be planned
    // beforehand. False means that the close was refused.
    QVERIFY(!RequestClose(path));

    // Both checks are macros, not functions, so that a failing QVERIFY or QCOMPARE inside them
    // leaves this test and not just a helper.
    VERIFY_CONFIRM_BOX(boxes);
    QVERIFY(recorder.ticks.size() >= 6);
    VERIFY_ANIMATION(recorder, startShrinking);

    // Refusing must stop the animation and undo its last outline; a timer still running would cut
    // the window again at its next tick.
    QVERIFY(!Main->Timer1->isActive());
    QCOMPARE(Main->mask(), closing::WholeWindow(Main));
    QVERIFY(Main->isVisible());

    // The program goes on.
    Main->Edit1->clear();
    // Types into the entry as a user would, then calculates, which shows that the window still
    // takes keys and clicks after the refusal.
    QTest::keyClicks(Main->Edit1, birth);
    QTest::mouseClick(Main->Button1, Qt::LeftButton);
    QCOMPARE(Main->Label5->text(), days);
    // Label4 shows the hours, 24 for each day: 27 days give 648.
    QCOMPARE(Main->Label4->text(), QString::number(days.toInt() * 24));
    QVERIFY(!Main->Timer1->isActive());
}

void TestCloseConfirm::secondRequestKeepsThePhase_data()
{
    QTest::addColumn<bool>("stopWhileShrinking");

    // The flag is the value ShrinkPhase must have when the first request is refused: true for the
    // shrinking inset, false for the widening split.
    QTest::newRow("first stopped while shrinking") << true;
    QTest::newRow("first stopped while split") << false;
}

void TestCloseConfirm::secondRequestKeepsThePhase()
{
    QFETCH(bool, stopWhileShrinking);

    {
        // The inner block ends the first recorder and its boxes before the second request, so that
        // its ticks are not recorded twice and no old reply is left planned.
        closing::TickRecorder recorder(Main);
        MessageBoxes boxes(20000);
        // A request sets the step to 1 and each tick adds 10, so the first tick of a phase leaves
        // 11 and the second 21. The reply therefore waits for at least the second tick in the
        // wanted phase, letting the animation run on into it when the request began in the other.
        boxes.Plan(programtest::ClickButton(QStringLiteral("&No"), [&recorder, stopWhileShrinking] {
            // Past the first inset, so that the second request visibly starts again at step 1.
            return recorder.ticks.size() >= 2 && ShrinkPhase == stopWhileShrinking && RegionStep > 11;
        }));
        QVERIFY(!RequestClose(Path::Chiudi));
        VERIFY_CONFIRM_BOX(boxes);
    }
    // The refusal must leave phase and step as the last tick set them. Were they reset here, the
    // second request would have nothing to keep and the test would prove nothing.
    QCOMPARE(ShrinkPhase, stopWhileShrinking);
    QVERIFY(RegionStep > 11);

    closing::TickRecorder recorder(Main);
    MessageBoxes boxes;
    boxes.Plan(programtest::ClickButton(QStringLiteral("&No"), [&recorder] { return recorder.ticks.size() >= 3; }));
    QVERIFY(!RequestClose(Path::Chiudi));
    VERIFY_CONFIRM_BOX(boxes);

    // Calling front() on an empty vector is undefined, so this has to come first.
    QVERIFY(!recorder.ticks.empty());
    QCOMPARE(recorder.ticks.front().shrinking, stopWhileShrinking);
    // The phase is kept but the step starts over: 1 plus 10 is 11. Had a step of 21 been carried
    // over, a further tick in the same phase would show 31.
    QCOMPARE(recorder.ticks.front().step, 11);
    VERIFY_ANIMATION(recorder, stopWhileShrinking);
    QCOMPARE(Main->mask(), closing::WholeWindow(Main));
}

// The session manager's question before log-off: Yes lets the system end the program.
void TestCloseConfirm::sessionManagerMayEnd()
{
    MessageBoxes boxes;
    // No condition on the ticks is given here, since this test looks at the answer and the box,
    // not at the animation.
    boxes.Plan(QStringLiteral("&Yes"));
    QVERIFY(RequestClose(Path::SessionManager));
    VERIFY_CONFIRM_BOX(boxes);
}

QTEST_MAIN(TestCloseConfirm)
#include "tst_close_confirm.moc"
