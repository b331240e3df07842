// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "platform/access/readingorder.h"

namespace platform {

// Orca's flat review reads the window by where things are, whatever the order of the children.
void ReadInOrderSeen(QWidget*)
{
}

} // namespace platform
