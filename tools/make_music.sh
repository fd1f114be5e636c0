#!/usr/bin/env bash
# Regenerates the worlds' music loops and instrument sounds under assets/sounds/ (Ogg Vorbis).
#
# tools/make_music.py writes the notes as MIDI files; FluidSynth renders them with the General MIDI sound
# font and oggenc packs them. Those content tools are needed only here, so this script installs them on
# demand (Debian packages); the build, scripts/run and scripts/test never need them.
#
# Run from anywhere: tools/make_music.sh
set -euo pipefail

PACKAGES=(fluidsynth fluid-soundfont-gm vorbis-tools)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "make_music: installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -o DPkg::Lock::Timeout=300
  $SUDO apt-get install -y --no-install-recommends -o DPkg::Lock::Timeout=300 "${missing[@]}"
fi

exec python3 "$(dirname "$0")/make_music.py" "$@"
