/*
 * Collects references from one work, to its pictures or its synopsis texts, and files them as
 * notes under the Bible passages concerned. The first Items call builds the store: aufbauen
 * prepares the members and runs Einlesen, which hands its finds to EintragHinzufuegen. That method
 * parses the passage and stores a text made by EintragText. Later calls only look up the requested
 * place. The parse list SL exists only during building, so entries can be added only from within
 * Einlesen.
 */
#include "bibhandler/notes/extra_info_lists.h"

#include "core/code_pages.h"
#include "core/string_routines.h"
#include "textengine/works/bible_work.h"
#include "core/vocabulary/last_error.h"
#include "textengine/lists/verse_list.h"
#include "textengine/works/verse_text_services.h"
#include "textengine/works/work_manager.h"

#include <algorithm>

namespace {

constexpr QChar kCode4(4);
constexpr QChar kCode15(15);
constexpr QChar kCode29(29);
constexpr QChar kCode30(30);
// Character 142 of the Western code page: the mark of info references.
constexpr QChar kInfoMarke(0x017D);
// Text kind 8 (bit n stands for kind n + 1).
constexpr uint32_t kArtSynopse = 1u << 7;

// An opening mark pairs with the next closing mark, without regard to nesting: "(a(b)c)d" becomes
// "c)d". An opening mark without a closing one ends the search and stays in the text.
void removeSpans(QString &s, QChar auf, QChar zu)
{
    for (;;) {
        const qsizetype a = s.indexOf(auf);
        if (a < 0)
            return;
        const qsizetype z = s.indexOf(zu, a + 1);
        if (z < 0)
            return;
        s.remove(a, z - a + 1);
    }
}

} // namespace

// --- TNotizZusatzInfosListe -----------------------------------------------------------

TNotizZusatzInfosListe::TNotizZusatzInfosListe(TBibel *Bibel, IWerkMgr *AWerkMgr)
    : FBibel(Bibel), FWerkMgr(AWerkMgr)
{}

TNotizZusatzInfosListe::~TNotizZusatzInfosListe() = default;

QString TNotizZusatzInfosListe::BildLabel()
{
    return QStringLiteral("Bild") + kCode30 + u'x' + QChar(0x00F6) + kCode30 + u'0' + u' ';
}

// Without a work, this and the following accessors up to beschreibungZuGrafikdatei give an empty
// value instead of failing.
QString TNotizZusatzInfosListe::textkuerzel() const
{
    return FBibel ? FBibel->HoleTextkuerzel() : QString();
}

QString TNotizZusatzInfosListe::kompname() const
{
    return FBibel ? FBibel->HoleKompname() : QString();
}

QStringList TNotizZusatzInfosListe::inhaltAnzeige() const
{
    return FBibel ? FBibel->InhaltAnzeige() : QStringList();
}

QStringList TNotizZusatzInfosListe::inhaltZiel() const
{
    return FBibel ? FBibel->InhaltZiel() : QStringList();
}

QByteArray TNotizZusatzInfosListe::beschreibungZuGrafikdatei(const QString &Nummer) const
{
    return FBibel ? FBibel->HoleBeschreibungZuGrafikdatei(Nummer) : QByteArray();
}

uint8_t TNotizZusatzInfosListe::suchUebers() const
{
    if (!FWerkMgr)
        return 0;
    return FWerkMgr->SucheUebersFuerBibelstellensuche(FBibel ? FBibel->GetDesc() : nullptr, 255);
}

// FNotizen is created first because Items takes its existence as the sign that building is done; a
// work without references is therefore not read again. TmpDef carries the search slot U as the
// default for parsing passages.
void TNotizZusatzInfosListe::aufbauen() const
{
    FNotizen = std::make_unique<TNotizen>(FWerkMgr);
    Notiz = std::make_unique<TNotiz>();
    SL = std::make_unique<TOperatorenStellenListe>();
    TmpDef = kStelleUndefiniert;
    U = suchUebers();
    TmpDef.U = U;
    LoescheFehler();
    // Building fills the private store only; the list is otherwise unchanged.
    const_cast<TNotizZusatzInfosListe *>(this)->Einlesen();
    SL.reset();
    LoescheFehler();
}

QString TNotizZusatzInfosListe::Items(int, const TStelle &St) const
{
    // Building and converting use the same error state as the caller, so a pending error is saved
    // here and put back with its text before returning.
    const int32_t vorher = HoleFehler();
    const QString vorherText = GlobalFehlerText.get();
    LoescheFehler();
    if (!FNotizen)
        aufbauen();
    QString text;
    if (FWerkMgr && FNotizen->Count() > 0) {
        // Notes are filed with U as the default slot, so the requested place goes through the
        // standard numbering into that of U before the lookup.
        TStelle s = FWerkMgr->StelleStandard(St);
        s.U = U;
        s = FWerkMgr->StelleSpeziell(s);
        if (HoleFehler() == 0)
            text = FNotizen->NzHoleString(*Notiz, s);
    }
    LoescheFehler();
    if (vorher != 0)
        SetzeFehlerMitText(vorher, vorherText);
    return text;
}

// Takes out the first occurrence of each marker that EintragText may have put in, leaving the bare
// reference.
void TNotizZusatzInfosListe::ZusatzVerweisBearbeiten(QString &S)
{
    for (const QString &weg : {BildLabel(), SynopseLabel, QStringLiteral("\u00B7")}) {
        const qsizetype p = S.indexOf(weg);
        if (p >= 0)
            S.remove(p, weg.size());
    }
    S = TrimSpacesL(S);
}

QString TNotizZusatzInfosListe::EintragText(const QString &Ziele, const QString &Label,
                                            const QString &Dateiteil) const
{
    const QString komp = kompname();
    const QStringList ziele = Ziele.split(u';');
    QString liste;
    // Each target gets its own link. For "0012;0034" the first piece reads "0012 ·" followed by
    // the link to 0012, the second "0034" followed by its own.
    for (qsizetype i = 0; i < ziele.size(); ++i) {
        if (i > 0)
            liste += kCode4 + QStringLiteral(" ");
        liste += ziele[i];
        if (i + 1 < ziele.size())
            liste += QStringLiteral(" \u00B7");
        liste += kCode15 + QStringLiteral("]//") + komp + u'/' + ziele[i];
    }
    QString t;
    t += QString(kCode4) + kCode30 + u'W' + QChar(0x00C4) + kCode30 + u'0' + textkuerzel()
         + QStringLiteral(": ") + Label + liste + kCode4;
    t += QString(kCode29) + kCode15 + u'$' + kInfoMarke + QStringLiteral("T://") + komp + u'/'
         + Ziele;
    t += QString(kCode29) + kCode15 + u'$' + kInfoMarke + QStringLiteral("G://") + komp + u'/'
         + Dateiteil;
    return t;
}

// A range is filed under its start: "Mt 5,3-12" is parsed as "Mt 5,3". A passage that cannot be
// parsed is dropped and its error cleared, so the remaining entries still get in.
void TNotizZusatzInfosListe::EintragHinzufuegen(const QString &Stellentext, const QString &Ziele,
                                                const QString &Label, const QString &Dateiteil)
{
    if (!FWerkMgr || !FNotizen)
        return;
    QString s = Stellentext;
    const qsizetype strich = s.indexOf(u'-');
    if (strich >= 0)
        s.truncate(strich);
    SL->FreeAll();
    // Parsing gets a copy, so TmpDef stays the same for every entry.
    TStelle def = TmpDef;
    LoescheFehler();
    FWerkMgr->StellenAngabe2ListeU(s, def, *SL, 0);
    if (HoleFehler() != 0 || SL->Count() == 0) {
        LoescheFehler();
        return;
    }
    TStellenBereich b;
    // Only the start of the first range counts; further places in the same text get no note.
    SL->GetBereich(b, 0);
    Notiz->Clear();
    Notiz->Stelle = b.Von;
    Notiz->Typ = kNotizText;
    Notiz->FNDaten = EintragText(Ziele, Label, Dateiteil);
    FNotizen->NbHinzu(*Notiz);
    LoescheFehler();
}

// --- pictures ------------------------------------------------------------------------

QString TInhTitelZusatzInfosListe::Items(int I, const TStelle &St) const
{
    QString text = TInhZusatzInfosListe::Items(I, St);
    // Picture entries are built to end with the first picture number, so the last four characters
    // serve as the key for the description. A shorter text, such as an empty one, is returned
    // unchanged.
    if (text.size() >= 4) {
        const QByteArray b = beschreibungZuGrafikdatei(text.right(4));
        if (!b.isEmpty())
            text += QStringLiteral(" (") + ansiToUnicode(b) + u')';
    }
    return text;
}

// Reads display lines and targets as parallel lists, joins neighbouring lines for the same passage
// into one group, then files one entry per group.
void TInhTitelZusatzInfosListe::BilderEinlesen(const QString &Praefix, const QString &Ext)
{
    const QStringList anzeige = inhaltAnzeige();
    const QStringList ziel = inhaltZiel();
    struct Gruppe {
        QString Stelle;
        QString Ziele;
    };
    std::vector<Gruppe> gruppen;
    QString letzte;
    bool gefunden = false;
    for (qsizetype i = 0; i < anzeige.size(); ++i) {
        const QString &z = anzeige[i];
        if (!gefunden) {
            gefunden = z.trimmed() == QStringLiteral("Bilder nach Bibelstellen");
            continue;
        }
        // A line without the indent is skipped but does not end the section.
        if (!z.startsWith(QStringLiteral("   ")))
            continue;
        QString s = z.trimmed();
        const qsizetype strich = s.indexOf(u'-');
        if (strich >= 0)
            s.truncate(strich);
        // Searching from index 3 spares the dot of a numbered book as in "1. Mose", while "Mt
        // 5,3.7" is cut to "Mt 5,3".
        const qsizetype punkt = s.indexOf(u'.', 3);
        if (punkt >= 0)
            s.truncate(punkt);
        const QString t = i < ziel.size() ? ziel[i] : QString();
        // Only consecutive lines are merged; a passage that returns later starts a new group.
        if (!gruppen.empty() && s == letzte)
            gruppen.back().Ziele += u';' + t;
        else
            gruppen.push_back({s, t});
        letzte = s;
    }
    for (Gruppe &g : gruppen) {
        // More than four characters means more than one target. Sorting puts the lowest first, and
        // that one names the file: "0034;0012" leads to "0012".
        if (g.Ziele.size() > 4) {
            QStringList l = g.Ziele.split(u';');
            for (QString &e : l)
                e = e.trimmed();
            l.sort();
            g.Ziele = l.join(u';');
        }
        g.Ziele = g.Ziele.trimmed();
        g.Stelle = g.Stelle.trimmed();
        if (g.Stelle == g.Ziele)
            continue;
        const QString erstes = g.Ziele.section(u';', 0, 0);
        const QString dateiteil = Praefix + erstes + u'.' + Ext + QStringLiteral("|Bild ") + erstes;
        EintragHinzufuegen(g.Stelle, g.Ziele, BildLabel(), dateiteil);
    }
}

// --- synopsis ------------------------------------------------------------------------

QStringList TSynopseZusatzInfosListe::SynopseVerweise(const QString &Text)
{
    QString s = Text;
    qsizetype vorher = -1;
    while (vorher != s.size()) {
        vorher = s.size();
        removeSpans(s, u'(', u')');
        removeSpans(s, u'[', u']');
    }
    s = s.trimmed();
    while (s.startsWith(u';'))
        s.remove(0, 1);
    QStringList r;
    for (const QString &teil : s.split(u';')) {
        const QString t = teil.trimmed();
        if (!t.isEmpty())
            r << t;
    }
    return r;
}

// The cast also fails for a null FBibel, so naechsteStelle may use the pointer once this has
// returned true.
bool TSynopseZusatzInfosListe::ersteStelle(TStelle &St) const
{
    if (!dynamic_cast<TEvtServiceBibel *>(FBibel))
        return false;
    LoescheFehler();
    FBibel->FirstStelle(St);
    return HoleFehler() == 0;
}

bool TSynopseZusatzInfosListe::naechsteStelle(TStelle &St) const
{
    FBibel->NextVers(St);
    return HoleFehler() == 0;
}

QString TSynopseZusatzInfosListe::stelleBezeichnung(const TStelle &St) const
{
    return FWerkMgr ? FWerkMgr->HoleStelleBezeichnung(St).left(255) : QString();
}

QString TSynopseZusatzInfosListe::synopsenText(const TStelle &St) const
{
    auto *w = dynamic_cast<TEvtServiceBibel *>(FBibel);
    return w ? ansiToUnicode(w->HoleStelleTextartClean(St, kArtSynopse)) : QString();
}

// Turns the references round: if the text at Mt 3,1 names "Mk 1,4; Lk 3,3", a note is filed under
// each of these two, pointing back to Mt 3,1.
void TSynopseZusatzInfosListe::Einlesen()
{
    TStelle st;
    if (!ersteStelle(st))
        return;
    do {
        const QString label = stelleBezeichnung(st);
        const QString text = synopsenText(st);
        // naechsteStelle takes any pending error as the end of the work, so one left by reading
        // this verse must go first.
        LoescheFehler();
        for (const QString &v : SynopseVerweise(text))
            EintragHinzufuegen(v, label, SynopseLabel, QString());
    } while (naechsteStelle(st));
}
