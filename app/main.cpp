// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "Unit1.h"
#include "Unit2.h"
#include "app/application.h"

int main(int argc, char* argv[])
{
    app::Application application(argc, argv);
    TMain mainWindow;
    TAboutBox aboutBox;
    mainWindow.show();
    return QApplication::exec();
}
