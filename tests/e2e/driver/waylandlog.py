# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
"""What the program told its compositor, read from the log that WAYLAND_DEBUG=client makes."""

import re

from .outline import Rects


def surface_size(log):
    """The main window's size as its first set_window_geometry gives it."""
    found = re.search(r"-> xdg_surface@\d+\.set_window_geometry\(0, 0, (\d+), (\d+)\)", log)
    if not found:
        raise LookupError("no window geometry in the log")
    return int(found.group(1)), int(found.group(2))


def input_regions(log):
    """Every input region set, as Rects, in order."""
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
        used = re.search(r"-> wl_surface@\d+\.set_input_region\((wl_region@\d+)\)", line)
        if used:
            regions.append(Rects(pending.get(used.group(1), [])))
    return regions


def main_surface(log):
    found = re.search(r"-> (wl_surface@\d+)\.set_input_region\(wl_region@", log)
    return found.group(1) if found else None


def pointer_entries(log):
    """(surface, x, y) of every wl_pointer.enter."""
    return [(surface, float(x), float(y)) for surface, x, y in
            re.findall(r"wl_pointer@\d+\.enter\(\d+, (wl_surface@\d+), (-?[\d.]+), (-?[\d.]+)\)", log)]


def pressed_surfaces(log, since=0):
    """The surface the pointer was on at each left-button press that reached the program after the
    log's first since characters."""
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
