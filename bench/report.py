# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
"""The figures of bench/run (measure.py) and bench/windows (wine.py) printed as the Markdown tables of
docs/performance.md: each figure beside the bare window's and, on Linux, beside its target."""

import datetime
import os
import platform
import statistics
import subprocess

# The subjects, as the tables name them.
PROGRAM, BARE, BARE_TEXT = "Vorlenta", "Bare window", "Bare window with text"
TICK_MS = 120
PASTE_TARGET_S = 1.0
PASTE_MEMORY_TARGET_KB = 10 * 1024
SMOKE_NOTE = " (smoke run: each measurement only shown to work; its figures too brief to judge)"


def duration(ns):
    for unit, size in (("s", 1e9), ("ms", 1e6), ("µs", 1e3)):
        if ns >= size:
            return f"{ns / size:.3g} {unit}"
    return f"{ns:.3g} ns"


def machine():
    model = "unknown CPU"
    try:
        with open("/proc/cpuinfo") as info:
            model = next(line.split(":", 1)[1].strip() for line in info if line.startswith("model name"))
    except (OSError, StopIteration):
        pass
    try:
        with open("/etc/debian_version") as version:
            debian = "Debian " + version.read().strip()
    except OSError:
        debian = platform.platform()
    qt = subprocess.run(["pkg-config", "--modversion", "Qt6Core"], capture_output=True, text=True).stdout.strip()
    return f"{model}, {os.cpu_count()} cores; {debian}, Linux {platform.release()}; Qt {qt or 'unknown'}"


def verdict(met):
    return "yes" if met else "**no**"


def ratio(ours, theirs):
    # Within each round, then the median: the machine's slow spells touch both sides of a round alike.
    return statistics.median(a / b for a, b in zip(ours, theirs))


def measured(where, smoke):
    """The line above a table: when, on what, and whether its figures mean anything."""
    print(f"Measured {datetime.date.today().isoformat()} on {machine()}; {where}"
          + (SMOKE_NOTE if smoke else "") + ".\n")


def table(header, rows):
    print("| " + " | ".join(header) + " |")
    print("|" + "|".join("---" for _ in header) + "|")
    for row in rows:
        print("| " + " | ".join(row) + " |")


def start_up_rows(rounds, times, peaks, show_ms, memory="Peak resident memory"):
    """Start-up and peak memory, the program's beside the bare window's, medians and the ratio within rounds."""
    return [(what, show(statistics.median(figures[PROGRAM])), show(statistics.median(figures[BARE])),
             ratio(figures[PROGRAM], figures[BARE]))
            for what, figures, show in ((f"Start-up to first frame, median of {rounds} (ratio: median within rounds)",
                                         times, show_ms),
                                        (f"{memory}, median of {rounds}", peaks, lambda kb: f"{kb / 1024:.1f} MiB"))]


def linux(figures, settings, smoke):
    """bench/run's tables, from measure.measure()."""
    rows = []
    core, instructions = figures["core"], figures["instructions"]
    for name, what in (("BM_DecodeDateText", '`DecodeDateText` of "03/11/2007"'),
                       ("BM_DecodeDateTextFails", '`DecodeDateText` of "03/11/07" (throws)'),
                       ("BM_AgeLine", "`AgeLine`"),
                       ("BM_Timer1Tick", "One animation tick: regions and `SetWindowRgn`")):
        rows.append((what, duration(core[name]), "", "", "", ""))
    for span in (1, 100, 9999):
        figure = f"{duration(core[f'BM_CountAgeDays/{span}'])}; {instructions[span]:.0f} instructions"
        if span == 1:
            rows.append(("`CountAgeDays`, 1 year", figure, "", "", "", ""))
            continue
        time_ratio = core[f"BM_CountAgeDays/{span}"] / core["BM_CountAgeDays/1"]
        count_ratio = instructions[span] / instructions[1]
        rows.append((f"`CountAgeDays`, {span} years", figure, "",
                     f"{time_ratio:.2f} × 1 year's time, {count_ratio:.2f} × its instructions",
                     "≤ 1 year's, beyond noise", verdict(count_ratio <= 1.0)))

    times, peaks = figures["times"], figures["peaks"]
    for what, ours, theirs, within in start_up_rows(settings["startup_runs"], times, peaks,
                                                    lambda ms: f"{ms:.1f} ms"):
        rows.append((what, ours, theirs, f"{within:.2f}", "≤ 1.10", verdict(within <= 1.10)))
    for what, figures_of, show in (("Start-up, bare window showing one line of text", times,
                                    lambda ms: f"{ms:.1f} ms"),
                                   ("Peak memory, bare window showing one line of text", peaks,
                                    lambda kb: f"{kb / 1024:.1f} MiB")):
        floor = figures_of[BARE_TEXT]
        rows.append((what, show(statistics.median(floor)), show(statistics.median(figures_of[BARE])),
                     f"{ratio(floor, figures_of[BARE]):.2f}; Vorlenta {ratio(figures_of[PROGRAM], floor):.2f}"
                     " × this", "the toolkit's floor for text", ""))

    ours, theirs = figures["idle"][PROGRAM], figures["idle"][BARE]
    rows.append(("Idle: waits in poll and the like, per 10 s", f"{ours[0]:.0f}", f"{theirs[0]:.0f}", "",
                 "≤ bare window", verdict(ours[0] <= theirs[0])))
    rows.append(("Idle: system calls, per 10 s", f"{ours[1]:.0f}", f"{theirs[1]:.0f}", "", "", ""))
    rows.append(("Idle: timer events, per 10 s", f"{ours[2]:.0f}", f"{theirs[2]:.0f}", "", "≤ bare window",
                 verdict(ours[2] <= theirs[2])))

    seconds = settings["animation"]
    median, p95, rss_start, rss_end = figures["animation"]
    rows.append((f"Tick interval, median over {seconds:g} s", f"{median:.1f} ms", "", "", f"{TICK_MS} ± 6 ms",
                 verdict(abs(median - TICK_MS) <= 6)))
    rows.append(("Tick interval, 95th percentile", f"{p95:.1f} ms", "", "", "< 140 ms", verdict(p95 < 140)))
    growth = rss_end - rss_start
    rows.append((f"Resident memory, start → end of {seconds:g} s",
                 f"{rss_start / 1024:.1f} → {rss_end / 1024:.1f} MiB",
                 "", f"{growth:+d} kB", "no growth beyond noise (64 kB)", verdict(growth <= 64)))

    for megabytes, (paste_s, transfer_s, calcola_s, before, peak, final) in figures["pastes"].items():
        rows.append((f"Paste of {megabytes} MB into `Edit1`: Ctrl+V until it answers again, "
                     f"median of {settings['paste_runs']}", f"{paste_s:.3g} s", "", "",
                     f"< {PASTE_TARGET_S:g} s", verdict(paste_s < PASTE_TARGET_S)))
        rows.append((f"Paste of {megabytes} MB: `xclip -o` reading the same clipboard, the transfer alone",
                     f"{transfer_s:.3g} s", "", f"the paste {paste_s / transfer_s:.2f} × this", "", ""))
        rows.append((f"Paste of {megabytes} MB: Calcola until the error box is painted", f"{calcola_s:.3g} s", "", "",
                     f"< {PASTE_TARGET_S:g} s", verdict(calcola_s < PASTE_TARGET_S)))
        rows.append((f"Paste of {megabytes} MB: resident memory before → peak → after OK and a good date",
                     f"{before / 1024:.1f} → {peak / 1024:.1f} → {final / 1024:.1f} MiB", "",
                     f"{final - before:+d} kB", f"final within {PASTE_MEMORY_TARGET_KB // 1024} MB of before",
                     verdict(abs(final - before) <= PASTE_MEMORY_TARGET_KB)))

    measured("Xvfb with openbox", smoke)
    header = ("Measure", "Vorlenta", "Bare window", "Ratio", "Target", "Met")
    # Targets are judged on the real run only.
    columns = 4 if smoke else len(header)
    table(header[:columns], [row[:columns] for row in rows])

    print("\nOne process soaked, each phase from its start (after a first round) to its end: resident memory, "
          "open descriptors, X resources held (the X-Resource extension's count) and their pixmaps' bytes.\n")
    table(("Phase", "Resident memory", "Descriptors", "X resources", "Pixmap bytes"),
          [(what, f"{start['rss'] / 1024:.1f} → {end['rss'] / 1024:.1f} MiB ({end['rss'] - start['rss']:+d} kB)",
            f"{start['fds']} → {end['fds']}", f"{start['x']} → {end['x']}",
            f"{start['pixmaps']} → {end['pixmaps']}")
           for what, start, end in figures["soak"]])

    ours, theirs = figures["mappings"][PROGRAM], figures["mappings"][BARE_TEXT]
    print(f"\nWhere Vorlenta's resident memory, a second after its first frame, exceeds the bare window's "
          f"with text ({sum(ours.values()) / 1024:.1f} against {sum(theirs.values()) / 1024:.1f} MiB):\n")
    for name in sorted(set(ours) | set(theirs), key=lambda key: theirs.get(key, 0) - ours.get(key, 0)):
        more = ours.get(name, 0) - theirs.get(name, 0)
        if more >= 64:
            print(f"- `{name}`: {more} kB more ({ours.get(name, 0)} against {theirs.get(name, 0)} kB)")


def windows(figures, rounds, smoke):
    """bench/windows's table, from wine.measure()."""
    width, height = figures["size"]
    measured(f"{figures['wine']} (64-bit prefix) on Xvfb with openbox; windows of {width} × {height}", smoke)
    table(("Measure", "Vorlenta.exe", "Bare window", "Ratio"),
          [(what, ours, theirs, f"{within:.2f}")
           for what, ours, theirs, within in start_up_rows(rounds, figures["times"], figures["peaks"],
                                                           lambda ms: f"{ms:.0f} ms",
                                                           memory="Peak resident memory of the Wine process")])
