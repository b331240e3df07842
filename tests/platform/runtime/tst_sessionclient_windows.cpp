// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// The log-off as Windows asks it, through Qt's session manager: WM_QUERYENDSESSION
// puts the question to the program, which may ask the user, and the answer goes
// back to Windows; WM_ENDSESSION then ends the program.
#include "platform/runtime/sessionclient.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <windows.h>

#include <vector>

class TestSessionClientWindows : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void refusedLogOffIsCancelled();
    void acceptedLogOffGoesAhead();
    void logOffCancelledElsewhereLeavesTheProgramRunning();
    void logOffThatGoesAheadEndsTheProgramOnce();

private:
    // Windows' question, as it sends it to each top-level window; true: the program lets the session end.
    bool QueryEndSession() const { return SendMessageW(m_window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF) != FALSE; }
    void EndSession(bool ending) const { SendMessageW(m_window, WM_ENDSESSION, ending, ENDSESSION_LOGOFF); }

    // What the session asked of the program.
    struct Asked {
        int questions = 0;
        bool mayAsk = false;
        int deaths = 0;
        std::vector<int> exitCodes; // of the process ended
    };

    QWidget* m_widget = nullptr;
    HWND m_window = nullptr;
    Asked m_asked;
    bool m_answer = false;
};

void TestSessionClientWindows::init()
{
    m_asked = {};
    m_widget = new QWidget;
    m_widget->resize(200, 150);
    platform::SessionClient::Handlers handlers;
    handlers.mayEnd = [this](bool mayAsk) {
        ++m_asked.questions;
        m_asked.mayAsk = mayAsk;
        return m_answer;
    };
    handlers.die = [this] { ++m_asked.deaths; };
    handlers.endProcess = [this](int exitCode) { m_asked.exitCodes.push_back(exitCode); };
    new platform::SessionClient(std::move(handlers), m_widget);
    m_widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_widget));
    m_window = reinterpret_cast<HWND>(m_widget->winId());
}

void TestSessionClientWindows::cleanup()
{
    // Whatever a failed test left asked: until the log-off is over, Qt answers any question as it answered the last.
    EndSession(false);
    delete m_widget;
    m_widget = nullptr;
}

void TestSessionClientWindows::refusedLogOffIsCancelled()
{
    m_answer = false;
    QVERIFY(!QueryEndSession());
    QCOMPARE(m_asked.questions, 1);
    QVERIFY(m_asked.mayAsk);
    EndSession(false); // as Windows tells each program once the log-off is called off
    QCOMPARE(m_asked.deaths, 0);
    QVERIFY(m_asked.exitCodes.empty());
}

void TestSessionClientWindows::acceptedLogOffGoesAhead()
{
    m_answer = true;
    QVERIFY(QueryEndSession());
    QCOMPARE(m_asked.questions, 1);
    QVERIFY(m_asked.mayAsk);
    EndSession(false);
}

// Another program refused: the session goes on, and so does this program, which later ends as any other time.
void TestSessionClientWindows::logOffCancelledElsewhereLeavesTheProgramRunning()
{
    m_answer = true;
    QVERIFY(QueryEndSession());
    EndSession(false);
    QCOMPARE(m_asked.deaths, 0);
    QVERIFY(m_widget->isVisible());
    // As the application ends its event loop; Qt's own flag that it has said so stays unset.
    QVERIFY(QMetaObject::invokeMethod(qApp, "aboutToQuit", Qt::DirectConnection));
    QCOMPARE(m_asked.deaths, 0);
    QVERIFY(m_asked.exitCodes.empty());
}

// Last: Qt ends the program only once per process.
void TestSessionClientWindows::logOffThatGoesAheadEndsTheProgramOnce()
{
    m_answer = true;
    QVERIFY(QueryEndSession());
    EndSession(true);
    // Windows sends it to each of the program's top-level windows; Qt's own hidden ones too.
    EndSession(true);
    QCOMPARE(m_asked.deaths, 1);
    QCOMPARE(m_asked.questions, 1);
    // Ended with success before Windows ends it with a code of its own.
    QCOMPARE(m_asked.exitCodes, std::vector<int>{0});
}

QTEST_MAIN(TestSessionClientWindows)
#include "tst_sessionclient_windows.moc"
