# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
"""What Orca says of the real program on Xvfb with openbox: the keys pressed
with xdotool as a person presses them, and what Orca speaks read from the file
that Speech Dispatcher writes in place of a voice (screenreader.py).

    test_screen_reader.py PATH_TO_VORLENTA [unittest options]

Orca starts once for the suite; each test starts the program anew.
"""

import datetime
import sys
import time

from driver.accessible import has_state, pyatspi, showing, text_of
from driver.screenreader import Orca, all_said, spoken_results
from driver.session import DesktopTest, main
from driver.texts import AGE_LINE, CONFIRM_TEXT, DAYS, EMPTY_TEXT, ENTRY, ERROR_LINES, HOURS, expected_results
from driver.waiting import SETTLE, wait_until

CHORD_TRIES = 10


class ScreenReaderTest(DesktopTest):
    orca = None

    @classmethod
    def setUpClass(cls):
        # Orca starts once for the suite, on its desktop.
        cls.orca = Orca(cls.session.desktop).start()

    def setUp(self):
        self.start = self.orca.mark()
        self.program = self.start_program()
        self.park_pointer()
        # Orca has met the window and its entry before the test speaks to it.
        self.orca.wait_for(self.start, lambda heard: ENTRY in all_said(heard), "Orca to announce the entry")
        self.today = self.program.today()
        self.today_entry = self.program.today_entry()

    def type_entry(self, text):
        """The entry set to text, and what Orca says of that said."""
        self.program.type_entry(text)
        self.orca.wait_for_quiet()

    def keys(self, *steps):
        """xdotool steps, such as ("keydown", "alt"), with the given pauses (seconds) between them."""
        for step in steps:
            if isinstance(step, (int, float)):
                time.sleep(step)
            else:
                self.desktop.xdotool(*step)

    def assertResultsSpokenOnce(self, mark, birth):
        parts = spoken_results(expected_results(birth, self.today))
        heard = self.orca.wait_for(mark, lambda heard: all(part in all_said(heard) for part in parts),
                                   f"Orca to speak {parts}")
        # Whatever else Orca may still say comes within a moment; none of it repeats a result.
        time.sleep(SETTLE)
        heard = self.orca.since(mark)
        self.assertEqual({part: all_said(heard).count(part) for part in parts}, {part: 1 for part in parts}, heard)
        self.assertNotIn("Chiudi", all_said(heard))
        return heard

    def test_start_reads_the_whole_date_selected(self):
        heard = self.orca.wait_for(self.start, lambda heard: "selected" in all_said(heard),
                                   "Orca to read the selection in the entry")
        # Said with the focus, or as the text arrives: either way the whole date before "selected".
        self.assertIn(f"{self.today_entry} selected", all_said(heard))

    def test_each_key_of_calcola_speaks_the_results(self):
        steps = [
            ("Alt+C as one chord", datetime.date(2007, 11, 3), [("key", "alt+c")]),
            ("Alt, a pause, C", datetime.date(1990, 6, 15),
             [("keydown", "alt"), 0.3, ("key", "c"), 0.3, ("keyup", "alt")]),
            ("space on the button", datetime.date(1975, 1, 29), [("key", "space")]),
        ]
        for how, birth, keys in steps:
            with self.subTest(how):
                self.type_entry(birth.strftime("%d/%m/%Y"))
                if how == "space on the button":
                    self.program.key("Tab")
                    wait_until(lambda: has_state(self.program.button(), pyatspi.STATE_FOCUSED), 10,
                               "the button to take the focus")
                mark = self.orca.mark()
                self.keys(*keys)
                heard = self.assertResultsSpokenOnce(mark, birth)
                print(f"{how}: Orca said {heard!r}", file=sys.stderr)
                expected = expected_results(birth, self.today)
                self.assertEqual(self.program.results(), expected)

    def test_alt_c_chord_always_runs_calcola(self):
        ran, missed = 0, []
        for attempt in range(CHORD_TRIES):
            birth = datetime.date(2007 - attempt, 11, 3)
            # Orca still busy with the new text, as it is while a person types.
            self.program.type_entry(birth.strftime("%d/%m/%Y"))
            expected = expected_results(birth, self.today)
            mark = self.orca.mark()
            # Alt let go a few milliseconds after C goes down, sooner or later from try to try, as a fast
            # hand does: the screen reader answers for the Alt press meanwhile.
            self.desktop.xdotool("keydown", "alt", "keydown", "c", "sleep", f"{attempt * 0.003:.3f}",
                                 "keyup", "alt", "keyup", "c")
            wait_until(lambda: self.program.results() == expected or "Chiudi" in all_said(self.orca.since(mark)), 10,
                       f"Alt+C to give {expected}, or the menu bar to take it")
            if self.program.results() == expected and "Chiudi" not in all_said(self.orca.since(mark)):
                ran += 1
            else:
                missed.append(self.orca.since(mark))
                self.program.key("Escape")  # out of the menu bar, had it opened
                wait_until(lambda: has_state(self.program.entry(), pyatspi.STATE_FOCUSED), 10,
                           "the entry to have the focus again")
        print(f"Alt+C as one chord ran Calcola {ran} times of {CHORD_TRIES}", file=sys.stderr)
        self.assertEqual(ran, CHORD_TRIES, f"Alt+C ran Calcola {ran} times of {CHORD_TRIES}; "
                                           f"Orca said, where it did not: {missed}")
        self.assertEqual(self.program.boxes_up(), [])

    def test_flat_review_reads_each_heading_and_its_value_once(self):
        birth = datetime.date(2007, 11, 3)
        self.type_entry(birth.strftime("%d/%m/%Y"))
        mark = self.orca.mark()
        self.program.key("alt+c")
        self.assertResultsSpokenOnce(mark, birth)
        results = expected_results(birth, self.today)

        # From the top of the window, line by line, to the status line.
        mark = self.orca.mark()
        self.program.key("Insert+KP_Home")
        lines = [self.orca.wait_for(mark, lambda heard: heard, "flat review's first line")[-1]]
        while "Abbiamo Calcolato" not in lines[-1]:
            self.assertLess(len(lines), 20, f"no status line reached: {lines}")
            mark = self.orca.mark()
            self.program.key("KP_Page_Up")
            lines.append(self.orca.wait_for(mark, lambda heard: heard, "flat review's next line")[-1])
        print(f"flat review: {lines!r}", file=sys.stderr)
        wanted = [AGE_LINE, results[AGE_LINE], DAYS, results[DAYS], HOURS, results[HOURS]]
        self.assertEqual([line for line in lines if line in wanted], wanted, lines)

    def test_boxes_and_the_close_question_are_spoken(self):
        self.type_entry("")
        mark = self.orca.mark()
        self.program.key("alt+c")
        box = self.program.box("vorlenta")
        self.orca.wait_for(mark, lambda heard: EMPTY_TEXT in all_said(heard), "the empty-entry box to be spoken")
        mark = self.orca.mark()
        self.program.key("Return")
        self.orca.wait_for(mark, lambda heard: self.today_entry in all_said(heard), "the entry spoken again after the box")
        self.assertFalse(showing(box))

        self.type_entry("1/1/2000")
        mark = self.orca.mark()
        self.program.key("alt+c")
        self.program.box("Error")
        self.orca.wait_for(mark, lambda heard: all(line in all_said(heard) for line in ERROR_LINES),
                           "the error box to be spoken")
        mark = self.orca.mark()
        self.program.key("Return")
        self.orca.wait_for(mark, lambda heard: self.today_entry in all_said(heard), "the entry spoken again after the box")

        # Chiudi from the keyboard: F10, then its letter.
        mark = self.orca.mark()
        self.program.key("F10")
        self.orca.wait_for(mark, lambda heard: "Info" in all_said(heard), "the menu bar to be spoken")
        self.program.key("c")
        confirm = self.program.box("Confirm")
        self.orca.wait_for(mark, lambda heard: CONFIRM_TEXT in all_said(heard), "the close question to be spoken")
        self.program.answer(confirm, "No")
        self.assertIsNone(self.program.proc.poll(), self.program.output())
        self.assertEqual(text_of(self.program.entry()), self.today_entry)


if __name__ == "__main__":
    main()
