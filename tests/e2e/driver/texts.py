# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
"""What the program shows, word for word and colour for colour, and what it should show for a birth date: the
one place the Python suites take them from, so that a change of wording or colour is made here and in the
program alone."""

import datetime
import re

CAPTION = "    Vorlenta    "
APP_TITLE = "vorlenta"  # the executable's name as the platform makes it a title: the plain message's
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
ERROR = "Error"  # the error box's title
# The error box's lines, one below the other however the program joins them, and as a screen reader speaks them.
ERROR_TEXT = "\n".join(("ERRORE: ", " La dta di nascita va scritta correttamente", " GG/MM/AAAA  esempio  03/11/2007"))
ERROR_LINES = tuple(line.strip() for line in ERROR_TEXT.split("\n"))
EMPTY_TEXT = "Inserire la data di nascita con separatore / !"
CONFIRM_TEXT = "Termino ora? ?"
STATUS = " Abbiamo Calcolato fino al: "  # then the day it counts up to
STATUS_LINE = re.compile("^" + re.escape(STATUS) + r"([1-9]\d?)\.([1-9]\d?)\.(\d{4})$")
AGE_LINE_FORMAT = "Hai anni {years} e {days} giorni"  # what the box under AGE_LINE shows from the first birthday on
NOT_YET_A_YEAR = "Non hai ancora un anno !..."
FORM_BACKGROUND = (0, 255, 255)  # both windows' ground and the status bar's: platform/access/formcolours.h
DESKTOP_ID = "it.vorlenta.Vorlenta"


def age_line(years, days):
    """The age line for that many whole years and days beyond them."""
    return AGE_LINE_FORMAT.format(years=years, days=days)


def expected_results(birth, today):
    """Days, hours and age line. Between 1901 and 2099 the program's calendar
    (every fourth year a leap year) agrees with the Gregorian one."""
    assert 1901 <= birth.year and today.year <= 2099 and (birth.month, birth.day) != (2, 29)
    days = (today - birth).days
    years = today.year - birth.year - ((today.month, today.day) < (birth.month, birth.day))
    if years > 0:
        beyond = (today - birth.replace(year=birth.year + years)).days
        line = age_line(years, beyond)
    else:
        line = NOT_YET_A_YEAR
    return {AGE_LINE: line, DAYS: str(days), HOURS: str(days * 24)}


def date_entry(day):
    """A date as the entry shows it: GG/MM/AAAA."""
    return day.strftime("%d/%m/%Y")


def status_day(line):
    """The day a status line counts up to (STATUS then 17.12.2026), or None: for any other text, and for a
    day that does not exist."""
    found = STATUS_LINE.match(line)
    if not found:
        return None
    day, month, year = (int(part) for part in found.groups())
    try:
        return datetime.date(year, month, day)
    except ValueError:
        return None
