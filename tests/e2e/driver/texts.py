# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
"""What the program shows, word for word, and what it should show for a birth date."""

import datetime
import re

CAPTION = "    Vorlenta    "
ENTRY = "La tua data di nascita : "
AGE_LINE = "La tua età  :"
DAYS = "La tua età in giorni :"
HOURS = "La tua età in ore :"
HEADINGS = (AGE_LINE, DAYS, HOURS)
NO_RESULTS = {AGE_LINE: "", DAYS: "", HOURS: ""}
ABOUT = "Informazione"  # the About box's title
INFO = "Info"  # the menu item that opens it
CALCULATE = "Calcola"
CONFIRM = "Confirm"  # the close question's title
ERROR_TEXT = "ERRORE: \n La dta di nascita va scritta correttamente\n GG/MM/AAAA  esempio  03/11/2007"
# The error box's lines, as a screen reader speaks them.
ERROR_LINES = ("ERRORE:", "La dta di nascita va scritta correttamente", "GG/MM/AAAA  esempio  03/11/2007")
EMPTY_TEXT = "Inserire la data di nascita con separatore / !"
CONFIRM_TEXT = "Termino ora? ?"
AQUA = (0, 255, 255)
DESKTOP_ID = "it.vorlenta.Vorlenta"
STATUS_LINE = re.compile(r"^ Abbiamo Calcolato fino al: ([1-9]\d?)\.([1-9]\d?)\.(\d{4})$")


def expected_results(birth, today):
    """Days, hours and age line. Between 1901 and 2099 the program's calendar
    (every fourth year a leap year) agrees with the Gregorian one."""
    assert 1901 <= birth.year and today.year <= 2099 and (birth.month, birth.day) != (2, 29)
    days = (today - birth).days
    years = today.year - birth.year - ((today.month, today.day) < (birth.month, birth.day))
    if years > 0:
        beyond = (today - birth.replace(year=birth.year + years)).days
        line = f"Hai anni {years} e {beyond} giorni"
    else:
        line = "Non hai ancora un anno !..."
    return {AGE_LINE: line, DAYS: str(days), HOURS: str(days * 24)}


def date_entry(day):
    """A date as the entry shows it: GG/MM/AAAA."""
    return day.strftime("%d/%m/%Y")


def status_day(line):
    """The day a status line counts up to (" Abbiamo Calcolato fino al: 17.12.2026"), or None."""
    found = STATUS_LINE.match(line)
    if not found:
        return None
    day, month, year = (int(part) for part in found.groups())
    return datetime.date(year, month, day)
