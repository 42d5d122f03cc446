/*
 * Translates between numberings that are not Bible verses (picture numbers, dates, running
 * paragraph numbers) and the book, chapter and verse of a TStelle, and tidies the cross-references
 * such works contain. On the way out, a reference is first read into a TVerweisInfo by shared
 * routines; the methods here then rewrite FText and, where needed, the type in VTyp. On the way
 * in, typed text goes through AnsiStAngabe2Liste, and several works supply the reading of a single
 * passage. Labels and readers must stay inverse to each other, or a printed label no longer leads
 * back to its passage.
 */
#include "textmodules/picture_bibles.h"
#include "textmodules/passage_ranges.h"

#include "textmodules/german_editions_catalogue.h"
#include "textmodules/reference_reading.h"

#include "core/code_pages.h"
#include "core/string_routines.h"
#include "core/vocabulary/last_error.h"
#include "textengine/format/file_access.h"
#include "textengine/format/text_extraction.h"
#include "textengine/lists/verse_list.h"
#include "textengine/wordindex/word_index_generation_data.h"
#include "textengine/references/passage_labels.h"

namespace {

// One bit per text code, bit n-1 for code n: code 4 is 1 << 3 = 8, code 14 is 1 << 13 = 8192.
constexpr uint32_t kTextartCode4 = 8;
constexpr uint32_t kTextartCode14 = 8192;
constexpr uint32_t kTextartCode15 = 16384;

// The first non-empty trimmed part of Text split at Trenner for which Passt
// holds.
template<class Passt> QString ersterTeil(const QString &Text, QChar Trenner, Passt passt)
{
    // What stands before the first separator is a part too, so a text without any separator can
    // match as a whole.
    for (const QString &t : Text.split(Trenner)) {
        const QString s = t.trimmed();
        if (!s.isEmpty() && passt(s))
            return s;
    }
    return {};
}

const TDeutscheAusgabe *ausgabe(const TTextObjekt &W)
{
    return AusgabeZuKompname(W.HoleKompname());
}

QString verweisKuerzel(const TTextObjekt &W)
{
    const TDeutscheAusgabe *a = ausgabe(W);
    return a && a->Verweiskuerzel ? QString::fromUtf16(a->Verweiskuerzel) : QString();
}

// Without a catalogue entry or an archive name each kind of question gets an empty answer, and so
// does a kind the switch does not list.
QByteArray grossArchivInfo(const TTextObjekt &W, TBigTvzInfo bmi, const QString &Ordner)
{
    const TDeutscheAusgabe *a = ausgabe(W);
    if (!a || !a->Archiv)
        return {};
    const QString archiv = QString::fromUtf16(a->Archiv);
    switch (bmi) {
    case bmiPfad:
        return unicodeToAnsi(QStringLiteral("\\KompText\\") + Ordner + QLatin1Char('\\') + archiv);
    case bmiDatei:
        return unicodeToAnsi(archiv);
    case bmiText:
        return unicodeToAnsi(QString::fromUtf16(a->Titel));
    }
    return {};
}

// 0 stands for "no number": blank text gives it, and so does "12a", since the whole text has to be
// numeric.
int32_t zahlOderNull(QStringView S)
{
    bool ok = false;
    const int32_t n = S.trimmed().toInt(&ok);
    return ok ? n : 0;
}

} // namespace

// The number is spread over the position in decimal, each part counted from 1: hundreds in the
// book, tens in the chapter, units in the verse. Picture 237 is worked out from 236 and becomes
// book 3, chapter 4, verse 7.
bool BildnummerZuStelle(int32_t N, uint8_t U, TStelle &St)
{
    // Picture 25400 is the last one accepted, as it falls in book 254; book 255 is left to the
    // undefined range. St is not written on refusal.
    if (N < 1 || (N - 1) / 100 + 1 > 254)
        return false;
    St = TStelle::Create(U, uint8_t((N - 1) / 100 + 1), uint8_t(((N - 1) % 100) / 10 + 1),
                         uint8_t((N - 1) % 10 + 1));
    return true;
}

int32_t BildnummerAusDateiname(const QString &Datei)
{
    QString s = Datei;
    // "bild" has to go before "b", otherwise "bild12" would shrink to "ild12" and count as 0.
    // "b7.jpg" gives 7.
    for (const char16_t *weg : {u".jpg", u"pic", u".png", u"bild", u"b"})
        DeleteAllSubStr(s, weg);
    return zahlOderNull(s);
}

// Factory for the lists of additional information, to be set before the works are created: it is
// asked only in NachBibelCreate. While it is empty the works get no list from here, and
// AnsiStAngabe2Liste skips that step.
std::function<std::unique_ptr<TCustomZusatzInfosListe>(TBilderListe, TBibel &)>
    GlobalBilderListeErzeugen;

// --- picture Bibles -----------------------------------------------------------------------------

void TPictureBible::NachBibelCreate()
{
    TPictureBibleBase::NachBibelCreate();
    if (GlobalBilderListeErzeugen)
        ZusatzInfosList = GlobalBilderListeErzeugen(TBilderListe::Zeichnungen, *this);
}

void TPhotoBible::NachBibelCreate()
{
    TPictureBibleBase::NachBibelCreate();
    if (GlobalBilderListeErzeugen)
        ZusatzInfosList = GlobalBilderListeErzeugen(TBilderListe::Fotos, *this);
}

// A passage is typed as its bare picture number. Only the slot comes from Default; text that is no
// number counts as 0 and is refused.
bool TPictureBibleBase::EinzelStAngabe2Liste(QByteArray &S, const TStelle &Default, TStelle &St)
{
    return BildnummerZuStelle(zahlOderNull(ansiToUnicode(S)), Default.U, St);
}

void TPictureBibleBase::AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int Kv,
                                           TOperatorenStellenListe &SL)
{
    LoescheFehler();
    // The list may rewrite the reference before it is parsed. The result goes back into S, so the
    // caller sees the changed text as well.
    if (ZusatzInfosList) {
        QString text = ansiToUnicode(S);
        ZusatzInfosList->ZusatzVerweisBearbeiten(text);
        S = unicodeToAnsi(text);
    }
    AngabenListe2Liste(S, Default.U, SL);
}

void TPictureBibleBase::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R,
                                      int A, char TA)
{
    TEvtBibel::HoleVerweisAc(Daten, Info, P, R, A, TA);
    if (Info.Zusatzinfo)
        return;
    VerweisToggleNormieren(Info);
    if (Info.FText.startsWith(QChar(0xA5)) || Info.FText.startsWith(QChar(0xA0))) {
        // A picture number: the picture named by the digits before the place.
        HoleBildVerweisAusNummer(Daten, Info, P, R, A, TA);
        return;
    }
    // The text under code 14 goes only into the description; FText, which names the target, stays
    // as read.
    const QString zusatz = Daten.HoleAttributText(14).trimmed();
    if (!zusatz.isEmpty())
        Info.Beschreibung += QStringLiteral(" (") + zusatz + QLatin1Char(')');
}

void TPictureBibleBase::HoleInfoVerweisBibel(TVerweisInfo &Info)
{
    // Passages and picture marks share the text under code 4, separated by character 4. Here the
    // first part without "Bild" is wanted; bildTeil of the companion text takes the first one with
    // it.
    const QString text = ansiToUnicode(HoleStelleTextart(Info.AufSt, kTextartCode4));
    const QString teil = ersterTeil(
        text, QChar(4), [](const QString &s) { return !s.contains(QStringLiteral("Bild")); });
    if (!teil.isEmpty())
        SetzeInfoVerweis(teil, Info);
}

void TPictureBibleBase::HoleInfoVerweisGrafik(TVerweisInfo &Info)
{
    // This has to come first, because the picture number is then taken from the file name it puts
    // into FText. A name without a number becomes "0", which finds no picture and adds no
    // description.
    HoleDateiVerweis(Info.AufSt, Info, 0);
    const QByteArray beschreibung = HoleBeschreibungZuGrafikdatei(
        QString::number(BildnummerAusDateiname(Info.FText)));
    if (!beschreibung.isEmpty())
        Info.Beschreibung += QStringLiteral(" (") + ansiToUnicode(beschreibung) + QLatin1Char(')');
}

bool TPictureBibleBase::IstTvzDateiBig(const QString &Datei, bool)
{
    return Datei.toLower().endsWith(QStringLiteral(".png"));
}

QByteArray TPictureBibleBase::BigTvzInfo(TBigTvzInfo bmi)
{
    const TDeutscheAusgabe *a = ausgabe(*this);
    return grossArchivInfo(*this, bmi, a && a->Ordner ? QString::fromUtf16(a->Ordner) : QString());
}

// Datei has to be the bare picture number, as HoleInfoVerweisGrafik passes it; a full name such as
// "b12.png" reads as 0 and finds nothing.
QByteArray TPictureBibleBase::HoleBeschreibungZuGrafikdatei(const QString &Datei)
{
    if (Datei.isEmpty())
        return {};
    QByteArray s = unicodeToAnsi(Datei);
    TStelle st;
    QByteArray ergebnis;
    if (EinzelStAngabe2Liste(s, TStelle::Create(255, 255, 255, 255), st))
        ergebnis = HoleStelleTextartClean(st, kTextartCode14).trimmed();
    // A picture without a description is no failure for the caller. This also clears an error that
    // stood before the call.
    LoescheFehler();
    return ergebnis;
}

// --- the companion text ----------------------------------------------------------------------------

const LabelTabelle &TPictureBibleText::Labels()
{
    // The first table gives the label printed for an own verse, the second leads a typed verse
    // back to the own one, so a change in one needs its counterpart in the other. In book 11,
    // chapter 11, own verse 22 is printed "22.25b", and a typed 25b leads to 22; own verse 25 is
    // printed "25a", and 25a leads to 25.
    static const LabelTabelle tabelle(
        {
            {7, 16, false, {lFest(24, u"25"), lFest(25, u"24")}},
            {7, 20, false, {lFest(22, u"23"), lFest(23, u"22")}},
            {9, 9, false, {lFest(9, u"10"), lFest(10, u"11"), lFest(11, u"9")}},
            {9, 20, false, {lFest(22, u"23"), lFest(23, u"22")}},
            {11, 11, false, {lFest(22, u"22.25b"), lFest(25, u"25a")}},
            {16, 3, false, {lFest(26, u"26b"), lFest(27, u"27.26a")}},
            {18,
             31,
             false,
             {lFest(35, u"38"), lFest(36, u"39.40a"), lFest(37, u"35"), lFest(38, u"36"),
              lFest(39, u"37"), lFest(40, u"40b")}},
        },
        {
            {7, 16, false, eTausch(24, 25)},
            {7, 20, false, eTausch(22, 23)},
            {9, 9, false, {eZiel(9, 11), eZiel(10, 9), eZiel(11, 10)}},
            {9, 20, false, eTausch(22, 23)},
            {11, 11, false, {eZiel(25, 25, "a"), eZiel(25, 22, "b")}},
            {16, 3, false, {eZiel(26, 27, "a"), eZiel(26, 26, "b")}},
            {18,
             31,
             false,
             {eVersatz(35, 37, 2), eZiel(38, 35), eZiel(39, 36), eZiel(40, 36, "a"),
              eZiel(40, 40, "b")}},
        });
    return tabelle;
}

QString TPictureBibleText::HoleVersbezeichnung(const TStelle &St) { return Labels().Label(St); }

void TPictureBibleText::StelleKorrigieren(TStelle &St, const QString &Postfix)
{
    // No letter counts as "a".
    QChar c = PostfixBuchstabe(Postfix);
    // The split verses have entries only for "a" and "b". A plain 25 in book 11, chapter 11 is
    // thus read as 25a and stays at own verse 25.
    if (c == QLatin1Char(' '))
        c = QLatin1Char('a');
    Labels().Korrigieren(St, c);
}

void BegleittextVerweisSaeubern(QString &Text, bool Stichwort, const QString &Buchname)
{
    // Takes control codes off the end as well as blanks.
    while (!Text.isEmpty() && Text.back().unicode() <= 32)
        Text.chop(1);
    // A keyword reference keeps its "und", which may belong to the keyword; otherwise the first
    // one becomes "+".
    if (!Stichwort)
        ReplaceFirstStr(Text, u"und", u"+");
    // Both "St zu" forms must be joined before "zu Est" is shortened. In the other order "St zu
    // Est" would turn into "St Est"; once joined, "StzuEst" no longer contains "zu Est".
    ReplaceFirstStr(Text, u"St zu Dan", u"StzuDan");
    ReplaceFirstStr(Text, u"St zu Est", u"StzuEst");
    ReplaceFirstStr(Text, u"zu Est", u"Est");
    // Drops a list letter from "a) " to "g) " at the front, but only if some text follows it.
    if (Text.size() > 3 && Text.at(0) >= QLatin1Char('a') && Text.at(0) <= QLatin1Char('g')
        && Text.at(1) == QLatin1Char(')') && Text.at(2) == QLatin1Char(' '))
        Text.remove(0, 3);
    Text = TextNachZahlenklammer(Text);
    // "Kap" means a chapter of the current book, so with the book name "Est" the text "Kap 5"
    // becomes "Est 5".
    Text = StrReplaceAll(Text, QStringLiteral("Kap"), Buchname);
}

void TPictureBibleText::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R,
                                      int A, char TA)
{
    if (!VerweisLesenUndNormieren(*this, Daten, Info, P, R, A, TA))
        return;
    Info.FText = Info.FText.trimmed();
    // "Bild 12," loses the word and the trailing comma and becomes "//", the catalogue's sign, "/"
    // and "12", the same form HoleInfoVerweisBibel builds. It returns before the clean-up for
    // Bible references, which is not meant for picture numbers.
    if (Info.FText.startsWith(QStringLiteral("Bild"))) {
        QString rest = Info.FText.mid(4).trimmed();
        while (!rest.isEmpty()
               && (rest.back() == QLatin1Char(' ') || rest.back() == QLatin1Char(',')))
            rest.chop(1);
        Info.FText = QStringLiteral("//") + verweisKuerzel(*this) + QLatin1Char('/') + rest;
        Info.VTyp = QLatin1Char('S');
        return;
    }
    if (Info.FText.startsWith(QChar(0xA5)) || Info.FText.startsWith(QChar(0xA0))) {
        HoleBildVerweisAusNummer(Daten, Info, P, R, A, TA);
        return;
    }
    BegleittextVerweisSaeubern(Info.FText, Info.VTyp == QLatin1Char('W'),
                               HoleBuchbezeichnung(Info.AufSt.B));
}

QString TPictureBibleText::bildTeil(const TStelle &St)
{
    const QString text = ansiToUnicode(HoleStelleTextart(St, kTextartCode4));
    // Without character 4 there is no mark, and ersterTeil would otherwise offer the whole text as
    // one part.
    if (!text.contains(QChar(4)))
        return {};
    QString teil = ersterTeil(text, QChar(4),
                              [](const QString &s) { return s.contains(QStringLiteral("Bild")); });
    // "Bild 12" gives "12"; a part with "Bild" further inside is passed on whole.
    if (teil.startsWith(QStringLiteral("Bild")))
        teil = teil.mid(4);
    return teil.trimmed();
}

void TPictureBibleText::HoleInfoVerweisBibel(TVerweisInfo &Info)
{
    const QString nummer = bildTeil(Info.AufSt);
    if (nummer.isEmpty())
        return;
    const uint8_t u = WerkMgr ? WerkMgr->ErsteUebersIstTis(2, tisNVerweisBibel, false) : 0;
    Info.tc = azInfo;
    Info.VTyp = QLatin1Char('S');
    Info.AnzTyp = 5;
    // Only the slot is given here, 0 without a manager; the target itself is named in FText.
    Info.St = TStelle::Create(u, 255, 255, 255);
    Info.FText = QStringLiteral("//") + verweisKuerzel(*this) + QLatin1Char('/') + nummer;
}

void TPictureBibleText::HoleInfoVerweisGrafik(TVerweisInfo &Info)
{
    const QString nummer = bildTeil(Info.AufSt);
    if (nummer.isEmpty())
        return;
    // The name comes from the module's text: only a plain file name may leave.
    const QString datei = ModulDateiname(QStringLiteral("b") + nummer + QStringLiteral(".png"));
    // Info stays untouched when the name is refused, just as it does without a picture number.
    if (datei.isEmpty())
        return;
    const uint8_t u = WerkMgr ? WerkMgr->SucheUebersAnhandBibNrMitAlternative(250) : 0;
    Info.Beschreibung = nummer;
    Info.FText = datei;
    Info.St = TStelle::Create(u, 255, 255, 255);
    Info.tc = azInfo;
    Info.VTyp = QLatin1Char('D');
    Info.AnzTyp = 5;
}

QByteArray BildmarkenEntfernen(const QByteArray &Vers)
{
    QByteArray s = Vers;
    for (int n = 0; n < 2; ++n) {
        // The literal is split because "\x04B" would be read as one longer hex escape. A mark runs
        // from here through the next byte 0xDE; if that byte is absent, the rest of the verse
        // goes. At most two marks are removed.
        const qsizetype von = s.indexOf("\x04"
                                        "Bild");
        if (von < 0)
            break;
        const qsizetype ende = s.indexOf('\xde', von);
        s.remove(von, ende < 0 ? s.size() - von : ende - von + 1);
    }
    return s;
}

void TPictureBibleTextPictures::Get_vers_buf(TTextAnsi &Daten)
{
    TPictureBibleTextParagraphs::Get_vers_buf(Daten);
    const QByteArray neu = BildmarkenEntfernen(Daten.Text().toByteArray());
    // Removing marks can only shorten the text, so an equal length means that nothing changed and
    // the buffer can stay.
    if (neu.size() == Daten.Laenge)
        return;
    Daten.LaengeNull();
    Daten.AnsiStringAnhaengen(neu);
}

// --- the illustrated module ---------------------------------------------------------------------------

QString TIllustratedModule::HoleBuchbezeichnung(uint8_t B)
{
    if (B == 1)
        return QStringLiteral("Vorwort");
    // Books from 2 on are named by letters: 2 + 63 is 65, "A", and book 27 is "Z".
    return QString(QChar(char16_t(B + 63)));
}

void TIllustratedModule::HoleTestament(TTestament, TStellenBereich &Bereich)
{
    OhneTestamente(Bereich);
}

QString TIllustratedModule::HoleStelleBezeichnung(const TStelle &St)
{
    // Book 2, chapter 3, verse 2 gives "A 3,2"; text taken from the passage may follow after " ·
    // ", which HoleVerweisAc cuts off again.
    return HoleBuchbezeichnung(St.B) + QLatin1Char(' ') + QString::number(St.K) + QLatin1Char(',')
           + QString::number(St.V) + HoleStellebezeichnungImText(QStringLiteral(" · "), St);
}

void TIllustratedModule::AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int,
                                            TOperatorenStellenListe &SL)
{
    EinzelAngabe2Liste(S, Default.U, SL);
}

QByteArray TIllustratedModule::BigTvzInfo(TBigTvzInfo bmi)
{
    return grossArchivInfo(*this, bmi, QStringLiteral("GRAPHIK"));
}

QByteArray IllustrierterVersText(const QByteArray &Vers)
{
    QByteArray s = Vers;
    const qsizetype vorschau = s.indexOf("Vorschaudatei");
    if (vorschau >= 0) {
        // Everything from the preview label through the second label shrinks to "Datei":
        // "Vorschaudatei: x Druckdatei: y" becomes "Datei: y". The order of this list decides, not
        // the position in the verse, and the search ends at the first label found, even one that
        // stands before the preview.
        for (const char *zweites : {"Druckdatei", "Webansicht", "Webdatei"}) {
            const qsizetype p = s.indexOf(zweites);
            if (p < 0)
                continue;
            if (p >= vorschau)
                s.replace(vorschau, p + qsizetype(qstrlen(zweites)) - vorschau, "Datei");
            break;
        }
    }
    const qsizetype ordner = s.indexOf("GRAPHIK\\");
    if (ordner >= 0) {
        const qsizetype bild = s.indexOf("P.JPG", ordner);
        if (bild >= 0) {
            // A backslash is sure to be found, since the folder name searched for ends in one.
            // "GRAPHIK\A\12P.JPG" is cut to "12P.JPG", and the loop below makes "12.JPG" of it.
            const qsizetype letzter = s.lastIndexOf('\\', bild);
            s.remove(ordner, letzter - ordner + 1);
        }
    }
    for (const char *name : {"P.JPG", "P.PNG", "W.PNG"}) {
        const qsizetype p = s.indexOf(name);
        if (p >= 0) {
            s.remove(p, 1);
            break;
        }
    }
    return s;
}

void TIllustratedModule::Get_vers_buf(TTextAnsi &Daten)
{
    TEvtServiceBibel::Get_vers_buf(Daten);
    const QByteArray neu = IllustrierterVersText(Daten.Text().toByteArray());
    Daten.LaengeNull();
    Daten.AnsiStringAnhaengen(neu);
}

void TIllustratedModule::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R,
                                       int A, char TA)
{
    HoleVerweisText2(Daten, Info, P, R, A, TA);
    if (Info.Zusatzinfo)
        return;
    Info.FText = Info.FText.trimmed();
    if (Info.FText.startsWith(QLatin1Char('Y')))
        return;
    // Under attribute 12 the text is a passage label: what follows the first "·" (0xB7) or "/" is
    // left out, so "A 3,2 · Text" becomes "A 3,2". Under other attributes it is treated as a file
    // path below.
    if (TA == 12) {
        for (QChar schnitt : {QChar(0xB7), QChar(u'/')}) {
            const qsizetype p = Info.FText.indexOf(schnitt);
            if (p >= 0)
                Info.FText.truncate(p);
        }
        Info.FText = Info.FText.trimmed();
        return;
    }
    // Without a separator both searches give -1, and mid(0) keeps the whole text.
    const qsizetype p = std::max(Info.FText.lastIndexOf(QLatin1Char('\\')),
                                 Info.FText.lastIndexOf(QLatin1Char('/')));
    Info.FText = Info.FText.mid(p + 1);
}

// Cuts a path down to its last component, with slash and backslash treated alike: "a/b\c.png"
// gives "c.png". A name that isSafeRelativeName refuses comes out empty, which the callers take as
// "no file".
QString ModulDateiname(const QString &Datei)
{
    QString s = Datei;
    s.replace(QLatin1Char('/'), QLatin1Char('\\'));
    s = s.mid(s.lastIndexOf(QLatin1Char('\\')) + 1);
    return isSafeRelativeName(s) ? s : QString();
}

bool TIllustratedModule::HoleTvzDatei2Stream(const QString &Datei, QByteArray &Stream)
{
    // Only the bare name reaches the base, so folders named in the module's text play no part in
    // the search. After a refusal Stream is unchanged.
    const QString name = ModulDateiname(Datei);
    if (name.isEmpty())
        return false;
    return TExtBibel::HoleTvzDatei2Stream(name, Stream);
}

QString TIllustratedModule::HoleTvzDatei(const QString &TempVerz, const QString &Datei, bool tmp)
{
    const QString name = ModulDateiname(Datei);
    if (name.isEmpty())
        return {};
    return TExtBibel::HoleTvzDatei(TempVerz, name, tmp);
}

void TIllustratedModule::HoleInfoVerweisGrafik(TVerweisInfo &Info)
{
    const QString text = ansiToUnicode(HoleStelleTextart(Info.AufSt, kTextartCode15));
    QString teil = ersterTeil(text, QChar(15), [](const QString &) { return true; });
    // The first character of the part is not part of the name. The test that follows covers both a
    // missing part and one that held nothing else.
    teil = teil.mid(1);
    if (teil.isEmpty())
        return;
    teil = teil.mid(teil.lastIndexOf(QLatin1Char('\\')) + 1);
    Info.Beschreibung = teil;
    Info.FText = teil;
    // The picture belongs to this work, so the current passage is the target; the companion text
    // looks up another work's slot instead.
    Info.St = Info.AufSt;
    Info.tc = azInfo;
    Info.VTyp = QLatin1Char('D');
    Info.AnzTyp = 5;
}

// --- works with a numbering of their own ----------------------------------------------------

void TEigeneZaehlungWerk::HoleTestament(TTestament, TStellenBereich &Bereich)
{
    OhneTestamente(Bereich);
}

void TEigeneZaehlungWerk::AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int,
                                             TOperatorenStellenListe &SL)
{
    LoescheFehler();
    AngabenListe2Liste(S, Default.U, SL);
}

// --- dated readings -----------------------------------------------------------------------------------

QString TDatedReadingsWork::HoleBuchbezeichnung(uint8_t B)
{
    // Book 1 is the year 1995; EinzelStAngabe2Liste subtracts the same 1994.
    return QStringLiteral("%1").arg(1994 + B, 4, 10, QLatin1Char('0'));
}

QString TDatedReadingsWork::HoleStelleBezeichnung(const TStelle &St)
{
    // The chapter is the month plus 1, which leaves chapter 1 for a year without a month. Book 12,
    // chapter 4, verse 9 is printed "2006/03/09".
    return QStringLiteral("%1/%2/%3")
        .arg(1994 + St.B, 4, 10, QLatin1Char('0'))
        .arg(St.K - 1, 2, 10, QLatin1Char('0'))
        .arg(St.V, 2, 10, QLatin1Char('0'));
}

bool TDatedReadingsWork::EinzelStAngabe2Liste(QByteArray &S, const TStelle &Default, TStelle &St)
{
    const QString s = ansiToUnicode(S);
    // Parts are taken from fixed columns, year at 0, month at 5, day at 8, so the month and day
    // need two digits; the characters between them are not looked at.
    auto teil = [&](int von, int laenge) { return zahlOderNull(QStringView(s).mid(von, laenge)); };
    // Out-of-range values become 0 instead of wrapping round: 1990 gives -4 and so book 0, not
    // 252. Years from 1995 to 2249 fit into the book byte; for others the result is false,
    // although St has been written.
    auto byte = [](int n) { return uint8_t(n >= 0 && n <= 255 ? n : 0); };
    // A part that is no number counts 0: a year alone is its month 0.
    const uint8_t b = byte(teil(0, 4) - 1994);
    St = TStelle::Create(Default.U, b, byte(teil(5, 2) + 1), byte(teil(8, 2)));
    return b != 0;
}

void TDatedReadingsWork::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R,
                                       int A, char TA)
{
    if (!VerweisLesenUndNormieren(*this, Daten, Info, P, R, A, TA))
        return;
    // Two dates joined by "und" become entries separated by ";". A slash, as in this work's own
    // labels, then marks the text as a passage.
    Info.FText = StrReplaceAll(Info.FText, QStringLiteral("und"), QStringLiteral(";"));
    if (Info.FText.contains(QLatin1Char('/')))
        Info.VTyp = QLatin1Char('S');
}

// --- the paragraph commentary ---------------------------------------------------------------------------

QString TParagraphCommentaryWork::HoleBuchbezeichnung(uint8_t B) { return StandardBuchKurzname(B); }

QString TParagraphCommentaryWork::HoleStelleBezeichnung(const TStelle &St)
{
    const QString name = HoleBuchbezeichnung(St.B);
    if (HoleFehler() != 0)
        return {};
    // Paragraphs are counted through the book, 21 to a chapter: chapter 3, verse 5 is 63 + 5 - 21
    // = 47, printed "Abs47". EinzelStAngabe2Liste has to pass the same 21 to get back.
    return name + QStringLiteral(" Abs") + QString::number(int(St.K) * 21 + St.V - 21);
}

bool TParagraphCommentaryWork::EinzelStAngabe2Liste(QByteArray &S, const TStelle &Default,
                                                    TStelle &St)
{
    QByteArray s = S;
    DeleteAllSubStrA(s, "Abs");
    // This work's labels contain no comma, so a text with one is not taken as a paragraph number.
    if (s.contains(','))
        return false;
    TStellenBereich sb;
    if (!NummerAngabe2Bereich(s, Default.U, sb, 21))
        return false;
    // Of a range only the first paragraph is kept, as the caller wants a single passage.
    St = sb.Von;
    return true;
}

QString TParagraphCommentaryWork::AbsatzVerweisSaeubern(const QString &S)
{
    QString s = S;
    DeleteAllSubStr(s, u"Lesen Sie ");
    s = ansiToUnicode(VerweistextSaeubern(unicodeToAnsi(s)));
    s = StrReplaceAll(s, QStringLiteral("und"), QStringLiteral("."));
    // "3 bis 5" becomes "3 - 5", the sign used for a range.
    s = StrReplaceAll(s, QStringLiteral("bis"), QStringLiteral("-"));
    return s.trimmed();
}

QString TParagraphCommentaryWork::VersWoerterEinsetzen(const QString &S, const QString &Kopf)
{
    // The head text starts with its code; what follows names book and chapter.
    const qsizetype start = !Kopf.isEmpty() && Kopf.at(0).unicode() < 32 ? 1 : 0;
    // Splits the head text at its first number: "Mt 5,1" after the code gives the book "Mt" and
    // the prefix "Mt 5,".
    qsizetype z = start;
    while (z < Kopf.size() && !Kopf.at(z).isDigit())
        ++z;
    qsizetype e = z;
    while (e < Kopf.size() && Kopf.at(e).isDigit())
        ++e;
    const QString buch = Kopf.mid(start, z - start).trimmed();
    const QString buchKapitel = Kopf.mid(start, e - start).trimmed() + QLatin1Char(',');
    QString s = S;
    // The longest word comes first; if "Vers" were replaced earlier, "Versen" would leave a stray
    // "en". With the head "Mt 5,1", "Vers 3" becomes "Mt 5, 3".
    for (const char *wort : {"Versen", "Verse", "Vers"})
        s = StrReplaceAll(s, QLatin1String(wort), buchKapitel);
    s = StrReplaceAll(s, QStringLiteral("Kapitel"), buch);
    // A bare "7,1" gets the book in front and becomes "Mt 7,1". A capital right after the digit,
    // as in "1Kor", shows that the text names a book already.
    if (s.size() > 1 && s.at(0).isDigit() && !s.at(1).isUpper())
        s = buch + QLatin1Char(' ') + s;
    return s;
}

QByteArray TParagraphCommentaryWork::KtgBibSaeubern(const QByteArray &S)
{
    const QString s = AbsatzVerweisSaeubern(ansiToUnicode(S));
    // Without a current passage there is no head text to take book and chapter from, so the words
    // for verse and chapter stay.
    if (!BawData || BawData->Stelle.B == 0)
        return unicodeToAnsi(s);
    // Reading the head text must not end the index run.
    const int fehler = HoleFehler();
    const QString kopf = ansiToUnicode(HoleStelleTextartClean(BawData->Stelle, kTextartCode4));
    // Only an error raised by the read itself is cleared; one that stood before remains for the
    // caller.
    if (fehler == 0)
        LoescheFehler();
    return unicodeToAnsi(VersWoerterEinsetzen(s, kopf));
}

void TParagraphCommentaryWork::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P,
                                             int R, int A, char TA)
{
    if (!VerweisLesenUndNormieren(*this, Daten, Info, P, R, A, TA))
        return;
    // The same two steps as in KtgBibSaeubern, so index and links resolve a reference alike; here
    // the head text comes from the passage that holds the link.
    const QString kopf = ansiToUnicode(HoleStelleTextartClean(Info.AufSt, kTextartCode4));
    Info.FText = VersWoerterEinsetzen(AbsatzVerweisSaeubern(Info.FText), kopf);
}
