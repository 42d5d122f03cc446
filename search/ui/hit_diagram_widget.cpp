/*
 * Draws the hits of a search as horizontal bars, one per book, and offers zoom, copy, print and
 * storing of the chart. Umsetzen turns the result in Erg and the settings into bars, colours, font
 * and title; Zeichnen only reads these, for the screen as well as for the picture that is copied
 * or printed. A change of data, setting or zoom therefore has to pass through Umsetzen, while
 * moving the visible book range needs just a repaint. AfterConstruction builds the surface and the
 * actions, so several methods check for them first.
 */
#include "search/ui/hit_diagram_widget.h"

#include "shell/ui/contents_widget.h"
#include "shell/ui/vesk_action.h"

#include "bibhandler/handler/bib_handler.h"
#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"
#include "shell/startup.h"
#include "shell/ui/print_preview_dialog.h"
#include "shell/ui/window_communication.h"
#include "textengine/format/bib_stream.h"
#include "textengine/lists/search_result.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QActionGroup>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

const QString kFusstext = QStringLiteral(
    "Klicken Sie in das Diagramm, um die Anzeige zu vergrößern");

// The setting holds red in the lowest byte: 0xFF8000 gives red 0, green 128 and blue 255.
QColor alsFarbe(uint32_t c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// Whole values, such as plain hit counts, appear without decimals and others with two: 12.0 gives
// "12", 3.456 gives "3.46".
QString zahlText(double v)
{
    if (std::abs(v - std::round(v)) < 1e-9)
        return QString::number(int64_t(std::llround(v)));
    return QString::number(v, 'f', 2);
}

} // namespace

// The painting surface of the chart; a click toggles the zoom.
class TDiagrammFlaeche : public QWidget {
public:
    explicit TDiagrammFlaeche(TWidgetDiagramm *W) : QWidget(W), w(W) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        w->Zeichnen(p, rect(), true);
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton)
            w->SetZoomMode(w->ZoomMode ? 0 : 1);
    }
    void contextMenuEvent(QContextMenuEvent *e) override
    {
        QMenu *m = w->KontextMenue();
        m->exec(e->globalPos());
        // Each right click builds a new menu whose parent is the chart widget, so without this the
        // menus would pile up until that widget goes.
        m->deleteLater();
    }

private:
    TWidgetDiagramm *w;
};

TWidgetDiagramm::TWidgetDiagramm(QWidget *AOwner)
    : TFrameWidgetBase(AOwner), DiagrammData(std::make_unique<TDiagrammData>()),
      Erg(NeuesErgebnisStd())
{
    HelpContext = 12094;
}

TWidgetDiagramm::~TWidgetDiagramm()
{
    if (Erg)
        Erg->Done();
}

void TWidgetDiagramm::AfterConstruction()
{
    TFrameWidgetBase::AfterConstruction();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ScrollBox = new QScrollArea(this);
    ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    ScrollBox->setFrameShape(QFrame::NoFrame);
    Flaeche = new TDiagrammFlaeche(this);
    Flaeche->setObjectName(QStringLiteral("Chart"));
    ScrollBox->setWidget(Flaeche);
    layout->addWidget(ScrollBox);
    // The surface gets its size before the actions exist; their check marks follow at the end of
    // this method, once all are registered.
    layoutFlaeche();

    ActionListStandard = new TActionList(this, QStringLiteral("ActionListStandard"));
    auto befehl = [this](const char *name, std::function<void()> f) {
        return SeitenBefehl(ActionListStandard, name, std::move(f));
    };
    befehl("AcAOriginal", [this] { SetZoomMode(0); })->setCheckable(true);
    befehl("AcAGross", [this] { SetZoomMode(1); })->setCheckable(true);
    befehl("AcBKopieren", [this] { AcBKopierenExecute(); });
    befehl("AcBZurInternenTextv", [this] {
        AcBKopierenExecute();
        if (GlobalFensterKomm)
            GlobalFensterKomm->FkZwischenablageInIntTextv();
    });
    befehl("AcBZurExternenTextv", [this] {
        AcBKopierenExecute();
        if (GlobalFensterKomm)
            GlobalFensterKomm->FkZwischenablageInExtTextv();
    });
    befehl("AcBDrucken", [this] { AcBDruckenExecute(); });
    // The choice goes through the settings, not directly into Relativ, because Umsetzen reads
    // Relativ from there on each refresh and would overwrite it.
    const auto relativSetzen = [this](bool r) {
        if (TKnfData *k = GlobalKfgObjekt.get())
            k->SetBool(kbDiagrammRelativ, r);
        WgAnzeigeAktualisieren();
    };
    // The group is exclusive, so ticking one of the two actions unticks the other.
    auto *gruppe = new QActionGroup(this);
    for (const auto &[name, relativ] :
         {std::pair{"AcDiagrammAbsolut", false}, std::pair{"AcDiagrammRelativ", true}}) {
        // The command outlives this method, so it takes copies of the local lambda and of the
        // flag.
        TVeskAction *a = befehl(name, [relativSetzen, r = relativ] { relativSetzen(r); });
        a->setCheckable(true);
        gruppe->addAction(a);
    }
    if (TActionhandler *a = GetWgActionhandler())
        a->Actionlists.prepend(ActionListStandard);
    WgActionsAktualisieren();
}

// Zoomed, the surface keeps a fixed height of 1500 and the scroll area scrolls it; otherwise it
// fills the viewport. The fixed size no longer follows the window, so this has to run again after
// each resize.
void TWidgetDiagramm::layoutFlaeche()
{
    if (!ScrollBox)
        return;
    const int breite = ScrollBox->viewport()->width();
    if (ZoomMode == 1) {
        ScrollBox->setWidgetResizable(false);
        Flaeche->resize(breite, 1500);
    } else {
        ScrollBox->setWidgetResizable(true);
    }
}

// Any value but 0 means zoomed. Umsetzen is needed besides the new layout because the font size
// depends on ZoomMode.
void TWidgetDiagramm::SetZoomMode(uint8_t Mode)
{
    ZoomMode = Mode ? 1 : 0;
    layoutFlaeche();
    Umsetzen();
    WgActionsAktualisieren();
    if (GlobalFensterKomm)
        GlobalFensterKomm->FkUpdateSymbole();
}

// The result goes into the widget's own Erg through Copy, and the passed pointer is not kept. With
// null the previous result stays and is merely prepared again.
void TWidgetDiagramm::WgSetzeErgebnis(IErgebnis *E)
{
    if (E)
        Erg->Copy(*E);
    Umsetzen();
}

void TWidgetDiagramm::WgAnzeigeAktualisieren()
{
    Umsetzen();
    if (Flaeche)
        Flaeche->update();
}

void TWidgetDiagramm::WgActionsAktualisieren()
{
    if (!ActionListStandard)
        return;
    if (TVeskAction *a = ActionListStandard->Find(QStringLiteral("AcAOriginal"))) {
        a->setChecked(ZoomMode == 0);
        a->setEnabled(ZoomMode == 1);
    }
    if (TVeskAction *a = ActionListStandard->Find(QStringLiteral("AcAGross"))) {
        a->setChecked(ZoomMode == 1);
        a->setEnabled(ZoomMode == 0);
    }
}

void TWidgetDiagramm::WgNeuAufbauen()
{
    DiagrammData->SameInitLoad();
    Umsetzen();
}

// Rebuilds everything that Zeichnen reads. Without settings it returns before touching anything,
// so the last state stays. The settings are read anew on each call, which is how changed colours
// or fonts take effect.
void TWidgetDiagramm::Umsetzen()
{
    TKnfData *k = GlobalKfgObjekt.get();
    TBibHandler *h = GlobalBibHandler;
    if (!DiagrammData || !k)
        return;
    ZeigeTitel = k->GetBool(kbDiagrammTitel);
    Raster = k->GetBool(kbDiagrammRaster);
    Relativ = k->GetBool(kbDiagrammRelativ);
    const bool ohne = k->GetBool(kbDiagrammBuecherOhne);
    const auto &sch = k->KfgData.Darstellung.SchriftenTA;
    const QColor at = alsFarbe(sch[48].Farbe), nt = alsFarbe(sch[49].Farbe),
                 apo = alsFarbe(sch[50].Farbe), andere = alsFarbe(sch[51].Farbe);
    Hintergrund = alsFarbe(sch[53].Farbe);
    const TSchriftTA &f = sch[52];
    Schrift = QFont(f.Name.isEmpty() ? QApplication::font().family() : f.Name);
    const int groesse = f.Hoehe > 0 ? f.Hoehe : 10;
    // The normal view halves the size: a height of 0 falls back to 10, giving 5 points normally
    // and 10 when zoomed. The minimum of 1 keeps a height of 1 from becoming 0, which Qt rejects.
    Schrift.setPointSize(qMax(1, ZoomMode ? groesse : groesse / 2));
    Schrift.setBold(f.Fett != 0);
    Schrift.setItalic(f.Italic != 0);
    Schrift.setUnderline(f.Line != 0);
    Schriftfarbe = alsFarbe(f.Farbe);

    BOffset = 0;
    DiagrammData->Berechnen(*Erg);
    Balken.clear();
    TDiagrammData &d = *DiagrammData;
    // Balken is already empty here, so a search without hits leaves no bars of the previous one
    // behind.
    if (d.BAnz == 0 || !h) {
        if (Flaeche)
            Flaeche->update();
        return;
    }
    Titel = QStringLiteral("Diagramm zur Suche von \"") + Erg->GetQuelle()
            + QStringLiteral("\" in ") + h->HoleKompname(d.DiaSt.U);
    // The range follows the data until the wheel handler clears the flag; from then on a refresh
    // keeps the range set there.
    if (BereichAutomatisch) {
        BereichVon = d.BMin;
        BereichBis = d.BMax;
    }
    for (int b = d.BMin; b <= d.BMax; ++b) {
        const size_t treffer = d.AnzVorkommenProBuch[size_t(b)];
        if (treffer == 0 && !ohne)
            continue;
        if (!h->BuchDa(d.DiaSt.U, uint8_t(b))) {
            LoescheFehler();
            continue;
        }
        TDiagrammBalken bal;
        bal.Buch = uint8_t(b);
        bal.Beschriftung = h->HoleBuchbezeichnung(TStelle::Create(d.DiaSt.U, uint8_t(b), 255, 255));
        bal.Wert = Relativ ? d.VorkommenProBuchRelativ[size_t(b)] : double(treffer);
        // Colours go by the standard book number, so an edition with its own numbering still gets
        // matching groups. Number 45 takes the apo colour, or the at colour when IstEinheit is
        // set; 77 falls to the last branch.
        const int std = h->BuchnrStd(d.DiaSt.U, uint8_t(b));
        if (std >= 1 && std <= 39)
            bal.Farbe = at;
        else if ((std >= 40 && std <= 49) || std == 83)
            bal.Farbe = d.IstEinheit ? at : apo;
        else if (std >= 50 && std <= 76)
            bal.Farbe = nt;
        else
            bal.Farbe = andere;
        Balken.push_back(bal);
    }
    LoescheFehler();
    // The axis end comes from the whole result and not from the visible range, so bars keep their
    // scale while the wheel moves through the books.
    Achsenmaximum = Relativ ? d.MaxAnzVorkommenRelativ : double(d.MaxAnzVorkommen);
    SCaption = h->HoleKompname(d.DiaSt.U) + holeText(13040050)
               + QString::number(d.GesammtAnzStellen) + holeText(13040051)
               + QString::number(d.MaxAnzVorkommen);
    LoescheFehler();
    if (QWidget *host = WgHost())
        host->setWindowTitle(SCaption);
    if (Flaeche)
        Flaeche->update();
}

// Works from the outside in: title and foot line each take their height plus 6 pixels from rest,
// and the bars share what remains. Screen painting passes MitFuss as true, the picture for
// clipboard and print passes false, since the hint to click makes sense only on screen.
void TWidgetDiagramm::Zeichnen(QPainter &P, const QRect &R, bool MitFuss) const
{
    P.fillRect(R, Hintergrund);
    P.setFont(Schrift);
    P.setPen(Schriftfarbe);
    const QFontMetrics fm(Schrift);
    QRect rest = R.adjusted(8, 8, -8, -8);
    if (ZeigeTitel && !Titel.isEmpty()) {
        P.drawText(rest, Qt::AlignHCenter | Qt::AlignTop, Titel);
        rest.setTop(rest.top() + fm.height() + 6);
    }
    if (MitFuss) {
        P.drawText(rest, Qt::AlignHCenter | Qt::AlignBottom, kFusstext);
        rest.setBottom(rest.bottom() - fm.height() - 6);
    }
    std::vector<const TDiagrammBalken *> sichtbar;
    for (const TDiagrammBalken &b : Balken)
        if (b.Buch >= BereichVon && b.Buch <= BereichBis)
            sichtbar.push_back(&b);
    // Leaving here also keeps the row height below from dividing by zero.
    if (sichtbar.empty() || rest.height() <= 0)
        return;
    int labelBreite = 0;
    for (const TDiagrammBalken *b : sichtbar)
        labelBreite = qMax(labelBreite, fm.horizontalAdvance(b->Beschriftung));
    // The widest label sets the left edge of the bars, and room for five digits stays free on the
    // right. In a picture 400 wide, with labels of 80 and digits of 35, x0 is 94 and breite 262.
    const int x0 = rest.left() + labelBreite + 6;
    const int breite = qMax(1, rest.right() - x0 - fm.horizontalAdvance(QStringLiteral("00000")));
    // Kept as a fraction so that rounding does not add up over many rows: 300 pixels for 7 books
    // give about 42.86 each.
    const double zeile = double(rest.height()) / double(sichtbar.size());
    const double maximum = Achsenmaximum > 0 ? Achsenmaximum : 1;
    if (Raster) {
        P.setPen(QPen(Schriftfarbe.lighter(180), 0, Qt::DotLine));
        for (int i = 0; i <= 4; ++i) {
            const int x = x0 + int(breite * i / 4.0);
            P.drawLine(x, rest.top(), x, rest.bottom());
        }
        // One line more than there are books, to close the last row at the bottom.
        for (size_t i = 0; i <= sichtbar.size(); ++i) {
            const int y = rest.top() + int(zeile * double(i));
            P.drawLine(x0, y, x0 + breite, y);
        }
    }
    for (size_t i = 0; i < sichtbar.size(); ++i) {
        const TDiagrammBalken &b = *sichtbar[i];
        const double top = rest.top() + zeile * double(i);
        const QRectF zeilenRect(rest.left(), top, rest.width(), zeile);
        P.setPen(Schriftfarbe);
        P.drawText(QRectF(rest.left(), top, labelBreite, zeile), Qt::AlignRight | Qt::AlignVCenter,
                   b.Beschriftung);
        // A value of 5 with an axis end of 20 fills a quarter of breite. The clamp keeps a bar
        // inside the chart even if its value exceeds the axis end.
        const double laenge = std::clamp(b.Wert / maximum, 0.0, 1.0) * breite;
        // Balkenbreite is the share of the row that the bar fills, and the rest is split above and
        // below: at 0.95 a row of 40 has a bar of 38 with 1 pixel on either side.
        const double hoehe = zeile * Balkenbreite;
        const QRectF balken(x0, top + (zeile - hoehe) / 2, laenge, hoehe);
        P.fillRect(balken, b.Farbe);
        // A mark "0" stays empty.
        const QString wert = zahlText(b.Wert);
        if (wert != QLatin1String("0"))
            P.drawText(QRectF(x0 + laenge + 3, top, breite, zeile),
                       Qt::AlignLeft | Qt::AlignVCenter, wert);
        (void)zeilenRect;
    }
}

// Takes the size of the surface, so a zoomed chart gives a picture 1500 high; 800 by 600 serves
// while there is no usable surface.
QImage TWidgetDiagramm::DruckBild() const
{
    const QSize s = Flaeche && !Flaeche->size().isEmpty() ? Flaeche->size() : QSize(800, 600);
    QImage bild(s, QImage::Format_RGB32);
    QPainter p(&bild);
    Zeichnen(p, QRect(QPoint(0, 0), s), false);
    return bild;
}

std::unique_ptr<TDlgDruckvorschau> TWidgetDiagramm::DruckvorschauErzeugen()
{
    DruckvorschauTexteSetzen();
    auto dlg = std::make_unique<TDlgDruckvorschau>(this);
    dlg->PrintBitmap = DruckBild();
    // The page follows the shape of the picture; a square one is printed in portrait.
    dlg->PrintJob->setPageOrientation(dlg->PrintBitmap.width() > dlg->PrintBitmap.height()
                                          ? QPageLayout::Landscape
                                          : QPageLayout::Portrait);
    dlg->Titel = QStringLiteral("Diagramm ") + SCaption;
    return dlg;
}

void TWidgetDiagramm::AcBDruckenExecute()
{
    std::unique_ptr<TDlgDruckvorschau> dlg = DruckvorschauErzeugen();
    dlg->exec();
}

void TWidgetDiagramm::AcBKopierenExecute() { QApplication::clipboard()->setImage(DruckBild()); }

// The caller has to dispose of the menu after use. The actions are the shared ones from
// ActionListStandard, so AfterConstruction must have run, and their marks are refreshed here
// before the menu opens.
QMenu *TWidgetDiagramm::KontextMenue()
{
    auto *m = new QMenu(this);
    const auto dazu = [&](const char *name) {
        if (TVeskAction *a = ActionListStandard->Find(QString::fromLatin1(name)))
            m->addAction(a);
    };
    for (const char *name :
         {"AcBKopieren", "AcBZurInternenTextv", "AcBZurExternenTextv", "AcBDrucken"})
        dazu(name);
    m->addSeparator();
    dazu("AcAOriginal");
    dazu("AcAGross");
    // The radio pair is ticked from the setting before the menu opens.
    const bool relativ = GlobalKfgObjekt && GlobalKfgObjekt->GetBool(kbDiagrammRelativ);
    if (TVeskAction *a = ActionListStandard->Find(QStringLiteral("AcDiagrammAbsolut")))
        a->setChecked(!relativ);
    if (TVeskAction *a = ActionListStandard->Find(QStringLiteral("AcDiagrammRelativ")))
        a->setChecked(relativ);
    WgActionsAktualisieren();
    return m;
}

void TWidgetDiagramm::resizeEvent(QResizeEvent *E)
{
    TFrameWidgetBase::resizeEvent(E);
    layoutFlaeche();
    if (Flaeche)
        Flaeche->update();
    if (GlobalFensterKomm)
        GlobalFensterKomm->FkMdiChildResize();
}

// A key that is handled is set to 0 for the caller; other keys leave Key as it came.
void TWidgetDiagramm::WgFormKeyDown(QObject *, uint16_t &Key, Qt::KeyboardModifiers)
{
    // The window hands on the low 16 bits of the key code.
    const auto taste = [Key](int K) { return Key == uint16_t(K & 0xFFFF); };
    if (taste(Qt::Key_Return) || taste(Qt::Key_Enter) || taste(Qt::Key_Space)) {
        SetZoomMode(ZoomMode ? 0 : 1);
        Key = 0;
    } else if (taste(Qt::Key_Menu)) {
        QMenu *m = KontextMenue();
        m->exec(QCursor::pos());
        m->deleteLater();
        Key = 0;
    }
}

// Unlike the toggle in WgFormKeyDown, these keys name a fixed state, so repeating one changes
// nothing.
void TWidgetDiagramm::WgFormKeyPress(QObject *, QChar &Key)
{
    if (Key == u'+')
        SetZoomMode(1);
    else if (Key == u'-' || Key == u'*')
        SetZoomMode(0);
}

// With Ctrl the wheel narrows or widens the book range, without it the range moves by one book.
// Without hits or movement Handled stays untouched; otherwise it becomes true even if the range is
// already at its limit.
void TWidgetDiagramm::WgFormMouseWheel(QObject *, Qt::KeyboardModifiers Shift, int WheelDelta,
                                       QPoint, bool &Handled)
{
    const TDiagrammData &d = *DiagrammData;
    if (d.BAnz == 0 || WheelDelta == 0)
        return;
    const bool weg = WheelDelta > 0; // a notch away from the user
    int von = BereichVon, bis = BereichBis;
    if (Shift & Qt::ControlModifier) {
        if (weg) {
            // At least one book number has to remain: 10 to 12 shrinks to 11 to 11, but 10 to 11
            // stays.
            if (von + 1 <= bis - 1) {
                ++von;
                --bis;
            }
        } else {
            // Widening may go one number past the data at either end, so with books 1 to 66 the
            // limit is 0 to 67. No bars exist for the extra numbers.
            von = qMax(int(d.BMin) - 1, von - 1);
            bis = qMin(int(d.BMax) + 1, bis + 1);
        }
    } else {
        const int schritt = weg ? -1 : 1;
        // Both ends must fit, so the range keeps its width: with books 1 to 66, 10 to 20 becomes 9
        // to 19, while 1 to 66 cannot move.
        if (von + schritt >= d.BMin && bis + schritt <= d.BMax) {
            von += schritt;
            bis += schritt;
        }
    }
    BereichVon = von;
    BereichBis = bis;
    BereichAutomatisch = false;
    Balkenbreite = 0.95;
    Handled = true;
    if (Flaeche)
        Flaeche->update();
}

// The order and number of the values are the stream format, and WgLoad has to read them in the
// same sequence. Larger counts are capped at INT32_MAX, because a wrapped negative number would be
// loaded as 0.
void TWidgetDiagramm::WgStore(IBibStream &S)
{
    const TDiagrammData &d = *DiagrammData;
    S.WriteStelle(d.DiaSt);
    for (size_t b = 0; b < size_t(kDiagrammBuecher); ++b)
        S.WriteInt(int32_t(std::min<size_t>(d.AnzVorkommenProBuch[b], INT32_MAX)));
    S.WriteInt(int32_t(std::min<size_t>(d.MaxAnzVorkommen, INT32_MAX)));
    S.WriteInt(int32_t(std::clamp<int64_t>(d.GesammtAnzStellen, 0, INT32_MAX)));
    S.WriteByte(ZoomMode);
    S.WriteByte(BOffset);
    WgStoreContainer(S);
}

void TWidgetDiagramm::WgLoad(IBibStream &S)
{
    TDiagrammData &d = *DiagrammData;
    d.DiaSt = S.ReadStelle();
    for (size_t b = 0; b < size_t(kDiagrammBuecher); ++b)
        d.AnzVorkommenProBuch[b] = size_t(qMax(0, S.ReadInt()));
    d.MaxAnzVorkommen = size_t(qMax(0, S.ReadInt()));
    d.GesammtAnzStellen = qMax(0, S.ReadInt());
    ZoomMode = S.ReadByte() ? 1 : 0;
    BOffset = S.ReadByte();
    WgLoadContainer(S);
    // Relative values are not part of the stream, so old ones are cleared before the data is
    // prepared again.
    d.VorkommenProBuchRelativ.fill(0);
    d.SameInitLoad();
    // ZoomMode was set directly and not through SetZoomMode, so the surface has to be laid out
    // here.
    layoutFlaeche();
    WgAnzeigeAktualisieren();
}

void RegistriereDiagrammWidget()
{
    // The factory has to exist before the next line uses it. The registered function only runs the
    // constructor; surface and actions come later with AfterConstruction.
    WidgetFactorySicherstellen();
    GlobalWidgetFactory->RegisterWidgetClass(
        wtDiagramm, [](QWidget *o) -> TFrameWidgetBase * { return new TWidgetDiagramm(o); });
}
