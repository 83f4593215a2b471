#!/usr/bin/env python3
"""Balance table of the bundled campaign as the harness pilot flies it.

For every level, pilot skill and seed: won or lost, health left, kill percentage and time to finish.
Usage: scripts/pilot_balance.py BUILD_DIR [--levels 0,1,..] [--skill novice,average,expert] [--seeds 1,2,3]
                                           [--diff 1.0] [--players 1] [--jobs 2] [--extra 2400] [--curve]
Health left is the weaker ship's when two fly.
A skill wins a level when it wins more than half of the seeds. --curve checks the campaign's
difficulty curve over the levels given (all by default) and exits with 1 when it does not hold:
the novice wins the first level and loses the last, the average pilot wins the first four, the
expert wins every level, and no level is won by more skills than the level before it.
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


SKILLS = ("novice", "average", "expert")


def run(sim, game, level, skill, seed, diff, players, frames):
    with tempfile.TemporaryDirectory(prefix="balance") as d:
        d += "/"
        copy_game(game, d)
        cfg = os.path.join(d, "config.ini")
        with open(cfg, encoding="latin-1", newline="") as f:
            text = f.read()
        for key, value in (("0diff", "%g" % diff), ("1diff", "%g" % diff), ("playercnt", str(players - 1))):
            if key + "=" not in text:
                return {"level": level, "skill": skill, "seed": seed, "error": "no %s line in config.ini" % key}
            start = text.index(key + "=")
            text = text[:start] + key + "=" + value + text[text.index("\r\n", start):]
        with open(cfg, "w", encoding="latin-1", newline="") as f:
            f.write(text)
        args = [sim, "--program-folder", d, "--null-device", "--level", str(level), "--pilot",
                "--pilot-skill", skill, "--seed", str(seed), "--frames", str(frames), "--no-shutdown"]
        for f in range(STEP, frames + 1, STEP):
            args += ["--state", "%d:%sS%d.json" % (f, d, f)]
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
        p = subprocess.run(args, env=env, capture_output=True, text=True)
        if p.returncode != 0:
            return {"level": level, "skill": skill, "seed": seed, "error": p.stderr.strip()[:200]}
        result = {"level": level, "skill": skill, "seed": seed, "won": False, "health": 0.0, "kills": 0.0,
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


def curve(levels, skills, results):
    """The difficulty curve's conditions, each with whether it holds."""
    won = {}
    for k in levels:
        for sk in skills:
            rs = [r for r in results if r["level"] == k and r["skill"] == sk]
            won[k, sk] = bool(rs) and 2 * sum(r.get("won", False) for r in rs) > len(rs)
    checks = []
    first, last = min(levels), max(levels)
    if "novice" in skills:
        checks.append(("the novice wins level %d" % (first + 1), won[first, "novice"]))
        checks.append(("the novice loses level %d" % (last + 1), not won[last, "novice"]))
    if "average" in skills:
        got = [k for k in levels if k <= 3]
        checks.append(("the average pilot wins levels %s" % ", ".join(str(k + 1) for k in got),
                       all(won[k, "average"] for k in got)))
    if "expert" in skills:
        checks.append(("the expert wins every level", all(won[k, "expert"] for k in levels)))
    counts = [sum(won[k, sk] for sk in skills) for k in levels]
    checks.append(("no level is won by more skills than the one before (%s)" % " ".join(map(str, counts)),
                   all(b <= a for a, b in zip(counts, counts[1:]))))
    return won, checks


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--levels", default="")
    ap.add_argument("--skill", default="expert", help="pilot skills, comma-separated: novice, average, expert")
    ap.add_argument("--seeds", default="1,2,3")
    ap.add_argument("--diff", type=float, default=1.0)
    ap.add_argument("--players", type=int, choices=(1, 2), default=1)
    ap.add_argument("--jobs", type=int, default=2)
    ap.add_argument("--extra", type=int, default=2400, help="frames after the level's end for a boss fight")
    ap.add_argument("--curve", action="store_true", help="check the difficulty curve")
    a = ap.parse_args()
    skills = [x.strip() for x in a.skill.split(",") if x.strip()]
    for sk in skills:
        if sk not in SKILLS:
            ap.error("unknown skill %s (novice, average or expert)" % sk)
    sim = os.path.join(a.build, "game", "skorvane-sim")
    game = os.path.join(a.build, "game")
    names = level_files(game)
    levels = [int(x) for x in a.levels.split(",")] if a.levels else list(range(len(names)))
    seeds = [int(x) for x in a.seeds.split(",")]
    jobs = [(k, sk, s) for k in levels for sk in skills for s in seeds]
    with ThreadPoolExecutor(a.jobs) as ex:
        results = list(ex.map(lambda j: run(sim, game, j[0], j[1], j[2], a.diff, a.players,
                                            level_frames(game, names[j[0]]) + a.extra), jobs))
    print("| level | file | skill | wins | health left | kills | time to finish | notes |")
    print("|---|---|---|---|---|---|---|---|")
    for k, sk in [(k, sk) for k in levels for sk in skills]:
        rs = [r for r in results if r["level"] == k and r["skill"] == sk]
        errs = [r for r in rs if "error" in r]
        if errs:
            print("| %d | %s | %s | error: %s |" % (k, names[k], sk, errs[0]["error"]))
            continue
        wins = sum(r["won"] for r in rs)
        health = " / ".join("%.0f" % max(r["health"], 0) for r in rs)
        kills = " / ".join("%.0f%%" % (100 * r["kills"]) for r in rs)
        time = " / ".join("%.0f s" % r["seconds"] if r["seconds"] else "-" for r in rs)
        notes = "; ".join("seed %d: %s" % (r["seed"], r["note"]) for r in rs if r["note"])
        print("| %d | %s | %s | %d/%d | %s | %s | %s | %s |" % (k, names[k], sk, wins, len(rs), health, kills, time,
                                                           notes))
    won, checks = curve(levels, skills, results)
    print()
    print("won (more than half of the seeds): " + "; ".join(
        "%s: %s" % (names[k], ", ".join(sk for sk in skills if won[k, sk]) or "none") for k in levels))
    if a.curve:
        for what, ok in checks:
            print("%s: %s" % ("holds" if ok else "FAILS", what))
    sys.stdout.flush()
    if a.curve and not all(ok for _, ok in checks):
        sys.exit(1)


if __name__ == "__main__":
    main()
