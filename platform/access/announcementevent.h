// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#pragma once

class QObject;
class QString;

namespace platform {

// Tells assistive technology that announcement (an Announcement) has a new sentence to speak, by the event its
// platform's screen readers speak.
void RaiseAnnouncement(QObject* announcement, const QString& sentence);

} // namespace platform
