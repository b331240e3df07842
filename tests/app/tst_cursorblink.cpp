// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// The text cursor stops blinking when nobody uses the program, and blinks again at the next key.
#include "programtest.h"

#include "app/cursorblink.h"

#include <QApplication>
#include <QLineEdit>
#include <QStyleHints>
#include <QTest>

namespace {

// Counts the timer events of one object's children: a line edit's blink.
class ChildTimerCount : public QObject {
public:
    explicit ChildTimerCount(QObject* parent)
        : m_parent(parent)
    {
        qApp->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Timer && watched->parent() == m_parent)
            ++count;
        return false;
    }

private:
    QObject* m_parent;
};

} // namespace

class TestCursorBlink : public QObject {
    Q_OBJECT

private slots:
    void cursorStopsBlinkingWhenIdle()
    {
        const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
        QVERIFY(flashTime > 0);
        QLineEdit edit(QStringLiteral("16/12/2026"));
        edit.show();
        QVERIFY(QTest::qWaitForWindowActive(&edit));
        edit.setFocus();
        app::StopCursorBlinkWhenIdle(std::chrono::milliseconds(flashTime));
        ChildTimerCount blinks(&edit);

        QTRY_VERIFY2(blinks.count > 0, "blinks while in use");
        QTRY_COMPARE(QGuiApplication::styleHints()->cursorFlashTime(), 0);
        // That nothing blinks can only be seen over a while: two flash periods.
        blinks.count = 0;
        QTest::qWait(2 * flashTime);
        QCOMPARE(blinks.count, 0);

        QTest::keyClick(&edit, Qt::Key_End);
        QCOMPARE(QGuiApplication::styleHints()->cursorFlashTime(), flashTime);
        QTRY_VERIFY2(blinks.count > 0, "blinks again after a key");
    }
};

PROGRAMTEST_MAIN(TestCursorBlink)

#include "tst_cursorblink.moc"
