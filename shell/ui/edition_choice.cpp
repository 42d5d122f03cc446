/*
 * Keeps the choice of a text edition in step between the ribbon's combo, the contents structure
 * and the edition box of the dialogs. A manager holds the structure lines, reconciles them with
 * the loaded works and turns the combo's position into the slot the input line uses. Picking an
 * entry or closing the list runs ComboTextauswahlOnChanged, which reads the contents lines again,
 * refills translation order 1 and stores the lines in the settings. The edition box builds its
 * fields from that same order. Lookups by Bible number are checked through a global error state,
 * which has to be cleared around them.
 */
#include "shell/ui/edition_choice.h"

#include "bibhandler/handler/bib_handler.h"
#include "core/configuration_io.h"
#include "core/int_parse.h"
#include "core/language.h"
#include "core/parameter_tokenizer.h"
#include "core/vocabulary/last_error.h"
#include "core/vocabulary/translation_order.h"
#include "shell/input_line_work.h"
#include "shell/startup.h"
#include "shell/ui/contents_widget.h"
#include "shell/ui/input_line_ui.h"
#include "shell/ui/main_form_internal.h"
#include "shell/ui/main_form_logic.h"
#include "shell/ui/main_window.h"
#include "shell/ui/splash_window.h"
#include "textengine/works/bible_work.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>

namespace {

TTaAuswahlMgrDx theManager;
// The main window owns the combo as its Qt parent. The QPointer turns null when the combo is
// destroyed, and TextauswahlEinrichten then creates a new one.
QPointer<TTextauswahlCombo> ribbonCombo;

constexpr int kZeilenHoehe = 20;
constexpr int kMaxFelder = 256;

// The fields of one contents structure line.
struct StrukturZeile {
    int ebene = 0;
    QChar typ = u'T';
    int32_t bibNr = 0;
    QString name;
    bool kategorie = false; // the kind field starts with "K"
};

// Reads level, kind and Bible number, and a name only when the kind starts with K. "0,T,12" gives
// level 0, kind T, number 12 and an empty name. A kind that is not exactly one character long
// leaves typ at T, so kategorie is the field to test for a category. Unreadable numbers become 0.
StrukturZeile zeileLesen(const QString &Zeile)
{
    StrukturZeile z;
    TExtractParameter p(Zeile);
    z.ebene = parseDelphiIntDef(QStringView(p.ExtractNextParameterStringKA()), 0);
    const QString art = p.ExtractNextParameterStringKA();
    if (art.size() == 1)
        z.typ = art.at(0);
    z.kategorie = art.startsWith(u'K');
    z.bibNr = parseDelphiIntDef(QStringView(p.ExtractNextParameterStringKA()), 0);
    if (z.kategorie)
        z.name = p.ExtractNextParameterStringKA();
    return z;
}

// Draws the entries of the edition combo the manager's way.
class TextauswahlDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *P, const QStyleOptionViewItem &Option,
               const QModelIndex &Index) const override
    {
        if (!GlobalBibHandler)
            return;
        // EintragText clears the global error state, and a repaint can come in the middle of other
        // work. The state found here is therefore put back after drawing.
        const int fehler = HoleFehler();
        const bool gewaehlt = Option.state & QStyle::State_Selected;
        const QPalette &pal = Option.palette;
        P->fillRect(Option.rect, gewaehlt ? pal.highlight() : pal.base());
        P->setPen(gewaehlt ? pal.highlightedText().color() : pal.text().color());
        QRect r = Option.rect.adjusted(4, -1, -4, 1);
        const TTaAuswahlMgrDx &m = *GlobalTaAuswahlMgr;
        if (m.Aufgeklappt) {
            const int bild = Option.decorationSize.width() > 0 ? Option.decorationSize.width() : 16;
            int ebene = 0;
            QString name;
            int32_t nr = 0;
            QChar typ;
            // Only the level is used here, and it gives a single step of indentation: with 16
            // pixel images the text starts 24 pixels from the left at level 0 and 40 at every
            // deeper level.
            m.TextausgabenStringList.HoleItem(Index.row(), ebene, name, nr, typ);
            if (ebene > 0)
                r.setLeft(r.left() + bild);
            r.setLeft(r.left() + bild + 4);
        } else {
            r.translate(0, 2);
        }
        P->drawText(r, Qt::AlignVCenter | Qt::AlignLeft, m.EintragText(Index.row()));
        SetzeFehler(fehler);
    }
};

} // namespace

TTaAuswahlMgrDx *GlobalTaAuswahlMgr = &theManager;

// --- structure lines ----------------------------------------------------------

bool TTextausgabenStringList::IstKategorie(int Index) const
{
    if (Index < 0 || Index >= size() || at(Index).isEmpty())
        return false;
    TExtractParameter p(at(Index));
    p.ExtractNextParameterStringKA();
    return p.ExtractNextParameterStringKA().startsWith(u'K');
}

// The outputs get their defaults before the range check, so an index outside the list yields kind
// T, level 0, number 0 and an empty name instead of stale values.
void TTextausgabenStringList::HoleItem(int Index, int &Ebene, QString &Bezeichnung, int32_t &BibNr,
                                       QChar &Typ) const
{
    Typ = u'T';
    Bezeichnung.clear();
    Ebene = 0;
    BibNr = 0;
    if (Index < 0 || Index >= size())
        return;
    const StrukturZeile z = zeileLesen(at(Index));
    Ebene = z.ebene;
    Typ = z.typ;
    BibNr = z.bibNr;
    Bezeichnung = z.name;
}

// Brings the lines in step with the loaded works, using the Bearbeitet flag of each work as a "has
// a line" mark. With lines for 5 and 9 and works 5 and 7 loaded, the line for 9 goes and "0,T,7"
// is added at the end. Category lines stay, even when nothing is left below them.
void TTextausgabenStringList::Abgleichen()
{
    if (!GlobalBibHandler)
        return;
    GlobalBibHandler->ResetAllBearbeitet();
    // Runs backwards because removeAt moves the later lines up; a forward loop would skip the line
    // after each removed one.
    for (int i = int(size()) - 1; i >= 0; --i) {
        // An error left by the previous line's lookup would make the HoleFehler test below fail
        // and remove a line whose work is loaded.
        LoescheFehler();
        const StrukturZeile z = zeileLesen(at(i));
        if (z.kategorie)
            continue;
        const uint8_t u = GlobalBibHandler->SucheUebersAnhandBibNr(z.bibNr);
        auto *werk = u != 0 && HoleFehler() == 0
                         ? dynamic_cast<TBibel *>(GlobalBibHandler->Get_Werk(u))
                         : nullptr;
        if (werk)
            werk->Bearbeitet = true;
        else
            removeAt(i);
    }
    LoescheFehler();
    // Slots count from 1; 0 is the lookup's answer for "not found". Works that are not a TBibel
    // get no line here, just as the loop above removes theirs.
    for (int u = 1; u <= int(GlobalBibHandler->AnzBib()); ++u) {
        auto *werk = dynamic_cast<TBibel *>(GlobalBibHandler->Get_Werk(uint8_t(u)));
        if (werk && !werk->Bearbeitet)
            append(QStringLiteral("0,T,%1").arg(GlobalBibHandler->BibNrAnhandUebers(uint8_t(u))));
    }
}

// --- the ribbon combo -----------------------------------------------------------

TTextauswahlCombo::TTextauswahlCombo(QWidget *Parent) : QComboBox(Parent)
{
    setObjectName(QStringLiteral("dxrcZEingabezeileTextausgabe"));
    // The text shown is the manager's, not always the chosen line's.
    setEditable(true);
    // Read-only stops typing, while setEditText still works for the manager.
    lineEdit()->setReadOnly(true);
    setInsertPolicy(QComboBox::NoInsert);
    setToolTip(QStringLiteral("Auswahl der Textausgabe"));
    setItemDelegate(new TextauswahlDelegate(this));
    setMinimumWidth(90);
}

void TTextauswahlCombo::showPopup()
{
    // The callback runs before the list opens, so that the manager's state is already set when the
    // delegate first paints the entries.
    if (OnDropDown)
        OnDropDown();
    QComboBox::showPopup();
}

void TTextauswahlCombo::focusInEvent(QFocusEvent *E)
{
    QComboBox::focusInEvent(E);
    if (OnEnter)
        OnEnter();
}

void TTextauswahlCombo::hidePopup()
{
    QComboBox::hidePopup();
    if (OnCloseUp)
        OnCloseUp();
}

// --- the manager ---------------------------------------------------------------

uint8_t TTaAuswahlMgrDx::slotVonZeile(int Index) const
{
    if (!GlobalBibHandler || TextausgabenStringList.IstKategorie(Index))
        return 0;
    int ebene = 0;
    QString name;
    int32_t nr = 0;
    QChar typ;
    TextausgabenStringList.HoleItem(Index, ebene, name, nr, typ);
    // The lookup may leave an error behind. Setzen, DoOnItemClick and EintragText clear it after
    // they have used the slot.
    return GlobalBibHandler->SucheUebersAnhandBibNr(nr);
}

// Takes over new structure lines: reconciles them, refills the order list in line order and gives
// the combo one item per line. Item and line numbers must stay equal, since the delegate and the
// selection both use the combo's row as an index into the lines.
void TTaAuswahlMgrDx::DatenUebernehmen(QComboBox *Combo, IReihenfolge *Reihenfolge,
                                       const QStringList &Lines)
{
    if (!GlobalBibHandler)
        return;
    // Read before the combo is cleared, which would lose it. The position is kept, not the
    // edition, so lines added or removed above it can put another edition there.
    const int gemerkt = Combo ? Combo->currentIndex() : AktItemindex;
    TextausgabenStringList = TTextausgabenStringList(Lines);
    TextausgabenStringList.Abgleichen();
    if (Reihenfolge)
        Reihenfolge->Clear();
    QStringList eintraege;
    for (int i = 0; i < int(TextausgabenStringList.size()); ++i) {
        LoescheFehler();
        const StrukturZeile z = zeileLesen(TextausgabenStringList.at(i));
        if (z.kategorie) {
            eintraege << QStringLiteral("»»»") + z.name + QStringLiteral("«««");
            continue;
        }
        const int32_t nr = z.bibNr;
        const uint8_t u = GlobalBibHandler->SucheUebersAnhandBibNr(nr);
        if (u == 0 || HoleFehler() != 0) {
            // Reconciled lines are all loaded; an entry keeps the lines and items in step.
            eintraege << QString();
            continue;
        }
        eintraege << GlobalBibHandler->HoleTextkuerzel(u);
        // An edition may stand under several categories; the order list takes its number once, at
        // the first place it occurs.
        if (Reihenfolge && Reihenfolge->IndexOf(nr) < 0)
            Reihenfolge->Add(nr);
    }
    LoescheFehler();
    if (Combo) {
        // Clearing and filling would otherwise emit index changes for intermediate states.
        // SetIndex below sets the final position and text.
        const QSignalBlocker block(Combo);
        Combo->setEnabled(!TextausgabenStringList.isEmpty());
        Combo->clear();
        Combo->addItems(eintraege);
    }
    SetIndex(Combo, gemerkt);
}

void TTaAuswahlMgrDx::SetIndex(QComboBox *Combo, int Index)
{
    const int letzter = int(TextausgabenStringList.size()) - 1;
    // The upper limit is applied last, so an empty list gives -1 whatever was asked for. In a list
    // of 5 lines, 9 becomes 4 and -1 becomes 0.
    Index = std::min(std::max(Index, 0), letzter);
    AktItemindex = Index;
    if (Combo) {
        const QSignalBlocker block(Combo);
        Combo->setCurrentIndex(Index);
    }
    Setzen(Combo);
}

// Looks for an edition from Start onwards, passing over categories and going round at the end. In
// the lines edition, category, category, Start 2 gives 0. Stopp is compared only after a step, so
// Start equal to Stopp allows one full round; a Stopp of -1 matches no line and the step count
// ends the search. The result is -1 when no edition is found.
int TTaAuswahlMgrDx::naechsteTextausgabe(int Start, int Stopp) const
{
    const int n = int(TextausgabenStringList.size());
    if (Start < 0 || Start >= n)
        return -1;
    int i = Start;
    for (int schritt = 0; schritt < n; ++schritt) {
        if (!TextausgabenStringList.IstKategorie(i))
            return i;
        i = (i + 1) % n;
        if (i == Stopp)
            break;
    }
    return -1;
}

// Makes the edition at AktItemindex the current one and passes its slot to the input line. On a
// category the next edition after it is taken, while AktItemindex stays on the category. When no
// edition is found, AktU keeps its former value.
void TTaAuswahlMgrDx::Setzen(QComboBox *Combo)
{
    QString text;
    if (AktItemindex >= 0) {
        const int i = naechsteTextausgabe(AktItemindex,
                                          Combo ? Combo->currentIndex() : AktItemindex);
        if (i >= 0)
            AktU = slotVonZeile(i);
        LoescheFehler();
        if (AktU != 0 && GlobalBibHandler) {
            text = GlobalBibHandler->HoleTextkuerzel(AktU);
            // A label fetched with an error is dropped, so the combo shows nothing rather than a
            // doubtful text.
            if (HoleFehler() != 0)
                text.clear();
        }
        LoescheFehler();
    }
    SetzeEingabeleisteUebers(AktU);
    AktText = text;
    if (Combo)
        Combo->setEditText(text);
    TextErzwingen();
}

void TTaAuswahlMgrDx::DoOnSelect(QComboBox *Combo)
{
    // An index of -1 leaves the former position in force; Setzen then shows that edition again.
    if (Combo && Combo->currentIndex() >= 0)
        AktItemindex = Combo->currentIndex();
    Setzen(Combo);
}

// Changes only the text shown in the combo. AktItemindex, AktU and the input line stay as they are
// until DoOnSelect runs.
void TTaAuswahlMgrDx::DoOnItemClick(QComboBox *Combo)
{
    if (!Combo)
        return;
    const int aktuell = Combo->currentIndex();
    if (aktuell < 0) {
        Combo->setEditText(QString());
        return;
    }
    const int i = naechsteTextausgabe(aktuell, aktuell);
    const uint8_t u = i >= 0 ? slotVonZeile(i) : 0;
    QString text;
    if (u != 0 && GlobalBibHandler)
        text = GlobalBibHandler->HoleTextkuerzel(u);
    LoescheFehler();
    Combo->setEditText(text);
}

void TTaAuswahlMgrDx::TextErzwingen()
{
    if (OnTextErzwingen)
        OnTextErzwingen();
}

int TTaAuswahlMgrDx::DoOnAdjustImageIndex(int Index) const
{
    return TextausgabenStringList.IstKategorie(Index) ? 4 : 0;
}

// Gives a category its name and an edition its short label, followed by " - " and the full name
// while the list is unfolded. For editions the global error state is cleared on the way out, so a
// caller that still needs it must save it first, as the delegate does.
QString TTaAuswahlMgrDx::EintragText(int Index) const
{
    int ebene = 0;
    QString name;
    int32_t nr = 0;
    QChar typ;
    TextausgabenStringList.HoleItem(Index, ebene, name, nr, typ);
    if (TextausgabenStringList.IstKategorie(Index))
        return name;
    const uint8_t u = slotVonZeile(Index);
    if (u == 0 || !GlobalBibHandler) {
        LoescheFehler();
        return QString();
    }
    QString text = GlobalBibHandler->HoleTextkuerzel(u);
    if (Aufgeklappt)
        text += QStringLiteral(" - ") + GlobalBibHandler->HoleName(u);
    if (HoleFehler() != 0)
        text.clear();
    LoescheFehler();
    return text;
}

// --- the Bible handler, tolerating none ----------------------------------------------------

bool TBibelFetcher::Assigned() const { return GlobalBibHandler != nullptr; }

int TBibelFetcher::Count() const { return GlobalBibHandler ? int(GlobalBibHandler->AnzBib()) : 0; }

// The other queries by slot go through this check, so a missing handler or an empty slot gives an
// empty name or false instead of a call on nothing.
IWerk *TBibelFetcher::Get_Bibel(uint8_t U) const
{
    return GlobalBibHandler && GlobalBibHandler->UebersDa(U) ? GlobalBibHandler->Get_Werk(U)
                                                             : nullptr;
}

QString TBibelFetcher::HoleName(uint8_t U) const
{
    return Get_Bibel(U) ? GlobalBibHandler->HoleName(U) : QString();
}

QString TBibelFetcher::HoleTextkuerzel(uint8_t U) const
{
    return Get_Bibel(U) ? GlobalBibHandler->HoleTextkuerzel(U) : QString();
}

bool TBibelFetcher::IstTis(uint8_t U, int Flag) const
{
    return Get_Bibel(U) && GlobalBibHandler->IstTis(U, Flag);
}

uint8_t TBibelFetcher::SucheUebersAnhandBibNrMitAlternative(int32_t BibNr) const
{
    return GlobalBibHandler ? GlobalBibHandler->SucheUebersAnhandBibNrMitAlternative(BibNr) : 0;
}

// --- one field ------------------------------------------------------------------------------

TWahlfeld::TWahlfeld(QWidget *Owner, bool MultiSelect) : FMultiSelect(MultiSelect), FOwner(Owner)
{
    Feld = MultiSelect ? static_cast<QAbstractButton *>(new QCheckBox(Owner))
                       : new QRadioButton(Owner);
    Feld->setAttribute(Qt::WA_TranslucentBackground);
    verbinden();
}

TWahlfeld::~TWahlfeld() { delete Feld; }

// The button is the context object, so the connection ends with it and has to be made anew for
// each replacement. clicked comes from the user's clicks, not from setChecked, which means that
// marks set by code do not run OnClick.
void TWahlfeld::verbinden()
{
    QObject::connect(Feld, &QAbstractButton::clicked, Feld, [this] {
        if (OnClick)
            OnClick();
    });
}

// Radio button and check box are different classes, so a change of mode replaces the button and
// copies over what was set on the old one. Pointers to the old button are invalid afterwards.
void TWahlfeld::SetMultiSelect(bool Multi)
{
    if (Multi == FMultiSelect && Feld)
        return;
    QAbstractButton *alt = Feld;
    FMultiSelect = Multi;
    Feld = Multi ? static_cast<QAbstractButton *>(new QCheckBox(FOwner)) : new QRadioButton(FOwner);
    Feld->setAttribute(Qt::WA_TranslucentBackground);
    if (alt) {
        Feld->setGeometry(alt->geometry());
        Feld->setText(alt->text());
        Feld->setToolTip(alt->toolTip());
        Feld->setEnabled(alt->isEnabled());
        Feld->setProperty("tag", alt->property("tag"));
        // Exclusiveness is off while the mark is copied, because a radio button that gets checked
        // would otherwise uncheck its siblings, which are being replaced one after the other.
        Feld->setAutoExclusive(false);
        Feld->setChecked(alt->isChecked());
        Feld->setAutoExclusive(!Multi);
        // isHidden tells whether the button itself was hidden. isVisible would also be false while
        // just the dialog is not shown yet, and the new button would then stay hidden.
        Feld->setVisible(!alt->isHidden());
        delete alt;
    }
    verbinden();
}

// --- the box of editions ----------------------------------------------------------------------

TTextausgabenMultiBox::TTextausgabenMultiBox(const QString &Caption, QWidget *Parent)
    : QGroupBox(Caption, Parent)
{
    ScrollBox = new QScrollArea(this);
    ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    ScrollBox->setFrameShape(QFrame::NoFrame);
    ScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // InitialisiereButton computes the size of the inner widget itself, so the scroll area must
    // not resize it.
    ScrollBox->setWidgetResizable(false);
    FInnen = new QWidget;
    ScrollBox->setWidget(FInnen);
    ScrollBox->viewport()->installEventFilter(this);
    CheckBoxMulti = new QCheckBox(QStringLiteral("Mehrfachauswahl"), this);
    CheckBoxMulti->setObjectName(QStringLiteral("CheckBoxMulti"));
    CheckBoxMulti->setFixedWidth(125);
    // clicked rather than toggled: SetMultiSelect sets this check box too, and that must not call
    // the handler again. FOnClick runs last, when the fields already have the new mode.
    connect(CheckBoxMulti, &QCheckBox::clicked, this, [this](bool An) {
        setUpdatesEnabled(false);
        SetMultiSelect(An);
        setUpdatesEnabled(true);
        if (FOnClick)
            FOnClick();
    });
    auto knopf = [this](const char *Name, const char *Glyphe, int32_t Hinweis) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(Name));
        b->setProperty("glyph", QString::fromLatin1(Glyphe));
        b->setArrowType(QByteArrayView(Glyphe).endsWith("Auf") ? Qt::UpArrow : Qt::DownArrow);
        b->setFixedSize(16, 16);
        b->setToolTip(TLang::HoleStringW(Hinweis));
        return b;
    };
    BitBtnAuf = knopf("BitBtnAuf", "KleinerPfeilAuf", 3000111);
    BitBtnAb = knopf("BitBtnAb", "KleinerPfeilAb", 3000110);
    connect(BitBtnAuf, &QToolButton::clicked, this, [this] { Weniger(); });
    connect(BitBtnAb, &QToolButton::clicked, this, [this] { Mehr(); });
    // Loaded computes height and layout from the field count, so the fields have to exist first.
    felderAnlegen();
    Loaded();
}

// The fields are deleted here in the body, while the inner widget still lives. Qt deletes the
// child widgets later; by then each TWahlfeld would hold a pointer to a button already gone.
TTextausgabenMultiBox::~TTextausgabenMultiBox()
{
    for (TWahlfeld *f : Wahlfeld)
        delete f;
}

// Builds all fields anew, so marks are lost. Unless setFields has supplied the records, they are
// made from the loaded works; Wahlfeld, FFelder and FHinweise share one index.
void TTextausgabenMultiBox::felderAnlegen()
{
    for (TWahlfeld *f : Wahlfeld)
        delete f;
    Wahlfeld.clear();
    if (!FEigeneFelder) {
        // The works loaded now, in translation-order list 1.
        FFelder.clear();
        FHinweise.clear();
        const int anzahl = std::min(BibelFetcher.Count(), kMaxFelder);
        const IReihenfolge *r = GlobalKfgObjekt ? GlobalKfgObjekt->KfgData.Reihenfolgen[1].get()
                                                : nullptr;
        const bool kurz = GlobalKfgObjekt && GlobalKfgObjekt->GetBool(kbTxAusKurz);
        for (int i = 0; i < anzahl; ++i) {
            TEditionField f;
            // Field i takes the i-th number of the order list, not slot i. Places beyond the end
            // of the list get number 0.
            f.BibNr = r && i < r->Count() ? r->GetItems(i) : 0;
            LoescheFehler();
            const uint8_t u = BibelFetcher.SucheUebersAnhandBibNrMitAlternative(f.BibNr);
            QString hinweis;
            if (u != 0 && HoleFehler() == 0) {
                // With short labels the full name moves to the tool tip. A field whose lookup
                // fails keeps an empty name and later gets an empty caption.
                f.Name = kurz ? BibelFetcher.HoleTextkuerzel(u) : BibelFetcher.HoleName(u);
                if (kurz)
                    hinweis = BibelFetcher.HoleName(u);
            }
            LoescheFehler();
            FFelder.push_back(f);
            FHinweise << hinweis;
        }
    }
    // Records from setFields may number more than 256. Those beyond get no button, which is why
    // the loops run to FRadioAnzahl and not to the size of FFelder.
    FRadioAnzahl = int(std::min<size_t>(FFelder.size(), kMaxFelder));
    for (int i = 0; i < FRadioAnzahl; ++i) {
        auto *f = new TWahlfeld(FInnen, FMultiSelect);
        f->OnClick = FOnClick;
        Wahlfeld.push_back(f);
    }
}

void TTextausgabenMultiBox::setFields(std::vector<TEditionField> Fields)
{
    FFelder = std::move(Fields);
    FHinweise = QStringList(qsizetype(FFelder.size()), QString());
    // Must be set before felderAnlegen, which would otherwise overwrite the given records with the
    // loaded works. It stays set, so the box no longer follows the works from here on.
    FEigeneFelder = true;
    felderAnlegen();
    Loaded();
}

int TTextausgabenMultiBox::anzahlEinstellung() const
{
    return GlobalKfgObjekt ? GlobalKfgObjekt->GetInt(kiTextausgabenAuswahlAnzahl) : 99;
}

int TTextausgabenMultiBox::scrollBreite() const
{
    // Room for the scroll bar is kept even when none is shown, so the columns do not change width
    // when it appears.
    return ScrollBox->width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 4;
}

// Sets the columns and the upper limit, then the height, then the layout; each step uses the
// results of the one before. Full names get one column and at most 20 visible fields, short labels
// two or three columns and at most 60.
void TTextausgabenMultiBox::Loaded()
{
    const bool kurz = GlobalKfgObjekt && GlobalKfgObjekt->GetBool(kbTxAusKurz);
    Spalten = kurz ? (width() >= 400 ? 3 : 2) : 1;
    aMax = kurz ? 60 : 20;
    CheckBoxMulti->setVisible(FCanMultiSelect);
    CheckBoxMulti->setChecked(FMultiSelect);
    hoeheSetzen();
    InitialisiereButton();
    knoepfeSetzen();
}

void TTextausgabenMultiBox::hoeheSetzen()
{
    // The smallest of field count, limit and setting wins. With 14 fields, limit 60, setting 10
    // and 3 columns, 10 fields are visible in (10 + 2) / 3 = 4 rows, and the box is 4 * 20 + 36 =
    // 116 high.
    FAnzahlSichtbar = std::max(0, std::min({FRadioAnzahl, aMax, anzahlEinstellung()}));
    const int zeilen = (FAnzahlSichtbar + Spalten - 1) / Spalten;
    const int hoehe = zeilen * kZeilenHoehe + 36;
    // Inside a layout the height comes from sizeHint, so there updateGeometry alone asks for the
    // change; a direct resize is for parents without a layout.
    if (height() != hoehe && parentWidget() && !parentWidget()->layout())
        resize(width(), hoehe);
    updateGeometry();
}

QSize TTextausgabenMultiBox::sizeHint() const
{
    // Wide enough that captions keep their trailing numbers.
    int breite = 360;
    // Columns are equally wide, so the widest caption counts once per column. Fields scrolled out
    // of view are included.
    for (const TWahlfeld *f : Wahlfeld)
        breite = std::max(breite, f->Feld->sizeHint().width() * Spalten + 40);
    const int zeilen = (FAnzahlSichtbar + Spalten - 1) / Spalten;
    return {breite, zeilen * kZeilenHoehe + 36};
}

// Lays out the whole box: top-edge buttons, scroll area, and place, caption, tool tip and callback
// of each field. It runs again on every resize and must therefore give the same result when
// repeated.
void TTextausgabenMultiBox::InitialisiereButton()
{
    // The check box and the two buttons sit on the top edge, right-aligned.
    CheckBoxMulti->move(width() - 178, 0);
    BitBtnAuf->move(width() - 48, 0);
    BitBtnAb->move(width() - 32, 0);
    ScrollBox->setGeometry(2, 18, std::max(0, width() - 4), std::max(0, height() - 20));
    const int feldBreite = std::max(1, scrollBreite() / std::max(1, Spalten));
    const int scrollPos = ScrollBox->verticalScrollBar()->value();
    const bool schmal = width() < 350;
    for (int i = 0; i < FRadioAnzahl; ++i) {
        QAbstractButton *b = Wahlfeld[size_t(i)]->Feld;
        // Fields run row by row. With 3 columns, field 7 stands in column 1 and row 2, at y = 41.
        b->setGeometry(feldBreite * (i % Spalten) + 5, (i / Spalten) * kZeilenHoehe + 1,
                       feldBreite - 1, kZeilenHoehe);
        b->setProperty("tag", i + 1);
        const TEditionField &f = FFelder[size_t(i)];
        QString caption;
        if (!f.Name.isEmpty()) {
            QString name = f.Name;
            if (schmal) {
                // In a narrow box trailing blanks, digits, slashes and underscores are cut from
                // the name, so "Text 1912/2" becomes "Text". FFelder keeps the full name, and a
                // wider box shows it again.
                static const QString weg = QStringLiteral(" 0123456789/_");
                while (!name.isEmpty() && weg.contains(name.back()))
                    name.chop(1);
            }
            caption = (i < 9 ? QStringLiteral("&") : QString()) + QString::number(i + 1)
                      + QStringLiteral(". ") + name;
        }
        b->setText(caption);
        b->setToolTip(FHinweise.value(i));
        Wahlfeld[size_t(i)]->OnClick = FOnClick;
        // Qt does not show children added to a widget that is already visible; fields rebuilt in
        // an open dialog need this call.
        b->show();
    }
    // Counts the rows of all fields, not just the visible ones, so that the rest can be reached by
    // scrolling.
    const int zeilen = (FRadioAnzahl + Spalten - 1) / std::max(1, Spalten);
    FInnen->resize(std::max(1, scrollBreite()), zeilen * kZeilenHoehe + 2);
    SetzeButtonEnabled();
    ScrollBox->verticalScrollBar()->setValue(scrollPos);
}

void TTextausgabenMultiBox::knoepfeSetzen()
{
    const int e = anzahlEinstellung();
    // More fields can be shown only while the setting is below both the limit and the field count.
    BitBtnAb->setEnabled(e < aMax && e < FRadioAnzahl);
    BitBtnAuf->setEnabled(e > 1);
    const bool mehrere = FEigeneFelder ? FRadioAnzahl > 1 : BibelFetcher.Count() > 1;
    BitBtnAb->setVisible(mehrere);
    BitBtnAuf->setVisible(mehrere);
}

void TTextausgabenMultiBox::Weniger()
{
    if (!GlobalKfgObjekt)
        return;
    // The setting is first cut to the field count, so one click has a visible effect: with 12
    // fields, one column and a setting of 99, the result is 11 and not 98. It does not fall below
    // 1.
    const int e = std::max(1, std::min(anzahlEinstellung(), FRadioAnzahl) - Spalten);
    GlobalKfgObjekt->SetInt(kiTextausgabenAuswahlAnzahl, e);
    hoeheSetzen();
    knoepfeSetzen();
    if (OnResize)
        OnResize();
}

void TTextausgabenMultiBox::Mehr()
{
    if (!GlobalKfgObjekt || !BitBtnAb->isEnabled())
        return;
    // Adds one row's worth of fields. The setting may pass the field count, as with 10 + 3 = 13
    // for 11 fields; hoeheSetzen limits what is shown.
    GlobalKfgObjekt->SetInt(kiTextausgabenAuswahlAnzahl, anzahlEinstellung() + Spalten);
    hoeheSetzen();
    knoepfeSetzen();
    if (OnResize)
        OnResize();
}

void TTextausgabenMultiBox::resizeEvent(QResizeEvent *E)
{
    QGroupBox::resizeEvent(E);
    const bool kurz = GlobalKfgObjekt && GlobalKfgObjekt->GetBool(kbTxAusKurz);
    // With short labels the column count depends on the width, changing between 2 and 3 at 400
    // pixels, so the fields must be placed anew.
    Spalten = kurz ? (width() >= 400 ? 3 : 2) : 1;
    InitialisiereButton();
}

bool TTextausgabenMultiBox::eventFilter(QObject *O, QEvent *E)
{
    if (O == ScrollBox->viewport() && E->type() == QEvent::Wheel) {
        ScrollboxMouseWheel(static_cast<QWheelEvent *>(E)->angleDelta().y());
        // Returning true keeps the scroll area from also scrolling by its own step.
        return true;
    }
    return QGroupBox::eventFilter(O, E);
}

void TTextausgabenMultiBox::ScrollboxMouseWheel(int Delta)
{
    QScrollBar *s = ScrollBox->verticalScrollBar();
    // Only the sign of Delta counts: -120 and -30 both move the content by 16 pixels, a little
    // less than one row.
    s->setValue(s->value() + (Delta < 0 ? 16 : -16));
}

void TTextausgabenMultiBox::SetzeButtonEnabled()
{
    for (int i = 0; i < FRadioAnzahl; ++i) {
        const TEditionField &f = FFelder[size_t(i)];
        bool an = f.Enabled;
        // Records from setFields carry their own Enabled flag. For loaded works the flag is
        // ignored and FArt decides which property the edition needs.
        if (!FEigeneFelder) {
            const uint8_t u = BibelFetcher.SucheUebersAnhandBibNrMitAlternative(f.BibNr);
            switch (FArt) {
            case 2:
                an = BibelFetcher.IstTis(u, tis2Stichwort);
                break;
            case 3: {
                auto *b = dynamic_cast<TBibel *>(BibelFetcher.Get_Bibel(u));
                const TBibDesc *d = b ? b->GetDesc() : nullptr;
                // The order of the tests matters: KonDesc[0] is read only after d and BawAnz have
                // been checked. A work that is no TBibel gives a null d and a disabled field.
                an = d && d->BawAnz > 0 && b->GetKon(1) && d->KonDesc[0].ATyp != 2;
                break;
            }
            case 5:
                // Disabled only when the first flag is set and the second is not; an edition with
                // both flags stays available.
                an = !(BibelFetcher.IstTis(u, tis2StelleNDef)
                       && !BibelFetcher.IstTis(u, tisUebersetzungsDlg));
                break;
            default:
                an = true;
            }
            LoescheFehler();
        }
        // Disabling does not remove a mark, so a checked field that becomes disabled still counts
        // in AnzahlMarkiert and markedBibNrs.
        Wahlfeld[size_t(i)]->Feld->setEnabled(an);
    }
}

// Gives the first checked field, but also 0 when none is checked. AnzahlMarkiert tells the two
// cases apart.
int TTextausgabenMultiBox::ItemIndex() const
{
    for (int i = 0; i < FRadioAnzahl; ++i)
        if (Wahlfeld[size_t(i)]->Feld->isChecked())
            return i;
    return 0;
}

void TTextausgabenMultiBox::SetItemIndex(int Index)
{
    for (TWahlfeld *f : Wahlfeld) {
        // Qt refuses to uncheck the checked button of an exclusive set, so exclusiveness is lifted
        // for the moment of clearing.
        f->Feld->setAutoExclusive(false);
        f->Feld->setChecked(false);
        f->Feld->setAutoExclusive(!FMultiSelect);
    }
    // A negative index ends here with all marks removed.
    if (Index < 0 || FRadioAnzahl == 0)
        return;
    // Only fields that exist can be checked.
    Index = std::min(Index, FRadioAnzahl - 1);
    // An empty caption means no edition was found for the field, so the choice falls back to the
    // first one.
    if (Wahlfeld[size_t(Index)]->Feld->text().isEmpty())
        Index = 0;
    Wahlfeld[size_t(Index)]->Feld->setChecked(true);
    ScrollBox->ensureWidgetVisible(Wahlfeld[size_t(Index)]->Feld);
}

// One mark survives the change, the first in field order: with 2 and 5 checked, 2 remains. If
// nothing was checked, ItemIndex gives 0 and the first field ends up checked.
void TTextausgabenMultiBox::SetMultiSelect(bool Multi)
{
    if (Multi == FMultiSelect)
        return;
    const int gemerkt = ItemIndex();
    // Reduces several marks to one before the buttons are replaced, so that no second mark is
    // copied into a set of radio buttons.
    SetItemIndex(0);
    FMultiSelect = Multi;
    for (TWahlfeld *f : Wahlfeld)
        f->SetMultiSelect(Multi);
    SetItemIndex(gemerkt);
    CheckBoxMulti->setChecked(Multi);
}

void TTextausgabenMultiBox::SetCanMultiSelect(bool Can)
{
    FCanMultiSelect = Can;
    // Hides or shows the check box only; the mode in force does not change.
    CheckBoxMulti->setVisible(Can);
}

void TTextausgabenMultiBox::SetArt(int A)
{
    if (A == FArt)
        return;
    FArt = A;
    SetzeButtonEnabled();
}

void TTextausgabenMultiBox::SetOnClick(std::function<void()> F)
{
    // The copy in FOnClick serves fields created later, while the loop reaches those that exist
    // now.
    FOnClick = std::move(F);
    for (TWahlfeld *f : Wahlfeld)
        f->OnClick = FOnClick;
}

int TTextausgabenMultiBox::AnzahlMarkiert() const
{
    int n = 0;
    for (int i = 0; i < FRadioAnzahl; ++i)
        n += GetFeldMarkiert(i) ? 1 : 0;
    return n;
}

// Index counts checked fields, not positions: with fields 1 and 4 checked, Index 1 gives the
// number of field 4 and Index 2 gives 0.
int32_t TTextausgabenMultiBox::BibNrMarkiert(int Index) const
{
    int n = 0;
    for (int i = 0; i < FRadioAnzahl; ++i)
        if (GetFeldMarkiert(i) && n++ == Index)
            return GetFeldBibNr(i);
    return 0;
}

uint8_t TTextausgabenMultiBox::GetTextausgabe() const
{
    // With no field checked this is the edition of the first field, since ItemIndex then gives 0.
    return BibelFetcher.SucheUebersAnhandBibNrMitAlternative(GetFeldBibNr(ItemIndex()));
}

int32_t TTextausgabenMultiBox::GetFeldBibNr(int Nr) const
{
    return Nr >= 0 && Nr < FRadioAnzahl ? FFelder[size_t(Nr)].BibNr : 0;
}

bool TTextausgabenMultiBox::GetFeldMarkiert(int Nr) const
{
    return Nr >= 0 && Nr < FRadioAnzahl && Wahlfeld[size_t(Nr)]->Feld->isChecked();
}

QAbstractButton *TTextausgabenMultiBox::field(int Index) const
{
    return Index >= 0 && Index < FRadioAnzahl ? Wahlfeld[size_t(Index)]->Feld : nullptr;
}

void TTextausgabenMultiBox::setChecked(int Index, bool Checked)
{
    // In single-choice mode checking one field unchecks the others; OnClick does not run.
    if (QAbstractButton *b = field(Index))
        b->setChecked(Checked);
}

std::vector<int32_t> TTextausgabenMultiBox::markedBibNrs() const
{
    std::vector<int32_t> l;
    for (int i = 0; i < FRadioAnzahl; ++i)
        if (GetFeldMarkiert(i))
            l.push_back(GetFeldBibNr(i));
    return l;
}

int TTextausgabenMultiBox::firstEnabled() const
{
    for (int i = 0; i < FRadioAnzahl; ++i)
        if (Wahlfeld[size_t(i)]->Feld->isEnabled())
            return i;
    return -1;
}

void placeLeftOfScreenCentre(QWidget *Dialog)
{
    const QScreen *s = Dialog->screen() ? Dialog->screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    const QRect r = s->availableGeometry();
    // On a second screen from x = 1920 with width 1920, a dialog of 700 goes to 1920 + 960 - 700 =
    // 2180, so its right edge meets that screen's centre.
    Dialog->move(std::max(r.left(), r.left() + r.width() / 2 - Dialog->width()),
                 r.top() + (r.height() - Dialog->height()) / 2);
}

// --- the ribbon's combo and the main window -------------------------------------------------

TTextauswahlCombo *TextauswahlCombo() { return ribbonCombo; }

// Carries the contents structure into the manager, the combo, translation order 1 and the
// settings. Without a contents widget just the symbols are brought up to date.
void ComboTextauswahlOnChanged(TMainForm &MF)
{
    TMainFormData *mfd = MF.MFD;
    auto *inhalt = mfd ? dynamic_cast<IWidgetInhalt *>(mfd->NebenfensterInhalt) : nullptr;
    if (inhalt) {
        const QStringList zeilen = inhalt->GetLines();
        IReihenfolge *r = GlobalKfgObjekt ? GlobalKfgObjekt->KfgData.Reihenfolgen[1].get()
                                          : nullptr;
        GlobalTaAuswahlMgr->DatenUebernehmen(ribbonCombo, r, zeilen);
        if (IVeskIni *i = main_form::settingsFile()) {
            TKnfData::SetzeIniAbschnitt(*i, iaInhaltStruktur);
            // Stores the lines as the contents widget gave them, not the manager's reconciled
            // copy. The section has to be chosen before the write.
            i->WriteNumberedList(zeilen);
        }
    }
    MF.SetzeLatGriHebrSymbole();
}

// Can be called again: an existing combo is reused, the callbacks are replaced, and the selection
// handler is disconnected before it is connected anew.
void TextauswahlEinrichten(TMainForm &MF)
{
    TVollMainForm *M = MF.M;
    if (!M)
        return;
    if (!ribbonCombo) {
        auto *c = new TTextauswahlCombo(M);
        ribbonCombo = c;
        InsSchnellsuche(M, c);
    }
    TTextauswahlCombo *c = ribbonCombo;
    TTaAuswahlMgrDx *m = GlobalTaAuswahlMgr;
    // The text is set once more after the combo's own handling.
    m->OnTextErzwingen = [M] {
        // Queued, so it runs after the combo has finished its own change of the text. With M as
        // the context object, a call still waiting is dropped if the window is destroyed.
        QMetaObject::invokeMethod(
            M, [M] { M->WMUser_ComboBoxEingabezeile(); }, Qt::QueuedConnection);
    };
    // Entering the combo and dropping it down reset the character input help.
    const auto hilfeZuruecksetzen = [M] {
        if (M->MFD && M->MFD->Eingabehilfe)
            M->MFD->Eingabehilfe->EingabehilfeZuruecksetzen();
    };
    c->OnEnter = hilfeZuruecksetzen;
    c->OnDropDown = [c, m, hilfeZuruecksetzen] {
        hilfeZuruecksetzen();
        m->dxBarComboTextauswahlDropDown();
        m->Setzen(c);
    };
    // Runs on every closing of the list, also when nothing was picked. The callback holds MF by
    // reference, so MF must live as long as the combo can call it.
    c->OnCloseUp = [&MF, m] {
        m->dxBarComboTextauswahlCloseUp();
        ComboTextauswahlOnChanged(MF);
    };
    // Without this a second setup would leave two handlers, and one choice would refill the lists
    // and write the settings twice.
    QObject::disconnect(c, &QComboBox::activated, nullptr, nullptr);
    QObject::connect(c, &QComboBox::activated, c, [&MF, c, m] {
        // DoOnSelect must come first: it makes the picked row current, and the refill that follows
        // keeps the combo's position.
        m->DoOnSelect(c);
        ComboTextauswahlOnChanged(MF);
    });
}
