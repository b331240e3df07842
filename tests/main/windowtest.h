// What the main-window tests share: answering the program's modal message
// boxes, starting the windows against a fixed today, and typing an entry.
#pragma once

#include <QDate>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace windowtest {

// What one modal message box showed, as it was when it was answered.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QString defaultButton;
    QString escapeButton;
    QRect geometry;
    QRect screen;
    bool planned = false;
};

// How to answer a box: press a button by its text, or a key on the box;
// whileOpen, if given, runs first, with the box still open.
struct Reply {
    QString button;
    int key = 0;
    std::function<void(QMessageBox*)> whileOpen;
};

// For as long as it lives, every modal QMessageBox is recorded and answered
// with the next planned reply. A box nobody planned for is recorded and
// dismissed with its escape button, and any box or modal window still open
// a few seconds after that is closed, so that a failing test never hangs.
class MessageBoxes : public QObject {
public:
    MessageBoxes();

    void Plan(Reply reply);
    void Plan(const QString& button) { Plan(Reply{button, 0, {}}); }
    void Forget(); // the record and any plans left over

    const QList<SeenBox>& Seen() const { return m_seen; }
    // Waits (a few seconds at most) until that many boxes have been seen.
    bool WaitForSeen(int count, int timeoutMs = 5000) const;

private:
    void Poll();

    QTimer m_poll;
    QPointer<QMessageBox> m_open;
    int m_ticksOpen = 0;
    QPointer<QMessageBox> m_answered;
    int m_ticksSinceAnswer = 0;
    QPointer<QWidget> m_otherModal;
    int m_ticksOtherModal = 0;
    QList<Reply> m_plans;
    QList<SeenBox> m_seen;
};

// The program's error text as the box shows it (lone CRs become lines).
QString ErrorBoxText();

// Sets the clock, creates Main and the hidden AboutBox as the program does,
// shows Main and waits until it is active; false if it never became active.
bool StartWindows(const QDate& today);
void StopWindows();

// A fixed today for the program's clock.
void FixToday(const QDate& today);
// Runs the main window's activation handler as the platform does, through the guard.
void RunActivation();

// Replaces Edit1's text: typed key by key, or inserted whole as a paste
// would for texts the keyboard cannot produce.
void Type(const QString& text);
void Paste(const QString& text);
void ClickCalcola();

QString TodayEntry(const QDate& today); // "dd/mm/yyyy"

} // namespace windowtest
