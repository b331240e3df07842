// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// A window cut to its region where the window system draws it whole whatever
// its mask (Wayland): it paints only within the region, on a real (offscreen) window.
#include "platform/shape/region.h"
#include "platform/shape/waylandshape.h"
#include "programtest.h"

#include <QLabel>
#include <QTest>
#include <QWidget>
#include <QWindow>

class TestPaintedRegion : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { programtest::QuietOffscreenNotes(); }
    void windowPaintsOnlyWithinItsRegion_data();
    void windowPaintsOnlyWithinItsRegion();
};

namespace {

constexpr QRgb Aqua = 0xff00ffff;
constexpr QRgb White = 0xffffffff;

// A top level laid out as the main window is: its client area with an opaque
// label inside, and an opaque bar below, all on the window's aqua.
struct LaidOutWindow {
    QWidget window;
    QWidget* client = new QWidget(&window);
    QLabel* label = new QLabel(client);
    QWidget* bar = new QWidget(&window);

    LaidOutWindow()
    {
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, QColor(Aqua));
        window.setPalette(palette);
        window.setFixedSize(200, 150);
        client->setGeometry(0, 0, 200, 120);
        label->setGeometry(80, 40, 40, 20);
        label->setAutoFillBackground(true);
        QPalette white = label->palette();
        white.setColor(QPalette::Window, QColor(White));
        label->setPalette(white);
        bar->setGeometry(0, 120, 200, 30);
        bar->setAutoFillBackground(true);
    }

    // What the window paints at a point, as its pixel.
    static QRgb Expected(QPoint point) { return QRect(80, 40, 40, 20).contains(point) ? White : Aqua; }
};

} // namespace

// Where the window system does not cut a window to its mask, the window paints
// nothing outside its region, opaque children and theirs included, and takes the
// mouse only inside it; given the whole window back, it paints all of itself again.
void TestPaintedRegion::windowPaintsOnlyWithinItsRegion_data()
{
    QTest::addColumn<QRegion>("region");

    QTest::newRow("rounded inset") << platform::CreateRoundRectRgn(31, 31, 200 - 31, 150 - 31, 20, 20);
    platform::Region split = platform::CreateRectRgn(0, 0, 100 - 11, 150);
    platform::CombineRgn(split, split, platform::CreateRectRgn(100 + 11, 0, 200, 150), platform::RGN_OR);
    QTest::newRow("split through the label") << QRegion(split);
    QTest::newRow("empty") << platform::CreateRectRgn(50, 0, 50, 150);
}

void TestPaintedRegion::windowPaintsOnlyWithinItsRegion()
{
    QFETCH(QRegion, region);

    LaidOutWindow laidOut;
    QWidget& window = laidOut.window;
    platform::PaintOnlyWithinRegion(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    platform::SetWindowRgn(&window, region, true);
    const QRegion mask = region.isEmpty() ? QRegion() : programtest::AsMask(&window, region);
    QImage painted = window.grab().toImage();
    for (int y = 0; y < window.height(); y += 3) {
        for (int x = 0; x < window.width(); x += 3) {
            const QPoint point(x, y);
            const QRgb expected = mask.contains(point) ? LaidOutWindow::Expected(point) : QRgb(0);
            if (painted.pixel(point) != expected)
                QFAIL(qPrintable(QStringLiteral("pixel %1, %2 is %3, not %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(painted.pixel(point), 8, 16)
                                     .arg(expected, 8, 16)));
        }
    }
    // Outside the region the mouse reaches what lies behind the window.
    QCOMPARE(window.windowHandle()->mask().intersected(window.rect()), mask.intersected(window.rect()));

    platform::SetWindowRgn(
        &window, platform::CreateRectRgn(0, 0, platform::WindowWidth(&window), platform::WindowHeight(&window)), true);
    painted = window.grab().toImage();
    for (const QPoint point : {QPoint(2, 2), QPoint(100, 50), QPoint(100, 135), QPoint(197, 147)})
        QCOMPARE(painted.pixel(point), LaidOutWindow::Expected(point));
    QVERIFY(window.windowHandle()->mask().isEmpty());
}

QTEST_MAIN(TestPaintedRegion)
#include "tst_painted_region.moc"
