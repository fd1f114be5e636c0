#!/usr/bin/env python3
"""Regenerates assets/ from the Python generators into a copy of the checkout and fails when the result
differs from what is committed: a generator edited without its output, an output edited by hand, or a
generated file that no generator writes any more.

    python3 tools/check_generated.py [REPO]

The generators that need content tools (tools/make_models.sh: Blender; tools/make_music.sh: FluidSynth)
are not run here; their files are compared only as the other generators read them. Exit status 1 lists
the files that differ, are missing or are new.
"""
import filecmp
import os
import shutil
import subprocess
import sys
import tempfile

GENERATORS = ["make_scenes.py", "make_sounds.py"]  # make_scenes.py also draws the icons (make_icons.py)
# What those generators write (the README's list): removed from the copy first, so a committed file that
# no generator writes any more shows up as well.
GENERATED = ["scenes", "templates", "resources", "controllers", "clips", "materials", "icons", "sounds/*.wav"]
HAND_EDITED = {"scenes/EngineDemo.json"}
HAND_EDITED_FOLDERS = ("materials/demo/",)


def generated(rel):
    if rel in HAND_EDITED or rel.startswith(HAND_EDITED_FOLDERS):
        return False
    for pattern in GENERATED:
        if "*" in pattern:
            folder, suffix = pattern.split("/*")
            if rel.startswith(folder + "/") and rel.endswith(suffix):
                return True
        elif rel.startswith(pattern + "/"):
            return True
    return False


def files_under(root):
    out = set()
    for folder, _, names in os.walk(root):
        for name in names:
            out.add(os.path.relpath(os.path.join(folder, name), root))
    return out


def main():
    repo = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    with tempfile.TemporaryDirectory(prefix="worbel-generated-") as copy:
        for part in ("tools", "assets"):
            shutil.copytree(os.path.join(repo, part), os.path.join(copy, part),
                            ignore=shutil.ignore_patterns("__pycache__"))
        for rel in files_under(os.path.join(copy, "assets")):
            if generated(rel):
                os.remove(os.path.join(copy, "assets", rel))
        for script in GENERATORS:
            done = subprocess.run([sys.executable, os.path.join(copy, "tools", script)], cwd=copy,
                                  capture_output=True, text=True)
            if done.returncode != 0:
                print(f"check_generated: tools/{script} failed:\n{done.stdout[-2000:]}{done.stderr[-2000:]}")
                return 1
        committed, regenerated = os.path.join(repo, "assets"), os.path.join(copy, "assets")
        before, after = files_under(committed), files_under(regenerated)
        problems = [f"new (not committed): assets/{f}" for f in sorted(after - before)]
        problems += [f"written by no generator: assets/{f}" for f in sorted(before - after)]
        problems += [f"differs: assets/{f}" for f in sorted(before & after)
                     if not filecmp.cmp(os.path.join(committed, f), os.path.join(regenerated, f), shallow=False)]
        if problems:
            print("check_generated: the generators' output is not what is committed "
                  "(run python3 tools/make_scenes.py and tools/make_sounds.py, and commit assets/):")
            print("\n".join("  " + p for p in problems[:50]))
            if len(problems) > 50:
                print(f"  ... and {len(problems) - 50} more")
            return 1
        print(f"check_generated: {len(before)} files under assets/ match their generators")
        return 0


if __name__ == "__main__":
    sys.exit(main())
