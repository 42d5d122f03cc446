/*
 * Moves a verse's note from the global notes store into the view model's buffer, shows it as memo
 * text or as file information, and writes it back when the user confirms. One flag in the view
 * model decides whether the buffer holds text or a file name; a change of that flag calls back
 * into the form, which refreshes itself. The menu handlers fill the buffer first, then switch the
 * flag, then mark the memo as modified, so that a topic change can ask about unsaved work. Line
 * ends have three forms: one code in the store, CR LF in the buffer and LF in the memo. The
 * conversions between them must run in matching pairs.
 */
#include "bibhandler/ui/note_dialog.h"

#include "bibhandler/handler/bib_handler.h"
#include "bibhandler/notes/notes_life_cycle.h"
#include "bibhandler/notes/topics.h"
#include "bibhandler/ui/topic_dialogs.h"
#include "core/message_dialogs.h"
#include "core/program_helpers.h"
#include "core/program_state.h"
#include "core/text_codec.h"
#include "core/ui/file_dialog.h"
#include "platform/paths.h"
#include "core/vocabulary/last_error.h"
#include "core/write_errors.h"

#include <QCheckBox>
#include <algorithm>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// Numbers of help pages, captions, questions and errors. The texts given along with the caption
// numbers below are German fallbacks.
constexpr int32_t kHilfeVerweis = 12065;
constexpr int32_t kHilfeIntegriert = 12064;
constexpr int32_t kTitelVerweis = 13040145;
constexpr int32_t kTitelIntegriert = 13040146;
constexpr int32_t kNichtGefunden = 13040147;
constexpr int32_t kFrageVerknuepfungErsetzen = 13000100;
constexpr int32_t kFrageNotizErsetzen = 13000101;
constexpr int32_t kFrageLeereDatei = 13000103;
constexpr int32_t kFrageInDatei = 13000104;
constexpr int32_t kFrageUeberschreiben = 13000106;
constexpr int32_t kFrageGeaendert = 13000110;
constexpr int32_t kFehlerVerknuepfung = 251;
constexpr int32_t kFehlerZuGross = 252;
// Select which file dialog DateiDialog() shows: 8 when linking a file, 9 when saving the text to
// one.
constexpr int kDialogVerknuepfen = 8;
constexpr int kDialogSpeichern = 9;

bool isYes(int antwort) { return antwort == mrYes; }

// A null name leaves the object name unset; the fixed captions in the file box use that.
QLabel *label(QWidget *parent, const char *name, const QString &text = QString())
{
    auto *l = new QLabel(text, parent);
    if (name)
        l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace

// Empty until somebody assigns it, and calling an empty std::function throws, so each use tests it
// first.
std::function<bool()> GlobalIntTextvVerfuegbar;
std::function<bool(QWidget *Owner)> GlobalNotizThemenDlg = [](QWidget *Owner) {
    return ThemenDlgZeigen(Owner);
};

// --- the view model

TNotizDlgVm::TNotizDlgVm(TNotizen *AAnmerkungen, std::function<void()> AIstVerweisChanged,
                         const TStelle &AStelle)
    : Stelle(AStelle), FIstVerweisChanged(std::move(AIstVerweisChanged))
{
    // Replaces the global store for the whole program, and nothing here sets it back when the
    // dialog closes. A null argument keeps the store already in use.
    if (AAnmerkungen)
        GlobalNotizen = AAnmerkungen;
}

// Calls back only when the value really changes. Code that alters the buffer but may keep the
// mode, such as linking another file to a reference note, has to refresh the form itself. The flag
// is set before the call because the callback reads it through IstVerweis().
void TNotizDlgVm::SetIstVerweis(bool Wert)
{
    if (FIstVerweis == Wert)
        return;
    FIstVerweis = Wert;
    if (FIstVerweisChanged)
        FIstVerweisChanged();
}

// Example: "a", CR, LF, "b", tab, "c" becomes "a", the line end code, "b", blank, "c". A line end
// must contain a CR: a lone LF vanishes and joins its two lines, which is why memoText() delivers
// CR LF.
QString TNotizDlgVm::FuerSpeicher(const QString &Text, int Grenze)
{
    QString r;
    r.reserve(Text.size());
    for (QChar c : Text) {
        if (c == u'\r')
            r += QChar(kNotizZeilenumbruch);
        else if (c == u'\n')
            continue;
        else if (c.unicode() < 32)
            r += u' ';
        else
            r += c;
    }
    // Cut after the conversion, so a CR LF pair counts as one character against the limit.
    return r.left(Grenze);
}

// Reverses the line end conversion of FuerSpeicher(). The line end code is itself below 32, so it
// has to be tested before the general rule turns it into a blank. The result grows by one
// character per line end.
QString TNotizDlgVm::FuerAnzeige(const QString &Text)
{
    QString r;
    r.reserve(Text.size());
    for (QChar c : Text) {
        if (c.unicode() == kNotizZeilenumbruch)
            r += QStringLiteral("\r\n");
        else if (c.unicode() < 32)
            r += u' ';
        else
            r += c;
    }
    return r;
}

// The note is cleared first, so without a store, or with a note that has no data or another type,
// the result is an empty integrated note.
void TNotizDlgVm::LHoleDaten()
{
    Notiz.Clear();
    if (GlobalNotizen)
        GlobalNotizen->NzHoleNotiz(nmGemeinsam, Stelle, Notiz);
    Notiz.NotizMode = nmGemeinsam;
    if (Notiz.FNDaten.has_value() && (Notiz.Typ == kNotizText || Notiz.Typ == kNotizDatei)) {
        // May call ModusAnzeigen() while the buffer still holds the previous content; laden()
        // therefore shows the mode again once the buffer is complete.
        SetIstVerweis(Notiz.Typ == kNotizDatei);
        NotizRohdaten = *Notiz.FNDaten;
        // Measured on the stored form, before line ends grow to CR LF. A stored note of 9000
        // characters gives a limit of 9000, a short one the usual 8191.
        TextGrenze = std::max<int>(kNotizTextMax, NotizRohdaten.size());
    } else {
        SetIstVerweis(false);
        NotizRohdaten.clear();
    }
    NotizRohdaten = FuerAnzeige(NotizRohdaten);
}

// For a reference note the memo text is ignored and the buffer, which holds the file name, is
// stored. For an integrated note the buffer is left in store form, so it must be read again with
// LHoleDaten() before it is shown; OkClick() closes instead and ThemenClick() reloads.
void TNotizDlgVm::DatenUebernehmen(const QString &MemoInhalt)
{
    if (FIstVerweis) {
        Notiz.Typ = kNotizDatei;
    } else {
        Notiz.Typ = kNotizText;
        NotizRohdaten = FuerSpeicher(MemoInhalt, TextGrenze);
    }
    Notiz.FNDaten = NotizRohdaten;
    // Address and mode are set again because the note may be a cleared one for which the store had
    // no entry.
    Notiz.Stelle = Stelle;
    Notiz.NotizMode = nmGemeinsam;
    if (GlobalNotizen)
        GlobalNotizen->NbHinzu(Notiz);
}

// Only cuts to 8191 characters; line ends stay as they come, so CR LF counts as two here. The mode
// is not touched.
void TNotizDlgVm::DatenReinKopieren(const QString &S) { NotizRohdaten = S.left(kNotizTextMax); }

// Replaces one character by one blank, so the length set by DatenReinKopieren() stays valid. CR,
// LF and tab count as control characters too.
void TNotizDlgVm::ElimSteuerzeichen()
{
    for (QChar &c : NotizRohdaten)
        if (c.unicode() < 32)
            c = u' ';
}

// The buffer is filled before the mode changes, because the callback looks up the file by the name
// in the buffer.
void TNotizDlgVm::VerweisHinzu(const QString &VerweisDateiname)
{
    NotizRohdaten = RelativZuPersoenlich(VerweisDateiname).left(kNotizTextMax);
    SetIstVerweis(true);
}

QString NotizDateiSuchen(const QString &Name)
{
    // Separators are unified first, so that the test for an absolute path and the search see the
    // platform's own form.
    const QString n = platform::normalizeSeparators(Name);
    if (n.isEmpty())
        return {};
    // A relative name is looked for in the personal folder only, never in
    // the program's current folder.
    const QString voll = QDir::isAbsolutePath(n)
                             ? n
                             : platform::normalizeSeparators(AbsolutZuPersoenlich(n));
    // If the personal folder yields no absolute path, the search ends here; otherwise the name
    // would be resolved against the current folder after all.
    if (!QDir::isAbsolutePath(voll))
        return {};
    const QString gefunden = platform::findPathCaseInsensitive(voll);
    // A folder of that name counts as not found.
    if (gefunden.isEmpty() || !QFileInfo(gefunden).isFile())
        return {};
    return QFileInfo(gefunden).absoluteFilePath();
}

// --- the form

TNotizDlg::TNotizDlg(QWidget *AOwner, const TStelle &AStelle, TNotizen *AAnmerkungen)
    : THandlerDialog(AOwner), Vm(
                                  AAnmerkungen, [this] { ModusAnzeigen(); }, AStelle)
{
    // Vm already holds a callback to this form, but it fires only on a change of mode, which
    // cannot happen before laden() at the end of the constructor.
    setObjectName(QStringLiteral("NotizDlg"));

    MainMenu = new QMenuBar(this);
    MainMenu->setObjectName(QStringLiteral("MainMenu"));
    MenuDatei = MainMenu->addMenu(QStringLiteral("&Datei"));
    MenuDatei->setObjectName(QStringLiteral("MenuDatei"));
    AcVerknuepfen = MenuDatei->addAction(QStringLiteral("Datei &verknüpfen ..."));
    AcDateiOeffnen = MenuDatei->addAction(QStringLiteral("Datei ö&ffnen"));
    AcInDateiWandeln = MenuDatei->addAction(QStringLiteral("In Datei &wandeln"));
    AcAusDateiHolen = MenuDatei->addAction(QStringLiteral("Aus Datei &holen"));
    MenuDatei->addSeparator();
    AcSchliessen = MenuDatei->addAction(QStringLiteral("&Schließen"));
    QMenu *bearbeiten = MainMenu->addMenu(QStringLiteral("&Bearbeiten"));
    AcRueckgaengig = bearbeiten->addAction(QStringLiteral("&Rückgängig"));
    AcAusschneiden = bearbeiten->addAction(QStringLiteral("&Ausschneiden"));
    AcKopieren = bearbeiten->addAction(QStringLiteral("&Kopieren"));
    AcEinfuegen = bearbeiten->addAction(QStringLiteral("&Einfügen"));
    AcThemen = MainMenu->addAction(QStringLiteral("&Themen..."));

    LabelThema1 = label(this, "LabelThema1", QStringLiteral("Aktuelles Thema:"));
    LabelThema2 = label(this, "LabelThema2");
    LabelStelle1 = label(this, "LabelStelle1", QStringLiteral("Aktuelle Stelle:"));
    LabelStelle2 = label(this, "LabelStelle2");

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));

    GroupBoxFile = new QGroupBox(QStringLiteral("Datei-Informationen"), this);
    GroupBoxFile->setObjectName(QStringLiteral("GroupBoxFile"));
    auto *info = new QGridLayout(GroupBoxFile);
    info->addWidget(label(GroupBoxFile, nullptr, QStringLiteral("Dateiname:")), 0, 0);
    // The member is assigned inside the call, so the label is created, remembered and placed in
    // one step.
    info->addWidget(LabelDateiname = label(GroupBoxFile, "LabelDateiname"), 0, 1);
    info->addWidget(label(GroupBoxFile, nullptr, QStringLiteral("Pfad:")), 1, 0);
    info->addWidget(LabelPfad = label(GroupBoxFile, "LabelPfad"), 1, 1);
    info->addWidget(label(GroupBoxFile, nullptr, QStringLiteral("Letzte Änderung:")), 2, 0);
    info->addWidget(LabelDatum = label(GroupBoxFile, "LabelDatum"), 2, 1);
    info->addWidget(label(GroupBoxFile, nullptr, QStringLiteral("Größe:")), 3, 0);
    info->addWidget(LabelGroesse = label(GroupBoxFile, "LabelGroesse"), 3, 1);
    info->addWidget(label(GroupBoxFile, nullptr, QStringLiteral("Dateiattribute")), 4, 0);
    auto *attribute = new QHBoxLayout;
    CheckBoxSchreibgeschuetzt = new QCheckBox(QStringLiteral("Schreibgeschützt"), GroupBoxFile);
    CheckBoxVersteckt = new QCheckBox(QStringLiteral("Versteckt"), GroupBoxFile);
    CheckBoxArchiv = new QCheckBox(QStringLiteral("Archiv"), GroupBoxFile);
    CheckBoxSystem = new QCheckBox(QStringLiteral("System"), GroupBoxFile);
    for (QCheckBox *b :
         {CheckBoxSchreibgeschuetzt, CheckBoxVersteckt, CheckBoxArchiv, CheckBoxSystem}) {
        b->setEnabled(false); // display only
        attribute->addWidget(b);
    }
    info->addLayout(attribute, 4, 1);
    info->setColumnStretch(1, 1);

    BitBtnOk = DlgKnopf(this, "BitBtnOk", QStringLiteral("&OK"));
    BitBtnOk->setDefault(true);
    BitBtnAbbruch = DlgKnopf(this, "BitBtnAbbruch", QStringLiteral("Abbruch"));
    BitBtnHilfe = DlgKnopf(this, "BitBtnHilfe", QStringLiteral("&Hilfe"));
    BitBtnLoeschen = DlgKnopf(this, "BitBtnLoeschen", QStringLiteral("&Löschen"));

    auto *kopf = new QGridLayout;
    kopf->addWidget(LabelThema1, 0, 0);
    kopf->addWidget(LabelThema2, 0, 1);
    kopf->addWidget(LabelStelle1, 1, 0);
    kopf->addWidget(LabelStelle2, 1, 1);
    kopf->setColumnStretch(1, 1);
    auto *knoepfe = new QHBoxLayout;
    knoepfe->addWidget(BitBtnLoeschen);
    knoepfe->addStretch();
    knoepfe->addWidget(BitBtnOk);
    knoepfe->addWidget(BitBtnAbbruch);
    knoepfe->addWidget(BitBtnHilfe);
    auto *haupt = new QVBoxLayout(this);
    // QDialog has no menu bar of its own, so the layout carries it above the other rows.
    haupt->setMenuBar(MainMenu);
    haupt->addLayout(kopf);
    // Memo and file box have the same stretch; as ModusAnzeigen() hides one of them, the other
    // takes all the free height.
    haupt->addWidget(Memo1, 1);
    haupt->addWidget(GroupBoxFile, 1);
    haupt->addLayout(knoepfe);
    resize(520, 380);

    connect(BitBtnOk, &QPushButton::clicked, this, &TNotizDlg::OkClick);
    connect(BitBtnAbbruch, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtnHilfe, &QPushButton::clicked, this, [this] { HilfeZeigen(); });
    connect(BitBtnLoeschen, &QPushButton::clicked, this, &TNotizDlg::LoeschenClick);
    connect(AcVerknuepfen, &QAction::triggered, this, &TNotizDlg::VerknuepfenClick);
    connect(AcDateiOeffnen, &QAction::triggered, this, &TNotizDlg::DateiOeffnenClick);
    connect(AcInDateiWandeln, &QAction::triggered, this, &TNotizDlg::InDateiWandelnClick);
    connect(AcAusDateiHolen, &QAction::triggered, this, &TNotizDlg::AusDateiHolenClick);
    // Same as the cancel button: closes without storing the memo.
    connect(AcSchliessen, &QAction::triggered, this, &QDialog::reject);
    connect(AcRueckgaengig, &QAction::triggered, Memo1, &QPlainTextEdit::undo);
    connect(AcAusschneiden, &QAction::triggered, Memo1, &QPlainTextEdit::cut);
    connect(AcKopieren, &QAction::triggered, Memo1, &QPlainTextEdit::copy);
    connect(AcEinfuegen, &QAction::triggered, Memo1, &QPlainTextEdit::paste);
    connect(AcThemen, &QAction::triggered, this, &TNotizDlg::ThemenClick);
    // Asked again at each opening of the menu, since the answer may change while the dialog is
    // open.
    connect(MenuDatei, &QMenu::aboutToShow, this, [this] {
        AcDateiOeffnen->setVisible(GlobalIntTextvVerfuegbar && GlobalIntTextvVerfuegbar());
    });
    connect(Memo1, &QPlainTextEdit::textChanged, this, &TNotizDlg::memoBegrenzen);
    // Runs when all controls exist and before the verse, topic and caption texts are filled in
    // below.
    Lokalisieren();

    if (GlobalBibHandler)
        LabelStelle2->setText(GlobalBibHandler->HoleStelleBezeichnung(AStelle));
    AcDateiOeffnen->setVisible(GlobalIntTextvVerfuegbar && GlobalIntTextvVerfuegbar());
    // Has to come last, as it reaches every control that depends on the mode.
    laden();
}

// Used at the start and after a topic change. The modified flag is reset explicitly because
// memoSetzen() preserves its old value; without that, edits to the previous note would still count
// for the new one.
void TNotizDlg::laden()
{
    Vm.LHoleDaten();
    ModusAnzeigen();
    Memo1->document()->setModified(false);
    themaZeigen();
}

void TNotizDlg::themaZeigen()
{
    LabelThema2->setText(GlobalThemenListe ? GlobalThemenListe->ThemaBezeichnung()
                                           : DlgText(13040498, QStringLiteral("<allgemein>")));
}

QString TNotizDlg::memoText() const
{
    // The store marks line ends by CR; the memo separates lines by LF.
    QString s = Memo1->toPlainText();
    // FuerSpeicher() drops LF and keeps only CR as a line end, so plain memo text would lose its
    // line structure.
    s.replace(u'\n', QStringLiteral("\r\n"));
    return s;
}

void TNotizDlg::memoSetzen(const QString &Text)
{
    QString s = Text;
    // The pair goes first. Were single CRs replaced before it, each CR LF would turn into two line
    // ends.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(u'\r', u'\n');
    // setPlainText() clears the modified flag. It is carried over, so that merely redrawing the
    // memo neither hides an edit nor invents one.
    const bool geaendert = Memo1->document()->isModified();
    Memo1->setPlainText(s.left(memoGrenze()));
    Memo1->document()->setModified(geaendert);
}

// With the usual TextGrenze of 8191 both values are 8192; a stored note of 9000 characters raises
// the limit to 9001.
int TNotizDlg::memoGrenze() const
{
    // A line end is one character in the memo and in the store alike.
    return std::max(kNotizPufferGroesse, Vm.TextGrenze + 1);
}

// Runs on each change of the memo and cuts typed or pasted text at the end. Within the limit it
// returns before touching anything, which keeps the undo history; a cut replaces the whole text
// and loses it.
void TNotizDlg::memoBegrenzen()
{
    const int grenze = memoGrenze();
    // characterCount() includes the paragraph end that even an empty document has, hence the minus
    // one.
    if (Memo1->document()->characterCount() - 1 <= grenze)
        return;
    QTextCursor c = Memo1->textCursor();
    const int pos = c.position();
    // Without the block, setting the text would emit textChanged and enter this method again.
    const QSignalBlocker block(Memo1);
    Memo1->setPlainText(Memo1->toPlainText().left(grenze));
    Memo1->document()->setModified(true);
    c = Memo1->textCursor();
    // The new text puts the cursor at the start. It goes back to its old place or, if that was cut
    // off, to the end: with a limit of 8192, position 8500 becomes 8192.
    c.setPosition(std::min(pos, grenze));
    Memo1->setTextCursor(c);
}

// Brings all parts that depend on the mode in line with the view model; it may be called
// repeatedly. In reference mode the hidden memo keeps its old text.
void TNotizDlg::ModusAnzeigen()
{
    // The view model's callback leads here too, and Memo1 stays null until the constructor has
    // created it.
    if (!Memo1)
        return;
    const bool verweis = Vm.IstVerweis();
    if (verweis) {
        dateiInfoZeigen();
        SetHelpContext(kHilfeVerweis);
        setWindowTitle(
            DlgText(kTitelVerweis, QStringLiteral("Text-Notiz - ist in Datei gespeichert")));
    } else {
        memoSetzen(Vm.NotizRohdaten);
        SetHelpContext(kHilfeIntegriert);
        setWindowTitle(DlgText(kTitelIntegriert, QStringLiteral("Text-Notiz - ist integriert")));
    }
    Memo1->setVisible(!verweis);
    GroupBoxFile->setVisible(verweis);
    AcDateiOeffnen->setEnabled(verweis);
    AcAusDateiHolen->setEnabled(verweis);
    AcInDateiWandeln->setEnabled(!verweis);
}

// Looks the file up anew each time, so a file that was moved or deleted shows as not found, with
// the details of an earlier one cleared.
void TNotizDlg::dateiInfoZeigen()
{
    const QString datei = NotizDateiSuchen(Vm.VerweisDateiname());
    if (datei.isEmpty()) {
        LabelDateiname->setText(DlgText(kNichtGefunden, QStringLiteral("Nicht gefunden")));
        for (QLabel *l : {LabelPfad, LabelDatum, LabelGroesse})
            l->clear();
        for (QCheckBox *b :
             {CheckBoxSchreibgeschuetzt, CheckBoxVersteckt, CheckBoxArchiv, CheckBoxSystem})
            b->setChecked(false);
        return;
    }
    const QFileInfo fi(datei);
    LabelDateiname->setText(fi.fileName());
    LabelPfad->setText(fi.absolutePath());
    LabelDatum->setText(fi.lastModified().toString(QStringLiteral("dd.MM.yy  hh:mm:ss")));
    LabelGroesse->setText(QString::number(fi.size()));
    // Reflects whether the current user may write the file.
    CheckBoxSchreibgeschuetzt->setChecked(!fi.isWritable());
    CheckBoxVersteckt->setChecked(fi.isHidden());
    // No archive or system attribute on this platform.
    CheckBoxArchiv->setChecked(false);
    CheckBoxSystem->setChecked(false);
}

void TNotizDlg::showEvent(QShowEvent *Event)
{
    THandlerDialog::showEvent(Event);
    // The memo is hidden for a reference note and could not take the focus.
    if (!Vm.IstVerweis())
        Memo1->setFocus();
}

void TNotizDlg::OkClick()
{
    Vm.DatenUebernehmen(memoText());
    done(kNotizDlgOk);
}

// Stores first, then closes with result 4. For a reference note storing leaves the buffer alone,
// so the caller can still read the file name from the closed dialog.
void TNotizDlg::DateiOeffnenClick()
{
    Vm.DatenUebernehmen(memoText());
    done(kNotizDlgDateiOeffnen);
}

// Changes only the buffer and the display; the store is written on OK or before a topic change.
// Declining the question or choosing no file leaves the note as it was.
void TNotizDlg::VerknuepfenClick()
{
    if (Vm.DatenDa()) {
        const int32_t frage = Vm.IstVerweis() ? kFrageVerknuepfungErsetzen : kFrageNotizErsetzen;
        if (!isYes(FrageJaNeinNr(this, frage)))
            return;
    }
    QString datei;
    DateiDialog(kDialogVerknuepfen, QString(), QString(), datei, nullptr, this);
    if (datei.isEmpty())
        return;
    if (!QFileInfo(datei).isFile()) {
        ZeigeFehlerNr(this, kFehlerVerknuepfung, datei, datei);
        return;
    }
    Vm.VerweisHinzu(datei);
    // Needed although VerweisHinzu() can trigger it: if the note was a reference already, the mode
    // does not change and no callback comes.
    ModusAnzeigen();
    // The memo itself was not edited, but this flag is what ThemenClick() asks for unsaved
    // changes.
    Memo1->document()->setModified(true);
}

void TNotizDlg::InDateiWandelnClick()
{
    // Brings the typed text into the buffer so that DatenDa() judges the memo as it is now. An
    // empty note can be converted too, after a different question.
    Vm.DatenReinKopieren(memoText());
    if (!isYes(FrageJaNeinNr(this, Vm.DatenDa() ? kFrageInDatei : kFrageLeereDatei)))
        return;
    QString datei;
    DateiDialog(kDialogSpeichern, QString(), QString(), datei, nullptr, this);
    if (datei.isEmpty())
        return;
    if (QFileInfo::exists(datei) && !isYes(FrageJaNeinNr(this, kFrageUeberschreiben)))
        return;
    // Taken from the memo rather than the buffer, which is cut to 8191 characters with CR LF
    // counted as two.
    const QStringList zeilen = Memo1->toPlainText().split(u'\n');
    // Splitting an empty text still yields one empty line, so an empty memo bypasses joinLines().
    const QString text = Memo1->toPlainText().isEmpty() ? QString() : joinLines(zeilen);
    if (!writeFileSettingError(datei, encodeText(text, TextEncoding::Utf8, true))) {
        // The message says why, in the system's terms.
        ZeigeUndLoescheFehlerMitText(this, datei);
        return;
    }
    // Only after the file is written, since the file name now replaces the text in the buffer. On
    // a failed write the note stays integrated and the memo keeps its text.
    Vm.VerweisHinzu(datei);
    ModusAnzeigen();
    Memo1->document()->setModified(true);
}

// Turns a reference note into an integrated one by copying the file's text; the file itself stays
// where it is.
void TNotizDlg::AusDateiHolenClick()
{
    const QString datei = NotizDateiSuchen(Vm.VerweisDateiname());
    if (datei.isEmpty()) {
        ZeigeFehlerNr(this, feDateiFehlt, Vm.VerweisDateiname());
        return;
    }
    // Checked before reading, in bytes: 8192 is accepted, 8193 refused.
    if (QFileInfo(datei).size() > kNotizDateiMax) {
        ZeigeFehlerNr(this, kFehlerZuGross, datei, datei);
        return;
    }
    QByteArray bytes;
    if (!readFileBytes(datei, bytes)) {
        ZeigeFehlerNr(this, feDateiFehlt, datei);
        return;
    }
    Vm.DatenReinKopieren(decodeText(bytes));
    Vm.ElimSteuerzeichen();
    // Switched last, because the callback puts the buffer into the memo and must find the finished
    // text.
    Vm.SetIstVerweis(false);
    ModusAnzeigen();
    Memo1->document()->setModified(true);
}

// Unsaved work has to be stored before the topics dialog opens, since that dialog may change the
// topic and laden() then replaces the memo. If the user declines, the edits are dropped. The
// reload follows whatever the dialog returns.
void TNotizDlg::ThemenClick()
{
    if (Memo1->document()->isModified() && isYes(FrageJaNeinNr(this, kFrageGeaendert)))
        Vm.DatenUebernehmen(memoText());
    if (GlobalNotizThemenDlg)
        GlobalNotizThemenDlg(this);
    themaZeigen();
    laden();
}

void TNotizDlg::LoeschenClick()
{
    // Closes only if the deletion went through, without storing the memo, and with the same result
    // as OK.
    if (NotizLoeschenMitRueckfrage(this, Vm.Stelle))
        done(kNotizDlgOk);
}
