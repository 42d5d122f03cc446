#!/usr/bin/env python3
"""Turns a Strong's dictionary exported from Debian's SWORD module
(sword-dict-strongs-greek or -hebrew, exported with mod2imp) into the import
text of the generator for the word-list work of that language (component
GrWorte or HebWorte): entry n stands at book n div 1000 + 1, chapter
(n mod 1000) div 100 + 1, verse n mod 100, as the word-list works number
their entries, so that "G3056" or "H7225" opens the entry of that number.
Each entry is its headword (the transliteration without its marks, text kind
7, the word list's headword index) followed by the transliteration, the
pronunciation and the definition (normal text). Numbers without an entry get
a "-", so that every chapter runs without gaps from verse 0.
Usage: strongs_to_import.py <imp file> <component name> <import text>"""
import html
import re
import sys
import unicodedata

KEY = re.compile(r"^\$\$\$0*(\d+)\s*$")
TAG = re.compile(r"<[^>]*>")
LINE_BREAK = re.compile(r"<lb\s*/>")


def ansi(text):
    # The work's text is in the ANSI code page: letters it cannot hold lose
    # their marks (or are left out).
    out = []
    for ch in text:
        try:
            ch.encode("cp1252")
            out.append(ch)
        except UnicodeEncodeError:
            base = "".join(c for c in unicodedata.normalize("NFD", ch)
                           if not unicodedata.combining(c))
            try:
                base.encode("cp1252")
                out.append(base)
            except UnicodeEncodeError:
                pass
    return "".join(out)


def plain(fragment):
    text = html.unescape(TAG.sub("", LINE_BREAK.sub(" ", fragment)))
    # "|" starts an escape in the import notation.
    return " ".join(ansi(text).replace("|", "/").split())


def field(entry, pattern):
    m = re.search(pattern, entry, re.S)
    return plain(m.group(1)) if m else ""


def unmarked(text):
    return "".join(c for c in unicodedata.normalize("NFD", text) if not unicodedata.combining(c))


def entry_text(entry):
    m = re.search(r'<orth[^>]*type="trans"[^>]*>(.*?)</orth>', entry, re.S)
    trans = " ".join(unmarked(html.unescape(TAG.sub("", m.group(1)))).split()) if m else ""
    pron = field(entry, r"<pron[^>]*>(.*?)</pron>")
    body = re.sub(r"<orth[^>]*>.*?</orth>|<pron[^>]*>.*?</pron>", " ", entry, flags=re.S)
    text = plain(body)
    if pron:
        text = pron + ": " + text
    if m:
        text = field(entry, r'<orth[^>]*type="trans"[^>]*>(.*?)</orth>') + ", " + text
    # The headword without its marks, as the word index knows it.
    head = ansi(trans).replace("|", "/")
    return ("|B%s|N %s" % (head, text)) if head else (text or "-")


def main():
    src, komp, dst = sys.argv[1], sys.argv[2], sys.argv[3]
    entries = {}
    number, lines = None, []
    with open(src, encoding="utf-8", errors="replace") as f:
        for line in f:
            m = KEY.match(line)
            if m:
                if number is not None:
                    entries[number] = "".join(lines)
                number, lines = int(m.group(1)), []
            elif number is not None:
                lines.append(line)
    if number is not None:
        entries[number] = "".join(lines)
    if len(entries) < 1000:
        sys.exit("strongs_to_import: only %d entries found" % len(entries))
    last = max(entries)
    with open(dst, "w", encoding="utf-8") as out:
        out.write("Kopf\tDateiname=%s.evt\n" % komp)
        for n in range(0, last + 1):
            b, k, v = n // 1000 + 1, (n % 1000) // 100 + 1, n % 100
            text = entry_text(entries[n]) if n in entries else "-"
            out.write("%d %d %d\t%s\n" % (b, k, v, text))
    print("strongs_to_import: %s, %d entries up to %d" % (komp, len(entries), last))


if __name__ == "__main__":
    main()
