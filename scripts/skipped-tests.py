#!/usr/bin/env python3
"""Lists the tests that did not run, by name and with their reason, from the
JUnit files ctest wrote (--output-junit):
    scripts/skipped-tests.py RUN=FILE.xml [RUN=FILE.xml ...]
RUN names the run in the list ("unit", "x11", "sway" ...). A test that
skipped itself (GTEST_SKIP) gives the lines it printed after "Skipped";
one ctest did not run gives ctest's reason. A file that is missing or cannot
be read is said so, as that run's tests are then unknown. Prints nothing
when every test ran."""

import re
import sys
import xml.etree.ElementTree as ElementTree

SKIPPED_AT = re.compile(r"^.*:\d+: Skipped$")


def reason_of(case):
    output = case.findtext("system-out") or ""
    lines = output.splitlines()
    for i, line in enumerate(lines):
        if SKIPPED_AT.match(line):
            said = []
            for following in lines[i + 1 :]:
                if following.startswith("[  SKIPPED ]"):
                    break
                said.append(following.strip())
            text = " ".join(part for part in said if part)
            if text:
                return text
            return "skipped, without a reason"
    skipped = case.find("skipped")
    if case.get("status") == "disabled":
        return "disabled"
    if skipped is not None and skipped.get("message"):
        return skipped.get("message")
    return "not run"


def main(arguments):
    for argument in arguments:
        run, _, path = argument.partition("=")
        try:
            root = ElementTree.parse(path).getroot()
        except (OSError, ElementTree.ParseError) as error:
            print(f"  UNKNOWN ({run}): no test results in {path}: {error}")
            continue
        for case in root.iter("testcase"):
            if case.get("status") not in ("notrun", "disabled"):
                continue
            print(f"  SKIPPED {case.get('name')} ({run}): {reason_of(case)}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
