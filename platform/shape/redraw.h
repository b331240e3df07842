// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

namespace platform {

// The whole window painted again, its children too: where a mask grows, Qt
// repaints a child's part of the window only when the child itself is dirty.
void RedrawWhole(QWidget* window);

// The same once more, a moment later, for a window made whole again: a compositing window manager (mutter) may
// miss the repaint that follows the shape's removal and go on showing black where the window had been cut away.
void RedrawWholeOnceMore(QWidget* window);

// The same each time the window is shown, once it is on the screen: mutter may miss a new window's first paint too.
void RedrawWholeOnceMoreWhenShown(QWidget* window);

} // namespace platform
