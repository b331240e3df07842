// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

namespace platform {

// Centre a window, frame included, at its first showing: on the whole desktop
// (all screens), or on the primary screen. The frame is known only once the
// window system has framed the window; until then it is taken to be as wide as
// the frame of another window of the program, and the place is corrected once
// the window's own frame is known, until the window is first deactivated or
// hidden: after that the program never moves it.
void CentreOnDesktopAtFirstShowing(QWidget* window);
void CentreOnScreenAtFirstShowing(QWidget* window);

} // namespace platform
