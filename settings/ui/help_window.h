#pragma once
// The help window: a non-modal window with a button bar, the HTML viewer of
// the help pages, the history of the topics shown and the commands print,
// copy, search and text size. The frame keeps the help work open between
// requests and closes it when the help is rebuilt.
#include "shell/ui/base_forms.h"

#include <QByteArray>
#include <QFrame>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QAction;
class QMenu;
class QToolButton;
class THTMLViewer;
class TVeskHelpHtml;

class TFrameOnlineHilfe : public QFrame {
    Q_OBJECT
public:
    explicit TFrameOnlineHilfe(QWidget *parent = nullptr);
    ~TFrameOnlineHilfe() override;

    std::unique_ptr<TVeskHelpHtml> FHilfedaten;
    QString HilfeFensterTitel;
    QString HilfeVerzeichnis;
    std::vector<QByteArray> ImageStreams;
    QStringList History;

    QToolButton *BitBtnInhaltsverzeichnis;
    QToolButton *BitBtnSuche;
    QToolButton *BitBtnZurueck;
    QToolButton *BitBtnDrucken;
    QToolButton *BitBtnKopieren;
    QToolButton *BitBtnHilfeZurHilfe;
    THTMLViewer *HTMLViewer;
    QAction *AcHInhaltsverzeichnis;
    QAction *AcHZurueck;
    QAction *AcBDrucken;
    QAction *AcBKopieren;
    QAction *AcHSuchen;
    QAction *AcHHilfeAnwenden;
    QAction *AcAOriginal;
    QAction *AcAGross;
    QAction *AcAKlein;
    QMenu *PopupMenu;

    // Compiles the help when needed, applies the availability string and the
    // symbol setting, then shows the topic with history; with AlsTitel the
    // topic is named by its title.
    void ZeigeHilfeAnAddHistoryMitFu(const QString &Topic, const QByteArray &Verfuegbarkeit,
                                     bool AlsTitel = false);
    void ZeigeHilfeAn(const QString &Topic);
    void ZeigeHilfeAnAddHistory(const QString &Topic);
    // Frees the open help work before the help files are rewritten.
    void HilfeGeaendert();
    void KnoepfeAktualisieren();

    void AcHInhaltsverzeichnisExecute();
    void AcHHilfeAnwendenExecute();
    void AcHZurueckExecute();
    void AcBDruckenExecute();
    void AcBKopierenExecute();
    void AcHSuchenExecute();
    void GroesseSetzen(QAction *Gewaehlt);

    void HTMLViewerHotSpotClick(const QString &Src, bool &Handled);
    QByteArray HTMLViewerImageRequest(const QString &Src);

protected:
    void focusInEvent(QFocusEvent *E) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    QAction *aktion(const char *Name, const QString &Text, void (TFrameOnlineHilfe::*Ausfuehren)());
    void nachBefehl();
    void groessenAktualisieren();
};

class TFormVeskHelp : public TLanguageForm {
    Q_OBJECT
public:
    explicit TFormVeskHelp(QWidget *parent = nullptr);
    TFrameOnlineHilfe *FrameOnlineHilfe1;
    void NachCreate();

protected:
    void keyPressEvent(QKeyEvent *E) override;
};
