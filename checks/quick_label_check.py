"""The label of the inner loop, quick, picks the unit tests of the core and
of the window's rules, and none that starts a server, a display or Wine.
Usage: quick_label_check.py CTEST BUILD_DIR"""
import json
import pathlib
import subprocess
import sys

ctest, build = sys.argv[1], sys.argv[2]
listing = subprocess.run([ctest, "--test-dir", build, "-L", "^quick$", "--show-only=json-v1"],
                         check=True, capture_output=True, text=True).stdout
tests = json.loads(listing)["tests"]
programs = {pathlib.Path(test["command"][0]).stem for test in tests if test.get("command")}
names = [test["name"] for test in tests]

problems = []
for wanted in ("text_test", "convert_test", "batch_test", "formats_test", "batch_window_test"):
    if wanted not in programs:
        problems.append(f"no test of {wanted} is quick")
for program in programs:
    if program == "window_test" or "wine" in program:
        problems.append(f"the tests of {program} are quick")
# Within programs that mix them, the tests against servers (the libcurl
# client's among them) or of the programs run as processes.
for marker in ("EndToEnd", "CliProcessTest", "PageOverWire", "PageAsItArrives", "Tls.", "Request.", "Answer."):
    problems += [f"{name} is quick" for name in names if marker in name]
print("\n".join(problems) or f"{len(tests)} quick tests of {len(programs)} programs")
sys.exit(1 if problems else 0)
