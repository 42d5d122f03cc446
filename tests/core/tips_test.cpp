/*
 * Drives the choice, display and bookkeeping of tips with a fixed clock, a fake that answers
 * availability questions and a recorder in place of real dialogs. A sporadic call checks weekday,
 * hour and the pause since the last one, then picks the available tip shown longest ago and stores
 * the day in the ini file. That file is the memory between calls, so calls within one test build
 * on each other. The recorder and the global obtainer must be in place before a manager is used,
 * which the fixture sees to.
 */
#include "core/tips.h"

#include "core/di_container.h"
#include "core/vesk_ini.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Answers from a table that starts out false, so a test switches on just the conditions it needs.
// The size otLast + 1 keeps otLast itself a valid index.
class FakeObtainer : public IDidYouKnowObtainer {
public:
    bool Obtain(TObtainType ATyp) override { return antworten[ATyp]; }
    bool antworten[otLast + 1] = {};
};

QDateTime am(int y, int m, int d, int h) { return QDateTime(QDate(y, m, d), QTime(h, 0)); }

class Tips : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ini = std::make_shared<TVeskIni>(dir.filePath(QStringLiteral("vesk.ini")));
        // Registration also puts the recorder where a manager resolved from the container finds
        // it; the last test depends on that.
        dlg = RegistriereAufzeichnendeTaskDialoge();
        obtainer = std::make_shared<FakeObtainer>();
        GlobalDidYouKnowObtainer = obtainer;
    }
    // The obtainer is global, so it is released here to keep one test's answers from reaching the
    // next.
    void TearDown() override { GlobalDidYouKnowObtainer.reset(); }

    // One sporadic call at the given time; returns the type shown, or
    // LastDidYouKnow when nothing was shown.
    TDidYouKnowType sporadisch(const QDateTime &now)
    {
        // Comparing the number of recorded calls before and after tells whether a dialog appeared.
        // The manager is new each time, so earlier tips are known only through the ini file.
        const size_t vorher = dlg->Aufrufe.size();
        TDidYouKnowManager m(dlg, now);
        m.SetIni(ini);
        m.CallSporadic(nullptr);
        if (dlg->Aufrufe.size() == vorher)
            return TDidYouKnowType::LastDidYouKnow;
        // The recorder holds no tip type, so the type is found again through its help topic. This
        // works only while the topics differ from each other.
        const QString thema = dlg->Aufrufe.back().Text2;
        for (int i = 0; i < kDidYouKnowTypeAnzahl; ++i)
            if (DidYouKnowTexte(TDidYouKnowType(i)).HilfeThema == thema)
                return TDidYouKnowType(i);
        // The value returned below also means that nothing was shown; the reported failure keeps
        // the two cases apart.
        ADD_FAILURE() << "unknown topic " << thema.toStdString();
        return TDidYouKnowType::LastDidYouKnow;
    }
    QString wert(const QString &key)
    {
        // The ini object is shared with the manager and remembers one current section, so the
        // section is set before each read. The marker text tells a missing key from an empty one.
        ini->SetCurSubKey(QStringLiteral("DidYouKnow"));
        return ini->ReadString(key, QStringLiteral("<absent>"));
    }

    QTemporaryDir dir;
    std::shared_ptr<TVeskIni> ini;
    std::shared_ptr<TTskDlgAufzeichnung> dlg;
    std::shared_ptr<FakeObtainer> obtainer;
};

TEST_F(Tips, FreshSettingsShowTheFirstAvailableTipAndStoreTheDay)
{
    // Tuesday 10:00; of the always available tips Online comes first.
    EXPECT_EQ(sporadisch(am(2024, 3, 5, 10)), TDidYouKnowType::Online);
    ASSERT_EQ(dlg->Aufrufe.size(), 1u);
    const TTskDlgAufruf &a = dlg->Aufrufe[0];
    EXPECT_EQ(a.Was, TTskDlgAufruf::DidYouKnow);
    EXPECT_EQ(a.Msg, QStringLiteral("Updates zur Programm und Textausgaben"));
    EXPECT_EQ(a.Text2, QStringLiteral("dykOnline"));
    EXPECT_EQ(wert(QStringLiteral("LastShown_Online")), QStringLiteral("2024-03-05"));
    EXPECT_EQ(wert(QStringLiteral("LastSporadic")), QStringLiteral("2024-03-05"));
    // No answer was queued in the recorder, and its reply without one is stored as 1, leaving the
    // tip enabled.
    EXPECT_EQ(wert(QStringLiteral("ShowAgain_Online")), QStringLiteral("1"));
}

TEST_F(Tips, PauseOfEightDaysWhileSomeTipWasNeverShownThenThirty)
{
    const QDate start(2024, 3, 4); // a Monday
    ASSERT_EQ(sporadisch(QDateTime(start, QTime(10, 0))), TDidYouKnowType::Online);
    // Only whole calendar days count: seven days and ten hours are still 7, one short of the
    // pause.
    EXPECT_EQ(sporadisch(QDateTime(start.addDays(7), QTime(20, 0))),
              TDidYouKnowType::LastDidYouKnow);
    // Seven days and 23 hours have passed, but the dates differ by 8, so the next tip is due.
    EXPECT_EQ(sporadisch(QDateTime(start.addDays(8), QTime(9, 0))), TDidYouKnowType::Forum);
    EXPECT_EQ(sporadisch(QDateTime(start.addDays(16), QTime(9, 0))), TDidYouKnowType::Wuensche);
    // Every available tip has been shown: the one shown longest ago comes
    // next, but only after 30 days.
    EXPECT_EQ(sporadisch(QDateTime(start.addDays(16 + 29), QTime(12, 0))),
              TDidYouKnowType::LastDidYouKnow);
    // The 30 days run from the last sporadic tip on day 16, while the choice goes by each tip's
    // own date. Online from day 0 is older than Forum from day 8 and Wuensche from day 16.
    EXPECT_EQ(sporadisch(QDateTime(start.addDays(16 + 30), QTime(12, 0))), TDidYouKnowType::Online);
}

TEST_F(Tips, WeekdayAndHourWindow)
{
    struct Fall {
        QDateTime now;
        bool pfarrer;
        bool gezeigt;
    };
    // The hours run from 9:00 inclusive to 21:00 exclusive, so 20:59 still shows a tip. Saturday
    // is closed only to users with a service-book work; Sunday stays open to them.
    const Fall faelle[] = {
        {am(2024, 3, 9, 12), true, false},  // Saturday with a service-book work
        {am(2024, 3, 9, 12), false, true},  // Saturday without one
        {am(2024, 3, 5, 21), false, false}, // 21:00
        {am(2024, 3, 5, 8), false, false},  // 8:00
        {am(2024, 3, 5, 9), false, true},
        {QDateTime(QDate(2024, 3, 5), QTime(20, 59)), false, true},
        {am(2024, 3, 10, 12), true, true}, // Sunday
    };
    for (const Fall &f : faelle) {
        // Each row gets its own empty settings, since a tip shown in an earlier row would start
        // the pause and hide the next one.
        QTemporaryDir d;
        ini = std::make_shared<TVeskIni>(d.filePath(QStringLiteral("vesk.ini")));
        obtainer->antworten[otTxLiturg] = f.pfarrer;
        EXPECT_EQ(sporadisch(f.now) != TDidYouKnowType::LastDidYouKnow, f.gezeigt)
            << f.now.toString().toStdString();
    }
}

TEST_F(Tips, AvailabilityFollowsTheObtainer)
{
    // One helper serves the whole test: availability is asked anew on each call, so answers
    // changed after construction take effect.
    TDidYouKnowHelper h(std::make_shared<TDidYouKnowPersistence>(ini), am(2024, 3, 5, 10));
    auto typen = [&] {
        std::vector<TDidYouKnowType> r;
        for (const auto &rec : h.VerfuegbareTypen())
            r.push_back(rec.typ);
        return r;
    };
    using T = TDidYouKnowType;
    // With the fake denying everything, these three tips remain because they need no condition.
    EXPECT_EQ(typen(), (std::vector<T>{T::Online, T::Forum, T::Wuensche}));
    obtainer->antworten[otBeta] = true;
    obtainer->antworten[otAnyBib] = true;
    obtainer->antworten[otWebShopNameAvailable] = true;
    // Three answers release four more tips, and the list keeps enumeration order, not the order in
    // which the answers were set.
    EXPECT_EQ(typen(), (std::vector<T>{T::Beta, T::Online, T::Synopse, T::WebShop, T::Forum,
                                       T::OldProducts, T::Wuensche}));
    // The end marker of the enumeration is not a tip and is never available.
    EXPECT_FALSE(h.IstVerfuegbar(T::LastDidYouKnow));
}

TEST_F(Tips, SortIsStableOnWholeDays)
{
    auto p = std::make_shared<TDidYouKnowPersistence>(ini);
    p->Set_LastShown(TDidYouKnowType::Online, 45000.0);
    p->Set_LastShown(TDidYouKnowType::Forum, 44000.0);
    TDidYouKnowHelper h(p, am(2024, 3, 5, 10));
    // The times passed in are placeholders: the sort fetches the stored dates itself and fills
    // them in. A tip without a date counts as 0, giving the order 0, 0, 44000, 45000.
    TDidYouKnowTimeRecordList l;
    l.AddX(TDidYouKnowType::Online, 0);
    l.AddX(TDidYouKnowType::Synopse, 0);
    l.AddX(TDidYouKnowType::Forum, 0);
    l.AddX(TDidYouKnowType::Wuensche, 0);
    const auto s = h.SortierteTypenNachDatum(l);
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0].typ, TDidYouKnowType::Synopse); // never shown, enumeration order kept
    EXPECT_EQ(s[1].typ, TDidYouKnowType::Wuensche);
    EXPECT_EQ(s[2].typ, TDidYouKnowType::Forum);
    EXPECT_EQ(s[3].typ, TDidYouKnowType::Online);
    EXPECT_EQ(s[3].time, 45000.0);
}

TEST_F(Tips, ConditionalCallOfAnUnavailableTipShowsAnErrorAndStoresNothing)
{
    TDidYouKnowManager m(dlg, am(2024, 3, 5, 10));
    m.SetIni(ini);
    // The fake still denies the web shop, so a plain message replaces the tip and neither date is
    // written; a refused tip therefore starts no pause.
    m.CallConditional(nullptr, TDidYouKnowType::WebShop);
    ASSERT_EQ(dlg->Aufrufe.size(), 1u);
    EXPECT_EQ(dlg->Aufrufe[0].Was, TTskDlgAufruf::Meldung);
    EXPECT_EQ(dlg->Aufrufe[0].Msg, QStringLiteral("Funktion ist nicht verfügbar."));
    EXPECT_EQ(wert(QStringLiteral("LastShown_WebShop")), QStringLiteral("<absent>"));
    EXPECT_EQ(wert(QStringLiteral("LastSporadic")), QStringLiteral("<absent>"));

    // The same manager now succeeds, as availability is checked at the time of the call.
    obtainer->antworten[otWebShopNameAvailable] = true;
    dlg->Antworten = {0}; // the user unticks "show again"
    m.CallConditional(nullptr, TDidYouKnowType::WebShop);
    EXPECT_EQ(dlg->Aufrufe.back().Text2, QStringLiteral("dykWebShop"));
    EXPECT_EQ(wert(QStringLiteral("ShowAgain_WebShop")), QStringLiteral("0"));
    EXPECT_EQ(wert(QStringLiteral("LastShown_WebShop")), QStringLiteral("2024-03-05"));
}

TEST_F(Tips, DatesReadBackAsWholeDaysAndBadValuesAsNever)
{
    auto p = std::make_shared<TDidYouKnowPersistence>(ini);
    EXPECT_EQ(p->Get_LastShown(TDidYouKnowType::Forum), 0.0);
    EXPECT_TRUE(p->Get_ShowAgain(TDidYouKnowType::Forum));
    // The fraction .75 is the time of day; it is lost because only the date is written.
    p->Set_LastShown(TDidYouKnowType::Forum, 45356.75); // 2024-03-05 18:00
    EXPECT_EQ(p->Get_LastShown(TDidYouKnowType::Forum), 45356.0);
    ini->SetCurSubKey(QStringLiteral("DidYouKnow"));
    // Month 13 does not parse, and an unreadable date reads as 0.0, the same as never shown.
    ini->WriteString(QStringLiteral("LastSporadic"), QStringLiteral("2024-13-45"));
    EXPECT_EQ(p->GetLastSporadic(), 0.0);
}

TEST_F(Tips, RegisteredInTheContainer)
{
    RegistriereDidYouKnow();
    auto m = GlobalDiContainer.Resolve<IDidYouKnowManager>();
    ASSERT_TRUE(m);
    m->SetIni(ini);
    // This manager is given no time, so the test uses the call that should show its tip at
    // whatever hour it runs.
    m->CallUnconditional(nullptr, TDidYouKnowType::Forum);
    ASSERT_EQ(dlg->Aufrufe.size(), 1u);
    EXPECT_EQ(dlg->Aufrufe[0].Msg, QStringLiteral("Besuchen Sie das Forum!"));
}

} // namespace
