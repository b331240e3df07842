// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// The arithmetic of the forms' load-time scaling.
#include "platform/runtime/formscale.h"

#include <QTest>

// Checks that MulDiv multiplies, divides and rounds to the nearest whole number, with halves going
// away from zero.
class TestFormScale : public QObject {
    Q_OBJECT

private slots:
    void mulDiv_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("numerator");
        QTest::addColumn<int>("denominator");
        QTest::addColumn<int>("result");

        QTest::newRow("exact") << 192 << 15 << 18 << 160;
        QTest::newRow("rounds down") << 274 << 15 << 18 << 228;
        QTest::newRow("rounds up") << 25 << 15 << 18 << 21;
        // 249 * 15 / 18 is exactly 207.5 and becomes 208; the negative row below mirrors it, so
        // -207.5 becomes -208 and not -207.
        QTest::newRow("half rounds up") << 249 << 15 << 18 << 208;
        QTest::newRow("negative half rounds away from zero") << -249 << 15 << 18 << -208;
        QTest::newRow("negative rounds down in size") << -274 << 15 << 18 << -228;
        QTest::newRow("zero") << 0 << 15 << 18 << 0;
        QTest::newRow("unscaled") << 274 << 18 << 18 << 274;
        QTest::newRow("growing") << 89 << 22 << 18 << 109;
        // The product is 3,000,000,000, above the 32-bit limit of 2,147,483,647, so it needs a
        // wider type although the quotient fits an int again.
        QTest::newRow("product beyond 32 bits") << 1'000'000'000 << 3 << 4 << 750'000'000;
    }

    void mulDiv()
    {
        QFETCH(int, value);
        QFETCH(int, numerator);
        QFETCH(int, denominator);
        QFETCH(int, result);

        QCOMPARE(platform::MulDiv(value, numerator, denominator), result);
    }
};

QTEST_GUILESS_MAIN(TestFormScale)

#include "tst_formscale.moc"
