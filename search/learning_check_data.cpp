/*
 * Holds a learning check: its questions, the current selection and the stored results. LeseDaten
 * builds the full question list, SetzeAbschnittD filters it into the selection, and SetzeFrageD
 * loads the entry at AktuelleFrage into the Akt fields. ErgebnisSpeichern writes the outcome for
 * that same entry, and ErgebnisLesen lets a later selection leave out solved questions. Entry 0 of
 * a selection is always the preliminary note, so the questions start at index 1. Both INI objects
 * keep a current section, which each method sets before it reads or writes.
 */
#include "search/learning_check_data.h"

#include "core/string_routines.h"
#include "core/vocabulary/last_error.h"
#include "core/write_errors.h"

#include <algorithm>
#include <limits>

namespace {

// The identity holds numbers up to 255; a file's larger ones are not read.
constexpr int kMaxNummer = 255;

// The file bound to an INI object; an unreadable one gives an object bound
// to no file, so that nothing is written over it, and error 19.
std::shared_ptr<IVeskIni> oeffneIni(const QString &Datei)
{
    try {
        if (auto ini = CreateVeskIni(Datei))
            return ini;
    } catch (const EIniFileError &) {
        SetzeFehlerMitText(feLesefehler, Datei);
    }
    // Reached after a read error and also when the hook returned a null pointer.
    return CreateVeskIni(QString());
}

} // namespace

// Pads with zeros to at least three digits, 7 giving "007"; longer numbers are not cut. Keys in
// the files must have this form to be found.
QString LzkNummer3(int N) { return QStringLiteral("%1").arg(N, 3, 10, QLatin1Char('0')); }
QString LzkNummer2(int N) { return QStringLiteral("%1").arg(N, 2, 10, QLatin1Char('0')); }

// --- TFragenIdListe ----------------------------------------------------------

TFrageID TFragenIdListe::GetItems(int Index) const
{
    if (Index < 0 || Index >= Count())
        return {};
    return FItems[size_t(Index)];
}

// Writing beyond the end enlarges the list, and the gap fills with 0/0 entries, which read as the
// preliminary note. Negative positions are ignored.
void TFragenIdListe::SetItems(int Index, TFrageID Value)
{
    if (Index < 0)
        return;
    if (Index >= Count())
        FItems.resize(size_t(Index) + 1);
    FItems[size_t(Index)] = Value;
}

void TFragenIdListe::Swap(int Index1, int Index2)
{
    if (Index1 < 0 || Index2 < 0 || Index1 >= Count() || Index2 >= Count())
        return;
    std::swap(FItems[size_t(Index1)], FItems[size_t(Index2)]);
}

// Both bounds are included and entries outside them keep their place. With 1 and 4 the draw is 0
// to 3, so positions 1 to 4 are swapped among themselves. An empty range must return early,
// because the distribution needs an upper bound not below the lower one.
void TFragenIdListe::Randomize(int Index1, int Index2, std::mt19937 &Zufall)
{
    if (Index2 < Index1)
        return;
    std::uniform_int_distribution<int> wurf(0, Index2 - Index1);
    for (int p = Index1; p <= Index2; ++p)
        Swap(p, Index1 + wurf(Zufall));
}

// Only shortens: a negative or larger number leaves the list as it is.
void TFragenIdListe::Kuerzen(int Anzahl)
{
    if (Anzahl >= 0 && Anzahl < Count())
        FItems.resize(size_t(Anzahl));
}

// --- TLernzielkontrolleDaten -------------------------------------------------

TLernzielkontrolleDaten::TLernzielkontrolleDaten(const QString &ADateiDaten,
                                                 const QString &ADateiErgebnisse)
    : DateiDaten(ADateiDaten), DateiErgebnisse(ADateiErgebnisse), Zufall(std::random_device{}())
{
    Daten = oeffneIni(DateiDaten);
    Ergebnisse = oeffneIni(DateiErgebnisse);
}

// Section 1, question 12 gives "Frage001-012"; the preliminary note is "Frage000-000".
QString TLernzielkontrolleDaten::frageSektion(TFrageID Id)
{
    return QStringLiteral("Frage") + LzkNummer3(Id.Abschnitt) + QLatin1Char('-')
           + LzkNummer3(Id.Frage);
}

QString TLernzielkontrolleDaten::AbschnittName(int Abschnitt) const
{
    return Abschnitt >= 1 && Abschnitt <= AbschnittNamen.size() ? AbschnittNamen.at(Abschnitt - 1)
                                                                : QString();
}

// AufrufAbschnitt must be set before the call, since it decides which section's question count is
// kept. The counters for right answers and attempts start again at 0.
void TLernzielkontrolleDaten::LeseDaten()
{
    AktuellerAbschnitt = AufrufAbschnitt;
    AbschnittNamen.clear();
    FragenAlle.Clear();
    Daten->SetCurSubKey(QStringLiteral("Abschnitte"));
    for (int i = 1; i <= kMaxNummer; ++i) {
        const QString wert = Daten->ReadString(LzkNummer3(i), QString());
        // The first missing number ends the list, so names have no gaps and section i is at index
        // i - 1, as AbschnittName expects.
        if (wert.isEmpty())
            break;
        const qsizetype strich = wert.indexOf(u'|');
        // "12|Name" means 12 questions in section "Name". Without "|" the whole value is the name
        // and the section has no questions. The limit of 255 keeps j within the 8 bits of a
        // question number.
        const int anzahl = strich < 0 ? 0
                                      : std::clamp(StrToIntTrim(QStringView(wert).left(strich)), 0,
                                                   kMaxNummer);
        const QString name = strich < 0 ? wert : wert.mid(strich + 1);
        if (i == AktuellerAbschnitt)
            AnzahlFragenImAbschnitt = anzahl;
        AbschnittNamen.append(name);
        for (int j = 1; j <= anzahl; ++j)
            FragenAlle.Add({uint8_t(i), uint8_t(j)});
    }
    AnzahlRichtig = 0;
    AnzahlVersuche = 0;
}

// Order matters: filter, shuffle, then cut, so that a limited selection from several sections is a
// random sample and not just the first questions.
void TLernzielkontrolleDaten::Filtern(int Von, int Bis, int Max, bool L1, bool L2, bool L3, bool L4,
                                      bool Ungeloeste, bool Mischen)
{
    FragenAuswahl.Clear();
    // The note is added before any filter and therefore survives all of them.
    FragenAuswahl.Add({});
    const bool wunsch[4] = {L1, L2, L3, L4};
    for (int i = 0; i < FragenAlle.Count(); ++i) {
        const TFrageID id = FragenAlle.GetItems(i);
        if (id.Abschnitt < Von || id.Abschnitt > Bis)
            continue;
        Daten->SetCurSubKey(frageSektion(id));
        const int level = Daten->ReadInteger(QStringLiteral("Level"), 0);
        // Only levels 1 to 4 can be deselected. A question without a level reads as 0 and always
        // passes.
        if (level >= 1 && level <= 4 && !wunsch[level - 1])
            continue;
        if (Ungeloeste && ErgebnisLesen(id))
            continue;
        FragenAuswahl.Add(id);
    }
    const int n = FragenAuswahl.Count();
    if (Mischen) {
        // The ranges start at 1 to keep the note in front. With a single section the last question
        // also stays in its place; with several, all of them are shuffled.
        if (Von < Bis)
            FragenAuswahl.Randomize(1, n - 1, Zufall);
        else
            FragenAuswahl.Randomize(1, n - 2, Zufall);
    }
    // n includes the note, hence the extra 1: with 30 questions and Max 10 the list is cut to 11
    // entries. A Max of 0 or less leaves only the note.
    if (Max < n - 1)
        FragenAuswahl.Kuerzen(std::max(Max, 0) + 1);
}

void TLernzielkontrolleDaten::SetzeAbschnittD(int Von, int Bis, int Max, bool L1, bool L2, bool L3,
                                              bool L4, bool Ungeloest, bool Mischen)
{
    Filtern(Von, Bis, Max, L1, L2, L3, L4, Ungeloest, Mischen);
    AktuellerAbschnitt = Von;
    // This count includes the note, which is why SetzeFrageD subtracts 1 for the title. Filtern
    // alone doesn't update it.
    AnzahlFragenAusgewaehlt = FragenAuswahl.Count();
    AktuelleFrage = 0;
}

void TLernzielkontrolleDaten::SetzeFrageD()
{
    RichtigZaehlenErlaubt = true;
    // A position asked for by a link may lie beyond a shorter selection:
    // the last entry is shown then.
    AktuelleFrage = std::clamp(AktuelleFrage, 0, std::max(FragenAuswahl.Count() - 1, 0));
    const TFrageID id = FragenAuswahl.GetItems(AktuelleFrage);
    Daten->SetCurSubKey(frageSektion(id));
    AktTyp = Daten->ReadInteger(QStringLiteral("Typ"), 0);
    AktFrage = Daten->ReadString(QStringLiteral("F"), QString());
    AktAntwort = Daten->ReadString(QStringLiteral("A"), QString());
    if (AktuelleFrage > 0)
        FrageTitel = QStringLiteral("Aufgabe ") + QString::number(AktuelleFrage)
                     + QStringLiteral(" von ") + QString::number(AnzahlFragenAusgewaehlt - 1)
                     + QStringLiteral("   (Abschnitt ") + AbschnittName(id.Abschnitt)
                     + QLatin1Char(')');
    else
        FrageTitel = QStringLiteral("Vorbemerkung");
    AktTyp4Liste.clear();
    if (AktTyp == lzkLueckentext) {
        // The lines have the keys "01", "02" and so on; the first missing or empty one ends the
        // list.
        for (int i = 1;; ++i) {
            const QString zeile = Daten->ReadString(LzkNummer2(i), QString());
            if (zeile.isEmpty())
                break;
            AktTyp4Liste.append(zeile);
        }
    }
}

// The result goes to key "F012" in section "Abschnitt001" for question 12 of section 1. It is
// flushed at once, so a write failure is reported for this very answer.
bool TLernzielkontrolleDaten::ErgebnisSpeichern(bool Richtig)
{
    const TFrageID id = FragenAuswahl.GetItems(AktuelleFrage);
    // The preliminary note has no result; skipping it counts as success.
    if (id.Abschnitt == 0)
        return true;
    Ergebnisse->SetCurSubKey(QStringLiteral("Abschnitt") + LzkNummer3(id.Abschnitt));
    Ergebnisse->WriteInteger(QStringLiteral("F") + LzkNummer3(id.Frage), Richtig ? 1 : 0);
    try {
        Ergebnisse->FlushFile();
    } catch (const EIniFileError &) {
        setWriteError(feSchreibfehler, DateiErgebnisse);
        return false;
    }
    return true;
}

// A question never answered and one answered wrongly both give false. The call moves the current
// section of Ergebnisse, not that of Daten.
bool TLernzielkontrolleDaten::ErgebnisLesen(TFrageID Frage)
{
    Ergebnisse->SetCurSubKey(QStringLiteral("Abschnitt") + LzkNummer3(Frage.Abschnitt));
    return Ergebnisse->ReadInteger(QStringLiteral("F") + LzkNummer3(Frage.Frage), 0) > 0;
}
