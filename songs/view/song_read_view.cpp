/*
 * Opens one song of a song book and turns it, together with its score, into a row of streams ready
 * for layout. Two readers work on the same data, one for the verses and one for the melody,
 * because a song can use the melody of another number. InitNachCreate positions both and loads the
 * song's settings; it has to succeed before ErzeugeStreams or the verse methods, which use the
 * readers without a null check. ErzeugeStreams then fills slots with chords, staves and verses and
 * runs the layout passes over them. StreamNr is the shared slot counter, so the order of the Add
 * calls fixes the order of the streams.
 */
#include "songs/view/song_read_view.h"

#include "core/code_pages.h"
#include "core/program_state.h"
#include "core/vocabulary/last_error.h"
#include "songs/assembly/chord_symbols.h"
#include "songs/model/score_reader.h"

#include <QDir>
#include <QFileInfo>

#include <cctype>
#include <exception>

TLiedEditionsDaten GlobalLiedEditionsDaten;

namespace {

const char kSatzGitarre[] = "\x10";

// Without a configuration the answer is 0, which callers treat as an ordinary setting: as the
// standard chord region, for instance, it becomes region 1.
int32_t kfgInt(TKfgIntegers i) { return GlobalState.FKfg ? GlobalState.FKfg->GetInt(i) : 0; }
bool kfgBool(TKfgBooleans b) { return GlobalState.FKfg && GlobalState.FKfg->GetBool(b); }

QByteArray qb(const std::string &s) { return QByteArray::fromStdString(s); }
std::string sb(const QByteArray &b) { return b.toStdString(); }

// Delphi's StrToIntDef(s, 0) for the small numbers of the records.
int32_t zahl(const std::string &s)
{
    // Surrounding blanks are accepted, anything else that is not wholly a number gives 0: " 3 "
    // yields 3, "3a" and "" yield 0.
    bool ok = false;
    const int32_t n = QByteArray::fromStdString(s).trimmed().toInt(&ok);
    return ok ? n : 0;
}

void ersetzeAlle(std::string &s, const std::string &von, const std::string &nach)
{
    // The search goes on behind the inserted text, so a replacement that itself contains the
    // searched text is not replaced again. The searched text must not be empty, as an empty one
    // matches at every position.
    for (std::size_t p = s.find(von); p != std::string::npos; p = s.find(von, p + nach.size()))
        s.replace(p, von.size(), nach);
}

std::string meldung(const std::exception &e) { return std::string(e.what()).substr(0, 255); }

} // namespace

std::string KapoZahl(int n)
{
    // The empty entry at index 0 lets n serve directly as the index: 4 gives "IV".
    static const char *const roemisch[] = {"",   "I",   "II",   "III", "IV", "V",
                                           "VI", "VII", "VIII", "IX",  "X",  "XI"};
    if (n >= 1 && n <= 11)
        return roemisch[n];
    return std::to_string(n);
}

TLiedReadView::TLiedReadView()
{
    const QString ordner = GlobalState.folder(vt2Ini);
    // An empty folder keeps the file name empty, because QDir would take an empty path for the
    // current directory and "lied.ini" would land there.
    LiedIniDatei = ordner.isEmpty() ? QString() : QDir(ordner).filePath(QStringLiteral("lied.ini"));
    LiedIni = CreateLiedEditIni(LiedIniDatei);
}

TLiedReadView::~TLiedReadView() = default;

QString TLiedReadView::MelodieKompname() const
{
    return LiedDatenMusik && LiedDatenMusik->Werk ? LiedDatenMusik->Werk->HoleKompname()
                                                  : QString();
}

void TLiedReadView::InitNachCreate(const QString &AVerzeichnis, const QString &XAName,
                                   const std::string &ANr)
{
    Verzeichnis = AVerzeichnis;
    DataName = XAName;
    // "12" leaves OrgMusikNr empty, which lets SetzeLiedAufNr pick the melody from the stored
    // settings; "12,34" fixes it to 34. If there is no comma, substr up to npos takes the whole
    // text.
    const std::size_t komma = ANr.find(',');
    OrgTextNr = ANr.substr(0, komma);
    OrgMusikNr = komma == std::string::npos ? std::string() : ANr.substr(komma + 1);
    LiedDatenStrophen = std::make_unique<TLiedDatenLeser>(Verzeichnis, DataName);
    LiedDatenStrophen->DebugString += QStringLiteral(" LiedDatenStrophen");
    if (HoleFehler() != 0)
        return;
    // A second reader on the same data, so that the melody can stand on a different song than the
    // verses.
    LiedDatenMusik = std::make_unique<TLiedDatenLeser>(Verzeichnis, DataName);
    LiedDatenMusik->DebugString += QStringLiteral(" LiedDatenMusik");
    if (HoleFehler() != 0)
        return;
    SetzeLiedAufNr(OrgTextNr, OrgMusikNr);
    if (HoleFehler() != 0)
        return;
    // Has to follow SetzeLiedAufNr: the settings must be loaded and the melody reader positioned,
    // since the check looks for the chord sets of the melody's song.
    LiedIni->SetAsRegion(AkkordangabeKorrigierenFallsNotwendig(LiedIni->GetAsRegion()));
    ZoomMode = TZoomMode::breite;
    ZoomFaktor = 100;
    InfoLied.NSpeedPosition = 100;
}

void TLiedReadView::SetzeLiedAufNr(const std::string &TextNr, const std::string &MelNr)
{
    // The verse song comes first because the settings are stored under its number and may name the
    // melody to use.
    LiedDatenStrophen->SetLiedNr(TextNr);
    if (HoleFehler() != 0)
        return;
    QByteArray schluessel;
    if (LiedDatenStrophen->Liedwerk && LiedDatenStrophen->VText)
        schluessel = LiedDatenStrophen->Liedwerk->HoleLiednrFuerIni(qb(*LiedDatenStrophen->VText));
    // The order matters: the song number selects the section, the verse count sizes the verse
    // switches in InitStueck, and IniRead then lays the stored values over those defaults.
    LiedIni->SetLiedNummer(QString::fromLatin1(schluessel));
    LiedIni->SetVersanzahl(int32_t(LiedDatenStrophen->VersAnzahl()));
    LiedIni->InitStueck();
    LiedIni->IniRead();
    // The melody number comes from the caller, else from the stored settings, else it is the verse
    // number itself.
    std::string mel = MelNr;
    if (mel.empty())
        mel = LiedIni->GetAndereMel();
    if (mel.empty())
        mel = TextNr;
    // A stored score path after "|" is no song number.
    mel = mel.substr(0, mel.find('|'));
    // Cutting at "|" can leave nothing: "34|x" gives 34, but "|x" gives an empty text and falls
    // back to the verse number.
    if (mel.empty())
        mel = TextNr;
    LiedDatenMusik->SetLiedNr(mel);
    HoleLiedDatenMusik();
}

std::string TLiedReadView::melodieSatz(const char *Schluessel) const
{
    // Without a melody reader each record reads as empty, so callers take their defaults.
    if (!LiedDatenMusik)
        return {};
    return LiedDatenMusik->HoleStringAnhandAnfangOA(std::string(kSatzGitarre) + Schluessel, 1);
}

void TLiedReadView::HoleLiedDatenMusik()
{
    Ausgangstonart = melodieSatz("TA=");
    // The key as recorded is the fallback; a song-book work may adapt it in the next step, while
    // Ausgangstonart keeps the recorded text.
    Orginaltonart = Ausgangstonart;
    if (LiedDatenMusik && LiedDatenMusik->Liedwerk)
        Orginaltonart = sb(LiedDatenMusik->Liedwerk->TonartAnpassen(qb(Ausgangstonart)));
    // Splits the key at the first dash: "F-dur" becomes "F" with the mode "dur". Without a dash
    // the mode is empty and the key stays whole.
    const std::size_t p = Orginaltonart.find('-');
    TonartModus = p == std::string::npos ? std::string() : Orginaltonart.substr(p + 1);
    Orginaltonart = Orginaltonart.substr(0, p);
    // An "m" directly behind the first letter replaces a mode found after the dash: "Am" becomes
    // "A" with the mode "m".
    if (Orginaltonart.size() >= 2 && Orginaltonart[1] == 'm') {
        TonartModus.assign(1, 'm'); // GCC 12 takes the literal for an overflow
        Orginaltonart.erase(1, 1);
    }
    InfoLied.NTonart = Orginaltonart.substr(0, 8);
    InfoLied.GTonart = Orginaltonart.substr(0, 8);
}

int32_t TLiedReadView::AkkordangabeKorrigierenFallsNotwendig(int32_t Region) const
{
    // Region 7 is the song's own chord text and needs no chord set from the song book.
    if (Region == 7 || !LiedDatenMusik)
        return Region;
    // The program setting counts from 0 and the chord sets from 1, hence the + 1. If the set is
    // filled, Region itself is returned, so a 0 stays 0 and goes on following the program setting.
    const int32_t r = Region == 0 ? kfgInt(kiLiedAkkoStandardRegion) + 1 : Region;
    if (r >= 1 && !LiedDatenMusik->Gitarren(uint32_t(r)).empty())
        return Region;
    // The wanted set is empty, so the first filled one is taken: with only sets 2 and 5 filled,
    // the result is 2. If none is filled, the region stays as it was.
    for (int32_t i = 1; i <= 6; ++i)
        if (!LiedDatenMusik->Gitarren(uint32_t(i)).empty())
            return i;
    return Region;
}

void TLiedReadView::HoleAkkordeUndCapo(int32_t &Kapo, std::string &Akkorde, int32_t &Region,
                                       std::size_t Laenge) const
{
    const TLiedStueck s = LiedIni->GetStueck();
    // The caller gets the region actually used: a stored 0 is resolved to the program's standard
    // region, not passed on.
    Region = s.DaDimensions.AkkordRegion;
    if (Region == 0)
        Region = kfgInt(kiLiedAkkoStandardRegion) + 1;
    if (Region > 6)
        Akkorde = s.AsEigene;
    else
        Akkorde = LiedDatenMusik && Region >= 1 ? LiedDatenMusik->Gitarren(uint32_t(Region))
                                                : std::string();
    // The cut comes before the capo is split off, so the capo part counts towards Laenge.
    Akkorde = Akkorde.substr(0, Laenge);
    Kapo = 0;
    // Text before "%" is the capo fret: "3%G D" gives Kapo 3 and the chords "G D". Without "%" the
    // capo is 0.
    const std::size_t p = Akkorde.find('%');
    if (p != std::string::npos) {
        Kapo = zahl(Akkorde.substr(0, p));
        Akkorde.erase(0, p + 1);
    }
}

bool TLiedReadView::naechsterSlot()
{
    // StreamNr names the last slot used. When the last song slot is taken, it stays put and the
    // caller must drop its stream.
    if (StreamNr >= kLastSongSlot)
        return false;
    ++StreamNr;
    return true;
}

void TLiedReadView::setzeStream(std::unique_ptr<TLiedStream> s)
{
    // With no slot left, the stream is destroyed on return, as the parameter owns it.
    if (naechsterSlot())
        LiedImFertigFormat->Streams[std::size_t(StreamNr)] = std::move(s);
}

void TLiedReadView::AddStreamAkkord(TAkkModeFuerB AkkModeFuerB, TAkkModeOutB AkkModeOutB,
                                    const TAkkordModeFlags &AkkordModeFlags)
{
    // Set before the early returns, so that a song without chords shows no capo left over from
    // before.
    InfoLied.GCapo = "Capo: -";
    const int32_t n = InfoLied.NTransp;
    const int32_t g = InfoLied.GTransp;
    // A program setting of 0 to 2 overrides the mode passed in; with another value the argument
    // stands.
    const int32_t aus = kfgInt(kiLiedAkkModeOutB);
    if (aus >= 0 && aus <= 2)
        AkkModeOutB = TAkkModeOutB(aus);
    int32_t kapo = 0, region = 0;
    std::string text;
    HoleAkkordeUndCapo(kapo, text, region, 255);
    if (text.empty())
        return;
    // Compares the guitar transposition with the capo of the chord set. For capo 3, a
    // transposition of 0 gives -3 and "III", 3 gives 0 and "-", and 5 gives 2 and "n.m.".
    const int32_t d = g - kapo;
    std::string hinweis = d < 0 ? KapoZahl(-d) : d == 0 ? "-" : "n.m.";
    InfoLied.GCapo = ("Capo: " + hinweis).substr(0, 80);
    // Only a real capo position goes on to the chord stream; "-" and "n.m." are for the label
    // alone.
    if (d >= 0)
        hinweis.clear();
    // Checked only here, so the capo label is filled in even when the chords are switched off.
    if (!LiedIni->GetStueckAsEin())
        return;
    // The text read above served the capo and the test for emptiness; the chords are read again
    // with a longer limit. For regions up to 6, LiedDatenMusik cannot be null here, because
    // HoleAkkordeUndCapo would then have given an empty text.
    std::string akkorde = region > 6 ? LiedIni->GetAsEigene()
                                     : LiedDatenMusik->GitarrenP(uint32_t(region)).substr(0, 3999);
    // Drops a four-character head that ends in "=", so "abc=G D" leaves "G D".
    if (akkorde.size() >= 4 && akkorde[3] == '=')
        akkorde.erase(0, 4);
    if (akkorde.empty())
        return;
    auto stream = std::make_unique<TAkkordStream>();
    // The chords follow the notes' transposition plus the guitar's own: 2 and -1 move them by 1.
    TransponiereAkkordStream(hinweis, akkorde, n + g, *stream, InfoLied.GB, InfoLied.GKreuz,
                             AkkordModeFlags, AkkModeOutB, AkkModeFuerB);
    setzeStream(std::move(stream));
}

// The form for verses between the staves takes the repetition text from LiedImFertigFormat, so
// ErzeugeStreams has to set WiederholungsSchemaText before any verse is added. Without a song-book
// work the text stays as read.
std::string TLiedReadView::strophenText(uint32_t Nr, bool InNoten) const
{
    QByteArray t = qb(LiedDatenStrophen->HoleStropheMitKehrvers(Nr).substr(0, 3999));
    if (ILiedWerk *w = LiedDatenStrophen->Liedwerk) {
        if (InNoten)
            w->StrophenTextAnpassenInNoten(qb(LiedImFertigFormat->WiederholungsSchemaText), t);
        else
            w->StrophenTextAnpassenNachNoten(t);
    }
    return sb(t);
}

void TLiedReadView::AddStreamStrophenZwischen()
{
    const TLiedStueck s = LiedIni->GetStueck();
    // Book verses and additional verses share one row of switches: with four book verses, the
    // first additional verse is governed by switch 5.
    const uint32_t V = LiedDatenStrophen->VersAnzahl();
    for (uint32_t i = 1; i <= V; ++i)
        if (strophenSchalter(s.StrIn, int(i)))
            setzeStream(TTextstream::CreatePChar(strophenText(i, true)));
    const TZusatzStrophen &zusatz = LiedIni->GetZusatzStrophen();
    if (zusatz.empty())
        return;
    const std::string kehrvers = LiedDatenStrophen->HoleKehrvers();
    for (std::size_t j = 0; j < zusatz.size(); ++j) {
        if (!strophenSchalter(s.StrIn, int(V + 1 + j)))
            continue;
        std::string text = zusatz[j];
        // Two LiedKehrvers marks in a row stand for the refrain in an additional verse and are
        // replaced by the refrain of the song book.
        ersetzeAlle(text, std::string{LiedKehrvers, LiedKehrvers}, kehrvers);
        QByteArray t = qb(text);
        if (ILiedWerk *w = LiedDatenStrophen->Liedwerk)
            w->StrophenTextAnpassenInNoten(qb(LiedImFertigFormat->WiederholungsSchemaText), t);
        setzeStream(TTextstream::CreatePChar(sb(t)));
    }
}

void TLiedReadView::AddStreamStrophenNach()
{
    const TLiedStueck s = LiedIni->GetStueck();
    const uint32_t V = LiedDatenStrophen->VersAnzahl();
    auto nach = [this](std::unique_ptr<TTextstream> t) {
        // Marked before the hand-over, because setzeStream takes ownership and may drop the
        // stream.
        t->NachNoten = true;
        setzeStream(std::move(t));
    };
    for (uint32_t i = 1; i <= V; ++i)
        if (strophenSchalter(s.StrNach, int(i)))
            nach(TTextstream::CreatePChar(strophenText(i, false)));
    const TZusatzStrophen &zusatz = LiedIni->GetZusatzStrophen();
    for (std::size_t j = 0; j < zusatz.size(); ++j)
        if (strophenSchalter(s.StrNach, int(V + 1 + j)))
            nach(TTextstream::CreatePChar(zusatz[j]));
}

void TLiedReadView::StropheEinfuegen(uint32_t Nr)
{
    std::string text = strophenText(Nr, true);
    if (!text.empty() && !std::isdigit(static_cast<unsigned char>(text[0])))
        text[0] = '$';
    setzeStream(TTextstream::CreatePChar(text));
}

TNotenStream *TLiedReadView::notenStream(TCapXmlDatenLeser &Leser, int Staff,
                                         const TNotenStream *Vorher)
{
    // A staff whose stream cannot be made is left out.
    std::unique_ptr<TNotenStream> ns;
    // Only ELiededitException is swallowed here; other exceptions reach the handler in
    // ErzeugeStreams and end the build.
    try {
        ns = Leser.NotenStream_CreateStream(uint8_t(Staff), Vorher);
    } catch (const ELiededitException &) {
        return nullptr;
    }
    // The stream is tested first, so a staff that could not be made uses up no slot.
    if (!ns || !naechsterSlot())
        return nullptr;
    // The pointer is taken before the move; the stream itself belongs to LiedImFertigFormat, and
    // callers must not delete it.
    TNotenStream *neu = ns.get();
    LiedImFertigFormat->Streams[std::size_t(StreamNr)] = std::move(ns);
    return neu;
}

void TLiedReadView::streamsAlleSysteme(TCapXmlDatenLeser &Leser)
{
    const int n = Leser.GetSysteme1nStaves();
    // Bit staff - 1 shows a staff: a selection of 5 shows staves 1 and 3. Staves beyond 32 have no
    // bit and count as hidden.
    const uint32_t sel = LiedIni->GetStueck().DaDimensions.StimmenAuswahl;
    int v = 0, k = 0, u = -1;
    int vorigeStimme = 1;
    bool vorigerGezeigt = true, versePlatziert = false;
    const TNotenStream *vorigerNoten = nullptr;
    for (int staff = 1; staff <= n; ++staff) {
        const bool gezeigt = staff <= 32 && ((sel >> (staff - 1)) & 1u) != 0;
        const int stimme = Leser.GetSysteme1Stimme(staff);
        if (gezeigt && stimme == 0)
            ++k;
        // The verses go in before the current staff is made, so that their slots lie between the
        // staves above and below. The places are a change from Stimme 2 back to 1, or the third
        // shown staff with Stimme 0, and at least one shown staff must come first.
        if (((vorigeStimme == 2 && stimme == 1) || k == 3) && v > 0) {
            AddStreamStrophenZwischen();
            versePlatziert = true;
        }
        TNotenStream *neu = notenStream(Leser, staff, vorigerNoten);
        // A staff left out does not touch the remembered previous staff, so the next one is
        // compared with the last staff actually made.
        if (!neu)
            continue;
        // A hidden staff still gets its stream and slot; UnsichtbareLoeschen runs only after
        // Mischer.
        neu->Unsichtbar = !gezeigt;
        vorigerNoten = stimme == 1 ? neu : nullptr;
        if (gezeigt) {
            ++v;
            // The second voice is shown but the first one above it is hidden, so it stands alone
            // on its staff. With selection 2 on a pair of staves, staff 2 gets 0 here. The rule is
            // off when the low eight selection bits are all set.
            if (stimme == 2 && vorigeStimme == 1 && !vorigerGezeigt && (sel & 0xFFu) != 0xFFu)
                neu->StimmeNachAuswahl = 0;
            u = stimme == 1 ? StreamNr : -1;
        }
        // The reverse case: a shown first voice loses its partner. A shown staff with Stimme 0 or
        // 2 has just set u to -1, so this applies only if the current staff is hidden. With
        // selection 1 on a pair of staves, staff 1 gets 0.
        if ((stimme == 0 || stimme == 2) && vorigeStimme == 1 && u >= 0)
            if (TNotenStream *oben = LiedImFertigFormat->NotenStreamIn(u))
                oben->StimmeNachAuswahl = 0;
        vorigeStimme = stimme;
        vorigerGezeigt = gezeigt;
    }
    Leser.SetSysteme1nStaves(uint16_t(v));
    // No place between the voices was found, so the verses follow below all staves.
    if (!versePlatziert)
        AddStreamStrophenZwischen();
    LiedImFertigFormat->AnzahlStimmen = v;
}

void TLiedReadView::streamsNachSystemschema(TCapXmlDatenLeser &Leser)
{
    const std::string &schema = LiedImFertigFormat->Systemschema;
    TDimensions *d = LiedIni->PtrDaDimensions();
    // A lower-case letter in the schema places a single verse; one such letter is enough to set
    // the flag.
    d->StimmenauswahlDeaktiviert = std::any_of(schema.begin(), schema.end(),
                                               [](char c) { return c >= 'a' && c <= 'z'; });
    const uint32_t sel = d->StimmenAuswahl;
    const int n = Leser.GetSysteme1nStaves();
    int t = -1;
    TNotenStream *vorher = nullptr;
    auto verborgen = [this](int slot) {
        TNotenStream *s = LiedImFertigFormat->NotenStreamIn(slot);
        return s && s->Unsichtbar;
    };
    // The selection bit belongs to the position in the schema, not to the staff number: in
    // "12#34", bit 2 switches the verses at "#" and bit 3 switches staff 3.
    for (std::size_t q = 0; q < schema.size(); ++q) {
        const char ch = schema[q];
        const bool gewaehlt = q < 32 && ((sel >> q) & 1u) != 0;
        if (ch == '#') {
            // t is the slot of the last staff made whose Stimme is not 2. If that staff is hidden,
            // its verses are left out as well.
            if (gewaehlt && !(t >= 0 && verborgen(t)))
                AddStreamStrophenZwischen();
            // Verses separate the staves, so the next staff gets no predecessor to pair with.
            vorher = nullptr;
        } else if (ch >= '1' && ch <= '9') {
            const int staff = ch - '0';
            // Digits beyond the staves of the score are passed over, so a schema can name more
            // staves than the score has.
            if (staff > n)
                continue;
            TNotenStream *neu = notenStream(Leser, staff, vorher);
            if (!neu)
                continue;
            const int stimme = Leser.GetSysteme1Stimme(staff);
            if (!gewaehlt) {
                neu->Unsichtbar = true;
                // Hiding this staff leaves the one before it without a partner. The exception is a
                // step from Stimme 2 to 1, where a new pair begins and the one above is complete.
                if (vorher && !(vorher->Stimme == 2 && stimme == 1))
                    vorher->StimmeNachAuswahl = 0;
            }
            if (stimme != 2)
                t = StreamNr;
            vorher = neu;
        } else if (ch >= 'a' && ch <= 'z') {
            // The letter gives the verse number: "a" is verse 1, "c" is verse 3.
            if (gewaehlt && !(t >= 0 && verborgen(t)))
                StropheEinfuegen(uint32_t(ch - 'a' + 1));
            vorher = nullptr;
        }
    }
}

std::string TLiedReadView::ErzeugeStreams(const QByteArray &Stream, const QString &Datei)
{
    std::string ergebnis;
    // Each call starts with a fresh song; the former one and its streams are freed, so pointers
    // into it are no longer valid.
    LiedImFertigFormat = std::make_unique<TLiedImFertigFormatTransp>();
    TLiedImFertigFormatTransp &L = *LiedImFertigFormat;
    TLiedDatenLeser &S = *LiedDatenStrophen;
    TLiedDatenLeser &M = *LiedDatenMusik;
    ILiedWerk *werk = M.Liedwerk;

    L.Titel = S.HoleLiedTitel();
    L.Nummer = S.HoleLiedNrFuerDruck();
    // Empty entries are skipped without a separator: if only entries 1 and 3 are filled, one
    // separator stands between them.
    for (uint32_t i = 1; i <= 5; ++i) {
        const std::string a = S.HoleStringAnhandAnfangOA(std::string{LiedAnhang}, i);
        if (a.empty())
            continue;
        if (!L.Dichter.empty())
            L.Dichter += " \x95 ";
        L.Dichter += a;
    }
    L.Copyright = S.HoleCopyright();

    L.MehrSilbenProBalken = werk && werk->HoleMehrSilbenProBalken();
    // The song's record overrides the work's default in both directions; with a missing or
    // different value the default stays.
    const std::string mspb = melodieSatz("MehrSilbenProBalken=");
    if (mspb == "1")
        L.MehrSilbenProBalken = true;
    else if (mspb == "0")
        L.MehrSilbenProBalken = false;
    const QString kompname = MelodieKompname();
    // The test for an empty prefix is needed because an empty component name would otherwise equal
    // it and count as playable.
    KannMelodieAbspielen = !GlobalLiedEditionsDaten.MelodiePraefix.isEmpty()
                           && kompname.left(2) == GlobalLiedEditionsDaten.MelodiePraefix;

    L.Systemschema = melodieSatz("Systemschema=");
    // This compares text, not numbers: a missing record and "0" sort below "1" and give false, "1"
    // and "2" give true.
    L.TextInVoltenklammernNichtDuplizieren = melodieSatz("TextInVoltenklammernNichtDuplizieren=")
                                             >= std::string("1");
    QByteArray schemaText = qb(melodieSatz("WiederholungsSchemaText="));
    QByteArray schema = qb(melodieSatz("WiederholungsSchema="));
    if (werk)
        werk->WiederholungsschemaAnpassen(schema);
    L.WiederholungsSchemaText = sb(schemaText);
    L.WiederholungsSchema = sb(schema);
    // A "|" in the stored melody means that a score path is stored there, so the schema of the
    // song book is replaced by a fixed one.
    if (LiedIni->GetAndereMel().find('|') != std::string::npos)
        L.WiederholungsSchema = "111112";
    L.AllabreveOhneTakt = melodieSatz("AoT=") == "1";
    QByteArray taktstrich = qb(melodieSatz("Taktstrichtyp="));
    if (werk)
        werk->TaktstrichtypAnpassen(taktstrich);
    L.TaktstrichTyp = uint8_t(zahl(sb(taktstrich)));
    L.Credit = melodieSatz("Fussnote=");
    L.Anweisungen = melodieSatz("Anweisungen=");
    const TAkkModeFuerB fuerB = werk && werk->HoleAkkModeFuerB() ? TAkkModeFuerB::SingleBIsH
                                                                 : TAkkModeFuerB::SingleBIsBb;

    L.Transponierung = InfoLied.NTransp;
    // NB wins if both flags are set.
    L.EnharmonischeVerw = InfoLied.NB ? -1 : InfoLied.NKreuz ? 1 : 0;
    // naechsterSlot counts up before use, so the first stream added below goes to slot 1.
    StreamNr = 0;

    // A score in memory or an existing file is enough. With neither, the returned text is still
    // empty; only the bit in LiedDiagnose tells the caller that no streams were built.
    if (Stream.isEmpty() && (Datei.isEmpty() || !QFileInfo::exists(Datei))) {
        LiedDiagnose |= 0x8;
        return ergebnis;
    }
    TCapXmlDatenLeser leser;
    try {
        leser.CreateStream(Stream, Datei, kompname);
        L.Wk3Alt = true;
        L.MusicTyp = leser.MusicTyp;
        L.CapWk3Alt = leser.MusicTyp.d == mtCap && L.Wk3Alt;
        L.MitRandSoll = kfgBool(kbLiedAllgRand);
        L.MitRandIst = L.MitRandSoll;
        L.SetzeSteuerStream(leser.SteuerStream_CreateStream());
        // A footnote from the song book takes precedence over the credits of the score.
        if (L.Credit.empty())
            L.Credit = leser.CreditWords();
        // The chords come first and so get the lowest slot, above staves and verses.
        AddStreamAkkord(fuerB, TAkkModeOutB::BbH, LiedIni->GetStueck().DaDimensions.AkkordModi);
        L.AnzahlStimmen = 2147483647;
        if (L.Systemschema.empty())
            streamsAlleSysteme(leser);
        else
            streamsNachSystemschema(leser);
        AddStreamStrophenNach();
        // Keep the order of these passes, as they all change the same song in place.
        // SetzeSpezialstreams runs again after Mischer and UnsichtbareLoeschen, because both come
        // between the two calls.
        L.SetzeSpezialstreams();
        L.StrophenziffernHozizontal();
        L.Mischer();
        L.UnsichtbareLoeschen();
        L.SetzeSpezialstreams();
        L.SetzeKlammerTaktAngabe();
        L.LeerItemsEntfernen();
        L.SchraegstrichVerschieben();
        L.AtemzeichenVerschieben();
    } catch (const std::exception &e) {
        // The song stays as far as it was built, so a caller has to go by the returned text and
        // not by LiedImFertigFormat being set.
        ergebnis = meldung(e);
    }
    return ergebnis;
}

QString TLiedReadView::GetCaption()
{
    auto u = [](const std::string &s) { return ansiToUnicode(qb(s)); };
    QString text = DataName + QLatin1Char(' ') + u(LiedDatenStrophen->HoleLiedNrFuerDruck())
                   + QStringLiteral(" \"") + u(LiedDatenStrophen->HoleLiedTitel())
                   + QLatin1Char('"');
    // The melody is named only if it comes from another song than the verses.
    if (LiedDatenStrophen->HoleLiedNrFuerStelle() != LiedDatenMusik->HoleLiedNrFuerStelle())
        text += QStringLiteral("  /  ") + u(LiedDatenMusik->HoleLiedNrFuerDruck())
                + QStringLiteral(" \"") + u(LiedDatenMusik->HoleLiedTitel()) + QLatin1Char('"');
    DlgTitelZusatz = text;
    QString r = QStringLiteral("Lied: ") + text + QStringLiteral(" * ") + u(TransponierteTonart);
    // "dur" and "moll" are tested before the first letter, since "moll" would otherwise match the
    // test for "m" and be shown as a bare "m".
    if (TonartModus == "dur")
        r += QStringLiteral("-Dur");
    else if (TonartModus == "moll")
        r += QStringLiteral("-Moll");
    else if (!TonartModus.empty() && TonartModus[0] == 'm')
        r += QLatin1Char('m');
    else if (!TonartModus.empty() && TonartModus[0] == '@')
        r += QLatin1Char(' ') + u(TonartModus.substr(1));
    else if (!TonartModus.empty()) {
        // Changes the stored mode itself: "dorisch" becomes "Dorisch" and shows as "-Dorisch". A
        // second call finds the capital in place and gives the same caption.
        TonartModus[0] = char(std::toupper(static_cast<unsigned char>(TonartModus[0])));
        r += QLatin1Char('-') + u(TonartModus);
    }
    return r;
}

QString TLiedReadView::GetDruckname() const
{
    // Gives "12" when verses and melody share a number, and "12;34" when they differ.
    QString r = QString::fromLatin1(LiedDatenStrophen->HoleLiedNrFuerStelle());
    const std::string mel = LiedDatenMusik->HoleLiedNrFuerStelle();
    if (mel != LiedDatenStrophen->HoleLiedNrFuerStelle())
        r += QLatin1Char(';') + QString::fromLatin1(mel);
    return r;
}
