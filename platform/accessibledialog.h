// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#pragma once

struct QMetaObject;

namespace platform {

// Assistive technology meets the dialogs of the class given as a message box
// (an alert), the role Qt gives its own about box and message boxes; it is
// the same as Qt's interface of a dialog otherwise. A screen reader reads every
// text of a message box as it appears, where of a plain dialog Orca reads only
// the texts of three words or more. To be called before any of them is made.
void ReadAsMessageBox(const QMetaObject& dialogClass);

} // namespace platform
