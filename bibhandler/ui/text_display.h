#pragma once
// The custom-drawn text display: a left margin with the result bar and the
// marking bar, then the passages of one result in the line layout of the
// display model, with the fonts, colours, underlines and backgrounds of the
// display template, and a caret. Layout and painting run through one routine
// and measure with the model's font registry, so that the lines painted are
// the lines the model navigates.

#include "bibhandler/display/display_model.h"
#include "bibhandler/ui/text_display_host.h"

#include <QRect>
#include <QScrollBar>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QPainter;

enum TMouseState : uint8_t { msDown, msMove, msOther };

// The vertical scroll bar of a display; its owner handles its events.
class TUsedScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit TUsedScrollBar(QWidget *AOwner);
};

using TColor = uint32_t; // red in the low byte, then green, then blue
using THintergrundfarben = std::array<TColor, 11>;

class TTavAnzeige : public QWidget {
    Q_OBJECT
public:
    explicit TTavAnzeige(QWidget *AOwner);

    TColor AktuelleHintergrundfarbe = 0;
    THintergrundfarben Hintergrundfarben{};
};

// The colour of display entry k (the configuration's display table, or its
// default when no configuration exists).
TColor DarstellungsFarbe(int k);
// The colour of highlight kind 1..5.
TColor HervorhebungsFarbe(int Typ);
QColor ZuQColor(TColor C);

// A mouse event as the hit test keeps it.
struct TWMMouse {
    QPoint Pos;
    Qt::KeyboardModifiers Keys;
    Qt::MouseButtons Buttons;
};

class TVorTextAnzeige : public TTavAnzeige {
    Q_OBJECT
public:
    explicit TVorTextAnzeige(QWidget *AOwner);
    ~TVorTextAnzeige() override;

    virtual void Load(IBibStream &S);
    virtual void Store(IBibStream &S) const;

    void SameInitLoad();
    void ParInit(const TStil &AStil, const IErgebnis &AErg, TVorTextAnzeige *ATextAnzeige,
                 uint8_t AltU);
    void SetAllTo();
    void UpdateAllButSyncronize();
    void UpdateAll();
    void UpdateTitel();
    void UpdateScrollBar();
    void UpdateCurs(bool doUpdate);
    void SetzeCaret(int X, int Y);
    void SetCursorToMouse(TMouseState ms, const TWMMouse &Msg);
    void PaintDrawInit(TPoint ASize);

    // Lays out the window as a paint would, without drawing; hit tests and
    // keys use the lines it leaves in the model.
    void PendingPaints();

    // The caret as last placed (empty while hidden).
    QRect CaretRect() const { return FCaretVisible ? FCaret : QRect(); }

    // --- fields ---
    std::unique_ptr<TAnzObj> AO;
    bool Syncronize = false;
    int32_t LRand = 0;
    int32_t LRandEinzug = 0;
    int32_t Balkenbreite = 0;
    TPoint ZSize;
    TPoint BSize;
    TTextPos Mouse;
    bool MouseDown = false;
    bool isNebenfenster = false;
    TUsedScrollBar *MfScroll = nullptr;
    std::function<void(QObject *)> OnCaptionChanged;
    std::function<void(QObject *)> OnDoKontext;
    TStelle AutomatischeInfoVerweiseLetzteStelle = TStelle::Create(0, 255, 255, 255);
    TWMMouse LastMouseMsg;

    // The display ready to be drawn: a Bible handler exists and no
    // components are being integrated.
    static bool DarfZeichnen();

protected:
    void paintEvent(QPaintEvent *) override;
    void focusInEvent(QFocusEvent *) override;
    void focusOutEvent(QFocusEvent *) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery Query) const override;

    // The painting of the inherited levels; the moving display adds the
    // automatic info references after it.
    virtual void DoPaint();
    // True when the form holding the control is the active one.
    bool formIstAktiv() const;
    // The laid-out line of cursor T, kept inside the line table.
    const TEZInfo &cursorZeile(TCursType T) const;

    // One step over a display text: a code is applied to TB (the result
    // tells whether the next character was consumed); a highlight-counting
    // character raises HPos; a shown character adds its width to X and 1 to
    // Cnt. Returns the positions the step took.
    int IncX(const TStelle &St, const char16_t *T, int i, int n, int &HPos, int &Cnt, int &X,
             TTextBeschreibung &TB);

    // Lays out and, with a painter, draws the window.
    void zeichnen(QPainter *P);
    // The runs of the line in AO->AktZ from x on the baseline.
    void zeichneLaeufe(QPainter &P, int &X, int Baseline, bool R2L, bool &Breite);

    QRect FCaret;
    bool FCaretVisible = false;
    int FAktuelleSchrift = -1;
};
