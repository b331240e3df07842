// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "platform/access/contrast.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Measures the contrast of two colours and swaps a palette's text colour where it is too low. Each
// sRGB channel, from 0 to 1, is made linear, the weighted channels add up to a luminance, and two
// luminances give the ratio on which the replacement rests.
double Linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) + 0.0722 * Linear(rgb.blueF());
}

} // namespace

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    // Lighter over darker, so the order of the arguments does not matter. White on black gives
    // 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableTextColour(const QColor& text, const QColor& background)
{
    if (ContrastRatio(text, background) >= ReadableContrast)
        return text;
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    // One of the two always reaches 4.5: where they read equally well, both give about 4.58.
    return ContrastRatio(white, background) > ContrastRatio(black, background) ? white : black;
}

void KeepTextReadable(QWidget* widget, QPalette::ColorRole text, QPalette::ColorRole background)
{
    QPalette palette = widget->palette();
    bool changed = false;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        const QColor scheme = palette.color(group, text);
        const QColor readable = ReadableTextColour(scheme, palette.color(group, background));
        if (readable != scheme) {
            palette.setColor(group, text, readable);
            changed = true;
        }
    }
    if (changed)
        widget->setPalette(palette);
}

} // namespace platform
