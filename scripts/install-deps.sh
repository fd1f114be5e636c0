#!/usr/bin/env bash
# Installs every Debian package the project builds, tests and runs with.
# Does nothing when all of them are already present.
set -euo pipefail

PACKAGES=(
  cmake g++ pkg-config make
  libsdl2-dev libepoxy-dev libstb-dev libpng-dev fonts-dejavu-core fonts-droid-fallback
  libgl1-mesa-dri libegl-mesa0 libegl-dev libgl1-mesa-dev
  nlohmann-json3-dev libsqlite3-dev libcurl4-openssl-dev libcpp-httplib-dev
  libbullet-dev libtinygltf-dev libvorbis-dev libdeflate-dev
  # text shaping (joined Arabic, kerning) and the order of right-to-left and mixed text
  libharfbuzz-dev libfribidi-dev
  # the window's real size on X11, and whether a window manager answers full-screen requests
  libx11-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  # glslangValidator checks every shader as GLSL ES 3.00 too, without a browser (shader tests)
  glslang-tools
  xvfb xdotool x11-apps
  # clang with its libFuzzer and sanitizer runtimes builds the fuzz programs (scripts/fuzz)
  clang libclang-rt-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -o DPkg::Lock::Timeout=300
$SUDO apt-get install -y --no-install-recommends -o DPkg::Lock::Timeout=300 "${missing[@]}"
