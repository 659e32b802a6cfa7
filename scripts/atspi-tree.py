#!/usr/bin/python3
"""Prints the accessible tree of a running Scrib as assistive technology sees it (AT-SPI):
one line per object, "[role] "name"" and the text of objects that have one.

Usage (the program started with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 in the same session bus):
  scripts/atspi-tree.py [APPLICATION-NAME]      (default: scrib; waits up to 10 s for it)
"""
import sys
import time

import pyatspi


def walk(node, depth, out):
    try:
        role, name = node.getRoleName(), node.name
    except Exception:
        return
    line = '  ' * depth + f'[{role}] "{name}"'
    try:
        text = node.queryText()
        content = text.getText(0, text.characterCount)
        if content:
            line += f' text="{content}"'
    except NotImplementedError:
        pass
    except Exception:
        pass
    out.append(line)
    for i in range(node.childCount):
        walk(node.getChildAtIndex(i), depth + 1, out)


def main():
    wanted = (sys.argv[1] if len(sys.argv) > 1 else 'scrib').lower()
    desktop = pyatspi.Registry.getDesktop(0)
    apps = []
    for _ in range(20):
        apps = [desktop.getChildAtIndex(i) for i in range(desktop.childCount)]
        apps = [a for a in apps if a is not None and wanted in (a.name or '').lower()]
        if apps:
            break
        time.sleep(0.5)
    if not apps:
        print(f'no application named {wanted} on the accessibility bus', file=sys.stderr)
        return 1
    out = []
    for app in apps:
        walk(app, 0, out)
    print('\n'.join(out))
    return 0


if __name__ == '__main__':
    sys.exit(main())
