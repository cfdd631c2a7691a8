"""Prints the accessibility tree of the running quentro as JSON lines, as a
screen reader sees it through AT-SPI. Runs under Debian's own python3,
where python3-pyatspi lives."""

import json
import sys

import pyatspi

# The roles the suite compares, by the role itself rather than the name the
# library gives it: at-spi2-core 2.56 calls a push button "button", 2.46
# "push button".
NAMES = {pyatspi.ROLE_PUSH_BUTTON: "push button", pyatspi.ROLE_CHECK_BOX: "check box", pyatspi.ROLE_FRAME: "frame",
         pyatspi.ROLE_DIALOG: "dialog", pyatspi.ROLE_LABEL: "label", pyatspi.ROLE_TEXT: "text"}


def walk(node, depth, out):
    try:
        text = node.queryText().getText(0, -1)
    except NotImplementedError:
        text = None
    role = NAMES.get(node.getRole(), node.getRoleName())
    out.append({"depth": depth, "role": role, "name": node.name, "text": text})
    for child in node:
        if child is not None:
            walk(child, depth + 1, out)


def main():
    desktop = pyatspi.Registry.getDesktop(0)
    out = []
    for application in desktop:
        if application is not None and application.name == sys.argv[1]:
            walk(application, 0, out)
    print(json.dumps(out))


if __name__ == "__main__":
    main()
