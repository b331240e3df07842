# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
"""The Windows build's flows under Wine on Xvfb with openbox, as a person uses the program: keys
and clicks in, and what it shows read back from the X server, the clipboard and the screen's
pixels (driver/wineprogram.py). Exits with 77, which ctest takes as skipped, when the Windows
build was not made.

    test_wine.py --server wine [--scale N] PATH_TO_VORLENTA.EXE [unittest options]
"""

import datetime
import os
import sys
import time

from driver.cutaway import ShapedWindow
from driver.outline import Rects
from driver.session import DesktopTest, main
from driver.texts import (ABOUT, AGE_LINE, APP_TITLE, CAPTION, CONFIRM, CONFIRM_TEXT, EMPTY_TEXT, ERROR, ERROR_TEXT,
                          NO_RESULTS, date_entry)
from driver.ocr import unspaced
from driver.waiting import SETTLE, wait_until
from driver.statusline import shown_day, status_shown
from driver.xserver import Backdrop

BIRTH = datetime.date(2007, 11, 3)
SKIPPED = 77

# A user whose Windows speaks Italian: Qt's own texts are in Italian too, the entry's menu among them.
ITALIAN = {"LANG": "it_IT.UTF-8", "LC_ALL": "it_IT.UTF-8", "LANGUAGE": "it_IT:it"}
ENTRY_MENU = ("Annulla", "Rifai", "Taglia", "Copia", "Incolla", "Elimina", "Seleziona tutto")


class WineProgramTest(DesktopTest):
    def setUp(self):
        self.clock_at_start = self.clock.today()
        self.program = self.start_program()
        self.desktop.park_pointer()

    def answer_box(self, title, expected_text, key):
        """The box of that title, its text read, answered with key."""
        self.program.window(title)
        self.assertEqual(self.program.box_text(title, expected_text), unspaced(expected_text))
        self.program.key(key)
        self.program.wait_for_window_gone(title, f"{key} to close the box {title!r}")

    def test_start_up_shows_today_selected_in_the_focused_entry(self):
        line = self.program.status_line()
        today = shown_day(line)
        self.assertTrue(status_shown(line), f"the status line reads {line!r}")
        # The one check against the clock the program runs on (the suite's): the day it started on, or the next.
        self.assertIn(today, {self.clock_at_start, self.clock.today()})
        self.assertEqual(self.program.active_title(), CAPTION)
        # Ctrl+C alone copies the selection: today's date whole, so the focus is in the entry.
        self.assertEqual(self.program.copied("ctrl+c"), date_entry(today), "today not selected in Edit1 at start")
        self.assertEqual(self.program.results(), NO_RESULTS)

    def test_typed_date_and_alt_c_give_the_three_results(self):
        self.program.type_entry(date_entry(BIRTH))
        self.program.key("alt+c")
        self.program.wait_for_results(BIRTH)
        self.assertEqual(self.program.entry_text(), date_entry(BIRTH))

    def test_empty_entry_gets_its_box(self):
        self.program.type_entry("")
        self.program.key("alt+c")
        self.answer_box(APP_TITLE, EMPTY_TEXT, "Return")
        wait_until(lambda: self.program.entry_text() == self.program.today_entry(), 10, "Edit1 refilled with today")
        self.assertEqual(self.program.results(), NO_RESULTS)

    def test_malformed_and_impossible_dates_get_the_error_box(self):
        self.program.type_entry(date_entry(BIRTH))
        self.program.key("alt+c")
        age_line = self.program.wait_for_results(BIRTH)[AGE_LINE]
        for entry in ("1/1/2000", "31/02/2007"):
            with self.subTest(entry=entry):
                self.program.type_entry(entry)
                self.program.key("alt+c")
                self.answer_box(ERROR, ERROR_TEXT, "Return")
                # The focus back in the entry, today's date in it.
                wait_until(lambda: self.program.entry_text() == self.program.today_entry(), 10,
                           "Edit1 reset to today")
                self.assertEqual(self.program.results(), {**NO_RESULTS, AGE_LINE: age_line})
        self.assertStillRunning(self.program)

    def test_info_disables_the_main_window_and_ok_brings_the_focus_back(self):
        self.program.type_entry(date_entry(BIRTH))
        self.program.key("alt+i")
        self.program.window(ABOUT)
        wait_until(lambda: self.program.active_title() == ABOUT, 10, "the About box to be active")
        # A person clicks on the main window's status bar, below the About box, and presses Alt+C: nothing is
        # calculated (below), and Enter still goes to the About box's OK.
        x, y, width, height = self.program.client()
        self.program.click_at(x + width // 2, y + height - round(4 * self.desktop.scale))
        self.program.key("alt+c")
        time.sleep(SETTLE)
        self.program.key("Return")
        self.program.wait_for_window_gone(ABOUT, "Enter to press OK")
        wait_until(lambda: self.program.active_title() == CAPTION, 10, "the main window active again")
        # The activation refilled the entry and the focus came back into it, its text selected.
        wait_until(lambda: self.program.copied("ctrl+c") == self.program.today_entry(), 10,
                   "today's date selected in the focused Edit1")
        self.assertEqual(self.program.results(), NO_RESULTS, "the disabled main window calculated")

    def test_chiudi_animates_the_shape_and_no_leaves_the_window_whole_and_usable(self):
        self.program.key("F10", "c")
        self.program.window(CONFIRM)
        self.assertEqual(self.program.box_text(CONFIRM, CONFIRM_TEXT), unspaced(CONFIRM_TEXT))
        shapes = self.watch_shapes(ticks=6)
        self.assertEqual(len(set(shapes)), len(shapes), f"a shape came twice in a row: {shapes}")
        self.check_cut_away_clicks()
        # The desktop took the focus with the clicks: the box's title bar brings it back.
        bx, by, bw, _ = self.desktop.frame(hex(self.program.window(CONFIRM)))
        self.program.click_at(bx + bw // 2, by + 5)
        wait_until(lambda: self.program.active_title() == CONFIRM, 10, "the box active again")
        self.program.key("n")
        self.program.wait_for_window_gone(CONFIRM, "N to answer No")
        wait_until(lambda: self.whole(self.program.x.shape(self.program.main)), 10, "the window whole again")
        time.sleep(SETTLE)  # the timer has stopped: still whole a while later
        self.assertTrue(self.whole(self.program.x.shape(self.program.main)))
        self.program.type_entry(date_entry(BIRTH))
        self.program.key("alt+c")
        self.program.wait_for_results(BIRTH)

    def whole(self, shape):
        _, _, width, height = self.program.client()
        return shape is None or all(point in Rects(shape) for point in
                                    ((0, 0), (width - 1, 0), (0, height - 1), (width - 1, height - 1)))

    def watch_shapes(self, ticks):
        """The first ticks shapes the X server gives the main window, each checked against the screen."""
        shapes = []

        def next_shape():
            shape = self.program.x.shape(self.program.main)
            if shape and (not shapes or tuple(shape) != shapes[-1]):
                self.check_centred(shape)
                self.check_drawn(shape)
                shapes.append(tuple(shape))
            return len(shapes) >= ticks
        wait_until(next_shape, 10, f"{ticks} shapes of the main window", interval=0.02)
        return shapes

    def check_centred(self, shape):
        """Across the middle of the window the shape is the same from either side: an outline inset alike left
        and right, or a gap in the middle, in the screen's pixels at any scale (the frame's sides are alike)."""
        _, _, width, height = self.program.client()
        spans = sorted((x, x + w) for x, y, w, h in shape if y <= height // 2 < y + h)
        merged = []
        for start, end in spans:
            if merged and start <= merged[-1][1]:
                merged[-1][1] = max(merged[-1][1], end)
            else:
                merged.append([start, end])
        mirrored = sorted([width - end, width - start] for start, end in merged)
        off = [(kept, turned) for kept, turned in zip(merged, mirrored)
               if max(abs(a - b) for a, b in zip(kept, turned)) > 2]
        self.assertTrue(merged and len(merged) == len(mirrored) and not off,
                        f"the shape is not centred across the {width} px window: {merged} mirrored {mirrored}")

    def check_drawn(self, shape):
        """The screen shows the window exactly within its shape, the desktop behind it elsewhere; but where
        the box, centred on the screen as the window is, covers it."""
        x, y, width, height = self.program.client()
        bx, by, bw, bh = self.desktop.frame(hex(self.program.window(CONFIRM)))
        screen = self.desktop.screenshot()
        if self.program.x.shape(self.program.main) != shape:
            return  # the next tick came meanwhile
        inside, box = Rects(shape), Rects([(bx - x - 2, by - y - 2, bw + 4, bh + 4)])
        wrong = [(px, py) for px in range(0, width, 3) for py in range(0, height, 3) if (px, py) not in box
                 and (screen.pixel(x + px, y + py) == Backdrop.COLOUR) == ((px, py) in inside)]
        self.assertEqual(wrong[:10], [], f"{len(wrong)} points drawn otherwise than the shape {shape[:4]}...")

    def check_cut_away_clicks(self):
        """Clicks where the window is cut away, above and below the box, reach the desktop behind it."""
        x, y, width, height = self.program.client()
        bx, by, bw, bh = self.desktop.frame(hex(self.program.window(CONFIRM)))
        points = [(px, py) for px in (2, width // 2, width - 3) for py in (2, height - 3)
                  if (x + px, y + py) not in Rects([(bx - 10, by - 10, bw + 20, bh + 20)])]
        self.assertGreaterEqual(len(points), 4, "the box covers most of the window")
        reached = ShapedWindow(self.program.x, self.program.main).clicks_where_cut_away(
            points, self.session.backdrop, clicks=3)
        self.desktop.park_pointer()
        self.assertNotIn(False, reached, f"{reached.count(False)} of {len(reached)} clicks did not reach the desktop")

    def test_log_off_answered_no_is_refused_and_the_program_runs_on(self):
        log_off = self.desktop.spawn("log-off", ["wineboot", "--end-session"])
        self.addCleanup(self.desktop.stop_process, log_off)  # a log-off left asking holds the next program's windows
        self.program.window(CONFIRM)
        self.assertEqual(self.program.box_text(CONFIRM, CONFIRM_TEXT), unspaced(CONFIRM_TEXT))
        self.program.key("n")
        self.assertEqual(self.ended(log_off), 1, "wineboot: the log-off went ahead")
        self.assertStillRunning(self.program, "after the log-off was refused")
        wait_until(lambda: self.whole(self.program.x.shape(self.program.main)), 10, "the window whole again")
        self.program.type_entry(date_entry(BIRTH))
        self.program.key("alt+c")
        self.program.wait_for_results(BIRTH)

    def test_log_off_answered_yes_ends_the_program_with_0(self):
        log_off = self.desktop.spawn("log-off", ["wineboot", "--end-session"])
        self.addCleanup(self.desktop.stop_process, log_off)  # a log-off left asking holds the next program's windows
        self.program.window(CONFIRM)
        self.program.key("y")
        self.assertEqual(self.ended(log_off), 0, "wineboot: the log-off was refused")
        # Below 0, a signal's: Wine, as Windows, ends a process still running once its windows have
        # answered WM_ENDSESSION.
        self.assertEqual(self.program.wait_for_exit(), 0, "the program's exit status" + self.program.output())

    @staticmethod
    def ended(proc):
        wait_until(lambda: proc.poll() is not None, 60, "wineboot to end")
        return proc.returncode

    def test_chiudi_then_yes_ends_with_exit_code_0(self):
        self.program.key("F10", "c")
        self.program.window(CONFIRM)
        self.program.key("y")
        self.assertEqual(self.program.wait_for_exit(), 0, self.program.output())


class WineNewDayTest(DesktopTest):
    """A program left open over midnight."""

    def test_the_next_activation_reads_the_new_day(self):
        program, old_day, new_day = self.program_over_midnight()
        # Until the next activation it counts to the day it read.
        self.assertEqual(program.today(), old_day)
        program.type_entry(date_entry(BIRTH))
        program.key("alt+c")
        program.wait_for_results(BIRTH)  # counted up to the day the status line names
        program.key("alt+i")
        program.window(ABOUT)
        wait_until(lambda: program.active_title() == ABOUT, 10, "the About box to be active")
        program.key("Return")
        program.wait_for_window_gone(ABOUT, "Enter to press OK")
        wait_until(lambda: program.today() == new_day, 10, "the activation to read the new day")
        self.assertTrue(status_shown(program.status_line()))
        wait_until(lambda: program.entry_text() == date_entry(new_day), 10, "Edit1 refilled with the new day")
        program.type_entry(date_entry(BIRTH))
        program.key("alt+c")
        program.wait_for_results(BIRTH)


class WineItalianUserTest(DesktopTest):
    def test_the_entrys_menu_speaks_the_users_language(self):
        program = self.start_program(extra_env=ITALIAN)
        program.key("shift+F10")
        self.assertEqual(program.menu_items(ENTRY_MENU), unspaced("\n".join(ENTRY_MENU)))
        program.key("Escape")
        wait_until(lambda: not program.x.popups(program.proc.pid), 10, "Escape to close the menu")
        self.assertEqual(program.active_title(), CAPTION)


if __name__ == "__main__":
    program = next((arg for arg in sys.argv[1:] if arg.endswith(".exe")), None)
    if program and not os.path.exists(program):
        print(f"skipped: no {program}; scripts/windows builds it", file=sys.stderr)
        sys.exit(SKIPPED)
    main()
