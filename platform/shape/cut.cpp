// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "platform/shape/cut.h"

#include "platform/shape/waylandshape.h"
#include "platform/shape/x11shape.h"

namespace platform {

void PrepareForCut(QWidget* window)
{
    if (!WindowSystemCutsToMask())
        PaintOnlyWithinRegion(window);
}

Cut CutToRegion(QWidget* window, const QRegion& region)
{
    if (PaintsOnlyWithinRegion(window)) {
        SetPaintedRegion(window, region); // which paints the window again whole, as it must
        return Cut::Painted;
    }
    return SetCutRegion(window, region) ? Cut::Whole : Cut::Shaped;
}

} // namespace platform
