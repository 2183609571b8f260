#!/usr/bin/env bash
# Installs what it needs and builds the game's Debian package, build-deb/orvanta_VERSION_ARCH.deb.
# dpkg-buildpackage works on a copy of the tree in build-deb/, so its outputs (written beside the
# tree it builds) and debhelper's leftovers never land in the source tree or outside the repo.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh package

# One version number: CMake's, which --version prints. The changelog (the package's version),
# the metainfo's newest release and the manual page's header must carry the same.
version=$(sed -n 's/^project(orvanta VERSION \([^ )]*\).*/\1/p' CMakeLists.txt)
same_version() {
  if [ "$2" != "$version" ]; then
    echo "package.sh: CMakeLists.txt has version $version but $1 has '$2'" >&2
    exit 1
  fi
}
same_version debian/changelog "$(dpkg-parsechangelog -S Version)"
same_version dist/example.orvanta.Orvanta.metainfo.xml \
  "$(grep -m1 -o '<release version="[^"]*"' dist/example.orvanta.Orvanta.metainfo.xml | cut -d'"' -f2)"
same_version dist/orvanta.6 "$(sed -n 's/^\.TH .*"Orvanta \([^"]*\)".*/\1/p' dist/orvanta.6)"

out=build-deb
work="$out/work"
rm -rf "$work" "$out"/orvanta_*
mkdir -p "$work/orvanta-$version"
tar -c --exclude-vcs --exclude=./build --exclude='./build-*' --exclude='*.tmp' . | tar -x -C "$work/orvanta-$version"
# A warm compiler cache where there is one; debhelper gives the build a home of its own.
if command -v ccache >/dev/null; then
  export CMAKE_CXX_COMPILER_LAUNCHER=ccache CCACHE_DIR="${CCACHE_DIR:-$(ccache -k cache_dir)}"
fi
(cd "$work/orvanta-$version" && DEB_BUILD_OPTIONS="nocheck noddebs parallel=$(nproc)" dpkg-buildpackage -b -us -uc)
mv "$work"/orvanta_* "$out"/
rm -rf "$work"
ls "$out"/orvanta_*.deb
