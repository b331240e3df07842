// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "platform/runtime/guard.h"

namespace platform {

namespace {
ExceptionHandler& InstalledHandler()
{
    static ExceptionHandler handler;
    return handler;
}
} // namespace

void SetExceptionHandler(ExceptionHandler handler)
{
    InstalledHandler() = std::move(handler);
}

void HandleException(QObject* sender, std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const EAbort&) {
        return;
    } catch (...) {
    }
    if (!InstalledHandler())
        return;
    // A failing handler of its own must not escape into Qt either.
    try {
        InstalledHandler()(sender, error);
    } catch (...) {
    }
}

} // namespace platform
