# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
"""How readable text is on the screen, by WCAG's contrast ratio, and a dark colour scheme to read it in."""

import collections
import os
import shutil

DARK_SCHEME = "/usr/share/qt6ct/colors/darker.conf"
READABLE = 4.5  # WCAG AA, body text


def luminance(rgb):
    def linear(channel):
        channel /= 255
        return channel / 12.92 if channel <= 0.04045 else ((channel + 0.055) / 1.055) ** 2.4
    red, green, blue = (linear(channel) for channel in rgb)
    return 0.2126 * red + 0.7152 * green + 0.0722 * blue


def contrast(a, b):
    high, low = sorted((luminance(a), luminance(b)), reverse=True)
    return (high + 0.05) / (low + 0.05)


def text_contrast(screen, box):
    """Within box on screen: the commonest colour is the ground, and the text's
    colour the one that stands out most from it (the core of a stroke, not its
    anti-aliased edge). Returns (ratio, text colour, ground)."""
    x, y, width, height = box
    pixels = [screen.pixel(px, py) for px in range(x + 1, x + width - 1) for py in range(y + 1, y + height - 1)]
    ground = collections.Counter(pixels).most_common(1)[0][0]
    ink = max(pixels, key=lambda pixel: contrast(pixel, ground))
    return contrast(ink, ground), ink, ground


def dark_scheme_config(scratch):
    """qt6ct's settings in a folder of the test's own, with the dark palette copied beside them;
    returns the environment that makes the program read them."""
    folder = os.path.join(scratch, "qt6ct")
    os.makedirs(os.path.join(folder, "colors"))
    palette = os.path.join(folder, "colors", "darker.conf")
    shutil.copyfile(DARK_SCHEME, palette)
    with open(os.path.join(folder, "qt6ct.conf"), "w") as conf:
        conf.write(f"[Appearance]\ncolor_scheme_path={palette}\ncustom_palette=true\nstyle=Fusion\n"
                   "standard_dialogs=default\n")
    return {"XDG_CONFIG_HOME": scratch, "QT_QPA_PLATFORMTHEME": "qt6ct"}
