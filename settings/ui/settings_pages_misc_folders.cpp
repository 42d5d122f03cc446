/*
 * Builds two settings pages that edit folder paths, one for the files the user creates and one for
 * the text editions. Each page keeps its widgets as rows in Zeilen, and only Uebernehmen writes
 * the texts of those rows to the configuration that KfgProgramm returns. The first page fills its
 * rows in SetzeDaten, the second already in its constructor from GlobalState.FKfg. Both let the
 * user pick folders through GlobalVerzeichnisAuswaehlen and report edits through Change.
 */
#include "settings/ui/settings_pages_misc_frames.h"

#include "core/configuration_record.h"
#include "core/file_utils.h"
#include "core/program_state.h"
#include "platform/desktop.h"
#include "settings/ui/language_text.h"
#include "settings/ui/settings_pages_misc_helpers.h"

#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

// Both pages call this without testing it, so a replacement must hold a callable; an empty
// std::function would throw std::bad_function_call on the click.
std::function<QString(QWidget *Owner, const QString &StartOrdner)> GlobalVerzeichnisAuswaehlen =
    [](QWidget *Owner, const QString &StartOrdner) {
        return QFileDialog::getExistingDirectory(Owner, QStringLiteral("Verzeichnis auswählen"),
                                                 StartOrdner);
    };

namespace {

// Removes all trailing slashes and backslashes but keeps at least one character: "/data/notes//"
// becomes "/data/notes", while "/" and an empty text come back unchanged.
QString ohneEndtrenner(QString Pfad)
{
    while (Pfad.size() > 1 && (Pfad.endsWith(u'/') || Pfad.endsWith(u'\\')))
        Pfad.chop(1);
    return Pfad;
}

// Key i belongs to row i of Zeilen, so the order must match texte and namen in the constructor. A
// swap would load and store one folder under the key of another.
constexpr TKfgStrings kEigeneVerzeichnisse[] = {ksVerzEigen, ksVerzTextv, ksVerzStellenlisten,
                                                ksVerzNotizen};

} // namespace

// --- "Verzeichnisse" --------------------------------------------------------------

TFrameKfgVerzeichnisse::TFrameKfgVerzeichnisse(QWidget *Owner) : TFrameKfgBasis(Owner)
{
    setObjectName(QStringLiteral("FrameKfgVerzeichnisse"));
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    l->addWidget(KfgErklaerungLabel(
        this, 0,
        QStringLiteral("Verzeichnisse für die Dateien, die Sie selbst mit dem Programm erzeugen. "
                       "Änderungen werden ab dem nächsten Programmstart übernommen.")));
    auto *raster = new QGridLayout;
    l->addLayout(raster);
    l->addStretch();
    const char *const texte[] = {"A&ndere Daten", "Dokumente der &internen Textverarbeitung",
                                 "Stellenl&isten", "N&otizen und Notiz-Themen"};
    const char *const namen[] = {"Eigen", "Textv", "Stellenlisten", "Notizen"};
    int zeile = 0;
    // The limit 4 is the length of texte, namen and kEigeneVerzeichnisse; a further folder needs
    // an entry in all three and a higher limit here.
    for (int i = 0; i < 4; ++i) {
        TZeile z;
        z.Edit = new QLineEdit(this);
        z.Edit->setObjectName(QStringLiteral("Edit") + QString::fromLatin1(namen[i]));
        auto *t = new QLabel(QString::fromUtf8(texte[i]), this);
        // The ampersand in the label text defines an Alt shortcut; the buddy makes that shortcut
        // move the focus to the field.
        t->setBuddy(z.Edit);
        z.Auswahl = new QToolButton(this);
        z.Auswahl->setObjectName(QStringLiteral("BitBtn") + QString::fromLatin1(namen[i]));
        z.Auswahl->setText(QStringLiteral("..."));
        z.Oeffnen = new QToolButton(this);
        z.Oeffnen->setObjectName(QStringLiteral("BitBtnOeffnen") + QString::fromLatin1(namen[i]));
        z.Oeffnen->setText(QStringLiteral("Öffnen"));
        z.Oeffnen->setToolTip(QStringLiteral("Verzeichnis anzeigen"));
        // Each folder takes two grid rows, the label above and the field with its buttons below.
        // zeile advances after the label and after the last button, so folder i uses rows 2i and
        // 2i+1, and the program folder after the loop lands in rows 8 and 9.
        raster->addWidget(t, zeile++, 0, 1, 3);
        raster->addWidget(z.Edit, zeile, 0);
        raster->addWidget(z.Auswahl, zeile, 1);
        raster->addWidget(z.Oeffnen, zeile++, 2);
        // The lambdas copy this pointer because z ends with the loop pass, while the field lives
        // as long as the page that is its parent.
        QLineEdit *e = z.Edit;
        connect(z.Auswahl, &QToolButton::clicked, this, [this, e] { AuswahlClick(e); });
        connect(z.Oeffnen, &QToolButton::clicked, this, [this, e] { OeffnenClick(e); });
        // textEdited comes only from typing, not from setText, so loading the page in SetzeDaten
        // does not count as a change.
        connect(e, &QLineEdit::textEdited, this, [this, e] { Change(e); });
        Zeilen.push_back(z);
    }
    raster->addWidget(new QLabel(QStringLiteral("Dateien des Programms"), this), zeile++, 0, 1, 3);
    EditProgramm = new QLineEdit(this);
    EditProgramm->setObjectName(QStringLiteral("EditProgramm"));
    // This field is for display: SetzeDaten fills it from GlobalState, and Uebernehmen does not
    // store it.
    EditProgramm->setReadOnly(true);
    raster->addWidget(EditProgramm, zeile, 0);
    KontextmenuesUnterdruecken();
}

// Without a configuration the rows keep their present texts, but the program folder is still shown
// because it comes from GlobalState.
void TFrameKfgVerzeichnisse::SetzeDaten(TKfgFrameData Daten)
{
    TFrameKfgBasis::SetzeDaten(Daten);
    if (const TKnfLowData *k = KfgProgramm(Daten))
        for (size_t i = 0; i < Zeilen.size(); ++i) {
            const QString v = k->GetString(kEigeneVerzeichnisse[i]);
            Zeilen[i].Edit->setText(v);
            Zeilen[i].Edit->setToolTip(v);
        }
    const QString ini = GlobalState.folder(vt2Ini);
    EditProgramm->setText(ini);
    EditProgramm->setToolTip(ini);
}

// Writes all rows, edited or not. The separators are cut from the stored value only; the field
// keeps what was typed until the next SetzeDaten.
void TFrameKfgVerzeichnisse::Uebernehmen(TKfgFrameData Daten)
{
    TKnfLowData *k = KfgProgramm(Daten);
    if (!k)
        return;
    for (size_t i = 0; i < Zeilen.size(); ++i)
        k->SetString(kEigeneVerzeichnisse[i], ohneEndtrenner(Zeilen[i].Edit->text()));
}

void TFrameKfgVerzeichnisse::AuswahlClick(QLineEdit *Edit)
{
    const QString ordner = GlobalVerzeichnisAuswaehlen(this, Edit->text());
    if (ordner.isEmpty())
        return;
    Edit->setText(ordner);
    Edit->setToolTip(ordner);
    // setText emits no textEdited, so the change has to be reported by hand.
    Change(Edit);
}

// Works on an expanded copy of the text, so the field and the stored setting keep the unexpanded
// form. An empty result ends the method before any folder is created.
void TFrameKfgVerzeichnisse::OeffnenClick(QLineEdit *Edit)
{
    const QString ordner = ExpandEnvStr(Edit->text());
    if (ordner.isEmpty())
        return;
    // mkpath also creates missing parent folders and accepts a folder that already exists.
    QDir().mkpath(ordner);
    platform::openFolder(ordner);
}

// --- "Textausgaben" ---------------------------------------------------------------

QString TFrameKfgVerzText::Bezeichnung(int Eintrag)
{
    switch (Eintrag) {
    case 1:
        return QStringLiteral("Quellverzeichnis für Installation");
    case 2:
        return QStringLiteral("Alternatives Verzeichnis");
    case 3:
        return QStringLiteral("&2. alternatives Verzeichnis");
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
        // The visible number starts at 1: entry 4 reads as number 1 and entry 8 as number 5.
        return QStringLiteral("Texte der Sonderausgabe ") + QString::number(Eintrag - 3);
    case 9:
        return QStringLiteral("Texte der &Zuveri Riroz");
    case 10:
        return QStringLiteral("Texte anderer Textausgaben");
    default:
        return QString();
    }
}

TFrameKfgVerzText::TFrameKfgVerzText(QWidget *Owner) : TFrameKfgBasis(Owner)
{
    setObjectName(QStringLiteral("FrameKfgVerzText"));
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    l->addWidget(KfgErklaerungLabel(
        this, 0,
        QStringLiteral("Verzeichnisse für die Dateien von Textausgaben.  In der Regel müssen Sie "
                       "hier nichts ändern.")));
    ScrollBox = new QScrollArea(this);
    ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    auto *innen = new QWidget;
    // The paths are needed while the rows are built, because they decide whether entries 4 to 8
    // get a row. A path stored for such an entry later gets its row only when the page is
    // constructed anew.
    const TKnfLowData *k = GlobalState.FKfg;
    int n = 0;
    for (int e = 1; e <= 10; ++e) {
        const QString pfad = k ? k->Get_BibPfade(TBibPfadeIndex(e)) : QString();
        // Entries 4 to 8 appear only when they hold a path; the others appear even when empty.
        // With no configuration this leaves five rows: 1, 2, 3, 9 and 10.
        if ((e >= 4 && e <= 8 && pfad.isEmpty()) || Bezeichnung(e).isEmpty())
            continue;
        // n counts the rows shown, not the entries, so skipped entries leave no gap. A row is 54
        // pixels high, and rows after entry 3 sit 20 lower: with entries 4 to 8 skipped, entry 9
        // has n = 3 and y = 3 * 54 + 20 = 182.
        const int y = n * 54 + (e > 3 ? 20 : 0);
        ++n;
        TZeile z{e, new QLabel(Bezeichnung(e), innen), new QLineEdit(innen),
                 new QToolButton(innen)};
        z.Bez->setObjectName(QStringLiteral("Bez") + QString::number(e));
        z.Bez->setGeometry(5, y, 245, 21);
        z.Bez->setAttribute(Qt::WA_TranslucentBackground);
        z.Bez->setBuddy(z.Edit);
        z.Edit->setObjectName(QStringLiteral("Edit") + QString::number(e));
        z.Edit->setGeometry(0, y + 23, 245, 22);
        z.Edit->setText(pfad);
        z.Knopf->setObjectName(QStringLiteral("BitBtn") + QString::number(e));
        z.Knopf->setGeometry(250, y + 24, 22, 22);
        z.Knopf->setText(QStringLiteral("..."));
        z.Knopf->setToolTip(TLang::HoleStringW(e <= 2 ? 13040337 : 13040336));
        // Only entries 1 to 3 get a tooltip on the field, the language texts 13040338 to 13040340.
        if (e <= 3)
            z.Edit->setToolTip(TLang::HoleStringW(13040337 + e));
        // Captures the entry number and looks the row up at the click. A reference to z would
        // dangle after the loop pass, and one into Zeilen could dangle when push_back moves the
        // rows.
        connect(z.Knopf, &QToolButton::clicked, this, [this, e] {
            for (const TZeile &r : Zeilen)
                if (r.Eintrag == e)
                    KnopfClick(r);
        });
        connect(z.Edit, &QLineEdit::textEdited, this, [this, ed = z.Edit] { Change(ed); });
        Zeilen.push_back(z);
    }
    // Children placed with setGeometry give their parent no size hint, so the scrollable size is
    // set here. Five rows give 5 * 54 + 70 = 340 pixels.
    innen->setMinimumSize(275, n * 54 + 20 + 50);
    // The scroll area takes ownership of innen, which was created without a parent.
    ScrollBox->setWidget(innen);
    l->addWidget(ScrollBox, 1);
    ScrollBox->ensureVisible(0, 0);
    KontextmenuesUnterdruecken();
}

void TFrameKfgVerzText::SetzeDaten(TKfgFrameData Daten) { TFrameKfgBasis::SetzeDaten(Daten); }

// Entries 1 to 3 are replaced by the choice, while later ones collect folders separated by
// semicolons: "/a" followed by the choice "/b" becomes "/a;/b". A cancelled choice leaves the text
// alone.
void TFrameKfgVerzText::KnopfClick(const TZeile &Zeile)
{
    const QString ordner = GlobalVerzeichnisAuswaehlen(this, Zeile.Edit->text());
    if (ordner.isEmpty())
        return;
    // Entries of particular editions may hold several folders.
    if (Zeile.Eintrag > 3 && !Zeile.Edit->text().isEmpty())
        Zeile.Edit->setText(Zeile.Edit->text() + u';' + ordner);
    else
        Zeile.Edit->setText(ordner);
    Change(Zeile.Knopf);
}

void TFrameKfgVerzText::Uebernehmen(TKfgFrameData Daten)
{
    TKnfLowData *k = KfgProgramm(Daten);
    if (!k)
        return;
    for (const TZeile &z : Zeilen) {
        const TBibPfadeIndex i = TBibPfadeIndex(z.Eintrag);
        // Writes only entries whose text differs from the stored one. Entries without a row are
        // not touched, and the text is stored as typed, without the cutting of separators done on
        // the other page.
        if (z.Edit->text() != k->Get_BibPfade(i))
            k->Set_BibPfade(i, z.Edit->text());
    }
}
