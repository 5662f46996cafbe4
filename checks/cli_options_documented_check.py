#!/usr/bin/env python3
"""The command line's options are the same everywhere a user meets them:
--help, the man page and the three shell completions each name every option
and no other.

usage: cli_options_documented_check.py DROVANE_CLI SOURCE_DIR
"""
import re
import subprocess
import sys
from pathlib import Path


def help_options(program):
    text = subprocess.run([program, "--help"], capture_output=True, text=True, timeout=30, check=True).stdout
    return set(re.findall(r"(?<![\w-])--([a-z][a-z-]*[a-z])", text))


def man_options(page):
    # roff writes each hyphen of an option as \-
    return {name.replace("\\-", "-") for name in re.findall(r"\\-\\-([a-z](?:[a-z]|\\-)*[a-z])", page.read_text())}


def completion_options(script):
    text = script.read_text()
    if script.suffix == ".fish":
        return set(re.findall(r"\s-l\s+([a-z][a-z-]*[a-z])", text))
    return set(re.findall(r"(?<![\w-])--([a-z][a-z-]*[a-z])", text))


def main():
    program, source = sys.argv[1], Path(sys.argv[2])
    expected = help_options(program)
    places = {"the man page": man_options(source / "packaging/man/drovane-cli.1")}
    for script in sorted((source / "packaging/completions").iterdir()):
        places[f"completion {script.name}"] = completion_options(script)
    failed = False
    for place, options in places.items():
        missing, extra = sorted(expected - options), sorted(options - expected)
        if missing or extra:
            failed = True
            print(f"{place}: missing {missing or 'nothing'}, not in --help {extra or 'nothing'}")
    if not failed:
        print(f"--help, the man page and {len(places) - 1} completions name the same {len(expected)} options")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
