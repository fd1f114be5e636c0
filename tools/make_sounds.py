#!/usr/bin/env python3
"""Synthesises the game's short sound clips into assets/sounds/*.wav (mono, 16-bit, 22050 Hz).

Run from the repository root: python3 tools/make_sounds.py. The output is committed; the script keeps the
sounds reproducible and editable (a fixed seed for the noise).
"""
import math
import os
import random
import struct
import wave

RATE = 22050
OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "sounds")
rng = random.Random(7)


def env(t, dur, attack=0.005, release=None):
    release = dur * 0.6 if release is None else release
    if t < attack:
        return t / attack
    if t > dur - release:
        return max(0.0, (dur - t) / release)
    return 1.0


def tone(freq_fn, dur, amp=0.6, shape="sine", attack=0.005, release=None):
    out, phase = [], 0.0
    for i in range(int(dur * RATE)):
        t = i / RATE
        phase += 2 * math.pi * freq_fn(t) / RATE
        if shape == "sine":
            s = math.sin(phase)
        elif shape == "tri":
            s = 2 / math.pi * math.asin(math.sin(phase))
        else:
            s = 1.0 if math.sin(phase) >= 0 else -1.0
            s *= 0.5
        out.append(s * amp * env(t, dur, attack, release))
    return out


def noise(dur, amp=0.5, smooth=0.0, attack=0.002, release=None):
    out, last = [], 0.0
    for i in range(int(dur * RATE)):
        t = i / RATE
        last = last * smooth + rng.uniform(-1, 1) * (1 - smooth)
        out.append(last * amp * env(t, dur, attack, release))
    return out


def mix(*tracks):
    n = max(len(t) for t in tracks)
    return [sum(t[i] for t in tracks if i < len(t)) for i in range(n)]


def concat(*tracks):
    return [s for t in tracks for s in t]


def silence(dur):
    return [0.0] * int(dur * RATE)


def write(name, samples):
    path = os.path.join(OUT, name + ".wav")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        peak = max(1e-6, max(abs(s) for s in samples))
        gain = min(1.0, 0.9 / peak)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s * gain)) * 32767)) for s in samples))


def main():
    os.makedirs(OUT, exist_ok=True)
    # A soft pop when a colour button is pressed.
    write("pop", tone(lambda t: 600 + 900 * t / 0.08, 0.08, shape="sine", release=0.06))
    # The flood of paint: a wet swoosh with a rising bubble.
    write("paint", mix(noise(0.45, 0.35, smooth=0.85, release=0.35),
                       tone(lambda t: 300 + 500 * t, 0.45, amp=0.35, release=0.3)))
    # Two colours mixed: three quick bubbles.
    write("mix", concat(*[tone(lambda t, f=f: f * (1 + 2 * t), 0.07, amp=0.5) + silence(0.02)
                          for f in (500, 650, 820)]))
    # UI click.
    write("click", mix(noise(0.03, 0.4, smooth=0.3, release=0.02), tone(lambda t: 1400, 0.03, amp=0.3)))
    # Camera flight whoosh.
    write("whoosh", noise(0.7, 0.5, smooth=0.95, attack=0.25, release=0.4))
    # Curtain closing and opening: a soft falling and rising sweep.
    write("curtain_close", tone(lambda t: 500 - 300 * t / 0.6, 0.6, amp=0.4, shape="tri", release=0.3))
    write("curtain_open", tone(lambda t: 200 + 400 * t / 0.6, 0.6, amp=0.4, shape="tri", release=0.3))
    # A springy boing for touch reactions.
    write("boing", tone(lambda t: 220 + 120 * math.sin(t * 40) * math.exp(-t * 4), 0.5, amp=0.6, release=0.4))
    # A giggle: quick rising chirps.
    write("giggle", concat(*[tone(lambda t, f=f: f + 800 * t, 0.06, amp=0.5) + silence(0.03)
                             for f in (700, 760, 820, 900)]))
    # A ball bounce.
    write("bounce", mix(tone(lambda t: 160 * math.exp(-t * 6), 0.18, amp=0.7, release=0.15),
                        noise(0.03, 0.3, smooth=0.5)))
    # The camera shutter.
    write("shutter", concat(noise(0.025, 0.6, smooth=0.2), silence(0.04), noise(0.04, 0.5, smooth=0.4)))
    # A little fanfare when an object is finished.
    write("finish", concat(*[tone(lambda t, f=f: f, 0.12, amp=0.45, shape="tri") for f in (523, 659, 784)],
                           tone(lambda t: 1046, 0.35, amp=0.45, shape="tri")))
    # Page turn in the menu.
    write("page", noise(0.3, 0.4, smooth=0.9, attack=0.05, release=0.2))
    # "Not now": a soft, low two-note "uh-uh", quieter than every other sound, so a refused tap is
    # answered without scolding.
    write("not_now", concat(tone(lambda t: 330, 0.09, amp=0.22, shape="tri", release=0.05), silence(0.05),
                            tone(lambda t: 262, 0.12, amp=0.2, shape="tri", release=0.08)))


if __name__ == "__main__":
    main()
