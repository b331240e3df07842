// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// A text with its access key's mark, "&", as assistive technology names a button
// or a menu item by it: Qt's own reading, which the program's button and
// menu-bar items keep.
#include "platform/access/accessiblebutton.h"
#include "platform/access/accesskeymark.h"
#include "platform/access/keyboard.h"

#include <QAccessible>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QWidget>

class TestAccessKeyMark : public QObject {
    Q_OBJECT

private slots:
    void names_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");

        // The first "&" before a character other than "&" marks the key and goes; "&&" is one "&",
        // as a button shows it; any other "&" stays.
        // clang-format off
        QTest::newRow("mark") << "&Calcola" << "Calcola";
        QTest::newRow("a last & marks nothing") << "Chiudi&" << "Chiudi&";
        QTest::newRow("&& within") << "A&&B" << "A&B";
        QTest::newRow("&& alone") << "&&" << "&";
        QTest::newRow("only the first mark") << "&Info &Chiudi" << "Info &Chiudi";
        // clang-format on
    }

    void names()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);

        QCOMPARE(platform::WithoutAccessKeyMark(text), name);

        // Qt's own push button and menu-bar item.
        QPushButton qtsButton(text);
        QCOMPARE(QAccessible::queryAccessibleInterface(&qtsButton)->text(QAccessible::Name), name);
        QMenuBar qtsBar;
        qtsBar.addAction(text);
        QCOMPARE(QAccessible::queryAccessibleInterface(&qtsBar)->child(0)->text(QAccessible::Name), name);

        // The program's.
        platform::AccessibleButton button;
        button.setText(text);
        QCOMPARE(QAccessible::queryAccessibleInterface(&button)->text(QAccessible::Name), name);
        QWidget window;
        platform::InstallWindowKeys(&window);
        QMenuBar bar(&window);
        QAccessibleInterface* item = QAccessible::queryAccessibleInterface(bar.addAction(text));
        QVERIFY(item); // the program's: Qt makes none for an action until a menu asks for its items
        QCOMPARE(item->text(QAccessible::Name), name);
    }
};

QTEST_MAIN(TestAccessKeyMark)
#include "tst_access_key_mark.moc"
