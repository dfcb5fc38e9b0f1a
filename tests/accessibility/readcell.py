#!/usr/bin/python3
"""Reads the number grid of a running Ravelo through the accessibility bus, as a screen reader
would: finds the program's table and prints the name of the cell at ROW COL (1-based)."""
import sys
import time

import pyatspi


def find(node, pred, depth=0):
    if node is None or depth > 40:
        return None
    try:
        if pred(node):
            return node
        for i in range(node.childCount):
            hit = find(node.getChildAtIndex(i), pred, depth + 1)
            if hit is not None:
                return hit
    except Exception:  # a node that went away while walking
        return None
    return None


def main():
    row, col, deadline = int(sys.argv[1]), int(sys.argv[2]), time.time() + 20
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        app = find(desktop, lambda n: n.getRole() == pyatspi.ROLE_APPLICATION
                   and "ravelo" in (n.name or "").lower(), 0)
        grid = find(app, lambda n: n.getRole() == pyatspi.ROLE_TABLE and n.childCount == 81) \
            if app else None
        if grid is not None:
            table = grid.queryTable()
            print(table.getAccessibleAt(row - 1, col - 1).name)
            return 0
        time.sleep(0.2)
    print("readcell: no table of 81 cells on the accessibility bus", file=sys.stderr)
    return 1


sys.exit(main())
