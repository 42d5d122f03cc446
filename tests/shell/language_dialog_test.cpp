// The language choice: one item per installed language component, German
// ones only at the preferred priority, each shown with its own name and
// code; the language in force comes back after the listing, and OK makes
// the chosen one current by the item's stored position.

#include "core/language.h"
#include "core/program_state.h"
#include "core/text_codec.h"
#include "core/vesk_ini.h"
#include "shell/ui/language_dialog.h"
#include "tests/support/test_application.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

namespace sprachwahl {

class Sprachwahl : public ::testing::Test {
protected:
    void SetUp() override
    {
        testApplication("shell_tests");
        auto desc = [this](int32_t nr, const char *komp, uint8_t sprache, uint8_t prio) {
            TBibDesc &d = descs[nr];
            d.BibNr = nr;
            d.Kompname = QString::fromLatin1(komp);
            d.Sprache = sprache;
            d.BMin = prio;
        };
        desc(20000, "XLgOvDeu", 1, 1);
        desc(20001, "XLgOvDeN", 1, 2);
        desc(20002, "XLgOvEng", 2, 0);
        desc(20003, "XLgOvFra", 3, 0);
        GlobalState.SprachKomponenten = QStringLiteral("OvDeuOvDeNOvEngOvFra");
        GlobalState.ASprachKomponenten = {"20000", "20001", "20002", "20003"};
        GlobalState.DeutscheXLgPrio = 2;
        TLowLang::Sprachkuerzel = QStringLiteral("OvDeN");
        alteDesc = TSpracheDlg::DescAnhandBibNr;
        alterName = TSpracheDlg::EigenerSprachname;
        alteTabelle = TSpracheDlg::SpracheTabelleLaden;
        TSpracheDlg::DescAnhandBibNr = [this](int32_t nr) -> const TBibDesc * {
            auto i = descs.find(nr);
            return i == descs.end() ? nullptr : &i->second;
        };
        TSpracheDlg::EigenerSprachname = [this](const QString &k) {
            geladen << k;
            // The French table is broken.
            if (k == QLatin1String("OvFra"))
                throw std::runtime_error("kaputt");
            return namen.value(k);
        };
        TSpracheDlg::SpracheTabelleLaden = [this](const QString &k) { geladen << k; };
    }
    void TearDown() override
    {
        TSpracheDlg::DescAnhandBibNr = alteDesc;
        TSpracheDlg::EigenerSprachname = alterName;
        TSpracheDlg::SpracheTabelleLaden = alteTabelle;
        GlobalState.SprachKomponenten.clear();
        GlobalState.ASprachKomponenten.clear();
    }
    std::map<int32_t, TBibDesc> descs;
    QHash<QString, QString> namen = {{"OvDeN", "Deutsch"}, {"OvEng", "English (UK)"}};
    QStringList geladen;
    decltype(TSpracheDlg::DescAnhandBibNr) alteDesc;
    decltype(TSpracheDlg::EigenerSprachname) alterName;
    decltype(TSpracheDlg::SpracheTabelleLaden) alteTabelle;
};

TEST_F(Sprachwahl, ListsEachLanguageOnceWithItsOwnNameAndCode)
{
    TSpracheDlg d;
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Sprache"));
    EXPECT_EQ(d.ButtonAbbruch->text(), QStringLiteral("&Abbruch"));
    EXPECT_EQ(d.ButtonHilfe->text(), QStringLiteral("&Hilfe"));
    // The German component below the preferred priority is left out.
    ASSERT_EQ(d.Items.size(), 3u);
    EXPECT_EQ(d.Items[0]->text(), QStringLiteral("&1. ")
                                      + QStringLiteral("Deutsch").leftJustified(100)
                                      + QStringLiteral("(OvDeN)"));
    EXPECT_EQ(d.Items[1]->text(), QStringLiteral("&2. ")
                                      + QStringLiteral("English (UK)").leftJustified(100)
                                      + QStringLiteral("(OvEng)"));
    EXPECT_EQ(d.Items[1]->property("Position").toInt(), 2);
    EXPECT_TRUE(d.Items[0]->isChecked());
    EXPECT_EQ(d.height(), 20 * 3 + 82);
    // The language in force is loaded again last, also after a failure.
    ASSERT_FALSE(geladen.isEmpty());
    EXPECT_TRUE(geladen.contains(QStringLiteral("OvFra")));
    EXPECT_EQ(geladen.last(), QStringLiteral("OvDeN"));
    EXPECT_EQ(TLowLang::Sprachkuerzel, QStringLiteral("OvDeN"));
}

TEST_F(Sprachwahl, OkSwitchesToTheChosenLanguageByItsStoredPosition)
{
    TSpracheDlg d;
    d.show();
    d.Items[1]->setChecked(true);
    // A caption with parentheses in the name does not confuse the code.
    EXPECT_TRUE(d.Items[1]->text().contains(QStringLiteral("(UK)")));
    d.ButtonOk->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(TLowLang::Sprachkuerzel, QStringLiteral("OvEng"));
}

TEST_F(Sprachwahl, CancelKeepsTheLanguage)
{
    TSpracheDlg d;
    d.show();
    d.Items[1]->setChecked(true);
    d.ButtonAbbruch->click();
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(TLowLang::Sprachkuerzel, QStringLiteral("OvDeN"));
}

TEST_F(Sprachwahl, WithoutComponentsNothingIsListedOrLoaded)
{
    GlobalState.SprachKomponenten.clear();
    TSpracheDlg d;
    EXPECT_TRUE(d.Items.empty());
    EXPECT_TRUE(geladen.isEmpty());
    EXPECT_EQ(d.height(), 82);
    d.ButtonOk->click();
    EXPECT_NE(d.result(), QDialog::Accepted);
}

} // namespace sprachwahl

namespace sprachwahl {

// The components come from section "Komponenten32" of the settings file.
TEST(SprachkomponentenDerEinbindung, ReachTheListAndTheDialog)
{
    testApplication("shell_tests");
    const std::shared_ptr<IVeskIni> alt = GlobalVeskIni;
    auto ini = CreateVeskIni(QString());
    ini->AppendFromStringList(
        splitLines(QStringLiteral("[Komponenten32]\n;XLgOvDeu=%\nBibel57=%\nXLgOvXyz=%\n"
                                  "XLgOvDeu=%,0\n")));
    GlobalVeskIni = ini;
    SprachkomponenteErmitteln();
    // Comments, other components and unknown names are left out.
    ASSERT_EQ(GlobalState.SprachkomponentenDescArray.size(), 1u);
    EXPECT_EQ(GlobalState.SprachkomponentenDescArray[0].Kompname, QStringLiteral("XLgOvDeu"));
    EXPECT_EQ(GlobalState.SprachKomponenten, QStringLiteral("OvDeu"));
    EXPECT_EQ(GlobalState.ASprachKomponenten, QStringList{QStringLiteral("20000")});
    {
        TSpracheDlg d;
        ASSERT_EQ(d.Items.size(), 1u);
        EXPECT_TRUE(d.Items[0]->text().endsWith(QStringLiteral("(OvDeu)")));
    }
    // Without the section nothing is left of an earlier listing.
    ini->EraseSection(QStringLiteral("Komponenten32"));
    SprachkomponenteErmitteln();
    EXPECT_TRUE(GlobalState.SprachkomponentenDescArray.empty());
    EXPECT_TRUE(GlobalState.SprachKomponenten.isEmpty());
    EXPECT_TRUE(GlobalState.ASprachKomponenten.isEmpty());
    GlobalVeskIni = alt;
}

} // namespace sprachwahl
