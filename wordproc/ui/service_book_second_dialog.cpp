/*
 * Runs the form choice as a loop between the widgets and a TTerminRur object: a changed control is
 * copied into the object, the object recomputes, and its state is copied back. Copying back would
 * fire the same change signals again, so FKopiert makes the handlers return at once while it is
 * set. Zeigen has to run before the dialog is shown, since it applies the mode, the start date and
 * the remembered choices; exec does that itself. The result fields are filled by Fertigstellen or
 * OK alone, so a cancelled dialog leaves them as they were.
 */
#include "wordproc/ui/service_book_second_dialog.h"

#include "core/configuration_record.h"
#include "core/program_state.h"
#include "shell/ui/main_form_dialogs.h"
#include "shell/ui/service_form_hook.h"
#include "wordproc/ui/service_book_choice_dialog.h"
#include "wordproc/ui/tav_radio_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kHilfeRuR = 60060;
constexpr int kHilfeRuRDatum = 60061;
constexpr int kHilfeRuRReihe = 60062;
constexpr int kHilfeRuRForm = 60063;
constexpr int kHilfeRuRTaufe = 60064;
constexpr int kHilfeRuRBekenntnis = 60065;

// The form list separates the services from the blessings by a line.
class RuRFormlistenDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The base class paints the entry first, because its background would otherwise cover the
    // line. save and restore keep the pen from reaching the rows painted afterwards.
    void paint(QPainter *P, const QStyleOptionViewItem &O, const QModelIndex &I) const override
    {
        QStyledItemDelegate::paint(P, O, I);
        if (I.row() == kRuRErsteSegnung) {
            P->save();
            P->setPen(O.palette.color(QPalette::WindowText));
            P->drawLine(O.rect.topLeft(), O.rect.topRight());
            P->restore();
        }
    }
};

TKnfLowData *rurKfg() { return GlobalState.FKfg; }

} // namespace

TTerminRurDlg::TTerminRurDlg(QWidget *AOwner, ServiceBookCalendar *Kalender) : TDialogForm(AOwner)
{
    setObjectName(QStringLiteral("TerminRurDlg"));
    setWindowTitle(QStringLiteral("Auswahl eines Formulars zu einem Gottesdienst"));
    HelpContext = kHilfeRuR;
    // A calendar passed in stays the caller's; the one made for the loaded work is owned by FWerk.
    // Without either, TTerminRur is built with a null pointer.
    if (!Kalender)
        if (TTerminTxkp *w = GeladenesTerminWerk(kBibNrAgende2)) {
            FWerk = std::make_unique<TTerminKalenderWerk>(*w);
            Kalender = FWerk.get();
        }
    Syncronisiert = false;
    TerminRur = std::make_unique<TTerminRur>(Kalender);

    PanelDatum = new QWidget(this);
    auto *gd = new QGridLayout(PanelDatum);
    DateEditDatum = TerminDatumBox(PanelDatum, [this] { DatumGeaendert(); });
    BtnSyncAn = new QToolButton(PanelDatum);
    BtnSyncAn->setText(QStringLiteral("~"));
    BtnSyncAn->setToolTip(QStringLiteral("Falls möglich Datum und Anlass synchronisieren."));
    BtnSyncAus = new QToolButton(PanelDatum);
    BtnSyncAus->setText(QStringLiteral("="));
    BtnSyncAus->setToolTip(QStringLiteral("Datum und Anlass unabhängig voneinander wählen."));
    LabelSync = new QLabel(PanelDatum);
    ComboAnlass = new QComboBox(PanelDatum);
    ComboReihe = new QComboBox(PanelDatum);
    LabelPredigttext = new QLabel(PanelDatum);
    LabelLesungen = new QLabel(PanelDatum);
    gd->addWidget(new QLabel(QStringLiteral("Datum:"), PanelDatum), 0, 0);
    gd->addWidget(DateEditDatum, 0, 1);
    gd->addWidget(KleinerHilfeKnopf(PanelDatum, kHilfeRuRDatum), 0, 2);
    auto *sync = new QHBoxLayout;
    sync->addWidget(BtnSyncAn);
    sync->addWidget(BtnSyncAus);
    sync->addWidget(LabelSync);
    gd->addLayout(sync, 1, 1);
    gd->addWidget(new QLabel(QStringLiteral("Anlass:"), PanelDatum), 2, 0);
    gd->addWidget(ComboAnlass, 2, 1);
    gd->addWidget(new QLabel(QStringLiteral("Reihe:"), PanelDatum), 3, 0);
    gd->addWidget(ComboReihe, 3, 1);
    gd->addWidget(KleinerHilfeKnopf(PanelDatum, kHilfeRuRReihe), 3, 2);
    gd->addWidget(new QLabel(QStringLiteral("Predigttext:"), PanelDatum), 4, 0);
    gd->addWidget(LabelPredigttext, 4, 1);
    gd->addWidget(new QLabel(QStringLiteral("Lesungen:"), PanelDatum), 5, 0);
    gd->addWidget(LabelLesungen, 5, 1);

    PanelForm = new QWidget(this);
    auto *gf = new QGridLayout(PanelForm);
    ComboForm = new QComboBox(PanelForm);
    ComboForm->addItems(RuRFormen());
    ComboForm->setItemDelegate(new RuRFormlistenDelegate(ComboForm));
    PanelTaufe = NummernPanel(PanelForm, RuRTaufen(), false);
    PanelBekenntnis = NummernPanel(PanelForm, RuRBekenntnisse(), false);
    CheckTextvorschlaege = new QCheckBox(QStringLiteral("&Mit Textvorschlägen"), PanelForm);
    gf->addWidget(new QLabel(QStringLiteral("Form:"), PanelForm), 0, 0);
    gf->addWidget(ComboForm, 0, 1);
    gf->addWidget(KleinerHilfeKnopf(PanelForm, kHilfeRuRForm), 0, 2);
    gf->addWidget(new QLabel(QStringLiteral("Taufe:"), PanelForm), 1, 0);
    gf->addWidget(PanelTaufe, 1, 1);
    gf->addWidget(KleinerHilfeKnopf(PanelForm, kHilfeRuRTaufe), 1, 2);
    gf->addWidget(new QLabel(QStringLiteral("Glaubensbekenntnis:"), PanelForm), 2, 0);
    gf->addWidget(PanelBekenntnis, 2, 1);
    gf->addWidget(KleinerHilfeKnopf(PanelForm, kHilfeRuRBekenntnis), 2, 2);
    gf->addWidget(CheckTextvorschlaege, 3, 1);

    BtnFertigstellen = new QPushButton(QStringLiteral("&Fertigstellen"), this);
    BtnOk = new QPushButton(QStringLiteral("&OK"), this);
    BtnHilfe = new QPushButton(QStringLiteral("&Hilfe"), this);
    BtnAbbruch = new QPushButton(QStringLiteral("Abbruch"), this);
    auto *knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    for (QPushButton *b : {BtnFertigstellen, BtnOk, BtnHilfe, BtnAbbruch})
        knoepfe->addWidget(b);
    auto *l = new QVBoxLayout(this);
    l->addWidget(PanelDatum);
    l->addWidget(PanelForm);
    l->addLayout(knoepfe);

    connect(BtnSyncAn, &QToolButton::clicked, this, [this] { SynchronisierenSetzen(true); });
    connect(BtnSyncAus, &QToolButton::clicked, this, [this] { SynchronisierenSetzen(false); });
    connect(ComboAnlass, &QComboBox::currentIndexChanged, this, [this] { AnlassGeaendert(); });
    for (QComboBox *c : {ComboReihe, ComboForm})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { AuswahlGeaendert(); });
    for (TTavRadioPanel *p : {PanelTaufe, PanelBekenntnis})
        p->OnClick = [this](TTavRadioPanel *) { AuswahlGeaendert(); };
    connect(BtnFertigstellen, &QPushButton::clicked, this, &TTerminRurDlg::FertigstellenClick);
    connect(BtnOk, &QPushButton::clicked, this, &TTerminRurDlg::FertigstellenClick);
    connect(BtnHilfe, &QPushButton::clicked, this,
            [this] { HilfeAufrufen(kHilfeKontext, HelpContext); });
    connect(BtnAbbruch, &QPushButton::clicked, this, &QDialog::reject);

    if (const TKnfLowData *k = rurKfg())
        CheckTextvorschlaege->setChecked(k->Termine.VorlageAusgefuellt);
    QStringList anlaesse;
    TerminRur->FuelleAnlass(anlaesse);
    // Adding the first entry to an empty combo box makes it current and emits currentIndexChanged.
    // Without the flag that would run AnlassGeaendert here, before Zeigen has set a date.
    FKopiert = true;
    ComboAnlass->addItems(anlaesse);
    FKopiert = false;
    SynchronisierenSetzen(true);
}

TTerminRurDlg::~TTerminRurDlg() = default;

int TTerminRurDlg::exec()
{
    Zeigen();
    return TDialogForm::exec();
}

// The controls are filled silently, then read into the object in one go, and the object works out
// the rest. The date leads here even with the coupling switched off: SynchronisiereDatumZuAnlass
// is called without the test that DatumGeaendert makes.
void TTerminRurDlg::Zeigen()
{
    TTerminRur &r = *TerminRur;
    r.NurDatum = NurDatum;
    r.NurDatumTermin = NurDatumTermin;
    PanelForm->setVisible(!NurDatum);
    CheckTextvorschlaege->setVisible(!NurDatum);
    BtnOk->setVisible(NurDatum);
    BtnFertigstellen->setVisible(!NurDatum);
    PanelDatum->setFixedHeight(NurDatum ? 125 : 289);
    // In date-only mode the start is NurDatumTermin and Startdatum is not looked at. An invalid
    // date in either mode falls back to the next Sunday.
    QDate start = NurDatum ? NurDatumTermin : Startdatum;
    if (!start.isValid())
        start = TTerminRur::NaechsterSonntag();
    FKopiert = true;
    DateEditDatum->setDate(start);
    // Form and creed come from the configuration here; without one both start at entry 0.
    if (const TKnfLowData *k = rurKfg()) {
        ComboForm->setCurrentIndex(k->GetInt(kiAgendeBForm));
        PanelBekenntnis->SetItemIndex(k->GetInt(kiAgendeBFaBekenntnis));
    } else {
        ComboForm->setCurrentIndex(0);
        PanelBekenntnis->SetItemIndex(0);
    }
    if (PanelTaufe->ItemIndex() < 0)
        PanelTaufe->SetItemIndex(0);
    FKopiert = false;
    KontrollenZuObjekt();
    r.SynchronisiereDatumZuAnlass();
    Syncronisiert = r.AnlassZuDatum().isValid();
    r.DatumGeaendert();
    r.SetzeAlles();
    ObjektZuKontrollen();
}

void TTerminRurDlg::KontrollenZuObjekt()
{
    TTerminRur &r = *TerminRur;
    r.Datum = DateEditDatum->date();
    // The series list stays empty until the first ObjektZuKontrollen, so its index of -1 keeps the
    // one the object already has.
    r.IdxReihe = ComboReihe->currentIndex() < 0 ? r.IdxReihe : ComboReihe->currentIndex();
    r.IdxForm = ComboForm->currentIndex() < 0 ? 0 : ComboForm->currentIndex();
    r.IdxTaufe = PanelTaufe->ItemIndex() < 0 ? 0 : PanelTaufe->ItemIndex();
    r.IdxBekenntnis = PanelBekenntnis->ItemIndex() < 0 ? 0 : PanelBekenntnis->ItemIndex();
    r.Anlass = ComboAnlass->currentText();
    r.VorlageAusgefuellt = CheckTextvorschlaege->isChecked();
}

// Sets the flag for itself and clears it at the end whatever it was before, so a handler that has
// raised it cannot count on it after this call.
void TTerminRurDlg::ObjektZuKontrollen()
{
    const TTerminRur &r = *TerminRur;
    FKopiert = true;
    DateEditDatum->setDate(r.Datum);
    // The list is rebuilt from the object's text. clear sets the index to -1 and the first added
    // entry sets it to 0, so the object's index has to be set last.
    ComboReihe->clear();
    ComboReihe->addItems(r.ReiheText.split(u'\n', Qt::SkipEmptyParts));
    ComboReihe->setCurrentIndex(r.IdxReihe);
    // An occasion missing in the list gives -1 and shows the first entry instead. The object keeps
    // its own text until the next KontrollenZuObjekt reads the combo box.
    const int anlass = ComboAnlass->findText(r.Anlass);
    ComboAnlass->setCurrentIndex(anlass < 0 ? 0 : anlass);
    LabelPredigttext->setText(QStringLiteral(" ") + r.Predigttext);
    LabelPredigttext->setToolTip(r.Predigttext);
    QString lesungen = r.Lesung1;
    if (!r.Lesung2.isEmpty())
        lesungen += QStringLiteral(" / ") + r.Lesung2;
    LabelLesungen->setText(QStringLiteral(" ") + lesungen);
    LabelLesungen->setToolTip(lesungen
                              + QStringLiteral("\nDie Stelle ohne * ist der "
                                               "Hauptvorschlag.\nDas * kennzeichnet den "
                                               "Alternativvorschlag."));
    ComboForm->setCurrentIndex(r.IdxForm);
    PanelTaufe->SetItemIndex(r.IdxTaufe);
    PanelTaufe->setEnabled(r.TaufeAuswahlMoeglich);
    PanelBekenntnis->SetItemIndex(r.IdxBekenntnis);
    PanelBekenntnis->setEnabled(r.BekenntnisAuswahlMoeglich);
    // The single buttons are direct children, found in the order they were created. Only a panel
    // of exactly three is touched: the object switches the first and the third, the middle one
    // stays as it is. In a disabled panel the buttons stay disabled whatever is set here.
    const QList<TTavRadioButton *> b = PanelBekenntnis->findChildren<TTavRadioButton *>(
        Qt::FindDirectChildrenOnly);
    if (b.size() == 3) {
        b[0]->setEnabled(r.BekenntnisNachLesungMoeglich);
        b[2]->setEnabled(r.BekenntnisEntfaelltMoeglich);
    }
    LabelSync->setText(Syncronisiert ? QStringLiteral("=") : QStringLiteral("~"));
    FKopiert = false;
}

void TTerminRurDlg::DatumGeaendert()
{
    if (FKopiert)
        return;
    TTerminRur &r = *TerminRur;
    KontrollenZuObjekt();
    if (r.isDatumSynchonisiert)
        r.SynchronisiereDatumZuAnlass();
    // Syncronisiert says whether a date was found for the occasion, isDatumSynchonisiert whether
    // the user wants the two coupled.
    Syncronisiert = r.AnlassZuDatum().isValid();
    r.DatumGeaendert();
    r.SetzeAlles();
    ObjektZuKontrollen();
}

void TTerminRurDlg::AnlassGeaendert()
{
    if (FKopiert)
        return;
    TTerminRur &r = *TerminRur;
    // Raised for the whole calculation: setDate below would otherwise call DatumGeaendert in the
    // middle of it, and that would work out an occasion from the date just derived from one.
    FKopiert = true;
    KontrollenZuObjekt();
    const QDate d = r.AnlassZuDatum();
    Syncronisiert = d.isValid();
    // The controls were read before this date was known, so it goes into both the edit field and
    // the object. An occasion without a date leaves the old date alone.
    if (r.isDatumSynchonisiert && d.isValid()) {
        DateEditDatum->setDate(d);
        r.Datum = d;
    }
    r.DatumGeaendert();
    r.SetzeAlles();
    FKopiert = false;
    ObjektZuKontrollen();
}

void TTerminRurDlg::AuswahlGeaendert()
{
    if (FKopiert)
        return;
    KontrollenZuObjekt();
    TerminRur->SetzeAlles();
    ObjektZuKontrollen();
}

// Only the flag and the visible buttons change. Date and occasion stay as they are, and the
// coupling takes effect with the next change of one of them.
void TTerminRurDlg::SynchronisierenSetzen(bool An)
{
    TerminRur->isDatumSynchonisiert = An;
    BtnSyncAn->setVisible(!An);
    BtnSyncAus->setVisible(An);
    LabelSync->setVisible(An);
}

void TTerminRurDlg::FertigstellenClick()
{
    TTerminRur &r = *TerminRur;
    // Read once more, since the check box has no handler of its own and a late change of it would
    // otherwise be missed.
    KontrollenZuObjekt();
    r.UebernehmenOK();
    VorlageAusgefuellt = r.VorlageAusgefuellt;
    Rueckgabe = r.Rueckgabe;
    FormulareTeile = r.FormulareTeile;
    TerminWahl = r.TerminWahl;
    if (TKnfLowData *k = rurKfg()) {
        // Forms 0 to 2 are remembered for the next time; a choice of form 3 or above leaves the
        // stored one as it is.
        if (r.IdxForm >= 0 && r.IdxForm <= 2)
            k->SetInt(kiAgendeBForm, r.IdxForm);
        k->Termine.VorlageAusgefuellt = CheckTextvorschlaege->isChecked();
    }
    done(1);
}

bool TerminRurDlgAusfuehren(QWidget *Owner, TTerminDlgErgebnis &Ergebnis)
{
    return ServicebuchDlgAusfuehren<TTerminRurDlg>(Owner, Ergebnis);
}
