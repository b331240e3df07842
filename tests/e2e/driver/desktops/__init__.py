# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
"""The private desktops the program is driven on from outside, one class a desktop behind the
interface of desktop.Desktop: X11 (Xvfb with a window manager, x11.py), sway's Wayland
(sway.py), GNOME Shell (gnomeshell.py), KWin's Wayland (kwinwayland.py), Wine on Xvfb (wine.py).
new_desktop picks one."""

from .gnomeshell import GnomeShellDesktop
from .kwinwayland import KWinDesktop
from .sway import SwayDesktop
from .wine import WineDesktop
from .x11 import WINDOW_MANAGERS, X11Desktop

SERVERS = ("x11", "wayland", "gnome", "kwin", "wine")
__all__ = ["SERVERS", "WINDOW_MANAGERS", "GnomeShellDesktop", "KWinDesktop", "SwayDesktop", "WineDesktop", "X11Desktop",
           "new_desktop"]


def new_desktop(server="x11", window_manager="openbox", scale=1):
    """The desktop of the kind --server names: window_manager counts on X11 only (sway, GNOME Shell
    and KWin are their own), scale on all but sway."""
    if server == "x11":
        return X11Desktop(window_manager, scale=scale)
    if server == "wayland":
        return SwayDesktop()
    if server == "gnome":
        return GnomeShellDesktop(scale)
    if server == "kwin":
        return KWinDesktop(scale)
    if server == "wine":
        return WineDesktop(scale, region_shapes=True)  # the suites read the window's region as its shape
    raise ValueError(f"server {server!r}: one of {', '.join(SERVERS)}")
