// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// Showing and dismissing the About box as a user does, for the About box suites.
#pragma once

namespace about {

// "Info", then waits until the box is active with the keyboard on OK; false (with a message) if it never is.
[[nodiscard]] bool OpenAboutBox();

// A click on OK, then waits until the box is gone and Main active again.
[[nodiscard]] bool DismissAboutBox();

} // namespace about
