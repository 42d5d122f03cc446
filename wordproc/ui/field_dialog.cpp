/*
 * Builds and runs the dialog that creates, changes or removes the field at the caret of a text
 * control. The constructor reads that field into Alt and Neu, fills the inputs from it and selects
 * its type; ArtClick then shows the one panel that belongs to the type. OKBtnClick gathers that
 * panel's input into Neu and writes it to the document, inserting a field first when there was
 * none. FeldBeiCreate and the control's current field tell the handlers which field they work on,
 * so the constructor has to leave the right one current.
 */
#include "wordproc/ui/field_dialog.h"

#include "core/message_dialogs.h"
#include "core/ui/file_dialog.h"
#include "core/ui/history_combo.h"
#include "wordproc/ui/dialog_buttons.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString kKeinNeu = QStringLiteral("Wenn Sie OK betätigen, so wird kein Verweis erstellt");
const QString kKeinLoeschen = QStringLiteral(
    "Wenn Sie OK betätigen, so wird der aktuelle Verweis gelöscht");
const QString kReserviert = QStringLiteral(
    "Dieser Typ für ein Feld ist für zukünftige Anwendungen reserviert.");

// The panels start at 200, just below the name box, which ends at 138 + 58 = 196. Their width is
// 450 - 2 * 10 = 430, which keeps both margins equal.
constexpr int kDialogBreite = 450;
constexpr int kPanelOben = 200;
constexpr int kPanelLinks = 10;
constexpr int kPanelBreite = kDialogBreite - 2 * kPanelLinks;

} // namespace

TTxFeldDlg::TTxFeldDlg(QWidget *AOwner, TTavTXTextControl *ATextControl)
    : TDialogForm(AOwner), TextControl(ATextControl)
{
    setObjectName(QStringLiteral("TxFeldDlg"));
    setWindowTitle(QStringLiteral("Feld"));

    XGroupBoxArt = new QGroupBox(this);
    XGroupBoxArt->setObjectName(QStringLiteral("XGroupBoxArt"));
    auto *arten = new QGridLayout(XGroupBoxArt);
    // Five types fill a column, so type 7 lands in row 2 of column 1. The handler captures k by
    // value because the loop variable is gone by the time a button is clicked.
    for (int k = 0; k < kVerweisTypAnzahl; ++k) {
        RadioArt[size_t(k)] = new QRadioButton(VerweisTypBeschriftung(k), XGroupBoxArt);
        arten->addWidget(RadioArt[size_t(k)], k % 5, k / 5);
        connect(RadioArt[size_t(k)], &QRadioButton::clicked, this, [this, k] { ArtClick(k); });
    }
    XGroupBoxArt->setGeometry(kPanelLinks, 5, kPanelBreite, 130);

    GroupBoxFeldname = new QGroupBox(QStringLiteral("Feld&name"), this);
    GroupBoxFeldname->setObjectName(QStringLiteral("XGroupBoxFeldname"));
    auto *nl = new QHBoxLayout(GroupBoxFeldname);
    HistoryComboFeldname = new THistoryCombo(GroupBoxFeldname);
    nl->addWidget(HistoryComboFeldname);
    GroupBoxFeldname->setGeometry(kPanelLinks, 138, kPanelBreite, 58);

    // The panels share one rectangle and lie on top of one another; ArtClick keeps a single one
    // visible.
    const auto panel = [this](const char *name) {
        auto *g = new QGroupBox(this);
        g->setObjectName(QString::fromLatin1(name));
        g->setGeometry(kPanelLinks, kPanelOben, kPanelBreite, 170);
        return g;
    };
    GroupBoxKein = panel("GroupBoxKein");
    LabelKein = new QLabel(GroupBoxKein);
    LabelKein->setWordWrap(true);
    (new QVBoxLayout(GroupBoxKein))->addWidget(LabelKein);

    GroupBoxSprung = panel("GroupBoxSprung");
    {
        auto *l = new QVBoxLayout(GroupBoxSprung);
        HistoryComboSprung = new THistoryCombo(GroupBoxSprung);
        l->addWidget(HistoryComboSprung);
        auto *z = new QHBoxLayout;
        BitBtnDatei = new QPushButton(QStringLiteral("&Datei auswählen"), GroupBoxSprung);
        BitBtnStelle = new QPushButton(QStringLiteral("Stelle"), GroupBoxSprung);
        z->addWidget(BitBtnDatei);
        z->addWidget(BitBtnStelle);
        l->addLayout(z);
        l->addStretch();
    }
    GroupBoxIntern = panel("GroupBoxIntern");
    ComboBoxIntern = new QComboBox(GroupBoxIntern);
    ComboBoxIntern->setEditable(true);
    {
        auto *l = new QVBoxLayout(GroupBoxIntern);
        l->addWidget(ComboBoxIntern);
        l->addStretch();
    }
    const auto reserviert = [&](const char *name) {
        QGroupBox *g = panel(name);
        auto *l = new QLabel(kReserviert, g);
        l->setWordWrap(true);
        (new QVBoxLayout(g))->addWidget(l);
        return g;
    };
    GroupBoxSeitennr = reserviert("GroupBoxSeitennr");
    GroupBoxSprungziel = panel("GroupBoxSprungziel");
    {
        auto *l = new QVBoxLayout(GroupBoxSprungziel);
        ComboBoxSprungziel = new QComboBox(GroupBoxSprungziel);
        ComboBoxSprungziel->setEditable(true);
        l->addWidget(ComboBoxSprungziel);
        auto *z = new QHBoxLayout;
        BitBtnGeheZu = new QPushButton(QStringLiteral("&Gehe zu"), GroupBoxSprungziel);
        BitBtnLoeschen = new QPushButton(QStringLiteral("&Löschen"), GroupBoxSprungziel);
        BitBtnHinzufuegen = new QPushButton(QStringLiteral("&Hinzufügen"), GroupBoxSprungziel);
        for (QPushButton *b : {BitBtnGeheZu, BitBtnLoeschen, BitBtnHinzufuegen})
            z->addWidget(b);
        l->addLayout(z);
        l->addStretch();
    }
    GroupBoxHighlight = reserviert("GroupBoxHighlight");
    GroupBoxTopic = reserviert("GroupBoxTopic");
    // The type number is also the index in Memo under which OKBtnClick later looks for the text.
    const auto memoPanel = [&](const char *name, int art) {
        QGroupBox *g = panel(name);
        Memo[size_t(art)] = new QPlainTextEdit(g);
        (new QVBoxLayout(g))->addWidget(Memo[size_t(art)]);
        return g;
    };
    GroupBoxAdress = memoPanel("GroupBoxAdress", vtAdresse);
    GroupBoxTermin = memoPanel("GroupBoxTermin", vtTermin);
    GroupBoxSuche = memoPanel("GroupBoxSuche", vtSuche);
    GroupBoxInfo = memoPanel("GroupBoxInfo", vtInfo);
    GroupBoxFrei = memoPanel("GroupBoxFrei", vtFrei);
    GroupBoxUnterformular = memoPanel("GroupBoxUnterformular", vtUnterformular);
    GroupBoxAbschnitt = memoPanel("GroupBoxAbschnitt", vtAbschnitt);
    // The position in this list must equal the type number, because ArtClick shows entry k for
    // type k.
    GroupBox = {GroupBoxKein,          GroupBoxSprung,    GroupBoxIntern, GroupBoxSeitennr,
                GroupBoxSprungziel,    GroupBoxHighlight, GroupBoxTopic,  GroupBoxAdress,
                GroupBoxTermin,        GroupBoxSuche,     GroupBoxInfo,   GroupBoxFrei,
                GroupBoxUnterformular, GroupBoxAbschnitt};

    PanelKnoepfe = new QWidget(this);
    const TDialogKnoepfe k = DialogKnoepfe(this);
    k.Box->setParent(PanelKnoepfe);
    (new QHBoxLayout(PanelKnoepfe))->addWidget(k.Box);
    BitBtnOk = k.Ok;
    // With heights of 130, 58 and 170 this gives 398 and a window 438 high; the button row ends at
    // 200 + 170 + 40 = 410.
    const int hoehe = XGroupBoxArt->height() + GroupBoxFeldname->height() + GroupBoxKein->height()
                      + 40;
    PanelKnoepfe->setGeometry(0, kPanelOben + GroupBoxKein->height(), kDialogBreite, 40);
    setFixedSize(kDialogBreite, hoehe + 40);

    connect(BitBtnOk, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(BitBtnHinzufuegen, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(BitBtnGeheZu, &QPushButton::clicked, this, [this] { BitBtnGeheZuClick(); });
    connect(BitBtnLoeschen, &QPushButton::clicked, this, [this] { BitBtnLoeschenClick(); });
    connect(BitBtnDatei, &QPushButton::clicked, this, [this] { BitBtnDateiClick(); });
    connect(BitBtnStelle, &QPushButton::clicked, this, [this] { BitBtnStelleClick(); });
    for (QComboBox *c : {ComboBoxIntern, ComboBoxSprungziel})
        connect(c, &QComboBox::editTextChanged, this, [this] { SprungzielChange(); });

    // The field at the caret, or none.
    FeldBeiCreate = TextControl->FieldAtInputPos();
    // Alt stays as read and decides the wording in ArtClick. Neu is the working copy, so data the
    // dialog does not touch goes back to the field unchanged.
    TextControl->HoleFeldDaten(Alt, FeldBeiCreate);
    Neu = Alt;
    // The names of the jump targets; the walk leaves the field current.
    QStringList ziele;
    // An id of 0 ends the walk. A name that two jump targets share is listed twice.
    for (int id = TextControl->FieldNext(0, 0); id != 0; id = TextControl->FieldNext(id, 0)) {
        TextControl->SetFieldCurrent(id);
        if (TextControl->FieldType() == vtSprungziel)
            ziele << TextControl->FieldTypeData();
    }
    // Only the field at the caret is current: without one, "Löschen" must
    // not take the last field the walk touched.
    TextControl->SetFieldCurrent(FeldBeiCreate);
    for (QComboBox *c : {ComboBoxIntern, ComboBoxSprungziel}) {
        // Filling the boxes would otherwise run SprungzielChange repeatedly; the ArtClick at the
        // end sets the buttons once.
        const QSignalBlocker still(c);
        c->addItems(ziele);
        c->setEditText(Alt.VerweisInhalt);
    }
    // The inputs start from the same content whatever the field's type, so switching the type
    // offers the old text again. Later edits in one panel are not carried over to another.
    HistoryComboFeldname->setEditText(Alt.VerweisName);
    HistoryComboSprung->setEditText(Alt.VerweisInhalt);
    for (QPlainTextEdit *m : Memo)
        if (m)
            m->setPlainText(Alt.VerweisInhalt);
    // The type indexes RadioArt and GroupBox, so a stored value outside the known range is pulled
    // to the nearest valid one.
    const int art = std::clamp(int(Alt.VerweisTyp), 0, kVerweisTypAnzahl - 1);
    // setChecked does not emit clicked, hence the direct call of ArtClick. The button must be
    // checked first, because ArtClick leads to SprungzielChange, which asks GewaehlteArt.
    RadioArt[size_t(art)]->setChecked(true);
    ArtClick(art);
}

// Falls back to vtKein when no button is checked, so callers get a valid index in every case.
int TTxFeldDlg::GewaehlteArt() const
{
    for (int k = 0; k < kVerweisTypAnzahl; ++k)
        if (RadioArt[size_t(k)]->isChecked())
            return k;
    return vtKein;
}

void TTxFeldDlg::ArtClick(int Art)
{
    Neu.VerweisTyp = Art;
    for (int k = 0; k < kVerweisTypAnzahl; ++k)
        GroupBox[size_t(k)]->setVisible(k == Art);
    // The deletion text appears only when a field with a real type was found at the caret.
    LabelKein->setText(FeldBeiCreate == 0 || Alt.VerweisTyp == vtKein ? kKeinNeu : kKeinLoeschen);
    // The buttons follow the name box of the panel now shown.
    SprungzielChange();
}

// Types other than the jump target get the box of the internal jump, so the result is never null
// once the panels exist.
QComboBox *TTxFeldDlg::SprungzielBox() const
{
    return GewaehlteArt() == vtSprungziel ? ComboBoxSprungziel : ComboBoxIntern;
}

void TTxFeldDlg::SprungzielChange()
{
    const QComboBox *box = SprungzielBox();
    // The whole name has to match: with "Kapitel1" in the list, "Kapitel" still counts as new and
    // can be added but not jumped to.
    const bool bekannt = box->findText(box->currentText(), Qt::MatchExactly) >= 0;
    BitBtnGeheZu->setEnabled(bekannt);
    BitBtnHinzufuegen->setEnabled(!bekannt);
    BitBtnLoeschen->setEnabled(!bekannt);
}

void TTxFeldDlg::BitBtnDateiClick()
{
    QString datei;
    DateiDialog(15, QString(), QString(), datei, nullptr, this);
    // An empty name means that no file was chosen; the link typed so far then stays.
    if (!datei.isEmpty())
        HistoryComboSprung->setEditText(QStringLiteral("file://") + datei);
}

void TTxFeldDlg::BitBtnStelleClick()
{
    QString verweis = HistoryComboSprung->currentText();
    // Keeps the text as typed, so that the colon test below does not depend on what the call
    // leaves in verweis.
    const QString roh = verweis;
    const char typ = TTavTXTextControl::ExternalLinkTyp(verweis);
    if (typ == 'S' || (typ == 0 && !roh.contains(u':'))) {
        while (verweis.startsWith(u'/'))
            verweis.remove(0, 1);
        HistoryComboSprung->setEditText(QStringLiteral("text://") + verweis);
    } else {
        HistoryComboSprung->setEditText(QStringLiteral("text://"));
    }
}

void TTxFeldDlg::BitBtnGeheZuClick()
{
    const int id = TextControl->SucheTextmarke(SprungzielBox()->currentText());
    if (id == 0) {
        MeldungFehler(QStringLiteral("Textmarke nicht gefunden."));
    } else {
        try {
            TextControl->SetFieldCurrent(id);
            const int anfang = TextControl->FieldStart();
            // Field positions count from 1 and include the end, while the selection counts from 0:
            // a field from 5 to 8 gives start 4 and length 4.
            TextControl->SetSelStart(anfang - 1);
            TextControl->SetSelLength(TextControl->FieldEnd() - anfang + 1);
        } catch (const ETXTextControl &) {
            // the mark went away meanwhile
        }
    }
    // Closes as cancelled whether or not the mark was found, so entries made in the dialog are not
    // stored.
    reject();
}

void TTxFeldDlg::BitBtnLoeschenClick()
{
    try {
        // Takes no id and so relies on the constructor having made the field at the caret current
        // again.
        TextControl->FieldDelete();
    } catch (const ETXTextControl &) {
        // no current field
    }
    accept();
}

// Serves both OK and "Hinzufügen". The dialog closes only on success; after a failure it stays
// open with its entries.
void TTxFeldDlg::OKBtnClick()
{
    const int art = GewaehlteArt();
    Neu.VerweisTyp = art;
    try {
        if (art != vtKein && FeldBeiCreate == 0) {
            // A jump target is inserted with the selection collapsed; other types leave the
            // selection as it is.
            if (art == vtSprungziel)
                TextControl->SetSelLength(0);
            const int id = TextControl->FieldInsert(QString());
            if (id == 0) {
                MeldungInfo(QStringLiteral("Feld kann nicht eingefügt werden."));
                return;
            }
            // Remembering the new id makes a second OK, after a failed write below, reuse this
            // field instead of inserting another.
            FeldBeiCreate = id;
            Neu.FieldId = uint16_t(id);
            TextControl->SetFieldEditAttr(19);
        }
        Neu.VerweisName = HistoryComboFeldname->currentText();
        if (art == vtKein) {
            // An id of 0 means there is nothing to delete, and the dialog just closes. A field
            // inserted by an earlier failed attempt has its id here and is removed too.
            if (Neu.FieldId != 0) {
                TextControl->SetFieldCurrent(Neu.FieldId);
                TextControl->FieldDelete();
                emit TextControl->OnChange();
            }
            accept();
            return;
        }
        switch (art) {
        case vtSprungExtern:
            Neu.VerweisInhalt = HistoryComboSprung->currentText();
            break;
        case vtSprungIntern:
            Neu.VerweisInhalt = ComboBoxIntern->currentText();
            break;
        case vtSprungziel:
            Neu.VerweisInhalt = ComboBoxSprungziel->currentText();
            break;
        // The reserved types have no input, so the content read from the field is kept.
        case vtSeitennummer:
        case vtReserviert5:
        case vtReserviert6:
            break;
        default:
            // Reached only by types with a memo; a new type without one needs its own case, or a
            // null pointer is used here.
            Neu.VerweisInhalt = Memo[size_t(art)]->toPlainText();
            break;
        }
        TextControl->SetzeFeldDaten(Neu, Neu.FieldId);
        emit TextControl->OnChange();
    } catch (const ETXTextControl &e) {
        MeldungFehler(e.Meldung());
        return;
    }
    accept();
}
