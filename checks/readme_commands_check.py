"""The README's two commands, one that sets up and runs the program and one
that sets up and runs the tests, are the ones the project really runs: the
test command is what CI runs (.ci/run), and the run command is the script
that starts the program. Usage: readme_commands_check.py SOURCE_DIR"""
import pathlib
import re
import sys

source = pathlib.Path(sys.argv[1])
readme = (source / "README.md").read_text(encoding="utf-8")
commands = re.findall(r"^    (bash scripts/\S+\.sh)$", readme, re.MULTILINE)
problems = []
if commands[:2] != ["bash scripts/run.sh", "bash scripts/test.sh"]:
    problems.append(f"the README's first two commands are {commands[:2]}, not the run and test commands")
ci_lines = [line.strip() for line in (source / ".ci/run").read_text().splitlines()]
ci_commands = [line for line in ci_lines if line.startswith("bash ")]
if ci_commands != ["bash scripts/test.sh"]:
    problems.append(f".ci/run runs {ci_commands}, not the README's test command")
run_script = (source / "scripts/run.sh").read_text()
for needed in ("scripts/install-deps.sh", "drovane-cli", "build/ui/qt/drovane"):
    if needed not in run_script:
        problems.append(f"scripts/run.sh does not use {needed}")
print("\n".join(problems) or "the README's commands are the ones run")
sys.exit(1 if problems else 0)
