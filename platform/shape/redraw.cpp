// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "platform/shape/redraw.h"

#include <QTimer>
#include <QWidget>

#include <chrono>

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

void RedrawWholeOnceMore(QWidget* window)
{
    using namespace std::chrono_literals;
    // Long enough for the window manager to have taken the shape's removal, even on a busy machine.
    QTimer::singleShot(250ms, window, [window] { RedrawWhole(window); });
}

} // namespace platform
