// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// Writes one of the window's XPM drawings as the PNG that the hicolor icon
// theme installs:  xpmtopng IN.xpm OUT.png
#include <QImage>
#include <QString>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: xpmtopng IN.xpm OUT.png\n");
        return 2;
    }
    const QImage drawing(QString::fromLocal8Bit(argv[1]), "XPM");
    if (drawing.isNull()) {
        std::fprintf(stderr, "xpmtopng: %s is no XPM drawing\n", argv[1]);
        return 1;
    }
    // With an alpha channel whatever the drawing holds, as icon themes expect.
    if (!drawing.convertToFormat(QImage::Format_ARGB32).save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "xpmtopng: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
