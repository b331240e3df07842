// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// The application object as the program starts it: main() and the tests make
// this one, so that every test runs the program as a user starts it.
#pragma once

#include <QApplication>

namespace app {

class Application : public QApplication {
public:
    // argc and argv as main() receives them; they must outlive the application.
    Application(int& argc, char** argv);

private:
    // What must come before the application object: it reads the environment as it is made.
    static int& BeforeApplicationObject(int& argc);

    void SetupIdentity();
    void SetupLook();
    void SetupTranslations();
};

} // namespace app
