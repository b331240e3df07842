// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "platform/access/accessibledialog.h"

namespace platform {

QString DialogText(const QStringList& texts)
{
    return texts.join(QLatin1Char('\n'));
}

} // namespace platform
