#!/usr/bin/env python3
"""Fails when a library of the game includes or links a library above it.

The layers, lowest first, are the one table below. A folder may include and
link its own layer and the layers under it, never one above. Tests,
benchmarks and fuzz targets sit outside the layers and are not checked.

    check_layers.py SOURCE_DIR [LINK_TABLE]

LINK_TABLE has one library a line: "target<TAB>folder<TAB>dep;dep;..." (CMake
writes it at configure time, tests/layering/CMakeLists.txt); links to targets
outside the table (Bullet, curl, ...) are not ours and are skipped.
"""

import re
import sys
from pathlib import Path

# Lowest first. A folder not listed belongs to the nearest listed parent.
LAYERS = [
    ("engine",),  # the host engine: knows nothing of the game
    ("replay",),  # replay records and the cart build they hold; the server shares them
    ("core",),  # profile, catalogue, game manager, save files, scene loader
    ("audio",),  # the sound service, a single instance built on core
    ("challenge",),  # the challenge server's client
    ("cart",),  # the player's cart; reads the race through cart/RaceStatus.h
    ("replay/playback",),  # recording and playback; shows a challenger cart
    ("race",),  # builds track and carts, runs timer, recording and upload
    ("lobby", "garage", "planets", "menus"),  # the scenes around the race
    ("content",),  # scene data and builders, the scene flow that holds the controllers
    ("app", "server"),  # the programs
]

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}


def rank_of(path):
    """The layer of a path relative to the source folder, or None outside them."""
    best = None
    for rank, folders in enumerate(LAYERS):
        for folder in folders:
            if path == folder or path.startswith(folder + "/"):
                if best is None or len(folder) > len(best[1]):
                    best = (rank, folder)
    return best


def upward_includes(source_dir):
    """Lines "file includes header (layer above)" for every upward include."""
    source_dir = Path(source_dir)
    found = []
    for folders in LAYERS:
        for folder in folders:
            for file in sorted((source_dir / folder).rglob("*")):
                if file.suffix not in SOURCE_SUFFIXES or not file.is_file():
                    continue
                relative = file.relative_to(source_dir).as_posix()
                own = rank_of(relative)
                if own is None or own[1] != folder:
                    continue  # a deeper listed folder scans it
                for header in INCLUDE.findall(file.read_text(errors="replace")):
                    theirs = rank_of(header)
                    if theirs and theirs[0] > own[0]:
                        found.append(
                            f"{relative} includes {header}: {own[1]} is below {theirs[1]}")
    return found


def upward_links(link_table):
    """Lines "target links dep" for every library linking one above it."""
    folders = {}
    links = {}
    for line in Path(link_table).read_text().splitlines():
        if not line.strip():
            continue
        target, folder, deps = (line.split("\t") + ["", ""])[:3]
        folders[target] = folder
        links[target] = [d for d in deps.split(";") if d]
    found = []
    for target, deps in sorted(links.items()):
        own = rank_of(folders[target])
        if own is None:
            continue
        for dep in deps:
            theirs = rank_of(folders.get(dep, ""))
            if dep in folders and theirs and theirs[0] > own[0]:
                found.append(f"{target} ({own[1]}) links {dep} ({theirs[1]}), a higher layer")
    return found


def main(argv):
    if len(argv) not in (2, 3):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    problems = upward_includes(argv[1])
    if len(argv) == 3:
        problems += upward_links(argv[2])
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} upward dependencies; the layers are in {__file__}")
        return 1
    print("every library includes and links only its own layer and the layers below")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
