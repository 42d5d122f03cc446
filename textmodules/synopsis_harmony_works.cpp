#include "textmodules/synopsis_harmony_works.h"

#include "textmodules/passage_ranges.h"

#include "core/code_pages.h"
#include "core/string_routines.h"
#include "core/vocabulary/last_error.h"
#include "textengine/format/text_extraction.h"
#include "textengine/format/verse_index.h"
#include "textengine/lists/search_result.h"
#include "textengine/references/verse_text_rules.h"
#include "textengine/wordindex/concordance_query.h"
#include "textengine/works/work_factory.h"
#include "textengine/works/work_manager.h"
#include "textengine/works/work_services.h"
#include "textmodules/picture_bibles.h"

#include <array>

namespace {

using F = TAdapterFamilie;

// The first pericope of each of the 18 sections; 368 closes the last.
constexpr std::array<int, 19> kAbschnittAnfang = {1,   2,   13,  21,  30,  50,  77,  84,  157, 174,
                                                  238, 251, 269, 287, 296, 305, 352, 362, 368};

constexpr char16_t kSynopsenDatei[] = u"EvSyn.syn";
constexpr char16_t kSynopsenVerweis = 0xA5;

// Text kinds as bit masks (bit n: code n + 1).
constexpr uint32_t kArtVerweise = 8;         // code 4
constexpr uint32_t kArtAuszeichnung = 16384; // code 15
constexpr uint32_t kArtZusatz = 32776;       // codes 4 and 16
constexpr uint32_t kArtTitel = 131072;       // code 18

} // namespace

// --- the gospel synopsis -------------------------------------------------------------------

bool TGospelSynopsisWork::PerikopeZuStelle(int N, uint8_t U, TStelle &St)
{
    if (N < 1 || N >= kAbschnittAnfang.back())
        return false;
    int b = 0;
    while (b + 1 < int(kAbschnittAnfang.size()) - 1 && kAbschnittAnfang[size_t(b + 1)] <= N)
        ++b;
    const int d = N - kAbschnittAnfang[size_t(b)];
    St = TStelle::Create(U, uint8_t(b + 1), uint8_t(d / 10 + 1), uint8_t(d % 10 + 1));
    return true;
}

void TGospelSynopsisWork::NachBibelCreate()
{
    TBibManBibel::NachBibelCreate();
    if (GlobalBilderListeErzeugen)
        ZusatzInfosList = GlobalBilderListeErzeugen(TBilderListe::Synopse, *this);
}

QString TGospelSynopsisWork::HoleStelleBezeichnung(const TStelle &St)
{
    TBax *bax = MBax();
    if (!bax)
        return HoleBuchbezeichnung(St.B);
    bax->SetStelle(St);
    return HoleBuchbezeichnung(St.B) + QString::number(bax->VNr + 1);
}

bool TGospelSynopsisWork::EinzelStAngabe2Liste(QByteArray &S, const TStelle &Default, TStelle &St)
{
    St = TStelle::Create(Default.U, 255, 255, 255);
    QByteArray s = S;
    for (const char *weg : {"Nr", ".", " "})
        if (const qsizetype p = s.indexOf(weg); p >= 0)
            s.remove(p, qsizetype(qstrlen(weg)));
    bool ok = false;
    const int n = s.trimmed().toInt(&ok);
    return ok && PerikopeZuStelle(n, Default.U, St);
}

void TGospelSynopsisWork::AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int,
                                             TOperatorenStellenListe &SL)
{
    LoescheFehler();
    AngabenListe2Liste(S, Default.U, SL);
}

bool TGospelSynopsisWork::VerweisSaeubern(QString &S)
{
    for (QChar c : {QLatin1Char('('), QLatin1Char(')'), QLatin1Char('['), QLatin1Char(']')})
        S.remove(c);
    S = ansiToUnicode(VerweistextSaeubern(unicodeToAnsi(S)));
    if (const qsizetype raute = S.indexOf(QLatin1Char('#')); raute >= 0)
        S.truncate(raute);
    S = S.trimmed();
    return true;
}

QString TGospelSynopsisWork::perikopenZusatz(const TStelle &St)
{
    QByteArray s = HoleStelleTextart(St, kArtZusatz);
    if (const qsizetype ende = s.indexOf("\x1f\xDE"); ende >= 0)
        s.truncate(ende);
    EntferneMarkenA(s);
    return ansiToUnicode(s);
}

void TGospelSynopsisWork::synopsenVerweis(TVerweisInfo &Info, int Perikope)
{
    Info.Beschreibung = ansiToUnicode(HoleStelleTextartClean(Info.AufSt, kArtTitel));
    Info.PosX = Perikope;
    Info.FText = QString::fromUtf16(kSynopsenDatei);
    Info.VTyp = QLatin1Char('D');
    Info.Zusatz1 = perikopenZusatz(Info.St);
}

void TGospelSynopsisWork::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R,
                                        int A, char TA)
{
    HoleVerweisText2(Daten, Info, P, R, A, TA);
    if (Info.Zusatzinfo)
        return;
    if (Info.VTyp == QChar(kSynopsenVerweis)) {
        synopsenVerweis(Info, std::max(0, StrToIntTrim(Info.FText)));
        return;
    }
    VerweisSaeubern(Info.FText);
}

void TGospelSynopsisWork::HoleInfoVerweisBibel(TVerweisInfo &Info)
{
    QString s = ansiToUnicode(HoleStelleTextartClean(Info.AufSt, kArtVerweise));
    s.replace(QChar(char16_t(kCodeVerweis)), QLatin1Char(';'));
    for (QChar c : {QLatin1Char('['), QLatin1Char(']'), QLatin1Char('('), QLatin1Char(')')})
        s.remove(c);
    while (s.contains(QStringLiteral(";;")) || s.contains(QStringLiteral("; ;"))) {
        s.replace(QStringLiteral(";;"), QStringLiteral(";"));
        s.replace(QStringLiteral("; ;"), QStringLiteral(";"));
    }
    SetzeInfoVerweis(s.trimmed(), Info);
}

void TGospelSynopsisWork::HoleInfoVerweisGrafik(TVerweisInfo &Info)
{
    QByteArray s = HoleStelleTextart(Info.AufSt, kArtAuszeichnung).mid(2);
    if (const qsizetype p = s.indexOf(char(kCodeAuszeichnung)); p >= 0)
        s.truncate(p);
    Info.tc = azInfo;
    Info.AnzTyp = 5;
    synopsenVerweis(Info, std::max(0, StrToIntTrim(ansiToUnicode(s))));
}

// --- the harmony ---------------------------------------------------------------------------

QString THarmonyWork::HoleBuchbezeichnung(uint8_t B)
{
    if (B == 1)
        return QStringLiteral("AT_Einl");
    if (B >= 2 && B <= 58)
        return QStringLiteral("AT_Teil_") + QString::number(B - 1);
    if (B == 59)
        return QStringLiteral("NT_Einl");
    if (B >= 60 && B <= 99)
        return QStringLiteral("NT_Teil_") + QString::number(B - 59);
    return {};
}

QString THarmonyWork::HoleStelleBezeichnung(const TStelle &St)
{
    const QString buch = HoleBuchbezeichnung(St.B);
    if (HoleFehler() != 0)
        return buch;
    return buch + QLatin1Char('/') + QString::number(10 * (St.K - 1) + St.V);
}

void THarmonyWork::HoleTitelBezeichnung(QString &Titel, int MaxLen, bool Lang, const TStelle &St,
                                        int Len, QString &Stelle)
{
    Stelle = HoleStelleBezeichnung(St).left(std::max(0, Len));
    Titel = ((Lang ? HoleLangname() : HoleKompname()) + QStringLiteral(" - "))
                .left(std::max(0, MaxLen));
}

void THarmonyWork::HoleTestament(TTestament Testament, TStellenBereich &Bereich)
{
    switch (Testament) {
    case tmtAT:
        return BuecherBereich(*this, 1, 59, Bereich);
    case tmtNT:
        return BuecherBereich(*this, 60, 72, Bereich);
    case tmtAp:
    case tmtWo:
        return UndefinierterBereich(Bereich);
    default:
        SetzeFehler(feUngueltigerIndex);
    }
}

void HarmonieVerweisSaeubern(QString &Text)
{
    Text.replace(QChar(char16_t(kCodeKursiv)), QLatin1Char(' '));
    if (const qsizetype p = Text.indexOf(QStringLiteral("\x1fi")); p >= 0)
        Text.remove(p, 2);
    Text.replace(QStringLiteral("- vgl."), QStringLiteral(";"));
    Text.replace(QStringLiteral("und"), QStringLiteral(" + "));
    Text.replace(QStringLiteral("; ; "), QStringLiteral("; "));
    if (Text.endsWith(QLatin1Char(':')))
        Text.chop(1);
}

void THarmonyWork::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                                 char TA)
{
    HoleVerweisText2(Daten, Info, P, R, A, TA);
    if (!Info.Zusatzinfo)
        HarmonieVerweisSaeubern(Info.FText);
}

void THarmonyWork::AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int Kv,
                                      TOperatorenStellenListe &SL)
{
    TKonkordanz *stellen = GetKon(2);
    if (!stellen) {
        LoescheFehler();
        SetzeFehler(2);
        return;
    }
    const QByteArray s = kleinAnsi(S);
    if (s.size() >= 3 && s.mid(1, 2) == "t_") {
        // A part named as labelled: "at_teil_3/25".
        uint8_t b = s.startsWith('a') ? 1 : 59;
        uint8_t k = 1, v = 1;
        if (const qsizetype strich = s.indexOf('/'); strich >= 0) {
            bool ok = false;
            const int n = s.mid(strich + 1).trimmed().toInt(&ok);
            if (ok && n >= 0 && n / 10 + 1 <= 255) {
                k = uint8_t(n / 10 + 1);
                v = uint8_t(n % 10);
            }
        }
        if (s.mid(3, 4) == "teil") {
            bool ok = false;
            const qsizetype strich = s.indexOf('/');
            const int n = s.mid(8, strich < 0 ? -1 : strich - 8).trimmed().toInt(&ok);
            if (ok && n >= 0 && b + n <= 255)
                b = uint8_t(b + n);
        }
        SL.StelleDazu(TStelle::Create(Default.U, b, k, v));
        return;
    }
    if (s.contains("at")) {
        TStellenBereich sb{Default, Default};
        HoleTestament(tmtAT, sb);
        if (HoleFehler() == 0)
            SL.StelleBereichDazu(sb);
        LoescheFehler();
    }
    if (s.contains("nt")) {
        TStellenBereich sb{Default, Default};
        HoleTestament(tmtNT, sb);
        if (HoleFehler() == 0)
            SL.StelleBereichDazu(sb);
        LoescheFehler();
    }
    if (SL.Count() > 0)
        return;
    TOperatorenStellenListe bibel;
    if (!BibelstellenLesen(*this, S, Kv, bibel))
        return;
    if (bibel.Count() > 1) {
        SetzeFehler(72);
        return;
    }
    QString label = WerkMgr->HoleStelleBezeichnung(bibel.GetAlsBereich(0).Von);
    label.remove(QLatin1Char(' '));
    label.remove(QLatin1Char('.'));
    if (label.isEmpty()) {
        SetzeFehlerMitText(feUngueltigerIndex, QStringLiteral("THarmonyWork.AnsiStAngabe2Liste"));
        return;
    }
    std::shared_ptr<IErgebnis> treffer = NeuesErgebnisStd();
    stellen->AltAngabe2Liste(unicodeToAnsi(label), Default.U, treffer, true);
    if (TOperatorenStellenListe *l = treffer->GetListe())
        SL = *l;
}

// --- the catalogue -------------------------------------------------------------------------

std::vector<TAdapterKlasse> SynopsenKlassen()
{
    return {
        {werkKlasse<TGospelSynopsisWork>(QStringLiteral("TEvSynopse")), F::BibManBibel},
        {werkKlasse<THarmonyWorkA>(QStringLiteral("THarmonieA")), F::EvtBibel},
        {werkKlasse<THarmonyWorkB>(QStringLiteral("THarmonieB")), F::EvtBibel},
    };
}
