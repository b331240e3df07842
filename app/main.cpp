// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "Unit1.h"
#include "Unit2.h"
#include "app/cursorblink.h"
#include "app/desktopentry.h"
#include "app/style.h"
#include "app/toolkitlanguage.h"
#include "app/windowsystem.h"
#include "platform/runtime/sessionclient.h"

#include "resources/vorlenta32.xpm"

#include <QApplication>
#include <QPixmap>

int main(int argc, char* argv[])
{
    app::PreferFramedWindowSystem();
    platform::TakeOverSessionManagement();
    QApplication Application(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(VORLENTA_VERSION));
    // The desktop entry's id: docks match the window to its entry by it. No display name: Qt would append it to
    // every title.
    QGuiApplication::setDesktopFileName(QStringLiteral("it.vorlenta.Vorlenta"));
    app::NameDesktopEntryOnEveryWindow();
    // From data compiled in: reading an image file would load every image-format plugin.
    QApplication::setWindowIcon(QPixmap(vorlenta32));
    QApplication::setStyle(new app::ProgramStyle);
    app::StopCursorBlinkWhenIdle();
    app::LoadToolkitTranslations();

    TMain mainWindow;
    TAboutBox aboutBox;
    mainWindow.show();
    return QApplication::exec();
}
