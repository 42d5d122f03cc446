#pragma once
// Ranges the adapters give for Testament parts and whole books, and the
// Bible references that works without Bible text read through the work
// manager.

#include "textengine/lists/verse_list.h"
#include "textengine/wordindex/word_index_work.h"
#include "textengine/works/text_work.h"

#include <functional>

// The undefined range (all bytes 255).
void UndefinierterBereich(TStellenBereich &Bereich);
// The same for works without Testament parts: error 22 as well.
void OhneTestamente(TStellenBereich &Bereich);
// From the first verse of book Von to the last verse of book Bis (the
// range's slots kept); left as it was when a step sets an error.
void BuecherBereich(TTextObjekt &Werk, uint8_t Von, uint8_t Bis, TStellenBereich &Bereich);
// S read as Bible passages through the work's manager (slot byte 0); false
// with the error left set, error 12 when the manager is missing or nothing
// was found.
bool BibelstellenLesen(TTextObjekt &Werk, const QByteArray &S, int Kv,
                       TOperatorenStellenListe &Bibel);
// Each verse of every range of Bibel, labelled by the work manager and made
// a search text by Suchtext, looked up in word index Kon of the work (hits
// in slot U); the hits replace SL. An empty label stops with error 12 and
// Routine as its text; false then. With ErsatzKon, a verse that index Kon
// does not know is looked up there.
bool BibelstellenImIndex(TBawTextObjekt &Werk, const TOperatorenStellenListe &Bibel, int Kon,
                         uint8_t U, const std::function<QByteArray(const QString &)> &Suchtext,
                         const QString &Routine, TOperatorenStellenListe &SL, int ErsatzKon = 0);
