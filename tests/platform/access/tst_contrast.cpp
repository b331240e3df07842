// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// Contrast as WCAG 2 measures it, and the text colour that reads on a background.
#include "platform/access/contrast.h"

#include <QTest>

// Checks two functions against tables of colours: the contrast ratio of a pair, and the text
// colour to show on a given background. The ratio must not depend on which colour comes first. The
// second table follows from the first: a text colour that contrasts enough is returned unchanged,
// and otherwise black or white takes its place.
class TestContrast : public QObject {
    Q_OBJECT

private slots:
    void contrastRatio_data()
    {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("ratio");

        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("same colour") << QColor(0x12, 0x60, 0x8a) << QColor(0x12, 0x60, 0x8a) << 1.0;
        QTest::newRow("white on aqua") << QColor(Qt::white) << QColor(0, 255, 255) << 1.25;
        QTest::newRow("aqua on white, either order") << QColor(0, 255, 255) << QColor(Qt::white) << 1.25;
        // Aqua has a relative luminance of 0.7874, so black on it gives (0.7874 + 0.05) / 0.05 =
        // 16.75, while white gives only 1.05 / 0.8374 = 1.25.
        QTest::newRow("black on aqua") << QColor(Qt::black) << QColor(0, 255, 255) << 16.75;
        QTest::newRow("white on darker's light grey") << QColor(Qt::white) << QColor(0x97, 0x97, 0x97) << 2.92;
        QTest::newRow("grey 118 on white, just under AA") << QColor(118, 118, 118) << QColor(Qt::white) << 4.54;
    }

    void contrastRatio()
    {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, ratio);

        // The ratio is rounded to two decimals before the comparison, so 4.5415 becomes 454 /
        // 100.0 = 4.54 and the table can hold short figures.
        QCOMPARE(qRound(platform::ContrastRatio(a, b) * 100) / 100.0, ratio);
    }

    void readableTextColour_data()
    {
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("shown");

        const QColor aqua(0, 255, 255);
        QTest::newRow("black on aqua stays") << QColor(Qt::black) << aqua << QColor(Qt::black);
        QTest::newRow("dark blue on aqua stays") << QColor(0, 0, 128) << aqua << QColor(0, 0, 128);
        QTest::newRow("white on aqua turns black") << QColor(Qt::white) << aqua << QColor(Qt::black);
        QTest::newRow("white on light grey turns black")
            << QColor(Qt::white) << QColor(0x97, 0x97, 0x97) << QColor(Qt::black);
        // Greys 119 and 118 enclose the limit of 4.5: on white the first reaches 4.48 and is
        // replaced, the second 4.54 and is kept.
        QTest::newRow("grey 119 on white turns black")
            << QColor(119, 119, 119) << QColor(Qt::white) << QColor(Qt::black);
        QTest::newRow("grey 118 on white stays") << QColor(118, 118, 118) << QColor(Qt::white) << QColor(118, 118, 118);
        QTest::newRow("white on dark grey stays") << QColor(Qt::white) << QColor(0x3d, 0x3d, 0x3d) << QColor(Qt::white);
        QTest::newRow("dark grey on black turns white")
            << QColor(0x40, 0x40, 0x40) << QColor(Qt::black) << QColor(Qt::white);
    }

    void readableTextColour()
    {
        QFETCH(QColor, text);
        QFETCH(QColor, background);
        QFETCH(QColor, shown);

        QCOMPARE(platform::ReadableTextColour(text, background), shown);
    }
};

QTEST_GUILESS_MAIN(TestContrast)

#include "tst_contrast.moc"
