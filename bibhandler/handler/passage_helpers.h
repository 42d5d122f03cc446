#pragma once
// Program-wide routines the windows use on passages and that reach the works
// through the Bible handler: the plain text of the passages named in a
// reference, the text of a link for an export, moving passages into another
// work, asking before an operation on many passages, and cleaning a verse
// list according to a setting. They use GlobalBibHandler; without one they
// give empty texts and leave the lists alone.

#include "textengine/lists/verse_list.h"

#include <QString>

#include <cstdint>
#include <functional>

class IErgebnis;
class QObject;

// The text kinds of the referenced passages in a link's content.
inline constexpr uint32_t kArtenVerweisinhalt = 491971;

// The plain text of the passages named in Angabe, in the text kinds Arten;
// with a marker only the part after the marker's control sequence. Empty
// when the reference cannot be parsed.
QString StellentextHolen(const QString &Angabe, const QString &Marker, uint32_t Arten);
// The link text of an export: empty, the reference ("verweis" in Art), and
// with "verweisinhalt" also CR LF and the text of the referenced passages.
QString VerweisTextFuerExport(const QString &Kuerzel, const QString &Verweis, const QString &Art);
// Puts a passage into another work slot, its book through the standard
// numbering.
void StelleAufWerkUmstellen(TStelle &Stelle, uint8_t Werk);
void ListeAufWerkUmstellen(uint8_t Werk, IErgebnis &Erg);
// True when the list holds fewer than Limit passages, or the user answers
// Yes to the question of language text 3000003.
bool FrageBeiVielenStellen(QObject *Owner, TOperatorenStellenListe &Liste, int Limit);
// Sorts and merges the list when the setting is on or when sorting passage
// lists is not offered to the user.
void BereinigeListeNachEinstellung(TOperatorenStellenListe &Liste, bool Einstellung);
// Whether the program offers sorting passage lists; the shell installs its
// availability check, the default says yes.
extern std::function<bool()> GlobalStellenlistenSortierbar;
