// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "platform/shape/redraw.h"

#include <QWidget>

namespace platform {

void RedrawWhole(QWidget* window)
{
    window->update();
    const auto descendants = window->findChildren<QWidget*>();
    for (QWidget* descendant : descendants) {
        if (!descendant->isWindow())
            descendant->update();
    }
}

} // namespace platform
