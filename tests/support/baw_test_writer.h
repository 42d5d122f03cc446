#pragma once
// A small writer of word indexes (".baw") for tests and benchmarks, written
// from the file layout on its own (it shares no code with the reader), and a
// helper that collects the index words of a work's verses.

#include "core/vocabulary/verse_address.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>
#include <vector>

class TBax;
class TTextObjekt;

struct BawTestWort {
    enum class Liste { Keine, Plain, Gepackt };
    QByteArray wort;              // ANSI bytes, already in index letters
    std::vector<TStelle> stellen; // book, chapter, verse (the slot is ignored)
    int32_t anzahl = -1;          // the count stored; -1: the number of verses
    Liste liste = Liste::Plain;
};

struct BawTestOptionen {
    uint16_t flags = 0x0001 | 0x0004; // front-coded words, block infos in CP1252
    int worteJeBlock = 0;             // at most this many words per block; 0: as many as fit
};

// The file bytes; an empty array and a message when a word cannot be coded
// (not sorted, a letter outside the 5-bit code, a list the verse index
// cannot pack). Packed lists need `bax`.
QByteArray schreibeBawTestIndex(const std::vector<BawTestWort> &woerter,
                                const BawTestOptionen &optionen, const TBax *bax,
                                QString *fehler = nullptr);
bool schreibeBawTestDatei(const QString &datei, const std::vector<BawTestWort> &woerter,
                          const BawTestOptionen &optionen, const TBax *bax,
                          QString *fehler = nullptr);

// The words of the text kinds `textarten` (1: the normal text) of every
// verse, the way an index is built: letters through the standard letter
// table, the argument of codes 30 and 31 skipped, each word upper-cased.
// Every word maps to its verses in order.
std::map<QByteArray, std::vector<TStelle>>
sammleIndexWoerter(TTextObjekt &werk, const std::vector<TStelle> &verse, uint32_t textarten = 1);
// The words of one verse text (already filtered), in order of appearance.
std::vector<QByteArray> woerterDesTextes(const QByteArray &text);

// Turns the collected words into index words with lists of the given kind.
std::vector<BawTestWort> alsTestWoerter(const std::map<QByteArray, std::vector<TStelle>> &woerter,
                                        BawTestWort::Liste liste);
