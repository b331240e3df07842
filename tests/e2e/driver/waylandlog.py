# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
"""What the program told its compositor, read from the log that WAYLAND_DEBUG=client makes."""

import re

from .outline import Rects

# An object as the log names it: interface@id, or interface#id since libwayland 1.23.
_ID = r"[@#]\d+"


def surface_size(log):
    """The main window's size as its first set_window_geometry gives it."""
    found = re.search(rf"-> xdg_surface{_ID}\.set_window_geometry\(0, 0, (\d+), (\d+)\)", log)
    if not found:
        raise LookupError("no window geometry in the log")
    return int(found.group(1)), int(found.group(2))


def input_regions(log):
    """Every input region set, as Rects, in order."""
    pending, regions = {}, []
    for line in log.splitlines():
        added = re.search(rf"-> (wl_region{_ID})\.add\((-?\d+), (-?\d+), (\d+), (\d+)\)", line)
        if added:
            pending.setdefault(added.group(1), []).append(tuple(int(n) for n in added.groups()[1:]))
            continue
        created = re.search(rf"-> wl_compositor{_ID}\.create_region\(new id (wl_region{_ID})\)", line)
        if created:
            pending[created.group(1)] = []
            continue
        used = re.search(rf"-> wl_surface{_ID}\.set_input_region\((wl_region{_ID})\)", line)
        if used:
            regions.append(Rects(pending.get(used.group(1), [])))
    return regions


def main_surface(log):
    found = re.search(rf"-> (wl_surface{_ID})\.set_input_region\(wl_region[@#]", log)
    return found.group(1) if found else None


def pointer_entries(log):
    """(surface, x, y) of every wl_pointer.enter."""
    return [(surface, float(x), float(y)) for surface, x, y in
            re.findall(rf"wl_pointer{_ID}\.enter\(\d+, (wl_surface{_ID}), (-?[\d.]+), (-?[\d.]+)\)", log)]


def pressed_surfaces(log, since=0):
    """The surface the pointer was on at each left-button press that reached the program after the
    log's first since characters."""
    inside, pressed = None, []
    for line in re.finditer(r".*", log):
        entered = re.search(rf"wl_pointer{_ID}\.enter\(\d+, (wl_surface{_ID})", line.group())
        if entered:
            inside = entered.group(1)
        elif re.search(rf"wl_pointer{_ID}\.leave\(", line.group()):
            inside = None
        elif re.search(rf"wl_pointer{_ID}\.button\(\d+, \d+, 272, 1\)", line.group()) and line.start() >= since:
            pressed.append(inside)
    return pressed


def toplevels(log):
    """Each title's last toplevel and the parent it named, or None."""
    found, parents = {}, {}
    for line in log.splitlines():
        parent = re.search(rf"-> (xdg_toplevel{_ID})\.set_parent\((xdg_toplevel{_ID}|nil)\)", line)
        if parent:
            parents[parent.group(1)] = parent.group(2)
            continue
        title = re.search(rf"-> (xdg_toplevel{_ID})\.set_title\(\"(.*)\"\)", line)
        if title:
            toplevel, name = title.groups()
            found[name] = (toplevel, parents.pop(toplevel, None))
    return found
