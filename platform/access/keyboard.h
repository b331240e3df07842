// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#pragma once

#include <Qt>

class QAbstractButton;
class QWidget;

namespace platform {

// Keyboard rules of a main window, as a desktop user expects them:
// - Alt+letter presses the button with that access key before any menu item
//   with the same letter is considered, also while a screen reader holds the
//   key events back and hands them on later;
// - the letter alone presses it too while a button has the focus;
// - F10 takes the keyboard to the menu bar, as Alt does; there, an item without
//   a submenu runs at once on its access key, and the keyboard leaves the menu
//   bar before it runs. Assistive technology is told these keys (see
//   menubaritems.h);
// - the window taking the keyboard anew, after a box or another window, gives
//   it to the control that last had it, never to the menu bar.
void InstallWindowKeys(QWidget* window);
bool HasWindowKeys(const QWidget* window);

// The shown and enabled button of the window whose access key is key: it takes
// Alt and that key before the menu bar does.
QAbstractButton* ButtonWithAccessKey(QWidget* window, Qt::Key key);

} // namespace platform
