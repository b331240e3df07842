# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
"""What a screen reader hears of the program, what a user of a dark colour
scheme sees, and the toolkit's own texts under an Italian locale: the real
program under Xvfb, read through the accessibility bus and from screenshots.

    test_heard_and_seen.py PATH_TO_VORLENTA [unittest options]
"""

import datetime
import shutil
import sys
import tempfile

from driver.accessible import children, find, press, pyatspi, relation_targets, showing
from driver.colours import READABLE, dark_scheme_config, luminance, text_contrast
from driver.events import EventLog
from driver.program import box_buttons, box_texts
from driver.session import DesktopTest, main
from driver.texts import APP_TITLE, CONFIRM, CONFIRM_TEXT, ENTRY, ERROR, ERROR_TEXT, HEADINGS
from driver.waiting import wait_until

ITALIAN = {"LANG": "it_IT.UTF-8", "LC_ALL": "it_IT.UTF-8", "LANGUAGE": "it_IT:it"}
# The entry's context menu as Debian's Qt translation gives it, shortcuts aside.
ITALIAN_MENU = ["Annulla", "Rifai", "Taglia", "Copia", "Incolla", "Elimina", "Seleziona tutto"]


class HeardTest(DesktopTest):
    def setUp(self):
        self.log = EventLog()
        self.addCleanup(self.log.close)
        self.program = self.start_program()
        self.park_pointer()

    def heard(self):
        return self.log.events(self.program.pid)

    def test_calculation_announces_each_result_with_its_text(self):
        birth = datetime.date(2007, 11, 3)
        self.program.type_entry("03/11/2007")
        self.log.clear()
        press(self.program.button())
        expected = self.program.expected_results(birth)

        def announced():
            inserted = {event.name: event.text for event in self.heard()
                        if event.kind == "object:text-changed:insert" and event.role == pyatspi.ROLE_LABEL}
            return all(inserted.get(name) == expected[name] for name in HEADINGS) and inserted
        wait_until(announced, 10, f"text-changed events with {expected}")
        self.assertEqual(self.program.results(), expected)

        # A second calculation replaces what the first one said.
        self.program.type_entry("03/11/2006")
        self.log.clear()
        press(self.program.button())
        again = self.program.expected_results(datetime.date(2006, 11, 3))

        def replaced():
            events = self.heard()
            removed = {event.name for event in events if event.kind == "object:text-changed:delete"}
            inserted = {event.name: event.text for event in events if event.kind == "object:text-changed:insert"}
            return removed >= set(HEADINGS) and all(inserted.get(name) == again[name] for name in HEADINGS)
        wait_until(replaced, 10, f"the old results removed and {again} inserted")

    def test_entry_announces_today_after_reset(self):
        self.program.type_entry("")
        self.log.clear()
        self.program.click(self.program.button())
        box = self.program.box(APP_TITLE)
        self.program.answer(box, "OK")
        wait_until(lambda: [event for event in self.heard() if event.kind == "object:text-changed:insert"
                            and event.name == ENTRY and event.text == self.program.today_entry()], 10,
                   "Edit1 to announce today's date")
        self.assertTrue(self.program.entry().getState().contains(pyatspi.STATE_FOCUSED))

    def test_each_result_is_labelled_by_its_heading(self):
        extents = self.program.extents
        pairs = [(name, self.program.result_label(name)) for name in HEADINGS]
        pairs.append((ENTRY, self.program.entry()))
        for name, shown in pairs:
            with self.subTest(heading=name):
                label = self.program.heading(name)
                labelled_by = relation_targets(shown, pyatspi.RELATION_LABELLED_BY)
                self.assertEqual([(target.name, extents(target)) for target in labelled_by],
                                 [(name, extents(label))])
                label_for = relation_targets(label, pyatspi.RELATION_LABEL_FOR)
                self.assertEqual([(target.getRole(), extents(target)) for target in label_for],
                                 [(shown.getRole(), extents(shown))])


class SeenTest(DesktopTest):
    def setUp(self):
        self.scratch = tempfile.mkdtemp(prefix="vorlenta-scheme-")
        self.addCleanup(shutil.rmtree, self.scratch, ignore_errors=True)

    def test_dark_scheme_keeps_every_text_readable(self):
        program = self.start_program(extra_env=dark_scheme_config(self.scratch))
        program.calculate(datetime.date(2007, 11, 3))
        texts = {f"heading {name!r}": program.heading(name) for name in HEADINGS + (ENTRY,)}
        texts.update({f"result {name!r}": program.result_label(name) for name in HEADINGS})
        texts["status line"] = program.status_label()
        program.type_entry("03/11/2007")  # nothing selected: the entry's own colours
        texts["entry"] = program.entry()
        boxes = {what: program.extents(acc) for what, acc in texts.items()}
        self.park_pointer()

        screen = self.desktop.screenshot()
        # The scheme really is dark: the window's own menu bar is drawn on its dark ground.
        menu_ground = text_contrast(screen, program.extents(find(program.frame, pyatspi.ROLE_MENU_BAR)))[2]
        self.assertLess(luminance(menu_ground), 0.05, f"the dark scheme did not apply: menu bar {menu_ground}")
        figures = {what: text_contrast(screen, box) for what, box in boxes.items()}
        for what, (ratio, ink, ground) in figures.items():
            print(f"{what}: {ink} on {ground}, {ratio:.2f} : 1", file=sys.stderr)
        unreadable = {what: round(ratio, 2) for what, (ratio, _, _) in figures.items() if ratio < READABLE}
        self.assertEqual(unreadable, {}, f"text under {READABLE} : 1 on its background")


class ItalianTest(DesktopTest):
    def setUp(self):
        self.log = EventLog(("object:state-changed:focused",))
        self.addCleanup(self.log.close)
        self.program = self.start_program(extra_env=ITALIAN)
        self.park_pointer()

    def focused_menu_item(self):
        items = [event.source for event in self.log.events(self.program.pid)
                 if event.role == pyatspi.ROLE_MENU_ITEM and event.kind == "object:state-changed:focused"]
        return items[-1] if items else None

    def test_entry_context_menu_reads_italian(self):
        x, y, width, height = self.program.extents(self.program.entry())
        self.log.clear()
        self.desktop.xdotool("mousemove", str(x + width // 2), str(y + height // 2), "click", "3")
        # A popup is no child of the application: a screen reader meets it as its items take the focus.
        item = wait_until(lambda: self.program.key("Down") or self.focused_menu_item(), 10,
                          "an item of the entry's context menu to take the focus", interval=0.3)
        menu = item.parent
        items = [entry.name.split("\t")[0] for entry in children(menu) if entry.getRole() == pyatspi.ROLE_MENU_ITEM]
        self.assertEqual(items, ITALIAN_MENU)
        self.program.key("Escape")
        wait_until(lambda: not showing(menu), 10, "the context menu to close")
        self.assertTrue(self.program.entry().getState().contains(pyatspi.STATE_FOCUSED))

    def test_boxes_keep_their_own_texts(self):
        self.program.type_entry("")
        self.program.click(self.program.button())
        box = self.program.box(APP_TITLE)
        self.assertEqual(box_buttons(box), ["OK"])
        self.program.answer(box, "OK")

        self.program.type_entry("1/1/2000")
        self.program.click(self.program.button())
        box = self.program.box(ERROR)
        self.assertEqual((box_texts(box), box_buttons(box)), ([ERROR_TEXT], ["OK"]))
        self.program.answer(box, "OK")

        self.program.click(self.program.menu_item("Chiudi"))
        box = self.program.box(CONFIRM)
        self.assertEqual((box_texts(box), box_buttons(box)), ([CONFIRM_TEXT], ["No", "Yes"]))
        self.program.answer(box, "No")
        self.assertStillRunning(self.program)


if __name__ == "__main__":
    main()
