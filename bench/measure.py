# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
"""Measures Vorlenta beside a bare Qt window of the same size and flags, in one
run on one private X display, and prints the figures as one Markdown table
(report.py).

    python3 -m bench.measure BUILD_DIR [--smoke]     (from the top folder, as bench/run starts it)

--smoke runs every measurement briefly, only to show that each still works;
its figures mean nothing. Nothing here is judged: the table shows each figure
beside its target and says whether it was met.
"""

import argparse
import json
import os
import re
import statistics
import subprocess
import tempfile
import time

from bench import report
from bench.report import BARE, BARE_TEXT, PROGRAM
from tests.e2e.driver.desktops.x11 import X11Desktop
from tests.e2e.driver.memory import resident_kb
from tests.e2e.driver.waiting import DesktopError, wait_until

# The core's figures are the best of interleaved repetitions: on a shared
# machine the least disturbed run is the nearest to the code's own cost.
FULL = dict(startup_runs=25, idle_settle=12.0, idle_window=10.0, animation=30.0,
            bench_args=["--benchmark_repetitions=10", "--benchmark_enable_random_interleaving=true",
                        "--benchmark_min_time=0.1"])
SMOKE = dict(startup_runs=2, idle_settle=0.5, idle_window=1.0, animation=2.0,
             bench_args=["--benchmark_min_time=0.01"])
FULL.update(paste_mb=(1, 10, 50), paste_runs=3)
SMOKE.update(paste_mb=(1,), paste_runs=1)
# One process through each phase, after one warm-up round: the first showing of each box allocates for good.
FULL.update(soak_animation=120.0, soak_about=500, soak_calculations=2000, soak_noes=500)
SMOKE.update(soak_animation=1.0, soak_about=2, soak_calculations=3, soak_noes=2)
# Shown by the text variant of the bare window: a line of the program's own.
SAMPLE_TEXT = "Abbiamo Calcolato fino al: 16.12.2026"
WAKE_UP_CALLS = ("poll", "ppoll", "select", "pselect6", "epoll_wait", "epoll_pwait")
CAPTION = "    Vorlenta    "
# Pasted whole into Edit1: no date, so Calcola ends in the error box.
PASTE_LINE = "Vorlenta legge soltanto i primi dieci caratteri. "


class Subject:
    def __init__(self, name, argv):
        self.name, self.argv = name, argv


class Probe:
    """The lines that the preloaded probe library writes, with the environment that loads it."""

    def __init__(self, library, scratch, name):
        self.library = library
        self.path = os.path.join(scratch, f"{name}.probe")
        if os.path.exists(self.path):
            os.remove(self.path)

    def env(self, base, quit_after_frame=False):
        env = dict(base, LD_PRELOAD=self.library, VORLENTA_PROBE_OUT=self.path)
        if quit_after_frame:
            env["VORLENTA_PROBE_QUIT"] = "1"
        return env

    def lines(self):
        try:
            with open(self.path) as probe:
                return [line.split() for line in probe]
        except FileNotFoundError:
            return []

    def first(self, kind):
        return next((line for line in self.lines() if line[0] == kind), None)

    def timers(self, name=None, since=0, until=None):
        return [int(line[1]) for line in self.lines()
                if line[0] == "timer" and (name is None or line[3] == name)
                and int(line[1]) >= since and (until is None or int(line[1]) <= until)]


# ---- the measurements --------------------------------------------------------

def start_once(desktop, probe_library, scratch, subject):
    """Milliseconds from starting the process to its first frame, and its peak resident kB."""
    probe = Probe(probe_library, scratch, "start")
    started = time.monotonic_ns()  # the probe stamps with the same clock
    result = subprocess.run(subject.argv, env=probe.env(desktop.env, quit_after_frame=True),
                            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                            timeout=60)
    frame, peak = probe.first("frame"), probe.first("hwm")
    if result.returncode != 0 or not frame or not peak:
        raise DesktopError(f"{subject.name} did not report its first frame (exit {result.returncode}): "
                           + result.stderr.decode(errors="replace")[-2000:])
    return (int(frame[1]) - started) / 1e6, int(peak[1]), frame[2]


def start_up(desktop, probe_library, scratch, subjects, runs):
    """Alternates the subjects, each run starting a fresh process; the first round only warms caches.
    Gives each subject's figures in round order, so that ratios can be taken within a round."""
    times = {subject.name: [] for subject in subjects}
    peaks = {subject.name: [] for subject in subjects}
    for round_number in range(runs + 1):
        order = subjects if round_number % 2 == 0 else list(reversed(subjects))
        for subject in order:
            elapsed, peak, _ = start_once(desktop, probe_library, scratch, subject)
            if round_number:
                times[subject.name].append(elapsed)
                peaks[subject.name].append(peak)
    return times, peaks


def launch(desktop, probe, subject):
    proc = desktop.spawn(subject.name.replace(" ", "-"), subject.argv, env=probe.env(desktop.env))
    try:
        wait_until(lambda: proc.poll() is None and probe.first("frame"), 30, f"the first frame of {subject.name}")
    except AssertionError as error:
        tail = desktop.log_tail(proc)
        desktop.stop_process(proc)
        raise DesktopError(f"{error}\n{tail}")
    return proc


def idle(desktop, probe_library, scratch, subject, settle, window):
    """System calls that wait (the process's wake-ups) and timer events, while nobody uses the window."""
    probe = Probe(probe_library, scratch, "idle")
    proc = launch(desktop, probe, subject)
    try:
        time.sleep(settle)
        trace = os.path.join(scratch, "idle.strace")
        since = time.monotonic_ns()
        traced = subprocess.run(["timeout", "-s", "INT", f"{window:g}", "strace", "-f", "-c", "-o", trace,
                                 "-p", str(proc.pid)], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                timeout=window + 30)
        until = time.monotonic_ns()
        if not os.path.exists(trace):
            raise DesktopError("strace could not trace the process: " + traced.stderr.decode(errors="replace"))
        if proc.poll() is not None:
            raise DesktopError(f"{subject.name} ended while idle")
        calls = {}
        with open(trace) as summary:
            for line in summary:
                fields = line.split()
                if len(fields) >= 5 and fields[0][0].isdigit() and fields[-1] != "total":
                    calls[fields[-1]] = int(fields[3])
        timers = probe.timers(since=since, until=until)
        scale = 10.0 / window
        return (sum(calls.get(name, 0) for name in WAKE_UP_CALLS) * scale, sum(calls.values()) * scale,
                len(timers) * scale)
    finally:
        desktop.stop_process(proc)


def animation(desktop, probe_library, scratch, subject, seconds):
    """Intervals between ticks of Timer1 with the confirmation open, and resident kB at its start and end."""
    probe = Probe(probe_library, scratch, "animation")
    proc = launch(desktop, probe, subject)
    try:
        # The window manager's Alt+F4 goes to the active window.
        wait_until(lambda: desktop.run("xdotool", "getactivewindow", "getwindowpid").stdout.split()
                   == [str(proc.pid).encode()], 15, f"{subject.name} to be the active window")
        time.sleep(0.5)  # let the first activation settle
        desktop.xdotool("key", "alt+F4")
        wait_until(lambda: probe.timers("Timer1"), 10, "the first tick of the closing animation")
        since, rss_start = time.monotonic_ns(), resident_kb(proc.pid)
        time.sleep(seconds)
        until, rss_end = time.monotonic_ns(), resident_kb(proc.pid)
        desktop.xdotool("key", "n")
        ticks = probe.timers("Timer1", since, until)
        intervals = sorted((b - a) / 1e6 for a, b in zip(ticks, ticks[1:]))
        if len(intervals) < 2:
            raise DesktopError(f"only {len(ticks)} ticks in {seconds:g} s")
        p95 = intervals[min(len(intervals) - 1, int(0.95 * len(intervals)))]
        return statistics.median(intervals), p95, rss_start, rss_end
    finally:
        desktop.stop_process(proc)


def answered(desktop, probe, what, timeout, *keys):
    """Nanoseconds from sending the keys, then Shift, until the program has handled the Shift key and what
    the keys before it caused."""
    since = time.monotonic_ns()
    desktop.xdotool("key", *keys, "shift")
    stamp = wait_until(lambda: next((int(line[1]) for line in probe.lines()
                                     if line[0] == "answer" and int(line[1]) > since), None), timeout, what)
    return stamp - since


def paste(desktop, probe_library, scratch, subject, megabytes, timeout=300):
    """A paste of that many megabytes into Edit1 through the X clipboard, then Calcola, OK and a good date.
    Seconds until the program answers after Ctrl+V, seconds that xclip -o takes to read the same clipboard,
    seconds from Alt+C to the painted error box, and resident kB before the paste, at the peak and after
    the good date."""
    probe = Probe(probe_library, scratch, "paste")
    text = os.path.join(scratch, "paste.txt")
    with open(text, "w") as out:
        size = int(megabytes * 1024 * 1024)
        out.write((PASTE_LINE * (size // len(PASTE_LINE) + 1))[:size])
    clipboard = desktop.own_clipboard(text)
    proc = launch(desktop, probe, subject)
    try:
        wait_until(lambda: desktop.run("xdotool", "getactivewindow", "getwindowpid").stdout.split()
                   == [str(proc.pid).encode()], 15, f"{subject.name} to be the active window")
        answered(desktop, probe, "the first activation to settle", 15)
        rss_before = resident_kb(proc.pid)

        paste_ns = answered(desktop, probe, f"the program to answer after a paste of {megabytes} MB", timeout,
                            "ctrl+a", "ctrl+v")

        since = time.monotonic_ns()
        desktop.xdotool("key", "alt+c")
        box = wait_until(lambda: next((int(line[1]) for line in probe.lines()
                                       if line[0] == "shown" and line[2] == "QMessageBox" and int(line[1]) > since),
                                      None), timeout, "the error box after Calcola")
        calcola_ns = box - since

        answered(desktop, probe, "the error box to close", timeout, "Return")  # the entry: today, selected
        desktop.xdotool("type", "03/11/2007")
        answered(desktop, probe, "the good date to be calculated", timeout, "alt+c")
        if proc.poll() is not None:
            raise DesktopError(f"{subject.name} ended during the paste of {megabytes} MB")
        peak, final = resident_kb(proc.pid, "VmHWM"), resident_kb(proc.pid)
        # What the clipboard's owner takes to hand the text over, to any program.
        since = time.monotonic_ns()
        subprocess.run(["xclip", "-selection", "clipboard", "-o"], env=desktop.env, check=True,
                       stdout=subprocess.DEVNULL, timeout=timeout)
        transfer_ns = time.monotonic_ns() - since
        return paste_ns / 1e9, transfer_ns / 1e9, calcola_ns / 1e9, rss_before, peak, final
    finally:
        desktop.stop_process(proc)
        desktop.stop_process(clipboard)
        os.remove(text)


class ProbeTail:
    """The probe's lines as they come, each read once: a long soak writes tens of thousands."""

    def __init__(self, probe):
        self.path, self.offset, self.pending = probe.path, 0, b""

    def wait_for(self, kind, since, what, timeout=30, name=None):
        """The stamp of the first line of that kind (and class name) stamped after since."""
        def found():
            try:
                with open(self.path, "rb") as probe:
                    probe.seek(self.offset)
                    data = self.pending + probe.read()
                    self.offset = probe.tell()
            except FileNotFoundError:
                return None
            *lines, self.pending = data.split(b"\n")
            for line in lines:
                fields = line.decode().split()
                if (fields and fields[0] == kind and int(fields[1]) > since
                        and (name is None or fields[2] == name)):
                    return int(fields[1])
            return None
        return wait_until(found, timeout, what)


class SoakFigures:
    """Resident memory, descriptors and X resources of one client: the X-Resource extension's count of each
    kind of resource it holds, and the bytes of its pixmaps."""

    def __init__(self, desktop, pid):
        from Xlib import display as xdisplay
        self.pid = pid
        self.display = xdisplay.Display(desktop.display)
        self.client = self._client()

    def _client(self):
        clients = self.display.res_query_client_ids([{"client": 0, "mask": 2}]).ids  # LocalClientPID
        for client in clients:
            if client.value and client.value[0] == self.pid:
                return client.spec.client
        raise DesktopError(f"the X server knows no client of process {self.pid}")

    def close(self):
        self.display.close()

    def now(self):
        resources = self.display.res_query_client_resources(self.client).types
        pixmap_bytes = self.display.res_query_client_pixmap_bytes(self.client).bytes
        return {"rss": resident_kb(self.pid), "fds": len(os.listdir(f"/proc/{self.pid}/fd")),
                "x": sum(kind.count for kind in resources), "pixmaps": pixmap_bytes}


def soak(desktop, probe_library, scratch, subject, settings):
    """One process through each phase: the animation held, About cycles, calculations, close requests
    answered No. Each phase's figures at its start (after one warm-up round) and at its end."""
    probe = Probe(probe_library, scratch, "soak")
    proc = launch(desktop, probe, subject)
    tail = ProbeTail(probe)
    figures = None
    try:
        wait_until(lambda: desktop.run("xdotool", "getactivewindow", "getwindowpid").stdout.split()
                   == [str(proc.pid).encode()], 15, f"{subject.name} to be the active window")
        answered(desktop, probe, "the first activation to settle", 15)
        figures = SoakFigures(desktop, proc.pid)

        def active_window():
            if proc.poll() is not None:
                raise DesktopError(f"{subject.name} ended during the soak: {desktop.log_tail(proc)}")
            return desktop.run("xdotool", "getactivewindow", "getwindowname").stdout.decode().rstrip("\n")

        def main_window_active():
            # Keys go to the active window, which the window manager hands back after each box.
            wait_until(lambda: active_window() == CAPTION, 15, f"{subject.name}'s main window to be active")

        def keys(what, *pressed):
            """Sends the keys, then Shift; returns once the program has handled them."""
            main_window_active()
            since = time.monotonic_ns()
            desktop.xdotool("key", *pressed, "shift")
            tail.wait_for("answer", since, what)

        def box(open_keys, name, answer_key):
            main_window_active()
            since = time.monotonic_ns()
            desktop.xdotool("key", *open_keys)
            tail.wait_for("shown", since, f"the {name} to be shown", name=name)
            wait_until(lambda: active_window() not in ("", CAPTION), 15, f"the {name} to take the keyboard")
            since = time.monotonic_ns()
            desktop.xdotool("key", answer_key)
            main_window_active()
            keys(f"the {name} to be answered")

        def about():
            box(["alt", "i"], "TAboutBox", "Return")

        def calculation():
            keys("a calculation", "alt+c")

        def no():
            box(["alt+F4"], "QMessageBox", "n")

        def animation():
            main_window_active()
            since = time.monotonic_ns()
            desktop.xdotool("key", "alt+F4")
            tail.wait_for("shown", since, "the question to be shown", name="QMessageBox")
            start = figures.now()
            time.sleep(settings["soak_animation"])
            end = figures.now()
            desktop.xdotool("key", "n")
            keys("the question to be answered")
            return start, end

        # The calculations first, while the keyboard focus has never left Edit1: after a box, the focus may come
        # back to it only after the first keys typed. Each one counts the date typed here.
        keys("the birth date to be typed", "ctrl+a", "0", "3", "slash", "1", "1", "slash", "2", "0", "0", "7")
        rows = []
        phases = (("Calculations", calculation, settings["soak_calculations"]),
                  (f"Animation held {settings['soak_animation']:g} s", animation, None),
                  ("About cycles", about, settings["soak_about"]),
                  ("Close requests answered No", no, settings["soak_noes"]))
        for what, step, count in phases:
            if count is None:
                rows.append((what, *step()))
                continue
            step()  # the first round allocates what every later one reuses
            start = figures.now()
            for _ in range(count):
                step()
            rows.append((f"{what}: {count}", start, figures.now()))
        if proc.poll() is not None:
            raise DesktopError(f"{subject.name} ended during the soak")
        return rows
    finally:
        if figures:
            figures.close()
        desktop.stop_process(proc)


def resident_by_mapping(desktop, probe_library, scratch, subject):
    """Resident kB by mapped file ([heap], [anon] and the like apart), a second after the first frame."""
    probe = Probe(probe_library, scratch, "mappings")
    proc = launch(desktop, probe, subject)
    try:
        time.sleep(1.0)
        resident, name = {}, None
        with open(f"/proc/{proc.pid}/smaps") as smaps:
            for line in smaps:
                fields = line.split()
                if not fields[0].endswith(":"):  # a mapping's first line
                    name = fields[5] if len(fields) > 5 else "[anonymous]"
                elif fields[0] == "Rss:":
                    resident[name] = resident.get(name, 0) + int(fields[1])
        return resident
    finally:
        desktop.stop_process(proc)


def benchmarks(desktop, build, args):
    """Google Benchmark's figures, the best real time over the repetitions in nanoseconds, by benchmark name.
    The core runs first and with no display at all, the tick after it on the X display: the X server works
    off the tick's requests for a while after, and on the two-core machine of docs/performance.md whatever
    ran meanwhile ran half again slower."""
    figures = {}
    no_display = {key: value for key, value in desktop.env.items() if key != "DISPLAY"}
    for program, env in (("vorlenta_bench_core", no_display),
                         ("vorlenta_bench_tick", dict(desktop.env, QT_QPA_PLATFORM="xcb"))):
        figures.update(benchmark_run(os.path.join(build, "bench", program), args, env))
    return figures


def benchmark_run(program, args, env):
    result = subprocess.run([program, "--benchmark_format=json"] + args, env=env, capture_output=True, timeout=900)
    if result.returncode != 0:
        raise DesktopError(f"{program} failed: " + result.stderr.decode(errors="replace")[-2000:])
    scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}
    figures = {}
    for entry in json.loads(result.stdout)["benchmarks"]:
        if entry.get("run_type") == "aggregate":
            continue
        ns = entry["real_time"] * scale[entry["time_unit"]]
        figures[entry["run_name"]] = min(ns, figures.get(entry["run_name"], ns))
    return figures


def instructions_per_call(build, scratch, benchmark, function):
    """Instructions that one call of function takes in a benchmark, counted by callgrind: exact, whatever
    else the machine is doing."""
    out = os.path.join(scratch, "callgrind.out")
    subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}",
                    os.path.join(build, "bench", "vorlenta_bench_core"), f"--benchmark_filter=^{benchmark}$",
                    "--benchmark_min_time=0.001"], check=True, capture_output=True, timeout=300)
    report = subprocess.run(["callgrind_annotate", "--inclusive=yes", "--tree=caller", "--threshold=100", out],
                            check=True, capture_output=True, text=True).stdout
    # Blocks of caller lines ("<", with their call counts) above the function's own line ("*").
    for block in report.split("\n\n"):
        lines = block.strip().splitlines()
        if lines and "*" in lines[-1] and function in lines[-1]:
            inclusive = int(lines[-1].split()[0].replace(",", ""))
            calls = sum(int(count.replace(",", "")) for line in lines[:-1]
                        for count in re.findall(r"\(([\d,]+)x\)", line))
            if calls:
                return inclusive / calls
    raise DesktopError(f"callgrind found no call of {function} in {benchmark}")


def measure(build, settings):
    """Every figure of bench/run's tables (report.linux), in one run on one private X display."""
    probe_library = os.path.join(build, "bench", "libvorlenta_probe.so")
    bare = os.path.join(build, "bench", "vorlenta_bare_window")
    program = Subject(PROGRAM, [os.path.join(build, "vorlenta")])
    figures = {}
    with X11Desktop() as desktop, tempfile.TemporaryDirectory(prefix="vorlenta-bench-") as scratch:
        _, _, size = start_once(desktop, probe_library, scratch, program)
        width, height = size.split("x")
        window = Subject(BARE, [bare, width, height])
        text_window = Subject(BARE_TEXT, [bare, width, height, SAMPLE_TEXT])

        figures["times"], figures["peaks"] = start_up(desktop, probe_library, scratch, [program, window, text_window],
                                                      settings["startup_runs"])
        figures["idle"] = {subject.name: idle(desktop, probe_library, scratch, subject, settings["idle_settle"],
                                              settings["idle_window"])
                           for subject in (program, window)}
        figures["animation"] = animation(desktop, probe_library, scratch, program, settings["animation"])
        figures["mappings"] = {subject.name: resident_by_mapping(desktop, probe_library, scratch, subject)
                               for subject in (program, text_window)}
        # Each figure the median over fresh processes.
        figures["pastes"] = {megabytes: [statistics.median(runs) for runs in
                                         zip(*(paste(desktop, probe_library, scratch, program, megabytes)
                                               for _ in range(settings["paste_runs"])))]
                             for megabytes in settings["paste_mb"]}
        figures["soak"] = soak(desktop, probe_library, scratch, program, settings)
        # Last: the tick benchmark leaves the X server busy for a while.
        figures["core"] = benchmarks(desktop, build, settings["bench_args"])
        figures["instructions"] = {span: instructions_per_call(build, scratch, f"BM_CountAgeDays/{span}",
                                                               "core::CountAgeDays(")
                                   for span in (1, 100, 9999)}
    return figures


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build")
    parser.add_argument("--smoke", action="store_true")
    options = parser.parse_args()
    settings = SMOKE if options.smoke else FULL
    report.linux(measure(os.path.abspath(options.build), settings), settings, options.smoke)


if __name__ == "__main__":
    main()
