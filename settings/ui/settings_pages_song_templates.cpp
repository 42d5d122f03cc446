/*
 * Manages a list of song layout templates, each stored as one line of text that a TDimensions can
 * read and write. SetzeDaten takes the list from the program configuration into Vorlagen, the
 * buttons work on that copy, and Uebernehmen puts it back. Row i of the list box belongs to
 * Vorlagen[i], so changes made by the buttons are followed by ListeAufbauen. Loading a template
 * takes another path and writes straight into the current layout.
 */
#include "settings/ui/settings_pages_song_frames.h"

#include "core/code_pages.h"
#include "core/configuration_io.h"
#include "core/song_dimensions.h"
#include "settings/ui/input_line_dialog.h"
#include "settings/ui/settings_pages_misc_helpers.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The built-in templates as they stand; the third begins with a blank.
const char *const kLiedVorlagenEingebaut[] = {
    "18000,1100,Segoe UI,900,Segoe UI,900,Segoe UI,1,1,2,90,100,100,100,100,100,100,0,0,0,1,0,0,"
    "0,1,0,1000,Segoe UI,1,0,0,0,900,Segoe UI,1,0,0,0,1600,Segoe UI,1,1,0,0,1600,Segoe UI,1,1,0,"
    "0,1,-1,100,1, De3:,0,0,0,1,1,0,0 , 16834,11907,10,10,20,10,\"A4 hochkant mit Akkorden (z.B. "
    "für Musiker)\",1, 1",
    "14770,1100,Times New Roman,800,Segoe UI,900,Segoe UI,1,1,2,70,100, 60,100, 60, 60, 70,0,0,0,"
    "0,0,0,0,1,0,1000,Segoe UI,1,0,0,0,900,Segoe UI,1,0,0,0,1400,Segoe UI,1,1,0,0,1400,Segoe UI,1,"
    "1,0,0,0,-1, 80,1, De3:,1,1,0,0,1,0,0 , 11907,8419,10,10,15,15,\"A5 hochkant (für "
    "A4-Liedblatt, einmal gefaltet)\",1, 1",
    " 9780,1000,Times New Roman,800,Segoe UI,900,Segoe UI,1,1,2,70,100, 50,100, 50, 40, 60,0,0,0,"
    "0,0,0,0,1,0,1000,Segoe UI,1,0,0,0,900,Segoe UI,1,0,0,0,1300,Segoe UI,1,1,0,0,1300,Segoe UI,1,"
    "1,0,0,0,-1, 90,1, De3:,1,1,0,0,1,0,0 , 11907,5613,7,5,10,10,\"A5 schmal hoch (für "
    "A4-Liedblatt, zweimal gefaltet)\",1, 0",
};
// Has to match the number of built-in strings above, because StandardClick uses a row below this
// limit as an index into VorlagenDefault. The rule goes by position alone: whatever stands in rows
// 0 to 2 is treated as built in.
constexpr int kLiedVorlagenFest = 3;

bool vorlageMitRand(const TKfgFrameData &Daten)
{
    // Without a program configuration the answer is false.
    const TKnfLowData *k = KfgProgramm(Daten);
    return k && k->GetBool(kbLiedAllgRand);
}

TDimensions vorlageLesen(const QString &Zeile, bool MitRand)
{
    TDimensions d;
    // InitDimensions prepares the record before the text is read into it. The text form works on
    // ANSI bytes, hence the conversion here and the reverse one in vorlageText.
    d.InitDimensions(MitRand);
    d.DimensionSetAsString(unicodeToAnsi(Zeile));
    return d;
}

QString vorlageText(const TDimensions &d) { return ansiToUnicode(d.DimensionGetAsString()); }

QString vorlageName(const TDimensions &d)
{
    return ansiToUnicode(QByteArray::fromStdString(d.Name));
}

} // namespace

TFrameKfgLiedVorlagen::TFrameKfgLiedVorlagen(QWidget *Owner) : TFrameKfgBasis(Owner)
{
    setObjectName(QStringLiteral("FrameKfgLiedVorlagen"));
    // The order matters, as entry i restores row i.
    for (const char *z : kLiedVorlagenEingebaut)
        VorlagenDefault << QString::fromUtf8(z);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    l->addWidget(KfgErklaerungLabel(
        this, 0,
        QStringLiteral("Vorlagen für das Layout von Liedern: das aktuelle Layout speichern oder "
                       "eine Vorlage laden.")));
    ListBoxVorlagen = new QListWidget(this);
    ListBoxVorlagen->setObjectName(QStringLiteral("ListBoxVorlagen"));
    l->addWidget(ListBoxVorlagen, 1);
    auto *knoepfe = new QGridLayout;
    l->addLayout(knoepfe);
    auto knopf = [this](const char *Name, const char *Text) {
        auto *b = new QPushButton(QString::fromUtf8(Text), this);
        b->setObjectName(QString::fromLatin1(Name));
        return b;
    };
    ButtonSpeichernUnter = knopf("ButtonSpeichernUnter", "&Speichern unter");
    ButtonStandard = knopf("ButtonStandard", "&Standard");
    ButtonLaden = knopf("ButtonLaden", "&Laden");
    ButtonUmbenennen = knopf("ButtonUmbenennen", "&Umbenennen");
    ButtonLoeschen = knopf("ButtonLoeschen", "&Löschen");
    knoepfe->addWidget(ButtonLaden, 0, 0);
    knoepfe->addWidget(ButtonSpeichernUnter, 0, 1);
    knoepfe->addWidget(ButtonUmbenennen, 1, 0);
    knoepfe->addWidget(ButtonStandard, 1, 1);
    knoepfe->addWidget(ButtonLoeschen, 2, 1);
    connect(ButtonSpeichernUnter, &QPushButton::clicked, this, [this] { SpeichernUnterClick(); });
    connect(ButtonLaden, &QPushButton::clicked, this, [this] { LadenClick(); });
    connect(ButtonUmbenennen, &QPushButton::clicked, this, [this] { UmbenennenClick(); });
    connect(ButtonLoeschen, &QPushButton::clicked, this, [this] { LoeschenClick(); });
    connect(ButtonStandard, &QPushButton::clicked, this, [this] { StandardClick(); });
    connect(ListBoxVorlagen, &QListWidget::currentRowChanged, this, [this] { KnoepfeAnpassen(); });
    // The list is still empty, so this hides the buttons that need a selection and leaves
    // ButtonSpeichernUnter.
    KnoepfeAnpassen();
}

void TFrameKfgLiedVorlagen::SetzeDaten(TKfgFrameData Daten)
{
    TFrameKfgBasis::SetzeDaten(Daten);
    const TKnfLowData *k = KfgProgramm(Daten);
    // Edits stay in this copy until Uebernehmen. Without a configuration the page starts with an
    // empty list.
    Vorlagen = k ? k->KfgData.LiedVorlagen : QStringList();
    ListeAufbauen();
}

void TFrameKfgLiedVorlagen::Uebernehmen(TKfgFrameData Daten)
{
    if (TKnfLowData *k = KfgProgramm(Daten))
        k->KfgData.LiedVorlagen = Vorlagen;
}

void TFrameKfgLiedVorlagen::ListeAufbauen()
{
    const bool mitRand = vorlageMitRand(XKfgFrameData);
    // The row has to be read before clear() drops it.
    const int vorher = ListBoxVorlagen->currentRow();
    // Clearing and filling would otherwise send currentRowChanged for in-between states. The
    // blocker also mutes the final setCurrentRow, so KnoepfeAnpassen is called directly at the
    // end.
    const QSignalBlocker still(ListBoxVorlagen);
    ListBoxVorlagen->clear();
    for (int i = 0; i < Vorlagen.size(); ++i) {
        TDimensions d = vorlageLesen(Vorlagen.at(i), mitRand);
        // A nameless template is named after its position, the third one "Vorlage 3", and the text
        // is written back so that list box and Vorlagen agree. No Change is raised for this.
        if (d.Name.empty()) {
            d.Name = "Vorlage " + std::to_string(i + 1);
            Vorlagen[i] = vorlageText(d);
        }
        ListBoxVorlagen->addItem(vorlageName(d));
    }
    const int n = ListBoxVorlagen->count();
    // With row 4 selected before and four entries left, min(4, 3) selects the new last row. With
    // no earlier selection or an empty list the result is -1.
    ListBoxVorlagen->setCurrentRow(n == 0 || vorher < 0 ? -1 : std::min(vorher, n - 1));
    KnoepfeAnpassen();
}

void TFrameKfgLiedVorlagen::KnoepfeAnpassen()
{
    // Rows 0 to 2 can be reset, rows from 3 on can be deleted. Without a selection the row is -1
    // and these four buttons are hidden.
    const int i = ListBoxVorlagen->currentRow();
    ButtonStandard->setVisible(i >= 0 && i < kLiedVorlagenFest);
    ButtonLoeschen->setVisible(i >= kLiedVorlagenFest);
    ButtonLaden->setVisible(i >= 0);
    ButtonUmbenennen->setVisible(i >= 0);
}

void TFrameKfgLiedVorlagen::SpeichernUnterClick()
{
    const TDimensions *d = XKfgFrameData.Dimensions;
    if (!d)
        return;
    const int vorher = ListBoxVorlagen->currentRow();
    // The copy is added first because vorlageBenennen works on an entry of Vorlagen. ListeAufbauen
    // then makes sure it has a name to propose: with three templates and a nameless layout that is
    // "Kopie von Vorlage 4".
    Vorlagen.append(vorlageText(*d));
    ListeAufbauen();
    const int neu = int(Vorlagen.size()) - 1;
    ListBoxVorlagen->setCurrentRow(neu);
    if (vorlageBenennen(neu, QStringLiteral("Kopie von ") + ListBoxVorlagen->item(neu)->text()))
        return;
    // Without a name the copy is not kept.
    Vorlagen.removeLast();
    // The rebuild moves the selection to the last remaining row, so the earlier row is set again
    // afterwards, -1 included.
    ListeAufbauen();
    ListBoxVorlagen->setCurrentRow(vorher);
}

void TFrameKfgLiedVorlagen::LadenClick()
{
    const int i = ListBoxVorlagen->currentRow();
    TDimensions *d = XKfgFrameData.Dimensions;
    if (!d || i < 0 || i >= Vorlagen.size())
        return;
    // Takes effect on the layout at once, without waiting for Uebernehmen. The text is read over
    // the existing record, without the InitDimensions call that vorlageLesen makes first.
    d->DimensionSetAsString(unicodeToAnsi(Vorlagen.at(i)));
    Change(ButtonLaden);
}

bool TFrameKfgLiedVorlagen::UmbenennenClick()
{
    const int i = ListBoxVorlagen->currentRow();
    if (i < 0 || i >= Vorlagen.size())
        return false;
    return vorlageBenennen(i, ListBoxVorlagen->item(i)->text());
}

// name comes in as the proposal and is a private copy that holds the answer afterwards. Returning
// false on cancel happens before Vorlagen is touched, and SpeichernUnterClick uses that to take
// its new entry back.
bool TFrameKfgLiedVorlagen::vorlageBenennen(int i, QString name)
{
    TDimensions d = vorlageLesen(Vorlagen.at(i), vorlageMitRand(XKfgFrameData));
    if (!EingabeAbfrage(QStringLiteral("Name der Vorlage"), QStringLiteral("Name der Vorlage"),
                        name))
        return false;
    // At most 255 characters are kept, counted before the conversion to ANSI. The name is part of
    // the template's text, so the whole line is written anew.
    d.Name = unicodeToAnsi(QStringView(name).left(255)).toStdString();
    Vorlagen[i] = vorlageText(d);
    ListeAufbauen();
    Change(ButtonUmbenennen);
    return true;
}

void TFrameKfgLiedVorlagen::LoeschenClick()
{
    const int i = ListBoxVorlagen->currentRow();
    if (i < kLiedVorlagenFest || i >= Vorlagen.size())
        return;
    Vorlagen.removeAt(i);
    ListeAufbauen();
    // The row above takes over the selection. As i is at least 3 here, i - 1 is at least 2 and a
    // valid row.
    ListBoxVorlagen->setCurrentRow(i - 1);
    Change(ButtonLoeschen);
}

void TFrameKfgLiedVorlagen::StandardClick()
{
    const int i = ListBoxVorlagen->currentRow();
    // Vorlagen can hold fewer entries than there are built-in ones, so both limits are tested.
    if (i < 0 || i >= kLiedVorlagenFest || i >= Vorlagen.size())
        return;
    // Replaces the whole line, so a changed name is reset along with the layout values.
    Vorlagen[i] = VorlagenDefault.at(i);
    ListeAufbauen();
    Change(ButtonStandard);
}
