/*
 * Lets the user find Bible passages by passage, by term, by category fields or in the notes, and
 * fills the result object the caller passed in. GetData() and SetData() carry the input between
 * the controls and the caller's data record, of which the active mode decides the part in use. A
 * change of mode or edition works out AktU anew and then runs the steps for visibility,
 * arrangement, enabling and loading in that order, since the later ones read flags set by the
 * earlier. DoBibButton() evaluates through StellenErmitteln(), reads success or failure from the
 * global error state and closes with a result code and a target number. SuchdialogAnmelden()
 * installs the hook that creates the dialog, presets it and shows it or runs it unseen.
 */
#include "search/ui/search_dialog.h"

#include "bibhandler/handler/bib_handler.h"
#include "bibhandler/handler/passage_helpers.h"
#include "bibhandler/handler/query_expressions.h"
#include "bibhandler/notes/notes_life_cycle.h"
#include "bibhandler/notes/topics.h"
#include "bibhandler/ui/topic_dialogs.h"
#include "core/configuration_io.h"
#include "core/message_dialogs.h"
#include "core/program_state.h"
#include "core/template_assignment.h"
#include "core/ui/file_dialog.h"
#include "core/ui/history_combo.h"
#include "core/vesk_ini.h"
#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"
#include "search/category_file.h"
#include "search/operators.h"
#include "search/ui/book_choice_dialog.h"
#include "search/ui/category_field.h"
#include "search/ui/operator_frame.h"
#include "search/ui/word_list_frame.h"
#include "shell/availability.h"
#include "shell/startup.h"
#include "shell/ui/edition_choice.h"
#include "shell/ui/splash_window.h"
#include "shell/ui/input_line_ui.h"
#include "shell/ui/main_form_logic.h"
#include "textengine/lists/search_result.h"
#include "textengine/works/bible_work.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>

// The modal run sits behind a replaceable function, so the hook below can be driven without a
// user. A replacement has to return a result code as exec() does.
std::function<int(TAngabe2Dlg &)> GlobalAngabeDlgZeigen = [](TAngabe2Dlg &D) { return D.exec(); };

namespace {
// kMrOk closes after one successful evaluation, whose target is in ZielResult. kMrCancel comes
// from reject(). kMrAbort closes after a search in several editions, whose results DoMehrfach()
// has already handed on itself.
constexpr int kMrOk = 1;
constexpr int kMrCancel = 2;
constexpr int kMrAbort = 3;

// Kommando is the menu text with its mnemonic, Label the plain text for LabelDefault.
struct TZielText {
    const char16_t *Kommando;
    const char16_t *Label;
};
// The index is the target number itself, 1 to 7, as used by ZielAktionen, DefaultAktionen and
// ZielResult. The empty slot 0 keeps the two in step, so a new target goes at the end and the
// loops over 1 to 7 must grow with it.
constexpr TZielText kZiele[8] = {
    {u"", u""},
    {u"In &aktuelle Textanzeige", u"Aktuelle Textanzeige"},
    {u"In neue &Textanzeige", u"Neue Textanzeige"},
    {u"In a&ktuelle interne Textverarbeitung", u"Aktuelle interne Textverarb."},
    {u"In neue interne Text&verarbeitung", u"Neue interne Textverarbeitung"},
    {u"In e&xterne Textverarbeitung", u"Externe Textverarbeitung"},
    {u"&Ermitteln/Wortliste", u"Ermitteln/Wortliste"},
    {u"In &Nebenfenster", u"In Nebenfenster"},
};

// Null while no configuration is loaded. The helpers below then answer with a default or do
// nothing, so the dialog also works without one.
TKnfData *kfg() { return GlobalKfgObjekt.get(); }
bool einstellung(TKfgBooleans k, bool vorgabe) { return kfg() ? kfg()->GetBool(k) : vorgabe; }
void einstellungSetzen(TKfgBooleans k, bool wert)
{
    if (kfg())
        kfg()->SetBool(k, wert);
}
int kvKonvention() { return kfg() ? kfg()->GetInt(kiKonvention) : 0; }
bool vfg(TVerfuegbar v) { return GlobalVerfuegbar[v]; }
TBibHandler *suchHandler() { return GlobalBibHandler; }
// False without a handler and for edition 0, which stands for "none chosen". A negated question is
// therefore true for edition 0: StellenMoeglich, for example, stays true when nothing is ticked.
bool istTis(uint8_t U, int Flag)
{
    TBibHandler *h = suchHandler();
    return h && U != 0 && h->IstTis(U, Flag);
}
// Stacks a label over the field and an optional button. The field is made a child of the new
// widget, so callers may create it without a parent. The buddy link makes the label's mnemonic put
// the focus into the field.
QWidget *beschriftet(QWidget *parent, const QString &text, QWidget *feld, QWidget *knopf = nullptr)
{
    auto *w = new QWidget(parent);
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(text, w);
    label->setBuddy(feld);
    l->addWidget(label);
    auto *zeile = new QHBoxLayout;
    feld->setParent(w);
    zeile->addWidget(feld, 1);
    if (knopf) {
        knopf->setParent(w);
        zeile->addWidget(knopf);
    }
    l->addLayout(zeile);
    return w;
}
QPushButton *knopf(const QString &text, const QString &name, const QString &hint = QString())
{
    auto *b = new QPushButton(text);
    b->setObjectName(name);
    b->setToolTip(hint);
    // A QDialog lets an auto-default button take over the Enter key as soon as it has the focus.
    // That is switched off because eventFilter() chooses the default button itself.
    b->setAutoDefault(false);
    return b;
}
// A labelled history field with a "..." button beside it.
QWidget *feldMitKnopf(QWidget *parent, const QString &Label, THistoryCombo *&Feld,
                      const QString &FeldName, const QString &Abschnitt, QPushButton *&Knopf,
                      const QString &KnopfName, const QString &Hint)
{
    // Feld and Knopf are references to the dialog's members and are filled here. Both objects
    // start without a parent and get one in beschriftet().
    Feld = NeueHistoryCombo(nullptr, FeldName, Abschnitt);
    Knopf = knopf(QStringLiteral("..."), KnopfName, Hint);
    return beschriftet(parent, Label, Feld, Knopf);
}

// A range field with its book choice button; both range fields share one history.
QWidget *bereichsFeld(QWidget *parent, THistoryCombo *&Feld, const QString &FeldName,
                      QPushButton *&Knopf, const QString &KnopfName)
{
    return feldMitKnopf(parent, QStringLiteral("Berei&chsangabe"), Feld, FeldName,
                        QStringLiteral("HistoryBereich"), Knopf, KnopfName,
                        QStringLiteral("Bücher interaktiv auswählen"));
}
} // namespace

// Replaces the line edit's own context menu. Bereich serves as a switch: if it is not null, the
// menu gains the entries for ranges, while the work is done through Feld and this.
void TAngabe2Dlg::editMenue(QComboBox *Feld, TAngabe2Dlg *Bereich)
{
    QLineEdit *e = Feld->lineEdit();
    // A combo box that is not editable has no line edit and keeps its usual menu.
    if (!e)
        return;
    e->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(e, &QLineEdit::customContextMenuRequested, this,
            [this, e, Feld, Bereich](const QPoint &p) {
                // The menu lives on the stack, which works because exec() returns only after it
                // has closed.
                QMenu m;
                QAction *aus = m.addAction(QStringLiteral("&Ausschneiden"), e, &QLineEdit::cut);
                aus->setShortcut(QKeySequence::Cut);
                QAction *kopieren = m.addAction(QStringLiteral("&Kopieren"), e, &QLineEdit::copy);
                kopieren->setShortcut(QKeySequence::Copy);
                // Cutting and copying need a selection, so both are greyed without one.
                aus->setEnabled(e->hasSelectedText());
                kopieren->setEnabled(e->hasSelectedText());
                // Pasting goes to the line edit that holds the focus at that moment. If the focus
                // is on another kind of widget, nothing happens.
                m.addAction(QStringLiteral("Einfü&gen"), this, [] {
                     if (auto *f = qobject_cast<QLineEdit *>(QApplication::focusWidget()))
                         f->paste();
                 })->setShortcut(QKeySequence::Paste);
                // del() removes the selection or, without one, the character to the right of the
                // caret, whereas clear() in the next entry empties the field.
                m.addAction(QStringLiteral("&Löschen"), e, &QLineEdit::del);
                m.addAction(QStringLiteral("Alles L&öschen"), e, &QLineEdit::clear);
                if (Bereich) {
                    m.addSeparator();
                    for (const QString &s :
                         {QStringLiteral("AT"), QStringLiteral("NT"), QStringLiteral("Apo")})
                        m.addAction(s, this, [Feld, s] { HistoryComboAdd(Feld, s); });
                    m.addAction(QStringLiteral("&Buchauswahl..."), this,
                                [this, Feld] { BitBtnBuchAuswahlClick(Feld); });
                }
                m.exec(e->mapToGlobal(p));
            });
}

QString TAngabeDlgForm::InhaltsDialogAnzeigen(uint8_t U)
{
    // The leading :: reaches the free function. Without it the name would be looked up in the
    // class first and find this member, which takes one argument.
    return ::InhaltsDialogAnzeigen(this, U);
}

TAngabe2Dlg::TAngabe2Dlg(QWidget *AOwner, bool AAufrufVonTxFeld, TAngabeDlgData &Data,
                         std::shared_ptr<IErgebnis> &Erg, const QString &AFelderErweitertInhalt)
    : TAngabeDlgForm(AOwner), ErgP(&Erg), DataP(&Data), AufrufVonTxFeld(AAufrufVonTxFeld)
{
    // The evaluations dereference **ErgP without a test, so a result object must exist from here
    // on. ErgP and DataP point at the caller's variables, which must outlive the dialog.
    if (!*ErgP)
        *ErgP = NeuesErgebnisStd();
    FormCreate();
    // The preset must be stored before SetData(), since SetDataFelder() chooses between preset and
    // saved contents by it. The first SetData() has to come before SetArt(): SetArt() ends in
    // TextausgabenAuswahlClick(), whose GetData() copies the controls back into the record and
    // would otherwise overwrite it with empty fields.
    FelderErweitertInhalt = AFelderErweitertInhalt;
    SetData();
    SetArt(Data.Art);
    SetData();
}

// Runs while the child widgets still exist, as the base class deletes them later, so FormDestroy()
// can still read the check boxes.
TAngabe2Dlg::~TAngabe2Dlg() { FormDestroy(); }

void TAngabe2Dlg::FormCreate()
{
    setWindowTitle(QStringLiteral("Stellen bestimmen"));
    setObjectName(QStringLiteral("Angabe2Dlg"));
    auto *haupt = new QHBoxLayout(this);
    auto *links = new QWidget(this);
    auto *l = new QVBoxLayout(links);
    l->setContentsMargins(0, 0, 0, 0);
    haupt->addWidget(links, 0, Qt::AlignTop);

    // The edition box: the works of the first order.
    Werke = AngabeDlgTextausgaben();
    TextausgabenAuswahl = new TTextausgabenMultiBox(QStringLiteral("Te&xtausgabe"), links);
    TextausgabenAuswahl->setObjectName(QStringLiteral("TextausgabenAuswahl"));
    {
        // The fields are added in the order of Werke, so field i stands for edition Werke[i].
        // ItemIndex(), SetAktUundBegriffErweitert() and DoMehrfach() depend on this; sorting or
        // filtering one list alone would search the wrong edition.
        std::vector<TEditionField> f;
        for (uint8_t u : Werke)
            f.push_back({suchHandler()->BibNrAnhandUebers(u), suchHandler()->HoleName(u), true});
        // Drops an error number the name lookups may have left, as later code takes the global
        // error state for the outcome of a search.
        LoescheFehler();
        TextausgabenAuswahl->setFields(std::move(f));
    }
    l->addWidget(TextausgabenAuswahl);

    PanelArt = new QWidget(links);
    auto *art = new QHBoxLayout(PanelArt);
    art->setContentsMargins(30, 20, 0, 0);
    RadioButton1 = new QRadioButton(QStringLiteral("&Stelle"), PanelArt);
    RadioButton3 = new QRadioButton(QStringLiteral("&Begriff"), PanelArt);
    RadioButton4 = new QRadioButton(QStringLiteral("N&otizen"), PanelArt);
    // The tags are the values of DataP->Art: the loop hands out 1, then 3, then 4. Number 2, the
    // keyword search, has no button because SetArt() turns it into 3.
    int tag = 1;
    for (QRadioButton *r : {RadioButton1, RadioButton3, RadioButton4}) {
        art->addWidget(r);
        r->setProperty("Tag", tag);
        // A change toggles two buttons, one off and one on, and the test of "an" lets just the
        // second through. EnableRadioButtonClick is off while SetArt() ticks a button itself,
        // which would otherwise call SetArt() again.
        connect(r, &QRadioButton::toggled, this, [this, r](bool an) {
            if (an && EnableRadioButtonClick)
                RadioButtonClick(r->property("Tag").toInt());
        });
        tag = tag == 1 ? 3 : 4;
    }
    art->addStretch(1);
    l->addWidget(PanelArt);

    // Passage mode.
    GroupBoxStellenangabe = new QGroupBox(QStringLiteral("Stellen&angabe"), links);
    {
        auto *g = new QHBoxLayout(GroupBoxStellenangabe);
        HistoryComboStellenangabe = NeueHistoryCombo(GroupBoxStellenangabe,
                                                     QStringLiteral("HistoryComboStellenangabe"),
                                                     QStringLiteral("HistoryStellenangabe"));
        BitBtnInhalt = knopf(QStringLiteral("&Inhalt"), QStringLiteral("BitBtnInhalt"));
        g->addWidget(HistoryComboStellenangabe, 1);
        g->addWidget(BitBtnInhalt);
    }
    l->addWidget(GroupBoxStellenangabe);

    // Term mode.
    PanelBegriff = new QWidget(links);
    {
        auto *p = new QVBoxLayout(PanelBegriff);
        p->setContentsMargins(0, 0, 0, 0);
        p->addWidget(feldMitKnopf(
            PanelBegriff, QStringLiteral("Begriffs&angabe"), HistoryComboBegriffsangabe,
            QStringLiteral("HistoryComboBegriffsangabe"), QStringLiteral("HistoryBegriffsangabe"),
            BitBtnOperator, QStringLiteral("BitBtnOperator"), QStringLiteral("Operator einfügen")));
        p->addWidget(bereichsFeld(PanelBegriff, HistoryComboBereichsangabe,
                                  QStringLiteral("HistoryComboBereichsangabe"), BitBtnBuchAuswahl,
                                  QStringLiteral("BitBtnBuchAuswahl")));
        PanelTextartenUa = new QWidget(PanelBegriff);
        auto *t = new QGridLayout(PanelTextartenUa);
        t->setContentsMargins(0, 0, 0, 0);
        CheckBoxNormal = new QCheckBox(QStringLiteral("Nor&mal"), PanelTextartenUa);
        CheckBoxUeberschr = new QCheckBox(QStringLiteral("&Überschriften"), PanelTextartenUa);
        CheckBoxStichworte = new QCheckBox(QStringLiteral("Stichw&örter"), PanelTextartenUa);
        CheckBoxAnderes = new QCheckBox(QStringLiteral("An&deres"), PanelTextartenUa);
        CheckBoxSucheVerweise = new QCheckBox(
            QStringLiteral("Suche nach Bibelstellen in den Verweisen"), PanelTextartenUa);
        CheckBoxSucheGriechisch = new QCheckBox(QStringLiteral("Suche nach griechischen Wörten"),
                                                PanelTextartenUa);
        CheckBoxSucheGriechisch->setToolTip(QStringLiteral("Suche nach griechischen Wörtern"));
        CheckBoxHauptbibelsuche = new QCheckBox(QStringLiteral("Suche nach Haupt-Bibelstellen"),
                                                PanelTextartenUa);
        t->addWidget(CheckBoxNormal, 0, 0);
        t->addWidget(CheckBoxUeberschr, 0, 1);
        t->addWidget(CheckBoxStichworte, 0, 2);
        t->addWidget(CheckBoxAnderes, 0, 3);
        t->addWidget(CheckBoxSucheVerweise, 1, 0, 1, 4);
        t->addWidget(CheckBoxSucheGriechisch, 2, 0, 1, 4);
        t->addWidget(CheckBoxHauptbibelsuche, 3, 0, 1, 4);
        p->addWidget(PanelTextartenUa);
        p->addStretch(1);
    }
    l->addWidget(PanelBegriff);

    // Category fields.
    PanelBegriffErweitert = new QWidget(links);
    {
        auto *p = new QVBoxLayout(PanelBegriffErweitert);
        p->setContentsMargins(0, 0, 0, 0);
        ScrollBoxBegriffErweitert = new QScrollArea(PanelBegriffErweitert);
        ScrollBoxBegriffErweitert->setObjectName(QStringLiteral("ScrollBoxBegriffErweitert"));
        // The content widget has no layout. KomponentenBeladen() moves each category field to its
        // coordinates and then sets the widget's size by hand, from which the scroll area takes
        // its range.
        ScrollInhalt = new QWidget;
        ScrollBoxBegriffErweitert->setWidget(ScrollInhalt);
        ScrollBoxBegriffErweitert->setMinimumSize(460, 200);
        p->addWidget(ScrollBoxBegriffErweitert);
    }
    l->addWidget(PanelBegriffErweitert);

    // Notes mode.
    PanelNotizen = new QWidget(links);
    {
        auto *p = new QVBoxLayout(PanelNotizen);
        p->setContentsMargins(0, 0, 0, 0);
        HistoryComboZeichenfolge = NeueHistoryCombo(nullptr,
                                                    QStringLiteral("HistoryComboZeichenfolge"),
                                                    QStringLiteral("HistoryZeichenfolge"));
        // The record of the notes search holds 250 characters.
        HistoryComboZeichenfolge->lineEdit()->setMaxLength(kNotizSuchtextMax);
        p->addWidget(
            beschriftet(PanelNotizen, QStringLiteral("Zeichen&folge"), HistoryComboZeichenfolge));
        CheckBoxNotiz = new QCheckBox(QStringLiteral("&Groß-/Kleinschreibung beachten"),
                                      PanelNotizen);
        p->addWidget(CheckBoxNotiz);
        p->addWidget(bereichsFeld(
            PanelNotizen, HistoryComboNotizBereich, QStringLiteral("HistoryComboNotizBereich"),
            BitBtnNotizBereichBuch, QStringLiteral("BitBtnNotizBereichBuch")));
        PanelThemen = new QWidget(PanelNotizen);
        auto *th = new QHBoxLayout(PanelThemen);
        th->setContentsMargins(0, 0, 0, 0);
        th->addWidget(new QLabel(QStringLiteral("Aktuelles Thema:"), PanelThemen));
        LabelThema = new QLabel(PanelThemen);
        LabelThema->setObjectName(QStringLiteral("LabelThema"));
        th->addWidget(LabelThema, 1);
        BitBtnThemaAuswaehlen = knopf(QStringLiteral("Ausw&ählen"), QStringLiteral("BitBtnThema"));
        th->addWidget(BitBtnThemaAuswaehlen);
        p->addWidget(PanelThemen);
        ComboBoxNotizHervorhebung = new QComboBox;
        ComboBoxNotizHervorhebung->setObjectName(QStringLiteral("ComboBoxNotizHervorhebung"));
        PanelHervorhebung = beschriftet(PanelNotizen, QStringLiteral("Her&vorhebung"),
                                        ComboBoxNotizHervorhebung);
        p->addWidget(PanelHervorhebung);
    }
    l->addWidget(PanelNotizen);

    // Targets and buttons.
    PanelZiel = new QWidget(links);
    {
        auto *p = new QVBoxLayout(PanelZiel);
        p->setContentsMargins(0, 0, 0, 0);
        auto *anzahl = new QHBoxLayout;
        anzahl->addWidget(new QLabel(QStringLiteral("Anzahl der Stellen"), PanelZiel));
        LabelAnzahl = new QLabel(PanelZiel);
        LabelAnzahl->setObjectName(QStringLiteral("LabelAnzahl"));
        LabelAnzahl->setToolTip(QStringLiteral("Anzahl der ermittelten Stellen"));
        anzahl->addWidget(LabelAnzahl, 1);
        BitBtnRadieren = knopf(QStringLiteral("Alle Felder löschen"),
                               QStringLiteral("BitBtnRadieren"),
                               QStringLiteral("Alle Felder löschen"));
        anzahl->addWidget(BitBtnRadieren);
        p->addLayout(anzahl);
        PanelVoll = new QWidget(PanelZiel);
        auto *voll = new QHBoxLayout(PanelVoll);
        voll->setContentsMargins(0, 0, 0, 0);
        BitBtnEditZiel = knopf(QStringLiteral("Ziel:"), QStringLiteral("BitBtnEditZiel"));
        LabelDefault = new QLabel(PanelVoll);
        LabelDefault->setObjectName(QStringLiteral("LabelDefault"));
        voll->addWidget(BitBtnEditZiel);
        voll->addWidget(LabelDefault, 1);
        p->addWidget(PanelVoll);
        auto *knoepfe = new QHBoxLayout;
        BitBtnAnzeigen = knopf(QStringLiteral("An&zeigen"), QStringLiteral("BitBtnAnzeigen"));
        BitBtnAnzeigen->setDefault(true);
        BitBtnDropDown = knopf(QStringLiteral("▾"), QStringLiteral("BitBtnDropDown"));
        BitBtnUnscharf = knopf(QStringLiteral("&Nachschlagen"), QStringLiteral("BitBtnUnscharf"));
        BitBtnHilfe = knopf(QStringLiteral("&Hilfe"), QStringLiteral("BitBtnHilfe"));
        BitBtnAbbruch = knopf(QStringLiteral("Abbruch"), QStringLiteral("BitBtnAbbruch"));
        for (QPushButton *b :
             {BitBtnAnzeigen, BitBtnDropDown, BitBtnUnscharf, BitBtnHilfe, BitBtnAbbruch}) {
            // knopf() creates buttons without a parent; they get theirs here.
            b->setParent(PanelZiel);
            knoepfe->addWidget(b);
        }
        p->addLayout(knoepfe);
    }
    l->addWidget(PanelZiel);

    FrameWortliste = new TFrameWortliste(this);
    FrameOperatoren = new TFrameOperatoren(this);
    FrameWortliste->hide();
    FrameOperatoren->hide();
    haupt->addWidget(FrameWortliste);
    haupt->addWidget(FrameOperatoren);

    // Target menus.
    ZielMenue = new QMenu(this);
    DefaultMenue = new QMenu(QStringLiteral("&Voreinstellung"), this);
    // Both menus offer the same seven targets. An entry of ZielMenue searches at once and sends
    // the result to that target without storing it, while an entry of DefaultMenue stores the
    // target for the current mode and starts no search.
    for (int z = 1; z <= 7; ++z) {
        ZielAktionen[z] = ZielMenue->addAction(QString::fromUtf16(kZiele[z].Kommando));
        ZielAktionen[z]->setCheckable(true);
        connect(ZielAktionen[z], &QAction::triggered, this, [this, z] {
            // A click has flipped the check mark of the entry. SetzeZielLabel() sets the marks
            // back to the stored default before the search starts.
            SetzeZielLabel();
            DoBibButton(z, false);
        });
        DefaultAktionen[z] = DefaultMenue->addAction(QString::fromUtf16(kZiele[z].Kommando));
        DefaultAktionen[z]->setCheckable(true);
        connect(DefaultAktionen[z], &QAction::triggered, this, [this, z] { DoDefault(z); });
    }
    ZielMenue->addSeparator();
    ZielMenue->addMenu(DefaultMenue);
    // Marks and availability depend on the mode and the ticked editions, so they are worked out
    // afresh each time a menu opens.
    connect(ZielMenue, &QMenu::aboutToShow, this, [this] { zielKommandosAktualisieren(); });
    connect(DefaultMenue, &QMenu::aboutToShow, this, [this] {
        zielKommandosAktualisieren();
        // The default menu hides targets by flags of its own, different from those
        // zielKommandosAktualisieren() uses for ZielMenue.
        DefaultAktionen[3]->setVisible(vfg(vfgZIntTv));
        DefaultAktionen[4]->setVisible(vfg(vfgZIntTv));
        DefaultAktionen[5]->setVisible(vfg(vfgZExtTv));
        DefaultAktionen[7]->setVisible(vfg(vfgZNfText));
    });

    // Events of the frames and controls.
    FrameOperatoren->OnClick = [this](int code) { FrameOperatorenClick(code); };
    FrameWortliste->FOnUebernehmen = [this](const QString &s) { FormUebernehmen(s); };
    FrameWortliste->FOnErgaenzen = [this](const QString &s) { FormErgaenzen(s); };
    connect(FrameWortliste->BitBtnLos, &QPushButton::clicked, this, [this] {
        FrameWortliste->KannLemmatisierung = suchHandler() && suchHandler()->GetBibel(AktU)
                                             && suchHandler()->GetBibel(AktU)->KannLemmatisierung();
        // The user asked for this lookup, so its errors are shown. Lookups that merely follow a
        // changed option or edition pass false and stay quiet.
        NachschlagenAusfuehren(true);
    });
    for (QCheckBox *b : {FrameWortliste->CheckBoxLemma, FrameWortliste->CheckBoxNamen,
                         FrameWortliste->CheckBoxThematisch, FrameWortliste->CheckBoxWeit})
        connect(b, &QCheckBox::clicked, this, [this] {
            CheckBoxClickBlock = true;
            // Must run before TextartenanhandEingabe(), which counts the lemma option only while
            // its box is enabled, and that state is set here.
            KomponentenEnablen();
            TextartenanhandEingabe();
            NachschlagenAusfuehren(false);
            CheckBoxClickBlock = false;
        });
    // The boxes are connected through clicked, which setChecked() does not emit. The rules can
    // therefore tick and untick other boxes without setting off their handlers.
    for (QCheckBox *b : {CheckBoxNormal, CheckBoxUeberschr, CheckBoxStichworte, CheckBoxAnderes})
        connect(b, &QCheckBox::clicked, this, [this, b] { CheckBoxTextartClick(b); });
    for (QCheckBox *b : {CheckBoxSucheVerweise, CheckBoxSucheGriechisch, CheckBoxHauptbibelsuche})
        connect(b, &QCheckBox::clicked, this, [this] { CheckBoxSpezialClick(); });
    connect(BitBtnAnzeigen, &QPushButton::clicked, this, [this] { BitBtnAnzeigenClick(); });
    connect(BitBtnAbbruch, &QPushButton::clicked, this, [this] { reject(); });
    connect(BitBtnHilfe, &QPushButton::clicked, this, [this] { Hilfe(); });
    connect(BitBtnUnscharf, &QPushButton::clicked, this, [this] { BitBtnUnscharfClick(); });
    connect(BitBtnOperator, &QPushButton::clicked, this,
            [this] { Operator(HistoryComboBegriffsangabe); });
    connect(BitBtnBuchAuswahl, &QPushButton::clicked, this,
            [this] { BitBtnBuchAuswahlClick(HistoryComboBereichsangabe); });
    connect(BitBtnNotizBereichBuch, &QPushButton::clicked, this,
            [this] { BitBtnBuchAuswahlClick(HistoryComboNotizBereich); });
    connect(BitBtnInhalt, &QPushButton::clicked, this, [this] { BitBtnInhaltClick(); });
    connect(BitBtnRadieren, &QPushButton::clicked, this, [this] { BitBtnRadierenClick(); });
    connect(BitBtnDropDown, &QPushButton::clicked, this, [this] {
        ZielMenue->popup(BitBtnDropDown->mapToGlobal(QPoint(0, BitBtnDropDown->height())));
    });
    // popup() returns at once, so the focus moves to BitBtnAnzeigen while the menu is still open.
    connect(BitBtnEditZiel, &QPushButton::clicked, this, [this] {
        if (!vfg(vfgZiel))
            return;
        DefaultMenue->popup(QCursor::pos());
        BitBtnAnzeigen->setFocus();
    });
    connect(BitBtnThemaAuswaehlen, &QPushButton::clicked, this, [this] {
        if (!suchHandler() || suchHandler()->AnzBib() == 0) {
            ZeigeFehlerNrMitFehlertext(this, 1);
            return;
        }
        ThemenDlgZeigen(this);
        LabelThema->setText(GlobalThemenListe ? GlobalThemenListe->ThemaBezeichnung()
                                              : holeText(13040498));
        Changed = true;
    });
    // Changed says that the last result no longer fits the input; StellenErmitteln() returns at
    // once while it is false. A new control that influences the search must therefore set it too,
    // or its change is ignored until something else is edited.
    for (THistoryCombo *h :
         {HistoryComboStellenangabe, HistoryComboBegriffsangabe, HistoryComboBereichsangabe,
          HistoryComboZeichenfolge, HistoryComboNotizBereich})
        connect(h, &QComboBox::editTextChanged, this, [this] { Changed = true; });
    connect(HistoryComboBegriffsangabe, &QComboBox::editTextChanged, this,
            [this] { TextartenanhandEingabe(); });
    connect(CheckBoxNotiz, &QCheckBox::clicked, this, [this] { Changed = true; });
    connect(ComboBoxNotizHervorhebung, &QComboBox::currentIndexChanged, this,
            [this] { Changed = true; });

    // Settings and presets.
    Changed = true;
    // The ticks come from the settings and not from the record in DataP. FormDestroy() writes them
    // back under the same keys, so a key added here needs its counterpart there.
    CheckBoxClickBlock = true;
    CheckBoxNormal->setChecked(einstellung(kbStErTextartNormal, true));
    CheckBoxUeberschr->setChecked(einstellung(kbStErTextartUeber, false));
    CheckBoxStichworte->setChecked(einstellung(kbStErTextartStichw, false));
    CheckBoxAnderes->setChecked(einstellung(kbStErTextartAndere, false));
    CheckBoxSucheVerweise->setChecked(einstellung(kbStErTextartSpezial, false));
    FrameWortliste->CheckBoxLemma->setChecked(einstellung(kbStErUnscharfLemm, false));
    FrameWortliste->CheckBoxNamen->setChecked(einstellung(kbStErUnscharfNamen, false));
    LabelThema->setText(GlobalThemenListe ? GlobalThemenListe->ThemaBezeichnung()
                                          : holeText(13040498));
    ComboBoxNotizHervorhebung->addItem(QStringLiteral("<Keine Hervorhebung>"));
    // Five entries follow the empty choice even without a configuration, then with blank names.
    // The index is handed to the notes search as it stands: 0 for no highlighting, 1 to 5 for the
    // kinds.
    for (int i = 0; i < 5; ++i)
        ComboBoxNotizHervorhebung->addItem(
            kfg() ? kfg()->KfgData.Hervorhebungen[size_t(i)].Bezeichnung : QString());
    // Each highlight kind on its own background (a Windows colour: red in the low byte).
    for (int i = 1; kfg() && i <= 5; ++i) {
        // For example, 0x00112233 gives red 0x33, green 0x22 and blue 0x11.
        const uint32_t c = kfg()->KfgData.Hervorhebungen[size_t(i - 1)].Farbe;
        ComboBoxNotizHervorhebung->setItemData(
            i, QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)),
            Qt::BackgroundRole);
    }
    ComboBoxNotizHervorhebung->setCurrentIndex(0);
    editMenue(HistoryComboBegriffsangabe, nullptr);
    editMenue(HistoryComboBereichsangabe, this);
    editMenue(HistoryComboNotizBereich, this);
    PanelHervorhebung->setVisible(vfg(vfgHervor));
    BitBtnEditZiel->setEnabled(vfg(vfgZiel));
    BitBtnDropDown->setVisible(vfg(vfgZiel));
    // Both range fields share one history, so looking at one count is enough. The first item added
    // to an empty combo box becomes the current one and shows up in the edit line, hence the
    // clearing afterwards.
    if (HistoryComboBereichsangabe->count() == 0) {
        for (THistoryCombo *h : {HistoryComboBereichsangabe, HistoryComboNotizBereich}) {
            h->addItem(QStringLiteral("AT"));
            h->addItem(QStringLiteral("NT"));
            h->setEditText(QString());
        }
    }
    // The filter goes on the line edits, because in an editable combo box it is the line edit that
    // receives the focus and the keys.
    for (QComboBox *f : {static_cast<QComboBox *>(HistoryComboBegriffsangabe),
                         static_cast<QComboBox *>(HistoryComboBereichsangabe),
                         static_cast<QComboBox *>(HistoryComboNotizBereich),
                         static_cast<QComboBox *>(FrameWortliste->HistoryComboEingabe)})
        if (f->lineEdit())
            f->lineEdit()->installEventFilter(this);
    SetzeZielLabel();
    platzieren();
    // Until now the handlers of the text kinds skip KomponentenEnablen(), since running tells them
    // whether the dialog is complete.
    running = true;
    CheckBoxClickBlock = false;
}

void TAngabe2Dlg::FormDestroy()
{
    // Saves the ticks that FormCreate() restores. This also happens after a cancel and after a run
    // without display, since it hangs on the destructor; without a configuration nothing is
    // written.
    einstellungSetzen(kbStErTextartNormal, CheckBoxNormal->isChecked());
    einstellungSetzen(kbStErTextartUeber, CheckBoxUeberschr->isChecked());
    einstellungSetzen(kbStErTextartStichw, CheckBoxStichworte->isChecked());
    einstellungSetzen(kbStErTextartAndere, CheckBoxAnderes->isChecked());
    einstellungSetzen(kbStErTextartSpezial, CheckBoxSucheVerweise->isChecked());
    einstellungSetzen(kbStErUnscharfLemm, FrameWortliste->CheckBoxLemma->isChecked());
    einstellungSetzen(kbStErUnscharfNamen, FrameWortliste->CheckBoxNamen->isChecked());
}

void TAngabe2Dlg::platzieren()
{
    QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    const QRect g = s->geometry();
    const QRect arbeit = s->availableGeometry();
    // Must come before width() and height() are read, or the position would be worked out from an
    // outdated size.
    adjustSize();
    // The middle of the dialog lies at 45 percent of the screen height and its right edge at the
    // middle of the screen. A dialog of 500 by 400 on a screen of 1920 by 1080 gets top 972 / 2 -
    // 200 = 286 and left 960 - 500 = 460. The lower limits keep title bar and left edge inside the
    // work area.
    const int top = std::max(arbeit.top(), int(g.height() * 0.9) / 2 - height() / 2);
    const int left = std::max(arbeit.left(), g.width() / 2 - width());
    move(left, top);
}

bool TAngabe2Dlg::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Event->type() == QEvent::FocusIn) {
        // Enter starts the lookup while the caret is in the word list's field, and the search from
        // the other watched fields.
        if (Watched == FrameWortliste->HistoryComboEingabe->lineEdit())
            FrameWortliste->BitBtnLos->setDefault(true);
        else
            BitBtnAnzeigen->setDefault(true);
        if (Watched == HistoryComboBegriffsangabe->lineEdit() && EingabehilfeFont != efLateinisch)
            EingabehilfeZeigen();
    } else if (Event->type() == QEvent::FocusOut
               && Watched == HistoryComboBegriffsangabe->lineEdit()) {
        // The bar's buttons take no focus, so a click on a letter keeps it.
        if (Eingabehilfe)
            Eingabehilfe->EingabehilfeZuruecksetzen();
        TextartenanhandEingabe();
    } else if (Event->type() == QEvent::KeyPress && EingabehilfeFont == efHebraeisch
               && Watched == HistoryComboBegriffsangabe->lineEdit()) {
        // The Hebrew input runs from right to left, so the combo box inserts the characters
        // itself, and with Ctrl held it handles the clipboard. It gets the key in a variable and
        // leaves 0 there once it has dealt with it.
        auto *k = static_cast<QKeyEvent *>(Event);
        int key = k->key();
        if (k->modifiers() & Qt::ControlModifier)
            HistoryComboBegriffsangabe->ZwischenablageRechtsLinks(key, k->modifiers());
        else
            HistoryComboBegriffsangabe->ZeichenRechtsLinksEinfuegen(key, k->text());
        // Returning true keeps the line edit from handling the same key a second time. A key that
        // is not used up takes the normal way below.
        if (key == 0)
            return true;
    }
    return TAngabeDlgForm::eventFilter(Watched, Event);
}

void TAngabe2Dlg::EingabehilfeZeigen()
{
    // Created on first need and then kept, like the tool bar below, so editions with Latin input
    // never build either.
    if (!Eingabehilfe)
        Eingabehilfe = std::make_shared<TEingabehilfe>();
    // A letter clicked gives the field the focus back: the bar stands already.
    if (Eingabehilfe->Visible && Eingabehilfe->AktHistoryCombo == HistoryComboBegriffsangabe
        && Eingabehilfe->AktFontIst == EingabehilfeFont)
        return;
    if (!EingabehilfeLeiste) {
        // The bar is a child of the dialog outside its layouts. That is why it is sized, moved and
        // raised by hand and can lie over other controls.
        EingabehilfeLeiste = new QToolBar(this);
        EingabehilfeLeiste->setObjectName(QStringLiteral("Eingabehilfe"));
    }
    Eingabehilfe->SetzeEingabehilfeHc(EingabehilfeFont, HistoryComboBegriffsangabe,
                                      EingabehilfeLeiste);
    // Four pixels below the term field.
    EingabehilfeLeiste->adjustSize();
    // The field sits in nested panels, so its position has to be converted to the coordinates of
    // the dialog.
    EingabehilfeLeiste->move(HistoryComboBegriffsangabe->mapTo(
        this, QPoint(0, HistoryComboBegriffsangabe->height() + 4)));
    EingabehilfeLeiste->raise();
}

void TAngabe2Dlg::showEvent(QShowEvent *event)
{
    // BitBtnUnscharfClick() may have run before the dialog was visible, as it does when the hook
    // opens a lookup. It leaves the focus alone then, and FuerLemmaGeoeffnet makes up for it here.
    TAngabeDlgForm::showEvent(event);
    if (FuerLemmaGeoeffnet)
        FrameWortliste->HistoryComboEingabe->setFocus();
}

int TAngabe2Dlg::ItemIndex() const
{
    // Gives the first ticked field, so with several ticks the topmost edition supplies AktU. The
    // answer is -1 if nothing is ticked.
    for (int i = 0; i < TextausgabenAuswahl->fieldCount(); ++i)
        if (TextausgabenAuswahl->field(i)->isChecked())
            return i;
    return -1;
}

bool TAngabe2Dlg::MehrfachAuswahl() const
{
    // Several editions count as such from the second tick on. With one tick the dialog behaves as
    // in single choice, even if the box allows more.
    return TextausgabenAuswahl->multiSelect() && TextausgabenAuswahl->AnzahlMarkiert() > 1;
}

void TAngabe2Dlg::SetArt(uint32_t A)
{
    // Closes both side frames, whatever the new mode is. The mode is then stored, with 2 turned
    // into 3, so the code after this sees 1, 3 or 4 for the modes that have controls.
    UnscharfErweitert = OperatorErweitert = false;
    DataP->Art = A == 2 ? 3 : A;
    EnableRadioButtonClick = false;
    switch (DataP->Art) {
    case 1:
        RadioButton1->setChecked(true);
        break;
    case 4:
        RadioButton4->setChecked(true);
        break;
    default:
        RadioButton3->setChecked(true);
    }
    EnableRadioButtonClick = true;
    // Read before setMultiSelect() may rebuild the fields, so that the tick can be set again
    // afterwards if the rebuild lost it.
    const int index = ItemIndex();
    // Rebuilding and ticking fields emits toggled; the flag keeps TextausgabenAuswahlClick() from
    // running on a half-built box.
    EnableTextausgabenAuswahlClick = false;
    TextausgabenAuswahl->setMultiSelect(DataP->Art >= 1 && DataP->Art <= 4 && vfg(vfgMhrfwahl));
    // The box builds new fields when the choice kind changes.
    for (int i = 0; i < TextausgabenAuswahl->fieldCount(); ++i) {
        QAbstractButton *b = TextausgabenAuswahl->field(i);
        // Fields that survived from an earlier call are still connected. Without the disconnect
        // one tick would run the handler once per SetArt() call.
        disconnect(b, nullptr, this, nullptr);
        connect(b, &QAbstractButton::toggled, this, [this] { TextausgabenAuswahlClick(); });
    }
    if (TextausgabenAuswahl->AnzahlMarkiert() == 0 && index >= 0)
        TextausgabenAuswahl->setChecked(index, true);
    EnableTextausgabenAuswahlClick = true;
    SetDataTextausgabenAuswahl();
    // The order counts: this sets AktU and BegriffErweitert, which the visibility step reads. The
    // arrangement step sets the istMoeglich flags that the enabling step reads, and loading builds
    // the category fields at the end.
    SetAktUundBegriffErweitert();
    KomponentenVisiblen();
    KomponentenAnordnen();
    KomponentenEnablen();
    KomponentenBeladen();
    TextausgabenAuswahlClick();
    Changed = true;
}

void TAngabe2Dlg::RadioButtonClick(int Tag)
{
    // Saves the input of the mode being left. This has to come before SetArt(), because GetData()
    // picks the part of the record by DataP->Art.
    GetData();
    const int index = ItemIndex();
    SetArt(uint32_t(Tag));
    // Outside the term mode there is no field for an operator to go to, so the remembered one is
    // dropped.
    if (Tag != 3)
        AktuelleHistoryCombo.clear();
    if (index >= 0 && !TextausgabenAuswahl->multiSelect()) {
        EnableTextausgabenAuswahlClick = false;
        TextausgabenAuswahl->setChecked(index, true);
        EnableTextausgabenAuswahlClick = true;
    }
    SetData();
    SetzeZielLabel();
    Changed = true;
}

void TAngabe2Dlg::SetAktUundBegriffErweitert()
{
    const int i = ItemIndex();
    // Edition 0 means that nothing is ticked. The flags below follow from the edition, so this
    // must run after a change of ticks and before they are used.
    AktU = i >= 0 && i < int(Werke.size()) ? Werke[size_t(i)] : 0;
    // The category fields belong to a single edition, so a box that allows several ticks falls
    // back to the plain term search.
    BegriffErweitert = istTis(AktU, tis2BegriffErw) && !TextausgabenAuswahl->multiSelect();
    StellenMoeglich = !istTis(AktU, tis2NoStelle);
    StichwortMoeglich = istTis(AktU, tis2Stichwort);
    StelleOderStichwortMoeglich = StellenMoeglich || StichwortMoeglich;
}

void TAngabe2Dlg::SetDataTextausgabenAuswahl()
{
    // Ticks the user has set in multiple choice stay; the stored selection is used just when
    // nothing is ticked.
    if (TextausgabenAuswahl->multiSelect() && TextausgabenAuswahl->AnzahlMarkiert() > 0)
        return;
    uint32_t auswahl = 0;
    switch (DataP->Art) {
    case 1:
        auswahl = DataP->Stelle.Auswahl;
        break;
    case 3:
        auswahl = DataP->Begriff.Auswahl;
        break;
    case 4:
        auswahl = DataP->Notizen.Auswahl;
        break;
    default:
        break;
    }
    // The stored index can come from a longer list of editions. With 5 fields, a stored 7 falls
    // back to 0, the first one.
    if (int(auswahl) >= TextausgabenAuswahl->fieldCount())
        auswahl = 0;
    EnableTextausgabenAuswahlClick = false;
    if (!TextausgabenAuswahl->multiSelect())
        TextausgabenAuswahl->setChecked(int(auswahl), true);
    else {
        // Check boxes do not exclude one another as radio buttons do, so the others are cleared
        // first.
        TextausgabenAuswahl->uncheckAll();
        TextausgabenAuswahl->setChecked(int(auswahl), true);
    }
    EnableTextausgabenAuswahlClick = true;
}

void TAngabe2Dlg::SetData()
{
    // The selection comes first, since SetDataFelder() derives the edition and with it the choice
    // between term and category fields from the ticked box.
    SetDataTextausgabenAuswahl();
    SetDataFelder();
}

void TAngabe2Dlg::SetDataFelder()
{
    // Blocked because filling the term field would otherwise count as typing: its signal sets
    // Changed and runs TextartenanhandEingabe(), which can clear text kinds.
    const QSignalBlocker b1(HistoryComboBegriffsangabe);
    switch (DataP->Art) {
    case 1:
        HistoryComboStellenangabe->setEditText(DataP->Stelle.Angabe);
        break;
    case 3:
        SetAktUundBegriffErweitert();
        // With category fields a preset from the caller wins over the contents saved last time.
        // The term fields of the record are not used then.
        if (BegriffErweitert) {
            if (!FelderErweitertInhalt.isEmpty())
                vorgabeAnwenden();
            else
                KategorienWiederherstellen();
            break;
        }
        HistoryComboBegriffsangabe->setEditText(DataP->Begriff.Angabe);
        HistoryComboBereichsangabe->setEditText(DataP->Begriff.Bereich);
        LabelAnzahl->setText(DataP->Begriff.Anzahl);
        break;
    case 4:
        HistoryComboZeichenfolge->setEditText(DataP->Notizen.Angabe);
        HistoryComboNotizBereich->setEditText(DataP->Notizen.Bereich);
        CheckBoxNotiz->setChecked(DataP->Notizen.Sensitiv);
        LabelAnzahl->setText(DataP->Notizen.Anzahl);
        break;
    default:
        break;
    }
}

void TAngabe2Dlg::GetData()
{
    // With nothing ticked ItemIndex() gives -1, which would become a huge number as uint32_t; it
    // is stored as 0 instead.
    const int i = std::max(0, ItemIndex());
    switch (DataP->Art) {
    case 1:
        DataP->Stelle.Angabe = HistoryComboStellenangabe->currentText();
        DataP->Stelle.Auswahl = uint32_t(i);
        DataP->Stelle.Default.U = AktU;
        break;
    case 3:
        DataP->Begriff.Auswahl = uint32_t(i);
        // In category mode the hidden term fields must not overwrite the record, so the selection
        // is all that is stored.
        if (BegriffErweitert)
            break;
        DataP->Begriff.Angabe = HistoryComboBegriffsangabe->currentText();
        DataP->Begriff.Bereich = HistoryComboBereichsangabe->currentText();
        DataP->Begriff.Anzahl = LabelAnzahl->text();
        DataP->Begriff.Default.U = AktU;
        DataP->Begriff.Normal = CheckBoxNormal->isChecked();
        DataP->Begriff.Uebers = CheckBoxUeberschr->isChecked();
        DataP->Begriff.Stichw = CheckBoxStichworte->isChecked();
        DataP->Begriff.Anderes = CheckBoxAnderes->isChecked();
        break;
    case 4:
        DataP->Notizen.Angabe = HistoryComboZeichenfolge->currentText();
        DataP->Notizen.Bereich = HistoryComboNotizBereich->currentText();
        DataP->Notizen.Sensitiv = CheckBoxNotiz->isChecked();
        DataP->Notizen.Anzahl = LabelAnzahl->text();
        DataP->Notizen.Auswahl = uint32_t(i);
        DataP->Notizen.Default.U = AktU;
        break;
    default:
        break;
    }
}

// --- text kinds -------------------------------------------------------------------------

void TAngabe2Dlg::textartenRegel(QCheckBox *Geklickt)
{
    // Keeps the rule that at least one of the seven boxes is ticked. If the user clears
    // CheckBoxNormal as the last one, CheckBoxUeberschr is ticked in its place; if another box was
    // the last, CheckBoxNormal is. Ticking the clicked box again would look as if the click had
    // failed.
    const bool keine = !CheckBoxNormal->isChecked() && !CheckBoxUeberschr->isChecked()
                       && !CheckBoxStichworte->isChecked() && !CheckBoxAnderes->isChecked()
                       && !CheckBoxSucheVerweise->isChecked()
                       && !CheckBoxSucheGriechisch->isChecked()
                       && !CheckBoxHauptbibelsuche->isChecked();
    if (keine)
        (Geklickt == CheckBoxNormal ? CheckBoxUeberschr : CheckBoxNormal)->setChecked(true);
    // The lemma option does not go together with headings, keywords or other text, so ticking one
    // of these switches it off. TextartenanhandEingabe() enforces the same from the other side.
    if (CheckBoxUeberschr->isChecked() || CheckBoxStichworte->isChecked()
        || CheckBoxAnderes->isChecked())
        FrameWortliste->CheckBoxLemma->setChecked(false);
}

void TAngabe2Dlg::CheckBoxTextartClick(QCheckBox *Box)
{
    if (CheckBoxClickBlock)
        return;
    CheckBoxClickBlock = true;
    // Text kinds and special searches exclude one another. These must be cleared before
    // textartenRegel(), which would otherwise still count a special search as a valid choice and
    // leave the text kinds empty.
    for (QCheckBox *s : {CheckBoxSucheVerweise, CheckBoxSucheGriechisch, CheckBoxHauptbibelsuche})
        s->setChecked(false);
    textartenRegel(Box);
    Changed = true;
    if (running)
        KomponentenEnablen();
    CheckBoxClickBlock = false;
}

void TAngabe2Dlg::CheckBoxSpezialClick()
{
    if (CheckBoxClickBlock)
        return;
    CheckBoxClickBlock = true;
    Changed = true;
    if (CheckBoxSucheVerweise->isChecked() || CheckBoxSucheGriechisch->isChecked()
        || CheckBoxHauptbibelsuche->isChecked()) {
        for (QCheckBox *t :
             {CheckBoxNormal, CheckBoxUeberschr, CheckBoxStichworte, CheckBoxAnderes})
            t->setChecked(false);
    } else {
        // The last special search was switched off and no text kind is ticked. Passing a box other
        // than CheckBoxNormal makes the rule tick CheckBoxNormal.
        textartenRegel(CheckBoxUeberschr);
    }
    if (running)
        KomponentenEnablen();
    CheckBoxClickBlock = false;
}

void TAngabe2Dlg::TextartenanhandEingabe()
{
    // A hidden word list does not count, nor does a lemma box that is disabled, even if it is
    // still ticked.
    const bool lemma = UnscharfErweitert && FrameWortliste->CheckBoxLemma->isChecked()
                       && FrameWortliste->CheckBoxLemma->isEnabled();
    // A percent sign in the term or an active lemma lookup limits the search to normal text. The
    // box for normal text itself is left as it is.
    if (HistoryComboBegriffsangabe->currentText().contains(QLatin1Char('%')) || lemma)
        for (QCheckBox *t : {CheckBoxUeberschr, CheckBoxStichworte, CheckBoxAnderes})
            t->setChecked(false);
}

// --- edition change, visibility, arrangement, enabling -------------------------------------

void TAngabe2Dlg::TextausgabenAuswahlClick()
{
    // Two locks with different purposes: the first is switched off by code that ticks fields
    // itself, the second keeps this handler from entering itself again through the calls below.
    if (!EnableTextausgabenAuswahlClick || DisableTextausgabenAuswahlClick)
        return;
    DisableTextausgabenAuswahlClick = true;
    OperatorErweitert = false;
    // Saves the typed input before the controls are rearranged for the new edition;
    // SetDataFelder() further down puts it back.
    GetData();
    SetAktUundBegriffErweitert();
    // The word list looks up words in one edition with a plain term, so it closes for several
    // editions and for category fields.
    if (MehrfachAuswahl() || BegriffErweitert)
        UnscharfErweitert = false;
    QString caption = StellenMoeglich ? holeText(3000100) : QString();
    if (StichwortMoeglich) {
        QString stichwort = holeText(3000101);
        if (!caption.isEmpty()) {
            // The joined caption keeps the mnemonic of its first part. With "&Stelle" and
            // "Stich&wort" the result is "&Stelle / Stichwort". Without an ampersand the length is
            // 0 and nothing is removed.
            stichwort.remove(stichwort.indexOf(QLatin1Char('&')), stichwort.contains(u'&') ? 1 : 0);
            caption += QStringLiteral(" / ") + stichwort;
        } else {
            caption = stichwort;
        }
    }
    RadioButton1->setText(caption);
    BitBtnInhalt->setText(holeText(3000103));
    KomponentenVisiblen();
    KomponentenAnordnen();
    KomponentenEnablen();
    KomponentenBeladen();
    SetDataFelder();
    SetzeZielLabel();
    Changed = true;
    // An open word list still shows the words of the previous edition, so it is looked up again.
    if (UnscharfErweitert)
        NachschlagenAusfuehren(false);
    DisableTextausgabenAuswahlClick = false;
}

void TAngabe2Dlg::KomponentenVisiblen()
{
    // Reads the mode, BegriffErweitert, the two frame flags and the availability flags and changes
    // none of them. Callers set those first and then call this.
    const uint32_t art = DataP->Art;
    GroupBoxStellenangabe->setVisible(art == 1);
    PanelBegriff->setVisible((art == 2 || art == 3) && !BegriffErweitert);
    PanelBegriffErweitert->setVisible((art == 2 || art == 3) && BegriffErweitert);
    BitBtnRadieren->setVisible((art == 2 || art == 3) && BegriffErweitert);
    BitBtnUnscharf->setVisible(art == 3);
    PanelNotizen->setVisible(art == 4);
    // The callers that open one frame clear the flag of the other, so the two never stand side by
    // side.
    FrameWortliste->setVisible(UnscharfErweitert);
    FrameOperatoren->setVisible(OperatorErweitert);
    FrameWortliste->CheckBoxLemma->setVisible(vfg(vfgLemmati));
    FrameWortliste->CheckBoxNamen->setVisible(vfg(vfgNamensli));
    FrameWortliste->CheckBoxThematisch->setVisible(vfg(vfgThemStw));
    FrameWortliste->CheckBoxWeit->setVisible(vfg(vfgThemStw));
    RadioButton4->setVisible(vfg(vfgNotizen));
    PanelThemen->setVisible(vfg(vfgThemen));
    PanelTextartenUa->setVisible(vfg(vfgEwStell2));
    BitBtnBuchAuswahl->setVisible(vfg(vfgEwStell2));
    PanelVoll->setVisible(vfg(vfgEwStell2));
}

void TAngabe2Dlg::KomponentenAnordnen()
{
    // These three flags are kept in members because KomponentenEnablen() and
    // StellenErmittelnBegriff() read them later. Calling this step after the enabling step would
    // leave the boxes in the state of the previous edition.
    istMoeglichBibelzielsuche = istTis(AktU, tisHauptBibelsuche);
    istMoeglichVerweissuche = istTis(AktU, tisVerweissuche);
    istMoeglichGriechischsuche = istTis(AktU, tisGriechischsuche);
    CheckBoxSucheVerweise->setVisible(istMoeglichVerweissuche);
    CheckBoxSucheGriechisch->setVisible(istMoeglichGriechischsuche);
    CheckBoxHauptbibelsuche->setVisible(istMoeglichBibelzielsuche);
    // A hidden box must not stay ticked: the user could not clear it, and it would still count as
    // a choice in the test below.
    if (!istMoeglichVerweissuche)
        CheckBoxSucheVerweise->setChecked(false);
    if (!istMoeglichGriechischsuche)
        CheckBoxSucheGriechisch->setChecked(false);
    if (!istMoeglichBibelzielsuche)
        CheckBoxHauptbibelsuche->setChecked(false);
    const bool keine = !CheckBoxNormal->isChecked() && !CheckBoxUeberschr->isChecked()
                       && !CheckBoxStichworte->isChecked() && !CheckBoxAnderes->isChecked()
                       && !CheckBoxSucheVerweise->isChecked()
                       && !CheckBoxSucheGriechisch->isChecked()
                       && !CheckBoxHauptbibelsuche->isChecked();
    if (keine)
        CheckBoxNormal->setChecked(true);
    // Heights of the term panel and of the box area in it. An edition without special searches
    // takes 157 and 47, one with cross-reference or Greek search 181 and 65, and one that adds the
    // main passage search 209 and 87. Without the extended controls 120 is enough, and the hidden
    // box area keeps its height.
    int hoehe = 157, panel = 47;
    bool hauptErlaubt = false;
    if (!vfg(vfgEwStell2)) {
        hoehe = 120;
        panel = 0;
    } else if ((istMoeglichVerweissuche || istMoeglichGriechischsuche) && !BegriffErweitert) {
        if (istMoeglichBibelzielsuche) {
            hoehe = 209;
            panel = 87;
            hauptErlaubt = true;
        } else {
            hoehe = 181;
            panel = 65;
        }
    } else {
        CheckBoxSucheVerweise->setChecked(false);
        CheckBoxSucheGriechisch->setChecked(false);
    }
    // The main passage search survives only where an edition offers it together with one of the
    // other two special searches and the category fields are not in use.
    if (!hauptErlaubt)
        CheckBoxHauptbibelsuche->setChecked(false);
    PanelBegriff->setFixedHeight(hoehe);
    if (panel > 0)
        PanelTextartenUa->setFixedHeight(panel);
    RadioButton3->setText(BegriffErweitert ? QStringLiteral("&Kategorien")
                                           : QStringLiteral("&Begriff"));
    // Before the first display platzieren() sees to size and place. Later the dialog can grow with
    // the edition, so it is fitted again here.
    if (isVisible()) {
        adjustSize();
        QScreen *s = screen();
        // The lower edge must stay within 90 percent of the screen height. On a screen of 1080
        // that is 972, so a dialog 700 high whose bottom lies lower moves up to 272, but not above
        // the top of the screen.
        if (s && geometry().bottom() > int(s->geometry().height() * 0.9))
            move(x(), std::max(s->geometry().top(), int(s->geometry().height() * 0.9) - height()));
    }
}

namespace {
// Keeps a pending error across the lookups of the enabling rules.
struct FehlerBehalten {
    // Number and text are read when the object is created; a number of 0 means that there was no
    // error to keep.
    int32_t Nr = HoleFehler();
    QString Text = GlobalFehlerText.get();
    ~FehlerBehalten()
    {
        // Cleared first, so that an error caused by the lookups does not remain when there was
        // none before.
        LoescheFehler();
        if (Nr != 0)
            SetzeFehlerMitText(Nr, Text);
    }
};
} // namespace

void TAngabe2Dlg::KomponentenEnablen()
{
    // Must be the first object here. StellenErmitteln() calls this method before it reads the
    // error state, and an error lost on the way would look like a successful search.
    const FehlerBehalten fehler;
    TBibHandler *h = suchHandler();
    // Holds the ticked editions in multiple choice, otherwise AktU alone, which may be 0.
    std::vector<uint8_t> gewaehlt;
    if (TextausgabenAuswahl->multiSelect() && TextausgabenAuswahl->AnzahlMarkiert() > 1) {
        for (int i = 0; i < TextausgabenAuswahl->fieldCount(); ++i)
            if (TextausgabenAuswahl->field(i)->isChecked())
                gewaehlt.push_back(Werke[size_t(i)]);
    } else {
        gewaehlt.push_back(AktU);
    }
    // Joined by "or" over the editions: a control is usable as soon as one ticked edition supports
    // it.
    bool bereich = false, textarten = false, lemma = false;
    for (uint8_t u : gewaehlt) {
        // An edition with tis2StelleNDef has no range to enter, with the handler's uKommentarWerk
        // as the exception.
        bereich |= !(istTis(u, tis2StelleNDef) && !(h && u == h->uKommentarWerk));
        textarten |= istTis(u, tis2VindalKon);
        TBibel *w = h ? h->GetBibel(u) : nullptr;
        lemma |= w && w->KannLemmatisierung() && vfg(vfgLemmati);
    }
    LoescheFehler();
    QCheckBox *lemmaBox = FrameWortliste->CheckBoxLemma;
    // The lemma and the thematic option exclude each other, the thematic one having priority.
    const bool lemmaAn = lemma && !FrameWortliste->CheckBoxThematisch->isChecked();
    lemmaBox->setEnabled(lemmaAn);
    if (!lemmaAn) {
        if (!lemma) {
            // The tick is noted on the first pass alone. This method runs often, and a second pass
            // would note the false that is set just below.
            if (!FLemmaMerken) {
                FLemmaGemerkt = lemmaBox->isChecked();
                FLemmaMerken = true;
            }
            lemmaBox->setChecked(false);
        } else if (FLemmaMerken) {
            lemmaBox->setChecked(FLemmaGemerkt);
            FLemmaMerken = false;
        }
    }
    FrameWortliste->CheckBoxWeit->setEnabled(FrameWortliste->CheckBoxThematisch->isChecked());
    HistoryComboBereichsangabe->setEnabled(bereich);
    HistoryComboNotizBereich->setEnabled(bereich);
    BitBtnNotizBereichBuch->setEnabled(bereich);
    BitBtnBuchAuswahl->setEnabled(bereich && StelleOderStichwortMoeglich);
    GroupBoxStellenangabe->setEnabled(StelleOderStichwortMoeglich);
    // What cannot be used takes the colour of the buttons around it.
    const QPalette standard = palette();
    // Takes the colour from the dialog's palette and not from the field's, since the field may
    // still carry the grey of the previous edition.
    const auto faerben = [&](QWidget *feld, QPalette::ColorRole rolle, bool nutzbar) {
        QPalette p = feld->palette();
        p.setColor(rolle, standard.color(nutzbar ? rolle : QPalette::Button));
        feld->setPalette(p);
    };
    faerben(GroupBoxStellenangabe, QPalette::WindowText, StelleOderStichwortMoeglich);
    faerben(HistoryComboStellenangabe, QPalette::Base, StelleOderStichwortMoeglich);
    faerben(HistoryComboBereichsangabe, QPalette::Base, bereich);
    BitBtnInhalt->setEnabled(!istTis(AktU, tis2KBuchliste));
    for (QCheckBox *t : {CheckBoxNormal, CheckBoxUeberschr, CheckBoxStichworte, CheckBoxAnderes})
        t->setEnabled(textarten);
    CheckBoxSucheGriechisch->setEnabled(istMoeglichGriechischsuche);
    CheckBoxSucheVerweise->setEnabled(istMoeglichVerweissuche);
    CheckBoxHauptbibelsuche->setEnabled(istMoeglichBibelzielsuche);

    // Chooses the input font from the edition. Greek in Unicode comes first. Other Greek editions
    // get their font unless the Greek search is available and not ticked, because the term is then
    // not Greek. The enabled state of that box was set just above and has to be.
    const bool griechisch = istTis(AktU, tisEingabeGriechisch);
    if (griechisch && istTis(AktU, tisUnicode))
        EingabehilfeFont = efSblGreek;
    else if (griechisch
             && (!CheckBoxSucheGriechisch->isEnabled() || CheckBoxSucheGriechisch->isChecked()))
        EingabehilfeFont = efGalatia;
    else if (istTis(AktU, tisEingabeHebraeisch))
        EingabehilfeFont = efHebraeisch;
    else
        EingabehilfeFont = efLateinisch;
    QFont f = font();
    f.setPointSize(10);
    // While cross references are searched, the term field keeps the dialog's font at 10 points,
    // whatever EingabehilfeFont says.
    if (!CheckBoxSucheVerweise->isChecked()) {
        if (EingabehilfeFont == efGalatia)
            f = QFont(QStringLiteral("SIL Galatia"), 12);
        else if (EingabehilfeFont == efSblGreek)
            f = QFont(QStringLiteral("SBL Greek"), 12);
        else if (EingabehilfeFont == efHebraeisch)
            f = QFont(QStringLiteral("SIL Ezra"), 12);
    }
    HistoryComboBegriffsangabe->setFont(f);
    // The word list's field gets the same font, as the term is copied into it when the lookup
    // opens.
    FrameWortliste->HistoryComboEingabe->setFont(f);
    switch (DataP->Art) {
    case 1:
        HelpContext = 12017;
        break;
    case 4:
        HelpContext = 12015;
        break;
    default:
        HelpContext = BegriffErweitert                   ? 12010
                      : EingabehilfeFont == efLateinisch ? 12012
                      : EingabehilfeFont == efHebraeisch ? 12082
                                                         : 12080;
    }
    // Switches the buttons on in any case, so this method must not be called while an evaluation
    // is still running.
    SchaltflaechenEnablen(true);
}

void TAngabe2Dlg::SchaltflaechenEnablen(bool An)
{
    // BitBtnAbbruch is missing here on purpose of reject(), which turns it into a stop request
    // while the others are off. reject() recognises that state by BitBtnHilfe, so that button has
    // to stay in the list.
    for (QWidget *w :
         std::initializer_list<QWidget *>{FrameWortliste->BitBtnLos, BitBtnAnzeigen, BitBtnHilfe,
                                          BitBtnOperator, BitBtnBuchAuswahl, BitBtnDropDown})
        w->setEnabled(An);
    BitBtnUnscharf->setEnabled(An && !TextausgabenAuswahl->multiSelect() && !BegriffErweitert);
    if (An) {
        // The loop has enabled the book choice regardless of the edition, so its own condition is
        // applied once more.
        BitBtnBuchAuswahl->setEnabled(HistoryComboBereichsangabe->isEnabled()
                                      && StelleOderStichwortMoeglich);
        // One edition to evaluate at a time for the lookup.
        BitBtnUnscharf->setEnabled(!MehrfachAuswahl() && !BegriffErweitert);
    }
}

// --- evaluation -----------------------------------------------------------------------------

void TAngabe2Dlg::StellenErmitteln(bool Stellen)
{
    TextartenanhandEingabe();
    // The result of the last evaluation still fits the input and is used again as it is.
    if (!Changed)
        return;
    // Tells reject() that an evaluation is running, so that it asks for a stop and leaves the
    // dialog open.
    Auswertung = true;
    SchaltflaechenEnablen(false);
    LabelAnzahl->clear();
    // What the user typed may name any passage-list file; a link's preset
    // evaluated without showing the dialog may name none.
    const TDateiOperandFreigabe freigabe(FStill ? TDateiOperand::Verboten
                                                : TDateiOperand::AuchAbsolut);
    switch (DataP->Art) {
    case 1:
        StellenErmittelnStelle();
        break;
    case 4:
        StellenErmittelnNotizen();
        break;
    default:
        if (BegriffErweitert)
            StellenErmittelnBegriffErweitert(Stellen);
        else
            StellenErmittelnBegriff(Stellen, ermitteln, HistoryComboBegriffsangabe->currentText());
    }
    Auswertung = false;
    SchaltflaechenEnablen(true);
    KomponentenEnablen();
    // Changed stays true after an error, so the next attempt evaluates again even if nothing was
    // edited.
    if (HoleFehler() != 0)
        return;
    IErgebnis &erg = **ErgP;
    if (erg.GetListe()) {
        // Done before counting, so that the number shown fits the list that is handed on.
        BereinigeListeNachEinstellung(*erg.GetListe(), einstellung(kbSortStLstEingabe, false));
        LabelAnzahl->setText(
            QString::number(suchHandler() ? suchHandler()->AnzStellenInListe(*erg.GetListe()) : 0));
    }
    Changed = false;
}

void TAngabe2Dlg::StellenErmittelnStelle()
{
    // Also puts AktU into DataP->Stelle.Default, which the evaluation below starts from.
    GetData();
    // Text in a disabled field was typed for another edition and must not count; the search then
    // gets an empty passage.
    const QString text = GroupBoxStellenangabe->isEnabled()
                             ? HistoryComboStellenangabe->currentText()
                             : QString();
    if (!suchHandler())
        return SetzeFehler(1);
    ::StellenErmittelnStelle(*suchHandler(), text, DataP->Stelle.Default, AktU, kvKonvention(),
                             **ErgP);
}

void TAngabe2Dlg::StellenErmittelnBegriff(bool Stellen, TSuchenArt Art, const QString &Begriff)
{
    // The term comes as a parameter because there are two sources: the term field for a search
    // with "ermitteln" and the word list's field for a lookup with "nachschlagen". The other
    // conditions are read from the controls in both cases.
    if (!suchHandler())
        return SetzeFehler(1);
    // Qt stacks override cursors, so each call needs its restoreOverrideCursor(). A return added
    // in between would leave the wait cursor standing.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TBegriffSuche s;
    s.Begriff = Begriff;
    s.Bereich = HistoryComboBereichsangabe->isEnabled() ? HistoryComboBereichsangabe->currentText()
                                                        : QString();
    s.U = AktU;
    s.Art = Art;
    s.Stellen = Stellen;
    s.Textarten = {CheckBoxNormal->isChecked(), CheckBoxUeberschr->isChecked(),
                   CheckBoxStichworte->isChecked(), CheckBoxAnderes->isChecked()};
    // A tick counts only if the edition offers the search. The outcome is kept in members as well
    // as in the search record.
    istVerweissuche = CheckBoxSucheVerweise->isChecked() && istMoeglichVerweissuche;
    istBibelzielsuche = CheckBoxHauptbibelsuche->isChecked() && istMoeglichBibelzielsuche;
    istGriechischsuche = CheckBoxSucheGriechisch->isChecked() && istMoeglichGriechischsuche;
    s.Verweissuche = istVerweissuche;
    s.Bibelzielsuche = istBibelzielsuche;
    s.Griechischsuche = istGriechischsuche;
    s.Hebraeisch = EingabehilfeFont == efHebraeisch;
    ::StellenErmittelnBegriff(*suchHandler(), s, **ErgP);
    QApplication::restoreOverrideCursor();
}

void TAngabe2Dlg::StellenErmittelnNotizen()
{
    if (!suchHandler())
        return SetzeFehler(1);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    GetData();
    ::StellenErmittelnNotizen(
        *suchHandler(), GlobalNotizen, HistoryComboZeichenfolge->currentText(),
        CheckBoxNotiz->isChecked(), ComboBoxNotizHervorhebung->currentIndex(),
        HistoryComboNotizBereich->isEnabled() ? HistoryComboNotizBereich->currentText() : QString(),
        AktU, kvKonvention(), **ErgP);
    QApplication::restoreOverrideCursor();
    // Errors of the notes search are shown right here. FFehlerGezeigt tells DoBibButton() about
    // it, so that the user does not see the same message twice.
    const bool gezeigt = ZeigeFehler(this);
    FFehlerGezeigt = gezeigt;
    IErgebnis &erg = **ErgP;
    // An empty result is turned into error 75 with the name of the edition, so the callers treat
    // it as a failure and the dialog stays open.
    if (!gezeigt && (!erg.GetListe() || erg.GetListe()->Count() == 0))
        SetzeFehlerMitText(75, suchHandler()->HoleName(AktU));
}

void TAngabe2Dlg::StellenErmittelnBegriffErweitert(bool Stellen)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::vector<TKategorieWert> werte;
    // Collects a value per field in the order of Felder, empty ones included.
    for (TAngabeFeld *f : Felder)
        werte.push_back({f->FKonNr, f->FWortliste, f->GetText()});
    if (suchHandler())
        ::StellenErmittelnKategorien(*suchHandler(), werte, DataP->Agende.Default, AktU, Stellen,
                                     kvKonvention(), **ErgP);
    else
        SetzeFehler(1);
    QApplication::restoreOverrideCursor();
}

// --- closing with a target ------------------------------------------------------------------

void TAngabe2Dlg::DoBibButton(int id, bool Still)
{
    // An error left over from before would be taken for a failure of this search.
    LoescheFehler();
    // StellenErmitteln() reads this to decide whether the term may name passage-list files.
    FStill = Still;
    FFehlerGezeigt = false;
    if (MehrfachAuswahl()) {
        DoMehrfach();
    } else {
        StellenErmitteln(true);
        ZielResult = id;
        if (HoleFehler() != 0) {
            // A failed search leaves the dialog open for a correction. In the silent run the hook
            // sees from the 0 that there is no result.
            setResult(0);
            if (!Still) {
                if (!FFehlerGezeigt)
                    ZeigeFehler(this);
                // The word list shows the current result, and the failed search may have changed
                // that, so it is drawn again.
                if (UnscharfErweitert)
                    FrameWortliste->FrameZeigeWortliste(AktU, *ErgP, EingabehilfeFont);
            }
        } else {
            // Runs before closing so that the caller's record holds the final input, including the
            // number of passages from LabelAnzahl.
            GetData();
            done(kMrOk);
            setResult(kMrOk);
        }
    }
    // The inputs enter their histories after a failed search as well, so a mistyped term can be
    // fetched back and corrected.
    for (THistoryCombo *h :
         {HistoryComboStellenangabe, HistoryComboBegriffsangabe, HistoryComboBereichsangabe,
          HistoryComboZeichenfolge, HistoryComboNotizBereich})
        if (!h->currentText().isEmpty())
            h->Take();
    KategorienSpeichern();
    LoescheFehler();
}

void TAngabe2Dlg::DoMehrfach()
{
    TBibHandler *h = suchHandler();
    int gezeigt = 0;
    const uint32_t art = DataP->Art;
    // Evaluates the ticked editions one after the other, with AktU set to the edition in turn.
    // Without a handler the loop does not run and the dialog stays open.
    for (int i = 0; h && i < TextausgabenAuswahl->fieldCount(); ++i) {
        if (!TextausgabenAuswahl->field(i)->isChecked())
            continue;
        // The outcome is judged per edition, so an error of the previous one must not carry over.
        LoescheFehler();
        const int32_t bibNr = h->BibNrAnhandUebers(Werke[size_t(i)]);
        const uint8_t u = h->SucheUebersAnhandBibNrMitAlternative(bibNr);
        AktU = u;
        const int typ = art == 1 ? 1 : art == 4 ? 4 : 3;
        // StellenErmitteln() clears Changed after a success and would skip the second edition
        // without this.
        Changed = true;
        StellenErmitteln(true);
        if (HoleFehler() == 0) {
            if (GlobalFensterKomm) {
                // The next pass writes into the same **ErgP, so the window and the history get a
                // copy of their own.
                auto kopie = NeuesErgebnisStd();
                kopie->Copy(**ErgP);
                const TStil stil = VorlageFuer(typ, u);
                GlobalFensterKomm->FkBibWinFormCreateErg(stil, kopie, u, nullptr);
                GlobalFensterKomm->FkAddVerlauf(kopie);
            }
            ++gezeigt;
        } else if (HoleFehler() == 75) {
            // An edition without hits is reported and the loop goes on with the next one.
            ZeigeFehler(this);
        }
    }
    // Brings AktU back from the last edition of the loop to the one belonging to the ticks.
    SetAktUundBegriffErweitert();
    // The error state here is that of the last edition. The dialog closes if at least one edition
    // succeeded and the last one ended without an error or just without hits.
    if ((HoleFehler() == 0 || HoleFehler() == 75) && gezeigt > 0) {
        LoescheFehler();
        done(kMrAbort);
        setResult(kMrAbort);
    }
}

void TAngabe2Dlg::BitBtnAnzeigenClick()
{
    SetzeZielLabel();
    DoBibButton(HoleDefaultZiel(), false);
}

void TAngabe2Dlg::BitBtnAnzeigenStill()
{
    SetzeZielLabel();
    int ziel = HoleDefaultZiel();
    // The word list target belongs to the visible dialog, so a silent run opens a new text display
    // instead.
    if (ziel == 6)
        ziel = 2;
    DoBibButton(ziel, true);
}

int TAngabe2Dlg::HoleDefaultZiel() const
{
    // A call from a text field has a fixed target, whatever the settings say. Without a
    // configuration it is 2, the new text display.
    if (AufrufVonTxFeld)
        return 3;
    if (!kfg())
        return 2;
    const TKfgIntegers k = DataP->Art == 1   ? kiSsZielStelle
                           : DataP->Art == 4 ? kiSsZielNotiz
                                             : kiSsZielBegriff;
    // The limits keep a bad stored value from reaching past kZiele: 0 becomes 1 and 9 becomes 7.
    return std::clamp(int(kfg()->GetInt(k)), 1, 7);
}

void TAngabe2Dlg::DoDefault(int AZiel)
{
    // Without this HoleDefaultZiel() would go on answering 3, and the choice just made would have
    // no effect in a dialog called from a text field.
    AufrufVonTxFeld = false;
    if (kfg()) {
        const TKfgIntegers k = DataP->Art == 1   ? kiSsZielStelle
                               : DataP->Art == 4 ? kiSsZielNotiz
                                                 : kiSsZielBegriff;
        kfg()->SetInt(k, AZiel);
    }
    SetzeZielLabel();
}

void TAngabe2Dlg::zielKommandosAktualisieren()
{
    const int def = HoleDefaultZiel();
    const bool einzeln = !MehrfachAuswahl();
    for (int z = 1; z <= 7; ++z) {
        ZielAktionen[z]->setChecked(z == def);
        DefaultAktionen[z]->setChecked(z == def);
        // With several editions just target 2 remains, since DoMehrfach() hands each result to a
        // window.
        ZielAktionen[z]->setEnabled(z == 2 || einzeln);
    }
    const bool begriff = DataP->Art == 3;
    // Target 6 has a stricter rule than the loop gives it, one edition and the term mode, so this
    // line must follow the loop.
    ZielAktionen[6]->setEnabled(einzeln && begriff);
    DefaultAktionen[6]->setEnabled(begriff);
    ZielAktionen[3]->setVisible(vfg(vfgIntTextv));
    ZielAktionen[4]->setVisible(vfg(vfgIntTextv));
    ZielAktionen[5]->setVisible(vfg(vfgExtTextv));
    ZielAktionen[7]->setVisible(vfg(vfgAktNfTxt));
}

void TAngabe2Dlg::SetzeZielLabel()
{
    if (MehrfachAuswahl()) {
        // With several editions the default target does not apply, so its choice is locked and the
        // label names target 2.
        PanelVoll->setEnabled(false);
        DefaultMenue->menuAction()->setVisible(false);
        LabelDefault->setText(QString::fromUtf16(kZiele[2].Label));
    } else {
        PanelVoll->setEnabled(true);
        DefaultMenue->menuAction()->setVisible(true);
        LabelDefault->setText(QString::fromUtf16(kZiele[HoleDefaultZiel()].Label));
    }
    zielKommandosAktualisieren();
}

void TAngabe2Dlg::reject()
{
    // While an evaluation runs, "Abbruch" asks it to stop.
    if (Auswertung || !BitBtnHilfe->isEnabled()) {
        // The evaluation has to notice the error number and end by itself. The test of BitBtnHilfe
        // covers the lookup of NachschlagenAusfuehren(), which switches the buttons off without
        // setting Auswertung.
        SetzeFehler(16);
        return;
    }
    done(kMrCancel);
}

void TAngabe2Dlg::HistoryComboAdd(QComboBox *Comp, const QString &S)
{
    // Adds a range with a semicolon: "AT" and then "NT" gives "AT;NT", and a second "NT" changes
    // nothing. The test is a plain search for the text within the field.
    QString t = Comp->currentText();
    if (t.contains(S))
        return;
    if (!t.isEmpty())
        t += QLatin1Char(';');
    Comp->setEditText(t + S);
}

// --- operator frame and word lookup ---------------------------------------------------------

void TAngabe2Dlg::Operator(THistoryCombo *HistoryCombo)
{
    UnscharfErweitert = false;
    OperatorErweitert = true;
    KomponentenVisiblen();
    KomponentenAnordnen();
    KomponentenEnablen();
    // The field is remembered by name and not by pointer, because KomponentenBeladen() deletes and
    // rebuilds the category fields.
    AktuelleHistoryCombo = HistoryCombo ? HistoryCombo->objectName() : QString();
}

namespace {
// The insertion into a field, with focus and caret as the input direction wants.
void einfuegen(QComboBox *Feld, int Code, bool Hebraeisch, bool Leeren, const QString &Wert)
{
    // OperatorText() changes the local copy and says whether there is something to insert. If not,
    // the field is emptied when Leeren is set and otherwise left as it was.
    QString text = Feld->currentText();
    if (!OperatorText(text, Code, Hebraeisch, Leeren, Wert)) {
        if (Leeren)
            Feld->setEditText(QString());
        return;
    }
    Feld->setFocus();
    Feld->setEditText(text);
    // Hebrew goes on at the left, so the caret stands at position 0; otherwise it goes behind the
    // last character.
    if (QLineEdit *e = Feld->lineEdit())
        e->setCursorPosition(Hebraeisch ? 0 : int(text.size()));
}

QString stellenlisteDateiWaehlen(QWidget *Owner)
{
    QString datei;
    const QString ordner = GlobalState.folder(vt5Stellenlisten);
    DateiDialog(11, ordner, QString(), datei, nullptr, Owner);
    ZeigeUndLoescheFehler(Owner);
    return datei;
}
} // namespace

void TAngabe2Dlg::FrameOperatorenClick(int Code)
{
    setResult(0);
    // Without a remembered field there is nowhere to insert, and codes outside 100 to 199 are not
    // operators.
    if (AktuelleHistoryCombo.isEmpty() || Code < 100 || Code > 199)
        return;
    QComboBox *ziel = nullptr;
    if (HistoryComboBegriffsangabe->objectName() == AktuelleHistoryCombo)
        ziel = HistoryComboBegriffsangabe;
    else
        for (TAngabeFeld *f : Felder)
            if (f->GetHistoryCombo() && f->objectName() == AktuelleHistoryCombo)
                ziel = f->GetHistoryCombo();
    if (!ziel)
        return;
    // Of the operators this one alone needs a value, a file name the user picks first; the others
    // pass an empty text.
    const QString datei = Code == kOperatorDatei ? stellenlisteDateiWaehlen(this) : QString();
    einfuegen(ziel, Code, EingabehilfeFont == efHebraeisch, false, datei);
    Changed = true;
}

void TAngabe2Dlg::FormUebernehmen(const QString &S)
{
    // Replaces the term by the words chosen in the list, because Leeren is true. FormErgaenzen()
    // below passes false and keeps what is there.
    einfuegen(HistoryComboBegriffsangabe, kOperatorWortliste, EingabehilfeFont == efHebraeisch,
              true, S);
    Changed = true;
}

void TAngabe2Dlg::FormErgaenzen(const QString &S)
{
    einfuegen(HistoryComboBegriffsangabe, kOperatorWortliste, EingabehilfeFont == efHebraeisch,
              false, S);
    Changed = true;
}

void TAngabe2Dlg::BitBtnUnscharfClick()
{
    FrameWortliste->BitBtnLos->setDefault(true);
    // Noted for showEvent(), which sets the focus if the dialog is not visible yet.
    FuerLemmaGeoeffnet = true;
    UnscharfErweitert = true;
    OperatorErweitert = false;
    KomponentenVisiblen();
    KomponentenAnordnen();
    KomponentenEnablen();
    // The lookup takes its text from the word list's field, so the term has to be copied before
    // NachschlagenAusfuehren() runs.
    FrameWortliste->HistoryComboEingabe->setEditText(HistoryComboBegriffsangabe->currentText());
    if (isVisible())
        FrameWortliste->HistoryComboEingabe->setFocus();
    TextartenanhandEingabe();
    NachschlagenAusfuehren(false);
    LoescheFehler();
}

void TAngabe2Dlg::NachschlagenAusfuehren(bool FehlerZeigen)
{
    // Callers need not check whether the word list is open.
    if (!UnscharfErweitert)
        return;
    SchaltflaechenEnablen(false);
    Changed = true;
    StellenErmittelnBegriff(true, nachschlagen, FrameWortliste->HoleSuchtext());
    // The lookup has written its own result into **ErgP. Changed must stay true so that the next
    // search does not hand that on as the answer to the term.
    Changed = true;
    SchaltflaechenEnablen(true);
    FrameWortliste->KannLemmatisierung = suchHandler() && suchHandler()->GetBibel(AktU)
                                         && suchHandler()->GetBibel(AktU)->KannLemmatisierung();
    FrameWortliste->FrameZeigeWortliste(AktU, *ErgP, EingabehilfeFont);
    if (FehlerZeigen && HoleFehler() != 0)
        ZeigeUndLoescheFehler(this);
    LoescheFehler();
}

// --- book choice and contents ---------------------------------------------------------------

void TAngabe2Dlg::BitBtnBuchAuswahlClick(QComboBox *Bereich)
{
    if (istTis(AktU, tis2StelleNDef)) {
        ZeigeFehlerNrMitFehlertext(this, 74);
        return;
    }
    TBuchAuswahlDlg d(this);
    d.Tag = AktU;
    d.Vorbereiten();
    if (GlobalSuchHilfsdialogZeigen(d) != QDialog::Accepted)
        return;
    // Replaces the whole range, unlike the menu entries AT, NT and Apo, which add to it.
    Bereich->setEditText(d.Bereichsangabe);
    Changed = true;
}

void TAngabe2Dlg::BitBtnInhaltClick()
{
    const QString s = InhaltsDialogAnzeigen(AktU);
    if (!s.isEmpty())
        HistoryComboStellenangabe->setEditText(s);
}

// --- category fields ------------------------------------------------------------------------

QString TAngabe2Dlg::kategorieDatei() const
{
    TBibel *w = suchHandler() ? suchHandler()->GetBibel(AktU) : nullptr;
    const QString d = w ? w->DateiExtSuchen(QStringLiteral("ini")) : QString();
    // An edition without such a file is no error; the caller gets an empty path.
    LoescheFehler();
    return d;
}

void TAngabe2Dlg::KomponentenBeladen()
{
    if (DataP->Art == 3 && BegriffErweitert) {
        ScrollInhalt->setUpdatesEnabled(false);
        // Must come before the deletion, since the typed contents exist just in the fields.
        KategorienSpeichern();
        for (TAngabeFeld *f : Felder)
            delete f;
        Felder.clear();
        const QString datei = kategorieDatei();
        // Kept in a member because AngabeFeldClick() reads further lists from the same text
        // whenever the leading field changes.
        FKategorieText = KategorieDateiText(datei);
        const std::vector<TKategorieDef> defs = KategorienLesen(datei);
        LoescheFehler();
        TAngabeFeld *master = nullptr;
        int unten = 0;
        for (const TKategorieDef &d : defs) {
            auto *f = new TAngabeFeld(ScrollInhalt);
            const auto [left, top] = KategorieFeldPosition(d.Nr, int(defs.size()));
            f->move(left, top);
            // The field and its input control get the same name. Operator() remembers the name of
            // the control and FrameOperatorenClick() compares it with that of the field, so the
            // two must agree.
            f->setObjectName(d.Name);
            f->FKonNr = d.KonNr;
            f->FWortliste = d.Wortliste;
            f->FListeAusIndex = d.ListeAusIndex;
            f->FMaster = d.Master;
            f->SetArt(d.Art);
            if (f->Feld())
                f->Feld()->setObjectName(d.Name);
            f->SetBeschriftung(d.Beschriftung);
            f->SetDropDownCount(int(d.Listenhoehe));
            f->SetTermin(d.Termin);
            f->FOnChange = [this](TAngabeFeld *x) { AngabeFeldClick(x); };
            f->SetText(QString());
            f->Nr = uint32_t(d.Nr);
            // A field gets its list from one of three sources: a fixed yes or no for this name,
            // the words of a concordance, or the section of the category file with its number,
            // such as KategorieListe4 for number 4.
            if (d.Name == QStringLiteral("ComboBoxText")) {
                f->SetListe({QString(), QStringLiteral("Ja"), QStringLiteral("Nein")});
            } else if (d.ListeAusIndex) {
                QStringList woerter;
                TBibel *w = suchHandler() ? suchHandler()->GetBibel(AktU) : nullptr;
                if (TKonkordanz *k = w ? w->GetKon(uint8_t(d.KonNr)) : nullptr)
                    k->AlleWoerter(&woerter);
                f->SetListe(KategorieListeAusWoertern(woerter));
            } else {
                f->ReadListeIni(FKategorieText, QStringLiteral("KategorieListe%1").arg(d.Nr));
            }
            f->FOnButtonClick = [this](TAngabeFeld *x) { Operator(x->GetHistoryCombo()); };
            f->FOnButtonTerminClick = [this](TAngabeFeld *x) { AngabeFeldBitBtnTerminClick(x); };
            if (!d.Hint.isEmpty())
                f->setToolTip(d.Hint);
            if (d.Master == 1)
                master = f;
            f->show();
            Felder.push_back(f);
            // Ends up 45 below the top of the last field and so gives the height of the scrolled
            // content.
            unten = top + 45;
        }
        ScrollInhalt->resize(460, std::max(unten, 1));
        // The dependent lists can be filled only now, since AngabeFeldClick() goes through Felder
        // and has to find them complete.
        if (master)
            AngabeFeldClick(master);
        LoescheFehler();
        ScrollInhalt->setUpdatesEnabled(true);
    }
    // Comes after the lists are filled, so that the saved texts meet the finished fields.
    KategorienWiederherstellen();
    // The remembered operator field may have been one of those just deleted.
    AktuelleHistoryCombo.clear();
}

void TAngabe2Dlg::AngabeFeldClick(TAngabeFeld *Feld)
{
    Changed = true;
    // FMaster is 1 for the leading field and 2 for those that depend on it. Changes in other
    // fields end here.
    if (Feld->FMaster != 1)
        return;
    for (TAngabeFeld *f : Felder) {
        if (f->FMaster != 2)
            continue;
        // The section name joins the number of the dependent field and the text of the leading
        // one. Number 3 and the text "Ja" look for MasterListe3_Ja; if that gives no entries,
        // MasterListe3_Standard is used.
        QStringList l = KategorieListeLesen(
            FKategorieText, QStringLiteral("MasterListe%1_%2").arg(f->Nr).arg(Feld->GetText()));
        if (l.isEmpty())
            l = KategorieListeLesen(FKategorieText,
                                    QStringLiteral("MasterListe%1_Standard").arg(f->Nr));
        f->SetListe(l);
    }
}

void TAngabe2Dlg::AngabeFeldBitBtnTerminClick(TAngabeFeld *Feld)
{
    if (Feld)
        TerminInFeldUebernehmen(this, *Feld);
    Changed = true;
}

namespace {
IVeskIni *einstellungsDatei()
{
    // The pointer is borrowed from the configuration and must not be deleted or kept.
    return GlobalKfgObjekt && GlobalKfgObjekt->KfgIni() ? GlobalKfgObjekt->KfgIni().get() : nullptr;
}
} // namespace

void TAngabe2Dlg::KategorienSpeichern()
{
    // Contents are saved from a visible dialog only, so a silent run with a preset does not
    // replace what the user typed last.
    if (!isVisible())
        return;
    IVeskIni *ini = einstellungsDatei();
    for (TAngabeFeld *f : Felder) {
        if (ini) {
            // Chosen again for each field, so the write does not depend on what used the settings
            // file in between.
            ini->SetCurSubKey(QStringLiteral("Feldinhalte"));
            ini->WriteString(f->objectName(), f->GetText());
        }
        if (THistoryCombo *h = f->GetHistoryCombo(); h && !h->currentText().isEmpty())
            h->Take();
    }
}

void TAngabe2Dlg::KategorienWiederherstellen()
{
    // A dialog called from a text field does not take over the contents of earlier searches.
    if (AufrufVonTxFeld)
        return;
    IVeskIni *ini = einstellungsDatei();
    if (!ini)
        return;
    ini->SetCurSubKey(QStringLiteral("Feldinhalte"));
    for (TAngabeFeld *f : Felder)
        f->SetText(ini->ReadString(f->objectName(), QString()));
}

void TAngabe2Dlg::KategorienLeeren()
{
    for (TAngabeFeld *f : Felder)
        f->SetText(QString());
}

void TAngabe2Dlg::BitBtnRadierenClick()
{
    KategorienLeeren();
    Changed = true;
    // Stores the cleared state in the record right away.
    GetData();
}

void TAngabe2Dlg::vorgabeAnwenden()
{
    // The preset is applied once, so it does not overwrite later input. If the fields are not
    // built yet, nothing is marked as done and the next SetDataFelder() tries again.
    if (FelderErweitertInhaltErledigt || Felder.empty())
        return;
    KategorienLeeren();
    std::vector<std::pair<QString, QString>> teile;
    if (!KategorieVorgabeZerlegen(FelderErweitertInhalt, teile))
        return;
    // Each part is compared with the captions of all fields, and a value goes into each field
    // whose caption fits. A part without a fitting field is passed over.
    for (const auto &[label, wert] : teile)
        for (TAngabeFeld *f : Felder)
            if (KategorieBeschriftungPasst(f->GetBeschriftung(), label)) {
                f->SetText(wert);
                // The text is read back because a field may refuse a value. If it stays empty, the
                // flag makes the hook show the dialog even when a silent run was asked for.
                if (f->GetText().isEmpty())
                    FelderErweitertInhaltFehler = true;
            }
    FelderErweitertInhaltErledigt = true;
}

// --- the main window's hook -----------------------------------------------------------------

void SuchdialogAnmelden()
{
    // The caller's record and result are passed by reference and are filled by the dialog, which
    // lives inside this function. What the caller needs beyond that is copied into the answer
    // before it ends.
    GlobalAngabeDlgHook = [](QWidget *Owner, TAngabeDlgData &Data, IErgebnisPtr &Erg,
                             const TAngabeDlgAufruf &Aufruf) {
        TAngabeDlgAntwort antwort;
        antwort.Ziel = zielAktAnzeige;
        // Keyword search is the term search in the keywords alone; the
        // lookups open the word list with their option ticked.
        const uint32_t art = Data.Art;
        // The requested kind is kept in a local variable, because Data.Art becomes 3 for kinds 2,
        // 10 and 11 and the choices below still need the original.
        if (art == 2) {
            Data.Begriff.Normal = Data.Begriff.Uebers = Data.Begriff.Anderes = false;
            Data.Begriff.Stichw = true;
        } else if (art == 10 || art == 11) {
            Data.Begriff.Normal = true;
            Data.Begriff.Uebers = Data.Begriff.Stichw = Data.Begriff.Anderes = false;
        }
        if (art == 2 || art == 10 || art == 11)
            Data.Art = 3;
        TAngabe2Dlg d(Owner, Aufruf.AufrufVonTxFeld, Data, Erg, Aufruf.FelderErweitertInhalt);
        // The boxes are restored from the settings of the last dialog. After a keyword search just
        // the keywords would be ticked, so a plain term search then starts with all four text
        // kinds.
        const bool nurStichw = d.CheckBoxStichworte->isChecked() && !d.CheckBoxNormal->isChecked()
                               && !d.CheckBoxUeberschr->isChecked()
                               && !d.CheckBoxAnderes->isChecked();
        if (art == 3 && nurStichw) {
            for (QCheckBox *b :
                 {d.CheckBoxNormal, d.CheckBoxUeberschr, d.CheckBoxStichworte, d.CheckBoxAnderes})
                b->setChecked(true);
        } else if (art == 2 || art == 10 || art == 11) {
            d.CheckBoxNormal->setChecked(art != 2);
            d.CheckBoxStichworte->setChecked(art == 2);
            d.CheckBoxUeberschr->setChecked(false);
            d.CheckBoxAnderes->setChecked(false);
        }
        if (art == 10 || art == 11) {
            // The lookup button is off for several editions and for category fields. The dialog
            // still opens after the message, so that another edition can be chosen.
            if (!d.BitBtnUnscharf->isEnabled()) {
                MeldungInfo(QStringLiteral("Die aktuell ausgewählte Textausgabe unterstützt keine ")
                            + (art == 10 ? QStringLiteral("Lemma-Suche")
                                         : QStringLiteral("Thematische Stichwortsuche"))
                            + QStringLiteral(".\r\nBitte wählen Sie eine andere Textausgabe, um "
                                             "diese Optionen nutzen zu können."));
            } else {
                (art == 10 ? d.FrameWortliste->CheckBoxLemma : d.FrameWortliste->CheckBoxThematisch)
                    ->setChecked(true);
                // Has to follow the ticking of the option, since it opens the word list and looks
                // up the words at once.
                d.BitBtnUnscharfClick();
            }
        }
        // A preset that did not fit its fields is shown for the user to mend.
        if (Aufruf.Still && !d.FelderErweitertInhaltFehler) {
            d.BitBtnAnzeigenStill();
            // Anything but kMrOk counts as a cancel for the caller of a silent run.
            antwort.ModalResult = d.result() == kMrOk ? kMrOk : kMrCancel;
        } else {
            antwort.ModalResult = GlobalAngabeDlgZeigen(d);
        }
        antwort.Ziel = d.ZielResult;
        antwort.FelderErweitertInhaltFehler = d.FelderErweitertInhaltFehler;
        return antwort;
    };
}
