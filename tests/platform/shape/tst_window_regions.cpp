// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// The region layer under the closing animation: shapes, union, and masks on a
// real (offscreen) window.
#include "platform/shape/redraw.h"
#include "platform/shape/region.h"
#include "programtest.h"

#include <QTest>
#include <QWidget>

// Checks the region functions by themselves first, then their effect on a shown window's mask, and
// finally the repaints that follow a change of shape. Regions are given by their corners, with
// right and bottom exclusive, and are compared with QRegion values. Two special cases govern the
// masks: a region covering the whole window must leave no mask, and an empty one must leave a mask
// that shows nothing. The repaint tests count the paint events of a child widget, setting the
// count back to zero between the steps.
class TestWindowRegions : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { programtest::QuietOffscreenNotes(); }
    void reversedCornersAreNormalised_data();
    void reversedCornersAreNormalised();
    void roundedCorners_data();
    void roundedCorners();
    void noEllipseIsThePlainRectangle();
    void unionOfTwoParts();
    void unionIntoItsOwnSource();
    void windowTakesTheRegionAsMask_data();
    void windowTakesTheRegionAsMask();
    void wholeRegionLeavesNoShape_data();
    void wholeRegionLeavesNoShape();
    void redrawPaintsTheChildrenToo();
    void wholeAgainIsPaintedOnceMoreAMomentLater();
    void shownWindowIsPaintedOnceMoreAMomentLater();
    void emptyRegionShowsNothing_data();
    void emptyRegionShowsNothing();
};

void TestWindowRegions::reversedCornersAreNormalised_data()
{
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("bottom");
    QTest::addColumn<QRect>("normalised");

    QTest::newRow("in order") << 10 << 20 << 110 << 70 << QRect(10, 20, 100, 50);
    QTest::newRow("right of left reversed") << 110 << 20 << 10 << 70 << QRect(10, 20, 100, 50);
    QTest::newRow("bottom above top") << 10 << 70 << 110 << 20 << QRect(10, 20, 100, 50);
    QTest::newRow("both reversed") << 110 << 70 << 10 << 20 << QRect(10, 20, 100, 50);
    // A shrinking inset past the middle of a 160 x 245 window.
    QTest::newRow("inset past the middle") << 91 << 91 << 160 - 91 << 245 - 91 << QRect(69, 91, 22, 63);
    // Left 171 and right 160 - 171 = -11 swap to span -11 to 171, a width of 182; top 171 and
    // bottom 74 swap to a height of 97.
    QTest::newRow("inset past both edges") << 171 << 171 << 160 - 171 << 245 - 171 << QRect(-11, 74, 182, 97);
    // The last split of a 160 wide window: the left part has negative width.
    QTest::newRow("left part of negative width") << 0 << 0 << 80 - 81 << 245 << QRect(-1, 0, 1, 245);
    // Left is 161 and right 160, so after the swap one column remains, just outside a window 160
    // wide.
    QTest::newRow("right part past the edge") << 80 + 81 << 0 << 160 << 245 << QRect(160, 0, 1, 245);
}

// One rule for reversed corners: the rectangle is normalised, for plain and
// rounded regions alike.
void TestWindowRegions::reversedCornersAreNormalised()
{
    QFETCH(int, left);
    QFETCH(int, top);
    QFETCH(int, right);
    QFETCH(int, bottom);
    QFETCH(QRect, normalised);

    QCOMPARE(platform::CreateRectRgn(left, top, right, bottom), QRegion(normalised));
    QCOMPARE(platform::CreateRoundRectRgn(left, top, right, bottom, 0, 0), QRegion(normalised));
    const platform::Region rounded = platform::CreateRoundRectRgn(left, top, right, bottom, 20, 20);
    const QRect& n = normalised;
    // The far corner is computed as left plus width, because QRect::right() is one less: for
    // QRect(10, 20, 100, 50) it gives 109, where the region's exclusive edge is 110.
    QCOMPARE(rounded,
             platform::CreateRoundRectRgn(n.left(), n.top(), n.left() + n.width(), n.top() + n.height(), 20, 20));
    QVERIFY(normalised.contains(rounded.boundingRect()));
    // Some rows are only one pixel wide, far narrower than the 20 pixel ellipse, and the rounding
    // still has to leave something of them.
    QVERIFY(!rounded.isEmpty());
}

void TestWindowRegions::roundedCorners_data()
{
    QTest::addColumn<QPoint>("corner");
    QTest::addColumn<QPoint>("inside");
    QTest::addColumn<QPoint>("edgeMiddle");

    // The region 0, 0 to 100, 80 (right and bottom exclusive).
    QTest::newRow("top left") << QPoint(0, 0) << QPoint(10, 10) << QPoint(50, 0);
    QTest::newRow("top right") << QPoint(99, 0) << QPoint(89, 10) << QPoint(99, 40);
    QTest::newRow("bottom left") << QPoint(0, 79) << QPoint(10, 69) << QPoint(0, 40);
    QTest::newRow("bottom right") << QPoint(99, 79) << QPoint(89, 69) << QPoint(50, 79);
}

void TestWindowRegions::roundedCorners()
{
    QFETCH(QPoint, corner);
    QFETCH(QPoint, inside);
    QFETCH(QPoint, edgeMiddle);

    // An ellipse of 20 by 20 means a corner radius of 10.
    const platform::Region region = platform::CreateRoundRectRgn(0, 0, 100, 80, 20, 20);
    QCOMPARE(region.boundingRect(), QRect(0, 0, 100, 80));
    QVERIFY2(!region.contains(corner), "the corner pixel is cut away");
    // The offset to the inner point is 10 pixels each way, so a fifth of it is 2. At the top left
    // this tests pixel 2, 2, whose centre lies about 10.6 from the arc's centre at 10, 10, just
    // beyond the radius.
    QVERIFY2(!region.contains(corner + (inside - corner) / 5), "two pixels in along the diagonal is still cut");
    QVERIFY2(region.contains(inside), "a pixel 10 in from the corner is kept");
    QVERIFY2(region.contains(edgeMiddle), "the middle of each edge is kept");
}

void TestWindowRegions::noEllipseIsThePlainRectangle()
{
    QCOMPARE(platform::CreateRoundRectRgn(0, 0, 160, 245, 0, 0), QRegion(0, 0, 160, 245));
    QCOMPARE(platform::CreateRoundRectRgn(0, 0, 160, 245, 0, 0), platform::CreateRectRgn(0, 0, 160, 245));
}

void TestWindowRegions::unionOfTwoParts()
{
    platform::Region destination;
    platform::CombineRgn(destination, platform::CreateRectRgn(0, 0, 40, 50), platform::CreateRectRgn(60, 0, 100, 50),
                         platform::RGN_OR);
    QCOMPARE(destination.boundingRect(), QRect(0, 0, 100, 50));
    // As right is exclusive, the left part ends with column 39 and the gap covers columns 40 to
    // 59.
    QVERIFY(destination.contains(QPoint(39, 25)));
    QVERIFY(destination.contains(QPoint(60, 25)));
    QVERIFY(!destination.contains(QPoint(40, 25)));
    QVERIFY(!destination.contains(QPoint(59, 25)));
    QCOMPARE(destination, QRegion(0, 0, 40, 50) + QRegion(60, 0, 40, 50));

    // These parts overlap in columns 40 to 59, and their union has to equal one plain rectangle.
    platform::CombineRgn(destination, platform::CreateRectRgn(0, 0, 60, 50), platform::CreateRectRgn(40, 0, 100, 50),
                         platform::RGN_OR);
    QCOMPARE(destination, QRegion(0, 0, 100, 50));
}

// The program combines the right part into the left one, which is also the destination.
void TestWindowRegions::unionIntoItsOwnSource()
{
    // The gap from 69 to 91 is 11 pixels either side of the middle of a window 160 wide. Were the
    // destination cleared before the sources are read, the left part would be lost.
    platform::Region left = platform::CreateRectRgn(0, 0, 69, 245);
    platform::CombineRgn(left, left, platform::CreateRectRgn(91, 0, 160, 245), platform::RGN_OR);
    QCOMPARE(left, QRegion(0, 0, 69, 245) + QRegion(91, 0, 69, 245));
}

void TestWindowRegions::windowTakesTheRegionAsMask_data()
{
    QTest::addColumn<QRegion>("region");

    // A single missing row is enough for the window to need its mask; only full cover may drop it,
    // as wholeRegionLeavesNoShape checks.
    QTest::newRow("one pixel short of whole") << platform::CreateRectRgn(0, 0, 200, 149);
    QTest::newRow("rounded inset") << platform::CreateRoundRectRgn(31, 31, 200 - 31, 150 - 31, 20, 20);
    platform::Region split = platform::CreateRectRgn(0, 0, 100 - 41, 150);
    platform::CombineRgn(split, split, platform::CreateRectRgn(100 + 41, 0, 200, 150), platform::RGN_OR);
    QTest::newRow("split") << QRegion(split);
}

void TestWindowRegions::windowTakesTheRegionAsMask()
{
    QFETCH(QRegion, region);

    QWidget window;
    window.resize(200, 150);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    platform::SetWindowRgn(&window, region, true);
    QCOMPARE(window.mask(), programtest::AsMask(&window, region));

    // A new region replaces the old one entirely.
    platform::SetWindowRgn(&window, platform::CreateRectRgn(5, 5, 15, 15), true);
    QCOMPARE(window.mask(), programtest::AsMask(&window, QRegion(5, 5, 10, 10)));
}

void TestWindowRegions::wholeRegionLeavesNoShape_data()
{
    QTest::addColumn<int>("margin");
    QTest::addColumn<bool>("halves");

    QTest::newRow("the window") << 0 << false;
    QTest::newRow("beyond the window") << 10 << false;
    QTest::newRow("two halves meeting") << 0 << true;
}

// A window that carries a shape, even one covering it, loses its frame to some window managers.
void TestWindowRegions::wholeRegionLeavesNoShape()
{
    QFETCH(int, margin);
    QFETCH(bool, halves);

    QWidget window;
    window.resize(200, 150);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const int W = platform::WindowWidth(&window);
    const int H = platform::WindowHeight(&window);
    // With a margin of 10 the region runs from -10 to 10 past the far edges, so cover has to be
    // judged by what lies inside the window, not by equality with its rectangle.
    platform::Region region = platform::CreateRoundRectRgn(-margin, -margin, W + margin, H + margin, 0, 0);
    // The halves share the edge W / 2, which is exclusive in the first and inclusive in the
    // second, so no column is left out, even for an odd width.
    if (halves)
        platform::CombineRgn(region, platform::CreateRectRgn(0, 0, W / 2, H), platform::CreateRectRgn(W / 2, 0, W, H),
                             platform::RGN_OR);

    // A small shape is set first, so that the empty mask at the end proves a removal and not
    // merely that none was ever set.
    platform::SetWindowRgn(&window, platform::CreateRectRgn(5, 5, 15, 15), true);
    QVERIFY(!window.mask().isEmpty());
    platform::SetWindowRgn(&window, region, true);
    QCOMPARE(window.mask(), QRegion());
}

namespace {

// Counts paint events, not pixels: one event adds one, however large the area to be painted.
class PaintCounter : public QWidget {
public:
    using QWidget::QWidget;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

// A window wholly covered by an opaque child that counts its paints, shown, cut to a small region and painted so.
struct CutWindow {
    // The child is set up before the window is shown, and the cut is made only once the window is
    // exposed. The count is zeroed last, so that callers see only later paints. False means that
    // the window was not exposed or the child not painted in time, and the test must stop there.
    bool showCut()
    {
        window.resize(200, 150);
        child->setAutoFillBackground(true);
        child->setGeometry(0, 0, 200, 150);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
        platform::SetWindowRgn(&window, platform::CreateRectRgn(5, 5, 15, 15), true);
        const bool painted = QTest::qWaitFor([this] { return child->paints > 0; });
        child->paints = 0;
        return painted;
    }
    // Gives the window a region of its full size, which removes the mask instead of setting a
    // larger one.
    void makeWhole()
    {
        platform::SetWindowRgn(
            &window, platform::CreateRectRgn(0, 0, platform::WindowWidth(&window), platform::WindowHeight(&window)),
            true);
    }

    QWidget window;
    // The window is the child's parent and deletes it. It must stay declared before the child,
    // whose initialiser takes its address.
    PaintCounter* child = new PaintCounter(&window);
};

} // namespace

// Where the window was cut away, an opaque child's pixels are gone until it paints them again.
void TestWindowRegions::redrawPaintsTheChildrenToo()
{
    CutWindow cut;
    QVERIFY(cut.showCut());
    cut.makeWhole();
    // Paint events arrive through the event loop, so the check keeps it running until one comes or
    // the time is up.
    QTRY_VERIFY(cut.child->paints > 0);
}

// A compositing window manager may miss the first repaint after the shape is gone: a second one follows.
void TestWindowRegions::wholeAgainIsPaintedOnceMoreAMomentLater()
{
    CutWindow cut;
    QVERIFY(cut.showCut());
    cut.makeWhole();
    QTRY_VERIFY(cut.child->paints > 0); // at once
    // Zeroing the count here makes the next check wait for a separate, later paint; the first one
    // cannot satisfy it.
    cut.child->paints = 0;
    QTRY_VERIFY_WITH_TIMEOUT(cut.child->paints > 0, 2000); // and once more
}

// The same for a new window's first paint, each time the window is shown.
void TestWindowRegions::shownWindowIsPaintedOnceMoreAMomentLater()
{
    QWidget window;
    window.resize(200, 150);
    auto* child = new PaintCounter(&window);
    child->setGeometry(0, 0, 200, 150);
    // Called once, before the window is first shown, and expected to work for both rounds of the
    // loop.
    platform::RedrawWholeOnceMoreWhenShown(&window);
    for (const char* showing : {"first", "again"}) {
        window.show();
        QVERIFY2(QTest::qWaitForWindowExposed(&window), showing);
        QTRY_VERIFY2(child->paints > 0, showing);
        child->paints = 0;
        QTRY_VERIFY2_WITH_TIMEOUT(child->paints > 0, showing, 2000);
        window.hide();
        // Paints from this round must not count towards the next, where the window is shown again.
        child->paints = 0;
    }
}

void TestWindowRegions::emptyRegionShowsNothing_data()
{
    QTest::addColumn<QRegion>("region");

    QTest::newRow("default region") << QRegion();
    // Left equals right, so no column belongs to the region although it is 150 high.
    QTest::newRow("zero width") << platform::CreateRectRgn(50, 0, 50, 150);
    QTest::newRow("zero height") << platform::CreateRectRgn(0, 75, 200, 75);
}

void TestWindowRegions::emptyRegionShowsNothing()
{
    QFETCH(QRegion, region);
    // Guards the table itself: a row with anything in its region would make the checks below
    // meaningless.
    QVERIFY(region.isEmpty());

    QWidget window;
    window.resize(200, 150);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    platform::SetWindowRgn(&window, region, true);
    // An empty mask would mean no mask at all, i.e. the whole window.
    QVERIFY(!window.mask().isEmpty());
    // The mask therefore has to hold something, but only outside the window's own rectangle, so
    // that no pixel of it is shown.
    QVERIFY(window.mask().intersected(window.rect()).isEmpty());
}

QTEST_MAIN(TestWindowRegions)
#include "tst_window_regions.moc"
