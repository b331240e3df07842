// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// Windows' high-contrast themes, read from the screen's pixels: while one runs,
// the windows' own colours (the forms', the result boxes' button highlight) give
// way to the theme's system colours, each text in its theme's text colour on
// its theme's window colour; when it ends, the windows' own colours return.
// The theme comes as Windows brings it: visual styles off, as Windows keeps
// them from programs under high contrast, and its colours set with
// SetSysColors, which sends WM_SYSCOLORCHANGE. Its flag is the suite's to
// give, in place of SPI_GETHIGHCONTRAST, which Wine cannot turn on.
#include "programcolours.h"
#include "programfixture.h"

#include "Unit1.h"
#include "Unit2.h"
#include "platform/access/contrast.h"
#include "platform/access/highcontrast.h"

#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include <windows.h>

#include <uxtheme.h> // after windows.h, which it needs

#include <vector>

using namespace programtest;

namespace {

bool HighContrastAnswer = false;

const QDate Today(2007, 2, 28);
const QColor FormBackground(programcolours::FormBackground);

// A theme's system colours, as Windows' contrast themes pair them: text on window, button text on button face,
// highlighted text on highlight.
struct Theme {
    QColor window, windowText, buttonFace, buttonText, highlight, highlightText, grayText, hotlight;
};

COLORREF Ref(const QColor& colour)
{
    return RGB(colour.red(), colour.green(), colour.blue());
}

// Every system colour a contrast theme sets: the menus take the window's pair, and the 3-D edges the button text.
std::vector<std::pair<int, COLORREF>> SystemColours(const Theme& theme)
{
    std::vector<std::pair<int, COLORREF>> colours{
        {COLOR_WINDOW, Ref(theme.window)},       {COLOR_WINDOWTEXT, Ref(theme.windowText)},
        {COLOR_BTNFACE, Ref(theme.buttonFace)},  {COLOR_BTNTEXT, Ref(theme.buttonText)},
        {COLOR_HIGHLIGHT, Ref(theme.highlight)}, {COLOR_HIGHLIGHTTEXT, Ref(theme.highlightText)},
        {COLOR_GRAYTEXT, Ref(theme.grayText)},   {COLOR_HOTLIGHT, Ref(theme.hotlight)},
        {COLOR_MENU, Ref(theme.window)},         {COLOR_MENUBAR, Ref(theme.window)},
        {COLOR_MENUTEXT, Ref(theme.windowText)}, {COLOR_INFOBK, Ref(theme.window)},
        {COLOR_INFOTEXT, Ref(theme.windowText)},
    };
    for (const int edge : {COLOR_BTNHIGHLIGHT, COLOR_3DLIGHT, COLOR_BTNSHADOW, COLOR_3DDKSHADOW})
        colours.emplace_back(edge, Ref(theme.buttonText));
    return colours;
}

void SetSystemColours(const std::vector<std::pair<int, COLORREF>>& colours)
{
    std::vector<int> indices;
    std::vector<COLORREF> values;
    for (const auto& [index, value] : colours) {
        indices.push_back(index);
        values.push_back(value);
    }
    QVERIFY(SetSysColors(int(indices.size()), indices.data(), values.data()));
}

QColor SystemColour(int index)
{
    const COLORREF colour = GetSysColor(index);
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

// What the screen shows of a widget, as the user sees it; inset: within its frame.
QImage Shown(const QWidget* widget, int inset = 0)
{
    const QRect area = widget->rect().adjusted(inset, inset, -inset, -inset);
    const QPoint at = widget->mapToGlobal(area.topLeft());
    return widget->screen()->grabWindow(0, at.x(), at.y(), area.width(), area.height()).toImage();
}

// A text as shown: its ground, the colour most of its area has, and its ink, the colour that stands out most there.
struct Text {
    QColor ground, ink;
};

Text Read(const QImage& shown)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x)
            ++counts[shown.pixel(x, y) | 0xff000000];
    }
    QRgb ground = 0;
    for (auto count = counts.cbegin(); count != counts.cend(); ++count) {
        if (count.value() > counts.value(ground))
            ground = count.key();
    }
    QRgb ink = ground;
    for (auto count = counts.cbegin(); count != counts.cend(); ++count) {
        if (platform::ContrastRatio(QColor(count.key()), QColor(ground))
            > platform::ContrastRatio(QColor(ink), QColor(ground)))
            ink = count.key();
    }
    return {QColor(ground), QColor(ink)};
}

bool Shows(const QImage& shown, const QColor& colour)
{
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (QColor(shown.pixel(x, y)).rgb() == colour.rgb())
                return true;
        }
    }
    return false;
}

// A form's own ground, where no control is: above and left of the first (the entry's heading, the About panel).
QColor FormGround(const QWidget* area)
{
    return QColor(Shown(area).pixel(2, 2));
}

// Whether a form shows its own colour, waited for up to timeout. Once one wait for it has failed, the others
// give it a second, a window still being drawn, so that a colour the program does not show costs seconds.
struct Seen {
    bool ok = false;
    QByteArray why;
};

Seen OwnColourShown(const QWidget* area, int timeout)
{
    static bool missed = false;
    const int waited = missed ? 1000 : timeout;
    if (QTest::qWaitFor([area] { return FormGround(area) == FormBackground; }, waited))
        return {true, {}};
    const QColor ground = FormGround(area);
    Seen seen{false, area->objectName().toUtf8() + " to show FormBackground " + FormBackground.name().toUtf8()
                         + ", written in tests/support/programcolours.h: seen instead " + ground.name().toUtf8()
                         + " after " + QByteArray::number(waited / 1000) + " s"
                         + (missed ? ", not waited for in full, as an earlier wait for it failed" : "")};
    missed = true;
    return seen;
}

// A text read within the frame that an entry draws around it.
Text ReadText(const QWidget* widget)
{
    return Read(Shown(widget, 3));
}

// Every text of the main window, shown once the results are there.
QList<QWidget*> MainTexts()
{
    return {Main->Label1, Main->Label2, Main->Label3,       Main->Label4, Main->Label5,
            Main->Label6, Main->Label7, Main->StatusPanel0, Main->Edit1};
}

QList<QWidget*> AboutTexts()
{
    return {AboutBox->ProductName, AboutBox->Version, AboutBox->Label2, AboutBox->Label1, AboutBox->Comments};
}

QString Named(const QWidget* widget, const Text& text)
{
    return widget->objectName() + QStringLiteral(": ") + text.ink.name() + QStringLiteral(" on ") + text.ground.name();
}

} // namespace

Q_DECLARE_METATYPE(Theme)

// The suite's answer in place of Windows'.
bool platform::HighContrastOn()
{
    return HighContrastAnswer;
}

class TestHighContrast : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void followsTheme_data();
    void followsTheme();
    void aboutBoxFollowsTheme_data();
    void aboutBoxFollowsTheme();

private:
    void ThemeData();
    // The theme of the row begun, as Windows begins it: the flag, the visual styles off, then the colours.
    void BeginTheme();
    void EndTheme();
    void ShowResults();

    std::vector<std::pair<int, COLORREF>> m_own; // the desktop's colours before the suite
    ProgramFixture m_program;
};

void TestHighContrast::initTestCase()
{
    // The ones a theme sets.
    for (const auto& [index, value] : SystemColours(Theme{}))
        m_own.emplace_back(index, GetSysColor(index));
}

void TestHighContrast::cleanup()
{
    EndTheme();
    m_program.Stop();
}

void TestHighContrast::ThemeData()
{
    QTest::addColumn<Theme>("theme");
    // Windows 11's four contrast themes, in the order of Settings > Accessibility > Contrast themes.
    QTest::newRow("Aquatic") << Theme{QColor(0x202020), QColor(0xffffff), QColor(0x202020), QColor(0xffffff),
                                      QColor(0x8ee3f0), QColor(0x263b50), QColor(0xa6a6a6), QColor(0x75e9fc)};
    QTest::newRow("Desert") << Theme{QColor(0xfffaef), QColor(0x3d3d3d), QColor(0xfffaef), QColor(0x202020),
                                     QColor(0x903909), QColor(0xfff5e3), QColor(0x676767), QColor(0x1c5e75)};
    QTest::newRow("Dusk") << Theme{QColor(0x2d3236), QColor(0xffffff), QColor(0x2d3236), QColor(0xb6f6f0),
                                   QColor(0xa1bfde), QColor(0x212d3b), QColor(0xa6a6a6), QColor(0x70ebde)};
    QTest::newRow("Night sky") << Theme{QColor(Qt::black), QColor(0xffffff), QColor(0x292929), QColor(0xffee32),
                                        QColor(0xd6b4fd),  QColor(0x2b2b2b), QColor(0xa6a6a6), QColor(0x8080ff)};
}

void TestHighContrast::BeginTheme()
{
    QFETCH(Theme, theme);
    HighContrastAnswer = true;
    QVERIFY(SUCCEEDED(EnableTheming(FALSE)));
    SetSystemColours(SystemColours(theme));
}

void TestHighContrast::EndTheme()
{
    HighContrastAnswer = false;
    SetSystemColours(m_own);
    QVERIFY(SUCCEEDED(EnableTheming(TRUE)));
}

void TestHighContrast::ShowResults()
{
    QVERIFY(m_program.Start(Today));
    Type(QStringLiteral("03/11/2000"));
    ClickCalcola();
    QCOMPARE(Main->Label6->text(), AgeLine(6, 117));
    Main->Edit1->deselect(); // a selection is drawn in the theme's highlight pair, as in every program
}

void TestHighContrast::followsTheme_data()
{
    ThemeData();
}

void TestHighContrast::followsTheme()
{
    QFETCH(Theme, theme);
    ShowResults();
    // The first showing may take long to reach the screen: after a suite that cut a window ten thousand times,
    // the shared desktop was seen to place a new window only after some 20 s.
    const Seen first = OwnColourShown(Main->ClientArea, 60000);
    QVERIFY2(first.ok, first.why.constData());

    BeginTheme();
    QTRY_COMPARE_WITH_TIMEOUT(FormGround(Main->ClientArea), theme.window, 10000);
    QVERIFY2(!Shows(Shown(Main->ClientArea), FormBackground), "the window's own colour is still shown");
    QVERIFY2(!Shows(Shown(Main->StatusBar1), FormBackground), "the status bar's own colour is still shown");
    for (QWidget* widget : MainTexts()) {
        const Text text = ReadText(widget);
        QVERIFY2(text.ground == theme.window && text.ink == theme.windowText, qPrintable(Named(widget, text)));
        QVERIFY2(platform::ContrastRatio(text.ink, text.ground) >= platform::ReadableContrast,
                 qPrintable(Named(widget, text)));
    }

    EndTheme();
    const Seen back = OwnColourShown(Main->ClientArea, 10000);
    QVERIFY2(back.ok, back.why.constData());
    for (QLabel* box : {Main->Label4, Main->Label5, Main->Label6})
        QCOMPARE(Read(Shown(box)).ground, SystemColour(COLOR_BTNHIGHLIGHT));
    QCOMPARE(Read(Shown(Main->StatusBar1)).ground, FormBackground);
}

void TestHighContrast::aboutBoxFollowsTheme_data()
{
    ThemeData();
}

void TestHighContrast::aboutBoxFollowsTheme()
{
    QFETCH(Theme, theme);
    QVERIFY(m_program.Start(Today));
    // Begun while the box is hidden: it shows the theme once it is up.
    BeginTheme();
    QTRY_COMPARE_WITH_TIMEOUT(FormGround(Main->ClientArea), theme.window, 10000);
    Main->Info1->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(AboutBox));
    QTRY_COMPARE(FormGround(AboutBox), theme.window);
    for (QWidget* widget : AboutTexts()) {
        const Text text = ReadText(widget);
        QVERIFY2(text.ground == theme.window && text.ink == theme.windowText, qPrintable(Named(widget, text)));
    }

    EndTheme();
    const Seen back = OwnColourShown(AboutBox, 10000);
    QVERIFY2(back.ok, back.why.constData());
    AboutBox->OKButtonClick(AboutBox->OKButton);
}

PROGRAMTEST_MAIN(TestHighContrast)
#include "tst_high_contrast.moc"
