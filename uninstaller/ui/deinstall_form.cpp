/*
 * Builds the uninstaller's dialog and steers it through waiting, preview and removal. The first
 * showEvent connects the status callbacks and starts a short timer; from there WaitForMainProgram,
 * nachDemFenster and warteEnde follow one another through the event loop, without blocking it.
 * warteEnde ends the chain with a dry run, and a click on the uninstall button then runs the same
 * DoAll with the options as chosen. Deinstaller->Stop is the shared flag that breaks off the
 * waiting, and closing the window sets it before handing over to DeleteSelf.
 */
#include "uninstaller/ui/deinstall_form.h"

#include "core/program_state.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QFont>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QLabel *ueberschrift(const QString &Text, QWidget *parent)
{
    auto *l = new QLabel(Text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// Creates a checkbox with the initial state An; the parent owns it, while the layout only places
// it.
QCheckBox *option(const QString &Text, bool An, QLayout *layout, QWidget *parent)
{
    auto *c = new QCheckBox(Text, parent);
    c->setChecked(An);
    layout->addWidget(c);
    return c;
}

} // namespace

TDeinstallForm::TDeinstallForm(std::shared_ptr<IDeinstallOps> AOps, const QString &AProgrammOrdner,
                               QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Tavro - Deinstallation"));
    setProperty("helpContext", HelpContext);
    setFont(QFont(QStringLiteral("Segoe UI"), font().pointSize()));
    ShowError = [](QWidget *w, const QString &text) {
        QMessageBox::critical(w, QApplication::applicationName(), text);
    };

    auto *haupt = new QVBoxLayout(this);
    // The dialog follows its layout's size hint and cannot be resized by hand, so showing or
    // hiding the options and changing a memo's height resizes the window.
    haupt->setSizeConstraint(QLayout::SetFixedSize);

    // The picture: the program's name, drawn large.
    auto *bild = new QLabel(QStringLiteral("Tavro"), this);
    bild->setObjectName(QStringLiteral("PanelBild"));
    QFont bf = bild->font();
    // Three times the inherited size, so 9 points become 27.
    bf.setPointSize(bf.pointSize() * 3);
    bf.setBold(true);
    bild->setFont(bf);
    bild->setAlignment(Qt::AlignCenter);
    bild->setMinimumHeight(80);
    haupt->addWidget(bild);

    auto *fluss = new QVBoxLayout;
    haupt->addLayout(fluss);
    fluss->addWidget(ueberschrift(QStringLiteral("Information für Sie"), this));
    MemoInfo = new QTextEdit(this);
    MemoInfo->setReadOnly(true);
    MemoInfo->setFixedWidth(480);
    fluss->addWidget(MemoInfo);
    CheckBoxExtended = new QCheckBox(QStringLiteral("&Weitere Informationen und Optionen anzeigen"), this);
    CheckBoxExtended->setToolTip(QStringLiteral("Weitere Informationen und Optionen"));
    fluss->addWidget(CheckBoxExtended);

    PanelOptionen = new QWidget(this);
    auto *opt = new QVBoxLayout(PanelOptionen);
    opt->setContentsMargins(0, 0, 0, 0);
    opt->addWidget(ueberschrift(QStringLiteral("Was deinstalliert werden soll"), PanelOptionen));
    CheckBoxOpt1Programfiles = option(QStringLiteral("Programmdateien"), true, opt, PanelOptionen);
    // Checked and locked: the user cannot deselect the program files, and ReadOptions still reads
    // the box as true.
    CheckBoxOpt1Programfiles->setEnabled(false);
    CheckBoxOpt2TxTextcontrol = option(QStringLiteral("Integrierte Textverarbeitung"), true, opt, PanelOptionen);
    CheckBoxOpt3Fonts = option(QStringLiteral("Schriftdateien"), true, opt, PanelOptionen);
    CheckBoxOpt4AppData = option(QStringLiteral("Anwendungsdaten"), true, opt, PanelOptionen);
    CheckBoxOpt5Symbols = option(QStringLiteral("Symbole auf dem Desktop und Startmenü"), true, opt, PanelOptionen);
    // User data starts unchecked, so it is included only when the user asks for it.
    CheckBoxOpt6UserData = option(QStringLiteral("Anwenderdaten"), false, opt, PanelOptionen);
    CheckBoxDryRun = option(QStringLiteral("Nur Probelauf"), false, opt, PanelOptionen);
    opt->addWidget(new QLabel(QStringLiteral("Verzeichnis der Anwendung:"), PanelOptionen));
    cxLabelPath = new QLabel(PanelOptionen);
    cxLabelPath->setTextInteractionFlags(Qt::TextSelectableByMouse);
    opt->addWidget(cxLabelPath);
    cxButtonCopyLog = new QPushButton(QStringLiteral("&Protokoll Kopieren"), PanelOptionen);
    cxButtonCopyLog->setToolTip(QStringLiteral("Kopiert Protokoll der Aktionen in die Zwischenablage"));
    opt->addWidget(cxButtonCopyLog, 0, Qt::AlignLeft);
    PanelOptionen->setVisible(false);
    fluss->addWidget(PanelOptionen);

    fluss->addWidget(ueberschrift(QStringLiteral("Was Sie tun sollten"), this));
    MemoToDo = new QPlainTextEdit(this);
    MemoToDo->setReadOnly(true);
    fluss->addWidget(MemoToDo);
    fluss->addWidget(ueberschrift(QStringLiteral("Was dieses Programm tut"), this));
    PanelLaeuft = new QLabel(this);
    PanelLaeuft->setFrameShape(QFrame::Panel);
    PanelLaeuft->setMinimumHeight(24);
    fluss->addWidget(PanelLaeuft);

    PanelButtons = new QWidget(this);
    auto *knoepfe = new QHBoxLayout(PanelButtons);
    knoepfe->setContentsMargins(0, 0, 0, 0);
    knoepfe->addStretch();
    cxButtonDeinstall = new QPushButton(QStringLiteral("&Deinstallieren"), PanelButtons);
    cxButtonDeinstall->setToolTip(QStringLiteral("Die Deinstallation beginnen"));
    // Enter triggers this button while the dialog has the focus and no other button takes the
    // default role.
    cxButtonDeinstall->setDefault(true);
    cxButtonBeenden = new QPushButton(QStringLiteral("&Schließen"), PanelButtons);
    cxButtonBeenden->setToolTip(QStringLiteral("Das Programm beenden und Deinstallation abschließen"));
    cxButtonBeenden->setVisible(false);
    cxButtonAbbrechen = new QPushButton(QStringLiteral("&Abbruch"), PanelButtons);
    // "&Schließen" takes the place of "&Deinstallieren".
    knoepfe->addWidget(cxButtonDeinstall);
    knoepfe->addWidget(cxButtonBeenden);
    knoepfe->addWidget(cxButtonAbbrechen);
    haupt->addWidget(PanelButtons);

    StartTimer = new QTimer(this);
    StartTimer->setInterval(10);
    waitTimer = new QTimer(this);
    waitTimer->setInterval(250);

    // Takes over AOps, which must not be used after this line. The handlers connected below all
    // reach their work through this object.
    Deinstaller = std::make_unique<TDeinstaller>(std::move(AOps), AProgrammOrdner);

    connect(cxButtonDeinstall, &QPushButton::clicked, this, &TDeinstallForm::cxButtonDeinstallClick);
    connect(cxButtonAbbrechen, &QPushButton::clicked, this, &TDeinstallForm::cxButtonAbbrechenClick);
    connect(cxButtonBeenden, &QPushButton::clicked, this, &TDeinstallForm::cxButtonAbbrechenClick);
    connect(cxButtonCopyLog, &QPushButton::clicked, this, &TDeinstallForm::cxButtonCopyLogClick);
    // clicked, unlike toggled, is not emitted by setChecked(), so changing these boxes from code
    // does not start their handlers. The removal options have no handler; their state is read just
    // before a run.
    connect(CheckBoxExtended, &QCheckBox::clicked, this, &TDeinstallForm::CheckBoxExtendedClick);
    connect(CheckBoxDryRun, &QCheckBox::clicked, this, &TDeinstallForm::CheckBoxDryRunClick);
    connect(StartTimer, &QTimer::timeout, this, &TDeinstallForm::StartTimerTimer);
    connect(waitTimer, &QTimer::timeout, this, [this] {
        // Stop ends the polling as well as the disappearance of the window does. The timer is
        // stopped first, so that the next step is entered once and not every 250 ms.
        if (Deinstaller->Stop || !Deinstaller->FindWindowTavro()) {
            waitTimer->stop();
            nachDemFenster();
        }
    });
}

TDeinstallForm::~TDeinstallForm() = default;

// Sets a memo's height for a number of text lines, at 17 pixels each plus 12 for the border area:
// two lines give 46 pixels. adjustSize() then lets the window follow.
void TDeinstallForm::passeHoeheAn(QWidget *Memo, int Zeilen)
{
    Memo->setFixedHeight(17 * Zeilen + 12);
    adjustSize();
    update();
}

void TDeinstallForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Show events can come more than once, for instance after hiding and showing again; the setup
    // and the start of the waiting must happen only the first time.
    if (shownOnce)
        return;
    shownOnce = true;
    Deinstaller->Todo = [this](const QString &text) {
        MemoToDo->setPlainText(text);
        // Height follows the number of text blocks, one per line break; an empty text still gets
        // one line.
        passeHoeheAn(MemoToDo, qMax(1, MemoToDo->document()->blockCount()));
    };
    Deinstaller->Doing = [this](const QString &text) {
        PanelLaeuft->setText(text);
        passeHoeheAn(MemoToDo, qMax(1, MemoToDo->document()->blockCount()));
    };
    MemoInfo->setPlainText(QStringLiteral("Mit diesem Programm wird die aktuelle Installation entfernt.\n"
                                          "Betätigen Sie \"Deinstallieren\" um den Vorgang zu starten."));
    // Alignment belongs to each block, and setPlainText makes one block per line, so both lines
    // are formatted separately. Starting from the existing format keeps its other properties.
    for (QTextBlock b = MemoInfo->document()->begin(); b.isValid(); b = b.next()) {
        QTextCursor c(b);
        QTextBlockFormat f = b.blockFormat();
        f.setAlignment(Qt::AlignHCenter);
        c.setBlockFormat(f);
    }
    passeHoeheAn(MemoInfo, 2);
    QString p = GlobalState.folder(vt1Exe);
    if (!p.endsWith(u'/'))
        p += u'/';
    cxLabelPath->setText(p);
    if (const QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
    // Leaves showEvent before the search for a running program begins, so the window can appear
    // first.
    StartTimer->start();
}

void TDeinstallForm::StartTimerTimer()
{
    // The timer repeats every 10 ms unless stopped, which would start the waiting again and again.
    StartTimer->stop();
    WaitForMainProgram();
}

void TDeinstallForm::WaitForMainProgram()
{
    Deinstaller->Stop = false;
    Deinstaller->Doing(QStringLiteral("Prüfen, ob Programm bereits läuft"));
    if (Deinstaller->FindWindowTavro()) {
        // Stays disabled until warteEnde, so no removal can be started from here while the
        // program's window is still open.
        cxButtonDeinstall->setEnabled(false);
        Deinstaller->Todo(QStringLiteral("Ein Tavro-Programm läuft noch. Bitte schließen!"));
        // Polled from the event loop, so the window stays usable meanwhile.
        waitTimer->start();
        return;
    }
    nachDemFenster();
}

// Second stage, entered once no window is found or Stop is set. A remaining "veskmain" process
// gets one second to end by itself before it is killed; without one, the preview follows at once.
void TDeinstallForm::nachDemFenster()
{
    if (!Deinstaller->Stop && Deinstaller->Ops().FindProcessIdByExeName(QStringLiteral("veskmain")) != 0) {
        // A program that has just closed its window may still be ending.
        QTimer::singleShot(1000, this, [this] {
            // Stop and the process id are both read afresh: the user may have cancelled meanwhile,
            // and the process may have ended, which gives id 0 and no kill.
            if (!Deinstaller->Stop) {
                const int64_t id = Deinstaller->Ops().FindProcessIdByExeName(QStringLiteral("veskmain"));
                if (id != 0)
                    Deinstaller->Ops().KillProcess(id);
            }
            warteEnde();
        });
        return;
    }
    warteEnde();
}

void TDeinstallForm::warteEnde()
{
    // The delayed call can arrive after the window was closed; then no preview is run.
    if (!isVisible())
        return;
    cxButtonDeinstall->setEnabled(true);
    Deinstaller->Todo(QString());
    Deinstaller->Doing(QString());

    Deinstaller->Doing(QStringLiteral("Warten auf Ihre Eingabe."));
    Deinstaller->Todo(QStringLiteral("Bestätigen Sie den Start durch die Schaltfläche \"Deinstallieren\" "
                                     "oder wählen Sie eine andere Aktion oder Option."));
    ReadOptions();
    // Forces the preview to be a dry run whatever the checkbox says, and must come after
    // ReadOptions, which overwrites DryRun. DryRunInfo keeps the checkbox's state.
    Deinstaller->Options.DryRun = true;
    doAll();
}

// Copies every option from the boxes, so callers that need a forced dry run set DryRun afterwards.
void TDeinstallForm::ReadOptions()
{
    TDeinstallOptions &o = Deinstaller->Options;
    o.Programfiles = CheckBoxOpt1Programfiles->isChecked();
    o.TxTextcontrol = CheckBoxOpt2TxTextcontrol->isChecked();
    o.Fonts = CheckBoxOpt3Fonts->isChecked();
    o.Appdata = CheckBoxOpt4AppData->isChecked();
    o.Symbol = CheckBoxOpt5Symbols->isChecked();
    o.Userdata = CheckBoxOpt6UserData->isChecked();
    o.DryRun = CheckBoxDryRun->isChecked();
    o.DryRunInfo = CheckBoxDryRun->isChecked();
}

// Returns false when the run was broken off by an exception, after showing its message. Catching
// it here keeps it from escaping through Qt's event handling, which does not support that.
bool TDeinstallForm::doAll()
{
    try {
        Deinstaller->DoAll();
        return true;
    } catch (const std::exception &e) {
        // The rest of the run does not take place.
        ShowError(this, QString::fromUtf8(e.what()));
        return false;
    }
}

void TDeinstallForm::CheckBoxExtendedClick()
{
    PanelOptionen->setVisible(CheckBoxExtended->isChecked());
    adjustSize();
}

// Repeats the preview on checking as well as on unchecking; DryRun is forced again, so unchecking
// the box does not start a removal.
void TDeinstallForm::CheckBoxDryRunClick()
{
    ReadOptions();
    Deinstaller->Options.DryRun = true;
    doAll();
}

void TDeinstallForm::cxButtonDeinstallClick()
{
    Deinstaller->Stop = true;
    Deinstaller->Doing(QStringLiteral("Deinstalliere."));
    Deinstaller->Todo(QStringLiteral("Bitte warten."));
    ReadOptions();
    // After a failure the buttons stay as they are, so the run can be started again.
    if (!doAll())
        return;
    // Only a real run swaps the buttons; after a trial run the uninstall button stays available
    // for the real one.
    if (!Deinstaller->Options.DryRun) {
        cxButtonDeinstall->setVisible(false);
        cxButtonBeenden->setVisible(true);
    }
    Deinstaller->Doing(QStringLiteral("Warten auf Ihre Eingabe."));
    Deinstaller->Todo(QStringLiteral("Beenden Sie die Deinstallation durch die Schaltfläche \"Abbrechen\" "
                                     "oder wählen Sie eine andere Aktion oder Option."));
}

void TDeinstallForm::cxButtonCopyLogClick()
{
    QGuiApplication::clipboard()->setText(Deinstaller->LogAsText());
}

// Serves the cancel button, the close button and Escape. close() leads to closeEvent, where the
// final steps are.
void TDeinstallForm::cxButtonAbbrechenClick()
{
    Deinstaller->Stop = true;
    close();
}

void TDeinstallForm::keyPressEvent(QKeyEvent *event)
{
    // Handled before QDialog sees the key, whose own answer to Escape is reject(); this way Escape
    // takes the same path as the cancel button.
    if (event->key() == Qt::Key_Escape) {
        cxButtonAbbrechenClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Reached also through the window's own close control, hence Stop is set here too. Stopping the
// timer prevents a further poll, and DeleteSelf comes last because it can end the process.
void TDeinstallForm::closeEvent(QCloseEvent *event)
{
    Deinstaller->Stop = true;
    waitTimer->stop();
    QDialog::closeEvent(event);
    Deinstaller->DeleteSelf();
}
