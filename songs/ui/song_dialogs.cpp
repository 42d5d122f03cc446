/*
 * Provides the song's dialogs for the chord set, for the text of one verse and for the arrangement
 * of the verses. The chord dialog writes its text and region to LiedIni when applied and then has
 * the widget redraw. The arrangement dialog numbers its rows from 1, the book's verses first and
 * the extra verses after them, and finds a row's controls again by object names containing that
 * number. Its buttons change the extra verses directly in LiedIni and rebuild their rows; the
 * check boxes are written back on closing. Init must run before either of these two dialogs is
 * used.
 */
#include "songs/ui/song_dialogs.h"

#include "core/code_pages.h"
#include "core/message_dialogs.h"
#include "shell/ui/widget_framework.h"
#include "songs/view/song_read_view.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

QString u(const std::string &s) { return ansiToUnicode(QByteArray::fromStdString(s)); }
std::string a(const QString &s) { return unicodeToAnsi(s).toStdString(); }

// Replaces each match from left to right and resumes behind the inserted text, so a replacement
// that contains the search text is not matched again. The search text must not be empty, or the
// loop would never end.
void alleEntfernen(std::string &s, const std::string &was, const std::string &durch = {})
{
    for (std::size_t p = s.find(was); p != std::string::npos; p = s.find(was, p + durch.size()))
        s.replace(p, was.size(), durch);
}

QPushButton *knopf(QWidget *parent, const QString &text, const QString &hinweis = {})
{
    auto *b = new QPushButton(text, parent);
    b->setToolTip(hinweis);
    return b;
}

} // namespace

// Makes a verse readable as plain text: trims it, joins the syllables and drops markers and tags.
// The order of the steps matters, because the later ones work on what the earlier ones leave.
void SilbenRaus(std::string &S)
{
    if (S.empty())
        return;
    auto rand = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (!S.empty() && rand(S.back()))
        S.pop_back();
    std::size_t b = 0;
    while (b < S.size() && rand(S[b]))
        ++b;
    S.erase(0, b);
    // Runs backwards so that erasing does not shift the positions still to be visited: "Hal- le-
    // lu" first becomes "Hal- lelu", then "Hallelu". The size test keeps size() - 1 from wrapping
    // round when trimming has left nothing.
    for (std::size_t i = S.size() >= 2 ? S.size() - 1 : 0; i >= 1; --i)
        if (i < S.size() && S[i - 1] == '-' && S[i] == ' ')
            S.erase(i - 1, 2);
    // The form with a blank goes first, so that the blank vanishes with its marker. Likewise "_ "
    // before "_" turns "a_ b" into "a b" with one blank instead of two.
    alleEntfernen(S, "$ ");
    alleEntfernen(S, "$");
    alleEntfernen(S, "\xA7\xA7 ");
    alleEntfernen(S, "\xA7\xA7");
    alleEntfernen(S, "_ ", " ");
    alleEntfernen(S, "_", " ");
    alleEntfernen(S, "\x12");
    for (const char *tag : {"<k>", "</k>", "<u>", "</u>", "<e>", "</e>", "<r>", "</r>", "<g>",
                            "</g>", "<v>", "</v>", "<a>", "</a>"})
        alleEntfernen(S, tag);
    // One pass: every "/" gets a blank before it.
    std::string r;
    r.reserve(S.size() + 8);
    for (char c : S) {
        if (c == '/')
            r += ' ';
        r += c;
    }
    S = r;
}

// --- chord set

TAkkordsymboleDlg::TAkkordsymboleDlg(QWidget *parent) : TDialogForm(parent)
{
    setObjectName(QStringLiteral("AkkordsymboleDlg"));
    setWindowTitle(QStringLiteral("Akkordsymbole"));
    HelpContext = 12034;
    auto *layout = new QVBoxLayout(this);
    GroupBoxRegion = new QGroupBox(QStringLiteral("&Region"), this);
    auto *g = new QVBoxLayout(GroupBoxRegion);
    for (int r = 1; r <= 7; ++r) {
        RadioButton[std::size_t(r)] = new QRadioButton(GroupBoxRegion);
        RadioButton[std::size_t(r)]->setObjectName(QStringLiteral("RadioButton%1").arg(r));
        g->addWidget(RadioButton[std::size_t(r)]);
        // toggled is also sent by the button that is switched off; ein lets only the newly chosen
        // one act. FInit holds the handlers back while code, not the user, changes the controls.
        connect(RadioButton[std::size_t(r)], &QRadioButton::toggled, this, [this](bool ein) {
            if (ein && FInit)
                RadioButtonClick();
        });
    }
    RadioButton[7]->setToolTip(
        QStringLiteral("Eigene Akkorde benutzen. Diese \nstehen im unteren Feld."));
    layout->addWidget(GroupBoxRegion);
    Label1 = new QLabel(QStringLiteral("Eigene &Akkordsymbole"), this);
    layout->addWidget(Label1);
    MemoEigene = new QPlainTextEdit(this);
    Label1->setBuddy(MemoEigene);
    layout->addWidget(MemoEigene);
    connect(MemoEigene, &QPlainTextEdit::textChanged, this, [this] {
        if (FInit)
            MemoEigeneChange();
    });
    CheckBoxAuto = new QCheckBox(QStringLiteral("Übe&rnehmen"), this);
    CheckBoxAuto->setToolTip(QStringLiteral("Änderungen sofort in die Anzeige übernehmen"));
    layout->addWidget(CheckBoxAuto);
    auto *zeile = new QHBoxLayout;
    BitBtnKopieren = knopf(
        this, QStringLiteral("&Kopieren"),
        QStringLiteral(
            "Die Akkorde der gewählten Region\nin das Feld der eigenen Akkorde kopieren"));
    BitBtnOk = knopf(this, QStringLiteral("OK"));
    BitBtnOk->setDefault(true);
    BitBtnUebernehmen = knopf(
        this, QStringLiteral("Ü&bernehmen"),
        QStringLiteral("Änderungen übernehmen und Anzeigen.\nFenster nicht schließen"));
    BitBtnAbbruch = knopf(this, QStringLiteral("Abbruch"));
    BitBtnHilfe = knopf(this, QStringLiteral("&Hilfe"));
    for (QPushButton *b : {BitBtnKopieren, BitBtnOk, BitBtnUebernehmen, BitBtnAbbruch, BitBtnHilfe})
        zeile->addWidget(b);
    layout->addLayout(zeile);
    connect(BitBtnKopieren, &QPushButton::clicked, this, [this] { BitBtnKopierenClick(); });
    // OK applies and closes, while Übernehmen applies and stays open. Abbruch only closes:
    // whatever was applied before remains in LiedIni.
    connect(BitBtnOk, &QPushButton::clicked, this, [this] {
        OKBtnClick();
        accept();
    });
    connect(BitBtnUebernehmen, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(BitBtnAbbruch, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtnHilfe, &QPushButton::clicked, this, [this] { HilfeBtnClick(this); });
}

void TAkkordsymboleDlg::Init(std::shared_ptr<ILiedEditIni> ALiedIni, TLiedDatenLeser *ALiedDaten,
                             IWidget *AWidget)
{
    LiedIni = std::move(ALiedIni);
    LiedDaten = ALiedDaten;
    WidgetI = AWidget;
    MemoEigene->setPlainText(u(LiedIni->GetAsEigene()));
    // The buttons stand for the regions 1 to 7, so a stored 0 would leave none of them checked.
    if (LiedIni->GetAsRegion() == 0)
        LiedIni->SetAsRegion(1);
    const QString kompname = LiedDaten && LiedDaten->Werk ? LiedDaten->Werk->HoleKompname()
                                                          : QString();
    const QString &praefix = GlobalLiedEditionsDaten.RegionalPraefix;
    // The prefix is compared with the first two characters of the name, ignoring case: "AB"
    // matches a name starting with "ab". An empty prefix is ruled out beforehand.
    const bool regional = !praefix.isEmpty()
                          && kompname.left(2).compare(praefix, Qt::CaseInsensitive) == 0;
    for (int r = 1; r <= 7; ++r) {
        QRadioButton *b = RadioButton[std::size_t(r)];
        b->setChecked(r == LiedIni->GetAsRegion());
        // Regions 2 to 6 can be chosen only if the song has chords for them. Region 1 and the
        // user's own chords, region 7, stay available in any case.
        if (r >= 2 && r <= 6)
            b->setEnabled(LiedDaten && !LiedDaten->Gitarren(uint32_t(r)).empty());
        QString t = r == 1 && !regional ? QStringLiteral("Aus Buch")
                                        : GlobalLiedEditionsDaten.RegionTitel[std::size_t(r)];
        // In a button's text "&" would mark a shortcut key, so the first one is taken out of the
        // title.
        const qsizetype p = t.indexOf(QLatin1Char('&'));
        if (p >= 0)
            t.remove(p, 1);
        b->setText(t);
    }
    // Region 7 is the user's own text, the target of the copying, and so cannot be its source.
    BitBtnKopieren->setEnabled(GewaehlteRegion() < 7);
    // Set last, so that from here on changes to the controls are passed on to the handlers.
    FInit = true;
}

int TAkkordsymboleDlg::GewaehlteRegion() const
{
    int r = -1;
    for (int i = 1; i <= 7; ++i)
        if (RadioButton[std::size_t(i)]->isChecked())
            r = i;
    // Remains -1 when no button is checked.
    return r;
}

void TAkkordsymboleDlg::OKBtnClick()
{
    // Text and region are both stored before the widget is asked to redraw, so that it finds the
    // new values. The widget may be null.
    LiedIni->SetAsEigene(a(MemoEigene->toPlainText()));
    LiedIni->SetAsRegion(GewaehlteRegion());
    if (WidgetI)
        WidgetI->WgAnzeigeAktualisieren();
}

void TAkkordsymboleDlg::RadioButtonClick()
{
    BitBtnKopieren->setEnabled(GewaehlteRegion() < 7);
    // Goes through the memo's handler so that CheckBoxAuto decides here too whether the change is
    // applied at once.
    MemoEigeneChange();
}

void TAkkordsymboleDlg::MemoEigeneChange()
{
    if (CheckBoxAuto->isChecked())
        OKBtnClick();
}

void TAkkordsymboleDlg::BitBtnKopierenClick()
{
    // The question is asked only if there is text to lose; answering no leaves everything
    // unchanged.
    if (!MemoEigene->toPlainText().isEmpty()
        && !FrageJaNein(QStringLiteral("Sie haben bereits Gitarrengriffe im Feld angegeben\n"
                                       "Sollen diese überschrieben werden?")))
        return;
    int r = GewaehlteRegion();
    if (r <= 0)
        r = 1;
    // Filling the memo and checking button 7 would each trigger a handler, the first while the old
    // region is still selected. With FInit off both stay silent, and the single RadioButtonClick
    // below then applies text and region together.
    const bool war = FInit;
    FInit = false;
    MemoEigene->setPlainText(LiedDaten ? u(LiedDaten->Gitarren(uint32_t(r))) : QString());
    RadioButton[7]->setChecked(true);
    FInit = war;
    RadioButtonClick();
    MemoEigene->setFocus();
}

// --- verse editor

TStrophe1Dlg::TStrophe1Dlg(QWidget *parent) : TDialogForm(parent)
{
    setObjectName(QStringLiteral("Strophe1Dlg"));
    setWindowTitle(QStringLiteral("Strophe eingeben / bearbeiten"));
    HelpContext = 12032;
    auto *layout = new QVBoxLayout(this);
    Memo = new QPlainTextEdit(this);
    Memo->setToolTip(QStringLiteral("Hier geben Sie die Silben für die Liedstrophe ein.\n"
                                    "Zeilenumbrüche mit Strg+Eingabe"));
    Memo->installEventFilter(this);
    layout->addWidget(Memo);
    auto *zeile = new QHBoxLayout;
    BitBtnOk = knopf(this, QStringLiteral("OK"));
    BitBtnOk->setAutoDefault(false);
    BitBtnAbbruch = knopf(this, QStringLiteral("Abbruch"));
    BitBtnHilfe = knopf(this, QStringLiteral("&Hilfe"));
    BitBtnPaste = knopf(this, QStringLiteral("&Einfügen"),
                        QStringLiteral("Text aus Zwischenablage einfügen"));
    for (QPushButton *b : {BitBtnOk, BitBtnAbbruch, BitBtnHilfe, BitBtnPaste})
        zeile->addWidget(b);
    layout->addLayout(zeile);
    connect(BitBtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtnAbbruch, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtnHilfe, &QPushButton::clicked, this, [this] { HilfeBtnClick(this); });
    connect(BitBtnPaste, &QPushButton::clicked, this, [this] { BitBtnPasteClick(); });
    // At most the 3999 characters an extra verse keeps.
    connect(Memo, &QPlainTextEdit::textChanged, this, [this] {
        // Setting the shortened text sends textChanged once more; by then the length is within the
        // limit, so the handler does nothing and the recursion ends.
        const QString t = Memo->toPlainText();
        if (t.size() > qsizetype(kZusatzStropheGroesse - 1))
            Memo->setPlainText(t.left(qsizetype(kZusatzStropheGroesse - 1)));
    });
}

void TStrophe1Dlg::showEvent(QShowEvent *e)
{
    TDialogForm::showEvent(e);
    Memo->setFocus();
}

bool TStrophe1Dlg::eventFilter(QObject *o, QEvent *e)
{
    if (o == Memo && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // The editor of its own would take plain Enter and ignore Ctrl+Enter.
            if (k->modifiers() & Qt::ControlModifier)
                Memo->insertPlainText(QStringLiteral("\n"));
            // Consumes the key with or without Ctrl, so plain Enter neither breaks the line nor
            // reaches the dialog, where it could press the default button.
            return true;
        }
    }
    return TDialogForm::eventFilter(o, e);
}

void TStrophe1Dlg::BitBtnPasteClick() { Memo->paste(); }

// --- verse arrangement

TStrophenDlg::TStrophenDlg(QWidget *parent) : TDialogForm(parent)
{
    setObjectName(QStringLiteral("StrophenDlg"));
    setWindowTitle(QStringLiteral("Anordnung der Strophen"));
    HelpContext = 12031;
    resize(525, 361);
    GroupBoxStrophen = new QGroupBox(QStringLiteral("&Strophen"), this);
    GroupBoxStrophen->setGeometry(8, 8, 509, 250);
    auto *z = new QLabel(QStringLiteral("zwischen Notenlinien"), GroupBoxStrophen);
    z->move(8, 20);
    auto *n = new QLabel(QStringLiteral("nach Notenlinien"), GroupBoxStrophen);
    n->move(160, 20);
    ScrollBox = new QScrollArea(GroupBoxStrophen);
    ScrollBox->setGeometry(8, 45, 490, 180);
    ScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The row widget keeps the size that Hoehe gives it; when it is higher than the box, the box
    // scrolls.
    ScrollBox->setWidgetResizable(false);
    Zeilen = new QWidget;
    Zeilen->resize(470, 10);
    ScrollBox->setWidget(Zeilen);
    // A child of the row widget, so the marker scrolls along with the rows and shares their
    // coordinates.
    ShapeMarke = new QFrame(Zeilen);
    ShapeMarke->setGeometry(2, 5, 5, 17);
    ShapeMarke->setStyleSheet(QStringLiteral("background: blue"));
    ShapeMarke->setToolTip(
        QStringLiteral("Marke, die anzeigt, welche Strophe gemeint ist. Dies\n"
                       "betrifft die Schaltflächen Hinzufügen, Auf, Ab und \nLöschen"));
    Knoepfe = new QWidget(this);
    auto *k = new QHBoxLayout(Knoepfe);
    BitBtnHinzufuegen = knopf(Knoepfe, QStringLiteral("Hi&nzufügen"),
                              QStringLiteral("Eine neue Strophe hinzufügen"));
    BitBtnBearbeiten = knopf(Knoepfe, QStringLiteral("&Bearbeiten"),
                             QStringLiteral("Aktuelle Strophe bearbeiten"));
    BitBtnAufPfeil = knopf(Knoepfe, QStringLiteral("Auf"),
                           QStringLiteral("Markierte Strophe um eins nach oben"));
    BitBtnAbPfeil = knopf(Knoepfe, QStringLiteral("Ab"),
                          QStringLiteral("Markierte Strophe um eins nach unten"));
    BitBtnLoeschen = knopf(Knoepfe, QStringLiteral("&Löschen"),
                           QStringLiteral("Markierte Strophe löschen"));
    BitBtnOk = knopf(Knoepfe, QStringLiteral("&Schließen"));
    BitBtnHilfe = knopf(Knoepfe, QStringLiteral("&Hilfe"));
    BitBtnAbbruch = knopf(Knoepfe, QStringLiteral("Abbruch"));
    BitBtnAbbruch->hide();
    for (QPushButton *b : {BitBtnHinzufuegen, BitBtnBearbeiten, BitBtnAufPfeil, BitBtnAbPfeil,
                           BitBtnLoeschen, BitBtnOk, BitBtnHilfe, BitBtnAbbruch})
        k->addWidget(b);
    Knoepfe->adjustSize();
    connect(BitBtnHinzufuegen, &QPushButton::clicked, this, [this] { BitBtnHinzufuegenClick(); });
    connect(BitBtnBearbeiten, &QPushButton::clicked, this, [this] { BitBtnBearbeitenClick(); });
    connect(BitBtnAufPfeil, &QPushButton::clicked, this, [this] { BitBtnAufPfeilClick(); });
    connect(BitBtnAbPfeil, &QPushButton::clicked, this, [this] { BitBtnAbPfeilClick(); });
    connect(BitBtnLoeschen, &QPushButton::clicked, this, [this] { BitBtnLoeschenClick(); });
    connect(BitBtnOk, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(BitBtnHilfe, &QPushButton::clicked, this, [this] { HilfeBtnClick(this); });
    // The add and edit buttons get their text through this callable. It returns false on cancel
    // and then leaves Text as it was, which the callers take as a sign to change nothing.
    StropheBearbeiten = [this](QString &Text) {
        TStrophe1Dlg d(this);
        d.Memo->setPlainText(Text);
        if (d.exec() != QDialog::Accepted)
            return false;
        Text = d.Memo->toPlainText();
        return true;
    };
}

void TStrophenDlg::Init(std::shared_ptr<ILiedEditIni> ALiedIni, TLiedDatenLeser *ALiedDatenStrophen)
{
    LiedIni = std::move(ALiedIni);
    StrophLiedDatenStrophen = ALiedDatenStrophen;
    LineAllCreate();
    // Must follow the creation of the rows, because SetzeMarke limits the number by Anzahl and
    // StandardStrophen. With three book verses the 1 becomes 3, the last book verse.
    SetzeMarke(1);
}

void TStrophenDlg::LineAllCreate()
{
    Anzahl = 0;
    StandardStrophen = StrophLiedDatenStrophen ? StrophLiedDatenStrophen->VersAnzahl() : 0;
    // Without book verses no rows are made at all, not even for stored extra verses.
    if (StandardStrophen == 0)
        return;
    for (uint32_t v = 1; v <= StandardStrophen; ++v) {
        // A book verse is cut to 255 bytes and adapted to the notes before SilbenRaus, so the
        // adaptation still sees hyphens and markers. Extra verses get only SilbenRaus.
        QByteArray t = QByteArray::fromStdString(
            StrophLiedDatenStrophen->HoleStrophe(v).substr(0, 255));
        if (StrophLiedDatenStrophen->Liedwerk)
            StrophLiedDatenStrophen->Liedwerk->StrophenTextAnpassenNachNoten(t);
        std::string s = t.toStdString();
        SilbenRaus(s);
        AddLine(s);
    }
    LineZusatzCreate();
    Hoehe();
}

void TStrophenDlg::AddLine(const std::string &S)
{
    ++Anzahl;
    LineCreate(Anzahl, S);
}

void TStrophenDlg::LineCreate(uint32_t n, const std::string &S)
{
    // Called before the settings are fetched, so that the flags for row n are read from the state
    // after it. Positions in StrIn and StrNach count from 1, and '+' means checked.
    LiedIni->Verlaengern(int(n));
    const TLiedStueck st = LiedIni->GetStueck();
    // Rows are 20 pixels apart: n = 1 lies at 5, n = 2 at 25. SetzeMarke uses the same formula and
    // Hoehe the same distance, so the three must change together.
    const int top = int(n) * 20 - 15;
    QString hinweis = u(S);
    // The tooltip shows the verse in lines, broken at 0x1D and "/", while the label turns line
    // breaks into blanks to fit its single row.
    hinweis.replace(QChar(0x1D), QLatin1Char('\n')).replace(QLatin1Char('/'), QLatin1Char('\n'));
    QString anzeige = u(S);
    anzeige.replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
    auto box = [&](char art, int left, bool ein) {
        auto *c = new QCheckBox(Zeilen);
        c->setObjectName(QStringLiteral("CheckBox%1%2").arg(QLatin1Char(art)).arg(n));
        // eventFilter reads the row number from this property, and ZeilenBox and LineFree find the
        // box by its object name; both must carry the same n.
        c->setProperty("Zeile", n);
        c->setGeometry(left, top, 21, 21);
        c->setChecked(ein);
        c->setToolTip(hinweis);
        connect(c, &QCheckBox::clicked, this, [this, n] { CheckBoxClick(n); });
        c->installEventFilter(this);
        // A child added to a parent that is already visible stays hidden until it is shown, which
        // matters when rows are rebuilt in the open dialog.
        c->show();
    };
    box('Z', 8, st.StrIn.At(int(n)) == '+');
    box('N', 28, st.StrNach.At(int(n)) == '+');
    auto *l = new QLabel(anzeige, Zeilen);
    l->setObjectName(QStringLiteral("Label____%1").arg(n));
    l->setProperty("Zeile", n);
    l->setGeometry(48, top, 404, 17);
    l->setToolTip(hinweis);
    l->installEventFilter(this);
    l->show();
    auto *b = new QPushButton(QStringLiteral("\u00BB"), Zeilen);
    b->setObjectName(QStringLiteral("Button___%1").arg(n));
    b->setGeometry(454, top, 15, 15);
    b->setToolTip(QStringLiteral("Diese Strophe in die Zwischenablage kopieren"));
    connect(b, &QPushButton::clicked, this, [this, n] { HinzufuegenClick(n); });
    b->show();
}

QCheckBox *TStrophenDlg::ZeilenBox(char Art, uint32_t n) const
{
    return Zeilen->findChild<QCheckBox *>(
        QStringLiteral("CheckBox%1%2").arg(QLatin1Char(Art)).arg(n));
}

QLabel *TStrophenDlg::ZeilenText(uint32_t n) const
{
    return Zeilen->findChild<QLabel *>(QStringLiteral("Label____%1").arg(n));
}

void TStrophenDlg::LineFree(uint32_t n)
{
    // Deletes at once, since new rows with the same names may follow immediately and a leftover
    // control would be found in their place. A row's own signal must therefore not lead here.
    // Deleting a name that is not found has no effect.
    for (const QString &name : {QStringLiteral("CheckBoxZ%1"), QStringLiteral("CheckBoxN%1"),
                                QStringLiteral("Label____%1"), QStringLiteral("Button___%1")})
        delete Zeilen->findChild<QWidget *>(name.arg(n));
}

void TStrophenDlg::LineZusatzCreate()
{
    // Expects Anzahl to equal StandardStrophen, so that the extra verse with index 0 gets row
    // StandardStrophen + 1. The button handlers count on this mapping.
    for (const std::string &z : LiedIni->GetZusatzStrophen()) {
        std::string s = z;
        SilbenRaus(s);
        AddLine(s);
    }
}

void TStrophenDlg::LineZusatzFree()
{
    for (uint32_t n = StandardStrophen + 1; n <= Anzahl; ++n)
        LineFree(n);
    Anzahl = StandardStrophen;
}

void TStrophenDlg::ZusatzZeilenErneuern()
{
    const int pos = ScrollBox->verticalScrollBar()->value();
    // The rows are rebuilt with the view at the top; the old position is restored at the end,
    // limited to the new maximum, as there may be fewer rows now.
    ScrollBox->verticalScrollBar()->setValue(0);
    LineZusatzFree();
    LineZusatzCreate();
    Hoehe();
    // Places the marker again and limits it: with three book verses and two extra ones, deleting
    // row 5 leaves four rows and moves the marker to 4.
    SetzeMarke(Marke);
    ScrollBox->verticalScrollBar()->setValue(
        std::min(pos, ScrollBox->verticalScrollBar()->maximum()));
}

void TStrophenDlg::SetzeMarke(uint32_t n)
{
    // The marker does not go above the last book verse, from where only adding is possible. With
    // three book verses and five rows, row 4 allows editing, deleting and moving down, and row 5
    // editing, deleting and moving up.
    n = std::max(std::min(n, Anzahl), StandardStrophen);
    Marke = n;
    ShapeMarke->move(2, int(n) * 20 - 15);
    BitBtnHinzufuegen->setEnabled(Marke >= StandardStrophen);
    BitBtnBearbeiten->setEnabled(Marke > StandardStrophen);
    BitBtnLoeschen->setEnabled(Marke > StandardStrophen);
    BitBtnAufPfeil->setEnabled(Marke > StandardStrophen + 1);
    BitBtnAbPfeil->setEnabled(Marke > StandardStrophen && Marke < Anzahl);
}

void TStrophenDlg::Hoehe()
{
    // Five rows need 110 pixels and fit; twelve need 250, so the box stops at 171 and scrolls. The
    // group box, the buttons below it and the window's height follow from this value.
    const int bereich = int(Anzahl) * 20 + 10;
    Zeilen->resize(Zeilen->width(), bereich);
    const int hoehe = std::min(bereich, 171);
    ScrollBox->setFixedHeight(hoehe);
    GroupBoxStrophen->setFixedHeight(hoehe + 70);
    Knoepfe->move(8, GroupBoxStrophen->y() + GroupBoxStrophen->height() + 5);
    resize(width(), Knoepfe->y() + Knoepfe->height());
}

void TStrophenDlg::CheckBoxClick(uint32_t n) { SetzeMarke(n); }

bool TStrophenDlg::eventFilter(QObject *o, QEvent *e)
{
    bool zeile = false;
    if (e->type() == QEvent::FocusIn && qobject_cast<QCheckBox *>(o)) {
        // Only the user's own moves: focus that passes on while lines are
        // re-created must not move the marker.
        const Qt::FocusReason r = static_cast<QFocusEvent *>(e)->reason();
        zeile = r == Qt::MouseFocusReason || r == Qt::TabFocusReason
                || r == Qt::BacktabFocusReason || r == Qt::ShortcutFocusReason;
    } else if (e->type() == QEvent::MouseButtonPress && qobject_cast<QLabel *>(o)) {
        zeile = true;
    }
    // The event is only observed and then passed on, so a click still toggles its check box.
    // Controls outside the row widget are ignored.
    if (zeile && o->parent() == Zeilen) {
        // The line's controls carry its number.
        bool ok = false;
        const uint32_t n = o->property("Zeile").toUInt(&ok);
        if (ok)
            CheckBoxClick(n);
    }
    return TDialogForm::eventFilter(o, e);
}

void TStrophenDlg::HinzufuegenClick(uint32_t n)
{
    CheckBoxClick(n);
    std::string t;
    // Copies the stored verse, trimmed but with its hyphens and markers, not the cleaned text of
    // the label. For extra rows the index is n - StandardStrophen - 1, checked against the list
    // before use.
    if (n >= 1 && n <= StandardStrophen)
        t = StrophLiedDatenStrophen->HoleStrophe(n);
    else if (n > StandardStrophen && n - StandardStrophen - 1 < LiedIni->GetZusatzStrophen().size())
        t = LiedIni->GetZusatzStrophen()[n - StandardStrophen - 1];
    QGuiApplication::clipboard()->setText(u(liedTrim(t)));
}

void TStrophenDlg::BitBtnHinzufuegenClick()
{
    QString text;
    if (!StropheBearbeiten(text))
        return;
    // The length is limited after the conversion, so it counts bytes of the stored text.
    LiedIni->GetZusatzStrophen().push_back(a(text).substr(0, kZusatzStropheGroesse - 1));
    Marke = Marke + 1;
    ZusatzZeilenErneuern();
}

int TStrophenDlg::markierteZusatzstrophe() const
{
    // With three book verses, row 5 gives index 1. On a book verse the unsigned subtraction wraps
    // round, which is why Marke is tested before the index is used; the result is then -1.
    const std::size_t i = Marke - StandardStrophen - 1;
    if (Marke <= StandardStrophen || i >= LiedIni->GetZusatzStrophen().size())
        return -1;
    return int(i);
}

void TStrophenDlg::BitBtnBearbeitenClick()
{
    TZusatzStrophen &z = LiedIni->GetZusatzStrophen();
    const int m = markierteZusatzstrophe();
    if (m < 0)
        return;
    const std::size_t i = std::size_t(m);
    // Takes the stored text rather than the label's, so that syllable hyphens and markers survive
    // the editing.
    QString text = u(z[i]);
    if (!StropheBearbeiten(text))
        return;
    z[i] = a(text).substr(0, kZusatzStropheGroesse - 1);
    ZusatzZeilenErneuern();
}

void TStrophenDlg::BitBtnLoeschenClick()
{
    TZusatzStrophen &z = LiedIni->GetZusatzStrophen();
    const int m = markierteZusatzstrophe();
    if (m < 0)
        return;
    // Marke keeps its number, so the following verse moves up under the marker; after the last
    // one, the rebuild limits it.
    z.erase(z.begin() + m);
    ZusatzZeilenErneuern();
}

void TStrophenDlg::BitBtnAufPfeilClick()
{
    TZusatzStrophen &z = LiedIni->GetZusatzStrophen();
    const int m = markierteZusatzstrophe();
    // Covers both a marker without an extra verse (-1) and the first extra verse (0), which cannot
    // move above the book's verses.
    if (m < 1)
        return;
    std::swap(z[std::size_t(m)], z[std::size_t(m - 1)]);
    SetzeMarke(Marke - 1);
    ZusatzZeilenErneuern();
}

void TStrophenDlg::BitBtnAbPfeilClick()
{
    TZusatzStrophen &z = LiedIni->GetZusatzStrophen();
    const int m = markierteZusatzstrophe();
    if (m < 0 || std::size_t(m) + 1 >= z.size())
        return;
    std::swap(z[std::size_t(m)], z[std::size_t(m + 1)]);
    // The marker follows the moved verse. It is set before the rebuild, which puts it back at the
    // row held in Marke.
    SetzeMarke(Marke + 1);
    ZusatzZeilenErneuern();
}

void TStrophenDlg::OKBtnClick()
{
    // The check boxes of all rows, book and extra verses alike, reach LiedIni only here, under the
    // same row numbers LineCreate reads them from.
    for (uint32_t n = 1; n <= Anzahl; ++n) {
        if (QCheckBox *z = ZeilenBox('Z', n))
            LiedIni->SetzeStrIn(int(n), z->isChecked());
        if (QCheckBox *c = ZeilenBox('N', n))
            LiedIni->SetzeStrNach(int(n), c->isChecked());
    }
    accept();
}
