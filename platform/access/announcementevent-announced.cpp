// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "platform/access/announcementevent.h"

#include <QAccessible>
#include <QString>

namespace platform {

// From Qt 6.8 its bridge raises an announcement as the platform's own: on AT-SPI an object:announcement with
// the sentence, which Orca 48 speaks as it comes, wherever the focus is.
void RaiseAnnouncement(QObject* announcement, const QString& sentence)
{
    QAccessibleAnnouncementEvent announced(announcement, sentence);
    announced.setPoliteness(QAccessible::AnnouncementPoliteness::Assertive);
    QAccessible::updateAccessibility(&announced);
}

} // namespace platform
