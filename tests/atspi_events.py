#!/usr/bin/python3
# Prints, as they happen, every change of a button's "sensitive" (enabled)
# and "showing" state in the program with the given pid, one line each:
# "sensitive Start 0". Runs until it is ended.
# Usage: atspi_events.py PID
import sys

import pyatspi

PID = int(sys.argv[1])


def on_event(event):
    try:
        source = event.source
        if source.get_process_id() != PID or source.getRole() != pyatspi.ROLE_PUSH_BUTTON:
            return
        kind = event.type.minor
        print(f"{kind} {source.name} {event.detail1}", flush=True)
    except Exception:
        pass


pyatspi.Registry.registerEventListener(on_event, "object:state-changed:sensitive", "object:state-changed:showing")
print("listening", flush=True)
pyatspi.Registry.start()
