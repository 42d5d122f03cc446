#!/usr/bin/env python3
"""Turns the plain King James text printed by diatheke into the fixture
import text of the generator: "Kopf<TAB>header", then one line per verse,
"book chapter verse<TAB>text", books in standard numbering (1-39, 50-76).
Each verse text begins with its number as verse label ("|V" … "|N"), as the
texts of the installed works do, so that running text shows its verses.
Usage: kjv_to_import.py <diatheke output> <import text>"""
import re
import sys

OT = ["Genesis", "Exodus", "Leviticus", "Numbers", "Deuteronomy", "Joshua", "Judges", "Ruth",
      "I Samuel", "II Samuel", "I Kings", "II Kings", "I Chronicles", "II Chronicles", "Ezra",
      "Nehemiah", "Esther", "Job", "Psalms", "Proverbs", "Ecclesiastes", "Song of Solomon",
      "Isaiah", "Jeremiah", "Lamentations", "Ezekiel", "Daniel", "Hosea", "Joel", "Amos",
      "Obadiah", "Jonah", "Micah", "Nahum", "Habakkuk", "Zephaniah", "Haggai", "Zechariah",
      "Malachi"]
NT = ["Matthew", "Mark", "Luke", "John", "Acts", "Romans", "I Corinthians", "II Corinthians",
      "Galatians", "Ephesians", "Philippians", "Colossians", "I Thessalonians",
      "II Thessalonians", "I Timothy", "II Timothy", "Titus", "Philemon", "Hebrews", "James",
      "I Peter", "II Peter", "I John", "II John", "III John", "Jude", "Revelation of John"]
BOOKS = {name: i + 1 for i, name in enumerate(OT)}
BOOKS.update({name: 50 + i for i, name in enumerate(NT)})

VERSE = re.compile(r"^\s*(.+?) (\d+):(\d+): ?(.*)$")


def clean(text):
    # "|" starts an escape in the import notation.
    return " ".join(text.replace("|", "/").split())


def main():
    src, dst = sys.argv[1], sys.argv[2]
    verses = []
    with open(src, encoding="utf-8", errors="replace") as f:
        for line in f:
            line = line.rstrip("\n")
            m = VERSE.match(line)
            if m and m.group(1) in BOOKS:
                verses.append([BOOKS[m.group(1)], int(m.group(2)), int(m.group(3)), m.group(4)])
            # Lines without a reference are headings (psalm titles and the
            # like), which the export repeats before later verses: left out.
    if len(verses) < 31000:
        sys.exit("kjv_to_import: only %d verses found" % len(verses))
    with open(dst, "w", encoding="utf-8") as out:
        out.write("Kopf\tDateiname=KJV.evt\n")
        for b, k, v, t in verses:
            t = clean(t) or "-"
            out.write("%d %d %d\t|V%d|N %s\n" % (b, k, v, v, t))


if __name__ == "__main__":
    main()
