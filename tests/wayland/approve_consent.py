#!/usr/bin/python3
# approve_consent.py [--decline]: answers GNOME's remote-desktop consent dialog as a user of a
# screen reader would: once the portal has been asked to start a session, it finds the dialog
# on the accessibility bus, ticks "Allow remote interaction" and presses "Share" (or presses
# "Cancel" with --decline). Prints "ready" once it watches the bus, then "answered" or the
# reason it could not.
import subprocess
import sys
import time

import pyatspi

monitor = subprocess.Popen(
    ["dbus-monitor", "--session",
     "type='method_call',interface='org.freedesktop.impl.portal.RemoteDesktop',member='Start'"],
    stdout=subprocess.PIPE, text=True)
# A monitor gives up its bus name as it starts watching.
for line in monitor.stdout:
    if "member=NameLost" in line:
        break
print("ready", flush=True)
for line in monitor.stdout:
    if "member=Start" in line:
        break
monitor.kill()


def find(node, role, name, depth=0):
    try:
        if node.getRoleName() == role and node.name == name:
            return node
        for child in node:
            found = child and depth < 15 and find(child, role, name, depth + 1)
            if found:
                return found
    except Exception:
        pass
    return None


def press(node):
    actions = node.queryAction()
    actions.doAction(0)


deadline = time.time() + 20
while time.time() < deadline:
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.name != "xdg-desktop-portal-gnome":
            continue
        allow = find(app, "check box", "Allow remote interaction")
        share = find(app, "push button", "_Share Share") or find(app, "push button", "Share")
        cancel = find(app, "push button", "_Cancel Cancel") or find(app, "push button", "Cancel")
        if allow and share and cancel:
            if "--decline" in sys.argv[1:]:
                press(cancel)
            else:
                if not allow.getState().contains(pyatspi.STATE_CHECKED):
                    press(allow)
                    time.sleep(0.3)
                press(share)
            print("answered", flush=True)
            sys.exit(0)
    time.sleep(0.2)
print("approve_consent: no consent dialog came", file=sys.stderr, flush=True)
sys.exit(1)
