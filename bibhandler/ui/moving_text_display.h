#pragma once
// The text display that follows keys, mouse and commands: navigation,
// marking, the drag-scroll timer, the synchronisation with other displays
// and the hand-over of references and passages to the main window.

#include "bibhandler/ui/text_display.h"

#include <QString>
#include <QTimer>

class TMoveTextAnzeige : public TVorTextAnzeige {
    Q_OBJECT
public:
    explicit TMoveTextAnzeige(QWidget *AOwner);

    // --- navigation commands ---
    void GoAList();
    void GoNList(int n = 1);
    void GoVList(int n = 1);
    void GoNVers();
    void GoVVers();
    void GoNZeile();
    void GoVZeile();
    void GoNKapitel();
    void GoVKapitel();
    void GoNBuch();
    void GoVBuch();
    void GoNSeite();
    void GoVSeite();
    void GoTop();
    void GoBottom();
    // These leave error 23 for the caller to report.
    void GoNAusg();
    void GoVAusg();
    void GoDAusg();

    // The handler of the synchronise message; LParam is the sending display.
    void WMUser_Syncronize(intptr_t LParam);
    virtual void DoPopup(bool MouseDownLeft, QPoint Pos);

    void HervorhebungAnlegen(int Nr);
    void HervorhebungLoeschen(int Nr);

    // --- hand-overs to the main window ---
    bool Parallel(IVerweisinfoWidget *AWidget, TypSC atc);
    void ParallelVerweis(const QString &S);
    void AlleVerweisstellenParallel();
    void AutomatischeInfoVerweise();
    void AufrufenTextinfo();
    void StoppenTextinfo();
    void PutStellenListe(bool Extern);

    // The four navigation letters: books, chapters, verses, lines.
    static QString Navigationsbuchstaben();
    // The first four characters of S replace them (the language's text 70003).
    static void SetzeNavigationsbuchstaben(const QString &S);

    bool PopupBalken = false;
    bool PopupText = false;
    bool PopupKey = false;
    bool AutomatischeInfoVerweiseGrafikAussetzen = false;
    bool AutomatischeInfoVerweiseKarteAussetzen = false;
    bool Timer = false;
    uint8_t TodoByTimer = 0;

protected:
    void DoPaint() override;
    void keyPressEvent(QKeyEvent *E) override;
    void mousePressEvent(QMouseEvent *E) override;
    void mouseMoveEvent(QMouseEvent *E) override;
    void mouseReleaseEvent(QMouseEvent *E) override;
    void mouseDoubleClickEvent(QMouseEvent *E) override;
    void contextMenuEvent(QContextMenuEvent *E) override;
    bool focusNextPrevChild(bool) override { return false; }
    bool event(QEvent *E) override;

    // The key steps; true when the key was handled.
    bool tasteGedrueckt(QKeyEvent *E);
    bool zeichenEingegeben(QKeyEvent *E);
    void nachBewegung(bool Shift);
    template<typename F> void navigiere(F &&Schritt, bool FehlerLassen = false);
    void timerSchritt();
    void stoppeTimer();
    void loslassen(const TWMMouse &M);
    bool imRand(QPoint Pos) const { return Pos.x() < LRand; }
    // The owner as the widget a reference belongs to.
    IVerweisinfoWidget *besitzerWidget() const;
    // The reference at the caret, asked for as Tc, for the owner.
    TVerweisInfo verweisBeiCaret(TypSC Tc) const;
    void sendeErgebnis(uint32_t Msg, uint32_t WParam, std::shared_ptr<IErgebnis> Erg);

    QTimer FTimer;
    QPoint OldXP;
};
