// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#pragma once

struct QMetaObject;

namespace platform {

// Assistive technology reads a line edit of the program through this
// interface in place of Qt's own, which is the same but for two things. Qt's
// gives every character a text-attribute run of its own, empty, and a screen
// reader that joins such runs to read the line (Orca does) loses the last
// character: here the whole text is one run. And the description also tells
// the values of the labels describing the edit (DescribeWithValues). For the
// line edits of the class given; to be called before any of them is made.
void ReadWholeLines(const QMetaObject& editClass);

} // namespace platform
