// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// Whatever escapes a handler reaches AppException once, as the one error
// box, and the window goes on working; the silent abort shows nothing.
#include "programfixture.h"

#include "Unit1.h"
#include "core/age.h"
#include "platform/runtime/datetext.h"
#include "platform/runtime/guard.h"

#include <QApplication>
#include <QTest>
#include <stdexcept>

using namespace programtest;

namespace {

const QDate Today(2007, 2, 28);

enum class Thrown { RuntimeError, ConvertError, NotAnException };

} // namespace

Q_DECLARE_METATYPE(Thrown)

class TestMainGuard : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void exceptionShowsTheErrorBox_data();
    void exceptionShowsTheErrorBox();
    void abortIsSilent();
    void failingClock_data();
    void failingClock();

private:
    // A good entry still computes, so the window is still usable.
    void CheckStillWorking();

    ProgramFixture m_program;
};

void TestMainGuard::initTestCase()
{
    QVERIFY(m_program.Start(Today));
}

void TestMainGuard::init()
{
    SetToday(Today);
    m_program.ForgetBoxes();
}

void TestMainGuard::CheckStillWorking()
{
    Type(QStringLiteral("01/02/2007"));
    ClickCalcola();
    QCOMPARE(Main->Label5->text(), QStringLiteral("27"));
    QCOMPARE(Main->Label4->text(), QStringLiteral("648"));
}

void TestMainGuard::exceptionShowsTheErrorBox_data()
{
    QTest::addColumn<Thrown>("thrown");

    QTest::newRow("std::runtime_error") << Thrown::RuntimeError;
    QTest::newRow("core::EConvertError") << Thrown::ConvertError;
    QTest::newRow("not a std::exception") << Thrown::NotAnException;
}

void TestMainGuard::exceptionShowsTheErrorBox()
{
    QFETCH(Thrown, thrown);

    Type(QStringLiteral("15/01/2007"));
    bool handlerLeft = false;
    bool leftBeforeBox = false;
    m_program.Boxes().Plan(
        Reply{.button = QStringLiteral("OK"), .whileOpen = [&](QMessageBox*) { leftBeforeBox = handlerLeft; }});

    const bool completed = platform::Guarded(Main->Button1, [&] {
        SetsOnLeaving leaving{handlerLeft};
        if (thrown == Thrown::RuntimeError)
            throw std::runtime_error("x");
        if (thrown == Thrown::ConvertError)
            throw core::EConvertError("'x' is not a valid integer value");
        throw 7;
    });

    QVERIFY(!completed);
    QCOMPARE(m_program.Boxes().Seen().size(), 1);
    QCOMPARE(m_program.Boxes().Seen().first().title, Shown(programtexts::ErrorTitle));
    QCOMPARE(m_program.Boxes().Seen().first().text, ErrorBoxText());
    QVERIFY2(leftBeforeBox, "the box opened before the failing handler was left");
    // AppException's reset: today back in the entry, focused and selected.
    QTRY_COMPARE(QApplication::focusWidget(), Main->Edit1);
    QCOMPARE(Main->Edit1->text(), TodayEntry(Today));
    QCOMPARE(Main->Edit1->selectedText(), Main->Edit1->text());

    CheckStillWorking();
    QCOMPARE(m_program.Boxes().Seen().size(), 1);
}

void TestMainGuard::abortIsSilent()
{
    CheckStillWorking();
    Type(QStringLiteral("15/01/2007"));

    QVERIFY(!platform::Guarded(Main->Button1, [] { throw platform::EAbort(); }));
    QTest::qWait(100);
    QVERIFY(m_program.Boxes().Seen().isEmpty());
    QCOMPARE(Main->Edit1->text(), QStringLiteral("15/01/2007"));
    QCOMPARE(Main->Label5->text(), QStringLiteral("27"));
}

void TestMainGuard::failingClock_data()
{
    QTest::addColumn<bool>("fromCalcola");
    QTest::addColumn<QStringList>("titles");

    // Calcola on an empty entry shows its message, then its reset reads the clock.
    QTest::newRow("Calcola on an empty entry")
        << true << QStringList{"tst_main_guard", Shown(programtexts::ErrorTitle)};
    QTest::newRow("activation") << false << QStringList{Shown(programtexts::ErrorTitle)};
}

void TestMainGuard::failingClock()
{
    QFETCH(bool, fromCalcola);
    QFETCH(QStringList, titles);

    const QString status = Main->StatusPanel0->text();
    platform::SetClock([]() -> QDate { throw std::runtime_error("no clock"); });
    for (int i = 0; i < titles.size(); ++i)
        m_program.Boxes().Plan(QStringLiteral("OK"));

    if (fromCalcola) {
        Type(QString());
        ClickCalcola();
    } else {
        RunActivation();
    }

    // AppException's own reset fails on the clock as well: that second failure
    // must not come back to it, or the boxes would never end.
    QStringList seen;
    for (const SeenBox& box : m_program.Boxes().Seen())
        seen << box.title;
    QCOMPARE(seen, titles);
    QCOMPARE(m_program.Boxes().Seen().last().text, ErrorBoxText());
    QCOMPARE(Main->StatusPanel0->text(), status);

    SetToday(Today);
    CheckStillWorking();
    QCOMPARE(m_program.Boxes().Seen().size(), titles.size());
}

PROGRAMTEST_MAIN(TestMainGuard)

#include "tst_main_guard.moc"
