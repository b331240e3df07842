// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "Unit1.h"
#include "Unit2.h"
#include "platform/cursorblink.h"
#include "platform/desktopentry.h"
#include "platform/sessionclient.h"
#include "platform/style.h"
#include "platform/toolkitlanguage.h"
#include "platform/windowsystem.h"

#include "resources/vorlenta32.xpm"

#include <QApplication>
#include <QPixmap>

int main(int argc, char* argv[])
{
    platform::PreferFramedWindowSystem();
    platform::TakeOverSessionManagement();
    QApplication Application(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(VORLENTA_VERSION));
    // The desktop entry's id: docks match the window to its entry by it. No display name: Qt would append it to
    // every title.
    QGuiApplication::setDesktopFileName(QStringLiteral("it.vorlenta.Vorlenta"));
    platform::NameDesktopEntryOnEveryWindow();
    // From data compiled in: reading an image file would load every image-format plugin.
    QApplication::setWindowIcon(QPixmap(vorlenta32));
    QApplication::setStyle(new platform::PlatformStyle);
    platform::StopCursorBlinkWhenIdle();
    platform::LoadToolkitTranslations();

    TMain mainWindow;
    TAboutBox aboutBox;
    mainWindow.show();
    return QApplication::exec();
}
