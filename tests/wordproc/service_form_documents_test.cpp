/*
 * Checks the functions that rewrite the fields of a finished service form: date fields, links
 * between main form and sub-form, non-printing placeholders, and texts taken over from the main
 * form. A test puts fields at the end of a text control, calls one of these functions on the whole
 * document and then reads fields back by their id. A field has a visible text and hidden data made
 * of kind, name and content, and the functions choose fields by this data, not by their place. The
 * content is a list of words separated by bars, whose first word often steers the rest.
 */
#include "wordproc/ui/service_form_documents.h"

#include "wordproc/ui/text_fields.h"

#include "tests/support/test_application.h"

#include <gtest/gtest.h>

namespace service_form_documents_test {

// The fixture gives each test a fresh tx and helpers in pairs: one version for a given control,
// needed where a main form or a second document takes part, and a short one for tx.
class FormDokument : public ::testing::Test {
protected:
    // app is declared before tx so that the application exists when the text control is built.
    QCoreApplication &app = testApplication("wordproc_tests");
    TTavTXTextControl tx;

    int feld(TTavTXTextControl &T, const QString &Text, int Art, const QString &Name,
             const QString &Inhalt)
    {
        // characterCount includes the closing paragraph mark, so one less is the last position a
        // cursor can take.
        T.SetSelStart(std::max(0, T.AktivesDokument()->characterCount() - 1));
        // The blank keeps neighbouring fields apart. The end has to be worked out again afterwards
        // because the text has grown by one.
        T.SetSelText(QStringLiteral(" "));
        T.SetSelStart(std::max(0, T.AktivesDokument()->characterCount() - 1));
        const int id = T.FieldInsert(Text);
        TTxFeldData d;
        d.VerweisTyp = Art;
        d.VerweisName = Name;
        d.VerweisInhalt = Inhalt;
        T.SetzeFeldDaten(d, id);
        return id;
    }
    int feld(const QString &Text, int Art, const QString &Name, const QString &Inhalt)
    {
        return feld(tx, Text, Art, Name, Inhalt);
    }
    // FieldText reads the current field, so asking for a text also moves the current field of the
    // control.
    QString text(TTavTXTextControl &T, int Id)
    {
        T.SetFieldCurrent(Id);
        return T.FieldText();
    }
    QString text(int Id) { return text(tx, Id); }
    QString inhalt(TTavTXTextControl &T, int Id)
    {
        TTxFeldData d;
        T.HoleFeldDaten(d, Id);
        return d.VerweisInhalt;
    }
    QString inhalt(int Id) { return inhalt(tx, Id); }
};

TEST_F(FormDokument, DateFieldsShowTheRecordFieldTheirKindChooses)
{
    const int datum = feld(QStringLiteral("(Variable-Tagesname)"), vtTermin,
                           QStringLiteral("FeldDatum_1_1"),
                           QStringLiteral("12|01.01.2003|-|-|-|-|-|-|-|ZIv"));
    const int anlass = feld(QStringLiteral("x"), vtTermin, QStringLiteral("FeldDatum_1_2"),
                            QStringLiteral("4|alt"));
    const int kaputt = feld(QStringLiteral("y"), vtTermin, QStringLiteral("FeldDatum_1_3"),
                            QStringLiteral("kein|alt"));
    // The first word of a date field's content is its kind and the record follows. An update
    // replaces the record and keeps the kind. Here field 4 is "4. Advent" and field 10 is "x".
    const QString ziv = QStringLiteral(
        "20.12.2026|So|3|4. Advent|Lk 1,26-38|Advent|violett|-|ZIv|x|Kinder");
    TermineUebernehmen(tx, ziv, tttZIv);
    EXPECT_EQ(inhalt(datum), QStringLiteral("12|") + ziv);
    // Kind 12 of the first service book shows field 10.
    EXPECT_EQ(text(datum), QStringLiteral("x"));
    EXPECT_EQ(text(anlass), QStringLiteral("4. Advent"));
    // A kind that is no number becomes 0, and the field still gets the new record.
    EXPECT_EQ(inhalt(kaputt), QStringLiteral("0|") + ziv);
    // The whole content of the first date field comes back, kind included.
    EXPECT_EQ(TerminKomplett(tx), QStringLiteral("12|") + ziv);

    // An empty word shifts the fields behind it: kind 4 then shows field 5.
    TermineUebernehmen(tx, QStringLiteral("24.12.2025N|Mi|ABC||Jes 9,1-6"), tttKath);
    EXPECT_EQ(text(anlass), QStringLiteral("Jes 9,1-6"));
}

TEST_F(FormDokument, SubFormLinksTakeEditionPartsAndMainFormName)
{
    // A leading 1 marks the link to a sub-form, followed by its name, file pattern, edition and
    // part files. A leading 0 marks the link back, whose third word is the main form's file and is
    // still empty here.
    const int vor = feld(QStringLiteral("Kinder"), vtUnterformular, QStringLiteral("FeldUF_1"),
                         QStringLiteral("1|Kinder|GD<Datum>K|alt|alt"));
    const int zurueck = feld(QStringLiteral("Haupt"), vtUnterformular, QStringLiteral("FeldUF_2"),
                             QStringLiteral("0|Kinder|"));
    QString name;
    // KeinName means that a back link exists but holds no file name yet.
    EXPECT_EQ(HauptformularName(tx, name), THauptformularFeld::KeinName);
    UnterformularnummernUebernehmen(tx, QStringLiteral("ZIv"),
                                    QStringLiteral("F30.txt;F300.txt;F310.txt"));
    // Both "alt" words are replaced, while the name and the pattern in front of them stay.
    EXPECT_EQ(inhalt(vor), QStringLiteral("1|Kinder|GD<Datum>K|ZIv|F30.txt;F300.txt;F310.txt"));

    UnterformularnummernTauschen(tx, QStringLiteral("F30.txt"), QStringLiteral("F31.txt"));
    // Whole parts only: F300.txt keeps its name.
    EXPECT_EQ(inhalt(vor), QStringLiteral("1|Kinder|GD<Datum>K|ZIv|F31.txt;F300.txt;F310.txt"));
    // Exchanging a part for itself must leave the list as it is.
    UnterformularnummernTauschen(tx, QStringLiteral("F300.txt"), QStringLiteral("F300.txt"));
    EXPECT_EQ(inhalt(vor), QStringLiteral("1|Kinder|GD<Datum>K|ZIv|F31.txt;F300.txt;F310.txt"));

    DateinameHauptformularUebernehmen(tx, QStringLiteral("GD2026-12-20.txm"));
    // The back link keeps its first two words and takes the name.
    EXPECT_EQ(inhalt(zurueck), QStringLiteral("0|Kinder|GD2026-12-20.txm"));
    // The main form's name goes into the back link only; written into the forward link it would
    // destroy the pattern or the edition.
    EXPECT_EQ(inhalt(vor), QStringLiteral("1|Kinder|GD<Datum>K|ZIv|F31.txt;F300.txt;F310.txt"));
    EXPECT_EQ(HauptformularName(tx, name), THauptformularFeld::Gefunden);
    EXPECT_EQ(name, QStringLiteral("GD2026-12-20.txm"));
}

TEST_F(FormDokument, OnlyForwardLinksNameNoMainForm)
{
    feld(QStringLiteral("Kinder"), vtUnterformular, QStringLiteral("FeldUF_1"),
         QStringLiteral("1|Kinder|GD<Datum>K|ZIv|F1.txt"));
    QString name;
    // KeinFeld differs from KeinName: no back link exists at all, so there is nowhere to store a
    // name, and the output string stays empty.
    EXPECT_EQ(HauptformularName(tx, name), THauptformularFeld::KeinFeld);
    EXPECT_TRUE(name.isEmpty());
}

TEST_F(FormDokument, NonPrintingContentsRoundTripToTheSameTexts)
{
    const int leer = feld(QStringLiteral("<leeres Feld>"), vtSuche, QStringLiteral("FeldSuche_1_1"),
                          QStringLiteral("$T|%b=Lied\r\n"));
    // This field has the same content as the one before but a real text, which shows that the
    // visible text decides whether a search field is emptied.
    const int voll = feld(QStringLiteral("Großer Gott"), vtSuche, QStringLiteral("FeldSuche_1_2"),
                          QStringLiteral("$T|%b=Lied\r\n"));
    const int info = feld(QStringLiteral("(Info)"), vtInfo, QStringLiteral("FeldInfo_1"),
                          QStringLiteral("$E|%b=x\r\n"));
    const int adresse = feld(QStringLiteral("<leeres Feld>"), vtAdresse, QStringLiteral("FeldA"),
                             QStringLiteral("G|2|1"));
    const int datum = feld(QStringLiteral("Montag"), vtTermin, QStringLiteral("FeldDatum_1"),
                           QStringLiteral("2|x"));
    // The return value says whether something was changed. Emptied fields show one blank, and
    // their old text moves into the content behind "$Inhalt=".
    ASSERT_TRUE(NichtDruckFelderLeerenIn(tx));
    EXPECT_EQ(text(leer), QStringLiteral(" "));
    EXPECT_EQ(text(voll), QStringLiteral("Großer Gott"));
    EXPECT_EQ(text(info), QStringLiteral(" "));
    EXPECT_EQ(text(adresse), QStringLiteral(" "));
    EXPECT_EQ(text(datum), QStringLiteral("Montag"));
    EXPECT_EQ(inhalt(info), QStringLiteral("$E|%b=x\r\n\r\n$Inhalt=(Info)"));
    // Emptied twice, the hidden texts are kept once.
    EXPECT_FALSE(NichtDruckFelderLeerenIn(tx));

    ASSERT_TRUE(NichtDruckFelderFuellenIn(tx));
    EXPECT_EQ(text(leer), QStringLiteral("<leeres Feld>"));
    EXPECT_EQ(text(info), QStringLiteral("(Info)"));
    EXPECT_EQ(text(adresse), QStringLiteral("<leeres Feld>"));
    // The content must return exactly, with its own line end but without the one added before
    // "$Inhalt=".
    EXPECT_EQ(inhalt(info), QStringLiteral("$E|%b=x\r\n"));
    EXPECT_FALSE(NichtDruckFelderFuellenIn(tx));
}

TEST_F(FormDokument, SubFormFieldsTakeTheirNamesakesTextsFromTheMainForm)
{
    TTavTXTextControl haupt;
    feld(haupt, QStringLiteral("Frau Muster"), vtAdresse, QStringLiteral("Leiter"),
         QStringLiteral("G|2"));
    feld(haupt, QStringLiteral("Lobt Gott;\nzweite Zeile"), vtSuche,
         QStringLiteral("FeldSuche_1_1"), QStringLiteral("$T|x"));
    feld(haupt, QStringLiteral("Psalm 23"), vtSuche, QStringLiteral("FeldSuche_1_2"),
         QStringLiteral("$T|x"));

    const int adresse = feld(QStringLiteral("<leeres Feld>"), vtAdresse, QStringLiteral("Leiter"),
                             QStringLiteral("G|2"));
    // "%anfang=1" asks only for the beginning of the text: of "Lobt Gott;" and its second line
    // "Lobt Gott" is left, without the semicolon.
    const int start = feld(QStringLiteral("<leeres Feld>"), vtSuche,
                           QStringLiteral("FeldSuche_1_1"), QStringLiteral("$T|%anfang=1|%b=Lied"));
    const int suche = feld(QStringLiteral("<leeres Feld>"), vtSuche,
                           QStringLiteral("FeldSuche_1_2"), QStringLiteral("$T|%b=Psalm"));
    // The main form has no field named "Andere", so the text stays instead of being emptied.
    const int ohne = feld(QStringLiteral("bleibt"), vtAdresse, QStringLiteral("Andere"),
                          QStringLiteral("G|3"));
    FelderAusHauptformular(tx, haupt, false);
    EXPECT_EQ(text(adresse), QStringLiteral("Frau Muster"));
    EXPECT_EQ(text(start), QStringLiteral("Lobt Gott"));
    EXPECT_EQ(text(suche), QStringLiteral("Psalm 23"));
    EXPECT_EQ(text(ohne), QStringLiteral("bleibt"));

    // With formatting the field stays one field with its own data.
    TTavTXTextControl rtf;
    const int rs = feld(rtf, QStringLiteral("<leeres Feld>"), vtSuche,
                        QStringLiteral("FeldSuche_1_2"), QStringLiteral("$T|%b=Psalm"));
    FelderAusHauptformular(rtf, haupt, true);
    // Trimming makes the comparison ignore white space around the formatted text.
    EXPECT_EQ(text(rtf, rs).trimmed(), QStringLiteral("Psalm 23"));
    // Only the text is taken over. The content remains the sub-form's own and does not become the
    // main form's "$T|x".
    EXPECT_EQ(inhalt(rtf, rs), QStringLiteral("$T|%b=Psalm"));
}

TEST_F(FormDokument, ResetShowsEmptyAddressAndSearchFields)
{
    const int a = feld(QStringLiteral("Frau Muster"), vtAdresse, QStringLiteral("A"),
                       QStringLiteral("G|2"));
    const int s = feld(QStringLiteral("Lied"), vtSuche, QStringLiteral("S"), QStringLiteral("$T"));
    const int i = feld(QStringLiteral("(Info)"), vtInfo, QStringLiteral("I"), QStringLiteral("$E"));
    // Address and search fields lose even real texts here, unlike the emptying of non-printing
    // contents, which spares them. The info field is left alone.
    AlleFelderZuruecksetzenIn(tx);
    EXPECT_EQ(text(a), QStringLiteral("<leeres Feld>"));
    EXPECT_EQ(text(s), QStringLiteral("<leeres Feld>"));
    EXPECT_EQ(text(i), QStringLiteral("(Info)"));
    EXPECT_EQ(LeeresFeldWennLeer(QString()), QStringLiteral("<leeres Feld>"));
    EXPECT_EQ(LeeresFeldWennLeer(QStringLiteral("x")), QStringLiteral("x"));
}

} // namespace service_form_documents_test
