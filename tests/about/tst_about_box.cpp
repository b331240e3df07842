// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// The About box: its looks, and how showing and dismissing it disable,
// re-enable and re-activate the main window.
#include "Unit1.h"
#include "Unit2.h"
#include "aboutsteps.h"
#include "programcolours.h"
#include "programfixture.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>

using about::DismissAboutBox;
using about::OpenAboutBox;
using programtest::ClickCalcola;
using programtest::ProgramFixture;
using programtest::SetToday;
using programtest::Shown;
using programtest::StatusLine;
using programtest::TodayEntry;
using programtest::Type;

namespace {

// The day the program starts on. dismissal and dismissedAtOnce move the day on and do not set it
// back, so tests after them must not count on this one.
const QDate Today(2007, 2, 28);

// AboutBox is read at each call, so neither overload may be used before m_program.Start has
// created the box.
int Scaled(int designed)
{
    return programtest::Scaled(designed, AboutBox);
}

QRect Scaled(const QRect& designed)
{
    return programtest::Scaled(designed, AboutBox);
}

// Notes whether the main window was already enabled when the box went.
class HideWatcher : public QObject {
public:
    // Tells a Hide that never came from one that came while Main was disabled: both leave
    // mainEnabledAtHide false.
    bool hidden = false;
    bool mainEnabledAtHide = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Main is read while the Hide event is being delivered. Read after the box had gone, it
        // would look right even if Main had been enabled too late.
        if (watched == AboutBox && event->type() == QEvent::Hide) {
            hidden = true;
            mainEnabledAtHide = Main->isEnabled();
        }
        // The event is only watched: returning true would keep it from the box.
        return false;
    }
};

enum class Dismissal { Enter, Space, ClickOK, CloseBox };

} // namespace

Q_DECLARE_METATYPE(Dismissal)

class TestAboutBox : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test runs the slots in the order declared. This one has to be the first to show the box,
    // since a later showing comes back where the box was dismissed.
    void firstShowingIsCentred();
    void properties();
    void captions_data();
    void captions();
    void layout_data();
    void layout();
    void okIsTheOnlyTabStop();
    void dismissal_data();
    void dismissal();
    void dismissedAtOnce();
    void escapeDoesNothing();
    void mainTakesNoInput_data();
    void mainTakesNoInput();
    void comesBackWhereDismissed();

private:
    // One program serves the whole suite, so the day, the text in Edit1 and the box's position
    // carry over from test to test.
    ProgramFixture m_program;
};

void TestAboutBox::initTestCase()
{
    // When initTestCase fails, Qt Test runs none of the tests, so they need not check again that
    // the program is up.
    QVERIFY(m_program.Start(Today));
    QVERIFY2(!AboutBox->isVisible(), "created hidden at start-up");
    QVERIFY(Main->isEnabled());
}

void TestAboutBox::firstShowingIsCentred()
{
    QVERIFY(OpenAboutBox());
    const QPoint centre = AboutBox->screen()->availableGeometry().center();
    const QPoint boxCentre = AboutBox->frameGeometry().center();
    // QRect::center() rounds to whole pixels, and an odd size cannot be centred exactly in an even
    // one; an offset of 2 either way passes, 3 fails.
    QVERIFY2(qAbs(boxCentre.x() - centre.x()) <= 2 && qAbs(boxCentre.y() - centre.y()) <= 2,
             qPrintable(QStringLiteral("box centre %1,%2, screen centre %3,%4")
                            .arg(boxCentre.x())
                            .arg(boxCentre.y())
                            .arg(centre.x())
                            .arg(centre.y())));
    QVERIFY(DismissAboutBox());
}

void TestAboutBox::properties()
{
    QCOMPARE(AboutBox->objectName(), QStringLiteral("AboutBox"));
    QCOMPARE(AboutBox->windowTitle(), Shown(programtexts::AboutTitle));

    // A fixed dialog frame with a close box and nothing to minimise or maximise.
    const QSize size(Scaled(298), Scaled(213));
    QCOMPARE(AboutBox->minimumSize(), size);
    QCOMPARE(AboutBox->maximumSize(), size);
    QCOMPARE(AboutBox->size(), size);
    const Qt::WindowFlags flags = AboutBox->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));

    QCOMPARE(AboutBox->palette().color(QPalette::Window), QColor(programcolours::FormBackground));
    QCOMPARE(AboutBox->font().pixelSize(), 11);

    const QPixmap picture = AboutBox->ProgramIcon->pixmap();
    QCOMPARE(picture.size(), QSize(279, 149));
    QVERIFY2(!picture.hasAlphaChannel(), "a plain colour picture");
    QVERIFY2(AboutBox->ProgramIcon->hasScaledContents(), "stretched to fill the control");

    QVERIFY(!AboutBox->Label1->text().trimmed().isEmpty());
    QVERIFY(AboutBox->Comments->wordWrap());
    QCOMPARE(AboutBox->OKButton->text(), QStringLiteral("OK"));
    QVERIFY(AboutBox->OKButton->isDefault());
}

void TestAboutBox::captions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");

    // clang-format off
    QTest::newRow("ProductName") << "ProductName" << Shown(programtexts::ProductName);
    QTest::newRow("Version") << "Version" << Shown(programtexts::Version);
    QTest::newRow("Label2") << "Label2" << Shown(programtexts::AboutLabel2);
    QTest::newRow("Comments") << "Comments" << Shown(programtexts::Comments);
    // clang-format on
}

void TestAboutBox::captions()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);

    // Searching from Panel1, not from the box, also checks that the label lies inside the panel.
    // findChild gives null for an unknown name, and QVERIFY then leaves before the label is used.
    auto* label = AboutBox->Panel1->findChild<QLabel*>(name);
    QVERIFY(label);
    QCOMPARE(label->text(), caption);
    QCOMPARE(label->font().family(), QStringLiteral("Comic Sans MS"));
    QCOMPARE(label->font().pixelSize(), 13);
    QVERIFY(label->font().bold());
    // isVisible() would be false here, as the box is hidden between tests; isVisibleTo asks
    // whether the label would show if the box did.
    QVERIFY(label->isVisibleTo(AboutBox));
}

void TestAboutBox::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("designed");
    // True where the size follows the text and so the font: layout then compares the position
    // alone. For ProductName that is 176, 16 scaled, and its 70 x 19 is not checked. Positions
    // count from the control's own parent.
    QTest::addColumn<bool>("sizedToText");

    QTest::newRow("Panel1") << "Panel1" << QRect(8, 8, 281, 161) << false;
    QTest::newRow("ProgramIcon") << "ProgramIcon" << QRect(8, 8, 161, 145) << false;
    QTest::newRow("ProductName") << "ProductName" << QRect(176, 16, 70, 19) << true;
    QTest::newRow("Version") << "Version" << QRect(176, 32, 73, 19) << true;
    QTest::newRow("Label2") << "Label2" << QRect(176, 48, 79, 19) << true;
    QTest::newRow("Label1") << "Label1" << QRect(208, 104, 67, 19) << true;
    QTest::newRow("Comments") << "Comments" << QRect(192, 128, 78, 19) << false;
    QTest::newRow("OKButton") << "OKButton" << QRect(111, 180, 75, 25) << false;
}

void TestAboutBox::layout()
{
    QFETCH(QString, name);
    QFETCH(QRect, designed);
    QFETCH(bool, sizedToText);

    auto* control = AboutBox->findChild<QWidget*>(name);
    QVERIFY(control);
    const QRect expected = Scaled(designed);
    if (sizedToText)
        QCOMPARE(control->pos(), expected.topLeft());
    else
        QCOMPARE(control->geometry(), expected);
}

void TestAboutBox::okIsTheOnlyTabStop()
{
    const auto controls = AboutBox->findChildren<QWidget*>();
    QStringList tabStops;
    for (const QWidget* control : controls) {
        // StrongFocus and WheelFocus contain the TabFocus bit and so count as tab stops;
        // ClickFocus and NoFocus do not.
        if (control->focusPolicy() & Qt::TabFocus)
            tabStops << control->objectName();
    }
    QCOMPARE(tabStops, QStringList{QStringLiteral("OKButton")});
}

void TestAboutBox::dismissal_data()
{
    QTest::addColumn<Dismissal>("how");
    QTest::addColumn<QDate>("today");

    // A new day for each row, so the refreshed date proves a fresh activation.
    QTest::newRow("Enter") << Dismissal::Enter << QDate(2008, 3, 15);
    QTest::newRow("space bar") << Dismissal::Space << QDate(2009, 12, 1);
    QTest::newRow("click OK") << Dismissal::ClickOK << QDate(2010, 1, 31);
    QTest::newRow("close box") << Dismissal::CloseBox << QDate(2011, 7, 4);
}

void TestAboutBox::dismissal()
{
    QFETCH(Dismissal, how);
    QFETCH(QDate, today);

    // Results of a calculation, which the activation must leave alone, and some typing it must replace.
    m_program.ForgetBoxes();
    Type(QStringLiteral("01/02/2007"));
    ClickCalcola();
    const QString hours = Main->Label4->text();
    const QString days = Main->Label5->text();
    const QString line = Main->Label6->text();
    // With empty labels the comparisons after the dismissal would hold without proving anything.
    QVERIFY(!days.isEmpty() && !hours.isEmpty() && !line.isEmpty());
    // No calculation follows this entry, so the labels still belong to the earlier one when the
    // box opens.
    Type(QStringLiteral("12/12/19"));

    QVERIFY(OpenAboutBox());
    QVERIFY(AboutBox->isVisible());
    QVERIFY(!Main->isEnabled());
    QCOMPARE(QApplication::activeWindow(), AboutBox);

    // The day changes while the box is open, so Main can show the new one only by refreshing on
    // its way back.
    SetToday(today);
    HideWatcher watcher;
    AboutBox->installEventFilter(&watcher);
    // OpenAboutBox has waited for the focus, so this is OKButton. The keys go to whatever has the
    // keyboard, as a user's would.
    QWidget* focus = QApplication::focusWidget();
    switch (how) {
    case Dismissal::Enter:
        QTest::keyClick(focus, Qt::Key_Return);
        break;
    case Dismissal::Space:
        QTest::keyClick(focus, Qt::Key_Space);
        break;
    case Dismissal::ClickOK:
        QTest::mouseClick(AboutBox->OKButton, Qt::LeftButton);
        break;
    case Dismissal::CloseBox:
        // Sends the box a close event, as its close box does, without touching OKButton.
        AboutBox->close();
        break;
    }

    QTRY_VERIFY(!AboutBox->isVisible());
    AboutBox->removeEventFilter(&watcher);
    QVERIFY(watcher.hidden);
    // Some window systems will not activate a disabled window: if the box hid first, the
    // activation could go to another program.
    QVERIFY2(watcher.mainEnabledAtHide, "the main window is enabled before the box hides");
    QVERIFY(Main->isEnabled());
    QTRY_VERIFY(Main->isActiveWindow());
    // The refresh comes with the activation, so it is waited for; the plain comparisons below
    // count on the same refresh having filled Edit1.
    QTRY_COMPARE(Main->StatusPanel0->text(), StatusLine(today));
    QCOMPARE(Main->Edit1->text(), TodayEntry(today));
    QCOMPARE(Main->Label4->text(), hours);
    QCOMPARE(Main->Label5->text(), days);
    QCOMPARE(Main->Label6->text(), line);
    // The focus is back in Edit1 with its whole text selected: the first key typed replaces it.
    QCOMPARE(QApplication::focusWidget(), Main->Edit1);
    QCOMPARE(Main->Edit1->selectedText(), Main->Edit1->text());
    // value(0) gives a default entry where the list is empty; at(0) would not do, as the message
    // may be built even when the check passes.
    QVERIFY2(m_program.Boxes().Seen().isEmpty(), qPrintable(m_program.Boxes().Seen().value(0).text));

    // The next calculation counts to the new day.
    Type(TodayEntry(today.addDays(-1)));
    ClickCalcola();
    // Only the new day gives 1: the space bar row counts from 30 November to 1 December 2009,
    // across a month's end.
    QCOMPARE(Main->Label5->text(), QStringLiteral("1"));
}

// Shown as the active window, the box holds the activation at once; dismissing it
// before the window system has handed it the focus still refreshes the main window.
void TestAboutBox::dismissedAtOnce()
{
    const QDate today(2012, 5, 6);
    // Triggered directly because OpenAboutBox would wait until the box is active, the very state
    // this test must not reach first.
    Main->Info1->trigger();
    SetToday(today);
    AboutBox->OKButtonClick(AboutBox->OKButton);
    // No earlier test used this day, so a status line left from before cannot match.
    QTRY_COMPARE(Main->StatusPanel0->text(), StatusLine(today));
    QCOMPARE(Main->Edit1->text(), TodayEntry(today));
    QVERIFY(Main->isEnabled());
}

void TestAboutBox::escapeDoesNothing()
{
    QVERIFY(OpenAboutBox());
    // Sent both ways: to the focused button, which passes keys it ignores up to its parents, and
    // then straight to the box.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTest::keyClick(AboutBox, Qt::Key_Escape);
    // There is no event to wait for when nothing should happen; the pause gives a late close time
    // to show.
    QTest::qWait(200);
    QVERIFY(AboutBox->isVisible());
    QVERIFY(AboutBox->isActiveWindow());
    QVERIFY(!Main->isEnabled());
    QVERIFY(DismissAboutBox());
}

void TestAboutBox::mainTakesNoInput_data()
{
    QTest::addColumn<QString>("input");

    QTest::newRow("typing into Edit1") << "typing";
    QTest::newRow("clicking Calcola") << "click";
    QTest::newRow("Alt+C") << "alt-c";
    QTest::newRow("clicking into Edit1") << "click edit";
}

void TestAboutBox::mainTakesNoInput()
{
    QFETCH(QString, input);

    // A result that any calculation would change (it clears Label5 first).
    Type(QStringLiteral("01/01/2007"));
    ClickCalcola();
    const QString days = Main->Label5->text();
    QVERIFY(!days.isEmpty());

    QVERIFY(OpenAboutBox());
    const QString entry = Main->Edit1->text();
    // The events go to Main's own widgets whichever window is active; those are disabled along
    // with Main and should ignore them. The last branch takes any other string, so a new row
    // without its own branch would merely click Edit1.
    if (input == QLatin1String("typing"))
        QTest::keyClicks(Main->Edit1, QStringLiteral("31/12/1999"));
    else if (input == QLatin1String("click"))
        QTest::mouseClick(Main->Button1, Qt::LeftButton);
    else if (input == QLatin1String("alt-c"))
        QTest::keyClick(Main->Edit1, Qt::Key_C, Qt::AltModifier);
    else
        QTest::mouseClick(Main->Edit1, Qt::LeftButton);
    QTest::qWait(200);

    QCOMPARE(Main->Edit1->text(), entry);
    QCOMPARE(Main->Label5->text(), days);
    QVERIFY(!Main->isEnabled());
    QVERIFY(AboutBox->isVisible());
    // Clicking or typing into Edit1 must not draw the focus away from the box either.
    QCOMPARE(QApplication::focusWidget(), AboutBox->OKButton);
    QVERIFY(DismissAboutBox());
}

void TestAboutBox::comesBackWhereDismissed()
{
    QVERIFY(OpenAboutBox());
    // Moved as a window manager would, not by the program (which would mark it as placed).
    const QPoint moved = AboutBox->pos() + QPoint(60, -40);
    // For a top-level widget pos() includes the frame, so the frame's corner is set; setPosition
    // would place the area inside it and miss by the frame's width. The widget learns of the move
    // only through later events, hence the wait.
    AboutBox->windowHandle()->setFramePosition(moved);
    QTRY_COMPARE(AboutBox->pos(), moved);
    QVERIFY(DismissAboutBox());

    QVERIFY(OpenAboutBox());
    QCOMPARE(AboutBox->pos(), moved);
    // The second showing ends by the close box instead of OK, so the third checks that this way
    // out keeps the position too: a box moved from 300, 200 must be at 360, 160 both times.
    AboutBox->close();
    QTRY_VERIFY(!AboutBox->isVisible());

    QVERIFY(OpenAboutBox());
    QCOMPARE(AboutBox->pos(), moved);
    QVERIFY(DismissAboutBox());
}

PROGRAMTEST_MAIN(TestAboutBox)
#include "tst_about_box.moc"
