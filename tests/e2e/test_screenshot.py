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
import struct
import sys
import unittest
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts"))
import screenshot  # noqa: E402
import test_program  # noqa: E402
from test_program import (AGE_LINE, AQUA, CAPTION, DAYS, ENTRY, HOURS, application_of,  # noqa: E402
                          expected_results, find, text_of)
from virtualdesktop import Screen, wait_until  # noqa: E402

setUpModule = test_program.setUpModule
tearDownModule = test_program.tearDownModule


def read_png(path):
    """An 8-bit RGB PNG with unfiltered rows, as a Screen; every chunk's CRC checked."""
    with open(path, "rb") as picture:
        data = picture.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise AssertionError(f"{path} is no PNG")
    offset, chunks = 8, {}
    while offset < len(data):
        length, kind = struct.unpack_from(">I4s", data, offset)
        body = data[offset + 8:offset + 8 + length]
        crc, = struct.unpack_from(">I", data, offset + 8 + length)
        if zlib.crc32(kind + body) != crc:
            raise AssertionError(f"{path}: bad CRC in its {kind} chunk")
        chunks[kind] = chunks.get(kind, b"") + body
        offset += 12 + length
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunks[b"IHDR"])
    if (depth, colour, interlace) != (8, 2, 0) or b"IEND" not in chunks:
        raise AssertionError(f"{path}: depth {depth}, colour type {colour}, interlace {interlace}")
    raw, stride = zlib.decompress(chunks[b"IDAT"]), 1 + width * 3
    rows = [raw[row * stride:(row + 1) * stride] for row in range(height)]
    if len(raw) != height * stride or any(row[0] != 0 for row in rows):
        raise AssertionError(f"{path}: rows not as written")
    return Screen(b"".join(row[1:] for row in rows), width, height)


def outermost(desktop, window):
    """The window, or the frame it was put in: its ancestor just below the root, as (x, y, width, height)."""
    while True:
        tree = desktop.run("xwininfo", "-tree", "-id", window).stdout.decode()
        parent = re.search(r"^\s*Parent window id: (0x[0-9a-f]+)(.*)$", tree, re.M)
        if "(the root window)" in parent.group(2):
            break
        window = parent.group(1)
    return desktop.geometry(window)


class ScreenshotTest(unittest.TestCase):
    def photograph(self):
        """Takes the photograph; returns it and where the window, with its frame if any, lay."""
        desktop = test_program.DESKTOP
        out = os.path.join(desktop.scratch, "screenshot.png")
        env = dict(desktop.env, QT_QPA_PLATFORM="xcb", QT_ACCESSIBILITY="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        proc, window = screenshot.photograph(desktop, out, test_program.PROGRAM, env)
        self.addCleanup(desktop.stop_process, proc)
        # The photograph is of the calculation, typed in by keys.
        app = wait_until(lambda: application_of(proc), 30, "the program on the accessibility bus")
        frame = find(app, test_program.pyatspi.ROLE_FRAME, CAPTION)
        expected = expected_results(datetime.date(2007, 11, 3), datetime.date.today())
        wait_until(lambda: {heading: text_of(find(frame, test_program.pyatspi.ROLE_LABEL, heading, text=True))
                            for heading in (AGE_LINE, DAYS, HOURS)} == expected, 10, f"the results {expected}")
        self.assertEqual(text_of(find(frame, test_program.pyatspi.ROLE_TEXT, ENTRY, text=True)), "03/11/2007")
        return read_png(out), outermost(desktop, window)

    def bottom_corners(self, shot):
        return [shot.pixel(0, shot.height - 1), shot.pixel(shot.width - 1, shot.height - 1)]

    def test_framed_where_a_window_manager_runs(self):
        shot, (_, _, width, height) = self.photograph()
        self.assertEqual((shot.width, shot.height), (width, height))
        self.assertNotIn(AQUA, self.bottom_corners(shot), "the frame, around the form")
        self.assertEqual(shot.pixel(shot.width // 2, shot.height - 2), AQUA, "the form, inside the frame")

    def test_bare_where_none_runs(self):
        desktop = test_program.DESKTOP
        desktop.stop_window_manager()
        self.addCleanup(desktop.start_window_manager)
        shot, (_, _, width, height) = self.photograph()
        self.assertEqual((shot.width, shot.height), (width, height))
        self.assertEqual(self.bottom_corners(shot), [AQUA, AQUA], "the form, to the photograph's edges")


if __name__ == "__main__":
    test_program.main()
