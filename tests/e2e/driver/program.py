# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
"""The real program on a desktop, as a user and a screen reader meet it: AT-SPI to read and set
what is on screen and to press commands, the desktop's own input where a key or a pointer click is
itself the behaviour. Commands that open a modal box are clicked through the desktop (its click):
an accessible action does not return before the box it opens has closed."""

import os
import sys

from . import texts
from .accessible import application_of, children, find, find_all, has_state, press, pyatspi, showing, text_of
from .texts import (ABOUT, CALCULATE, CAPTION, CONFIRM, ENTRY, FORM_BACKGROUND, HEADINGS, INFO, date_entry,
                    expected_results, status_day)
from .waiting import DesktopError, Fact, wait_until


def failed(case):
    """Whether the running test has failed so far: from Python 3.11 on, a failure goes
    straight to the result and tearDown no longer sees it in _outcome.success."""
    result = case._outcome.result
    return any(getattr(test, "test_case", test) is case for test, _ in result.errors + result.failures)


class Program:
    def __init__(self, desktop, path, activated=True, extra_env=None):
        self.desktop = desktop
        env = desktop.program_env(extra_env)  # extra_env: a user's language or colour scheme
        # Sanitizer options pass through from the caller: in the sanitizer build
        # the leak checker also runs when Chiudi and Yes end the program, with
        # the accessibility bridge loaded.
        self.proc = desktop.spawn("vorlenta", [path], env)
        try:
            self.app = wait_until(self._application, 60, "the program to appear on the accessibility bus")
            self.frame = wait_until(lambda: find(self.app, pyatspi.ROLE_FRAME, CAPTION), 30, "the main window",
                                    fact=Fact("CAPTION", CAPTION), seen=self.window_titles)
            if activated:  # else, with no window manager, nothing activates it
                wait_until(lambda: has_state(self.frame, pyatspi.STATE_ACTIVE), 30, "the main window to be active")
                wait_until(self.status_line, 30, "the first activation to write the status line")
                if desktop.finds_windows(env):
                    # A compositing window manager shows a new window some frames later, fading it in.
                    wait_until(self.on_screen, 30, "the main window on screen, its status bar in the form's colour",
                               fact=Fact("FORM_BACKGROUND", FORM_BACKGROUND), seen=self.status_bar_corners)
        except BaseException:
            self.stop()
            raise

    def on_screen(self):
        return all(pixel == FORM_BACKGROUND for pixel in self.status_bar_corners())

    def status_bar_corners(self):
        """The pixels at the status bar's bottom corners, where no text stands."""
        x, y, width, height = self.extents(self.frame)
        screen = self.desktop.screenshot()
        return [screen.pixel(px, y + height - 3) for px in (x + 2, x + width - 3)]

    def window_titles(self):
        return [acc.name for acc in children(self.app)]

    def _application(self):
        if self.proc.poll() is not None:
            raise DesktopError(f"the program exited with {self.proc.returncode} at start-up:\n"
                               + self.desktop.log_tail(self.proc))
        return application_of(self.proc.pid)

    @property
    def pid(self):
        return self.proc.pid

    def stop(self):
        self.desktop.stop_process(self.proc)

    def finish(self, case, more=lambda: ""):
        """After a test: the program's output (and more()) when the test failed or the program
        ended badly, then the program stopped."""
        if failed(case) or self.proc.poll() not in (None, 0):
            print(f"\n--- program output ({case.id()}):\n{self.output()}{more()}", file=sys.stderr)
        self.stop()

    def wait_for_exit(self, why="the program to end"):
        wait_until(lambda: self.proc.poll() is not None, 30, why)
        return self.proc.returncode

    def output(self, lines=40):
        return self.desktop.log_tail(self.proc, lines)

    def whole_output(self):
        return self.output(lines=10 ** 7)

    def platform_plugins(self):
        """The file names of the Qt platform plugins loaded into the program."""
        with open(f"/proc/{self.proc.pid}/maps") as maps:
            return {os.path.basename(line.split()[-1]) for line in maps if "/platforms/" in line}

    # ---- what a screen reader user meets

    def entry(self):
        return find(self.frame, pyatspi.ROLE_TEXT, ENTRY, text=True)

    def entry_text(self):
        return text_of(self.entry())

    def result_label(self, heading):
        return find(self.frame, pyatspi.ROLE_LABEL, heading, text=True)

    def result(self, heading):
        return text_of(self.result_label(heading))

    def results(self):
        return {heading: self.result(heading) for heading in HEADINGS}

    def heading(self, name):
        """The heading of that name: a showing label with no text of its own to read."""
        def is_heading(acc):
            if acc.getRole() != pyatspi.ROLE_LABEL or acc.name != name or not showing(acc):
                return False
            try:
                return acc.queryText() is None
            except NotImplementedError:
                return True
        found = find_all(self.frame, is_heading)
        if len(found) != 1:
            raise LookupError(f"{len(found)} headings named {name!r}")
        return found[0]

    def status_label(self):
        return find(find(self.frame, pyatspi.ROLE_STATUS_BAR), pyatspi.ROLE_LABEL)

    def status_line(self):
        return self.status_label().name

    def today(self):
        """The day the program counts up to, as its status line names it."""
        day = status_day(self.status_line())
        if day is None:
            raise LookupError(f"no day in the status line {self.status_line()!r}")
        return day

    def today_entry(self):
        """Today as the program fills it into the entry."""
        return date_entry(self.today())

    def expected_results(self, birth):
        """The results for birth, counted up to the program's today."""
        return expected_results(birth, self.today())

    def button(self):
        return find(self.frame, pyatspi.ROLE_PUSH_BUTTON, CALCULATE)

    def menu_item(self, name):
        return find(self.frame, pyatspi.ROLE_MENU_ITEM, name)

    def type_entry(self, text):
        self.entry().queryEditableText().setTextContents(text)
        wait_until(lambda: self.entry_text() == text, 10, f"Edit1 to hold {text!r}")

    def calculate(self, birth, timeout=10):
        """birth typed in and Calcola pressed: returns the results, once they are shown."""
        self.type_entry(date_entry(birth))
        press(self.button())  # no box follows a good date
        return self.wait_for_results(birth, timeout)

    def wait_for_results(self, birth, timeout=10):
        """The results for birth, once the window shows them."""
        def expected():
            return self.expected_results(birth)
        return wait_until(lambda: self.results() == expected() and self.results(), timeout, f"the results for {birth}",
                          fact=Fact("expected_results", expected), seen=self.results)

    def wait_for_entry_reset(self, why):
        """Edit1 refilled with the program's today."""
        wait_until(lambda: self.entry_text() == self.today_entry(), 10, why)

    def wait_for_focus_in_entry(self, why="the focus back in Edit1"):
        wait_until(lambda: has_state(self.entry(), pyatspi.STATE_FOCUSED), 10, why)

    # ---- the boxes

    def box(self, title):
        """The modal box with that title, once it is up."""
        def up():
            boxes = [acc for acc in children(self.app)
                     if acc.name == title and acc.getRole() in (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG)
                     and showing(acc)]
            return boxes[0] if len(boxes) == 1 else None
        return wait_until(up, 20, f"the box titled {title!r}", fact=Fact(_named(title), title), seen=self.boxes_up)

    def boxes_up(self):
        return [acc.name for acc in children(self.app) if acc.getRole() in (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG)
                and showing(acc)]

    def wait_for_box_gone(self, title, why):
        wait_until(lambda: title not in self.boxes_up(), 10, why)

    def answer(self, box, button):
        press(find(box, pyatspi.ROLE_PUSH_BUTTON, button))
        wait_until(lambda: not showing(box) or box.name not in self.boxes_up(), 20, f"{box.name!r} to close")

    def say_no(self):
        """The close question, once it is up, answered with its N key."""
        self.box(CONFIRM)
        self.key("n")
        self.wait_for_box_gone(CONFIRM, "N to answer No")

    def open_about(self):
        press(self.menu_item(INFO))  # the About box has no modal loop
        about = self.box(ABOUT)
        wait_until(lambda: has_state(about, pyatspi.STATE_ACTIVE), 10, "the About box to be active")
        return about

    # ---- from outside, the way a person does it

    def click(self, acc):
        self.desktop.click(acc, self.pid)

    def key(self, keys):
        self.desktop.key(keys)

    # ---- where things lie on the screen

    def extents(self, acc):
        """Where acc lies on the screen."""
        return self.desktop.extents(acc, self.pid)


def _named(text):
    """The name texts.py gives a text."""
    return next((name for name, value in vars(texts).items() if name.isupper() and value == text), repr(text))


def box_texts(box):
    return [acc.name for acc in find_all(box, lambda acc: acc.getRole() == pyatspi.ROLE_LABEL and showing(acc))]


def box_buttons(box):
    return sorted(acc.name for acc in find_all(box, lambda acc: acc.getRole() == pyatspi.ROLE_PUSH_BUTTON))


def box_has_icon(box):
    return bool(find_all(box, lambda acc: acc.getRole() == pyatspi.ROLE_IMAGE and showing(acc)))
