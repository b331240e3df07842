// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "programtest.h"

#include "Unit1.h"
#include "Unit2.h"
#include "platform/runtime/datetext.h"
#include "platform/runtime/formscale.h"
#include "platform/runtime/guard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace programtest {

namespace {

// Ticks a box stays open before it is answered: long enough for it to be
// placed and painted, short enough to keep the tests quick.
constexpr int TicksBeforeAnswer = 3;

// Also tells whether DropOffscreenNotes is installed. Installing it twice would make it its own
// predecessor, and the first message passed on would recurse without end.
QtMessageHandler PreviousHandler = nullptr;

void DropOffscreenNotes(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Whole messages are compared, and only warnings, so anything worded differently still reaches
    // the previous handler.
    if (type == QtWarningMsg
        && (message == QLatin1String("This plugin does not support setting window masks")
            || message == QLatin1String("This plugin does not support propagateSizeHints()")
            || message == QLatin1String("This plugin does not support raise()")))
        return;
    if (PreviousHandler)
        PreviousHandler(type, context, message);
}

QString ButtonText(const QAbstractButton* button)
{
    return button ? button->text() : QString();
}

} // namespace

QString Shown(std::string_view text)
{
    // The size is passed along because a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString AgeLine(int years, int days)
{
    return Shown(programtexts::AgeLine(years, days));
}

void SetToday(const QDate& today)
{
    platform::SetClock([today] { return today; });
}

void QuietOffscreenNotes()
{
    if (!PreviousHandler)
        PreviousHandler = qInstallMessageHandler(DropOffscreenNotes);
}

QString StatusLine(const QDate& today)
{
    // Day and month are not padded: 5 March 2026 gives "5.3.2026" here, but "05/03/2026" in
    // TodayEntry().
    return Shown(programtexts::StatusBeforeDay)
           + QStringLiteral("%1.%2.%3").arg(today.day()).arg(today.month()).arg(today.year());
}

bool StartProgram(const QDate& today)
{
    // Checked before any window exists, so this failure leaves nothing to take down; the later
    // ones leave both windows to StopProgram().
    if (!dynamic_cast<app::Application*>(QCoreApplication::instance())) {
        qWarning("not the program's application: start the suite with PROGRAMTEST_MAIN");
        return false;
    }
    QuietOffscreenNotes();
    SetToday(today);
    new TMain;
    new TAboutBox;
    Main->show();
    if (!QTest::qWaitForWindowActive(Main)) {
        qWarning("the main window never became active");
        return false;
    }
    // The first activation is queued behind the focus change.
    if (!QTest::qWaitFor([today] { return Main->StatusPanel0->text() == StatusLine(today); }, 5000)) {
        qWarning("the first activation did not write the status line");
        return false;
    }
    return true;
}

void StopProgram()
{
    // Deleting null does nothing, so this also works after a StartProgram() that returned early.
    // The pointers are cleared because they are global and outlive the windows.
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

bool ActivateAgain(QWidget* window)
{
    // Under Wine the window manager can give the focus to a window just shown
    // after Qt has reported it active, and so take it back from this one.
    QDeadlineTimer deadline(10000);
    do
        window->activateWindow();
    while (!QTest::qWaitForWindowActive(window, 1000) && !deadline.hasExpired());
    return window->isActiveWindow();
}

void Type(const QString& text)
{
    Main->Edit1->setFocus(Qt::TabFocusReason);
    Main->Edit1->selectAll();
    // With everything selected, one Backspace empties the entry, so an empty text clears it
    // instead of leaving the old one.
    QTest::keyClick(Main->Edit1, Qt::Key_Backspace);
    // One key per character, as an input method delivers what a keyboard lacks.
    for (const char32_t codePoint : text.toUcs4()) {
        const QString character = QString::fromUcs4(&codePoint, 1);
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
    // Replaces the selection in a single edit, so the entry never holds a half-typed text as it
    // does in Type().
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

int Scaled(int designed, const QWidget* form)
{
    if (!form)
        form = Main;
    const int designTextHeight = form == AboutBox ? TAboutBox::DesignTextHeight : TMain::DesignTextHeight;
    // The font's real height over the design height is the scale: with a design height of 13 and a
    // font 26 high, 100 becomes 200.
    return platform::MulDiv(designed, QFontMetrics(form->font()).height(), designTextHeight);
}

QRect Scaled(const QRect& designed, const QWidget* form)
{
    // Position and size are scaled separately, so through rounding the right edge can differ
    // slightly from that edge scaled by itself.
    return QRect(Scaled(designed.x(), form), Scaled(designed.y(), form), Scaled(designed.width(), form),
                 Scaled(designed.height(), form));
}

qsizetype ProgramObjectCount()
{
    // Only the difference between two counts means something: a dialog that is a child of a window
    // is counted both there and among the top-level widgets. Both windows must exist.
    return Main->findChildren<QObject*>().size() + AboutBox->findChildren<QObject*>().size()
           + QApplication::topLevelWidgets().size() + qApp->children().size();
}

QRegion AsMask(const QWidget* window, const QRegion& outer)
{
    // A mask is relative to the client area, inside the frame. With the frame at (100, 100) and
    // the client area at (104, 130), the region moves by (-4, -30).
    return outer.translated(window->frameGeometry().topLeft() - window->geometry().topLeft());
}

QString ErrorBoxText()
{
    QStringList lines;
    for (const std::string_view line : programtexts::ErrorLines)
        lines << Shown(line);
    return lines.join(QLatin1Char('\n'));
}

QString ConfirmBoxDifference(const SeenBox& seen)
{
    const auto differs = [](const char* what, const QString& seen, const QString& expected) {
        return QStringLiteral("%1 \"%2\", not \"%3\"").arg(QLatin1String(what), seen, expected);
    };
    if (seen.title != Shown(programtexts::ConfirmTitle))
        return differs("title", seen.title, Shown(programtexts::ConfirmTitle));
    if (seen.text != Shown(programtexts::CloseQuestion))
        return differs("text", seen.text, Shown(programtexts::CloseQuestion));
    if (seen.icon != QMessageBox::Question)
        return QStringLiteral("icon %1, not the question icon").arg(int(seen.icon));
    const QStringList buttons{QStringLiteral("&Yes"), QStringLiteral("&No")};
    // The order counts as well: the same two buttons the other way round are a difference.
    if (seen.buttons != buttons)
        return differs("buttons", seen.buttons.join(QLatin1Char(' ')), buttons.join(QLatin1Char(' ')));
    if (seen.defaultButton != QLatin1String("&Yes"))
        return differs("default button", seen.defaultButton, QStringLiteral("&Yes"));
    if (seen.focused != QLatin1String("&Yes"))
        return differs("focused button", seen.focused, QStringLiteral("&Yes"));
    if (seen.escapeButton != QLatin1String("&No"))
        return differs("escape button", seen.escapeButton, QStringLiteral("&No"));
    return {};
}

Reply ClickButton(const QString& text, std::function<bool()> ready)
{
    return Reply{.button = text, .ready = std::move(ready)};
}

Reply PressKey(Qt::Key key, std::function<bool()> ready)
{
    return Reply{.key = int(key), .ready = std::move(ready)};
}

Reply CloseBox(std::function<bool()> ready)
{
    return Reply{.ready = std::move(ready), .closeBox = true};
}

MessageBoxes::MessageBoxes(int giveUpMs)
    : m_giveUpMs(giveUpMs)
{
    // The timer also fires in the event loop that a modal box runs, which is how a box gets
    // answered while the test's own call is still blocked in it.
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
    // m_answered and the timing stay as they are, so a box that is still closing is not answered a
    // second time.
    m_plans.clear();
    m_seen.clear();
    m_gaveUp = false;
}

bool MessageBoxes::WaitForSeen(int count, int timeoutMs) const
{
    // Waiting runs the event loop and so Poll(). A box counts from just before its answer is
    // given, so it may still be open when this returns true.
    return QTest::qWaitFor([this, count] { return m_seen.size() >= count; }, timeoutMs);
}

bool MessageBoxes::Late(QWidget* window)
{
    if (m_watchedFor.elapsed() < m_giveUpMs)
        return false;
    qWarning("Closing a modal window that nobody answered in time");
    m_gaveUp = true;
    // Restarted so that a window that stays up is tried again after another giveUpMs, not at every
    // tick.
    m_watchedFor.start();
    if (auto* box = qobject_cast<QMessageBox*>(window))
        box->done(QMessageBox::Cancel); // close() is refused by a box without an escape button
    else
        window->close();
    return true;
}

void MessageBoxes::Poll()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) {
        m_watched = nullptr;
        return;
    }
    if (modal != m_watched) {
        m_watched = modal;
        m_watchedFor.start();
        m_ticksOpen = 0;
    }
    auto* box = qobject_cast<QMessageBox*>(modal);
    // Other modal windows are not for a test to answer, and some answers close
    // their box a little later (an animated click); neither may hold up the run.
    if (!box || box == m_answered) {
        Late(modal);
        return;
    }
    // Answered only once the box has the keyboard, as the user would see it.
    const bool planned = !m_plans.isEmpty();
    // The order matters: ticks are counted even while the box is inactive, and ready is asked only
    // from the third tick on, with the box active. A ready that never holds ends in Late().
    if (++m_ticksOpen < TicksBeforeAnswer || !box->isActiveWindow()
        || (planned && m_plans.first().ready && !m_plans.first().ready())) {
        Late(modal);
        return;
    }
    // Marked before whileOpen and the answer, since either may run events and let the timer enter
    // Poll() again for this same box.
    m_answered = box;
    // An answered box gets a fresh giveUpMs in which to close.
    m_watchedFor.start();

    SeenBox seen;
    seen.title = box->windowTitle();
    seen.text = box->text();
    seen.icon = box->icon();
    const auto buttons = box->buttons();
    for (const QAbstractButton* button : buttons)
        seen.buttons << button->text();
    seen.defaultButton = ButtonText(box->defaultButton());
    seen.escapeButton = ButtonText(box->escapeButton());
    seen.focused = ButtonText(qobject_cast<QAbstractButton*>(QApplication::focusWidget()));
    seen.geometry = box->frameGeometry();
    if (const QScreen* screen = box->screen())
        seen.screen = screen->availableGeometry();
    seen.planned = planned;
    // Taken off the list before it is carried out, so that a further box opened by this answer
    // gets the next plan.
    const Reply reply = planned ? m_plans.takeFirst() : Reply{.button = ButtonText(box->escapeButton())};
    m_seen.append(seen);
    if (reply.whileOpen)
        reply.whileOpen(box);

    if (reply.closeBox) {
        // A box without an escape button refuses this; being marked as answered, it then stays up
        // until Late() ends it.
        box->close();
        return;
    }
    if (reply.key != 0) {
        // To the focused control, from where an unused key travels up to the box.
        QWidget* focus = QApplication::focusWidget();
        // If the focus is in another window, the key goes to the box itself, so that it cannot
        // land outside.
        QTest::keyClick(focus && focus->window() == box ? focus : box, Qt::Key(reply.key));
        return;
    }
    for (QAbstractButton* button : buttons) {
        // The text is compared with its mnemonic mark: a plan for "No" does not find a button
        // "&No".
        if (button->text() == reply.button) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    // No such button: the box must still go, or the test would hang.
    qWarning("No button %s; closing the box", qPrintable(reply.button));
    box->done(QMessageBox::Cancel);
}

} // namespace programtest
