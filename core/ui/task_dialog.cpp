/*
 * Implements the program's task dialog and the ready-made dialogs built from it. The constructor
 * lays out all parts once and hides the optional ones, and the setters show a part when it gets
 * content. The Erzeuge functions fill a dialog and return it unshown, while the TTskDlg methods
 * run it and turn the modal result into their return value. Buttons end the dialog directly
 * through done, whereas Esc and the close box depend on FCancellable.
 */
#include "core/ui/task_dialog.h"

#include "core/di_container.h"
#include "core/program_report.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCommandLinkButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

// Widgets get the dialog as parent, so Qt frees them with it. The two button layouts stay empty
// until CreateButton fills them.
TTavroTaskDialog::TTavroTaskDialog(QWidget *AOwner) : QDialog(AOwner)
{
    auto *haupt = new QVBoxLayout(this);
    auto *kopf = new QHBoxLayout;
    FIcon = new QLabel(this);
    FIcon->setVisible(false);
    kopf->addWidget(FIcon, 0, Qt::AlignTop);
    auto *texte = new QVBoxLayout;
    FTitle = new QLabel(this);
    FTitle->setWordWrap(true);
    QFont f = FTitle->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    FTitle->setFont(f);
    // Plain text keeps characters such as < in a message literal, where the label's default would
    // guess whether the text is markup.
    FTitle->setTextFormat(Qt::PlainText);
    texte->addWidget(FTitle);
    FText = new QLabel(this);
    FText->setWordWrap(true);
    FText->setTextFormat(Qt::PlainText);
    FText->setVisible(false);
    texte->addWidget(FText);
    kopf->addLayout(texte, 1);
    haupt->addLayout(kopf);

    FLinkButtons = new QVBoxLayout;
    haupt->addLayout(FLinkButtons);

    FExpandButton = new QToolButton(this);
    FExpandButton->setText(QStringLiteral("Details einblenden"));
    FExpandButton->setCheckable(true);
    FExpandButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    FExpandButton->setArrowType(Qt::DownArrow);
    FExpandButton->setVisible(false);
    haupt->addWidget(FExpandButton, 0, Qt::AlignLeft);
    FExpanded = new QLabel(this);
    FExpanded->setWordWrap(true);
    FExpanded->setTextFormat(Qt::PlainText);
    FExpanded->setTextInteractionFlags(Qt::TextSelectableByMouse);
    FExpanded->setVisible(false);
    haupt->addWidget(FExpanded);
    // The check state of the button is the one place that holds whether the details are open.
    // Visibility, arrow and caption all follow from it.
    connect(FExpandButton, &QToolButton::toggled, this, [this](bool an) {
        FExpanded->setVisible(an);
        FExpandButton->setArrowType(an ? Qt::UpArrow : Qt::DownArrow);
        FExpandButton->setText(an ? QStringLiteral("Details ausblenden")
                                  : QStringLiteral("Details einblenden"));
    });

    auto *unten = new QHBoxLayout;
    FVerification = new QCheckBox(this);
    FVerification->setVisible(false);
    unten->addWidget(FVerification);
    // The stretch pushes the row buttons to the right and leaves the check box at the left edge.
    unten->addStretch(1);
    FRowButtons = new QHBoxLayout;
    unten->addLayout(FRowButtons);
    haupt->addLayout(unten);

    FFooter = new QLabel(this);
    FFooter->setTextFormat(Qt::RichText);
    FFooter->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // With this switched on, the label would open links itself instead of emitting linkActivated,
    // and linkGeklickt would not be called.
    FFooter->setOpenExternalLinks(false);
    FFooter->setVisible(false);
    connect(FFooter, &QLabel::linkActivated, this, &TTavroTaskDialog::linkGeklickt);
    haupt->addWidget(FFooter);
}

void TTavroTaskDialog::SetCaption(const QString &Caption) { setWindowTitle(Caption); }

void TTavroTaskDialog::SetTitle(const QString &Title) { FTitle->setText(Title); }

void TTavroTaskDialog::SetText(const QString &Text)
{
    FText->setText(Text);
    FText->setVisible(!Text.isEmpty());
}

// Sets the text but does not open it, as the user does that with the button.
void TTavroTaskDialog::SetExpandedText(const QString &Text)
{
    FExpanded->setText(Text);
    FExpandButton->setVisible(!Text.isEmpty());
    // Unchecking runs the toggled handler, which hides the label. Otherwise an opened detail area
    // would stay visible without a button to close it.
    if (Text.isEmpty())
        FExpandButton->setChecked(false);
}

void TTavroTaskDialog::SetFooterText(const QString &Html)
{
    FFooter->setText(Html);
    FFooter->setVisible(!Html.isEmpty());
}

void TTavroTaskDialog::SetIcon(TMsgDlgType DlgType)
{
    QStyle::StandardPixmap sp;
    switch (DlgType) {
    case mtWarning:
        sp = QStyle::SP_MessageBoxWarning;
        break;
    case mtError:
        sp = QStyle::SP_MessageBoxCritical;
        break;
    case mtInformation:
        sp = QStyle::SP_MessageBoxInformation;
        break;
    case mtConfirmation:
        sp = QStyle::SP_MessageBoxQuestion;
        break;
    // The other types have no picture here. Returning at this point also keeps the unset sp from
    // being read below.
    default:
        FIcon->setVisible(false);
        return;
    }
    const int groesse = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    FIcon->setPixmap(style()->standardIcon(sp, nullptr, this).pixmap(groesse, groesse));
    FIcon->setVisible(true);
}

// The check state is stored even when an empty text hides the box, so VerificationChecked still
// returns the value given here.
void TTavroTaskDialog::SetVerificationText(const QString &Text, bool Checked)
{
    FVerification->setText(Text);
    FVerification->setChecked(Checked);
    FVerification->setVisible(!Text.isEmpty());
}

bool TTavroTaskDialog::VerificationChecked() const { return FVerification->isChecked(); }

// The layout is chosen from FCommandLinks at the moment of the call, so a later SetCommandLinks
// affects only buttons added after it. A command link shows the hint as its description, a plain
// button as its tooltip.
QAbstractButton *TTavroTaskDialog::CreateButton(const QString &ACaption, const QString &AHint,
                                                int AResult)
{
    QAbstractButton *b;
    if (FCommandLinks) {
        auto *l = new QCommandLinkButton(ACaption, AHint, this);
        FLinkButtons->addWidget(l);
        b = l;
    } else {
        auto *p = new QPushButton(ACaption, this);
        if (!AHint.isEmpty())
            p->setToolTip(AHint);
        FRowButtons->addWidget(p);
        b = p;
    }
    // Calling done directly bypasses the FCancellable test in reject, so a button also ends a
    // dialog that Esc cannot close.
    connect(b, &QAbstractButton::clicked, this, [this, AResult]() { done(AResult); });
    FButtons.push_back(b);
    // The first button added gets the focus and becomes the default, so the order of the calls
    // matters. The cast succeeds for command links too, because QCommandLinkButton derives from
    // QPushButton.
    if (FButtons.size() == 1) {
        if (auto *p = qobject_cast<QPushButton *>(b))
            p->setDefault(true);
        b->setFocus();
    }
    return b;
}

// Switches to the plain row for this one button and then restores the mode, so an OK button can
// stand below command links.
QAbstractButton *TTavroTaskDialog::AddOkButton()
{
    const bool links = FCommandLinks;
    FCommandLinks = false;
    QAbstractButton *b = CreateButton(QStringLiteral("OK"), QString(), mrOk);
    FCommandLinks = links;
    return b;
}

QString TTavroTaskDialog::TitleText() const { return FTitle->text(); }

QString TTavroTaskDialog::ExpandedText() const { return FExpanded->text(); }

QString TTavroTaskDialog::FooterText() const { return FFooter->text(); }

int TTavroTaskDialog::Execute() { return exec(); }

// Qt calls this for Esc. Ending with mrCancel rather than through QDialog::reject gives the caller
// of Execute a result from the same set as the button results.
void TTavroTaskDialog::reject()
{
    if (FCancellable)
        done(mrCancel);
}

// The base handler calls reject for a visible dialog, so the close box also ends with mrCancel.
// Ignoring the event keeps a dialog open that needs an answer.
void TTavroTaskDialog::closeEvent(QCloseEvent *Event)
{
    if (FCancellable)
        QDialog::closeEvent(Event);
    else
        Event->ignore();
}

// The names compared here must match the href values in the footer text. Other links do nothing,
// and the dialog stays open after a click.
void TTavroTaskDialog::linkGeklickt(const QString &Link)
{
    if (Link == QLatin1String("help"))
        TaskDialogHilfeAufrufen(HelpContext, HelpTopic);
    else if (Link == QLatin1String("forum")) {
        // Without an installed routine the link still leads to the forum.
        if (GlobalOeffneForum)
            GlobalOeffneForum();
        else
            OeffneForum();
    }
}

namespace {

// An owner that is null or not a widget is replaced by the active window. If there is none either,
// the result is null and the dialog has no parent.
QWidget *besitzer(QObject *AOwner)
{
    QWidget *w = qobject_cast<QWidget *>(AOwner);
    if (!w)
        w = QApplication::activeWindow();
    return w;
}

} // namespace

// The message goes into the title, and the text below it stays hidden. The buttons become command
// links, since that mode is left at its default, and the first one from TaskDialogKnoepfe becomes
// the default button.
std::unique_ptr<TTavroTaskDialog> ErzeugeMeldungsDialog(QObject *AOwner, const QString &Msg,
                                                        int HelpCtx, TMsgDlgButtons Buttons,
                                                        TMsgDlgType DlgType,
                                                        const QString &Expanded)
{
    auto d = std::make_unique<TTavroTaskDialog>(besitzer(AOwner));
    d->SetCaption(DialogTypTitel(DlgType));
    d->SetIcon(DlgType);
    d->SetTitle(Msg);
    d->SetExpandedText(Expanded);
    for (const TTaskKnopf &k : TaskDialogKnoepfe(Buttons))
        d->CreateButton(k.Caption, k.Hint, k.Result);
    // The footer and the help context are set only when help is among the buttons.
    if (Buttons.Enthaelt(mbHelp)) {
        d->SetFooterText(HilfeFussText());
        d->HelpContext = HelpCtx;
    }
    d->SetCancellable(TaskDialogSchliessbar(Buttons));
    return d;
}

// Cancelling stays off, as the dialog starts out, so only one of the two buttons can end it.
std::unique_ptr<TTavroTaskDialog>
ErzeugeProgrammUpdateDialog(QObject *AOwner, const QString &ANewVersion, const QString &AExeVersion)
{
    auto d = std::make_unique<TTavroTaskDialog>(besitzer(AOwner));
    d->SetCaption(QStringLiteral("Nachfrage"));
    d->SetTitle(ProgrammUpdateTitel());
    d->SetExpandedText(ProgrammUpdateErweitert(ANewVersion, AExeVersion));
    d->CreateButton(QStringLiteral("Ja"), QStringLiteral("Update installieren"), mrYes);
    d->CreateButton(QStringLiteral("Nein"), QStringLiteral("Update nicht installieren"), mrNo);
    return d;
}

std::unique_ptr<TTavroTaskDialog> ErzeugeDidYouKnowDialog(QObject *AOwner, const QString &AText1,
                                                          const QString &AHelpTopic,
                                                          const QString &AText2)
{
    auto d = std::make_unique<TTavroTaskDialog>(besitzer(AOwner));
    d->SetIcon(mtInformation);
    d->SetCaption(QStringLiteral("Wussten Sie schon?"));
    d->SetTitle(AText1);
    d->SetText(AText2);
    d->SetVerificationText(QStringLiteral("Dieses Meldung auch in Zukunft anzeigen"), true);
    d->SetCommandLinks(false);
    d->AddOkButton();
    // The targets "help" and "forum" are the ones linkGeklickt knows. The help link uses the topic
    // set below.
    d->SetFooterText(QStringLiteral("<a href=\"help\">Weitere Hilfe</a>") + QString(9, u' ')
                     + QStringLiteral("<a href=\"forum\">Ins Forum</a>"));
    d->HelpTopic = AHelpTopic;
    d->SetCancellable(true);
    return d;
}

int TTskDlg::TDMessage(QObject *AOwner, const QString &Msg, int HelpCtx, TMsgDlgButtons Buttons,
                       TMsgDlgType DlgType, const QString &Expanded)
{
    auto d = ErzeugeMeldungsDialog(AOwner, Msg, HelpCtx, Buttons, DlgType, Expanded);
    return d->Execute();
}

// Any result other than mrYes counts as no.
bool TTskDlg::TDProgrammUpdate(QObject *AOwner, const QString &ANewVersion,
                               const QString &AExeVersion)
{
    auto d = ErzeugeProgrammUpdateDialog(AOwner, ANewVersion, AExeVersion);
    return d->Execute() == mrYes;
}

// The modal result is ignored, and the check box alone decides. It starts checked, so closing the
// dialog without touching it returns true.
bool TTskDlg::TDDidYouKnow(QObject *AOwner, const QString &AText1, const QString &AHelpTopic,
                           const QString &AText2)
{
    auto d = ErzeugeDidYouKnowDialog(AOwner, AText1, AHelpTopic, AText2);
    d->Execute();
    return d->VerificationChecked();
}

void RegistriereTaskDialoge()
{
    // The container gets a factory and not an object. TTskDlg has no fields, so its instances are
    // interchangeable.
    GlobalDiContainer.RegisterType<ITskDlg>(
        []() -> std::shared_ptr<ITskDlg> { return std::make_shared<TTskDlg>(); });
    GlobalDiContainer.Build();
}
