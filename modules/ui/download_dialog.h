#pragma once
// The one routine that loads files from the maker's servers by HTTP, with
// its small modeless dialog: the file name, the amount loaded so far and a
// cancel button. The answer is copied in blocks of 4096 bytes under a
// temporary name beside the target; between blocks the user interface
// keeps running, so the cancel buttons of the dialog and of the protocol
// window can act. Only a complete answer with a success status takes the
// target's name.

#include "modules/download_file.h"
#include "shell/ui/base_forms.h"

#include <QString>

#include <functional>

class QLabel;
class QPushButton;

// Progress text in, true out when the transfer is to stop.
using TDownloadProgress = std::function<bool(const QString &AInfo)>;

class TDownloadDlg : public TDialogForm {
    Q_OBJECT
public:
    explicit TDownloadDlg(QWidget *AOwner = nullptr);

    // Shows the text; true when the program-wide last error is not 0.
    bool Progress(const QString &AInfo);
    // Sets the last error to 16.
    void CancelBtnClick();
    void HelpBtnClick();

    QLabel *LabelDatei;
    QLabel *LabelNach;
    QPushButton *BitBtnAbbruch;
    QPushButton *BitBtnHilfe;

protected:
    // Esc cancels the transfer; the dialog goes when the transfer has ended.
    void reject() override;
};

// The transfer alone.
TDownloadErgebnis DownloadUrlToFile(const QString &AUrl, const QString &ADatei,
                                    const TDownloadProgress &AProgress);
// Dialog and transfer; true when the result is not "done".
bool FtpDownloadFile(QObject *AOwner, const QString &AUrl, const QString &ADatei);
// The routine behind GlobalDownload.
bool DownloadDatei(QObject *AOwner, const QString &AUrl, const QString &ADatei);
