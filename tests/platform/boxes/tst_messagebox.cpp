// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// The three kinds of message box: their looks, their place, and the answers they give.
#include "programtest.h"

#include "platform/boxes/messagebox.h"

#include <QTest>

using namespace programtest;

// Opens each kind of message box with a reply planned beforehand, then examines the record that
// m_boxes took of it. One test compares looks, text and position, the other what the confirmation
// box returns for a button or a key. The reply has to be planned before the box is opened, because
// the confirmation call returns only with an answer.
class TestMessageBox : public QObject {
    Q_OBJECT

private slots:
    // Runs after every data row, as m_boxes is shared by all of them and each row expects to find
    // exactly one box recorded.
    void cleanup() { m_boxes.Forget(); }

    void messageBoxKinds_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QString>("defaultButton");
        QTest::addColumn<QString>("escapeButton");

        // clang-format off
        QTest::newRow("error") << "error" << Shown(programtexts::ErrorTitle) << int(QMessageBox::Critical) << QStringList{"OK"} << "OK" << "OK";
        // Yes is the default and No the escape button, which is why confirmAnswer expects Enter to
        // give true and Escape false.
        QTest::newRow("confirmation") << "confirm" << Shown(programtexts::ConfirmTitle) << int(QMessageBox::Question)
                                      << QStringList{"&Yes", "&No"} << "&Yes" << "&No";
        QTest::newRow("plain") << "plain" << "tst_messagebox" << int(QMessageBox::NoIcon) << QStringList{"OK"}
                               << "OK" << "OK";
        // clang-format on
    }

    void messageBoxKinds()
    {
        QFETCH(QString, kind);
        QFETCH(QString, title);
        QFETCH(int, icon);
        QFETCH(QStringList, buttons);
        QFETCH(QString, defaultButton);
        QFETCH(QString, escapeButton);

        // Lone carriage returns part lines; a CR LF pair is one break, not two.
        const QString text = QStringLiteral("uno \r due\r\ntre\r");
        m_boxes.Plan(buttons.first());
        if (kind == QLatin1String("error"))
            platform::ShowErrorBox(text);
        else if (kind == QLatin1String("confirm"))
            platform::ShowConfirmBox(text);
        else
            platform::ShowMessage(text);

        QCOMPARE(m_boxes.Seen().size(), 1);
        const SeenBox& box = m_boxes.Seen().first();
        QCOMPARE(box.title, title);
        QCOMPARE(int(box.icon), icon);
        // The lone returns after "uno " and "tre" each become a newline, the CR LF after "due"
        // becomes a single one, and the spaces around the breaks stay.
        QCOMPARE(box.text, QStringLiteral("uno \n due\ntre\n"));
        QCOMPARE(box.buttons, buttons);
        QCOMPARE(box.defaultButton, defaultButton);
        QCOMPARE(box.escapeButton, escapeButton);

        // One pixel of difference is allowed because centres are whole pixels: a box 101 wide on a
        // screen 200 wide leaves 99 over, which cannot be halved evenly.
        const QPoint offset = box.geometry.center() - box.screen.center();
        QVERIFY2(qAbs(offset.x()) <= 1 && qAbs(offset.y()) <= 1,
                 qPrintable(QStringLiteral("off the screen's centre by %1, %2").arg(offset.x()).arg(offset.y())));
    }

    void confirmAnswer_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("yes");

        // Each row fills in either a button or a key; the empty text or the 0 marks the one not
        // used.
        QTest::newRow("Yes") << "&Yes" << 0 << true;
        QTest::newRow("No") << "&No" << 0 << false;
        QTest::newRow("Escape") << "" << int(Qt::Key_Escape) << false;
        QTest::newRow("Enter takes the default") << "" << int(Qt::Key_Return) << true;
        QTest::newRow("Y key") << "" << int(Qt::Key_Y) << true;
        QTest::newRow("N key") << "" << int(Qt::Key_N) << false;
    }

    void confirmAnswer()
    {
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(bool, yes);

        m_boxes.Plan(Reply{.button = button, .key = key});
        QCOMPARE(platform::ShowConfirmBox(Shown(programtexts::CloseQuestion)), yes);
        QCOMPARE(m_boxes.Seen().size(), 1);
        QVERIFY(m_boxes.Seen().first().planned);
    }

private:
    MessageBoxes m_boxes;
};

PROGRAMTEST_MAIN(TestMessageBox)

#include "tst_messagebox.moc"
