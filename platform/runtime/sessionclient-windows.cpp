// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "platform/runtime/sessionclient.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QSessionManager>

#include <windows.h>

#include <cstdlib>
#include <memory>

namespace platform {

namespace {

// Whether the program has let the log-off go ahead: until another program calls it off, which Windows tells
// with WM_ENDSESSION and no ending, and Qt does not pass on.
class LogOffAgreed : public QAbstractNativeEventFilter {
public:
    bool agreed = false;

    bool nativeEventFilter(const QByteArray&, void* message, qintptr*) override
    {
        const auto* windowsMessage = static_cast<const MSG*>(message);
        if (windowsMessage->message == WM_ENDSESSION && !windowsMessage->wParam)
            agreed = false;
        return false;
    }
};

} // namespace

// Qt's own session manager is the one Windows asks: nothing to take.
void TakeOverSessionManagement()
{
}

SessionClient::SessionClient(Handlers handlers, QObject* parent)
    : QObject(parent)
{
    auto logOff = std::make_shared<LogOffAgreed>();
    qApp->installNativeEventFilter(logOff.get());
    connect(this, &QObject::destroyed, qApp, [logOff] { qApp->removeNativeEventFilter(logOff.get()); });
    // Windows asks with WM_QUERYENDSESSION, whose answer Qt gives once the signal returns: so connected directly.
    // Qt blocks the user's input meanwhile, until asked to let the user answer.
    connect(
        qApp, &QGuiApplication::commitDataRequest, this,
        [mayEnd = std::move(handlers.mayEnd), logOff](QSessionManager& manager) {
            const bool mayAsk = manager.allowsInteraction();
            logOff->agreed = mayEnd(mayAsk);
            if (mayAsk)
                manager.release();
            if (!logOff->agreed)
                manager.cancel();
        },
        Qt::DirectConnection);
    // The log-off goes ahead with WM_ENDSESSION: Qt tells it by aboutToQuit, then quits by closing the windows,
    // which would ask once more. Windows ends the process once the message is answered, with no exit code of the
    // program's: so the program ends it first, with success.
    std::function<void(int)> endProcess = handlers.endProcess;
    if (!endProcess)
        endProcess = [](int exitCode) { ExitProcess(static_cast<UINT>(exitCode)); };
    connect(
        qApp, &QCoreApplication::aboutToQuit, this,
        [die = std::move(handlers.die), endProcess = std::move(endProcess), logOff] {
            if (!logOff->agreed)
                return;
            die();
            endProcess(EXIT_SUCCESS);
        },
        Qt::DirectConnection);
}

} // namespace platform
