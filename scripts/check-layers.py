#!/usr/bin/env python3
"""Checks the include lines of src/, tools/, plugins/ and plugin-sdk/ against the layer table
in README.md: a folder includes its own headers and those of the layers below it, and within
its layer only the folders its row names. A folder of the tree that the table does not list,
a listed folder that does not exist and a header name found in two folders are errors too, so
the table stays the true picture of the tree.

Usage: check-layers.py [SOURCE_DIR]   (exit 0: clean, 1: findings, each printed on a line)
"""
import os
import re
import sys

ROOTS = ("src", "tools", "plugins", "plugin-sdk")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
ROW = re.compile(r"^\|\s*(\d+)\s*\|([^|]*)\|([^|]*)\|")
FOLDER = re.compile(r"`([^`]+)`")


def read_layers(readme):
    """{folder: (layer number, {peer folders it may include})} from the README's table."""
    layers = {}
    in_table = False
    with open(readme, encoding="utf-8") as f:
        for line in f:
            if line.startswith("<!-- layers -->"):
                in_table = True
                continue
            if line.startswith("<!-- /layers -->"):
                break
            match = ROW.match(line) if in_table else None
            if not match:
                continue
            number = int(match.group(1))
            peers = {}
            for pair in match.group(3).split(","):
                names = FOLDER.findall(pair)
                if len(names) == 2:
                    peers.setdefault(names[0], set()).add(names[1])
            for folder in FOLDER.findall(match.group(2)):
                layers[folder] = (number, peers.get(folder, set()))
    return layers


def folder_of(path):
    """The layered folder a file belongs to: src/X, tools, tools/X, plugins, plugin-sdk."""
    parts = path.split("/")
    if parts[0] in ("src", "tools") and len(parts) > 2:
        return parts[0] + "/" + parts[1]
    return parts[0]


def sources(top):
    for root in ROOTS:
        for folder, _, files in os.walk(os.path.join(top, root)):
            for name in files:
                if name.endswith((".h", ".cpp", ".c")):
                    yield os.path.relpath(os.path.join(folder, name), top)


def main():
    top = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    layers = read_layers(os.path.join(top, "README.md"))
    findings = []
    if not layers:
        findings.append("README.md: no layer table between <!-- layers --> and <!-- /layers -->")
    files = list(sources(top))
    headers = {}
    for path in files:
        if path.endswith(".h"):
            headers.setdefault(os.path.basename(path), set()).add(folder_of(path))
    present = {folder_of(path) for path in files}
    for folder in sorted(present - layers.keys()):
        findings.append(f"{folder}: a folder the layer table in README.md does not list")
    for folder in sorted(layers.keys() - present):
        findings.append(f"{folder}: listed in the layer table of README.md but not in the tree")
    for path in sorted(files):
        own = folder_of(path)
        if own not in layers:
            continue
        level, peers = layers[own]
        with open(os.path.join(top, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                found = headers.get(os.path.basename(match.group(1)), set())
                if own in found:
                    continue  # its own folder's header (flat includes resolve there first)
                if len(found) > 1:
                    findings.append(f"{path}:{number}: \"{match.group(1)}\" is a header name of "
                                    f"{' and '.join(sorted(found))}")
                    continue
                for target in found:
                    target_level = layers.get(target, (None,))[0]
                    if target_level is None:
                        continue
                    if target_level > level or (target_level == level and target not in peers):
                        findings.append(f"{path}:{number}: {own} (layer {level}) includes "
                                        f"\"{match.group(1)}\" of {target} (layer {target_level})")
    for finding in findings:
        print(finding)
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
