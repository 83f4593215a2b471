#!/usr/bin/env python3
"""Balance table of the bundled campaign as the harness pilot flies it.

For every level and seed: won or lost, health left, kill percentage and time to finish.
Usage: scripts/pilot_balance.py BUILD_DIR [--levels 0,1,..] [--seeds 1,2,3] [--diff 1.0] [--players 1]
                                           [--jobs 2] [--extra 2400]
Health left is the weaker ship's when two fly.
BUILD_DIR is a build tree with game/skorvane-sim and the generated program folder beside it
(a Release build is much faster: the levels run several thousand frames each).
"""
import argparse
import configparser
import json
import os
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

STEP = 30  # frames between two state dumps


def level_files(game):
    with open(os.path.join(game, "Level", "levels.txt"), encoding="latin-1") as f:
        lines = [l.strip() for l in f.read().splitlines()]
    return lines[0::2][: len(lines) // 2]


def level_frames(game, name):
    ini = configparser.ConfigParser(strict=False, interpolation=None)
    with open(os.path.join(game, "Level", name), encoding="latin-1") as f:
        ini.read_string(f.read())
    g = {k.lower(): v for k, v in ini["General"].items()}
    speed, length = float(g.get("speed", 3)), float(g.get("length", 0))
    return int((length + 768) / speed) + 2


def copy_game(game, dest):
    for entry in os.listdir(game):
        src = os.path.join(game, entry)
        if entry.startswith("skorvane") and os.path.isfile(src):
            continue
        if os.path.isdir(src):
            shutil.copytree(src, os.path.join(dest, entry))
        elif entry in ("config.ini", "data.pak"):
            shutil.copy(src, dest)


def run(sim, game, level, seed, diff, players, frames):
    with tempfile.TemporaryDirectory(prefix="balance") as d:
        d += "/"
        copy_game(game, d)
        cfg = os.path.join(d, "config.ini")
        with open(cfg, encoding="latin-1", newline="") as f:
            text = f.read()
        for key, value in (("0diff", "%g" % diff), ("1diff", "%g" % diff), ("playercnt", str(players - 1))):
            if key + "=" not in text:
                return {"level": level, "seed": seed, "error": "no %s line in config.ini" % key}
            start = text.index(key + "=")
            text = text[:start] + key + "=" + value + text[text.index("\r\n", start):]
        with open(cfg, "w", encoding="latin-1", newline="") as f:
            f.write(text)
        args = [sim, "--program-folder", d, "--null-device", "--level", str(level), "--pilot",
                "--seed", str(seed), "--frames", str(frames), "--no-shutdown"]
        for f in range(STEP, frames + 1, STEP):
            args += ["--state", "%d:%sS%d.json" % (f, d, f)]
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
        p = subprocess.run(args, env=env, capture_output=True, text=True)
        if p.returncode != 0:
            return {"level": level, "seed": seed, "error": p.stderr.strip()[:200]}
        result = {"level": level, "seed": seed, "won": False, "health": 0.0, "kills": 0.0,
                  "seconds": None, "note": ""}
        total = None
        for f in range(STEP, frames + 1, STEP):
            path = "%sS%d.json" % (d, f)
            if not os.path.exists(path):
                break
            s = json.load(open(path, encoding="utf-8", errors="replace"))
            if s.get("levelIndex") != level or s.get("endTextActive"):
                # the next level's briefing (or the end of the game): won
                result["won"] = True
                result["seconds"] = result.get("decided", f) / 30.0
                break
            if s.get("menuActive"):
                result["note"] = result["note"] or "shot down"
                break
            total = s.get("enemyTotal", 0)
            p0 = min(s["players"][: s["lastPlayer"] + 1], key=lambda p: p["health"])
            kills = 1 - len(s["enemies"]) / total if total else 1.0
            if not s.get("outcomeDone"):
                result["health"], result["kills"] = p0["health"], kills
                if p0["health"] <= 0 and not result["note"]:
                    result["note"] = "shot down at %.0f%% of the level" % (
                        100 * (s["levelPos"] + 768) / (s["levelLength"] + 768))
            elif "decided" not in result:
                result["decided"] = f
                if p0["health"] <= -100 and not result["note"]:
                    result["note"] = "mission failed"
        if not result["won"] and not result["note"]:
            result["note"] = "undecided after %d frames" % frames
        result.pop("decided", None)
        return result


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--levels", default="")
    ap.add_argument("--seeds", default="1,2,3")
    ap.add_argument("--diff", type=float, default=1.0)
    ap.add_argument("--players", type=int, choices=(1, 2), default=1)
    ap.add_argument("--jobs", type=int, default=2)
    ap.add_argument("--extra", type=int, default=2400, help="frames after the level's end for a boss fight")
    a = ap.parse_args()
    sim = os.path.join(a.build, "game", "skorvane-sim")
    game = os.path.join(a.build, "game")
    names = level_files(game)
    levels = [int(x) for x in a.levels.split(",")] if a.levels else list(range(len(names)))
    seeds = [int(x) for x in a.seeds.split(",")]
    jobs = [(k, s) for k in levels for s in seeds]
    with ThreadPoolExecutor(a.jobs) as ex:
        results = list(ex.map(lambda j: run(sim, game, j[0], j[1], a.diff, a.players,
                                            level_frames(game, names[j[0]]) + a.extra), jobs))
    print("| level | file | wins | health left | kills | time to finish | notes |")
    print("|---|---|---|---|---|---|---|")
    for k in levels:
        rs = [r for r in results if r["level"] == k]
        errs = [r for r in rs if "error" in r]
        if errs:
            print("| %d | %s | error: %s |" % (k, names[k], errs[0]["error"]))
            continue
        wins = sum(r["won"] for r in rs)
        health = " / ".join("%.0f" % max(r["health"], 0) for r in rs)
        kills = " / ".join("%.0f%%" % (100 * r["kills"]) for r in rs)
        time = " / ".join("%.0f s" % r["seconds"] if r["seconds"] else "-" for r in rs)
        notes = "; ".join("seed %d: %s" % (r["seed"], r["note"]) for r in rs if r["note"])
        print("| %d | %s | %d/%d | %s | %s | %s | %s |" % (k, names[k], wins, len(rs), health, kills, time, notes))
    sys.stdout.flush()


if __name__ == "__main__":
    main()
