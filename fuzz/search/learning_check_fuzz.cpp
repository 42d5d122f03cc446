/*
 * Loads arbitrary text as a question file and drives the learning check through several section
 * ranges. For each range it steps through the selected questions, splits the current answer into
 * solution and options, and feeds these to the judging functions. Loading must come before
 * selecting, and selecting before a question is set, because all steps share the state in one data
 * object. Broken guarantees abort the run.
 */
#include "core/string_lists.h"
#include "core/text_codec.h"
#include "search/learning_check_data.h"
#include "search/learning_check_tasks.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

// Any question file must read, filter, shuffle and load every entry without
// reading past a list, and every task must judge without harm.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    TLernzielkontrolleDaten d{QString(), QString()};
    d.Daten->AppendFromStringList(splitLines(decodeText(bytes, TextEncoding::Ansi)));
    // Seeding from the input size makes the shuffle repeat for the same input, so a failure can be
    // reproduced.
    d.Zufall.seed(uint32_t(size));
    d.AufrufAbschnitt = 1;
    d.LeseDaten();
    const int n = int(d.AbschnittNamen.size());
    // Runs from 0 to one past the section count, capped at 4: two sections give 0 to 3, ten give 0
    // to 4.
    for (int von = 0; von <= std::min(n, 3) + 1; ++von) {
        d.SetzeAbschnittD(von, von + (von % 2), von == 2 ? 3 : std::numeric_limits<int>::max(),
                          true, von != 1, true, false, von == 3, true);
        // Even an empty file or a range without sections must leave at least one selected
        // question.
        if (d.FragenAuswahl.Count() != d.AnzahlFragenAusgewaehlt || d.AnzahlFragenAusgewaehlt < 1)
            std::abort();
        // Starts one before the first question and ends one past the last; SetzeFrageD must pull
        // both back into range.
        for (int pos = -1; pos <= d.AnzahlFragenAusgewaehlt; ++pos) {
            d.AktuelleFrage = pos;
            d.SetzeFrageD();
            if (d.AktuelleFrage < 0 || d.AktuelleFrage >= d.AnzahlFragenAusgewaehlt)
                std::abort();
            const TLzkAntwort a = LzkAntwortZerlegen(d.AktAntwort);
            (void)LzkEinfachRichtig(a.Loesung, 1);
            (void)LzkMehrfachRichtig(a.Loesung, QList<bool>(12, true));
            (void)LzkOrdnenRichtig(a.Loesung, a.Optionen, a.Optionen);
            (void)LzkOrdnenLoesung(a.Loesung, a.Optionen, a.Optionen.mid(1));
            for (const QString &zeile : d.AktTyp4Liste)
                for (const TLueckenStueck &s : LueckentextZerlegen(zeile))
                    if (s.Luecke) {
                        (void)LueckenBreite(s.Text);
                        (void)LueckeVergleichen(s.Text, LueckeLoesungAnzeigen(s.Text));
                        // A plain solution always fits itself.
                        const bool schlicht = !s.Text.contains(u'%') && !s.Text.contains(u'§');
                        // Solutions containing % or § are exempt from having to match their own
                        // text.
                        if (schlicht && !LueckeVergleichen(s.Text, s.Text))
                            std::abort();
                    } else if (s.Text.isEmpty()) {
                        std::abort();
                    }
            d.ErgebnisSpeichern(pos % 2 == 0);
        }
    }
    return 0;
}
