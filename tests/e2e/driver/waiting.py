# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
"""Every wait has a deadline; a piece of the desktop that does not come up says so."""

import collections
import time

SETTLE = 0.8  # seconds given to what must have no effect, before looking that it had none
TABLE = "tests/e2e/driver/texts.py"
# After one wait for a fact has failed, the suite's other waits for it give it this long, a window still
# being drawn, not their whole time: a fact the program does not show costs each test seconds.
GLANCE = 1.0

_missed = set()  # the facts a wait has failed for, by name


class DesktopError(RuntimeError):
    pass


class Fact(collections.namedtuple("Fact", "name value where", defaults=(TABLE,))):
    """What the program should show, as the tests write it: a name, its value (or a function that gives it
    when the wait fails, as what it depends on may be shown late) and the file it is written in."""

    def __str__(self):
        value = _describe(self.value) if callable(self.value) else repr(self.value)
        return f"{self.name} = {value}, written in {self.where}"


def wait_until(probe, timeout, what, interval=0.05, fact=None, seen=None):
    """Polls probe() until it returns something truthy; returns that value.
    A failed assertion or a DesktopError in probe() ends the wait at once.
    seen(): what there is instead, and fact: the Fact that probe() looks for; a wait that fails names both,
    and once one has failed for a fact, the others for it give it only GLANCE seconds."""
    again = fact is not None and fact.name in _missed
    if again:
        timeout = min(timeout, GLANCE)
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            value = probe()
            if value:
                return value
        except (AssertionError, DesktopError):
            raise
        except Exception as error:  # the thing waited for may not exist yet
            last_error = error
        if time.monotonic() >= deadline:
            saw = f"; seen instead: {_describe(seen)}" if seen else ""
            detail = f" (last error: {last_error!r})" if last_error else ""
            if fact is None:
                raise AssertionError(f"timed out after {timeout:g} s waiting for {what}{saw}{detail}")
            _missed.add(fact.name)
            earlier = "; not waited for in full, as an earlier wait for it failed" if again else ""
            raise AssertionError(f"timed out after {timeout:g} s waiting for {what}: {fact}{saw}{earlier}{detail}")
        time.sleep(interval)


def _describe(seen):
    try:
        return repr(seen())
    except Exception as error:  # what was to be seen may be gone
        return f"nothing to read ({error!r})"
