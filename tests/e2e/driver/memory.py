# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
"""What a process holds in memory, as the kernel tells it."""

from .waiting import DesktopError


def resident_kb(pid, field="VmRSS"):
    """A process's resident memory, or with field="VmHWM" its peak, in kB."""
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    raise DesktopError(f"no {field} for process {pid}")
