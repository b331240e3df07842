// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// The platform services under the windows: the application title, form
// scaling arithmetic, date texts and the clock, the three message boxes and
// the guard around handlers, the style's deferred icons and the cursor that
// stops blinking.
#include "programtest.h"

#include "app/cursorblink.h"
#include "app/style.h"
#include "platform/boxes/messagebox.h"
#include "platform/runtime/apptitle.h"
#include "platform/runtime/datetext.h"
#include "platform/runtime/formscale.h"
#include "platform/runtime/guard.h"

#include <QApplication>
#include <QLineEdit>
#include <QStyleHints>
#include <QTest>

#include <memory>
#include <stdexcept>

using namespace programtest;

namespace {
// The kinds of throw that Guarded is tried with: a standard exception, a plain int that only a
// catch-all can receive, and EAbort, which must end the handler without a report.
enum class Thrown { RuntimeError, NotAnException, SilentAbort };
}

// Makes the enum usable as a test data column. The macro specialises a Qt template and so has to
// stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Thrown)

class TestPlatformServices : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void titleFromExecutable_data();
    void titleFromExecutable();
    void applicationTitle();
    void mulDiv_data();
    void mulDiv();
    void dateToStr_data();
    void dateToStr();
    void clock();
    void messageBoxKinds_data();
    void messageBoxKinds();
    void confirmAnswer_data();
    void confirmAnswer();
    void guardHandsOverOnce_data();
    void guardHandsOverOnce();
    void guardAfterHandlerLeft();
    void guardSwallowsFailingHandler();
    void overflowIconReadWhenDrawn_data();
    void overflowIconReadWhenDrawn();
    void cursorStopsBlinkingWhenIdle();

private:
    // One recorder serves all tests and rows, so what it has seen has to be emptied between them.
    std::unique_ptr<MessageBoxes> m_boxes;
};

void TestPlatformServices::initTestCase()
{
    m_boxes = std::make_unique<MessageBoxes>();
}

// Qt Test calls this after each data row, also after a failed one. Forgetting the boxes keeps the
// checks for exactly one seen box valid in the next row. The handlers set by the guard tests
// capture locals by reference, so they must not stay installed once the test function has
// returned. Clearing the clock covers a test that fails before it does so itself.
void TestPlatformServices::cleanup()
{
    m_boxes->Forget();
    platform::SetClock({});
    platform::SetExceptionHandler({});
}

// The rows pin down four steps: drop the folders, cut at the first dot, keep the first letter as
// it is and put the rest in lower case. VORLENTA.EXE thus becomes Vorlenta, while vORLENTA becomes
// vorlenta.
void TestPlatformServices::titleFromExecutable_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");

    // clang-format off
    QTest::newRow("installed") << "/usr/bin/vorlenta" << "vorlenta";
    QTest::newRow("windows style, upper case") << "C:/x/VORLENTA.EXE" << "Vorlenta";
    QTest::newRow("cut at the first dot") << "a.b.c" << "a";
    QTest::newRow("first letter kept as is") << "/opt/vORLENTA" << "vorlenta";
    QTest::newRow("mixed case") << "/opt/VorLenta.bin" << "Vorlenta";
    // The folders have to go before the cut at the dot. The other way round, v1.2 would be cut and
    // the title would be v1.
    QTest::newRow("dotted folder") << "/opt/v1.2/Vorlenta" << "Vorlenta";
    // Lower case has to work beyond ASCII.
    QTest::newRow("accented") << "/opt/ÉTÀ.exe" << "Étà";
    // clang-format on
}

void TestPlatformServices::titleFromExecutable()
{
    QFETCH(QString, path);
    QFETCH(QString, title);

    QCOMPARE(platform::TitleFromExecutable(path), title);
}

void TestPlatformServices::applicationTitle()
{
    // The expected title is this test's own file name without its extension. The plain row of
    // messageBoxKinds_data expects it too, so renaming the test affects both.
    QCOMPARE(platform::ApplicationTitle(), QStringLiteral("tst_platform_services"));
}

void TestPlatformServices::mulDiv_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("numerator");
    QTest::addColumn<int>("denominator");
    QTest::addColumn<int>("result");

    QTest::newRow("exact") << 192 << 15 << 18 << 160;
    // 274 x 15 / 18 is 228.33.
    QTest::newRow("rounds down") << 274 << 15 << 18 << 228;
    QTest::newRow("rounds up") << 25 << 15 << 18 << 21;
    // 249 x 15 / 18 is exactly 207.5. The mirrored row below must give -208, so halves move away
    // from zero and not towards the larger number.
    QTest::newRow("half rounds up") << 249 << 15 << 18 << 208;
    QTest::newRow("negative half rounds away from zero") << -249 << 15 << 18 << -208;
    // -228.33 goes to the nearest integer; rounding by floor would give -229.
    QTest::newRow("negative rounds down in size") << -274 << 15 << 18 << -228;
    QTest::newRow("zero") << 0 << 15 << 18 << 0;
    QTest::newRow("unscaled") << 274 << 18 << 18 << 274;
    QTest::newRow("growing") << 89 << 22 << 18 << 109;
    // The product of 3,000,000,000 exceeds the largest 32-bit int, 2,147,483,647, so it has to be
    // formed in a wider type although the result fits again.
    QTest::newRow("product beyond 32 bits") << 1'000'000'000 << 3 << 4 << 750'000'000;
}

void TestPlatformServices::mulDiv()
{
    QFETCH(int, value);
    QFETCH(int, numerator);
    QFETCH(int, denominator);
    QFETCH(int, result);

    QCOMPARE(platform::MulDiv(value, numerator, denominator), result);
}

void TestPlatformServices::dateToStr_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("text");

    QTest::newRow("program format") << QDate(2007, 2, 28) << "28/02/2007";
    QTest::newRow("leading zeros") << QDate(2007, 3, 5) << "05/03/2007";
    // The year is padded to four digits, so the text is ten characters long here too.
    QTest::newRow("small year") << QDate(999, 12, 31) << "31/12/0999";
}

void TestPlatformServices::dateToStr()
{
    QFETCH(QDate, date);
    QFETCH(QString, text);

    QCOMPARE(platform::DateToStr(date), text);
}

void TestPlatformServices::clock()
{
    const QDate fixed(2007, 2, 28);
    SetToday(fixed);
    QCOMPARE(platform::Date(), fixed);
    // An empty function takes the fixed clock away, and Date() goes back to the system's day.
    platform::SetClock({});
    // Around midnight the two readings may differ by a day.
    const QDate before = QDate::currentDate();
    // Read after the other one, so a midnight in between can put it a day later but not a day
    // earlier.
    const QDate now = platform::Date();
    QVERIFY(now == before || now == before.addDays(1));
}

void TestPlatformServices::messageBoxKinds_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("defaultButton");
    QTest::addColumn<QString>("escapeButton");

    // clang-format off
    QTest::newRow("error") << "error" << "Error" << int(QMessageBox::Critical) << QStringList{"OK"} << "OK" << "OK";
    // Enter and Escape give opposite answers: the default is Yes, while Escape counts as No.
    QTest::newRow("confirmation") << "confirm" << "Confirm" << int(QMessageBox::Question)
                                  << QStringList{"&Yes", "&No"} << "&Yes" << "&No";
    QTest::newRow("plain") << "plain" << "tst_platform_services" << int(QMessageBox::NoIcon) << QStringList{"OK"}
                           << "OK" << "OK";
    // clang-format on
}

void TestPlatformServices::messageBoxKinds()
{
    QFETCH(QString, kind);
    QFETCH(QString, title);
    QFETCH(int, icon);
    QFETCH(QStringList, buttons);
    QFETCH(QString, defaultButton);
    QFETCH(QString, escapeButton);

    // Lone carriage returns part lines; a CR LF pair is one break, not two.
    const QString text = QStringLiteral("uno \r due\r\ntre\r");
    // The reply has to be lined up before the call, because the box is shown and answered within
    // it.
    m_boxes->Plan(buttons.first());
    if (kind == QLatin1String("error"))
        platform::ShowErrorBox(text);
    else if (kind == QLatin1String("confirm"))
        platform::ShowConfirmBox(text);
    else
        platform::ShowMessage(text);

    QCOMPARE(m_boxes->Seen().size(), 1);
    const SeenBox& box = m_boxes->Seen().first();
    QCOMPARE(box.title, title);
    QCOMPARE(int(box.icon), icon);
    // Handling the CR and the LF of the pair separately would put an empty line between due and
    // tre. The blanks around the first break stay, and the final return becomes a final newline.
    QCOMPARE(box.text, QStringLiteral("uno \n due\ntre\n"));
    QCOMPARE(box.buttons, buttons);
    QCOMPARE(box.defaultButton, defaultButton);
    QCOMPARE(box.escapeButton, escapeButton);

    // One pixel of slack for the rounding when a centre is halved to whole pixels.
    const QPoint offset = box.geometry.center() - box.screen.center();
    QVERIFY2(qAbs(offset.x()) <= 1 && qAbs(offset.y()) <= 1,
             qPrintable(QStringLiteral("off the screen's centre by %1, %2").arg(offset.x()).arg(offset.y())));
}

// Rows answer either by button text or by key; an empty text or a key of 0 leaves that way unused.
// Y and N are the mnemonic letters of the two buttons.
void TestPlatformServices::confirmAnswer_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("yes");

    QTest::newRow("Yes") << "&Yes" << 0 << true;
    QTest::newRow("No") << "&No" << 0 << false;
    QTest::newRow("Escape") << "" << int(Qt::Key_Escape) << false;
    QTest::newRow("Enter takes the default") << "" << int(Qt::Key_Return) << true;
    QTest::newRow("Y key") << "" << int(Qt::Key_Y) << true;
    QTest::newRow("N key") << "" << int(Qt::Key_N) << false;
}

void TestPlatformServices::confirmAnswer()
{
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(bool, yes);

    m_boxes->Plan(Reply{.button = button, .key = key});
    QCOMPARE(platform::ShowConfirmBox(QStringLiteral("Termino ora? ?")), yes);
    QCOMPARE(m_boxes->Seen().size(), 1);
    QVERIFY(m_boxes->Seen().first().planned);
}

void TestPlatformServices::guardHandsOverOnce_data()
{
    QTest::addColumn<Thrown>("kind");
    QTest::addColumn<int>("calls");

    QTest::newRow("runtime_error") << Thrown::RuntimeError << 1;
    QTest::newRow("not a std::exception") << Thrown::NotAnException << 1;
    QTest::newRow("silent abort") << Thrown::SilentAbort << 0;
}

// Guarded returns false whenever the handler it runs throws. The exception handler gets the sender
// and the exception once, or not at all for EAbort.
void TestPlatformServices::guardHandsOverOnce()
{
    QFETCH(Thrown, kind);
    QFETCH(int, calls);

    int handled = 0;
    QObject* handledSender = nullptr;
    std::exception_ptr handledError;
    platform::SetExceptionHandler([&](QObject* sender, std::exception_ptr error) {
        ++handled;
        handledSender = sender;
        handledError = error;
    });

    QObject sender;
    const bool ran = platform::Guarded(&sender, [kind] {
        if (kind == Thrown::RuntimeError)
            throw std::runtime_error("boom");
        if (kind == Thrown::NotAnException)
            throw 42;
        throw platform::EAbort();
    });
    QVERIFY(!ran);
    QCOMPARE(handled, calls);
    // In the silent row the exception handler did not run, so there is no sender or error to look
    // at.
    if (calls == 0)
        return;
    QCOMPARE(handledSender, &sender);
    QVERIFY(handledError);
    // The exception_ptr keeps the exception alive after Guarded has returned, so rethrowing it
    // here shows that its type was kept.
    if (kind == Thrown::RuntimeError)
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, std::rethrow_exception(handledError));

    // A handler that ends normally returns true and leaves the count where it was.
    QVERIFY(platform::Guarded(&sender, [] {}));
    QCOMPARE(handled, calls);
}

void TestPlatformServices::guardAfterHandlerLeft()
{
    // The handler's locals are gone by the time the exception is handled.
    bool handlerLeft = false;
    bool leftWhenHandled = false;
    // Copies the flag at the moment the exception is handled. It is true only if unwinding has
    // already destroyed the local in the lambda below, as when the handler is called from a catch
    // block outside it.
    platform::SetExceptionHandler([&](QObject*, std::exception_ptr) { leftWhenHandled = handlerLeft; });
    platform::Guarded(nullptr, [&] {
        SetsOnLeaving leaving{handlerLeft};
        throw std::runtime_error("boom");
    });
    QVERIFY(leftWhenHandled);
}

// An exception from the exception handler itself must neither leave Guarded nor be handed to that
// handler again, hence the count of 1. With no handler set, the exception is likewise dropped and
// the result is still false.
void TestPlatformServices::guardSwallowsFailingHandler()
{
    int handled = 0;
    platform::SetExceptionHandler([&](QObject*, std::exception_ptr) {
        ++handled;
        throw std::runtime_error("the handler fails too");
    });
    QVERIFY(!platform::Guarded(nullptr, [] { throw std::runtime_error("boom"); }));
    QCOMPARE(handled, 1);

    platform::SetExceptionHandler({});
    QVERIFY(!platform::Guarded(nullptr, [] { throw std::runtime_error("nobody listens"); }));
}

void TestPlatformServices::overflowIconReadWhenDrawn_data()
{
    QTest::addColumn<QStyle::StandardPixmap>("which");
    QTest::newRow("horizontal") << QStyle::SP_ToolBarHorizontalExtensionButton;
    QTest::newRow("vertical") << QStyle::SP_ToolBarVerticalExtensionButton;
}

void TestPlatformServices::overflowIconReadWhenDrawn()
{
    QFETCH(QStyle::StandardPixmap, which);
    app::ProgramStyle style;
    const QIcon icon = style.standardIcon(which);
    const QIcon base = style.baseStyle()->standardIcon(which);
    QVERIFY(!icon.isNull());
    QCOMPARE(icon.availableSizes(), base.availableSizes());
    // Images compare by content, so an icon that is read late passes as long as it draws the same
    // pixels as the base style's.
    QCOMPARE(icon.pixmap(16, 16).toImage(), base.pixmap(16, 16).toImage());
}

namespace {

// Counts the timer events of one object's children: a line edit's blink.
class ChildTimerCount : public QObject {
public:
    explicit ChildTimerCount(QObject* parent)
        : m_parent(parent)
    {
        // A filter on the application sees events before their receivers do, including those for
        // objects inside the line edit that the test has no pointer to. QObject's destructor
        // removes it again.
        qApp->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Timers run by the edit itself are left out; just those of its direct children count.
        if (event->type() == QEvent::Timer && watched->parent() == m_parent)
            ++count;
        // Returning false lets the event go on, so counting does not disturb the blinking.
        return false;
    }

private:
    // Not owned. The counter is declared after the edit in the test, so it is destroyed first and
    // this pointer stays valid.
    QObject* m_parent;
};

} // namespace

// Last: the idle watch stays installed for the rest of the run.
void TestPlatformServices::cursorStopsBlinkingWhenIdle()
{
    // The flash time is one full cycle, on and off, so the cursor changes every half of it. It is
    // 0 where blinking is turned off, and the test could then show nothing.
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    QVERIFY(flashTime > 0);
    QLineEdit edit(QStringLiteral("16/12/2026"));
    edit.show();
    QVERIFY(QTest::qWaitForWindowActive(&edit));
    edit.setFocus();
    app::StopCursorBlinkWhenIdle(std::chrono::milliseconds(flashTime));
    ChildTimerCount blinks(&edit);

    // Long enough for one change and still inside the idle limit: with a flash time of 1000 ms it
    // waits 550 ms.
    QTest::qWait(flashTime / 2 + 50);
    QVERIFY2(blinks.count > 0, "blinks while in use");
    QTRY_COMPARE(QGuiApplication::styleHints()->cursorFlashTime(), 0);
    blinks.count = 0;
    // Two full cycles would bring about four changes if the cursor were still blinking.
    QTest::qWait(2 * flashTime);
    QCOMPARE(blinks.count, 0);

    // End moves the cursor without altering the text, yet counts as use. The flash time must be
    // back as soon as the key is handled, while the first blink needs time and is waited for.
    QTest::keyClick(&edit, Qt::Key_End);
    QCOMPARE(QGuiApplication::styleHints()->cursorFlashTime(), flashTime);
    QTRY_VERIFY2(blinks.count > 0, "blinks again after a key");
}

PROGRAMTEST_MAIN(TestPlatformServices)

#include "tst_platform_services.moc"
