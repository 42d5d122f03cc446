#include "textmodules/song_book_works.h"

#include "textmodules/song_books_catalogue.h"

#include "core/code_pages.h"
#include "core/string_routines.h"
#include "core/vocabulary/last_error.h"
#include "core/vocabulary/work_catalogue.h"
#include "textengine/format/text_extraction.h"
#include "textengine/lists/search_result.h"
#include "textengine/references/verse_text_rules.h"
#include "textengine/wordindex/concordance_query.h"
#include "textengine/wordindex/word_index_generation_data.h"
#include "textengine/works/work_services.h"

#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace {

// Separates the records of an entry. The keys below are compared with the start of a record, byte
// for byte in the ANSI text.
constexpr char kSatzEnde = 29;
const QByteArray kKeyNummer("\x0f!");
const QByteArray kKeyIni("\x0f>");
const QByteArray kKeyDruck("\x0f$NR:");
const QByteArray kKeyRechte("\x0f$\xa7\xa7:");
const QByteArray kKeyTitel("\x02");
const QByteArray kKeyTitelArchiv("\x12");
// Kind of the word index that holds the song numbers.
constexpr uint8_t kSongNummernIndex = 8;

// Only the first space goes: "A 12 b" becomes "A12 b".
QByteArray ersteLeerstelleWeg(QByteArray S)
{
    const qsizetype p = S.indexOf(' ');
    if (p >= 0)
        S.remove(p, 1);
    return S;
}

// Where the archive-audio family keeps its big archive, and its title.
constexpr char16_t kArchivOrdner[] = u"TONARCHIV";
constexpr char16_t kArchivTitel[] = u"Tonarchiv der Liederb\u00fccher";

// Goes through Unicode, so that umlauts are turned into capitals as well.
QByteArray grossAnsi(const QByteArray &S) { return unicodeToAnsi(ansiToUnicode(S).toUpper()); }

// Gives a null pointer when the catalogue has no row for this Kompname, so each caller has to
// check before reading a field.
const TLiedAusgabe *ausgabeVon(const TLiedWerk &W)
{
    return LiedAusgabeZuKompname(W.HoleKompname());
}

QByteArray praefixVon(const TLiedWerk &W)
{
    const TLiedAusgabe *a = ausgabeVon(W);
    return a ? QByteArray(a->Praefix) : QByteArray();
}

QString copyrightVon(const TLiedWerk &W)
{
    const TLiedAusgabe *a = ausgabeVon(W);
    return a ? QString::fromUtf16(a->Copyright) : QString();
}

// The leading digits of S as a number; -1 when S does not begin with one.
int fuehrendeZahl(const QByteArray &S)
{
    qsizetype n = 0;
    while (n < S.size() && S[n] >= '0' && S[n] <= '9')
        ++n;
    if (n == 0)
        return -1;
    // Nine digits at most are converted, which always fits an int; a longer run of digits would
    // overflow and come back as 0.
    return S.left(std::min<qsizetype>(n, 9)).toInt();
}

void alleEntfernen(QByteArray &S, std::initializer_list<const char *> Teile)
{
    for (const char *t : Teile)
        S.replace(t, "");
}

} // namespace

// --- records ----------------------------------------------------------------------------

QByteArray TLiedWerk::HoleStringAnhandAnfang(const QByteArray &VText, const QByteArray &Anfang,
                                             int Nr)
{
    // Goes through the records in order and counts those that start with Anfang. Nr counts from 1,
    // so 2 gives the second such record, with its key still in front. An empty result means there
    // are fewer than Nr.
    int gefunden = 0;
    qsizetype start = 0;
    while (start < VText.size()) {
        // The last record needs no closing separator; it runs to the end of the text.
        qsizetype ende = VText.indexOf(kSatzEnde, start);
        if (ende < 0)
            ende = VText.size();
        const QByteArray satz = VText.mid(start, ende - start);
        if (satz.startsWith(Anfang) && ++gefunden == Nr)
            return satz;
        start = ende + 1;
    }
    return {};
}

QByteArray TLiedWerk::HoleStringAnhandAnfangOA(const QByteArray &VText, const QByteArray &Anfang,
                                               int Nr)
{
    // Cuts off the key. When nothing was found the text is empty, and mid past its end gives an
    // empty result again.
    return HoleStringAnhandAnfang(VText, Anfang, Nr).mid(Anfang.size());
}

QByteArray TLiedWerk::HoleStelleInhaltEinzelA(const TStelle &St)
{
    auto daten = std::make_unique<TTextAnsi>();
    TTerminTxkp::HoleStelleInhaltEinzelA(*daten, St);
    return daten->Text().toByteArray();
}

QByteArray TLiedWerk::HoleLiednrFuerStelle(const QByteArray &VersText)
{
    return HoleStringAnhandAnfangOA(VersText, kKeyNummer, 1);
}

QByteArray TLiedWerk::HoleLiednrFuerIni(const QByteArray &VersText)
{
    return HoleStringAnhandAnfangOA(VersText, kKeyIni, 1);
}

QByteArray TLiedWerk::HoleLiedTitel(const QByteArray &VersText)
{
    return HoleStringAnhandAnfangOA(VersText, kKeyTitel, 1);
}

// Works out the name of the matching notes edition and the directory of the .bax file. Verzeichnis
// is empty when that file is not found; the name is derived all the same.
void TLiedWerk::HoleNotenAusgabe(QString &Kompname, QString &Verzeichnis)
{
    const QString bax = Dateisuchen(HoleDateiname() + QStringLiteral(".bax"));
    Verzeichnis = bax.isEmpty() ? QString() : QFileInfo(bax).absolutePath();
    Kompname = HoleKompname();
    // Looks at the fifth character from the end: "abc_1234" becomes "abcl1234".
    const qsizetype p = Kompname.size() - 5;
    if (p >= 0 && Kompname.at(p) == QLatin1Char('_'))
        Kompname[p] = QLatin1Char('l');
    const TLiedAusgabe *a = ausgabeVon(*this);
    if (a && *a->Praefix) {
        // The text editions' prefix followed by "_" names the notes editions
        // with "l" instead.
        const QString text = QString::fromLatin1(a->Praefix) + QLatin1Char('_');
        // Catches names with an ending of another length, as "abc_01" with the prefix "abc". If
        // the step above has already replaced this "_", the search finds nothing and the name is
        // not changed twice.
        const qsizetype q = Kompname.indexOf(text);
        if (q >= 0)
            Kompname.replace(q, text.size(), QString::fromLatin1(a->Praefix) + QLatin1Char('l'));
    }
}

// --- passages of song numbers ------------------------------------------------------------------

TStelle TLiedWerk::HoleStelleAnhandNr(const QByteArray &Nr)
{
    // Searches index 1 directly, while liednummernIndex looks for its index by kind. Returns the
    // start of the first hit. Every failure gives kStelleUndefiniert with an error set, and an
    // error already pending is kept, since it says more than the general one.
    TKonkordanz *kon = FDesc && FDesc->BawAnz >= 1 ? GetKon(1) : nullptr;
    if (!kon) {
        if (HoleFehler() == 0)
            SetzeFehler(feKonNrUngueltig);
        return kStelleUndefiniert;
    }
    std::shared_ptr<IErgebnis> erg = std::make_shared<TErgebnisClass>();
    // The index holds the numbers lower-cased, whatever case a family's key has.
    kon->AltAngabe2Liste(kleinAnsi(Nr.left(255)), 1, erg, true);
    TStelle von = kStelleUndefiniert, bis = kStelleUndefiniert;
    const bool treffer = HoleFehler() == 0 && erg && erg->GetListe()
                         && erg->GetListe()->Count() > 0;
    if (treffer)
        erg->GetListe()->GetVonBis(von, bis, 0);
    erg.reset();
    Done1Kon(1);
    if (!treffer) {
        // No song has this number: never a passage that looks valid.
        if (HoleFehler() == 0)
            SetzeFehler(feZahlUngueltig);
        return kStelleUndefiniert;
    }
    return von;
}

// Searches the song-number index for Maske. A null pointer means that the index is missing or
// could not be opened; a search that failed still returns a result object, so callers must check
// HoleFehler too. Angabe is the text as typed and serves only the error message.
std::shared_ptr<IErgebnis> TLiedWerk::liednummernIndex(const QByteArray &Maske, uint8_t U,
                                                       const QByteArray &Angabe)
{
    uint8_t konNr = 0;
    // Index numbers count from 1, KonDesc from 0. The second limit keeps the loop inside the
    // descriptor array even if BawAnz is larger.
    if (FDesc)
        for (uint8_t k = 1; k <= FDesc->BawAnz && k <= kKonDescAnzahl; ++k)
            if (FDesc->KonDesc[k - 1].TTyp == kSongNummernIndex) {
                konNr = k;
                break;
            }
    if (konNr == 0) {
        SetzeFehler(feKonNrUngueltig);
        return nullptr;
    }
    TKonkordanz *kon = GetKon(konNr);
    if (!kon)
        return nullptr;
    std::shared_ptr<IErgebnis> erg = std::make_shared<TErgebnisClass>();
    kon->AltAngabe2Liste(kleinAnsi(Maske), U, erg, true);
    // A malformed mask is reported with what the user typed, not with the adapted and lower-cased
    // key.
    if (HoleFehler() == feUngueltigeMaske) {
        GlobalFehlerText = ansiToUnicode(Angabe);
        SetzeFehler(64);
    }
    // Also reached after a failed search, so the index taken with GetKon is released either way;
    // the returns above hold none.
    Done1Kon(konNr);
    return erg;
}

// Tries S as typed and, if that finds nothing, once more with Nachsatz appended. S is changed in
// place, so after a second attempt the caller's text carries the suffix. An error ends the search
// at once. False with no error set means that no song matches.
bool TLiedWerk::liednummerSuchen(QByteArray &S, const TStelle &Default, TStelle &St,
                                 const QByteArray &Nachsatz)
{
    for (int versuch = 0; versuch < 2; ++versuch) {
        // AngabeAnpassen runs again on the lengthened text, because the family's code has to be
        // put in front in both attempts.
        std::shared_ptr<IErgebnis> erg = liednummernIndex(AngabeAnpassen(S), Default.U, S);
        if (!erg)
            return true; // no song-number index: St stays as it was
        TStelle von = kStelleUndefiniert, bis = kStelleUndefiniert;
        const bool treffer = HoleFehler() == 0 && erg->GetListe() && erg->GetListe()->Count() > 0;
        if (treffer)
            erg->GetListe()->GetVonBis(von, bis, 0);
        if (treffer) {
            St = von;
            return true;
        }
        St = kStelleUndefiniert;
        if (HoleFehler() != 0)
            return false;
        if (versuch == 0)
            S += Nachsatz; // "12" also finds "12.1" or "12a"
    }
    return false;
}

bool TLiedWerk::EinzelStAngabe2Liste(QByteArray &S, const TStelle &Default, TStelle &St)
{
    return liednummerSuchen(S, Default, St, QByteArrayLiteral(".*"));
}

void TLiedWerk::AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int,
                                   TOperatorenStellenListe &SL)
{
    AngabenListe2Liste(S, Default.U, SL);
}

// Song books have no testaments. The caller gets an undefined range and an error, not an empty
// success.
void TLiedWerk::HoleTestament(TTestament, TStellenBereich &Bereich)
{
    Bereich = kStellenBereichUndefiniert;
    SetzeFehler(feNichtDefiniert);
}

// Kind 9 is not read at all and Info stays as it came in. An override that goes on working with
// Info after this call must therefore leave kind 9 out itself. Kind 4 counts as type 'B' when the
// reader has set none.
void TLiedWerk::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                              char TA)
{
    if (TA == 9)
        return;
    HoleVerweisText2(Daten, Info, P, R, A, TA);
    if (TA == 4 && Info.VTyp.isNull())
        Info.VTyp = QLatin1Char('B');
}

void TLiedWerk::BawStelleAnpassen(TTextUni &Daten, const TStelle &)
{
    // Acts only while the song-number index is being built; for other indexes the text stays
    // whole.
    if (!BawData || BawData->Kon.TTyp != kSongNummernIndex)
        return;
    // Only the numbers stay, as plain text: the index filter drops the
    // records' codes.
    const QByteArray lied = unicodeToAnsi(Daten.Text());
    QByteArray nummern;
    // Collects the number records up to the first missing or blank one. Two records "12.1" and
    // "12.2" give "12.1 12.2 ", which VersWoerterA splits at the spaces again, so a number must
    // not contain a space.
    for (int n = 1;; ++n) {
        const QByteArray nr = HoleStringAnhandAnfangOA(lied, kKeyNummer, n).trimmed();
        if (nr.isEmpty())
            break;
        nummern += nr + ' ';
    }
    Daten.Leeren();
    Daten.StringAnhaengen(ansiToUnicode(nummern));
}

// For the song-number index each number becomes one index word. Lower case and the cut at 255
// bytes match what HoleStelleAnhandNr searches for; changed on one side only, songs would no
// longer be found.
void TLiedWerk::VersWoerterA(int Pass, TTextAnsi &Daten, const TStelle &St, const TStelle &VorigeSt)
{
    if (!BawData || BawData->Kon.TTyp != kSongNummernIndex) {
        TTerminTxkp::VersWoerterA(Pass, Daten, St, VorigeSt);
        return;
    }
    for (const QByteArray &nr : Daten.Text().toByteArray().split(' '))
        if (!nr.isEmpty())
            indexWort(St, kleinAnsi(nr).left(255));
}

// The code is what remains of Kompname without its first three and last two characters: "abcOE12"
// gives "OE" and so "Ö". Names of up to five characters have no code.
QString TLiedWerk::regionalcode() const
{
    const QString k = HoleKompname();
    QString code = k.size() > 5 ? k.mid(3, k.size() - 5) : QString();
    if (code == QLatin1String("OE"))
        code = QStringLiteral("\u00d6");
    return code;
}

QString TLiedWerk::titelAnfang(int MaxLen, bool Lang) const
{
    return ((Lang ? HoleLangname() : HoleKompname()) + QStringLiteral(" - ")).left(MaxLen);
}

namespace {

// The qualified call reads through TTerminTxkp even if a song book class overrides the method.
std::unique_ptr<TTextAnsi> eintragLesen(TLiedWerk &W, const TStelle &St)
{
    auto daten = std::make_unique<TTextAnsi>();
    W.TTerminTxkp::HoleStelleInhaltEinzelA(*daten, St);
    return daten;
}

// The passage label written in the entry's code-15 text.
QString eintragsLabel(const TTextAnsi &Daten)
{
    QByteArray label;
    TTextExtractor::ExtraktStellenangabe(Daten, label);
    return ansiToUnicode(label);
}

// A markup text up to its first ",".
QString markupKurz(const TTextAnsi &Daten, char A, char B)
{
    QByteArray r;
    TTextExtractor::ExtraktAuszeichnung(Daten, TAuszeichnung{A, B}, r);
    const qsizetype p = r.indexOf(',');
    return ansiToUnicode(p >= 0 ? r.left(p) : r);
}

} // namespace

// --- families -------------------------------------------------------------------------------

QByteArray TRegionalHymnal::AngabeAnpassen(const QByteArray &Angabe)
{
    QByteArray key = ersteLeerstelleWeg(Angabe);
    if (key.isEmpty())
        return key;
    const int n = fuehrendeZahl(Angabe);
    // Only input that starts with a digit gets a code in front. Up to 535 it is the edition's
    // prefix, above that the regional code, so "535" and "536" lead to different keys. Input that
    // starts with letters keeps its own code.
    if (n >= 0)
        key = (n > 535 ? unicodeToAnsi(regionalcode()) : praefixVon(*this)) + Angabe;
    // Where no code was put before the digits, leading zeros are dropped: "007" is looked up as
    // "7".
    qsizetype nullen = 0;
    while (nullen < key.size() && key[nullen] == '0')
        ++nullen;
    return kleinAnsi(key.mid(nullen));
}

// Stelle is the entry's label followed by the HT and UT texts in brackets, each only up to its
// first comma. Len limits the whole, so a long label can push the bracket out.
void TRegionalHymnal::HoleTitelBezeichnung(QString &Titel, int MaxLen, bool Lang, const TStelle &St,
                                           int Len, QString &Stelle)
{
    Titel = titelAnfang(MaxLen, Lang);
    const std::unique_ptr<TTextAnsi> daten = eintragLesen(*this, St);
    Stelle = (eintragsLabel(*daten) + QStringLiteral(" (") + markupKurz(*daten, 'H', 'T')
              + QLatin1Char('/') + markupKurz(*daten, 'U', 'T') + QLatin1Char(')'))
                 .left(Len);
}

void TChoraleBook::HoleTitelBezeichnung(QString &Titel, int MaxLen, bool Lang, const TStelle &St,
                                        int Len, QString &Stelle)
{
    Titel = titelAnfang(MaxLen, Lang);
    Stelle = eintragLesen(*this, St)->HoleAttributText(18).left(Len);
}

QByteArray TChoraleBook::HoleLiednrFuerDruck(const QByteArray &VersText)
{
    return HoleStringAnhandAnfangOA(VersText, kKeyDruck, 1);
}

// Comes from the catalogue alone; the entry is not read, unlike in TArchiveAudioHymnal.
QByteArray TChoraleBook::HoleCopyright(const QByteArray &, const TStelle &)
{
    return unicodeToAnsi(copyrightVon(*this));
}

TTextausgabenIstSet TServiceBook::HoleZusatzFlags() const
{
    TTextausgabenIstSet s;
    s.Einschliessen(tis4Adress);
    return s;
}

// The capitals make no difference to the song-number search, as liednummernIndex lower-cases every
// mask.
QByteArray TServiceBook::AngabeAnpassen(const QByteArray &Angabe)
{
    return grossAnsi(ersteLeerstelleWeg(Angabe));
}

void TServiceBook::HoleTitelBezeichnung(QString &Titel, int MaxLen, bool Lang, const TStelle &St,
                                        int Len, QString &Stelle)
{
    Titel = titelAnfang(MaxLen, Lang);
    Stelle = eintragsLabel(*eintragLesen(*this, St)).left(Len);
}

// Keeps what stands before the first comma: "12 , 3" becomes "12". The second trim takes the space
// that stood before the comma.
void TServiceBook::KorrigiereVerweiseFuerHoleVerweis(QString &S)
{
    S = S.trimmed();
    const qsizetype komma = S.indexOf(QLatin1Char(','));
    if (komma >= 0)
        S.truncate(komma);
    S = S.trimmed();
}

// Prepares the term list line by line. Everything before the first line starting with the section
// sign is dropped, lines with that sign are kept as headings, remarks starting with a quote, a
// bracket or a semicolon go, and the rest is rebuilt by ItemBauenS.
void TServiceBook::EingabeListeUeberarbeiten()
{
    QStringList &z = Terminliste.Zeilen;
    bool nachKopf = false;
    for (QString &zeile : z) {
        zeile = TrimL(zeile);
        if (!nachKopf) {
            if (zeile.startsWith(QChar(0xA7)))
                nachKopf = true;
            else
                zeile.clear();
            continue;
        }
        // Every category line stays as it is, not only the first.
        if (zeile.startsWith(QChar(0xA7)))
            continue;
        if (zeile.startsWith(QLatin1Char('"')) || zeile.startsWith(QLatin1Char('('))
            || zeile.startsWith(QLatin1Char(';')))
            zeile.clear();
        else if (!zeile.isEmpty())
            zeile = TTerminliste::ItemBauenS(zeile);
    }
    // Unwanted lines are only emptied in the loop, because removing them there would disturb the
    // iteration. A null QString equals an empty one, so this drops them all.
    z.removeAll(QString());
}

QByteArray TRegionalServiceBook::StellenangabeSaeubernTermin(const QString &Angabe)
{
    QString s = Angabe;
    s.remove(QLatin1Char('*'));
    s.replace(QLatin1Char('/'), QLatin1Char(';'));
    return unicodeToAnsi(s);
}

// Book 1 is "A", book 2 "B"; EinzelStAngabe2Liste reads the letters back the same way.
QString TSongTextCompanion::HoleBuchbezeichnung(uint8_t B) { return QString(QChar(64 + B)); }

QString TSongTextCompanion::HoleStelleBezeichnung(const TStelle &St)
{
    const QString buch = HoleBuchbezeichnung(St.B);
    if (HoleFehler() != 0)
        return buch;
    return buch + QString::number(St.K) + QLatin1Char(',') + QString::number(St.V);
}

void TSongTextCompanion::HoleTitelBezeichnung(QString &Titel, int MaxLen, bool Lang,
                                              const TStelle &St, int Len, QString &Stelle)
{
    // When an error is pending the label becomes "NV" and the error is cleared, so that it is not
    // taken for one from reading the entry.
    QString label = HoleStelleBezeichnung(St);
    if (HoleFehler() != 0) {
        label = QStringLiteral("NV");
        LoescheFehler();
    }
    const std::unique_ptr<TTextAnsi> daten = eintragLesen(*this, St);
    Stelle = (label + QStringLiteral(" \u00b7 ")
              + ansiToUnicode(daten->HoleWertNachKennung("$SO:")))
                 .left(Len);
    Titel = titelAnfang(MaxLen, Lang);
}

// Reads a letter, a chapter and a verse: "B 3,7" is book 2, chapter 3, verse 7. S is replaced by
// its trimmed lower-case form. On failure St is left undefined and no error is set, so the return
// value is the only sign.
bool TSongTextCompanion::EinzelStAngabe2Liste(QByteArray &S, const TStelle &Default, TStelle &St)
{
    S = kleinAnsi(S.trimmed());
    St = kStelleUndefiniert;
    if (S.isEmpty() || S[0] < 'a' || S[0] > letzterBuchstabe())
        return false;
    const uint8_t buch = uint8_t(S[0] - 'a' + 1);
    const QByteArray rest = S.mid(1);
    const qsizetype komma = rest.indexOf(',');
    if (komma < 0)
        return false;
    bool ok1 = false, ok2 = false;
    int kapitel = rest.left(komma).trimmed().toInt(&ok1);
    int vers = rest.mid(komma + 1).trimmed().toInt(&ok2);
    // A part that is no number counts as 0 and does not fail: "b,7" is chapter 0 verse 7. Only a
    // missing comma or a value outside 0 to 255 is turned down, the latter because passages store
    // these in one byte.
    if (!ok1)
        kapitel = 0;
    if (!ok2)
        vers = 0;
    if (kapitel < 0 || kapitel > 255 || vers < 0 || vers > 255)
        return false;
    // The edition number is the undefined one and not that of Default.
    St = TStelle::Create(kStelleUndefiniert.U, buch, uint8_t(kapitel), uint8_t(vers));
    (void)Default;
    return true;
}

// The base has already changed a "_" that stood in its places. This step catches "_01" elsewhere:
// "abc_01" becomes "abcl01" even when the catalogue has no prefix.
void TArchiveAudioHymnal::HoleNotenAusgabe(QString &Kompname, QString &Verzeichnis)
{
    TLiedWerk::HoleNotenAusgabe(Kompname, Verzeichnis);
    const qsizetype p = Kompname.indexOf(QLatin1String("_01"));
    if (p >= 0)
        Kompname.replace(p, 3, QStringLiteral("l01"));
}

// Titles stand under another key in this family; the base method would look for the wrong record.
QByteArray TArchiveAudioHymnal::HoleLiedTitel(const QByteArray &VersText)
{
    return HoleStringAnhandAnfangOA(VersText, kKeyTitelArchiv, 1);
}

QByteArray TArchiveAudioHymnal::HoleLiednrFuerDruck(const QByteArray &VersText)
{
    return HoleStringAnhandAnfangOA(VersText, kKeyDruck, 1);
}

QByteArray TArchiveAudioHymnal::HoleCopyright(const QByteArray &VersText, const TStelle &)
{
    return HoleStringAnhandAnfangOA(VersText, kKeyRechte, 1) + kSatzEnde
           + unicodeToAnsi(copyrightVon(*this));
}

// A small letter means minor and a capital major: "(d)" gives "D-Moll" and "C" gives "C-Dur".
// Longer keys get no ending, only a capital and hyphens: "fis" gives "Fis", "G Dur" gives "G-Dur".
// A text that starts with anything but a plain letter gives an empty result.
QByteArray TArchiveAudioHymnal::TonartAnpassen(const QByteArray &Tonart)
{
    QByteArray k = Tonart;
    alleEntfernen(k, {"(", ")"});
    if (k.isEmpty())
        return k;
    k.replace(' ', '-');
    const char c = k[0];
    if (c >= 'a' && c <= 'z') {
        k[0] = char(c - 'a' + 'A');
        return k.size() == 1 ? k + "-Moll" : k;
    }
    if (c >= 'A' && c <= 'Z')
        return k.size() == 1 ? k + "-Dur" : k;
    return {};
}

void TArchiveAudioHymnal::StrophenTextAnpassenInNoten(const QByteArray &, QByteArray &Text)
{
    alleEntfernen(Text, {"<r>", "</r>", "<z>", "</z>"});
}

void TArchiveAudioHymnal::StrophenTextAnpassenNachNoten(QByteArray &Text)
{
    for (;;) {
        const qsizetype auf = Text.indexOf("<s>");
        if (auf < 0)
            break;
        const qsizetype zu = Text.indexOf("</s>", auf);
        // Removes the section with its tags, the 4 being the length of "</s>". If the closing tag
        // is missing, everything to the end goes, which also makes sure the loop ends.
        Text.remove(auf, zu < 0 ? Text.size() - auf : zu + 4 - auf);
    }
    // The longer pattern has to come first. The other way round "-- $ " would become "-$ " and the
    // "$" would stay in the text.
    Text.replace("-- $ ", "-");
    Text.replace("-- ", "-");
}

// Input starting with a digit gets the edition's prefix: with "abc", "12" is looked up as "abc12".
// Other input is taken to carry its code already.
QByteArray TArchiveAudioHymnal::AngabeAnpassen(const QByteArray &Angabe)
{
    QByteArray key = ersteLeerstelleWeg(Angabe);
    if (!key.isEmpty() && key[0] >= '0' && key[0] <= '9')
        key = praefixVon(*this) + key;
    return kleinAnsi(key);
}

void TArchiveAudioHymnal::TaktstrichtypAnpassen(QByteArray &Text)
{
    const TLiedAusgabe *a = ausgabeVon(*this);
    if (a && a->TaktstrichEins && Text.isEmpty())
        Text = "1";
}

// The suffix has no dot here, so the second attempt also reaches numbers with a letter right
// behind them, such as "12a".
bool TArchiveAudioHymnal::EinzelStAngabe2Liste(QByteArray &S, const TStelle &Default, TStelle &St)
{
    return liednummerSuchen(S, Default, St, QByteArrayLiteral("*"));
}

bool TArchiveAudioHymnal::IstTvzDateiBig(const QString &Datei, bool)
{
    return Datei.toLower().endsWith(QStringLiteral(".mp3"));
}

QByteArray TArchiveAudioHymnal::BigTvzInfo(TBigTvzInfo bmi)
{
    const TLiedAusgabe *a = ausgabeVon(*this);
    if (!a || !*a->Archiv)
        return {};
    // The archive's file name is made of the first five characters of Kompname and the catalogue's
    // ending. Editions without an archive have already returned an empty text.
    const QString datei = HoleKompname().left(5) + QString::fromUtf16(a->Archiv);
    switch (bmi) {
    case bmiDatei:
        return unicodeToAnsi(datei);
    case bmiPfad:
        return unicodeToAnsi(QStringLiteral("\\KompText\\") + QString::fromUtf16(kArchivOrdner)
                             + QLatin1Char('\\') + datei);
    case bmiText:
        return unicodeToAnsi(QString::fromUtf16(kArchivTitel));
    }
    return {};
}

// For index 11 only the part before the first colon is searched: "Lob: Dank" becomes "Lob". Other
// indexes get the text unchanged.
QString TArchiveAudioHymnal::KategorieSuchstringUeberarbeiten(const QString &S, uint8_t KonNr)
{
    if (KonNr != 11)
        return S;
    const qsizetype p = S.indexOf(QLatin1Char(':'));
    return (p < 0 ? S : S.left(p)).trimmed();
}

QByteArray TAlternativeTextHymnal::AngabeAnpassen(const QByteArray &Angabe)
{
    const QByteArray code = praefixVon(*this);
    QByteArray s = ersteLeerstelleWeg(Angabe);
    if (!code.isEmpty()) {
        // A code that was typed along is taken out first, so that it is not put in front twice
        // below: with the code "abc", "abc7" and "7" give the same key.
        const qsizetype p = s.indexOf(code);
        if (p >= 0)
            s.remove(p, code.size());
    }
    // Numbers are stored with three digits here, so one or two leading digits are filled up: "7"
    // becomes "007" and "12a" becomes "012a".
    qsizetype ziffern = 0;
    while (ziffern < s.size() && s[ziffern] >= '0' && s[ziffern] <= '9')
        ++ziffern;
    if (ziffern == 1)
        s.prepend("00");
    else if (ziffern == 2)
        s.prepend("0");
    // With three digits in front the code and a "*" are added, so "7" is searched as "abc007*".
    // Anything else, such as a word, is searched as it stands, in lower case.
    if (s.size() > 2 && std::isdigit(uint8_t(s[0])) && std::isdigit(uint8_t(s[1]))
        && std::isdigit(uint8_t(s[2])))
        s = code + s + '*';
    return kleinAnsi(s);
}

QByteArray TAlternativeTextHymnal::HoleCopyright(const QByteArray &, const TStelle &)
{
    return unicodeToAnsi(copyrightVon(*this));
}

// A name given in the catalogue replaces the derived one; the directory found by the base stays.
void TAlternativeTextHymnal::HoleNotenAusgabe(QString &Kompname, QString &Verzeichnis)
{
    TLiedWerk::HoleNotenAusgabe(Kompname, Verzeichnis);
    const TLiedAusgabe *a = ausgabeVon(*this);
    if (a && *a->Notenausgabe)
        Kompname = QString::fromUtf16(a->Notenausgabe);
}

QByteArray TAlternativeTextHymnal::HoleLiednrFuerDruck(const QByteArray &VersText)
{
    return HoleStringAnhandAnfangOA(VersText, kKeyDruck, 1);
}

void TAlternativeTextHymnal::WiederholungsschemaAnpassen(QByteArray &Text)
{
    if (Text.isEmpty())
        Text = "2";
}

// Text outside braces is kept, and of each group "{a\b\c}" only part K, counted from 1. "Lobt
// {ihn\Gott} heut" with K = 2 gives "Lobt Gott heut". If a group has fewer parts it vanishes.
// Groups do not nest, and one that is never closed runs to the end.
QByteArray AlternativeWaehlen(const QByteArray &S, int K)
{
    QByteArray r;
    bool inGruppe = false;
    int teil = 1;
    for (char c : S) {
        if (!inGruppe) {
            if (c == '{') {
                inGruppe = true;
                teil = 1;
            } else {
                r += c;
            }
        } else if (c == '}') {
            inGruppe = false;
        } else if (c == '\\') {
            ++teil;
        } else if (teil == K) {
            r += c;
        }
    }
    return r;
}

// The text printed after the notes takes part 1 of each group; the text under the notes takes the
// parts from 2 on.
void TAlternativeTextHymnal::StrophenTextAnpassenNachNoten(QByteArray &Text)
{
    Text = AlternativeWaehlen(Text, 1);
}

void TAlternativeTextHymnal::StrophenTextAnpassenInNoten(const QByteArray &SystemSchema,
                                                         QByteArray &Text)
{
    alleEntfernen(Text, {"<r>", "</r>"});
    Text.replace(" /", "/");
    // Each digit of the schema writes out one repeat "|: ... :|" as often as it says. The marks
    // disappear in the process, so the next digit finds the next repeat. With "2", "A |: x {1\2\3}
    // :| B" becomes "A x 2 x 3 B".
    for (char c : SystemSchema) {
        const qsizetype auf = Text.indexOf("|:");
        const qsizetype zu = Text.indexOf(":|");
        // At least one character must stand between the marks. Otherwise the length passed to mid
        // below would be negative, and mid would then return all the rest of the text.
        if (auf < 0 || zu < 0 || zu < auf + 3)
            break;
        // A "0" or a character that is no digit drops the repeat with its text.
        const int n = (c >= '0' && c <= '9') ? c - '0' : 0;
        const QByteArray vor = Text.left(auf).trimmed();
        const QByteArray mitte = Text.mid(auf + 3, zu - auf - 3).trimmed();
        const QByteArray nach = Text.mid(zu + 2).trimmed();
        QByteArray neu = vor;
        for (int k = 1; k <= n; ++k)
            neu += ' ' + AlternativeWaehlen(mitte, k + 1);
        neu += ' ' + nach;
        Text = neu;
        Text.replace(" \xa7< ", " \xa7<");
        Text.replace(" >\xa7", ">\xa7");
    }
}

// --- references inside the songs ---------------------------------------------------------

namespace {

const QChar kTypCode134(134);
const QString kToggleEins = QString(QChar(31)) + QLatin1Char('1');

bool istZiffer(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// "//" + the short name of the work a reference opens in + "/".
QString werkPraefix(const char16_t *Kurzname)
{
    return QStringLiteral("//") + QString::fromUtf16(Kurzname) + QLatin1Char('/');
}

// The sister hymnal whose code S starts with (in any case).
std::optional<TLiedSchwester> schwesterAmAnfang(const std::vector<TLiedSchwester> &Schwestern,
                                                const QString &S)
{
    // The first match wins, so the order of the list decides when one code begins with another.
    for (const TLiedSchwester &s : Schwestern)
        if (S.startsWith(QLatin1String(s.Praefix), Qt::CaseInsensitive))
            return s;
    return std::nullopt;
}

QString ersteWeg(QString S, const QString &Teil)
{
    const qsizetype p = S.indexOf(Teil);
    if (p >= 0)
        S.remove(p, Teil.size());
    return S;
}

} // namespace

void TRegionalHymnalV2::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R,
                                      int A, char TA)
{
    TRegionalHymnal::HoleVerweisAc(Daten, Info, P, R, A, TA);
    if (TA != 9 && !Info.Zusatzinfo) // kind 9 was not read
        verweisBearbeiten(Info);
}

// Only entries of AnzTyp 5 are changed beyond the toggles. An enumeration such as "a)" is cut off.
// A song reference then stays in this edition only if it starts with its regional code; others
// open in kRegionalGesamtausgabe. In that edition itself no prefix is added.
void TRegionalHymnalV2::verweisBearbeiten(TVerweisInfo &Info)
{
    VerweisToggleNormieren(Info);
    if (Info.AnzTyp != 5)
        return;
    Info.Vn = 1;
    QString &t = Info.FText;
    if (t.size() >= 2 && t.at(0) >= QLatin1Char('a') && t.at(0) <= QLatin1Char('z')
        && t.at(1) == QLatin1Char(')'))
        t.remove(0, 2);
    if (Info.VTyp != QLatin1Char('S') || t.size() <= 1
        || HoleKompname().compare(QString::fromUtf16(kRegionalGesamtausgabe), Qt::CaseInsensitive)
               == 0)
        return;
    // Measures the capitals in front, with "Ö" counted in, because regionalcode can be "Ö". In an
    // edition with that code "Ö540" stays as it is, while "W540" and a bare "540" get the prefix.
    qsizetype n = 0;
    while (
        n < t.size()
        && ((t.at(n) >= QLatin1Char('A') && t.at(n) <= QLatin1Char('Z')) || t.at(n) == QChar(0xD6)))
        ++n;
    if (t.left(n) != regionalcode())
        t.prepend(werkPraefix(kRegionalGesamtausgabe));
}

void TServiceBook::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                                 char TA)
{
    HoleVerweisText2(Daten, Info, P, R, A, TA);
    if (Info.Zusatzinfo)
        return;
    QString s = Info.FText;
    s.remove(kToggleEins);
    // These words are matched together with the space behind them, so they must go before all
    // spaces are removed.
    s.remove(QStringLiteral("nach "));
    s.remove(QStringLiteral("zu "));
    if (s.endsWith(QLatin1Char(':')))
        s.chop(1);
    s.remove(QLatin1Char(' '));
    // From the end: a bracket between a number (or its letter a to c) and a
    // number separates a verse, every other bracket goes.
    for (qsizetype i = s.size() - 1; i >= 0; --i) {
        const QChar c = s.at(i);
        if (c != QLatin1Char('(') && c != QLatin1Char(')') && c != QLatin1Char('[')
            && c != QLatin1Char(']'))
            continue;
        // Going backwards, a removal does not shift the characters still to be visited. At either
        // end of the text the neighbour is a null character and counts as no digit. In "12(3)" the
        // closing bracket goes first and the opening one becomes a dot, giving "12.3".
        const QChar vor = i > 0 ? s.at(i - 1) : QChar();
        const QChar nach = i + 1 < s.size() ? s.at(i + 1) : QChar();
        if ((istZiffer(vor) || (vor >= QLatin1Char('a') && vor <= QLatin1Char('c')))
            && istZiffer(nach))
            s[i] = QLatin1Char('.');
        else
            s.remove(i, 1);
    }
    Info.FText = s;
}

void TRegionalServiceBook::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R,
                                         int A, char TA)
{
    TServiceBook::HoleVerweisAc(Daten, Info, P, R, A, TA);
    if (!Info.Zusatzinfo)
        VerweisToggleNormieren(Info);
}

void TSongTextCompanion::AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int Kv,
                                            TOperatorenStellenListe &SL)
{
    // The form with letter, chapter and verse is tried first. Only if the list is still empty is
    // the text looked up as a song number, with the errors of the first attempt cleared so that
    // they do not spoil the check below.
    TLiedWerk::AnsiStAngabe2Liste(S, Default, Kv, SL);
    if (SL.Count() > 0)
        return;
    LoescheFehler();
    std::shared_ptr<IErgebnis> erg = liednummernIndex(AngabeAnpassen(S), Default.U, S);
    if (erg && HoleFehler() == 0 && erg->GetListe())
        SL.Copy(*erg->GetListe());
}

// Reduces a reference text to Bible passages. The result is empty when the text names something
// else: a "Bio_" entry, a song of a sister hymnal or of this book, a text without digits, or a
// bare number.
QString TArchiveAudioHymnal::VerweiseSaeubern(const QString &S)
{
    QString s = S;
    for (const char *buch : {"(Genesis)", "(Exodus)", "(Numeri)"})
        s = ersteWeg(s, QLatin1String(buch));
    for (QChar k : {QLatin1Char('('), QLatin1Char(')'), QLatin1Char('['), QLatin1Char(']')})
        s.remove(k);
    if (s.startsWith(QLatin1String("Bio_")))
        return {};
    s = ersteWeg(s, QStringLiteral("Bibelstelle: "));
    s = ansiToUnicode(VerweistextSaeubern(unicodeToAnsi(s)));
    // "und" becomes the separator first, so the doubled semicolons this can produce are merged by
    // the patterns after it: "3;und 5" becomes "3;; 5" and then "3; 5".
    for (const char *t : {"und", ";;", ";.;"})
        s.replace(QLatin1String(t), QStringLiteral(";"));
    s.replace(QChar(0x2013), QLatin1Char('-'));
    s.replace(QStringLiteral("bc."), QStringLiteral("."));
    for (const TLiedSchwester &sw : ArchivSchwestern(praefixVon(*this).constData()))
        if (s.startsWith(QLatin1String(sw.Praefix) + QLatin1Char(':')))
            return {};
    const QByteArray eigener = praefixVon(*this);
    if (!eigener.isEmpty() && s.startsWith(QLatin1String(eigener)))
        return {};
    // A passage needs a digit and also something besides digits and dots. "12.3" is therefore
    // taken for a song number and dropped, while "Ps 23" passes.
    bool ziffer = false, nurZahl = true;
    for (QChar c : s) {
        ziffer = ziffer || istZiffer(c);
        nurZahl = nurZahl && (istZiffer(c) || c == QLatin1Char('.'));
    }
    if (!ziffer || nurZahl)
        return {};
    for (const char *wort : {"brief", "Melodie", "Abweichungsverzeichnis", "Doxologie", "Aus",
                             "nach", "a.b", "b.c", "b.d"})
        s = ersteWeg(s, QLatin1String(wort));
    return s.trimmed();
}

void TArchiveAudioHymnal::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R,
                                        int A, char TA)
{
    HoleVerweisText2(Daten, Info, P, R, A, TA);
    if (!Info.Zusatzinfo)
        verweisBearbeiten(Info, TA);
}

// Beyond the first two steps only kind 4 is changed. Its text is either a song of a sister hymnal,
// a Bible reference in free text, or, when it starts with the toggle, a song of this book or a
// list of passages. The sister codes must be tested first, since VerweiseSaeubern would discard
// such songs.
void TArchiveAudioHymnal::verweisBearbeiten(TVerweisInfo &Info, char TA)
{
    if (TA == 9)
        Info.FText.clear();
    Info.FText = ersteWeg(Info.FText, QStringLiteral("Bibelstelle: "));
    if (TA != 4 || Info.VTyp == kTypCode134 || Info.FText.startsWith(QLatin1String("Bio_")))
        return;
    QString &t = Info.FText;
    if (const auto sw = schwesterAmAnfang(ArchivSchwestern(praefixVon(*this).constData()), t)) {
        // A song of a sister hymnal opens there.
        t.prepend(werkPraefix(sw->Kurzname));
        return;
    }
    if (!t.startsWith(kToggleEins)) {
        for (;;) {
            const qsizetype auf = t.indexOf(QLatin1Char('('));
            // Bracketed remarks are cut out with their text. An opening bracket without a partner
            // ends the loop and is removed by VerweiseSaeubern.
            const qsizetype zu = auf < 0 ? -1 : t.indexOf(QLatin1Char(')'), auf);
            if (zu < 0)
                break;
            t.remove(auf, zu - auf + 1);
        }
        t = VerweiseSaeubern(t);
        return;
    }
    // Takes off kToggleEins, which is two characters long.
    t.remove(0, 2);
    // The last character is not checked, so that a number may end in a letter: "123a" still counts
    // as a song of this book.
    bool nummer = !t.isEmpty();
    for (qsizetype i = 0; i + 1 < t.size(); ++i)
        nummer = nummer && (istZiffer(t.at(i)) || t.at(i) == QLatin1Char('.'));
    if (nummer)
        Info.BibNr = BibNr; // a song of this book
    else
        t.replace(QLatin1String("und"), QStringLiteral(";"));
}

void TAlternativeTextHymnal::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R,
                                           int A, char TA)
{
    if (TA == 9) {
        Info.FText.clear();
        return;
    }
    // Kind 14 is read exactly like kind 2; the change affects only this call's copy of TA.
    if (TA == 14)
        TA = 2;
    HoleVerweisText2(Daten, Info, P, R, A, TA);
    if (!Info.Zusatzinfo)
        verweisBearbeiten(Info);
}

// What a reference means depends on the book it stands in, AufSt.B. In books 1 to 5 the code in
// front decides which work it opens in; in 9 to 12 certain texts are turned into song references
// of type 'S'. In other books only toggles and outer spaces are cleaned.
void TAlternativeTextHymnal::verweisBearbeiten(TVerweisInfo &Info)
{
    VerweisToggleNormieren(Info);
    Info.FText = Info.FText.trimmed();
    if (Info.VTyp == kTypCode134 || Info.FText.isEmpty())
        return;
    QString &t = Info.FText;
    const uint8_t buch = Info.AufSt.B;
    if (buch >= 1 && buch <= 5) {
        t.replace(QStringLiteral(" und "), QStringLiteral("; "));
        const QString code = QLatin1String(praefixVon(*this));
        if (!code.isEmpty() && t.startsWith(code)) {
            // The space after the code goes, so that "abc 123" has the joined form "abc123" of the
            // song keys.
            t.replace(code + QLatin1Char(' '), code);
            Info.VTyp = QLatin1Char('S');
        } else if (const auto sw = schwesterAmAnfang(ArchivSchwestern(""), t)) {
            t.prepend(werkPraefix(sw->Kurzname));
        } else {
            qsizetype n = 0;
            while (n < t.size() && !istZiffer(t.at(n)))
                ++n;
            // What stands before the first digit is compared as a whole, so "Ö 540" is tested as
            // "Ö". Without text in front the reference stays unchanged.
            const QString kopf = t.left(n).trimmed();
            const std::vector<QString> codes = RegionalLiederbuchCodes();
            if (!kopf.isEmpty()
                && (kopf == QLatin1String(kRegionalLiederbuchKuerzel)
                    || std::find(codes.begin(), codes.end(), kopf) != codes.end()))
                t.prepend(werkPraefix(kRegionalGesamtausgabe));
        }
    } else if (buch == 9 || buch == 11) {
        // A bare number such as "123" is a song, but a digit followed by a dot, as in "1. Mose 3",
        // stays a Bible reference. Reading the first character is allowed because empty texts have
        // returned above.
        if (Info.VTyp == QLatin1Char('B') && istZiffer(t.at(0))
            && !(t.size() > 1 && t.at(1) == QLatin1Char('.')))
            Info.VTyp = QLatin1Char('S');
    } else if (buch == 10) {
        // Text that starts with a word is turned into a key: "Lob Gott (Kanon), 3" is cut at the
        // comma and becomes "Lob_Gott_Kanon". Text that starts with a digit is left alone.
        if (!istZiffer(t.at(0))) {
            for (QChar ende : {QLatin1Char('/'), QLatin1Char(',')}) {
                const qsizetype p = t.indexOf(ende);
                if (p >= 0)
                    t.truncate(p);
            }
            t = t.trimmed();
            t.replace(QLatin1Char(' '), QLatin1Char('_'));
            t = ersteWeg(ersteWeg(t, QStringLiteral("(")), QStringLiteral(")"));
            Info.VTyp = QLatin1Char('S');
        }
    } else if (buch == 12) {
        Info.VTyp = QLatin1Char('S');
    }
}

// --- the work manager -----------------------------------------------------------------------------

struct TLiedWerkManager::Daten {
    TBibDescTabelle Tabelle = StandardBibDescTabelle();
};

TLiedWerkManager::TLiedWerkManager() : d(std::make_unique<Daten>()) {}

// Has to stand here and not in the header, because destroying the unique_ptr needs the complete
// type Daten.
TLiedWerkManager::~TLiedWerkManager() = default;

// Finds the descriptor by name, whatever its case, creates the work and returns it only if it is a
// song book. Each failure returns a null pointer with an error set.
std::unique_ptr<ILiedBuchText> TLiedWerkManager::CreateWerk(const QString &Name,
                                                            const QString &Verzeichnis, int RW)
{
    TBibDesc *desc = nullptr;
    for (TBibDesc *z : d->Tabelle.Zeilen)
        if (z && z->Kompname.compare(Name, Qt::CaseInsensitive) == 0) {
            desc = z;
            break;
        }
    if (!desc) {
        GlobalFehlerText = Name;
        SetzeFehler(feNichtDefiniert);
        return nullptr;
    }
    std::unique_ptr<TBibel> werk;
    try {
        // The work gets the name as the table spells it and a pointer into this manager's table.
        // The manager must therefore outlive any work that keeps that pointer.
        werk = ErzeugeWerk(desc->Kompname, nullptr, Verzeichnis, RW != 0, desc);
    } catch (const ETavroException &) {
        // The exception ends here and becomes an error code, but a more exact error set before it
        // is kept.
        if (HoleFehler() == 0)
            SetzeFehler(feNichtDefiniert);
        return nullptr;
    }
    auto *lied = dynamic_cast<TLiedWerk *>(werk.get());
    if (!lied) {
        // Only song books answer the song code.
        GlobalFehlerText = Name;
        SetzeFehler(feNichtDefiniert);
        return nullptr;
    }
    // lied points to the same object as werk. Ownership has to be given up before the new pointer
    // takes it, or the work would be deleted twice.
    werk.release();
    return std::unique_ptr<ILiedBuchText>(lied);
}
