// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "app/toolkitlanguage.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace app {

void LoadToolkitTranslations()
{
    static QPointer<QTranslator> installed; // owned by the application, gone with it
    if (installed)
        return;
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    // A translation may also turn the layout right to left; the window keeps its stored left-to-right layout.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

} // namespace app
