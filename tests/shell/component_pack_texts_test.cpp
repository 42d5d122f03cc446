// The German texts of the ribbon and bar controls: 154 pairs over 133 names,
// the later pair of a name in force.

#include "shell/ui/component_pack_texts.h"

#include <QSet>
#include <gtest/gtest.h>

namespace packtexte {

// Reads the raw table of text pairs, counts its distinct names by prefix, and then checks lookups
// by name around the step that installs the texts. The order matters: the first lookup has to run
// before SetzeDevExpressTexte, because afterwards the same name yields its German text.
TEST(PackTexte, TheTableNames133TextsAndTheLaterPairWins)
{
    size_t n = 0;
    const TPackText *t = PackTextTabelle(&n);
    ASSERT_EQ(n, 154u);
    QSet<QString> namen;
    int bars = 0, editoren = 0;
    for (size_t i = 0; i < n; ++i) {
        const QString name = QString::fromLatin1(t[i].Name);
        // A name seen before is not counted again, so the 154 pairs shrink to 133 names. Since 127
        // + 6 = 133, no name lies outside the two prefixes.
        if (namen.contains(name))
            continue;
        namen.insert(name);
        bars += name.startsWith(QLatin1String("dxSBAR_")) ? 1 : 0;
        editoren += name.startsWith(QLatin1String("cxS")) ? 1 : 0;
    }
    EXPECT_EQ(namen.size(), 133);
    EXPECT_EQ(bars, 127);
    EXPECT_EQ(editoren, 6);

    // Before installation the caller's own text comes back. The same name gives "Abbrechen" in the
    // first case below.
    EXPECT_EQ(PackText("dxSBAR_CANCEL", QStringLiteral("Cancel")), QStringLiteral("Cancel"));
    SetzeDevExpressTexte();
    struct Fall {
        const char *name;
        const char *text;
    };
    const Fall faelle[] = {
        {"dxSBAR_CANCEL", "Abbrechen"},
        {"dxSBAR_DIALOGCANCEL", "Abbrechen"},
        {"dxSBAR_LOOKUPDIALOGCANCEL", "Abbrechen"},
        {"dxSBAR_WANTTODELETETOOLBAR", "Wollen Sie die Symbolleiste '%s' wirklich löschen?"},
        {"dxSBAR_WANTTORESETTOOLBAR",
         "Sollen die Änderungen an der Symbolleiste '%s' wirklich zurückgesetzt werden?"},
        {"dxSBAR_TOOLBARNEWNAME", "Eigen "},
        {"dxSBAR_MENUANIM1", "(Keine)"},
        {"dxSBAR_MENUANIM5", "Schieben"},
        {"dxSBAR_RESETTOOLBAR", "&Zurücksetzen"},
        {"dxSBAR_TOOLBARNAME", "&Name der Symbolleiste:"},
        {"dxSBAR_COLOR_STR_6", "Blau-Grün"},
        {"dxSBAR_COLOR_STR_15", "Weiß"},
        {"dxSBAR_COMMANDNAMECANNOTBEBLANK",
         "Ein Befehlsname kann nicht leer sein. Bitte geben Sie einen Namen ein"},
        {"dxSBAR_TOOLBAREXISTS", "Eine Symbolleiste mit der Bezeichnung \"%s\" existiert bereits"},
        {"dxSBAR_SUBMENUEDITORCAPTION", "ExpressBars SubMenu Editor"},
        {"cxSDatePopupOK", "Ok"},
        {"cxSEditButtonCancel", "Abbrechen"},
    };
    // The expected texts hold umlauts and ß, so they are decoded as UTF-8.
    for (const Fall &f : faelle)
        EXPECT_EQ(PackText(f.name), QString::fromUtf8(f.text)) << f.name;
    // A name without an entry still falls back to the caller's text after installation.
    EXPECT_EQ(PackText("dxSBAR_UNBEKANNT", QStringLiteral("eigen")), QStringLiteral("eigen"));
}

} // namespace packtexte
