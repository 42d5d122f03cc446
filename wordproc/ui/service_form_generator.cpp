/*
 * Builds a service form in a text control from a list of tagged lines. Each line adds to the state
 * of the current element or closes it, and a closed element is written as a heading field, wording
 * and a search field, named after its running number. With a main form in TXH, heading and search
 * fields are written only if it has a field of the same name, so both runs must count alike. An
 * empty sub-form name means that the main form itself is generated. A section is written late,
 * when its first element opens.
 */
#include "wordproc/ui/service_form_generator.h"

#include "core/string_lists.h"
#include "core/string_routines.h"
#include "wordproc/planner/planner_record.h"
#include "wordproc/ui/text_fields.h"

#include <QFileInfo>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

namespace {

// Fields of a form cannot be typed into; the control's value for that.
constexpr int kFeldGeschuetzt = 19;
// Paragraph frames: a line below a heading, none below the text.
constexpr int kRahmenUnten = 8;
constexpr int kRahmenUntenAus = 2048;
// Colours are 0x00BBGGRR.
constexpr int kFarbeUeberschrift = 0xFF0000;
constexpr int kFarbeInfo = 0xFF00FF;

const QString kFormZeilenende = QStringLiteral("\r\n");

// The caret's format without the properties of a field, so that what is
// written next does not become part of the field just written.
void feldformatAblegen(TTavTXTextControl &TX)
{
    QTextEdit *e = TX.Editor();
    e->setCurrentCharFormat(OhneFeldEigenschaften(e->textCursor().charFormat()));
}

// An empty paragraph is as high as its own mark's font, not the one set for
// typing: the thin line below a heading gets the small size there too.
void leererAbsatzWieEingabe(TTavTXTextControl &TX)
{
    const QTextCursor c = TX.Editor()->textCursor();
    if (c.hasSelection() || c.block().length() != 1)
        return;
    QTextCursor(c.block()).setBlockCharFormat(OhneFeldEigenschaften(c.charFormat()));
}

// The slot tags: "<suche" d ">", "<erklärung" d ">", "<auswahl" d ">".
bool slotTag(const QString &Zeile, int &Nr)
{
    // Nr becomes the index into the slot array: "<erklärung3>" gives kErklaerungErster + 3. Only
    // one digit is read. A tag without a digit gives -1 but still counts as found, so the caller
    // uses up the line and keeps its slot.
    static const std::pair<const char16_t *, int> kNamen[] = {
        {u"<suche", 0}, {u"<erklärung", kErklaerungErster}, {u"<auswahl", kAuswahlErster}};
    for (const auto &[name, erster] : kNamen) {
        const QString n = QString::fromUtf16(name);
        const qsizetype p = Zeile.indexOf(n);
        if (p < 0)
            continue;
        const qsizetype z = p + n.size();
        // isDigit also accepts the digits of other scripts, for which subtracting u'0' would give
        // a wrong number.
        if (z < Zeile.size() && Zeile.at(z).isDigit() && Zeile.at(z).unicode() < 128)
            Nr = erster + (Zeile.at(z).unicode() - u'0');
        else
            Nr = -1;
        return true;
    }
    return false;
}

} // namespace

TFormulargenerierer::TFormulargenerierer(TTavTXTextControl *ATX) : TX(ATX) {}

void TFormulargenerierer::Formulargenerierung(const QString &AKuerzel, const QString &Datei,
                                              int Abschnitt, const QStringList &SL,
                                              const QString &UName)
{
    Kuerzel = AKuerzel;
    FDatei = Datei;
    Hauptformular = UName.isEmpty();
    UnterformularName = true;
    UnterformularInhalt = true;
    UnterformularAnfang = false;
    SucheNr = 0;
    isAbschnitt = false;
    // One less than the wanted number, because elementSchreiben counts up before it writes: with
    // Abschnitt 1 the first section gets 1.
    AbschnittNummer1 = Abschnitt - 1;
    AbschnittNummer2 = 0;
    FUName = UName;
    elementZuruecksetzen();
    for (const QString &zeile : SL) {
        S = zeile.trimmed();
        zeileVerarbeiten();
    }
}

void TFormulargenerierer::elementZuruecksetzen()
{
    DiesesElementNicht = false;
    FName.clear();
    FWinfahne.clear();
    FWortlaut1.clear();
    FWortlaut2.clear();
    InUnterformularDrin = true;
    UnterformularParameter.clear();
    for (int i = 0; i < kSucheAnzahl; ++i) {
        Suche[size_t(i)].Leeren();
        // Leeren has just cleared the slot, so the kind of the explanation slots has to be set
        // again after it.
        if (i >= kErklaerungErster && i < kAuswahlErster)
            Suche[size_t(i)].feldtyp = QStringLiteral("E");
    }
    SucheNr = 0;
}

void TFormulargenerierer::zeileVerarbeiten()
{
    auto hat = [this](const char16_t *Name) {
        return HatOeffnendenTag(S, QString::fromUtf16(Name));
    };
    auto inhalt = [this](const char16_t *Name) { return TagInhalt(S, QString::fromUtf16(Name)); };
    // Bound to the slot chosen by an earlier line; a slot tag changes SucheNr for the lines after
    // it.
    TSuchangaben &slot = Suche[size_t(SucheNr)];

    if (hat(u"abschnitt")) {
        isAbschnitt = true;
        elementZuruecksetzen();
        return;
    }
    if (hat(u"element") || hat(u"fakultativ-element")) {
        // The first element behind a section tag ends the section's own data, which is written as
        // a section heading before the reset clears it.
        if (isAbschnitt) {
            elementSchreiben(true);
            isAbschnitt = false;
        }
        elementZuruecksetzen();
        return;
    }
    if (hat(u"name")) {
        FName = inhalt(u"name");
        return;
    }
    // In a sub-form run the list shuts the element out until an entry with the form's own name
    // lets it in again.
    if (hat(u"unterformulare")) {
        if (!Hauptformular)
            InUnterformularDrin = false;
        return;
    }
    if (hat(u"unterformular")) {
        if (Hauptformular)
            return;
        const QString text = inhalt(u"unterformular");
        // An entry is the form's name, a colon and the switches: "X:Name,Anfang" gives sub-form X
        // the heading and the first line, but not the wording.
        if (ExtractWordL(1, text, u":") != FUName)
            return;
        UnterformularParameter = ExtractWordL(2, text, u":");
        InUnterformularDrin = true;
        UnterformularName = UnterformularParameter.contains(u"Name");
        UnterformularInhalt = UnterformularParameter.contains(u"Inhalt");
        UnterformularAnfang = UnterformularParameter.contains(u"Anfang");
        return;
    }
    if (hat(u"winfahne")) {
        FWinfahne = inhalt(u"winfahne");
        return;
    }
    if (hat(u"wortlaut1")) {
        FWortlaut1 = inhalt(u"wortlaut1");
        return;
    }
    if (hat(u"wortlaut2")) {
        FWortlaut2 = inhalt(u"wortlaut2");
        return;
    }
    if (int nr = 0; slotTag(S, nr)) {
        if (nr >= 0)
            SucheNr = nr;
        return;
    }
    if (hat(u"suchauftrag")) {
        slot.kategorien.clear();
        return;
    }
    const std::pair<const char16_t *, QString TSuchangaben::*> felder[] = {
        {u"auto", &TSuchangaben::auto_},
        {u"beschriftung", &TSuchangaben::beschriftung},
        {u"textausgabe", &TSuchangaben::textausgabe},
        {u"ziel", &TSuchangaben::ziel},
        {u"aktion", &TSuchangaben::aktion},
        {u"form", &TSuchangaben::form},
        {u"steuerinfo", &TSuchangaben::steuerinfo},
        {u"proprium", &TSuchangaben::proprium},
    };
    for (const auto &[name, feld] : felder)
        if (hat(name)) {
            slot.*feld = inhalt(name);
            return;
        }
    if (hat(u"kategorie")) {
        // Categories collect with a leading bar, so A and B give "|A|B"; a suchauftrag tag starts
        // the collection anew.
        slot.kategorien += u'|' + inhalt(u"kategorie");
        return;
    }
    if (S.contains(u"</element>") || S.contains(u"</fakultativ-element>"))
        elementSchreiben(false);
    if (S.contains(u"</abschnitt>"))
        isAbschnitt = false;
}

// Section 3 gives "_3", its second element "_3_2". The same suffix in main form and sub-form is
// what lets SucheFeldAnhandName pair their fields.
QString TFormulargenerierer::namensZusatz() const
{
    QString z = u'_' + QString::number(AbschnittNummer1);
    if (AbschnittNummer2 > 0)
        z += u'_' + QString::number(AbschnittNummer2);
    return z;
}

void TFormulargenerierer::schreibe(const QString &Text)
{
    if (Text.isEmpty())
        return;
    // At the start of a paragraph the caret takes the format of the text
    // behind it, which may be a field: the part is written beside it.
    feldformatAblegen(*TX);
    TX->SetSelText(Text);
}

void TFormulargenerierer::stil(int Groesse, int Farbe, const QString &Schrift, int Rahmen)
{
    TX->SetFontSize(Groesse);
    TX->SetForeColor(Farbe);
    if (!Schrift.isEmpty())
        TX->SetFontName(Schrift);
    TX->SetFrameStyle(Rahmen);
}

int TFormulargenerierer::feldSchreiben(const QString &Text, int Art, const QString &Name,
                                       const QString &Inhalt, bool Pruefen, TTxFeldData &FD)
{
    // Returns 0 and writes nothing when the main form has no field of this name. Without TXH the
    // check is skipped.
    if (Pruefen && TXH && TXH->SucheFeldAnhandName(Name) == 0)
        return 0;
    feldformatAblegen(*TX);
    const int id = TX->FieldInsert(Text);
    if (id == 0)
        return 0;
    TX->SetFieldEditAttr(kFeldGeschuetzt);
    TTavTXTextControl::LoescheFeldDaten(FD);
    FD.VerweisTyp = Art;
    FD.VerweisName = Name;
    FD.VerweisInhalt = Inhalt;
    TX->SetzeFeldDaten(FD, id);
    feldformatAblegen(*TX);
    return id;
}

void TFormulargenerierer::wortlautSchreiben(const QString &Text)
{
    if (Text.isEmpty())
        return;
    QString t = Text;
    t.replace(QStringLiteral("<nl>"), QStringLiteral("\n"));
    static const QString kMarke = QStringLiteral("[Variable-Tagesname]");
    // Only the first marker becomes a date field, with the text before and after it written around
    // it. The text in the field is a placeholder: being of kind vtTermin, the field gets its real
    // text from TermineUebernehmen.
    const qsizetype p = t.indexOf(kMarke);
    if (p < 0) {
        schreibe(t + u'\n');
        return;
    }
    schreibe(t.left(p));
    TTxFeldData fd;
    feldSchreiben(QStringLiteral("(Variable-Tagesname)"), vtTermin,
                  QStringLiteral("FeldDatum") + namensZusatz(), LeererDatumsfeldInhalt(Kuerzel),
                  false, fd);
    schreibe(t.mid(p + kMarke.size()) + u'\n');
}

void TFormulargenerierer::elementSchreiben(bool Abschnitt)
{
    // Counting comes before the test for the sub-form, so elements left out still use up their
    // number. Otherwise the names in a sub-form would no longer match those in the main form.
    if (Abschnitt) {
        ++AbschnittNummer1;
        AbschnittNummer2 = 0;
    } else {
        ++AbschnittNummer2;
    }
    if (!InUnterformularDrin)
        return;

    QString suchtext, erklaerung;
    QString auswahl = QStringLiteral("$#|%formular=") + FDatei + kFormZeilenende;
    for (int i = 0; i < kSucheAnzahl; ++i) {
        TSuchangaben &s = Suche[size_t(i)];
        s.Ergebnis = SteuerstringBauen(s, i, Kuerzel);
        if (s.Ergebnis.isEmpty())
            continue;
        // The slot's index decides where its string goes: the search first, from kErklaerungErster
        // the explanation, from kAuswahlErster the choice.
        QString &ziel = i < kErklaerungErster ? suchtext
                                              : (i < kAuswahlErster ? erklaerung : auswahl);
        ziel += s.Ergebnis + kFormZeilenende;
    }
    // The switch goes behind the first two characters; min keeps the position inside a shorter
    // text. A search text that was empty is not empty after this, so the search field below is
    // attempted too. FelderAusHauptformular looks for exactly this string.
    if (UnterformularAnfang)
        suchtext.insert(std::min<qsizetype>(2, suchtext.size()), QStringLiteral("|%anfang=1"));

    TX->SetFormatSelection(true);
    feldformatAblegen(*TX);
    TX->SetFontBold(0);
    if (!DiesesElementNicht) {
        if (UnterformularName) {
            stil(11, kFarbeUeberschrift, QStringLiteral("Arial Black"), kRahmenUnten);
            TX->SetAlignment(0);
            TX->SetFrameLineWidth(0);
            TX->SetFrameDistance(0);
            // The heading is the test for the whole element: if the main form has no field of that
            // name, nothing of the element is written.
            if (feldSchreiben(FName, vtAbschnitt, QStringLiteral("FeldAbschnitt") + namensZusatz(),
                              auswahl, true, FDAbsch)
                == 0) {
                DiesesElementNicht = true;
                return;
            }
            schreibe(QStringLiteral("  "));
            if (Hauptformular) {
                stil(10, kFarbeInfo, QStringLiteral("Segoe UI"), kRahmenUnten);
                feldSchreiben(QStringLiteral("(Info)"), vtInfo,
                              QStringLiteral("FeldInfo") + namensZusatz(), erklaerung, false,
                              FDInfo);
            }
            schreibe(QStringLiteral("\n"));
            // Size, colour and frame are set before the empty paragraph takes over the caret's
            // format, so that its height follows the small size.
            TX->SetFontSize(4);
            TX->SetForeColor(0);
            TX->SetFrameStyle(kRahmenUntenAus);
            leererAbsatzWieEingabe(*TX);
            schreibe(QStringLiteral("\n"));
        }
        if (UnterformularInhalt || UnterformularAnfang) {
            stil(10, 0, QStringLiteral("Segoe UI"), kRahmenUntenAus);
            if (UnterformularInhalt)
                wortlautSchreiben(FWortlaut1);
            // A section gets its first wording only; the search field, the second wording and the
            // closing line breaks belong to elements.
            if (!Abschnitt) {
                stil(10, 0, QStringLiteral("Segoe UI"), kRahmenUntenAus);
                if (!suchtext.isEmpty())
                    feldSchreiben(QStringLiteral("<leeres Feld>"), vtSuche,
                                  QStringLiteral("FeldSuche") + namensZusatz(), suchtext, true,
                                  FDSuch);
                schreibe(QStringLiteral("\n"));
                if (UnterformularInhalt)
                    wortlautSchreiben(FWortlaut2);
                schreibe(QStringLiteral("\n"));
            }
        }
    }
}

void FormularErzeugenAusListe(const QString &Kuerzel, const QString &Datei, const QString &UName,
                              int Abschnitt, TTavTXTextControl *TXH, TTavTXTextControl *TX,
                              const QStringList &SL)
{
    if (!TX)
        return;
    TFormulargenerierer g(TX);
    // A null TXH switches off the comparison with a main form.
    g.TXH = TXH;
    g.Formulargenerierung(Kuerzel, Datei, Abschnitt, SL, UName);
}

void FormularErzeugenAusDatei(const QString &Kuerzel, const QString &Pfad, const QString &Datei,
                              int Abschnitt, TTavTXTextControl *TXH, TTavTXTextControl *TX,
                              const QString &UName)
{
    // A path that names no file, or a file that cannot be loaded, leaves the document as it is.
    if (Pfad.isEmpty() || !QFileInfo(Pfad).isFile())
        return;
    TTavStringList zeilen;
    if (!zeilen.LoadFromFile(Pfad))
        return;
    FormularErzeugenAusListe(Kuerzel, Datei, UName, Abschnitt, TXH, TX, zeilen);
}
