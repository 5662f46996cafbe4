#!/usr/bin/env bash
# Builds libcsv for the Windows programs: Debian has no mingw-w64 build of it,
# so its own source package, of the same version as the libcsv-dev the Linux
# build links, is fetched with apt-get source (a deb-src entry for the
# system's own Debian mirrors is added when there is none: apt-sources.sh) and compiled with
# the mingw-w64 compiler into a static libcsv.a with its csv.h under
# /usr/local/x86_64-w64-mingw32, where cmake/mingw-w64-x86_64.cmake looks.
# Run as root by install-deps.sh --windows; does nothing when that version is
# already there.
set -euo pipefail

prefix=/usr/local/x86_64-w64-mingw32
version=$(dpkg-query -W -f '${Version}' libcsv-dev)
stamp="$prefix/lib/libcsv.version"
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$version" ]; then
  exit 0
fi

# The source package's entry, known once the lists have been refreshed with
# the source entries in them.
bash "$(dirname "$0")/apt-sources.sh"
if ! apt-cache showsrc "libcsv=$version" 2>/dev/null | grep -q '^Package:'; then
  apt-get update -qq
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chown _apt "$work"  # apt-get downloads as its own user
cd "$work"
# apt-get source unpacks (with dpkg-source, from dpkg-dev) as the user nobody
# could not write here; the download and the unpacking are done apart.
apt-get source -qq --download-only "libcsv=$version" >/dev/null
dpkg-source --no-check -x libcsv_*.dsc source >/dev/null

# The scratch folder's name stays out of the library, as the project's own
# objects keep their clone's out (cmake/CompilerCache.cmake).
x86_64-w64-mingw32-gcc-posix -O2 -ffile-prefix-map="$work"=. -c source/libcsv.c -I source -o libcsv.o
x86_64-w64-mingw32-ar rcs libcsv.a libcsv.o
install -D -m 644 source/csv.h "$prefix/include/csv.h"
install -D -m 644 libcsv.a "$prefix/lib/libcsv.a"
echo "$version" >"$stamp"
echo "libcsv $version for mingw-w64 in $prefix"
