# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
"""The real program in a real window, driven from outside as assistive
technology drives it: AT-SPI to read and set what is on screen and to press
commands, xdotool (X11) or wtype (Wayland) where a key or a pointer click is
itself the behaviour.

    test_program.py [--server x11|wayland|gnome|kwin] [--window-manager NAME] PATH_TO_VORLENTA [unittest options]

On X11, Xvfb and a window manager: openbox, or one named (mutter, kwin_x11,
xfwm4). On Wayland, sway's headless backend with the program on Qt's wayland
platform plugin; on kwin, KWin's virtual backend, the program on the same plugin
and clicked with KWin's fake pointer. Commands that open a modal box are
clicked with the pointer on X11: an accessible action does not return before
the box it opens has closed. The headless compositor has no pointer, so there
the action is sent without waiting for its answer.
"""

import atexit
import datetime
import os
import re
import signal
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from virtualdesktop import SERVERS, WINDOW_MANAGERS, DesktopError, VirtualDesktop, wait_until  # noqa: E402
from xserver import Backdrop, XServer  # noqa: E402

PROGRAM = None
SERVER = "x11"
WINDOW_MANAGER = "openbox"  # on X11
SCALE = 1
DESKTOP = None
BACKDROP = None  # X11: the desktop window under the program's
pyatspi = None

CAPTION = "    Vorlenta    "
ENTRY = "La tua data di nascita : "
AGE_LINE = "La tua età  :"
DAYS = "La tua età in giorni :"
HOURS = "La tua età in ore :"
AQUA = (0, 255, 255)
ERROR_TEXT = "ERRORE: \n La dta di nascita va scritta correttamente\n GG/MM/AAAA  esempio  03/11/2007"
EMPTY_TEXT = "Inserire la data di nascita con separatore / !"
SETTLE = 0.8  # time given to a key that must have no effect
SHADOW = 16  # how far a shadow or tint may shift a colour in any channel
DESKTOP_ID = "it.vorlenta.Vorlenta"
SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def setUpModule():
    global DESKTOP, BACKDROP, pyatspi
    # A timeout's SIGTERM unwinds like Ctrl+C, so that everything started is stopped.
    signal.signal(signal.SIGTERM, signal.default_int_handler)
    DESKTOP = VirtualDesktop(SERVER, window_manager=WINDOW_MANAGER, scale=SCALE).start()
    atexit.register(DESKTOP.stop)
    if DESKTOP.server == "x11":
        # One colour behind the window wherever it is cut away, whatever the window manager paints there.
        BACKDROP = Backdrop(DESKTOP.display, DESKTOP.WIDTH, DESKTOP.HEIGHT)
    # libatspi finds the buses from the environment when it first connects: on
    # X11 from the display's root window, else from the session bus.
    os.environ.update(DBUS_SESSION_BUS_ADDRESS=DESKTOP.env["DBUS_SESSION_BUS_ADDRESS"],
                      XDG_RUNTIME_DIR=DESKTOP.env["XDG_RUNTIME_DIR"])
    for name in ("DISPLAY", "WAYLAND_DISPLAY"):
        if name in DESKTOP.env:
            os.environ[name] = DESKTOP.env[name]
        else:
            os.environ.pop(name, None)
    os.environ.pop("AT_SPI_BUS_ADDRESS", None)
    try:
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi
        import pyatspi as module
    except (ImportError, ValueError) as error:
        DESKTOP.stop()
        raise DesktopError(f"AT-SPI for Python is missing in {sys.executable} ({error}): install python3-pyatspi "
                           "and gir1.2-atspi-2.0, and run these tests with Debian's /usr/bin/python3")
    Atspi.set_timeout(5000, 15000)  # no call may hang on a busy program
    pyatspi = module


def tearDownModule():
    if BACKDROP:
        BACKDROP.close()
    if DESKTOP:
        DESKTOP.stop()


# ---- reading the accessibility tree --------------------------------------------

def children(acc):
    try:
        return [child for child in acc if child is not None]
    except Exception:  # gone while being read
        return []


def find_all(root, predicate):
    found, pending = [], [root]
    while pending:
        acc = pending.pop()
        try:
            if predicate(acc):
                found.append(acc)
        except Exception:
            continue
        pending.extend(reversed(children(acc)))
    return found


def find(root, role, name=None, text=False):
    """The one showing object of that role (and name); text: it offers the Text interface."""
    def matches(acc):
        return (acc.getRole() == role and (name is None or acc.name == name)
                and (not text or acc.queryText() is not None) and showing(acc))
    found = find_all(root, matches)
    if len(found) != 1:
        raise LookupError(f"{len(found)} showing objects of role {role} named {name!r}")
    return found[0]


def showing(acc):
    return acc.getState().contains(pyatspi.STATE_SHOWING)


def has_state(acc, state):
    return acc.getState().contains(state)


def text_of(acc):
    return acc.queryText().getText(0, -1)


def selections(acc):
    text = acc.queryText()
    return [text.getSelection(i) for i in range(text.getNSelections())]


def application_of(proc):
    """The process's application on the accessibility bus, or None while it is not there."""
    for app in children(pyatspi.Registry.getDesktop(0)):
        if app.get_process_id() == proc.pid:
            return app
    return None


def top_level(acc):
    """The window that acc lies in: the application's child on the way up."""
    while True:
        parent = acc.parent
        if parent is None or parent.getRole() == pyatspi.ROLE_APPLICATION:
            return acc
        acc = parent


def extents(acc):
    """Where acc lies on the screen."""
    box = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    if DESKTOP.kwin:
        window = top_level(acc)
        origin = window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        x, y = kwin_client_origin(window.name, origin.width, origin.height)
        # KWin and the program count logical pixels; the screen, the monitor's.
        return tuple(round(value * DESKTOP.scale) for value in
                     (x + box.x - origin.x, y + box.y - origin.y, box.width, box.height))
    if not DESKTOP.wayland:
        # Qt gives them in its own scaled pixels; GNOME's X11 screen counts the monitor's.
        scale = DESKTOP.scale if DESKTOP.gnome else 1
        return tuple(round(value * scale) for value in (box.x, box.y, box.width, box.height))
    # A Wayland client does not know where the compositor put its windows; it
    # knows where acc lies within its own.
    window = top_level(acc)
    origin = window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    x, y, _, _ = compositor_window(window.get_process_id(), window.name)["rect"]
    return x + box.x - origin.x, y + box.y - origin.y, box.width, box.height


def kwin_client_origin(title, width, height):
    """KWin: where the window's own area, width × height, lies on the screen. KWin tells where
    the window lies with its frame: the frame's sides and bottom are alike, the title bar the rest."""
    def one():
        # KWin shows a title with the spaces around it trimmed.
        found = [window["frame"] for window in DESKTOP.kwin_windows() if window["title"] == title.strip()]
        return found[0] if len(found) == 1 else None
    x, y, frame_width, frame_height = wait_until(one, 10, f"KWin to show the window titled {title!r}")
    side = (frame_width - width) // 2
    return x + side, y + frame_height - height - side


def compositor_window(pid, title):
    """Wayland: the compositor's one window of that process and title."""
    def one():
        found = [window for window in DESKTOP.windows() if window["pid"] == pid and window["title"] == title]
        return found[0] if len(found) == 1 else None
    return wait_until(one, 10, f"the compositor to show the window titled {title!r}")


def action_index(acc, name):
    action = acc.queryAction()
    return action, [action.getName(i) for i in range(action.nActions)].index(name)


def press(acc):
    action, index = action_index(acc, "Press")
    action.doAction(index)


def press_without_waiting(acc):
    """Sends the Press action and does not wait for it to return."""
    _, index = action_index(acc, "Press")
    address = subprocess.run(["dbus-send", "--session", "--print-reply=literal", "--dest=org.a11y.Bus",
                              "/org/a11y/bus", "org.a11y.Bus.GetAddress"], env=DESKTOP.env, check=True,
                             capture_output=True, text=True, timeout=10).stdout.strip()
    DESKTOP.run("dbus-send", "--type=method_call", f"--bus={address}", f"--dest={acc.app.bus_name}", acc.path,
                "org.a11y.atspi.Action.DoAction", f"int32:{index}")


def park_pointer():
    """No hint left standing over a control. The headless sway has no pointer."""
    DESKTOP.park_pointer()


# ---- the program ---------------------------------------------------------------

def failed(case):
    """Whether the running test has failed so far: from Python 3.11 on, a failure goes
    straight to the result and tearDown no longer sees it in _outcome.success."""
    result = case._outcome.result
    return any(getattr(test, "test_case", test) is case for test, _ in result.errors + result.failures)


class Program:
    def __init__(self, activated=True, extra_env=None):
        env = dict(DESKTOP.env)
        env.update(QT_ACCESSIBILITY="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        if not DESKTOP.gnome:  # where both are there, the program picks one itself
            env.update(QT_QPA_PLATFORM="wayland" if DESKTOP.wayland or DESKTOP.kwin else "xcb")
        env.update(extra_env or {})  # a user's language or colour scheme
        # Sanitizer options pass through from the caller: in the sanitizer build
        # the leak checker also runs when Chiudi and Yes end the program, with
        # the accessibility bridge loaded.
        self.proc = DESKTOP.spawn("vorlenta", [PROGRAM], env)
        try:
            self.app = wait_until(self._application, 60, "the program to appear on the accessibility bus")
            self.frame = wait_until(lambda: find(self.app, pyatspi.ROLE_FRAME, CAPTION), 30, "the main window")
            if activated:  # else, with no window manager, nothing activates it
                wait_until(lambda: has_state(self.frame, pyatspi.STATE_ACTIVE), 30, "the main window to be active")
                wait_until(self.status_line, 30, "the first activation to write the status line")
                if DESKTOP.kwin or not DESKTOP.wayland and env.get("QT_QPA_PLATFORM") != "wayland":
                    # A compositing window manager shows a new window some frames later, fading it in. (A
                    # Wayland client's extents are not where it is on the screen.)
                    wait_until(self.on_screen, 10, "the main window on screen, its status bar aqua")
        except BaseException:
            self.stop()
            raise

    def on_screen(self):
        x, y, width, height = extents(self.frame)
        screen = DESKTOP.screenshot()  # the status bar's bottom corners, where no text stands
        return all(screen.pixel(px, y + height - 3) == AQUA for px in (x + 2, x + width - 3))

    def _application(self):
        if self.proc.poll() is not None:
            raise DesktopError(f"the program exited with {self.proc.returncode} at start-up:\n"
                               + DESKTOP.log_tail(self.proc))
        return application_of(self.proc)

    def stop(self):
        DESKTOP.stop_process(self.proc)

    def finish(self, case, more=""):
        """After a test: the program's output (and more) when the test failed or the program
        ended badly, then the program stopped."""
        if failed(case) or self.proc.poll() not in (None, 0):
            print(f"\n--- program output ({case.id()}):\n{self.output()}{more}", file=sys.stderr)
        self.stop()

    def output(self, lines=40):
        return DESKTOP.log_tail(self.proc, lines)

    def platform_plugins(self):
        """The file names of the Qt platform plugins loaded into the program."""
        with open(f"/proc/{self.proc.pid}/maps") as maps:
            return {os.path.basename(line.split()[-1]) for line in maps if "/platforms/" in line}

    # What a screen reader user meets.
    def entry(self):
        return find(self.frame, pyatspi.ROLE_TEXT, ENTRY, text=True)

    def result(self, heading):
        return text_of(find(self.frame, pyatspi.ROLE_LABEL, heading, text=True))

    def results(self):
        return {heading: self.result(heading) for heading in (AGE_LINE, DAYS, HOURS)}

    def status_line(self):
        bar = find(self.frame, pyatspi.ROLE_STATUS_BAR)
        return find(bar, pyatspi.ROLE_LABEL).name

    def button(self):
        return find(self.frame, pyatspi.ROLE_PUSH_BUTTON, "Calcola")

    def menu_item(self, name):
        return find(self.frame, pyatspi.ROLE_MENU_ITEM, name)

    def type_entry(self, text):
        self.entry().queryEditableText().setTextContents(text)
        wait_until(lambda: text_of(self.entry()) == text, 10, f"Edit1 to hold {text!r}")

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

    def answer(self, box, button):
        press(find(box, pyatspi.ROLE_PUSH_BUTTON, button))
        wait_until(lambda: not showing(box) or box.name not in self.boxes_up(), 20, f"{box.name!r} to close")

    # From outside, the way a person does it.
    def click(self, acc):
        if DESKTOP.wayland:
            press_without_waiting(acc)
            return
        window = self.settled(top_level(acc)) if DESKTOP.gnome else None
        x, y, width, height = extents(acc)
        DESKTOP.click_at(x + width // 2, y + height // 2, x_window=window)
        park_pointer()

    def settled(self, window):
        """GNOME: the window's X id, once the Shell has put it where the program takes it to be."""
        def agree():
            found = DESKTOP.run("xdotool", "search", "--all", "--pid", str(self.proc.pid), "--name",
                                f"^{re.escape(window.name)}$").stdout.decode().split()
            return found[0] if len(found) == 1 and tuple(
                round(value * DESKTOP.x_scale) for value in DESKTOP.geometry(found[0])) == extents(window) else None
        return wait_until(agree, 10, f"the window {window.name!r} where the program takes it to be")

    def key(self, keys):
        DESKTOP.key(keys)


def box_texts(box):
    return [acc.name for acc in find_all(box, lambda acc: acc.getRole() == pyatspi.ROLE_LABEL and showing(acc))]


def box_buttons(box):
    return sorted(acc.name for acc in find_all(box, lambda acc: acc.getRole() == pyatspi.ROLE_PUSH_BUTTON))


def box_has_icon(box):
    return bool(find_all(box, lambda acc: acc.getRole() == pyatspi.ROLE_IMAGE and showing(acc)))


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


def today_entry():
    return datetime.date.today().strftime("%d/%m/%Y")


# ---- the window's outline on screen -------------------------------------------

class Outline:
    """Pixels that tell a whole window from a cut one."""

    def __init__(self, program):
        x, y, width, height = extents(program.frame)
        inset = 2
        self.corners = [(x + inset, y + inset), (x + width - 1 - inset, y + inset),
                        (x + inset, y + height - 1 - inset), (x + width - 1 - inset, y + height - 1 - inset)]
        # The split opens in the middle of the window; at the top a menu item may light up.
        self.middles = [(x + width // 2, y + height - 1 - inset)]
        self.background_point = (0, DESKTOP.HEIGHT - 1)  # nothing stands in the screen's corner
        # Once the window is drawn there: the desktop may still be placing it.
        self.whole = wait_until(lambda: self._drawn(DESKTOP.screenshot()), 10, "the window drawn whole on screen")

    def _drawn(self, screen):
        return None if self.cut_points(screen) else self.read(screen)

    def read(self, screen):
        return [screen.pixel(*point) for point in self.corners + self.middles]

    def background(self, screen):
        return screen.pixel(*self.background_point)

    def is_whole(self, screen):
        # A window manager may tint the window's edge a shade as it gives the frame back.
        return all(near(colour, whole) for colour, whole in zip(self.read(screen), self.whole))

    def cut_points(self, screen):
        """The outline's points where the screen's background shows through, though perhaps under the
        shadow a window manager casts around the box."""
        back = self.background(screen)
        return [point for point, colour in zip(self.corners + self.middles, self.read(screen)) if near(colour, back)]

    def corners_cut(self, screen):
        return set(self.corners) <= set(self.cut_points(screen))


class WindowFrame:
    """X11: the frame the window manager gives the main window, as it was when the test began."""

    def __init__(self, case):
        self.x = None
        if DESKTOP.wayland or not DESKTOP.window_manager:
            return
        self.x = XServer(DESKTOP.display)
        case.addCleanup(self.x.close)
        self.wid = self.x.window(case.program.proc.pid, CAPTION)
        self.extents = self.x.frame_extents(self.wid)

    def assertBack(self, case):
        """The window carries no shape and its frame is as it was."""
        if self.x is None:
            return
        wait_until(lambda: self.x.shape(self.wid) is None, 10,
                   f"the window whole again to carry no shape (now {self.x.shape(self.wid)})")
        wait_until(lambda: self.x.frame_extents(self.wid) == self.extents, 10,
                   f"the frame back as at start, {self.extents} (now {self.x.frame_extents(self.wid)})")


def near(colour, other):
    return max(abs(a - b) for a, b in zip(colour, other)) <= SHADOW


def inside(point, rectangles):
    return any(x <= point[0] < x + width and y <= point[1] < y + height for x, y, width, height in rectangles)


def outside(point, rect):
    x, y, width, height = rect
    return not (x <= point[0] < x + width and y <= point[1] < y + height)


# ---- the flows -----------------------------------------------------------------

class ProgramTest(unittest.TestCase):
    def setUp(self):
        self.program = Program()
        park_pointer()

    def tearDown(self):
        self.program.finish(self)

    def assertStillRunning(self):
        self.assertIsNone(self.program.proc.poll(), "the program ended:\n" + self.program.output())

    def test_start_up_shows_today_in_status_line_and_entry(self):
        today = datetime.date.today()
        self.assertEqual(self.program.status_line(),
                         f" Abbiamo Calcolato fino al: {today.day}.{today.month}.{today.year}")
        entry = self.program.entry()
        self.assertEqual(text_of(entry), today_entry())
        self.assertTrue(has_state(entry, pyatspi.STATE_FOCUSED), "Edit1 has the focus at start")
        self.assertEqual(selections(entry), [(0, len(today_entry()))], "today's date not selected at start")
        self.assertEqual(self.program.results(), {AGE_LINE: "", DAYS: "", HOURS: ""})

    def test_good_date_gives_the_three_results(self):
        self.program.type_entry("03/11/2007")
        press(self.program.button())  # no box follows a good date
        expected = expected_results(datetime.date(2007, 11, 3), datetime.date.today())
        wait_until(lambda: self.program.results() == expected, 10, f"the results {expected}")
        self.assertEqual(text_of(self.program.entry()), "03/11/2007")

    def test_empty_entry_gets_its_message(self):
        self.program.type_entry("")
        self.program.click(self.program.button())
        box = self.program.box("vorlenta")
        self.assertEqual(box_texts(box), [EMPTY_TEXT])
        self.assertEqual(box_buttons(box), ["OK"])
        self.assertFalse(box_has_icon(box), "the plain message has no icon")
        self.program.answer(box, "OK")
        wait_until(lambda: text_of(self.program.entry()) == today_entry(), 10, "Edit1 refilled with today")
        self.assertEqual(self.program.results(), {AGE_LINE: "", DAYS: "", HOURS: ""})
        self.assertStillRunning()

    def test_malformed_and_impossible_dates_get_the_error_box(self):
        self.program.type_entry("03/11/2007")
        press(self.program.button())
        age_line = expected_results(datetime.date(2007, 11, 3), datetime.date.today())[AGE_LINE]
        wait_until(lambda: self.program.result(AGE_LINE) == age_line, 10, "a first calculation")
        for entry in ("1/1/2000", "31/02/2007"):
            with self.subTest(entry=entry):
                self.program.type_entry(entry)
                self.program.click(self.program.button())
                box = self.program.box("Error")
                self.assertEqual(box_texts(box), [ERROR_TEXT])
                self.assertEqual(box_buttons(box), ["OK"])
                self.assertTrue(box_has_icon(box), "the error box shows its icon")
                self.program.answer(box, "OK")
                wait_until(lambda: text_of(self.program.entry()) == today_entry(), 10, "Edit1 reset to today")
                # On Wayland the compositor hands the focus back to the main window in its own time.
                wait_until(lambda: has_state(self.program.entry(), pyatspi.STATE_FOCUSED), 10,
                           "the focus back in Edit1")
                self.assertEqual(self.program.results(), {AGE_LINE: age_line, DAYS: "", HOURS: ""})
        self.assertStillRunning()

    def test_about_box_ignores_escape_and_enter_refreshes_the_date(self):
        self.program.type_entry("not a date")
        press(self.program.menu_item("Info"))  # the About box has no modal loop
        about = self.program.box("Informazione")
        wait_until(lambda: has_state(about, pyatspi.STATE_ACTIVE), 10, "the About box to be active")
        self.assertFalse(has_state(self.program.entry(), pyatspi.STATE_ENABLED), "Edit1 off while About is up")

        self.program.key("Escape")
        time.sleep(SETTLE)
        self.assertIn("Informazione", self.program.boxes_up(), "Escape closed the About box")
        self.assertEqual(text_of(self.program.entry()), "not a date")

        self.program.key("Return")
        wait_until(lambda: "Informazione" not in self.program.boxes_up(), 10, "Enter to dismiss the About box")
        wait_until(lambda: text_of(self.program.entry()) == today_entry(), 10, "the activation to refresh Edit1")
        self.assertTrue(has_state(self.program.entry(), pyatspi.STATE_ENABLED))
        wait_until(lambda: has_state(self.program.frame, pyatspi.STATE_ACTIVE), 10, "the main window active again")
        wait_until(lambda: has_state(self.program.entry(), pyatspi.STATE_FOCUSED), 10, "the focus back in Edit1")

    def test_enter_in_entry_does_not_calculate_alt_c_does(self):
        self.program.type_entry("03/11/2007")
        self.assertTrue(has_state(self.program.entry(), pyatspi.STATE_FOCUSED))
        self.program.key("Return")
        time.sleep(SETTLE)
        self.assertEqual(self.program.result(DAYS), "", "Enter in Edit1 calculated")
        self.assertEqual(self.program.boxes_up(), [])

        self.program.key("alt+c")
        expected = expected_results(datetime.date(2007, 11, 3), datetime.date.today())
        wait_until(lambda: self.program.results() == expected, 10, f"Alt+C to give {expected}")

    def test_alt_f4_then_no_keeps_the_program_whole_with_its_frame(self):
        outline = Outline(self.program)
        frame = WindowFrame(self)
        self.program.key("alt+F4")
        box = self.program.box("Confirm")
        self.assertEqual(box_texts(box), ["Termino ora? ?"])
        self.assertEqual(box_buttons(box), ["No", "Yes"])
        self.program.answer(box, "No")
        wait_until(lambda: outline.is_whole(DESKTOP.screenshot()), 10, "the window to be whole again")
        frame.assertBack(self)
        time.sleep(SETTLE)  # the animation has stopped: still whole a while later
        self.assertTrue(outline.is_whole(DESKTOP.screenshot()))
        frame.assertBack(self)
        self.assertStillRunning()
        self.assertTrue(showing(self.program.frame))

    def test_chiudi_then_yes_ends_with_exit_code_0(self):
        self.program.click(self.program.menu_item("Chiudi"))
        box = self.program.box("Confirm")
        self.assertEqual(box_texts(box), ["Termino ora? ?"])
        press(find(box, pyatspi.ROLE_PUSH_BUTTON, "Yes"))
        wait_until(lambda: self.program.proc.poll() is not None, 30, "the program to end")
        self.assertEqual(self.program.proc.returncode, 0, self.program.output())

    def test_aqua_client_area_and_outline_cut_while_confirming(self):
        frame = self.program.frame
        client = extents(find(frame, pyatspi.ROLE_FILLER))
        controls = [extents(acc) for acc in children(find(frame, pyatspi.ROLE_FILLER))]
        outline = Outline(self.program)  # once the window is drawn where it stands
        screen = DESKTOP.screenshot()
        x, y, width, height = client
        free = [(px, py) for px in range(x + 1, x + width - 1, 4) for py in range(y + 1, y + height - 1, 4)
                if all(outside((px, py), (cx - 1, cy - 1, cw + 2, ch + 2)) for cx, cy, cw, ch in controls)]
        self.assertGreater(len(free), 100, "hardly any free client area to look at")
        wrong = [(point, screen.pixel(*point)) for point in free if screen.pixel(*point) != AQUA]
        self.assertEqual(wrong[:10], [], "client area not aqua where no control stands")

        self.assertNotEqual(outline.background(screen), AQUA, "the desktop behind the window is aqua itself")
        self.program.click(self.program.menu_item("Chiudi"))
        box = self.program.box("Confirm")
        covered = [point for point in outline.corners if not outside(point, extents(box))]
        self.assertEqual(covered, [], "the box covers the window's corners: nothing to see there")
        wait_until(lambda: outline.cut_points(DESKTOP.screenshot()), 10, "the outline to start animating")

        def corners_cut():
            shot = DESKTOP.screenshot()
            self.assertTrue(outline.cut_points(shot), "the window was whole while the box was open")
            return outline.corners_cut(shot)
        wait_until(corners_cut, 20, "a screenshot with the window's four corners cut away")

        self.program.answer(box, "No")
        wait_until(lambda: outline.is_whole(DESKTOP.screenshot()), 10, "the window to be whole after No")
        self.assertStillRunning()


class X11Test(unittest.TestCase):
    """What the X server itself tells of the program's windows."""

    maxDiff = None

    def setUp(self):
        if DESKTOP.server != "x11":
            self.skipTest("an X11 session under a window manager of its own only")
        self.program = Program()
        park_pointer()
        self.x = XServer(DESKTOP.display)
        self.main = self.x.window(self.program.proc.pid, CAPTION)

    def tearDown(self):
        self.x.close()
        self.program.finish(self)

    def test_windows_name_their_desktop_entry(self):
        with open(os.path.join(SOURCE_DIR, "resources", f"{DESKTOP_ID}.desktop")) as entry:
            startup_class = re.search(r"^StartupWMClass=(.*)$", entry.read(), re.M).group(1)
        self.program.type_entry("")
        self.program.click(self.program.button())
        box = self.program.box("vorlenta")
        for title in (CAPTION, "vorlenta"):
            with self.subTest(window=title):
                wid = self.x.window(self.program.proc.pid, title)
                # As GNOME Shell and KDE's task manager read it, and docks that know only the class.
                self.assertEqual(self.x.text(wid, "_GTK_APPLICATION_ID"), DESKTOP_ID)
                self.assertEqual(self.x.text(wid, "_KDE_NET_WM_DESKTOP_FILE"), DESKTOP_ID)
                self.assertEqual(self.x.wm_class(wid)[1], startup_class)
        self.program.answer(box, "OK")

    def test_clicks_go_through_where_the_window_is_cut_away(self):
        # While the box is up, the X server hands a click where the window is cut away to the desktop
        # behind it, and one where it is drawn to the window.
        left, top, width, height = DESKTOP.geometry(hex(self.main))
        self.program.click(self.program.menu_item("Chiudi"))
        box = self.program.box("Confirm")
        bx, by, bw, bh = self.x.frame(self.x.window(self.program.proc.pid, "Confirm"))
        points = [(px, py) for px in (3, width // 4, width // 2, width * 3 // 4, width - 4) for py in (3, height - 4)
                  if outside((left + px, top + py), (bx - 10, by - 10, bw + 20, bh + 20))]
        self.assertGreaterEqual(len(points), 6, "the box covers most of the window")
        # A window manager that takes the frame from a shaped window does so as the first shapes come, and
        # may move or frame the window again meanwhile: its shape, place and frame are read again around each
        # point looked at.
        seen = set()

        def third_shape():
            seen.add(tuple(self.x.shape(self.main) or ()))
            return len(seen - {()}) >= 3
        try:
            wait_until(third_shape, 10, "the animation's third shape")
        except AssertionError:
            raise AssertionError(f"no third shape in 10 s; seen {len(seen)}: {sorted(seen)[:3]}; boxes up "
                                 f"{self.program.boxes_up()}") from None

        def state():
            return self.x.shape(self.main), self.x.top_left(self.main), self.x.frame(self.main)
        samples = {True: [], False: []}  # drawn or cut away: the windows the X server finds under each point

        def sampled_both():
            for px, py in points:
                shape, (x, y), _ = before = state()
                if shape is None:
                    continue  # not cut yet
                under = self.x.windows_under(x + px, y + py)
                # Else the animation, or the window manager, moved on meanwhile: kwin_x11 now and then answers
                # a look with a window of its own as it frames the window again.
                if state() == before and self.x.windows_under(x + px, y + py) == under and state() == before:
                    samples[inside((px, py), shape)].append(((px, py), under, shape))
            return all(len(found) >= 8 for found in samples.values())
        wait_until(sampled_both, 20, "8 drawn points and 8 cut-away ones")

        backdrop = BACKDROP.window.id
        taken = [(point, [hex(wid) for wid in under], shape) for point, under, shape in samples[False]
                 if under[-1:] != [backdrop]]
        self.assertEqual(taken, [], f"{len(taken)} of {len(samples[False])} cut-away points are not the desktop's "
                                    f"({hex(backdrop)}); the window is {hex(self.main)}")
        missed = [(point, [hex(wid) for wid in under], shape) for point, under, shape in samples[True]
                  if under[-1:] != [self.main]]
        self.assertEqual(missed, [], f"{len(missed)} of {len(samples[True])} drawn points are not the window's "
                                     f"({hex(self.main)})")

        # And the clicks themselves, counted apart: after a click a window manager may hold the pointer a while.
        reached = []  # for each click at a point cut away while the window kept its shape: did the desktop get it

        def clicked_five():
            shape, (x, y), _ = before = state()
            cut = [(x + px, y + py) for px, py in points if shape and not inside((px, py), shape)]
            if cut:
                pressed = BACKDROP.presses()
                self.x.move_pointer(*cut[0])
                self.x.click()
                if state() != before:
                    return False  # the animation moved on meanwhile
                try:
                    wait_until(lambda: BACKDROP.presses() > pressed, 1, "the desktop to get the click")
                    reached.append(True)
                except AssertionError:
                    reached.append(False)
            return len(reached) >= 5
        wait_until(clicked_five, 20, "5 clicks at cut-away points")
        park_pointer()
        self.assertNotIn(False, reached, f"{reached.count(False)} of {len(reached)} clicks at cut-away points did not "
                                         "reach the desktop")
        self.program.answer(box, "No")
        self.assertStillRunning()

    def assertStillRunning(self):
        self.assertIsNone(self.program.proc.poll(), "the program ended:\n" + self.program.output())


class WaylandTest(unittest.TestCase):
    """What only a Wayland session asks of the program."""

    def setUp(self):
        if not DESKTOP.wayland:
            self.skipTest("a Wayland session only")
        self.program = None

    def tearDown(self):
        if self.program:
            self.program.finish(self)

    def test_runs_natively_and_matches_its_desktop_entry(self):
        self.program = Program()
        self.assertEqual({name for name in self.program.platform_plugins() if name.startswith("libq")},
                         {"libqwayland-generic.so"}, "not on Qt's wayland platform plugin")
        window = compositor_window(self.program.proc.pid, CAPTION)
        self.assertEqual(window["shell"], "xdg_shell", "not a native Wayland window")
        self.assertEqual(window["app_id"], DESKTOP_ID)
        self.program.type_entry("")
        self.program.click(self.program.button())
        box = self.program.box("vorlenta")
        self.assertEqual(compositor_window(self.program.proc.pid, "vorlenta")["app_id"], DESKTOP_ID)
        self.program.answer(box, "OK")

    def test_window_painted_whole_when_handed_its_own_frame(self):
        # Translucent for its closing animation, the window has nothing under its children;
        # a frame handed to it after it was first painted brings new buffers.
        self.program = Program()
        pid = self.program.proc.pid
        _, _, width, height = compositor_window(pid, CAPTION)["rect"]
        DESKTOP.run("swaymsg", f"[pid={pid}] border csd")
        wait_until(lambda: compositor_window(pid, CAPTION)["rect"][2:] != (width, height), 10,
                   "the window to draw its own frame")
        time.sleep(SETTLE)
        x, y, width, height = compositor_window(pid, CAPTION)["rect"]
        screen = DESKTOP.screenshot()
        back = screen.pixel(0, DESKTOP.HEIGHT - 1)
        through = sum(screen.pixel(px, py) == back for px in range(x, x + width) for py in range(y, y + height))
        # A few pixels of dark text may match the desktop's colour.
        self.assertLess(through, width * height // 100, "the desktop shows through the window")

    def test_boxes_name_the_main_window_as_their_parent(self):
        # The compositor keeps a window above the one it names as its parent; the
        # client's side of the protocol, as the Wayland library logs it, shows whom.
        self.program = Program(extra_env={"WAYLAND_DEBUG": "client"})
        self.program.click(self.program.menu_item("Chiudi"))
        self.program.answer(self.program.box("Confirm"), "No")
        press(self.program.menu_item("Info"))
        about = self.program.box("Informazione")
        self.program.key("Return")
        wait_until(lambda: not showing(about) or "Informazione" not in self.program.boxes_up(), 10,
                   "Enter to dismiss the About box")
        windows = toplevels(self.program.output(lines=10 ** 7))
        main_window, _ = windows[CAPTION]
        self.assertEqual({title: parent for title, (_, parent) in windows.items() if title != CAPTION},
                         {"Confirm": main_window, "Informazione": main_window})


class KWinTest(unittest.TestCase):
    """What KWin's Wayland session, which frames the windows itself, shows of the program."""

    def setUp(self):
        if not DESKTOP.kwin:
            self.skipTest("a KWin session only")
        self.program = None

    def tearDown(self):
        if self.program:
            self.program.finish(self)

    @staticmethod
    def kwin_window(title):
        def one():
            found = [window for window in DESKTOP.kwin_windows() if window["title"] == title.strip()]
            return found[0] if len(found) == 1 else None
        return wait_until(one, 10, f"KWin to show one window titled {title!r}")

    def test_runs_natively_framed_by_kwin_and_matches_its_desktop_entry(self):
        self.program = Program()
        self.assertEqual({name for name in self.program.platform_plugins() if name.startswith("libq")},
                         {"libqwayland-generic.so"}, "not on Qt's wayland platform plugin")
        main_window = self.kwin_window(CAPTION)
        self.assertEqual(main_window["app_id"], DESKTOP_ID)
        own = self.program.frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        _, _, width, height = main_window["frame"]
        self.assertGreater(height, own.height, "KWin draws no title bar")
        self.assertGreaterEqual(width, own.width)
        self.program.type_entry("")
        self.program.click(self.program.button())
        box = self.program.box("vorlenta")
        self.assertEqual(self.kwin_window("vorlenta")["app_id"], DESKTOP_ID)
        self.program.answer(box, "OK")


class GnomeTest(unittest.TestCase):
    """What GNOME Shell, which draws no frames for Wayland windows, asks of the program."""

    def setUp(self):
        if not DESKTOP.gnome:
            self.skipTest("a GNOME session only")
        self.program = None

    def tearDown(self):
        if self.program:
            self.program.finish(self)

    def x_window(self, title):
        said = DESKTOP.run("xdotool", "search", "--all", "--pid", str(self.program.proc.pid), "--name",
                           f"^{re.escape(title)}$").stdout.decode().split()
        self.assertEqual(len(said), 1, f"X windows titled {title!r}: {said}")
        return said[0]

    def allowed_actions(self, window):
        said = DESKTOP.run("xprop", "-id", window, "_NET_WM_ALLOWED_ACTIONS").stdout.decode()
        return {name.strip().removeprefix("_NET_WM_ACTION_") for name in said.split("=", 1)[-1].split(",")}

    def test_framed_by_the_shell_offering_only_what_each_window_offers(self):
        self.program = Program()
        self.assertEqual({name for name in self.program.platform_plugins() if name.startswith("libq")},
                         {"libqxcb.so"}, "not through Xwayland")
        main_window = self.x_window(CAPTION)
        _, _, top, _ = (int(n) for n in DESKTOP.run("xprop", "-id", main_window, "_NET_FRAME_EXTENTS")
                        .stdout.decode().split("=", 1)[1].split(","))
        self.assertGreater(top, 0, "the Shell draws no title bar")
        actions = self.allowed_actions(main_window)
        self.assertLessEqual({"CLOSE", "MINIMIZE", "MOVE"}, actions)
        self.assertFalse(actions & {"MAXIMIZE_HORZ", "MAXIMIZE_VERT", "RESIZE"}, actions)

        press(self.program.menu_item("Info"))
        about = self.program.box("Informazione")
        window = wait_until(lambda: self.x_window("Informazione"), 10, "the About box's X window")
        actions = wait_until(lambda: "CLOSE" in self.allowed_actions(window) and self.allowed_actions(window), 10,
                             "the Shell to name what the About box allows")
        self.assertFalse(actions & {"MINIMIZE", "MAXIMIZE_HORZ", "MAXIMIZE_VERT", "RESIZE"}, actions)
        wait_until(lambda: has_state(about, pyatspi.STATE_ACTIVE), 10, "the About box to be active")
        self.program.key("Return")
        wait_until(lambda: not showing(about) or "Informazione" not in self.program.boxes_up(), 10,
                   "Enter to dismiss the About box")
        wait_until(lambda: has_state(self.program.entry(), pyatspi.STATE_ENABLED), 10, "Edit1 on again")

    def test_own_frame_takes_the_mouse_where_it_is_drawn(self):
        # Asked for Wayland, the program draws its frame itself. The regions it sends,
        # as the Wayland library logs them, are in the coordinates of its surface.
        self.program = Program(extra_env={"QT_QPA_PLATFORM": "wayland", "WAYLAND_DEBUG": "client"})
        width, height = surface_size(self.program.output(lines=10 ** 7))
        # Where the window lies on the screen: the pointer's entry into it says.
        def entered_at_aqua():
            # The aqua first seen may be a window just gone, or one not yet taking the pointer: looked for again.
            aqua = colour_box(DESKTOP.screenshot(), AQUA)
            if aqua is None:
                return None
            seen = len(pointer_entries(self.program.output(lines=10 ** 7)))
            DESKTOP.park_pointer()
            DESKTOP.move_pointer(aqua[0], aqua[1])
            try:
                entries = wait_until(lambda: pointer_entries(self.program.output(lines=10 ** 7))[seen:], 2,
                                     "the pointer to enter the window")
            except AssertionError:
                return None
            return aqua, entries[-1]
        aqua, (_, sx, sy) = wait_until(entered_at_aqua, 20, "the pointer to enter the window at its aqua corner")
        scale = DESKTOP.scale  # the surface counts Qt's scaled pixels, the screen the monitor's

        def on_screen(x, y):
            return round(aqua[0] + (x - sx) * scale), round(aqua[1] + (y - sy) * scale)
        DESKTOP.park_pointer()

        self.program.key("alt+F4")
        box = self.program.box("Confirm")
        wait_until(lambda: has_state(box, pyatspi.STATE_ACTIVE), 10, "the Shell to put the box up")
        regions = wait_until(lambda: input_regions(self.program.output(lines=10 ** 7)), 10,
                             "a first input region")
        first = regions[0]
        middle = height // 2
        self.assertEqual([x for x in (10, 11, width - 12, width - 11) if (x, middle) in first], [11, width - 12],
                         "the first tick's inset of 11, in the window's own coordinates")

        # The title bar, drawn whole all along, takes every click; the bottom middle,
        # cut away all along, none.
        # The Shell keeps the box partly under the window, and now and then raises it over the title bar for a
        # moment: a click the box takes is the box's, and is made again.
        def click(x, y):
            """The surface that took a click at x, y of the window, or None."""
            since = len(self.program.output(lines=10 ** 7))
            DESKTOP.click_at(*on_screen(x, y))
            try:
                return wait_until(lambda: pressed_surfaces(self.program.output(lines=10 ** 7), since), 2,
                                  "the press to reach the program")[0]
            except AssertionError:
                return None
            finally:
                time.sleep(0.3)  # spread over a whole cycle of the animation
        clicks = 10
        main = main_surface(self.program.output(lines=10 ** 7))
        taken = []
        for _ in range(2 * clicks):
            surface = click(width // 3, 4)
            if surface in (main, None):
                taken.append(surface == main)
            if len(taken) == clicks:
                break
        since = len(self.program.output(lines=10 ** 7))
        for _ in range(clicks):
            DESKTOP.click_at(*on_screen(width // 2, height - 6))
            time.sleep(0.3)
        DESKTOP.park_pointer()
        self.program.answer(box, "No")
        log = self.program.output(lines=10 ** 7)
        regions = input_regions(log)
        self.assertEqual([rects for rects in regions if not all((x, 0) in rects for x in range(width))][:1], [],
                         "a region leaving out the title bar")
        self.assertEqual(taken, [True] * clicks, "title bar clicks taken by the window")
        self.assertNotIn(main, pressed_surfaces(log, since), "a click at the cut-away bottom taken by the window")


class Rects:
    def __init__(self, rects):
        self.rects = rects

    def __contains__(self, point):
        return any(x <= point[0] < x + w and y <= point[1] < y + h for x, y, w, h in self.rects)

    def __repr__(self):
        return f"Rects({self.rects[:6]}...)"


def surface_size(log):
    """From a WAYLAND_DEBUG log: the main window's size as its first set_window_geometry gives it."""
    found = re.search(r"-> xdg_surface@\d+\.set_window_geometry\(0, 0, (\d+), (\d+)\)", log)
    if not found:
        raise LookupError("no window geometry in the log")
    return int(found.group(1)), int(found.group(2))


def input_regions(log):
    """From a WAYLAND_DEBUG log: every input region set, as Rects, in order."""
    pending, regions = {}, []
    for line in log.splitlines():
        added = re.search(r"-> (wl_region@\d+)\.add\((-?\d+), (-?\d+), (\d+), (\d+)\)", line)
        if added:
            pending.setdefault(added.group(1), []).append(tuple(int(n) for n in added.groups()[1:]))
            continue
        created = re.search(r"-> wl_compositor@\d+\.create_region\(new id (wl_region@\d+)\)", line)
        if created:
            pending[created.group(1)] = []
            continue
        used = re.search(r"-> wl_surface@\d+\.set_input_region\((wl_region@\d+)\)", line)
        if used:
            regions.append(Rects(pending.get(used.group(1), [])))
    return regions


def main_surface(log):
    found = re.search(r"-> (wl_surface@\d+)\.set_input_region\(wl_region@", log)
    return found.group(1) if found else None


def pointer_entries(log):
    """(surface, x, y) of every wl_pointer.enter in a WAYLAND_DEBUG log."""
    return [(surface, float(x), float(y)) for surface, x, y in
            re.findall(r"wl_pointer@\d+\.enter\(\d+, (wl_surface@\d+), (-?[\d.]+), (-?[\d.]+)\)", log)]


def pressed_surfaces(log, since=0):
    """The surface the pointer was on at each left-button press that reached the program after the
    log's first since characters."""
    inside, pressed = None, []
    for line in re.finditer(r".*", log):
        entered = re.search(r"wl_pointer@\d+\.enter\(\d+, (wl_surface@\d+)", line.group())
        if entered:
            inside = entered.group(1)
        elif re.search(r"wl_pointer@\d+\.leave\(", line.group()):
            inside = None
        elif re.search(r"wl_pointer@\d+\.button\(\d+, \d+, 272, 1\)", line.group()) and line.start() >= since:
            pressed.append(inside)
    return pressed


def colour_box(screen, colour):
    """The top-left corner of the pixels of that colour on the screen, or None."""
    for y in range(0, screen.height, 2):
        row = screen.data[y * screen.width * 3:(y + 1) * screen.width * 3]
        at = row.find(bytes(colour))
        while at >= 0 and at % 3:
            at = row.find(bytes(colour), at + 1)
        if at >= 0:
            return at // 3, y
    return None


def toplevels(log):
    """From a WAYLAND_DEBUG log: each title's last toplevel and the parent it named, or None."""
    found, parents = {}, {}
    for line in log.splitlines():
        parent = re.search(r"-> (xdg_toplevel@\d+)\.set_parent\((xdg_toplevel@\d+|nil)\)", line)
        if parent:
            parents[parent.group(1)] = parent.group(2)
            continue
        title = re.search(r"-> (xdg_toplevel@\d+)\.set_title\(\"(.*)\"\)", line)
        if title:
            toplevel, name = title.groups()
            found[name] = (toplevel, parents.pop(toplevel, None))
    return found


def main():
    global PROGRAM, SERVER, WINDOW_MANAGER, SCALE
    args = sys.argv[1:]
    while len(args) >= 2 and args[0] in ("--server", "--window-manager", "--scale"):
        if args[0] == "--server":
            SERVER = args[1]
        elif args[0] == "--window-manager":
            WINDOW_MANAGER = args[1]
        else:
            SCALE = float(args[1])
        args = args[2:]
    if SERVER not in SERVERS or WINDOW_MANAGER not in WINDOW_MANAGERS or not args or not os.access(args[0], os.X_OK):
        sys.exit(f"usage: {os.path.basename(sys.argv[0])} [--server {'|'.join(SERVERS)}] [--window-manager "
                 f"{'|'.join(WINDOW_MANAGERS)}] [--scale N] PATH_TO_VORLENTA [unittest options]")
    PROGRAM = os.path.abspath(args[0])
    # The tests of the script that was started, this one or one that imports it.
    unittest.main(module="__main__", argv=[sys.argv[0]] + args[1:], verbosity=2)


if __name__ == "__main__":
    main()
