// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "platform/shape/whole.h"

#include <QWidget>

namespace platform {

bool MakesWhole(const QWidget* window, const QRegion& region)
{
    return region.rectCount() == 1 && (QRegion(window->rect()) - region).isEmpty();
}

} // namespace platform
