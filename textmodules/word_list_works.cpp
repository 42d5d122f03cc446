/*
 * Serves lexicon entries by running number and holds the words of word index 2 in a result object.
 * Each Create opens the work first and then fills that object, since the index belongs to the
 * opened work. Reading an entry appends a link to its companion text, except when the work is open
 * for writing.
 */
#include "textmodules/word_list_works.h"

#include "core/vocabulary/last_error.h"
#include "textengine/lists/search_result.h"
#include "textengine/lists/word_list.h"
#include "textengine/references/verse_text_rules.h"
#include "textengine/wordindex/concordance_query.h"

TGrundwortlistenWerk::~TGrundwortlistenWerk()
{
    if (Wortliste)
        Wortliste->Done();
}

void TGrundwortlistenWerk::WoerterHolen(bool Upper)
{
    Wortliste = NeuesErgebnisStd();
    if (!Wortliste->GetWoerter())
        Wortliste->SetWoerter(std::make_unique<TWortListe>());
    // Remembers whether an error was pending before the index is requested, so that the branch
    // below clears only one caused by the missing index.
    const int32_t fehler = HoleFehler();
    if (TKonkordanz *k = GetKon(2)) {
        QStringList woerter;
        k->AlleWoerter(&woerter);
        // Capitals of the ASCII letters only, as the index letters are.
        if (Upper)
            for (QString &w : woerter)
                for (QChar &c : w)
                    if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                        c = QChar(c.unicode() - 32);
        Wortliste->GetWoerter()->CopyFromStrings(woerter);
        if (ReadWrite)
            DoneKon();
    } else if (fehler == 0) {
        // A missing index only leaves the list empty.
        LoescheFehler();
    }
}

// The 1100 takes out the counting of books and chapters from 1: book 2, chapter 3, verse 45 gives
// 2000 + 300 + 45 - 1100 = 1245.
QString TGrundwortlistenWerk::HoleStelleBezeichnung(const TStelle &St)
{
    StelleOK(St);
    return HoleBuchbezeichnung(St.B)
           + QString::number(1000 * int(St.B) + 100 * int(St.K) + int(St.V) - 1100);
}

bool TGrundwortlistenWerk::EinzelStAngabe2Liste(QByteArray &S, const TStelle &Default, TStelle &St)
{
    QByteArray s = S;
    for (const char *weg : {"Nr", ".", " ", "G", "H"}) {
        const qsizetype p = s.indexOf(weg);
        if (p >= 0)
            s.remove(p, qsizetype(qstrlen(weg)));
    }
    bool ok = false;
    int n = s.toInt(&ok);
    // The limit keeps the book within a byte, since 254999 gives book 255 and 255000 would give
    // 256. Unusable input becomes entry 0, at book 1, chapter 1, verse 0.
    if (!ok || n < 0 || n >= 255000)
        n = 0;
    St = TStelle::Create(Default.U, uint8_t(n / 1000 + 1), uint8_t((n % 1000) / 100 + 1),
                         uint8_t(n % 100));
    return true;
}

void TGrundwortlistenWerk::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R,
                                         int A, char TA)
{
    TNumberedLexicon::HoleVerweisAc(Daten, Info, P, R, A, TA);
    // The Hebrew headwords are stored right to left.
    if (!Info.Zusatzinfo && TA == 14 && Info.tc == azBegriff)
        Info.FText = TextUmkehren(Info.FText);
}

void TGrundwortlistenWerk::begleittextAnhaengen(TTextAnsi &Daten)
{
    // Without a current position the undefined one is used.
    TStelle st = kStelleUndefiniert;
    if (TBax *bax = MBax())
        st = bax->GetStelle();
    const QString name = HoleStelleBezeichnung(st) + QStringLiteral(".txm");
    Daten.ZeichenAnhaengen(char(kCodeZeilenumbruch));
    BegleittextVerweisAnhaengen(Daten, name);
}

void TGreekWordList::Create(IWerkMgr *AWerkMgr, const QString &Pfad, bool RW, PBibDesc ADesc)
{
    TGrundwortlistenWerk::Create(AWerkMgr, Pfad, RW, ADesc);
    WoerterHolen(true);
}

void TGreekWordList::Get_vers_buf(TTextAnsi &Daten)
{
    TEvtServiceBibel::Get_vers_buf(Daten);
    if (!ReadWrite)
        begleittextAnhaengen(Daten);
}

void THebrewWordList::Create(IWerkMgr *AWerkMgr, const QString &Pfad, bool RW, PBibDesc ADesc)
{
    TGrundwortlistenWerk::Create(AWerkMgr, Pfad, RW, ADesc);
    WoerterHolen(false);
}

void THebrewWordList::Get_vers_buf(TTextAnsi &Daten)
{
    LiesVersGefiltert(Daten, 'H', codeMenge({7, 8, 9, 14, 16, 20}));
    if (ReadWrite || HoleFehler() != 0)
        return;
    TStelle st = kStelleUndefiniert;
    if (TBax *bax = MBax())
        st = bax->GetStelle();
    // Called only for its check of the position. If that fails, the error is cleared and the
    // entry, already read, stays without a link.
    HoleStelleBezeichnung(st);
    if (HoleFehler() != 0) {
        LoescheFehler();
        return;
    }
    begleittextAnhaengen(Daten);
}
