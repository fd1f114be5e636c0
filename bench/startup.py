#!/usr/bin/env python3
"""Start-up to the first presented frame against its floor (bench/startup_floor.cpp), alternating the two
programs round by round, pinned to two cores.

    python3 bench/startup.py [BUILD_DIR] [--rounds N] [--window]

Headless by default (the offscreen driver); --window opens real windows (needs DISPLAY, e.g. under Xvfb).
Prints the median wall time of each side and the median of the per-round ratios. Goal: ratio <= 2.
"""
import argparse, os, statistics, subprocess, sys, tempfile, time

parser = argparse.ArgumentParser()
parser.add_argument('build', nargs='?', default='build')
parser.add_argument('--rounds', type=int, default=15)
parser.add_argument('--window', action='store_true')
parser.add_argument('--cores', default='2,3')
args = parser.parse_args()

game = os.path.join(args.build, 'app', 'worbel-colors')
floor = os.path.join(args.build, 'bench', 'worbel_startup_floor')
for program in (game, floor):
    if not os.access(program, os.X_OK):
        sys.exit(f'startup: {program} is missing; build first (cmake --build {args.build})')

env = dict(os.environ, SDL_AUDIODRIVER='dummy', MESA_SHADER_CACHE_DISABLE='true')
data = tempfile.mkdtemp(prefix='worbel-startup-')
mode = [] if args.window else ['--headless']
subject_cmd = ['taskset', '-c', args.cores, game, '--first-frame', '--data-dir', data, '--size', '1280x720'] + mode
floor_cmd = ['taskset', '-c', args.cores, floor] + mode


def timed(cmd):
    start = time.perf_counter()
    done = subprocess.run(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    seconds = time.perf_counter() - start
    if done.returncode != 0:
        sys.exit(f'startup: {" ".join(cmd)} failed ({done.returncode}): {done.stderr.decode()[-400:]}')
    return seconds


timed(subject_cmd), timed(floor_cmd)  # warm the page cache on both sides
subject, floor_times, ratios = [], [], []
for round_ in range(args.rounds):
    if round_ % 2 == 0:
        s, f = timed(subject_cmd), timed(floor_cmd)
    else:
        f, s = timed(floor_cmd), timed(subject_cmd)
    subject.append(s), floor_times.append(f), ratios.append(s / f)
print(f'start-up ({"window" if args.window else "headless"}): game {statistics.median(subject) * 1e3:.0f} ms, '
      f'floor {statistics.median(floor_times) * 1e3:.0f} ms, ratio {statistics.median(ratios):.2f} (goal <= 2)')
