#!/usr/bin/python3
# Reads or presses controls of the running program as a screen reader does.
#   atspi_window.py labels PID        every showing label's text, one a line,
#                                     and "pressed NAME" for each pressed toggle button (check box)
#   atspi_window.py press PID NAME    presses the showing button named NAME
# Exits 2 if the program or the button is not found.
import sys
import time

import pyatspi

# Qt shows a checkable tool button as a check box.
BUTTONS = (pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX)


def find_app(pid):
    for _ in range(100):
        for app in pyatspi.Registry.getDesktop(0):
            try:
                if app is not None and app.get_process_id() == pid and app.childCount > 0:
                    return app
            except Exception:
                pass
        time.sleep(0.2)
    return None


def showing(node):
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is None:
            continue
        try:
            if not child.getState().contains(pyatspi.STATE_SHOWING):
                continue
        except Exception:
            continue
        yield child
        yield from showing(child)


def main():
    mode, pid = sys.argv[1], int(sys.argv[2])
    app = find_app(pid)
    if app is None:
        return 2
    for node in showing(app):
        role = node.getRole()
        if mode == "labels":
            if role == pyatspi.ROLE_LABEL and node.name:
                print(node.name)
            elif role in BUTTONS and \
                    node.getState().contains(pyatspi.STATE_CHECKED):
                print("pressed " + node.name)
        elif mode == "press" and node.name == sys.argv[3] and \
                role in BUTTONS:
            node.queryAction().doAction(0)
            return 0
    return 0 if mode == "labels" else 2


if __name__ == "__main__":
    sys.exit(main())
