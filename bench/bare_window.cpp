// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// The yardstick for start-up, memory and idle figures: an empty Qt window with
// the main window's flags and size, given as arguments. With a third argument
// the window shows that text, which is what it costs the toolkit to bring up
// its fonts. With --menus first it is a main window with the program's menu bar
// and status bar: under Wine every widget is drawn by Qt, so those are part of
// what any such window costs.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const bool menus = argc > 1 && std::strcmp(argv[1], "--menus") == 0;
    char** arguments = argv + (menus ? 1 : 0);
    const int count = argc - (menus ? 1 : 0);
    if (count != 3 && count != 4) {
        std::fprintf(stderr, "usage: %s [--menus] width height [text]\n", argv[0]);
        return 2;
    }
    std::unique_ptr<QWidget> window;
    QWidget* client = nullptr;
    if (menus) {
        auto mainWindow = std::make_unique<QMainWindow>();
        mainWindow->menuBar()->addAction(QStringLiteral("&Info"));
        mainWindow->menuBar()->addAction(QStringLiteral("&Chiudi"));
        mainWindow->statusBar()->setFixedHeight(25);
        mainWindow->statusBar()->setSizeGripEnabled(false);
        client = new QWidget(mainWindow.get());
        mainWindow->setCentralWidget(client);
        window = std::move(mainWindow);
    } else {
        window = std::make_unique<QWidget>();
        client = window.get();
    }
    window->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                           | Qt::WindowCloseButtonHint);
    window->setFixedSize(std::atoi(arguments[1]), std::atoi(arguments[2]));
    if (count == 4)
        (new QLabel(QString::fromLocal8Bit(arguments[3]), client))->move(8, 8);
    window->show();
    return QApplication::exec();
}
