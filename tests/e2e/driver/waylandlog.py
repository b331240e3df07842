# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
"""What the program told its compositor, read from the log that WAYLAND_DEBUG=client makes. The Wayland
library names an object interface@id up to 1.22 and interface#id from 1.23 on; the log is read in the
first form."""

import re

from .outline import Rects


def _named(log):
    """The log with each object named interface@id; as long as it was, so that offsets into it hold."""
    return re.sub(r"\b(\w+)#(\d+)", r"\1@\2", log)


def window_geometry(log):
    """The main window's place in its surface and its size, as its first set_window_geometry gives them:
    Qt 6.8's own frame keeps a margin for shadows around the window, Qt 6.4's none."""
    log = _named(log)
    found = re.search(r"-> xdg_surface@\d+\.set_window_geometry\((\d+), (\d+), (\d+), (\d+)\)", log)
    if not found:
        raise LookupError("no window geometry in the log")
    return tuple(int(n) for n in found.groups())


def input_regions(log, surface=None):
    """Every input region set, on that surface or on any, as Rects, in order."""
    log = _named(log)
    pending, regions = {}, []
    for line in log.splitlines():
        added = re.search(r"-> (wl_region@\d+)\.add\((-?\d+), (-?\d+), (\d+), (\d+)\)", line)
        if added:
            pending.setdefault(added.group(1), []).append(tuple(int(n) for n in added.groups()[1:]))
            continue
        created = re.search(r"-> wl_compositor@\d+\.create_region\(new id (wl_region@\d+)\)", line)
        if created:
            pending[created.group(1)] = []
            continue
        used = re.search(r"-> (wl_surface@\d+)\.set_input_region\((wl_region@\d+)\)", line)
        if used and surface in (None, used.group(1)):
            regions.append(Rects(pending.get(used.group(2), [])))
    return regions


def main_surface(log):
    """The first surface given an input region: the main window's, the first shown."""
    log = _named(log)
    found = re.search(r"-> (wl_surface@\d+)\.set_input_region\(wl_region@", log)
    return found.group(1) if found else None


def held_modal(log):
    """Whether the program asked the compositor to hold a window modal (xdg-dialog's set_modal)."""
    return re.search(r"-> xdg_dialog_v1@\d+\.set_modal\(\)", _named(log)) is not None


def pointer_entries(log):
    """(surface, x, y) of every wl_pointer.enter."""
    log = _named(log)
    return [(surface, float(x), float(y)) for surface, x, y in
            re.findall(r"wl_pointer@\d+\.enter\(\d+, (wl_surface@\d+), (-?[\d.]+), (-?[\d.]+)\)", log)]


def pressed_surfaces(log, since=0):
    """The surface the pointer was on at each left-button press that reached the program after the
    log's first since characters."""
    log = _named(log)
    inside, pressed = None, []
    for line in re.finditer(r".*", log):
        entered = re.search(r"wl_pointer@\d+\.enter\(\d+, (wl_surface@\d+)", line.group())
        if entered:
            inside = entered.group(1)
        elif re.search(r"wl_pointer@\d+\.leave\(", line.group()):
            inside = None
        elif re.search(r"wl_pointer@\d+\.button\(\d+, \d+, 272, 1\)", line.group()) and line.start() >= since:
            pressed.append(inside)
    return pressed


def toplevels(log):
    """Each title's last toplevel and the parent it named, or None."""
    log = _named(log)
    found, parents = {}, {}
    for line in log.splitlines():
        parent = re.search(r"-> (xdg_toplevel@\d+)\.set_parent\((xdg_toplevel@\d+|nil)\)", line)
        if parent:
            parents[parent.group(1)] = parent.group(2)
            continue
        title = re.search(r"-> (xdg_toplevel@\d+)\.set_title\(\"(.*)\"\)", line)
        if title:
            toplevel, name = title.groups()
            found[name] = (toplevel, parents.pop(toplevel, None))
    return found
