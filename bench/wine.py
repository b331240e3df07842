# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
"""Measures the Windows program under Wine beside a bare Qt window cross-built the same way (the same
menu bar and status bar, the same size), and prints the figures as one Markdown table (report.py).

    python3 -m bench.wine FOLDER BARE_WINDOW_EXE [--smoke]     (from the top folder, as bench/windows starts it)

FOLDER is the program's folder (scripts/windows). The bare window runs from a copy of that folder, so
that both load the very same DLLs and plugins, while the folder itself holds only what the program
loads. --smoke runs each measurement briefly, only to show that it still works; its figures mean
nothing. Nothing here is judged.
"""

import argparse
import os
import shutil
import subprocess
import tempfile
import time

from Xlib import X

from bench import report
from bench.report import BARE, PROGRAM
from tests.e2e.driver.desktops.wine import WineDesktop
from tests.e2e.driver.memory import resident_kb
from tests.e2e.driver.waiting import DesktopError, wait_until
from tests.e2e.driver.xserver import XServer

FULL = dict(rounds=15)
SMOKE = dict(rounds=1)
FRAME_POLL_S = 0.005  # the resolution of the start-up figures


class Subject:
    def __init__(self, name, exe, args=()):
        self.name, self.argv = name, ["wine", exe, *args]


def painted(x, wid):
    """Whether the window shows more than one colour: Qt has drawn into it. Until then it shows the
    display's black background, which Wine gives its windows none of their own over."""
    geometry = x._window(wid).get_geometry()
    data = x._window(wid).get_image(0, 0, geometry.width, geometry.height, X.ZPixmap, 0xFFFFFFFF).data
    return data != data[:4] * (len(data) // 4)


def first_frame(desktop, x, proc):
    """The process's managed window once it is mapped and painted, or None."""
    if proc.poll() is not None:
        raise DesktopError(f"ended with {proc.returncode} before its first frame: {desktop.log_tail(proc)}")
    for wid in x.managed():
        if x.pid(wid) == proc.pid and x.viewable(wid) and painted(x, wid):
            return wid
    return None


def start_once(desktop, x, subject):
    """Milliseconds from starting the process to its window's first frame; the process's peak resident kB
    then; the window's size."""
    started = time.monotonic()
    proc = desktop.spawn(subject.name.replace(" ", "-"), subject.argv, env=desktop.program_env())
    try:
        wid = wait_until(lambda: first_frame(desktop, x, proc), 60, f"the first frame of {subject.name}",
                         interval=FRAME_POLL_S)
        elapsed = (time.monotonic() - started) * 1e3
        # The process that wine became: the window's _NET_WM_PID, the one that loaded the .exe and its DLLs.
        peak = resident_kb(proc.pid, "VmHWM")
        geometry = x._window(wid).get_geometry()
        return elapsed, peak, (geometry.width, geometry.height)
    finally:
        # The process alone: the desktop's explorer.exe, which the first program started into its process
        # group, serves every later one, as on Windows.
        proc.kill()
        proc.wait(timeout=30)


def start_up(desktop, x, subjects, rounds):
    """Alternates the subjects, each run a fresh process; the first round only warms caches and Wine."""
    times = {subject.name: [] for subject in subjects}
    peaks = {subject.name: [] for subject in subjects}
    for round_number in range(rounds + 1):
        order = subjects if round_number % 2 == 0 else list(reversed(subjects))
        for subject in order:
            elapsed, peak, _ = start_once(desktop, x, subject)
            if round_number:
                times[subject.name].append(elapsed)
                peaks[subject.name].append(peak)
    return times, peaks


def copy_beside(folder, exe, scratch):
    """The bare window in a copy of the program's folder, linked where the file system allows."""
    copy = os.path.join(scratch, "bare")

    def link_or_copy(source, target):
        try:
            os.link(source, target)
        except OSError:
            shutil.copy2(source, target)
    shutil.copytree(folder, copy, copy_function=link_or_copy,
                    ignore=lambda _, names: [name for name in names if name.lower() == "vorlenta.exe"])
    link_or_copy(exe, os.path.join(copy, os.path.basename(exe)))
    return os.path.join(copy, os.path.basename(exe))


def wine_version():
    return subprocess.run(["wine", "--version"], capture_output=True, text=True).stdout.strip()


def measure(folder, bare, rounds):
    """Every figure of bench/windows's table (report.windows), in one run on one Wine desktop."""
    program = Subject(PROGRAM, os.path.join(folder, "vorlenta.exe"))
    with WineDesktop() as desktop, tempfile.TemporaryDirectory(prefix="vorlenta-bench-") as scratch:
        # One Wine server and its services for every round, as a Windows session has them already running.
        desktop.keep_server()
        x = XServer(desktop.display)
        try:
            _, _, (width, height) = start_once(desktop, x, program)
            window = Subject(BARE, copy_beside(folder, bare, scratch), ["--menus", str(width), str(height)])
            times, peaks = start_up(desktop, x, [program, window], rounds)
        finally:
            x.close()
    return {"times": times, "peaks": peaks, "size": (width, height), "wine": wine_version()}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder")
    parser.add_argument("bare")
    parser.add_argument("--smoke", action="store_true")
    options = parser.parse_args()
    rounds = (SMOKE if options.smoke else FULL)["rounds"]
    report.windows(measure(os.path.abspath(options.folder), os.path.abspath(options.bare), rounds), rounds,
                   options.smoke)


if __name__ == "__main__":
    main()
