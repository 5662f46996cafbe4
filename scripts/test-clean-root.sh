#!/usr/bin/env bash
# Proves that the Debian package in dist/ declares everything it needs: makes
# a root with only Debian's minimal base system (debootstrap, minbase), lets
# apt-get install the package there with what it declares and nothing it
# merely recommends, and runs both programs in it: drovane-cli converts
# against the share-service simulator on the host's loopback, the window
# paints off screen at the size the built one has, both name this version,
# and the HTTP client module finds all its libraries.
# The packages come from the mirror and suite of this machine's own apt
# configuration, read at run time. As root; prints what apt installed.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS

bash scripts/apt-install.sh debootstrap
version="$(sed -n 's/^project(Drovane VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)"
deb="dist/drovane_${version}_amd64.deb"
. /etc/os-release
mirror="$(apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' |
  awk -v suite="$VERSION_CODENAME" '$2 == suite && $3 == "main" { print $1; exit }')"
[ -n "$mirror" ] || { echo "no apt source for $VERSION_CODENAME main" >&2; exit 1; }

work="$(mktemp -d)"
simulator_program=build-deb/simulator/drovane-simulator
# shellcheck source=scripts/lib.sh
source scripts/lib.sh
root="$(mktemp -d /var/tmp/drovane-clean-root.XXXXXX)"
# apt in the root downloads as its own user, who must be able to enter it.
chmod 755 "$root"
cleanups+=("umount '$root/proc' 2>/dev/null" "rm -rf --one-file-system '$root'")

echo "== debootstrap $VERSION_CODENAME from $mirror"
debootstrap --variant=minbase "$VERSION_CODENAME" "$root" "$mirror" >/dev/null
mount -t proc proc "$root/proc"
rm -f "$root/etc/apt/sources.list"
cp -r /etc/apt/sources.list /etc/apt/sources.list.d "$root/etc/apt/" 2>/dev/null || true
chroot "$root" dpkg-query -W -f '${Package}\n' | sort >"$root/base-packages"

echo "== install the package"
cp "$deb" "$root/tmp/"
chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
  "/tmp/$(basename "$deb")" >/dev/null
chroot "$root" dpkg-query -W -f '${Package}\n' | sort | comm -13 "$root/base-packages" - >"$root/added-packages"
echo "apt added $(wc -l <"$root/added-packages") packages to the base system:"
tr '\n' ' ' <"$root/added-packages"
echo

echo "== run the programs"
start_simulator
# Runs a program's --version in the root (after what comes before it, such as
# env): it must succeed and name the program and this version.
expect_version() {
  local name=$1 got
  shift
  got="$(chroot "$root" "$@" "$name" --version)" || fail "$name --version failed"
  [ "$got" = "$name $version" ] || fail "$name --version said '$got'"
}
expect_version drovane-cli
got="$(chroot "$root" env -u http_proxy -u https_proxy drovane-cli s2l "$base/s/${sample_codes[0]}")"
[ "$got" = "$(sample_long_link 0)" ] || fail "drovane-cli converted to '$got'"
echo "ok: drovane-cli converted in the clean root"
expect_version drovane env -u DISPLAY
chroot "$root" env QT_QPA_PLATFORM=offscreen drovane --screenshot /tmp/window.png
# The installed window has the size the built one has, and shows more than
# its background: the controls and their texts were drawn.
QT_QPA_PLATFORM=offscreen build-deb/ui/qt/drovane --screenshot "$root/tmp/built-window.png" 2>/dev/null
size="$(identify -format '%wx%h' "$root/tmp/window.png")"
built="$(identify -format '%wx%h' "$root/tmp/built-window.png")"
colours="$(identify -format '%k' "$root/tmp/window.png")"
[ "$size" = "$built" ] || fail "the window is $size, not $built"
[ "$colours" -ge 16 ] || fail "the window shows only $colours colours"
echo "ok: the window painted in the clean root ($size, $colours colours)"
module="$(chroot "$root" dpkg -L drovane | grep 'libdrovane_curl_fetch\.so$')"
! chroot "$root" ldd "$module" | grep 'not found' || { echo "the module lacks libraries" >&2; exit 1; }
echo "ok: the HTTP client module finds its libraries"
echo "== clean root passed in $((SECONDS - started)) s"
