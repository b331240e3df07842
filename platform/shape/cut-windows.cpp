// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "platform/shape/cut.h"

#include "platform/shape/whole.h"

#include <QWidget>

namespace platform {

// Windows cuts any window to its region, as it was made.
void PrepareForCut(QWidget*)
{
}

// Qt's Windows plugin gives a top level's mask to SetWindowRgn, moved onto the frame's corner and redrawn: the
// frame is cut with the window, and the parts cut away take no mouse input. With no mask at all the window gets
// its themed frame back.
Cut CutToRegion(QWidget* window, const QRegion& region)
{
    if (MakesWhole(window, region)) {
        window->clearMask();
        return Cut::Whole;
    }
    window->setMask(region);
    return Cut::Shaped;
}

} // namespace platform
