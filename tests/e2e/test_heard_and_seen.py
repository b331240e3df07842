# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
"""What a screen reader hears of the program, what a user of a dark colour
scheme sees, and the toolkit's own texts under an Italian locale: the real
program under Xvfb, read through the accessibility bus and from screenshots.

    test_heard_and_seen.py PATH_TO_VORLENTA [unittest options]

The desktop, the program and the helpers are those of test_program.py.
"""

import collections
import datetime
import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import test_program as flows  # noqa: E402
from test_program import (AGE_LINE, DAYS, ENTRY, ERROR_TEXT, HOURS, Program, box_buttons, box_texts,  # noqa: E402
                          children, expected_results, extents, find, find_all, press, showing, text_of,
                          today_entry)
from virtualdesktop import wait_until  # noqa: E402

HEADINGS = (AGE_LINE, DAYS, HOURS)
DARK_SCHEME = "/usr/share/qt6ct/colors/darker.conf"
READABLE = 4.5  # WCAG AA, body text
ITALIAN = {"LANG": "it_IT.UTF-8", "LC_ALL": "it_IT.UTF-8", "LANGUAGE": "it_IT:it"}
# The entry's context menu as Debian's Qt translation gives it, shortcuts aside.
ITALIAN_MENU = ["Annulla", "Rifai", "Taglia", "Copia", "Incolla", "Elimina", "Seleziona tutto"]


def setUpModule():
    flows.setUpModule()


def tearDownModule():
    flows.tearDownModule()


def pyatspi():
    return flows.pyatspi


# ---- what a screen reader hears ---------------------------------------------------

Heard = collections.namedtuple("Heard", "kind name role text pid source")


class EventLog:
    """The events that a screen reader registers for, as they reach it. Made
    before the program starts, so that the program knows of the listener."""

    CHANGES = ("object:text-changed", "object:property-change:accessible-name",
               "object:property-change:accessible-description", "object:property-change:accessible-value",
               "object:value-changed")

    def __init__(self, kinds=CHANGES):
        from gi.repository import Atspi, GLib
        self._context = GLib.MainContext.default()
        self._kinds = kinds
        self._events = []
        self._listener = Atspi.EventListener.new(self._record)
        for kind in kinds:
            self._listener.register(kind)

    def close(self):
        for kind in self._kinds:
            self._listener.deregister(kind)

    def _record(self, event):
        try:
            source = event.source
            text = event.any_data if isinstance(event.any_data, str) else None
            self._events.append(Heard(event.type, source.get_name(), source.get_role(), text,
                                      source.get_process_id(), source))
        except Exception:  # gone while being read
            pass

    def events(self, pid):
        while self._context.iteration(False):
            pass
        return [event for event in self._events if event.pid == pid]

    def clear(self):
        self.events(None)
        self._events.clear()


# ---- what a user sees -------------------------------------------------------------

def luminance(rgb):
    def linear(channel):
        channel /= 255
        return channel / 12.92 if channel <= 0.04045 else ((channel + 0.055) / 1.055) ** 2.4
    red, green, blue = (linear(channel) for channel in rgb)
    return 0.2126 * red + 0.7152 * green + 0.0722 * blue


def contrast(a, b):
    high, low = sorted((luminance(a), luminance(b)), reverse=True)
    return (high + 0.05) / (low + 0.05)


def text_contrast(screen, box):
    """Within box on screen: the commonest colour is the ground, and the text's
    colour the one that stands out most from it (the core of a stroke, not its
    anti-aliased edge). Returns (ratio, text colour, ground)."""
    x, y, width, height = box
    pixels = [screen.pixel(px, py) for px in range(x + 1, x + width - 1) for py in range(y + 1, y + height - 1)]
    ground = collections.Counter(pixels).most_common(1)[0][0]
    ink = max(pixels, key=lambda pixel: contrast(pixel, ground))
    return contrast(ink, ground), ink, ground


def is_heading(acc, name):
    """A heading: a showing label of that name with no text of its own to read."""
    if acc.getRole() != pyatspi().ROLE_LABEL or acc.name != name or not showing(acc):
        return False
    try:
        return acc.queryText() is None
    except NotImplementedError:
        return True


def heading(frame, name):
    found = find_all(frame, lambda acc: is_heading(acc, name))
    if len(found) != 1:
        raise LookupError(f"{len(found)} headings named {name!r}")
    return found[0]


def relation_targets(acc, relation):
    return [relation_set.getTarget(i) for relation_set in acc.getRelationSet()
            if relation_set.getRelationType() == relation for i in range(relation_set.getNTargets())]


def dark_scheme_config(scratch):
    """qt6ct's settings in a folder of the test's own, with the dark palette copied beside them."""
    folder = os.path.join(scratch, "qt6ct")
    os.makedirs(os.path.join(folder, "colors"))
    palette = os.path.join(folder, "colors", "darker.conf")
    shutil.copyfile(DARK_SCHEME, palette)
    with open(os.path.join(folder, "qt6ct.conf"), "w") as conf:
        conf.write(f"[Appearance]\ncolor_scheme_path={palette}\ncustom_palette=true\nstyle=Fusion\n"
                   "standard_dialogs=default\n")
    return {"XDG_CONFIG_HOME": scratch, "QT_QPA_PLATFORMTHEME": "qt6ct"}


# ---- the flows ---------------------------------------------------------------------

class HeardTest(unittest.TestCase):
    def setUp(self):
        self.log = EventLog()
        self.program = Program()
        flows.DESKTOP.xdotool("mousemove", "0", "0")

    def tearDown(self):
        self.program.finish(self)
        self.log.close()

    def heard(self):
        return self.log.events(self.program.proc.pid)

    def test_calculation_announces_each_result_with_its_text(self):
        self.program.type_entry("03/11/2007")
        self.log.clear()
        press(self.program.button())
        expected = expected_results(datetime.date(2007, 11, 3), datetime.date.today())

        def announced():
            inserted = {event.name: event.text for event in self.heard()
                        if event.kind == "object:text-changed:insert" and event.role == pyatspi().ROLE_LABEL}
            return all(inserted.get(name) == expected[name] for name in HEADINGS) and inserted
        wait_until(announced, 10, f"text-changed events with {expected}")
        self.assertEqual(self.program.results(), expected)

        # A second calculation replaces what the first one said.
        self.program.type_entry("03/11/2006")
        self.log.clear()
        press(self.program.button())
        again = expected_results(datetime.date(2006, 11, 3), datetime.date.today())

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
        box = self.program.box("vorlenta")
        self.program.answer(box, "OK")
        wait_until(lambda: [event for event in self.heard() if event.kind == "object:text-changed:insert"
                            and event.name == ENTRY and event.text == today_entry()], 10,
                   "Edit1 to announce today's date")
        self.assertTrue(self.program.entry().getState().contains(pyatspi().STATE_FOCUSED))

    def test_each_result_is_labelled_by_its_heading(self):
        frame = self.program.frame
        pairs = [(name, find(frame, pyatspi().ROLE_LABEL, name, text=True)) for name in HEADINGS]
        pairs.append((ENTRY, self.program.entry()))
        for name, shown in pairs:
            with self.subTest(heading=name):
                label = heading(frame, name)
                labelled_by = relation_targets(shown, pyatspi().RELATION_LABELLED_BY)
                self.assertEqual([(target.name, extents(target)) for target in labelled_by],
                                 [(name, extents(label))])
                label_for = relation_targets(label, pyatspi().RELATION_LABEL_FOR)
                self.assertEqual([(target.getRole(), extents(target)) for target in label_for],
                                 [(shown.getRole(), extents(shown))])


class SeenTest(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.mkdtemp(prefix="vorlenta-scheme-")
        self.program = None

    def tearDown(self):
        if self.program:
            self.program.finish(self)
        shutil.rmtree(self.scratch, ignore_errors=True)

    def test_dark_scheme_keeps_every_text_readable(self):
        self.program = Program(extra_env=dark_scheme_config(self.scratch))
        self.program.type_entry("03/11/2007")
        press(self.program.button())
        expected = expected_results(datetime.date(2007, 11, 3), datetime.date.today())
        wait_until(lambda: self.program.results() == expected, 10, f"the results {expected}")
        frame = self.program.frame
        texts = {f"heading {name!r}": heading(frame, name) for name in HEADINGS + (ENTRY,)}
        texts.update({f"result {name!r}": find(frame, pyatspi().ROLE_LABEL, name, text=True) for name in HEADINGS})
        texts["status line"] = find(find(frame, pyatspi().ROLE_STATUS_BAR), pyatspi().ROLE_LABEL)
        self.program.type_entry("03/11/2007")  # nothing selected: the entry's own colours
        texts["entry"] = self.program.entry()
        boxes = {what: extents(acc) for what, acc in texts.items()}
        flows.DESKTOP.xdotool("mousemove", "0", "0")

        screen = flows.DESKTOP.screenshot()
        # The scheme really is dark: the window's own menu bar is drawn on its dark ground.
        menu_ground = text_contrast(screen, extents(find(frame, pyatspi().ROLE_MENU_BAR)))[2]
        self.assertLess(luminance(menu_ground), 0.05, f"the dark scheme did not apply: menu bar {menu_ground}")
        figures = {what: text_contrast(screen, box) for what, box in boxes.items()}
        for what, (ratio, ink, ground) in figures.items():
            print(f"{what}: {ink} on {ground}, {ratio:.2f} : 1", file=sys.stderr)
        unreadable = {what: round(ratio, 2) for what, (ratio, _, _) in figures.items() if ratio < READABLE}
        self.assertEqual(unreadable, {}, f"text under {READABLE} : 1 on its background")


class ItalianTest(unittest.TestCase):
    def setUp(self):
        self.log = EventLog(("object:state-changed:focused",))
        self.program = Program(extra_env=ITALIAN)
        flows.DESKTOP.xdotool("mousemove", "0", "0")

    def tearDown(self):
        self.program.finish(self)
        self.log.close()

    def focused_menu_item(self):
        items = [event.source for event in self.log.events(self.program.proc.pid)
                 if event.role == pyatspi().ROLE_MENU_ITEM and event.kind == "object:state-changed:focused"]
        return items[-1] if items else None

    def test_entry_context_menu_reads_italian(self):
        x, y, width, height = extents(self.program.entry())
        self.log.clear()
        flows.DESKTOP.xdotool("mousemove", str(x + width // 2), str(y + height // 2), "click", "3")
        # A popup is no child of the application: a screen reader meets it as its items take the focus.
        item = wait_until(lambda: self.program.key("Down") or self.focused_menu_item(), 10,
                          "an item of the entry's context menu to take the focus", interval=0.3)
        menu = item.parent
        items = [entry.name.split("\t")[0] for entry in children(menu) if entry.getRole() == pyatspi().ROLE_MENU_ITEM]
        self.assertEqual(items, ITALIAN_MENU)
        self.program.key("Escape")
        wait_until(lambda: not showing(menu), 10, "the context menu to close")
        self.assertTrue(self.program.entry().getState().contains(pyatspi().STATE_FOCUSED))

    def test_boxes_keep_their_own_texts(self):
        self.program.type_entry("")
        self.program.click(self.program.button())
        box = self.program.box("vorlenta")
        self.assertEqual(box_buttons(box), ["OK"])
        self.program.answer(box, "OK")

        self.program.type_entry("1/1/2000")
        self.program.click(self.program.button())
        box = self.program.box("Error")
        self.assertEqual((box_texts(box), box_buttons(box)), ([ERROR_TEXT], ["OK"]))
        self.program.answer(box, "OK")

        self.program.click(self.program.menu_item("Chiudi"))
        box = self.program.box("Confirm")
        self.assertEqual((box_texts(box), box_buttons(box)), (["Termino ora? ?"], ["No", "Yes"]))
        self.program.answer(box, "No")
        self.assertIsNone(self.program.proc.poll(), self.program.output())



if __name__ == "__main__":
    flows.main()
