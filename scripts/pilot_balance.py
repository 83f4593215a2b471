#!/usr/bin/env python3
"""Balance table of the bundled campaign as the harness pilot flies it.

For every level, pilot skill and seed: won or lost, health left, kill percentage and time to finish.
Usage: scripts/pilot_balance.py BUILD_DIR [--levels 0,1,..] [--skill novice,average,expert] [--seeds 1,2,3]
                                           [--diff 1.0] [--players 1] [--jobs 2] [--extra 2400] [--curve]
                                           [--runs FILE]
--runs writes every run as a line of its own (level from 1, skill, seed, won, health left, note) to FILE.
Health left is the weaker ship's when two fly.
--curve checks the campaign's difficulty curve over the levels given (all by default; counted
from 0 as --level does, the rules name them from 1) and exits with 1 when it does not hold:
the novice wins level 1 at nearly every seed (loses at most one seed in eight), wins no level from
5 on at more than a quarter of the seeds, and its win rate never rises from a level to the next by
more than one seed in eight; the average pilot wins levels 1 to 3 at nearly every seed, loses
level 8 at least half the time, and its win rate rises no more than the novice's may; the expert
wins every level at nearly every seed with less health left (the mean over the seeds, a lost run
counting 0) at each level's end than at the one before.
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


def nearly_all(wins, n):
    """Won at nearly every seed: lost at most one seed in eight."""
    return n > 0 and 8 * (n - wins) <= n


def curve(levels, skills, results):
    """The difficulty curve's conditions over the levels given, each with whether it holds.

    Per skill and level the wins over the seeds and the mean health left (a lost run counts 0):
    - novice: wins the first level (if it is level 1) at nearly every seed; its win rate rises
      from a level to the next by no more than one seed in eight; it wins no level from 5 on at
      more than a quarter of the seeds;
    - average: wins levels 1 to 3 at nearly every seed and level 8 at no more than half; its win
      rate rises from a level to the next by no more than one seed in eight;
    - expert: wins every level at nearly every seed, and its mean health left falls from each
      level to the next.
    """
    wins, runs, health = {}, {}, {}
    for k in levels:
        for sk in skills:
            rs = [r for r in results if r["level"] == k and r["skill"] == sk and "error" not in r]
            wins[k, sk], runs[k, sk] = sum(r["won"] for r in rs), len(rs)
            health[k, sk] = sum(max(r["health"], 0) if r["won"] else 0 for r in rs) / len(rs) if rs else 0
    checks = []

    def rises_at_most_one_in_eight(sk):
        bad = [(a, b) for a, b in zip(levels, levels[1:])
               if 8 * (wins[b, sk] * runs[a, sk] - wins[a, sk] * runs[b, sk]) > runs[a, sk] * runs[b, sk]]
        rates = " ".join("%d/%d" % (wins[k, sk], runs[k, sk]) for k in levels)
        checks.append(("the %s's win rate rises by no more than one seed in eight from a level to the next (%s)"
                       % (sk, rates), not bad))

    if "novice" in skills:
        if levels[0] == 0:
            checks.append(("the novice wins level 1 at nearly every seed (%d/%d)" % (wins[0, "novice"], runs[0, "novice"]),
                           nearly_all(wins[0, "novice"], runs[0, "novice"])))
        rises_at_most_one_in_eight("novice")
        late = [k for k in levels if k >= 4]
        if late:
            checks.append(("the novice wins no level from 5 on at more than a quarter of the seeds (%s)" % " ".join(
                "%d: %d/%d" % (k + 1, wins[k, "novice"], runs[k, "novice"]) for k in late),
                all(4 * wins[k, "novice"] <= runs[k, "novice"] for k in late)))
    if "average" in skills:
        early = [k for k in levels if k <= 2]
        if early:
            checks.append(("the average pilot wins levels %s at nearly every seed (%s)" % (
                ", ".join(str(k + 1) for k in early), " ".join("%d/%d" % (wins[k, "average"], runs[k, "average"])
                                                                for k in early)),
                all(nearly_all(wins[k, "average"], runs[k, "average"]) for k in early)))
        if 7 in levels:
            checks.append(("the average pilot loses level 8 at least half the time (%d/%d won)"
                           % (wins[7, "average"], runs[7, "average"]), 2 * wins[7, "average"] <= runs[7, "average"]))
        rises_at_most_one_in_eight("average")
    if "expert" in skills:
        checks.append(("the expert wins every level at nearly every seed (%s)" % " ".join(
            "%d/%d" % (wins[k, "expert"], runs[k, "expert"]) for k in levels),
            all(nearly_all(wins[k, "expert"], runs[k, "expert"]) for k in levels)))
        checks.append(("the expert's mean health left falls from level to level (%s)" % " ".join(
            "%.0f" % health[k, "expert"] for k in levels),
            all(health[b, "expert"] < health[a, "expert"] for a, b in zip(levels, levels[1:]))))
    return wins, runs, checks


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
    ap.add_argument("--runs", default="", help="write every run (level from 1, skill, seed, won, health, note) here")
    a = ap.parse_args()
    skills = [x.strip() for x in a.skill.split(",") if x.strip()]
    for sk in skills:
        if sk not in SKILLS:
            ap.error("unknown skill %s (novice, average or expert)" % sk)
    sim = os.path.join(a.build, "game", "skorvane-sim")
    game = os.path.join(a.build, "game")
    names = level_files(game)
    levels = sorted(int(x) for x in a.levels.split(",")) if a.levels else list(range(len(names)))
    seeds = [int(x) for x in a.seeds.split(",")]
    jobs = [(k, sk, s) for k in levels for sk in skills for s in seeds]
    with ThreadPoolExecutor(a.jobs) as ex:
        results = list(ex.map(lambda j: run(sim, game, j[0], j[1], j[2], a.diff, a.players,
                                            level_frames(game, names[j[0]]) + a.extra), jobs))
    if a.runs:
        with open(a.runs, "w", encoding="utf-8") as f:
            f.write("level\tskill\tseed\twon\thealth\tnote\n")
            for r in sorted(results, key=lambda r: (r["level"], SKILLS.index(r["skill"]), r["seed"])):
                if "error" in r:
                    f.write("%d\t%s\t%d\terror\t\t%s\n" % (r["level"] + 1, r["skill"], r["seed"], r["error"]))
                else:
                    f.write("%d\t%s\t%d\t%s\t%.1f\t%s\n" % (r["level"] + 1, r["skill"], r["seed"],
                                                        "won" if r["won"] else "lost", max(r["health"], 0), r["note"]))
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
    wins, runs, checks = curve(levels, skills, results)
    print()
    print("wins per level: " + "; ".join(
        "%d: %s" % (k + 1, " ".join("%s %d/%d" % (sk, wins[k, sk], runs[k, sk]) for sk in skills)) for k in levels))
    if a.curve:
        for what, ok in checks:
            print("%s: %s" % ("holds" if ok else "FAILS", what))
    sys.stdout.flush()
    if a.curve and not all(ok for _, ok in checks):
        sys.exit(1)


if __name__ == "__main__":
    main()
