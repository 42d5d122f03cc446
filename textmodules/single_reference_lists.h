#pragma once
// Works whose typed references are lists of single references ("book
// chapter,verse" and ranges, split at ";" and "-") read by the shared
// single-reference parser rather than by the Bible reference parser.

#include "core/vocabulary/last_error.h"
#include "textengine/lists/verse_list.h"

#include <QByteArray>

template<class Basis> class TEinzelangabenWerk : public Basis {
public:
    void AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int Kv,
                            TOperatorenStellenListe &SL) override
    {
        LoescheFehler();
        this->AngabenListe2ListeSB(S, Default.U, SL);
    }
    bool EinzelStAngabe2ListeSB(QByteArray &S, const TStelle &Default, TStellenBereich &SB) override
    {
        return this->EinzelAngabe2Bereich(S, Default.U, SB);
    }
};
