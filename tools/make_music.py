#!/usr/bin/env python3
"""Writes each world's music loop and instrument sounds into assets/sounds/*.ogg.

The notes live here; the script writes them as Standard MIDI Files, renders them with FluidSynth and the
General MIDI sound font, cuts seamless loops from the rendering and packs them as mono Ogg Vorbis with
oggenc. Run it through tools/make_music.sh, which installs those tools on demand.

Same inputs give the same bytes: the melodies come from fixed seeds, the loop is cut at an exact sample,
and oggenc gets a fixed stream serial number.

A loop is rendered three times over and the middle repetition kept, so the reverb tail of one pass is
already sounding at the start of the next and the loop has no seam.
"""
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 22050
PPQ = 480
SOUND_FONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sounds")

# General MIDI programs (0-based).
NYLON_GUITAR, STEEL_GUITAR, FLUTE, PAN_FLUTE, OCARINA, CLARINET = 24, 25, 73, 75, 79, 71
CELESTA, GLOCKENSPIEL, MUSIC_BOX, VIBRAPHONE, MARIMBA, KALIMBA = 8, 9, 10, 11, 12, 108
HARP, PIZZICATO, WARM_PAD, STRINGS, ACCORDION, FRENCH_HORN, TRUMPET, ACOUSTIC_BASS = 46, 45, 89, 48, 21, 60, 56, 32


# ---------------------------------------------------------------------------------------------------
# Standard MIDI File writing

def varlen(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.insert(0, (value & 0x7F) | 0x80)
        value >>= 7
    return bytes(out)


def midi_file(tempo_bpm, programs, notes, end_beat):
    """One-track file: `programs` maps channel -> GM program, `notes` are (beat, beats, pitch, velocity,
    channel) tuples."""
    events = []  # (tick, order, bytes): note-offs sort before note-ons at the same tick
    for beat, beats, pitch, velocity, channel in notes:
        on = round(beat * PPQ)
        off = round((beat + beats) * PPQ)
        events.append((on, 1, bytes([0x90 | channel, pitch, velocity])))
        events.append((off, 0, bytes([0x80 | channel, pitch, 0])))
    events.sort(key=lambda e: (e[0], e[1], e[2]))
    track = bytearray()
    track += varlen(0) + b"\xff\x51\x03" + (60_000_000 // tempo_bpm).to_bytes(3, "big")
    for channel, program in sorted(programs.items()):
        track += varlen(0) + bytes([0xC0 | channel, program])
        track += varlen(0) + bytes([0xB0 | channel, 7, 100])  # channel volume
        track += varlen(0) + bytes([0xB0 | channel, 91, 50])  # reverb send
    last = 0
    for tick, _, data in events:
        track += varlen(tick - last) + data
        last = tick
    end = round(end_beat * PPQ)
    track += varlen(max(0, end - last)) + b"\xff\x2f\x00"
    header = b"MThd" + struct.pack(">IHHH", 6, 0, 1, PPQ)
    return header + b"MTrk" + struct.pack(">I", len(track)) + bytes(track)


# ---------------------------------------------------------------------------------------------------
# Rendering

def render(midi_bytes, work, name, gain):
    """Mono 16-bit samples (a list of ints) of the MIDI data at RATE."""
    mid = os.path.join(work, name + ".mid")
    wav = os.path.join(work, name + ".wav")
    with open(mid, "wb") as f:
        f.write(midi_bytes)
    subprocess.run(["fluidsynth", "-ni", "-q", "-g", str(gain), "-r", str(RATE), "-T", "wav", "-F", wav,
                    SOUND_FONT, mid], check=True, stdout=subprocess.DEVNULL)
    with wave.open(wav, "rb") as w:
        channels, width, frames = w.getnchannels(), w.getsampwidth(), w.getnframes()
        raw = w.readframes(frames)
    if width != 2:
        sys.exit(f"make_music: unexpected sample width {width} from fluidsynth")
    values = struct.unpack("<%dh" % (len(raw) // 2), raw)
    if channels == 1:
        return list(values)
    return [(values[i] + values[i + 1]) // 2 for i in range(0, len(values), channels)]


def normalise(samples, peak):
    """Scales the samples so the loudest reaches `peak` of full scale: the sound font renders quietly, and
    the game sets each sound's level with its source's volume."""
    top = max(1, max(abs(s) for s in samples))
    gain = peak * 32767 / top
    return [max(-32767, min(32767, round(s * gain))) for s in samples]


def encode(samples, name, quality, peak):
    """Writes assets/sounds/<name>.ogg from mono samples, normalised to `peak`."""
    samples = normalise(samples, peak)
    work = tempfile.mkdtemp(prefix="make_music_")
    try:
        wav = os.path.join(work, name + ".wav")
        with wave.open(wav, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(struct.pack("<%dh" % len(samples), *samples))
        out = os.path.join(OUT, name + ".ogg")
        subprocess.run(["oggenc", "-Q", "-q", str(quality), "--serial", "1", "-o", out, wav], check=True)
    finally:
        shutil.rmtree(work)


def samples_per_beat(tempo):
    per_beat = RATE * 60 / tempo
    if per_beat != int(per_beat):
        sys.exit(f"make_music: tempo {tempo} does not give whole samples per beat at {RATE} Hz")
    return int(per_beat)


def make_loop(name, tempo, programs, notes, beats, gain=0.5):
    """A seamless loop of `beats` beats: the notes play three times and the middle pass is kept."""
    repeated = [(b + k * beats, d, p, v, c) for k in range(3) for (b, d, p, v, c) in notes]
    work = tempfile.mkdtemp(prefix="make_music_")
    try:
        samples = render(midi_file(tempo, programs, repeated, 3 * beats + 2), work, name, gain)
    finally:
        shutil.rmtree(work)
    length = samples_per_beat(tempo) * beats
    encode(samples[length:2 * length], name, quality=0, peak=0.7)


def make_shot(name, tempo, programs, notes, beats, gain=0.6):
    """A one-shot sound: the notes and their ring-out, trimmed of trailing silence."""
    work = tempfile.mkdtemp(prefix="make_music_")
    try:
        samples = render(midi_file(tempo, programs, notes, beats), work, name, gain)
    finally:
        shutil.rmtree(work)
    end = len(samples)
    while end > 0 and abs(samples[end - 1]) < 40:
        end -= 1
    fade = min(RATE // 20, end)
    tail = [int(s * (end - i) / fade) if i >= end - fade else s for i, s in enumerate(samples[:end])]
    encode(tail, name, quality=2, peak=0.85)


# ---------------------------------------------------------------------------------------------------
# Composition helpers

NOTE = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def n(name):
    """'C4' -> 60, 'F#3' -> 54, 'Bb4' -> 70."""
    pitch = NOTE[name[0]]
    rest = name[1:]
    while rest and rest[0] in "#b":
        pitch += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + pitch


def chord(root, kind="maj"):
    steps = {"maj": (0, 4, 7), "min": (0, 3, 7), "maj7": (0, 4, 7, 11), "min7": (0, 3, 7, 10), "sus": (0, 5, 7)}
    base = n(root)
    return [base + s for s in steps[kind]]


def arpeggio(chords, channel, pattern, velocity=52, step=0.5, bar=4):
    """Broken chords, one chord per bar; `pattern` indexes the chord tones (an octave up past the end)."""
    out = []
    for i, ch in enumerate(chords):
        tones = ch + [t + 12 for t in ch]
        for k, idx in enumerate(pattern):
            out.append((i * bar + k * step, step * 1.8, tones[idx % len(tones)], velocity, channel))
    return out


def bass(chords, channel, velocity=56, bar=4, beats=(0, 2)):
    return [(i * bar + b, 1.8, ch[0] - 12, velocity, channel) for i, ch in enumerate(chords) for b in beats]


def pad(chords, channel, velocity=40, bar=4):
    return [(i * bar, bar, t, velocity, channel) for i, ch in enumerate(chords) for t in ch]


def melody(chords, scale, channel, seed, velocity=64, bar=4, rhythm=(1, 1, 1, 1)):
    """A gentle tune over the chords: chord tones on strong beats, steps of the scale between, drawn from
    a fixed seed so the tune never changes; the last bar rests on the tonic."""
    rng = random.Random(seed)
    out = []
    current = scale[len(scale) // 2]
    for i, ch in enumerate(chords):
        t = 0.0
        for k, length in enumerate(rhythm):
            if i == len(chords) - 1 and k > 0:
                break
            if k == 0:
                targets = [p for p in scale if p % 12 in {c % 12 for c in ch}]
                current = min(targets, key=lambda p: (abs(p - current), p))
            else:
                idx = scale.index(current) + rng.choice((-2, -1, -1, 1, 1, 2, 0))
                current = scale[max(0, min(len(scale) - 1, idx))]
            held = bar - t if i == len(chords) - 1 else length
            out.append((i * bar + t, held * 0.95, current, velocity + rng.randint(-6, 6), channel))
            t += length
    return out


def scale_of(root, minor=False, low=4, high=5):
    steps = (0, 2, 3, 5, 7, 8, 10) if minor else (0, 2, 4, 5, 7, 9, 11)
    base = n(root + str(low))
    out = []
    octave = 0
    while base + 12 * octave <= n(root + str(high)) + 12:
        out += [base + 12 * octave + s for s in steps]
        octave += 1
    return [p for p in out if p <= n(root + str(high)) + 12]


def shot_arpeggio(tones, channel, velocity=80, step=0.25, last=1.5):
    out = [(k * step, step * 1.5, t, velocity, channel) for k, t in enumerate(tones[:-1])]
    out.append(((len(tones) - 1) * step, last, tones[-1], velocity + 8, channel))
    return out


def fanfare(lead, support, key):
    """The world-done fanfare: a rising call on `lead`, a held chord on `support`."""
    root = n(key + "4")
    call = [(0, 0.3, root, 90, 0), (0.33, 0.3, root + 4, 90, 0), (0.66, 0.3, root + 7, 92, 0),
            (1.0, 0.45, root + 12, 96, 0), (1.5, 0.2, root + 7, 84, 0), (1.75, 1.6, root + 12, 100, 0)]
    held = [(1.75, 1.8, root + s - 12, 70, 1) for s in (0, 4, 7)]
    return {0: lead, 1: support}, call + held


# ---------------------------------------------------------------------------------------------------
# The worlds

def forest():
    chords = [chord("C4"), chord("A3", "min"), chord("F3"), chord("G3"),
              chord("C4"), chord("F3"), chord("G3", "sus"), chord("C4")]
    notes = arpeggio(chords, 1, [0, 1, 2, 3, 2, 1, 0, 1], velocity=46) + \
        melody(chords, scale_of("C"), 0, seed=11, velocity=58, rhythm=(1.5, 0.5, 1, 1)) + \
        bass(chords, 2, velocity=44)
    return 84, {0: FLUTE, 1: NYLON_GUITAR, 2: ACOUSTIC_BASS}, notes, MARIMBA, "C"


def underwater():
    chords = [chord("F3", "maj7"), chord("D3", "min7"), chord("Bb2", "maj7"), chord("C3", "sus"),
              chord("F3", "maj7"), chord("A2", "min7"), chord("Bb2", "maj7"), chord("C3")]
    notes = arpeggio(chords, 0, [0, 2, 4, 3, 1, 3], velocity=44, step=2 / 3) + \
        pad(chords, 1, velocity=34) + \
        melody([c for c in chords], scale_of("F", low=4, high=5), 2, seed=23, velocity=50, rhythm=(2, 1, 1))
    return 72, {0: VIBRAPHONE, 1: WARM_PAD, 2: HARP}, notes, VIBRAPHONE, "F"


def candy():
    chords = [chord("G3"), chord("E3", "min"), chord("C3"), chord("D3"),
              chord("G3"), chord("C3"), chord("D3"), chord("G3")]
    notes = arpeggio(chords, 1, [0, 2, 1, 2, 3, 2, 1, 2], velocity=40) + \
        melody(chords, scale_of("G", low=5, high=5), 0, seed=5, velocity=62, rhythm=(1, 1, 0.5, 0.5, 1)) + \
        bass(chords, 2, velocity=50, beats=(0, 1, 2, 3))
    return 100, {0: MUSIC_BOX, 1: CELESTA, 2: PIZZICATO}, notes, GLOCKENSPIEL, "G"


def farm():
    chords = [chord("D3"), chord("G3"), chord("D3"), chord("A3"),
              chord("D3"), chord("G3"), chord("A3"), chord("D3")]
    boom_chick = []
    for i, ch in enumerate(chords):
        boom_chick += [(i * 4, 0.9, ch[0] - 12, 52, 2), (i * 4 + 2, 0.9, ch[2] - 24, 48, 2)]
        boom_chick += [(i * 4 + b, 0.45, t, 38, 1) for b in (1, 3) for t in ch]
    notes = boom_chick + melody(chords, scale_of("D"), 0, seed=17, velocity=60, rhythm=(1, 0.5, 0.5, 1, 1))
    return 105, {0: CLARINET, 1: STEEL_GUITAR, 2: ACOUSTIC_BASS}, notes, KALIMBA, "D"


def menu():
    chords = [chord("C4"), chord("F3"), chord("A3", "min"), chord("G3"),
              chord("F3"), chord("C4"), chord("D3", "min"), chord("G3")]
    notes = arpeggio(chords, 0, [0, 1, 2, 4, 2, 1], velocity=42, step=2 / 3) + \
        melody(chords, scale_of("C", low=5, high=5), 1, seed=3, velocity=46, rhythm=(2, 2))
    return 84, {0: HARP, 1: CELESTA}, notes


WORLDS = {"forest": forest, "underwater": underwater, "candy": candy, "farm": farm}


def world_sounds(world, instrument, key):
    root = n(key + "5")
    # An object finished: a quick rising arpeggio on the world's instrument.
    make_shot(f"{world}_finish", 120, {0: instrument}, shot_arpeggio([root, root + 4, root + 7, root + 12], 0), 3)
    # A colour picked: one soft note.
    make_shot(f"{world}_pop", 120, {0: instrument}, [(0, 0.4, root + 7, 76, 0)], 1.5)
    # The whole world done.
    programs, notes = fanfare(TRUMPET if world in ("farm", "forest") else FRENCH_HORN, STRINGS, key)
    make_shot(f"{world}_fanfare", 120, programs, notes, 5)


def main():
    for tool in ("fluidsynth", "oggenc"):
        if not shutil.which(tool):
            sys.exit(f"make_music: {tool} is missing; run tools/make_music.sh, which installs it")
    if not os.path.exists(SOUND_FONT):
        sys.exit(f"make_music: {SOUND_FONT} is missing; run tools/make_music.sh, which installs it")
    os.makedirs(OUT, exist_ok=True)
    for world, piece in WORLDS.items():
        tempo, programs, notes, instrument, key = piece()
        make_loop(f"{world}_music", tempo, programs, notes, beats=32)
        world_sounds(world, instrument, key)
        print(f"make_music: {world} done")
    tempo, programs, notes = menu()
    make_loop("menu_music", tempo, programs, notes, beats=32)
    # A menu piece flooded with colour: one harp note.
    make_shot("menu_pop", 120, {0: HARP}, [(0, 0.5, n("G5"), 80, 0)], 1.5)
    print("make_music: menu done")


if __name__ == "__main__":
    main()
