/*
 * Gives a work its table of contents, verse text with additional information appended, and its
 * entry in the work factory. The contents are two lists, display text and target, built on first
 * request from companion files or else by walking through the books. Verse text is read by the
 * base level and then extended in the same buffer, by one template for both character widths.
 * Failures travel through the shared error state, so a loop that tests HoleFehler needs it cleared
 * beforehand.
 */
#include "textengine/works/bible_work.h"

#include "core/code_pages.h"
#include "core/vocabulary/last_error.h"

#include <QFile>

namespace {

// Lines of a text file; a file that cannot be read raises.
QStringList readLines(const QString &Name)
{
    QFile f(Name);
    if (!f.open(QIODevice::ReadOnly))
        throw ETavroException(QStringLiteral("Datei kann nicht gelesen werden: ") + Name);
    return TTvzTextObjekt::zeilenAusBytes(f.readAll());
}

// Strips codes 0 to 32 at both ends, control codes included, but keeps a no-break space (160),
// which QString::trimmed would remove.
QString trimDelphi(const QString &s)
{
    qsizetype a = 0, e = s.size();
    while (a < e && s[a].unicode() <= 32)
        ++a;
    while (e > a && s[e - 1].unicode() <= 32)
        --e;
    return s.mid(a, e - a);
}

// The byte of a text buffer character as the additional-information rules see it.
uint16_t charAt(const TTextAnsi &t, int i) { return uint8_t(t.Puffer[size_t(i)]); }
uint16_t charAt(const TTextUni &t, int i) { return t.Puffer[size_t(i)]; }
void appendChar(TTextAnsi &t, uint16_t c) { t.ZeichenAnhaengen(char(c)); }
void appendChar(TTextUni &t, uint16_t c) { t.ZeichenAnhaengen(char16_t(c)); }
void appendText(TTextAnsi &t, const QByteArray &s) { t.AnsiStringAnhaengen(s); }
void appendText(TTextUni &t, const QByteArray &s) { t.StringAnhaengen(ansiToUnicode(s)); }

} // namespace

TBibel::TBibel() = default;

TBibel::~TBibel()
{
    ZusatzInfosList.reset();
    FInhaltAnzeige.reset();
    FInhaltZiel.reset();
}

void TBibel::Create(IWerkMgr *AWerkMgr, const QString &Pfad, bool RW, PBibDesc ADesc)
{
    TBawTextObjekt::Create(AWerkMgr, Pfad, RW, ADesc);
    NachBibelCreate();
}

void TBibel::Free()
{
    try {
        BeforeDestruction();
        delete this;
    } catch (const std::exception &) {
        // A failure while freeing is not the caller's to handle.
    }
}

// --- table of contents -------------------------------------------------------

void TBibel::HoleInhalt()
{
    FInhaltAnzeige = std::make_unique<QStringList>();
    FInhaltZiel = std::make_unique<QStringList>();
    const QString inh = TTextObjekt::DateiExtSuchen(QStringLiteral("inh"));
    if (TDescObjekt::DescIst(tis2SBuchliste)) {
        const QString ivt = TTextObjekt::DateiExtSuchen(QStringLiteral("ivt"));
        const QString ivs = TTextObjekt::DateiExtSuchen(QStringLiteral("ivs"));
        if (!ivt.isEmpty())
            *FInhaltAnzeige = readLines(ivt);
        if (!ivs.isEmpty())
            *FInhaltZiel = readLines(ivs);
        LoescheFehler();
        return;
    }
    if (!inh.isEmpty()) {
        for (const QString &z : readLines(inh)) {
            // A line "Anfang|1Mo 1" gives "Anfang" for display and "1Mo 1" as target; a line
            // without a bar serves as both. Each line adds one entry to either list, so their
            // indexes stay in step.
            const qsizetype p = z.indexOf(QLatin1Char('|'));
            if (p >= 0) {
                FInhaltAnzeige->append(z.left(p));
                FInhaltZiel->append(trimDelphi(z.mid(p + 1).left(255)));
            } else {
                FInhaltAnzeige->append(z.left(254));
                FInhaltZiel->append(trimDelphi(z.left(255)));
            }
        }
        LoescheFehler();
        return;
    }
    // NextBuch ends the loop below by setting an error. An old error would stop it before the
    // first book, and the final one must not reach the caller, hence the clearing on both sides.
    LoescheFehler();
    TStelle st = TStelle::Create(0, 255, 255, 255);
    FirstBuch(st);
    while (HoleFehler() == 0) {
        FInhaltAnzeige->append(HoleBuchLangname(st.B).left(255));
        FInhaltZiel->append(HoleBuchbezeichnung(st.B).left(255));
        NextBuch(st);
    }
    LoescheFehler();
}

const QStringList &TBibel::InhaltAnzeige()
{
    if (!FInhaltAnzeige || !FInhaltZiel)
        HoleInhalt();
    return *FInhaltAnzeige;
}

const QStringList &TBibel::InhaltZiel()
{
    if (!FInhaltAnzeige || !FInhaltZiel)
        HoleInhalt();
    return *FInhaltZiel;
}

void TBibel::InhaltAusKonkordanz(uint8_t KonNr)
{
    // Called for its effect: both lists must exist before words are appended to them. The display
    // form gets a leading blank, the target does not, and a second call appends the words again.
    InhaltAnzeige();
    TKonkordanz *kon = GetKon(KonNr);
    if (!kon)
        return;
    QStringList woerter;
    kon->AlleWoerter(&woerter);
    for (const QString &w : woerter) {
        FInhaltZiel->append(w);
        FInhaltAnzeige->append(QLatin1Char(' ') + w);
    }
}

// --- verse text with additional information -------------------------------------------

template<class Text> void TBibel::zusatzinfoAnhaengen(Text &Daten, bool Zusatzinfo)
{
    if (HoleFehler() != 0 || !Zusatzinfo || TDescObjekt::DescIst(tis2StelleNDef) || ReadWrite
        || !WerkMgr)
        return;
    // The passage is asked of FBax, not handed in, so the callers read the verse first.
    TStelle st = MBax() ? FBax->GetStelle() : kStelleUndefiniert;
    st.U = Uebers;
    // Through the work's own mapping: a work with its own numbering has its
    // additional information filed under the standard passage.
    StelleStandard(st);
    const QByteArray info = WerkMgr->HoleZusatzinfos(st);
    if (info.isEmpty() || Daten.Laenge <= 4)
        return;
    bool geoeffnet = false;
    const int n = Daten.Laenge;
    // A pair kCodeFormat, 167 starting four characters before the end is remembered and written
    // again behind the information. The length check above keeps n - 4 inside the buffer.
    if (charAt(Daten, n - 4) == kCodeFormat && charAt(Daten, n - 3) == 167) {
        Daten.Loeschen(n - 3, 2);
        geoeffnet = true;
    }
    const uint16_t letztes = charAt(Daten, Daten.Laenge - 1);
    // A text already ending in a line break or in 167, 172 or 222 needs no separator. Otherwise
    // works with paragraphs get the pair kCodeFormat, 222 and the others a line break.
    if (letztes != kCodeZeilenumbruch && letztes != 167 && letztes != 172 && letztes != 222) {
        if (FDesc && FDesc->Ist.Enthaelt(tis3HatAbsaetze)) {
            appendChar(Daten, kCodeFormat);
            appendChar(Daten, 222);
        } else {
            appendChar(Daten, kCodeZeilenumbruch);
        }
    }
    appendText(Daten, info);
    if (geoeffnet) {
        appendChar(Daten, kCodeFormat);
        appendChar(Daten, 167);
    }
}

void TBibel::HoleStelleInhaltEinzelZA(TTextAnsi &Daten, const TStelle &St, bool Zusatzinfo)
{
    TTextObjekt::HoleStelleInhaltEinzelA(Daten, St);
    zusatzinfoAnhaengen(Daten, Zusatzinfo);
}

void TBibel::HoleStelleInhaltEinzelZU(TTextUni &Daten, const TStelle &St, bool Zusatzinfo)
{
    TTextObjekt::HoleStelleInhaltEinzelU(Daten, St);
    zusatzinfoAnhaengen(Daten, Zusatzinfo);
}

void TBibel::HoleAktVerweisUni(const TTextUni &Daten, TVerweisInfo &Info, int P, int R, int A,
                               char TA)
{
    if (FDesc && FDesc->Ist.Enthaelt(tisUnicode)) {
        // The step through uint8_t keeps a TA above 127 from turning into a value like 0xFFA7
        // where char is signed.
        HoleVerweisAcU(Daten, Info, P, R, A, char16_t(uint8_t(TA)));
        return;
    }
    auto ansi = std::make_unique<TTextAnsi>();
    // P, R and A are passed on unchanged, so they fit the converted text as long as each character
    // becomes one byte.
    ansi->AnsiStringAnhaengen(unicodeToAnsi(Daten.Text()));
    HoleVerweisAc(*ansi, Info, P, R, A, TA);
}

// --- factory ------------------------------------------------------------------------

void RegistriereBibelKlasseFuer(const QString &Kompname)
{
    const QString name = QStringLiteral("T") + Kompname;
    // A class already registered under this name stays, so a work with its own class keeps it.
    if (!GlobalWerkFabrik->GetClass(name))
        GlobalWerkFabrik->RegisterAct(werkKlasse<TBibel>(name));
}

void RegistriereBibelKlassen()
{
    if (!GlobalWerkFabrik->GetClass(QStringLiteral("TBibel")))
        GlobalWerkFabrik->RegisterAct(werkKlasse<TBibel>(QStringLiteral("TBibel")));
}

std::unique_ptr<TBibel> ErzeugeWerk(const QString &Kompname, IWerkMgr *AWerkMgr,
                                    const QString &Pfad, bool RW, PBibDesc ADesc)
{
    const TRegistrierbaresWerkKlasse *k = GlobalWerkFabrik->GetClass(QStringLiteral("T")
                                                                     + Kompname);
    if (!k)
        return nullptr;
    std::unique_ptr<TRegistrierbaresWerk> w = k->Erzeugen(AWerkMgr, Pfad, RW, ADesc);
    if (auto *b = dynamic_cast<TBibel *>(w.get())) {
        // Ownership moves to the TBibel pointer; without release both pointers would delete the
        // work. An object of another class is destroyed with w, and the caller gets nullptr.
        w.release();
        return std::unique_ptr<TBibel>(b);
    }
    return nullptr;
}

QByteArray TBibel::StellenangabeSaeubernTermin(const QString &Angabe)
{
    return unicodeToAnsi(Angabe);
}
