# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
"""What Orca says of the real program on Xvfb with openbox: the keys pressed
with xdotool as a person presses them, and what Orca speaks read from the file
that Speech Dispatcher writes in place of a voice (screenreader.py).

    test_screen_reader.py PATH_TO_VORLENTA [unittest options]

Speech Dispatcher starts once for the suite; each test starts Orca and the
program anew: Orca 48 keeps the objects it saw end by their hash for a
minute, and would take some of a new program's for them (docs/desktops.md).
"""

import datetime
import sys
import time

from driver.accessible import find_all, has_state, pyatspi, showing, text_of
from driver.screenreader import Orca, all_said, spoken_results
from driver.session import DesktopTest, main
from driver.texts import (ABOUT, AGE_LINE, APP_TITLE, CONFIRM, CONFIRM_TEXT, DAYS, EMPTY_TEXT, ENTRY, ERROR,
                          ERROR_LINES, HOURS, STATUS, date_entry, expected_results)
from driver.waiting import SETTLE, wait_until

CHORD_TRIES = 10
# Orca 48 keeps each description it has spoken for up to 2 s, whatever it is told meanwhile (its
# generator's cache is emptied by a timer alone). Seconds given to "where am I" to tell a changed
# description.
DESCRIPTION_KEPT = 6


class ScreenReaderTest(DesktopTest):
    orca = None

    @classmethod
    def setUpClass(cls):
        cls.orca = Orca(cls.session.desktop)

    def setUp(self):
        self.orca.start()
        self.addCleanup(self.orca.stop)  # after the program, whose cleanup comes first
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

    def chord(self, modifier, key):
        """modifier+key as a person who listens presses them: the key once Orca has said the modifier
        and fallen quiet. Orca 48 says nothing of a box that is up before it has handled the key that
        opened it, as it can be when the key comes while Orca is still busy (docs/desktops.md)."""
        mark = self.orca.mark()
        self.desktop.xdotool("keydown", modifier)
        self.orca.wait_for(mark, lambda heard: heard, f"Orca to answer {modifier}")
        self.orca.wait_for_quiet()
        self.desktop.xdotool("key", key, "keyup", modifier)

    def hear_error_box(self):
        """A date that does not decode, calculated: the error box up and spoken."""
        self.type_entry("1/1/2000")
        mark = self.orca.mark()
        self.chord("alt", "c")
        self.program.box(ERROR)
        self.orca.wait_for(mark, lambda heard: all(line in all_said(heard) for line in ERROR_LINES),
                           "the error box to be spoken")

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
                self.type_entry(date_entry(birth))
                if how == "space on the button":
                    self.program.key("Tab")
                    wait_until(lambda: has_state(self.program.button(), pyatspi.STATE_FOCUSED), 10,
                               "the button to take the focus")
                    self.orca.wait_for_quiet()  # the button presented, with the results it is described by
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
            self.program.type_entry(date_entry(birth))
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
        self.type_entry(date_entry(birth))
        mark = self.orca.mark()
        self.program.key("alt+c")
        self.assertResultsSpokenOnce(mark, birth)
        results = expected_results(birth, self.today)

        # From the top of the window, line by line, to the status line.
        mark = self.orca.mark()
        self.program.key("Insert+KP_Home")
        lines = [self.orca.wait_for(mark, lambda heard: heard, "flat review's first line")[-1]]
        while STATUS.strip() not in lines[-1]:
            self.assertLess(len(lines), 20, f"no status line reached: {lines}")
            mark = self.orca.mark()
            self.program.key("KP_Page_Up")
            lines.append(self.orca.wait_for(mark, lambda heard: heard, "flat review's next line")[-1])
        print(f"flat review: {lines!r}", file=sys.stderr)
        wanted = [AGE_LINE, results[AGE_LINE], DAYS, results[DAYS], HOURS, results[HOURS]]
        self.assertEqual([line for line in lines if line in wanted], wanted, lines)

    def where_am_i(self):
        """What Orca's basic "where am I" (KP_Enter, desktop layout) says of the focused object."""
        self.orca.wait_for_quiet()
        mark = self.orca.mark()
        self.program.key("KP_Enter")
        self.orca.wait_for(mark, lambda heard: heard, "Orca to answer where am I")
        self.orca.wait_for_quiet()
        return all_said(self.orca.since(mark))

    def where_am_i_when(self, current):
        """Where am I asked again until current(its answer) holds, within DESCRIPTION_KEPT; the last answer."""
        deadline = time.monotonic() + DESCRIPTION_KEPT
        said = self.where_am_i()
        while not current(said) and time.monotonic() < deadline:
            said = self.where_am_i()
        return said

    def focus_by_tab(self, widget):
        """What Orca says as Tab moves the focus to widget."""
        self.orca.wait_for_quiet()
        mark = self.orca.mark()
        self.program.key("Tab")
        wait_until(lambda: has_state(widget(), pyatspi.STATE_FOCUSED), 10, "Tab to move the focus")
        # More than the key's own name, which Orca may say well before it presents the focus.
        self.orca.wait_for(mark, lambda heard: [said for said in heard if said.strip() != "tab"],
                           "Orca to present the new focus")
        self.orca.wait_for_quiet()
        return self.orca.since(mark)

    def toldResults(self, said, birth):
        return all(said.count(part) == 1 for part in spoken_results(expected_results(birth, self.today)))

    def assertToldResults(self, said, birth, where):
        for part in spoken_results(expected_results(birth, self.today)):
            self.assertEqual(said.count(part), 1, f"{where}: {part!r} in {said!r}")

    def test_where_am_i_tells_the_results_shown(self):
        said = self.where_am_i()
        print(f"where am I at start: {said!r}", file=sys.stderr)
        self.assertIn(ENTRY.strip(), said)
        for heading in (AGE_LINE, DAYS, HOURS):
            self.assertNotIn(heading, said)  # nothing calculated yet
        for widget in (self.program.button, self.program.entry):
            heard = self.focus_by_tab(widget)
            print(f"Tab, before a result: {heard!r}", file=sys.stderr)
            for heading in (AGE_LINE, DAYS, HOURS):
                self.assertNotIn(heading, all_said(heard))

        first = datetime.date(2007, 11, 3)
        self.type_entry(date_entry(first))
        mark = self.orca.mark()
        self.program.key("alt+c")
        self.assertResultsSpokenOnce(mark, first)
        said = self.where_am_i_when(lambda said: self.toldResults(said, first))
        print(f"where am I on the entry after a result: {said!r}", file=sys.stderr)
        self.assertIn(ENTRY.strip(), said)
        self.assertToldResults(said, first, "where am I on the entry")

        heard = self.focus_by_tab(self.program.button)
        print(f"Tab to the button, after a result: {heard!r}", file=sys.stderr)
        self.assertToldResults(all_said(heard), first, "the focus on the button")
        said = self.where_am_i()
        print(f"where am I on the button: {said!r}", file=sys.stderr)
        self.assertIn("Calcola", said)
        self.assertToldResults(said, first, "where am I on the button")

        # A new calculation from the button: what is told follows what is shown.
        heard = self.focus_by_tab(self.program.entry)
        print(f"Tab to the entry, after a result: {heard!r}", file=sys.stderr)
        second = datetime.date(1990, 6, 15)
        self.type_entry(date_entry(second))
        self.focus_by_tab(self.program.button)
        mark = self.orca.mark()
        self.program.key("space")
        self.assertResultsSpokenOnce(mark, second)
        said = self.where_am_i_when(lambda said: self.toldResults(said, second))
        self.assertToldResults(said, second, "where am I after a second result")
        self.assertNotIn(expected_results(first, self.today)[DAYS], said)

        # A date that does not decode empties the days and the hours; the age line stays, as shown.
        self.focus_by_tab(self.program.entry)
        self.hear_error_box()
        self.program.key("Return")
        wait_until(lambda: has_state(self.program.entry(), pyatspi.STATE_FOCUSED), 10, "the entry's focus back")
        said = self.where_am_i_when(lambda said: DAYS not in said and HOURS not in said)
        print(f"where am I after the error: {said!r}", file=sys.stderr)
        shown = self.program.results()
        self.assertEqual((shown[DAYS], shown[HOURS]), ("", ""))
        self.assertIn(f"{AGE_LINE} {shown[AGE_LINE]}", said)
        self.assertNotIn(DAYS, said)
        self.assertNotIn(HOURS, said)

    def test_about_box_read_whole(self):
        self.orca.wait_for_quiet()
        mark = self.orca.mark()
        self.chord("alt", "i")
        box = self.program.box(ABOUT)
        # Its texts, top to bottom as the box is made and shown; the three dots Orca speaks as words.
        texts = [label.name for label in find_all(box, lambda acc: acc.getRole() == pyatspi.ROLE_LABEL
                                                         and acc.name)]
        self.assertEqual(len(texts), 5, texts)
        words = [text.replace("...", "").strip() for text in texts]
        self.orca.wait_for(mark, lambda heard: "OK" in all_said(heard), "Orca to reach the OK button")
        self.orca.wait_for_quiet()
        heard = all_said(self.orca.since(mark))
        print(f"the About box: {self.orca.since(mark)!r}", file=sys.stderr)
        self.assertIn(ABOUT, heard)
        for text in words:
            self.assertEqual(heard.count(text), 1, f"{text!r} in {heard!r}")
        positions = [heard.index(text) for text in words]
        self.assertEqual(positions, sorted(positions), heard)
        mark = self.orca.mark()
        self.program.key("Return")
        self.orca.wait_for(mark, lambda heard: ENTRY.strip() in all_said(heard), "the entry spoken again after the box")

    def test_boxes_and_the_close_question_are_spoken(self):
        self.type_entry("")
        mark = self.orca.mark()
        self.chord("alt", "c")
        box = self.program.box(APP_TITLE)
        self.orca.wait_for(mark, lambda heard: EMPTY_TEXT in all_said(heard), "the empty-entry box to be spoken")
        mark = self.orca.mark()
        self.program.key("Return")
        self.orca.wait_for(mark, lambda heard: self.today_entry in all_said(heard), "the entry spoken again after the box")
        self.assertFalse(showing(box))

        self.hear_error_box()
        mark = self.orca.mark()
        self.program.key("Return")
        self.orca.wait_for(mark, lambda heard: self.today_entry in all_said(heard), "the entry spoken again after the box")

        # Chiudi from the keyboard: F10, then its letter.
        mark = self.orca.mark()
        self.program.key("F10")
        self.orca.wait_for(mark, lambda heard: "Info" in all_said(heard), "the menu bar to be spoken")
        self.orca.wait_for_quiet()  # the letter, as chord() gives it, once Orca is through with the menu bar
        self.program.key("c")
        confirm = self.program.box(CONFIRM)
        self.orca.wait_for(mark, lambda heard: CONFIRM_TEXT in all_said(heard), "the close question to be spoken")
        self.program.answer(confirm, "No")
        self.assertIsNone(self.program.proc.poll(), self.program.output())
        self.assertEqual(text_of(self.program.entry()), self.today_entry)


if __name__ == "__main__":
    main()
