// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// The program's own client of the X session manager (XSMP), in place of Qt's.
// Qt's leaves a lost connection to ICE's default handler, which ends the process,
// and answers a log-off that comes while one is being asked a second time, out
// of turn. Here a lost connection is dropped and the program runs on, and a
// log-off asked again before it is answered gets the one answer.
#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;
struct _SmcConn;

namespace platform {

// Before the application object is made: takes the session manager's address out
// of the environment, so that Qt does not connect, and keeps it for SessionClient.
void TakeOverSessionManagement();

class SessionClient : public QObject {
public:
    struct Handlers {
        // A log-off or shut-down asks whether the program may end; mayAsk: it may ask the user.
        // True lets the session go ahead.
        std::function<bool(bool mayAsk)> mayEnd;
        // The session ends the program now.
        std::function<void()> die;
    };

    // Connects on X11 when a session manager was named; otherwise does nothing.
    SessionClient(Handlers handlers, QObject* parent);
    ~SessionClient() override;

    bool Connected() const { return m_connection != nullptr; }

private:
    static void SaveYourself(_SmcConn* connection, void* client, int saveType, int shutdown, int interactStyle,
                             int fast);
    static void Interact(_SmcConn* connection, void* client);
    static void Die(_SmcConn* connection, void* client);
    static void SaveComplete(_SmcConn* connection, void* client);
    static void ShutdownCancelled(_SmcConn* connection, void* client);

    void Ask();
    void Done(bool success);
    void ProcessMessages();
    void Drop();

    Handlers m_handlers;
    _SmcConn* m_connection = nullptr;
    QSocketNotifier* m_notifier = nullptr;
    bool m_saving = false; // a SaveYourself not yet answered with SaveYourselfDone
    bool m_interacting = false; // an InteractRequest not yet closed by InteractDone
};

} // namespace platform
