/*
 * Search field made of a label and one combo box that is replaced when the kind changes, plus the
 * step that fills it from the calendar dialog. Kinds 1 and 4 take free text with a history, kinds
 * 2 and 3 a fixed list, and the text and list methods branch on that. Changes reach the owner
 * through FOnChange. The kind has to be set before list, caption and calendar button, since these
 * work on the combo present at that moment.
 */
#include "search/ui/category_field.h"

#include "bibhandler/export/calendar_texts.h"
#include "core/message_dialogs.h"
#include "core/ui/history_combo.h"
#include "shell/ui/main_form_logic.h"
#include "shell/ui/service_form_hook.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

TAngabeFeld::TAngabeFeld(QWidget *AOwner) : QWidget(AOwner)
{
    setFixedSize(210, 47);
    KBeschriftung = new QLabel(this);
    KBeschriftung->setGeometry(0, 0, 210, 22);
    SetArt(1);
}

// An unknown kind becomes 1, so SetArt(7) builds a history combo. The kind already present returns
// early and keeps its text and list; a real change loses both with the old combo.
void TAngabeFeld::SetArt(uint32_t Art)
{
    if (Art < 1 || Art > 4)
        Art = 1;
    if (Art == FArt)
        return;
    FArt = Art;
    delete FFeld;
    delete Button1u;
    Button1u = nullptr;
    if (Art == 1 || Art == 4) {
        auto *h = new THistoryCombo(this);
        h->setObjectName(objectName());
        FFeld = h;
        connect(h, &QComboBox::editTextChanged, this, [this] {
            if (FOnChange)
                FOnChange(this);
        });
    } else {
        FFeld = new QComboBox(this);
        connect(FFeld, &QComboBox::currentIndexChanged, this, [this] {
            // When the named target is in the list, moving the index to it runs this handler
            // again. That inner run does the reporting, so the outer one returns without calling
            // FOnChange.
            if (FArt == 3) {
                const QString ziel = KategorieVerweisZiel(FFeld->currentText());
                if (!ziel.isEmpty()) {
                    const int i = FFeld->findText(ziel);
                    if (i >= 0) {
                        FFeld->setCurrentIndex(i);
                        return;
                    }
                }
            }
            if (FOnChange)
                FOnChange(this);
        });
    }
    // Kind 4 gives up 24 pixels: the combo is 186 wide, the button starts at 188 and ends at 210.
    FFeld->setGeometry(0, 21, Art == 4 ? 210 - 24 : 210, 24);
    if (Art == 4) {
        Button1u = new QPushButton(QStringLiteral("..."), this);
        Button1u->setToolTip(QStringLiteral("Operator einfügen"));
        Button1u->setAutoDefault(false);
        Button1u->setGeometry(FFeld->x() + FFeld->width() + 2, 21, 22, 24);
        connect(Button1u, &QPushButton::clicked, this, [this] {
            if (FOnButtonClick)
                FOnButtonClick(this);
        });
        // The button needs room beside the narrower combo.
        setFixedWidth(FFeld->width() + 2 + 22);
    }
    FFeld->show();
}

QString TAngabeFeld::GetText() const { return FFeld ? FFeld->currentText() : QString(); }

void TAngabeFeld::SetText(const QString &S)
{
    if (!FFeld)
        return;
    if (FArt == 1 || FArt == 4) {
        FFeld->setEditText(S);
        return;
    }
    // findText gives -1 for an absent text, which clears the selection; TerminInFeldUebernehmen
    // relies on the empty text that follows.
    FFeld->setCurrentIndex(FFeld->findText(S));
}

QString TAngabeFeld::GetBeschriftung() const { return KBeschriftung->text(); }

void TAngabeFeld::SetBeschriftung(const QString &S)
{
    KBeschriftung->setText(S);
    KBeschriftung->setBuddy(FFeld);
}

void TAngabeFeld::SetDropDownCount(int N)
{
    if (FFeld)
        FFeld->setMaxVisibleItems(N);
}

THistoryCombo *TAngabeFeld::GetHistoryCombo() const
{
    // The cast relies on SetArt building a THistoryCombo for exactly these two kinds.
    return FArt == 1 || FArt == 4 ? static_cast<THistoryCombo *>(FFeld) : nullptr;
}

QStringList TAngabeFeld::Liste() const
{
    QStringList l;
    if (FArt == 2 || FArt == 3)
        for (int i = 0; i < FFeld->count(); ++i)
            l << FFeld->itemText(i);
    return l;
}

void TAngabeFeld::SetListe(const QStringList &L)
{
    if (FArt != 2 && FArt != 3)
        return;
    // Filling an empty combo makes Qt select its first entry. Signals are blocked so that the
    // owner sees no change, and the index -1 then leaves nothing chosen.
    const QSignalBlocker block(FFeld);
    FFeld->clear();
    FFeld->addItems(L);
    FFeld->setCurrentIndex(-1);
}

void TAngabeFeld::ReadListeIni(const QString &DateiText, const QString &Section)
{
    if (FArt == 2 || FArt == 3) {
        SetListe(KategorieListeLesen(DateiText, Section));
        return;
    }
    if (THistoryCombo *h = GetHistoryCombo()) {
        // The history section is the field's object name, which therefore has to be set before
        // this call; Section plays no part here.
        h->SetIniSection(objectName());
        h->Laden();
    }
}

void TAngabeFeld::SetTermin(uint32_t T)
{
    FTermin = T;
    delete ButtonTermin;
    ButtonTermin = nullptr;
    if (T == 0)
        return;
    ButtonTermin = new QPushButton(QStringLiteral("Termin"), this);
    ButtonTermin->setObjectName(QStringLiteral("BitBtnTermin"));
    ButtonTermin->setToolTip(QStringLiteral("Terminfenster aufrufen"));
    QFont f = ButtonTermin->font();
    f.setPointSize(7);
    ButtonTermin->setFont(f);
    ButtonTermin->setAutoDefault(false);
    ButtonTermin->setGeometry(FFeld->x() + FFeld->width() - 52, 0, 50, 18);
    connect(ButtonTermin, &QPushButton::clicked, this, [this] {
        if (FOnButtonTerminClick)
            FOnButtonTerminClick(this);
    });
    ButtonTermin->show();
}

bool TerminInFeldUebernehmen(QWidget *Owner, TAngabeFeld &Feld)
{
    if (!GlobalTerminDlgAusfuehren) {
        NochNichtVerfuegbar(QStringLiteral("Das Terminfenster"));
        return false;
    }
    const QString t = Feld.GetText();
    // "24.12.2023" splits into 24, 12 and 2023. Letters give 0 from toInt and so an invalid date,
    // which is replaced by today.
    QDate tag(t.mid(6, 4).toInt(), t.mid(3, 2).toInt(), t.left(2).toInt());
    if (!tag.isValid())
        tag = QDate::currentDate();
    TTerminDlgErgebnis e;
    e.Termin = tag;
    e.IsVorlagen = false;
    if (!GlobalTerminDlgAusfuehren(Owner, e))
        return false;
    QString wert;
    HoleTerminFeld(int(Feld.FTermin), e.Rueckgabe, true, wert, 0);
    Feld.SetText(wert);
    // A choice list lacking this entry is now empty. That is reported, yet the result stays true
    // because a date was chosen.
    if (Feld.GetText().isEmpty())
        MeldungFehler(QStringLiteral("Die Angabe \"") + wert
                      + QStringLiteral("\" kommt in der Kategorie \"")
                      + Feld.GetBeschriftung().remove(QLatin1Char('&'))
                      + QStringLiteral("\" nicht vor"));
    return true;
}
