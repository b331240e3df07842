// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "platform/access/valuename.h"

namespace platform {

// A Windows screen reader speaks a text element's name and not its text: the value goes into the name, after
// its heading. With no value shown the name is empty, not the heading, which the heading's own element says.
QString ValueLabelName(const QString& heading, const QString& shown)
{
    if (heading.isEmpty() || shown.isEmpty())
        return shown;
    return HeadedValue(heading, shown);
}

} // namespace platform
