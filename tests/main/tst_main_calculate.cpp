// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// The calculate command driven through Edit1 and Button1: results, the
// keys that run it, the two boxes it can end in, and hostile entries.
#include "programfixture.h"

#include "Unit1.h"
#include "platform/runtime/formscale.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QTest>

using namespace programtest;

namespace {

const QDate Today(2007, 2, 28);
// The limit counts UTF-16 units, as QString::left and size do, so an emoji uses up two of them.
constexpr qsizetype EntryLimit = 32767; // characters Edit1 keeps

// Label6 as a calculation left it.
struct AgeLineBox {
    QString text;
    QRect geometry;
    // Compares text and geometry together, so a label that kept its words but was moved or resized
    // counts as changed.
    bool operator==(const AgeLineBox&) const = default;
};

// Taken before a failing command and again after it, to show that neither the wording nor the
// place of Label6 changed.
AgeLineBox AgeLineNow()
{
    return {Main->Label6->text(), Main->Label6->geometry()};
}

// Qt Test finds this overload through the argument's type and prints its result when a QCOMPARE of
// two boxes fails. The text must come from qstrdup, because QCOMPARE releases it with delete[].
char* toString(const AgeLineBox& box)
{
    const QRect& g = box.geometry;
    return qstrdup(qPrintable(
        QStringLiteral("\"%1\" at %2,%3 %4x%5").arg(box.text).arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height())));
}

} // namespace

// Qt Test runs the private slots in the order declared, taking the rows for each from the slot of
// the same name ending in _data. All tests share one running program, so labels, entry and clock
// carry over from one to the next; init brings back only the day and an empty record of boxes.
class TestMainCalculate : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void results_data();
    void results();
    void ageLineFollowsItsText();
    void emptyEntry();
    void rejectedEntry_data();
    void rejectedEntry();
    void longPasteIsCut();
    void altC_data();
    void altC();
    void enterInEntryDoesNotCalculate_data();
    void enterInEntryDoesNotCalculate();
    void keysOnButton_data();
    void keysOnButton();

private:
    // A calculation that leaves all three result labels filled.
    void CalculateSomething();
    bool EntryIsTodayAndSelected() const;

    ProgramFixture m_program;
};

void TestMainCalculate::initTestCase()
{
    QVERIFY(m_program.Start(Today));
}

// Brings back the common day after a row that ran on another one, such as 16 December 2026.
// Setting the clock is not enough: the count runs to the day read by the last activation, so the
// activation has to run too. The boxes are forgotten last, so that each test counts from zero.
void TestMainCalculate::init()
{
    if (Main->StatusPanel0->text() != StatusLine(Today)) {
        SetToday(Today);
        RunActivation();
    }
    m_program.ForgetBoxes();
}

// Six years from 3 November 2000 to 3 November 2006 are 2191 days, with one leap day in 2004; 117
// more lead to 28 February 2007, which makes 2308. Tests call this first so that a later failure
// has filled labels to clear or to keep.
void TestMainCalculate::CalculateSomething()
{
    Type(QStringLiteral("03/11/2000"));
    ClickCalcola();
    QCOMPARE(Main->Label5->text(), QStringLiteral("2308"));
    QCOMPARE(Main->Label6->text(), AgeLine(6, 117));
}

// Today's entry is never empty, so equal texts mean that the whole entry is selected. It returns a
// bool instead of checking by itself, so that QTRY_VERIFY can ask again until the focus has come
// back.
bool TestMainCalculate::EntryIsTodayAndSelected() const
{
    return Main->Edit1->text() == TodayEntry(Today) && Main->Edit1->hasFocus()
           && Main->Edit1->selectedText() == Main->Edit1->text();
}

void TestMainCalculate::results_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("days");
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QString>("ageLine");

    const QString noYear = Shown(programtexts::NotYetAYear);
    // clang-format off
    QTest::newRow("four weeks less a day") << Today << "01/02/2007" << "27" << "648" << noYear;
    QTest::newRow("born today") << Today << "28/02/2007" << "0" << "0" << noYear;
    QTest::newRow("dots for slashes") << Today << "28.02.2007" << "0" << "0" << noYear;
    // Each emoji is two UTF-16 units in the QString, yet stands for one separator: the fields are
    // still read as 01, 02 and 2007.
    QTest::newRow("emoji for slashes") << Today << "01😀02😀2007" << "27" << "648" << noYear;
    QTest::newRow("text after the year") << Today << "01/02/2007 circa" << "27" << "648" << noYear;
    QTest::newRow("one year today") << Today << "28/02/2006" << "365" << "8760" << AgeLine(1, 0);
    // Nineteen years to 3 November 2026 are 6940 days, five of them leap days; 43 more make 6983,
    // and 24 times that is 167592 hours.
    QTest::newRow("years and days") << QDate(2026, 12, 16) << "03/11/2007" << "6983" << "167592"
                                    << AgeLine(19, 43);
    // The calendar has no such day, but it is accepted and counted as the day before 1 March 1900:
    // 39080 days from 1 March, plus one.
    QTest::newRow("1900 is a leap year here") << Today << "29/02/1900" << "39081" << "937944"
                                              << AgeLine(107, 0);
    // A date still to come is no error: days and hours turn negative, and the age line is the one
    // for less than a year.
    QTest::newRow("later this year") << Today << "01/03/2007" << "-1" << "-24" << noYear;
    QTest::newRow("a later year") << Today << "01/01/2008" << "-307" << "-7368" << noYear;
    // clang-format on
}

void TestMainCalculate::results()
{
    QFETCH(QDate, today);
    QFETCH(QString, entry);
    QFETCH(QString, days);
    QFETCH(QString, hours);
    QFETCH(QString, ageLine);

    if (today != Today) {
        SetToday(today);
        RunActivation();
    }
    // Only the row follows the form's scale; the left edge is compared with a plain 10 below.
    const int designTop = Scaled(128);
    Type(entry);
    // Checked before the click, so that a wrong result cannot come from an entry that altered the
    // odd separators or the trailing text.
    QCOMPARE(Main->Edit1->text(), entry);
    ClickCalcola();

    // value(0) gives a default box when the list is empty, where first() would not be allowed.
    QVERIFY2(m_program.Boxes().Seen().isEmpty(), qPrintable(m_program.Boxes().Seen().value(0).text));
    QCOMPARE(Main->Label5->text(), days);
    QCOMPARE(Main->Label4->text(), hours);
    QCOMPARE(Main->Label6->text(), ageLine);
    QCOMPARE(Main->Edit1->text(), entry);
    // Moved to the left edge, sized to its text, still on its row.
    QCOMPARE(Main->Label6->pos(), QPoint(10, designTop));
    QCOMPARE(Main->Label6->size(), Main->Label6->sizeHint());
}

// The long line for 107 years comes first and the short one for a single year second, so the label
// has to shrink again and not merely grow.
void TestMainCalculate::ageLineFollowsItsText()
{
    Type(QStringLiteral("29/02/1900"));
    ClickCalcola();
    const QSize longLine = Main->Label6->size();
    Type(QStringLiteral("28/02/2006"));
    ClickCalcola();
    const QSize shortLine = Main->Label6->size();
    QVERIFY2(shortLine.width() < longLine.width(),
             qPrintable(QStringLiteral("%1 then %2").arg(longLine.width()).arg(shortLine.width())));
    QCOMPARE(Main->Label6->x(), 10);
    QCOMPARE(shortLine, Main->Label6->sizeHint());
}

void TestMainCalculate::emptyEntry()
{
    CalculateSomething();
    const AgeLineBox ageLine = AgeLineNow();
    const QString days = Main->Label5->text();
    const QString hours = Main->Label4->text();

    Type(QString());
    QVERIFY(Main->Edit1->text().isEmpty());
    // The answer is planned before the click, because the click returns only once the box has been
    // answered.
    m_program.Boxes().Plan(QStringLiteral("OK"));
    ClickCalcola();

    QCOMPARE(m_program.Boxes().Seen().size(), 1);
    const SeenBox& box = m_program.Boxes().Seen().first();
    QCOMPARE(box.text, Shown(programtexts::EmptyEntry));
    // The plain message carries the running program's name, here the suite's, and not the error
    // title that a rejected entry gets.
    QCOMPARE(box.title, QStringLiteral("tst_main_calculate"));
    QCOMPARE(box.icon, QMessageBox::NoIcon);
    QCOMPARE(box.buttons, QStringList{QStringLiteral("OK")});
    QCOMPARE(box.defaultButton, QStringLiteral("OK"));

    QTRY_VERIFY(EntryIsTodayAndSelected());
    // An empty entry leaves the earlier results standing, whereas a rejected one clears days and
    // hours.
    QCOMPARE(Main->Label5->text(), days);
    QCOMPARE(Main->Label4->text(), hours);
    QCOMPARE(AgeLineNow(), ageLine);
}

void TestMainCalculate::rejectedEntry_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("typed"); // else pasted whole: no key gives it

    QTest::newRow("one-digit fields") << "1/1/2000" << true;
    QTest::newRow("two-digit year") << "28/02/07" << true;
    QTest::newRow("31 February") << "31/02/2007" << true;
    // 2007 is a common year, so this is refused, while the same day in 1900 passes in results.
    QTest::newRow("29 February, common year") << "29/02/2007" << true;
    QTest::newRow("day 45, month 13") << "45/13/1990" << true;
    QTest::newRow("all zeros") << "00/00/0000" << true;
    QTest::newRow("one blank") << " " << true;
    // Blanks do not count as an empty entry: they end in the error box, not in the message for an
    // empty one.
    QTest::newRow("only blanks") << QString(12, QLatin1Char(' ')) << true;
    QTest::newRow("a million characters") << QString(1'000'000, QLatin1Char('x')) << false;
    QTest::newRow("a million digits") << QString(1'000'000, QLatin1Char('9')) << false;
    // Built from a QChar because a NUL inside a plain literal would end the string there. It takes
    // the place of the first digit, so the length stays that of a date.
    QTest::newRow("NUL") << QString(QChar(0)) + QStringLiteral("8/02/2007") << false;
    QTest::newRow("emoji") << "😀8/02/2007" << false;
    // The date behind the mark is a good one; the invisible character in front is enough to have
    // it refused.
    QTest::newRow("right-to-left mark") << QString(QChar(0x200F)) + QStringLiteral("28/02/2007") << false;
    QTest::newRow("right-to-left override") << QString(QChar(0x202E)) + QStringLiteral("28/02/2007") << false;
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + QStringLiteral("8/02/2007") << false;
    // These are digits to Unicode, but only the ASCII ones are accepted.
    QTest::newRow("fullwidth digits") << "２８/02/2007" << true;
    QTest::newRow("Arabic-Indic digits") << "٢٨/٠٢/٢٠٠٧" << true;
}

void TestMainCalculate::rejectedEntry()
{
    QFETCH(QString, entry);
    QFETCH(bool, typed);

    CalculateSomething();
    const AgeLineBox ageLine = AgeLineNow();

    if (typed)
        Type(entry);
    else
        Paste(entry);
    // For entries within the limit this is the entry itself; the million characters are cut to the
    // first 32767.
    const QString kept = entry.left(EntryLimit);
    QVERIFY(Main->Edit1->text() == kept); // no QCOMPARE: a million characters would flood the log
    m_program.Boxes().Plan(QStringLiteral("OK"));
    ClickCalcola();

    QCOMPARE(m_program.Boxes().Seen().size(), 1);
    const SeenBox& box = m_program.Boxes().Seen().first();
    QCOMPARE(box.text, ErrorBoxText());
    QCOMPARE(box.title, Shown(programtexts::ErrorTitle));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QStringList{QStringLiteral("OK")});
    QCOMPARE(box.defaultButton, QStringLiteral("OK"));
    QCOMPARE(box.escapeButton, QStringLiteral("OK"));

    QTRY_VERIFY(EntryIsTodayAndSelected());
    // Days and hours are emptied, but the age line keeps the text and place of the earlier
    // calculation.
    QVERIFY(Main->Label4->text().isEmpty());
    QVERIFY(Main->Label5->text().isEmpty());
    QCOMPARE(AgeLineNow(), ageLine);

    // Still usable.
    Type(QStringLiteral("01/02/2007"));
    ClickCalcola();
    QCOMPARE(Main->Label5->text(), QStringLiteral("27"));
    // Still the one box from the rejected entry, so the good calculation opened none.
    QCOMPARE(m_program.Boxes().Seen().size(), 1);
}

// Of the 50,000,010 characters pasted, the date's 10 and 32757 sevens stay. The calculation still
// gives 27, since what follows the year is ignored.
void TestMainCalculate::longPasteIsCut()
{
    // Through the clipboard and Ctrl+V, as a user pastes.
    const QString pasted = QStringLiteral("01/02/2007") + QString(50'000'000, QLatin1Char('7'));
    QGuiApplication::clipboard()->setText(pasted);
    Main->Edit1->setFocus(Qt::TabFocusReason);
    // Selects what is there, so that the paste replaces it and the date stands at the very start.
    QTest::keyClick(Main->Edit1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Main->Edit1, Qt::Key_V, Qt::ControlModifier);
    QGuiApplication::clipboard()->clear();
    const QString kept = pasted.left(EntryLimit);
    QVERIFY(Main->Edit1->text() == kept);

    // Full: a key typed at the end adds nothing.
    QTest::keyClick(Main->Edit1, Qt::Key_End);
    QTest::keyClick(Main->Edit1, '7');
    QCOMPARE(Main->Edit1->text().size(), EntryLimit);

    ClickCalcola();
    QVERIFY2(m_program.Boxes().Seen().isEmpty(), qPrintable(m_program.Boxes().Seen().value(0).text));
    QCOMPARE(Main->Label5->text(), QStringLiteral("27"));
    QVERIFY(Main->Edit1->text() == kept);
}

void TestMainCalculate::altC_data()
{
    QTest::addColumn<bool>("fromButton");

    QTest::newRow("focus in Edit1") << false;
    QTest::newRow("focus on Button1") << true;
}

void TestMainCalculate::altC()
{
    QFETCH(bool, fromButton);

    Type(QStringLiteral("02/02/2007"));
    QWidget* focus = Main->Edit1;
    if (fromButton) {
        QTest::keyClick(Main->Edit1, Qt::Key_Tab);
        focus = Main->Button1;
    }
    QCOMPARE(QApplication::focusWidget(), focus);
    QTest::keyClick(focus, Qt::Key_C, Qt::AltModifier);
    QTRY_COMPARE(Main->Label5->text(), QStringLiteral("26"));
    QCOMPARE(Main->Label4->text(), QStringLiteral("624"));
    // "Chiudi" shares the letter: it must not have been asked to close.
    QTest::qWait(200);
    QVERIFY2(m_program.Boxes().Seen().isEmpty(), qPrintable(m_program.Boxes().Seen().value(0).text));
    QVERIFY(Main->isVisible());
    // Timer1 drives the closing animation, so an idle timer shows that no closing has begun.
    QVERIFY(!Main->Timer1->isActive());
}

void TestMainCalculate::enterInEntryDoesNotCalculate_data()
{
    QTest::addColumn<int>("key");

    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
}

void TestMainCalculate::enterInEntryDoesNotCalculate()
{
    QFETCH(int, key);

    Type(QStringLiteral("01/02/2007"));
    ClickCalcola();
    QCOMPARE(Main->Label5->text(), QStringLiteral("27"));

    // This date would give 25, so a 27 that stays in Label5 proves that the key ran no
    // calculation.
    Type(QStringLiteral("03/02/2007"));
    QTest::keyClick(Main->Edit1, Qt::Key(key));
    // Gives a calculation that the key might have queued time to run before the label is read.
    QTest::qWait(300);
    QCOMPARE(Main->Label5->text(), QStringLiteral("27"));
    QCOMPARE(Main->Edit1->text(), QStringLiteral("03/02/2007"));
    QVERIFY(m_program.Boxes().Seen().isEmpty());
}

void TestMainCalculate::keysOnButton_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("days");

    // clang-format off
    QTest::newRow("Return") << int(Qt::Key_Return) << "04/02/2007" << "24";
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << "05/02/2007" << "23";
    QTest::newRow("space") << int(Qt::Key_Space) << "06/02/2007" << "22";
    // With the focus on the button, the letter works without Alt.
    QTest::newRow("C alone") << int(Qt::Key_C) << "07/02/2007" << "21";
    // clang-format on
}

// Every row has its own date and day count, from 24 down to 21, so a number left by the row before
// cannot pass for the new result. Button1 is reached with Tab, which also checks that it follows
// Edit1 in the tab order.
void TestMainCalculate::keysOnButton()
{
    QFETCH(int, key);
    QFETCH(QString, entry);
    QFETCH(QString, days);

    Type(entry);
    QTest::keyClick(Main->Edit1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Main->Button1);
    QTest::keyClick(Main->Button1, Qt::Key(key));
    QTRY_COMPARE(Main->Label5->text(), days);
    QVERIFY(m_program.Boxes().Seen().isEmpty());
}

PROGRAMTEST_MAIN(TestMainCalculate)

#include "tst_main_calculate.moc"
