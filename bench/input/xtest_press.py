#!/usr/bin/env python3
"""xtest_press.py: presses the player's notes of a chart through XTEST while the game plays it,
each at a chosen offset from its note, and records when every press was really made.

The game writes its song clock to a trace (BOPPER_TIMING_TRACE): each frame's song time with the
clock time of the audio reading it came from, on SDL's performance counter, which on Linux is
CLOCK_MONOTONIC_RAW. This sender reads the trace as it grows, aims each press at its song time
through the latest reading, and notes CLOCK_MONOTONIC_RAW just before the fake key event and after
XSync has seen the server take it: the press's true time lies between the two.

Usage: xtest_press.py CHART TRACE OUT [--display :59] [--seed 1] [--spread 0.06]
OUT gets one line per press: lane, target song time, clock before, clock after.
"""
import argparse
import ctypes
import json
import random
import sys
import time

KEYS = ["d", "f", "j", "k"]  # the default lane keys


def player_notes(chart_path):
    with open(chart_path) as f:
        chart = json.load(f)
    if isinstance(chart.get("song"), dict):
        chart = chart["song"]
    notes = []
    for section in chart["notes"]:
        if not section.get("mustHitSection"):
            continue
        for note in section.get("sectionNotes", []):
            if 0 <= int(note[1]) <= 3:
                notes.append((float(note[0]) / 1000.0, int(note[1])))
    notes.sort()
    # A lane pressed again within 120 ms would still be held: those notes are skipped.
    kept, last = [], {}
    for t, lane in notes:
        if t - last.get(lane, -1.0) >= 0.12:
            kept.append((t, lane))
            last[lane] = t
    return kept


class Trace:
    """The latest song clock reading of the game's trace, read as the file grows."""

    def __init__(self, path):
        self.path = path
        self.file = None
        self.partial = ""
        self.reading = None  # (song time, clock time, rate)

    def poll(self):
        if self.file is None:
            try:
                self.file = open(self.path)
            except FileNotFoundError:
                return self.reading
        chunk = self.file.read()
        if chunk:
            lines = (self.partial + chunk).split("\n")
            self.partial = lines.pop()
            for line in lines:
                fields = line.split("\t")
                if fields[0] == "clock" and len(fields) == 5:
                    song, clock, rate = float(fields[2]), float(fields[3]), float(fields[4])
                    if rate > 0 and clock > 0:
                        self.reading = (song, clock, rate)
        return self.reading


def raw_now():
    return time.clock_gettime(time.CLOCK_MONOTONIC_RAW)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("chart")
    parser.add_argument("trace")
    parser.add_argument("out")
    parser.add_argument("--display", default=":59")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--spread", type=float, default=0.06, help="offsets are uniform in +-spread s")
    args = parser.parse_args()

    xlib = ctypes.CDLL("libX11.so.6")
    xtst = ctypes.CDLL("libXtst.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XStringToKeysym.restype = ctypes.c_ulong
    xlib.XStringToKeysym.argtypes = [ctypes.c_char_p]
    xlib.XKeysymToKeycode.restype = ctypes.c_ubyte
    xlib.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    xlib.XFlush.argtypes = [ctypes.c_void_p]
    xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
    display = xlib.XOpenDisplay(args.display.encode())
    if not display:
        sys.exit("xtest_press: cannot open display " + args.display)
    codes = [xlib.XKeysymToKeycode(display, xlib.XStringToKeysym(k.encode())) for k in KEYS]

    def key(lane, down):
        before = raw_now()
        xtst.XTestFakeKeyEvent(display, codes[lane], 1 if down else 0, 0)
        xlib.XFlush(display)
        xlib.XSync(display, 0)
        return before, raw_now()

    rng = random.Random(args.seed)
    trace = Trace(args.trace)
    notes = player_notes(args.chart)
    releases = []  # (clock time, lane)
    with open(args.out, "w") as out:
        for note_time, lane in notes:
            target = note_time + rng.uniform(-args.spread, args.spread)
            while True:
                reading = trace.poll()
                now = raw_now()
                for r in [r for r in releases if r[0] <= now]:
                    key(r[1], False)
                    releases.remove(r)
                if reading is None:
                    time.sleep(0.005)
                    continue
                song, clock, rate = reading
                due = clock + (target - song) / rate
                left = due - now
                if left <= 0:
                    break
                # Naps, then a spin over the last 2 ms for a press on time.
                time.sleep(min(left - 0.002, 0.005) if left > 0.003 else 0)
            if due < now - 0.005:
                continue  # the game was not playing yet (or stalled): this note is passed
            before, after = key(lane, True)
            out.write(f"{lane}\t{target:.6f}\t{before:.9f}\t{after:.9f}\n")
            out.flush()
            releases.append((after + 0.04, lane))
        end = raw_now() + 0.1
        while releases and raw_now() < end:
            for r in [r for r in releases if r[0] <= raw_now()]:
                key(r[1], False)
                releases.remove(r)
            time.sleep(0.001)


if __name__ == "__main__":
    main()
