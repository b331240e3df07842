// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// Date texts as the program writes them, and the clock they are read from.
#include "platform/runtime/datetext.h"

#include <QTest>

class TestDateText : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { platform::SetClock({}); }

    void dateToStr_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("text");

        QTest::newRow("program format") << QDate(2007, 2, 28) << "28/02/2007";
        QTest::newRow("leading zeros") << QDate(2007, 3, 5) << "05/03/2007";
        QTest::newRow("small year") << QDate(999, 12, 31) << "31/12/0999";
    }

    void dateToStr()
    {
        QFETCH(QDate, date);
        QFETCH(QString, text);

        QCOMPARE(platform::DateToStr(date), text);
    }

    void clock()
    {
        const QDate fixed(2007, 2, 28);
        platform::SetClock([fixed] { return fixed; });
        QCOMPARE(platform::Date(), fixed);
        platform::SetClock({});
        // Around midnight the two readings may differ by a day.
        const QDate before = QDate::currentDate();
        const QDate now = platform::Date();
        QVERIFY(now == before || now == before.addDays(1));
    }
};

QTEST_GUILESS_MAIN(TestDateText)

#include "tst_datetext.moc"
