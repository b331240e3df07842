// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// The main window as it comes up: layout, fonts, colours, the first
// activation and the entry field. Built twice: once under a day-first
// locale and once under a month-first one, which must change nothing.
#include "programcolours.h"
#include "programfixture.h"

#include "Unit1.h"
#include "platform/runtime/formscale.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QLocale>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTest>

using namespace programtest;

namespace {

// Start-up day: day and month both below 13 and unequal, so a swap would show,
// and both one digit, so would leading zeros.
const QDate Today(2007, 3, 5);

// Searches all descendants by object name and yields null when none matches, so callers check the
// result before using it. The window itself is not among the candidates.
QWidget* Control(const QString& name)
{
    return Main->findChild<QWidget*>(name);
}

// The shot has to be a grab of the whole window, because the point is first moved from the
// widget's coordinates into those of Main. These are logical coordinates used as image pixels,
// which agree at a device pixel ratio of 1.
QColor PixelAt(const QImage& shot, const QWidget* widget, QPoint local)
{
    return shot.pixelColor(widget->mapTo(Main, local));
}

} // namespace

// Qt Test runs the slots in the order declared here, and they share one running program.
// firstActivation has to see the window before any other test touches it, and the two tests that
// expect empty results, resultBoxes and stateAfterCreate, have to come before
// calculationCountsToToday, which fills the labels.
class TestMainStartup : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void firstActivation();
    void firstKeyReplacesToday();
    void caption();
    void windowIcon();
    void centredOnDesktop();
    void fixedSize();
    void clientArea();
    void controlGeometry_data();
    void controlGeometry();
    void windowFont_data();
    void windowFont();
    void systemFont_data();
    void systemFont();
    void windowColour();
    void resultBoxes_data();
    void resultBoxes();
    void entryField();
    void menuItems();
    void tabOrder();
    void selectionOnFocus_data();
    void selectionOnFocus();
    void stateAfterCreate();
    void calculationCountsToToday();

private:
    ProgramFixture m_program;
};

void TestMainStartup::initTestCase()
{
#ifdef VORLENTA_MONTH_FIRST
    // Set before Start, so that the window is created and first activated under the month-first
    // default.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Without this the run would prove nothing.
    QVERIFY2(QLocale().dateFormat(QLocale::ShortFormat).startsWith(QLatin1Char('M')),
             qPrintable(QLocale().dateFormat(QLocale::ShortFormat)));
    // setDefault does not alter QLocale::system(), so the environment of the run has to supply a
    // month-first system locale as well. A failure here stops the run before any test.
    QVERIFY2(QLocale::system().dateFormat(QLocale::ShortFormat).startsWith(QLatin1Char('M')),
             qPrintable(QLocale::system().dateFormat(QLocale::ShortFormat)));
#endif
    QVERIFY(m_program.Start(Today));
}

void TestMainStartup::firstActivation()
{
    // Activation arrives through the event loop, so this first check waits. The ones after it do
    // not, and therefore rely on the rest of the state being in place once the status text is. The
    // panel writes the date without leading zeros, unlike the entry.
    QTRY_COMPARE(Main->StatusPanel0->text(), Shown(programtexts::StatusBeforeDay) + QStringLiteral("5.3.2007"));
    // value(0) gives a default element for an empty list, where first() would assert, so the
    // message can be built even when no box was seen.
    QVERIFY2(m_program.Boxes().Seen().isEmpty(), qPrintable(m_program.Boxes().Seen().value(0).text));
    QCOMPARE(TodayText, QStringLiteral("05/03/2007"));
    // The three numbers are checked apart from the text: a swapped reading of 05/03 would give day
    // 3 and month 5.
    QCOMPARE(TodayDay, 5);
    QCOMPARE(TodayMonth, 3);
    QCOMPARE(TodayYear, 2007);
    QCOMPARE(Main->Edit1->text(), QStringLiteral("05/03/2007"));
    QCOMPARE(QApplication::focusWidget(), Main->Edit1);
    QCOMPARE(Main->Edit1->selectedText(), Main->Edit1->text());
}

// Goes on from the selection that firstActivation left. Since the whole date is selected, the
// typed 1 replaces all ten characters instead of being inserted. The reset then puts today back
// for the tests that follow.
void TestMainStartup::firstKeyReplacesToday()
{
    QCOMPARE(Main->Edit1->selectedText(), QStringLiteral("05/03/2007"));
    QTest::keyClick(Main->Edit1, '1');
    QCOMPARE(Main->Edit1->text(), QStringLiteral("1"));
    Main->ResetEntry(true);
    QCOMPARE(Main->Edit1->text(), QStringLiteral("05/03/2007"));
}

void TestMainStartup::caption()
{
    QCOMPARE(Main->windowTitle(), Shown(programtexts::MainCaption));
}

void TestMainStartup::windowIcon()
{
    const QIcon icon = Main->windowIcon();
    // The title bar's icon, and the application icon for a taskbar, each drawn at its own size.
    QCOMPARE(icon.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(32, 32)}));
    const QImage image = icon.pixmap(16, 16).toImage();
    QCOMPARE(image.size(), QSize(16, 16));
    QCOMPARE(image.pixelColor(0, 0), QColor(0xFE, 0xFE, 0x01)); // the yellow ground
    QCOMPARE(image.pixelColor(3, 1), QColor(0x01, 0x01, 0xFE)); // the blue V
    // The two images use slightly different yellows, FEFE01 and FFFF00, so the corner pixel tells
    // whether the 32-pixel image is its own drawing or the small one enlarged.
    const QImage large = icon.pixmap(32, 32).toImage();
    QCOMPARE(large.size(), QSize(32, 32));
    QCOMPARE(large.pixelColor(0, 0), QColor(0xFF, 0xFF, 0x00)); // the application icon's yellow
}

void TestMainStartup::centredOnDesktop()
{
    // The virtual geometry spans all screens of the desktop, and the window is measured with its
    // frame. One pixel of slack absorbs integer halving: on a desktop 1920 wide, with its centre
    // at 959, a window 193 wide may start at 863 or 864, which puts its centre at 959 or 960.
    const QRect desktop = Main->screen()->virtualGeometry();
    const QRect window = Main->frameGeometry();
    const QPoint offset = window.center() - desktop.center();
    QVERIFY2(qAbs(offset.x()) <= 1 && qAbs(offset.y()) <= 1, qPrintable(QStringLiteral("window at %1,%2 %3x%4")
                                                                            .arg(window.x())
                                                                            .arg(window.y())
                                                                            .arg(window.width())
                                                                            .arg(window.height())));
}

void TestMainStartup::fixedSize()
{
    const Qt::WindowFlags flags = Main->windowFlags();
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);

    const QSize size = Main->size();
    QCOMPARE(Main->minimumSize(), size);
    QCOMPARE(Main->maximumSize(), size);
    // Equal minimum and maximum sizes make Qt clamp this request. The short wait gives a late
    // resize from the window system time to arrive before the size is compared again.
    Main->resize(size + QSize(200, 150));
    QTest::qWait(20);
    QCOMPARE(Main->size(), size);
}

void TestMainStartup::clientArea()
{
    // 192 x 274 below the menu bar, status bar included.
    QWidget* client = Main->centralWidget();
    QCOMPARE(client->width(), Scaled(192));
    QCOMPARE(Main->StatusBar1->width(), Scaled(192));
    QCOMPARE(Main->StatusBar1->height(), Scaled(25));
    // The menu bar's height comes from its font and style and is not part of the design height, so
    // it is taken off first.
    QCOMPARE(Main->height() - Main->MainMenu1->height(), Scaled(274));
    // QRect::bottom() is top + height - 1, so a bar flush with the window's lower edge ends at
    // height - 1.
    QCOMPARE(Main->StatusBar1->geometry().bottom(), Main->height() - 1);
    QCOMPARE(client->y(), Main->MainMenu1->height());
}

// Rectangles are in unscaled design units, relative to the area below the menu bar. Where
// sizedToText is true, just the position is compared and the width and height given here are not
// used. The result boxes sit 22 units below their captions: Label3 at 202 and Label4 at 224,
// Label1 at 154 and Label5 at 176, Label7 at 106 and Label6 at 128.
void TestMainStartup::controlGeometry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("design");
    QTest::addColumn<bool>("sizedToText");

    QTest::newRow("Label1") << "Label1" << QRect(24, 154, 136, 19) << true;
    QTest::newRow("Label2") << "Label2" << QRect(16, 8, 160, 19) << true;
    QTest::newRow("Label3") << "Label3" << QRect(32, 202, 121, 19) << true;
    QTest::newRow("Label7") << "Label7" << QRect(56, 106, 84, 19) << true;
    QTest::newRow("Label4") << "Label4" << QRect(50, 224, 89, 19) << false;
    QTest::newRow("Label5") << "Label5" << QRect(50, 176, 89, 19) << false;
    QTest::newRow("Label6") << "Label6" << QRect(50, 128, 89, 19) << false;
    QTest::newRow("Button1") << "Button1" << QRect(48, 72, 97, 25) << false;
    QTest::newRow("Edit1") << "Edit1" << QRect(48, 32, 97, 27) << false;
}

void TestMainStartup::controlGeometry()
{
    QFETCH(QString, name);
    QFETCH(QRect, design);
    QFETCH(bool, sizedToText);

    QWidget* control = Control(name);
    QVERIFY(control);
    // pos() is relative to the parent, so the design positions hold only if the central widget is
    // that parent.
    QCOMPARE(control->parentWidget(), Main->centralWidget());
    QCOMPARE(control->pos(), Scaled(design).topLeft());
    // The size of these labels follows the font actually found, so it is compared with the size
    // hint and not with scaled design numbers.
    if (sizedToText)
        QCOMPARE(control->size(), control->sizeHint());
    else
        QCOMPARE(control->size(), Scaled(design).size());
}

void TestMainStartup::windowFont_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("bold");

    // An empty name stands for the window itself, which a search among its children cannot return.
    // It is the one row that is not bold, so the controls cannot have got their weight by plain
    // inheritance.
    QTest::newRow("Main") << "" << false;
    for (const char* name : {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "Label7", "Edit1", "Button1"})
        QTest::newRow(name) << name << true;
}

void TestMainStartup::windowFont()
{
    QFETCH(QString, name);
    QFETCH(bool, bold);

    QWidget* widget = name.isEmpty() ? Main : Control(name);
    QVERIFY(widget);
    const QFont font = widget->font();
    QCOMPARE(font.family(), QStringLiteral("Comic Sans MS"));
    // pixelSize() is -1 for a font set in points, so this also proves that the size was given in
    // pixels and does not depend on the screen's resolution.
    QCOMPARE(font.pixelSize(), 13);
    QCOMPARE(font.bold(), bold);
    QCOMPARE(font.italic(), false);
    // The family that stands in for it, chosen in CMake: on Linux fonts-comic-neue's alias.
    QCOMPARE(QFontInfo(font).family(), QStringLiteral(VORLENTA_WINDOW_FONT_FOUND));
}

void TestMainStartup::systemFont_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("systemClass");

    QTest::newRow("StatusBar1") << "StatusBar1" << QByteArray("QStatusBar");
    QTest::newRow("StatusPanel0") << "StatusPanel0" << QByteArray("QStatusBar");
    QTest::newRow("MainMenu1") << "MainMenu1" << QByteArray("QMenuBar");
}

// A child normally inherits its window's font. These widgets must instead match the application's
// font for the given class; the status panel is held to QStatusBar's, the bar it belongs to.
void TestMainStartup::systemFont()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, systemClass);

    QWidget* widget = Control(name);
    QVERIFY(widget);
    QVERIFY(widget->font().family() != QStringLiteral("Comic Sans MS"));
    QCOMPARE(widget->font(), QApplication::font(systemClass.constData()));
}

void TestMainStartup::windowColour()
{
    const QColor ground(programcolours::FormBackground);
    QCOMPARE(Main->palette().color(QPalette::Window), ground);
    QCOMPARE(Main->StatusBar1->palette().color(QPalette::Window), ground);

    const QImage shot = Main->grab().toImage();
    QWidget* client = Main->centralWidget();
    QCOMPARE(PixelAt(shot, client, QPoint(2, 2)), ground);
    QCOMPARE(PixelAt(shot, client, QPoint(client->width() - 3, client->height() / 2)), ground);
    QWidget* bar = Main->StatusBar1;
    QCOMPARE(PixelAt(shot, bar, QPoint(bar->width() - 3, bar->height() / 2)), ground);
}

void TestMainStartup::resultBoxes_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("Label4") << "Label4";
    QTest::newRow("Label5") << "Label5";
    QTest::newRow("Label6") << "Label6";
}

void TestMainStartup::resultBoxes()
{
    QFETCH(QString, name);

    auto* label = qobject_cast<QLabel*>(Control(name));
    QVERIFY(label);
    QVERIFY(label->text().isEmpty());
    QVERIFY(label->alignment() & Qt::AlignHCenter);

    // An empty coloured box: filled wall to wall with the highlight colour.
    const QColor light = QApplication::palette().color(QPalette::Light);
    QVERIFY(light != QColor(programcolours::FormBackground));
    const QImage shot = Main->grab().toImage();
    const QRect box = label->rect();
    for (const QPoint point : {box.center(), box.topLeft(), box.bottomRight()})
        QCOMPARE(PixelAt(shot, label, point), light);
}

void TestMainStartup::entryField()
{
    platform::AutoSelectEdit* edit = Main->Edit1;
    QCOMPARE(edit->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(edit->toolTip(), Shown(programtexts::EntryHint));
    QCOMPARE(edit->toolTipDuration(), 2500);
    // The edit is passed along because a style may answer this hint per widget. The delay and the
    // duration above are both in milliseconds.
    QCOMPARE(edit->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, edit), 500);
    QCOMPARE(edit->maxLength(), 32767); // far beyond any date, and what it costs stays small
}

void TestMainStartup::menuItems()
{
    const QList<QAction*> items = Main->MainMenu1->actions();
    QCOMPARE(items.size(), 2);
    QCOMPARE(items.at(0), Main->Info1);
    QCOMPARE(items.at(1), Main->Chiudi1);
    QCOMPARE(Main->Info1->text(), QStringLiteral("&Info"));
    QCOMPARE(Main->Chiudi1->text(), QStringLiteral("&Chiudi"));
    // Neither entry opens a submenu, so choosing it triggers the action directly.
    for (const QAction* item : items)
        QVERIFY(!item->menu());
}

void TestMainStartup::tabOrder()
{
    Main->ResetEntry(true);
    QCOMPARE(QApplication::focusWidget(), Main->Edit1);
    QTest::keyClick(Main->Edit1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Main->Button1);
    QTest::keyClick(Main->Button1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Main->Edit1);
    // Shift+Tab reaches widgets as Key_Backtab. With two stops in the ring, going back from the
    // first wraps round to the last.
    QTest::keyClick(Main->Edit1, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), Main->Button1);
}

void TestMainStartup::selectionOnFocus_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("selected");

    QTest::newRow("Tab from Button1") << "tab" << true;
    QTest::newRow("ResetEntry with focus") << "reset" << true;
    QTest::newRow("back from another window") << "window" << true;
    QTest::newRow("mouse click") << "click" << false;
}

void TestMainStartup::selectionOnFocus()
{
    QFETCH(QString, how);
    QFETCH(bool, selected);

    Main->ResetEntry(true);
    QTest::keyClick(Main->Edit1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Main->Button1);
    Main->Edit1->deselect();

    if (how == QLatin1String("tab")) {
        QTest::keyClick(Main->Button1, Qt::Key_Tab);
    } else if (how == QLatin1String("reset")) {
        Main->ResetEntry(true);
    } else if (how == QLatin1String("window")) {
        Main->Edit1->setFocus();
        Main->Edit1->deselect();
        QWidget other;
        other.resize(120, 80);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(ActivateAgain(Main));
    } else {
        QTest::mouseClick(Main->Edit1, Qt::LeftButton, Qt::NoModifier, QPoint(5, Main->Edit1->height() / 2));
    }

    QTRY_COMPARE(QApplication::focusWidget(), Main->Edit1);
    QCOMPARE(Main->Edit1->text(), QStringLiteral("05/03/2007"));
    QCOMPARE(Main->Edit1->selectedText(), selected ? Main->Edit1->text() : QString());
}

void TestMainStartup::stateAfterCreate()
{
    QVERIFY(ShrinkPhase);
    QVERIFY(!Main->Timer1->isActive());
    QCOMPARE(Main->Timer1->interval(), 120);
    // A coarse timer may deviate by 5 %, which is 6 ms of these 120.
    QCOMPARE(Main->Timer1->timerType(), Qt::PreciseTimer); // on the beat, not up to 5 % late
    // The tests up to here type, tab and click in the entry but do not press Calcola, so the birth
    // date and the age still have their starting values.
    QCOMPARE(AgeDays, 0);
    QVERIFY(BirthText.isEmpty());
    QVERIFY(!Main->Button1->isDefault());
    QCOMPARE(Main->StatusBar1->isSizeGripEnabled(), false);
    QVERIFY(m_program.Boxes().Seen().isEmpty());
}

// From 1 to 5 March is 4 days, and 4 x 24 gives 96 hours. Had the entry been read month first, as
// 3 January, the count to 5 March would be 61 days.
void TestMainStartup::calculationCountsToToday()
{
    Type(QStringLiteral("01/03/2007"));
    ClickCalcola();
    QCOMPARE(Main->Label5->text(), QStringLiteral("4"));
    QCOMPARE(Main->Label4->text(), QStringLiteral("96"));
    QVERIFY(m_program.Boxes().Seen().isEmpty());
}

PROGRAMTEST_MAIN(TestMainStartup)

#include "tst_main_startup.moc"
