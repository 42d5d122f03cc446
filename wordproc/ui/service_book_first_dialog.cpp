/*
 * Runs a dialog of three pages in which the user picks a service form by date, occasion, series,
 * theme and parts. The decisions lie in FirstServiceBookChoice: a handler copies the date and
 * combo boxes into it, calls one of its methods and writes the resulting state back to the
 * controls. Radio panels take another way in, through PanelGesetzt with their page and tag.
 * FKopiert and isRunning keep program changes from being taken for user input. Zeigen must run
 * before the controls react, and FertigstellenClick leaves the results in fields that the caller
 * reads after OK.
 */
#include "wordproc/ui/service_book_first_dialog.h"

#include "core/configuration_record.h"
#include "core/message_dialogs.h"
#include "core/program_state.h"
#include "shell/ui/main_form_dialogs.h"
#include "shell/ui/service_form_hook.h"
#include "wordproc/ui/service_book_choice_dialog.h"
#include "wordproc/ui/tav_radio_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kHilfeZiv = 60001;
constexpr int kHilfeZivDatum = 60011;
constexpr int kHilfeZivReihe = 60012;
constexpr int kHilfeZivThema = 60013;
constexpr int kHilfeZivForm = 60014;
constexpr int kHilfeZivAbendmahl = 60016;
constexpr int kHilfeZivGF1Form = 60020;
constexpr int kHilfeZivStandard = 60022;
constexpr int kHilfeZivGF1Teile = 60023; // to 60026 for parts A to D
constexpr int kHilfeZivGF2 = 60030;
constexpr int kHilfeZivGF2Teile = 60033; // to 60036

const QString kZivCaption = QStringLiteral("Auswahl eines Formulars zu einem Gottesdienst");

// Can be null, so each use checks it before reading or writing a setting.
TKnfLowData *zivKfg() { return GlobalState.FKfg; }

// Direct children come back in the order they were created, so position i here is the button that
// NummernPanel numbered i.
QList<TTavRadioButton *> zivKnoepfe(TTavRadioPanel *P)
{
    return P->findChildren<TTavRadioButton *>(Qt::FindDirectChildrenOnly);
}

// Matches flags to buttons by position and stops at the shorter of the two; a button without a
// flag keeps its state.
template<size_t N> void zivAktivSetzen(TTavRadioPanel *P, const std::array<bool, N> &Aktiv)
{
    const QList<TTavRadioButton *> b = zivKnoepfe(P);
    for (qsizetype i = 0; i < b.size() && size_t(i) < N; ++i)
        b[i]->setEnabled(Aktiv[size_t(i)]);
}

// Puts a label, the field and an optional help button in one row. The row becomes the field's
// parent, which is how combo boxes and labels created without one get an owner. Hilfe 0 leaves the
// button out.
QWidget *zivZeile(QWidget *Eltern, const QString &Text, QWidget *Feld, int Hilfe)
{
    auto *w = new QWidget(Eltern);
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    auto *t = new QLabel(Text, w);
    t->setMinimumWidth(110);
    l->addWidget(t);
    Feld->setParent(w);
    l->addWidget(Feld, 1);
    if (Hilfe)
        l->addWidget(KleinerHilfeKnopf(w, Hilfe));
    return w;
}

} // namespace

// A caller can pass its own calendar and themes. Without a calendar, the loaded work of
// kBibNrAgende1 is used and its theme file replaces Themen; if that is not loaded either, the
// choice logic starts with a null calendar and the themes as passed.
TTerminZivDlg::TTerminZivDlg(QWidget *AOwner, ServiceBookCalendar *Kalender,
                             const QStringList &Themen)
    : TDialogForm(AOwner)
{
    setObjectName(QStringLiteral("TerminZivDlg"));
    setWindowTitle(kZivCaption);
    HelpContext = kHilfeZiv;
    resize(550, 380);
    QStringList themen = Themen;
    if (!Kalender)
        if (TTerminTxkp *w = GeladenesTerminWerk(kBibNrAgende1)) {
            // FWerk keeps the wrapper alive for as long as the dialog, because Wahl is handed only
            // a plain pointer to it.
            FWerk = std::make_unique<TTerminKalenderWerk>(*w);
            Kalender = FWerk.get();
            themen = ThemenDateiLesen(*w);
        }
    Wahl = std::make_unique<FirstServiceBookChoice>(Kalender, themen);

    Seiten = new QStackedWidget(this);
    // Page 0: date, occasion, series, theme; below them form and base form.
    Seite0 = new QWidget(Seiten);
    auto *l0 = new QVBoxLayout(Seite0);
    DateEditDatum = TerminDatumBox(Seite0, [this] { DatumGeaendert(); });
    BtnSyncAn = new QToolButton(Seite0);
    BtnSyncAn->setText(QStringLiteral("~"));
    BtnSyncAn->setToolTip(QStringLiteral("Datum und Anlass synchronisieren."));
    BtnSyncAus = new QToolButton(Seite0);
    BtnSyncAus->setText(QStringLiteral("="));
    BtnSyncAus->setToolTip(QStringLiteral("Datum und Anlass unabhängig voneinander wählen."));
    auto *datum = new QWidget(Seite0);
    auto *ld = new QHBoxLayout(datum);
    ld->setContentsMargins(0, 0, 0, 0);
    ld->addWidget(DateEditDatum, 1);
    ld->addWidget(BtnSyncAn);
    ld->addWidget(BtnSyncAus);
    ComboAnlass = new QComboBox;
    // Without a calendar the box still gets one blank entry, so that index 0 exists when
    // ObjektZuKontrollen falls back to it.
    ComboAnlass->addItems(Wahl->TerminTxkp ? AnlassListe(*Wahl->TerminTxkp)
                                           : QStringList{QString()});
    ComboReihe = new QComboBox;
    ComboReihe->addItems({QStringLiteral("I"), QStringLiteral("II"), QStringLiteral("III"),
                          QStringLiteral("IV"), QStringLiteral("V"), QStringLiteral("VI")});
    ComboThema = new QComboBox;
    ComboThema->addItems(Wahl->ThemenNamen());
    ComboForm = new QComboBox;
    ComboForm->addItems(ZivBesondereFormen());
    LabelPredigttext = new QLabel;
    LabelEvangelium = new QLabel;
    LabelEpistel = new QLabel;
    LabelAT = new QLabel;
    l0->addWidget(zivZeile(Seite0, QStringLiteral("Datum:"), datum, kHilfeZivDatum));
    l0->addWidget(zivZeile(Seite0, QStringLiteral("Anlass:"), ComboAnlass, 0));
    l0->addWidget(zivZeile(Seite0, QStringLiteral("Reihe:"), ComboReihe, kHilfeZivReihe));
    l0->addWidget(zivZeile(Seite0, QStringLiteral("Predigttext:"), LabelPredigttext, 0));
    l0->addWidget(zivZeile(Seite0, QStringLiteral("Evangelium:"), LabelEvangelium, 0));
    l0->addWidget(zivZeile(Seite0, QStringLiteral("Epistel:"), LabelEpistel, 0));
    l0->addWidget(zivZeile(Seite0, QStringLiteral("Altes Testament:"), LabelAT, 0));
    Seite0Unten = new QWidget(Seite0);
    auto *lu = new QVBoxLayout(Seite0Unten);
    lu->setContentsMargins(0, 0, 0, 0);
    lu->addWidget(zivZeile(Seite0Unten, QStringLiteral("Thema:"), ComboThema, kHilfeZivThema));
    lu->addWidget(zivZeile(Seite0Unten, QStringLiteral("Form:"), ComboForm, kHilfeZivForm));
    PanelGrundform = panel(Seite0Unten, 0, zpGrundform,
                           {QStringLiteral("Grundform I"), QStringLiteral("Grundform II")}, true);
    // The background role set in ObjektZuKontrollen shows only if the panel fills its own
    // background.
    PanelGrundform->setAutoFillBackground(true);
    lu->addWidget(zivZeile(Seite0Unten, QStringLiteral("Grundform:"), PanelGrundform, 0));
    PanelAbendmahl = panel(Seite0Unten, 0, zpAbendmahl,
                           {QStringLiteral("Nein"), QStringLiteral("&Ja")}, true);
    lu->addWidget(
        zivZeile(Seite0Unten, QStringLiteral("Abendmahl:"), PanelAbendmahl, kHilfeZivAbendmahl));
    l0->addWidget(Seite0Unten);
    l0->addStretch(1);
    Seiten->addWidget(Seite0);

    // Page 1: the parts of base form I.
    Seite1 = new QWidget(Seiten);
    auto *l1 = new QVBoxLayout(Seite1);
    PanelGF1Form = panel(Seite1, 1, zpGF1Form,
                         {QStringLiteral("Form &1"), QStringLiteral("Form &2")}, true);
    l1->addWidget(zivZeile(Seite1, QStringLiteral("Form:"), PanelGF1Form, kHilfeZivGF1Form));
    PanelGF1Standard = panel(Seite1, 1, zpStandardAuswahl,
                             {QStringLiteral("&Standard"), QStringLiteral("&Auswahl")}, true);
    l1->addWidget(zivZeile(Seite1, QStringLiteral("Teile:"), PanelGF1Standard, kHilfeZivStandard));
    PanelGF1A = panel(Seite1, 1, zpGF1TeilA, ZivGF1TeilA(), true);
    PanelGF1B = panel(Seite1, 1, zpTeilB, ZivGF1TeilB(), true);
    PanelGF1C = panel(Seite1, 1, zpTeilC, {QStringLiteral("C")}, true);
    PanelGF1D = panel(Seite1, 1, zpTeilD, ZivGF1TeilD(), true);
    int n = 0;
    for (TTavRadioPanel *p : {PanelGF1A, PanelGF1B, PanelGF1C, PanelGF1D}) {
        // n gives both the letter and the help number: for the third panel n is 2, so it becomes
        // "Teil C" with help context 60023 + 2 = 60025. The order of the panels in the loop must
        // therefore stay A to D.
        l1->addWidget(zivZeile(Seite1, QStringLiteral("Teil %1:").arg(QChar(u'A' + n)), p,
                               kHilfeZivGF1Teile + n));
        ++n;
    }
    l1->addStretch(1);
    Seiten->addWidget(Seite1);

    // Page 2: the parts of base form II.
    Seite2 = new QWidget(Seiten);
    auto *l2 = new QVBoxLayout(Seite2);
    PanelGF2Standard = panel(Seite2, 2, zpStandardAuswahl,
                             {QStringLiteral("&Standard"), QStringLiteral("Aus&wahl")}, true);
    l2->addWidget(zivZeile(Seite2, QStringLiteral("Teile:"), PanelGF2Standard, kHilfeZivGF2));
    const QStringList langKurz{QStringLiteral("Langform"), QStringLiteral("Kurzform")};
    PanelGF2A = panel(Seite2, 2, zpGF2TeilA, langKurz, true);
    PanelGF2B = panel(Seite2, 2, zpTeilB, langKurz, true);
    PanelGF2C = panel(Seite2, 2, zpTeilC, {QStringLiteral("C")}, true);
    PanelGF2D = panel(Seite2, 2, zpTeilD, langKurz, true);
    n = 0;
    for (TTavRadioPanel *p : {PanelGF2A, PanelGF2B, PanelGF2C, PanelGF2D}) {
        // Same scheme as on page 1: the last panel has n = 3, hence "Teil D" and 60033 + 3 =
        // 60036.
        l2->addWidget(zivZeile(Seite2, QStringLiteral("Teil %1:").arg(QChar(u'A' + n)), p,
                               kHilfeZivGF2Teile + n));
        ++n;
    }
    l2->addStretch(1);
    Seiten->addWidget(Seite2);

    CheckTextvorschlaege = new QCheckBox(QStringLiteral("&Mit Textvorschlägen"), this);
    BtnZurueck = new QPushButton(QStringLiteral("&Zurück"), this);
    BtnWeiter = new QPushButton(QStringLiteral("&Weiter"), this);
    BtnFertigstellen = new QPushButton(QStringLiteral("&Fertigstellen"), this);
    BtnOk = new QPushButton(QStringLiteral("&OK"), this);
    BtnHilfe = new QPushButton(QStringLiteral("&Hilfe"), this);
    BtnAbbruch = new QPushButton(QStringLiteral("Abbruch"), this);
    auto *zivKnoepfe = new QHBoxLayout;
    zivKnoepfe->addWidget(CheckTextvorschlaege);
    zivKnoepfe->addStretch(1);
    for (QPushButton *b : {BtnZurueck, BtnWeiter, BtnFertigstellen, BtnOk, BtnHilfe, BtnAbbruch})
        zivKnoepfe->addWidget(b);
    auto *l = new QVBoxLayout(this);
    l->addWidget(Seiten, 1);
    l->addLayout(zivKnoepfe);

    connect(BtnSyncAn, &QToolButton::clicked, this, [this] { SynchronisierenSetzen(true); });
    connect(BtnSyncAus, &QToolButton::clicked, this, [this] { SynchronisierenSetzen(false); });
    // Ties a combo box to the method of the choice logic that handles its change.
    // currentIndexChanged also fires when the program sets the index, so the guard is needed to
    // keep ObjektZuKontrollen from calling back into the logic.
    auto beiAenderung = [this](QComboBox *C, void (FirstServiceBookChoice::*Tun)()) {
        connect(C, &QComboBox::currentIndexChanged, this, [this, Tun] {
            if (FKopiert || !isRunning)
                return;
            // The copy must come first so that the method sees the new selection; the write-back
            // follows because the method can change other values too.
            KontrollenZuObjekt();
            (Wahl.get()->*Tun)();
            ObjektZuKontrollen();
        });
    };
    beiAenderung(ComboAnlass, &FirstServiceBookChoice::AnlassGeaendert);
    beiAenderung(ComboReihe, &FirstServiceBookChoice::ReiheGeaendert);
    beiAenderung(ComboThema, &FirstServiceBookChoice::ThemaGeaendert);
    beiAenderung(ComboForm, &FirstServiceBookChoice::FormGeaendert);
    connect(BtnWeiter, &QPushButton::clicked, this, [this] {
        KontrollenZuObjekt();
        Wahl->Weiter();
        ObjektZuKontrollen();
    });
    connect(BtnZurueck, &QPushButton::clicked, this, [this] {
        KontrollenZuObjekt();
        Wahl->Zurueck();
        ObjektZuKontrollen();
    });
    connect(BtnFertigstellen, &QPushButton::clicked, this, &TTerminZivDlg::FertigstellenClick);
    connect(BtnOk, &QPushButton::clicked, this, &TTerminZivDlg::FertigstellenClick);
    connect(BtnHilfe, &QPushButton::clicked, this,
            [this] { HilfeAufrufen(kHilfeKontext, HelpContext); });
    connect(BtnAbbruch, &QPushButton::clicked, this, &QDialog::reject);

    // These index changes come from the program, so the handlers connected above have to ignore
    // them.
    FKopiert = true;
    ComboForm->setCurrentIndex(0);
    ComboThema->setCurrentIndex(0);
    FKopiert = false;
    SynchronisierenSetzen(true);
    ObjektZuKontrollen();
}

// The check box still exists here, since Qt deletes child widgets only in the base class
// destructor. Its state is stored whether the dialog was accepted or cancelled.
TTerminZivDlg::~TTerminZivDlg()
{
    if (TKnfLowData *k = zivKfg())
        k->Termine.VorlageAusgefuellt = CheckTextvorschlaege->isChecked();
}

// Builds a panel and records it under page and tag. ObjektZuKontrollen uses that pair to find the
// value to show, and PanelGeaendert uses it to report a click. The tag alone is not enough:
// zpTeilB, for one, stands on page 1 and on page 2.
TTavRadioPanel *TTerminZivDlg::panel(QWidget *Eltern, int Seite, int Tag, const QStringList &Texte,
                                     bool Waagrecht)
{
    TTavRadioPanel *p = NummernPanel(Eltern, Texte, Waagrecht);
    FPanels.push_back({p, Seite, Tag});
    p->OnClick = [this](TTavRadioPanel *Sender) { PanelGeaendert(Sender); };
    return p;
}

// The state is loaded here and not in the constructor because callers set fields such as
// Startdatum on the finished object.
int TTerminZivDlg::exec()
{
    Zeigen();
    return TDialogForm::exec();
}

void TTerminZivDlg::Zeigen()
{
    // Stays false until the last line, so signals raised while the state is being set up reach no
    // handler.
    isRunning = false;
    FirstServiceBookChoice &w = *Wahl;
    w.NurDatumForm = NurDatumForm;
    QDate start;
    // In date-only mode the lower half of page 0 and the buttons for paging and finishing
    // disappear, and OK takes their place. The start date then falls back to today; in the full
    // dialog it falls back to the date NaechsterSonntagAb finds from today.
    if (NurDatum) {
        Seite0Unten->hide();
        Seite0->setFixedHeight(125);
        for (QWidget *b : {static_cast<QWidget *>(BtnZurueck), static_cast<QWidget *>(BtnWeiter),
                           static_cast<QWidget *>(BtnFertigstellen),
                           static_cast<QWidget *>(CheckTextvorschlaege)})
            b->hide();
        start = NurDatumTermin.isValid() ? NurDatumTermin : QDate::currentDate();
    } else {
        if (const TKnfLowData *k = zivKfg())
            CheckTextvorschlaege->setChecked(k->Termine.VorlageAusgefuellt);
        start = Startdatum.isValid() ? Startdatum : NaechsterSonntagAb(QDate::currentDate());
    }
    BtnOk->setVisible(NurDatum);
    FKopiert = true;
    DateEditDatum->setDate(start);
    FKopiert = false;
    // Hands the start date to the choice logic, which must hold it before DatumGeaendert and
    // AnlassZuDatum work with it.
    KontrollenZuObjekt();
    w.DatumGeaendert();
    // A missing configuration or a negative stored value means that no base form has been chosen:
    // the panel value becomes -1, and the full dialog tells the user to choose one.
    const int grundform = zivKfg() ? zivKfg()->GetInt(kiAgendeAFaGrundform) : -1;
    w.Inhalte[zpGrundform] = grundform < 0 ? -1 : grundform;
    w.Inhalte[zpGF1Form] = zivKfg() ? zivKfg()->GetInt(kiAgendeAFaGF1Form) : 0;
    if (grundform < 0 && !NurDatum)
        MeldungInfo(QStringLiteral("Sie müssen zwischen Grundform I und Grundform II wählen bevor "
                                   "Sie weiterarbeiten können"));
    w.AnlassZuDatum();
    w.LabelsSetzen();
    w.Aktualisieren();
    // Comes after the logic has updated itself, so the controls show the finished state, including
    // the base form read above.
    ObjektZuKontrollen();
    isRunning = true;
}

// Copies the date and the combo boxes only; panel values are already in the logic through
// PanelGesetzt. A box without a selection reports index -1, which qMax turns into 0, so the logic
// never gets a negative index from here.
void TTerminZivDlg::KontrollenZuObjekt()
{
    FirstServiceBookChoice &w = *Wahl;
    w.Datum = DateEditDatum->date();
    w.Anlass = ComboAnlass->currentText();
    w.Reihe = qMax(0, ComboReihe->currentIndex());
    w.Thema = qMax(0, ComboThema->currentIndex());
    w.Form = qMax(0, ComboForm->currentIndex());
}

// Shows the whole state of the choice logic. FKopiert stays set from the first control to the
// last: otherwise a handler could run in between and copy half-updated controls back into the
// logic.
void TTerminZivDlg::ObjektZuKontrollen()
{
    const FirstServiceBookChoice &w = *Wahl;
    const ZivAnzeige &z = w.Anzeige;
    FKopiert = true;
    // An invalid date in the logic leaves the box as it is.
    DateEditDatum->setDate(w.Datum.isValid() ? w.Datum : DateEditDatum->date());
    const int anlass = ComboAnlass->findText(w.Anlass);
    // findText gives -1 for an occasion that is not in the list; the first entry is shown instead,
    // and the next KontrollenZuObjekt takes that entry over.
    ComboAnlass->setCurrentIndex(anlass < 0 ? 0 : anlass);
    ComboReihe->setCurrentIndex(w.Reihe);
    ComboThema->setCurrentIndex(w.Thema);
    ComboForm->setCurrentIndex(w.Form);
    const std::pair<QLabel *, QString> labels[] = {{LabelPredigttext, w.Predigttext},
                                                   {LabelEvangelium, w.Evangelium},
                                                   {LabelEpistel, w.Epistel},
                                                   {LabelAT, w.AltesTestament}};
    for (const auto &[label, text] : labels) {
        label->setText(QStringLiteral(" ") + text);
        label->setToolTip(text);
    }
    for (const PanelOrt &o : FPanels) {
        // On page 2, tags from zpGF2TeilA upwards have their own array, counted from that tag:
        // zpGF2TeilA + 1 reads TeileGF2[1]. The other panels read Inhalte directly by tag, so two
        // of them with the same tag show the same value.
        if (o.Seite == 2 && o.Tag >= zpGF2TeilA)
            o.Panel->SetItemIndex(w.TeileGF2[size_t(o.Tag - zpGF2TeilA)]);
        else
            o.Panel->SetItemIndex(w.Inhalte[size_t(o.Tag)]);
    }
    Seiten->setCurrentIndex(w.Seite);
    PanelGrundform->setEnabled(z.GrundformAktiv);
    PanelGrundform->setBackgroundRole(z.GrundformHervorheben ? QPalette::Highlight
                                                             : QPalette::Window);
    PanelAbendmahl->setEnabled(z.AbendmahlAktiv);
    BtnZurueck->setEnabled(z.ZurueckAktiv);
    // Zeigen has hidden these controls in date-only mode, and setVisible would bring them back.
    if (!NurDatum) {
        BtnWeiter->setVisible(z.WeiterSichtbar);
        BtnFertigstellen->setVisible(z.FertigSichtbar);
        CheckTextvorschlaege->setVisible(z.TextvorschlaegeSichtbar);
    }
    BtnWeiter->setEnabled(z.WeiterAktiv);
    BtnFertigstellen->setEnabled(z.FertigAktiv);
    zivAktivSetzen(PanelGF1A, z.GF1A);
    zivAktivSetzen(PanelGF1B, z.GF1B);
    zivAktivSetzen(PanelGF1D, z.GF1D);
    // One flag covers the whole panel here, while the calls above take one flag per button.
    PanelGF1C->AlleAktiv(z.GF1C);
    for (TTavRadioPanel *p : {PanelGF2A, PanelGF2B, PanelGF2D})
        p->AlleAktiv(z.GF2Teile);
    PanelGF2C->AlleAktiv(z.GF2C);
    setWindowTitle(kZivCaption);
    FKopiert = false;
}

// Runs on leaving the date box as well as on a click in the calendar, so it can be called again
// for a date that has not changed.
void TTerminZivDlg::DatumGeaendert()
{
    if (FKopiert || !isRunning)
        return;
    KontrollenZuObjekt();
    Wahl->DatumGeaendert();
    ObjektZuKontrollen();
}

void TTerminZivDlg::PanelGeaendert(TTavRadioPanel *Panel)
{
    if (FKopiert || !isRunning)
        return;
    for (const PanelOrt &o : FPanels)
        if (o.Panel == Panel) {
            KontrollenZuObjekt();
            // The panel value travels with its page and tag, so the logic can tell equal tags on
            // different pages apart.
            Wahl->PanelGesetzt(o.Seite, o.Tag, Panel->ItemIndex());
            ObjektZuKontrollen();
            return;
        }
}

// Shows only the button that leads to the other state: while synchronising is on, the "=" button
// that turns it off. Date and occasion are not touched here; only the flag for the choice logic
// changes.
void TTerminZivDlg::SynchronisierenSetzen(bool An)
{
    Wahl->Synchronisieren = An;
    BtnSyncAn->setVisible(!An);
    BtnSyncAus->setVisible(An);
}

// Serves both the finish button and OK. The controls are copied once more so that Fertigstellen
// works on what is on screen, and its results then move to the dialog's own fields, where
// ServicebuchDlgAusfuehren picks them up.
void TTerminZivDlg::FertigstellenClick()
{
    FirstServiceBookChoice &w = *Wahl;
    KontrollenZuObjekt();
    w.NurDatumForm = NurDatumForm;
    w.Fertigstellen();
    // If the check box is not on offer, its state does not count and VorlageAusgefuellt is true.
    const bool sichtbar = !NurDatum && w.Anzeige.TextvorschlaegeSichtbar;
    VorlageAusgefuellt = sichtbar ? CheckTextvorschlaege->isChecked() : true;
    TerminWahl = w.TerminWahl;
    Rueckgabe = w.Rueckgabe;
    FormulareTeile = w.FormulareTeile;
    // The form settings are written only here, so cancelling keeps the stored ones. A negative GF1
    // form is skipped and the earlier value stays; the base form is written as it is, and Zeigen
    // reads a negative one as not chosen.
    if (TKnfLowData *k = zivKfg()) {
        k->SetInt(kiAgendeAFaGrundform, w.Inhalte[zpGrundform]);
        if (w.Inhalte[zpGF1Form] >= 0)
            k->SetInt(kiAgendeAFaGF1Form, w.Inhalte[zpGF1Form]);
    }
    // 1 is QDialog::Accepted, the value ServicebuchDlgAusfuehren compares with.
    done(1);
}

// Returns false on cancel and then leaves Ergebnis as the caller passed it.
bool TerminZivDlgAusfuehren(QWidget *Owner, TTerminDlgErgebnis &Ergebnis)
{
    return ServicebuchDlgAusfuehren<TTerminZivDlg>(Owner, Ergebnis);
}
