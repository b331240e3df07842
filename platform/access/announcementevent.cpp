// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "platform/access/announcementevent.h"

#include <QAccessible>
#include <QString>

namespace platform {

// Before Qt 6.8 AT-SPI's screen readers are told no announcement as such, but speak a notification as it is
// shown; its name is the sentence, told changed first for a reader that keeps the name it read (Orca 48 does).
void RaiseAnnouncement(QObject* announcement, const QString&)
{
    QAccessibleEvent renamed(announcement, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
    QAccessibleEvent shown(announcement, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

} // namespace platform
