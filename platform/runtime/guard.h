// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// Event handlers never let an exception reach Qt: each one is entered through
// Guarded(), which hands whatever escapes to the application's one handler.
#pragma once

#include <QObject>

#include <exception>
#include <functional>

namespace platform {

// The silent abort: stops a handler without any message.
class EAbort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

using ExceptionHandler = std::function<void(QObject* sender, std::exception_ptr error)>;

void SetExceptionHandler(ExceptionHandler handler);

// Called once the failing handler has been left.
void HandleException(QObject* sender, std::exception_ptr error);

// Runs a handler; returns false when it ended by an exception.
template <typename Handler> bool Guarded(QObject* sender, Handler&& handler)
{
    std::exception_ptr error;
    try {
        std::forward<Handler>(handler)();
    } catch (...) {
        error = std::current_exception();
    }
    if (!error)
        return true;
    HandleException(sender, error);
    return false;
}

// Connects a signal to a guarded handler.
template <typename Sender, typename Signal, typename Handler>
QMetaObject::Connection OnEvent(Sender* sender, Signal signal, QObject* context, Handler handler)
{
    return QObject::connect(sender, signal, context, [sender, handler](auto&&...) { Guarded(sender, handler); });
}

} // namespace platform
