/*
 * Builds an empty display model and moves its state to and from a stream. Store and Load go
 * through the same fields in the same order, after the part of TGetObj, so a change to one needs
 * the same change in the other. The selection's result list comes last. Load reports failure
 * through the pending error and not by an exception for a short read.
 */
#include "bibhandler/display/display_model.h"

#include "core/byte_order.h"
#include "textengine/format/bib_stream.h"
#include "core/vocabulary/last_error.h"

#include <algorithm>

TAnzObj::TAnzObj()
{
    AO = this;
    AnzDaten.Init();
    FCursorRoh.Init();
    FCursorText.Init();
    Mark.Erg = NeuesErgebnis(0);
    MitNotizZeichen = true;
    Size = TPoint{5, 5};
    SetC00();
    goAkt.SLNr = 0;
    ZOffset = 0;
}

TAnzObj::~TAnzObj() { Mark.Erg.reset(); }

namespace {

void schreibePos(IBibStream &S, const TMousePos &P)
{
    S.WriteInt(P.InText);
    S.WriteInt(P.InTextOM);
    S.WriteInt(P.Hervor);
}

TMousePos lesePos(IBibStream &S)
{
    TMousePos p;
    p.InText = S.ReadInt();
    p.InTextOM = S.ReadInt();
    p.Hervor = S.ReadInt();
    return p;
}

} // namespace

void TAnzObj::Store(IBibStream &S) const
{
    TGetObj::Store(S);
    uint8_t z[2];
    put16(z, ZOffset);
    S.WriteB(z, 2);
    S.WriteInt(Curs[ctMarke].X);
    S.WriteInt(Curs[ctMarke].Y);
    S.WriteInt(Size.X);
    S.WriteInt(Size.Y);
    S.WriteStelle(OldXP.Stelle);
    S.WriteStelle(Imp.Stelle);
    S.WriteByte(Mark.SubTextMode ? 1 : 0);
    S.WriteStelle(Mark.Von.Stelle);
    S.WriteStelle(Mark.Bis.Stelle);
    schreibePos(S, Mark.Von.Pos);
    schreibePos(S, Mark.Bis.Pos);
    S.WriteInt(Mark.Von.Nr);
    S.WriteInt(Mark.Bis.Nr);
    S.WriteByte(Mark.IstMarkiert ? 1 : 0);
    // Mark.Erg is used without a check, so it must point to a list whenever the model is stored.
    Mark.Erg->Store(S);
}

void TAnzObj::Load(IBibStream &S)
{
    TGetObj::Load(S);
    // When the base part fails, the members below keep their old values.
    if (HoleFehler() != 0)
        return;
    try {
        uint8_t z[2] = {0, 0};
        if (S.ReadB(z, 2) != 2) {
            SetzeFehler(feLesefehler);
            return;
        }
        ZOffset = getU16(z);
        TPoint c;
        c.X = S.ReadInt();
        c.Y = S.ReadInt();
        TPoint sz;
        sz.X = S.ReadInt();
        sz.Y = S.ReadInt();
        // A stored size outside the line table would index past it.
        sz.Y = std::clamp<int32_t>(sz.Y, 1, kZInfoZeilen);
        Size = sz;
        // Needs the clamped Size: a stored height of 500 becomes 140, and a stored cursor row of
        // 200 then becomes 139.
        Curs[ctMarke] = TPoint{std::max<int32_t>(c.X, 0), std::clamp<int32_t>(c.Y, 0, Size.Y - 1)};
        OldXP.Stelle = S.ReadStelle();
        Imp.Stelle = S.ReadStelle();
        Mark.SubTextMode = S.ReadByte() != 0;
        Mark.Von.Stelle = S.ReadStelle();
        Mark.Bis.Stelle = S.ReadStelle();
        Mark.Von.Pos = lesePos(S);
        Mark.Bis.Pos = lesePos(S);
        Mark.Von.Nr = S.ReadInt();
        Mark.Bis.Nr = S.ReadInt();
        Mark.IstMarkiert = S.ReadByte() != 0;
        // Filled before it replaces Mark.Erg, so a read error here leaves the old list in place.
        auto erg = NeuesErgebnis(0);
        erg->Load(S);
        Mark.Erg = erg;
    } catch (const EReadError &) {
        SetzeFehler(feLesefehler);
    }
}
