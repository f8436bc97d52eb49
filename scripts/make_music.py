#!/usr/bin/env python3
"""Writes the game's two music loops to content/sounds as 16-bit mono 22050 Hz WAV files.

music_menu: a calm loop for the main menu (pads and an arpeggio, 90 beats a minute).
music_level: a driving loop for the levels (bass, drums and a lead, 128 beats a minute).

Each loop is a whole number of bars and every note's tail that runs past the end is added
back at the start, so a looping source plays without a seam. Fixed seed: running the script
again gives the same files.
"""
import math
import os
import random

from make_sounds import OUT, RATE, write

# Semitones from A4 (440 Hz).
NOTE = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}


def freq(name):
    # "A3", "C#4", "Bb2".
    letter, rest = name[0], name[1:]
    shift = 0
    if rest[0] in "#b":
        shift = 1 if rest[0] == "#" else -1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2 ** ((NOTE[letter] + shift + 12 * (octave - 4)) / 12)


class Track:
    def __init__(self, seconds):
        self.length = int(seconds * RATE)
        self.buffer = [0.0] * self.length

    def add(self, start_seconds, data, gain):
        # Wraps the tail past the end back to the start.
        start = int(start_seconds * RATE)
        for i, value in enumerate(data):
            self.buffer[(start + i) % self.length] += value * gain


def envelope(i, n, attack, release):
    a = int(attack * RATE)
    r = int(release * RATE)
    if i < a:
        return i / max(1, a)
    if i > n - r:
        return max(0.0, (n - i) / max(1, r))
    return 1.0


def pad(f, seconds):
    # Three slightly detuned saw-like voices, softened.
    n = int(seconds * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        v = 0.0
        for detune in (0.997, 1.0, 1.003):
            phase = (f * detune * t) % 1.0
            v += (2 * phase - 1) * 0.3 + math.sin(2 * math.pi * f * detune * t) * 0.7
        out.append(v / 3 * envelope(i, n, 0.4, 0.6))
    return out


def pluck(f, seconds, brightness=0.5):
    n = int(seconds * RATE)
    return [
        (math.sin(2 * math.pi * f * i / RATE) + brightness * math.sin(4 * math.pi * f * i / RATE))
        * math.exp(-6 * i / n)
        * envelope(i, n, 0.005, 0.02)
        for i in range(n)
    ]


def square(f, seconds, decay_rate=3.0):
    n = int(seconds * RATE)
    out = []
    for i in range(n):
        phase = (f * i / RATE) % 1.0
        v = (1.0 if phase < 0.5 else -1.0) * 0.5 + math.sin(2 * math.pi * f * i / RATE) * 0.5
        out.append(v * math.exp(-decay_rate * i / n) * envelope(i, n, 0.005, 0.03))
    return out


def kick(seconds=0.3):
    n = int(seconds * RATE)
    out = []
    phase = 0.0
    for i in range(n):
        p = i / n
        phase += (150 * math.exp(-12 * p) + 45) / RATE
        out.append(math.sin(2 * math.pi * phase) * math.exp(-5 * p))
    return out


def snare(rng, seconds=0.18):
    n = int(seconds * RATE)
    return [
        (rng.uniform(-1, 1) * 0.8 + 0.3 * math.sin(2 * math.pi * 190 * i / RATE))
        * math.exp(-14 * i / n)
        for i in range(n)
    ]


def hihat(rng, seconds=0.05):
    n = int(seconds * RATE)
    last = 0.0
    out = []
    for i in range(n):
        # High-passed noise: the difference of two samples.
        value = rng.uniform(-1, 1)
        out.append((value - last) * math.exp(-20 * i / n))
        last = value
    return out


def menu_loop():
    beat = 60 / 90
    bars = 8
    track = Track(bars * 4 * beat)
    chords = [
        ["A3", "C4", "E4"],
        ["F3", "A3", "C4"],
        ["C3", "E3", "G3"],
        ["G3", "B3", "D4"],
    ]
    for bar in range(bars):
        chord = chords[bar % 4]
        start = bar * 4 * beat
        for name in chord:
            track.add(start, pad(freq(name), 4 * beat + 0.5), 0.22)
        track.add(start, pad(freq(chord[0][0] + "2"), 4 * beat + 0.5), 0.18)
        # An arpeggio of eighths up and down the chord, an octave higher.
        pattern = [0, 1, 2, 1, 0, 1, 2, 1]
        for step, index in enumerate(pattern):
            note = chord[index][:-1] + str(int(chord[index][-1]) + 1)
            track.add(start + step * beat / 2, pluck(freq(note), beat * 0.9, 0.3), 0.16)
        # A soft pulse on beats one and three.
        for b in (0, 2):
            track.add(start + b * beat, kick(0.35), 0.18)
    return track.buffer


def level_loop(rng):
    beat = 60 / 128
    bars = 8
    track = Track(bars * 4 * beat)
    roots = ["E2", "E2", "C2", "D2", "E2", "E2", "C2", "B1"]
    lead = [
        ["E4", None, "G4", "A4", "B4", None, "A4", "G4"],
        ["E4", None, "D4", None, "E4", "G4", "E4", None],
        ["C5", None, "B4", "A4", "G4", None, "A4", None],
        ["D5", None, "C5", "B4", "A4", None, "B4", None],
    ]
    for bar in range(bars):
        start = bar * 4 * beat
        root = freq(roots[bar])
        # Driving eighth-note bass, the fifth on every fourth eighth.
        for step in range(8):
            f = root * (1.5 if step % 4 == 3 else 1.0)
            track.add(start + step * beat / 2, square(f, beat / 2 * 0.95, 4.0), 0.22)
        # Drums: kick on the beats, snare on two and four, hats on the off-beats.
        for b in range(4):
            track.add(start + b * beat, kick(), 0.45)
            if b in (1, 3):
                track.add(start + b * beat, snare(rng), 0.22)
            track.add(start + b * beat + beat / 2, hihat(rng), 0.12)
        # The lead enters in the second half.
        if bar >= 4:
            for step, note in enumerate(lead[bar % 4]):
                if note is not None:
                    track.add(start + step * beat / 2, square(freq(note), beat * 0.45, 2.0), 0.12)
        # A stab chord at the start of every other bar.
        if bar % 2 == 0:
            for interval in (1.0, 1.189, 1.498):
                track.add(start, pluck(root * 4 * interval, beat, 0.6), 0.08)
    return track.buffer


def main():
    os.makedirs(OUT, exist_ok=True)
    rng = random.Random(11)
    for name, data in (("music_menu", menu_loop()), ("music_level", level_loop(rng))):
        write(name, data, headroom=0.7)
        print(f"{name}.wav {len(data) / RATE:.2f} s")


if __name__ == "__main__":
    main()
