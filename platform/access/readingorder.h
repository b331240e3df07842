// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

namespace platform {

// area's children as its accessible children in the order a reader's eye meets them, top to bottom and left to
// right, where the platform's screen readers walk them in that order; what is drawn and the tab order keep the
// order they were made in. Called before anything has asked for area's accessible interface.
void ReadInOrderSeen(QWidget* area);

} // namespace platform
