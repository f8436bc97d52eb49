#!/usr/bin/env python3
"""Writes the game's short sound effects to content/sounds as 16-bit mono 22050 Hz WAV files.

Every sound is built from noise, tones and envelopes with a fixed seed, so running the
script again gives the same files. The two music loops come from scripts/make_music.py.
"""
import math
import os
import random
import struct
import wave

RATE = 22050
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "sounds")


def samples(seconds, fn):
    n = int(seconds * RATE)
    return [fn(i / RATE, i / max(1, n - 1)) for i in range(n)]


def decay(p, rate):
    return math.exp(-rate * p)


def tone(t, freq):
    return math.sin(2 * math.pi * freq * t)


def sweep(t, start, end, seconds):
    # Phase of a linear frequency sweep.
    k = (end - start) / seconds
    return math.sin(2 * math.pi * (start * t + 0.5 * k * t * t))


def lowpass(source, keep):
    # One-pole low-pass filter over a source: keep near 1 leaves only a rumble.
    state = [0.0]

    def filtered():
        state[0] = keep * state[0] + (1 - keep) * source()
        return state[0] * 4

    return filtered


def make(rng):
    noise = lambda: rng.uniform(-1, 1)
    rumble = lowpass(noise, 0.9)
    sounds = {
        "gunshot": samples(0.3, lambda t, p: noise() * decay(p, 12) + 0.4 * tone(t, 90) * decay(p, 8)),
        "enemy_gun": samples(0.35, lambda t, p: 0.8 * noise() * decay(p, 9) + 0.5 * tone(t, 140) * decay(p, 6)),
        "run": samples(0.25, lambda t, p: noise() * decay((p * 2) % 1, 20) * 0.6),
        "waalk": samples(0.4, lambda t, p: noise() * decay((p * 2) % 1, 30) * 0.5),
        "missile": samples(0.9, lambda t, p: (0.5 * noise() + 0.5 * sweep(t, 300, 120, 0.9)) * (1 - p) * min(1, p * 10)),
        "laser": samples(0.3, lambda t, p: sweep(t, 1800, 300, 0.3) * decay(p, 4)),
        "punch": samples(0.15, lambda t, p: (0.7 * noise() + 0.6 * tone(t, 70)) * decay(p, 15)),
        "explosion": samples(1.0, lambda t, p: (noise() * 0.8 + 0.4 * tone(t, 45)) * decay(p, 4)),
        "impact": samples(0.2, lambda t, p: (noise() * 0.6 + tone(t, 160) * 0.5) * decay(p, 18)),
        "click": samples(0.1, lambda t, p: tone(t, 2000) * decay(p, 40)),
        "coin": samples(0.35, lambda t, p: tone(t, 988 if p < 0.3 else 1319) * decay(p, 5)),
        # A bullet striking an enemy's armour.
        "hit": samples(0.2, lambda t, p: (noise() * 0.5 + tone(t, 220) * 0.6) * decay(p, 14)),
        "death": samples(0.9, lambda t, p: sweep(t, 440, 110, 0.9) * (1 - p) * 0.8),
        "jump": samples(0.3, lambda t, p: sweep(t, 300, 900, 0.3) * decay(p, 3)),
        "transform": samples(0.8, lambda t, p: (tone(t, 330) * tone(t, 6) * 0.5 + sweep(t, 200, 1200, 0.8) * 0.5) * math.sin(math.pi * p)),
        "water_splash": samples(0.6, lambda t, p: noise() * decay(p, 5) * (0.6 + 0.4 * tone(t, 13))),
        # The zoom guns: a rail gun's charged crack, a plasma gun's falling zap.
        "rail_gun": samples(0.45, lambda t, p: (0.6 * noise() * decay(p, 10) + 0.7 * sweep(t, 2400, 600, 0.45) * decay(p, 5))),
        "plasma_gun": samples(0.35, lambda t, p: (0.8 * sweep(t, 900, 180, 0.35) * (0.6 + 0.4 * tone(t, 40)) + 0.2 * noise()) * decay(p, 6)),
        # The Submarine's gun, duller under water.
        "sub_gun": samples(0.35, lambda t, p: (0.5 * rumble() + 0.6 * tone(t, 75)) * decay(p, 9)),
        # The Robot's feet meeting the ground after a jump.
        "land": samples(0.35, lambda t, p: (0.6 * rumble() + 0.8 * sweep(t, 110, 40, 0.35)) * decay(p, 9)),
        # An enemy bullet striking the player.
        "player_hit": samples(0.25, lambda t, p: (0.6 * rumble() + 0.6 * tone(t, 130)) * decay(p, 10)),
        "pickup": samples(0.4, lambda t, p: tone(t, 660 if p < 0.25 else 880 if p < 0.5 else 1320) * decay(p, 3)),
        # Under water: a low rumble with slow swells; loops without a seam (whole cycles).
        "underwater": samples(2.0, lambda t, p: 0.7 * rumble() * (0.7 + 0.3 * tone(t, 0.5)) + 0.15 * tone(t, 55)),
    }
    return sounds


def write(name, data, headroom=0.8):
    """Writes content/sounds/NAME.wav, 16-bit mono, its peak at `headroom` of full scale."""
    path = os.path.join(OUT, name + ".wav")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        peak = max(1e-9, max(abs(s) for s in data))
        scale = headroom * 32767 / peak
        w.writeframes(b"".join(struct.pack("<h", int(s * scale)) for s in data))


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, data in make(random.Random(7)).items():
        write(name, data)
        print(f"{name}.wav {len(data) / RATE:.2f} s")


if __name__ == "__main__":
    main()
