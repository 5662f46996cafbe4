#!/usr/bin/env bash
# Builds the packages into dist/: the Debian package drovane_VERSION_amd64.deb,
# and for Windows drovane-VERSION-win64.zip and the installer
# drovane-VERSION-win64-setup.exe. The Debian package from a release build of
# its own with Debian's flags, through the preset "package" (build-deb/); the
# Windows ones from the Windows release build that scripts/test-windows.sh
# tests (build-windows/), whose tests are not installed.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh --windows
mkdir -p dist

# The value cpack gives the packages, for their file names.
package_version() {
  sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$1/CPackConfig.cmake"
}

echo "== debian package"
# Installed under /usr and built with all of Debian's hardening flags
# (bindnow included). The share-service simulator is built beside the
# programs, not packaged: scripts/test-packages.sh and
# scripts/test-clean-root.sh convert against it.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
DROVANE_DEB_CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  DROVANE_DEB_LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" cmake --preset package >/dev/null
cmake --build --preset package --parallel "$(nproc)"
(cd build-deb && cpack -G DEB -B "$PWD/cpack" >/dev/null)
version="$(package_version build-deb)"
cp "build-deb/cpack/drovane_${version}_amd64.deb" dist/

echo "== windows zip and installer"
cmake --preset windows >/dev/null
cmake --build --preset windows --parallel "$(nproc)"
(cd build-windows && cpack -G ZIP -B "$PWD/cpack" >/dev/null)
cp "build-windows/cpack/drovane-${version}-win64.zip" dist/
rm -rf build-windows/stage
cmake --install build-windows --prefix build-windows/stage --strip >/dev/null
makensis -V2 -INPUTCHARSET UTF8 -DSTAGE="$PWD/build-windows/stage" -DOUTFILE="$PWD/dist/drovane-${version}-win64-setup.exe" \
  build-windows/drovane.nsi

ls -l "dist/drovane_${version}_amd64.deb" "dist/drovane-${version}-win64.zip" "dist/drovane-${version}-win64-setup.exe"
