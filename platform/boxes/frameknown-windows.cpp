// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "platform/boxes/frameknown.h"

#include <QWidget>
#include <QWindow>

namespace platform {

// Windows frames a window as it is created, and Qt reads that frame then. It reports the frame less the resize
// border that Windows 10 leaves invisible, even around a window without one: a fixed-size box's sides come out
// at -1, and are its frame all the same.
bool FrameKnown(const QWidget* window, const QMargins&)
{
    const QWindow* handle = window->windowHandle();
    return handle && handle->handle();
}

} // namespace platform
