# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
"""The program's flows in a real window, driven from outside as assistive technology drives it,
on the desktop the command line names (driver/session.py): X11 under openbox or another
window manager, sway's Wayland, GNOME Shell, KWin.

    test_program.py [--server x11|wayland|gnome|kwin] [--window-manager NAME] [--scale N] PATH_TO_VORLENTA
"""

import datetime
import os
import re
import time

from driver.accessible import children, find, has_state, press, pyatspi, selections, showing, text_of
from driver.cutaway import ShapedWindow, clicks_by_region
from driver.outline import Outline, WindowFrame, outside, pixels_only_in
from driver.program import box_buttons, box_has_icon, box_texts
from driver.session import DesktopTest, main
from driver.texts import (ABOUT, AGE_LINE, APP_TITLE, CAPTION, CONFIRM, CONFIRM_TEXT, DAYS, DESKTOP_ID,
                          EMPTY_TEXT, ERROR, ERROR_TEXT, FORM_BACKGROUND, NO_RESULTS, date_entry,
                          expected_results, status_day)
from driver.waiting import SETTLE, TABLE, Fact, wait_until
from driver.waylandlog import (held_modal, input_regions, main_surface, pointer_entries, pressed_surfaces,
                               toplevels, window_geometry)
from driver.xserver import XServer

SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BIRTH = datetime.date(2007, 11, 3)


class ProgramTest(DesktopTest):
    def setUp(self):
        self.clock_at_start = self.clock.today()
        self.program = self.start_program()
        self.park_pointer()

    def test_start_up_shows_today_in_status_line_and_entry(self):
        line = self.program.status_line()
        today = status_day(line)
        self.assertIsNotNone(today, f"no day in the status line {line!r}")
        # The one check against the clock the program runs on (the suite's): the day it started on, or the next.
        self.assertIn(today, {self.clock_at_start, self.clock.today()})
        entry = self.program.entry()
        self.assertEqual(text_of(entry), date_entry(today))
        self.assertTrue(has_state(entry, pyatspi.STATE_FOCUSED), "Edit1 has the focus at start")
        self.assertEqual(selections(entry), [(0, len(date_entry(today)))], "today's date not selected at start")
        self.assertEqual(self.program.results(), NO_RESULTS)

    def test_good_date_gives_the_three_results(self):
        self.program.calculate(BIRTH)
        self.assertEqual(self.program.entry_text(), date_entry(BIRTH))

    def test_empty_entry_gets_its_message(self):
        self.program.type_entry("")
        self.program.click(self.program.button())
        box = self.program.box(APP_TITLE)
        self.assertEqual(box_texts(box), [EMPTY_TEXT])
        self.assertEqual(box_buttons(box), ["OK"])
        self.assertFalse(box_has_icon(box), "the plain message has no icon")
        self.program.answer(box, "OK")
        self.program.wait_for_entry_reset("Edit1 refilled with today")
        self.assertEqual(self.program.results(), NO_RESULTS)
        self.assertStillRunning(self.program)

    def test_malformed_and_impossible_dates_get_the_error_box(self):
        age_line = self.program.calculate(BIRTH)[AGE_LINE]
        for entry in ("1/1/2000", "31/02/2007"):
            with self.subTest(entry=entry):
                self.program.type_entry(entry)
                self.program.click(self.program.button())
                box = self.program.box(ERROR)
                self.assertEqual(box_texts(box), [ERROR_TEXT])
                self.assertEqual(box_buttons(box), ["OK"])
                self.assertTrue(box_has_icon(box), "the error box shows its icon")
                self.program.answer(box, "OK")
                self.program.wait_for_entry_reset("Edit1 reset to today")
                # On Wayland the compositor hands the focus back to the main window in its own time.
                self.program.wait_for_focus_in_entry()
                self.assertEqual(self.program.results(), {**NO_RESULTS, AGE_LINE: age_line})
        self.assertStillRunning(self.program)

    def test_about_box_ignores_escape_and_enter_refreshes_the_date(self):
        self.program.type_entry("not a date")
        self.program.open_about()
        self.assertFalse(has_state(self.program.entry(), pyatspi.STATE_ENABLED), "Edit1 off while About is up")

        self.program.key("Escape")
        time.sleep(SETTLE)
        self.assertIn(ABOUT, self.program.boxes_up(), "Escape closed the About box")
        self.assertEqual(self.program.entry_text(), "not a date")

        self.program.key("Return")
        self.program.wait_for_box_gone(ABOUT, "Enter to dismiss the About box")
        self.program.wait_for_entry_reset("the activation to refresh Edit1")
        self.assertTrue(has_state(self.program.entry(), pyatspi.STATE_ENABLED))
        wait_until(lambda: has_state(self.program.frame, pyatspi.STATE_ACTIVE), 10, "the main window active again")
        self.program.wait_for_focus_in_entry()

    def test_enter_in_entry_does_not_calculate_alt_c_does(self):
        self.program.type_entry(date_entry(BIRTH))
        self.assertTrue(has_state(self.program.entry(), pyatspi.STATE_FOCUSED))
        self.program.key("Return")
        time.sleep(SETTLE)
        self.assertEqual(self.program.result(DAYS), "", "Enter in Edit1 calculated")
        self.assertEqual(self.program.boxes_up(), [])

        self.program.key("alt+c")
        self.program.wait_for_results(BIRTH)

    def test_alt_f4_then_no_keeps_the_program_whole_with_its_frame(self):
        outline = Outline(self.program)
        frame = WindowFrame(self.program)
        self.addCleanup(frame.close)
        self.program.key("alt+F4")
        box = self.program.box(CONFIRM)
        self.assertEqual(box_texts(box), [CONFIRM_TEXT])
        self.assertEqual(box_buttons(box), ["No", "Yes"])
        self.program.answer(box, "No")
        wait_until(outline.is_whole, 10, "the window to be whole again")
        frame.wait_until_back()
        time.sleep(SETTLE)  # the animation has stopped: still whole a while later
        self.assertTrue(outline.is_whole())
        frame.wait_until_back()
        self.assertStillRunning(self.program)
        self.assertTrue(showing(self.program.frame))

    def test_no_leaves_the_window_where_it_stood(self):
        # The window is cut, and given back whole, by each close request; a window manager may take its frame
        # away meanwhile and give it back after No. Where the window stands is the user's, frame included.
        outline = Outline(self.program)
        frame = WindowFrame(self.program)
        self.addCleanup(frame.close)
        place = self.desktop.frame_place(self.program.frame, self.program.pid)
        for request, ask in (("Chiudi", lambda: self.program.click(self.program.menu_item("Chiudi"))),
                             ("Alt+F4", lambda: self.program.key("alt+F4"))):
            with self.subTest(request=request):
                ask()
                box = self.program.box(CONFIRM)
                wait_until(lambda: outline.cut_points(self.desktop.screenshot()), 10, "the outline to be cut")
                self.program.answer(box, "No")
                wait_until(outline.is_whole, 10, "the window to be whole again")
                frame.wait_until_back()
                time.sleep(SETTLE)  # nothing moves it a while later either
                self.assertEqual(self.desktop.frame_place(self.program.frame, self.program.pid), place,
                                 f"the frame's top left after {request} and No")
        self.assertStillRunning(self.program)

    def test_chiudi_then_yes_ends_with_exit_code_0(self):
        self.program.click(self.program.menu_item("Chiudi"))
        box = self.program.box(CONFIRM)
        self.assertEqual(box_texts(box), [CONFIRM_TEXT])
        press(find(box, pyatspi.ROLE_PUSH_BUTTON, "Yes"))
        self.assertEqual(self.program.wait_for_exit(), 0, self.program.output())

    def test_client_area_in_its_colour_and_outline_cut_while_confirming(self):
        frame = self.program.frame
        client = self.program.extents(find(frame, pyatspi.ROLE_FILLER))
        controls = [self.program.extents(acc) for acc in children(find(frame, pyatspi.ROLE_FILLER))]
        outline = Outline(self.program)  # once the window is drawn where it stands
        screen = self.desktop.screenshot()
        x, y, width, height = client
        free = [(px, py) for px in range(x + 1, x + width - 1, 4) for py in range(y + 1, y + height - 1, 4)
                if all(outside((px, py), (cx - 1, cy - 1, cw + 2, ch + 2)) for cx, cy, cw, ch in controls)]
        self.assertGreater(len(free), 100, "hardly any free client area to look at")
        wrong = [(point, screen.pixel(*point)) for point in free if screen.pixel(*point) != FORM_BACKGROUND]
        self.assertEqual(wrong[:10], [], f"client area not FORM_BACKGROUND {FORM_BACKGROUND} ({TABLE}) where no "
                                         "control stands")

        self.assertNotEqual(outline.background(screen), FORM_BACKGROUND,
                            "the desktop behind the window is in the form's colour itself")
        self.program.click(self.program.menu_item("Chiudi"))
        box = self.program.box(CONFIRM)
        covered = [point for point in outline.corners if not outside(point, self.program.extents(box))]
        self.assertEqual(covered, [], "the box covers the window's corners: nothing to see there")
        wait_until(lambda: outline.cut_points(self.desktop.screenshot()), 10, "the outline to start animating")

        def corners_cut():
            shot = self.desktop.screenshot()
            self.assertTrue(outline.cut_points(shot), "the window was whole while the box was open")
            return outline.corners_cut(shot)
        wait_until(corners_cut, 20, "a screenshot with the window's four corners cut away")

        self.program.answer(box, "No")
        wait_until(outline.is_whole, 10, "the window to be whole after No")
        self.assertStillRunning(self.program)


class NewDayTest(DesktopTest):
    """A program left open over midnight."""

    def test_the_next_activation_reads_the_new_day(self):
        program, old_day, new_day = self.program_over_midnight()
        # Until the next activation it counts to the day it read.
        self.assertEqual(program.calculate(BIRTH), expected_results(BIRTH, old_day))
        program.open_about()
        program.key("Return")
        program.wait_for_box_gone(ABOUT, "Enter to dismiss the About box")
        wait_until(lambda: program.today() == new_day, 10, "the activation to read the new day")
        self.assertEqual(program.entry_text(), date_entry(new_day))
        self.assertEqual(program.calculate(BIRTH), expected_results(BIRTH, new_day))


class X11Test(DesktopTest):
    """What the X server itself tells of the program's windows."""

    maxDiff = None

    def setUp(self):
        if self.desktop.server != "x11":
            self.skipTest("an X11 session under a window manager of its own only")
        self.program = self.start_program()
        self.park_pointer()
        self.x = XServer(self.desktop.display)
        self.addCleanup(self.x.close)
        self.main = self.x.window(self.program.pid, CAPTION)

    def test_windows_name_their_desktop_entry(self):
        with open(os.path.join(SOURCE_DIR, "resources", f"{DESKTOP_ID}.desktop")) as entry:
            startup_class = re.search(r"^StartupWMClass=(.*)$", entry.read(), re.M).group(1)
        self.program.type_entry("")
        self.program.click(self.program.button())
        box = self.program.box(APP_TITLE)
        for title in (CAPTION, APP_TITLE):
            with self.subTest(window=title):
                wid = self.x.window(self.program.pid, title)
                # As GNOME Shell and KDE's task manager read it, and docks that know only the class.
                self.assertEqual(self.x.text(wid, "_GTK_APPLICATION_ID"), DESKTOP_ID)
                self.assertEqual(self.x.text(wid, "_KDE_NET_WM_DESKTOP_FILE"), DESKTOP_ID)
                self.assertEqual(self.x.wm_class(wid)[1], startup_class)
        self.program.answer(box, "OK")

    def test_clicks_go_through_where_the_window_is_cut_away(self):
        # While the box is up, the X server hands a click where the window is cut away to the desktop
        # behind it, and one where it is drawn to the window.
        left, top, width, height = self.desktop.geometry(hex(self.main))
        self.program.click(self.program.menu_item("Chiudi"))
        box = self.program.box(CONFIRM)
        bx, by, bw, bh = self.x.frame(self.x.window(self.program.pid, CONFIRM))
        points = [(px, py) for px in (3, width // 4, width // 2, width * 3 // 4, width - 4) for py in (3, height - 4)
                  if outside((left + px, top + py), (bx - 10, by - 10, bw + 20, bh + 20))]
        self.assertGreaterEqual(len(points), 6, "the box covers most of the window")
        window = ShapedWindow(self.x, self.main)
        window.wait_for_third_shape(lambda: f"boxes up {self.program.boxes_up()}")
        samples = window.windows_under(points)

        backdrop = self.session.backdrop.window.id
        taken = [(point, [hex(wid) for wid in under], shape) for point, under, shape in samples[False]
                 if under[-1:] != [backdrop]]
        self.assertEqual(taken, [], f"{len(taken)} of {len(samples[False])} cut-away points are not the desktop's "
                                    f"({hex(backdrop)}); the window is {hex(self.main)}")
        missed = [(point, [hex(wid) for wid in under], shape) for point, under, shape in samples[True]
                  if under[-1:] != [self.main]]
        self.assertEqual(missed, [], f"{len(missed)} of {len(samples[True])} drawn points are not the window's "
                                     f"({hex(self.main)})")

        # And the clicks themselves.
        reached = window.clicks_where_cut_away(points, self.session.backdrop)
        self.park_pointer()
        self.assertNotIn(False, reached, f"{reached.count(False)} of {len(reached)} clicks at cut-away points did not "
                                         "reach the desktop")
        self.program.answer(box, "No")
        self.assertStillRunning(self.program)

    def test_input_shape_is_the_drawn_shape_at_every_tick(self):
        # What takes the mouse is what is drawn, at every scale: the window's input shape is its bounding shape, and
        # over the window its frame takes the mouse only where the window is drawn. Read with every other client
        # held, at each of the animation's shapes, then once whole again after No.
        self.program.click(self.program.menu_item("Chiudi"))
        box = self.program.box(CONFIRM)
        seen, wrong = set(), {}
        # Fewer than the distinct shapes of one cycle (25 ticks at RegionStepPerTick 10): a larger step gives fewer.
        wanted = 20

        def shapes_of_a_cycle():
            now = self.x.shapes_at_once(self.main)
            if now.shaped and tuple(now.bounding) not in seen:
                seen.add(tuple(now.bounding))
                apart = self.pixels_apart(now)
                if self.desktop.window_manager_name == "xfwm4":
                    # xfwm4 sets its frame's input shape itself, from the frame's bounding shape, which it redraws
                    # when idle: for a while the frame takes clicks where the window was drawn a tick ago.
                    apart = apart[:3]
                if any(apart):
                    wrong[tuple(now.bounding)] = apart
            return len(seen) >= wanted
        wait_until(shapes_of_a_cycle, 30, f"{wanted} of the animation's shapes",
                   fact=Fact("wanted", wanted, "test_input_shape_is_the_drawn_shape_at_every_tick, which follows "
                             "TMain::RegionStepPerTick"), seen=lambda: f"{len(seen)} distinct shapes")
        self.program.answer(box, "No")
        self.assertEqual(list(wrong.values())[:3], [], f"{len(wrong)} of {len(seen)} shapes take the mouse elsewhere "
                                                       "than drawn (window: drawn but not taking it, taking it but "
                                                       "cut away; frame over it: the same)")

        def whole_again():
            now = self.x.shapes_at_once(self.main)
            return not now.shaped and not any(self.pixels_apart(now))
        wait_until(whole_again, 10, "the window whole again, taking the mouse all over")

    @staticmethod
    def pixels_apart(shapes):
        """Of the window, and of its frame over it: pixels drawn that take no click, and pixels cut away that take
        clicks. (The frame's own parts are the window manager's: openbox leaves its title bar out of the frame's
        input shape while the window is shaped.)"""
        width, height = shapes.size
        window = (0, 0, width, height)
        fx, fy = shapes.offset
        drawn = [(x + fx, y + fy, w, h) for x, y, w, h in shapes.bounding]
        over_window = (fx, fy, width, height)
        return (pixels_only_in(shapes.bounding, shapes.input, window),
                pixels_only_in(shapes.input, shapes.bounding, window),
                pixels_only_in(drawn, shapes.frame_input, over_window),
                pixels_only_in(shapes.frame_input, drawn, over_window))


class NativeWaylandTest(DesktopTest):
    def assertNativeAndNamed(self, program, app_id):
        """On Qt's wayland platform plugin, the main window and a box name the desktop entry, as
        app_id(title) reads it from the compositor."""
        self.assertEqual({name for name in program.platform_plugins() if name.startswith("libq")},
                         {"libqwayland-generic.so"}, "not on Qt's wayland platform plugin")
        self.assertEqual(app_id(CAPTION), DESKTOP_ID)
        program.type_entry("")
        program.click(program.button())
        box = program.box(APP_TITLE)
        self.assertEqual(app_id(APP_TITLE), DESKTOP_ID)
        program.answer(box, "OK")


class WaylandTest(NativeWaylandTest):
    """What only a Wayland session asks of the program."""

    def setUp(self):
        if self.desktop.server != "wayland":
            self.skipTest("a Wayland session only")

    def test_runs_natively_and_matches_its_desktop_entry(self):
        program = self.start_program()
        self.assertEqual(self.desktop.window(program.pid, CAPTION)["shell"], "xdg_shell", "not a native Wayland window")
        self.assertNativeAndNamed(program, lambda title: self.desktop.window(program.pid, title)["app_id"])

    def test_window_painted_whole_when_handed_its_own_frame(self):
        # Translucent for its closing animation, the window has nothing under its children;
        # a frame handed to it after it was first painted brings new buffers.
        program = self.start_program()
        _, _, width, height = self.desktop.window(program.pid, CAPTION)["rect"]
        self.desktop.run("swaymsg", f"[pid={program.pid}] border csd")
        wait_until(lambda: self.desktop.window(program.pid, CAPTION)["rect"][2:] != (width, height), 10,
                   "the window to draw its own frame")
        through = []

        def painted_whole():
            x, y, width, height = self.desktop.window(program.pid, CAPTION)["rect"]
            screen = self.desktop.screenshot()
            back = screen.pixel(0, self.desktop.HEIGHT - 1)
            through[:] = [sum(screen.pixel(px, py) == back for px in range(x, x + width)
                              for py in range(y, y + height)), width * height]
            # A few pixels of dark text may match the desktop's colour.
            return through[0] < through[1] // 100
        try:
            wait_until(painted_whole, 10, "the window painted whole in its own frame")
        except AssertionError as error:
            raise AssertionError(f"the desktop shows through the window: {through[0]} of its {through[1]} pixels "
                                 f"({error})") from None

    def test_boxes_name_the_main_window_as_their_parent(self):
        # The compositor keeps a window above the one it names as its parent; the
        # client's side of the protocol, as the Wayland library logs it, shows whom.
        program = self.start_program(extra_env={"WAYLAND_DEBUG": "client"})
        program.click(program.menu_item("Chiudi"))
        program.answer(program.box(CONFIRM), "No")
        press(program.menu_item("Info"))
        program.box(ABOUT)
        program.key("Return")
        program.wait_for_box_gone(ABOUT, "Enter to dismiss the About box")
        windows = toplevels(program.whole_output())
        main_window, _ = windows[CAPTION]
        self.assertEqual({title: parent for title, (_, parent) in windows.items() if title != CAPTION},
                         {CONFIRM: main_window, ABOUT: main_window})


class KWinTest(NativeWaylandTest):
    """What KWin's Wayland session, which frames the windows itself, shows of the program."""

    def setUp(self):
        if self.desktop.server != "kwin":
            self.skipTest("a KWin session only")

    def test_runs_natively_framed_by_kwin_and_matches_its_desktop_entry(self):
        program = self.start_program()
        own = program.frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        _, _, width, height = self.desktop.window(CAPTION)["frame"]
        self.assertGreater(height, own.height, "KWin draws no title bar")
        self.assertGreaterEqual(width, own.width)
        self.assertNativeAndNamed(program, lambda title: self.desktop.window(title)["app_id"])

    def test_clicks_reach_the_window_only_where_it_is_drawn(self):
        # While the close question is up, each click either reaches the window or goes past it. The input regions the
        # program sends, what it paints, are in its surface's coordinates, as the Wayland library logs them; KWin
        # frames the surface and has answered for each press before the click returns.
        program = self.start_program(extra_env={"WAYLAND_DEBUG": "client"})
        own = program.frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        width, height = own.width, own.height
        left, top = self.desktop.client_origin(CAPTION, width, height)
        scale = self.desktop.scale  # KWin and the surface count logical pixels, the click the screen's

        def on_screen(point):
            return round((left + point[0]) * scale), round((top + point[1]) * scale)
        program.key("alt+F4")
        box = program.box(CONFIRM)
        wait_until(lambda: has_state(box, pyatspi.STATE_ACTIVE), 10, "KWin to put the box up")
        first = wait_until(lambda: input_regions(program.whole_output()), 10, "a first input region")[0]
        # The first tick's inset of 11 on every side: the outline the window is drawn in.
        self.assertEqual([x for x in (10, 11, width - 12, width - 11) if (x, height // 2) in first], [11, width - 12])
        self.assertEqual([y for y in (10, 11, height - 12, height - 11) if (width // 2, y) in first], [11, height - 12])
        main = main_surface(program.whole_output())
        bx, by, bw, bh = (round(value * scale) for value in self.desktop.window(CONFIRM)["frame"])
        # Near the sides and the bottom: cut away while the outline shrinks, drawn while it splits.
        points = [(x, y) for x in (4, width - 5) for y in range(8, height - 4, 12)] + [(width // 2 - 40, height - 5)]
        # KWin's frame takes clicks a little way outside it, to resize.
        reach = round(30 * scale)
        points = [p for p in points if outside(on_screen(p), (bx - reach, by - reach, bw + 2 * reach, bh + 2 * reach))]
        self.assertGreater(len(points), 4, "the box covers the window's sides")
        # Drawn or not: was each click taken by the window.
        seen = clicks_by_region(program, lambda point: self.desktop.click_at(*on_screen(point)), points, main)
        self.desktop.park_pointer()
        program.answer(box, "No")
        self.assertEqual(seen[True], [True] * len(seen[True]), "clicks at drawn points taken by the window")
        self.assertEqual(seen[False], [False] * len(seen[False]), "clicks at cut-away points taken by the window")


class GnomeTest(DesktopTest):
    """What GNOME Shell, which draws no frames for Wayland windows, asks of the program."""

    def setUp(self):
        if self.desktop.server != "gnome":
            self.skipTest("a GNOME session only")

    def x_window(self, program, title):
        # xdotool may find one window twice while the Shell frames it.
        said = list(dict.fromkeys(self.desktop.run("xdotool", "search", "--all", "--pid", str(program.pid), "--name",
                                                   f"^{re.escape(title)}$").stdout.decode().split()))
        self.assertEqual(len(said), 1, f"X windows titled {title!r}: {said}")
        return said[0]

    def allowed_actions(self, window):
        said = self.desktop.run("xprop", "-id", window, "_NET_WM_ALLOWED_ACTIONS").stdout.decode()
        return {name.strip().removeprefix("_NET_WM_ACTION_") for name in said.split("=", 1)[-1].split(",")}

    def test_framed_by_the_shell_offering_only_what_each_window_offers(self):
        program = self.start_program()
        self.assertEqual({name for name in program.platform_plugins() if name.startswith("libq")},
                         {"libqxcb.so"}, "not through Xwayland")
        main_window = self.x_window(program, CAPTION)
        _, _, top, _ = (int(n) for n in self.desktop.run("xprop", "-id", main_window, "_NET_FRAME_EXTENTS")
                                                         .stdout.decode().split("=", 1)[1].split(","))
        self.assertGreater(top, 0, "the Shell draws no title bar")
        actions = self.allowed_actions(main_window)
        self.assertLessEqual({"CLOSE", "MINIMIZE", "MOVE"}, actions)
        self.assertFalse(actions & {"MAXIMIZE_HORZ", "MAXIMIZE_VERT", "RESIZE"}, actions)

        press(program.menu_item("Info"))
        about = program.box(ABOUT)
        window = wait_until(lambda: self.x_window(program, ABOUT), 10, "the About box's X window")
        actions = wait_until(lambda: "CLOSE" in self.allowed_actions(window) and self.allowed_actions(window), 10,
                             "the Shell to name what the About box allows")
        self.assertFalse(actions & {"MINIMIZE", "MAXIMIZE_HORZ", "MAXIMIZE_VERT", "RESIZE"}, actions)
        wait_until(lambda: has_state(about, pyatspi.STATE_ACTIVE), 10, "the About box to be active")
        program.key("Return")
        program.wait_for_box_gone(ABOUT, "Enter to dismiss the About box")
        wait_until(lambda: has_state(program.entry(), pyatspi.STATE_ENABLED), 10, "Edit1 on again")

    def test_native_where_xwayland_cannot_be_reached(self):
        # Preferring Xwayland, the program falls back to the compositor itself where X cannot be reached.
        unused = next(n for n in range(100, 1000)
                      if not any(os.path.lexists(path) for path in (f"/tmp/.X{n}-lock", f"/tmp/.X11-unix/X{n}")))
        missing = os.path.join(self.desktop.scratch, "no-such-authority")
        for why, env in (("a DISPLAY that no server answers", {"DISPLAY": f":{unused}"}),
                         ("no authority for Xwayland", {"XAUTHORITY": missing})):
            with self.subTest(why):
                # Not waited for on the screen: a Wayland window does not know where it lies.
                program = self.start_program(activated=False, extra_env=dict(env, WAYLAND_DEBUG="client"))
                wait_until(lambda: has_state(program.frame, pyatspi.STATE_ACTIVE), 30, "the main window active")
                self.assertIn(CAPTION, toplevels(program.whole_output()), "the main window is no Wayland toplevel")
                self.assertIn("libqwayland-generic.so", program.platform_plugins())
                wait_until(program.status_line, 30, "the first activation to write the status line")
                program.stop()

    def test_own_frame_takes_the_mouse_where_it_is_drawn(self):
        # Asked for Wayland, the program draws its frame itself. The regions it sends,
        # as the Wayland library logs them, are in the coordinates of its surface, where the
        # window, frame and all, lies at left, top.
        program = self.start_program(extra_env={"QT_QPA_PLATFORM": "wayland", "WAYLAND_DEBUG": "client"})
        left, top, width, height = window_geometry(program.whole_output())
        # Where the window lies on the screen: the pointer's entry into it says.
        def entered_at_its_colour():
            # The colour first seen may be a window just gone, or one not yet taking the pointer: looked for again.
            corner = self.desktop.screenshot().first_of(FORM_BACKGROUND)
            if corner is None:
                return None
            seen = len(pointer_entries(program.whole_output()))
            self.park_pointer()
            self.desktop.move_pointer(corner[0], corner[1])
            try:
                entries = wait_until(lambda: pointer_entries(program.whole_output())[seen:], 2,
                                     "the pointer to enter the window")
            except AssertionError:
                return None
            return corner, entries[-1]
        corner, (entered, sx, sy) = wait_until(entered_at_its_colour, 20,
                                               "the pointer to enter the window at the first pixel in the form's colour",
                                               fact=Fact("FORM_BACKGROUND", FORM_BACKGROUND),
                                               seen=lambda: self.desktop.screenshot().commonest(3))
        scale = self.desktop.scale  # the surface counts Qt's scaled pixels, the screen the monitor's

        def on_screen(x, y):
            """x, y of the window."""
            return round(corner[0] + (left + x - sx) * scale), round(corner[1] + (top + y - sy) * scale)

        def click(x, y):
            """The surface that took a click at x, y of the window, or None."""
            since = len(program.whole_output())
            self.desktop.click_at(*on_screen(x, y))
            try:
                return wait_until(lambda: pressed_surfaces(program.whole_output(), since), 2,
                                  "the press to reach the program")[0]
            except AssertionError:
                return None
            finally:
                time.sleep(0.3)  # spread over a whole cycle of the animation
        self.assertEqual(click(width // 3, 4), entered, "a click on the title bar, no box up, not taken by the window")
        self.park_pointer()

        # Qt 6.8's frame gives each window it frames a region, and the main window, once asked, the outline it
        # starts from, whole across: the first tick's is the main window's first after the question to cut it.
        asked = len(program.whole_output())
        program.key("alt+F4")
        box = program.box(CONFIRM)
        wait_until(lambda: has_state(box, pyatspi.STATE_ACTIVE), 10, "the Shell to put the box up")
        middle = height // 2

        def cutting():
            log = program.whole_output()
            return [rects for rects in input_regions(log[asked:], main_surface(log))
                    if not all((left + x, top + middle) in rects for x in range(width))]
        first = wait_until(cutting, 10, "a first input region cutting the window")[0]
        main = main_surface(program.whole_output())
        self.assertEqual(main, entered)
        self.assertEqual([x for x in (10, 11, width - 12, width - 11) if (left + x, top + middle) in first],
                         [11, width - 12],
                         "the first tick's inset of 11, in the window's own coordinates")

        # The title bar, drawn whole all along, takes every click, but where the compositor holds the box
        # modal (below); the bottom middle, cut away all along, none.
        # The Shell keeps the box partly under the window, and now and then raises it over the title bar for a
        # moment: a click the box takes is the box's, and is made again.
        clicks = 10
        taken = []
        for _ in range(2 * clicks):
            surface = click(width // 3, 4)
            if surface in (main, None):
                taken.append(surface == main)
            if len(taken) == clicks:
                break
        since = len(program.whole_output())
        for _ in range(clicks):
            self.desktop.click_at(*on_screen(width // 2, height - 6))
            time.sleep(0.3)
        self.park_pointer()
        program.answer(box, "No")
        log = program.whole_output()
        regions = input_regions(log, main)
        self.assertEqual([rects for rects in regions if not all((left + x, top) in rects for x in range(width))][:1],
                         [],
                         "a region leaving out the title bar")
        # Told that the box is modal (xdg-dialog, as Qt 6.8 tells it), mutter 48 gives the window under it no clicks.
        self.assertEqual(taken, [not held_modal(log)] * clicks, "title bar clicks taken by the window")
        self.assertNotIn(main, pressed_surfaces(log, since), "a click at the cut-away bottom taken by the window")


if __name__ == "__main__":
    main()
