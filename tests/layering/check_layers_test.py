#!/usr/bin/env python3
"""The layering check catches upward edges: each case builds a small source
tree or link table and runs the real checker on it."""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

CHECKER = Path(__file__).with_name("check_layers.py")


def run_checker(files, links=None):
    """The checker's exit status and output on a tree of `files` {path: text}
    and, when given, a link table of `links` [(target, folder, [deps])]."""
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            (Path(root) / path).parent.mkdir(parents=True, exist_ok=True)
            (Path(root) / path).write_text(text)
        args = [sys.executable, str(CHECKER), root]
        if links is not None:
            table = Path(root) / "links.tsv"
            table.write_text(
                "".join(f"{t}\t{folder}\t{';'.join(deps)}\n" for t, folder, deps in links))
            args.append(str(table))
        result = subprocess.run(args, capture_output=True, text=True)
        return result.returncode, result.stdout


class UpwardIncludes(unittest.TestCase):
    CASES = [
        # (files, the line the checker must print or None when it must pass)
        ({"core/GameManager.cpp": '#include "challenge/Networking.h"\n'},
         "core/GameManager.cpp includes challenge/Networking.h: core is below challenge"),
        ({"cart/CartController.cpp": '#include "race/TimerController.h"\n'},
         "cart/CartController.cpp includes race/TimerController.h: cart is below race"),
        # a subfolder layer above its parent folder's layer
        ({"replay/Replay.h": '#include "replay/playback/ReplayController.h"\n'},
         "replay/Replay.h includes replay/playback/ReplayController.h: replay is below "
         "replay/playback"),
        ({"engine/physics/Rigidbody.h": '  #  include "core/Player.h"\n'},
         "engine/physics/Rigidbody.h includes core/Player.h: engine is below core"),
        # downward, sideways within a layer, and outside the layers: all fine
        ({"race/RaceController.cpp": '#include "cart/CartController.h"\n#include <vector>\n',
          "lobby/Lobby.h": '#include "garage/ItemController.h"\n',
          "content/scenes/Flow.cpp": '#include "content/racing/RacingScene.h"\n',
          "tests/core/Test.cpp": '#include "app/GameHost.h"\n'},
         None),
    ]

    def test_each_case(self):
        for files, expected in self.CASES:
            with self.subTest(files=list(files)):
                status, output = run_checker(files)
                if expected is None:
                    self.assertEqual(status, 0, output)
                else:
                    self.assertEqual(status, 1, output)
                    self.assertIn(expected, output)


class UpwardLinks(unittest.TestCase):
    def test_a_library_linking_a_higher_one_fails_and_one_linking_lower_ones_passes(self):
        links = [
            ("core", "core", ["engine", "replay", "challenge"]),
            ("challenge", "challenge", ["core", "engine_net"]),
            ("engine", "engine", []),
            ("engine_net", "engine/net", ["engine", "CURL::libcurl"]),
            ("replay", "replay", []),
        ]
        status, output = run_checker({}, links)
        self.assertEqual(status, 1, output)
        self.assertIn("core (core) links challenge (challenge), a higher layer", output)
        self.assertEqual(output.count("links"), 1, output)

        status, output = run_checker({}, links[1:])
        self.assertEqual(status, 0, output)


if __name__ == "__main__":
    unittest.main()
