// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "platform/access/accessibledialog.h"

namespace platform {

QString DialogText(const QStringList&)
{
    return {};
}

} // namespace platform
