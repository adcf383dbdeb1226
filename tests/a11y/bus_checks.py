"""Walks the running program as a screen-reader user does, over AT-SPI only (and the keys
a keyboard sends), on one layout: bus_checks.py desktop|phone PID DATA_HOME."""
import os
import sqlite3
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bus  # noqa: E402
from bus import children, describe, do, find, find_all, key, states, text_of, type_text, wait_for  # noqa: E402

layout, pid, data_home = sys.argv[1], int(sys.argv[2]), sys.argv[3]
DB = os.path.join(data_home, "Velqor", "brimvale", "appdatas", "data", "sqlite", "brimvale.db")


def titles_in_db():
    if not os.path.exists(DB):
        return []
    with sqlite3.connect(DB) as db:
        return [r[0] for r in db.execute("SELECT Title FROM ITEMS WHERE coalesce(Deleted, 0) = 0")]


def window():
    return next(c for c in children(app) if "showing" in states(c))


def one(role, name=None, root=None):
    return wait_for(f"{role} {name!r}", lambda: find(root or window(), role, name))


def count(role, name=None):
    return len(find_all(window(), role, name))


def focused_one():
    found = bus.focused(window())
    return found[-1] if found else None


def focus_now():
    return "focused: " + "; ".join(describe(o) for o in bus.focused(window()))


def assert_equal(what, got, want):
    assert got == want, f"{what}: got {got!r}, want {want!r}"


def duration_value(root=None):
    combo = one("combo box", "Durée", root)
    return text_of(combo)


def open_popup_items(owner, role):
    """The items of the list or menu that `owner` lists while it is open."""
    def items():
        for child in children(owner):
            if "showing" in states(child):
                found = [o for o, _ in bus.walk(child, showing_only=False) if bus.role(o) == role]
                if found:
                    return found
        return None
    return wait_for(f"an open list of {role} under {describe(owner)}", items)


def focused_name(items):
    names = [i.name for i in items if "focused" in states(i)]
    return names[0] if len(names) == 1 else names


def frame_is_named():
    frame = window()
    assert_equal("the window's role", bus.role(frame), "frame")
    assert frame.name, "the window has no name"
    if layout == "desktop":
        assert_equal("the window's name", frame.name, "Brimvale")


def header_toggle():
    toggle = wait_for("the section toggle", lambda: next(
        (o for o in find_all(window(), "push button") if "focusable" in states(o) and "Dépôt initial" in o.name), None))
    assert "expandable" in states(toggle), describe(toggle)
    assert "expanded" in states(toggle), describe(toggle)
    assert one("label", "Dépôt initial 3K"), "the header value without its caption"
    do(toggle, "Press")
    wait_for("the section collapsed", lambda: "collapsed" in states(toggle) and "expanded" not in states(toggle))
    do(toggle, "Press")
    wait_for("the section expanded again", lambda: "expanded" in states(toggle))


def duration_reads_its_value():
    assert_equal("the duration", duration_value(), "20 ans")
    combo = one("combo box", "Durée")
    combo.queryComponent().grabFocus()
    wait_for("the duration focused", lambda: "focused" in states(combo))
    key("Down")
    wait_for("the duration after Down", lambda: text_of(combo) == "21 ans")
    one("label", "Durée 21 ans")


def edit_form_list_and_save():
    one("push button", "Ajout")
    opener = find_all(window(), "push button", "Ajout")[-1]  # the bar's (the empty list's hint goes away)
    do(opener, "Press")
    form = one("dialog")
    wait_for("the focus in the title", lambda: (f := focused_one()) and bus.role(f) == "text" and f.name == "Titre")
    type_text("Epargne")
    combo = one("combo box", "Durée", form)
    shown = text_of(combo)
    do(combo, "Press")
    items = open_popup_items(combo, "list item")
    assert_equal("entries", len(items), 30)
    wait_for("the current entry focused", lambda: focused_name(items) == shown)
    key("Down")
    wait_for("the next entry focused", lambda: focused_name(items) == items[[i.name for i in items].index(shown) + 1].name)
    key("Escape")
    wait_for("the list closed", lambda: "showing" not in states(children(combo)[-1]))
    do(one("push button", "Ok", form), "Press")
    wait_for("the row in the database", lambda: "Epargne" in titles_in_db())
    wait_for("the focus back on the opener", lambda: (f := focused_one()) and f.name == "Ajout", focus_now)


def date_picker_is_a_dialog():
    do(find_all(window(), "push button", "Ajout")[-1], "Press")
    form = one("dialog")
    do(one("push button", "Date", form), "Press")
    picker = one("dialog", "Date")
    for arrow in ("Mois précédent", "Mois suivant"):
        one("push button", arrow, picker)
    do(one("push button", "Annuler", picker), "Press")
    wait_for("the picker closed", lambda: find(window(), "dialog", "Date") is None)
    do(one("push button", "Annuler", form), "Press")
    wait_for("the form closed", lambda: count("dialog") == 0)


def date_picker_days():
    """The days are a table headed by the day names; a day chosen over the bus is what OK takes."""
    do(find_all(window(), "push button", "Ajout")[-1], "Press")
    form = one("dialog")
    do(one("push button", "Date", form), "Press")
    picker = one("dialog", "Date")
    days = one("table", None, picker).queryTable()
    assert_equal("rows of days", days.nRows, 6)
    headers = [days.getColumnHeader(c).name for c in range(days.nColumns)]
    assert all(h and not h.isdigit() for h in headers), f"column headers {headers!r}"
    cell = lambda r, c: days.getAccessibleAt(r, c)  # noqa: E731
    assert cell(0, 3).name not in headers, f"a day-name row: {[cell(0, c).name for c in range(7)]!r}"
    assert cell(2, 3).name.isdigit(), describe(cell(2, 3))
    # The first and last days shown always belong to the neighbouring months.
    for r, c in ((0, 0), (5, 6)):
        assert not cell(r, c).name.isdigit(), f"a neighbouring month's day reads {cell(r, c).name!r}"
    wait_for("one focused object, the chosen day",
             lambda: len(bus.focused(picker)) == 1 and bus.role(bus.focused(picker)[0]) == "table cell", focus_now)
    for _ in range(8):
        if (f := focused_one()) and f.name in ("Annuler", "OK"):
            break
        key("Tab")
        bus.pump(0.2)
    wait_for("the focus on a button, and only there",
             lambda: [o.name for o in bus.focused(picker)] in (["Annuler"], ["OK"]), focus_now)
    chosen = next(cell(3, c) for c in range(7) if "selected" not in states(cell(3, c)))
    day = chosen.name
    do(chosen, "Toggle")
    wait_for("the day selected", lambda: "selected" in states(chosen))
    do(one("push button", "OK", picker), "Press")
    wait_for("the picker closed", lambda: find(window(), "dialog", "Date") is None)
    date = one("push button", "Date", form)
    wait_for(f"the date on day {day}", lambda: date.description.split(" ")[0] == day, lambda: describe(date))
    do(one("push button", "Annuler", form), "Press")
    wait_for("the form closed", lambda: count("dialog") == 0)


def empty_objects(root):
    return [describe(o) for o, _ in bus.walk(root) if not o.name and bus.role(o) in ("label", "image")]


def no_empty_text_or_image():
    """A new calculation's circled initial, and the about form (its version line is empty here)."""
    one("combo box", "Durée")
    assert_equal("empty objects at start", empty_objects(window()), [])
    do(find_all(window(), "push button", "Ajout")[-1], "Press")
    form = one("dialog")
    assert_equal("empty objects in a new calculation's form", empty_objects(form), [])
    do(one("push button", "Annuler", form), "Press")
    wait_for("the form closed", lambda: count("dialog") == 0)
    do(one("menu item", "?", app), "ShowMenu")
    do(wait_for("the about entry", lambda: find(app, "menu item", "A propos")), "Press")
    about = wait_for("the about form", lambda: next((d for d in find_all(window(), "dialog") if "Copyright" in d.description), None))
    assert_equal("empty objects in the about form", empty_objects(about), [])
    do(one("push button", "OK", about), "Press")
    wait_for("the about form closed", lambda: count("dialog") == 0)


def covered_press_refused(opener, others, cancel, absent):
    """With the confirmation `opener` opened, pressing it and `others` again opens nothing."""
    do(one("push button", opener), "Press")
    one("alert")
    for name in [opener, *others]:
        do(find(window(), "push button", name), "Press")
    bus.pump(1)
    assert_equal("alerts", count("alert"), 1)
    assert_equal("dialogs", count("dialog"), 0)
    assert find(window(), "push button", absent) is None, f"{absent!r} showed under the confirmation"
    do(one("push button", cancel), "Press")
    wait_for("the confirmation closed", lambda: count("alert") == 0)


def page_change_moves_the_focus(press, then):
    """Press opens a page: the focus goes to one of its named controls, and a focus event says so."""
    before = len(bus.events)
    do(press(), "Press")
    then()
    focused = wait_for("a named control focused", lambda: (f := focused_one()) and f.name and bus.role(f) != "filler" and f,
                       focus_now)
    wait_for("a focus event", lambda: any(e[0].startswith("object:state-changed:focused") and e[2] == 1
                                          for e in bus.events[before:]))
    return focused


def phone_start():
    focused = page_change_moves_the_focus(lambda: one("push button", "J'accepte"), lambda: one("combo box", "Durée"))
    assert_equal("focused at start", bus.role(focused), "push button")


def phone_save_a_row():
    focused = page_change_moves_the_focus(lambda: one("push button", "Enregistrer le calcul"), lambda: one("text", "Titre"))
    assert_equal("focused on the edit page", focused.name, "Retour")
    one("text", "Titre").queryComponent().grabFocus()
    wait_for("the title focused", lambda: "focused" in states(one("text", "Titre")))
    type_text("Epargne")
    do(one("push button", "Enregistrer"), "Press")
    wait_for("the row in the database", lambda: "Epargne" in titles_in_db())
    one("combo box", "Durée")


def phone_list_menus():
    do(one("push button", "Calculs enregistrés"), "Press")
    # The row is a list item named by its title and values; its menu button says whose it is.
    wait_for("the row as a list item", lambda: [o for o in find_all(window(), "list item") if o.name.startswith("Epargne")][0])
    row_menu = one("push button", "Menu Epargne")
    do(row_menu, "Press")
    items = open_popup_items(row_menu, "menu item")
    assert_equal("row menu", [i.name for i in items], ["Calculer", "Modifier", "Supprimer"])
    wait_for("an entry focused", lambda: focused_name(items) == "Calculer")
    key("Down")
    wait_for("the next entry focused", lambda: focused_name(items) == "Modifier")
    key("Escape")
    sort = one("push button", "Trier")
    do(sort, "Press")
    items = open_popup_items(sort, "menu item")
    checked = [i.name for i in items if "checked" in states(i)]
    assert_equal("sort entries", [i.name.replace("✓", "").strip() for i in items], ["Titre", "Date"])
    assert_equal("checked entries", [n.replace("✓", "").strip() for n in checked], ["Date"])
    key("Escape")


app = bus.application(pid)
app.set_cache_mask(0)  # read the tree as it is, not as a cache remembers it
checks = bus.Checks()
if os.environ.get("A11Y_DUMP"):
    wait_for("a first frame", lambda: window().childCount)
    bus.pump(3)
    print(bus.dump(app))
    if os.environ.get("A11Y_EXPLORE"):
        exec(open(os.environ["A11Y_EXPLORE"]).read())
    sys.exit(0)

if layout == "desktop":
    one("combo box", "Durée")
    checks.check("the window is a frame named by its title", frame_is_named)
    checks.check("the duration reads its value, and the new one after Down", duration_reads_its_value)
    checks.check("the section toggle is named by its captions and tells whether it is open", header_toggle)
    checks.check("the edit form's duration list is read with its focus, and Ok stores the row", edit_form_list_and_save)
    checks.check("the date picker is a dialog with named month arrows", date_picker_is_a_dialog)
    checks.check("the date picker's days are a headed table, and a day chosen over the bus is taken", date_picker_days)
    checks.check("no empty text or image to land on", no_empty_text_or_image)
    checks.check("controls under a confirmation refuse a press",
                 lambda: covered_press_refused("Supprimer", ["Modifier"], "Non", "Ok"))
else:
    bus.listen("object:state-changed:focused")
    one("push button", "J'accepte")
    checks.check("the window is a frame with a name", frame_is_named)
    checks.check("a new page puts the focus on a named control and says so", phone_start)
    checks.check("the duration reads its value, and the new one after Down", duration_reads_its_value)
    checks.check("the section toggle is named by its captions and tells whether it is open", header_toggle)
    checks.check("controls under a confirmation refuse a press",
                 lambda: covered_press_refused("Nouveau calcul", ["Calculs enregistrés"], "Annuler", "Trier"))
    checks.check("the edit page stores a row", phone_save_a_row)
    checks.check("the list page's row and sort menus are read with their focus and checked entry", phone_list_menus)
checks.finish()
