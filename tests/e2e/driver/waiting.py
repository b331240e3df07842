# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
"""Every wait has a deadline; a piece of the desktop that does not come up says so."""

import time

SETTLE = 0.8  # seconds given to what must have no effect, before looking that it had none


class DesktopError(RuntimeError):
    pass


def wait_until(probe, timeout, what, interval=0.05):
    """Polls probe() until it returns something truthy; returns that value.
    A failed assertion or a DesktopError in probe() ends the wait at once."""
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
            detail = f" (last error: {last_error!r})" if last_error else ""
            raise AssertionError(f"timed out after {timeout:g} s waiting for {what}{detail}")
        time.sleep(interval)
