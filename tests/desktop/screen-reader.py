#!/usr/bin/python3
"""What a screen reader hears of every box: the program on a real X display
with its accessibility bridge on, read over AT-SPI with pyatspi as Orca
reads it, and driven by keyboard with xdotool as a player drives it.

Each box of the launch dialog and of Extras is read back with its label as
its name and the text it shows as its value (its Text interface and its
description; an empty box's description is what it gives, the grey text it
shows), and its list's selected row is the entry it shows: after the
player picks, and after a launch puts Saved Game and Demo back to "None".

Usage: screen-reader.py BOLTRIG   (under an X display and a D-Bus session)
"""

import os
import struct
import subprocess
import sys
import tempfile
import time

try:
    import pyatspi
except ImportError:
    print("SKIP: needs pyatspi (the Debian package python3-pyatspi)", file=sys.stderr)
    sys.exit(77)

PROGRAM = sys.argv[1]
SUPPORT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support")


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def wait_for(what, test, seconds=15):
    deadline = time.time() + seconds
    while time.time() < deadline:
        try:
            found = test()
        except Exception:  # a window that is going or coming
            found = None
        if found:
            return found
        time.sleep(0.1)
    fail("waited in vain for " + what)


def keys(*names):
    for name in names:
        subprocess.run(["xdotool", "key", "--clearmodifiers", name], check=True)
        time.sleep(0.15)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "50", text], check=True)


def save(description):
    """A Doom save as the engines write it: description, version, skill,
    episode and map."""
    return (description.encode().ljust(24, b"\0") + b"version 109".ljust(16, b"\0") +
            bytes([2, 1, 3]) + b"\x55" * 100)


def walk(node, depth=0):
    yield node, depth
    if depth > 12:
        return
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, depth + 1)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "Bolt Rig":
            return app
    return None


def window(title):
    app = application()
    if app is None:
        return None
    for i in range(app.childCount):
        frame = app.getChildAtIndex(i)
        if frame is not None and frame.name == title and \
                frame.getState().contains(pyatspi.STATE_SHOWING):
            return frame
    return None


def boxes(frame):
    """The frame's combo boxes by their names."""
    found = {}
    for node, _ in walk(frame):
        if node.getRole() == pyatspi.ROLE_COMBO_BOX:
            found[node.name] = node
    return found


def heard(box):
    """What a screen reader hears of a box: its name, the text of its Text
    interface, its description, and its list's selected row's text."""
    text = box.queryText()
    value = text.getText(0, text.characterCount)
    lists = [box.getChildAtIndex(i) for i in range(box.childCount)]
    lists = [c for c in lists if c is not None and c.getRole() == pyatspi.ROLE_LIST]
    selected = None
    if lists:
        table = lists[0].queryTable()
        rows = table.getSelectedRows()
        if rows:
            cell = table.getAccessibleAt(rows[0], 0)
            selected = cell.name if cell is not None else None
    return box.name, value, box.description, selected


def focused(box):
    """Whether a box, or its edit field, has the keyboard focus."""
    if box.getState().contains(pyatspi.STATE_FOCUSED):
        return True
    for i in range(box.childCount):
        child = box.getChildAtIndex(i)
        if child is not None and child.getRole() == pyatspi.ROLE_TEXT and \
                child.getState().contains(pyatspi.STATE_FOCUSED):
            return True
    return False


def tab_to(frame, name):
    """Presses Tab until the box of that name has the focus, as a player
    tabs on until the screen reader says its label."""
    box = boxes(frame)[name]
    for _ in range(20):
        if focused(box):
            return
        keys("Tab")
    fail("Tab never reached %r" % name)


def expect(frame, name, value, listed=True, described=None):
    """The box of that name is heard with this value, and its list's
    selected row is that entry (none when the value is no entry). Its
    description is its value, or, given, what its emptiness gives."""
    box = boxes(frame).get(name)
    if box is None:
        fail("no box heard as %r in %r (heard: %s)" % (name, frame.name, sorted(boxes(frame))))
    got = wait_for("%r to read %r" % (name, value),
                   lambda: (lambda h: h if h[1] == value else None)(heard(box)), 5)
    _, text, description, selected = got
    if description != (value if described is None else described):
        fail("%r: its description is %r, not %r" % (name, description,
                                                     value if described is None else described))
    wanted = value if listed and value else None
    if selected != wanted:
        fail("%r: its list's selected row is %r, while it shows %r" % (name, selected, value))


def main():
    root = tempfile.mkdtemp()
    drive = os.path.join(root, "drive")
    prefix = os.path.join(root, "prefix")
    data = os.path.join(root, "data")
    game = os.path.join(drive, "GAMES", "DOOM")
    os.makedirs(os.path.join(prefix, "dosdevices"))
    os.makedirs(game)
    os.symlink(drive, os.path.join(prefix, "dosdevices", "c:"))
    # Doom as a recording stand-in named as Chocolate Doom, with an IWAD and
    # a saved game where Chocolate Doom keeps them.
    engine = os.path.join(game, "chocolate-doom")
    with open(os.path.join(SUPPORT, "record.sh"), "rb") as source, open(engine, "wb") as out:
        out.write(source.read())
    os.chmod(engine, 0o755)
    with open(os.path.join(drive, "BoltRig.cfg"), "wb") as out:
        out.write(b"C:\\GAMES\\DOOM\\chocolate-doom\r\n \r\n \r\n \r\nC:\\GAMES\\DOOM\r\n \r\n \r\n \r\n")
    iwads = os.path.join(root, "iwads")
    os.makedirs(iwads)
    with open(os.path.join(iwads, "DOOM.WAD"), "wb") as out:
        out.write(b"IWAD" + struct.pack("<II", 0, 12))
    saves = os.path.join(data, "chocolate-doom", "savegames", "doom.wad")
    os.makedirs(saves)
    with open(os.path.join(saves, "doomsav0.dsg"), "wb") as out:
        out.write(save("ENTRYWAY RUN"))
    # A DeHackEd patch in Doom's Files (which leaves Warp as it is) with the
    # text file that came with it: the list names it, and says the mod.
    mods = os.path.join(drive, "MODS")
    os.makedirs(mods)
    with open(os.path.join(mods, "TROPDYN.DEH"), "wb") as out:
        out.write(b"Patch File for DeHackEd v3.0\n")
    with open(os.path.join(mods, "tropdyn.txt"), "wb") as out:
        out.write(b"Title                   : Tropical Dynamite\r\n"
                  b"Author                  : A. Mapper\r\n")
    with open(os.path.join(prefix, "extras.ini"), "wb") as out:
        out.write(b"[doom]\r\nfile=C:\\MODS\\TROPDYN.DEH\r\n")
    runtime = os.path.join(root, "runtime")
    os.makedirs(runtime, mode=0o700)
    record = os.path.join(root, "record.txt")
    environment = dict(os.environ, BOLTRIG_PREFIX=prefix, XDG_RUNTIME_DIR=runtime,
                       XDG_DATA_HOME=data, DOOMWADDIR=iwads, HOME=root, BOLTRIG_RECORD=record,
                       QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    environment.pop("DOOMWADPATH", None)
    program = subprocess.Popen([PROGRAM, "--game", "doom"], env=environment)
    try:
        run(record)
    finally:
        program.terminate()
        program.wait(10)
    print("PASS: every box is heard by its label with its value")


def run(record):
    doom = wait_for("Doom's launch dialog", lambda: window("Doom"), 30)
    # Each box empty, its description what the empty box gives.
    launch = {"Game Type": "Normal", "Skill Level": "Hey, not too rough",
              "Warp to Level": "E1M1 or if using a Wad", "Fast Monsters": "OFF", "Turbo": "100",
              "Monsters": "ON"}
    for name, given in launch.items():
        expect(doom, name, "", described=given)

    # Game Type has the focus: Down steps to Normal; Tab, and two steps down
    # to Hurt me plenty; a Warp typed that is no entry is heard as typed.
    keys("Down")
    expect(doom, "Game Type", "Normal")
    keys("Tab", "Down", "Down", "Down")
    expect(doom, "Skill Level", "Hurt me plenty")
    keys("Tab")
    type_text("E9M9")
    expect(doom, "Warp to Level", "E9M9", listed=False)

    # Extras: Alt+X.
    keys("alt+x")
    extras = wait_for("Doom Extras", lambda: window("Doom Extras"))
    rows = {"Saved Game": "None", "Demo": "None", "Demo Name": "",
            "Network Game": "Cooperative", "Time Limit": "None", "Players": "2"}
    for name, value in rows.items():
        expect(extras, name, value)
    # The Files list is heard by its files' names, each described by its
    # path and the mod its text file names.
    items = [node for node, _ in walk(extras) if node.getRole() == pyatspi.ROLE_LIST_ITEM
             and node.name == "TROPDYN.DEH"]
    if not items:
        fail("no Files entry heard as 'TROPDYN.DEH'")
    if items[0].description != "C:\\MODS\\TROPDYN.DEH\nTropical Dynamite by A. Mapper":
        fail("the Files entry is described as %r" % items[0].description)
    # From the Files list: Tab past its four buttons to Saved Game, Down to
    # the save; Tab to Demo, Down to Record; Tab to Demo Name, and a name.
    tab_to(extras, "Saved Game")
    keys("Down")
    expect(extras, "Saved Game", "0: ENTRYWAY RUN (E1M3, Hurt me plenty)")
    tab_to(extras, "Demo")
    keys("Down")
    expect(extras, "Demo", "Record")
    tab_to(extras, "Demo Name")
    type_text("RUN1")
    expect(extras, "Demo Name", "RUN1", listed=False)
    keys("Escape")
    wait_for("Extras to close", lambda: window("Doom Extras") is None)

    # Back in the dialog, Warp back to an entry, so that nothing asks about
    # typed text, and Launch.
    doom = wait_for("Doom's launch dialog again", lambda: window("Doom"))
    expect(doom, "Warp to Level", "E9M9", listed=False)
    focus = None
    for node, _ in walk(doom):
        if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and node.name == "Launch !!!":
            focus = node
    if focus is None:
        fail("no Launch !!! button heard")
    boxes(doom)["Warp to Level"].queryComponent().grabFocus()
    keys("ctrl+a")
    type_text("E1M3")
    expect(doom, "Warp to Level", "E1M3")
    focus.queryComponent().grabFocus()
    keys("Return")
    wait_for("the engine to start", lambda: os.path.exists(record), 15)
    with open(record) as seen:
        arguments = seen.read()
    for word in ("arg=-loadgame\narg=0", "arg=-record"):
        if word not in arguments:
            fail("the engine was not given %r:\n%s" % (word, arguments))

    # After the launch, Saved Game and Demo are "None" again: heard so, and
    # their lists' selected rows say so too.
    keys("F1")
    doom = wait_for("Doom's launch dialog, opened anew", lambda: window("Doom"))
    keys("alt+x")
    extras = wait_for("Doom Extras, opened anew", lambda: window("Doom Extras"))
    expect(extras, "Saved Game", "None")
    expect(extras, "Demo", "None")


if __name__ == "__main__":
    main()
