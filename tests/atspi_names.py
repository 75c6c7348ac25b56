#!/usr/bin/python3
# Walks the program's tree of accessible objects as a screen reader sees it
# and prints every push button, tool button and text field that is showing,
# with its name. Exits 1 if one of them has no name, 2 if the program is not
# found. Usage: atspi_names.py PID
import sys
import time

import pyatspi

CHECKED = {pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY,
           pyatspi.ROLE_PASSWORD_TEXT}


def find_app(pid):
    for _ in range(100):
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            try:
                if app is not None and app.get_process_id() == pid and app.childCount > 0:
                    return app
            except Exception:
                pass
        time.sleep(0.2)
    return None


def walk(node, found):
    try:
        role = node.getRole()
        showing = node.getState().contains(pyatspi.STATE_SHOWING)
        if role in CHECKED and showing:
            found.append((node.getRoleName(), node.name or ""))
        for child in node:
            if child is not None:
                walk(child, found)
    except Exception:
        pass


def main():
    app = find_app(int(sys.argv[1]))
    if app is None:
        print("the program did not appear in the accessibility tree")
        return 2
    found = []
    walk(app, found)
    unnamed = [role for role, name in found if not name.strip()]
    for role, name in found:
        print(f"  {role}: {name!r}")
    if not found:
        print("no buttons or fields found")
        return 1
    if unnamed:
        print(f"{len(unnamed)} without a name")
        return 1
    return 0


sys.exit(main())
