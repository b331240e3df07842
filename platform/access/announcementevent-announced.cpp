// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "platform/access/announcementevent.h"

#include <QAccessible>
#include <QString>

namespace platform {

// From Qt 6.8 its bridge raises an announcement as the platform's own notification: on UI Automation
// UiaRaiseNotificationEvent, assertive as important, which NVDA and Narrator speak wherever the focus is,
// a second result cutting the first short.
void RaiseAnnouncement(QObject* announcement, const QString& sentence)
{
    QAccessibleAnnouncementEvent announced(announcement, sentence);
    announced.setPoliteness(QAccessible::AnnouncementPoliteness::Assertive);
    QAccessible::updateAccessibility(&announced);
}

} // namespace platform
