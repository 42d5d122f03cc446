/*
 * Builds the German dialogs for characters, paragraphs, tab stops, find and replace, and tables.
 * The font, paragraph and table dialogs only lay out widgets: the caller fills the public fields
 * beforehand and reads them once the dialog is accepted. The tab dialog edits its own copy of the
 * stops, taken in by SetzeTabs and handed back by Tabs. The find dialog works directly on the
 * control instead, through a reference, so the control has to outlive it.
 */
#include "wordproc/ui/text_control_dialogs.h"

#include "wordproc/ui/text_control.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// An inch is 2.54 cm or 1440 twips. Rounds to the nearest twip: 1.00 cm is 566.93 and becomes 567.
int ZentimeterZuTwips(double Zentimeter) { return int(std::lround(Zentimeter * 1440.0 / 2.54)); }

// Rounds to the two decimals the cm fields show, so the way back is not exact: 568 twips gives
// 1.00 cm, which converts to 567.
double TwipsZuZentimeter(int Twips) { return std::round(Twips * 2.54 / 1440.0 * 100.0) / 100.0; }

namespace {

// OK and Cancel only close the dialog with their result; no value is checked or applied here. D
// owns the button box.
QDialogButtonBox *okAbbrechen(QDialog *D)
{
    auto *knoepfe = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, D);
    // Set by hand so that the captions do not depend on a loaded Qt translation.
    knoepfe->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    knoepfe->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    QObject::connect(knoepfe, &QDialogButtonBox::accepted, D, &QDialog::accept);
    QObject::connect(knoepfe, &QDialogButtonBox::rejected, D, &QDialog::reject);
    return knoepfe;
}

// The spin box pulls a value outside Min..Max to the nearer limit, so what a caller sets can
// differ from what it reads back.
QDoubleSpinBox *zahlFeld(QWidget *Eltern, double Min, double Max, int Stellen,
                         const QString &Einheit)
{
    auto *f = new QDoubleSpinBox(Eltern);
    f->setRange(Min, Max);
    f->setDecimals(Stellen);
    f->setSuffix(Einheit);
    return f;
}

// Ordered by tab type, index = type - 1: type 4 is entry 3, "Dezimal". The combo box and the list
// both rely on this order.
const char16_t *const kTabArten[] = {u"Links", u"Rechts", u"Zentriert", u"Dezimal"};

} // namespace

TTXFontDialog::TTXFontDialog(QWidget *Parent) : QDialog(Parent)
{
    setWindowTitle(QStringLiteral("Zeichen"));
    auto *form = new QFormLayout;
    Schrift = new QFontComboBox(this);
    Groesse = new QSpinBox(this);
    Groesse->setRange(1, 1638);
    Fett = new QCheckBox(QStringLiteral("&Fett"), this);
    Kursiv = new QCheckBox(QStringLiteral("&Kursiv"), this);
    Unterstrichen = new QCheckBox(QStringLiteral("&Unterstrichen"), this);
    // addRow makes the field the buddy of its label, so the letter after & jumps to it. Letters
    // must stay distinct within the dialog, check boxes included.
    form->addRow(QStringLiteral("&Schriftart:"), Schrift);
    form->addRow(QStringLiteral("&Größe:"), Groesse);
    form->addRow(Fett);
    form->addRow(Kursiv);
    form->addRow(Unterstrichen);
    auto *l = new QVBoxLayout(this);
    l->addLayout(form);
    l->addWidget(okAbbrechen(this));
}

TTXParagraphDialog::TTXParagraphDialog(QWidget *Parent) : QDialog(Parent)
{
    setWindowTitle(QStringLiteral("Absatz"));
    auto *form = new QFormLayout;
    Ausrichtung = new QComboBox(this);
    // The index is the alignment code callers exchange, so reordering the entries would change its
    // meaning.
    Ausrichtung->addItems({QStringLiteral("Linksbündig"), QStringLiteral("Rechtsbündig"),
                           QStringLiteral("Zentriert"), QStringLiteral("Blocksatz")});
    EinzugLinks = zahlFeld(this, 0, 50, 2, QStringLiteral(" cm"));
    EinzugRechts = zahlFeld(this, 0, 50, 2, QStringLiteral(" cm"));
    // The only indent that may be negative, for a first line that starts left of the others.
    ErsteZeile = zahlFeld(this, -50, 50, 2, QStringLiteral(" cm"));
    AbstandVor = zahlFeld(this, 0, 500, 1, QStringLiteral(" pt"));
    AbstandNach = zahlFeld(this, 0, 500, 1, QStringLiteral(" pt"));
    Zeilenabstand = new QSpinBox(this);
    // A new spin box holds 0, which this range lifts to 50; unless the caller sets a value, the
    // dialog shows 50 %, not 100 %.
    Zeilenabstand->setRange(50, 500);
    Zeilenabstand->setSuffix(QStringLiteral(" %"));
    form->addRow(QStringLiteral("&Ausrichtung:"), Ausrichtung);
    form->addRow(QStringLiteral("Einzug &links:"), EinzugLinks);
    form->addRow(QStringLiteral("Einzug &rechts:"), EinzugRechts);
    form->addRow(QStringLiteral("&Erste Zeile:"), ErsteZeile);
    form->addRow(QStringLiteral("Abstand &vor:"), AbstandVor);
    form->addRow(QStringLiteral("Abstand &nach:"), AbstandNach);
    form->addRow(QStringLiteral("&Zeilenabstand:"), Zeilenabstand);
    auto *l = new QVBoxLayout(this);
    l->addLayout(form);
    l->addWidget(okAbbrechen(this));
}

// FTabs holds the data and Liste merely displays it: row i is FTabs[i]. Each button therefore
// changes FTabs first and then calls zeigen. Cancel does not undo these changes, so Tabs is meant
// to be read only after the dialog was accepted.
TTXTabDialog::TTXTabDialog(QWidget *Parent) : QDialog(Parent)
{
    setWindowTitle(QStringLiteral("Tabulatoren"));
    Liste = new QListWidget(this);
    Position = zahlFeld(this, 0, 100, 2, QStringLiteral(" cm"));
    Art = new QComboBox(this);
    for (const char16_t *a : kTabArten)
        Art->addItem(QString::fromUtf16(a));
    Setzen = new QPushButton(QStringLiteral("&Setzen"), this);
    Loeschen = new QPushButton(QStringLiteral("&Löschen"), this);
    AlleLoeschen = new QPushButton(QStringLiteral("&Alle löschen"), this);
    connect(Setzen, &QPushButton::clicked, this, [this] {
        const int pos = ZentimeterZuTwips(Position->value());
        // A stop already at this twip position is replaced, not doubled: with (567, 1) present,
        // setting 1.00 cm as "Dezimal" leaves (567, 4).
        std::erase_if(FTabs, [pos](const auto &t) { return t.first == pos; });
        FTabs.emplace_back(pos, Art->currentIndex() + 1);
        std::sort(FTabs.begin(), FTabs.end());
        zeigen();
    });
    connect(Loeschen, &QPushButton::clicked, this, [this] {
        const int i = Liste->currentRow();
        // currentRow is -1 when no row is chosen.
        if (i >= 0 && i < int(FTabs.size()))
            FTabs.erase(FTabs.begin() + i);
        zeigen();
    });
    connect(AlleLoeschen, &QPushButton::clicked, this, [this] {
        FTabs.clear();
        zeigen();
    });
    connect(Liste, &QListWidget::currentRowChanged, this, [this](int i) {
        // Clearing the list in zeigen can report row -1; the input fields then keep their values.
        if (i >= 0 && i < int(FTabs.size())) {
            Position->setValue(TwipsZuZentimeter(FTabs[size_t(i)].first));
            // A type outside 1..4 shows as the nearest one, 0 as "Links"; the stored type stays
            // until the stop is set anew.
            Art->setCurrentIndex(std::clamp(FTabs[size_t(i)].second, 1, 4) - 1);
        }
    });
    auto *zeile = new QHBoxLayout;
    zeile->addWidget(Position);
    zeile->addWidget(Art);
    auto *knoepfe = new QHBoxLayout;
    knoepfe->addWidget(Setzen);
    knoepfe->addWidget(Loeschen);
    knoepfe->addWidget(AlleLoeschen);
    auto *l = new QVBoxLayout(this);
    l->addWidget(Liste);
    l->addLayout(zeile);
    l->addLayout(knoepfe);
    l->addWidget(okAbbrechen(this));
}

// Sorted at once, since rows and indexes must agree from the start. Duplicate positions in the
// input are kept.
void TTXTabDialog::SetzeTabs(const std::vector<std::pair<int, int>> &Tabs)
{
    FTabs = Tabs;
    std::sort(FTabs.begin(), FTabs.end());
    zeigen();
}

std::vector<std::pair<int, int>> TTXTabDialog::Tabs() const { return FTabs; }

// Rebuilds the list from FTabs, which drops the current row. The German locale gives a decimal
// comma: (567, 1) reads "1,00 cm  Links".
void TTXTabDialog::zeigen()
{
    Liste->clear();
    for (const auto &[pos, art] : FTabs)
        Liste->addItem(QStringLiteral("%1 cm  %2")
                           .arg(QLocale(QLocale::German).toString(TwipsZuZentimeter(pos), 'f', 2),
                                QString::fromUtf16(kTabArten[std::clamp(art, 1, 4) - 1])));
}

TTXFindReplaceDialog::TTXFindReplaceDialog(TTXTextControl &Control, bool MitErsetzen,
                                           QWidget *Parent)
    : QDialog(Parent), FControl(Control)
{
    setWindowTitle(MitErsetzen ? QStringLiteral("Ersetzen") : QStringLiteral("Suchen"));
    auto *form = new QFormLayout;
    Suchen = new QLineEdit(this);
    ErsetzenDurch = new QLineEdit(this);
    GrossKlein = new QCheckBox(QStringLiteral("&Groß-/Kleinschreibung beachten"), this);
    GanzeWoerter = new QCheckBox(QStringLiteral("Nur ganze &Wörter"), this);
    form->addRow(QStringLiteral("&Suchen nach:"), Suchen);
    form->addRow(QStringLiteral("&Ersetzen durch:"), ErsetzenDurch);
    form->addRow(GrossKlein);
    form->addRow(GanzeWoerter);
    Weitersuchen = new QPushButton(QStringLiteral("&Weitersuchen"), this);
    Ersetzen = new QPushButton(QStringLiteral("&Ersetzen"), this);
    AlleErsetzen = new QPushButton(QStringLiteral("&Alle ersetzen"), this);
    auto *schliessen = new QPushButton(QStringLiteral("Schließen"), this);
    // The replace widgets are hidden, not left out, so their pointers stay valid for the methods
    // in both modes. The label needs hiding as well, because it is a widget of its own.
    if (!MitErsetzen) {
        ErsetzenDurch->hide();
        form->labelForField(ErsetzenDurch)->hide();
        Ersetzen->hide();
        AlleErsetzen->hide();
    }
    connect(Weitersuchen, &QPushButton::clicked, this, [this] { weitersuchen(); });
    connect(Ersetzen, &QPushButton::clicked, this, [this] { ersetzen(); });
    connect(AlleErsetzen, &QPushButton::clicked, this, [this] { alleErsetzen(); });
    connect(schliessen, &QPushButton::clicked, this, &QDialog::accept);
    auto *knoepfe = new QHBoxLayout;
    knoepfe->addWidget(Weitersuchen);
    knoepfe->addWidget(Ersetzen);
    knoepfe->addWidget(AlleErsetzen);
    knoepfe->addWidget(schliessen);
    auto *l = new QVBoxLayout(this);
    l->addLayout(form);
    l->addLayout(knoepfe);
}

// Adds 1 for matching case and 2 for whole words to the constant 16; with both boxes checked the
// result is 19.
int TTXFindReplaceDialog::optionen() const
{
    return 16 | (GrossKlein->isChecked() ? 1 : 0) | (GanzeWoerter->isChecked() ? 2 : 0);
}

// Starts behind the current selection so that the same hit is not found twice: a hit at 10 of
// length 4 continues at 14. An empty search text returns false and leaves Gefunden as it was.
bool TTXFindReplaceDialog::weitersuchen()
{
    if (Suchen->text().isEmpty())
        return false;
    Gefunden = FControl.Find(Suchen->text(), FControl.SelStart() + FControl.SelLength(),
                             optionen());
    return Gefunden >= 0;
}

void TTXFindReplaceDialog::ersetzen()
{
    // The hit selected by the last search is replaced, then the next one found.
    const Qt::CaseSensitivity cs = GrossKlein->isChecked() ? Qt::CaseSensitive
                                                           : Qt::CaseInsensitive;
    // Replaces only if the selection equals the search text under the chosen case rule; otherwise
    // the button just searches. The count runs on from press to press until alleErsetzen resets
    // it.
    if (FControl.SelLength() > 0 && FControl.SelText().compare(Suchen->text(), cs) == 0) {
        FControl.SetSelText(ErsetzenDurch->text());
        ++Ersetzt;
    }
    weitersuchen();
}

// Works from the start of the text whatever the selection, and relies on Find selecting its hit
// for SetSelText to replace. Gefunden is negative afterwards, since that ends the loop.
int TTXFindReplaceDialog::alleErsetzen()
{
    Ersetzt = 0;
    if (Suchen->text().isEmpty())
        return 0;
    int ab = 0;
    while ((Gefunden = FControl.Find(Suchen->text(), ab, optionen())) >= 0) {
        FControl.SetSelText(ErsetzenDurch->text());
        // Continues behind the inserted text: a hit at 5 replaced by three characters goes on at
        // 8. Otherwise replacing "a" by "aa" would never end.
        ab = Gefunden + int(ErsetzenDurch->text().size());
        ++Ersetzt;
    }
    return Ersetzt;
}

TTXTableAttrDialog::TTXTableAttrDialog(QWidget *Parent) : QDialog(Parent)
{
    setWindowTitle(QStringLiteral("Tabelle"));
    auto *form = new QFormLayout;
    Spaltenbreite = zahlFeld(this, 0, 100, 2, QStringLiteral(" cm"));
    // Qt shows this text in place of the minimum, so a width of 0 reads "automatisch".
    Spaltenbreite->setSpecialValueText(QStringLiteral("automatisch"));
    Rahmenbreite = zahlFeld(this, 0, 12, 1, QStringLiteral(" pt"));
    Innenabstand = zahlFeld(this, 0, 72, 1, QStringLiteral(" pt"));
    MitHintergrund = new QCheckBox(QStringLiteral("&Hintergrundfarbe"), this);
    Hintergrund = new QLineEdit(this);
    Hintergrund->setPlaceholderText(QStringLiteral("#rrggbb"));
    form->addRow(QStringLiteral("&Spaltenbreite:"), Spaltenbreite);
    form->addRow(QStringLiteral("&Rahmenbreite:"), Rahmenbreite);
    form->addRow(QStringLiteral("&Innenabstand:"), Innenabstand);
    // The check box takes the place of the row's label. The colour is free text, and its form is
    // only hinted at by the placeholder.
    form->addRow(MitHintergrund, Hintergrund);
    auto *l = new QVBoxLayout(this);
    l->addLayout(form);
    l->addWidget(okAbbrechen(this));
}
