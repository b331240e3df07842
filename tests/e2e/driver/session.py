# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
"""The one fixture of an end-to-end suite: a desktop, started once for the suite, and the
program, started anew on it by each test.

    test_NAME.py [--server x11|wayland|gnome|kwin|wine] [--window-manager NAME] [--scale N]
                 [--date YYYY-MM-DD[THH:MM:SS]] PATH_TO_VORLENTA [unittest options]

On X11, Xvfb and a window manager: openbox, or one named (mutter, kwin_x11, xfwm4), with a
desktop window of one colour under the program's. On Wayland, sway's headless backend; gnome,
GNOME Shell's headless one; kwin, KWin's in a window of Xvfb; wine, Wine on Xvfb with openbox, the
program its Windows build (PATH_TO_VORLENTA.EXE). --date sets the clock the programs run on
(clock.py) to that moment, noon where only the day is given.
"""

import datetime
import os
import signal
import sys
import unittest

from .accessible import set_timeouts
from .clock import Clock
from .program import Program
from .desktops import SERVERS, WINDOW_MANAGERS, new_desktop
from .waiting import wait_until
from .wineprogram import WineProgram
from .xserver import Backdrop


class Session:
    def __init__(self, program, server="x11", window_manager="openbox", scale=1, start=None):
        self.program = program  # the path of the program under test
        self.server, self.window_manager, self.scale = server, window_manager, scale
        self.clock = Clock(start)  # the programs' clock and the tests'
        self.desktop = None
        self.backdrop = None  # X11: the desktop window under the program's

    def start(self):
        self.desktop = new_desktop(self.server, self.window_manager, self.scale).start()
        try:
            if self.desktop.server in ("x11", "wine"):
                # One colour behind the window wherever it is cut away, whatever the window manager paints there.
                self.backdrop = Backdrop(self.desktop.display, self.desktop.WIDTH, self.desktop.HEIGHT)
            # libatspi finds the buses from the environment when it first connects: on
            # X11 from the display's root window, else from the session bus.
            env = self.desktop.env
            if "DBUS_SESSION_BUS_ADDRESS" in env:  # Wine's desktop has none: Wine serves no accessibility bus
                os.environ.update(DBUS_SESSION_BUS_ADDRESS=env["DBUS_SESSION_BUS_ADDRESS"],
                                  XDG_RUNTIME_DIR=env["XDG_RUNTIME_DIR"])
                for name in ("DISPLAY", "WAYLAND_DISPLAY"):
                    if name in env:
                        os.environ[name] = env[name]
                    else:
                        os.environ.pop(name, None)
                os.environ.pop("AT_SPI_BUS_ADDRESS", None)
                set_timeouts()
        except BaseException:
            self.stop()
            raise
        return self

    def stop(self):
        if self.backdrop:
            self.backdrop.close()
            self.backdrop = None
        if self.desktop:
            self.desktop.stop()

    def start_program(self, activated=True, extra_env=None):
        env = dict(self.clock.program_env(), **(extra_env or {}))
        if self.desktop.server == "wine":
            return WineProgram(self.desktop, self.program, env)
        return Program(self.desktop, self.program, activated=activated, extra_env=env)


class DesktopTest(unittest.TestCase):
    """A test on the suite's desktop. Each program it starts is stopped after it, its output
    shown if the test failed."""

    session = None  # main() hands each suite its own

    @property
    def desktop(self):
        return self.session.desktop

    @property
    def clock(self):
        """The clock the programs run on: the one to compare the program's today with, never the machine's."""
        return self.session.clock

    def program_over_midnight(self, within=60):
        """A program started on the clock's day, once the clock has passed the next midnight: (program, the day it
        started on, the next). Skipped where that midnight is more than within seconds away: the dated runs
        *_new_year set the clock a little before it."""
        midnight = self.clock.next_midnight()
        if midnight - self.clock.now() > datetime.timedelta(seconds=within):
            self.skipTest(f"the clock passes no midnight within {within} s")
        program = self.start_program()
        old_day, new_day = midnight.date() - datetime.timedelta(days=1), midnight.date()
        self.assertEqual(program.today(), old_day, "the program's first activation came after midnight")
        wait_until(lambda: self.clock.now() >= midnight, within, "the clock to pass midnight")
        return program, old_day, new_day

    def start_program(self, activated=True, extra_env=None, more=lambda: ""):
        """The program started as a user starts it; more() adds to what a failure shows."""
        program = self.session.start_program(activated=activated, extra_env=extra_env)
        self.addCleanup(self.clock.release, program.proc.pid)  # after finish has stopped it
        self.addCleanup(program.finish, self, more)
        return program

    def park_pointer(self):
        """No hint left standing over a control. The headless sway has no pointer."""
        self.desktop.park_pointer()

    def assertStillRunning(self, program, why=""):
        self.assertIsNone(program.proc.poll(), f"the program ended {why}:\n" + program.output())


def clock_start(text):
    """The moment --date names (YYYY-MM-DD: noon that day), or None where none is named. A text that names
    none raises ValueError."""
    if text is None:
        return None
    start = datetime.datetime.fromisoformat(text)
    return start.replace(hour=12) if len(text) == len("YYYY-MM-DD") else start


def main():
    """Runs the tests of the script that was started on a desktop of the kind its options name."""
    options = {"--server": "x11", "--window-manager": "openbox", "--scale": "1", "--date": None}
    args = sys.argv[1:]
    while len(args) >= 2 and args[0] in options:
        options[args[0]] = args[1]
        args = args[2:]
    server, manager = options["--server"], options["--window-manager"]
    usage = (f"usage: {os.path.basename(sys.argv[0])} [--server {'|'.join(SERVERS)}] [--window-manager "
             f"{'|'.join(WINDOW_MANAGERS)}] [--scale N] [--date YYYY-MM-DD[THH:MM:SS]] PATH_TO_VORLENTA "
             "[unittest options]")
    if server not in SERVERS or manager not in WINDOW_MANAGERS or not args or not os.access(args[0], os.X_OK):
        sys.exit(usage)
    try:
        start = clock_start(options["--date"])
    except ValueError:
        sys.exit(usage)
    # A timeout's SIGTERM unwinds like Ctrl+C, so that everything started is stopped.
    signal.signal(signal.SIGTERM, signal.default_int_handler)
    session = Session(os.path.abspath(args[0]), server, manager, float(options["--scale"]), start)
    DesktopTest.session = session.start()
    try:
        result = unittest.main(module="__main__", argv=[sys.argv[0]] + args[1:], verbosity=2, exit=False).result
    finally:
        session.stop()
    sys.exit(not result.wasSuccessful())
