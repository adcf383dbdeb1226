"""What a screen reader reads of a running program over AT-SPI, and the keys it sends."""
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

LIMIT = float(os.environ.get("A11Y_WAIT", "60"))  # generous: CI may be slow and busy

STATES = {
    pyatspi.STATE_FOCUSABLE: "focusable", pyatspi.STATE_FOCUSED: "focused",
    pyatspi.STATE_SHOWING: "showing", pyatspi.STATE_CHECKABLE: "checkable",
    pyatspi.STATE_CHECKED: "checked", pyatspi.STATE_EXPANDABLE: "expandable",
    pyatspi.STATE_EXPANDED: "expanded", pyatspi.STATE_COLLAPSED: "collapsed",
    pyatspi.STATE_SELECTED: "selected", pyatspi.STATE_MODAL: "modal",
    pyatspi.STATE_ACTIVE: "active",
}

events = []


def _record(event):
    events.append((event.type, event.source, event.detail1))


def listen(*types):
    for t in types:
        pyatspi.Registry.registerEventListener(_record, t)


def pump(seconds=0.05):
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.01)


def wait_for(what, condition, explain=None):
    """Waits until condition() gives something true and returns it; fails after the limit
    (saying what explain() gives, when given)."""
    end = time.monotonic() + LIMIT
    while True:
        try:
            found = condition()
        except Exception:  # an object gone while it was read: try again
            found = None
        if found:
            return found
        if time.monotonic() > end:
            raise AssertionError("timed out waiting for " + what + (f" ({explain()})" if explain else ""))
        pump(0.1)


def states(obj):
    s = obj.getState()
    return {name for state, name in STATES.items() if s.contains(state)}


def role(obj):
    return obj.getRoleName()


def text_of(obj):
    try:
        t = obj.queryText()
        return t.getText(0, t.characterCount)
    except NotImplementedError:
        return None


def actions(obj):
    try:
        a = obj.queryAction()
        return [a.getName(i) for i in range(a.nActions)]
    except NotImplementedError:
        return []


def describe(obj):
    line = f"{role(obj)} name={obj.name!r}"
    if obj.description:
        line += f" desc={obj.description!r}"
    line += " [" + ",".join(sorted(states(obj))) + "]"
    acts = actions(obj)
    if acts:
        line += " actions=" + ",".join(acts)
    return line


def children(obj):
    out = []
    for i in range(obj.childCount):
        c = obj.getChildAtIndex(i)
        if c is not None:
            out.append(c)
    return out


def walk(obj, showing_only=True, depth=0):
    yield obj, depth
    for c in children(obj):
        try:
            if showing_only and "showing" not in states(c):
                continue
        except Exception:
            continue
        yield from walk(c, showing_only, depth + 1)


def dump(obj):
    return "\n".join("  " * d + describe(o) for o, d in walk(obj))


def find(root, role_name, name=None, showing_only=True):
    for o, _ in walk(root, showing_only):
        if (role_name is None or role(o) == role_name) and (name is None or o.name == name):
            return o
    return None


def find_all(root, role_name, name=None):
    return [o for o, _ in walk(root)
            if (role_name is None or role(o) == role_name) and (name is None or o.name == name)]


def focused(root):
    return [o for o, _ in walk(root) if "focused" in states(o)]


def application(pid):
    def found():
        desktop = pyatspi.Registry.getDesktop(0)
        for app in children(desktop):
            if app.get_process_id() == pid and app.childCount > 0:
                return app
        return None
    return wait_for(f"the program (pid {pid}) on the accessibility bus", found)


def do(obj, action):
    a = obj.queryAction()
    for i in range(a.nActions):
        if a.getName(i) == action:
            a.doAction(i)
            pump()
            return
    raise AssertionError(f"{describe(obj)} has no action {action}")


def key(*keys):
    subprocess.run(["xdotool", "key", "--delay", "30", *keys], check=True)
    pump()


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "30", text], check=True)
    pump()


class Checks:
    """Runs named checks in order; each failure is printed, and the run fails if one did."""

    def __init__(self):
        self.failed = []
        self.passed = 0

    def check(self, name, fn):
        try:
            fn()
            self.passed += 1
            print(f"ok: {name}", flush=True)
        except Exception as error:  # noqa: BLE001 - any failure is the check's
            self.failed.append(name)
            print(f"FAILED: {name}: {error or repr(error)}", flush=True)

    def finish(self):
        print(f"{self.passed} passed, {len(self.failed)} failed", flush=True)
        sys.exit(1 if self.failed else 0)
