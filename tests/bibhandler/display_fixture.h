#pragma once
// A small installation for the display tests: the reference index, work 57
// (slot 1: Psalms 1-119, Proverbs 1) and work 2 (slot 2: Proverbs 1 only,
// no Psalms), loaded into GlobalBibHandler; a font registry whose canvas
// makes every character 10 pixels wide, 16 high with ascent 12; and the
// fixture of the text display widget over it.

#include "bibhandler/handler/bib_handler.h"
#include "bibhandler/handler/bible_number_list.h"
#include "bibhandler/display/display_model.h"
#include "bibhandler/ui/display_history.h"

#include "core/font_registry.h"
#include "tests/bibhandler/test_setup.h"
#include "tests/support/fixture_work.h"
#include "tests/support/fixture_works.h"
#include "textengine/format/bib_stream.h"
#include "textengine/works/bible_work.h"
#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"
#include "textengine/lists/search_result.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// Every character 10 px, height 16, ascent 12 (or as given), whatever the
// font.
class ZehnPixelCanvas : public IFontCanvas {
public:
    explicit ZehnPixelCanvas(int32_t Hoehe = 16, int32_t Ascent = 12) : FMetrics{Hoehe, Ascent, 10}
    {}
    void SetFont(const TFont &) override {}
    TTextMetrics GetTextMetrics() override { return FMetrics; }
    int32_t CharWidth(char16_t) override { return 10; }
    int32_t TextWidth(const QString &T) override { return int32_t(T.size()) * 10; }

private:
    TTextMetrics FMetrics;
};

inline std::vector<FixtureVerse> displayVerse57()
{
    std::vector<FixtureVerse> v;
    // The verse index wants every chapter of a book from 1 on.
    for (int k = 1; k <= 21; ++k)
        v.push_back({19, uint8_t(k), 1, QStringLiteral("Psalm %1.").arg(k)});
    // Psalm 22: verses with cross-reference letters (kind 3) and their
    // reference text (kind 4), a verse that starts with a verse label
    // (kind 9), word numbers (kind 10) and a grammar abbreviation (kind 11).
    v.push_back(
        {19, 22, 1,
         QStringLiteral(
             "Mein Gott|Ha|N, warum|Hb|N hast du mich verlassen?|P a) Mt 27,46 b) Mk 15,34")});
    v.push_back({19, 22, 2, QStringLiteral("|V2|N Mein Gott, des Tages rufe ich.")});
    v.push_back({19, 22, 3, QStringLiteral("Heilig|w(1234,5678)|N bist du|gpf|N.")});
    const char *ps23[] = {
        "Der HERR ist mein Hirte, mir wird nichts mangeln.",
        "Er weidet mich auf einer gruenen Aue und fuehret mich zum frischen Wasser.",
        "Er erquicket meine Seele; er fuehret mich auf rechter Strasse um seines Namens willen.",
        "Und ob ich schon wanderte im finstern Tal, fuerchte ich kein Unglueck.",
        "Du bereitest vor mir einen Tisch im Angesicht meiner Feinde.",
        "Gutes und Barmherzigkeit werden mir folgen mein Leben lang.",
    };
    for (int vers = 1; vers <= 6; ++vers)
        v.push_back({19, 23, uint8_t(vers), QString::fromUtf8(ps23[vers - 1])});
    v.push_back({19, 24, 1, QStringLiteral("Psalm vierundzwanzig Vers 1.")});
    // A reference run bracketed by 31 + '1' inside normal text.
    v.push_back({19, 24, 2, QStringLiteral("Siehe |pJoh 3,16|p dort.")});
    // Reference texts (kind 4) naming passages of the work itself.
    v.push_back({19, 24, 3, QStringLiteral("Vers drei.|PPs 23,1; 23,3")});
    for (int k = 25; k <= 118; ++k)
        v.push_back({19, uint8_t(k), 1, QStringLiteral("Psalm %1.").arg(k)});
    for (int vers = 1; vers <= 176; ++vers)
        v.push_back(
            {19, 119, uint8_t(vers),
             QStringLiteral(
                 "Wohl denen, die ohne Tadel leben, die im Gesetz des HERRN wandeln, Vers %1.")
                 .arg(vers)});
    for (int vers = 1; vers <= 3; ++vers)
        v.push_back({20, 1, uint8_t(vers), QStringLiteral("Sprueche eins Vers %1.").arg(vers)});
    return v;
}

inline std::vector<FixtureVerse> displayVerse2()
{
    std::vector<FixtureVerse> v;
    for (int vers = 1; vers <= 3; ++vers)
        v.push_back({20, 1, uint8_t(vers), QStringLiteral("Zweite Ausgabe eins %1.").arg(vers)});
    return v;
}

struct DisplayInstallation {
    QTemporaryDir dir;
    TBibPfade pfade;
    TReihenfolgen orders;
    ZehnPixelCanvas canvas;
    TMyFonts fonts;
    bool ok = false;

    // With a liturgy work (Bible number 81, which does not synchronise) as
    // a second component: slot 2, work 2 then in slot 3.
    explicit DisplayInstallation(bool mitLiturgie = false)
    {
        const std::vector<FixtureVerse> verse57 = displayVerse57();
        const QString root = dir.path();
        pfade[size_t(exExe)] = root + "/programm";
        pfade[size_t(exData)] = root + "/kompdata";
        pfade[size_t(5)] = root + "/werk2";
        ok = baue(pfade[size_t(exExe)], QStringLiteral("referenz"), verse57)
             && baue(pfade[size_t(exData)] + "/bibel57", QStringLiteral("Bibel57"), verse57)
             && baue(pfade[size_t(5)], QStringLiteral("Bibel2"), displayVerse2())
             && (!mitLiturgie
                 || baue(pfade[size_t(exData)] + "/liturgie81", QStringLiteral("Liturgie81"),
                         {{1, 1, 1, QStringLiteral("Liturgie eins.")},
                          {1, 1, 2, QStringLiteral("Liturgie zwei.")}}));
        for (auto &o : orders)
            o = std::make_shared<TReihenfolge>();
        orders[1]->Add(57);
        if (mitLiturgie)
            orders[1]->Add(81);
        orders[1]->Add(2);
        RegistriereBibelKlassen();
        // The fixture works read their coded records.
        for (const char *n : {"Bibel57", "Bibel2", "Liturgie81"})
            registriereFixtureBibel(QString::fromLatin1(n));
        GlobalHoleText = [](int32_t Nr, QString &Text) {
            switch (Nr) {
            case 3000112:
                Text = QStringLiteral("Nicht verfügbar");
                break;
            case 3000113:
                Text = QStringLiteral("Keine Daten zur Anzeige");
                break;
            default:
                Text = QLatin1Char('[') + QString::number(Nr) + QLatin1Char(']');
                break;
            }
        };
        fonts.SetCanvas(&canvas);
        LoescheFehler();
        if (ok)
            WerkeLaden(mitLiturgie ? QStringList{QStringLiteral("Bibel57=%"),
                                                 QStringLiteral("Liturgie81=%")}
                                   : QStringList{QStringLiteral("Bibel57=%")},
                       pfade, &orders, true);
        LoescheFehler();
    }
    ~DisplayInstallation()
    {
        DoneBibHandler();
        resetEngineHooks();
        LoescheFehler();
    }

    static bool baue(const QString &ordner, const QString &kompname,
                     const std::vector<FixtureVerse> &verse)
    {
        QDir().mkpath(ordner);
        FixtureWork w;
        QString fehler;
        const bool r = buildFixtureWork(ordner, kompname, QStringLiteral("Testausgabe"), verse, w,
                                        &fehler);
        EXPECT_TRUE(r) << fehler.toStdString();
        return r;
    }
};

// A display model over the installation, measured with its fonts.
class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        inst = std::make_unique<DisplayInstallation>();
        ASSERT_TRUE(inst->ok);
        a = std::make_unique<TAnzObj>();
        a->SetFonts(&inst->fonts);
    }
    void TearDown() override
    {
        a.reset();
        inst.reset();
    }
    std::unique_ptr<DisplayInstallation> inst;
    std::unique_ptr<TAnzObj> a;
};

// The bytes an object's Store writes.
template<typename T>
QByteArray gespeichert(const T &A, std::shared_ptr<IWerkRepository> Repo = nullptr)
{
    QBuffer buf;
    buf.open(QIODevice::ReadWrite);
    {
        TBibStream st(&buf, Repo, rwdWrite);
        A.Store(st);
    }
    return buf.data();
}

// B's Load over the bytes.
template<typename T>
void geladen(T &B, QByteArray Bytes, std::shared_ptr<IWerkRepository> Repo = nullptr)
{
    QBuffer buf(&Bytes);
    buf.open(QIODevice::ReadOnly);
    TBibStream st(&buf, Repo, rwdRead);
    B.Load(st);
}

inline TStelle ps(uint8_t K, uint8_t V, uint8_t U = 1) { return TStelle::Create(U, 19, K, V); }

// A result with the given ranges (single verses when Von == Bis).
inline std::shared_ptr<IErgebnis> ergebnis(std::initializer_list<TStellenBereich> Bereiche,
                                           bool sortiert = true)
{
    auto e = NeuesErgebnis(0);
    auto l = std::make_unique<TOperatorenStellenListe>();
    l->SetModeBereich(true);
    for (const auto &b : Bereiche)
        l->PutLastBereich(b);
    l->SetSLSorted(sortiert);
    e->SetListe(std::move(l));
    return e;
}

// Shows the control codes of a display text as <n>.
inline QString sichtbar(QStringView T)
{
    QString r;
    for (QChar c : T) {
        if (c.unicode() < 32)
            r += QLatin1Char('<') + QString::number(c.unicode()) + QLatin1Char('>');
        else
            r += c;
    }
    return r;
}

// A text display of 400 x 300 pixels measured with the fonts.
inline std::unique_ptr<TTextAnzeige> neueTextAnzeige(TMyFonts &Fonts)
{
    auto a = std::make_unique<TTextAnzeige>(nullptr);
    a->AO->SetFonts(&Fonts);
    a->resize(400, 300);
    return a;
}

// The widget tests of the text display: the application object, the
// installation and a display d over it, with keys and mouse sent to it.
class TextDisplayTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { stelleAnwendungSicher(); }
    void SetUp() override
    {
        inst = std::make_unique<DisplayInstallation>();
        ASSERT_TRUE(inst->ok);
        ASSERT_NE(GlobalBibHandler, nullptr);
        d = neu();
    }
    void TearDown() override
    {
        d.reset();
        inst.reset();
    }
    std::unique_ptr<TTextAnzeige> neu() { return neueTextAnzeige(inst->fonts); }
    static void taste(QWidget *W, int Key, Qt::KeyboardModifiers M = {}, const QString &Text = {})
    {
        QKeyEvent ev(QEvent::KeyPress, Key, M, Text);
        QCoreApplication::sendEvent(W, &ev);
    }
    void maus(QEvent::Type Typ, QPoint P, Qt::MouseButton B, Qt::MouseButtons Bs,
              Qt::KeyboardModifiers M = {})
    {
        QMouseEvent ev(Typ, QPointF(P), d->mapToGlobal(QPointF(P)), B, Bs, M);
        QCoreApplication::sendEvent(d.get(), &ev);
    }
    // Left button pressed and released at P.
    void klick(QPoint P, Qt::KeyboardModifiers M = {})
    {
        maus(QEvent::MouseButtonPress, P, Qt::LeftButton, Qt::LeftButton, M);
        maus(QEvent::MouseButtonRelease, P, Qt::LeftButton, Qt::NoButton, M);
    }
    TStelle oben() const { return d->AO->goAkt.St; }

    std::unique_ptr<DisplayInstallation> inst;
    std::unique_ptr<TTextAnzeige> d;
};
