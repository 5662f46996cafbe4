#!/usr/bin/env bash
# Tests the Windows packages that scripts/package.sh left in dist/, under Wine
# in a prefix made afresh for each run:
# - the zip, unpacked: its drovane-cli.exe answers --version and converts
#   against the simulator;
# - the installer, for the current user ("/S /CurrentUser") and for every
#   user ("/S"): the programs, both Start-menu entries (the batch window's
#   opening drovane.exe with --batch) and the uninstaller's registry entry
#   are where they belong and nowhere else, the installed drovane-cli.exe
#   runs, and "uninstall.exe /S" leaves no program file, shortcut or
#   registry entry.
# Every Wine call of a run has the same locale, and the Wine server is waited
# for after each program that changes the prefix, so that what is read back
# is what that program left. scripts/wine-package-loop.sh runs this many
# times over to catch a check that fails only now and then.
set -euo pipefail
cd "$(dirname "$0")/.."

# shellcheck source=scripts/package-test-setup.sh
source scripts/package-test-setup.sh
zip="dist/drovane-${version}-win64.zip"
setup="dist/drovane-${version}-win64-setup.exe"

wine_run=build-windows/wine-run.sh
# Wine names Linux files in the character set of the locale it runs in; in
# a Chinese locale this machine lacks, that is ASCII, and the Start-menu
# entry 批量转换.lnk could be neither made nor removed. C.UTF-8 is always
# there. The Wine server of the prefix gets the same locale as every program.
export DROVANE_WINE_LOCALE=C.UTF-8
export LC_ALL=C.UTF-8
export WINEPREFIX="$PWD/build-windows/package-wineprefix"
cleanups+=("timeout 60 wineserver -k 2>/dev/null")
timeout 60 wineserver -k 2>/dev/null || true
rm -rf "$WINEPREFIX"

# Runs a Windows program under Wine, then waits until the Wine server has
# ended (it ends a few seconds after its last program, having written the
# registry to the prefix's files), so that the next step starts from what
# this one left, whatever it left running.
wine_step() {
  DROVANE_WINE_TIME_LIMIT=180 "$wine_run" "$@"
  timeout 120 wineserver -w || fail "the Wine server was still running 120 s after: $*"
}

# Reads a key, or one value of it, from the prefix's registry: what reg
# printed lands in $registry_text; the status is reg's (1: no such key).
read_registry() {
  local status=0
  registry_text="$(DROVANE_WINE_TIME_LIMIT=60 "$wine_run" reg query "$@" 2>&1)" || status=$?
  registry_text="$(tr -d '\r' <<<"$registry_text")"
  return "$status"
}
# The value $3 of key $2 holds the text $4; $1 says what that shows.
expect_registry_value() {  # what key value text
  local status=0
  read_registry "$2" /v "$3" || status=$?
  [ "$status" -eq 0 ] || fail "$1: reg query $2 /v $3 exited with $status, having printed '$registry_text'"
  grep -qF -- "$4" <<<"$registry_text" || fail "$1: no '$4' in what reg query $2 /v $3 printed: '$registry_text'"
}
# The key $2 is not there; $1 says what that shows.
expect_no_registry_key() {  # what key
  local status=0
  read_registry "$2" || status=$?
  [ "$status" -eq 1 ] || fail "$1: reg query $2 exited with $status, having printed '$registry_text'"
}
# Whether the shortcut $1 starts drovane.exe with --batch: a .lnk holds its
# arguments as UTF-16 text.
opens_batch_window() {
  [ -f "$1" ] || return 1
  grep -qx -- '--batch' <<<"$(strings -el "$1")"
}
# Whether the program $1 carries the version $version in its file properties.
carries_version() {
  grep -qx "$version" <<<"$(strings -el "$1" | grep -A1 -x FileVersion)"
}

echo "== wine prefix"
wine_step wineboot --init

echo "== windows zip under wine"
unzip -q "$zip" -d "$work/zip"
unpacked="$work/zip/drovane-${version}-win64"
for file in drovane.exe drovane-cli.exe README.md LICENSE.txt NOTICE.txt; do
  [ -f "$unpacked/$file" ] || fail "the zip lacks $file"
done
expect_output "unpacked drovane-cli.exe --version" "drovane-cli $version" \
  env DROVANE_WINE_TIME_LIMIT=120 "$wine_run" "$unpacked/drovane-cli.exe" --version
expect_output "unpacked drovane-cli.exe s2l" "$expected_long" \
  env DROVANE_WINE_TIME_LIMIT=120 "$wine_run" "$unpacked/drovane-cli.exe" s2l "$short"
echo "ok: the zip's programs run where it was unpacked"

echo "== windows installer under wine"
program_dir="$WINEPREFIX/drive_c/Program Files/Drovane"
shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Drovane.lnk"
batch_shortcut="${shortcut%Drovane.lnk}批量转换.lnk"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Drovane'
# For the current user only: under the user's own programs folder, the
# user's Start menu and HKCU, nothing for the machine.
user_home="$WINEPREFIX/drive_c/users/$(id -un)"
user_program_dir="$user_home/AppData/Local/Programs/Drovane"
user_shortcut="$user_home/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Drovane.lnk"
user_batch_shortcut="${user_shortcut%Drovane.lnk}批量转换.lnk"
user_uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Drovane'
wine_step "$setup" /S /CurrentUser
for file in drovane.exe drovane-cli.exe README.md LICENSE.txt NOTICE.txt uninstall.exe; do
  [ -f "$user_program_dir/$file" ] || fail "installer for the current user left out $file"
done
[ -f "$user_shortcut" ] || fail "no Start-menu entry for the current user"
opens_batch_window "$user_batch_shortcut" || fail "no Start-menu entry of the batch window for the current user"
[ ! -e "$program_dir" ] && [ ! -e "$shortcut" ] && [ ! -e "$batch_shortcut" ] ||
  fail "installing for the current user wrote for the machine"
expect_registry_value "uninstaller entry for the current user" "$user_uninstall_key" QuietUninstallString '/S /CurrentUser'
expect_no_registry_key "installing for the current user wrote nothing to HKLM" "$uninstall_key"
user_cli='C:\users\'"$(id -un)"'\AppData\Local\Programs\Drovane\drovane-cli.exe'
expect_output "drovane-cli.exe installed for the current user" "drovane-cli $version" \
  env DROVANE_WINE_TIME_LIMIT=120 "$wine_run" "$user_cli" --version
wine_step "${user_cli%drovane-cli.exe}uninstall.exe" /S /CurrentUser
[ ! -e "$user_program_dir" ] || fail "uninstaller for the current user left $(ls "$user_program_dir")"
[ ! -e "$user_shortcut" ] && [ ! -e "$user_batch_shortcut" ] ||
  fail "uninstaller for the current user left a Start-menu entry"
expect_no_registry_key "the uninstaller for the current user took its HKCU entry away" "$user_uninstall_key"
echo "ok: windows installer round trip for the current user"

# For every user, as an administrator gets it without a switch.
wine_step "$setup" /S
for file in drovane.exe drovane-cli.exe README.md LICENSE.txt NOTICE.txt uninstall.exe; do
  [ -f "$program_dir/$file" ] || fail "installer left out $file"
done
[ -f "$shortcut" ] || fail "no Start-menu entry"
opens_batch_window "$batch_shortcut" || fail "no Start-menu entry of the batch window"
for program in drovane drovane-cli; do
  carries_version "$program_dir/$program.exe" || fail "$program.exe does not carry the version $version"
done
expect_registry_value "uninstaller entry" "$uninstall_key" QuietUninstallString '/S'
cli='C:\Program Files\Drovane\drovane-cli.exe'
expect_output "installed drovane-cli.exe --version" "drovane-cli $version" \
  env DROVANE_WINE_TIME_LIMIT=120 "$wine_run" "$cli" --version
expect_output "installed drovane-cli.exe s2l" "$expected_long" \
  env DROVANE_WINE_TIME_LIMIT=120 "$wine_run" "$cli" s2l "$short"
wine_step 'C:\Program Files\Drovane\uninstall.exe' /S
[ ! -e "$program_dir" ] || fail "uninstaller left $(ls "$program_dir")"
[ ! -e "$shortcut" ] && [ ! -e "$batch_shortcut" ] || fail "uninstaller left a Start-menu entry"
expect_no_registry_key "the uninstaller took its registry entry away" "$uninstall_key"
echo "ok: windows installer round trip"
echo "== windows package tests passed"
