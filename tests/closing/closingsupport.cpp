#include "closingsupport.h"

#include "Unit1.h"
#include "Unit2.h"
#include "platform/datetext.h"
#include "platform/region.h"
#include "platform/style.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace closing {

void SetToday(const QDate& today)
{
    platform::SetClock([today] { return today; });
}

namespace {

QtMessageHandler PreviousHandler = nullptr;

void DropOffscreenNotes(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg
        && (message == QLatin1String("This plugin does not support setting window masks")
            || message == QLatin1String("This plugin does not support propagateSizeHints()")
            || message == QLatin1String("This plugin does not support raise()")))
        return;
    if (PreviousHandler)
        PreviousHandler(type, context, message);
}

} // namespace

void QuietOffscreenNotes()
{
    if (!PreviousHandler)
        PreviousHandler = qInstallMessageHandler(DropOffscreenNotes);
}

QString StatusLine(const QDate& today)
{
    return QStringLiteral(" Abbiamo Calcolato fino al: %1.%2.%3").arg(today.day()).arg(today.month()).arg(today.year());
}

bool StartProgram()
{
    QuietOffscreenNotes();
    SetToday(BaseToday);
    QApplication::setStyle(new platform::PlatformStyle);
    new TMain;
    new TAboutBox;
    Main->show();
    if (!QTest::qWaitForWindowActive(Main)) {
        qWarning("the main window never became active");
        return false;
    }
    // The first activation is queued behind the focus change.
    if (!QTest::qWaitFor([] { return Main->StatusPanel0->text() == StatusLine(BaseToday); }, 5000)) {
        qWarning("the first activation did not write the status line");
        return false;
    }
    return true;
}

void StopProgram()
{
    delete AboutBox;
    AboutBox = nullptr;
    delete Main;
    Main = nullptr;
    platform::SetClock({});
}

QRegion AsMask(const QWidget* window, const QRegion& outer)
{
    return outer.translated(window->frameGeometry().topLeft() - window->geometry().topLeft());
}

QRegion WholeWindow(const QWidget* window)
{
    return AsMask(window, QRegion(QRect(QPoint(0, 0), window->frameGeometry().size())));
}

std::vector<Tick> ExpectedTicks(int W, int H, bool startShrinking, int count)
{
    const auto size = static_cast<std::size_t>(count);
    const auto rounded = [W, H](int inset) {
        return platform::CreateRoundRectRgn(inset, inset, W - inset, H - inset, 20, 20);
    };
    const auto split = [W, H](int halfGap) {
        platform::Region region = platform::CreateRectRgn(0, 0, W / 2 - halfGap, H);
        platform::CombineRgn(region, region, platform::CreateRectRgn(W / 2 + halfGap, 0, W, H), platform::RGN_OR);
        return region;
    };

    std::vector<Tick> ticks;
    bool shrinking = startShrinking;
    while (ticks.size() < size) {
        QString switching;
        if (shrinking) {
            int inset = 11;
            for (; inset < W && ticks.size() < size; inset += 10)
                ticks.push_back({true, inset, rounded(inset), QStringLiteral("inset %1").arg(inset)});
            // The first inset not below W is never seen: its tick already draws the first split.
            switching = QStringLiteral("inset %1 then ").arg(inset);
        }
        for (int halfGap = 11; ticks.size() < size; halfGap += 10) {
            const bool last = halfGap >= W / 2;
            const QString drawing = switching + QStringLiteral("half-gap %1").arg(halfGap);
            ticks.push_back({last, last ? 1 : halfGap, split(halfGap), drawing});
            switching.clear();
            if (last)
                break;
        }
        shrinking = true;
    }
    return ticks;
}

TickRecorder::TickRecorder(TMain* window)
{
    // Connected after the program's own handler, so it sees the tick's outcome.
    m_connection = QObject::connect(window->Timer1, &QTimer::timeout, window, [this, window] {
        ticks.push_back({ShrinkPhase, RegionStep, window->mask()});
    });
}

TickRecorder::~TickRecorder()
{
    QObject::disconnect(m_connection);
}

BoxAnswerer::BoxAnswerer(Answer answer, std::function<bool()> ready, int giveUpMs)
    : m_answer(std::move(answer)), m_ready(std::move(ready)), m_giveUpMs(giveUpMs)
{
    m_poll.setInterval(20);
    QObject::connect(&m_poll, &QTimer::timeout, [this] { Poll(); });
    m_clock.start();
    m_poll.start();
}

BoxAnswerer::~BoxAnswerer()
{
    m_poll.stop();
}

void BoxAnswerer::Poll()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    const bool late = m_clock.elapsed() > m_giveUpMs;
    if (!box) {
        if (late) {
            m_gaveUp = true;
            m_poll.stop();
        }
        return;
    }
    if (late) {
        m_gaveUp = true;
        m_poll.stop();
        box->close();
        return;
    }
    // Looked at only once the box has the keyboard, as the user would see it.
    if (!box->isActiveWindow() || (m_ready && !m_ready()))
        return;

    Seen seen;
    seen.title = box->windowTitle();
    seen.text = box->text();
    seen.icon = box->icon();
    const auto buttons = box->buttons();
    for (const QAbstractButton* button : buttons)
        seen.buttons << button->text();
    if (box->defaultButton())
        seen.defaultButton = box->defaultButton()->text();
    if (box->escapeButton())
        seen.escapeButton = box->escapeButton()->text();
    if (auto* focused = qobject_cast<QAbstractButton*>(QApplication::focusWidget()))
        seen.focused = focused->text();
    m_seen = seen;

    m_poll.stop();
    m_answered = true;
    m_answer(box);
}

BoxAnswerer::Answer BoxAnswerer::ClickButton(const QString& text)
{
    return [text](QMessageBox* box) {
        const auto buttons = box->buttons();
        for (QAbstractButton* button : buttons) {
            if (button->text() == text) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
        qWarning("no button %s; closing the box", qPrintable(text));
        box->close();
    };
}

BoxAnswerer::Answer BoxAnswerer::PressKey(Qt::Key key)
{
    // To the focused control, from where an unused key travels up to the box.
    return [key](QMessageBox* box) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && focus->window() == box ? focus : box, key);
    };
}

BoxAnswerer::Answer BoxAnswerer::CloseBox()
{
    return [](QMessageBox* box) { box->close(); };
}

} // namespace closing
