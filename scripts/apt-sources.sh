#!/usr/bin/env bash
# Adds source entries beside each binary one of the system's Debian sources,
# for apt-get source, when there are none. The lists are refreshed by the
# next install (scripts/apt-install.sh) or by scripts/build-mingw-libcsv.sh.
set -euo pipefail

if grep -rqs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  exit 0
fi
if [ -f /etc/apt/sources.list.d/debian.sources ]; then
  sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
    >/etc/apt/sources.list.d/drovane-deb-src.sources
else
  sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >/etc/apt/sources.list.d/drovane-deb-src.list
fi
# Whatever was refreshed before knows no sources yet.
[ -z "${DROVANE_APT_REFRESH_STAMP:-}" ] || : >"$DROVANE_APT_REFRESH_STAMP"
