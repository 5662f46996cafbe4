#!/usr/bin/env bash
# Builds the packages into dist/: the Debian package drovane_VERSION_amd64.deb,
# and for Windows drovane-VERSION-win64.zip and the installer
# drovane-VERSION-win64-setup.exe. Each from a release build of its own, with
# no tests, in build-deb/ and build-win64/.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
bash scripts/install-windows-deps.sh
mkdir -p dist
release=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DDROVANE_BUILD_TESTS=OFF -DDROVANE_BUILD_BENCHMARKS=OFF)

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
cmake -S . -B build-deb "${release[@]}" -DCMAKE_INSTALL_PREFIX=/usr -DDROVANE_BUILD_SIMULATOR=ON \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  -DCMAKE_MODULE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build build-deb
(cd build-deb && cpack -G DEB -B "$PWD/cpack" >/dev/null)
version="$(package_version build-deb)"
cp "build-deb/cpack/drovane_${version}_amd64.deb" dist/

echo "== windows zip and installer"
cmake -S . -B build-win64 "${release[@]}" --toolchain cmake/mingw-w64-x86_64.cmake >/dev/null
cmake --build build-win64
(cd build-win64 && cpack -G ZIP -B "$PWD/cpack" >/dev/null)
cp "build-win64/cpack/drovane-${version}-win64.zip" dist/
rm -rf build-win64/stage
cmake --install build-win64 --prefix build-win64/stage --strip >/dev/null
makensis -V2 -DSTAGE="$PWD/build-win64/stage" -DOUTFILE="$PWD/dist/drovane-${version}-win64-setup.exe" \
  build-win64/drovane.nsi

ls -l "dist/drovane_${version}_amd64.deb" "dist/drovane-${version}-win64.zip" "dist/drovane-${version}-win64-setup.exe"
