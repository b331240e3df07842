// Shared by the closing and About box tests: the program set up as app/main.cpp
// does, the expected outline of the window tick by tick, and a helper that
// answers the real modal boxes.
#pragma once

#include <QDate>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QRegion>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>
#include <vector>

class QWidget;
class TMain;

namespace closing {

// The day the program believes it is, unless a test moves it.
inline const QDate BaseToday{2007, 2, 28};

void SetToday(const QDate& today);

// Drops the offscreen platform's notes that it ignores masks, raising and size
// hints, which every tick would otherwise print; everything else still reaches the log.
void QuietOffscreenNotes();

// The status line that an activation on that day writes.
QString StatusLine(const QDate& today);

// One TMain and one TAboutBox, the style of the real program, Main shown,
// active and through its first activation. False (with a message) on failure.
bool StartProgram();
void StopProgram();

// What a window's mask must be for a region given relative to its outer
// top-left corner.
QRegion AsMask(const QWidget* window, const QRegion& outer);

// The whole window, as a mask.
QRegion WholeWindow(const QWidget* window);

// The outline after one tick of the closing animation.
struct Tick {
    bool shrinking;  // ShrinkPhase after the tick
    int step;        // RegionStep after the tick
    QRegion region;  // outer coordinates
    QString drawing; // what the tick drew, for messages
};

// The first count ticks from RegionStep 1 in the given phase, for a window of
// outer size W x H.
std::vector<Tick> ExpectedTicks(int W, int H, bool startShrinking, int count);

// What each tick of Timer1 left behind, observed after the program's handler.
class TickRecorder {
public:
    struct Seen {
        bool shrinking;
        int step;
        QRegion mask;
    };

    explicit TickRecorder(TMain* window);
    ~TickRecorder();
    TickRecorder(const TickRecorder&) = delete;
    TickRecorder& operator=(const TickRecorder&) = delete;

    std::vector<Seen> ticks;

private:
    QMetaObject::Connection m_connection;
};

// Waits for a modal message box, notes what it shows, and once ready() holds
// answers it. Gives up after giveUpMs, closing whatever box is up, so that a
// failing test never hangs.
class BoxAnswerer {
public:
    struct Seen {
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QStringList buttons;
        QString defaultButton;
        QString escapeButton;
        QString focused; // text of the focused button, if a button has the focus
    };

    using Answer = std::function<void(QMessageBox* box)>;

    explicit BoxAnswerer(Answer answer, std::function<bool()> ready = {}, int giveUpMs = 10000);
    ~BoxAnswerer();
    BoxAnswerer(const BoxAnswerer&) = delete;
    BoxAnswerer& operator=(const BoxAnswerer&) = delete;

    bool answered() const { return m_answered; }
    bool gaveUp() const { return m_gaveUp; }
    const std::optional<Seen>& seen() const { return m_seen; }

    // Ways of answering.
    static Answer ClickButton(const QString& text);
    static Answer PressKey(Qt::Key key);
    static Answer CloseBox();

private:
    void Poll();

    Answer m_answer;
    std::function<bool()> m_ready;
    int m_giveUpMs;
    QTimer m_poll;
    QElapsedTimer m_clock;
    bool m_answered = false;
    bool m_gaveUp = false;
    std::optional<Seen> m_seen;
};

} // namespace closing
