#!/usr/bin/env python3
"""Turns the plain King James text printed by diatheke into the fixture
import text of the generator: "Kopf<TAB>header", then one line per verse,
"book chapter verse<TAB>text", books in standard numbering (1-39, 50-76).
With headings in the export (diatheke -o h), each heading stands once on
the line before the verse it belongs to; the psalm titles become headings
(text kind 2) at the start of the first verse of their psalm. Each verse
text then begins with its number as verse label ("|V" … "|N"), as the texts
of the installed works do, so that running text shows its verses.
With Strong's numbers in the export (diatheke -o n), the numbers of a verse
become lemma links after its text, in the order of its words (each once): the
number as a cross-reference span (text kind 4, which the word indexes leave
out) whose description (code 15, "}") is the entry of that number in the
word-list work ("//GrW/G3056", "//HebW/H7225"). The verse text itself stays
as it was, and the headings lose their numbers. Genesis 1:1 ends with a
document link to the sample learning check "KJV_Bibelkunde.lzk".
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
STRONG = re.compile(r"\s*<([GH])0*(\d+)>")
# The short names of the word-list works of the two languages.
WORD_LISTS = {"G": "GrW", "H": "HebW"}


def lemma_links(text):
    links, seen = [], set()
    for m in STRONG.finditer(text):
        number = m.group(1) + m.group(2)
        if number not in seen:
            seen.add(number)
            links.append("|P%s|E}//%s/%s|N" % (number, WORD_LISTS[m.group(1)], number))
    return " ".join(links)


def without_numbers(text):
    return STRONG.sub("", text)


def clean(text):
    # "|" starts an escape in the import notation.
    return " ".join(text.replace("|", "/").split())


PSALMS = BOOKS["Psalms"]
# A document link (code 15 + ">") to the question file beside the work.
LEARNING_CHECK_LINK = "|PLernzielkontrolle Bibelkunde|E>KJV_Bibelkunde.lzk|N"


def main():
    src, dst = sys.argv[1], sys.argv[2]
    verses = []
    heading = []
    titles = 0
    with open(src, encoding="utf-8", errors="replace") as f:
        for line in f:
            line = line.rstrip("\n")
            m = VERSE.match(line)
            if not m:
                # A line without a reference is a heading of the next verse.
                if line.strip():
                    heading.append(without_numbers(line.strip()))
                continue
            if m.group(1) not in BOOKS:
                heading = []
                continue
            b, k, v = BOOKS[m.group(1)], int(m.group(2)), int(m.group(3))
            text = "|V%d|N %s" % (v, clean(without_numbers(m.group(4))) or "-")
            links = lemma_links(m.group(4))
            if links:
                text += " " + links
            if (b, k, v) == (1, 1, 1):
                # The sample learning check, reached from the first verse.
                text += " " + LEARNING_CHECK_LINK
            # Only the psalm titles are kept: the other headings are the
            # letters of Psalm 119 and the closing notes of the epistles,
            # which the export puts before the next book.
            if b == PSALMS and v == 1 and heading:
                text = "|U1" + clean(" ".join(heading)) + "|N" + text
                titles += 1
            heading = []
            verses.append((b, k, v, text))
    if len(verses) < 31000:
        sys.exit("kjv_to_import: only %d verses found" % len(verses))
    with open(dst, "w", encoding="utf-8") as out:
        out.write("Kopf\tDateiname=KJV.evt\n")
        for b, k, v, t in verses:
            out.write("%d %d %d\t%s\n" % (b, k, v, t))
    print("kjv_to_import: %d verses, %d psalm titles" % (len(verses), titles))


if __name__ == "__main__":
    main()
