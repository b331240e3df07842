// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "platform/runtime/apptitle.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace platform {

QString TitleFromExecutable(const QString& path)
{
    // Section 0 ends at the first dot: "/opt/DEMO.bin.x86" gives "DEMO", then "Demo". A name that
    // starts with a dot gives an empty title.
    const QString name = QFileInfo(path).fileName().section(QLatin1Char('.'), 0, 0);
    return name.left(1) + name.mid(1).toLower();
}

QString ApplicationTitle()
{
    return TitleFromExecutable(QCoreApplication::applicationFilePath());
}

} // namespace platform
