/*
 * Provides two dialogs that turn a choice of books into reference text: one with boxes for books
 * and book groups, giving a range, and one with the table of contents of a single work, giving one
 * passage. The first keeps its state in BuchCheck, a string of marks addressed by position; the
 * boxes are a view of it that CheckPaint lays out afresh, so ticks must be in the string before a
 * redraw. It needs Vorbereiten before it is shown and leaves its result in Bereichsangabe; the
 * second needs SetAusgabe and leaves its result in Stellenangabe.
 */
#include "search/ui/book_choice_dialog.h"

#include "bibhandler/handler/bib_handler.h"
#include "core/configuration_io.h"
#include "core/message_dialogs.h"
#include "core/step_log.h"
#include "core/vocabulary/last_error.h"
#include "search/book_choice.h"
#include "shell/availability.h"
#include "shell/startup.h"
#include "textengine/works/bible_work.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <map>
#include <set>

std::function<int(QDialog &)> GlobalSuchHilfsdialogZeigen = [](QDialog &D) { return D.exec(); };

namespace {
// Bit is the place of the box in Gruppen and its bit in gruppenMaske; Rahmen picks the frame from
// kRahmen.
struct TGruppenBox {
    int Bit;
    const char16_t *Name;
    const char16_t *Caption;
    int Rahmen; // 0 Hebräische Bibel, 1 Spezial, 2 Christliche Bibel, 3 Bibelteile
};
// The order is that of the boxes inside their frames. The bits must cover 0 to 15 once each,
// because gruppenMaske and Vorbereiten use all sixteen entries of Gruppen without a null test.
constexpr TGruppenBox kGruppenBoxen[] = {
    {3, u"CheckTora", u"Tora", 0},
    {4, u"CheckVordere", u"Vordere Propheten", 0},
    {5, u"CheckHintere", u"Hintere Propheten", 0},
    {6, u"CheckSchrift", u"Schriften", 0},
    {12, u"CheckDTRG", u"Dtr. Geschichtswerk", 1},
    {13, u"CheckPaul", u"Paulinen", 1},
    {14, u"CheckDeuter", u"Deuteropaulinen", 1},
    {15, u"CheckKath", u"Katholische Briefe", 1},
    {7, u"CheckGeschi", u"Geschichtsbücher (AT)", 2},
    {8, u"CheckPs", u"Lehrbücher (AT)", 2},
    {9, u"CheckProph", u"Propheten (AT)", 2},
    {10, u"CheckEV", u"Evangelien (NT)", 2},
    {11, u"CheckBrief", u"Briefe (NT)", 2},
    {0, u"CheckAT", u"Altes Testament", 3},
    {2, u"CheckApo", u"Apokryphen", 3},
    {1, u"CheckNT", u"Neues Testament", 3},
};
constexpr const char16_t *kRahmen[] = {u"&Hebräische Bibel", u"&Spezial", u"&Christliche Bibel",
                                       u"&Bibelteile"};
// Positions in BuchCheck count from 1: 1 to 96 are the books by standard number, 100 and 101 the
// order settings, 200 to 215 the groups.
constexpr int kPosReihenfolge = 100;
constexpr int kPosAlphabetisch = 101;
constexpr int kPosGruppen = 200;

TBibHandler *handler() { return GlobalBibHandler; }

// The books of work U in its order: its own number and standard number.
std::vector<std::pair<uint8_t, uint8_t>> buecherVon(uint8_t U)
{
    std::vector<std::pair<uint8_t, uint8_t>> b;
    TBibHandler *h = handler();
    if (!h || !h->UebersOk(U))
        return b;
    TStelle st = TStelle::Create(U, 1, 1, 1);
    h->FirstBuch(st);
    // NextBuch reports the end of the books as an error, which ends the loop and is cleared below;
    // the limit of 256, the number of values a one-byte book number can take, stops a walk that
    // never meets an end.
    while (HoleFehler() == 0 && b.size() < 256) {
        b.emplace_back(st.B, h->BuchnrStd(U, st.B));
        h->NextBuch(st);
    }
    LoescheFehler();
    return b;
}
} // namespace

TBuchAuswahlDlg::TBuchAuswahlDlg(QWidget *AOwner) : TDialogForm(AOwner)
{
    setWindowTitle(QStringLiteral("Buchauswahl"));
    HelpContext = 12024;
    auto *l = new QVBoxLayout(this);
    auto *oben = new QHBoxLayout;
    auto *ordnung = new QLabel(QStringLiteral("Reihenfolge:"), this);
    ordnung->setObjectName(QStringLiteral("LabelReihenfolge"));
    RadioAktuell = new QRadioButton(QStringLiteral("A&ktuell:"), this);
    RadioVordefiniert = new QRadioButton(QStringLiteral("&Vordefiniert:"), this);
    CheckAlphabetisch = new QCheckBox(QStringLiteral("&Alphabetisch"), this);
    RadioAktuell->setChecked(true);
    oben->addWidget(ordnung);
    oben->addWidget(RadioAktuell);
    oben->addWidget(RadioVordefiniert);
    oben->addWidget(CheckAlphabetisch);
    oben->addStretch(1);
    l->addLayout(oben);

    BuchFrame = new QWidget(this);
    BuchFrame->setObjectName(QStringLiteral("BuchFrame"));
    BuchFrame->setMinimumSize(9 * 78 + 20, 260);
    LabelAT = new QLabel(BuchFrame);
    LabelApo = new QLabel(BuchFrame);
    LabelNT = new QLabel(BuchFrame);
    for (QLabel *t : {LabelAT, LabelApo, LabelNT})
        t->setGeometry(10, 10, 150, 18);
    // The boxes are made once and later handed to different books; property Tag holds the standard
    // number, 0 while a box is free.
    for (int i = 0; i < kBuchBoxen; ++i) {
        auto *cb = new QCheckBox(QStringLiteral(" "), BuchFrame);
        cb->setObjectName(QStringLiteral("CB%1").arg(i));
        const TBoxRect r = BuchBoxRect(i);
        cb->setGeometry(r.Left, r.Top, r.Width, r.Height);
        QFont f = cb->font();
        f.setPointSize(8);
        cb->setFont(f);
        cb->setProperty("Tag", 0);
        cb->hide();
        // Qt emits clicked for user clicks but not for setChecked, so filling the boxes does not
        // come back through checkClick.
        connect(cb, &QCheckBox::clicked, this, [this, cb] { checkClick(cb); });
        CFeld[size_t(i)] = cb;
    }
    l->addWidget(BuchFrame);

    auto *gruppenLabel = new QLabel(QStringLiteral("Buchgruppen:"), this);
    gruppenLabel->setObjectName(QStringLiteral("LabelGruppen"));
    l->addWidget(gruppenLabel);
    auto *rahmenZeile = new QHBoxLayout;
    QGroupBox *rahmen[4];
    for (int r = 0; r < 4; ++r) {
        rahmen[r] = new QGroupBox(QString::fromUtf16(kRahmen[r]), this);
        new QVBoxLayout(rahmen[r]);
        rahmenZeile->addWidget(rahmen[r]);
    }
    for (const TGruppenBox &g : kGruppenBoxen) {
        auto *cb = new QCheckBox(QString::fromUtf16(g.Caption), rahmen[g.Rahmen]);
        cb->setObjectName(QString::fromUtf16(g.Name));
        rahmen[g.Rahmen]->layout()->addWidget(cb);
        // A group box has no Tag property, which reads as 0; checkClick then changes no book mark
        // and just lays out again.
        connect(cb, &QCheckBox::clicked, this, [this, cb] { checkClick(cb); });
        Gruppen[size_t(g.Bit)] = cb;
    }
    l->addLayout(rahmenZeile);

    auto *unten = new QHBoxLayout;
    auto *loeschen = new QPushButton(QStringLiteral("Alle Felder löschen"), this);
    loeschen->setObjectName(QStringLiteral("SbLoeschen"));
    // Dialog buttons are auto-default in Qt; without this, Enter with the focus here would clear
    // the whole choice.
    loeschen->setAutoDefault(false);
    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    ButtonOK->setDefault(true);
    auto *abbruch = new QPushButton(QStringLiteral("Abbruch"), this);
    unten->addWidget(loeschen);
    unten->addStretch(1);
    unten->addWidget(ButtonOK);
    unten->addWidget(abbruch);
    l->addLayout(unten);
    connect(loeschen, &QPushButton::clicked, this, [this] { SbLoeschenClick(); });
    connect(ButtonOK, &QPushButton::clicked, this, [this] { ButtonOKClick(); });
    connect(abbruch, &QPushButton::clicked, this, &QDialog::reject);
    for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{
             RadioAktuell, RadioVordefiniert, CheckAlphabetisch})
        connect(b, &QAbstractButton::clicked, this, [this] {
            if (BlockCheckClick)
                return;
            Geaendert = true;
            // CheckPaint refills the boxes from BuchCheck, so the visible ticks have to be stored
            // first.
            boxenInBuchCheck();
            CheckPaint();
        });

    if (!GlobalVerfuegbar[vfgDlgBuchE]) {
        for (QWidget *w : std::initializer_list<QWidget *>{
                 RadioAktuell, RadioVordefiniert, gruppenLabel, ordnung, CheckAlphabetisch})
            w->hide();
        for (QGroupBox *r : rahmen)
            r->hide();
        BuchFrame->setFixedHeight(260);
    }
    const QString gespeichert = GlobalKfgObjekt ? GlobalKfgObjekt->GetString(ksBuchAuswahl)
                                                : QString();
    BuchCheck = BuchCheckAusEinstellung(gespeichert);
}

// Fills the controls from BuchCheck for the work whose number is in Tag; needed before the dialog
// is shown, since the constructor assigns no book to a box.
void TBuchAuswahlDlg::Vorbereiten()
{
    TBibHandler *h = handler();
    if (h) {
        DefUebers = h->ErsteUebersIstTis(2, tisNVerweisBibel, true);
        LoescheFehler();
    }
    AktUebers = uint8_t(Tag);
    if (h) {
        RadioAktuell->setText(QStringLiteral("A&ktuell: ") + h->HoleTextkuerzel(AktUebers));
        RadioVordefiniert->setText(QStringLiteral("&Vordefiniert: ")
                                   + h->HoleTextkuerzel(DefUebers));
        LoescheFehler();
    }
    BlockCheckClick = true;
    // Position 200 + i belongs to the box kGruppenPositionen[i]; ButtonOKClick writes with the
    // same mapping, and the two must stay in step.
    for (int i = 0; i < 16; ++i)
        Gruppen[size_t(kGruppenPositionen[size_t(i)])]->setChecked(
            BuchCheckGesetzt(BuchCheck, kPosGruppen + i));
    // at() needs a string of at least 100 characters here, which BuchCheckAusEinstellung has to
    // deliver.
    const QChar r = BuchCheck.at(kPosReihenfolge - 1);
    // Marks 1 and 2 both select the predefined order. CheckPaint disables both radio buttons while
    // the alphabetical order is on; neither is touched then.
    if ((r == u'1' || r == u'2') && RadioVordefiniert->isEnabled())
        RadioVordefiniert->setChecked(true);
    else if (RadioAktuell->isEnabled())
        RadioAktuell->setChecked(true);
    CheckAlphabetisch->setChecked(BuchCheckGesetzt(BuchCheck, kPosAlphabetisch));
    Geaendert = true;
    CheckPaint();
    BlockCheckClick = false;
}

uint8_t TBuchAuswahlDlg::ordnungsUebers() const
{
    // In alphabetical order the radio buttons are disabled but still decide whose books are
    // listed.
    return RadioAktuell->isChecked() ? AktUebers : DefUebers;
}

uint16_t TBuchAuswahlDlg::gruppenMaske() const
{
    // Altes Testament (bit 0) and Apokryphen (bit 2) ticked give 1 + 4 = 5.
    uint16_t m = 0;
    for (int b = 0; b < 16; ++b)
        if (Gruppen[size_t(b)]->isChecked())
            m |= uint16_t(1u << b);
    return m;
}

void TBuchAuswahlDlg::checkClick(QCheckBox *Box)
{
    const int tag = Box->property("Tag").toInt();
    if (tag > 0)
        BuchCheckSetzen(BuchCheck, tag, Box->isChecked());
    if (BlockCheckClick)
        return;
    Geaendert = true;
    CheckPaint();
}

void TBuchAuswahlDlg::boxenInBuchCheck()
{
    for (QCheckBox *cb : CFeld) {
        const int tag = cb->property("Tag").toInt();
        // Visibility is asked relative to the dialog, so ticks also count while the dialog itself
        // is not on screen.
        if (tag > 0 && cb->isVisibleTo(this))
            BuchCheckSetzen(BuchCheck, tag, cb->isChecked());
    }
}

void TBuchAuswahlDlg::boxBelegen(int I, uint8_t StdNr, const QString &Caption, const QString &Hint,
                                 uint16_t Maske)
{
    // Tick and enabled state are independent: a book greyed by its group keeps its own mark in
    // BuchCheck and can be changed again once the group is unticked.
    QCheckBox *cb = CFeld[size_t(I)];
    const QSignalBlocker block(cb);
    cb->setText(Caption);
    cb->setToolTip(Hint);
    cb->setProperty("Tag", int(StdNr));
    cb->setChecked(BuchCheckGesetzt(BuchCheck, StdNr));
    // A ticked group includes its books.
    cb->setEnabled((kBuchGruppen[StdNr] & Maske) == 0);
    cb->show();
}

// Works in two passes: the first counts the Old Testament and apocryphal books, from which
// BuchBoxBereiche derives the first box of each section; the second hands out boxes in the work's
// own order with one running index per section.
void TBuchAuswahlDlg::layoutReihenfolge(uint8_t U, uint16_t Maske)
{
    TBibHandler *h = handler();
    const auto buecher = buecherVon(U);
    int nAT = 0, nApo = 0;
    for (auto [b, s] : buecher) {
        if (s > 96)
            continue;
        if (kBuchGruppen[s] & bgAT)
            ++nAT;
        else if (kBuchGruppen[s] & bgApo)
            ++nApo;
    }
    const QString at = h ? h->HoleTestamentBez(U, tmtAT, false) : QString();
    const QString apo = h ? h->HoleTestamentBez(U, tmtAp, false) : QString();
    const QString nt = h ? h->HoleTestamentBez(U, tmtNT, false) : QString();
    LoescheFehler();
    LabelAT->setText(at);
    LabelApo->setText(apo);
    LabelNT->setText(nt);
    LabelAT->setVisible(at.size() > 1);
    LabelApo->setVisible(apo.size() > 1);
    LabelNT->setVisible(nt.size() > 1);
    const TBuchBoxBereiche bereich = BuchBoxBereiche(nAT, nApo, apo.size() > 1);
    LabelAT->move(bereich.AtLabelLeft, 10);
    LabelApo->move(bereich.ApoLabelLeft, 10);
    LabelNT->move(bereich.NtLabelLeft, 10);
    int naechsteAT = bereich.AtStart, naechsteApo = bereich.ApoStart, naechsteNT = bereich.NtStart;
    bool gemeldet = false;
    for (auto [b, s] : buecher) {
        if (s == 0 || s > 96)
            continue;
        // Whatever is neither Old Testament nor apocryphal runs in the New Testament section. A
        // negative ApoStart means the apocrypha have no section of their own and continue the Old
        // Testament.
        int *naechste = &naechsteNT;
        if (kBuchGruppen[s] & bgAT)
            naechste = &naechsteAT;
        else if (kBuchGruppen[s] & bgApo)
            naechste = bereich.ApoStart >= 0 ? &naechsteApo : &naechsteAT;
        // An edition with many books can need more places than there are
        // boxes: the rest stays out, never past the table.
        if (*naechste < 0 || *naechste >= kBuchBoxen) {
            if (!gemeldet)
                LogText(QStringLiteral("Buchauswahl: kein Platz mehr für Buch %1").arg(s));
            gemeldet = true;
            continue;
        }
        // Without a handler buecherVon returns nothing, so h is not null inside this loop.
        const TStelle st = TStelle::Create(U, b, 1, 1);
        boxBelegen(*naechste, s, h->HoleBuchbezeichnung(st), h->HoleBuchLangname(st), Maske);
        ++*naechste;
    }
    LoescheFehler();
}

void TBuchAuswahlDlg::layoutAlphabetisch(uint8_t U, uint16_t Maske)
{
    TBibHandler *h = handler();
    std::map<QString, std::tuple<uint8_t, QString, int, QString>> sortiert;
    for (auto [b, s] : buecherVon(U)) {
        if (s == 0 || s > 96)
            continue;
        const TStelle st = TStelle::Create(U, b, 1, 1);
        const QString kurz = h->HoleBuchbezeichnung(st);
        int verschoben = 0;
        const QString name = AlphabetischerName(kurz, &verschoben);
        // The map sorts by this key. Names are padded to 8 places and numbers to 4, so equal names
        // are ordered by standard number: 9 comes before 10, because the blank in front of the 9
        // sorts before the digit 1.
        const QString schluessel = name.leftJustified(8) + QString::number(s).rightJustified(4)
                                   + h->HoleBuchLangname(st);
        sortiert.emplace(schluessel, std::make_tuple(s, h->HoleBuchLangname(st), verschoben, name));
    }
    LoescheFehler();
    LabelAT->setText(h->HoleTestamentBez(0, tmtAT, false));
    LabelNT->setText(h->HoleTestamentBez(0, tmtNT, false));
    LabelApo->setText(h->HoleTestamentBez(0, tmtAp, false));
    LoescheFehler();
    int i = 0;
    for (const auto &[schluessel, eintrag] : sortiert) {
        if (i >= kBuchBoxen)
            break;
        const auto &[s, lang, verschoben, alphaName] = eintrag;
        boxBelegen(i, s, AlphabetischeBeschriftung(alphaName, verschoben), lang, Maske);
        ++i;
    }
}

void TBuchAuswahlDlg::CheckPaint()
{
    if (!Geaendert)
        return;
    const bool alpha = CheckAlphabetisch->isChecked();
    RadioAktuell->setEnabled(!alpha);
    RadioVordefiniert->setEnabled(!alpha);
    const uint16_t maske = gruppenMaske();
    BuchFrame->setUpdatesEnabled(false);
    // Hidden and with Tag 0 a box is free, and boxenInBuchCheck and ButtonOKClick skip it; an old
    // Tag left behind would tie it to a book of the previous layout.
    for (QCheckBox *cb : CFeld) {
        cb->hide();
        cb->setProperty("Tag", 0);
    }
    if (alpha)
        layoutAlphabetisch(ordnungsUebers(), maske);
    else
        layoutReihenfolge(ordnungsUebers(), maske);
    BuchFrame->setUpdatesEnabled(true);
    Geaendert = false;
}

void TBuchAuswahlDlg::SbLoeschenClick()
{
    BlockCheckClick = true;
    for (QCheckBox *cb : CFeld)
        cb->setChecked(false);
    for (QCheckBox *cb : Gruppen)
        cb->setChecked(false);
    CheckAlphabetisch->setChecked(false);
    // The loop over the boxes reaches just the books on display; this also clears the marks of
    // books the present work does not contain.
    for (int p = 1; p <= 96; ++p)
        BuchCheckSetzen(BuchCheck, p, false);
    BlockCheckClick = false;
    Geaendert = true;
    CheckPaint();
}

// Stores the marks first and then builds the range, so the choice is kept even when there is no
// handler and Bereichsangabe stays empty.
void TBuchAuswahlDlg::ButtonOKClick()
{
    TBibHandler *h = handler();
    const uint8_t u = ordnungsUebers();
    Bereichsangabe.clear();
    boxenInBuchCheck();
    for (int i = 0; i < 16; ++i)
        BuchCheckSetzen(BuchCheck, kPosGruppen + i,
                        Gruppen[size_t(kGruppenPositionen[size_t(i)])]->isChecked());
    BuchCheckSetzen(BuchCheck, kPosReihenfolge, RadioVordefiniert->isChecked());
    BuchCheckSetzen(BuchCheck, kPosAlphabetisch, CheckAlphabetisch->isChecked());
    if (GlobalKfgObjekt)
        GlobalKfgObjekt->SetString(ksBuchAuswahl, BuchCheck);
    // A set, so that the numbers reach BereichsangabeAusBuechern ascending and without repeats,
    // whatever order the boxes are in.
    std::set<int> nummern;
    if (h) {
        for (QCheckBox *cb : CFeld) {
            const int s = cb->property("Tag").toInt();
            // A disabled box counts as chosen, since its group is ticked.
            if (s <= 0 || !cb->isVisibleTo(this) || !(cb->isChecked() || !cb->isEnabled()))
                continue;
            const uint8_t b = h->BuchnrSpez(u, uint8_t(s));
            uint8_t kmin = 0, kmax = 0;
            LoescheFehler();
            h->HoleKapitelBereich(kmin, kmax, TStelle::Create(u, b, 1, 1));
            // A book enters the range just when work u has chapters for it; number 0 or an error
            // in the lookup leaves it out.
            if (HoleFehler() == 0 && kmax > 0 && b != 0)
                nummern.insert(b);
            LoescheFehler();
        }
        const std::vector<int> buecher(nummern.begin(), nummern.end());
        Bereichsangabe = BereichsangabeAusBuechern(buecher, [h, u](int b) {
            // b is numbered in work u; it goes through the standard number to the numbering of
            // index 0, whose names are used in the range text.
            const uint8_t s = h->BuchnrStd(u, uint8_t(b));
            QString n = h->HoleBuchbezeichnung(TStelle::Create(0, h->BuchnrSpez(0, s), 1, 1));
            // A reference index without book names: the order edition's
            // own name, never an empty part of the range.
            if (n.isEmpty())
                n = h->HoleBuchbezeichnung(TStelle::Create(u, uint8_t(b), 1, 1));
            LoescheFehler();
            return n;
        });
        LoescheFehler();
    }
    accept();
}

TInhaltDlg::TInhaltDlg(QWidget *AOwner) : TDialogForm(AOwner)
{
    setWindowTitle(QStringLiteral("Buchliste/Inhalt"));
    HelpContext = 12013;
    auto *l = new QVBoxLayout(this);
    Tree = new QTreeWidget(this);
    Tree->setHeaderHidden(true);
    Liste = new QListWidget(this);
    l->addWidget(Tree, 1);
    l->addWidget(Liste, 1);
    auto *unten = new QHBoxLayout;
    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    ButtonOK->setDefault(true);
    auto *abbruch = new QPushButton(QStringLiteral("Abbruch"), this);
    unten->addStretch(1);
    unten->addWidget(ButtonOK);
    unten->addWidget(abbruch);
    l->addLayout(unten);
    connect(abbruch, &QPushButton::clicked, this, &QDialog::reject);
    connect(ButtonOK, &QPushButton::clicked, this, [this] {
        Waehlen();
        accept();
    });
    auto klick = [this] {
        Waehlen();
        ButtonOK->setEnabled(!Stellenangabe.isEmpty());
    };
    auto doppelklick = [this] {
        Waehlen();
        accept();
    };
    connect(Tree, &QTreeWidget::itemSelectionChanged, this, klick);
    connect(Liste, &QListWidget::itemSelectionChanged, this, klick);
    connect(Liste, &QListWidget::itemDoubleClicked, this, doppelklick);
    // In an EBuchliste tree the double click is left to Qt, which opens or closes the node.
    connect(Tree, &QTreeWidget::itemDoubleClicked, this, [this, doppelklick] {
        if (!EBuchliste)
            doppelklick();
    });
}

void TInhaltDlg::SetAusgabe(uint8_t U)
{
    FAusgabe = U;
    TBibHandler *h = GlobalBibHandler;
    TBibel *w = h ? h->GetBibel(U) : nullptr;
    if (!w)
        return;
    const QStringList anzeige = w->InhaltAnzeige();
    // Runs parallel to anzeige: Waehlen uses the place of the selected line as index into it, so
    // the lines must be shown unfiltered and in order.
    ZielListe = w->InhaltZiel();
    EBuchliste = h->IstTis(U, tis2EBuchliste);
    SBuchliste = h->IstTis(U, tis2SBuchliste);
    ButtonOK->setEnabled(EBuchliste);
    Datei = SBuchliste || !w->DateiExtSuchen(QStringLiteral("inh")).isEmpty();
    Outline = EBuchliste;
    LoescheFehler();
    const bool imBaum = Datei && (SBuchliste || EBuchliste);
    Tree->setVisible(imBaum);
    Liste->setVisible(!imBaum);
    if (imBaum) {
        // Leading blanks give the level of a line.
        std::vector<QTreeWidgetItem *> ebenen;
        for (const QString &z : anzeige) {
            int ebene = 0;
            while (ebene < z.size() && z.at(ebene) == u' ')
                ++ebene;
            // ebenen is the chain of open ancestors, cut back to the level of the line. With 0, 1,
            // 1 and 3 leading blanks, the third line cuts the chain to one entry and becomes a
            // sibling of the second; the fourth is capped at the chain's length of 2 and hangs
            // under the third.
            ebenen.resize(size_t(std::min<int>(ebene, int(ebenen.size()))));
            auto *item = ebenen.empty() ? new QTreeWidgetItem(Tree)
                                        : new QTreeWidgetItem(ebenen.back());
            item->setText(0, z.trimmed());
            ebenen.push_back(item);
        }
    } else {
        for (const QString &z : anzeige)
            Liste->addItem(z);
    }
}

void TInhaltDlg::Waehlen()
{
    int index = -1;
    if (Tree->isVisibleTo(this)) {
        // The running line number of the selected node, from 1.
        int zeile = 0;
        // The iterator visits a parent before its children, which is the order in which SetAusgabe
        // added the lines: with the third line selected, zeile is 3 and index 2.
        QTreeWidgetItemIterator it(Tree);
        while (*it) {
            ++zeile;
            if ((*it)->isSelected()) {
                index = zeile - 1;
                break;
            }
            ++it;
        }
    } else {
        index = Liste->currentRow();
    }
    QString s;
    if (index >= 0 && index < ZielListe.size())
        s = ZielListe.at(index);
    // A line without a target stands for a book by its position: index 0 asks for book 1 of the
    // work.
    if (s.isEmpty() && !EBuchliste && index >= 0 && GlobalBibHandler) {
        s = GlobalBibHandler->HoleBuchbezeichnung(
            TStelle::Create(FAusgabe, uint8_t(index + 1), 1, 1));
        LoescheFehler();
    }
    Stellenangabe = s.trimmed();
}

QString InhaltsDialogAnzeigen(QWidget *Owner, uint8_t U)
{
    QString ergebnis;
    TBibHandler *h = GlobalBibHandler;
    if (!h) {
        ZeigeFehlerNrMitFehlertext(Owner, 1);
    } else if (h->IstTis(U, tis2KBuchliste)) {
        ZeigeFehlerNrMitFehlertext(Owner, 228);
    } else if (HoleFehler() != 0) {
        // An error pending after the question to the handler ends the request without dialog or
        // message; the result is empty.
        LoescheFehler();
    } else {
        TInhaltDlg d(Owner);
        d.SetAusgabe(U);
        if (GlobalSuchHilfsdialogZeigen(d) == QDialog::Accepted)
            ergebnis = d.Stellenangabe;
    }
    LoescheFehler();
    return ergebnis;
}
