#!/usr/bin/env bash
# Installs what Inkfly needs on Debian 12, then puts the menu font in place.
#   scripts/install-deps.sh play      what building and playing the game needs
#   scripts/install-deps.sh package   that, plus what building its Debian package needs
#   scripts/install-deps.sh test      all that, plus what the tests need
#   scripts/install-deps.sh cross     the cross compilers for arm64, i386 and s390x, their
#                                     C libraries and qemu-user (scripts/cross-replays.sh)
# Uses apt-get as root, or through sudo; packages already present are not touched.
set -euo pipefail
cd "$(dirname "$0")/.."

play_packages=(
  cmake make g++ pkg-config
  libsdl1.2-compat-dev libsdl-image1.2-dev libsdl-ttf2.0-dev
  libgl-dev libglu1-mesa-dev freeglut3-dev libgl1-mesa-dri libx11-dev
  libpng-dev
  fonts-comfortaa
)
# cpack's Debian package: dpkg-shlibdeps finds the libraries' packages, file the binaries.
package_packages=(dpkg-dev file)
# MPFR is the oracle of the trigonometry's test and of tools/trig_check.cpp, never
# linked into the game.
test_packages=(
  libgtest-dev libbenchmark-dev libmpfr-dev
  clang libclang-rt-14-dev
  xvfb xauth xdotool imagemagick x11-utils strace
  lintian desktop-file-utils appstream man-db
)

# The game layer built for other Debian architectures and run under emulation.
cross_packages=(cmake make g++ qemu-user)
for cross in aarch64-linux-gnu:arm64 i686-linux-gnu:i386 s390x-linux-gnu:s390x; do
  cross_packages+=("g++-${cross%%:*}" "libc6-dev-${cross##*:}-cross")
done

packages=("${play_packages[@]}")
case "${1:-play}" in
  play) ;;
  package) packages+=("${package_packages[@]}") ;;
  test) packages+=("${package_packages[@]}" "${test_packages[@]}") ;;
  cross) packages=("${cross_packages[@]}") ;;
  *)
    echo "usage: scripts/install-deps.sh [play|package|test|cross]" >&2
    exit 2
    ;;
esac

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=()
  if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
  # Another apt-get may hold the lock for a while (a parallel set-up): wait for it.
  "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -q
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 \
    install -y -q --no-install-recommends "${missing[@]}"
fi
if [ "${1:-play}" = cross ]; then exit 0; fi

# The menu font: Comfortaa Bold (SIL Open Font License 1.1), from fonts-comfortaa.
mkdir -p media
font=/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf
if ! cmp -s "$font" media/tellorim.ttf; then
  cp "$font" media/tellorim.ttf
fi
mkdir -p scores
