// The line layout of the display model: breaks the display text of one
// passage after the other into lines of the control's width.

#include "bibhandler/display/display_model.h"

#include "core/vocabulary/last_error.h"
#include "textengine/works/text_work.h"

#include <algorithm>
#include <bit>

namespace {

// Text of these kinds does not move the highlight position: LineCalc raises AktHP only for
// characters of other kinds, so labels and notes leave highlighted places where they are.
bool notCountedForHighlight(char Art)
{
    return Art == kArtZusatz || Art == kArtNotiz || Art == kArtSteuerinfo;
}

} // namespace

// c is the character before the gap, d the one after it. In "a /b" the gap between blank and slash
// is refused and the one after the slash is allowed; "->" stays together.
bool ZeilenumbruchMoeglich(char16_t c, char16_t d)
{
    return c == 16 || c == u'/' || (c == u' ' && d != u'/') || (c == u'-' && d != u'>');
}

TMyFonts *TAnzObj::Fonts() const
{
    if (FFonts)
        return FFonts;
    if (!GlobalFonts)
        GlobalFonts = std::make_unique<TMyFonts>();
    return GlobalFonts.get();
}

void TAnzObj::TextBeschreibung2Schrift(const TTextBeschreibung &TB, TSchrift &Schrift)
{
    Schrift.Nr = uint8_t(TB.XbArt);
    Schrift.SStil = TB.XbAtr & 7;
    Schrift.SLage = TB.XbLage;
    switch (TB.XbSchA) {
    case '1':
        Schrift.Art = saGrie;
        break;
    case '2':
        Schrift.Art = saUmsch;
        break;
    case '3':
        Schrift.Art = saFixed;
        break;
    case '4':
        Schrift.Art = saTovel;
        break;
    case '5':
        Schrift.Art = saBaltic;
        break;
    case '6':
        Schrift.Art = saOlbGrk;
        break;
    case '7':
        Schrift.Art = saOlbHeb;
        break;
    case '8':
        Schrift.Art = saOlbRus;
        break;
    case '9':
    case 'G':
        Schrift.Art = saSilGreek;
        break;
    case 'H':
        Schrift.Art = saSilHebr;
        break;
    case 'g':
        Schrift.Art = saSilGreekT;
        break;
    case 'X':
        Schrift.Art = saSilGreekX;
        break;
    case 'h':
        Schrift.Art = saSilHebrT;
        break;
    case 'T':
        Schrift.Art = saTransT;
        break;
    case 'x':
        Schrift.Art = saVeskSp1;
        break;
    case 'W':
        Schrift.Art = saWingdings;
        break;
    case 'S':
        Schrift.Art = saSblGreek;
        break;
    case 'L':
        Schrift.Art = saLeipzig;
        break;
    default:
        Schrift.Art = saNormal;
        break;
    }
}

void TAnzObj::SetC(int32_t X, int32_t Y)
{
    // The row has to be settled first, because the column limit is read from that row's entry.
    // With no rows the inner maximum gives 0, so the index stays valid. A column equal to
    // EzLaenge, just behind the last character, is allowed.
    Y = std::clamp(Y, 0, std::max(0, std::min<int32_t>(Size.Y, kZInfoZeilen) - 1));
    X = std::clamp<int32_t>(X, 0, ZInfo[size_t(Y)].EzLaenge);
    Curs[CT] = TPoint{X, Y};
    ToCursor = true;
}

int32_t TAnzObj::Zeilenlaenge() const
{
    const int32_t y = std::clamp<int32_t>(Curs[ctMarke].Y, 0, kZInfoZeilen - 1);
    return ZInfo[size_t(y)].EzLaenge;
}

// Looks up whether the passage in TmpStNr stands in the result's list and in the marked one,
// dropping lookup errors. LC goes back to 0 because it counts the lines of one passage.
void TAnzObj::passageStatusSchritt()
{
    P = 0;
    const TStelle St = Konvertiert(TmpStNr.St);
    AktZ.EzLaenge = 0;
    TOperatorenStellenListe *l = liste();
    MStatus1 = l ? l->ContainsAME(St) : nicht;
    TOperatorenStellenListe *m = Mark.Erg ? Mark.Erg->GetListe() : nullptr;
    MStatus2 = (!Mark.SubTextMode && m) ? m->ContainsAME(St) : nicht;
    LoescheFehler();
    LC = 0;
}

// LineCnt 0 means that the line count of the top passage is not known yet. GetStart must come
// before passageStatusSchritt, which reads the TmpStNr it sets, and the emptied AnzDaten makes the
// next LineCalc fetch text.
void TAnzObj::DrawInitSettings()
{
    P = 0;
    LC = 0;
    LineCnt = 0;
    GetStart();
    AnzDaten.Leeren();
    passageStatusSchritt();
}

void TAnzObj::DrawDone()
{
    // No step to a following passage happened, so all lines so far, including those skipped for
    // ZOffset, belong to the top passage.
    if (LineCnt == 0)
        LineCnt = LC;
    ToDraw = false;
    ToBalken = false;
}

// Ascent and descent grow separately, so mixed fonts share one baseline. Underlines need room
// below it: an ascent of 16 with two underlines asks for a descent of at least 16 / 8 + 2 * 2 + 1
// = 7.
void TAnzObj::zeilenMetrik(TSchriftDesc *Desc)
{
    int n = std::popcount(unsigned(YAktTB.XbLine));
    if ((YAktTB.XbZus & 1) && n < 3)
        n = 3;
    const int32_t a = Desc->Ascent + Desc->AbstandOben;
    int32_t d = Desc->ChrHeight + Desc->AbstandUnten - Desc->Ascent;
    if (n > 0)
        d = std::max(d, a / 8 + 2 * n + 1);
    AktZ.Ascent = std::max(AktZ.Ascent, a);
    AktZ.Descent = std::max(AktZ.Descent, d);
    AktZ.Hoehe = AktZ.Ascent + AktZ.Descent;
}

// Computes one line into AktZ and leaves its length in AktDP and AktHP; the caller must then call
// LineToNext to move on. A remainder without shown content is dropped and the next passage tried
// once; a second such passage in a row yields an empty line.
void TAnzObj::LineCalc()
{
    struct Zustand {
        int32_t DP = 0;
        int32_t HP = 0;
        uint16_t Ez = 0;
        TTextBeschreibung TB;
    };
    TMyFonts *fonts = Fonts();
    const uint32_t arten = FStil.Arten;
    auto fontVon = [fonts](const TTextBeschreibung &TB) {
        TSchrift s;
        TextBeschreibung2Schrift(TB, s);
        return fonts->GetDesc(s.Nummer());
    };

    bool Content = false;
    bool Para = false;
    for (int Tries = 0; !Content && Tries < 2;) {
        if (AnzDaten.Laenge == 0) {
            AktZ.NrASt = 0;
            AktZ.StartDPos = 0;
            AktZ.StartHPos = 0;
            bool FlNextVers = false;
            GetTextV(FlNextVers);
            PreProcess(TmpStNr.St, RohDaten, AnzDaten);
            // Must run before passageStatusSchritt clears LC, which until here still holds the
            // line count of the passage just left.
            if (FlNextVers && LineCnt == 0)
                LineCnt = LC;
            passageStatusSchritt();
            TextBeschreibungClear(YAktTB);
        }
        AktZ.Stelle = TmpStNr.St;
        AktZ.SLNr = TmpStNr.SLNr;
        AktBreite = 0;
        AktDP = 0;
        AktHP = 0;
        AktZ.EzLaenge = 0;
        bool umbruchDa = false;
        Zustand umbruch, vorher;
        bool Pending = false, Visible = false, Wrap = false;
        Content = false;
        Para = false;

        const int laenge = AnzDaten.Laenge;
        const char16_t *text = AnzDaten.Puffer.data();
        while (AktZ.StartDPos < laenge && text[AktZ.StartDPos] == u' ')
            ++AktZ.StartDPos;
        if (YAktTB.XbArt < 1 || YAktTB.XbArt > 20)
            TextBeschreibungClear(YAktTB);
        const int start = AktZ.StartDPos;
        // Direction and indent at the line start must be known before AktZ.TB and the starting
        // width are taken. The loop reads the pair again, which changes nothing because both only
        // set a flag.
        if (start + 1 < laenge && text[start] == kCodeFormat
            && (text[start + 1] == u'<' || text[start + 1] == u'~'))
            TextBeschreibungSet(YAktTB, text[start], text[start + 1]);
        if (YAktTB.XbEinzug)
            AktBreite = Einzug;
        AktZ.TB = YAktTB;
        TSchriftDesc *desc = fontVon(YAktTB);
        AktZ.Hoehe = AktZ.Ascent = AktZ.Descent = 0;
        bool metrikFaellig = true;

        // Ends the line before the character or code just read.
        auto endeDavor = [&]() {
            // The description goes back together with the positions, since the next line reads the
            // same codes again and a toggle would otherwise be applied twice.
            AktDP = vorher.DP;
            AktHP = vorher.HP;
            AktZ.EzLaenge = vorher.Ez;
            YAktTB = vorher.TB;
        };

        while (AktBreite < Textbreite) {
            const int i = start + AktDP;
            if (i >= laenge)
                break;
            // Each later gap overwrites the earlier one, so a wrap returns to the last gap that
            // fitted.
            if (Visible && ZeilenumbruchMoeglich(i > 0 ? text[i - 1] : 0, text[i]) && i > 0) {
                umbruchDa = true;
                umbruch = Zustand{AktDP, AktHP, AktZ.EzLaenge, YAktTB};
            }
            vorher = Zustand{AktDP, AktHP, AktZ.EzLaenge, YAktTB};
            const char16_t c = text[i];
            const char16_t n = i + 1 < laenge ? text[i + 1] : char16_t(0);
            ++AktDP;
            const bool Shown = (arten & YAktTB.XbMaske) != 0;
            Visible = Shown;
            if (c < 32) {
                if (TextBeschreibungSet(YAktTB, c, n))
                    ++AktDP;
                bool ende = false;
                if (c >= 1 && c <= 20) {
                    Visible = (arten & YAktTB.XbMaske) != 0;
                    if (Pending) {
                        endeDavor();
                        ende = true;
                    }
                } else if (c >= 22 && c <= 27) {
                    if (Shown && Pending) {
                        endeDavor();
                        ende = true;
                    }
                } else if (c == kCodeZeilenende) {
                    if (Shown)
                        Content = true;
                    AktBreite = Textbreite;
                } else if (c == kCodeZeilenumbruch) {
                    // The first break stays in this line and only sets Pending; a second one ends
                    // the line in front of itself and opens the next, so two breaks in a row give
                    // one empty line.
                    if (Shown) {
                        Content = true;
                        if (Pending) {
                            endeDavor();
                            ende = true;
                        } else {
                            Pending = true;
                        }
                    }
                } else if (c == kCodeFormat) {
                    if (n == 0x00A7)
                        Para = true;
                    if (Shown) {
                        if (n == u'~' && Pending) {
                            endeDavor();
                            ende = true;
                        } else if ((n == u'b' || n == u'i') && Pending) {
                            endeDavor();
                            ende = true;
                        } else if (n == 0x00AC || n == 0x00DE) {
                            // blockendeSicherstellen writes two such pairs in a row: the first
                            // sets Pending, the second closes the line behind itself, so together
                            // they end one line only.
                            Content = true;
                            if (Pending)
                                ende = true; // after the pair
                            else
                                Pending = true;
                        }
                    }
                }
                if (ende)
                    break;
                // The metrics wait for the next shown character, so codes with no shown text
                // behind them do not change the line height.
                metrikFaellig = true;
                continue;
            }
            if (Shown) {
                Content = true;
                if (Pending) {
                    endeDavor();
                    // A style code directly in front goes to the next line as well.
                    if (AktDP > 0 && istAttributCode(text[start + AktDP - 1]))
                        --AktDP;
                    break;
                }
            }
            // Hidden text is counted too, so highlight positions do not depend on which kinds are
            // shown.
            if (!notCountedForHighlight(YAktTB.XbArt) && TTextObjekt::HervorhebungWeiter(c))
                ++AktHP;
            if (Shown) {
                if (metrikFaellig) {
                    desc = fontVon(YAktTB);
                    zeilenMetrik(desc);
                    metrikFaellig = false;
                }
                AktBreite += desc->GetWidthsW(c, n);
                ++AktZ.EzLaenge;
            }
            if (c >= 0xD800 && c <= 0xDFFF)
                ++AktDP;
            if (Shown && AktBreite >= Textbreite) {
                Wrap = true;
                break;
            }
        }

        if (Wrap) {
            // With characters 10 wide and a width of 45, "ab cd" overflows at 'd' (50) and returns
            // to the gap before 'c': AktDP and EzLaenge become 3. Without a gap the line ends
            // before the overflowing character, but a single one that is too wide stays, or the
            // walk would not advance.
            if (umbruchDa && umbruch.DP > 0) {
                AktDP = umbruch.DP;
                AktHP = umbruch.HP;
                AktZ.EzLaenge = umbruch.Ez;
                YAktTB = umbruch.TB;
            } else if (AktZ.EzLaenge > 1) {
                endeDavor();
            }
        }
        // A line without shown characters takes the height of the font at its start, so that y in
        // Layout still grows.
        if (AktZ.Hoehe == 0) {
            TSchriftDesc *d0 = fontVon(AktZ.TB);
            AktZ.Hoehe = d0->ChrHeight;
            AktZ.Ascent = d0->Ascent;
            AktZ.Descent = AktZ.Hoehe - AktZ.Ascent;
        }
        ++Tries;
        if (!Content) {
            AnzDaten.Leeren();
            AktDP = 0;
            LineToNext();
        }
    }
    ++LC;

    // A paragraph mark may follow the line break behind codes or hidden text. The search runs up
    // to the next shown character on a copy of the description, as YAktTB must stay at the line
    // end.
    if (!Para) {
        TTextBeschreibung tb = YAktTB;
        const int laenge = AnzDaten.Laenge;
        for (int j = AktZ.StartDPos + AktDP; j < laenge; ++j) {
            const char16_t c = AnzDaten.Puffer[size_t(j)];
            if (c < 32) {
                const char16_t n = j + 1 < laenge ? AnzDaten.Puffer[size_t(j + 1)] : char16_t(0);
                if (c == kCodeFormat && n == 0x00A7) {
                    Para = true;
                    break;
                }
                if (TextBeschreibungSet(tb, c, n))
                    ++j;
            } else if (arten & tb.XbMaske) {
                break;
            }
        }
    }
    AktZ.AscentA = AktZ.Ascent;
    if (Para) {
        AktZ.Descent += AktZ.Ascent / 2;
        AktZ.Hoehe = AktZ.Ascent + AktZ.Descent;
    }
}

void TAnzObj::LineToNext()
{
    AktZ.StartDPos = uint16_t(AktZ.StartDPos + AktDP);
    AktZ.StartHPos = uint16_t(AktZ.StartHPos + AktHP);
    ++AktZ.NrASt;
    // RohDaten has to go too, because GetTextV fetches only while it is empty.
    if (AktZ.StartDPos >= AnzDaten.Laenge) {
        RohDaten.Leeren();
        AnzDaten.Leeren();
    }
}

// Fills ZInfo starting from goAkt and ZOffset and returns the number of rows, which also replaces
// Size.Y and so limits SetC.
int TAnzObj::Layout(TPoint ASize, int32_t Hoehe)
{
    Size = ASize;
    DrawInitSettings();
    if (ZOffset >= kZOffsetLetzteZeileAb) {
        // Lines of the top passage until its count is known; the end of the
        // text keeps yielding empty lines, so the walk is bounded.
        for (int guard = 0; LineCnt == 0 && guard < 65535; ++guard) {
            LineCalc();
            LineToNext();
        }
        ZOffset = LineCnt > 0 ? uint16_t(LineCnt - 1) : 0;
        // The counting walk has moved TmpStNr past the top passage, so everything starts again
        // from goAkt.
        DrawInitSettings();
    }
    TextBeschreibungClear(YAktTB);
    AktZ.StartDPos = 0;
    AktZ.StartHPos = 0;
    for (int i = 0; i < ZOffset; ++i) {
        LineCalc();
        LineToNext();
    }
    const int maxZeilen = std::clamp<int>(ASize.Y, 0, kZInfoZeilen);
    int zeile = 0;
    int64_t y = 0;
    // y is tested before a row is added, so the last row may reach below the edge: a height of 50
    // with rows of 20 gives three rows.
    while (zeile < maxZeilen && y < Hoehe) {
        Zeile = uint16_t(zeile);
        LineCalc();
        ZInfo[size_t(zeile)] = AktZ;
        y += AktZ.Hoehe;
        LineToNext();
        ++zeile;
    }
    Size.Y = zeile;
    DrawDone();
    return zeile;
}
