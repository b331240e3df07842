# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
"""Looks and clicks at points of the main window while it is cut away for the close question,
sorted by whether each point was drawn or cut away at the time: on X11 by the window's shape as
the X server holds it, on Wayland by the input regions the program sends, as the Wayland library
logs them (WAYLAND_DEBUG=client)."""

import time

from .outline import Rects
from .waiting import wait_until
from .waylandlog import input_regions, pressed_surfaces


class ShapedWindow:
    """X11: a window whose shape changes. A window manager that takes the frame from a shaped window
    does so as the first shapes come, and may move or frame the window again meanwhile: its shape,
    place and frame are read again around each point looked at."""

    def __init__(self, x, wid):
        self.x, self.wid = x, wid

    def state(self):
        return self.x.shape(self.wid), self.x.top_left(self.wid), self.x.frame(self.wid)

    def wait_for_third_shape(self, more=lambda: ""):
        """more() adds to what a failure says."""
        seen = set()

        def third_shape():
            seen.add(tuple(self.x.shape(self.wid) or ()))
            return len(seen - {()}) >= 3
        try:
            wait_until(third_shape, 10, "the animation's third shape")
        except AssertionError:
            raise AssertionError(f"no third shape in 10 s; seen {len(seen)}: {sorted(seen)[:3]}; {more()}") from None

    def windows_under(self, points, each=8):
        """The windows the X server finds under points of the window (from its top-left corner) while
        it is cut, as {drawn: [(point, windows, shape)]}, once there are each drawn and each cut away."""
        samples = {True: [], False: []}

        def sampled_both():
            for px, py in points:
                # The shapes, the place and the look at once: compared before and after instead, an
                # animation back at the same shape on a loaded machine passed for one that never moved.
                with self.x.held():
                    shape, (x, y), _ = self.state()
                    if shape is None:
                        continue  # not cut yet
                    shapes = self.x.shapes_at_once(self.wid)
                    under = self.x.windows_under(x + px, y + py)
                drawn = (px, py) in Rects(shape)
                # The window manager shapes its frame after the window, and a loaded one lags a tick behind:
                # there its frame, not the program, decides where the click goes.
                fx, fy = shapes.offset
                framed = all((px + fx, py + fy) in Rects(rects) for rects in (shapes.frame_input, shapes.frame_bounding))
                if framed == drawn:
                    samples[drawn].append(((px, py), under, shape))
            return all(len(found) >= each for found in samples.values())
        wait_until(sampled_both, 20, f"{each} drawn points and {each} cut-away ones")
        return samples

    def clicks_where_cut_away(self, points, backdrop, clicks=5):
        """Clicks at points cut away while the window kept its shape: for each, whether the desktop
        window behind (backdrop) got it. Counted apart from the looks: after a click a window manager
        may hold the pointer a while."""
        reached = []

        def clicked_enough():
            shape, (x, y), _ = before = self.state()
            cut = [(x + px, y + py) for px, py in points if shape and (px, py) not in Rects(shape)]
            if cut:
                pressed = backdrop.presses()
                self.x.move_pointer(*cut[0])
                self.x.click()
                if self.state() != before:
                    return False  # the animation moved on meanwhile
                try:
                    # On a loaded machine the press can take over a second to come through.
                    wait_until(lambda: backdrop.presses() > pressed, 5, "the desktop to get the click")
                    reached.append(True)
                except AssertionError:
                    reached.append(False)
            return len(reached) >= clicks
        wait_until(clicked_enough, 60, f"{clicks} clicks at cut-away points")
        return reached


def clicks_by_region(program, click_at, points, main, each=5):
    """Wayland: clicks at points of the window, in its surface's coordinates, through click_at(point),
    which returns once the compositor has answered for the press. As {drawn: [taken]}: whether each
    press reached the main surface, until each was at each drawn and cut-away points; a point with
    more than one region in force around its press, or within 1 px of an edge, counts for neither."""
    seen = {True: [], False: []}

    def taken_since(since, within=0.5):
        """Whether a press after the log's first since characters reached the window, within half a second."""
        deadline = time.monotonic() + within
        while main not in pressed_surfaces(program.whole_output(), since):
            if time.monotonic() >= deadline:
                return False
            time.sleep(0.05)
        return True

    def sampled_enough():
        for point in points:
            log = program.whole_output()
            before = input_regions(log)
            click_at(point)
            during = input_regions(program.whole_output())[len(before):]
            # The press was decided under one of these.
            near = [(point[0] + dx, point[1] + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1)]
            held = {p in region for region in before[-2:] + during for p in near}
            if len(held) == 1:
                seen[held.pop()].append(taken_since(len(log)))
            if len(seen[True]) >= each and len(seen[False]) >= each:
                return True
        return False
    try:
        wait_until(sampled_enough, 90,
                   f"{each} clicks at drawn points and {each} at cut-away ones, each with one region")
    except AssertionError as error:
        raise AssertionError(f"{error}: {seen}, at {points}") from None
    return seen
