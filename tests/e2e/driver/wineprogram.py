# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
"""The Windows build of the program under Wine, met as a person meets it: keys and clicks in, and
what it shows read back without an accessibility bus, which Wine does not serve. The X server tells
the windows' titles, places and shapes; the entry's text comes through the clipboard (Ctrl+C), as a
person would copy it; the results, the status line and the boxes' texts are read off the screen's
pixels by OCR (ocr.py)."""

import os
import sys

from . import ocr
from .program import failed
from .statusline import shown_day
from .texts import AGE_LINE, CAPTION, HEADINGS, NOT_YET_A_YEAR, STATUS, age_line, date_entry, expected_results
from .waiting import wait_until
from .xserver import XServer

WHITE = (255, 255, 255)  # the result boxes' colour: Windows' button highlight
AGE_LINES = age_line("0123456789", ""), NOT_YET_A_YEAR
SENTINEL = "\x7fno copy\x7f"  # in the clipboard until the program copies
# The status line's serif font is thin at 96 pixels per inch: read smooth, OCR lost its colon at most
# enlargements and took a 3 for a 4 on some days. Read black up to 218 (of 255), every enlargement read
# it right on each of the 30 days tried at both scales; at 205 and at 225 one in ten went wrong.
STATUS_SOLID = 218


def alphabet(*texts):
    """What OCR may read in a text of the program: the characters it is made of. Under Wine the boxes and
    the status line are in a serif font, whose "/" OCR reads as "|" or "’" and whose "c" as "e"."""
    return "".join(sorted(set("".join(texts)) - set(" \n")))


def whites(screen, x, row, width):
    """How many pixels of the row are white from x on, over width."""
    line = screen.data[(row * screen.width + x) * 3:(row * screen.width + x + width) * 3]
    white = bytes(WHITE)
    return sum(1 for at in range(0, len(line), 3) if line[at:at + 3] == white)


def comparable(results):
    """Results as they are compared. On some days' lines OCR takes the age line's serif "a" for an "o" at most
    enlargements ("Haionni19e45giorni" on 2026-12-18): that one confusion is set aside, in both the reading and
    the expectation; the numbers and every other letter stay exact."""
    return {**results, AGE_LINE: results[AGE_LINE].replace("o", "a")}


def read_until(read_once, expected, timeout, what):
    """What read_once() reads, read again until it is expected or the time is up: then the last reading, for
    the caller to compare and show. What is on the screen may not be drawn yet."""
    read = []

    def reads_expected():
        read[:] = read_once()
        return read == expected
    try:
        wait_until(reads_expected, timeout, what)
    except AssertionError:
        pass
    return read


class WineProgram:
    def __init__(self, desktop, path, extra_env=None):
        self.desktop = desktop
        self.proc = desktop.spawn("vorlenta", ["wine", path], env=desktop.program_env(extra_env))
        self.x = XServer(desktop.display)
        try:
            self.main = self.x.window(self.proc.pid, CAPTION)
            seen = [""]

            def written():
                seen[0] = self.status_line()
                return shown_day(seen[0])
            try:
                wait_until(written, 30, "the first activation to write the status line")
            except AssertionError as error:
                raise AssertionError(f"{error}; read {seen[0]!r}") from None
        except BaseException:
            self.stop()
            raise

    def stop(self):
        self.x.close()
        self.desktop.stop_process(self.proc)

    def finish(self, case, more=lambda: ""):
        """After a test: the program's output (and more()) when the test failed or the program ended
        badly, then the program stopped."""
        if failed(case) or self.proc.poll() not in (None, 0):
            print(f"\n--- program output ({case.id()}):\n{self.output()}{more()}", file=sys.stderr)
        self.stop()

    def output(self, lines=40):
        return self.desktop.log_tail(self.proc, lines)

    def wait_for_exit(self, why="the program to end"):
        wait_until(lambda: self.proc.poll() is not None, 30, why)
        return self.proc.returncode

    # ---- the windows, as the X server has them

    def window(self, title):
        """The program's one managed window of that title, once it is on the screen."""
        wid = self.x.window(self.proc.pid, title)
        wait_until(lambda: self.x.viewable(wid), 10, f"the window {title!r} to be mapped")
        return wid

    def windows_up(self):
        """The titles of the program's windows on the screen, the main window's first."""
        found = []
        for wid in self.x.managed():
            try:
                if self.x.pid(wid) == self.proc.pid and self.x.viewable(wid):
                    found.append(self.x.title(wid))
            except Exception:  # gone meanwhile
                continue
        return sorted(found, key=lambda title: title != CAPTION)

    def wait_for_window_gone(self, title, why):
        wait_until(lambda: title not in self.windows_up(), 10, why)

    def active_title(self):
        active = self.x.active()
        return self.x.title(active) if active else None

    def client(self, wid=None):
        """Where the window's own area lies on the screen: (x, y, width, height)."""
        return self.desktop.geometry(hex(wid or self.main))

    # ---- the keyboard and the clipboard

    def key(self, *keys):
        for combination in keys:
            self.desktop.key(combination)

    def copied(self, *keys):
        """What the program puts in the clipboard on those keys, or None if it copies nothing."""
        path = os.path.join(self.desktop.scratch, "sentinel.txt")
        with open(path, "w") as out:
            out.write(SENTINEL)
        holder = self.desktop.own_clipboard(path)
        try:
            self.key(*keys)
            # xclip ends once another program takes the clipboard.
            wait_until(lambda: holder.poll() is not None, 5, "the program to take the clipboard")
        except AssertionError:
            return None
        finally:
            self.desktop.stop_process(holder)
        return self.desktop.run("xclip", "-selection", "clipboard", "-o").stdout.decode()

    def entry_text(self):
        """The entry's whole text, copied as a person copies it: Ctrl+A, Ctrl+C. An empty entry gives
        nothing to copy."""
        return self.copied("ctrl+a", "ctrl+c") or ""

    def type_entry(self, text):
        """The entry's text replaced by text, typed."""
        self.key("ctrl+a", "BackSpace")
        if text:
            self.desktop.type(text)
        wait_until(lambda: self.entry_text() == text, 10, f"Edit1 to hold {text!r}")

    # ---- the main window's pixels

    def boxes(self, screen=None):
        """The result boxes, one a heading of HEADINGS, as (top, bottom) rows on the screen: the last runs
        of rows white across more than a fifth of the window (a box is nearly half as wide), past any text.
        Above them the entry, the button and the menu bar may be white too."""
        screen = screen or self.desktop.screenshot()
        x, y, width, height = self.client()
        runs, start = [], None
        for row in range(y, y + height + 1):
            if row < y + height and whites(screen, x, row, width) > width // 5:
                start = row if start is None else start
            elif start is not None:
                if row - start >= 8 * self.desktop.scale:
                    runs.append((start, row))
                start = None
        if len(runs) < len(HEADINGS):
            raise LookupError(f"{len(runs)} white boxes in the window, not the {len(HEADINGS)} results': {runs}")
        return runs[-len(HEADINGS):]

    def results(self, screen=None):
        """The results as OCR reads them, without blanks; an empty box reads as ""."""
        screen = screen or self.desktop.screenshot()
        boxes = self.boxes(screen)
        x, _, width, _ = self.client()
        read = {}
        for heading, (top, bottom) in zip(HEADINGS, boxes):
            allowed = alphabet(*AGE_LINES) if heading == AGE_LINE else ocr.DIGITS
            read[heading] = "".join(ocr.unspaced(ocr.read(screen, (x, top, width, bottom - top), allowed)))
        return read

    def expected_results(self, birth):
        """The results for birth, counted up to the program's today, without blanks as results() reads them."""
        expected = expected_results(birth, self.today())
        return {heading: "".join(ocr.unspaced(text)) for heading, text in expected.items()}

    def wait_for_results(self, birth, timeout=10):
        expected = self.expected_results(birth)
        seen = []

        def shown():
            seen.append(self.results())
            return comparable(seen[-1]) == comparable(expected)
        try:
            wait_until(shown, timeout, f"the results for {birth}")
        except AssertionError as error:
            raise AssertionError(f"{error}: expected {expected}, read {seen[-1:]}") from None
        return seen[-1]

    def status_line(self, screen=None):
        """The status bar's text as OCR reads it, off the window below its last white box."""
        screen = screen or self.desktop.screenshot()
        x, y, width, height = self.client()
        try:
            top = self.boxes(screen)[-1][1] + 2
        except LookupError:
            return ""  # not drawn yet
        return ocr.read(screen, (x, top, width, y + height - top), alphabet(STATUS, "….0123456789"),
                        solid=STATUS_SOLID)

    def today(self):
        """The day the program counts up to, as its status line names it."""
        line = self.status_line()
        day = shown_day(line)
        if day is None:
            raise LookupError(f"no day in the status line {line!r}")
        return day

    def today_entry(self):
        return date_entry(self.today())

    def box_text(self, title, text, timeout=10):
        """The lines OCR reads in the box of that title, without blanks, in the characters of the text it
        should show. A box on the screen may not be drawn yet: read again until they are the text's, or the
        time is up, then the last reading."""
        return read_until(lambda: self._box_text_once(title, text), ocr.unspaced(text), timeout,
                          f"the box {title!r} to show its text")

    def _box_text_once(self, title, text):
        """What box_text reads, once: in the box's white panel above the buttons, right of its icon (a picture
        of colours that OCR would read as letters)."""
        x, y, width, height = self.client(self.window(title))
        screen = self.desktop.screenshot()
        panel = next((row for row in range(y + 1, y + height) if whites(screen, x, row, width) < width // 10),
                     y + height) - y

        def colourful(column):
            return any(max(screen.pixel(column, row)) - min(screen.pixel(column, row)) > 80
                       for row in range(y, y + panel))
        margin = round(8 * self.desktop.scale)  # the icon's soft edge
        left = max((column + margin for column in range(x, x + width // 3) if colourful(column)), default=x) - x
        return ocr.unspaced(ocr.read(screen, (x + left, y, width - left, panel), alphabet(text), block=True))

    def menu_items(self, items, timeout=10):
        """The items OCR reads in the program's one menu on the screen, without blanks or their keys (Ctrl+Z
        and the like, Qt's names of keys, which OCR reads less well than words): read again until they are
        the items given, or the time is up, then the last reading."""
        expected = ocr.unspaced("\n".join(items))

        def read_once():
            menus = self.x.popups(self.proc.pid)
            if len(menus) != 1:
                return []
            lines = ocr.unspaced(ocr.read(self.desktop.screenshot(), menus[0], alphabet(*items, "Ctrl+"),
                                          block=True))
            # Each line is the item's word and then, as far as OCR reads it, its key.
            return [item if line.startswith(item) else line
                    for line, item in zip(lines, expected + [""] * len(lines))]
        return read_until(read_once, expected, timeout, "the menu to show its items")

    # ---- clicks at the pixels a person would aim at

    def click_at(self, x, y):
        self.desktop.click_at(x, y)
        self.desktop.park_pointer()
