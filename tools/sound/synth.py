"""Synthesises the game's sound effects and music from the text recipes in tools/sound/recipes.

Usage: synth.py RECIPE OUT.wav     an effect or a tune as 16-bit mono WAV
       synth.py RECIPE OUT.mp3     a tune, encoded with lame

Effect recipes list voices, one a line ("tone ..." or "noise ..." with key=value settings).
Tune recipes give a tempo, instruments, patterns of notes and the song order; see docs/content.md.
"""

import math
import os
import random
import subprocess
import sys
import tempfile
import wave

RATE = 22050
PEAK = 0.78  # loudest sample after mixing, as a share of full scale: never clips, leaves headroom
NOTE_INDEX = {"c": 0, "d": 2, "e": 4, "f": 5, "g": 7, "a": 9, "b": 11}
WAVES = {
    "sine": lambda p: math.sin(2 * math.pi * p),
    "triangle": lambda p: 4 * abs(p - 0.5) - 1,
    "square": lambda p: 1.0 if p < 0.5 else -1.0,
    "pulse": lambda p: 1.0 if p < 0.25 else -1.0,
    "saw": lambda p: 2 * p - 1,
}


# Every setting a voice or instrument may have; anything else is a typo and is refused.
KEYS = {"kind", "wave", "at", "dur", "vol", "from", "to", "attack", "decay", "release", "cutoff", "cutoff_to",
        "vibrato", "vibrato_rate", "seed", "gate"}


class RecipeError(Exception):
    pass


def settings(words, where):
    out = {}
    for w in words:
        if "=" not in w:
            raise RecipeError(f"{where}: expected key=value, got {w!r}")
        k, v = w.split("=", 1)
        if k not in KEYS:
            raise RecipeError(f"{where}: unknown setting {k!r}")
        out[k] = v
    return out


def num(s, key, default=None):
    if key not in s:
        if default is None:
            raise RecipeError(f"missing {key}=")
        return default
    try:
        return float(s[key])
    except ValueError:
        raise RecipeError(f"{key}={s[key]!r} is not a number") from None


def envelope(i, n, attack, decay, release):
    """Linear attack, optional exponential decay, linear release over the last `release` seconds."""
    t = i / RATE
    e = min(1.0, t / attack) if attack > 0 else 1.0
    if decay > 0:
        e *= math.exp(-max(0.0, t - attack) / decay)
    left = (n - i) / RATE
    if release > 0 and left < release:
        e *= left / release
    return e


def voice(s, duration=None, freq=None):
    """Renders one tone or noise voice as a list of floats."""
    dur = duration if duration is not None else num(s, "dur")
    n = max(1, int(dur * RATE))
    vol = num(s, "vol", 0.5)
    attack, decay, release = num(s, "attack", 0.005), num(s, "decay", 0), num(s, "release", 0.02)
    cutoff = num(s, "cutoff", 0)
    alpha = 1 - math.exp(-2 * math.pi * cutoff / RATE) if cutoff else 1.0
    out = [0.0] * n
    if s.get("kind") == "noise":
        rng = random.Random(int(num(s, "seed", 1)))  # fixed seed: same bytes every build
        low = 0.0
        cut_to = num(s, "cutoff_to", cutoff)
        for i in range(n):
            if cut_to != cutoff:
                c = cutoff * (cut_to / cutoff) ** (i / n)
                alpha = 1 - math.exp(-2 * math.pi * c / RATE)
            low += alpha * (rng.uniform(-1, 1) - low)
            out[i] = low * vol * envelope(i, n, attack, decay, release)
        return out
    if s.get("wave", "sine") not in WAVES:
        raise RecipeError(f"unknown wave {s['wave']!r}")
    shape = WAVES[s.get("wave", "sine")]
    # A voice glides from= to=; a note of a tune holds its pitch.
    f0 = freq if freq is not None else num(s, "from")
    f1 = f0 if freq is not None else num(s, "to", f0)
    vib_depth, vib_rate = num(s, "vibrato", 0), num(s, "vibrato_rate", 5.5)
    phase, low = 0.0, 0.0
    for i in range(n):
        f = f0 * (f1 / f0) ** (i / n) if f1 != f0 else f0
        if vib_depth:
            f *= 1 + vib_depth * math.sin(2 * math.pi * vib_rate * i / RATE)
        phase = (phase + f / RATE) % 1.0
        v = shape(phase)
        low += alpha * (v - low)
        out[i] = low * vol * envelope(i, n, attack, decay, release)
    return out


def mix_into(buf, samples, start):
    end = min(len(buf), start + len(samples))
    for i in range(start, end):
        buf[i] += samples[i - start]


def finish(buf, level=PEAK):
    """Normalises the loudest sample to `level` and fades the first and last milliseconds so nothing clicks."""
    peak = max((abs(v) for v in buf), default=0.0) or 1.0
    gain = min(level, PEAK) / peak
    fade = min(len(buf) // 2, int(0.004 * RATE))
    for i in range(fade):
        buf[i] *= i / fade
        buf[-1 - i] *= i / fade
    return [int(round(v * gain * 32767)) for v in buf]


# --- effects -------------------------------------------------------------------------------------

def effect(lines):
    length, level = None, PEAK
    voices = []
    for where, words in lines:
        if words[0] == "length":
            length = float(words[1])
        elif words[0] == "level":
            level = float(words[1])
        elif words[0] in ("tone", "noise"):
            s = settings(words[1:], where)
            s["kind"] = words[0]
            voices.append((where, s))
        else:
            raise RecipeError(f"{where}: unknown line {words[0]!r}")
    if length is None:
        raise RecipeError("effect recipe needs a length line")
    buf = [0.0] * int(length * RATE)
    for where, s in voices:
        try:
            mix_into(buf, voice(s), int(num(s, "at", 0) * RATE))
        except RecipeError as e:
            raise RecipeError(f"{where}: {e}") from None
    return finish(buf, level)


# --- tunes ---------------------------------------------------------------------------------------

def note_freq(token, where):
    name = token[0].lower()
    if name not in NOTE_INDEX:
        raise RecipeError(f"{where}: bad note {token!r}")
    rest = token[1:]
    semis = NOTE_INDEX[name]
    while rest and rest[0] in "#b" and not rest[0].isdigit():
        semis += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    if not rest.lstrip("-").isdigit():
        raise RecipeError(f"{where}: bad octave in {token!r}")
    midi = 12 * (int(rest) + 1) + semis
    return 440.0 * 2 ** ((midi - 69) / 12)


def tune(lines):
    tempo, steps_per_beat = 120.0, 4
    instruments, patterns, song = {}, {}, []
    current = None
    for where, words in lines:
        head = words[0]
        if head == "tempo":
            tempo = float(words[1])
        elif head == "steps":
            steps_per_beat = int(words[1])
        elif head == "instrument":
            s = settings(words[2:], where)
            instruments[words[1]] = s
        elif head == "pattern":
            current = patterns.setdefault(words[1], {})
        elif head == "song":
            song = words[1:]
        elif head.endswith(":"):
            if current is None:
                raise RecipeError(f"{where}: notes outside a pattern")
            name = head[:-1]
            if name not in instruments:
                raise RecipeError(f"{where}: unknown instrument {name!r}")
            tokens = [t for t in words[1:] if t != "|"]
            current.setdefault(name, []).append((where, tokens))
        else:
            raise RecipeError(f"{where}: unknown line {head!r}")
    step = 60.0 / tempo / steps_per_beat
    lengths = {}
    for pname, tracks in patterns.items():
        counts = {sum(len(t) for _, t in rows) for rows in tracks.values()}
        if len(counts) != 1:
            raise RecipeError(f"pattern {pname}: tracks of different lengths {sorted(counts)}")
        lengths[pname] = counts.pop()
    for p in song:
        if p not in patterns:
            raise RecipeError(f"song names unknown pattern {p!r}")
    total_steps = sum(lengths[p] for p in song)
    buf = [0.0] * (int(total_steps * step * RATE) + RATE)  # a second of tail for the last release
    cache = {}
    at = 0
    for p in song:
        for iname, rows in patterns[p].items():
            inst = instruments[iname]
            tokens = [(where, t) for where, row in rows for t in row]
            i = 0
            while i < len(tokens):
                where, t = tokens[i]
                if t in (".", "-"):
                    i += 1
                    continue
                held = 1
                while i + held < len(tokens) and tokens[i + held][1] == "-":
                    held += 1
                key = (iname, t, held)
                if key not in cache:
                    s = dict(inst)
                    s.setdefault("kind", "tone")
                    freq = None if t == "x" else note_freq(t, where)
                    if t == "x" and s["kind"] == "tone" and "from" not in s:
                        raise RecipeError(f"{where}: 'x' needs from= on instrument {iname}")
                    try:
                        cache[key] = voice(s, held * step * num(s, "gate", 0.9) + num(s, "release", 0.02), freq)
                    except RecipeError as e:
                        raise RecipeError(f"{where}: instrument {iname}: {e}") from None
                mix_into(buf, cache[key], int((at + i) * step * RATE))
                i += held
        at += lengths[p]
    # Cut to the song's exact length so the loop keeps its beat.
    return finish(buf[: int(total_steps * step * RATE)])


def read_recipe(path):
    lines = []
    with open(path, encoding="utf-8") as f:
        for n, raw in enumerate(f, 1):
            text = raw.strip()
            # Whole-line comments only: '#' also spells sharps (g#3).
            if text and not text.startswith("#"):
                lines.append((f"{os.path.basename(path)}:{n}", text.split()))
    return lines


def write_wav(path, samples):
    tmp = path + ".tmp"
    with wave.open(tmp, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(int(max(-32768, min(32767, v))).to_bytes(2, "little", signed=True) for v in samples))
    os.replace(tmp, path)


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    recipe, out = argv[1], argv[2]
    try:
        lines = read_recipe(recipe)
        is_tune = any(words[0] == "song" for _, words in lines)
        samples = tune(lines) if is_tune else effect(lines)
    except (OSError, RecipeError) as e:
        print(f"synth: {e}", file=sys.stderr)
        return 1
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    if out.endswith(".mp3"):
        with tempfile.TemporaryDirectory() as tmp:
            wav = os.path.join(tmp, "tune.wav")
            write_wav(wav, samples)
            # Constant bit rate and no tag with a date, so the same recipe gives the same bytes.
            subprocess.run(["lame", "--quiet", "--cbr", "-b", "96", "--noreplaygain", "--tt", "", wav, out + ".tmp"],
                           check=True)
        os.replace(out + ".tmp", out)
    else:
        write_wav(out, samples)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
