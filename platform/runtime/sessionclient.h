// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// The session manager's questions at log-off, put to the program. Which manager
// asks is chosen in CMake: on Linux the program's own client of the X session
// manager (XSMP, sessionclient.cpp), in place of Qt's, which leaves a lost
// connection to ICE's default handler, ending the process, and answers a
// log-off that comes while one is being asked a second time, out of turn; on
// Windows Qt's own session manager, which Windows asks (sessionclient-windows.cpp).
#pragma once

#include <QObject>

#include <functional>

namespace platform {

// Before the application object is made: on Linux, takes the session manager's
// address out of the environment, so that Qt does not connect, and keeps it for
// SessionClient.
void TakeOverSessionManagement();

class SessionClient : public QObject {
public:
    struct Handlers {
        // A log-off or shut-down asks whether the program may end; mayAsk: it may ask the user.
        // True lets the session go ahead.
        std::function<bool(bool mayAsk)> mayEnd;
        // The session ends the program now.
        std::function<void()> die;
        // Where the system ends the process as soon as die returns (Windows, once WM_ENDSESSION is answered),
        // the process is ended first, with success, by this; unset: the system's own call for that.
        std::function<void(int exitCode)> endProcess;
    };

    // Listens to the session manager when there is one; otherwise does nothing.
    SessionClient(Handlers handlers, QObject* parent);
};

} // namespace platform
