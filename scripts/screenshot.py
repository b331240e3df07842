# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
"""The photograph behind scripts/screenshot, on the virtual desktop the end-to-end
tests use (tests/e2e/driver, on PYTHONPATH): only Xvfb and, where it is installed,
openbox, which draws the window's frame. Without it the window is photographed
bare, as no window manager shows it.

    screenshot.py OUT.png PROGRAM
"""

import os
import shutil
import subprocess
import sys
import time

from driver.texts import CAPTION, FORM_BACKGROUND
from driver.desktops.x11 import X11Desktop
from driver.waiting import DesktopError, Fact, wait_until

GROUND = bytes(FORM_BACKGROUND)
# The three results' text, drawn on the form's ground, covers far more of it than anything else that
# changes on Alt+C (the focus moving to the button, the entry's cursor): a few pixels of their edges.
RESULTS_INK = 60
QUIET = 0.3  # seconds


def ground_pixels(shot):
    data = shot.data
    return sum(1 for at in range(0, len(data), 3) if data[at:at + 3] == GROUND)


def photograph(desktop, out, program, env=None):
    """Writes the photograph of the window, once it shows the results, to out; returns the program's
    process, still running, and its window."""
    proc = desktop.spawn("program", [program], env)

    def window():
        if proc.poll() is not None:
            raise DesktopError(f"the program exited with {proc.returncode}")
        found = desktop.run("xdotool", "search", "--onlyvisible", "--name", f"^{CAPTION}$").stdout.split()
        return found[0].decode() if found else None

    try:
        wid = wait_until(window, 30, "the window")
    except (AssertionError, DesktopError) as error:
        raise DesktopError(f"{error}\n{desktop.said()}")
    if desktop.window_manager:
        try:
            desktop.run("xdotool", "windowactivate", "--sync", wid, timeout=10)
        except (subprocess.CalledProcessError, subprocess.TimeoutExpired):
            pass  # openbox gives a new window the focus anyway
    else:
        # No window manager hands over the focus: it is set on the window directly.
        desktop.xdotool("windowfocus", "--sync", wid)
    desktop.park_pointer()

    def shot():
        return desktop.screenshot().cropped(*desktop.frame(wid))

    def results_shown():
        now = shot()
        return now if ground_pixels(now) <= before - RESULTS_INK else None

    try:
        before = settled_ground_pixels(shot, 10)
        # Edit1 starts focused with today's date selected: typing replaces it.
        desktop.xdotool("type", "--delay", "40", "03/11/2007")
        desktop.xdotool("key", "alt+c")
        picture = wait_until(results_shown, 10, f"the results on screen, covering {RESULTS_INK} pixels of the "
                             f"form's colour or more (of {before})",
                             seen=lambda: f"{before - ground_pixels(shot())} covered")
    except AssertionError as error:
        raise DesktopError(f"{error}\n{desktop.said()}")
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    picture.write_png(out)
    return proc, wid


def settled_ground_pixels(shot, timeout):
    """The window's pixels in the form's colour, once it is drawn and their number has held for QUIET seconds:
    its first activation has written the status line."""
    counted = {"pixels": None, "since": time.monotonic()}

    def settled():
        now = ground_pixels(shot())
        if now != counted["pixels"]:
            counted.update(pixels=now, since=time.monotonic())
        return now if now and time.monotonic() - counted["since"] >= QUIET else None
    return wait_until(settled, timeout, f"the window drawn the same for {QUIET:g} s, in the form's colour",
                      fact=Fact("FORM_BACKGROUND", FORM_BACKGROUND),
                      seen=lambda: f"{counted['pixels']} pixels in it; the window's commonest colours "
                                   f"{shot().commonest(3)}")


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: screenshot.py OUT.png PROGRAM")
    out, program = sys.argv[1:]
    try:
        with X11Desktop("openbox" if shutil.which("openbox") else None, buses=False) as desktop:
            photograph(desktop, out, program)
    except DesktopError as error:
        sys.exit(f"scripts/screenshot: {error}")
    except subprocess.CalledProcessError as error:
        sys.exit(f"scripts/screenshot: {error.cmd[0]} failed: {error.stderr.decode(errors='replace').strip()}")
    print(out)


if __name__ == "__main__":
    main()
