// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "platform/boxes/stayabove.h"

#include <QWidget>
#include <QWindow>

namespace platform {

void StayAbove(QWidget* box, const QWidget* owner)
{
    if (!owner)
        return;
    QWindow* ownerWindow = owner->window()->windowHandle();
    box->winId(); // the window the window system is told about
    if (ownerWindow && box->windowHandle())
        box->windowHandle()->setTransientParent(ownerWindow);
}

} // namespace platform
