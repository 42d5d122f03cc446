/*
 * Checks how numeric tags on widgets and actions are turned into text numbers, and how the texts
 * found under those numbers end up as captions, hints, list items and shortcuts. The first two
 * tests call the pure conversion helpers. The others share a fixture that loads a small text table
 * into the global language strings, so a tag set on a control can be followed to the exact string
 * it receives. The current language code is global as well, and it decides what happens to hints
 * without a text and to the letter ß.
 */
#include "core/form_localisation.h"
#include "core/ui/form_localisation_ui.h"

#include "core/language.h"
#include "core/shortcut_texts.h"
#include "tests/support/test_application.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(FormLocalisationNumbers, TextNumberByTagAndBase)
{
    struct Fall {
        int32_t base, tag, n;
    };
    // A base from 12000 to 12999 with a small tag gives base * 10000 + tag * 10, so 12345 and 3
    // make 123450030. The step of ten leaves room for a hint right after the caption. Tag 4711 is
    // already a text number and ignores the base, and a base as large as 100000001 is returned
    // whatever the tag. Tag -1, or a base outside the range such as 500 or 13000, yields 0,
    // meaning no text.
    const Fall faelle[] = {
        {12345, 3, 123450030},      {12345, 4711, 4711},     {0, 4711, 4711},
        {100000001, -5, 100000001}, {12345, -1, 0},          {500, 3, 0},
        {12000, 0, 120000000},      {12999, 999, 129999990}, {13000, 3, 0},
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(TextNummerAnhandTag(f.base, f.tag), f.n) << f.base << " " << f.tag;
    // Actions use 100000000 + tag * 10, and the tag must lie in 11000 to 11999; the neighbours on
    // both sides give 0.
    EXPECT_EQ(AktionsTextNummerAnhandTag(11005), 100110050);
    EXPECT_EQ(AktionsTextNummerAnhandTag(10999), 0);
    EXPECT_EQ(AktionsTextNummerAnhandTag(12000), 0);
}

TEST(FormLocalisationNumbers, ColoursBuffersAndRadioNames)
{
    // Red sits in the lowest byte: 255 + 128 * 256 + 0 * 65536 = 33023.
    EXPECT_EQ(TextZuFarbe(QStringLiteral("255,128,0")), 33023u);
    EXPECT_EQ(RgbZuText(33023), QStringLiteral("255,128,0"));
    EXPECT_EQ(RadioNummerAusName(QStringLiteral("RadioButton3")), 3);
    EXPECT_EQ(RadioNummerAusName(QStringLiteral("Rb12")), 12);
    EXPECT_EQ(RadioNummerAusName(QStringLiteral("7")), 0); // the first character never counts
    EXPECT_EQ(RadioNummerAusName(QStringLiteral("Radio")), 0);
    // The first byte holds the length. Both conversions work in place: one shifts the text down
    // and terminates it, the other shifts it up again and puts the length, here cut to 2, in
    // front.
    char buf[8] = {3, 'a', 'b', 'c', 0, 0, 0, 0};
    EXPECT_STREQ(ShortZuPChar(buf), "abc");
    PCharZuShort(buf, 2);
    EXPECT_EQ(buf[0], 2);
    EXPECT_EQ(buf[1], 'a');
    EXPECT_EQ(buf[2], 'b');
}

class FormLocalisation : public ::testing::Test {
protected:
    // Qt widgets need an existing application object, so it is created before the first test body
    // runs.
    static void SetUpTestSuite() { testApplication(); }
    void SetUp() override
    {
        lang = std::make_unique<TLang>();
        // Nine digits at the start of a line are the number, the rest is the text. Within a block
        // of ten, +0 is the caption, +1 the hint and, for actions, +2 the shortcut.
        GlobalLangStrings->SetText(
            QStringLiteral("000004711Allgemein\r\n"
                           "000071581Umsch+\r\n000071582Strg+\r\n"
                           "100110050&Suchen\r\n100110051Sucht im Text\r\n100110052Strg+F\r\n"
                           "123450030Übernehmen\r\n123450031Übernimmt die Größe\r\n"
                           "123450040Eins<nl>Zwei\r\n"
                           "123450050Nur Hinweis\r\n123450051Spin-Hinweis\r\n"
                           "123450060Beschriftung\r\n"));
        // The modifier names come from the table just set, so this has to follow SetText; without
        // them "Strg+F" could not be read as a key sequence.
        TastenNamenLaden();
        TLang::SetAktuellSprachKuerzel(QStringLiteral("OvDeu"));
    }
    void TearDown() override
    {
        TLang::SetAktuellSprachKuerzel(QString());
        GlobalTastenNamen.clear();
        lang.reset();
    }
    std::unique_ptr<TLang> lang;
};

TEST_F(FormLocalisation, ControlsTakeTheirTextsByKind)
{
    QWidget form;
    form.setProperty(kHilfeKontextEigenschaft, 12345);
    auto *b = new QPushButton(QStringLiteral("Apply"), &form);
    b->setProperty(kTagEigenschaft, 3);
    auto *c = new QComboBox(&form);
    c->setProperty(kTagEigenschaft, 4);
    auto *s = new QSpinBox(&form);
    s->setProperty(kTagEigenschaft, 5);
    s->setToolTip(QStringLiteral("alt"));
    // The label inside this group has a full text number as its tag, so the group's context of 0
    // does not matter to it.
    auto *g = new QGroupBox(QStringLiteral("x"), &form);
    g->setProperty(kHilfeKontextEigenschaft, 0);
    auto *l = new QLabel(QStringLiteral("Designed"), g);
    l->setProperty(kTagEigenschaft, 4711);
    l->setToolTip(QStringLiteral("designed hint"));
    auto *neg = new QLabel(QStringLiteral("Bleibt"), &form);
    neg->setProperty(kTagEigenschaft, -1);
    auto *ohne = new QRadioButton(QStringLiteral("Groß"), &form);
    ohne->setProperty(kTagEigenschaft, 6); // caption only, no hint text

    // With base 12345 the button reads 123450030 and 123450031. The combo box splits 123450040 at
    // <nl> into two items, and the spin box, having no caption, takes just the hint 123450051.
    LokalisiereKomponenten(&form, 12345);
    EXPECT_EQ(b->text(), QStringLiteral("Übernehmen"));
    EXPECT_EQ(b->toolTip(), QStringLiteral("Übernimmt die Größe"));
    ASSERT_EQ(c->count(), 2);
    EXPECT_EQ(c->itemText(1), QStringLiteral("Zwei"));
    EXPECT_EQ(s->toolTip(), QStringLiteral("Spin-Hinweis"));
    EXPECT_EQ(l->text(), QStringLiteral("Allgemein"));
    EXPECT_EQ(l->toolTip(), QStringLiteral("designed hint")); // German keeps the designed hint
    EXPECT_EQ(neg->text(), QStringLiteral("Bleibt"));
    EXPECT_EQ(ohne->text(), QStringLiteral("Beschriftung"));
}

TEST_F(FormLocalisation, OtherLanguagesDropMissingHintsSwissReplacesSharpS)
{
    QWidget form;
    auto *l = new QLabel(QStringLiteral("x"), &form);
    l->setProperty(kTagEigenschaft, 4711);
    l->setToolTip(QStringLiteral("designed"));
    // Text 4712 does not exist, so there is no hint for tag 4711. Under this language the designed
    // one is cleared rather than left standing in German.
    TLang::SetAktuellSprachKuerzel(QStringLiteral("OvEng"));
    LokalisiereKomponenten(&form, 0);
    EXPECT_EQ(l->toolTip(), QString());

    QWidget form2;
    auto *m = new QLabel(QStringLiteral("x"), &form2);
    m->setProperty(kTagEigenschaft, 4711);
    m->setToolTip(QStringLiteral("Größe"));
    // Tag 0 with base 0 leads to no text number, yet the designed caption still gets its ß
    // replaced by ss.
    auto *z = new QPushButton(QStringLiteral("Schließen"), &form2); // tag 0
    TLang::SetAktuellSprachKuerzel(QStringLiteral("ChDeu"));
    LokalisiereKomponenten(&form2, 0);
    EXPECT_EQ(m->toolTip(), QStringLiteral("Grösse"));
    EXPECT_EQ(z->text(), QStringLiteral("Schliessen"));
}

TEST_F(FormLocalisation, ActionsByOwnNumberOrTag)
{
    QWidget form;
    auto *a = new QAction(QStringLiteral("Find"), &form);
    a->setProperty(kTagEigenschaft, 11005);
    LokalisiereKomponenten(&form, 0);
    // The shortcut text is appended after a tab for display, and is also parsed into the real key
    // sequence.
    EXPECT_EQ(a->text(), QStringLiteral("&Suchen\tStrg+F"));
    EXPECT_EQ(a->toolTip(), QStringLiteral("Sucht im Text"));
    EXPECT_EQ(a->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));

    QAction eigen(QStringLiteral("x"));
    eigen.setProperty(kTextNummerEigenschaft, 100110050);
    QAction ohne(QStringLiteral("bleibt"));
    ohne.setProperty(kTagEigenschaft, 11005); // the list pass uses own numbers only
    // The caller passes a function that hands its action lists to the callback, so the localiser
    // needs no knowledge of where the actions are kept.
    ActionhandlerLokalisieren([&](const std::function<void(const QList<QAction *> &)> &f) {
        f({&eigen, &ohne});
    });
    EXPECT_EQ(eigen.text(), QStringLiteral("&Suchen\tStrg+F"));
    EXPECT_EQ(ohne.text(), QStringLiteral("bleibt"));
    // An empty function must be tolerated; calling it would throw std::bad_function_call.
    ActionhandlerLokalisieren({});
}

TEST_F(FormLocalisation, ControlHelpers)
{
    QWidget panel;
    auto *r1 = new QRadioButton(&panel);
    r1->setObjectName(QStringLiteral("RadioButton1"));
    auto *r3 = new QRadioButton(&panel);
    r3->setObjectName(QStringLiteral("RadioButton3"));
    // 0 stands for no button checked, so a button's own number should start at 1.
    EXPECT_EQ(HoleRadioNummer(&panel), 0);
    SetzeRadioNummer(&panel, 3);
    EXPECT_TRUE(r3->isChecked());
    EXPECT_EQ(HoleRadioNummer(&panel), 3);
    SetzeRadioNummer(&panel, 1);
    EXPECT_FALSE(r3->isChecked());
    EXPECT_EQ(HoleRadioNummer(&panel), 1);

    QGroupBox g;
    auto *b = new QPushButton(&g);
    g.setEnabled(false);
    b->setEnabled(true);
    GruppenInhaltAktivieren(&g);
    // isEnabledTo ignores the state of the group itself, so false proves that the button was
    // disabled explicitly and not just through its parent.
    EXPECT_FALSE(b->isEnabledTo(&g));
    g.setEnabled(true);
    GruppenInhaltAktivieren(&g);
    EXPECT_TRUE(b->isEnabled());

    QComboBox c;
    c.resize(40, 20);
    c.addItem(QStringLiteral("ein sehr langer Eintrag in der Liste"));
    ComboListenbreiteAnpassen(&c);
    EXPECT_GT(c.view()->minimumWidth(), 40);

    EXPECT_EQ(FarbeZuText(33023), QStringLiteral("255,128,0"));
    // Just the shape is checked here: two commas, hence three components, even when the top byte
    // is set.
    EXPECT_EQ(FarbeZuText(0xFF000005u).count(u','), 2);
}

} // namespace
