// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// The texts that Qt draws itself (an entry's context menu, for one) in the
// user's language, as the desktop's own programs show them.
#pragma once

namespace app {

// Installs Qt's own translation for the user's languages, where the system
// has one; the program's texts are fixed and stay as they are. Called before
// the windows are made; a second call changes nothing.
void LoadToolkitTranslations();

} // namespace app
