/*
 * Turns one marked-up text source into the help work: it joins the standard source with those of
 * loaded works, drops what does not apply to this installation, and compiles the rest into text,
 * topic list and three word indexes. An availability string of blank-separated words decides what
 * applies, and the copy of it in the configuration tells whether the help on disk is current.
 * HilfeErzeugen writes the filtered source and deletes the generated files when the two differ;
 * HilfeKompilieren later builds those files and alone stores the new string, so it has to come
 * second. The TVeskHelp methods give topics their addresses and pick index words during
 * compilation.
 */
#include "settings/help_work.h"

#include "bibhandler/handler/bib_handler.h"
#include "core/code_pages.h"
#include "core/configuration_record.h"
#include "core/int_parse.h"
#include "core/language.h"
#include "core/message_dialogs.h"
#include "core/program_helpers.h"
#include "core/program_report.h"
#include "core/program_state.h"
#include "core/step_log.h"
#include "core/text_codec.h"
#include "core/vocabulary/last_error.h"
#include "platform/paths.h"
#include "settings/help_html.h"
#include "textengine/format/text_import.h"
#include "textengine/wordindex/word_index_generation_data.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

// May be unset; the readers test it before calling, and then no component words are collected.
std::function<QStringList()> GlobalHilfeKomponenten;
// The callbacks in it are optional and are tested before each call; an empty Hilfeordner means the
// program's own help folder.
THilfeUmgebung GlobalHilfeUmgebung;

// Nr carries a last-error number, so a handler can put it back with SetzeFehlerMitText after other
// calls have cleared the error.
EHilfeFehler::EHilfeFehler(int32_t ANr, const QString &AText) : ETavroException(AText), Nr(ANr) {}

namespace {

// The first and last availability flag the help's words are made of.
constexpr char kHilfeFlagAnfang[] = "vfgGrWList";
constexpr char kHilfeFlagEnde[] = "vfgVlgVindal";
constexpr char kFlagIniWrite[] = "vfgIniWrite";

constexpr char kFehlerErstellen[] = "Fehler beim Erstellen der Hilfe. Bitte starten Sie das "
                                    "Programm mit Adminstratorrechten und versuchen Sie es "
                                    "nochmals.";

// The header of an assembled source that lacks the standard source's.
constexpr char kStandardKopf[] = "[EVT_Data]\r\nDateiname=VeskHelp.EVT\r\nBibNr=10022\r\n"
                                 "Kurzname=VeskHelp\r\nLangname=VeskHelp\r\n";

// More topics than this have no address (255 books of 81 topics).
constexpr int kMaxThemen = 255 * 81;

// Searches the availability service by name, and the first entry with that name decides. An
// unknown name or a service that is not set up counts as not set.
bool flagGesetzt(const char *Name)
{
    const TVerfuegbarkeitsDienst &d = GlobalVerfuegbarkeitsDienst;
    if (!d.Anzahl || !d.Name || !d.Ist)
        return false;
    const int n = d.Anzahl();
    for (int i = 0; i < n; ++i)
        if (d.Name(i) == QLatin1String(Name))
            return d.Ist(i);
    return false;
}

bool iniSchreibbar() { return flagGesetzt(kFlagIniWrite); }

TKnfLowData *konfiguration() { return GlobalState.FKfg; }

// Empty without a configuration. VerfuegbarkeitSammeln never returns an empty string, so an empty
// status always differs from a collected one and leads to a new build.
QByteArray gespeicherterStatus()
{
    TKnfLowData *k = konfiguration();
    return k ? unicodeToAnsi(k->GetString(ksOnlineHilfeStatus)) : QByteArray();
}

void statusSpeichern(const QByteArray &Verfuegbarkeit)
{
    if (TKnfLowData *k = konfiguration())
        k->SetString(ksOnlineHilfeStatus, ansiToUnicode(Verfuegbarkeit));
}

QString hilfeordner()
{
    if (!GlobalHilfeUmgebung.Hilfeordner.isEmpty())
        return GlobalHilfeUmgebung.Hilfeordner;
    return GlobalState.folder(vt7Hilfe);
}

// Returns the path in the spelling found on disk, so an existing file is reused under its real
// case. When there is none it returns the name as given, which lets callers create the file.
QString imOrdner(const QString &Ordner, const QString &Name)
{
    const QString gefunden = platform::findPathCaseInsensitive(Ordner + QLatin1Char('/') + Name);
    return gefunden.isEmpty() ? Ordner + QLatin1Char('/') + Name : gefunden;
}

QByteArray trimmed(QByteArrayView S) { return S.trimmed().toByteArray(); }

// Removes the first occurrence of Teil.
void ersteEntfernen(QByteArray &S, QByteArrayView Teil)
{
    const qsizetype p = S.indexOf(Teil);
    if (p >= 0)
        S.remove(p, Teil.size());
}

// Ends every line, the last one too, with CR LF. HilfeQuelleZeilen drops the empty piece this
// leaves at the end, so splitting and joining do not add lines.
QByteArray zusammenfuegen(const QList<QByteArray> &Zeilen)
{
    QByteArray r;
    for (const QByteArray &z : Zeilen)
        r += z + "\r\n";
    return r;
}

// A source must be text: a zero byte would start a topic of its own and the
// end mark (26) would cut the help short when it is compiled. A topic must
// fit the verse buffer.
void quellePruefen(const QByteArray &Quelle, const QString &Name)
{
    if (Quelle.contains('\0') || Quelle.contains('\x1A'))
        throw EHilfeFehler(feDateiDefekt, Name);
    qsizetype anfang = 0;
    int themen = 0;
    for (;;) {
        // Each piece between two topic markers is measured without its marker, also the text
        // before the first marker. A piece of exactly kTextKapazitaet bytes is already refused.
        const qsizetype p = Quelle.indexOf(kHilfeThemaAnfang, anfang);
        const qsizetype ende = p < 0 ? Quelle.size() : p;
        if (ende - anfang >= kTextKapazitaet)
            throw EHilfeFehler(feDateiDefekt, Name);
        if (p < 0)
            break;
        // The limit is 255 * 81 = 20655 topics. The last one has n = 20654 and gets the address
        // 255, 9, 9; one more would need book 256, which does not fit the single byte
        // HilfeThemaStelle uses.
        if (++themen > kMaxThemen)
            throw EHilfeFehler(feDateiDefekt, Name);
        anfang = p + 1;
    }
}

// The source of a loaded work, without its header, checked; empty when the
// work has none or it is broken (which is logged).
QByteArray werkQuelle(TBibel &Werk)
{
    const QString name = Werk.HoleKompname() + QStringLiteral("_Hilfe.ewf");
    QByteArray text;
    if (!Werk.HoleTvzDatei2Stream(name, text))
        return {};
    // The joined source may have only one header, that of the standard source, so everything
    // before the first topic marker goes. A header without any topic leaves nothing to add.
    if (text.startsWith("[EVT_Data]")) {
        const qsizetype p = text.indexOf(kHilfeThemaAnfang);
        text = p < 0 ? QByteArray() : text.mid(p);
    }
    try {
        quellePruefen(text, name);
    } catch (const EHilfeFehler &) {
        LogText(QStringLiteral("Hilfequelle beschädigt, nicht übernommen: ") + name);
        // A broken source costs only this work its help topics; the caller skips empty text and
        // goes on with the next work.
        return {};
    }
    return text;
}

void hilfedateienLoeschen(const QString &Ordner)
{
    for (const char *d : kHilfeErzeugteDateien) {
        const QString p = platform::findPathCaseInsensitive(Ordner + QLatin1Char('/')
                                                            + QLatin1String(d));
        if (!p.isEmpty())
            QFile::remove(p);
    }
}

// Sets the last error and also throws: the error serves code that polls HoleFehler, the exception
// stops the running build and carries the reason.
void schreiben(const QString &Datei, const QByteArray &Daten)
{
    QString grund;
    if (!writeFileAtomic(Datei, Daten, &grund)) {
        SetzeFehlerMitText(feSchreibfehler, Datei);
        throw EHilfeFehler(feSchreibfehler, Datei + QStringLiteral(": ") + grund);
    }
}

// Raises the pending last error of a compilation step.
void fehlerPruefen(const QString &Schritt)
{
    if (HoleFehler() == 0)
        return;
    const int32_t nr = HoleFehler();
    throw EHilfeFehler(nr, Schritt + QStringLiteral(": ") + GlobalFehlerText.get());
}

} // namespace

// --- Availability string -------------------------------------------------------

THilfeVerfuegbarkeit HilfeVerfuegbarkeitLesen()
{
    // Takes the flags that are set from a stretch of the service's list, so the order of that list
    // matters. The stretch includes both ends: the start name is tested before a flag is added,
    // the end name after it. If the start name never comes, no flag is taken.
    THilfeVerfuegbarkeit q;
    const TVerfuegbarkeitsDienst &d = GlobalVerfuegbarkeitsDienst;
    if (d.Anzahl && d.Name && d.Ist) {
        bool drin = false;
        const int n = d.Anzahl();
        for (int i = 0; i < n; ++i) {
            const QString name = d.Name(i);
            if (name == QLatin1String(kHilfeFlagAnfang))
                drin = true;
            if (drin && d.Ist(i))
                q.Flags << name;
            if (name == QLatin1String(kHilfeFlagEnde))
                break;
        }
    }
    if (GlobalHilfeKomponenten)
        q.Komponenten = GlobalHilfeKomponenten();
    return q;
}

QByteArray VerfuegbarkeitSammeln(const THilfeVerfuegbarkeit &Quellen)
{
    // Every word must have a blank on both sides, because conditions are searched as blank, word,
    // blank. The flag vfgGrWList and a component ABC give " VeskHelp GrWList YABC ": flags lose
    // their first three characters, components get a Y in front.
    QByteArray s = " VeskHelp";
    for (const QString &f : Quellen.Flags)
        s += ' ' + unicodeToAnsi(f.mid(3));
    for (const QString &k : Quellen.Komponenten) {
        LoescheFehler();
        s += " Y" + unicodeToAnsi(k);
    }
    s += ' ';
    // One component of this family is enough to add the common X word, and it is added once
    // however many there are. The string already ends with a blank here, so the word stands apart.
    const QByteArray familie = QByteArray(" Y") + kGesangbuchFamilie + '_';
    if (s.contains(familie))
        s += QByteArray("X") + kGesangbuchFamilie + "_Allg ";
    return s;
}

QByteArray VerfuegbarkeitSammeln()
{
    const QByteArray s = VerfuegbarkeitSammeln(HilfeVerfuegbarkeitLesen());
    LogTextA("VerfuegbarkeitSammeln():" + s);
    return s;
}

// The Y words alone, each followed by a blank: a component ABC gives "YABC ". Empty when there are
// no components.
QByteArray KomponentenSammeln()
{
    QByteArray s;
    if (GlobalHilfeKomponenten)
        for (const QString &k : GlobalHilfeKomponenten())
            s += 'Y' + unicodeToAnsi(k) + ' ';
    return s;
}

// The level is the number before the first blank: "12 VeskHelp " gives 12. A string that begins
// with a blank, as VerfuegbarkeitSammeln builds it, has nothing there and gives the default 0.
int HilfeFunktionsumfang(const QByteArray &Verfuegbarkeit)
{
    const qsizetype p = Verfuegbarkeit.indexOf(' ');
    return parseDelphiIntDef(
        p < 0 ? QByteArrayView(Verfuegbarkeit) : QByteArrayView(Verfuegbarkeit).first(p), 0);
}

// All words of the condition must hold, so an empty condition is met. The keywords are removed
// first, which lets callers pass the condition with or without them.
bool HilfeBedingungErfuellt(const QByteArray &Verfuegbarkeit, const QByteArray &Bedingung)
{
    QByteArray b = trimmed(Bedingung);
    ersteEntfernen(b, "ifdef ");
    ersteEntfernen(b, "iftopic");
    const int stufe = HilfeFunktionsumfang(Verfuegbarkeit);
    for (const QByteArray &wort : b.split(' ')) {
        if (wort.isEmpty())
            continue;
        // The hyphen is tested first, so a word with one anywhere is read as a level range, even
        // after a slash.
        const qsizetype strich = wort.indexOf('-');
        if (strich >= 0) {
            const int von = parseDelphiIntDef(QByteArrayView(wort).first(strich), 0);
            const int bis = parseDelphiIntDef(QByteArrayView(wort).sliced(strich + 1), 0);
            // The lower bound is included, the upper one is not: "3-5" holds for levels 3 and 4. A
            // missing or zero upper bound leaves the range open, so "3-" holds from 3 upwards.
            if (stufe < von || (bis != 0 && stufe >= bis))
                return false;
        } else if (wort.startsWith('/')) {
            // A slash negates: "/YABC" fails when YABC is present. The blanks around the word make
            // it match whole words only, so YAB is not found in " YABC ".
            if (Verfuegbarkeit.contains(' ' + wort.mid(1) + ' '))
                return false;
        } else if (!Verfuegbarkeit.contains(' ' + wort + ' ')) {
            return false;
        }
    }
    return true;
}

// --- Assembly --------------------------------------------------------------------

QList<QByteArray> HilfeQuelleZeilen(const QByteArray &Text)
{
    // Accepts LF and CR LF line ends. Only one empty piece at the end is dropped, so blank lines
    // inside the text stay, and an empty text gives an empty list.
    QList<QByteArray> r = Text.split('\n');
    for (QByteArray &z : r)
        if (z.endsWith('\r'))
            z.chop(1);
    if (!r.isEmpty() && r.last().isEmpty())
        r.removeLast();
    return r;
}

// Works on two levels: a failed topic condition drops everything up to the next topic marker, a
// failed line condition only its own line. Lines before the first topic are outside any topic
// condition, which keeps the header.
void HilfeQuelleFiltern(const QByteArray &Verfuegbarkeit, QList<QByteArray> &Zeilen)
{
    QList<QByteArray> r;
    r.reserve(Zeilen.size());
    bool behalten = true;
    for (QByteArray &z : Zeilen) {
        if (z.startsWith(kHilfeThemaAnfang))
            behalten = true;
        if (z.startsWith("\xA4|giftopic")) {
            // The ten characters cut off are the marker and "|giftopic". When the condition holds
            // the line stays with its condition, which ThemenIndexZeilen copies into the topic
            // list.
            behalten = HilfeBedingungErfuellt(Verfuegbarkeit, trimmed(trimmed(z).mid(10)));
            if (behalten)
                r << std::move(z);
            continue;
        }
        if (!behalten)
            continue;
        if (z.startsWith("|g")) {
            // The condition stands between "|g" and "|N". In "|gifdef YABC|NText" n is 12, and the
            // 10 characters from position 2 are "ifdef YABC". A "|g" line without "|N" is kept as
            // it is.
            const qsizetype n = z.indexOf("|N");
            if (n >= 0 && !HilfeBedingungErfuellt(Verfuegbarkeit, trimmed(z.mid(2, n - 2))))
                continue;
        }
        r << std::move(z);
    }
    Zeilen = std::move(r);
}

QString HilfeStandardQuelleName()
{
    if (TLang::IstDeutsch())
        return QLatin1String(kHilfeStandardQuelle) + QStringLiteral(".ewf");
    return QLatin1String(kHilfeStandardQuelle) + TLang::Sprachkuerzel3() + QStringLiteral(".ewf");
}

QByteArray HilfeQuelleZusammenstellen()
{
    const QString name = HilfeStandardQuelleName();
    QByteArray quelle;
    LadeModulDateiInStream(name, nullptr, quelle);
    if (quelle.isEmpty() && GlobalState.F) {
        // The sources that come with the program lie beside it.
        const QString p = platform::findPathCaseInsensitive(GlobalState.F->Get_V(vt1Exe)
                                                            + QLatin1Char('/') + name);
        if (!p.isEmpty())
            readFileBytes(p, quelle);
    }
    // Not caught here, unlike the check in werkQuelle: without a sound standard source there is
    // nothing to build on, so the error goes to the caller.
    quellePruefen(quelle, name);
    if (!quelle.trimmed().startsWith("[EVT_Data]"))
        quelle.prepend(kStandardKopf);
    // Works are added in the order of their numbers in the handler, which count from 1. Topic
    // addresses follow the order in the source, so this order also fixes them.
    if (TBibHandler *h = GlobalBibHandler) {
        for (int u = 1; u <= h->AnzBib(); ++u) {
            TBibel *w = h->GetBibel(uint8_t(u));
            if (!w || !w->FDesc || !w->DescIst(tisHilfeExtraEwf))
                continue;
            const QByteArray teil = werkQuelle(*w);
            if (teil.isEmpty())
                continue;
            // Topics are recognised by a marker at the start of a line; without this break the
            // first topic of the work would run on in the last line before it.
            if (!quelle.endsWith('\n'))
                quelle += "\r\n";
            quelle += teil;
        }
        LoescheFehler();
    }
    return quelle;
}

void HilfeQuelleSchreiben(const QString &Ordner, const QByteArray &Verfuegbarkeit,
                          const QByteArray &Quelle)
{
    QList<QByteArray> z = HilfeQuelleZeilen(Quelle);
    HilfeQuelleFiltern(Verfuegbarkeit, z);
    if (!QDir().mkpath(Ordner)) {
        SetzeFehlerMitText(feSchreibfehler, Ordner);
        throw EHilfeFehler(feSchreibfehler, Ordner);
    }
    // The source is written before the generated files are deleted. If writing fails, the
    // exception leaves the earlier compiled files in place.
    schreiben(imOrdner(Ordner, QLatin1String(kHilfeQuelle)), zusammenfuegen(z));
    hilfedateienLoeschen(Ordner);
}

void HilfeErzeugen(const QByteArray &Verfuegbarkeit)
{
    if (!iniSchreibbar() || !GlobalBibHandler)
        return;
    // Holding Alt clears the stored status. That forces the source to be written now and the
    // compilation to run at the next HilfeKompilieren.
    if (GlobalHilfeUmgebung.AltGedrueckt && GlobalHilfeUmgebung.AltGedrueckt())
        statusSpeichern(QByteArray());
    const QByteArray vorher = gespeicherterStatus();
    if (Verfuegbarkeit == vorher)
        return;
    LogTextA("Vorher:" + vorher);
    LogTextA("Jetzt :" + Verfuegbarkeit);
    if (GlobalHilfeUmgebung.HilfeGeaendert)
        GlobalHilfeUmgebung.HilfeGeaendert();
    // The new string is not stored here, since the source alone is no usable help;
    // HilfeKompilieren must still see the difference. Errors end in a message, so the caller goes
    // on.
    try {
        HilfeQuelleSchreiben(hilfeordner(), Verfuegbarkeit, HilfeQuelleZusammenstellen());
    } catch (const EHilfeFehler &e) {
        SetzeFehlerMitText(e.Nr, e.Message());
        MeldungFehler(QLatin1String(kFehlerErstellen), e.Message());
    } catch (const std::exception &e) {
        MeldungFehler(QLatin1String(kFehlerErstellen), QString::fromUtf8(e.what()));
    }
}

// --- Topic index ---------------------------------------------------------------------

QList<QByteArray> ThemenIndexZeilen(const QByteArray &Quelle)
{
    // Gives one entry "title|identifier|condition" for each "|S" line. The entry is made at that
    // line, so condition and identifier must come before the title. The lines "|giftopic YABC",
    // "|&!start" and "|STitel" of a topic give "Titel|start|YABC". The first and the last line of
    // the source are not examined.
    const QList<QByteArray> z = HilfeQuelleZeilen(Quelle);
    QList<QByteArray> index;
    QByteArray bedingung, kennung, titel;
    for (qsizetype i = 1; i + 1 < z.size(); ++i) {
        QByteArray s = z[i];
        const bool kurz = s.size() < 3;
        // A topic starts with a line of the marker alone too: the texts of
        // the topic before must not carry over to it.
        if (s.startsWith(kHilfeThemaAnfang)) {
            bedingung.clear();
            kennung.clear();
            titel.clear();
            s.remove(0, 1);
        }
        // Lines too short for markup and a text ("|S" alone) name no topic.
        if (kurz)
            continue;
        qsizetype p = s.indexOf("|g");
        // Once the identifier is known, later "|g" lines are conditions of single lines and must
        // not replace the topic's.
        if (p >= 0 && kennung.isEmpty()) {
            bedingung = trimmed(s.mid(p + 2));
            bedingung.replace("ifdef", "");
            bedingung.replace("iftopic", "");
            bedingung = trimmed(bedingung);
        }
        p = s.indexOf("|&!");
        if (p >= 0)
            kennung = trimmed(s.mid(p + 3));
        p = s.indexOf("|S");
        if (p >= 0) {
            titel = trimmed(s.mid(p + 2));
            index << titel + '|' + kennung + '|' + bedingung;
        }
    }
    return index;
}

void ThemenIndexErzeugen(const QString &Quelldatei)
{
    QByteArray quelle;
    if (!readFileBytes(Quelldatei, quelle)) {
        SetzeFehlerMitText(feDateiFehlt, Quelldatei);
        throw EHilfeFehler(feDateiFehlt, Quelldatei);
    }
    const QFileInfo fi(Quelldatei);
    // The list lies beside the source under the same name; only the last suffix changes, so
    // "a.b.ewf" gives "a.b.inh".
    schreiben(fi.path() + QLatin1Char('/') + fi.completeBaseName() + QStringLiteral(".inh"),
              zusammenfuegen(ThemenIndexZeilen(quelle)));
}

// --- Compilation -----------------------------------------------------------------------

PBibDesc HilfeDesc()
{
    // Built at the first call and shared by every help work opened afterwards, so a change through
    // the returned pointer reaches all of them.
    static TBibDesc desc = [] {
        TBibDesc d;
        d.BibNr = kHilfeBibNr;
        d.Kompname = d.Textkuerzel = d.LName = QLatin1String(kHilfeKompname);
        d.Sprache = 1;
        d.BMin = 1;
        // The highest book number; kMaxThemen is reckoned from the same 255, so the two must
        // change together.
        d.BMax = 255;
        d.Typ = OneFile;
        // Bit n - 1 stands for control code n.
        auto arten = [](std::initializer_list<int> Codes) {
            uint32_t m = 0;
            for (int c : Codes)
                m |= 1u << (c - 1);
            return m;
        };
        const uint32_t laufend = arten({1, 2, 4, 5, 6, 11, 14, 16, 17});
        const uint32_t ueberschriften = arten({14, 20});
        const uint32_t kennungen = arten({15});
        d.Textarten = laufend | ueberschriften | kennungen;
        d.BawAnz = 3;
        // Front-coded words; the text indexes read queries with masks and
        // operators (stop characters), the identifiers are looked up whole
        // and keep up to 64 characters (the long block infos).
        for (int i = 0; i < 3; ++i) {
            d.KonDesc[size_t(i)].MinWortLen = 1;
            d.KonDesc[size_t(i)].Flags = i < 2 ? 0x0103 : 0x0009;
        }
        // The position fixes the index number: entry 0 is index 1 and entry 2 is index 3.
        // BawHoleNextWortA relies on number 3 being the identifiers.
        d.KonDesc[0].Textarten = laufend;
        d.KonDesc[1].Textarten = ueberschriften;
        d.KonDesc[2].Textarten = kennungen;
        for (int f :
             {tisNVerweisBibel, tisKonAbBw1, tis2TtEvt, tis2EvtHeader, tis2Apokryphen, tis2Ansi,
              tis2BegriffErw, tis2StelleNDef, tis2EigNotizen, tis2Stichwort, tis2NSynchronize,
              tis2EBuchliste, tis2SBuchliste, tis2VindalKon, tis2ParStGanz, tis2NeuBaxP1})
            d.Ist.Einschliessen(f);
        return d;
    }();
    return &desc;
}

TStelle HilfeThemaStelle(int n)
{
    // Writes n with two digits of base 9, each counted from 1, and the book above them. For n =
    // 100 the book is 100 / 81 + 1 = 2, then 11 % 9 + 1 = 3 and 100 % 9 + 1 = 2.
    return TStelle::Create(0, uint8_t(n / 81 + 1), uint8_t((n / 9) % 9 + 1), uint8_t(n % 9 + 1));
}

std::unique_ptr<TVeskHelpHtml> HilfeOeffnen(const QString &Ordner, bool RW,
                                            const QByteArray &Verfuegbarkeit)
{
    // An error left over from earlier work must not be taken for one of this opening. Failure is
    // reported by a null pointer, not by an exception, so callers have to test the result.
    LoescheFehler();
    std::unique_ptr<TVeskHelpHtml> w;
    try {
        auto roh = werkKlasse<TVeskHelpHtml>(QStringLiteral("TVeskHelpHtml"))
                       .Erzeugen(nullptr, Ordner, RW, HilfeDesc());
        // The cast holds because the class object above is made for TVeskHelpHtml; ownership
        // passes to w.
        w.reset(static_cast<TVeskHelpHtml *>(roh.release()));
    } catch (const ETavroException &e) {
        LogText(QStringLiteral("Hilfe nicht geöffnet: ") + e.Message());
        return nullptr;
    }
    w->SetFunktionsstufe(Verfuegbarkeit);
    return w;
}

void HilfeUebersetzen(const QString &Ordner, const QByteArray &Verfuegbarkeit)
{
    auto punkt = [] {
        if (GlobalHilfeUmgebung.SplashPunkt)
            GlobalHilfeUmgebung.SplashPunkt();
    };
    const QString quelle = imOrdner(Ordner, QLatin1String(kHilfeQuelle));
    QByteArray text;
    if (!readFileBytes(quelle, text)) {
        SetzeFehlerMitText(feDateiFehlt, quelle);
        throw EHilfeFehler(feDateiFehlt, quelle);
    }
    // Checked again after assembly: sources that pass one by one can together exceed the topic
    // limit.
    quellePruefen(text, quelle);
    // The files are built in a scratch folder beside the help and moved in
    // only when every step succeeded: a failed run leaves the help as it was.
    QTemporaryDir arbeit(Ordner + QStringLiteral("/.hilfe-XXXXXX"));
    if (!arbeit.isValid()) {
        SetzeFehlerMitText(feSchreibfehler, Ordner);
        throw EHilfeFehler(feSchreibfehler, Ordner);
    }
    const QString ewf = arbeit.filePath(QLatin1String(kHilfeQuelle));
    schreiben(ewf, text);
    // The help's own source form: the escape converter, whatever the text holds.
    schreiben(arbeit.filePath(QStringLiteral("VeskHelp.evt")),
              verwuerfeln(konvertiereEscapeText(text), false));
    // Must come before the first opening, because the help class reads its topic lists from this
    // file when it is created.
    ThemenIndexErzeugen(ewf);
    {
        // The block closes the work before it is opened again for the indexes. The steps report
        // through the last error, so it is cleared first and tested after each one.
        std::unique_ptr<TVeskHelpHtml> w = HilfeOeffnen(arbeit.path(), true, Verfuegbarkeit);
        if (!w)
            throw EHilfeFehler(feKeinWerk, quelle);
        LoescheFehler();
        punkt();
        w->MakeBax(QStringLiteral("123"), false);
        fehlerPruefen(QStringLiteral("VeskHelp.bax"));
    }
    punkt();
    {
        std::unique_ptr<TVeskHelpHtml> w = HilfeOeffnen(arbeit.path(), true, Verfuegbarkeit);
        if (!w)
            throw EHilfeFehler(feKeinWerk, quelle);
        LoescheFehler();
        // The three numbers match the three index descriptions in HilfeDesc.
        for (uint8_t k = 1; k <= 3; ++k) {
            w->GenBaw(k, false);
            fehlerPruefen(w->SchreibDateiExtName(w->BawGetExt(k)));
            punkt();
        }
    }
    for (const char *d : kHilfeErzeugteDateien) {
        const QString ziel = imOrdner(Ordner, QLatin1String(d));
        // QFile::rename does not replace an existing file, so the old one has to go first. A
        // generated file that is missing from the scratch folder makes the rename fail and raises
        // the error below.
        QFile::remove(ziel);
        if (!QFile::rename(arbeit.filePath(QLatin1String(d)), ziel)) {
            SetzeFehlerMitText(feSchreibfehler, ziel);
            throw EHilfeFehler(feSchreibfehler, ziel);
        }
    }
    punkt();
}

void HilfeKompilieren(const QString &Ordner, const QByteArray &Verfuegbarkeit,
                      std::unique_ptr<TVeskHelpHtml> &Hilfedaten)
{
    const THilfeUmgebung &u = GlobalHilfeUmgebung;
    int32_t fehler = 0;
    QString fehlertext;
    // Without write permission an outdated help is not compiled but opened as it is.
    if (Verfuegbarkeit != gespeicherterStatus() && iniSchreibbar()) {
        // Remembers whether the splash was already up, so that only one shown here is closed at
        // the end.
        const bool splashDa = u.SplashSichtbar && u.SplashSichtbar();
        if (!splashDa && u.SplashZeigen)
            u.SplashZeigen(TLang::HoleStringW(80000));
        // The open help must let go of its files before they are replaced. The empty pointer also
        // makes the opening below run after a failed compilation, which then shows the earlier
        // files if they can still be opened.
        Hilfedaten.reset();
        try {
            HilfeUebersetzen(Ordner, Verfuegbarkeit);
            // Reached only when every step succeeded, because HilfeUebersetzen throws otherwise.
            statusSpeichern(Verfuegbarkeit);
        } catch (const EHilfeFehler &e) {
            // The stored status stays, so the next request compiles again.
            LogText(QStringLiteral("Hilfe nicht übersetzt: ") + e.Message());
            fehler = e.Nr;
            fehlertext = e.Message();
            MeldungFehler(QLatin1String(kFehlerErstellen), e.Message());
        }
        if (!splashDa && u.SplashSchliessen)
            u.SplashSchliessen();
    }
    // A help that is already open and current is kept. The pointer can still be null afterwards,
    // when the opening failed.
    if (!Hilfedaten)
        Hilfedaten = HilfeOeffnen(Ordner, false, Verfuegbarkeit);
    // The caller sees why the compilation failed, whatever the opening left.
    if (fehler != 0)
        SetzeFehlerMitText(fehler, fehlertext);
}

// --- The help work class ---------------------------------------------------------------

void TVeskHelp::BaxP1()
{
    // Restarts the count for each run, so that the first topic again gets the address 1, 1, 1.
    FThemaNr = 0;
    TExtBibel::BaxP1();
}

void TVeskHelp::BAXp1Stelle(TPassDatei &F, TStelle &St, TGenBaxData &Daten)
{
    // The address comes only from the order of the records; nothing is read from the file or the
    // data passed in.
    St = HilfeThemaStelle(FThemaNr++);
}

void TVeskHelp::BawHoleNextWortA(const TTextAnsi &Daten, int &Pos, int MaxLen, QByteArray &Wort)
{
    // Only index 3, the identifiers, needs a rule of its own; the two text indexes use the
    // inherited word search.
    if (!BawData || BawData->KonNr != 3) {
        TExtBibel::BawHoleNextWortA(Daten, Pos, MaxLen, Wort);
        return;
    }
    // Only a word right after code 15 is an identifier.
    bool code15 = false;
    // Looks ahead over the control codes in front of the next word without moving Pos.
    for (int p = Pos; p < Daten.Laenge && uint8_t(Daten.Puffer[size_t(p)]) < 32; ++p)
        if (uint8_t(Daten.Puffer[size_t(p)]) == kCodeAuszeichnung)
            code15 = true;
    // Nothing else here moves Pos, so the word is read even when it is then emptied for want of
    // code 15.
    HoleNaechstesStichwortA(Daten, Pos, MaxLen, Wort);
    if (!code15)
        Wort.clear();
    BawUpAnsiString(Wort);
}

void TVeskHelp::Get_vers_buf(TTextAnsi &Daten)
{
    // The help's records keep the converter's codes as they are; only the
    // converter's line break (18) becomes the line separator 29.
    LiesVersKodiert(Daten);
    // One byte replaces one byte, so the length and all positions in the record stay the same.
    for (int i = 0; i < Daten.Laenge; ++i)
        if (Daten.Puffer[size_t(i)] == char(18))
            Daten.Puffer[size_t(i)] = char(kCodeZeilenumbruch);
}

void RegistriereHilfeKlassen()
{
    // The lookup makes a repeated call harmless: a class already in the factory is not registered
    // twice.
    if (!GlobalWerkFabrik->GetClass(QStringLiteral("TVeskHelp")))
        GlobalWerkFabrik->RegisterAct(werkKlasse<TVeskHelp>(QStringLiteral("TVeskHelp")));
    RegistriereHilfeHtmlKlasse();
}
