# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
"""The real program in rare situations: a paste of 50 MB through the
X clipboard, a display with no window manager, where its window is never
activated, and an X server that dies under it. Driven like test_program.py,
on the same kind of desktop.

    test_robustness.py PATH_TO_VORLENTA [unittest options]
"""

import datetime
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import test_program  # noqa: E402
from test_program import (AGE_LINE, DAYS, ERROR_TEXT, HOURS, Program, box_texts, expected_results,  # noqa: E402
                          has_state, press, text_of, today_entry)
from virtualdesktop import VirtualDesktop, resident_kb, wait_until  # noqa: E402

# The same desktop, started and stopped the same way.
setUpModule = test_program.setUpModule
tearDownModule = test_program.tearDownModule

ENTRY_LIMIT = 32767  # characters Edit1 keeps
PASTE_LINE = "Vorlenta legge soltanto i primi dieci caratteri. "
PASTE_BYTES = 50 * 1024 * 1024
# Generous: the program starts in about 30 MiB; before the entry was bounded,
# this paste took gigabytes and kept hundreds of megabytes.
PEAK_BOUND_KB = 1024 * 1024
KEPT_BOUND_KB = 64 * 1024


def under_address_sanitizer(pid):
    with open(f"/proc/{pid}/maps") as maps:
        return any("libasan" in line for line in maps)


class RobustnessTest(unittest.TestCase):
    program = None

    def tearDown(self):
        if self.program:
            self.program.finish(self)

    def calculates_a_good_date(self):
        self.program.type_entry("03/11/2007")
        press(self.program.button())  # no box follows a good date
        expected = expected_results(datetime.date(2007, 11, 3), datetime.date.today())
        wait_until(lambda: self.program.results() == expected, 30, f"the results {expected}")


class PasteTest(RobustnessTest):
    def test_paste_of_50_mb_leaves_the_program_usable(self):
        desktop = test_program.DESKTOP
        text = os.path.join(desktop.scratch, "paste.txt")
        with open(text, "w") as out:
            out.write((PASTE_LINE * (PASTE_BYTES // len(PASTE_LINE) + 1))[:PASTE_BYTES])
        clipboard = desktop.own_clipboard(text)
        try:
            self.program = Program()
            pid = self.program.proc.pid
            before = resident_kb(pid, "VmRSS")

            self.assertTrue(has_state(self.program.entry(), test_program.pyatspi.STATE_FOCUSED))
            desktop.xdotool("key", "ctrl+a", "ctrl+v")
            kept = (PASTE_LINE * (ENTRY_LIMIT // len(PASTE_LINE) + 1))[:ENTRY_LIMIT]
            wait_until(lambda: text_of(self.program.entry()) == kept, 60, "Edit1 to hold the pasted text's start")

            self.program.click(self.program.button())
            box = self.program.box("Error")
            self.assertEqual(box_texts(box), [ERROR_TEXT])
            self.program.answer(box, "OK")
            wait_until(lambda: text_of(self.program.entry()) == today_entry(), 10, "Edit1 reset to today")
            self.assertEqual(self.program.results(), {AGE_LINE: "", DAYS: "", HOURS: ""})

            self.calculates_a_good_date()
            if under_address_sanitizer(pid):  # its quarantine keeps freed memory resident on purpose
                return
            peak, after = resident_kb(pid, "VmHWM"), resident_kb(pid, "VmRSS")
            self.assertLess(peak, PEAK_BOUND_KB, f"peak resident memory {peak} kB")
            self.assertLess(after - before, KEPT_BOUND_KB, f"resident memory {before} kB before, {after} kB after")
        finally:
            desktop.stop_process(clipboard)
            os.remove(text)


class NoWindowManagerTest(RobustnessTest):
    def setUp(self):
        test_program.DESKTOP.stop_window_manager()

    def tearDown(self):
        super().tearDown()
        test_program.DESKTOP.start_window_manager()

    def test_calculation_in_a_window_never_activated_counts_to_today(self):
        self.program = Program(activated=False)
        # Nothing has activated the window: today is not read yet.
        self.assertFalse(has_state(self.program.frame, test_program.pyatspi.STATE_ACTIVE))
        self.assertEqual(self.program.status_line(), "")
        self.assertEqual(text_of(self.program.entry()), "")

        self.calculates_a_good_date()
        today = datetime.date.today()
        self.assertEqual(self.program.status_line(),
                         f" Abbiamo Calcolato fino al: {today.day}.{today.month}.{today.year}")
        self.assertEqual(text_of(self.program.entry()), "03/11/2007")


class XServerKilledTest(unittest.TestCase):
    """On a desktop of its own, since its X server does not survive the test."""

    def test_x_server_killed_with_the_question_up_ends_with_1_and_says_why(self):
        with VirtualDesktop() as desktop:
            env = dict(desktop.env, QT_QPA_PLATFORM="xcb", QT_ACCESSIBILITY="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
            proc = desktop.spawn("vorlenta", [test_program.PROGRAM], env)
            # The window manager's Alt+F4 goes to the active window.
            wait_until(lambda: proc.poll() is None and desktop.run("xdotool", "getactivewindow", "getwindowpid")
                       .stdout.split() == [str(proc.pid).encode()], 60, "the main window to be active")
            desktop.xdotool("key", "alt+F4")
            wait_until(lambda: desktop.run("xdotool", "search", "--name", "^Confirm$").stdout.strip(), 20,
                       "the question to be up")
            desktop.kill_x_server()
            proc.wait(timeout=60)
            said = desktop.log_tail(proc, lines=10000)
        self.assertEqual(proc.returncode, 1, said)
        self.assertIn("The X11 connection broke", said)
        self.assertNotIn("Sanitizer", said)


if __name__ == "__main__":
    test_program.main()
