// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// The program's style: icons it defers to the base style are read when drawn.
#include "app/style.h"

#include <QIcon>
#include <QTest>

class TestStyle : public QObject {
    Q_OBJECT

private slots:
    void overflowIconReadWhenDrawn_data()
    {
        QTest::addColumn<QStyle::StandardPixmap>("which");
        QTest::newRow("horizontal") << QStyle::SP_ToolBarHorizontalExtensionButton;
        QTest::newRow("vertical") << QStyle::SP_ToolBarVerticalExtensionButton;
    }

    void overflowIconReadWhenDrawn()
    {
        QFETCH(QStyle::StandardPixmap, which);
        app::ProgramStyle style;
        const QIcon icon = style.standardIcon(which);
        const QIcon base = style.baseStyle()->standardIcon(which);
        QVERIFY(!icon.isNull());
        QCOMPARE(icon.availableSizes(), base.availableSizes());
        QCOMPARE(icon.pixmap(16, 16).toImage(), base.pixmap(16, 16).toImage());
    }
};

QTEST_MAIN(TestStyle)

#include "tst_style.moc"
