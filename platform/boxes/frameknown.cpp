// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "platform/boxes/frameknown.h"

#include <QMargins>

namespace platform {

// The window manager frames a window after it is mapped and tells Qt late: until then Qt may report a frame that
// does not even surround the window, or one of the right size that starts where the window does.
bool FrameKnown(const QWidget*, const QMargins& reported)
{
    return reported.left() >= 0 && reported.top() >= 0 && reported.right() >= 0 && reported.bottom() >= 0
           && (reported.left() > 0 || reported.top() > 0);
}

} // namespace platform
