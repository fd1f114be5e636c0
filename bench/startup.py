#!/usr/bin/env python3
"""Start-up to the first presented frame against its floor (bench/startup_floor.cpp), alternating the
programs round by round (in a turning order), pinned to two cores.

    python3 bench/startup.py [BUILD_DIR] [--rounds N] [--window] [--game OTHER_BUILD/app/worbel-colors]

Headless by default (the offscreen driver); --window opens real windows (needs DISPLAY, e.g. under Xvfb).
Two pairs, each a median wall time per side and the median of the per-round ratios (goal: <= 2):
- first frame: `worbel-colors --first-frame` (the boot screen's first frame, its clear colour: the loader
  fades in from alpha 0) against the floor presenting one cleared frame (--clear-only);
- first drawn frame: `--first-drawn-frame` (the first frame with a draw call, the loader's first faint
  frame) against the floor drawing one flat triangle: on a software rasteriser the first draw sets up
  the shader compiler and compiles vertex, setup and fragment code, which any program that draws pays.
"""
import argparse, os, statistics, subprocess, sys, tempfile, time

parser = argparse.ArgumentParser()
parser.add_argument('build', nargs='?', default='build')
parser.add_argument('--rounds', type=int, default=15)
parser.add_argument('--window', action='store_true')
parser.add_argument('--cores', default='2,3')
parser.add_argument('--game', help='another build\'s worbel-colors (before/after runs against one floor)')
args = parser.parse_args()

game = args.game or os.path.join(args.build, 'app', 'worbel-colors')
floor = os.path.join(args.build, 'bench', 'worbel_startup_floor')
for program in (game, floor):
    if not os.access(program, os.X_OK):
        sys.exit(f'startup: {program} is missing; build first (cmake --build {args.build})')

env = dict(os.environ, SDL_AUDIODRIVER='dummy', MESA_SHADER_CACHE_DISABLE='true')
data = tempfile.mkdtemp(prefix='worbel-startup-')
mode = [] if args.window else ['--headless']
subject_cmd = ['taskset', '-c', args.cores, game, '--first-frame', '--data-dir', data, '--size', '1280x720'] + mode
drawn_cmd = [part if part != '--first-frame' else '--first-drawn-frame' for part in subject_cmd]
floor_cmd = ['taskset', '-c', args.cores, floor] + mode
clear_cmd = floor_cmd + ['--clear-only']


def timed(cmd):
    start = time.perf_counter()
    done = subprocess.run(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    seconds = time.perf_counter() - start
    if done.returncode != 0:
        sys.exit(f'startup: {" ".join(cmd)} failed ({done.returncode}): {done.stderr.decode()[-400:]}')
    return seconds


commands = (subject_cmd, clear_cmd, drawn_cmd, floor_cmd)
for cmd in commands:
    timed(cmd)  # warms the page cache
times = tuple([] for _ in commands)
for round_ in range(args.rounds):
    order = [(round_ + k) % len(commands) for k in range(len(commands))]
    if round_ % 2:
        order.reverse()
    for k in order:
        times[k].append(timed(commands[k]))


def pair(name, ours, floor_times):
    ratio = statistics.median([o / f for o, f in zip(ours, floor_times)])
    return (f'{name}: game {statistics.median(ours) * 1e3:.0f} ms, floor {statistics.median(floor_times) * 1e3:.0f} '
            f'ms, ratio {ratio:.2f}')


print(f'start-up ({"window" if args.window else "headless"}, goal <= 2): {pair("first frame", times[0], times[1])}; '
      f'{pair("first drawn frame", times[2], times[3])}')
