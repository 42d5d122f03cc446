#pragma once
// Runs a reader's streams through the merge, the clean-up steps and the
// transposition, as the song view does, with one verse under the staves.
#include "songs/assembly/transposition.h"

#include <memory>
#include <vector>

inline void liedVerarbeiten(std::unique_ptr<TSteuerStream> steuer,
                            std::vector<std::unique_ptr<TNotenStream>> noten, const TMusicTyp &mt,
                            int transponierung)
{
    TLiedImFertigFormatTransp lied;
    lied.MusicTyp = mt;
    lied.Wk3Alt = true;
    lied.Transponierung = transponierung;
    lied.SetzeSteuerStream(std::move(steuer));
    int slot = 1;
    for (auto &n : noten) {
        if (slot > 98)
            break;
        lied.Streams[std::size_t(slot++)] = std::move(n);
    }
    lied.Streams[std::size_t(slot)] = TTextstream::CreatePChar(
        "1. Lob \xA7<Gott>\xA7 $ sin/ gen a_b ~ %");
    lied.SetzeSpezialstreams();
    lied.StrophenziffernHozizontal();
    lied.Mischer();
    lied.UnsichtbareLoeschen();
    lied.SetzeSpezialstreams();
    lied.SetzeKlammerTaktAngabe();
    lied.LeerItemsEntfernen();
    lied.SchraegstrichVerschieben();
    lied.AtemzeichenVerschieben();
    lied.TransponierenAlles();
    lied.BindeboegenHalteboegenBalken();
    lied.StrophenziffernVertikal();
}
