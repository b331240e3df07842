// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "app/nativelook.h"

namespace app {

// The desktop's style and colour scheme are the native look, as is Qt 6.4's on Windows.
QStyle* NativeStyle()
{
    return nullptr;
}

void KeepSystemColourScheme()
{
}

} // namespace app
