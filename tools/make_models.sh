#!/bin/sh
# Regenerates every world's models (assets/models/<world>/*.glb) with Blender, then the scenes that place
# them. Blender and the numpy its glTF exporter needs are installed on demand (Debian packages); the game's
# build and tests never need them. Run from anywhere: tools/make_models.sh
#
# A regeneration gives the same bytes for most files; a few subdivided models can differ in a handful of
# values by one step of the 0.06 mm grid the floats are rounded to (book.settle says why).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
if ! dpkg -s blender python3-numpy >/dev/null 2>&1; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get install -y -o DPkg::Lock::Timeout=300 blender python3-numpy
fi
for world in forest underwater candy farm; do
    blender -b --factory-startup --python "$here/models/$world.py" >/dev/null 2>"$here/../build-models-$world.log" ||
        { cat "$here/../build-models-$world.log" >&2; exit 1; }
    rm -f "$here/../build-models-$world.log"
    echo "made the $world models"
done
python3 "$here/make_scenes.py"
