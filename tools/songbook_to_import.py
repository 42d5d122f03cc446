#!/usr/bin/env python3
"""Turns the sample song book's source (sample_songbook/lieder.txt) into the
import text of the sample generator (one song per entry, its records
separated by byte 29) and writes one MusicXML score and one MIDI file (the
song's audio file for playback) per song.

Usage: songbook_to_import.py <lieder.txt> <import text> <score folder>
"""
import os
import sys
from xml.sax.saxutils import escape

SEP = "\x1d"
TITLE = "\x02"
NUMBER = "\x0f!"
SETTINGS = "\x0f>"
PRINT = "\x0f$NR:"
APPENDIX = "\x06"
VERSE = "\t"
CHORDS = "\x10"

DURATIONS = {"w": 8, "h": 4, "q": 2, "e": 1}  # in eighths (divisions 2)
TYPES = {"w": "whole", "h": "half", "q": "quarter", "e": "eighth"}
# Ends a record in the import text; "|" is written as its escape "||".
RESERVED = "\u00a4"


def fail(msg):
    sys.stderr.write("songbook_to_import: %s\n" % msg)
    sys.exit(1)


def read_songs(path):
    songs = []
    with open(path, encoding="utf-8") as f:
        for n, raw in enumerate(f, 1):
            line = raw.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            key, _, value = line.partition(" ")
            value = value.strip()
            if any(c in value for c in RESERVED):
                fail("line %d: reserved character" % n)
            if key == "Lied":
                songs.append({"Lied": value, "Strophe": []})
            elif not songs:
                fail("line %d: %s before the first song" % (n, key))
            elif key == "Strophe":
                songs[-1]["Strophe"].append(value)
            elif key in ("Titel", "Druck", "Quelle", "Tonart", "Takt", "Weise", "Silben",
                         "Akkorde"):
                songs[-1][key] = value
            else:
                fail("line %d: unknown key %s" % (n, key))
    for s in songs:
        for key in ("Titel", "Druck", "Tonart", "Takt", "Weise"):
            if key not in s:
                fail("song %s has no %s" % (s["Lied"], key))
    return songs


def entry(song):
    records = [TITLE + song["Titel"], NUMBER + song["Lied"], SETTINGS + song["Lied"],
               PRINT + song["Druck"]]
    if "Quelle" in song:
        records.append(APPENDIX + song["Quelle"])
    records += [VERSE + v for v in song["Strophe"]]
    records.append(CHORDS + "TA=" + song["Tonart"].split()[0])
    if "Akkorde" in song:
        # Chord lines name their tones in lower case.
        records.append(CHORDS + "01 " + song["Akkorde"].lower())
    return SEP.join(records).replace("|", "||")


def parse_pitch(pitch, token):
    """Step letter, alteration and octave of a note such as "F#4"."""
    step, rest = pitch[0], pitch[1:]
    alter = 0
    if rest.startswith("#"):
        alter, rest = 1, rest[1:]
    elif rest.startswith("b"):
        alter, rest = -1, rest[1:]
    if step not in "CDEFGAB" or not rest.isdigit():
        fail("bad pitch in %s" % token)
    return step, alter, rest


def note_xml(token, syllable):
    pitch, _, dur = token.partition(":")
    dotted = dur.endswith(".")
    base = dur.rstrip(".")
    if base not in DURATIONS:
        fail("bad duration in %s" % token)
    length = DURATIONS[base] * 3 // 2 if dotted else DURATIONS[base]
    out = ["<note>"]
    if pitch == "r":
        out.append("<rest/>")
    else:
        step, alter, rest = parse_pitch(pitch, token)
        out.append("<pitch><step>%s</step>%s<octave>%s</octave></pitch>"
                   % (step, "<alter>%d</alter>" % alter if alter else "", rest))
    out.append("<duration>%d</duration><voice>1</voice><type>%s</type>" % (length, TYPES[base]))
    if dotted:
        out.append("<dot/>")
    if syllable is not None and pitch != "r":
        kind = syllable[1]
        out.append('<lyric number="1"><syllabic>%s</syllabic><text>%s</text></lyric>'
                   % (kind, escape(syllable[0])))
    out.append("</note>")
    return "".join(out)


def syllables(text):
    """Syllables with their MusicXML syllabic kind; "-" ends one inside a word."""
    result = []
    inside = False
    for s in text.split():
        cont = s.endswith("-")
        word = s.rstrip("-")
        if inside:
            kind = "middle" if cont else "end"
        else:
            kind = "begin" if cont else "single"
        result.append((word, kind))
        inside = cont
    return result


def score(song):
    beats, _, beat_type = song["Takt"].partition("/")
    fifths = int(song["Tonart"].split()[1])
    lyrics = syllables(song.get("Silben", ""))
    measures = []
    i = 0
    for m, bar in enumerate(song["Weise"].split("|"), 1):
        parts = ['<measure number="%d">' % m]
        if m == 1:
            parts.append("<attributes><divisions>2</divisions><key><fifths>%d</fifths></key>"
                         "<time><beats>%s</beats><beat-type>%s</beat-type></time>"
                         "<clef><sign>G</sign><line>2</line></clef></attributes>"
                         % (fifths, beats, beat_type))
        for token in bar.split():
            syl = None
            if not token.startswith("r") and i < len(lyrics):
                syl = lyrics[i]
                i += 1
            parts.append(note_xml(token, syl))
        parts.append("</measure>")
        measures.append("".join(parts))
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<score-partwise version="3.1">\n'
            "<work><work-title>%s</work-title></work>\n"
            '<part-list><score-part id="P1"><part-name>Melodie</part-name></score-part>'
            "</part-list>\n"
            '<part id="P1">\n%s\n</part>\n'
            "</score-partwise>\n" % (escape(song["Titel"]), "\n".join(measures)))


STEPS = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
TICKS = 240  # per eighth; 480 per quarter


def midi_number(pitch):
    step, alter, octave = parse_pitch(pitch, pitch)
    return 12 * (int(octave) + 1) + STEPS[step] + alter


def vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.insert(0, 0x80 | (n & 0x7F))
        n >>= 7
    return bytes(out)


def midi(song):
    """A Standard MIDI File (format 0) of the melody: organ, 96 quarters a
    minute."""
    events = bytearray()
    events += vlq(0) + bytes([0xFF, 0x51, 3]) + (625000).to_bytes(3, "big")
    events += vlq(0) + bytes([0xC0, 19])
    wait = 0
    for token in song["Weise"].replace("|", " ").split():
        pitch, _, dur = token.partition(":")
        base = dur.rstrip(".")
        length = DURATIONS[base] * 3 // 2 if dur.endswith(".") else DURATIONS[base]
        ticks = length * TICKS
        if pitch == "r":
            wait += ticks
            continue
        n = midi_number(pitch)
        events += vlq(wait) + bytes([0x90, n, 80])
        events += vlq(ticks) + bytes([0x80, n, 0])
        wait = 0
    events += vlq(wait) + bytes([0xFF, 0x2F, 0])
    header = b"MThd" + (6).to_bytes(4, "big") + (0).to_bytes(2, "big") + (1).to_bytes(2, "big")
    header += (2 * TICKS).to_bytes(2, "big")
    return header + b"MTrk" + len(events).to_bytes(4, "big") + bytes(events)


def main():
    if len(sys.argv) != 4:
        fail("usage: songbook_to_import.py <lieder.txt> <import text> <score folder>")
    songs = read_songs(sys.argv[1])
    if not songs or len(songs) > 255:
        fail("a sample song book holds 1 to 255 songs")
    with open(sys.argv[2], "w", encoding="utf-8", newline="\n") as out:
        out.write("Kopf\tLiederbuch Nord (Beispiel)\n")
        for n, song in enumerate(songs, 1):
            out.write("1 1 %d\t%s\n" % (n, entry(song)))
    os.makedirs(sys.argv[3], exist_ok=True)
    for song in songs:
        with open(os.path.join(sys.argv[3], song["Lied"] + ".xml"), "w", encoding="utf-8") as f:
            f.write(score(song))
        with open(os.path.join(sys.argv[3], song["Lied"] + ".mid"), "wb") as f:
            f.write(midi(song))


if __name__ == "__main__":
    main()
