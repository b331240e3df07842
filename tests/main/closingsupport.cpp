// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "closingsupport.h"

#include "Unit1.h"
#include "platform/shape/region.h"

#include <QLayout>
#include <QTest>
#include <QTimer>

namespace closing {

namespace {

// QRect's right() and bottom() are the last pixels inside, so one is added to print the exclusive
// edges an Outline uses: left 11 and width 142 give right() 152, printed as 153.
QString RectText(const QRect& rect)
{
    return QStringLiteral("%1,%2 to %3,%4")
        .arg(rect.left())
        .arg(rect.top())
        .arg(rect.right() + 1)
        .arg(rect.bottom() + 1);
}

} // namespace

QRegion Outline::Region(int W, int H) const
{
    if (rounded)
        return platform::CreateRoundRectRgn(left, top, right, bottom, 20, 20);
    // Two full-height strips, one on each side of the gap: Split(71, 93) in a window 164 wide
    // keeps 0 to 71 and 93 to 164. The first strip is both a source and the target of the union.
    platform::Region split = platform::CreateRectRgn(0, 0, left, H);
    platform::CombineRgn(split, split, platform::CreateRectRgn(right, 0, W, H), platform::RGN_OR);
    return split;
}

QString Outline::Text() const
{
    if (rounded)
        return QStringLiteral("rounded %1,%2 to %3,%4").arg(left).arg(top).arg(right).arg(bottom);
    // Split leaves top and bottom at 0, so only the two edges of the gap say anything.
    return QStringLiteral("split %1 to %2").arg(left).arg(right);
}

const Tick& AnimationTable::After(int k, bool startShrinking) const
{
    std::size_t first = 0;
    // A request made in the split phase starts at the first split outline. The cycle must contain
    // one, or the search runs past its end.
    if (!startShrinking) {
        while (cycle[first].outline.rounded)
            ++first;
    }
    // k counts from 1, and the remainder wraps to the start of the cycle. StoredSize has 25
    // entries, the first split one at index 16, so the tenth tick from there is (16 + 10 - 1) % 25
    // = 0, the first rounded outline again.
    return cycle[(first + std::size_t(k) - 1) % cycle.size()];
}

// clang-format off
const AnimationTable StoredSize{164, 251, {
    {true, 11, Rounded(11, 11, 153, 240)},
    {true, 21, Rounded(21, 21, 143, 230)},
    {true, 31, Rounded(31, 31, 133, 220)},
    {true, 41, Rounded(41, 41, 123, 210)},
    {true, 51, Rounded(51, 51, 113, 200)},
    {true, 61, Rounded(61, 61, 103, 190)},
    {true, 71, Rounded(71, 71, 93, 180)},
    {true, 81, Rounded(81, 81, 83, 170)},
    {true, 91, Rounded(91, 91, 73, 160)},
    {true, 101, Rounded(101, 101, 63, 150)},
    {true, 111, Rounded(111, 111, 53, 140)},
    {true, 121, Rounded(121, 121, 43, 130)},
    {true, 131, Rounded(131, 131, 33, 120)},
    {true, 141, Rounded(141, 141, 23, 110)},
    {true, 151, Rounded(151, 151, 13, 100)},
    {true, 161, Rounded(161, 161, 3, 90)},
    {false, 11, Split(71, 93)},
    {false, 21, Split(61, 103)},
    {false, 31, Split(51, 113)},
    {false, 41, Split(41, 123)},
    {false, 51, Split(31, 133)},
    {false, 61, Split(21, 143)},
    {false, 71, Split(11, 153)},
    {false, 81, Split(1, 163)},
    {true, 1, Split(-9, 173)},
}};
// clang-format on

bool SetOuterSize(int W, int H)
{
    QWidget* client = Main->centralWidget();
    // Whatever the outer size has beyond the central widget; taking it off W and H gives the
    // client size to set.
    const QSize frame(platform::WindowWidth(Main) - client->width(), platform::WindowHeight(Main) - client->height());
    client->setFixedSize(W - frame.width(), H - frame.height());
    // Lays the window out now instead of at the next layout event. The wait below then processes
    // events until both outer dimensions match, or gives false after five seconds.
    Main->layout()->activate();
    return QTest::qWaitFor([W, H] { return platform::WindowWidth(Main) == W && platform::WindowHeight(Main) == H; },
                           5000);
}

TickRecorder::TickRecorder(TMain* window)
    : m_window(window)
{
    // Connected after the program's own handler, so it sees the tick's outcome.
    m_connection = QObject::connect(window->Timer1, &QTimer::timeout, window, [this, window] {
        // The mask is stored by value, so the next tick's change to the window leaves this entry
        // as it was.
        ticks.push_back({ShrinkPhase, RegionStep, window->mask()});
    });
}

TickRecorder::~TickRecorder()
{
    // The lambda writes through this, so a tick after the recorder is gone must not reach it.
    QObject::disconnect(m_connection);
}

QString TickRecorder::DifferenceFrom(const AnimationTable& table, bool startShrinking) const
{
    const int W = platform::WindowWidth(m_window);
    const int H = platform::WindowHeight(m_window);
    // The table's outlines are pixel positions for a single outer size, so no tick can be compared
    // at another.
    if (W != table.W || H != table.H)
        return QStringLiteral("the window is %1x%2, the table is for %3x%4").arg(W).arg(H).arg(table.W).arg(table.H);
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        // ticks[0] is taken as the first tick after the request, so the recorder has to be created
        // before the request and cover just that one.
        const Tick& expected = table.After(int(i) + 1, startShrinking);
        const Seen& seen = ticks[i];
        if (seen.shrinking != expected.shrinking || seen.step != expected.step
            || seen.mask != programtest::AsMask(m_window, expected.outline.Region(W, H)))
            return QStringLiteral("tick %1 left phase %2, step %3 and a mask within %4; the table has %5, %6, %7")
                .arg(i + 1)
                .arg(QLatin1String(seen.shrinking ? "shrinking" : "split"))
                .arg(seen.step)
                .arg(RectText(seen.mask.boundingRect()))
                .arg(QLatin1String(expected.shrinking ? "shrinking" : "split"))
                .arg(expected.step)
                .arg(expected.outline.Text());
    }
    // No recorded ticks also end up here, so a caller that needs the animation to have run must
    // check the count itself.
    return {};
}

} // namespace closing
