// The ribbon at the window size of a 1400 x 900 screen: every caption of
// every tab gets the width it needs, so none is cut short.

#include "tests/shell/text_window_fixture.h"

#include "platform/ui/ribbon.h"

#include <QToolButton>

using namespace textfenster;

namespace {

class MenueBand : public TextFenster {};

} // namespace

TEST_F(MenueBand, NoCaptionIsCutAtTheDefaultSize)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    platform::Ribbon &r = *mf.dxRibbon;
    // The size the window is made with, and a 1400 x 900 screen filled.
    for (const QSize groesse : {QSize(1280, 760), QSize(1400, 900 - 40)}) {
        SCOPED_TRACE(testing::Message() << groesse.width() << "x" << groesse.height());
        mf.resize(groesse);
        processPendingEvents();
        for (int kontext = 0; kontext < 4; ++kontext)
            r.setContextVisible(kontext, true);
        int geprueft = 0;
        int eingeklappt = 0;
        for (int tab = 0; tab < r.tabCount(); ++tab) {
            SCOPED_TRACE(r.tabCaption(tab).toStdString());
            r.setCurrentTab(tab);
            processPendingEvents();
            for (QToolButton *b : r.buttons(tab)) {
                if (!b->isVisibleTo(&mf) || b->text().isEmpty())
                    continue;
                ++geprueft;
                const QFontMetrics fm(b->font());
                // The widest line of the caption, mnemonics taken out.
                int breite = 0;
                for (const QString &zeile :
                     QString(b->text()).remove(QLatin1Char('&')).split(u'\n'))
                    breite = std::max(breite, fm.horizontalAdvance(zeile));
                EXPECT_GE(b->width(), breite)
                    << b->text().toStdString() << " gets " << b->width() << " of " << breite;
                EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
            }
            // A group that gave way shows its caption whole and offers its commands.
            for (int g = 0; g < r.groupCaptions(tab).size(); ++g)
                if (QToolButton *k = r.collapsedButton(tab, g)) {
                    EXPECT_GE(k->width(), k->sizeHint().width()) << k->text().toStdString();
                    EXPECT_FALSE(r.groupActions(tab, g).isEmpty());
                    ++eingeklappt;
                }
        }
        // Most groups keep their buttons.
        EXPECT_LT(eingeklappt, 16);
        EXPECT_GT(geprueft, 60);
    }
}
