# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
"""Runs one test program in the private X desktop of driver/desktops/x11.py, with
its window manager and accessibility bus, and exits with the program's code.

    run_in_desktop.py PROGRAM [arguments]
"""

import signal
import subprocess
import sys

from driver.desktops.x11 import X11Desktop


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: run_in_desktop.py PROGRAM [arguments]")
    signal.signal(signal.SIGTERM, signal.default_int_handler)  # a timeout stops the desktop too
    with X11Desktop() as desktop:
        sys.exit(subprocess.run(sys.argv[1:], env=desktop.program_env(), stdin=subprocess.DEVNULL,
                                timeout=240).returncode)


if __name__ == "__main__":
    main()
