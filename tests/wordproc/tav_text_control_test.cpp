/*
 * Exercises the word processor's text control on documents built in memory and on files in a
 * temporary folder. Field data makes a round trip: SetzeFeldDaten joins kind, name and content
 * into the strings the control stores, and HoleFeldDaten takes them apart again. Deleting sections
 * builds on these names, since the numbers in "FeldAbschnitt_2_1" decide where a section ends. The
 * file tests put headers together from version, page data and style, add a body, and check what is
 * taken from the file, what the window keeps and what a failed load or save leaves untouched.
 */
#include "wordproc/ui/tav_text_control.h"

#include "bibhandler/display/passage_text_fetcher.h"
#include "core/vocabulary/last_error.h"
#include "wordproc/ui/text_fields.h"

#include "tests/support/test_application.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>

#include <csignal>
#include <sys/resource.h>

namespace {

// Stands between name and content in a field's string. The first one separates, so a content may
// hold further ones.
const QString P = QString(QChar(0x00FE));

class TavControl : public ::testing::Test {
protected:
    // Must stay before tx: members are built in this order, and a widget needs the application to
    // exist.
    QCoreApplication &app = testApplication("wordproc_tests");
    TTavTXTextControl tx;
    QTemporaryDir dir;

    int feld(const QString &Text)
    {
        // The length of the text serves as the caret position behind its last character, so fields
        // and text are added in reading order.
        tx.SetSelStart(tx.Text().size());
        return tx.FieldInsert(Text);
    }
    // A field of the kind with name and content, at the end of the text.
    int feld(const QString &Text, int Art, const QString &Name, const QString &Inhalt)
    {
        const int id = feld(Text);
        TTxFeldData R;
        R.VerweisTyp = Art;
        R.VerweisName = Name;
        R.VerweisInhalt = Inhalt;
        tx.SetzeFeldDaten(R, id);
        return id;
    }
    void anhaengen(const QString &T)
    {
        tx.SetSelStart(tx.Text().size());
        tx.SetSelText(T);
    }
    QString pfad(const QString &Name) const { return dir.filePath(Name); }
    // The folder is made first, as the periodical test writes into subfolders. ASSERT_TRUE leaves
    // only this function and not the calling test, and it needs the return type void.
    static void schreiben(const QString &Datei, const QByteArray &Daten)
    {
        QDir().mkpath(QFileInfo(Datei).path());
        QFile f(Datei);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Daten);
    }
    // A file that cannot be opened gives the same empty array as an empty file.
    static QByteArray lesen(const QString &Datei)
    {
        QFile f(Datei);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// The four bytes of a number, lowest first, as the file header has them: 25 gives 19 00 00 00. The
// cast to unsigned makes the shift well defined for negative numbers such as -5.
QByteArray i32(int32_t V)
{
    QByteArray b;
    for (int i = 0; i < 4; ++i)
        b.append(char(quint8(uint32_t(V) >> (8 * i))));
    return b;
}

// The body of a document with one line of text, in the own form.
QByteArray rumpfMit(const QString &Text)
{
    TTXTextControl t;
    t.SetText(Text);
    // The base control writes the body alone, so the tests can put a header of their own choice in
    // front of it.
    return t.SaveToMemory(txfEigen);
}

// Sets values in several places of the style, so that two styles with different names and bits
// also differ as bytes.
TStil stilMitBezeichnung(const QString &Bez, uint32_t Arten)
{
    TStil s;
    s.Bez = Bez;
    s.Arten = Arten;
    s.TextVorne = QStringLiteral("[");
    s.Vers = 3;
    return s;
}

} // namespace

// One field as the control stores it, by type number and two strings, and what must come out:
// kind, name, content and the data string afterwards.
struct Zerlegung {
    int32_t Typ;
    const char16_t *Data;
    const char16_t *TypeData;
    int32_t Art;
    const char16_t *Name;
    const char16_t *Inhalt;
    const char16_t *DataDanach;
};

class FeldZerlegung : public ::testing::TestWithParam<Zerlegung> {};

TEST_P(FeldZerlegung, DecodesKindNameAndContent)
{
    const Zerlegung &z = GetParam();
    TTxFeldData R;
    FeldDatenZerlegen(z.Typ, QString::fromUtf16(z.Data), QString::fromUtf16(z.TypeData), R);
    EXPECT_EQ(R.VerweisTyp, z.Art);
    EXPECT_EQ(R.VerweisName, QString::fromUtf16(z.Name));
    EXPECT_EQ(R.VerweisInhalt, QString::fromUtf16(z.Inhalt));
    EXPECT_EQ(R.FieldData, QString::fromUtf16(z.DataDanach));
}

// For type 0 the word before the colon in the data string chooses kinds 7 to 13. Case counts:
// "Termin" is no kind word, so the kind stays 0, though the word is cut off. With types 1, 2, 3, 4
// and 6 the type is itself the kind, and name and content come from the type data string. The
// unknown type 9 gives kind 0, and its data string is split without cutting off a word.
INSTANTIATE_TEST_SUITE_P(
    Felder, FeldZerlegung,
    ::testing::Values(
        // An unknown kind word goes all the same.
        Zerlegung{0, u"abc:x\u00fey", u"", 0, u"x", u"y", u"x\u00fey"},
        Zerlegung{0, u"adress:Kopf\u00fe1|2|3", u"", 7, u"Kopf", u"1|2|3", u"Kopf\u00fe1|2|3"},
        Zerlegung{0, u"termin:\u00fe5|01.01.2026", u"", 8, u"", u"5|01.01.2026",
                  u"\u00fe5|01.01.2026"},
        Zerlegung{0, u"suche:S\u00fe$T|a\u00feb", u"", 9, u"S", u"$T|a\u00feb",
                  u"S\u00fe$T|a\u00feb"},
        Zerlegung{0, u"info:I\u00fe", u"", 10, u"I", u"", u"I\u00fe"},
        Zerlegung{0, u"frei:F\u00feg", u"", 11, u"F", u"g", u"F\u00feg"},
        Zerlegung{0, u"unter:U\u00fe1|x", u"", 12, u"U", u"1|x", u"U\u00fe1|x"},
        Zerlegung{0, u"abschnitt:FeldAbschnitt_2_1\u00fe$#", u"", 13, u"FeldAbschnitt_2_1", u"$#",
                  u"FeldAbschnitt_2_1\u00fe$#"},
        // Without the separator the whole string is the content.
        Zerlegung{0, u"ohne Trenner", u"", 0, u"", u"ohne Trenner", u"ohne Trenner"},
        Zerlegung{0, u"Termin:x\u00fey", u"", 0, u"x", u"y", u"x\u00fey"},
        Zerlegung{1, u"", u"Joh\u00fetext://Joh3,16", 1, u"Joh", u"text://Joh3,16", u""},
        Zerlegung{2, u"egal", u"nur Inhalt", 2, u"", u"nur Inhalt", u"egal"},
        Zerlegung{3, u"", u"", 3, u"", u"", u""},
        Zerlegung{4, u"", u"Marke\u00fe", 4, u"Marke", u"", u""},
        Zerlegung{6, u"", u"r\u00fes", 6, u"r", u"s", u""},
        Zerlegung{9, u"suche:x\u00fey", u"", 0, u"suche:x", u"y", u"suche:x\u00fey"}));

TEST_F(TavControl, EncodingPutsTheStringIntoTheKindsDataString)
{
    tx.SetText(QStringLiteral("x "));
    const int id = feld(QStringLiteral("S"), vtSuche, QStringLiteral("Name"),
                        QStringLiteral("Inhalt"));
    // A search field has no type of its own in the control; it is stored as type 0 and known by
    // the word "suche:" in front of its name.
    EXPECT_EQ(tx.FieldType(), 0);
    EXPECT_EQ(tx.FieldData(), QStringLiteral("suche:Name") + P + QStringLiteral("Inhalt"));
    EXPECT_EQ(tx.FieldTypeData(), QString());
    TTxFeldData R;
    R.VerweisTyp = vtSprungExtern;
    R.VerweisName = QStringLiteral("L");
    R.VerweisInhalt = QStringLiteral("text://Joh4,5");
    // With the new kind the string moves from the data string to the type data string, and the old
    // place is emptied. The record receives the stored form too, so it matches the control after
    // the call.
    tx.SetzeFeldDaten(R, id);
    EXPECT_EQ(R.FieldType, 1);
    EXPECT_EQ(R.FieldData, QString());
    EXPECT_EQ(R.FieldTypeData, QStringLiteral("L") + P + QStringLiteral("text://Joh4,5"));
    EXPECT_EQ(tx.FieldType(), 1);
    EXPECT_EQ(tx.FieldData(), QString());
    EXPECT_EQ(tx.FieldTypeData(), R.FieldTypeData);
    // Kind 13, the section, is the last one; a number beyond it is refused with an exception.
    R.VerweisTyp = 14;
    EXPECT_THROW(tx.SetzeFeldDaten(R, id), ETXTextControl);
}

TEST_F(TavControl, EveryKindRoundTripsThroughTheControl)
{
    tx.SetText(QStringLiteral("Felder: "));
    for (int art = 0; art < kVerweisTypAnzahl; ++art) {
        const int id = feld(QStringLiteral("F%1 ").arg(art), art, QStringLiteral("N%1").arg(art),
                            QStringLiteral("I%1|a").arg(art));
        TTxFeldData R;
        tx.HoleFeldDaten(R, id);
        EXPECT_EQ(R.FieldId, id);
        EXPECT_EQ(R.VerweisTyp, art);
        EXPECT_EQ(R.VerweisName, QStringLiteral("N%1").arg(art));
        EXPECT_EQ(R.VerweisInhalt, QStringLiteral("I%1|a").arg(art));
        EXPECT_EQ(tx.FieldCurrent(), id);
        EXPECT_EQ(VerweisTypBeschriftung(art).isEmpty(), false);
    }
    EXPECT_EQ(VerweisTypBeschriftung(13), QStringLiteral("A&bschnitt"));
    EXPECT_EQ(VerweisTypWort(7), QStringLiteral("adress"));
    // Kind 4 has no word because its type number alone identifies it.
    EXPECT_EQ(VerweisTypWort(4), QString());
    // Id 0: the selection, nothing else.
    tx.SetSelStart(0);
    tx.SetSelLength(6);
    TTxFeldData R;
    // An old name in the record must not survive: with id 0 the name is emptied and the content
    // becomes the selected text.
    R.VerweisName = QStringLiteral("alt");
    tx.HoleFeldDaten(R, 0);
    EXPECT_EQ(R.VerweisTyp, 0);
    EXPECT_EQ(R.FieldId, 0);
    EXPECT_EQ(R.VerweisName, QString());
    EXPECT_EQ(R.VerweisInhalt, QStringLiteral("Felder"));
    TTavTXTextControl::LoescheFeldDaten(R);
    EXPECT_EQ(R.VerweisInhalt, QString());
}

TEST_F(TavControl, JumpTargetsCompareTheRawStringFieldsTheDecodedName)
{
    tx.SetText(QStringLiteral("a "));
    const int marke = feld(QStringLiteral("Ziel"), vtSprungziel, QStringLiteral("Marke"),
                           QString());
    const int suche = feld(QStringLiteral("Suche"), vtSuche, QStringLiteral("Marke"),
                           QStringLiteral("x"));
    // A jump target named "Marke" without content is stored as the name followed by the separator.
    // SucheTextmarke compares this whole string, so the bare name finds nothing.
    EXPECT_EQ(tx.SucheTextmarke(QStringLiteral("Marke") + P), marke);
    EXPECT_EQ(tx.SucheTextmarke(QStringLiteral("Marke")), 0);
    // Both fields decode to the name "Marke"; the first one in the text is found, and the second
    // only after that one is deleted.
    EXPECT_EQ(tx.SucheFeldAnhandName(QStringLiteral("Marke")), marke);
    tx.SetFieldCurrent(marke);
    tx.FieldDelete();
    EXPECT_EQ(tx.SucheFeldAnhandName(QStringLiteral("Marke")), suche);
    EXPECT_EQ(tx.SucheFeldAnhandName(QStringLiteral("fehlt")), 0);
}

struct Verweis {
    const char16_t *Text;
    char Typ;
    const char16_t *Danach;
};

class LinkTyp : public ::testing::TestWithParam<Verweis> {};

TEST_P(LinkTyp, SchemeAndRest)
{
    QString t = QString::fromUtf16(GetParam().Text);
    EXPECT_EQ(TTavTXTextControl::ExternalLinkTyp(t), GetParam().Typ);
    EXPECT_EQ(t, QString::fromUtf16(GetParam().Danach));
}

INSTANTIATE_TEST_SUITE_P(Verweise, LinkTyp,
                         ::testing::Values(Verweis{u"text://Joh4,5", 'S', u"Joh4,5"},
                                           Verweis{u"file:///C:/a.txm", 'D', u"C:/a.txm"},
                                           Verweis{u"TEXT:Mt1", 'S', u"Mt1"},
                                           Verweis{u"File:a/b", 'D', u"a/b"},
                                           Verweis{u"mailto:x", 0, u"mailto:x"},
                                           Verweis{u"Joh3", 0, u"Joh3"},
                                           Verweis{u"text:", 'S', u""}));

TEST_F(TavControl, ClearingAFieldsContentLeavesABlankAndTheCaretInIt)
{
    tx.SetText(QStringLiteral("vor "));
    const int id = feld(QStringLiteral("Inhalt"), vtFrei, QStringLiteral("F"), QStringLiteral("x"));
    anhaengen(QStringLiteral(" nach"));
    // "vor " has four characters, so the field begins at 4 and position 6 lies inside it.
    tx.SetSelStart(6);
    tx.Feldinhaltloeschen();
    tx.SetFieldCurrent(id);
    EXPECT_EQ(tx.FieldText(), QStringLiteral(" "));
    EXPECT_EQ(tx.SelStart(), 4);
    // Typing at the caret must still land in the field. The blank that was left keeps the field
    // from vanishing and ends up behind the new text.
    tx.Editor()->insertPlainText(QStringLiteral("neu"));
    EXPECT_EQ(tx.FieldText(), QStringLiteral("neu "));
    // Outside a field nothing happens.
    tx.SetSelStart(1);
    tx.Feldinhaltloeschen();
    // Two blanks stand before "nach": the one left in the field and the one that begins the text
    // after it.
    EXPECT_TRUE(tx.Text().startsWith(QStringLiteral("vor neu  nach")));
}

// Sections: FeldAbschnitt_1, _1_1, _1_2, _2, _2_1, _2_2, _3, each a
// heading field followed by its text.
struct Abschnitt {
    const char *Name;    // the section whose heading is current
    int Haupt;           // what AbschnittLoeschen returns
    const char *Bleiben; // the headings that stay
};

class AbschnittLoeschen : public ::testing::TestWithParam<Abschnitt> {};

// A main section ends at the next main heading and takes its subsections along: deleting "2"
// removes 2, 2_1 and 2_2 and stops at 3. A subsection ends at the next heading of either level, so
// "2_1" stops at 2_2 and "1_2" at 2. The result is the main number in both cases, 2 for "2_1".
TEST_P(AbschnittLoeschen, DeletesUpToTheNextSectionOfItsLevel)
{
    testApplication("wordproc_tests");
    TTavTXTextControl tx;
    const char *namen[] = {"1", "1_1", "1_2", "2", "2_1", "2_2", "3"};
    int aktuell = 0;
    tx.SetText(QStringLiteral("Anfang\n"));
    for (const char *n : namen) {
        tx.SetSelStart(tx.Text().size());
        const int id = tx.FieldInsert(QStringLiteral("[%1]").arg(QLatin1String(n)));
        TTxFeldData R;
        R.VerweisTyp = vtAbschnitt;
        R.VerweisName = QStringLiteral("FeldAbschnitt_") + QLatin1String(n);
        R.VerweisInhalt = QStringLiteral("$#");
        tx.SetzeFeldDaten(R, id);
        tx.SetSelStart(tx.Text().size());
        tx.SetSelText(QStringLiteral(" Text %1\n").arg(QLatin1String(n)));
        if (qstrcmp(n, GetParam().Name) == 0)
            aktuell = id;
    }
    tx.SetSelStart(tx.Text().size());
    // A field of another kind at the end of the text becomes current when the case names no
    // section. Ids are not 0, so aktuell == 0 means that no name matched.
    const int anderes = tx.FieldInsert(QStringLiteral("kein Abschnitt"));
    tx.SetFieldCurrent(aktuell ? aktuell : anderes);
    EXPECT_EQ(tx.AbschnittLoeschen(), GetParam().Haupt);
    QString bleiben;
    // A section counts as staying only if its heading still stands directly before its own text,
    // so a heading or a text left alone is noticed.
    for (const char *n : namen)
        if (tx.Text().contains(QStringLiteral("[%1] Text %1\n").arg(QLatin1String(n))))
            bleiben += QLatin1String(n) + QLatin1Char(' ');
    EXPECT_EQ(bleiben.trimmed(), QLatin1String(GetParam().Bleiben)) << tx.Text().toStdString();
    EXPECT_TRUE(tx.Text().startsWith(QStringLiteral("Anfang\n")));
}

INSTANTIATE_TEST_SUITE_P(Abschnitte, AbschnittLoeschen,
                         ::testing::Values(Abschnitt{"2", 2, "1 1_1 1_2 3"},
                                           Abschnitt{"2_1", 2, "1 1_1 1_2 2 2_2 3"},
                                           Abschnitt{"1", 1, "2 2_1 2_2 3"},
                                           Abschnitt{"1_2", 1, "1 1_1 2 2_1 2_2 3"},
                                           // The last section runs to the end of the text.
                                           Abschnitt{"3", 3, "1 1_1 1_2 2 2_1 2_2"},
                                           // Not a section field: nothing deleted.
                                           Abschnitt{"keiner", 0, "1 1_1 1_2 2 2_1 2_2 3"}));

TEST(AbschnittNamen, PartsThatAreNoNumberCountAsZero)
{
    // Both start at -1, so a result of 0 proves that the function has written it.
    int h = -1, u = -1;
    // Blanks around a number are ignored: " 12 " gives 12.
    AbschnittNummern(QStringLiteral("FeldAbschnitt_ 12 _3"), h, u);
    EXPECT_EQ(h, 12);
    EXPECT_EQ(u, 3);
    AbschnittNummern(QStringLiteral("FeldAbschnitt_x_y"), h, u);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(u, 0);
    AbschnittNummern(QStringLiteral("FeldAbschnitt_4"), h, u);
    EXPECT_EQ(h, 4);
    EXPECT_EQ(u, 0);
    AbschnittNummern(QStringLiteral("ohne"), h, u);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(u, 0);
}

TEST_F(TavControl, NoCurrentFieldDeletesNoSection)
{
    tx.SetText(QStringLiteral("Text"));
    EXPECT_EQ(tx.AbschnittLoeschen(), 0);
    EXPECT_EQ(tx.Text(), QStringLiteral("Text"));
}

// Six numbers of four bytes and the paper size with two make 26. The height comes before the
// width, as in TTxDocData, and one byte less is refused.
TEST(TxDocData, TwentySixBytesInTheirOrder)
{
    TTxDocData d{1, 2, 3, 4, 16840, 11906, 7};
    const QByteArray b = TxDocDataAlsBytes(d);
    ASSERT_EQ(b.size(), 26);
    EXPECT_EQ(b, i32(1) + i32(2) + i32(3) + i32(4) + i32(16840) + i32(11906)
                     + QByteArray("\x07\x00", 2));
    TTxDocData z;
    ASSERT_TRUE(TxDocDataAusBytes(b, z));
    EXPECT_EQ(z.lHeight, 16840);
    EXPECT_EQ(z.lWidth, 11906);
    EXPECT_EQ(z.nPaperSize, 7);
    EXPECT_FALSE(TxDocDataAusBytes(b.left(25), z));
}

TEST_F(TavControl, SavesVersion25WithPageDataStyleAndBody)
{
    tx.SetText(QStringLiteral("Dokument"));
    tx.SetPageMarginL(1000);
    tx.SetPageMarginT(1100);
    tx.SetPageMarginR(1200);
    tx.SetPageMarginB(1300);
    tx.SetPageWidth(12240);
    tx.SetPageHeight(15840);
    // The margins and the page size go through the control, but the paper number is kept in
    // DocData and set there.
    tx.DocData.nPaperSize = 5;
    tx.Stil = stilMitBezeichnung(QStringLiteral("Vorlage"), 0x1234);
    const QString datei = pfad(QStringLiteral("a.txm"));
    ASSERT_TRUE(tx.SaveFileTxm(datei, txfEigen));
    const QByteArray b = lesen(datei);
    // Secures the fixed offsets used below: 4 bytes of version, 26 of page data and 209 of style
    // put the start of the body at 239.
    ASSERT_GT(b.size(), 239);
    EXPECT_EQ(b.left(4), QByteArray("\x19\x00\x00\x00", 4));
    EXPECT_EQ(b.mid(4, 26), i32(1000) + i32(1100) + i32(1200) + i32(1300) + i32(15840) + i32(12240)
                                + QByteArray("\x05\x00", 2));
    EXPECT_EQ(b.mid(30, 209), StilAlsBytes(tx.Stil));
    EXPECT_EQ(b.mid(239, 4), QByteArray("VTXD"));

    TTavTXTextControl zwei;
    ASSERT_TRUE(zwei.LoadFileTxm(datei, false, txfEigen));
    EXPECT_EQ(zwei.Text(), QStringLiteral("Dokument"));
    EXPECT_EQ(zwei.PageMarginL(), 1000);
    EXPECT_EQ(zwei.PageMarginT(), 1100);
    EXPECT_EQ(zwei.PageMarginR(), 1200);
    EXPECT_EQ(zwei.PageMarginB(), 1300);
    EXPECT_EQ(zwei.PageWidth(), 12240);
    EXPECT_EQ(zwei.PageHeight(), 15840);
    EXPECT_EQ(zwei.DocData.nPaperSize, 5);
    EXPECT_EQ(StilAlsBytes(zwei.Stil), StilAlsBytes(tx.Stil));
    // The ".txu" body is read the same way.
    ASSERT_TRUE(tx.SaveFileTxm(pfad(QStringLiteral("a.txu")), txfEigenUnicode));
    ASSERT_TRUE(zwei.LoadFileTxm(pfad(QStringLiteral("a.txu")), false, txfEigenUnicode));
    EXPECT_EQ(zwei.Text(), QStringLiteral("Dokument"));
    // Only the two own formats can follow the header; RTF is refused.
    EXPECT_FALSE(tx.SaveFileTxm(pfad(QStringLiteral("a.rtf")), txfRtf));
}

TEST_F(TavControl, FieldsSurviveSavingAndReopening)
{
    tx.SetText(QStringLiteral("Predigt: "));
    feld(QStringLiteral("Joh 3,16"), vtSprungExtern, QStringLiteral("J"),
         QStringLiteral("text://Joh3,16"));
    anhaengen(QStringLiteral(" und "));
    const int datum = feld(QStringLiteral("(Datum)"), vtTermin, QStringLiteral("FeldDatum_1_1"),
                           QStringLiteral("12|01.01.2003|-|-|-|-|-|-|-|ZIv"));
    // Applies to the date field, which is still the current one after it was added.
    tx.SetFieldEditAttr(19);
    const QString datei = pfad(QStringLiteral("felder.txm"));
    ASSERT_TRUE(tx.SaveFileTxm(datei, txfEigen));
    TTavTXTextControl zwei;
    ASSERT_TRUE(zwei.LoadFileTxm(datei, false, txfEigen));
    EXPECT_EQ(zwei.Text(), tx.Text());
    std::vector<std::tuple<int, int, QString, QString, QString>> a, b;
    for (TTavTXTextControl *t : {&tx, &zwei}) {
        auto &liste = t == &tx ? a : b;
        for (int id = t->FieldNext(0, 0); id; id = t->FieldNext(id, 0)) {
            TTxFeldData R;
            t->HoleFeldDaten(R, id);
            // The id is compared too: it must be the same after loading, which is why datum can be
            // used in the second control below.
            liste.emplace_back(id, t->FieldStart(), t->FieldText(), R.VerweisName, R.VerweisInhalt);
        }
    }
    EXPECT_EQ(a, b);
    ASSERT_EQ(b.size(), 2u);
    zwei.SetFieldCurrent(datum);
    EXPECT_EQ(zwei.FieldEditAttr(), 19);
    EXPECT_EQ(zwei.FieldType(), 0);
}

TEST_F(TavControl, OlderVersionsAndTheirHeaders)
{
    // The window's style differs from the file's in name and bits, so the result shows for each
    // version which bytes came from where.
    const TStil fenster = stilMitBezeichnung(QStringLiteral("Fenster"), 0x11111111);
    TStil datei = stilMitBezeichnung(QStringLiteral("Datei"), 0x22222222);
    datei.Hervorhebungen = 0x33333333; // beyond byte 193
    const QByteArray dateiStil = StilAlsBytes(datei);
    const QByteArray doc = TxDocDataAlsBytes(TTxDocData{700, 800, 900, 1000, 15840, 12240, 5});
    struct Fall {
        int Version;
        QByteArray Kopf;
        int Rand;
        int Breite;
        QByteArray Stil;
    } faelle[] = {
        {22, i32(22), 1440, 11906, StilAlsBytes(fenster)},
        {23, i32(23) + doc, 700, 12240, StilAlsBytes(fenster)},
        {24, i32(24) + doc + dateiStil.left(193), 700, 12240,
         dateiStil.left(193) + StilAlsBytes(fenster).mid(193)},
        {25, i32(25) + doc + dateiStil, 700, 12240, dateiStil},
        {26, i32(26) + doc + dateiStil, 700, 12240, dateiStil},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.Version);
        const QString name = pfad(QStringLiteral("v%1.txm").arg(f.Version));
        schreiben(name, f.Kopf + rumpfMit(QStringLiteral("Version %1").arg(f.Version)));
        TTavTXTextControl t;
        t.Stil = fenster;
        // A margin that no file here has, so that the 1440 of version 22 must have been set by
        // loading.
        t.SetPageMarginL(1);
        ASSERT_TRUE(t.LoadFileTxm(name, false, txfEigen));
        EXPECT_EQ(t.Text(), QStringLiteral("Version %1").arg(f.Version));
        EXPECT_EQ(t.PageMarginL(), f.Rand);
        EXPECT_EQ(t.PageMarginB(), f.Version < 23 ? 1440 : 1000);
        EXPECT_EQ(t.PageWidth(), f.Breite);
        EXPECT_EQ(t.PageHeight(), f.Version < 23 ? 16840 : 15840);
        EXPECT_EQ(StilAlsBytes(t.Stil), f.Stil);
    }
}

TEST_F(TavControl, ThePeriodicalsDocumentsGetTheirTopMarginBack)
{
    ASSERT_EQ(TTavTXTextControl::PeriodikumOrdner(), QStringLiteral("Periodikum"));
    const QByteArray kopf = i32(25)
                            + TxDocDataAlsBytes(TTxDocData{1440, 5, 1440, 1440, 16840, 11906, 0})
                            + StilAlsBytes(TStil());
    // The folder is written in lower case here and still counts as the periodical's. The same
    // bytes outside it keep their top margin of 5.
    const QString drin = pfad(QStringLiteral("module/periodikum/Form.txm"));
    const QString draussen = pfad(QStringLiteral("eigene/Form.txm"));
    schreiben(drin, kopf + rumpfMit(QStringLiteral("x")));
    schreiben(draussen, kopf + rumpfMit(QStringLiteral("x")));
    TTavTXTextControl t;
    ASSERT_TRUE(t.LoadFileTxm(drin, false, txfEigen));
    EXPECT_EQ(t.PageMarginT(), 567);
    ASSERT_TRUE(t.LoadFileTxm(draussen, false, txfEigen));
    EXPECT_EQ(t.PageMarginT(), 5);
}

TEST_F(TavControl, AFailedLoadLeavesTheDocumentAndGivesFalse)
{
    tx.SetText(QStringLiteral("bleibt"));
    tx.SetPageMarginL(999);
    // A complete file from which the cases are cut: 3 bytes do not hold the version, 100 end
    // within the style, 239 end right before the body, and the last cut damages the body itself.
    const QByteArray voll = i32(25) + TxDocDataAlsBytes(TTxDocData{}) + StilAlsBytes(TStil())
                            + rumpfMit(QStringLiteral("neu"));
    struct Fall {
        const char *Name;
        QByteArray Daten;
    } faelle[] = {
        {"leer", QByteArray()},
        {"kurz", voll.left(3)},
        {"ohne Stil", voll.left(100)},
        {"ohne Rumpf", voll.left(239)},
        {"Rumpf beschädigt", voll.left(voll.size() - 3)},
        {"fremder Rumpf", voll.left(239) + QByteArray("{\\rtf1 x}")},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.Name);
        const QString name = pfad(QStringLiteral("kaputt.txm"));
        schreiben(name, f.Daten);
        EXPECT_FALSE(tx.LoadFileTxm(name, false, txfEigen));
        EXPECT_EQ(tx.Text(), QStringLiteral("bleibt"));
        // The header is good in the last three cases, so the margin shows that page data is not
        // applied before the body has been read.
        EXPECT_EQ(tx.PageMarginL(), 999);
    }
    EXPECT_FALSE(tx.LoadFileTxm(pfad(QStringLiteral("fehlt.txm")), false, txfEigen));
}

TEST_F(TavControl, AFailedSaveKeepsTheOldFileAndReports)
{
    const QString datei = pfad(QStringLiteral("alt.txm"));
    schreiben(datei, QByteArray("alter Inhalt"));
    QString gross;
    // 3000 lines of 32 characters make 96000, far beyond the limit of 4096 bytes set below and
    // enough for the size check at the end.
    for (int i = 0; i < 3000; ++i)
        gross += QStringLiteral("Eine lange Zeile des Dokuments.\n");
    tx.SetText(gross);
    // A file size limit stands in for a full disk.
    struct rlimit vorher {};
    getrlimit(RLIMIT_FSIZE, &vorher);
    // Writing beyond the limit raises SIGXFSZ, which would end the process. With the signal
    // ignored the write fails with an error, and the control can report it.
    auto altesSignal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit grenze = vorher;
    // Only the soft limit is lowered; the hard one stays, so the process may raise the limit
    // again.
    grenze.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &grenze);
    GlobalFehlerNr = 0;
    const bool ok = tx.SaveFileTxm(datei, txfEigen);
    // Restored before the first check, because the limit holds for the whole process and would
    // also hit a test log written to a file.
    setrlimit(RLIMIT_FSIZE, &vorher);
    std::signal(SIGXFSZ, altesSignal);
    EXPECT_FALSE(ok);
    EXPECT_EQ(int32_t(GlobalFehlerNr), feSchreibfehler);
    EXPECT_EQ(GlobalFehlerText.get(), datei);
    EXPECT_EQ(lesen(datei), QByteArray("alter Inhalt"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("alt.txm")})
        << "no half-written file is left";
    GlobalFehlerNr = 0;
    // The same control and the same path succeed once the limit is gone, so the failed attempt has
    // left nothing that blocks a later one.
    ASSERT_TRUE(tx.SaveFileTxm(datei, txfEigen));
    EXPECT_GT(lesen(datei).size(), 90000);
}

// Rumpf is the offset at which the body begins: 4 for the version alone, 30 with page data, 223
// with the short style and 239 with the full one. Each header is tried with one byte too few where
// the version promises more, up to 24.
TEST(TxmKopf, ReaderChecksWhatTheVersionPromises)
{
    TTxmKopf k;
    EXPECT_FALSE(TxmKopfLesen(QByteArray("\x19\x00", 2), k));
    ASSERT_TRUE(TxmKopfLesen(i32(22), k));
    EXPECT_EQ(k.Rumpf, 4);
    EXPECT_FALSE(k.HatDocData);
    EXPECT_FALSE(TxmKopfLesen(i32(23) + QByteArray(25, 0), k));
    ASSERT_TRUE(TxmKopfLesen(i32(23) + QByteArray(26, 0), k));
    EXPECT_EQ(k.Rumpf, 30);
    EXPECT_FALSE(TxmKopfLesen(i32(24) + QByteArray(26 + 192, 0), k));
    ASSERT_TRUE(TxmKopfLesen(i32(24) + QByteArray(26 + 193, 0), k));
    EXPECT_EQ(k.Rumpf, 223);
    ASSERT_TRUE(TxmKopfLesen(i32(25) + QByteArray(26 + 209, 0), k));
    EXPECT_EQ(k.Rumpf, 239);
    EXPECT_EQ(k.StilBytes, 209);
    // A negative version counts as an old one without page data, so the body follows right after
    // the number.
    ASSERT_TRUE(TxmKopfLesen(i32(-5), k));
    EXPECT_EQ(k.Rumpf, 4);
}

TEST_F(TavControl, ObjectsAtTheCaretOrFixedBelowTheScrollPosition)
{
    QImage bild(10, 10, QImage::Format_RGB32);
    bild.fill(Qt::black);
    const QString datei = pfad(QStringLiteral("o.png"));
    ASSERT_TRUE(bild.save(datei));
    tx.SetText(QStringLiteral("ab\ncd\nef"));
    tx.SetSelStart(1);
    // With true the object goes into the text at the caret and takes up one character there, the
    // object replacement character U+FFFC. The caret is at 1, so this is found between "a" and
    // "b".
    const int zeichen = tx.InsertObject(true, 0, 0, datei);
    ASSERT_GT(zeichen, 0);
    EXPECT_EQ(tx.Text().at(1), QChar::ObjectReplacementCharacter);
    const int fest = tx.InsertObject(false, 1000, 1000, datei);
    // A new object gets a higher id than the one before, also when the two are placed in different
    // ways.
    ASSERT_GT(fest, zeichen);
    tx.SetObjectCurrent(fest);
    EXPECT_EQ(tx.ObjectTextflow(), 1);
}
