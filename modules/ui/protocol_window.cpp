/*
 * Shows the lines of a long run in a window, keeps them for saving and lets the user ask for a
 * cancel. While it exists, the window stands in for the former receiver of GlobalLog, and its
 * destructor puts that receiver back. The service holds at most one window through a guarded
 * pointer and checks it before use, because the window can vanish while a line is processed. A run
 * goes through CreateDialog, Start, titles and lines, then Ende; Start locks closing and clearing,
 * Ende unlocks them. Cancelling stops nothing here: it sets GlobalAbbruch and the last error.
 */
#include "modules/ui/protocol_window.h"

#include "core/message_dialogs.h"
#include "core/ui/file_dialog.h"
#include "core/vocabulary/last_error.h"
#include "shell/availability.h"
#include "shell/ui/main_form_dialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

QString protokollAbbruchFrage()
{
    return holeTextOder(13000061,
                        QStringLiteral("Soll die Operation wirklich abgebrochen werden?"));
}

QPushButton *protokollKnopf(QWidget *Parent, QBoxLayout *Row, const char *Name, const QString &Text,
                            const QString &Hint)
{
    auto *b = new QPushButton(Text, Parent);
    b->setObjectName(QString::fromLatin1(Name));
    b->setToolTip(Hint);
    // Buttons in a dialog are auto-default in Qt, so without this the Enter key would press one of
    // them.
    b->setAutoDefault(false);
    Row->addWidget(b);
    return b;
}

} // namespace

bool ProtokollSpeichern(const QStringList &Zeilen, const QString &FileName)
{
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failed
    // write leaves an older protocol intact. An empty list still produces an empty file.
    QSaveFile f(FileName);
    bool ok = f.open(QIODevice::WriteOnly);
    for (const QString &z : Zeilen) {
        if (!ok)
            break;
        // The text is converted to the system's 8-bit encoding, so characters it lacks are lost.
        ok = f.write((z + QLatin1Char('\n')).toLocal8Bit()) >= 0;
    }
    if (!ok || !f.commit()) {
        f.cancelWriting();
        SetzeFehlerMitText(feSchreibfehler, FileName);
        return false;
    }
    return true;
}

// --- The window ------------------------------------------------------------

TProtokollDlg::TProtokollDlg(QWidget *parent) : TDialogForm(parent)
{
    setObjectName(QStringLiteral("ProtokollDlg"));
    setWindowTitle(QStringLiteral("Protokoll"));
    auto *haupt = new QVBoxLayout(this);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    LabelAkt = new QLabel(this);
    LabelAkt->setObjectName(QStringLiteral("LabelAkt"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    haupt->addWidget(Label1);
    haupt->addWidget(LabelAkt);
    haupt->addWidget(Memo1, 1);
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    BitBtnSchliessen = protokollKnopf(panel, row, "BitBtnSchliessen", QStringLiteral("&Schließen"),
                                      QStringLiteral("Fenster schließen"));
    BitBtnSpeichern = protokollKnopf(panel, row, "BitBtnSpeichern", QStringLiteral("S&peichern"),
                                     QStringLiteral("Protokoll in Datei speichern"));
    BitBtnLoeschen = protokollKnopf(panel, row, "BitBtnLoeschen", QStringLiteral("&Löschen"),
                                    QStringLiteral("Protokoll löschen"));
    BitBtnAbbruch = protokollKnopf(panel, row, "BitBtnAbbruch", QStringLiteral("Abbruch"),
                                   QStringLiteral("Laufender Vorgang abbrechen"));
    haupt->addWidget(panel);
    resize(560, 420);

    connect(BitBtnSchliessen, &QPushButton::clicked, this, &QWidget::close);
    connect(BitBtnLoeschen, &QPushButton::clicked, this, &TProtokollDlg::Leeren);
    connect(BitBtnSpeichern, &QPushButton::clicked, this, &TProtokollDlg::BitBtnSpeichernClick);
    connect(BitBtnAbbruch, &QPushButton::clicked, this, &TProtokollDlg::BitBtnAbbruchClick);

    // The previous receiver is kept twice: in the member for the destructor, and as a copy in the
    // lambda, which still works if the lambda outlives the window.
    SaveLogProcedure = GlobalLog;
    // Lines of other threads never touch the window; they go where they
    // went before it existed.
    GlobalLog = [dlg = QPointer<TProtokollDlg>(this), alt = SaveLogProcedure](const QString &S) {
        if (ImBedienThread() && dlg)
            dlg->ZeileEmpfangen(S);
        else if (alt)
            alt(S);
    };
}

TProtokollDlg::~TProtokollDlg()
{
    // This restores the receiver found at construction, so receivers must be removed in the
    // reverse order of their installation.
    GlobalLog = SaveLogProcedure;
    Wartecursor(false);
}

void TProtokollDlg::showEvent(QShowEvent *event)
{
    TDialogForm::showEvent(event);
    // Each showing puts the buttons into the finished state; whoever wants the running state must
    // set it after show().
    EndZustand();
}

void TProtokollDlg::EndZustand()
{
    BitBtnSchliessen->setEnabled(true);
    BitBtnSpeichern->setEnabled(true);
    BitBtnLoeschen->setEnabled(true);
    BitBtnAbbruch->hide();
}

void TProtokollDlg::Wartecursor(bool An)
{
    // Qt keeps override cursors on a stack. The flag makes repeated calls harmless, so that one
    // push is matched by one pop; without a QApplication there is no cursor to set.
    if (An == FWartecursor || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    FWartecursor = An;
    if (An)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TProtokollDlg::ZeileEmpfangen(const QString &S)
{
    if (S == QLatin1String("###Save###"))
        return;
    // Abbruch may be pressed between two lines.
    const QPointer<TProtokollDlg> selbst(this);
    QCoreApplication::processEvents();
    // An event handled just now can have deleted this window, after which no member may be
    // touched.
    if (!selbst)
        return;
    QString t = S;
    QChar ende;
    // A trailing control character steers the line and is cut off. "50 %" followed by character 1
    // changes only LabelAkt, which suits progress lines; with a line feed at the end, or with
    // none, the text is also added to the memo.
    if (!t.isEmpty() && t.back().unicode() < 32) {
        ende = t.back();
        t.chop(1);
    }
    LabelAkt->setText(t);
    LabelAkt->repaint();
    if (ende != QChar(1))
        ZeileAnhaengen(t);
    // The error is set again at each further line, so a cancelled run keeps meeting it even if a
    // step has cleared it in between.
    if (GlobalAbbruch)
        SetzeFehler(feAbgebrochen);
}

void TProtokollDlg::ZeileAnhaengen(const QString &S)
{
    if (FZeilen.isEmpty())
        Memo1->setPlainText(S);
    else
        Memo1->appendPlainText(S);
    // FZeilen is what gets saved and the memo only displays it, so both must be changed together.
    FZeilen << S;
}

void TProtokollDlg::LetzteZeileErsetzen(const QString &S)
{
    // With nothing to replace, the text is taken as a new line.
    if (FZeilen.isEmpty()) {
        ZeileEmpfangen(S);
        return;
    }
    FZeilen.last() = S;
    QTextCursor c(Memo1->document()->lastBlock());
    // The cursor starts at the beginning of the last block; moving with the anchor kept selects
    // its text, which insertText then replaces.
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    c.insertText(S);
    LabelAkt->setText(S);
}

void TProtokollDlg::Leeren()
{
    FZeilen.clear();
    Memo1->clear();
}

void TProtokollDlg::BitBtnSpeichernClick()
{
    QString datei;
    DateiDialog(7, Verzeichnis, QStringLiteral("tavro.log.txt"), datei, nullptr, this);
    if (!datei.isEmpty() && !ProtokollSpeichern(FZeilen, datei))
        ZeigeUndLoescheFehler(this);
}

void TProtokollDlg::BitBtnAbbruchClick()
{
    if (FrageJaNeinText(this, protokollAbbruchFrage()) != mrYes)
        return;
    GlobalAbbruch = true;
    // An error that is already recorded says more than the cancel and is kept.
    if (HoleFehler() == 0)
        SetzeFehler(feAbgebrochen);
}

// --- The service -----------------------------------------------------------

TProtokoll::~TProtokoll()
{
    // At the very end of the program the application may be gone already,
    // and with it every window.
    if (QCoreApplication::instance())
        CloseDialog();
}

void TProtokoll::Clear()
{
    if (ProtokollDlg)
        ProtokollDlg->Leeren();
}

void TProtokoll::CreateDialog(QObject *AOwner)
{
    // The old window must go first: its destructor resets GlobalLog, and only then may the new
    // window remember the current receiver. An owner that is null or no widget gives a window
    // without parent.
    CloseDialog();
    ProtokollDlg = new TProtokollDlg(qobject_cast<QWidget *>(AOwner));
    ProtokollDlg->Verzeichnis = FVerzeichnis;
}

void TProtokoll::CloseDialog()
{
    delete ProtokollDlg.data();
    ProtokollDlg = nullptr;
}

void TProtokoll::Ende()
{
    if (!ProtokollDlg)
        return;
    SetProtokollTitel(QString());
    // Writing the closing title line processes events, so the window may be gone by now.
    if (!ProtokollDlg)
        return;
    ProtokollDlg->EndZustand();
    ProtokollDlg->Wartecursor(false);
}

void TProtokoll::Invisible()
{
    if (ProtokollDlg)
        ProtokollDlg->hide();
}

void TProtokoll::Add(const QString &S) { ProtokollDlgLogProcedure(S); }

void TProtokoll::AddEx(const QString &Description, const QString &Content)
{
    // Empty content writes nothing; "Server: " with "abc" gives Server: "abc".
    if (!Content.isEmpty())
        Add(Description + QLatin1Char('"') + Content + QLatin1Char('"'));
}

void TProtokoll::Replace(const QString &S)
{
    if (ProtokollDlg)
        ProtokollDlg->LetzteZeileErsetzen(S);
}

void TProtokoll::ProtokollDlgLogProcedure(const QString &S)
{
    // Without a window the line is dropped.
    if (ProtokollDlg)
        ProtokollDlg->ZeileEmpfangen(S);
}

void TProtokoll::RePaint()
{
    if (ProtokollDlg)
        ProtokollDlg->repaint();
}

void TProtokoll::SaveToFile(const QString &FileName)
{
    // Without a window this writes an empty file.
    ProtokollSpeichern(ProtokollDlg ? ProtokollDlg->Zeilen() : QStringList(), FileName);
}

int TProtokoll::ShowModal()
{
    if (!ProtokollDlg)
        return mrCancel;
    return GlobalDialogAusfuehren ? GlobalDialogAusfuehren(*ProtokollDlg) : ProtokollDlg->exec();
}

void TProtokoll::Start(const QString &ACaption, bool ABottomLabel)
{
    if (!ProtokollDlg)
        return;
    TProtokollDlg &d = *ProtokollDlg;
    d.setWindowTitle(ACaption);
    // show() must come before the buttons are locked, because showEvent sets them to the finished
    // state. Earlier lines stay; a caller that wants an empty protocol calls Clear.
    d.show();
    d.BitBtnSchliessen->setEnabled(false);
    d.BitBtnLoeschen->setEnabled(false);
    d.BitBtnSpeichern->setEnabled(GlobalVerfuegbar[vfgIntTextv]);
    d.BitBtnAbbruch->show();
    d.Wartecursor(true);
    d.LabelAkt->setVisible(ABottomLabel);
    d.repaint();
}

void TProtokoll::Visible()
{
    if (ProtokollDlg)
        ProtokollDlg->show();
}

void TProtokoll::SetProtokollTitel(const QString &Value)
{
    if (!ProtokollDlg)
        return;
    ProtokollDlg->Label1->setText(Value);
    // A blank line separates a new section once more than one line exists. "Index" then gives "###
    // Index ###", and the empty title from Ende leaves "###  ###" as the end mark.
    if (!Value.isEmpty() && ProtokollDlg->Zeilen().size() > 1)
        Add(QString());
    Add(QStringLiteral("### ") + Value + QStringLiteral(" ###"));
}

void TProtokoll::SetLabelAktCaption(const QString &Value)
{
    if (ProtokollDlg)
        ProtokollDlg->LabelAkt->setText(Value);
}

void TProtokoll::SetVerzeichnis(const QString &Value)
{
    // Kept here as well, so that a window created later receives the folder.
    FVerzeichnis = Value;
    if (ProtokollDlg)
        ProtokollDlg->Verzeichnis = Value;
}

QString TProtokoll::GetProtokollTitel() const
{
    return ProtokollDlg ? ProtokollDlg->Label1->text() : QString();
}

QString TProtokoll::GetLabelAktCaption() const
{
    return ProtokollDlg ? ProtokollDlg->LabelAkt->text() : QString();
}

QString TProtokoll::GetVerzeichnis() const { return FVerzeichnis; }
