#!/usr/bin/env python3
"""analyse.py: how far each press's judged song time is from the song time it was really made at.

Reads the game's timing trace and the sender's record of the presses (xtest_press.py). The true song
time of a press is its clock time (the middle of before/after, see --at) put on the song through the
game's own song clock: interpolated between the readings of the two frames around it. The judged
one is the song time the game judged the press at. Also the stamp's error: the press's event time as
the game stamped it, less its true clock time.

Usage: analyse.py TRACE SENT LABEL [--at before|middle|after] [--prompt MS]
Prints one tab-separated row: label, presses, mean, p95 and max of |judged - true| and the signed
mean (ms), then the same of the stamp's error, then the mean time the sender's XSync took. With
--prompt only the presses whose XSync came back within MS are counted: Xvfb takes a fake event
only between its own requests, so while it is busy drawing the game's frame a press waits there,
and the server stamps it late (as it would a real key it read late).
"""
import argparse
import bisect
import math
import sys


def percentile(values, p):
    s = sorted(values)
    if not s:
        return float("nan")
    k = min(len(s) - 1, max(0, int(math.ceil(p / 100.0 * len(s))) - 1))
    return s[k]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("trace")
    parser.add_argument("sent")
    parser.add_argument("label")
    parser.add_argument("--at", choices=["before", "middle", "after"], default="before")
    parser.add_argument("--prompt", type=float, default=None)
    args = parser.parse_args()

    clocks, presses = [], []
    with open(args.trace) as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            if fields[0] == "clock":
                song, clock = float(fields[2]), float(fields[3])
                if clocks and clock <= clocks[-1][0]:
                    continue
                clocks.append((clock, song))
            elif fields[0] == "press":
                presses.append((int(fields[2]), float(fields[3]), float(fields[4]), fields[5]))
    sent = []
    with open(args.sent) as f:
        for line in f:
            lane, target, before, after = line.split("\t")
            t = {"before": float(before), "after": float(after)}.get(args.at, (float(before) + float(after)) / 2)
            sent.append((int(lane), t, float(after) - float(before)))

    times = [c[0] for c in clocks]

    def song_at(t):
        i = bisect.bisect_right(times, t)
        if i == 0 or i >= len(clocks):
            return None
        (c0, s0), (c1, s1) = clocks[i - 1], clocks[i]
        return s0 + (t - c0) * (s1 - s0) / (c1 - c0)

    if len(presses) != len(sent):
        print(f"analyse: {len(sent)} presses sent, {len(presses)} judged", file=sys.stderr)
    errors, stamps, widths = [], [], []
    for (lane, t, width), (judged_lane, event, judged, result) in zip(sent, presses):
        if lane != judged_lane:
            print("analyse: the presses and the judgements do not pair up", file=sys.stderr)
            sys.exit(1)
        true = song_at(t)
        if true is None or (args.prompt is not None and width * 1000.0 > args.prompt):
            continue
        errors.append((judged - true) * 1000.0)
        if not math.isnan(event):
            stamps.append((event - t) * 1000.0)
        widths.append(width * 1000.0)

    def row(values):
        if not values:
            return "-\t-\t-\t-"
        a = [abs(v) for v in values]
        return f"{sum(a) / len(a):.2f}\t{percentile(a, 95):.2f}\t{max(a):.2f}\t{sum(values) / len(values):+.2f}"

    print(f"{args.label}\t{len(errors)}\t{row(errors)}\t{row(stamps)}\t{sum(widths) / max(1, len(widths)):.2f}")


if __name__ == "__main__":
    main()
