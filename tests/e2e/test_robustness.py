# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
"""The real program in rare situations: a paste of 50 MB through the
X clipboard, a display with no window manager, where its window is never
activated, and an X server that dies under it.

    test_robustness.py PATH_TO_VORLENTA [unittest options]
"""

import datetime
import os
import re

from driver.accessible import has_state, pyatspi
from driver.program import box_texts
from driver.session import DesktopTest, main
from driver.texts import CONFIRM, ERROR, ERROR_TEXT, NO_RESULTS, date_entry, status_day
from driver.desktops.x11 import X11Desktop
from driver.memory import resident_kb
from driver.waiting import wait_until

ENTRY_LIMIT = 32767  # characters Edit1 keeps
PASTE_LINE = "Vorlenta legge soltanto i primi dieci caratteri. "
PASTE_BYTES = 50 * 1024 * 1024
# Generous: the program starts in about 30 MiB; before the entry was bounded,
# this paste took gigabytes and kept hundreds of megabytes.
PEAK_BOUND_KB = 1024 * 1024
KEPT_BOUND_KB = 64 * 1024
BIRTH = datetime.date(2007, 11, 3)


def under_address_sanitizer(pid):
    with open(f"/proc/{pid}/maps") as maps:
        return any("libasan" in line for line in maps)


class PasteTest(DesktopTest):
    def test_paste_of_50_mb_leaves_the_program_usable(self):
        text = os.path.join(self.desktop.scratch, "paste.txt")
        with open(text, "w") as out:
            out.write((PASTE_LINE * (PASTE_BYTES // len(PASTE_LINE) + 1))[:PASTE_BYTES])
        self.addCleanup(os.remove, text)
        clipboard = self.desktop.own_clipboard(text)
        self.addCleanup(self.desktop.stop_process, clipboard)
        program = self.start_program()
        before = resident_kb(program.pid, "VmRSS")

        self.assertTrue(has_state(program.entry(), pyatspi.STATE_FOCUSED))
        self.desktop.xdotool("key", "ctrl+a", "ctrl+v")
        kept = (PASTE_LINE * (ENTRY_LIMIT // len(PASTE_LINE) + 1))[:ENTRY_LIMIT]
        wait_until(lambda: program.entry_text() == kept, 60, "Edit1 to hold the pasted text's start")

        program.click(program.button())
        box = program.box(ERROR)
        self.assertEqual(box_texts(box), [ERROR_TEXT])
        program.answer(box, "OK")
        program.wait_for_entry_reset("Edit1 reset to today")
        self.assertEqual(program.results(), NO_RESULTS)

        program.calculate(BIRTH, timeout=30)
        if under_address_sanitizer(program.pid):  # its quarantine keeps freed memory resident on purpose
            return
        peak, after = resident_kb(program.pid, "VmHWM"), resident_kb(program.pid, "VmRSS")
        self.assertLess(peak, PEAK_BOUND_KB, f"peak resident memory {peak} kB")
        self.assertLess(after - before, KEPT_BOUND_KB, f"resident memory {before} kB before, {after} kB after")


class NoWindowManagerTest(DesktopTest):
    def setUp(self):
        self.desktop.stop_window_manager()
        self.addCleanup(self.desktop.start_window_manager)

    def test_calculation_in_a_window_never_activated_counts_to_today(self):
        clock_at_start = self.clock.today()
        program = self.start_program(activated=False)
        # Nothing has activated the window: today is not read yet.
        self.assertFalse(has_state(program.frame, pyatspi.STATE_ACTIVE))
        self.assertEqual(program.status_line(), "")
        self.assertEqual(program.entry_text(), "")

        program.calculate(BIRTH, timeout=30)  # counted up to the day the status line now names
        # The one check against the clock the program runs on (the suite's): the day it started on, or the next.
        self.assertIn(status_day(program.status_line()), {clock_at_start, self.clock.today()})
        self.assertEqual(program.entry_text(), date_entry(BIRTH))


class XServerKilledTest(DesktopTest):
    """On a desktop of its own, since its X server does not survive the test."""

    def test_x_server_killed_with_the_question_up_ends_with_1_and_says_why(self):
        with X11Desktop() as desktop:
            proc = desktop.spawn("vorlenta", [self.session.program], desktop.program_env())
            # The window manager's Alt+F4 goes to the active window.
            wait_until(lambda: proc.poll() is None and desktop.run("xdotool", "getactivewindow", "getwindowpid")
                       .stdout.split() == [str(proc.pid).encode()], 60, "the main window to be active")
            desktop.xdotool("key", "alt+F4")
            question = f"^{re.escape(CONFIRM)}$"
            wait_until(lambda: desktop.run("xdotool", "search", "--name", question).stdout.strip(), 20,
                       "the question to be up")
            desktop.kill_x_server()
            proc.wait(timeout=60)
            said = desktop.log_tail(proc, lines=10000)
        self.assertEqual(proc.returncode, 1, said)
        self.assertIn("The X11 connection broke", said)
        self.assertNotIn("Sanitizer", said)


if __name__ == "__main__":
    main()
