// Texts imported from the Online Bible: the raw export, the converted text's
// header check, pass 1 of their verse index with its filled and doubled
// verses, and the short-text collection with its Roman volumes.

#include "tests/textmodules/adapter_fixture.h"
#include "tests/textmodules/edition_fixture.h"
#include "textmodules/adapter_registry.h"
#include "textmodules/imported_texts.h"

#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Verses of the test files end at "|"; a digit 1 to 5 right after it stands
// before the next verse (the number of a numbered book).
template<class Basis> struct StrichImport : Basis {
    void Get_vers_buf(TTextAnsi &D) override
    {
        D.Leeren();
        while (!this->Bf.AmEnde()) {
            const uint8_t c = this->Bf.LiesByte();
            if (c == '|') {
                if (!this->Bf.AmEnde()) {
                    const uint8_t n = this->Bf.LiesByte();
                    if (n < '1' || n > '5')
                        this->Bf.PositioniereRelativ(-1);
                }
                break;
            }
            D.ZeichenAnhaengen(char(c));
        }
    }
};

// A verse of book title T (empty: none), chapter K (0: no mark) and verse V.
QByteArray vers(const char *T, int K, const char *V, const char *Text = "Text")
{
    QByteArray s;
    if (*T)
        s += "\x07" + QByteArray(T);
    if (K > 0)
        s += "\x08" + QByteArray::number(K);
    return s + "\x09" + QByteArray(V) + "\x01 " + Text + "|";
}

template<class W> struct ImportWerk {
    explicit ImportWerk(int32_t BibNr = 150)
    {
        desc.BibNr = BibNr;
        desc.Kompname = QStringLiteral("Olb%1").arg(BibNr);
        desc.BMin = 1;
        desc.BMax = 2;
        werk.Create(nullptr, dir.path(), true, &desc);
        LoescheFehler();
        GlobalLog = [this](const QString &l) { log << l; };
    }
    ~ImportWerk()
    {
        resetEngineHooks();
        LoescheFehler();
    }
    void datei(const QByteArray &Inhalt)
    {
        werk.close_text();
        QFile f(dir.filePath(werk.GetFileName(1)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Inhalt);
    }
    // Pass 1 of book B from position Pos: the lines of the pass file.
    QList<QByteArray> buch(uint8_t B, int64_t Pos)
    {
        TPassDatei f;
        const QString name = dir.filePath(QStringLiteral("test.ps1"));
        EXPECT_TRUE(f.Erzeugen(name));
        EXPECT_TRUE(werk.OeffneTextDatei(1));
        werk.Bf.Positioniere(Pos);
        werk.BaxP1Buch(f, B);
        f.Schliessen();
        return zeilen(name);
    }
    static QList<QByteArray> zeilen(const QString &Name)
    {
        QFile f(Name);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QList<QByteArray> z = f.readAll().split('\n');
        for (QByteArray &s : z)
            s = s.trimmed();
        z.removeAll(QByteArray());
        return z;
    }
    QTemporaryDir dir;
    TBibDesc desc;
    W werk;
    QStringList log;
};

TEST(ImportedTexts, ARawExportShowsNoVerseText)
{
    ImportWerk<TImportedRawText> w;
    EXPECT_EQ(w.werk.GetFileName(1), QLatin1String("Olb150.TXT"));
    w.datei("\x09"
            "1\x01 Im Anfang");
    ASSERT_TRUE(w.werk.OeffneTextDatei(1));
    auto t = std::make_unique<TTextAnsi>();
    t->AnsiStringAnhaengen("vorher");
    w.werk.Get_vers_buf(*t);
    EXPECT_EQ(t->Laenge, 0);
    // Nothing to read: pass 1 writes no line.
    EXPECT_TRUE(w.buch(1, 0).isEmpty());
    // The handler finds every kind by the name it asks for.
    RegistriereTextmodule();
    for (const char *k :
         {"TOlbBibel", "TOlbGriechischBibel", "TOlbHebraeischBibel", "TOlbEvtBibel"})
        EXPECT_NE(GlobalWerkFabrik->GetClass(QLatin1String(k)), nullptr) << k;
    EXPECT_NE(dynamic_cast<TImportedEvtText *>(
                  GlobalWerkFabrik->GetClass(QStringLiteral("TOlbEvtBibel"))->Neu().get()),
              nullptr);
}

TEST(ImportedTexts, PassOneFillsSkippedVersesAndFindsUnmarkedChapters)
{
    ImportWerk<StrichImport<TImportedRawText>> w;
    const QByteArray v1 = vers("Genesis", 1, "1"), v2 = vers("", 0, "2"), v5 = vers("", 0, "5"),
                     v6 = vers("", 0, "6"), n1 = vers("", 0, "1"), n1b = vers("", 0, "1");
    const QByteArray text = v1 + v2 + v5 + v6 + n1 + n1b;
    w.datei(text);
    const int p2 = v1.size(), p5 = p2 + v2.size(), p6 = p5 + v5.size(), pn = p6 + v6.size(),
              pn2 = pn + n1.size();
    const QList<QByteArray> erwartet = {
        "1 1 1 0",
        "1 1 2 " + QByteArray::number(p2),
        // Verses 3 and 4 are missing: they point to verse 2's text.
        "1 1 3 " + QByteArray::number(p2),
        "1 1 4 " + QByteArray::number(p2),
        "1 1 5 " + QByteArray::number(p5),
        "1 1 6 " + QByteArray::number(p6),
        // Verse 1 after verse 6 begins the next chapter.
        "1 2 1 " + QByteArray::number(pn),
        "1 2 1 " + QByteArray::number(pn2),
    };
    EXPECT_EQ(w.buch(1, 0), erwartet);
    EXPECT_TRUE(w.log.contains(QStringLiteral("1 1 3 %1[13040531]").arg(p2)))
        << w.log.join('\n').toStdString();
    EXPECT_TRUE(w.log.contains(QStringLiteral("1 2 1 %1[13040530]").arg(pn2)));
    EXPECT_EQ(HoleFehler(), 0);
}

TEST(ImportedTexts, ANumberedBookIsToldApartByTheDigitBeforeItsTitle)
{
    ImportWerk<StrichImport<TImportedRawText>> w;
    // "1 Koenige" ends, then "2" + "Koenige" begins the next book.
    const QByteArray erstes = vers("Koenige", 1, "1") + vers("", 0, "2");
    const QByteArray text = erstes + "2" + vers("Koenige", 1, "1");
    w.datei(text);
    const QList<QByteArray> z = w.buch(10, 0);
    ASSERT_EQ(z.size(), 2);
    EXPECT_EQ(z[1], "10 1 2 " + QByteArray::number(vers("Koenige", 1, "1").size()));
    // The next book starts at its digit.
    EXPECT_EQ(w.werk.Bf.Position(), erstes.size());
}

TEST(ImportedTexts, HugeVerseNumbersStopTheBookInsteadOfWrapping)
{
    ImportWerk<StrichImport<TImportedEvtText>> w;
    w.datei(vers("Psalmen", 1, "1") + vers("", 0, "257") + vers("", 0, "2"));
    const QList<QByteArray> z = w.buch(19, 0);
    EXPECT_EQ(z, QList<QByteArray>{"19 1 1 0"});
    EXPECT_EQ(HoleFehler(), feVersZuGross);
    LoescheFehler();
    // Only the leading digits count in the converted text; doubled and filled
    // verses go to the passage log.
    w.datei(vers("Psalmen", 1, "1a") + vers("", 0, "1") + vers("", 0, "3"));
    const QList<QByteArray> y = w.buch(19, 0);
    ASSERT_EQ(y.size(), 4);
    EXPECT_EQ(y[2].left(7), "19 1 2 ");
    EXPECT_TRUE(w.log.filter(QStringLiteral("[13040534]")).size() == 1);
    EXPECT_TRUE(w.log.filter(QStringLiteral("[13040535]")).size() == 1);
    EXPECT_TRUE(w.log.contains(QStringLiteral("  Psalmen")));
    // An empty verse ends the book without leaving an error for the next one.
    EXPECT_EQ(HoleFehler(), 0);
}

TEST(ImportedTexts, AConvertedTextNeedsItsHeader)
{
    ImportWerk<StrichImport<TImportedEvtText>> w;
    EXPECT_EQ(ImportKopf().size(), kImportKopfLaenge);
    EXPECT_EQ(ImportKopf().left(58),
              QByteArray("Aus der OnlineBibel exportierter Text f\xfcr QUORVIN ab 6.0  "));
    w.desc.BMax = 1;
    w.datei("Ein anderer Anfang" + vers("Genesis", 1, "1"));
    w.werk.BaxP1();
    EXPECT_EQ(HoleFehler(), feDateiDefekt);
    EXPECT_TRUE(GlobalFehlerText.get().endsWith(QLatin1String("Olb150.evt")));
    EXPECT_FALSE(w.log.filter(QStringLiteral("Format der EVT-Datei nicht korrekt ")).isEmpty());
    LoescheFehler();

    w.datei(ImportKopf() + vers("Genesis", 1, "1") + vers("", 0, "2"));
    w.werk.BaxP1();
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_EQ(w.zeilen(w.dir.filePath(QStringLiteral("Olb150.ps1"))),
              (QList<QByteArray>{
                  "1 1 1 60", "1 1 2 " + QByteArray::number(60 + vers("Genesis", 1, "1").size())}));
}

TEST(ImportedTexts, ShortTextsAreNamedByRomanVolumes)
{
    TabellenWerk<TShortTextCollection> t(590, 5);
    struct Fall {
        const char *getippt;
        uint8_t b, k, v;
        const char *label;
    };
    const Fall faelle[] = {
        {"iv23", 4, 3, 4, "IV23"},      {"v", 5, 1, 1, "V"},
        {"II9", 2, 1, 10, "II9"},       {"iii10", 3, 2, 1, "III10"},
        {"i2549", 1, 255, 10, "I2549"},
    };
    for (const Fall &f : faelle) {
        LoescheFehler();
        QByteArray s(f.getippt);
        TStelle st;
        ASSERT_TRUE(t.werk.EinzelStAngabe2Liste(s, kStelleUndefiniert, st)) << f.getippt;
        EXPECT_EQ(st, TStelle::Create(255, f.b, f.k, f.v)) << f.getippt;
        EXPECT_EQ(t.werk.HoleStelleBezeichnung(st), QLatin1String(f.label)) << f.getippt;
    }
    // An unknown run of numerals leaves the volume open.
    QByteArray s("vi3");
    TStelle st;
    ASSERT_TRUE(t.werk.EinzelStAngabe2Liste(s, kStelleUndefiniert, st));
    EXPECT_EQ(st.B, 255);
    // Other characters, and numbers beyond a volume, are refused.
    for (const char *falsch : {"iv 2", "x1", "iv2550", "i99999999999"}) {
        LoescheFehler();
        s = falsch;
        EXPECT_FALSE(t.werk.EinzelStAngabe2Liste(s, kStelleUndefiniert, st)) << falsch;
        EXPECT_TRUE(st.IstUndefiniert()) << falsch;
        EXPECT_EQ(HoleFehler(), QByteArray(falsch).contains(' ') || falsch[0] == 'x' ? 52 : 62)
            << falsch;
        EXPECT_EQ(GlobalFehlerText.get(), QLatin1String(falsch));
    }
    LoescheFehler();
    EXPECT_EQ(t.werk.HoleBuchbezeichnung(6), QString());
    EXPECT_EQ(t.werk.Symbole(st), 4);
    EXPECT_EQ(t.werk.GetFileNr(3, 4, 5), 1);

    // The collection is registered under its component name.
    RegistriereTextmodule();
    const TRegistrierbaresWerkKlasse *k = GlobalWerkFabrik->GetClass(QStringLiteral("TKurztexte"));
    ASSERT_NE(k, nullptr);
    EXPECT_NE(dynamic_cast<TShortTextCollection *>(k->Neu().get()), nullptr);

    // A list of references.
    TStelle def = TStelle::Create(7, 1, 1, 1);
    TOperatorenStellenListe sl;
    s = "iv23;v";
    t.werk.AnsiStAngabe2Liste(s, def, 0, sl);
    EXPECT_EQ(sl.Count(), 2);
    LoescheFehler();
}

} // namespace
