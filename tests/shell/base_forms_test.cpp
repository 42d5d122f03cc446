// The base forms: texts from the language table by the help context, the
// help of a form and of its controls (F1 climbing to the nearest control
// with help), the help window stepping aside for a modal dialog, and the
// helpers of the dialog form.

#include "tests/shell/help_recording.h"
#include "tests/shell/text_window_fixture.h"

#include "core/ui/form_localisation_ui.h"
#include "shell/ui/base_forms.h"
#include "shell/ui/main_form_logic.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace textfenster;

namespace {

class Grundformen : public TextFenster {
protected:
    void SetUp() override
    {
        TextFenster::SetUp();
        ini(QStringLiteral("[Verschiedenes]\n"));
        starten();
        hilfe = std::make_shared<HilfeAufzeichnung>();
        GlobalHelpManager = hilfe;
    }
    void TearDown() override
    {
        GlobalHelpManager.reset();
        TextFenster::TearDown();
    }
    std::shared_ptr<HilfeAufzeichnung> hilfe;
};

} // namespace

TEST_F(Grundformen, TextsComeFromTheHelpContext)
{
    struct Fall {
        int32_t kontext;
        int32_t tag;
        bool titel;
    };
    for (const Fall &f : {Fall{12099, 0, true}, Fall{12099, -1, false}, Fall{5000, 0, false}}) {
        SCOPED_TRACE(testing::Message() << f.kontext << " " << f.tag);
        TDialogForm d;
        d.setWindowTitle(QStringLiteral("Entwurf"));
        d.HelpContext = f.kontext;
        d.Tag = f.tag;
        auto *a = new QAction(QStringLiteral("Aktion"), &d);
        a->setProperty(kTextNummerEigenschaft, 120990000);
        d.LoadText();
        EXPECT_EQ(d.windowTitle(),
                  f.titel ? TLang::HoleStringW(120990000) : QStringLiteral("Entwurf"));
        if (f.titel) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Installieren"));
        }
        // The components take their texts unless the form is not localised at all.
        EXPECT_EQ(a->text(),
                  f.kontext == 5000 ? QStringLiteral("Aktion") : QStringLiteral("Installieren"));
        EXPECT_EQ(d.font().family(), SprachFontName());
    }
}

TEST_F(Grundformen, F1ClimbsToTheNearestControlWithHelp)
{
    TDialogForm d;
    auto *rahmen = new QWidget(&d);
    rahmen->setProperty(kHilfeKontextEigenschaft, 777);
    auto *innen = new QWidget(rahmen);
    auto *feld = new QLineEdit(innen);
    auto *ohne = new QLineEdit(&d);
    auto *l = new QVBoxLayout(&d);
    l->addWidget(rahmen);
    l->addWidget(ohne);
    d.HilfeZuSteuerelement(feld);
    ASSERT_EQ(hilfe->aufrufe.size(), 2u);
    EXPECT_EQ(hilfe->aufrufe[0].kind, kHilfePopupPosition);
    const QPoint p = rahmen->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(hilfe->aufrufe[0].kontext, p.y() * 65536 + p.x());
    EXPECT_EQ(hilfe->aufrufe[1].kind, kHilfeKontextPopup);
    EXPECT_EQ(hilfe->aufrufe[1].kontext, 777);

    // No control on the way up has help: nothing.
    hilfe->aufrufe.clear();
    d.HilfeZuSteuerelement(ohne);
    EXPECT_TRUE(hilfe->aufrufe.empty());

    // A keyword instead of a context opens the help for the keyword.
    innen->setProperty("HelpKeyword", QStringLiteral("Suche"));
    d.HilfeZuSteuerelement(feld);
    ASSERT_EQ(hilfe->aufrufe.size(), 1u);
    EXPECT_EQ(hilfe->aufrufe[0].kind, kHilfeStichwort);
    EXPECT_EQ(hilfe->aufrufe[0].thema, QStringLiteral("Suche"));
    hilfe->aufrufe.clear();

    // The help button asks for the form's own context.
    d.HelpContext = 4242;
    d.HilfeBtnClick(nullptr);
    ASSERT_EQ(hilfe->aufrufe.size(), 1u);
    EXPECT_EQ(hilfe->aufrufe[0].kind, kHilfeKontext);
    EXPECT_EQ(hilfe->aufrufe[0].kontext, 4242);
}

TEST_F(Grundformen, WithoutHelpServiceTheNoticeIsShown)
{
    GlobalHelpManager.reset();
    QStringList hinweise;
    GlobalNochNichtVerfuegbarHook = [&](const QString &was) { hinweise << was; };
    TDialogForm d;
    d.HelpContext = 12099;
    d.Hilfe();
    GlobalNochNichtVerfuegbarHook = nullptr;
    EXPECT_EQ(hinweise, QStringList{QStringLiteral("Die Hilfe")});
}

// While a modal dialog opens the help window steps aside and comes back as
// soon as the dialog shows; a help window that was closed stays closed.
TEST_F(Grundformen, HelpWindowAroundAModalDialog)
{
    for (const bool offen : {true, false}) {
        SCOPED_TRACE(offen);
        QWidget fenster;
        fenster.setWindowTitle(QStringLiteral("Hilfe"));
        if (offen)
            fenster.show();
        GlobalHilfeFenster = &fenster;
        TDialogForm d;
        bool sichtbarImDialog = !offen;
        QTimer::singleShot(0, &d, [&] {
            sichtbarImDialog = fenster.isVisible();
            d.reject();
        });
        d.exec();
        EXPECT_EQ(sichtbarImDialog, offen);
        EXPECT_EQ(d.FormVeskHelpShowState, offen);
        EXPECT_EQ(fenster.isVisible(), offen);
        GlobalHilfeFenster = nullptr;
    }
}

TEST_F(Grundformen, ButtonsAndRadioGroups)
{
    TDialogForm d;
    auto *box = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, &d);
    auto *extra = new QPushButton(QStringLiteral("Weiter"), &d);
    d.ButtonImages();
    for (QAbstractButton *b : box->buttons())
        EXPECT_FALSE(b->icon().isNull()) << b->text().toStdString();
    d.EnableAllButtons(false);
    for (QAbstractButton *b : box->buttons())
        EXPECT_FALSE(b->isEnabled());
    EXPECT_FALSE(extra->isEnabled());
    d.EnableAllButtons(true);
    EXPECT_TRUE(extra->isEnabled());

    EXPECT_EQ(TDialogForm::IndexFromName(QStringLiteral("RadioButton12")), 12);
    EXPECT_EQ(TDialogForm::IndexFromName(QStringLiteral("7")), 0);
    EXPECT_EQ(TDialogForm::IndexFromName(QString()), 0);
    EXPECT_EQ(TDialogForm::IndexFromName(QStringLiteral("Knopf")), 0);
    QGroupBox gruppe;
    for (const char *n : {"Wahl1", "Wahl2", "Wahl3"})
        (new QRadioButton(&gruppe))->setObjectName(QString::fromLatin1(n));
    EXPECT_EQ(TDialogForm::GetItemIndex(&gruppe), 0);
    TDialogForm::SetItemIndex(&gruppe, 2);
    EXPECT_EQ(TDialogForm::GetItemIndex(&gruppe), 2);
}
