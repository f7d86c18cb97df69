"""Voices (espeak-ng), music and effects (sox), encoded to MP3 (lame), all reproducible:
sox runs in repeatable mode without dither and lame with fixed options."""
import os
import re
import shutil
import subprocess
import unicodedata

RATE_VOICE = 22050
RATE_MUSIC = 44100

ZH_VOICE = "cmn-latn-pinyin"   # Hanzi are read through the Mandarin dictionary
EN_VOICE = "en-us"


def run(cmd):
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def tool_versions():
    """What the recordings depend on besides our own code."""
    out = []
    for cmd in (["espeak-ng", "--version"], ["lame", "--version"], ["sox", "--version"]):
        try:
            r = subprocess.run(cmd, check=False, capture_output=True, text=True)
            out.append((r.stdout or r.stderr).splitlines()[0] if (r.stdout or r.stderr) else "")
        except OSError:
            out.append("missing " + cmd[0])
    return out


def sox(*args):
    run(["sox", "-R", "-D", "-q"] + [str(a) for a in args])


def duration(wav):
    r = subprocess.run(["soxi", "-D", wav], check=True, capture_output=True, text=True)
    return float(r.stdout.strip())


def to_mp3(wav, mp3, kbps=40, rate=RATE_VOICE):
    os.makedirs(os.path.dirname(mp3), exist_ok=True)
    tmp = mp3 + ".tmp"
    run(["lame", "--quiet", "--noreplaygain", "-m", "m", "-b", str(kbps), "--resample", "%g" % (rate / 1000.0),
         "-q", "2", wav, tmp])
    os.replace(tmp, mp3)


# ---------------------------------------------------------------- speech

_TONES = {}
for base, marks in (("a", "āáǎà"), ("e", "ēéěè"), ("i", "īíǐì"), ("o", "ōóǒò"), ("u", "ūúǔù"), ("v", "ǖǘǚǜ")):
    for t, ch in enumerate(marks, start=1):
        _TONES[ch] = (base, t)


def pinyin_numbered(syllable):
    """'mǐ' -> 'mi3', 'bo' -> 'bo5', 'lianɡ' -> 'liang5' (as the voice reads tone numbers)."""
    s = syllable.strip().lower().replace("ɡ", "g").replace("ɑ", "a").replace("ü", "v")
    tone = 5
    out = []
    for ch in unicodedata.normalize("NFC", s):
        if ch in _TONES:
            b, tone = _TONES[ch]
            out.append(b)
        else:
            out.append(ch)
    return "".join(out) + str(tone)


def _speakable_zh(text):
    # Latin letters inside Chinese text would be spelled as pinyin; say the letter names.
    text = text.replace("维生素C", "维生素西").replace("维生素A", "维生素诶")
    return text.replace("“", "").replace("”", "").replace("\n", "，")


def say(text, wav, lang, speed=None, pitch=None, gap=None):
    voice = ZH_VOICE if lang == "zh" else EN_VOICE
    cmd = ["espeak-ng", "-b", "1", "-v", voice, "-s", str(speed or (140 if lang == "zh" else 145)),
           "-p", str(pitch or 62), "-a", "170", "-w", wav]
    if gap:
        cmd += ["-g", str(gap)]
    run(cmd + [_speakable_zh(text) if lang == "zh" else text])


def voice_mp3(text, mp3, lang, tmpdir, **kw):
    raw = os.path.join(tmpdir, os.path.basename(mp3) + ".raw.wav")
    wav = os.path.join(tmpdir, os.path.basename(mp3) + ".wav")
    say(text, raw, lang, **kw)
    # a short lead-in and tail, normalised loudness
    sox(raw, wav, "pad", "0.08", "0.15", "norm", "-2")
    to_mp3(wav, mp3, 40)


# ---------------------------------------------------------------- music and effects

NOTE = {"C4": 261.63, "D4": 293.66, "E4": 329.63, "F4": 349.23, "G4": 392.0, "A4": 440.0, "B4": 493.88,
        "C5": 523.25, "D5": 587.33, "E5": 659.25, "G5": 783.99, "A5": 880.0, "C3": 130.81, "F3": 174.61,
        "G3": 196.0, "A3": 220.0, "E3": 164.81, "D3": 146.83}


def _note(path, freq, dur, rate, kind="pluck", gain=-6):
    if freq is None:
        sox("-n", "-r", rate, "-c", 1, path, "trim", 0, dur)
    else:
        sox("-n", "-r", rate, "-c", 1, path, "synth", dur, kind, freq, "fade", "q", 0.01, dur, dur * 0.6, "gain", gain)


def melody(path, notes, beat, rate, tmpdir, kind="pluck", gain=-6, tag="m"):
    """Concatenate notes given as (name or None, beats)."""
    parts = []
    cache = {}
    for i, (name, beats) in enumerate(notes):
        key = (name, beats)
        if key not in cache:
            p = os.path.join(tmpdir, "%s_%s_%s.wav" % (tag, name or "rest", str(beats).replace(".", "_")))
            _note(p, NOTE[name] if name else None, beat * beats, rate, kind, gain)
            cache[key] = p
        parts.append(cache[key])
    sox(*parts, path)


# a gentle pentatonic tune in C, 4 bars of 8 eighths repeated with a variation
TUNE_A = [("E4", 1), ("G4", 1), ("A4", 1), ("G4", 1), ("E4", 1), ("D4", 1), ("C4", 2),
          ("D4", 1), ("E4", 1), ("G4", 1), ("E4", 1), ("D4", 2), (None, 2),
          ("E4", 1), ("G4", 1), ("A4", 1), ("C5", 1), ("A4", 1), ("G4", 1), ("E4", 2),
          ("D4", 1), ("E4", 1), ("D4", 1), ("C4", 1), ("C4", 2), (None, 2)]
TUNE_B = [("G4", 1), ("A4", 1), ("C5", 1), ("D5", 1), ("C5", 1), ("A4", 1), ("G4", 2),
          ("A4", 1), ("G4", 1), ("E4", 1), ("G4", 1), ("A4", 2), (None, 2),
          ("C5", 1), ("A4", 1), ("G4", 1), ("E4", 1), ("D4", 1), ("E4", 1), ("G4", 2),
          ("E4", 1), ("D4", 1), ("C4", 1), ("D4", 1), ("C4", 2), (None, 2)]
BASS = [("C3", 4), ("G3", 4), ("A3", 4), ("G3", 4), ("F3", 4), ("C3", 4), ("G3", 4), ("C3", 4)]


def background_music(mp3, tmpdir):
    beat = 0.3
    lead = os.path.join(tmpdir, "bg_lead.wav")
    bass = os.path.join(tmpdir, "bg_bass.wav")
    melody(lead, TUNE_A + TUNE_B + TUNE_A, beat, RATE_MUSIC, tmpdir, "pluck", -4, "lead")
    melody(bass, BASS * 3, beat, RATE_MUSIC, tmpdir, "sine", -12, "bass")
    mixed = os.path.join(tmpdir, "bg_mix.wav")
    sox("-m", lead, bass, mixed, "reverb", 30, "norm", -3)
    to_mp3(mixed, mp3, 64, RATE_MUSIC)


def song(text, mp3, tmpdir, seed_shift=0):
    """The rhyme spoken in a sing-song voice over the tune, with a short intro."""
    raw = os.path.join(tmpdir, "song_voice_raw.wav")
    voice = os.path.join(tmpdir, "song_voice.wav")
    say(text, raw, "zh", speed=120, pitch=70, gap=6)
    sox(raw, "-r", RATE_VOICE, voice, "pad", 1.8, 1.2, "norm", -2)
    d = duration(voice)
    beat = 0.3
    tune = TUNE_A + TUNE_B
    total = sum(b for _, b in tune) * beat
    reps = int(d / total) + 1
    start = seed_shift % len(tune)
    notes = (tune[start:] + tune[:start]) * reps + tune
    music = os.path.join(tmpdir, "song_music.wav")
    melody(music, notes, beat, RATE_VOICE, tmpdir, "pluck", -8, "song")
    music_t = os.path.join(tmpdir, "song_music_t.wav")
    sox(music, music_t, "trim", 0, "%.3f" % d, "fade", "t", 0.3, "%.3f" % d, 1.0)
    mixed = os.path.join(tmpdir, "song_mix.wav")
    sox("-m", "-v", 1.0, voice, "-v", 0.45, music_t, mixed, "norm", -2)
    to_mp3(mixed, mp3, 48)


def effect(name, mp3, tmpdir):
    """The shared sound effects, and the harvest and oil press sounds of the series."""
    r = RATE_VOICE
    w = lambda n: os.path.join(tmpdir, "%s_%s.wav" % (name, n))
    out = w("out")
    if name == "big_brand":
        melody(out, [("C4", 1), ("E4", 1), ("G4", 1), ("C5", 3)], 0.14, r, tmpdir, "square", -14, "fan")
        sox(out, w("f"), "lowpass", 2500, "reverb", 40, "norm", -3)
        out = w("f")
    elif name == "boji":
        sox("-n", "-r", r, "-c", 1, out, "synth", 0.9, "pinknoise", "tremolo", 9, 95, "lowpass", 3000,
            "fade", "q", 0.05, 0.9, 0.3, "norm", -4)
    elif name == "chengzhang":
        sox("-n", "-r", r, "-c", 1, w("a"), "synth", 0.9, "sine", "300-900", "fade", "q", 0.02, 0.9, 0.4, "gain", -8)
        melody(w("b"), [("C5", 1), ("E5", 1), ("G5", 1), ("A5", 2)], 0.12, r, tmpdir, "sine", -10, "grow")
        sox("-m", w("a"), w("b"), out, "reverb", 30, "norm", -3)
    elif name == "hand":
        sox("-n", "-r", r, "-c", 1, w("a"), "synth", 0.12, "sine", "420-160", "fade", "q", 0.005, 0.12, 0.08)
        sox(w("a"), w("a"), out, "pad", 0, 0.05, "norm", -4)
    elif name == "huafei":
        sox("-n", "-r", r, "-c", 1, out, "synth", 0.7, "whitenoise", "highpass", 2500, "tremolo", 17, 100,
            "fade", "q", 0.03, 0.7, 0.3, "norm", -8)
    elif name == "shachongji":
        sox("-n", "-r", r, "-c", 1, out, "synth", 0.65, "whitenoise", "highpass", 3500, "fade", "h", 0.05, 0.65, 0.35,
            "norm", -6)
    elif name == "shuihu":
        sox("-n", "-r", r, "-c", 1, out, "synth", 1.0, "brownnoise", "lowpass", 1400, "tremolo", 6, 70,
            "fade", "q", 0.1, 1.0, 0.4, "norm", -4)
    elif name == "treasure":
        melody(out, [("G5", 0.5), ("C5", 0.5), ("E5", 0.5), ("G5", 0.5), ("A5", 2)], 0.1, r, tmpdir, "sine", -8, "tre")
        sox(out, w("f"), "reverb", 50, "norm", -3)
        out = w("f")
    elif name == "stroke_right":
        # the practice board: a stroke written right, a soft two-note chime
        melody(out, [("E5", 1), ("A5", 2)], 0.09, r, tmpdir, "sine", -12, "sr")
        sox(out, w("f"), "reverb", 30, "norm", -6)
        out = w("f")
    elif name == "stroke_wrong":
        # the practice board: a stroke missed, a gentle low slide, never a buzzer
        sox("-n", "-r", r, "-c", 1, out, "synth", 0.3, "sine", "330-220", "fade", "q", 0.02, 0.3, 0.2, "norm", -9)
    elif name == "guo":
        sox("-n", "-r", r, "-c", 1, w("a"), "synth", 0.1, "sine", "700-250", "fade", "q", 0.005, 0.1, 0.06)
        melody(w("b"), [(None, 0.5), ("C5", 1), ("E5", 1), ("G5", 2)], 0.12, r, tmpdir, "pluck", -6, "guo")
        sox(w("a"), w("a"), w("c"), "pad", 0, 0.05)
        sox("-m", w("c"), w("b"), out, "norm", -3)
    elif name == "zhayouji":
        sox("-n", "-r", r, "-c", 1, w("a"), "synth", 0.18, "sine", "120-60", "fade", "q", 0.005, 0.18, 0.1, "pad", 0, 0.12)
        sox("-n", "-r", r, "-c", 1, w("b"), "synth", 0.5, "brownnoise", "lowpass", 900, "fade", "q", 0.05, 0.5, 0.2)
        sox(w("a"), w("a"), w("b"), out, "norm", -3)
    else:
        raise ValueError("unknown effect " + name)
    to_mp3(out, mp3, 48)


def clean(tmpdir):
    shutil.rmtree(tmpdir, ignore_errors=True)
