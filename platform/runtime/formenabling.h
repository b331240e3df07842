// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

namespace platform {

// Enables or disables a form as a whole, as its Enabled property does. Disabling
// takes the focus from its controls; the control that had it gets it back when
// the form is enabled again, and has it once the form is activated.
void SetFormEnabled(QWidget* form, bool enabled);

} // namespace platform
