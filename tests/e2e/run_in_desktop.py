# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
"""Runs one test program in the private X desktop of virtualdesktop.py, with
its window manager and accessibility bus, and exits with the program's code.

    run_in_desktop.py PROGRAM [arguments]
"""

import signal
import subprocess
import sys

from driver.virtualdesktop import VirtualDesktop


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: run_in_desktop.py PROGRAM [arguments]")
    signal.signal(signal.SIGTERM, signal.default_int_handler)  # a timeout stops the desktop too
    with VirtualDesktop() as desktop:
        env = dict(desktop.env, QT_QPA_PLATFORM="xcb", QT_ACCESSIBILITY="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        sys.exit(subprocess.run(sys.argv[1:], env=env, stdin=subprocess.DEVNULL, timeout=240).returncode)


if __name__ == "__main__":
    main()
