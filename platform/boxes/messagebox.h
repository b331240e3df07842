// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// The program's three kinds of modal message box, centred on the screen.
// Lines may be joined by a lone carriage return.
#pragma once

#include <QString>

#include <optional>

namespace platform {

// Error icon, title "Error", one "OK" button.
void ShowErrorBox(const QString& text);

// Question icon, title "Confirm", "&Yes" (default) and "&No" (cancel); true for Yes.
bool ShowConfirmBox(const QString& text);

// While a confirmation box is up: waits for its answer and gives it, true for Yes.
// With none up, nothing.
std::optional<bool> AwaitConfirmBoxAnswer();

// No icon, one "OK" button, titled with the application title.
void ShowMessage(const QString& text);

} // namespace platform
