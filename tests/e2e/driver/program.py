# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
"""The real program on a desktop, as a user and a screen reader meet it: AT-SPI to read and set
what is on screen and to press commands, the desktop's own input where a key or a pointer click is
itself the behaviour. Commands that open a modal box are clicked with the pointer where there is
one: an accessible action does not return before the box it opens has closed. The headless sway
has no pointer, so there the action is sent without waiting for its answer."""

import os
import re
import sys

from .accessible import (action_index, application_of, children, find, find_all, has_state, press, pyatspi,
                         showing, text_of, top_level)
from .texts import AQUA, CAPTION, ENTRY, HEADINGS, date_entry, expected_results, status_day
from .waiting import DesktopError, wait_until


def failed(case):
    """Whether the running test has failed so far: from Python 3.11 on, a failure goes
    straight to the result and tearDown no longer sees it in _outcome.success."""
    result = case._outcome.result
    return any(getattr(test, "test_case", test) is case for test, _ in result.errors + result.failures)


class Program:
    def __init__(self, desktop, path, activated=True, extra_env=None):
        self.desktop = desktop
        env = dict(desktop.env)
        env.update(QT_ACCESSIBILITY="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        if not desktop.gnome:  # where both are there, the program picks one itself
            env.update(QT_QPA_PLATFORM="wayland" if desktop.wayland or desktop.kwin else "xcb")
        env.update(extra_env or {})  # a user's language or colour scheme
        # Sanitizer options pass through from the caller: in the sanitizer build
        # the leak checker also runs when Chiudi and Yes end the program, with
        # the accessibility bridge loaded.
        self.proc = desktop.spawn("vorlenta", [path], env)
        try:
            self.app = wait_until(self._application, 60, "the program to appear on the accessibility bus")
            self.frame = wait_until(lambda: find(self.app, pyatspi.ROLE_FRAME, CAPTION), 30, "the main window")
            if activated:  # else, with no window manager, nothing activates it
                wait_until(lambda: has_state(self.frame, pyatspi.STATE_ACTIVE), 30, "the main window to be active")
                wait_until(self.status_line, 30, "the first activation to write the status line")
                if desktop.kwin or not desktop.wayland and env.get("QT_QPA_PLATFORM") != "wayland":
                    # A compositing window manager shows a new window some frames later, fading it in. (A
                    # Wayland client's extents are not where it is on the screen.)
                    wait_until(self.on_screen, 10, "the main window on screen, its status bar aqua")
        except BaseException:
            self.stop()
            raise

    def on_screen(self):
        x, y, width, height = self.extents(self.frame)
        screen = self.desktop.screenshot()  # the status bar's bottom corners, where no text stands
        return all(screen.pixel(px, y + height - 3) == AQUA for px in (x + 2, x + width - 3))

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
        return find(self.frame, pyatspi.ROLE_PUSH_BUTTON, "Calcola")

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
        return wait_until(lambda: self.results() == self.expected_results(birth) and self.results(), timeout,
                          f"the results for {birth}")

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
        return wait_until(up, 20, f"the box titled {title!r}")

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
        self.box("Confirm")
        self.key("n")
        self.wait_for_box_gone("Confirm", "N to answer No")

    def open_about(self):
        press(self.menu_item("Info"))  # the About box has no modal loop
        about = self.box("Informazione")
        wait_until(lambda: has_state(about, pyatspi.STATE_ACTIVE), 10, "the About box to be active")
        return about

    # ---- from outside, the way a person does it

    def click(self, acc):
        if self.desktop.wayland:
            self.press_without_waiting(acc)
            return
        window = self.settled(top_level(acc)) if self.desktop.gnome else None
        x, y, width, height = self.extents(acc)
        self.desktop.click_at(x + width // 2, y + height // 2, x_window=window)
        self.desktop.park_pointer()

    def press_without_waiting(self, acc):
        """Sends the Press action and does not wait for it to return."""
        _, index = action_index(acc, "Press")
        address = self.desktop.run("dbus-send", "--session", "--print-reply=literal", "--dest=org.a11y.Bus",
                                   "/org/a11y/bus", "org.a11y.Bus.GetAddress", timeout=10).stdout.decode().strip()
        self.desktop.run("dbus-send", "--type=method_call", f"--bus={address}", f"--dest={acc.app.bus_name}",
                         acc.path, "org.a11y.atspi.Action.DoAction", f"int32:{index}")

    def settled(self, window):
        """GNOME: the window's X id, once the Shell has put it where the program takes it to be."""
        def agree():
            found = self.desktop.run("xdotool", "search", "--all", "--pid", str(self.proc.pid), "--name",
                                     f"^{re.escape(window.name)}$").stdout.decode().split()
            return found[0] if len(found) == 1 and tuple(
                round(value * self.desktop.x_scale) for value in self.desktop.geometry(found[0])
            ) == self.extents(window) else None
        return wait_until(agree, 10, f"the window {window.name!r} where the program takes it to be")

    def key(self, keys):
        self.desktop.key(keys)

    # ---- where things lie on the screen

    def extents(self, acc):
        """Where acc lies on the screen."""
        desktop = self.desktop
        box = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        if desktop.kwin:
            window = top_level(acc)
            origin = window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            x, y = self.kwin_client_origin(window.name, origin.width, origin.height)
            # KWin and the program count logical pixels; the screen, the monitor's.
            return tuple(round(value * desktop.scale) for value in
                         (x + box.x - origin.x, y + box.y - origin.y, box.width, box.height))
        if not desktop.wayland:
            # Qt gives them in its own scaled pixels; the X screen, GNOME's too, counts the monitor's.
            return tuple(round(value * desktop.scale) for value in (box.x, box.y, box.width, box.height))
        # A Wayland client does not know where the compositor put its windows; it
        # knows where acc lies within its own.
        window = top_level(acc)
        origin = window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        x, y, _, _ = self.compositor_window(window.name)["rect"]
        return x + box.x - origin.x, y + box.y - origin.y, box.width, box.height

    def kwin_window(self, title):
        """KWin: its one window of that title. KWin shows a title with the spaces around it trimmed."""
        def one():
            found = [window for window in self.desktop.kwin_windows() if window["title"] == title.strip()]
            return found[0] if len(found) == 1 else None
        return wait_until(one, 10, f"KWin to show one window titled {title!r}")

    def kwin_client_origin(self, title, width, height):
        """KWin: where the window's own area, width × height, lies on the screen. KWin tells where
        the window lies with its frame: the frame's sides and bottom are alike, the title bar the rest."""
        x, y, frame_width, frame_height = self.kwin_window(title)["frame"]
        side = (frame_width - width) // 2
        return x + side, y + frame_height - height - side

    def compositor_window(self, title):
        """Wayland: the compositor's one window of this program with that title."""
        def one():
            found = [window for window in self.desktop.windows()
                     if window["pid"] == self.proc.pid and window["title"] == title]
            return found[0] if len(found) == 1 else None
        return wait_until(one, 10, f"the compositor to show the window titled {title!r}")


def box_texts(box):
    return [acc.name for acc in find_all(box, lambda acc: acc.getRole() == pyatspi.ROLE_LABEL and showing(acc))]


def box_buttons(box):
    return sorted(acc.name for acc in find_all(box, lambda acc: acc.getRole() == pyatspi.ROLE_PUSH_BUTTON))


def box_has_icon(box):
    return bool(find_all(box, lambda acc: acc.getRole() == pyatspi.ROLE_IMAGE and showing(acc)))
