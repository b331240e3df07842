# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
"""scripts/screenshot, which scripts/run falls back on where there is no display:
the window after a calculation of 03/11/2007, photographed with openbox's frame
and, on a display with no window manager, bare. On the end-to-end tests' desktop,
with the program's results read through the accessibility bus.

    test_screenshot.py PATH_TO_VORLENTA [unittest options]
"""

import datetime
import os
import re
import sys

from driver.accessible import application_of, find, pyatspi, text_of
from driver.screen import Screen
from driver.session import DesktopTest, main
from driver.texts import CAPTION, ENTRY, FORM_BACKGROUND, HEADINGS, expected_results, status_day
from driver.waiting import TABLE, Fact, wait_until

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import screenshot  # noqa: E402


def outermost(desktop, window):
    """The window, or the frame it was put in: its ancestor just below the root, as (x, y, width, height)."""
    while True:
        tree = desktop.run("xwininfo", "-tree", "-id", window).stdout.decode()
        parent = re.search(r"^\s*Parent window id: (0x[0-9a-f]+)(.*)$", tree, re.M)
        if "(the root window)" in parent.group(2):
            break
        window = parent.group(1)
    return desktop.geometry(window)


class ScreenshotTest(DesktopTest):
    def photograph(self):
        """Takes the photograph; returns it and where the window, with its frame if any, lay."""
        desktop = self.desktop
        out = os.path.join(desktop.scratch, "screenshot.png")
        proc, window = screenshot.photograph(desktop, out, self.session.program, desktop.program_env())
        self.addCleanup(desktop.stop_process, proc)
        # The photograph is of the calculation, typed in by keys.
        app = wait_until(lambda: application_of(proc.pid), 30, "the program on the accessibility bus")
        frame = find(app, pyatspi.ROLE_FRAME, CAPTION)

        labels = {heading: find(frame, pyatspi.ROLE_LABEL, heading, text=True) for heading in HEADINGS}

        def today():
            return status_day(find(find(frame, pyatspi.ROLE_STATUS_BAR), pyatspi.ROLE_LABEL).name)

        def shown():
            return {heading: text_of(label) for heading, label in labels.items()}

        def expected():
            return expected_results(datetime.date(2007, 11, 3), today())
        wait_until(lambda: shown() == expected(), 10, "the results of 03/11/2007",
                   fact=Fact("expected_results", expected), seen=shown)
        self.assertEqual(text_of(find(frame, pyatspi.ROLE_TEXT, ENTRY, text=True)), "03/11/2007")
        shot = Screen.read_png(out)
        # And the photograph shows them as the window does.
        left, top, _, _ = desktop.frame(window)
        boxes = [label.queryComponent().getExtents(pyatspi.DESKTOP_COORDS) for label in labels.values()]
        boxes = [(box.x, box.y, box.width, box.height) for box in boxes]

        def as_shown(screen, x0, y0):
            return [screen.cropped(x - x0, y - y0, width, height).data for x, y, width, height in boxes]

        def differing():
            """For each result's box, how many of its pixels the photograph shows otherwise than the screen."""
            return {heading: sum(on_screen[at:at + 3] != in_photo[at:at + 3] for at in range(0, len(in_photo), 3))
                    for heading, on_screen, in_photo in zip(labels, as_shown(desktop.screenshot(), 0, 0),
                                                            as_shown(shot, left, top))}
        wait_until(lambda: as_shown(desktop.screenshot(), 0, 0) == as_shown(shot, left, top), 10,
                   "the photograph to show the results where the window shows them",
                   seen=lambda: f"pixels differing in each result's box: {differing()}")
        return shot, outermost(desktop, window)

    def bottom_corners(self, shot):
        return [shot.pixel(0, shot.height - 1), shot.pixel(shot.width - 1, shot.height - 1)]

    def test_framed_where_a_window_manager_runs(self):
        shot, (_, _, width, height) = self.photograph()
        self.assertEqual((shot.width, shot.height), (width, height))
        self.assertNotIn(FORM_BACKGROUND, self.bottom_corners(shot), "the frame, around the form")
        self.assertEqual(shot.pixel(shot.width // 2, shot.height - 2), FORM_BACKGROUND,
                         f"the form inside the frame, in FORM_BACKGROUND of {TABLE}")

    def test_bare_where_none_runs(self):
        self.desktop.stop_window_manager()
        self.addCleanup(self.desktop.start_window_manager)
        shot, (_, _, width, height) = self.photograph()
        self.assertEqual((shot.width, shot.height), (width, height))
        self.assertEqual(self.bottom_corners(shot), [FORM_BACKGROUND] * 2,
                         f"the form to the photograph's edges, in FORM_BACKGROUND of {TABLE}")


if __name__ == "__main__":
    main()
