// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "platform/access/highcontrast.h"

namespace platform {

bool HighContrastOn()
{
    return false;
}

} // namespace platform
