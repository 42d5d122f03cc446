// Painting, caret, hit test and scroll bar of the text display.

#include "bibhandler/ui/text_display.h"

#include "bibhandler/handler/bib_handler.h"
#include "bibhandler/export/word_processor_transfer.h"
#include "core/code_pages.h"
#include "core/configuration_io.h"
#include "core/configuration_record.h"
#include "core/program_helpers.h"
#include "core/program_state.h"
#include "platform/ui/qt_font_metrics.h"
#include "textengine/format/bib_stream.h"
#include "core/vocabulary/last_error.h"
#include "textengine/works/text_work.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QPointer>

#include <algorithm>
#include <vector>

TextDisplayHost *GlobalTextDisplayHost = nullptr;
int GlobalKomponentenEinbindung = 0;

namespace {

// The display entries of the colour table.
constexpr int kEintragNormal = 22;
constexpr int kEintragWort = 23;
constexpr int kEintragMarkiert = 24;
constexpr int kEintragErgebnisBalken = 25;
constexpr int kEintragMarkierBalken = 26;

// Highlight colours while no configuration exists (the language table's
// defaults).
constexpr std::array<TColor, 5> kHervorStandard = {0xFF00FF, 0xFFFF00, 0x408000, 0x0000FF,
                                                   0xFF0000};

bool isSymbolFont(TSchriftArt A)
{
    switch (A) {
    case saOlbGrk:
    case saOlbHeb:
    case saOlbRus:
    case saVeskSp1:
    case saWingdings:
    case saFraktur:
    case saLeipzig:
        return true;
    default:
        return false;
    }
}

// The 8-bit fonts of the older works draw through the ANSI code page; the
// Unicode scripts draw their text as it is.
bool isAnsiFont(TSchriftArt A)
{
    switch (A) {
    case saGrie:
    case saUmsch:
    case saTovel:
    case saBaltic:
        return true;
    default:
        return false;
    }
}

QString encodeForFont(const QString &S, TSchriftArt A)
{
    if (isSymbolFont(A)) {
        QString r;
        r.reserve(S.size());
        for (QChar c : S)
            r += QChar(ansiCharToUnicode(c.unicode() > 255 ? uint8_t('#') : uint8_t(c.unicode())));
        return r;
    }
    if (isAnsiFont(A))
        return ansiToUnicode(unicodeToAnsi(S));
    return S;
}

Qt::PenStyle lineStyleOf(int i)
{
    switch (i) {
    case 2:
    case 6:
        return Qt::DotLine;
    case 3:
        return Qt::DashLine;
    case 4:
        return Qt::DashDotLine;
    case 5:
        return Qt::DashDotDotLine;
    default:
        return Qt::SolidLine;
    }
}

TColor lineColourOf(int i)
{
    switch (i) {
    case 1:
        return 0x00AA00; // green (0, 170, 0); blue in the high byte
    case 2:
        return 0x0000FF; // red
    case 3:
        return 0xFF0000; // blue
    case 4:
        return 0x0000FF; // red
    case 5:
        return 0x008000; // green
    case 6:
        return 0x00FF00; // lime
    case 7:
        return 0x000080; // maroon
    default:
        return 0;
    }
}

// The layout and the caret clear their own errors; an error pending before
// them stays for the caller.
class ErrorKeeper {
public:
    ErrorKeeper() : nr(GlobalFehlerNr), io(GlobalFehlerIo), text(GlobalFehlerText.get()) {}
    ~ErrorKeeper()
    {
        if (nr != 0) {
            GlobalFehlerNr = nr;
            GlobalFehlerIo = io;
            GlobalFehlerText = text;
        }
    }

private:
    int32_t nr;
    int32_t io;
    QString text;
};

} // namespace

QColor ZuQColor(TColor C)
{
    return QColor(int(C & 0xFF), int((C >> 8) & 0xFF), int((C >> 16) & 0xFF));
}

TColor DarstellungsFarbe(int k)
{
    if (k < 0 || k >= kSchriftenTAAnzahl)
        return 0;
    if (GlobalState.FKfg)
        return GlobalState.FKfg->KfgData.Darstellung.SchriftenTA[size_t(k)].Farbe;
    TSchriftTA s;
    TKnfLowData::StringToSchriftTA(SchriftStandardText(k), s);
    return s.Farbe;
}

TColor HervorhebungsFarbe(int Typ)
{
    if (Typ < 1 || Typ > 5)
        return 0;
    if (GlobalState.FKfg)
        return GlobalState.FKfg->KfgData.Hervorhebungen[size_t(Typ - 1)].Farbe;
    return kHervorStandard[size_t(Typ - 1)];
}

TUsedScrollBar::TUsedScrollBar(QWidget *AOwner) : QScrollBar(Qt::Vertical, AOwner)
{
    setFocusPolicy(Qt::NoFocus);
}

TTavAnzeige::TTavAnzeige(QWidget *AOwner) : QWidget(AOwner) {}

// --- TVorTextAnzeige ---------------------------------------------------------------

TVorTextAnzeige::TVorTextAnzeige(QWidget *AOwner)
    : TTavAnzeige(AOwner), AO(std::make_unique<TAnzObj>())
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Base));
    setPalette(pal);
    Syncronize = false;
    SameInitLoad();
    setEnabled(true);
}

TVorTextAnzeige::~TVorTextAnzeige()
{
    if (AO->ErgSL)
        AO->ErgSL->Clear();
}

bool TVorTextAnzeige::DarfZeichnen()
{
    return GlobalBibHandler != nullptr && GlobalKomponentenEinbindung <= 0;
}

void TVorTextAnzeige::SameInitLoad()
{
    ZSize.Y = GlobalState.FKfg ? GlobalState.FKfg->KfgData.Darstellung.SchriftenTA[1].Hoehe : 10;
    if (ZSize.Y <= 0)
        ZSize.Y = 10;
    ZSize.X = ZSize.Y / 2;
    Balkenbreite = ZSize.X * 2 / 3;
    LRand = Balkenbreite * 3;
    AO->Einzug = LRand * 3;
    MouseDown = false;
    SetAllTo();
}

void TVorTextAnzeige::Load(IBibStream &S)
{
    AO->Load(S);
    Syncronize = S.ReadByte() != 0;
    SameInitLoad();
}

void TVorTextAnzeige::Store(IBibStream &S) const
{
    AO->Store(S);
    S.WriteByte(Syncronize ? 1 : 0);
}

void TVorTextAnzeige::ParInit(const TStil &AStil, const IErgebnis &AErg,
                              TVorTextAnzeige *ATextAnzeige, uint8_t AltU)
{
    AO->Size = TPoint{5, 5};
    AO->SetStil(AStil);
    AO->SetC00();
    AO->TakeList(AErg);
    AO->GoAList();
    if (AltU != 0 && ATextAnzeige) {
        TAnzObj &Q = *ATextAnzeige->AO;
        AO->goAkt.SLNr = Q.goAkt.SLNr;
        TStelle st = StelleInUebersetzung(Q.goAkt.St, AltU);
        st.U = AltU;
        AO->goAkt.St = st;
        AO->ZOffset = Q.ZOffset;
        Syncronize = ATextAnzeige->Syncronize;
        if (TOperatorenStellenListe *l = AO->ErgSL ? AO->ErgSL->GetListe() : nullptr) {
            for (int i = 0; i < l->Count(); ++i) {
                TStellenBereich sb = l->GetAlsBereich(i);
                sb.Von = StelleInUebersetzung(sb.Von, AltU);
                sb.Bis = StelleInUebersetzung(sb.Bis, AltU);
                sb.Von.U = AltU;
                sb.Bis.U = AltU;
                l->PutAlsBereich(i, sb);
            }
        }
        LoescheFehler();
    }
    SetAllTo();
    UpdateAll();
}

void TVorTextAnzeige::SetAllTo()
{
    AO->ToCursor = true;
    AO->ToIndica = true;
    AO->ToBalken = true;
    AO->ToDraw = true;
}

void TVorTextAnzeige::UpdateAllButSyncronize()
{
    if (AO->ToDraw || AO->ToBalken)
        update();
    if (AO->ToIndica)
        UpdateTitel();
    if (AO->ToCursor)
        UpdateCurs(true);
}

bool TVorTextAnzeige::formIstAktiv() const
{
    const QWidget *form = window();
    if (const QWidget *f = QApplication::focusWidget(); f && f->window() == form)
        return true;
    return GlobalTextDisplayHost && GlobalTextDisplayHost->IstAktivesMdiKind(form);
}

void TVorTextAnzeige::UpdateAll()
{
    UpdateAllButSyncronize();
    // A pending error (23 of the work cycling) stays for the caller.
    if (!Syncronize || !GlobalBibHandler || HoleFehler() != 0)
        return;
    const TStelle st = AO->goAkt.St;
    if (GlobalBibHandler->IstTis(st.U, tis2NSynchronize)) {
        LoescheFehler();
        return;
    }
    LoescheFehler();
    GlobalBibHandler->StelleOK(st);
    if (HoleFehler() != 0) {
        LoescheFehler();
        return;
    }
    if (!formIstAktiv())
        return;
    // Posted: the others follow after this handler has returned. A display
    // destroyed in between sends nothing.
    QPointer<TVorTextAnzeige> self(this);
    QMetaObject::invokeMethod(
        qApp,
        [self]() {
            if (self)
                SendeAnHauptfenster(WM_USER + 3, 0, reinterpret_cast<intptr_t>(self.data()));
        },
        Qt::QueuedConnection);
}

void TVorTextAnzeige::UpdateTitel()
{
    if (OnCaptionChanged)
        OnCaptionChanged(this);
}

void TVorTextAnzeige::UpdateScrollBar()
{
    if (HoleFehler() != 0 || !MfScroll || !GlobalBibHandler)
        return;
    TAnzObj &a = *AO;
    if (a.Stil().Vers & kVersListOnly) {
        TOperatorenStellenListe *l = a.ErgSL ? a.ErgSL->GetListe() : nullptr;
        const int n = l ? l->Count() : 0;
        MfScroll->setMaximum(std::max(0, n - 1));
        MfScroll->setValue(a.goAkt.SLNr);
        return;
    }
    TStelle erste = a.goAkt.St, letzte = a.goAkt.St;
    GlobalBibHandler->FirstStelle(erste);
    GlobalBibHandler->LastStelle(letzte);
    const int32_t max = GlobalBibHandler->VersAbstand(letzte, erste);
    const int32_t pos = GlobalBibHandler->VersAbstand(a.goAkt.St, erste);
    if (HoleFehler() != 0) {
        LoescheFehler();
        return;
    }
    MfScroll->setMaximum(std::max(0, max));
    MfScroll->setValue(pos);
}

void TVorTextAnzeige::PaintDrawInit(TPoint ASize)
{
    TAnzObj &a = *AO;
    a.Size = ASize;
    a.DrawInitSettings();
    if (a.ZOffset >= kZOffsetLetzteZeileAb) {
        for (int guard = 0; a.LineCnt == 0 && guard < 65535; ++guard) {
            a.LineCalc();
            a.LineToNext();
        }
        a.ZOffset = a.LineCnt > 0 ? uint16_t(a.LineCnt - 1) : 0;
        a.DrawInitSettings();
    }
    TGetObj::TextBeschreibungClear(a.YAktTB);
    a.AktZ.StartDPos = 0;
    a.AktZ.StartHPos = 0;
    for (int i = 0; i < a.ZOffset; ++i) {
        a.LineCalc();
        a.LineToNext();
    }
}

void TVorTextAnzeige::PendingPaints()
{
    if (!DarfZeichnen())
        return;
    if (AO->ToDraw || AO->ToBalken) {
        ErrorKeeper bewahren;
        zeichnen(nullptr);
    }
}

void TVorTextAnzeige::paintEvent(QPaintEvent *)
{
    if (!DarfZeichnen()) {
        QPainter p(this);
        p.fillRect(rect(), ZuQColor(DarstellungsFarbe(kEintragNormal)));
        return;
    }
    DoPaint();
}

void TVorTextAnzeige::DoPaint()
{
    SetAllTo();
    UpdateTitel();
    QPainter p(this);
    zeichnen(&p);
    if (FCaretVisible && hasFocus())
        p.fillRect(FCaret, Qt::black);
    p.end();
    // The caret of the new lines; a moved caret is painted with the next frame.
    UpdateCurs(false);
}

void TVorTextAnzeige::zeichnen(QPainter *P)
{
    TAnzObj &a = *AO;
    LoescheFehler();
    Hintergrundfarben[0] = 0;
    Hintergrundfarben[1] = DarstellungsFarbe(kEintragMarkierBalken);
    Hintergrundfarben[2] = DarstellungsFarbe(kEintragErgebnisBalken);
    Hintergrundfarben[3] = DarstellungsFarbe(kEintragNormal);
    Hintergrundfarben[4] = DarstellungsFarbe(kEintragMarkiert);
    Hintergrundfarben[5] = DarstellungsFarbe(kEintragWort);
    for (int k = 1; k <= 5; ++k)
        Hintergrundfarben[size_t(5 + k)] = HervorhebungsFarbe(k);
    AktuelleHintergrundfarbe = Hintergrundfarben[3];

    TSchriftDesc *normal = a.Fonts()->GetDesc(SchriftNummer(1, 0, uint8_t(saNormal), 0));
    ZSize.Y = std::max(1, normal->ChrHeight);
    ZSize.X = normal->AveCharWidth;
    LRand = ((normal->AveCharWidth + 1) / 5) * 10;
    a.Einzug = LRand * 3;
    Balkenbreite = (LRand / 5) * 2;

    const int breite = width();
    const int hoehe = height();
    a.Textbreite = breite - LRand - 2;
    BSize = TPoint{255, hoehe / ZSize.Y};
    UpdateTitel();
    UpdateScrollBar();
    PaintDrawInit(BSize);

    auto farbe = [this](int i) { return ZuQColor(Hintergrundfarben[size_t(i)]); };
    int y = 0;
    int zeile = 0;
    while (zeile < kZInfoZeilen && y < hoehe) {
        a.Zeile = uint16_t(zeile);
        a.LineCalc();
        a.ZInfo[size_t(zeile)] = a.AktZ;
        const TEZInfo &z = a.AktZ;
        if (P) {
            const int h = z.Hoehe;
            auto balken = [&](int x0, TAME status, int f) {
                if (status != nicht) {
                    P->fillRect(x0, y, Balkenbreite, h, farbe(f));
                    if (z.NrASt == 0 && (status == einzel || status == anfang))
                        P->fillRect(x0, y, Balkenbreite, std::min(Balkenbreite, h), farbe(0));
                } else {
                    P->fillRect(x0, y, Balkenbreite, h, farbe(3));
                }
            };
            balken(0, a.MStatus1, 2);
            balken(Balkenbreite, a.MStatus2, 1);
            P->fillRect(2 * Balkenbreite, y, LRand - 2 * Balkenbreite, h, farbe(3));
            // The runs paint only their own height; the spacing above and
            // below them belongs to the line and is cleared with it.
            P->fillRect(LRand, y, breite - LRand, h, farbe(3));

            const int baseline = y + z.Ascent;
            const bool r2l = z.TB.XbR2L;
            int x;
            if (r2l) {
                x = breite - 2;
                P->fillRect(breite - 2, y, 2, h, farbe(3));
            } else if (z.TB.XbEinzug) {
                LRandEinzug = LRand + a.Einzug;
                P->fillRect(LRand, y, a.Einzug, h, farbe(3));
                x = LRandEinzug;
            } else {
                x = LRand;
            }
            const int start = z.StartDPos;
            const int laenge = a.AnzDaten.Laenge;
            const char16_t *t = a.AnzDaten.Puffer.data();
            auto c_at = [&](int i) { return i < laenge ? t[i] : char16_t(0); };
            auto regel = [&]() {
                P->fillRect(LRand, y, breite - LRand, h, farbe(3));
                P->setPen(QPen(Qt::black, 1));
                P->drawLine(LRand, baseline, breite, baseline);
                x = r2l ? LRand : breite;
            };
            const int ende = start + a.AktDP;
            if (c_at(start) == kCodeZeilenende
                || (start + 1 < ende && c_at(start + 1) == kCodeZeilenende)) {
                regel();
            } else if (!(c_at(start) == kCodeZeilenumbruch
                         || (c_at(start) == kCodeFormat
                             && (c_at(start + 1) == 0x00AC || c_at(start + 1) == 0x00DE)))) {
                const int x0 = x;
                bool breit = false;
                zeichneLaeufe(*P, x, baseline, r2l, breit);
                if (x == x0 && ende > start && c_at(ende - 1) == kCodeZeilenende)
                    regel();
            }
            // The rest of the line was cleared before the runs: clearing it
            // again would cut into a last glyph that is wider than measured.
        }
        a.LineToNext();
        y += std::max(1, a.ZInfo[size_t(zeile)].Hoehe);
        ++zeile;
    }
    if (P && y < hoehe)
        P->fillRect(0, y, breite, hoehe - y, farbe(3));
    a.Size.Y = zeile;
    a.DrawDone();
    LoescheFehler();
}

void TVorTextAnzeige::zeichneLaeufe(QPainter &P, int &X, int Baseline, bool R2L, bool &Breite)
{
    TAnzObj &a = *AO;
    const TEZInfo &z = a.AktZ;
    const char16_t *t = a.AnzDaten.Puffer.data();
    const int laenge = a.AnzDaten.Laenge;
    const int start = z.StartDPos;
    const int ende = std::min(laenge, start + a.AktDP);
    const uint32_t arten = a.Stil().Arten;
    TTextBeschreibung tb = z.TB;
    TMyFonts *fonts = a.Fonts();

    uint32_t unterstreichungen = a.Stil().Unterstreichungen;
    if (GlobalBibHandler && GlobalBibHandler->IstWortnummernWerk(z.Stelle.U)
        && !(arten & ArtMaske(10)))
        unterstreichungen &= ~1u;
    LoescheFehler();

    TSchriftDesc *desc = nullptr;
    TSchrift schrift;
    QString lauf;
    // The layout's width of each character of the run (0 for the second
    // half of a surrogate pair).
    std::vector<int> laufBreiten;
    int laufBreite = 0;
    TTextBeschreibung laufTB = tb;

    auto schriftWaehlen = [&]() {
        TSchrift s;
        TAnzObj::TextBeschreibung2Schrift(tb, s);
        if (!desc || !(s == schrift)) {
            schrift = s;
            desc = fonts->GetDesc(s.Nummer());
        }
    };
    auto zeichneLauf = [&]() {
        if (lauf.isEmpty() || !desc) {
            lauf.clear();
            laufBreiten.clear();
            laufBreite = 0;
            return;
        }
        int f = 3;
        for (int b = 0; b < 8; ++b) {
            if (!(laufTB.XbBack & (1u << b)))
                continue;
            if (b < 3 || (a.Stil().Hervorhebungen & (1u << (b - 3)))) {
                f = b + 3;
                break;
            }
        }
        const QColor hinten = ZuQColor(Hintergrundfarben[size_t(f)]);
        TSchrift ls;
        TAnzObj::TextBeschreibung2Schrift(laufTB, ls);
        const QColor vorne = ZuQColor(DarstellungsFarbe(laufTB.XbArt));
        const int basis = Baseline + desc->Versatz;
        const int x0 = R2L ? X - laufBreite : X;
        const bool transparent = ls.Art == saTransT && desc->GetWidthsW(lauf[0].unicode(), 0) == 0;
        if (!transparent)
            P.fillRect(x0, basis - desc->Ascent, laufBreite, desc->ChrHeight, hinten);
        QString text = encodeForFont(lauf, ls.Art);
        if (R2L)
            std::reverse(text.begin(), text.end());
        P.setFont(platform::toQFont(desc->Font));
        P.setPen(vorne);
        if (R2L || text.size() != qsizetype(laufBreiten.size())) {
            P.drawText(QPoint(x0, basis), text);
        } else {
            // Each character where the layout put it: the font's own advances
            // differ from the measured widths, and a run drawn in one piece
            // would drift over the blank before the next run or past the end
            // of its own background.
            int x = x0;
            for (qsizetype k = 0; k < text.size();) {
                qsizetype e = k + 1;
                // Combining marks and low surrogates go with their base.
                while (e < text.size() && laufBreiten[size_t(e)] == 0)
                    ++e;
                if (!(e == k + 1 && text[k] == u' '))
                    P.drawText(QPoint(x, basis), text.mid(k, e - k));
                x += laufBreiten[size_t(k)];
                k = e;
            }
        }
        // Lines under the run.
        int dy = a.AktZ.Descent == 4 ? 1 : a.AktZ.Ascent / 8 + 1;
        for (int i = 0; i < 8; ++i) {
            if (!((laufTB.XbLine & (1u << i)) && (unterstreichungen & (1u << i))))
                continue;
            QPen pen(i == 0 ? vorne : ZuQColor(lineColourOf(i)), 1, lineStyleOf(i));
            P.setPen(pen);
            P.drawLine(x0, Baseline + dy, x0 + laufBreite - 1, Baseline + dy);
            dy += 2;
        }
        if (laufTB.XbZus & 1) {
            const int asc = a.AktZ.Ascent;
            QPen pen(vorne, asc > 3 ? asc / 4 : 1, Qt::SolidLine, Qt::RoundCap);
            P.setPen(pen);
            P.drawPoint(x0 + laufBreite / 2, Baseline + asc / 8 + 1);
        }
        if (R2L) {
            X = x0;
        } else {
            X += laufBreite;
            const QChar letzte = lauf.back();
            if (a.YAktTB.XbBack == 0
                && (letzte == u'd' || letzte == u'e' || letzte == u'f' || letzte == u'r'))
                X += 1;
        }
        Breite = true;
        lauf.clear();
        laufBreiten.clear();
        laufBreite = 0;
    };

    schriftWaehlen();
    laufTB = tb;
    for (int i = start; i < ende; ++i) {
        char16_t c = t[i];
        const char16_t n = i + 1 < laenge ? t[i + 1] : char16_t(0);
        if (c == kCodeTabulator)
            c = u' ';
        if (c < 32) {
            zeichneLauf();
            const char16_t arg = n > 255 ? char16_t(u'#') : n;
            const bool verbraucht = TGetObj::TextBeschreibungSet(tb, c, arg);
            if (verbraucht || c == kCodeSchrift || c == kCodeFormat)
                ++i;
            schriftWaehlen();
            laufTB = tb;
            continue;
        }
        if (arten & tb.XbMaske) {
            if (lauf.isEmpty())
                laufTB = tb;
            lauf += QChar(c);
            const int w = desc->GetWidthsW(c, n);
            laufBreite += w;
            laufBreiten.push_back(w);
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < ende) {
                lauf += QChar(n);
                laufBreiten.push_back(0);
                ++i;
            }
        } else if (c >= 0xD800 && c <= 0xDBFF) {
            ++i;
        }
    }
    zeichneLauf();
}

int TVorTextAnzeige::IncX(const TStelle &St, const char16_t *T, int i, int n, int &HPos, int &Cnt,
                          int &X, TTextBeschreibung &TB)
{
    char16_t c = T[i];
    const char16_t next = i + 1 < n ? T[i + 1] : char16_t(0);
    if (c == kCodeTabulator)
        c = u' ';
    if (c < 32) {
        const bool verbraucht = TGetObj::TextBeschreibungSet(TB, c,
                                                             next > 255 ? char16_t(u'#') : next);
        return (verbraucht || c == kCodeSchrift || c == kCodeFormat) ? 2 : 1;
    }
    if (TB.XbArt != kArtZusatz && TB.XbArt != kArtNotiz && TB.XbArt != kArtSteuerinfo
        && TTextObjekt::HervorhebungWeiter(c))
        ++HPos;
    const int schritt = (c >= 0xD800 && c <= 0xDBFF && i + 1 < n) ? 2 : 1;
    if (AO->Stil().Arten & TB.XbMaske) {
        TSchrift s;
        TAnzObj::TextBeschreibung2Schrift(TB, s);
        X += AO->Fonts()->GetDesc(s.Nummer())->GetWidthsW(c, next);
        ++Cnt;
    }
    return schritt;
}

void TVorTextAnzeige::UpdateCurs(bool doUpdate)
{
    if (!DarfZeichnen())
        return;
    if (!hasFocus())
        return;
    ErrorKeeper bewahren;
    if (doUpdate)
        PendingPaints();
    TAnzObj &a = *AO;
    const int y0 = std::clamp<int>(a.Curs[a.CT].Y, 0,
                                   std::max(0, std::min<int>(a.Size.Y, kZInfoZeilen) - 1));
    const TEZInfo &z = a.ZInfo[size_t(y0)];
    int X = z.TB.XbEinzug ? a.Einzug : 0;
    TTextUni text;
    int p0 = 0, m = 0, ai = 0;
    a.HoleCursorText(text, p0, m, ai);
    LoescheFehler();
    TTextBeschreibung tb = z.TB;
    int hpos = z.StartHPos, cnt = 0;
    const int n = text.Laenge;
    for (int i = p0; i < n && cnt < a.Curs[a.CT].X;)
        i += IncX(z.Stelle, text.Puffer.data(), i, n, hpos, cnt, X, tb);
    int Y = 0;
    for (int j = 0; j < y0; ++j)
        Y += a.ZInfo[size_t(j)].Hoehe;
    if (z.TB.XbR2L)
        X = width() - X - 1;
    else
        X += LRand;
    SetzeCaret(X, Y);
    if (a.CT == ctMarke)
        a.ToCursor = false;
}

void TVorTextAnzeige::SetzeCaret(int X, int Y)
{
    const QRect alt = CaretRect();
    const TEZInfo &z = cursorZeile(AO->CT);
    TSchriftDesc *normal = AO->Fonts()->GetDesc(SchriftNummer(1, 0, uint8_t(saNormal), 0));
    const int w = normal->ChrHeight >= 20 ? 2 : 1;
    const QRect neu(X, Y + z.Ascent - z.AscentA, w, std::max(1, z.AscentA + z.Descent));
    if (FCaretVisible && neu == FCaret)
        return;
    FCaret = neu;
    FCaretVisible = true;
    update(alt.united(FCaret));
}

const TEZInfo &TVorTextAnzeige::cursorZeile(TCursType T) const
{
    return AO->ZInfo[size_t(std::clamp<int>(AO->Curs[T].Y, 0, kZInfoZeilen - 1))];
}

void TVorTextAnzeige::focusInEvent(QFocusEvent *E)
{
    QWidget::focusInEvent(E);
    if (GlobalBibHandler)
        UpdateCurs(true);
}

void TVorTextAnzeige::focusOutEvent(QFocusEvent *E)
{
    QWidget::focusOutEvent(E);
    const QRect alt = CaretRect();
    FCaretVisible = false;
    update(alt);
}

QVariant TVorTextAnzeige::inputMethodQuery(Qt::InputMethodQuery Query) const
{
    if (Query == Qt::ImCursorRectangle)
        return QRectF(FCaret);
    return QWidget::inputMethodQuery(Query);
}

void TVorTextAnzeige::SetCursorToMouse(TMouseState ms, const TWMMouse &Msg)
{
    LastMouseMsg = Msg;
    PendingPaints();
    TAnzObj &a = *AO;
    const int gezeichnet = std::min<int>(a.Size.Y, kZInfoZeilen);
    int zeile = 0;
    int unten = 0;
    // Every drawn line can be hit, the last of the table included.
    for (; zeile < gezeichnet - 1; ++zeile) {
        unten += a.ZInfo[size_t(zeile)].Hoehe;
        if (unten >= Msg.Pos.y())
            break;
    }
    const TEZInfo &z = a.ZInfo[size_t(zeile)];
    int mx = Msg.Pos.x();
    int x = LRand;
    if (z.TB.XbR2L) {
        mx = width() - mx;
        x = 2;
    }
    if (z.TB.XbEinzug)
        x += a.Einzug;
    a.SetC(0, zeile);
    TTextUni text;
    int p0 = 0, m = 0, ai = 0;
    a.HoleCursorText(text, p0, m, ai);
    LoescheFehler();
    // The walk from the line start, not the cursor's index.
    TTextBeschreibung tb = z.TB;
    int hpos = z.StartHPos;
    int cnt = 0;
    const int n = text.Laenge;
    const char16_t *t = text.Puffer.data();
    int i = std::min<int>(z.StartDPos, n);
    int spalte = 0;
    int hervor = hpos;
    int index = i;
    while (mx >= x && cnt < z.EzLaenge && i < n) {
        const int xVor = x;
        const int cntVor = cnt;
        const int hVor = hpos;
        const int iVor = i;
        i += IncX(z.Stelle, t, i, n, hpos, cnt, x, tb);
        if (cnt > cntVor) {
            if (mx < xVor + (x - xVor) / 2) {
                spalte = cntVor;
                hervor = hVor;
                index = iVor;
                break;
            }
            spalte = cnt;
            hervor = hpos;
            index = i;
        }
    }
    a.SetC(spalte, zeile);
    Mouse.Pos.Hervor = hervor;
    Mouse.Stelle = z.Stelle;
    Mouse.Nr = z.SLNr;
    if (a.CT == ctMouse)
        return;
    // The text index before the cursor column's character.
    Mouse.Pos.InText = index;
    // Without the selection's markers before it, counted in the hit
    // passage's own text.
    int om = index;
    for (int j = 0; j + 1 < std::min(index, n); ++j) {
        if (t[j] == kCodeFormat || t[j] == kCodeSchrift) {
            if (t[j] == kCodeFormat && t[j + 1] == kMarkeAuswahl)
                om -= 2;
            ++j;
        }
    }
    Mouse.Pos.InTextOM = std::max(0, om);
    (void)ms;
    UpdateCurs(false);
}
