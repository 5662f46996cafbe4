#!/usr/bin/env bash
# Tests the packages that scripts/package.sh left in dist/, as root:
# - lintian finds no error in the Debian package;
# - apt-get installs it on this machine; the installed drovane-cli converts
#   against the share-service simulator, and the installed window, on a
#   virtual X server, converts a link typed into it (so it found its HTTP
#   client module in its installed place); the desktop entry and the
#   AppStream metadata pass their validators; the shell completions offer
#   the options; "apt-get remove" takes the programs away, keeping only
#   configuration files, and "apt-get purge" every file;
# - the Windows zip and installer under Wine: scripts/test-windows-packages.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh --windows --packages
# shellcheck source=scripts/package-test-setup.sh
source scripts/package-test-setup.sh
deb="dist/drovane_${version}_amd64.deb"

echo "== lintian"
lintian --fail-on error --info "$deb" || fail "lintian found errors"

echo "== install on this machine"
# A package of the same version left by an earlier run would be kept as it is.
if dpkg -s drovane >/dev/null 2>&1; then DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq drovane >/dev/null; fi
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "./$deb" >/dev/null
installed_files="$(dpkg -L drovane)"
expect_output "drovane --version" "drovane $version" env -u DISPLAY /usr/bin/drovane --version
expect_output "drovane-cli --version" "drovane-cli $version" /usr/bin/drovane-cli --version
expect_output "drovane-cli s2l" "$expected_long" /usr/bin/drovane-cli s2l "$short"
man -w drovane-cli >/dev/null || fail "no manual page for drovane-cli"
man -w drovane >/dev/null || fail "no manual page for drovane"
desktop-file-validate /usr/share/applications/drovane.desktop || fail "desktop entry"
appstreamcli validate --no-net /usr/share/metainfo/*drovane.metainfo.xml >/dev/null || fail "AppStream metadata"
echo "ok: manual pages, desktop entry and AppStream metadata"

echo "== shell completions"
# What bash's completion offers for the words given, the last being typed.
bash_completes() {
  bash -c '. /usr/share/bash-completion/bash_completion
    _completion_loader drovane-cli
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
    $(complete -p drovane-cli | sed "s/.*-F \([^ ]*\) .*/\1/") drovane-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
    echo "${COMPREPLY[*]}"' _ "$@"
}
expect_output "bash: options" "--json --jobs" bash_completes drovane-cli --j
expect_output "bash: commands" "s2l l2s -" bash_completes drovane-cli ''
expect_output "bash: no second command" "" bash_completes drovane-cli s2l ''
expect_output "bash: a value after --retry" "" bash_completes drovane-cli --retry ''
# The options fish offers for each word typed, on one line.
fish_completes() {
  local word commands=()
  for word in "$@"; do commands+=("complete -C \"drovane-cli $word\""); done
  local IFS=';'
  fish -c "${commands[*]}" | cut -f1 | tr '\n' ' ' | sed 's/ $//'
}
expect_output "fish: options" "--per-host --no-progress" fish_completes --p --no-
zsh -n /usr/share/zsh/vendor-completions/_drovane-cli || fail "zsh completion does not parse"

echo "== installed window on a virtual X server"
start_virtual_display 1024x768
/usr/bin/drovane &
window=$!
cleanups+=("kill $window 2>/dev/null")
wid="$(timeout 20 xdotool search --sync --name '^Drovane v1.0' | head -n 1)"
[ -n "$wid" ] || fail "the installed window did not open"
xdotool windowfocus --sync "$wid"
# The focus starts in the short-link box: replace its text, then Tab to the
# short-to-long button and press it; then Tab to the copy-long-link button,
# whose presses copy the long-link box once the conversion has filled it.
xdotool key --delay 50 ctrl+a BackSpace
xdotool type --delay 20 "$short"
xdotool key --delay 100 Tab Tab space Tab
copied() {
  xdotool key space
  [ "$(xclip -o -selection clipboard 2>/dev/null)" = "$expected_long" ]
}
retry 80 copied || fail "the installed window did not convert (clipboard: '$(xclip -o -selection clipboard 2>/dev/null)')"
echo "ok: the installed window converted through its module"
xdotool key Escape
retry 40 sh -c "! kill -0 $window 2>/dev/null" || fail "Esc did not close the window"
wait "$window" || fail "the window ended with $?"

echo "== installed batch window"
# The desktop entry's action opens it; here it is given a forum post whose
# links all answer at once, with fast settings. Enter starts the run;
# Ctrl+Shift+C copies the results converted so far, wherever the focus is,
# and is pressed until all of them are there.
[ "$(sed -n '/^\[Desktop Action batch\]/,$ s/^Exec=//p' /usr/share/applications/drovane.desktop)" = "drovane --batch" ] ||
  fail "the desktop entry has no batch action"
main_base="$base"
start_simulator --every-share
forum_post "$base" 40 >"$work/post.txt"
links_in_post=50
base="$main_base"
start_fast_batch_window /usr/bin/drovane "$work/post.txt"
all_copied() {
  xdotool key ctrl+shift+c
  [ "$(xclip -o -selection clipboard 2>/dev/null | grep -c '^http://pan')" -eq "$links_in_post" ]
}
retry 120 all_copied || fail "the installed batch window did not convert the post"
echo "ok: the installed batch window converted a forum post of $links_in_post links"
xdotool key Escape
retry 40 sh -c "! kill -0 $window 2>/dev/null" || fail "Esc did not close the batch window"
wait "$window" || fail "the batch window ended with $?"

echo "== removal"
# What dpkg's state of the package is: not-installed once nothing is left.
package_state() { dpkg-query -W -f '${db:Status-Status}' drovane 2>/dev/null || echo not-installed; }
# remove keeps only the configuration files, and with them the package's
# record; purge takes those too.
conffiles="$(dpkg-query -W -f '${Conffiles}\n' drovane | awk 'NF { print $1 }')"
DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq drovane >/dev/null
for program in /usr/bin/drovane /usr/bin/drovane-cli; do
  [ ! -e "$program" ] || fail "apt-get remove left $program"
done
while read -r path; do
  [ -d "$path" ] || [ ! -e "$path" ] || grep -qxF -- "$path" <<<"$conffiles" || fail "apt-get remove left $path"
done <<<"$installed_files"
if [ -n "$conffiles" ]; then wanted_state=config-files; else wanted_state=not-installed; fi
[ "$(package_state)" = "$wanted_state" ] || fail "after apt-get remove the package is $(package_state), not $wanted_state"
echo "ok: apt-get remove took the programs away"
# Without configuration files dpkg keeps no record of the package, and apt,
# which knew it only from the file, no longer finds it to purge.
if [ "$(package_state)" != not-installed ]; then
  DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq drovane >/dev/null
fi
while read -r path; do
  [ -d "$path" ] || [ ! -e "$path" ] || fail "apt-get purge left $path"
done <<<"$installed_files"
[ "$(package_state)" = not-installed ] || fail "after apt-get purge the package is $(package_state)"
echo "ok: apt-get purge took every file away"

bash scripts/test-windows-packages.sh
echo "== package tests passed"
