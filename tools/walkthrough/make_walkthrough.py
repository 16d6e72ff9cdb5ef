#!/usr/bin/env python3
"""Plays the demo game's story headless and writes the keys that did it.

    tools/walkthrough/make_walkthrough.py BUILD_DIR GAME_DIR OUT.keys

It steers in small steps: run the game with the keys so far up to the
current time, read the state dump, choose the next keys, repeat. The keys
file it writes replays the same run (same seed), so it is the recorded
walkthrough that tests/demo checks. Regenerate it when the engine's timing
or the demo's map or script change.
"""
import collections
import json
import os
import subprocess
import sys
import tempfile

FRAME = 1000.0 / 70.0
SEED = 7

build, game, out_path = sys.argv[1:4]
program = os.path.join(build, "quillmarsh")
work = tempfile.mkdtemp()
events = []  # (ms, "down"/"up", key)
now = 300.0  # past the title screen


def keys_text():
    lines = ["# The demo game's story, played from start to end (seed %d)." % SEED,
             "# Written by tools/walkthrough/make_walkthrough.py.", "seed %d" % SEED]
    for ms, what, key in events:
        lines.append("%.3f %s %s" % (ms, what, key))
    return "\n".join(lines) + "\n"


def state(at=None):
    keys = os.path.join(work, "k.keys")
    dump = os.path.join(work, "d.json")
    with open(keys, "w") as f:
        f.write(keys_text())
    subprocess.run([program, "--headless", "--game-dir", game, "--keys", keys, "--until-ms",
                    "%.3f" % (now if at is None else at), "--dump-state", dump], check=True,
                   stdout=subprocess.DEVNULL)
    with open(dump) as f:
        return json.load(f)


def hold(key, frames):
    global now
    events.append((now, "down", key))
    now += frames * FRAME
    events.append((now, "up", key))
    now += 3 * FRAME


def wait(frames):
    global now
    now += frames * FRAME


def player(d):
    return d["state"]["actors"][0]


def wall(d, x, y):
    return d["tileMap"][3][x + 1][y + 1] == 1


DIRS = {(1, 0): "right", (-1, 0): "left", (0, 1): "down", (0, -1): "up"}


def path(d, goal, blocked=()):
    p = player(d)
    start = (p["tileX"], p["tileY"])
    prev = {start: None}
    queue = collections.deque([start])
    while queue:
        c = queue.popleft()
        if c == goal:
            break
        for dx, dy in DIRS:
            n = (c[0] + dx, c[1] + dy)
            if n in prev or not (0 <= n[0] < 100 and 0 <= n[1] < 100) or wall(d, *n) or n in blocked:
                continue
            prev[n] = c
            queue.append(n)
    if goal not in prev:
        return None
    steps = []
    c = goal
    while prev[c] is not None:
        steps.append((c[0] - prev[c][0], c[1] - prev[c][1]))
        c = prev[c]
    return steps[::-1]


def others(d):
    """Cells taken by characters that block the player (followers do not)."""
    a = d["state"]["actors"]
    return {(a[i]["tileX"] + dx, a[i]["tileY"] + dy) for i in range(1, 5) if a[i]["mode"] != "follow"
            for dx in (-1, 0, 1, 2) for dy in (-1, 0, 1, 2)}


def align(d, back):
    """Onto the tile grid: forward to the next tile, or back when that is blocked."""
    p = player(d)
    if p["pixelX"]:
        forward = p["pixelX"] >= 8
        if back:
            forward = not forward
        hold("right", 16 - p["pixelX"]) if forward else hold("left", p["pixelX"])
    if p["pixelY"]:
        forward = p["pixelY"] >= 8
        if back:
            forward = not forward
        hold("down", 16 - p["pixelY"]) if forward else hold("up", p["pixelY"])


def walk_to(goal, avoid_all=True, tries=80):
    last = None
    for _ in range(tries):
        d = state()
        p = player(d)
        here = (p["tileX"], p["tileY"], p["pixelX"], p["pixelY"])
        stuck = here == last
        last = here
        if d["state"]["textBoxOpen"]:
            close_box()
            continue
        if (p["tileX"], p["tileY"]) == goal and p["pixelX"] == 0 and p["pixelY"] == 0:
            return d
        if os.environ.get("WALK_DEBUG"):
            print("at", here, "goal", goal, "t %.0f" % now, file=sys.stderr)
        if p["pixelX"] or p["pixelY"]:
            align(d, stuck)
            continue
        blocked = others(d) if avoid_all else set()
        blocked.discard(goal)
        steps = path(d, goal, blocked) or path(d, goal)
        if not steps:
            raise SystemExit("no way to %s from %s" % (goal, (p["tileX"], p["tileY"])))
        first = steps[0]
        run = 1
        while run < len(steps) and steps[run] == first and run < 4:
            run += 1
        hold(DIRS[first], 16 * run)
    raise SystemExit("could not reach %s" % (goal,))


def close_box():
    for _ in range(40):
        d = state()
        s = d["state"]
        if not s["textBoxOpen"]:
            return d
        if s["textAtEnd"]:
            hold("ctrl", 3)
        else:
            hold("down", 40)
    raise SystemExit("the text box does not close")


def talk_to(actor, tries=30):
    """Two cells off the character, then toward it: touching boxes block a
    step, so Ash stops 18 pixels away, close enough to talk."""
    for _ in range(tries):
        d = state()
        a = d["state"]["actors"][actor]
        if a["pixelX"] or a["pixelY"]:
            wait(8)  # let a walking character arrive
            continue
        for dx, dy in ((0, 1), (-1, 0), (1, 0), (0, -1)):
            spot = (a["tileX"] + 2 * dx, a["tileY"] + 2 * dy)
            between = (a["tileX"] + dx, a["tileY"] + dy)
            if not wall(d, *spot) and not wall(d, *between):
                break
        d = walk_to(spot)
        a = d["state"]["actors"][actor]
        p = player(d)
        if (a["tileX"] + 2 * dx, a["tileY"] + 2 * dy) != (p["tileX"], p["tileY"]) or a["pixelX"] or a["pixelY"]:
            continue
        hold(DIRS[(-dx, -dy)], 16)
        hold("ctrl", 3)
        wait(4)
        if state()["state"]["textBoxOpen"]:
            return close_box()
    raise SystemExit("could not talk to actor %d" % actor)


def until(test, frames=20, tries=200):
    for _ in range(tries):
        d = state()
        if test(d["state"]):
            return d
        wait(frames)
    raise SystemExit("waited in vain")


# The opening, then a look at the status screen.
until(lambda s: s["textBoxOpen"] == 1)
close_box()
hold("alt", 3)
wait(10)
hold("esc", 3)
wait(10)
# Wren joins.
talk_to(1)
until(lambda s: s["lokal"][1] == 2)
# Mara asks for her key; the hidden key shows Wren's map on the way.
talk_to(2)
hold("m", 3)
wait(10)
hold("space", 3)
wait(10)
# The glint in the wheat: Tobin's letter, then a text box.
walk_to((50, 26))
hold("right", 16)
wait(20)
hold("space", 3)
until(lambda s: s["lokal"][2] == 2 and s["textBoxOpen"] == 1)
close_box()
# Back to Mara, who runs ahead to the inn.
talk_to(2)
until(lambda s: s["lokal"][2] == 4)
# At the inn's door: the cut-scene plays, then a text box.
walk_to((35, 16))
until(lambda s: s["lokal"][2] == 5 and s["textBoxOpen"] == 1)
close_box()
# Through the door, and Mara's thanks inside.
walk_to((37, 15))
hold("up", 20)
until(lambda s: s["actors"][0]["tileX"] == 75)
wait(30)
talk_to(2)
until(lambda s: s["lokal"][3] == 2)
wait(20)
with open(out_path, "w") as f:
    f.write(keys_text())
print("walkthrough: %d key events, ends at %.0f ms" % (len(events), now))
