#pragma once
// The task dialog of the program on Qt Widgets: a caption, a main
// instruction, a text, an expandable text, a verification check box, custom
// buttons (as command links or as a button row), and a footer whose links
// call the help or the forum.

#include "core/message_dialogs.h"

#include <QDialog>
#include <QString>
#include <memory>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QToolButton;
class QVBoxLayout;
class QHBoxLayout;

class TTavroTaskDialog : public QDialog {
    Q_OBJECT
public:
    explicit TTavroTaskDialog(QWidget *AOwner = nullptr);

    void SetCaption(const QString &Caption);
    void SetTitle(const QString &Title);
    void SetText(const QString &Text);
    void SetExpandedText(const QString &Text);
    void SetFooterText(const QString &Html);
    void SetIcon(TMsgDlgType DlgType);
    void SetVerificationText(const QString &Text, bool Checked);
    bool VerificationChecked() const;
    // Buttons as command links (the default) or as a plain row.
    void SetCommandLinks(bool On) { FCommandLinks = On; }
    // May Esc or the close box end the dialog?
    void SetCancellable(bool On) { FCancellable = On; }
    bool Cancellable() const { return FCancellable; }

    int HelpContext = 0;
    QString HelpTopic;

    // Adds a custom button that ends the dialog with AResult.
    QAbstractButton *CreateButton(const QString &ACaption, const QString &AHint, int AResult);
    // The common OK button.
    QAbstractButton *AddOkButton();
    // The buttons in the order they are shown.
    const std::vector<QAbstractButton *> &Buttons() const { return FButtons; }
    QString TitleText() const;
    QString ExpandedText() const;
    QString FooterText() const;

    // Shows the dialog modally and returns its modal result.
    int Execute();

    void reject() override;

protected:
    void closeEvent(QCloseEvent *Event) override;

private:
    void linkGeklickt(const QString &Link);

    QLabel *FIcon;
    QLabel *FTitle;
    QLabel *FText;
    QToolButton *FExpandButton;
    QLabel *FExpanded;
    QCheckBox *FVerification;
    QVBoxLayout *FLinkButtons;
    QHBoxLayout *FRowButtons;
    QLabel *FFooter;
    std::vector<QAbstractButton *> FButtons;
    bool FCommandLinks = true;
    bool FCancellable = false;
};

// Builds the dialog of a message (TDMessage) without showing it.
std::unique_ptr<TTavroTaskDialog> ErzeugeMeldungsDialog(QObject *AOwner, const QString &Msg,
                                                        int HelpCtx, TMsgDlgButtons Buttons,
                                                        TMsgDlgType DlgType,
                                                        const QString &Expanded);
std::unique_ptr<TTavroTaskDialog> ErzeugeProgrammUpdateDialog(QObject *AOwner,
                                                              const QString &ANewVersion,
                                                              const QString &AExeVersion);
std::unique_ptr<TTavroTaskDialog> ErzeugeDidYouKnowDialog(QObject *AOwner, const QString &AText1,
                                                          const QString &AHelpTopic,
                                                          const QString &AText2);

class TTskDlg : public ITskDlg {
public:
    int TDMessage(QObject *AOwner, const QString &Msg, int HelpCtx, TMsgDlgButtons Buttons,
                  TMsgDlgType DlgType, const QString &Expanded) override;
    bool TDProgrammUpdate(QObject *AOwner, const QString &ANewVersion,
                          const QString &AExeVersion) override;
    bool TDDidYouKnow(QObject *AOwner, const QString &AText1, const QString &AHelpTopic,
                      const QString &AText2) override;
};

// Registers TTskDlg as the ITskDlg of the program and builds the container.
void RegistriereTaskDialoge();
