// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "app/nativelook.h"

#include <QGuiApplication>
#include <QStyleFactory>
#include <QStyleHints>

namespace app {

// The style of Windows' own controls on every Windows.
QStyle* NativeStyle()
{
    return QStyleFactory::create(QStringLiteral("windowsvista"));
}

// Light, as Windows' system colours stay under dark app mode. Under a high-contrast theme Qt takes the
// theme's colours whatever the scheme asked.
void KeepSystemColourScheme()
{
    QGuiApplication::styleHints()->setColorScheme(Qt::ColorScheme::Light);
}

} // namespace app
