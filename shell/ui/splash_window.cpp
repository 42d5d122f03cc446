/*
 * Provides three separate pieces of user interface: a progress splash, a read-only information
 * dialog and a toolbar of Greek or Hebrew letters for typing into search fields. There is at most
 * one splash registered at a time; ZeigeSplash creates or reuses it, and SchliesseSplash gives it
 * up. The information dialog lives only during the call of ZeigeInfoDlg. The letter toolbar is
 * filled for one target field and one alphabet, and each click writes into the target that was set
 * last.
 */
#include "shell/ui/splash_window.h"

#include "core/language.h"
#include "core/program_state.h"
#include "core/ui/history_combo.h"
#include "shell/ui/main_form_dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// QPointer becomes null by itself when the form is destroyed elsewhere, so ZeigeSplash then
// creates a new one instead of using a dead pointer.
QPointer<TSplashForm> &splash()
{
    static QPointer<TSplashForm> s;
    return s;
}

constexpr char16_t kPunkt = u'\u00A4';

} // namespace

// --- splash ---------------------------------------------------------------------------

TSplashForm::TSplashForm() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("SplashForm"));
    setProperty("vclKlasse", QStringLiteral("TSplashForm"));
    setCursor(Qt::WaitCursor);
    QFont f(QStringLiteral("Segoe UI"));
    f.setPixelSize(13);
    setFont(f);
    setFixedSize(504, 143);
    Image = new QLabel(this);
    Image->setObjectName(QStringLiteral("Image"));
    Image->setGeometry(2, 2, 500, 100);
    Image->setScaledContents(true);
    Image->setEnabled(false);
    Image->setAttribute(Qt::WA_TransparentForMouseEvents);
    PanelBottom = new QWidget(this);
    PanelBottom->setObjectName(QStringLiteral("PanelBottom"));
    // The panel takes the lowest 40 of 143 pixels and starts at 103, just below the picture, which
    // ends at 102.
    PanelBottom->setGeometry(0, height() - 40, width(), 40);
    LabelSterne = new QLabel(PanelBottom);
    LabelSterne->setObjectName(QStringLiteral("LabelSterne"));
    LabelSterne->setGeometry(4, 0, 500, 20);
    QFont fs(QStringLiteral("Segoe UI"));
    fs.setPixelSize(16);
    LabelSterne->setFont(fs);
    LabelText = new QLabel(PanelBottom);
    LabelText->setObjectName(QStringLiteral("LabelText"));
    LabelText->setGeometry(4, 16, 500, 20);
    LabelText->setAlignment(Qt::AlignCenter);
    LabelText->setText(
        QStringLiteral("Die Felder werden ausgefüllt, bitte haben Sie einen Moment Geduld."));
    // Never seen: it lies below the visible area.
    BitBtnAbbruch = new QPushButton(this);
    BitBtnAbbruch->setObjectName(QStringLiteral("BitBtnAbbruch"));
    BitBtnAbbruch->setGeometry(200, 160, 75, 25);
    // Subtracting the form's own centre from the screen's puts the form in the middle. On a 1920
    // by 1080 screen at the origin, (959, 539) less (251, 71) gives (708, 468).
    if (QScreen *s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());
}

void TSplashForm::SetImage()
{
    const QString datei = TLang::DateiSprachkomponentePSP(
        GlobalState.folder(vt1Exe), QString(), QStringLiteral(".bmp"), TLowLang::Sprachkuerzel);
    // A missing or unreadable picture leaves the area empty.
    QPixmap bild;
    if (QFileInfo::exists(datei) && bild.load(datei))
        Image->setPixmap(bild);
    // Paints at once, because the event loop may not run during the long work that the splash
    // covers.
    repaint();
}

// Adds one progress mark. The space after it is also the place that ChangePunkt overwrites.
void TSplashForm::AddPunkt()
{
    raise();
    LabelSterne->setText(LabelSterne->text() + QChar(kPunkt) + QLatin1Char(' '));
    repaint();
}

// Counts on within the last progress mark by replacing the last character: the trailing space
// becomes "A", the next call makes it "B", and so on. A following AddPunkt then starts a new mark
// behind it. Without a mark nothing happens.
void TSplashForm::ChangePunkt()
{
    QString t = LabelSterne->text();
    if (t.isEmpty())
        return;
    const QChar letzt = t.back();
    t.back() = letzt == QLatin1Char(' ') ? QChar(u'A') : QChar(char16_t(letzt.unicode() + 1));
    LabelSterne->setText(t);
    repaint();
}

// Null while no splash is open, so callers have to test it.
TSplashForm *GlobalSplash() { return splash().data(); }

void ZeigeSplash(const QString &Text, bool StayOnTop)
{
    if (!splash())
        splash() = new TSplashForm;
    TSplashForm *s = splash();
    // Records whether Shift is held at this moment. The keyboard is asked directly, because the
    // state known from events can lag behind while no events are processed.
    s->StartKeyState = QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier ? 0x8000 : 0;
    if (!Text.isEmpty()) {
        // The sizes are set on each call, as a reused form may still have the small layout of an
        // earlier one.
        s->setFixedSize(504, 143);
        s->PanelBottom->setGeometry(0, 143 - 40, 504, 40);
        s->LabelText->setText(Text);
        s->SetImage();
    } else {
        // The small form: only the progress line shows.
        s->setFixedSize(504, 127);
        s->PanelBottom->setGeometry(0, 127 - 22, 504, 22);
        s->LabelText->clear();
    }
    // Changing a window flag hides a visible window, so this has to come before show(). The flag
    // is not taken back when a later call passes false.
    if (StayOnTop)
        s->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    s->show();
    s->repaint();
}

// Does nothing without a splash. The pointer is cleared at once although the form is deleted
// later, so that a new ZeigeSplash cannot pick up the form that is about to go.
void SchliesseSplash()
{
    if (TSplashForm *s = splash()) {
        s->hide();
        s->deleteLater();
        splash() = nullptr;
    }
}

// --- information dialog ---------------------------------------------------------------

TInfoDlg::TInfoDlg(QWidget *parent) : TDialogForm(parent)
{
    setObjectName(QStringLiteral("InfoDlg"));
    setWindowTitle(QStringLiteral("Information"));
    HelpContext = 12029;
    resize(490, 237);
    setMinimumSize(400, 200);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(10, 10, 10, 0);
    LabelBezeichnung = new QLabel(QStringLiteral("Titel"), this);
    LabelBezeichnung->setObjectName(QStringLiteral("LabelBezeichnung"));
    QFont fett = LabelBezeichnung->font();
    fett.setBold(true);
    LabelBezeichnung->setFont(fett);
    LabelBezeichnung->setAlignment(Qt::AlignCenter);
    LabelBezeichnung->setFixedHeight(20);
    LabelBezeichnung->setAutoFillBackground(true);
    LabelBezeichnung->setBackgroundRole(QPalette::ToolTipBase);
    l->addWidget(LabelBezeichnung);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The stretch factor gives the text area the extra height when the dialog is enlarged.
    l->addWidget(Memo1, 1);
    auto *unten = new QWidget(this);
    unten->setFixedHeight(52);
    auto *ul = new QHBoxLayout(unten);
    BitBtnOk = new QPushButton(QStringLiteral("Ok"), unten);
    BitBtnOk->setObjectName(QStringLiteral("BitBtnOk"));
    BitBtnOk->setToolTip(QStringLiteral("Fenster schließen"));
    BitBtnOk->setDefault(true);
    BitBtnHilfe = new QPushButton(QStringLiteral("&Hilfe"), unten);
    BitBtnHilfe->setObjectName(QStringLiteral("BitBtnHilfe"));
    BitBtnHilfe->setToolTip(QStringLiteral("Hilfe zu diesem Dialogfenster anzeigen"));
    ul->addWidget(BitBtnOk);
    ul->addStretch();
    ul->addWidget(BitBtnHilfe);
    l->addWidget(unten);
    connect(BitBtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtnHilfe, &QPushButton::clicked, this, [this] { HilfeBtnClick(this); });
    ButtonImages();
}

void TInfoDlg::keyPressEvent(QKeyEvent *e)
{
    const QString t = e->text();
    // Keys that produce no text, such as the arrow keys, keep their usual handling. A key with
    // text that reaches the dialog closes it with a rejected result.
    if (t.isEmpty()) {
        TDialogForm::keyPressEvent(e);
        return;
    }
    if (t.at(0) == QChar(13))
        Hilfe();
    e->accept();
    reject();
}

// Returns true only when the dialog ended with accept, as the Ok button does; closing it by a key
// gives false.
bool ZeigeInfoDlg(const QString &Caption, const QString &Titel, const QString &Text)
{
    TInfoDlg d(QApplication::activeWindow());
    d.setWindowTitle(Caption);
    d.LabelBezeichnung->setText(Titel);
    d.Memo1->setPlainText(Text);
    return GlobalDialogAusfuehren(d) == QDialog::Accepted;
}

// --- character input help -------------------------------------------------------------

TEingabehilfe::TEingabehilfe()
{
    static const char *const galatia[] = {"a", "b", "g", "d", "e", "z", "j", "q",
                                          "i", "k", "l", "m", "n", "x", "o", "p",
                                          "r", "s", "t", "u", "f", "c", "y", "w"};
    static const char16_t sbl[] = u"αβγδεζηθικλμνξοπρστυφχψω";
    static const char *const griechNamen[] = {
        "Alpha", "Beta",  "Gamma",  "Delta",   "Epsilon", "Zeta", "Eta",     "Theta",
        "Jota",  "Kappa", "Lambda", "My",      "Ny",      "Xi",   "Omikron", "Pi",
        "Rho",   "Sigma", "Tau",    "Ypsilon", "Phi",     "Chi",  "Psi",     "Omega"};
    static const char *const hebr[] = {"'", "b", "g", "d", "h", "w", "z", "x", "X", "y", "k", "l",
                                       "m", "n", "s", "v", "p", "c", "q", "r", "W", "H", "t", " "};
    static const char *const hebrNamen[] = {"Aleph", "Beth",  "Gimel",  "Daleth", "He",   "Waw",
                                            "Zajin", "Chet",  "Tet",    "Yod",    "Kaph", "Lamed",
                                            "Mem",   "Nun",   "Samech", "Ajin",   "Pe",   "Sade",
                                            "Qoph",  "Resch", "Sin",    "Schin",  "Taw",  nullptr};
    for (int i = 0; i < kEingabehilfeKnoepfe; ++i) {
        const QString name = QString::fromLatin1(griechNamen[i]);
        const QString lat = QString::fromLatin1(galatia[i]);
        const QString hint = lat + QStringLiteral(" = ") + name;
        // Both Greek tables share this hint: index 0 gives "a = Alpha", once for the button "a"
        // and once for the button "α". Table slots start at 1, hence i + 1.
        StaticInfos[efGalatia][size_t(i + 1)] = {lat, lat, hint};
        const QString uni = QString(QChar(sbl[i]));
        StaticInfos[efSblGreek][size_t(i + 1)] = {uni, uni, hint};
        const QString h = QString::fromLatin1(hebr[i]);
        // Hebrew fills only 23 places. The last entry is a blank without a name, so the null
        // pointer must not be turned into text; fuellen leaves that button out.
        const QString hh = hebrNamen[i] ? h + QStringLiteral(" = ") + QLatin1String(hebrNamen[i])
                                        : QStringLiteral(" ");
        StaticInfos[efHebraeisch][size_t(i + 1)] = {h, h, hh};
    }
}

void TEingabehilfe::SetzeEingabehilfeDX(TEingabehilfeFont EingabehilfeFont, QComboBox *EditItem,
                                        QToolBar *dxBar)
{
    // One target is set and the other cleared, so a click cannot reach the field of an earlier
    // call. The flag passed to fuellen picks the matching click method.
    AktBarEditItem = EditItem;
    AktHistoryCombo = nullptr;
    AktFontIst = EingabehilfeFont;
    fuellen(dxBar, true);
}

void TEingabehilfe::SetzeEingabehilfeHc(TEingabehilfeFont EingabehilfeFont,
                                        THistoryCombo *HistoryCombo, QToolBar *dxBar)
{
    AktHistoryCombo = HistoryCombo;
    AktBarEditItem = nullptr;
    AktFontIst = EingabehilfeFont;
    fuellen(dxBar, false);
}

void TEingabehilfe::fuellen(QToolBar *Bar, bool Eingabezeile)
{
    AktBar = Bar;
    if (!Bar)
        return;
    // Painting is held back until the new buttons and the font are in place.
    Bar->setUpdatesEnabled(false);
    Bar->show();
    Visible = true;
    Bar->clear();
    // Emptied together with the bar, so that no entry refers to a button of the previous alphabet.
    ButtonInfos = {};
    for (uint8_t n = 1; n <= kEingabehilfeKnoepfe; ++n) {
        const TButtonStaticInfo &info = StaticInfos[AktFontIst][n];
        // A skipped letter leaves its slot in ButtonInfos empty; the remaining buttons keep their
        // numbers, which the click methods use to look up the letter.
        if (info.Caption.trimmed().isEmpty())
            continue;
        auto *b = new QToolButton(Bar);
        b->setText(info.Caption);
        b->setToolTip(info.Hint);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setProperty("Kategorie", QStringLiteral("Eingabehilfe"));
        b->setProperty("Tag", int(n));
        // The number and the kind of target are captured by value, while the alphabet is read at
        // the moment of the click. The connection ends with the toolbar, not with this object, so
        // this object has to outlive the buttons.
        QObject::connect(b, &QToolButton::clicked, Bar, [this, n, Eingabezeile] {
            if (Eingabezeile)
                klickEingabezeile(n);
            else
                klickHistoryCombo(n);
        });
        Bar->addWidget(b);
        ButtonInfos[n] = {n, b};
    }
    QFont f = Bar->font();
    // The first two alphabets need their own fonts, as their buttons carry plain Latin characters;
    // the Unicode Greek table uses the font from SprachFontName.
    f.setFamily(AktFontIst == efGalatia      ? QStringLiteral("SIL Galatia")
                : AktFontIst == efHebraeisch ? QStringLiteral("SIL Ezra")
                                             : SprachFontName());
    f.setPointSize(14);
    Bar->setFont(f);
    Bar->setUpdatesEnabled(true);
}

void TEingabehilfe::klickEingabezeile(uint8_t Nummer)
{
    const QString text = StaticInfos[AktFontIst][Nummer].Ergebnis;
    if (!AktBarEditItem)
        return;
    AktBarEditItem->setFocus(Qt::OtherFocusReason);
    // A combo box that is not editable has no line edit and then takes no letter.
    QLineEdit *e = AktBarEditItem->lineEdit();
    if (!e)
        return;
    const QString alt = e->text();
    // With "b" in the field, a click on "g" gives "gb", and the cursor goes to the front again.
    if (AktFontIst == efHebraeisch) {
        // Hebrew runs right to left: a new letter goes in front.
        e->setText(text + alt);
        e->setCursorPosition(0);
        return;
    }
    // A selection stays; the letter then goes to the end.
    const int pos = e->hasSelectedText() ? int(alt.size()) : e->cursorPosition();
    // With "abc" and the cursor at 1, the letter "d" gives "adbc" and the cursor moves to 2. If
    // text is selected, the result is "abcd" with the cursor at 4.
    e->setText(alt.left(pos) + text + alt.mid(pos));
    e->setCursorPosition(pos + int(text.size()));
}

// Unlike klickEingabezeile, this ignores the cursor: the letter goes to the end of the text, or to
// the front for Hebrew.
void TEingabehilfe::klickHistoryCombo(uint8_t Nummer)
{
    const QString text = StaticInfos[AktFontIst][Nummer].Ergebnis;
    if (!AktHistoryCombo)
        return;
    AktHistoryCombo->setFocus(Qt::OtherFocusReason);
    const QString alt = AktHistoryCombo->currentText();
    QLineEdit *e = AktHistoryCombo->lineEdit();
    if (AktFontIst == efHebraeisch) {
        AktHistoryCombo->setEditText(text + alt);
        // The cursor is set after the text, since replacing the text moves it.
        if (e)
            e->setCursorPosition(0);
    } else {
        AktHistoryCombo->setEditText(alt + text);
        if (e)
            e->setCursorPosition(int(alt.size() + text.size()));
    }
}

// Only hides the bar. The buttons and the target stay until the next SetzeEingabehilfeDX or
// SetzeEingabehilfeHc fills the bar anew.
void TEingabehilfe::EingabehilfeZuruecksetzen()
{
    if (!AktBar)
        return;
    AktBar->hide();
    Visible = false;
}
