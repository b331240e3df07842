// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// The windows' own colours, given way to the system's while Windows runs a
// high-contrast theme, and set anew whenever the system's colours change.
#pragma once

#include <QColor>

#include <functional>

class QObject;
class QWidget;

namespace platform {

// Calls apply now, and again after each change of the application's palette for as long as owner lives. Qt's
// windows plugin makes a new palette of WM_SYSCOLORCHANGE and WM_THEMECHANGED, which Windows sends as a
// high-contrast theme begins or ends; WM_SETTINGCHANGE it does not pass on as any change of colours.
void FollowSystemColours(QObject* owner, std::function<void()> apply);

// Drops the colours set on widget before, so that it takes the scheme's again, and fills it with its own colour
// where one is given: while a high-contrast theme runs, with the system's window colour instead, on which the
// system's window text is the colour to read.
void Recolour(QWidget* widget, const QColor& own = QColor());

} // namespace platform
