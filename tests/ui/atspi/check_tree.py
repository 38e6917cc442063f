#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""What a screen reader finds in the main window, read over AT-SPI (pyatspi).

    check_tree.py PROGRAM DESKTOP_ENTRY

Starts PROGRAM once per locale of the table below, on the X server and buses that
run-under-xvfb.sh provides, walks its accessible tree, presses keys through the registry,
and checks names, roles, descriptions, the selected row and the actions of the cells, what a
miss announces, how the suggestion popup is tied to the box, and where the focus events go.
"""
import configparser
import glob
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

LOCALES = [
    {
        "lang": "C",
        "button": "About the program",
        "columns": ["Word", "Entry text"],
        "memo": "The entry text of the current headword",
        "latin": "Latin typing",
        "russian": "Russian typing",
        "miss": "not in the dictionary",
        "about": "About Тарвель",
        "suggestions": "Suggestions",
    },
    {
        "lang": "ru_RU.UTF-8",
        "button": "О программе",
        "columns": ["Слово", "Статья"],
        "memo": "Статья текущего слова",
        "latin": "Латинский ввод",
        "russian": "Русский ввод",
        "miss": "нет в словаре",
        "about": "О программе Тарвель",
        "suggestions": "Подсказки",
    },
]

failures = []
# The events the program sent, as (type, role, name, detail1), while a check waits for them.
events = []
# Qt's GTK platform theme starts GTK inside the program, as on a GNOME or Xfce desktop; GTK's
# own accessibility bridge would then show the program a second time.
GTK_THEME = bool(glob.glob("/usr/lib/*/qt6/plugins/platformthemes/libqgtk3.so"))


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what)
    if not condition:
        failures.append(what)


def pump():
    """Delivers the events that have arrived to the listener."""
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def listen(event):
    try:
        source = event.source
        events.append((event.type, source.getRole(), source.name, event.detail1))
    except Exception:  # the source went away meanwhile
        pass


def event_seen(kind, role=None, name=None, detail1=None, prefix=False):
    """Whether an event of type `kind` came from an object of that role and name (or a name
    that begins so)."""
    pump()
    return any(t.startswith(kind) and (role is None or r == role) and
               (name is None or n == name or (prefix and n.startswith(name))) and
               (detail1 is None or d == detail1)
               for t, r, n, d in events)


def announced():
    """The names of the notifications that showed, in order."""
    pump()
    return [n for t, r, n, d in events
            if t.startswith("object:state-changed:showing") and r == pyatspi.ROLE_NOTIFICATION
            and d == 1]


def wait_for(predicate, seconds=20.0):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        pump()
        try:
            value = predicate()
        except Exception:  # the tree changes under the walk; try again
            value = None
        if value:
            return value
        time.sleep(0.1)
    return None


def find(root, match, depth=6):
    """The first descendant (breadth first, not below tables) that `match` accepts."""
    level = [root]
    for _ in range(depth):
        following = []
        for node in level:
            for i in range(node.childCount):
                child = node.getChildAtIndex(i)
                if child is None:
                    continue
                if match(child):
                    return child
                if child.getRole() != pyatspi.ROLE_TABLE:
                    following.append(child)
        level = following
    return None


def states(node):
    return node.getState()


def named(role, name):
    return lambda n: n.getRole() == role and n.name == name


def applications(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    found = []
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.get_process_id() == pid:
            found.append(app)
    return found


def application(pid):
    for app in applications(pid):
        if app.childCount > 0:
            return app
    return None


def controlled(node):
    """The objects `node` is the controller for."""
    targets = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_CONTROLLER_FOR:
            targets += [relation.getTarget(i) for i in range(relation.getNTargets())]
    return targets


def text_attributes(node):
    attributes = node.queryText().getAttributes(0)
    return str(attributes[0]) if attributes else ""


def key(keysym):
    pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)
    time.sleep(0.05)


# X key codes of the evdev keyboard that Xvfb has: Ctrl and the L key.
CONTROL_L_KEYCODE = 37
L_KEYCODE = 46


def ctrl(keycode):
    pyatspi.Registry.generateKeyboardEvent(CONTROL_L_KEYCODE, None, pyatspi.KEY_PRESS)
    pyatspi.Registry.generateKeyboardEvent(keycode, None, pyatspi.KEY_PRESSRELEASE)
    pyatspi.Registry.generateKeyboardEvent(CONTROL_L_KEYCODE, None, pyatspi.KEY_RELEASE)
    time.sleep(0.05)


def active_window_class():
    """The class (the second part of WM_CLASS) of the window the window manager made active."""
    active = subprocess.run(["xprop", "-root", "_NET_ACTIVE_WINDOW"], capture_output=True,
                            text=True).stdout.split()[-1]
    if active in ("0x0", ""):
        return None
    line = subprocess.run(["xprop", "-id", active, "WM_CLASS"], capture_output=True,
                          text=True).stdout
    if "=" not in line:
        return None
    return line.split("=", 1)[1].split(",")[-1].strip().strip('"')


def selected_headword(table):
    rows = table.queryTable().getSelectedRows()
    if len(rows) != 1:
        return None
    return table.queryTable().getAccessibleAt(rows[0], 0).name


def check_miss_and_popup(lang, locale, app, frame, box, table):
    """A miss is announced, the popup is tied to the box, and the focus events follow the
    choice into the popup and back; Tab into the list reports the current word."""
    del events[:]
    key(0x6F)  # o: щ, and "абажщ" begins no headword
    miss = locale["miss"]
    check(wait_for(lambda: event_seen("object:state-changed:showing", pyatspi.ROLE_NOTIFICATION,
                                      miss, 1, prefix=True)),
          f"[{lang}] the miss is announced once typing pauses: a notification {miss!r} shows")
    check(len(announced()) == 1, f"[{lang}] it is said once: {announced()!r}")
    note = find(frame, lambda n: n.getRole() == pyatspi.ROLE_NOTIFICATION)
    check(note is not None and note.parent.getRole() == pyatspi.ROLE_STATUS_BAR,
          f"[{lang}] the notification is in a status bar, which readers speak without its role")
    check(event_seen("object:property-change:accessible-description", None, "Поиск:"),
          f"[{lang}] the box's description changes with the miss")
    check(box.description == miss, f"[{lang}] the box is described as "
          f"{miss!r}: {box.description!r}")
    check("invalid:spelling" in text_attributes(box),
          f"[{lang}] the box's text is marked misspelt: {text_attributes(box)!r}")

    expanded = wait_for(lambda: states(box).contains(pyatspi.STATE_EXPANDED))
    check(expanded, f"[{lang}] the box is expanded while the popup is open")
    popups = controlled(box) if expanded else []
    popup = next((p for p in popups if p.getRole() == pyatspi.ROLE_LIST), None)
    check(popup is not None and popup.name == locale["suggestions"],
          f"[{lang}] the box is the controller of the popup "
          f"{[(p.getRoleName(), p.name) for p in popups]!r}")
    if popup is None or popup.childCount == 0:
        return
    first = popup.getChildAtIndex(0).name

    del events[:]
    key(0xFF54)  # Down
    check(wait_for(lambda: event_seen("object:state-changed:focused", pyatspi.ROLE_LIST_ITEM,
                                      first, 1)),
          f"[{lang}] Down gives the focus events to the line {first!r}")
    del events[:]
    key(0xFF52)  # Up, out of the list
    check(wait_for(lambda: event_seen("object:state-changed:focused", None, "Поиск:", 1)),
          f"[{lang}] Up out of the popup gives the focus events back to the box")
    key(0xFF54)  # Down
    del events[:]
    key(0xFF1B)  # Esc
    check(wait_for(lambda: event_seen("object:state-changed:focused", None, "Поиск:", 1)),
          f"[{lang}] Esc gives the focus events back to the box")
    check(wait_for(lambda: not states(box).contains(pyatspi.STATE_EXPANDED)),
          f"[{lang}] the box is no longer expanded once the popup is closed")

    del events[:]
    key(0xFF08)  # BackSpace: "абаж" is found again
    check(wait_for(lambda: "invalid" not in text_attributes(box)),
          f"[{lang}] a found text is not marked misspelt: {text_attributes(box)!r}")
    word = selected_headword(table)
    # The headword the list shows, or the first line of the popup where it offers one.
    wait_for(lambda: announced())
    time.sleep(1)
    offered = [p.getChildAtIndex(0).name for p in controlled(box)
               if p.getRole() == pyatspi.ROLE_LIST and p.childCount > 0]
    check(announced() == (offered or [word]),
          f"[{lang}] what the text came to is announced once typing pauses: {announced()!r}, "
          f"the list shows {word!r}, the popup offers {offered!r}")


    del events[:]
    key(0xFF09)  # Tab, into the list
    check(wait_for(lambda: event_seen("object:state-changed:focused", pyatspi.ROLE_TABLE_CELL,
                                      word, 1)),
          f"[{lang}] Tab into the list reports the current word {word!r}, not the table only")
    grid = table.queryTable()
    cell = grid.getAccessibleAt(grid.getSelectedRows()[0], 0)
    check(states(cell).contains(pyatspi.STATE_SELECTED) and
          states(cell).contains(pyatspi.STATE_FOCUSED),
          f"[{lang}] the current cell is selected and focused while the list has the focus")
    key(0xFF09)  # Tab, back to the box
    check(wait_for(lambda: states(box).contains(pyatspi.STATE_FOCUSED)),
          f"[{lang}] Tab returns to the box")
    # The switch of typing is heard at once, the focus staying in the box.
    del events[:]
    ctrl(L_KEYCODE)
    check(wait_for(lambda: announced() == [locale["latin"]]),
          f"[{lang}] Ctrl+L is announced as {locale['latin']!r}: {announced()!r}")
    ctrl(L_KEYCODE)
    check(wait_for(lambda: announced() == [locale["latin"], locale["russian"]]),
          f"[{lang}] Ctrl+L again is announced as {locale['russian']!r}: {announced()!r}")
    check(states(box).contains(pyatspi.STATE_FOCUSED), f"[{lang}] the box keeps the focus")


def run(program, locale, wm_class):
    lang = locale["lang"]
    env = dict(os.environ, LANG=lang, LC_ALL=lang, LANGUAGE="")
    if GTK_THEME:
        env["QT_QPA_PLATFORMTHEME"] = "gtk3"
    process = subprocess.Popen([program], env=env)
    try:
        app = wait_for(lambda: application(process.pid))
        check(app is not None, f"[{lang}] the program shows on the accessibility bus")
        if app is None:
            return
        frame = wait_for(lambda: find(app, named(pyatspi.ROLE_FRAME, "Тарвель 1.00"), 1))
        check(frame is not None, f"[{lang}] the main window is a frame named 'Тарвель 1.00'")
        if frame is None:
            return
        theme = " (GTK platform theme)" if GTK_THEME else ""
        count = len(applications(process.pid))
        check(count == 1, f"[{lang}] the program is one application on the desktop{theme}: "
              f"{count}")

        # Launchers match the desktop entry to the window by the window's X11 class.
        window_class = wait_for(active_window_class)
        check(window_class == wm_class, f"[{lang}] StartupWMClass {wm_class!r} is the "
              f"window's class {window_class!r}")

        box = find(frame, lambda n: n.name == "Поиск:" and
                   states(n).contains(pyatspi.STATE_EDITABLE))
        check(box is not None, f"[{lang}] the search box is named 'Поиск:'")
        label = find(frame, named(pyatspi.ROLE_LABEL, "Поиск:"))
        labelled = []
        if label is not None:
            for relation in label.getRelationSet():
                if relation.getRelationType() == pyatspi.RELATION_LABEL_FOR:
                    labelled += [relation.getTarget(i) for i in range(relation.getNTargets())]
        check(box is not None and any(t == box for t in labelled),
              f"[{lang}] 'Поиск:' is the label of the search box")
        if box is not None:
            check(wait_for(lambda: states(box).contains(pyatspi.STATE_FOCUSED)),
                  f"[{lang}] the search box has the focus at start")

        memo = find(frame, lambda n: n.name == "Статья" and n.getRole() != pyatspi.ROLE_LABEL)
        check(memo is not None, f"[{lang}] the entry text is named 'Статья'")
        if memo is not None:
            check(memo.description == locale["memo"],
                  f"[{lang}] the entry text's description is {memo.description!r}")
            check(states(memo).contains(pyatspi.STATE_FOCUSABLE),
                  f"[{lang}] the entry text can take the focus")

        button = find(frame, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON)
        check(button is not None and button.name == locale["button"],
              f"[{lang}] the '?' button is named {locale['button']!r}")
        if button is not None:
            check("F1" in button.description,
                  f"[{lang}] the '?' button's description names F1: {button.description!r}")

        table = find(frame, named(pyatspi.ROLE_TABLE, "Список слов"))
        check(table is not None, f"[{lang}] the word list is a table named 'Список слов'")
        if table is None:
            return
        check(bool(table.description), f"[{lang}] the word list has a description")
        grid = table.queryTable()
        columns = [grid.getColumnDescription(c) for c in range(grid.nColumns)]
        check(columns == locale["columns"], f"[{lang}] the columns are named {columns!r}")
        check(grid.nRows >= 7, f"[{lang}] the table has the volume's rows ({grid.nRows})")
        check(list(grid.getSelectedRows()) == [0], f"[{lang}] the current (first) row is "
              f"the selected one: {list(grid.getSelectedRows())!r}")
        first, second = grid.getAccessibleAt(0, 0), grid.getAccessibleAt(1, 0)
        check(states(first).contains(pyatspi.STATE_SELECTED) and
              not states(second).contains(pyatspi.STATE_SELECTED),
              f"[{lang}] only the cells of the current row are selected")
        toggles = []
        for row in range(7):
            for column in range(grid.nColumns):
                cell = grid.getAccessibleAt(row, column)
                try:
                    names = [cell.queryAction().getName(i)
                             for i in range(cell.queryAction().nActions)]
                except NotImplementedError:
                    names = []
                if names:
                    toggles.append((row, column, names))
        check(not toggles, f"[{lang}] no cell offers an action: {toggles!r}")

        # Typing: Latin keys give Russian letters, and the found headword becomes the
        # selected row. The program's own Russian layer turns f , f ; into а б а ж.
        for keysym in (0x66, 0x2C, 0x66, 0x3B):  # f , f ;
            key(keysym)
        found = wait_for(lambda: (selected_headword(table) or "").startswith("абаж") or None)
        check(found is not None, f"[{lang}] typing 'f,f;' selects a headword beginning with "
              f"'абаж' ({selected_headword(table)!r})")
        if box is not None:
            check(box.queryText().getText(0, -1) == "абаж",
                  f"[{lang}] the search box reads {box.queryText().getText(0, -1)!r}")
            check_miss_and_popup(lang, locale, app, frame, box, table)

        # Ctrl+L: the LAT mark shows, and says what it means.
        ctrl(L_KEYCODE)
        mark = wait_for(lambda: find(frame, lambda n: n.name == locale["latin"] and
                                     states(n).contains(pyatspi.STATE_SHOWING)))
        check(mark is not None, f"[{lang}] Ctrl+L shows the mark {locale['latin']!r}")

        # F1 opens the About window.
        key(0xFFBE)  # F1
        # A dialog, named by its caption as screen readers name dialogs, and described.
        about = wait_for(lambda: find(app, named(pyatspi.ROLE_DIALOG, "ver. 1.00"), 1))
        check(about is not None, f"[{lang}] F1 opens the About window, a dialog 'ver. 1.00'")
        if about is not None:
            check(about.description.startswith(locale["about"]) and
                  "Freeware" in about.description,
                  f"[{lang}] the About window is described as {locale['about']!r} with the "
                  f"lines that are no sentence: {about.description!r}")
            # The two links are links whose action a reader's link command runs; none of them
            # can take the focus.
            links = []
            for i in range(about.childCount):
                child = about.getChildAtIndex(i)
                if child is not None and child.getRole() == pyatspi.ROLE_LINK:
                    action = child.queryAction()
                    links.append((child.name, [action.getName(a) for a in range(action.nActions)],
                                  states(child).contains(pyatspi.STATE_FOCUSABLE)))
            check(len(links) == 2 and all(names and not focusable
                                          for _, names, focusable in links),
                  f"[{lang}] the About window has two links with an action: {links!r}")
    finally:
        process.terminate()
        process.wait(timeout=10)


def main():
    program, desktop_entry = sys.argv[1], sys.argv[2]
    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    entry.read(desktop_entry, encoding="utf-8")
    wm_class = entry["Desktop Entry"].get("StartupWMClass", "")
    pyatspi.Registry.registerEventListener(
        listen, "object:state-changed:showing", "object:state-changed:focused",
        "object:property-change:accessible-description")
    for locale in LOCALES:
        run(program, locale, wm_class)
    if failures:
        print(f"{len(failures)} check(s) failed")
        sys.exit(1)


if __name__ == "__main__":
    main()
