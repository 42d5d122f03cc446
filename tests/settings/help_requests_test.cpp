// The help requests of the main window: a module's help, a topic by title,
// the help of a command and the request that follows a menu's; Windows help
// files are reported as not available, never opened.

#include "tests/shell/text_window_fixture.h"

#include "core/command_line.h"
#include "platform/desktop.h"
#include "tests/support/recording_opener.h"
#include "shell/ui/base_forms.h"
#include "shell/ui/help_hooks.h"
#include "shell/ui/main_form_logic.h"

#include <optional>

using namespace textfenster;

namespace hilfeanfragen_test {

struct Anfrage {
    int kind;
    int kontext;
    QString thema;
};

class AufzeichnendeHilfe : public IHelpManager {
public:
    void HilfeAufrufenData(int Kind, int Context, const QString &Topic) override
    {
        anfragen.push_back({Kind, Context, Topic});
    }
    std::vector<Anfrage> anfragen;
};

class HilfeAnfragen : public TextFenster {
protected:
    void SetUp() override
    {
        TextFenster::SetUp();
        // The desktop's opener writes what it was asked to open into a file.
        oeffner.emplace(dir.path(), TOeffnerAufzeichnung::Art::Anhaengen);
        GlobalHilfeAufrufenTitel = [this](const QString &T) {
            titel << T;
            return true;
        };
        GlobalHilfeAufrufenTextausgabe = [this](const QString &K) {
            textausgaben << K;
            return true;
        };
    }
    void TearDown() override
    {
        if (GlobalBibHandler && GlobalBibHandler->AnzBib() >= 1)
            GlobalBibHandler->Get_Werk(1)->GetDesc()->Ist.Ausschliessen(tisHilfeStd);
        GlobalHilfeAufrufenTitel = nullptr;
        GlobalHilfeAufrufenTextausgabe = nullptr;
        GlobalHelpManager.reset();
        oeffner.reset();
        TextFenster::TearDown();
    }
    QString geoeffnet() const { return QString::fromUtf8(oeffner->Inhalt()).trimmed(); }
    QStringList meldungen() const
    {
        QStringList m;
        for (const TTskDlgAufruf &a : dialoge->Aufrufe)
            m << a.Msg;
        return m;
    }
    TMainForm &gestartet()
    {
        ini(mitWerk());
        return *starten().MF->HoleObjekt();
    }
    std::optional<TOeffnerAufzeichnung> oeffner;
    QStringList titel;
    QStringList textausgaben;
};

TEST_F(HilfeAnfragen, TopicByTitleAndTheEditionsOwnHelp)
{
    TMainForm &mf = gestartet();
    mf.FkExterneHilfeAufrufen(QStringLiteral("$H:Einleitung"), QString());
    EXPECT_EQ(titel, QStringList({QStringLiteral("Einleitung")}));
    // A work whose help is a topic of the program help.
    GlobalBibHandler->Get_Werk(1)->GetDesc()->Ist.Einschliessen(tisHilfeStd);
    mf.FkExterneHilfeAufrufen(QStringLiteral("Bibel57"), QString());
    EXPECT_EQ(textausgaben, QStringList({QStringLiteral("Bibel57")}));
    EXPECT_TRUE(meldungen().isEmpty());
}

TEST_F(HilfeAnfragen, AFileOfTheWorkIsOpenedAMissingOneIsAnError)
{
    TMainForm &mf = gestartet();
    GlobalBibHandler->Get_Werk(1)->GetDesc()->Ist.Einschliessen(tisHilfeStd);
    const QString pdf = dir.path() + QStringLiteral("/KompData/Bibel57/Handbuch.pdf");
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4\n");
    f.close();
    mf.FkExterneHilfeAufrufen(QStringLiteral("Bibel57"), QStringLiteral("Handbuch.pdf"));
    EXPECT_TRUE(waitUntil([&] { return !geoeffnet().isEmpty(); }));
    EXPECT_EQ(QFileInfo(geoeffnet()).canonicalFilePath(), QFileInfo(pdf).canonicalFilePath());

    mf.FkExterneHilfeAufrufen(QStringLiteral("Bibel57"), QStringLiteral("Fehlt.pdf"));
    ASSERT_EQ(dialoge->Aufrufe.size(), 1u);
    EXPECT_TRUE(dialoge->Aufrufe[0].Msg.contains(QStringLiteral("Fehlt.pdf")));
    // A name that leaves the work's folder is not looked for.
    dialoge->Aufrufe.clear();
    mf.FkExterneHilfeAufrufen(QStringLiteral("Bibel57"), QStringLiteral("../vesk.ini"));
    EXPECT_TRUE(dialoge->Aufrufe.empty());
    EXPECT_EQ(geoeffnet().count(QLatin1Char('\n')), 0);
}

TEST_F(HilfeAnfragen, WindowsHelpOfAnOlderWorkIsNotAvailable)
{
    TMainForm &mf = gestartet();
    mf.FkExterneHilfeAufrufen(QStringLiteral("Bibel57"), QString());
    mf.FkExterneHilfeAufrufen(QStringLiteral("Bibel57"), QStringLiteral("Alt.hlp"));
    // An unknown component has no help.
    mf.FkExterneHilfeAufrufen(QStringLiteral("Unbekannt"), QString());
    EXPECT_EQ(meldungen(),
              QStringList({QStringLiteral("Die Hilfedatei \"Bibel57.hlp\" ist nicht verfügbar."),
                           QStringLiteral("Die Hilfedatei \"Alt.hlp\" ist nicht verfügbar.")}));
    EXPECT_TRUE(textausgaben.isEmpty());
    EXPECT_TRUE(geoeffnet().isEmpty());
    ExterneHilfeNichtVerfuegbar(QStringLiteral("Demo.exe"));
    EXPECT_EQ(meldungen().last(), QStringLiteral("Das Programm \"Demo.exe\" ist nicht verfügbar."));
}

// A command's negative context names its "cm_" topic; the window's request
// right after a menu's is the menu closing and is dropped.
TEST_F(HilfeAnfragen, CommandTopicsAndTheRequestAfterAMenu)
{
    gestartet();
    auto hilfe = std::make_shared<AufzeichnendeHilfe>();
    GlobalHelpManager = hilfe;
    ASSERT_NE(GlobalHilfeIdHandler.HoleName(-1000), QString());
    HilfeAufrufen(kHilfeKontext, -1000);
    HilfeAufrufen(kHilfeKontext, -2, QStringLiteral("Textausgaben"));
    HilfeAufrufen(kHilfeKontext, 11500);
    HilfeAufrufen(kHilfeKontext, 12095);
    HilfeAufrufen(kHilfeKontext, 12095);
    ASSERT_EQ(hilfe->anfragen.size(), 4u);
    EXPECT_EQ(hilfe->anfragen[0].thema, GlobalHilfeIdHandler.HoleName(-1000));
    EXPECT_TRUE(hilfe->anfragen[0].thema.startsWith(QStringLiteral("cm_")));
    EXPECT_EQ(hilfe->anfragen[1].thema, QStringLiteral("Textausgaben"));
    EXPECT_EQ(hilfe->anfragen[2].kontext, 11500);
    EXPECT_EQ(hilfe->anfragen[3].kontext, 12095);
}

} // namespace hilfeanfragen_test
