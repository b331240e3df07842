// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "platform/runtime/sessionclient.h"

#include <QGuiApplication>
#include <QSessionManager>

#include <memory>

namespace platform {

// Qt's own session manager is the one Windows asks: nothing to take.
void TakeOverSessionManagement()
{
}

SessionClient::SessionClient(Handlers handlers, QObject* parent)
    : QObject(parent)
{
    auto agreed = std::make_shared<bool>(false);
    // Windows asks with WM_QUERYENDSESSION, whose answer Qt gives once the signal returns: so connected directly.
    // Qt blocks the user's input meanwhile, until asked to let the user answer.
    connect(
        qApp, &QGuiApplication::commitDataRequest, this,
        [mayEnd = std::move(handlers.mayEnd), agreed](QSessionManager& manager) {
            const bool mayAsk = manager.allowsInteraction();
            *agreed = mayEnd(mayAsk);
            if (mayAsk)
                manager.release();
            if (!*agreed)
                manager.cancel();
        },
        Qt::DirectConnection);
    // The log-off goes ahead with WM_ENDSESSION: Qt tells it by aboutToQuit, then quits by closing the windows,
    // which would ask once more. Windows ends the process once the message is answered.
    connect(
        qApp, &QCoreApplication::aboutToQuit, this,
        [die = std::move(handlers.die), agreed] {
            if (*agreed)
                die();
        },
        Qt::DirectConnection);
}

} // namespace platform
