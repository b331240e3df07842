// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "platform/access/announcementevent.h"

#include <QAccessible>
#include <QString>

namespace platform {

// AT-SPI's screen readers speak a notification as it is shown; its name is the sentence.
void RaiseAnnouncement(QObject* announcement, const QString&)
{
    QAccessibleEvent shown(announcement, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

} // namespace platform
