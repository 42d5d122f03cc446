/*
 * Offers the configured templates in numbered rows, each with a button to pick, a panel with the
 * name and a button to edit. Picking records the number and ends the dialog, while editing runs
 * another dialog on top and then refreshes the names. The row number links everything: it is the
 * index into the control arrays, whose slot 0 stays null, the "Tag" property and the template
 * number in the settings. VorlageAuswaehlen() runs the dialog and copies the chosen template for
 * its caller.
 */
#include "bibhandler/ui/template_choice_dialog.h"

#include "core/configuration_record.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>

namespace {

// Distance from row to row: controls 24 high plus a gap of 2.
constexpr int kZeile = 26;

// Gives "&3" for 3, "1&0" for 10 and "11" for 11; by then each digit key is taken.
QString choiceText(int i)
{
    // "&1" .. "&9", "1&0", then without accelerator.
    if (i <= 9)
        return QStringLiteral("&") + QString::number(i);
    if (i == 10)
        return QStringLiteral("1&0");
    return QString::number(i);
}

} // namespace

// AHinweis does double duty: it is the number of the text shown at the top and selects which
// buttons can be used.
TVorlageAuswahlDlg::TVorlageAuswahlDlg(int32_t AHinweis, TTextdarstellungUmfeld AUmfeld,
                                       QWidget *parent)
    : THandlerDialog(parent), FUmfeld(std::move(AUmfeld))
{
    setObjectName(QStringLiteral("VorlageAuswahlDlg"));
    setWindowTitle(QStringLiteral("Auswahl einer Vorlage"));
    LabelTitel = new QLabel(this);
    LabelTitel->setObjectName(QStringLiteral("LabelTitel"));
    LabelTitel->setWordWrap(true);
    LabelTitel->setGeometry(8, 6, 404, 36);
    int y = 46;
    for (int i = 1; i <= kVorlagenWahlAnzahl; ++i, y += kZeile) {
        auto *sel = new QPushButton(choiceText(i), this);
        sel->setObjectName(QStringLiteral("BitBtnSel") + QString::number(i));
        sel->setProperty("Tag", i);
        // Push buttons in a QDialog are auto-default, so Enter could otherwise pick a template by
        // accident.
        sel->setAutoDefault(false);
        sel->setGeometry(8, y, 36, 24);
        auto *p = new QLabel(this);
        p->setObjectName(QStringLiteral("Panel") + QString::number(i));
        p->setFrameShape(QFrame::Panel);
        p->setFrameShadow(QFrame::Sunken);
        p->setProperty("Tag", i);
        p->setGeometry(48, y, 320, 24);
        // QLabel has no double-click signal, so eventFilter() catches the event and finds the row
        // by its "Tag".
        p->installEventFilter(this);
        auto *ed = new QPushButton(QStringLiteral("..."), this);
        ed->setObjectName(QStringLiteral("BitBtnEdit") + QString::number(i));
        ed->setProperty("Tag", i);
        ed->setAutoDefault(false);
        ed->setGeometry(372, y, 40, 24);
        BitBtnSel[size_t(i)] = sel;
        Panel[size_t(i)] = p;
        BitBtnEdit[size_t(i)] = ed;
        connect(sel, &QPushButton::clicked, this, [this, i] {
            // Set before accept(), as the caller reads the number once exec() returns.
            FAuswahl = i;
            accept();
        });
        connect(ed, &QPushButton::clicked, this, [this, i] { Bearbeiten(i); });
    }
    BitBtnSchliessen = new QPushButton(QStringLiteral("&Schließen"), this);
    BitBtnSchliessen->setObjectName(QStringLiteral("BitBtnSchliessen"));
    BitBtnSchliessen->setGeometry(226, y + 8, 90, 26);
    BitBtnHilfe = DlgKnopf(this, "BitBtnHilfe", QStringLiteral("&Hilfe"));
    BitBtnHilfe->setGeometry(322, y + 8, 90, 26);
    connect(BitBtnSchliessen, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtnHilfe, &QPushButton::clicked, this, [this] { HilfeZeigen(); });
    // After 18 rows y is 46 + 18 * 26 = 514, so the bottom buttons sit at 522 and the dialog is
    // 558 high.
    setFixedSize(420, y + 44);
    Lokalisieren();

    LabelTitel->setText(DlgText(AHinweis, QString()));
    NamenZeigen();
    // Each panel takes the tool tip of its pick button, each edit button that of the first row.
    // Copied after Lokalisieren(), so texts set there are included.
    for (int i = 1; i <= kVorlagenWahlAnzahl; ++i) {
        Panel[size_t(i)]->setToolTip(BitBtnSel[size_t(i)]->toolTip());
        BitBtnEdit[size_t(i)]->setToolTip(BitBtnEdit[1]->toolTip());
    }

    DlgBildschirmMitte(this);
    int versatz = -4;
    // Edit only: nothing can be picked, so the dialog can only end without a choice.
    if (AHinweis == kHinweisVorlageAendern) {
        for (int i = 1; i <= kVorlagenWahlAnzahl; ++i)
            BitBtnSel[size_t(i)]->setEnabled(false);
    } else if (AHinweis == kHinweisVorlageKopieren) {
        for (int i = 1; i <= kVorlagenWahlAnzahl; ++i)
            BitBtnEdit[size_t(i)]->setVisible(false);
        versatz = 4;
    }
    // Shifted off the centre after centring: 4 pixels down and right when copying, otherwise 4 up
    // and left.
    move(pos() + QPoint(versatz, versatz));
}

// Without a configuration the panels are empty; the blank in front keeps the name off the frame.
void TVorlageAuswahlDlg::NamenZeigen()
{
    for (int i = 1; i <= kVorlagenWahlAnzahl; ++i)
        Panel[size_t(i)]->setText(FUmfeld.Kfg ? QStringLiteral(" ") + FUmfeld.Kfg->Vorlage(i).Bez
                                              : QString());
}

void TVorlageAuswahlDlg::Bearbeiten(int Nr)
{
    if (!FUmfeld.Kfg || Nr < 1 || Nr > kVorlagenWahlAnzahl)
        return;
    VorlageBearbeiten(FUmfeld.Kfg->Vorlage(Nr), false, true, FUmfeld, this);
    // The name may have been edited, so the panels are read again.
    NamenZeigen();
}

bool TVorlageAuswahlDlg::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Event->type() == QEvent::MouseButtonDblClick) {
        const int nr = Watched->property("Tag").toInt();
        // Objects without a "Tag" give 0 and fail the range test, which also protects the array
        // access. The comparison with the panel excludes buttons bearing the same number.
        if (nr >= 1 && nr <= kVorlagenWahlAnzahl && Watched == Panel[size_t(nr)]) {
            Bearbeiten(nr);
            return true;
        }
    }
    return THandlerDialog::eventFilter(Watched, Event);
}

int VorlageAuswaehlen(QWidget *Owner, TStil *Stil, QString *Bez, int32_t Hinweis)
{
    return VorlageAuswaehlen(Owner, Stil, Bez, Hinweis, AktuellesTextdarstellungUmfeld());
}

int VorlageAuswaehlen(QWidget *Owner, TStil *Stil, QString *Bez, int32_t Hinweis,
                      const TTextdarstellungUmfeld &Umfeld)
{
    TVorlageAuswahlDlg dlg(Hinweis, Umfeld, Owner);
    // Without a configuration the dialog still appears, but any choice gives -1.
    if (dlg.exec() != QDialog::Accepted || dlg.Auswahl() < 1 || !Umfeld.Kfg)
        return -1;
    const TStil &v = Umfeld.Kfg->Vorlage(dlg.Auswahl());
    if (Stil)
        *Stil = v;
    // Only this separate name is cut to the maximum length; the copy in Stil keeps its name in
    // full.
    if (Bez)
        *Bez = v.Bez.left(kVorlagenBezMax);
    return dlg.Auswahl();
}
