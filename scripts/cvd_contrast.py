#!/usr/bin/env python3
"""Colour-blindness check of the shots on a screenshot.

Usage: cvd_contrast.py SCREENSHOT.png STATE.json
       cvd_contrast.py RIMS_OFF.png RIMS_ON.png STATE.json

The second form compares two screenshots of the same frame of a deterministic run, shot rims off
and on: the rim is every pixel within 20 units of an enemy shot that the rim made darker. For each
vision it reports the contrast ratio of the enemy shots' brightest pixels against those pixels
without the rim and with it.

Takes the shots from the harness's state dump of the same frame, samples each shot's core (the
brightest pixels within 4 units of its drawn point) and the ring around it (7 to 13 units out), and
simulates protanopia, deuteranopia and tritanopia with Machado, Oliveira and Fernandes' matrices
(2009, severity 1.0, applied in linear RGB). For each vision it reports:
  - core/ring: the WCAG contrast ratio of a shot's core against its ring, enemy and player shots
    apart;
  - surround/ring: how much darker the ring is than the surround 18 to 28 units out (a dark rim
    shows as a ratio above 1 that no colour vision loses; without one it stays near 1);
  - enemy/player: the difference of the enemy shots' core colour from the players' (CIE76 delta E
    in CIELAB) and the ratio of their luminances.
Needs only python3 and ImageMagick's convert (for reading the PNG).
"""
import json
import math
import subprocess
import sys

MACHADO = {
    "normal": ((1, 0, 0), (0, 1, 0), (0, 0, 1)),
    "protanopia": ((0.152286, 1.052583, -0.204868), (0.114503, 0.786281, 0.099216),
                   (-0.003882, -0.048116, 1.051998)),
    "deuteranopia": ((0.367322, 0.860646, -0.227968), (0.280085, 0.672501, 0.047413),
                     (-0.011820, 0.042940, 0.968881)),
    "tritanopia": ((1.255528, -0.076749, -0.178779), (-0.078411, 0.930809, 0.147602),
                   (0.004733, 0.691367, 0.303900)),
}


def lin(c):
    c /= 255.0
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def read_png(path):
    ppm = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], check=True, capture_output=True).stdout
    parts, pos = [], 0
    while len(parts) < 4:
        while ppm[pos:pos + 1].isspace():
            pos += 1
        end = pos
        while not ppm[end:end + 1].isspace():
            end += 1
        parts.append(ppm[pos:end])
        pos = end
    w, h = int(parts[1]), int(parts[2])
    return w, h, ppm[pos + 1:]


def simulate(rgb_lin, m):
    return tuple(max(0.0, min(1.0, sum(m[i][j] * rgb_lin[j] for j in range(3)))) for i in range(3))


def luminance(c):
    return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2]


def lab(c):
    x = (0.4124 * c[0] + 0.3576 * c[1] + 0.1805 * c[2]) / 0.95047
    y = 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2]
    z = (0.0193 * c[0] + 0.1192 * c[1] + 0.9505 * c[2]) / 1.08883
    f = lambda t: t ** (1 / 3) if t > 0.008856 else 7.787 * t + 16 / 116
    return (116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z)))


def rims(off_png, on_png, state_path):
    w, h, off = read_png(off_png)
    _, _, on = read_png(on_png)
    state = json.load(open(state_path))
    sx, sy, pos = w / 1024.0, h / 768.0, state["levelPos"]
    px = lambda data, i: (lin(data[i]), lin(data[i + 1]), lin(data[i + 2]))
    cores, rim_off, rim_on = [], [], []
    for s in state["shots"]:
        if s["owner"] >= 0:
            continue
        cx, cy = s["x"] * sx, (s["y"] + pos) * sy
        core = []
        for dy in range(-20, 21):
            for dx in range(-20, 21):
                x, y = int(cx + dx), int(cy + dy)
                if not (0 <= x < w and 0 <= y < h) or math.hypot(dx, dy) > 20 * sx:
                    continue
                i = 3 * (y * w + x)
                a, b = px(off, i), px(on, i)
                core.append(b)
                if luminance(a) - luminance(b) > 0.002:
                    rim_off.append(a)
                    rim_on.append(b)
        core.sort(key=luminance, reverse=True)
        cores += core[:6]
    mean = lambda l: tuple(sum(c[i] for c in l) / len(l) for i in range(3))
    print("enemy shots: %d bright core pixels, %d rim pixels" % (len(cores), len(rim_on)))
    for vision, m in MACHADO.items():
        c = luminance(simulate(mean(cores), m))
        out = []
        for name, pixels in (("without rim", rim_off), ("with rim", rim_on)):
            r = luminance(simulate(mean(pixels), m))
            out.append("%s %.2f" % (name, (max(c, r) + 0.05) / (min(c, r) + 0.05)))
        print("  %-12s core against its surround: %s" % (vision, ", ".join(out)))


def main():
    if len(sys.argv) == 4:
        rims(sys.argv[1], sys.argv[2], sys.argv[3])
        return
    png, state_path = sys.argv[1], sys.argv[2]
    w, h, px = read_png(png)
    state = json.load(open(state_path))
    scale_x, scale_y = w / 1024.0, h / 768.0
    pos = state["levelPos"]

    def pixel(x, y):
        i = 3 * (y * w + x)
        return (lin(px[i]), lin(px[i + 1]), lin(px[i + 2]))

    samples = {"enemy": [], "player": []}
    for s in state["shots"]:
        if s["kind"] in (3, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20):
            continue
        cx, cy = s["x"] * scale_x, (s["y"] + pos) * scale_y
        if not (20 < cx < w - 20 and 20 < cy < h - 20):
            continue
        core, ring, outer = [], [], []
        for dy in range(-29, 30):
            for dx in range(-29, 30):
                d = math.hypot(dx, dy) / scale_x
                x, y = int(cx + dx), int(cy + dy)
                if d <= 4:
                    core.append(pixel(x, y))
                elif 7 <= d <= 13:
                    ring.append(pixel(x, y))
                elif 18 <= d <= 28 and 0 <= x < w and 0 <= y < h:
                    outer.append(pixel(x, y))
        core.sort(key=luminance, reverse=True)
        core = core[:max(1, len(core) // 3)]
        mean = lambda l: tuple(sum(c[i] for c in l) / len(l) for i in range(3))
        samples["enemy" if s["owner"] < 0 else "player"].append((mean(core), mean(ring), mean(outer)))

    print("shots sampled: enemy %d, player %d" % (len(samples["enemy"]), len(samples["player"])))
    for vision, m in MACHADO.items():
        line = [vision]
        cores = {}
        for side in ("enemy", "player"):
            if not samples[side]:
                continue
            ratios, darker = [], []
            for core, ring, outer in samples[side]:
                a, b = luminance(simulate(core, m)), luminance(simulate(ring, m))
                ratios.append((max(a, b) + 0.05) / (min(a, b) + 0.05))
                darker.append((luminance(simulate(outer, m)) + 0.05) / (b + 0.05))
            ratios.sort()
            darker.sort()
            line.append("%s core/ring median %.2f (min %.2f), surround/ring median %.2f" %
                        (side, ratios[len(ratios) // 2], ratios[0], darker[len(darker) // 2]))
            cores[side] = [simulate(c, m) for c, _, _ in samples[side]]
        if len(cores) == 2:
            avg = lambda l: tuple(sum(c[i] for c in l) / len(l) for i in range(3))
            e, p = avg(cores["enemy"]), avg(cores["player"])
            de = math.dist(lab(e), lab(p))
            lr = (max(luminance(e), luminance(p)) + 0.05) / (min(luminance(e), luminance(p)) + 0.05)
            line.append("enemy/player core dE %.1f, luminance ratio %.2f" % (de, lr))
        print("  " + "; ".join(line))


if __name__ == "__main__":
    main()
