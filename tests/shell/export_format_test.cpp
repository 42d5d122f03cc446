// The export format of the main window: "Nur Text" and "RTF" show the format
// in force, and a copy in RTF still carries plain text for programs that read
// no RTF.

#include "tests/shell/text_window_fixture.h"

#include "platform/ui/ribbon.h"
#include "shell/ui/vesk_action.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QToolButton>

using namespace textfenster;

namespace {

class ExportFormat : public TextFenster {
protected:
    QToolButton *formatKnopf(TVollMainForm &mf, const char *name)
    {
        return mf.dxRibbon->buttonsOf(mf.aclMain->Find(QString::fromLatin1(name))).value(0);
    }
};

} // namespace

TEST_F(ExportFormat, TheButtonsShowTheFormatInForceAfterEveryClick)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    QToolButton *text = formatKnopf(mf, "AcRNurText");
    QToolButton *rtf = formatKnopf(mf, "AcRRtf");
    ASSERT_NE(text, nullptr);
    ASSERT_NE(rtf, nullptr);
    // RTF is the format at start.
    EXPECT_TRUE(GlobalKfgObjekt->GetBool(kbTransferRtf));
    EXPECT_TRUE(rtf->isChecked());
    EXPECT_FALSE(text->isChecked());
    // The clicks a user made in this order, each with the format after it.
    const struct {
        QToolButton *knopf;
        bool rtf;
    } schritte[] = {{text, false}, {text, false}, {rtf, true}, {rtf, true}, {text, false}};
    int n = 0;
    for (const auto &s : schritte) {
        s.knopf->click();
        processPendingEvents();
        EXPECT_EQ(GlobalKfgObjekt->GetBool(kbTransferRtf), s.rtf) << "Schritt " << n;
        EXPECT_EQ(rtf->isChecked(), s.rtf) << "Schritt " << n;
        EXPECT_EQ(text->isChecked(), !s.rtf) << "Schritt " << n;
        EXPECT_EQ(mf.aclMain->Find(QStringLiteral("AcRRtf"))->isChecked(), s.rtf);
        EXPECT_EQ(mf.aclMain->Find(QStringLiteral("AcRNurText"))->isChecked(), !s.rtf);
        ++n;
    }
}

TEST_F(ExportFormat, CopyingInRtfPutsPlainTextBesideIt)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    eingeben(QStringLiteral("Joh 3,16"));
    ASSERT_EQ(anzeigen(mf).size(), 1);
    TWidgetTextanzeige &t = *anzeigen(mf)[0];
    for (const bool mitRtf : {true, false}) {
        GlobalKfgObjekt->SetBool(kbTransferRtf, mitRtf);
        QGuiApplication::clipboard()->clear();
        ASSERT_TRUE(t.BefehlAusfuehren(QStringLiteral("AcBKopieren")));
        const QMimeData *m = QGuiApplication::clipboard()->mimeData();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->hasFormat(QStringLiteral("text/rtf")), mitRtf);
        if (mitRtf) {
            EXPECT_TRUE(m->data(QStringLiteral("text/rtf")).startsWith("{\\rtf1"));
        }
        ASSERT_TRUE(m->hasText()) << "RTF " << mitRtf;
        EXPECT_TRUE(m->text().contains(QStringLiteral("Johannes 3,16 Wort")))
            << m->text().toStdString();
        EXPECT_FALSE(m->text().contains(QStringLiteral("\\rtf")));
    }
}
