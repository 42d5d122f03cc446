#pragma once
// Passage-list files (".sl"): a search result's source text and verse list
// as 8-bit text lines ending in CR LF. Works are named by Bible number, never
// by slot, so that a file stays valid across reloads:
//
//   #VESK,STL1,Stellenliste
//   @Quelle=#Stelle(Joh 3,16)
//   //57/
//   $2B0310
//   $2B0310-$2B0312
//
// The reader and writer are operations of the handler (StellenlisteLaden,
// StellenlisteSpeichern); the helpers here hold the parts without works.

#include <QByteArray>
#include <QString>

#include <cstdint>

inline constexpr char kStellenlisteKopf[] = "#VESK,STL1,Stellenliste";
// The writer's limit: longer lists are refused (error 12), nothing written.
inline constexpr int kStellenlisteMaxEintraege = 65535;
// Files read as passage lists are at most this big; larger ones are refused
// (error 17) before a line is read.
inline constexpr int64_t kStellenlisteMaxBytes = 4 * 1024 * 1024;

// Bible numbers after whose work line lines beginning with "#" are passages
// of a liturgy book, not comments.
bool istAgendenBibNr(int32_t BibNr);

// The backup name of a file about to be overwritten: its extension replaced
// by "~" and the extension's first two characters ("x.sl" → "x.~sl",
// "x.txt" → "x.~tx", "x" → "x.~").
QString StellenlisteSicherungsname(const QString &Datei);

// A "$" passage line: book, chapter and verse as two hexadecimal digits each,
// and for a range "-" and the end passage ("$2B0310-$2B0312"; the ninth
// character is not examined). False for a line of another form.
bool StellenlisteHexZeile(const QByteArray &Zeile, uint8_t Von[3], uint8_t Bis[3], bool &Bereich);
