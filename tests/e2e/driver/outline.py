# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
"""The window's outline as the screen shows it and as the X server frames it: whole, or cut away."""

from .texts import CAPTION
from .waiting import wait_until
from .xserver import XServer

SHADOW = 16  # how far a shadow or tint may shift a colour in any channel


def near(colour, other):
    return max(abs(a - b) for a, b in zip(colour, other)) <= SHADOW


class Outline:
    """Pixels that tell a whole window from a cut one."""

    def __init__(self, program):
        self.desktop = program.desktop
        x, y, width, height = program.extents(program.frame)
        inset = 2
        self.corners = [(x + inset, y + inset), (x + width - 1 - inset, y + inset),
                        (x + inset, y + height - 1 - inset), (x + width - 1 - inset, y + height - 1 - inset)]
        # The split opens in the middle of the window; at the top a menu item may light up.
        self.middles = [(x + width // 2, y + height - 1 - inset)]
        # Nothing stands low on the screen's left edge. Not its very corner: mutter 48 now and then shows a strip of
        # another colour along the bottom and right edges, where the X server has the desktop's window.
        self.background_point = (0, self.desktop.HEIGHT * 3 // 4)
        # Once the window is drawn there: the desktop may still be placing it.
        self.whole = wait_until(lambda: self._drawn(self.desktop.screenshot()), 10, "the window drawn whole on screen")

    def _drawn(self, screen):
        return None if self.cut_points(screen) else self.read(screen)

    def read(self, screen):
        return [screen.pixel(*point) for point in self.corners + self.middles]

    def background(self, screen):
        return screen.pixel(*self.background_point)

    def is_whole(self, screen=None):
        # A window manager may tint the window's edge a shade as it gives the frame back.
        screen = screen or self.desktop.screenshot()
        return all(near(colour, whole) for colour, whole in zip(self.read(screen), self.whole))

    def cut_points(self, screen):
        """The outline's points where the screen's background shows through, though perhaps under the
        shadow a window manager casts around the box."""
        back = self.background(screen)
        return [point for point, colour in zip(self.corners + self.middles, self.read(screen)) if near(colour, back)]

    def corners_cut(self, screen):
        return set(self.corners) <= set(self.cut_points(screen))


class WindowFrame:
    """X11: the frame the window manager gives the main window, as it was when made."""

    def __init__(self, program):
        self.x = None
        desktop = program.desktop
        if not desktop.window_manager:
            return
        self.x = XServer(desktop.display)
        self.wid = self.x.window(program.pid, CAPTION)
        self.extents = self.x.frame_extents(self.wid)

    def close(self):
        if self.x:
            self.x.close()

    def wait_until_back(self):
        """The window carries no shape and its frame is as it was."""
        if self.x is None:
            return
        wait_until(lambda: self.x.shape(self.wid) is None, 10,
                   f"the window whole again to carry no shape (now {self.x.shape(self.wid)})")
        wait_until(lambda: self.x.frame_extents(self.wid) == self.extents, 10,
                   f"the frame back as at start, {self.extents} (now {self.x.frame_extents(self.wid)})")


class Rects:
    """Rectangles (x, y, width, height); a point is in them if it is in any."""

    def __init__(self, rects):
        self.rects = list(rects)

    def __contains__(self, point):
        return any(x <= point[0] < x + w and y <= point[1] < y + h for x, y, w, h in self.rects)

    def __repr__(self):
        return f"Rects({self.rects[:6]}...)"


def pixels_only_in(rects, others, clip):
    """How many pixels of the clip rectangle the rectangles hold and the others do not."""
    cx, cy, cw, ch = clip
    edges = sorted({y for x, top, w, h in list(rects) + list(others) for y in (top, top + h) if cy < y < cy + ch}
                   | {cy, cy + ch})
    count = 0
    for top, bottom in zip(edges, edges[1:]):
        held, other = (_row_spans(of, top, cx, cx + cw) for of in (rects, others))
        count += (bottom - top) * (_length(held) - _length(_intersection(held, other)))
    return count


def _row_spans(rects, y, left, right):
    """The row y of the rectangles between left and right, as sorted, disjoint [start, end) spans."""
    spans = []
    for start, end in sorted((max(x, left), min(x + w, right)) for x, top, w, h in rects if top <= y < top + h):
        if start >= end:
            continue
        if spans and start <= spans[-1][1]:
            spans[-1][1] = max(spans[-1][1], end)
        else:
            spans.append([start, end])
    return spans


def _length(spans):
    return sum(end - start for start, end in spans)


def _intersection(spans, others):
    return [(max(a, c), min(b, d)) for a, b in spans for c, d in others if max(a, c) < min(b, d)]


def outside(point, rect):
    return point not in Rects([rect])


def centre_offset(desktop, rect):
    """How far the rectangle's centre lies from the screen's, in x and y."""
    x, y, width, height = rect
    return (x + width / 2 - desktop.WIDTH / 2, y + height / 2 - desktop.HEIGHT / 2)
