# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
"""The driver's reading of the status line, on its own, with no desktop: as OCR reads it under Wine
(driver/statusline.py), whole or cut short at its start, and as the accessibility bus tells it whole
(status_day in driver/texts.py). The lines are written out by hand, as the program writes them.

    test_status_reading.py [unittest options]
"""

import datetime
import unittest

from driver.statusline import shown_day, status_shown
from driver.texts import status_day

# The status line on two days, as the program writes it: " Abbiamo Calcolato fino al: " is 28 characters
# long, its colon the 27th, so a cut after the 26th first leaves the words behind.
LINES = {
    datetime.date(2027, 1, 5): " Abbiamo Calcolato fino al: 5.1.2027",
    datetime.date(2027, 12, 31): " Abbiamo Calcolato fino al: 31.12.2027",
}
COLON = 26


def blankless(text):
    return "".join(text.split())


class OcrReadingTest(unittest.TestCase):
    def test_whole_line_with_or_without_blanks(self):
        for day, line in LINES.items():
            for read in (line, blankless(line)):
                with self.subTest(read=read):
                    self.assertTrue(status_shown(read))
                    self.assertEqual(shown_day(read), day)

    def test_cut_at_every_point_of_the_words_is_taken_with_the_whole_date(self):
        for day, line in LINES.items():
            for cut in range(1, COLON + 1):
                for ellipsis in ("…", "..."):
                    for read in (ellipsis + line[cut:], blankless(ellipsis + line[cut:])):
                        with self.subTest(read=read):
                            self.assertTrue(status_shown(read))
                            self.assertEqual(shown_day(read), day)

    def test_cut_into_what_follows_the_words_is_refused(self):
        # Past the colon the line could have lost a digit of the day unseen: "…5.1.2027" of 15.1.2027.
        for line in LINES.values():
            for cut in range(COLON + 1, len(line)):
                for read in ("…" + line[cut:], "..." + line[cut:]):
                    with self.subTest(read=read):
                        self.assertFalse(status_shown(read))
                        self.assertIsNone(shown_day(read))

    def test_a_cut_without_its_ellipsis_is_refused(self):
        for read in ("oCalcolatofinoal:5.1.2027", "Calcolatofinoal:5.1.2027", ":5.1.2027",
                     "..oCalcolatofinoal:5.1.2027", "....Calcolatofinoal:5.1.2027", ".Calcolatofinoal:5.1.2027"):
            with self.subTest(read=read):
                self.assertFalse(status_shown(read))

    def test_an_o_read_as_0_right_after_the_ellipsis_is_taken(self):
        # As OCR read the line on 5 January 2027, and on the 7 November 2031 and 29 February 2028 it was set to.
        for read, day in (("...0Calcolatofinoal:5.1.2027", datetime.date(2027, 1, 5)),
                          ("...0Calcolatofinoal:7.11.2031", datetime.date(2031, 11, 7)),
                          ("...0Calcolatofinoal:29.2.2028", datetime.date(2028, 2, 29)),
                          ("…0latofinoal:5.1.2027", datetime.date(2027, 1, 5)),
                          ("...0finoal:5.1.2027", datetime.date(2027, 1, 5)),
                          ("...0al:5.1.2027", datetime.date(2027, 1, 5))):
            with self.subTest(read=read):
                self.assertTrue(status_shown(read))
                self.assertEqual(shown_day(read), day)

    def test_confusions_elsewhere_are_refused(self):
        for read in (
                "...0Calc0latofinoal:5.1.2027",  # an o read as 0 past the first letter
                "Abbiam0Calcolatofinoal:5.1.2027",  # in the whole line, which has no ellipsis
                "...0alcolatofinoal:5.1.2027",  # a C read as 0
                "...1Calcolatofinoal:5.1.2027",  # an o read as 1
                "...OCalcolatofinoal:5.1.2027",  # a letter the line does not have there
                "...Ca1colatofinoal:5.1.2027",  # an l read as 1
                "...Calcolatefinoal:5.1.2027",  # an o read as e
        ):
            with self.subTest(read=read):
                self.assertFalse(status_shown(read))

    def test_wrong_words_are_refused(self):
        for read in (
                "AbbiamoCalcolatofinoil:5.1.2027",
                "AbbiamoCalcolatofino:5.1.2027",  # a word missing
                "AbbiamCalcolatofinoal:5.1.2027",  # a letter missing
                "XAbbiamoCalcolatofinoal:5.1.2027",  # one too many before it
                "...xAbbiamoCalcolatofinoal:5.1.2027",
                "...Calcolatofinoal5.1.2027",  # the colon missing
                "AbbiamoCalcolatofinoal;5.1.2027",
                "...Calcolato:fino:al:5.1.2027",
        ):
            with self.subTest(read=read):
                self.assertFalse(status_shown(read))

    def test_a_wrong_or_missing_date_is_refused(self):
        for read in (
                "...Calcolatofinoal:32.1.2027",  # no such day
                "...Calcolatofinoal:29.2.2027",  # not a leap year
                "...Calcolatofinoal:31.4.2027",
                "...Calcolatofinoal:0.1.2027",
                "...Calcolatofinoal:5.13.2027",
                "...Calcolatofinoal:05.1.2027",  # the program writes no leading zeros
                "...Calcolatofinoal:5.01.2027",
                "...Calcolatofinoal:5.1.027",
                "...Calcolatofinoal:5.1.20271",
                "...Calcolatofinoal:5.1.2O27",  # an O in the date
                "...Calcolatofinoal:5.l.2027",  # an l in the date
                "...Calcolatofinoal:5/1/2027",
                "...Calcolatofinoal:5.1.",
                "...Calcolatofinoal:5.1",
                "...Calcolatofinoal:",
                "...0Calcolatofinoal:5.1.2027.",
                "...0Calcolatofinoal:5.1.2027\n5.1.2027",
                "",
                "...",
        ):
            with self.subTest(read=read):
                self.assertFalse(status_shown(read))
                self.assertIsNone(shown_day(read))


class WholeLineTest(unittest.TestCase):
    """What the accessibility bus tells: the panel's whole text, blanks and all."""

    def test_the_whole_line_names_its_day(self):
        for day, line in LINES.items():
            with self.subTest(line=line):
                self.assertEqual(status_day(line), day)
        self.assertEqual(status_day(" Abbiamo Calcolato fino al: 29.2.2028"), datetime.date(2028, 2, 29))

    def test_any_other_line_names_none(self):
        for line in (
                " Abbiamo Calcolato fino al: 29.2.2027",  # not a leap year
                " Abbiamo Calcolato fino al: 31.11.2027",
                " Abbiamo Calcolato fino al: 05.01.2027",
                " Abbiamo Calcolato fino al: 5.1.27",
                "Abbiamo Calcolato fino al: 5.1.2027",  # its leading blank missing
                " Abbiamo Calcolato fino al: 5.1.2027 ",
                " Abbiamo Calcolato fino al:5.1.2027",
                " Abbiamo calcolato fino al: 5.1.2027",
                "… Calcolato fino al: 5.1.2027",  # as shown cut, which the bus never tells
                "",
        ):
            with self.subTest(line=line):
                self.assertIsNone(status_day(line))


if __name__ == "__main__":
    unittest.main(verbosity=2)
