// Extra-info lists: picture and synopsis lines built from the table of
// contents or a verse text kind into a private notes store.

#include "bibhandler/notes/extra_info_lists.h"

#include "tests/bibhandler/notes_fake_work_manager.h"

#include <gtest/gtest.h>

namespace {

// Control codes from which eintrag assembles the expected lines; as QChar they join a string as
// single characters, not as numbers.
const QChar c4(4), c15(15), c29(29), c30(30), marke(0x017D);

// Stands in for the data source of the picture lists: it overrides the protected hooks of the base
// class with canned data, so the same double serves the photo and the drawing list while their own
// building code runs.
template<class Basis> class TestListe : public Basis {
public:
    explicit TestListe(IWerkMgr *mgr) : Basis(nullptr, mgr) {}
    // Parallel lists: Ziel[i] is the target of the line Anzeige[i], so headings need a placeholder
    // in Ziel too.
    QStringList Anzeige, Ziel;
    int Aufbauten = 0;

protected:
    QString textkuerzel() const override { return QStringLiteral("LUT"); }
    QString kompname() const override { return QStringLiteral("Bilder"); }
    QStringList inhaltAnzeige() const override
    {
        // The hook is const, hence the cast; counting here shows when and how often the list reads
        // the table of contents.
        ++const_cast<TestListe *>(this)->Aufbauten;
        return Anzeige;
    }
    QStringList inhaltZiel() const override { return Ziel; }
    QByteArray beschreibungZuGrafikdatei(const QString &n) const override
    {
        // Only 0007 has a description; for every other number the expected line ends without a
        // bracketed suffix.
        return n == QStringLiteral("0007") ? QByteArray("Licht am Anfang") : QByteArray();
    }
    uint8_t suchUebers() const override { return 1; }
};

class TestSynopse : public TSynopseZusatzInfosListe {
public:
    explicit TestSynopse(IWerkMgr *mgr) : TSynopseZusatzInfosListe(nullptr, mgr) {}
    // The index in this vector is the verse number V of the passage, counted from 0.
    std::vector<std::pair<QString, QString>> Verse; // label, kind-8 text

protected:
    QString textkuerzel() const override { return QStringLiteral("SYN"); }
    QString kompname() const override { return QStringLiteral("Syn"); }
    uint8_t suchUebers() const override { return 1; }
    bool ersteStelle(TStelle &St) const override
    {
        St = TStelle::Create(1, 0, 0, 0);
        return !Verse.empty();
    }
    // Steps first, then tests: with three entries V becomes 1 and 2 with true, then 3 with false.
    // After false, St must not be used for the lookups below, which index without a bounds check.
    bool naechsteStelle(TStelle &St) const override { return size_t(++St.V) < Verse.size(); }
    QString stelleBezeichnung(const TStelle &St) const override { return Verse[St.V].first; }
    QString synopsenText(const TStelle &St) const override { return Verse[St.V].second; }
};

class ExtraInfo : public ::testing::Test {
protected:
    void SetUp() override { FehlerZuruecksetzen(); }
    void TearDown() override { FehlerZuruecksetzen(); }
    TNotizTestWerkMgr mgr;
};

// Builds the expected line independently of the class. For the targets 0007 and 0012 in "Bilder"
// the list part reads "0007 ·<15>]//Bilder/0007<4> 0012<15>]//Bilder/0012"; the T link then joins
// both as "0007;0012", and the G link carries only dateiteil.
QString eintrag(const QString &kurz, const QString &komp, const QString &label,
                const QStringList &ziele, const QString &dateiteil)
{
    QString liste;
    for (qsizetype i = 0; i < ziele.size(); ++i) {
        if (i > 0)
            liste += c4 + QStringLiteral(" ");
        liste += ziele[i] + (i + 1 < ziele.size() ? QStringLiteral(" ·") : QString()) + c15
                 + QStringLiteral("]//") + komp + u'/' + ziele[i];
    }
    // Starting from a QString makes each following + a string concatenation.
    return QString(c4) + c30 + u'W' + u'Ä' + c30 + u'0' + kurz + QStringLiteral(": ") + label
           + liste + c4 + c29 + c15 + u'$' + marke + QStringLiteral("T://") + komp + u'/'
           + ziele.join(u';') + c29 + c15 + u'$' + marke + QStringLiteral("G://") + komp + u'/'
           + dateiteil;
}

TEST_F(ExtraInfo, PicturesFromTheTableOfContents)
{
    TestListe<TFotoZusatzInfosListe> l(&mgr);
    // Only the indented lines between the heading "Bilder nach Bibelstellen" and "Andere" are
    // expected to give entries; 9,9 stands before that section and 2,2 after it.
    l.Anzeige = {QStringLiteral("   Lö9 9,9 vor der Überschrift"),
                 QStringLiteral("Bilder nach Bibelstellen"),
                 QStringLiteral("   Lö1 1,1-3. Schöpfung"),
                 QStringLiteral("   Lö1 1,1. Licht"),
                 QStringLiteral("   Lö43 3,16"),
                 QStringLiteral("Andere"),
                 QStringLiteral("  Lö2 2,2 nur zwei Blanks"),
                 QStringLiteral("   0099"),
                 QStringLiteral("   Keine Stelle")};
    l.Ziel = {QStringLiteral("0001"), QStringLiteral("x"),    QStringLiteral("0012"),
              QStringLiteral("0007"), QStringLiteral("0031"), QStringLiteral("y"),
              QStringLiteral("0040"), QStringLiteral("0099"), QStringLiteral("0050")};
    EXPECT_EQ(l.Anzahl(), 1);
    EXPECT_EQ(l.Bezeichnung(1), QStringLiteral("Fotos"));
    EXPECT_EQ(l.Aufbauten, 0); // nothing is built before the first request

    SetzeFehler(99); // a pending error stays as it was
    const QString bild = TNotizZusatzInfosListe::BildLabel();
    // The range 1,1-3 counts at its first verse, so two pictures meet here. 0007 is expected ahead
    // of 0012 although the contents name 0012 first, and the picture file and description come
    // from 0007.
    EXPECT_EQ(l.Items(1, TStelle::Create(1, 1, 1, 1)),
              eintrag(QStringLiteral("LUT"), QStringLiteral("Bilder"), bild,
                      {QStringLiteral("0007"), QStringLiteral("0012")},
                      QStringLiteral("pic0007.jpg|Bild 0007"))
                  + QStringLiteral(" (Licht am Anfang)"));
    EXPECT_EQ(HoleFehler(), 99);
    FehlerZuruecksetzen();
    // Any work with common notes sees the line in its own numbering.
    EXPECT_EQ(l.Items(1, TStelle::Create(1, 43, 3, 16)),
              eintrag(QStringLiteral("LUT"), QStringLiteral("Bilder"), bild,
                      {QStringLiteral("0031")}, QStringLiteral("pic0031.jpg|Bild 0031")));
    EXPECT_TRUE(l.Items(1, TStelle::Create(1, 9, 9, 9)).isEmpty());
    EXPECT_TRUE(l.Items(1, TStelle::Create(1, 2, 2, 2)).isEmpty());
    EXPECT_TRUE(l.Items(1, TStelle::Create(1, 5, 5, 5)).isEmpty());
    // Five requests, three of them without a result, share one build.
    EXPECT_EQ(l.Aufbauten, 1);
    EXPECT_EQ(HoleFehler(), 0);

    QString s = bild + QStringLiteral("0007 · Rest ");
    l.ZusatzVerweisBearbeiten(s);
    // The label, the dot and the trailing blank go; the blanks on both sides of the dot stay,
    // which leaves two.
    EXPECT_EQ(s, QStringLiteral("0007  Rest"));
}

TEST_F(ExtraInfo, DrawingsUseTheirOwnFileNames)
{
    TestListe<TZeichnungZusatzInfosListe> l(&mgr);
    l.Anzeige = {QStringLiteral("Bilder nach Bibelstellen"), QStringLiteral("   Lö1 1,1")};
    // The heading gets an empty target so that 0012 stays beside its line.
    l.Ziel = {QString(), QStringLiteral("0012")};
    EXPECT_EQ(l.Bezeichnung(1), QStringLiteral("Zeichnungen"));
    EXPECT_TRUE(
        l.Items(1, TStelle::Create(1, 1, 1, 1)).endsWith(QStringLiteral("/b0012.png|Bild 0012")));
}

TEST_F(ExtraInfo, SynopsisReferences)
{
    // Entries are split at semicolons, remarks in round or square brackets are dropped, and empty
    // pieces vanish.
    EXPECT_EQ(TSynopseZusatzInfosListe::SynopseVerweise(
                  QStringLiteral("Lö2 2,2 (vgl. Anm.) [siehe Lö9 9,9]; ; Lö3 3,3 ")),
              (QStringList{QStringLiteral("Lö2 2,2"), QStringLiteral("Lö3 3,3")}));
    EXPECT_EQ(TSynopseZusatzInfosListe::SynopseVerweise(QStringLiteral("; Lö4 4,4")),
              QStringList{QStringLiteral("Lö4 4,4")});

    TestSynopse l(&mgr);
    // The lookup runs in reverse: the passages in the text are the keys, and the label becomes the
    // target shown there. An empty text adds nothing, and an unreadable piece is skipped without
    // losing the reference after it.
    l.Verse = {{QStringLiteral("Mt 1,1"), QStringLiteral("Lö2 2,2 (Anm.); Lö3 3,3 [x]")},
               {QStringLiteral("Mt 1,2"), QString()},
               {QStringLiteral("Mt 1,3"), QStringLiteral("nicht lesbar; Lö3 3,3")}};
    EXPECT_EQ(l.Bezeichnung(1), QStringLiteral("Synopse"));
    EXPECT_EQ(l.Items(1, TStelle::Create(1, 2, 2, 2)),
              eintrag(QStringLiteral("SYN"), QStringLiteral("Syn"), QStringLiteral("Synopse "),
                      {QStringLiteral("Mt 1,1")}, QString()));
    // A later entry for the same verse replaces the earlier one.
    EXPECT_EQ(l.Items(1, TStelle::Create(1, 3, 3, 3)),
              eintrag(QStringLiteral("SYN"), QStringLiteral("Syn"), QStringLiteral("Synopse "),
                      {QStringLiteral("Mt 1,3")}, QString()));
    // The unreadable piece leaves no error behind either.
    EXPECT_EQ(HoleFehler(), 0);

    QString s = QStringLiteral("Synopse Mt 1,3 ");
    l.ZusatzVerweisBearbeiten(s);
    EXPECT_EQ(s, QStringLiteral("Mt 1,3"));
}

} // namespace
