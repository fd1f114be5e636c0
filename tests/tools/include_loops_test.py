#!/usr/bin/env python3
"""tools/check_include_loops.py on small planted trees: it must fail on a loop and pass without one."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools', 'check_include_loops.py')


def run(files):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), 'w') as f:
                f.write(text)
        done = subprocess.run([sys.executable, CHECK, '--picture', root], capture_output=True, text=True)
        return done.returncode, done.stdout


class IncludeLoops(unittest.TestCase):
    def test_one_way_includes_pass_and_are_counted(self):
        rc, out = run({'engine/core/a.h': '#include "engine/math/b.h"\n#include "engine/math/c.h"\n',
                       'engine/math/b.h': '#include <vector>\n#include "engine/math/c.h"\n',
                       'engine/math/c.h': '',
                       'game/save/s.cpp': '#include "engine/core/a.h"\n'})
        self.assertEqual(rc, 0, out)
        self.assertIn('engine/core -> engine/math: 2', out)
        self.assertIn('game/save -> engine/core: 1', out)
        self.assertIn('0 include loop(s)', out)

    def test_a_planted_pair_fails(self):
        rc, out = run({'engine/core/runtime.cpp': '#include "engine/platform/settings.h"\n',
                       'engine/platform/settings.h': '  #  include "engine/core/log.h"\n',
                       'engine/core/log.h': ''})
        self.assertEqual(rc, 1, out)
        self.assertIn('include loop: engine/core, engine/platform', out)

    def test_a_longer_loop_and_a_relative_include_fail(self):
        rc, out = run({'game/painting/p.cpp': '#include "game/save/k.h"\n',
                       'game/save/k.h': '#include "../sequence/o.h"\n',
                       'game/sequence/o.h': '#include "game/painting/p.h"\n',
                       'game/painting/p.h': '',
                       'app/main.cpp': '#include "game/save/k.h"\n'})
        self.assertEqual(rc, 1, out)
        self.assertIn('include loop: game/painting, game/save, game/sequence', out)
        self.assertNotIn('app', out.split('include loop:')[1].split('\n')[0])


if __name__ == '__main__':
    unittest.main()
