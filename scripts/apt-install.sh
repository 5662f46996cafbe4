#!/usr/bin/env bash
# Installs the Debian packages named as arguments that are not installed yet.
# When every one is there it asks apt nothing, so a warm run costs a moment.
# The package lists are refreshed before an install, once per run of
# scripts/test.sh (which names a file in DROVANE_APT_REFRESH_STAMP, written
# here once the lists are fresh); on its own, before every install.
set -euo pipefail

if [ "$(id -u)" -ne 0 ]; then
  echo "$(basename "$0"): run as root (it uses apt-get)" >&2
  exit 1
fi

missing=()
for package in "$@"; do
  status="$(dpkg-query -W -f '${db:Status-Abbrev}' "$package" 2>/dev/null || true)"
  [ "${status:0:2}" = ii ] || missing+=("$package")
done
[ "${#missing[@]}" -gt 0 ] || exit 0

export DEBIAN_FRONTEND=noninteractive
stamp="${DROVANE_APT_REFRESH_STAMP:-}"
if [ -z "$stamp" ] || [ ! -s "$stamp" ]; then
  apt-get update -qq
  [ -z "$stamp" ] || echo refreshed >"$stamp"
fi
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
