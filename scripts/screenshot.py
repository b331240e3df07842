# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
"""The photograph behind scripts/screenshot, on the virtual desktop the end-to-end
tests use (tests/e2e/virtualdesktop.py, on PYTHONPATH): only Xvfb and, where it
is installed, openbox, which draws the window's frame. Without it the window is
photographed bare, as no window manager shows it.

    screenshot.py OUT.png PROGRAM
"""

import os
import shutil
import subprocess
import sys
import time

from virtualdesktop import DesktopError, VirtualDesktop, wait_until

CAPTION = "    Vorlenta    "


def photograph(desktop, out, program, env=None):
    """Writes the photograph to out; returns the program's process, still running, and its window."""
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
    desktop.xdotool("mousemove", "0", "0")
    time.sleep(0.5)
    # Edit1 starts focused with today's date selected: typing replaces it.
    desktop.xdotool("type", "--delay", "40", "03/11/2007")
    desktop.xdotool("key", "alt+c")
    time.sleep(1)
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    with open(out, "wb") as picture:
        picture.write(desktop.screenshot().cropped(*desktop.frame(wid)).png())
    return proc, wid


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: screenshot.py OUT.png PROGRAM")
    out, program = sys.argv[1:]
    try:
        with VirtualDesktop(buses=False, window_manager=bool(shutil.which("openbox"))) as desktop:
            photograph(desktop, out, program)
    except DesktopError as error:
        sys.exit(f"scripts/screenshot: {error}")
    except subprocess.CalledProcessError as error:
        sys.exit(f"scripts/screenshot: {error.cmd[0]} failed: {error.stderr.decode(errors='replace').strip()}")
    print(out)


if __name__ == "__main__":
    main()
