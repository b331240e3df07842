// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

namespace platform {

// The whole window painted again, its children too: where a mask grows, Qt
// repaints a child's part of the window only when the child itself is dirty.
void RedrawWhole(QWidget* window);

} // namespace platform
