# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
"""Where the program meets a real desktop: the keyboard focus after a box,
the menu bar's access keys, the window manager while the About box is up,
where boxes come out, the icons handed to a taskbar, the session manager.

    test_desktop_seams.py PATH_TO_VORLENTA [unittest options]

On Xvfb and openbox; what the window manager sees is read from the X server's
window properties.
"""

import os
import time

from driver.accessible import find, has_state, press, pyatspi, text_of
from driver.outline import centre_offset
from driver.program import box_texts
from driver.session import DesktopTest, main
from driver.sessionmanager import SessionManager
from driver.texts import ABOUT, APP_TITLE, CAPTION, CONFIRM, CONFIRM_TEXT, DAYS, ERROR
from driver.waiting import SETTLE, wait_until
from driver.xserver import XServer


class DesktopSeamsTest(DesktopTest):
    def setUp(self):
        self.program = self.start_program()
        self.x = XServer(self.desktop.display)
        self.addCleanup(self.x.close)
        self.park_pointer()

    # -- helpers

    def main_window(self):
        return self.x.window(self.program.pid, CAPTION)

    def assertTypingReplacesEntry(self, why):
        """The focus is in Edit1 with its whole text selected: the first key typed replaces it."""
        entry = self.program.entry()
        wait_until(lambda: has_state(self.program.frame, pyatspi.STATE_ACTIVE), 10, f"the main window active {why}")
        wait_until(lambda: has_state(self.program.entry(), pyatspi.STATE_FOCUSED), 10, f"Edit1 focused {why}")
        text = entry.queryText()
        self.assertEqual(text.getNSelections(), 1, f"nothing selected in Edit1 {why}")
        self.assertEqual(text.getSelection(0), (0, len(text_of(entry))), f"not the whole text selected {why}")
        self.desktop.xdotool("type", "--delay", "20", "03/11/2007")
        wait_until(lambda: text_of(self.program.entry()) == "03/11/2007", 10, f"typing to replace Edit1 {why}")

    # -- the focus after a box

    def test_focus_back_in_entry_after_each_way_of_dismissing_the_about_box(self):
        def ok_button(about):
            self.program.click(find(about, pyatspi.ROLE_PUSH_BUTTON, "OK"))

        def close_box(about):
            # openbox's close button is the last one of the title bar, at its right end.
            wid = self.x.window(self.program.pid, ABOUT)
            x, y, width, _ = self.x.frame(wid)
            left, right, top, _ = self.x.frame_extents(wid)
            self.desktop.xdotool("mousemove", str(x + width - right - top // 2), str(y + top // 2), "click", "1")
            self.park_pointer()

        ways = {
            "OK clicked": ok_button,
            "Enter": lambda about: self.program.key("Return"),
            "space": lambda about: self.program.key("space"),
            "its close box": close_box,
            "Alt+F4": lambda about: self.program.key("alt+F4"),
        }
        for way, dismiss in ways.items():
            with self.subTest(way=way):
                self.program.type_entry("not a date")
                about = self.program.open_about()
                dismiss(about)
                self.program.wait_for_box_gone(ABOUT, f"{way} to dismiss the About box")
                self.program.wait_for_entry_reset("the activation to refresh Edit1")
                self.assertTypingReplacesEntry(f"after {way} on the About box")
        self.assertIsNone(self.program.proc.poll())

    def test_focus_back_in_entry_after_the_message_boxes(self):
        for entry, title in (("", APP_TITLE), ("1/1/2000", ERROR)):
            with self.subTest(box=title):
                self.program.type_entry(entry)
                self.program.click(self.program.button())
                self.program.box(title)
                self.program.key("Return")
                wait_until(lambda: title not in self.program.boxes_up(), 10, f"Enter to close {title!r}")
                self.assertTypingReplacesEntry(f"after the box {title!r}")

    def test_focus_back_in_entry_after_no_to_close_from_the_menu_bar(self):
        self.program.type_entry("not a date")
        self.program.key("F10")
        wait_until(lambda: has_state(self.program.menu_item("Info"), pyatspi.STATE_FOCUSED), 10,
                   "F10 to take the keyboard to the menu bar")
        self.program.key("Right")
        self.program.key("Return")
        self.program.say_no()
        self.assertFalse(has_state(self.program.menu_item("Chiudi"), pyatspi.STATE_FOCUSED),
                         "the menu bar kept the keyboard")
        self.assertTypingReplacesEntry("after No to Chiudi from the menu bar")

    def test_focus_back_in_entry_after_a_lone_alt_and_the_window_managers_close_request(self):
        # A window manager that takes the F4 of Alt+F4 for itself leaves the window a lone Alt, which takes the
        # keyboard to the menu bar; on a busy machine the program may see it before the request to close.
        self.program.type_entry("not a date")
        self.program.key("alt")
        wait_until(lambda: has_state(self.program.menu_item("Info"), pyatspi.STATE_FOCUSED), 10,
                   "a lone Alt to take the keyboard to the menu bar")
        self.desktop.run("wmctrl", "-i", "-c", hex(self.main_window()))
        self.program.answer(self.program.box(CONFIRM), "No")
        self.assertTypingReplacesEntry("after a lone Alt, the window manager's close request and No")

    # -- the menu bar's access keys

    def run_menu_item(self, keys, item):
        """Presses keys (xdotool names, one after another); returns what came up, answered."""
        for key in keys:
            self.program.key(key)
        if item == "Chiudi":
            self.program.say_no()
        else:
            about = self.program.box(ABOUT)
            wait_until(lambda: has_state(about, pyatspi.STATE_ACTIVE), 10, "the About box to be active")
            self.program.key("Return")
            self.program.wait_for_box_gone(ABOUT, "Enter to dismiss the About box")

    def test_menu_access_keys_run_their_item_at_once(self):
        for keys, item in ((("F10", "c"), "Chiudi"), (("alt", "c"), "Chiudi"),
                           (("F10", "i"), "Info"), (("alt", "i"), "Info")):
            with self.subTest(keys=keys):
                self.program.type_entry("03/11/2007")
                self.run_menu_item(keys, item)
                self.assertEqual(self.program.result(DAYS), "", "Calcola ran")
                self.assertTypingReplacesEntry(f"after {' then '.join(keys)}")
        self.assertIsNone(self.program.proc.poll())

    def test_accessible_shortcut_of_each_menu_item_reaches_it(self):
        for item in ("Info", "Chiudi"):
            with self.subTest(item=item):
                binding = self.program.menu_item(item).queryAction().getKeyBinding(0)
                self.assertTrue(binding, f"no shortcut reported for {item!r}")
                # Qt's key names, one key of a sequence after another: "F10, C".
                keys = ["+".join(part.lower() if len(part) == 1 or part in ("Alt", "Ctrl", "Shift") else part
                                 for part in chord.split("+"))
                        for chord in binding.split(";")[0].split(", ")]
                self.program.type_entry("03/11/2007")
                self.run_menu_item(keys, item)
                self.assertEqual(self.program.result(DAYS), "", f"{binding!r} ran Calcola, not {item!r}")

    # -- the window manager while the About box is up

    def assertAboutInFront(self, main, about, why):
        def in_front():
            stacking = self.x.stacking()
            return (self.x.viewable(about) and main in stacking and about in stacking
                    and stacking.index(about) > stacking.index(main))
        wait_until(in_front, 10, f"the About box above the main window {why}")

    def test_main_window_takes_no_close_request_nor_raise_while_the_about_box_is_up(self):
        self.program.open_about()
        main, about = self.main_window(), self.x.window(self.program.pid, ABOUT)
        self.desktop.run("wmctrl", "-i", "-c", hex(main))
        time.sleep(SETTLE)
        self.assertNotIn(CONFIRM, self.program.boxes_up(), "a close request to the main window asked to end")
        self.assertIn(ABOUT, self.program.boxes_up())

        # Its status bar stands below the About box.
        x, y, width, height = self.program.extents(find(self.program.frame, pyatspi.ROLE_STATUS_BAR))
        point = (x + width // 2, y + height // 2)
        ax, ay, aw, ah = self.x.frame(about)
        self.assertFalse(ax <= point[0] < ax + aw and ay <= point[1] < ay + ah, "the About box covers the status bar")
        self.desktop.xdotool("mousemove", str(point[0]), str(point[1]), "click", "1")
        self.park_pointer()
        time.sleep(SETTLE)
        self.assertAboutInFront(main, about, "after a click on the main window")
        self.assertNotIn(CONFIRM, self.program.boxes_up())

        self.program.key("Return")
        self.program.wait_for_box_gone(ABOUT, "Enter to dismiss the About box")
        self.desktop.run("wmctrl", "-i", "-c", hex(main))  # heard again once the About box is gone
        self.program.say_no()
        self.assertIsNone(self.program.proc.poll())

    def test_about_box_belongs_to_the_main_window(self):
        self.program.open_about()
        main, about = self.main_window(), self.x.window(self.program.pid, ABOUT)
        self.assertEqual(self.x.transient_for(about), main, "the About box is not transient for the main window")
        self.assertIn("_NET_WM_STATE_MODAL", self.x.states(about))
        self.assertFalse({"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT"}
                         & self.x.allowed_actions(about), "the About box can be maximised")
        # What it asks of the window manager: neither minimising nor maximising.
        flags, functions, decorations = (self.x.motif_hints(about) + [0, 0, 0])[:3]
        self.assertTrue(flags & 1 and not functions & (8 | 16), f"Motif functions {functions:#x} offer min/max")
        self.assertTrue(flags & 2 and not decorations & (32 | 64), f"Motif decorations {decorations:#x} offer min/max")

        # Whatever the window manager still lets minimise, the taskbar entry brings the About box back in front.
        for minimised, wid in (("the main window", main), ("the About box", about)):
            with self.subTest(minimised=minimised):
                self.desktop.xdotool("windowminimize", str(wid))
                time.sleep(SETTLE)
                self.desktop.xdotool("windowactivate", str(main))
                self.assertAboutInFront(main, about, f"after minimising {minimised} and activating the main window")
                wait_until(lambda: self.x.active() == about, 10, "the About box to take the focus")
                self.assertTrue(self.x.viewable(main))
                self.assertFalse(has_state(self.program.entry(), pyatspi.STATE_ENABLED))
        self.program.key("Return")
        self.program.wait_for_box_gone(ABOUT, "Enter to dismiss the About box")
        self.assertTypingReplacesEntry("after the About box came back")

    # -- where boxes come out

    def assertSettlesNearCentre(self, title, why):
        """The window's frame comes to rest with its centre within a pixel of the screen's, and stays there."""
        wid = self.x.window(self.program.pid, title)

        def offset():
            return centre_offset(self.desktop, self.x.frame(wid))

        def centred():
            dx, dy = offset()
            return abs(dx) <= 1 and abs(dy) <= 1
        try:
            wait_until(centred, 5, f"{why} to be centred")
        except AssertionError:
            self.fail(f"{why}: after 5 s its frame's centre is {offset()} off the screen's")
        time.sleep(SETTLE)  # and left there
        self.assertTrue(centred(), f"{why}: a while after it was centred, its frame's centre is {offset()} off "
                                   "the screen's")

    def test_boxes_come_out_centred_on_the_screen_by_their_frame(self):
        self.assertSettlesNearCentre(CAPTION, "the main window at start")

        def calculate(entry):
            self.program.type_entry(entry)
            self.program.click(self.program.button())

        boxes = (
            (APP_TITLE, lambda: calculate(""), "Return"),
            (ERROR, lambda: calculate("1/1/2000"), "Return"),
            (CONFIRM, lambda: self.program.key("alt+F4"), "n"),
            (ABOUT, lambda: press(self.program.menu_item("Info")), "Return"),
        )
        for title, show, dismiss in boxes:
            for showing in ("first", "second"):
                with self.subTest(box=title, showing=showing):
                    show()
                    self.program.box(title)
                    try:
                        self.assertSettlesNearCentre(title, f"{title!r} at its {showing} showing")
                    finally:  # the next box comes out over no box left up
                        self.program.key(dismiss)
                        self.program.wait_for_box_gone(title, f"{title!r} to close")
                    self.assertTypingReplacesEntry(f"after {title!r}")
        self.assertStillRunning(self.program)

    # -- what a taskbar gets

    def test_main_window_hands_over_both_icon_sizes(self):
        self.assertEqual(sorted(self.x.icon_sizes(self.main_window())), [(16, 16), (32, 32)])


class SessionTest(DesktopTest):
    def setUp(self):
        path = os.environ.get("VORLENTA_XSMP_MANAGER")
        if not path or not os.access(path, os.X_OK):
            self.fail("VORLENTA_XSMP_MANAGER names no session manager (the xsmp_manager of the build tree)")
        self.manager = SessionManager(self.desktop, path)
        self.addCleanup(self.manager.stop)
        self.program = self.start_program(extra_env={"SESSION_MANAGER": self.manager.address},
                                          more=lambda: "\n--- session manager:\n" + "\n".join(self.manager.lines()))
        self.manager.expect("registered")

    def confirm_shut_down(self, answer):
        self.manager.shut_down()
        self.manager.expect("interact-request")
        box = self.program.box(CONFIRM)
        self.assertEqual(box_texts(box), [CONFIRM_TEXT])
        self.program.answer(box, answer)

    def test_shut_down_answered_no_is_cancelled_and_the_program_runs_on(self):
        self.confirm_shut_down("No")
        # The user's No is told as such when the interaction ends, not as a plain "done".
        self.assertEqual(self.manager.expect("interact-done"), "interact-done cancel=1")
        self.manager.expect("shutdown-cancelled")
        self.manager.expect("save-yourself-done")
        time.sleep(SETTLE)
        self.assertNotIn("die", self.manager.lines())
        self.assertIsNone(self.program.proc.poll(), "the program ended after No")
        self.assertEqual(self.program.boxes_up(), [])
        self.program.type_entry("03/11/2007")
        press(self.program.button())
        wait_until(lambda: self.program.result(DAYS) != "", 10, "the program to calculate after the log-off it refused")

    def test_shut_down_answered_yes_goes_ahead_and_the_program_ends_with_0(self):
        self.shut_down_answered_yes()

    def test_shut_down_answered_yes_ends_the_program_with_the_about_box_up(self):
        press(self.program.menu_item("Info"))
        self.program.box(ABOUT)
        self.shut_down_answered_yes()

    def shut_down_answered_yes(self):
        self.confirm_shut_down("Yes")
        self.assertEqual(self.manager.expect("interact-done"), "interact-done cancel=0")
        self.assertEqual(self.manager.expect("save-yourself-done"), "save-yourself-done success=1")
        self.manager.expect("die")
        # The boxes read only if it does not end: read as it ends, they can be gone halfway.
        wait_until(lambda: self.program.proc.poll() is not None, 30, "the program to end once told to",
                   seen=self.program.boxes_up)
        self.assertEqual(self.program.proc.returncode, 0)
        self.assertNotIn("shutdown-cancelled", self.manager.lines())

    # -- one question at a time

    def assertOneQuestionAtATime(self, seconds=2 * SETTLE):
        """For a while, never two close questions on screen at once."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            up = self.program.boxes_up()
            self.assertLessEqual(up.count(CONFIRM), 1, f"two questions at once: {up}")
            time.sleep(0.05)

    def test_log_off_while_the_question_is_up_takes_its_answer(self):
        self.program.click(self.program.menu_item("Chiudi"))
        box = self.program.box(CONFIRM)
        self.manager.shut_down()
        self.manager.expect("interact-request")
        self.assertOneQuestionAtATime()
        self.program.answer(box, "No")
        self.assertEqual(self.manager.expect("interact-done"), "interact-done cancel=1")
        self.manager.expect("shutdown-cancelled")
        self.assertEqual(self.manager.expect("save-yourself-done"), "save-yourself-done success=0")
        time.sleep(SETTLE)
        self.assertEqual(self.program.boxes_up(), [], "a second question after the answer")
        self.assertIsNone(self.program.proc.poll(), "the program ended after No")
        self.assertNotIn("die", self.manager.lines())

    def test_two_log_offs_in_a_row_ask_once_and_tell_the_manager_once(self):
        self.manager.shut_down()
        time.sleep(0.02)  # the second before the first is answered
        self.manager.shut_down()
        box = self.program.box(CONFIRM)
        self.assertOneQuestionAtATime()
        self.program.answer(box, "Yes")
        self.manager.expect("die")
        wait_until(lambda: self.program.proc.poll() is not None, 30, "the program to end once told to")
        self.assertEqual(self.program.proc.returncode, 0)
        told = [line for line in self.manager.lines() if line.startswith(("interact-", "save-yourself-done"))]
        self.assertEqual(told, ["interact-request", "interact-done cancel=0", "save-yourself-done success=1"])
        self.assertNotIn("XSMP error", self.program.output(lines=1000))

    # -- a session manager that dies

    def assertRunsOnAndStillAsks(self, why):
        """The program outlives its session manager, calculates, and Chiudi still asks."""
        time.sleep(SETTLE)  # a lost connection is no request to close
        self.assertIsNone(self.program.proc.poll(), f"the program ended {why}:\n{self.program.output()}")
        self.program.type_entry("03/11/2007")
        press(self.program.button())
        wait_until(lambda: self.program.result(DAYS) != "", 10, f"a calculation {why}")
        self.program.click(self.program.menu_item("Chiudi"))
        self.program.answer(self.program.box(CONFIRM), "No")
        self.assertIsNone(self.program.proc.poll(), f"the program ended after No {why}")

    def test_session_manager_killed_with_the_program_idle(self):
        self.manager.kill()
        self.assertRunsOnAndStillAsks("once its session manager was killed")

    def killed_with_the_question_up(self, asked_by):
        box = self.program.box(CONFIRM)
        self.manager.kill()
        time.sleep(SETTLE)
        self.assertIsNone(self.program.proc.poll(), f"the program ended:\n{self.program.output()}")
        self.assertEqual(self.program.boxes_up(), [CONFIRM], "the question went away")
        self.program.answer(box, "No")
        self.assertRunsOnAndStillAsks(f"with the question from {asked_by} up as its session manager was killed")

    def test_session_manager_killed_with_the_question_from_chiudi_up(self):
        self.program.click(self.program.menu_item("Chiudi"))
        self.killed_with_the_question_up("Chiudi")

    def test_session_manager_killed_with_the_question_from_a_log_off_up(self):
        self.manager.shut_down()
        self.manager.expect("interact-request")
        self.killed_with_the_question_up("a log-off")


if __name__ == "__main__":
    main()
