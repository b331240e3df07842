# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
"""The clock the program runs on, and that the tests compare with: the system's, or one set to a chosen
moment (--date), given to the program from outside by libfaketime, since the program reads no option
or variable of its own for it. A set clock starts at that moment when it is first read (by a test, or
by the first program started) and runs on from there for the whole suite, the same for the tests and
for every program, so that all its processes agree, Wine's too. Only the program and what it starts
run on it: the desktop's pieces keep the system's clock, and the program's monotonic clock, which Qt's
and Wine's timers run on, stays the system's."""

import datetime
import glob
import os

from .waiting import DesktopError


def faketime_library():
    """Debian's libfaketime, the variant safe for threads, for this machine's architecture."""
    found = glob.glob("/usr/lib/*/faketime/libfaketimeMT.so.1")
    if not found:
        raise DesktopError("libfaketime not found: install the Debian package libfaketime (scripts/deps)")
    return found[0]


class Clock:
    def __init__(self, start=None):
        """start: the moment (a datetime) the clock is set to, or None for the system's own."""
        self.start = start
        self._offset = None  # how far ahead of the system's clock it runs, once first read

    def offset(self):
        if self._offset is None:
            # Whole seconds: libfaketime's offsets are read with the locale's decimal mark.
            self._offset = datetime.timedelta(
                seconds=round((self.start - datetime.datetime.now()).total_seconds()) if self.start else 0)
        return self._offset

    def now(self):
        return datetime.datetime.now() + self.offset()

    def today(self):
        return self.now().date()

    def next_midnight(self):
        """The moment the clock's next day begins."""
        return datetime.datetime.combine(self.today() + datetime.timedelta(days=1), datetime.time())

    def program_env(self):
        """What a program is started with to run on this clock: nothing for the system's own. Files' times
        stay true (NO_FAKE_STAT): Wine compares them with what its prefix recorded."""
        if self.start is None:
            return {}
        return {"LD_PRELOAD": faketime_library(), "FAKETIME": f"{self.offset().total_seconds():+.0f}",
                "FAKETIME_DONT_FAKE_MONOTONIC": "1", "NO_FAKE_STAT": "1"}

    def release(self, pid):
        """What libfaketime leaves of the program started as pid once it has ended: its semaphore and
        shared memory, named by the pid of the first process that loaded it, which never removes them
        when a program it started by exec is the one that ends."""
        if self.start is None:
            return
        for path in (f"/dev/shm/sem.faketime_sem_{pid}", f"/dev/shm/faketime_shm_{pid}"):
            try:
                os.remove(path)
            except FileNotFoundError:
                pass
