# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
"""The status line as OCR reads it off the screen under Wine, where the window is too narrow for it:
the program shows it whole, or cut short at its start with an ellipsis ("… Calcolato fino al:
17.12.2026"), and where the cut falls depends on how wide the date is. OCR tells no blanks, reads
the ellipsis as three dots, and takes a letter right after them for a digit it resembles ("…0
Calcolato" for "…o Calcolato" on 5.1.2027): the digits are among the characters it may read, for the
date. That confusion is allowed there only; the date is read exactly."""

from .ocr import unspaced
from .texts import STATUS, status_day

ELLIPSES = ("…", "...")
# A letter of the words as OCR reads it right after the ellipsis: each seen on the screen.
CONFUSIONS = {("o", "0")}


def _parts(line):
    """The words up to the colon and the date after it, without blanks; or None without a colon."""
    words, colon, date = "".join(unspaced(line)).rpartition(":")
    return (words + colon, date) if colon else None


def shown_day(line):
    """The day a status line read by OCR names: the whole date after the colon, as the program writes it
    (no leading zeros, a day that exists), or None. What stands before the colon is status_shown's."""
    parts = _parts(line)
    return status_day(STATUS + parts[1]) if parts else None


def status_shown(line):
    """Whether OCR read a status line as the program writes it: its words whole, or cut short at their start
    behind an ellipsis, with the colon at least and the date whole after it."""
    if shown_day(line) is None:
        return False
    words = _parts(line)[0]
    whole = "".join(unspaced(STATUS))
    if words == whole:
        return True
    ellipsis = next((mark for mark in ELLIPSES if words.startswith(mark)), None)
    if ellipsis is None:
        return False
    cut = words[len(ellipsis):]
    if not 0 < len(cut) <= len(whole):
        return False
    written = whole[-len(cut):]
    return cut[1:] == written[1:] and (cut[0] == written[0] or (written[0], cut[0]) in CONFUSIONS)
