// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>

struct QMetaObject;

namespace platform {

// Assistive technology meets the dialogs of the class given as a message box
// (an alert), the role Qt gives its own about box and message boxes, with the
// text DialogText gives as its own; it is the same as Qt's interface of a
// dialog otherwise. Orca 43 reads every text of a message box as it appears,
// where of a plain dialog only the texts of three words or more; Orca 48 reads
// a message box's own text in their place, and without one only the texts of
// three words or more, as of a dialog. To be called before any of them is made.
void ReadAsMessageBox(const QMetaObject& dialogClass);

// The text of a message box, given its texts in the order made: on AT-SPI each
// text a line; on Windows none, as NVDA and Narrator read a dialog's texts
// from its children.
QString DialogText(const QStringList& texts);

} // namespace platform
