// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// Date texts in the process-wide short-date format, and the clock they are read from.
#include "platform/runtime/datetext.h"

#include <QTest>

class TestDateText : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        platform::SetDateSeparator(QLatin1Char('/'));
        platform::SetShortDateFormat(QStringLiteral("dd/mm/yyyy"));
        platform::SetClock({});
    }

    void dateToStr_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("text");

        const QChar slash = QLatin1Char('/');
        QTest::newRow("program format") << "dd/mm/yyyy" << slash << QDate(2007, 2, 28) << "28/02/2007";
        QTest::newRow("leading zeros") << "dd/mm/yyyy" << slash << QDate(2007, 3, 5) << "05/03/2007";
        QTest::newRow("small year") << "dd/mm/yyyy" << slash << QDate(999, 12, 31) << "31/12/0999";
        QTest::newRow("upper-case letters") << "DD/MM/YYYY" << slash << QDate(2007, 3, 5) << "05/03/2007";
        QTest::newRow("separator stands for /")
            << "dd/mm/yyyy" << QChar(QLatin1Char('.')) << QDate(2007, 3, 5) << "05.03.2007";
        QTest::newRow("short fields") << "d/m/yy" << QChar(QLatin1Char('-')) << QDate(2007, 3, 5) << "5-3-07";
        QTest::newRow("month first") << "m/d/yyyy" << slash << QDate(2007, 2, 28) << "2/28/2007";
        QTest::newRow("other characters copied") << "yyyy.mm.dd" << slash << QDate(2007, 3, 5) << "2007.03.05";
    }

    void dateToStr()
    {
        QFETCH(QString, format);
        QFETCH(QChar, separator);
        QFETCH(QDate, date);
        QFETCH(QString, text);

        platform::SetShortDateFormat(format);
        platform::SetDateSeparator(separator);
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
