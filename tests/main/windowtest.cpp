/*
 * Drives the program's windows for the tests and answers the modal message boxes they open, from a
 * 10 ms timer. A modal box holds up the code that opened it, but its event loop still delivers
 * timer ticks, so a test plans its replies first and then does what opens the box. The poll lets a
 * new box stand for a few ticks, records it, and answers it with the oldest plan left. The free
 * functions work on the globals Main and AboutBox, so they need StartWindows() before them and
 * StopWindows() after.
 */
#include "windowtest.h"

#include "Unit1.h"
#include "Unit2.h"
#include "platform/datetext.h"
#include "platform/guard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QTest>

namespace windowtest {

namespace {

// Ticks a box stays open before it is answered: long enough for it to be
// placed and painted, short enough to keep the tests quick.
constexpr int TicksBeforeAnswer = 3;
// At 10 ms a tick this is about 3 seconds, both for a box that ignores its answer and for a modal
// window of another kind.
constexpr int TicksBeforeGivingUp = 300;

QString ButtonText(const QAbstractButton* button)
{
    return button ? button->text() : QString();
}

} // namespace

MessageBoxes::MessageBoxes()
{
    m_poll.setInterval(10);
    connect(&m_poll, &QTimer::timeout, this, [this] { Poll(); });
    m_poll.start();
}

void MessageBoxes::Plan(Reply reply)
{
    m_plans.append(std::move(reply));
}

void MessageBoxes::Forget()
{
    m_plans.clear();
    m_seen.clear();
}

bool MessageBoxes::WaitForSeen(int count, int timeoutMs) const
{
    QElapsedTimer waited;
    waited.start();
    // qWait() runs the event loop, in which m_poll ticks; a plain sleep would leave the count
    // where it is.
    while (m_seen.size() < count && waited.elapsed() < timeoutMs)
        QTest::qWait(10);
    return m_seen.size() >= count;
}

void MessageBoxes::Poll()
{
    QWidget* modal = QApplication::activeModalWidget();
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (modal && !box) {
        // Nothing a test answers, but it must not hold up the run either.
        if (modal != m_otherModal) {
            m_otherModal = modal;
            m_ticksOtherModal = 0;
        } else if (++m_ticksOtherModal == TicksBeforeGivingUp) {
            qWarning("Closing a modal window that no test answers");
            modal->close();
        }
        return;
    }
    if (!box || !box->isVisible()) {
        m_open = nullptr;
        return;
    }
    if (box == m_answered) {
        // Some answers close the box a little later (an animated click); one that never does is given up.
        if (++m_ticksSinceAnswer == TicksBeforeGivingUp) {
            qWarning("A message box ignored its answer; closing it");
            box->done(QMessageBox::Cancel);
        }
        return;
    }
    if (box != m_open) {
        m_open = box;
        m_ticksOpen = 0;
    }
    // A new box starts at 0, so its first two ticks return here and the third answers it, some 20
    // ms after it was first met.
    if (++m_ticksOpen < TicksBeforeAnswer)
        return;
    m_open = nullptr;
    // This comes before whileOpen and the click, either of which may run an event loop: a tick
    // during them must find the box already answered, or it would record the box twice and use up
    // the next plan.
    m_answered = box;
    m_ticksSinceAnswer = 0;

    SeenBox seen;
    seen.title = box->windowTitle();
    seen.text = box->text();
    seen.icon = box->icon();
    const auto buttons = box->buttons();
    for (const QAbstractButton* button : buttons)
        seen.buttons << button->text();
    seen.defaultButton = ButtonText(box->defaultButton());
    seen.escapeButton = ButtonText(box->escapeButton());
    seen.geometry = box->frameGeometry();
    if (const QScreen* screen = box->screen())
        seen.screen = screen->availableGeometry();
    seen.planned = !m_plans.isEmpty();
    const Reply reply = seen.planned ? m_plans.takeFirst() : Reply{ButtonText(box->escapeButton()), 0, {}};
    m_seen.append(seen);
    if (reply.whileOpen)
        reply.whileOpen(box);

    if (reply.key != 0) {
        QTest::keyClick(box, Qt::Key(reply.key));
        return;
    }
    for (QAbstractButton* button : buttons) {
        if (button->text() == reply.button) {
            QTest::mouseClick(button, Qt::LeftButton);
            // The click may have closed the box, so neither it nor its buttons are touched after
            // this.
            return;
        }
    }
    // No such button: the box must still go, or the test would hang.
    box->done(QMessageBox::Cancel);
}

QString ErrorBoxText()
{
    return QStringLiteral("ERRORE: \n La dta di nascita va scritta correttamente\n GG/MM/AAAA  esempio  03/11/2007");
}

void FixToday(const QDate& today)
{
    platform::SetClock([today] { return today; });
}

bool StartWindows(const QDate& today)
{
    // The clock goes first, so that whatever the windows read of today while they are built is
    // already the fixed date.
    FixToday(today);
    new TMain;
    new TAboutBox;
    Main->show();
    return QTest::qWaitForWindowActive(Main);
}

void StopWindows()
{
    delete AboutBox;
    AboutBox = nullptr;
    delete Main;
    Main = nullptr;
    platform::SetClock({});
}

void RunActivation()
{
    platform::Guarded(Main, [] { Main->FormActivate(Main); });
}

void Type(const QString& text)
{
    Main->Edit1->setFocus(Qt::TabFocusReason);
    Main->Edit1->selectAll();
    QTest::keyClick(Main->Edit1, Qt::Key_Backspace);
    // One key per character, as an input method delivers what a keyboard lacks.
    for (const char32_t codePoint : text.toUcs4()) {
        const QString character = QString::fromUcs4(&codePoint, 1);
        // Beyond ASCII there is no char to give keyClick(), so the event carries the text itself;
        // a code point above 0xFFFF arrives as its surrogate pair in one key press.
        if (codePoint < 0x80)
            QTest::keyClick(Main->Edit1, char(codePoint));
        else
            QTest::sendKeyEvent(QTest::Click, Main->Edit1, Qt::Key_unknown, character, Qt::NoModifier);
    }
}

void Paste(const QString& text)
{
    Main->Edit1->setFocus(Qt::TabFocusReason);
    Main->Edit1->selectAll();
    // insert() replaces the selection, here the whole old text.
    Main->Edit1->insert(text);
}

void ClickCalcola()
{
    QTest::mouseClick(Main->Button1, Qt::LeftButton);
}

QString TodayEntry(const QDate& today)
{
    return today.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace windowtest
