/*
 * Answers a notes store's questions about works and passages from a small table, so its tests run
 * without Bible files. Reading enters at NotizStringZuStelle, which decodes a hex key itself and
 * hands a readable reference on to StellenAngabe2ListeU; writing goes the other way through
 * StelleZuNotizString. Both sides depend on BibNr and Anzahl, which are public so that a test can
 * take a work away between loading and saving. Failures go into the global error state, which
 * tests reset between steps.
 */
#pragma once
// A work manager for the notes tests: three works in slots 1 to 3 and the
// reference numbering in slot 0, with passage keys of the handler's forms.
//
// slot 1: Bible number 10, common notes, standard book numbering;
// slot 2: Bible number 57, own notes;
// slot 3: Bible number 20, common notes, own book numbering (book = standard
//         book + 100).
// The reference numbering knows books 1 to 66 with 50 chapters of 50 verses.
// Readable references are "Lö<book> <chapter>,<verse>".

#include "core/vocabulary/last_error.h"
#include "textengine/lists/verse_list.h"
#include "tests/support/stub_work_manager.h"

#include <QRegularExpression>

#include <map>

class TNotizTestWerkMgr : public StubWerkMgr {
public:
    std::map<uint8_t, int32_t> BibNr{{1, 10}, {2, 57}, {3, 20}};
    uint8_t Anzahl = 3;

    bool UebersOk(uint8_t U) override { return U <= Anzahl; }
    bool ReferenzStelleOK(const TStelle &St) override
    {
        const bool ok = St.B >= 1 && St.B <= 66 && St.K >= 1 && St.K <= 50 && St.V >= 1
                        && St.V <= 50;
        if (!ok)
            SetzeFehler(feBuchNichtImIndex);
        return ok;
    }
    void StelleOK(const TStelle &St) override
    {
        if (St.U > Anzahl || St.V == 0 || St.V > 50)
            SetzeFehler(feVersZuGross);
    }
    uint8_t BuchnrStd(uint8_t U, uint8_t B) override
    {
        return U == 3 && B > 100 ? uint8_t(B - 100) : B;
    }
    // Slot 3 turns book 43 into 143. The cast holds the sum up to book 155, well above the 66
    // books of the reference numbering.
    uint8_t BuchnrSpez(uint8_t U, uint8_t B) override { return U == 3 ? uint8_t(B + 100) : B; }
    bool DescIst(uint8_t U, TTextausgabenIst Flag) override
    {
        return Flag == tis2EigNotizen && U == 2;
    }
    // Asking count first keeps operator[] from inserting an unknown slot with number 0.
    int32_t BibNrAnhandUebers(uint8_t U) override { return BibNr.count(U) ? BibNr[U] : 0; }
    uint8_t SucheUebersAnhandBibNrMitAlternative(int32_t Nr) override
    {
        for (auto &[u, n] : BibNr)
            if (n == Nr)
                return u;
        return 0;
    }
    uint8_t SucheUebersFuerBibelstellensuche(PBibDesc, uint8_t) override { return 1; }
    void StellenAngabe2ListeU(QString &S, TStelle &Default, TOperatorenStellenListe &SL,
                              int) override
    {
        TStelle st;
        if (lesbar(S, Default.U, st))
            SL.PutLastEinzel(st);
        else
            SetzeFehlerMitText(feAngabeBuchUnbekannt, S);
    }
    TStelle StelleSpeziell(const TStelle &St) override
    {
        TStelle r = St;
        r.B = BuchnrSpez(St.U, St.B);
        return r;
    }
    void NotizStringZuStelle(const QString &S, TStelle &Stelle,
                             TOperatorenStellenListe &SL) override
    {
        // Recorded before parsing, so a test can check the exact text passed in even when reading
        // it fails.
        Gelesen.push_back(S);
        if (S.startsWith(u'$')) {
            bool ok[4] = {};
            const int nr = S.mid(1, 2).toInt(&ok[0], 16);
            const int b = S.mid(3, 2).toInt(&ok[1], 16), k = S.mid(5, 2).toInt(&ok[2], 16),
                      v = S.mid(7, 2).toInt(&ok[3], 16);
            // The length test is needed because a short last field still parses: "$392B031" would
            // otherwise give verse 1.
            if (S.size() < 9 || !ok[0] || !ok[1] || !ok[2] || !ok[3]) {
                SetzeFehlerMitText(236, S);
                return;
            }
            const uint8_t u = SucheUebersAnhandBibNrMitAlternative(nr);
            if (u == 0) {
                Stelle = kStelleUndefiniert;
                SetzeFehlerMitText(233, QStringLiteral("Werk%1").arg(nr));
                return;
            }
            Stelle = TStelle::Create(u, uint8_t(b), uint8_t(k), uint8_t(v));
            return;
        }
        // The parser takes a mutable string, so it gets a copy. Here the passage arrives in SL;
        // Stelle merely supplies the slot.
        QString s = S;
        StellenAngabe2ListeU(s, Stelle, SL, 0);
    }
    QString StelleZuNotizString(const TStelle &St) override
    {
        if (St.U > Anzahl) {
            SetzeFehler(feKeinWerk);
            return {};
        }
        if (St.U == 0)
            return QStringLiteral("Lö%1 %2,%3").arg(St.B).arg(St.K).arg(St.V);
        auto hex = [](int v) {
            return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper();
        };
        // Two hex digits per field: number 57, book 43, chapter 3, verse 16 give "$392B0310".
        return u'$' + hex(BibNr[St.U]) + hex(St.B) + hex(St.K) + hex(St.V);
    }

    std::vector<QString> Gelesen;

private:
    static bool lesbar(const QString &S, uint8_t U, TStelle &St)
    {
        // Trailing blanks are accepted, which lets a reference padded to 80 characters still read
        // as a passage.
        static const QRegularExpression re(QStringLiteral("^Lö(\\d+) (\\d+),(\\d+) *$"));
        const auto m = re.match(S);
        if (!m.hasMatch())
            return false;
        St = TStelle::Create(U, uint8_t(m.captured(1).toInt()), uint8_t(m.captured(2).toInt()),
                             uint8_t(m.captured(3).toInt()));
        return true;
    }
};
