// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "app/application.h"

#include "app/cursorblink.h"
#include "app/desktopentry.h"
#include "app/nativelook.h"
#include "app/style.h"
#include "app/toolkitlanguage.h"
#include "app/windowsystem.h"
#include "platform/runtime/sessionclient.h"

#include "resources/vorlenta32.xpm"

#include <QPixmap>

namespace app {

Application::Application(int& argc, char** argv)
    : QApplication(BeforeApplicationObject(argc), argv)
{
    SetupIdentity();
    SetupLook();
    SetupTranslations();
}

int& Application::BeforeApplicationObject(int& argc)
{
    PreferFramedWindowSystem();
    // The main window answers the session manager itself; where none is named (the tests' desktops name none),
    // nothing connects.
    platform::TakeOverSessionManagement();
    return argc;
}

void Application::SetupIdentity()
{
    setApplicationVersion(QStringLiteral(VORLENTA_VERSION));
    // The desktop entry's id: docks match the window to its entry by it. No display name: Qt would append it to
    // every title.
    setDesktopFileName(QStringLiteral("it.vorlenta.Vorlenta"));
    NameDesktopEntryOnEveryWindow();
    // From data compiled in: reading an image file would load every image-format plugin.
    setWindowIcon(QPixmap(vorlenta32));
}

void Application::SetupLook()
{
    setStyle(new ProgramStyle(NativeStyle()));
    KeepSystemColourScheme();
    StopCursorBlinkWhenIdle();
}

void Application::SetupTranslations()
{
    LoadToolkitTranslations();
}

} // namespace app
