// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// The application title, taken from the executable's name.
#include "platform/runtime/apptitle.h"

#include <QTest>

// Checks how a path becomes a title: the folders go first, then everything from the first dot, and
// the letters after the first are put in lower case. Thus "C:/x/VORLENTA.EXE" gives "VORLENTA" and
// then "Vorlenta".
class TestAppTitle : public QObject {
    Q_OBJECT

private slots:
    void titleFromExecutable_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");

        // clang-format off
        QTest::newRow("installed") << "/usr/bin/vorlenta" << "vorlenta";
        QTest::newRow("windows style, upper case") << "C:/x/VORLENTA.EXE" << "Vorlenta";
        QTest::newRow("cut at the first dot") << "a.b.c" << "a";
        QTest::newRow("first letter kept as is") << "/opt/vORLENTA" << "vorlenta";
        QTest::newRow("mixed case") << "/opt/VorLenta.bin" << "Vorlenta";
        // The folder must be dropped before the dot is looked for, or the dot in "v1.2" would end
        // the name too early.
        QTest::newRow("dotted folder") << "/opt/v1.2/Vorlenta" << "Vorlenta";
        // Lower-casing has to reach beyond ASCII: À becomes à, while the leading É is kept.
        QTest::newRow("accented") << "/opt/ÉTÀ.exe" << "Étà";
        // clang-format on
    }

    void titleFromExecutable()
    {
        QFETCH(QString, path);
        QFETCH(QString, title);

        QCOMPARE(platform::TitleFromExecutable(path), title);
    }

    void applicationTitle() { QCOMPARE(platform::ApplicationTitle(), QStringLiteral("tst_apptitle")); }
};

QTEST_MAIN(TestAppTitle)

#include "tst_apptitle.moc"
