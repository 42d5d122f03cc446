/*
 * Checks how a template made of tag lines becomes a form document, and how the control strings
 * inside its fields are written and read. The generator walks through sections and elements and
 * writes headings, info fields, search fields, wording and date fields into a text control. A
 * sub-form name and an optional main form decide which elements are taken. The tests read the
 * fields back in document order and compare names, kinds, texts and contents. The last group needs
 * no document: it builds control strings from the values of a slot and takes them apart again.
 */
#include "wordproc/ui/service_form_generator.h"

#include "wordproc/planner/form_control_strings.h"
#include "wordproc/ui/text_fields.h"

#include "tests/support/test_application.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>

namespace service_form_generator_test {

// A copy of what one field holds, so that a test can compare the fields by index after the walk
// has moved on.
struct Feld {
    int Typ = 0;
    QString Name;
    QString Inhalt;
    QString Text;
};

std::vector<Feld> felder(TTavTXTextControl &tx)
{
    std::vector<Feld> r;
    TTxFeldData d;
    // The walk starts with id 0 and ends when 0 comes back, so 0 is not a valid field id.
    // FieldText is read without choosing the field first, which works only because the walk leaves
    // the field it reached as the current one.
    for (int id = tx.FieldNext(0, 0); id != 0; id = tx.FieldNext(id, 0)) {
        tx.HoleFeldDaten(d, id);
        r.push_back({d.VerweisTyp, d.VerweisName, d.VerweisInhalt, tx.FieldText()});
    }
    return r;
}

QStringList namen(TTavTXTextControl &tx)
{
    QStringList n;
    for (const Feld &f : felder(tx))
        n << f.Name;
    return n;
}

// The smallest full template: one section holding one element with one search slot, each tag as a
// line of its own.
const QStringList kEroeffnung{
    QStringLiteral("<abschnitt>"), QStringLiteral("<name>Eröffnung</name>"),
    QStringLiteral("<element>"),   QStringLiteral("<name>Lied</name>"),
    QStringLiteral("<suche1>"),    QStringLiteral("<beschriftung>Eingangslied</beschriftung>"),
    QStringLiteral("</element>"),  QStringLiteral("</abschnitt>"),
};

class Generator : public ::testing::Test {
protected:
    QCoreApplication &app = testApplication("wordproc_tests");
    TTavTXTextControl tx;
};

// A name carries the section number and, below it, the element number: "FeldAbschnitt_1" is the
// section and "FeldAbschnitt_1_1" its first element. In a main form each heading is followed by an
// info field.
TEST_F(Generator, MainFormWritesSectionElementInfoAndSearchFields)
{
    FormularErzeugenAusListe(QStringLiteral("ZIv"), QStringLiteral("F300.txt"), QString(), 1,
                             nullptr, &tx, kEroeffnung);
    const std::vector<Feld> f = felder(tx);
    ASSERT_EQ(namen(tx), (QStringList{"FeldAbschnitt_1", "FeldInfo_1", "FeldAbschnitt_1_1",
                                      "FeldInfo_1_1", "FeldSuche_1_1"}));
    EXPECT_EQ(f[0].Typ, vtAbschnitt);
    EXPECT_EQ(f[0].Text, QStringLiteral("Eröffnung"));
    // The section field remembers which part file it came from, in a content that starts with
    // "$#".
    EXPECT_EQ(f[0].Inhalt, QStringLiteral("$#|%formular=F300.txt\r\n"));
    EXPECT_EQ(f[1].Typ, vtInfo);
    EXPECT_EQ(f[1].Text, QStringLiteral("(Info)"));
    EXPECT_EQ(f[2].Text, QStringLiteral("Lied"));
    EXPECT_EQ(f[4].Typ, vtSuche);
    EXPECT_EQ(f[4].Text, QStringLiteral("<leeres Feld>"));
    EXPECT_EQ(f[4].Inhalt, QStringLiteral("$T|%b=Eingangslied\r\n"));
    // Text written after a field never becomes part of it.
    EXPECT_TRUE(tx.Text().contains(QStringLiteral("Eröffnung  (Info)"))) << tx.Text().toStdString();
}

TEST_F(Generator, TheLineBelowEveryHeadingIsThin)
{
    FormularErzeugenAusListe(QStringLiteral("ZIv"), QStringLiteral("F300.txt"), QString(), 1,
                             nullptr, &tx, kEroeffnung);
    // Also after the document was saved and opened again.
    TTavTXTextControl wieder;
    // The second document comes from the saved bytes, so the line height has to be part of the
    // stored format and not just of the layout on screen.
    wieder.LoadFromMemory(tx.SaveToMemory(txfEigen), txfEigen, false);
    for (QTextDocument *doc : {tx.AktivesDokument(), wieder.AktivesDokument()}) {
        auto hoehe = [doc](const QTextBlock &B) {
            return doc->documentLayout()->blockBoundingRect(B).height();
        };
        // The empty line that ends the element, in the text's own size.
        const QTextBlock ende = doc->lastBlock();
        // The reference has to be an empty line as well: both heights then depend on the font size
        // alone. The check against 0 makes sure the layout has really been computed.
        ASSERT_TRUE(ende.text().isEmpty());
        ASSERT_GT(hoehe(ende), 0);
        int duenn = 0;
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            if (!b.text().endsWith(QStringLiteral("(Info)")))
                continue;
            const QTextBlock darunter = b.next();
            ASSERT_TRUE(darunter.isValid());
            EXPECT_TRUE(darunter.text().isEmpty());
            EXPECT_LT(hoehe(darunter), hoehe(ende) * 0.6) << b.text().toStdString();
            ++duenn;
        }
        // One section and one element make two headings. Without this count the loop would also
        // pass if no heading were found.
        EXPECT_EQ(duenn, 2);
    }
}

TEST_F(Generator, SubFormTakesOnlyElementsTheMainFormHasPlaceFor)
{
    TTavTXTextControl haupt;
    haupt.SetSelStart(0);
    // The main form gets just a section field. The name it is given below is what the sub-form's
    // fields are looked up by.
    const int id = haupt.FieldInsert(QStringLiteral("Eröffnung"));
    TTxFeldData d;
    d.VerweisTyp = vtAbschnitt;
    d.VerweisName = QStringLiteral("FeldAbschnitt_1");
    haupt.SetzeFeldDaten(d, id);

    FormularErzeugenAusListe(QStringLiteral("ZIv"), QStringLiteral("F300.txt"),
                             QStringLiteral("Kinder"), 1, &haupt, &tx, kEroeffnung);
    // No info fields in a sub-form; the element has no place in the main form.
    EXPECT_EQ(namen(tx), QStringList{"FeldAbschnitt_1"});
}

TEST_F(Generator, ElementOfOtherSubFormsIsSkippedButKeepsItsNumber)
{
    // The first element is meant for the sub-form "Andere" only, the second names no sub-form and
    // so belongs to all of them.
    const QStringList sl{
        QStringLiteral("<element>"),
        QStringLiteral("<name>Nur andere</name>"),
        QStringLiteral("<unterformulare>"),
        QStringLiteral("<unterformular>Andere:Name</unterformular>"),
        QStringLiteral("<suche0>"),
        QStringLiteral("<beschriftung>a</beschriftung>"),
        QStringLiteral("</element>"),
        QStringLiteral("<element>"),
        QStringLiteral("<name>Alle</name>"),
        QStringLiteral("<suche0>"),
        QStringLiteral("<beschriftung>b</beschriftung>"),
        QStringLiteral("</element>"),
    };
    FormularErzeugenAusListe(QStringLiteral("ZIv"), QStringLiteral("F1.txt"),
                             QStringLiteral("Kinder"), 3, nullptr, &tx, sl);
    // The skipped element still counts, so the second keeps number 2. If it became 1, it would no
    // longer meet its namesake in the main form. The number 3 that is passed in is that of the
    // next section; as no section tag comes, the elements get 2.
    EXPECT_EQ(namen(tx), (QStringList{"FeldAbschnitt_2_2", "FeldSuche_2_2"}));

    TTavTXTextControl haupt;
    FormularErzeugenAusListe(QStringLiteral("ZIv"), QStringLiteral("F1.txt"), QString(), 3, nullptr,
                             &haupt, sl);
    // An empty sub-form name means the main form, which takes both elements, the one reserved for
    // "Andere" too.
    EXPECT_EQ(namen(haupt), (QStringList{"FeldAbschnitt_2_1", "FeldInfo_2_1", "FeldSuche_2_1",
                                         "FeldAbschnitt_2_2", "FeldInfo_2_2", "FeldSuche_2_2"}));
}

TEST_F(Generator, MatchingSubFormTagChoosesPiecesAndMarksTheStart)
{
    const QStringList sl{
        QStringLiteral("<element>"),
        QStringLiteral("<name>Lesung</name>"),
        QStringLiteral("<wortlaut1>Vorher</wortlaut1>"),
        QStringLiteral("<unterformulare>"),
        QStringLiteral("<unterformular>Kinder:Anfang</unterformular>"),
        QStringLiteral("<suche0>"),
        QStringLiteral("<ziel>Textverarbeitung</ziel>"),
        QStringLiteral("</element>"),
    };
    FormularErzeugenAusListe(QStringLiteral("RuR"), QStringLiteral("F1.txt"),
                             QStringLiteral("Kinder"), 1, nullptr, &tx, sl);
    const std::vector<Feld> f = felder(tx);
    // Neither heading nor wording, only the start-marked search field.
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].Name, QStringLiteral("FeldSuche_0_1"));
    // "Anfang" turns into "%anfang=1". Slot 0 together with a target adds "%auto=1", and the
    // edition passed to the generator fills "%t".
    EXPECT_EQ(f[0].Inhalt, QStringLiteral("$T|%anfang=1|%auto=1|%t=RuR|%z=Textverarbeitung\r\n"));
    EXPECT_FALSE(tx.Text().contains(QStringLiteral("Vorher")));
}

TEST_F(Generator, WordingWithDateMarkerWritesADateField)
{
    const QStringList sl{
        QStringLiteral("<element>"),
        QStringLiteral("<name>Gruß</name>"),
        QStringLiteral("<wortlaut1>A[Variable-Tagesname]B<nl>C</wortlaut1>"),
        QStringLiteral("</element>"),
    };
    FormularErzeugenAusListe(QStringLiteral("ZIv"), QStringLiteral("F1.txt"), QString(), 1, nullptr,
                             &tx, sl);
    const std::vector<Feld> f = felder(tx);
    ASSERT_EQ(namen(tx), (QStringList{"FeldAbschnitt_0_1", "FeldInfo_0_1", "FeldDatum_0_1"}));
    EXPECT_EQ(f[2].Typ, vtTermin);
    EXPECT_EQ(f[2].Text, QStringLiteral("(Variable-Tagesname)"));
    // Until a date is chosen the field holds a record of placeholders. The leading 12 is the kind,
    // and the edition stands in the ninth field behind it.
    EXPECT_EQ(f[2].Inhalt, QStringLiteral("12|01.01.2003|-|-|-|-|-|-|-|ZIv"));
    EXPECT_TRUE(tx.Text().contains(QStringLiteral("A(Variable-Tagesname)B\nC\n")))
        << tx.Text().toStdString();
}

TEST_F(Generator, TemplatesWithoutElementsOrWithUnknownTagsWriteNothing)
{
    for (const QStringList &sl :
         {QStringList{},
          QStringList{QStringLiteral("<abschnitt>"), QStringLiteral("<name>x</name>"),
                      QStringLiteral("</abschnitt>")},
          QStringList{QStringLiteral("Text"), QStringLiteral("<unbekannt>y</unbekannt>")}}) {
        TTavTXTextControl leer;
        FormularErzeugenAusListe(QStringLiteral("ZIv"), QStringLiteral("F1.txt"), QString(), 1,
                                 nullptr, &leer, sl);
        EXPECT_TRUE(namen(leer).isEmpty());
    }
}

TEST_F(Generator, MissingPartFileWritesNothingAndAFileIsReadAsAnsi)
{
    QTemporaryDir dir;
    // A missing file is no error for the caller: the call returns and the document stays without
    // fields.
    FormularErzeugenAusDatei(QStringLiteral("ZIv"), dir.filePath(QStringLiteral("fehlt.txt")),
                             QStringLiteral("fehlt.txt"), 1, nullptr, &tx, QString());
    EXPECT_TRUE(namen(tx).isEmpty());

    QFile f(dir.filePath(QStringLiteral("F1.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // "Erklärung" in the ANSI code page.
    f.write("<element>\r\n<name>Gebet</name>\r\n<erkl\xe4rung"
            "2>\r\n"
            "<beschriftung>Hinweis</beschriftung>\r\n</element>\r\n");
    // Closing writes the buffered bytes to disk, which has to happen before the generator opens
    // the same file.
    f.close();
    FormularErzeugenAusDatei(QStringLiteral("ZIv"), f.fileName(), QStringLiteral("F1.txt"), 1,
                             nullptr, &tx, QString());
    const std::vector<Feld> fs = felder(tx);
    ASSERT_EQ(fs.size(), 2u);
    // The byte E4 is the ä only in the ANSI code page. Read as UTF-8 it would be invalid, the tag
    // would not be recognised and this content would be missing.
    EXPECT_EQ(fs[1].Inhalt, QStringLiteral("$E|%b=Hinweis\r\n"));
}

// --- the control strings --------------------------------------------------------------

struct Slot {
    // The name is used only in the failure message, to tell the rows apart.
    const char *Name;
    int Nr;
    TSuchangaben S;
    const char *Erwartet;
};

// Sets the named members through member pointers and leaves the others empty, so a row lists just
// the values it is about.
TSuchangaben slot(std::initializer_list<std::pair<QString TSuchangaben::*, const char *>> W)
{
    TSuchangaben s;
    for (const auto &[f, v] : W)
        s.*f = QString::fromUtf8(v);
    return s;
}

TEST(FormControlStrings, KindLetterAndParameterOrder)
{
    using T = TSuchangaben;
    // The letter follows a rank: a proper gives D even beside an action, a form gives A even
    // beside an action, an action alone gives X and the rest is T. Parameters come in a fixed
    // order, whatever order the row sets them in: the "form" row passes the form first and gets
    // "%aktion" first. A target brings the edition along, "ZIv" unless the slot has a text output
    // of its own such as "GL". Categories bring their own leading bar, so none is added.
    const Slot faelle[] = {
        {"empty", 3, {}, ""},
        {"label", 1, slot({{&T::beschriftung, "L"}}), "$T|%b=L"},
        {"proper and action", 1, slot({{&T::aktion, "Lied"}, {&T::proprium, "Ps 23:verweis"}}),
         "$D|%aktion=Lied|%proprium=Ps 23:verweis"},
        {"form", 1, slot({{&T::form, "F2.txt"}, {&T::aktion, "x"}}), "$A|%aktion=x|%f=F2.txt"},
        {"action", 1, slot({{&T::aktion, "Lied"}}), "$X|%aktion=Lied"},
        {"explanation", 12, slot({{&T::feldtyp, "E"}, {&T::beschriftung, "B"}}), "$E|%b=B"},
        {"preset alone", 12, slot({{&T::feldtyp, "E"}}), ""},
        {"target slot 0", 0, slot({{&T::ziel, "Suchdialog"}}), "$T|%auto=1|%t=ZIv|%z=Suchdialog"},
        {"target slot 1", 1, slot({{&T::ziel, "Suchdialog"}, {&T::textausgabe, "GL"}}),
         "$T|%t=GL|%z=Suchdialog"},
        {"auto", 1, slot({{&T::auto_, "1"}, {&T::steuerinfo, "ah:text"}}),
         "$T|%auto=1|%si=ah:text"},
        {"categories", 1, slot({{&T::beschriftung, "L"}, {&T::kategorien, "|Lob|Dank"}}),
         "$T|%b=L|Lob|Dank"},
        {"categories alone", 1, slot({{&T::kategorien, "|Lob"}}), "$T|Lob"},
    };
    for (const Slot &f : faelle)
        EXPECT_EQ(SteuerstringBauen(f.S, f.Nr, QStringLiteral("ZIv")),
                  QString::fromUtf8(f.Erwartet))
            << f.Name;
}

TEST(FormControlStrings, ParameterHelpers)
{
    // "%t" stands here twice with the same value, which the removal below depends on.
    const QString s = QStringLiteral("$T|%b=Lied|%t=ZIv|%z=Suchdialog|referenz=Ps 23|%t=ZIv");
    EXPECT_EQ(HoleSteuerParameter(s, QStringLiteral("%t")), QStringLiteral("ZIv"));
    EXPECT_EQ(HoleSteuerParameter(s, QStringLiteral("referenz")), QStringLiteral("Ps 23"));
    EXPECT_EQ(HoleSteuerParameter(s, QStringLiteral("%f")), QString());

    QString n = s;
    EXPECT_EQ(NimmSteuerParameter(n, QStringLiteral("%t")), QStringLiteral("ZIv"));
    // Reading finds the first match, but taking a parameter out removes its equal copies as well,
    // so no second "%t=ZIv" is left.
    EXPECT_EQ(n, QStringLiteral("$T|%b=Lied|%z=Suchdialog|referenz=Ps 23"));
    QString laenger = QStringLiteral("$T|%t=ZIv|%t=ZIvX");
    NimmSteuerParameter(laenger, QStringLiteral("%t"));
    // Only a whole parameter counts as a copy: "%t=ZIvX" begins with the removed text and still
    // stays.
    EXPECT_EQ(laenger, QStringLiteral("$T|%t=ZIvX"));

    QString z = QStringLiteral(
        "$A|%b=B|%h=H|%t=GL|%f=F.txt|%z=Z|%i=I|referenz=R|%si=S|%proprium=P");
    TSteuertext t;
    // All nine values are read, but the string changes as well: label, text output and target are
    // taken out and the other six remain in it.
    ZerlegeSteuertext(z, t);
    EXPECT_EQ(t.Beschriftung + t.Hinweis + t.Textausgabe + t.Form + t.Ziel + t.Info + t.Referenz
                  + t.Steuerinfo + t.Proprium,
              QStringLiteral("BHGLF.txtZIRSP"));
    EXPECT_EQ(z, QStringLiteral("$A|%h=H|%f=F.txt|%i=I|referenz=R|%si=S|%proprium=P"));

    EXPECT_EQ(HoleKategorieKennung(QStringLiteral("$D|x")), QStringLiteral("D"));
    // A string that doesn't begin with "$" gets the letter S, and a "$" with nothing behind it
    // gives a blank, so a caller always has one character here.
    EXPECT_EQ(HoleKategorieKennung(QStringLiteral("Lob")), QStringLiteral("S"));
    EXPECT_EQ(HoleKategorieKennung(QStringLiteral("$")), QStringLiteral(" "));

    QString titel = QStringLiteral("$T|%t=GL|%b=x");
    EXPECT_EQ(HoleTitelParameter(titel), QStringLiteral("GL"));
    EXPECT_EQ(titel, QStringLiteral("$T|%b=x"));
    // The title is removed only as a parameter: the free word "Lob" at the front has the same
    // value and stays.
    QString frei = QStringLiteral("Lob|%t=Lob|Dank");
    EXPECT_EQ(HoleTitelParameter(frei), QStringLiteral("Lob"));
    EXPECT_EQ(frei, QStringLiteral("Lob|Dank"));
    // A string too short to hold a parameter gives an empty title.
    QString kurz = QStringLiteral("x");
    EXPECT_EQ(HoleTitelParameter(kurz), QString());
}

} // namespace service_form_generator_test
