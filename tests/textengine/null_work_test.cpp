/*
 * Checks that TNullBibel, used through the IWerk interface, answers with neutral values, sets
 * error 15 and leaves its arguments as they were. DescIst differs: it returns false and keeps an
 * error that is already set. The error number and its text are global, so the tests preset or
 * clear them between calls to see what a call itself does.
 */
#include "core/vocabulary/last_error.h"
#include "textengine/works/null_work.h"

#include <gtest/gtest.h>

namespace {

TEST(NullWork, EveryOperationReportsError15AndLeavesItsArguments)
{
    TNullBibel n;
    IWerk &w = n;
    const TStelle start = TStelle::Create(2, 40, 3, 16);
    using Schritt = void (IWerk::*)(TStelle &);
    // Calling through pointers to IWerk members still dispatches virtually, so the overrides of
    // TNullBibel run.
    const Schritt schritte[] = {&IWerk::FirstStelle, &IWerk::FirstBuch,    &IWerk::LastBuch,
                                &IWerk::NextBuch,    &IWerk::PrevBuch,     &IWerk::NextKapitel,
                                &IWerk::PrevKapitel, &IWerk::FirstKapitel, &IWerk::LastKapitel,
                                &IWerk::FirstVers,   &IWerk::LastVers,     &IWerk::NextVers,
                                &IWerk::PrevVers};
    for (Schritt s : schritte) {
        // An older error with a text is set first, so the checks show that the call replaces the
        // number and empties the text.
        SetzeFehlerMitText(18, QStringLiteral("alt"));
        TStelle st = start;
        (w.*s)(st);
        EXPECT_EQ(st, start);
        EXPECT_EQ(HoleFehler(), 15);
        EXPECT_TRUE(GlobalFehlerText.get().isEmpty());
    }
    // The argument is evaluated before the body runs, so the error checked is the one that call
    // left. Clearing it afterwards makes the next call set it anew.
    auto pruefe = [](auto ergebnis, auto erwartet) {
        EXPECT_EQ(ergebnis, erwartet);
        EXPECT_EQ(HoleFehler(), 15);
        LoescheFehler();
    };
    QByteArray stream("x");
    pruefe(w.CheckUnzipper(QStringLiteral("a"), false), false);
    pruefe(w.HoleTvzDatei2StreamNF(QStringLiteral("a"), false, stream), false);
    pruefe(w.HoleTvzDatei2Stream(QStringLiteral("a"), stream), false);
    pruefe(w.IstTvzDateiBig(QStringLiteral("a"), true), false);
    pruefe(w.HoleTvzDatei(QStringLiteral("/tmp"), QStringLiteral("a"), true), QString());
    pruefe(w.BigTvzInfo(bmiPfad), QByteArray());
    pruefe(w.KategorieSuchstringUeberarbeiten(QStringLiteral("x"), 1), QString());
    pruefe(w.Grundformen("gingen"), QByteArray());
    pruefe(w.HoleKompname(), QString());
    pruefe(w.DateiExtSuchen(QStringLiteral("bax")), QString());
    pruefe(w.Dateisuchen(QStringLiteral("a.bax")), QString());
    pruefe(w.VersAbstand(start, start), 0);
    pruefe(w.GetBibNr(), 0);
    // Still "x" after the stream calls above, so they neither fill nor clear it.
    EXPECT_EQ(stream, QByteArray("x"));

    QByteArray a("abc");
    QString s = QStringLiteral("abc");
    w.BawUpAnsiString(a);
    w.BawUpString(a);
    w.BawUpString(s);
    EXPECT_EQ(a, QByteArray("abc"));
    EXPECT_EQ(s, QStringLiteral("abc"));
    EXPECT_EQ(HoleFehler(), 15);

    // The texts and the info are filled first, since a change to an empty object could go
    // unnoticed.
    TTextAnsi ta;
    ta.AnsiStringAnhaengen("vers");
    TTextUni tu;
    tu.SetzeString(QStringLiteral("vers"));
    w.HoleStelleInhaltEinzelA(ta, start);
    w.HoleStelleInhaltEinzelU(tu, start);
    TVerweisInfo info;
    info.FText = QStringLiteral("f");
    w.HoleAktVerweisUni(tu, info, 0, 0, 0, 4);
    EXPECT_EQ(QByteArray(ta.Puffer.data(), ta.Laenge), QByteArray("vers"));
    EXPECT_EQ(tu.AlsString(), QStringLiteral("vers"));
    EXPECT_EQ(info.FText, QStringLiteral("f"));

    // The calls above left 15, so it is cleared to let GetDesc show that it sets the error itself.
    LoescheFehler();
    EXPECT_NE(w.GetDesc(), nullptr);
    EXPECT_EQ(HoleFehler(), 15);
    w.Free(); // frees nothing: the object is still usable
    EXPECT_EQ(HoleFehler(), 15);
    LoescheFehler();
}

TEST(NullWork, DescIstIsFalseAndKeepsTheError)
{
    TNullBibel n;
    SetzeFehlerMitText(19, QStringLiteral("x.evt"));
    // Runs through the flag values from 0 up to, but not including, kTextausgabenIstAnzahl.
    for (int f = 0; f < kTextausgabenIstAnzahl; ++f)
        EXPECT_FALSE(n.DescIst(TTextausgabenIst(f)));
    EXPECT_EQ(HoleFehler(), 19);
    EXPECT_EQ(GlobalFehlerText.get(), QStringLiteral("x.evt"));
    LoescheFehler();
}

} // namespace
