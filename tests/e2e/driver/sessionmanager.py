# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
"""A session manager for the program to answer a log-off to: xsmp_manager of the build tree,
reporting what its clients tell it, one line each."""

import os
import signal

from .waiting import wait_until


class SessionManager:
    def __init__(self, desktop, path):
        self.desktop = desktop
        self.proc = desktop.spawn("xsmp-manager", [path])
        self.seen = 0  # lines already consumed by expect()
        listening = self.expect("listening ")
        self.address = listening.split(" ", 1)[1]

    def lines(self):
        return self.desktop.log_tail(self.proc, lines=100000).splitlines()

    def expect(self, start, timeout=30):
        """The next line from the manager that starts so; the lines before it are passed over."""
        def next_line():
            if self.proc.poll() is not None:
                raise AssertionError(f"the session manager exited: {self.lines()}")
            lines = self.lines()
            for index in range(self.seen, len(lines)):
                if lines[index].startswith(start):
                    self.seen = index + 1
                    return lines[index]
            return None
        return wait_until(next_line, timeout, f"the session manager to report {start!r} (so far {self.lines()})")

    def since(self):
        return self.lines()[self.seen:]

    def shut_down(self):
        os.kill(self.proc.pid, signal.SIGUSR1)

    def kill(self):
        """Killed at once, as a crash does."""
        os.kill(self.proc.pid, signal.SIGKILL)
        self.proc.wait(timeout=10)
        # The socket it listened on, which it would have removed had it ended by itself.
        socket = f"/tmp/.ICE-unix/{self.proc.pid}"
        if os.path.lexists(socket):
            os.remove(socket)

    def stop(self):
        self.desktop.stop_process(self.proc)
