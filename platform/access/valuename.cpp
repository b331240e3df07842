// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "platform/access/valuename.h"

namespace platform {

// Named by its heading: Orca reads what the label shows through its text interface, after the name.
QString ValueLabelName(const QString& heading, const QString& shown)
{
    return heading.isEmpty() ? shown : heading;
}

} // namespace platform
