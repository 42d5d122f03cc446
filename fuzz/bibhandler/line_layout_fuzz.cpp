// Lays out arbitrary display text (UTF-16 from the input) with fixed-width
// metrics, and inserts a selection and highlights into it: no position may
// leave the text, and the layout must always come to its end.

#include "bibhandler/display/display_model.h"
#include "core/font_registry.h"
#include "core/vocabulary/last_error.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 4)
        return 0;
    static TFixedWidthCanvas canvas;
    static TMyFonts fonts;
    static auto a = [] {
        auto p = std::make_unique<TAnzObj>();
        fonts.SetCanvas(&canvas);
        p->SetFonts(&fonts);
        return p;
    }();
    TStil s;
    s.Arten = uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2] & 0x0F) << 16;
    a->SetStil(s);
    a->Textbreite = 1 + data[3];
    QString text;
    for (size_t i = 4; i + 1 < size; i += 2)
        text += QChar(char16_t(data[i] | data[i + 1] << 8));
    a->AnzDaten.SetzeString(text);
    a->RohDaten.SetzeString(text);
    a->AktZ = TEZInfo();
    TGetObj::TextBeschreibungClear(a->YAktTB);
    LoescheFehler();
    // Each line takes at least one character or ends the text.
    for (int n = 0; n < 70000 && a->AnzDaten.Laenge > 0; ++n) {
        a->LineCalc();
        a->LineToNext();
    }
    a->Mark.SubTextMode = true;
    a->Mark.IstMarkiert = true;
    a->Mark.Von.Stelle = a->Mark.Bis.Stelle = TStelle::Create(1, 1, 1, 1);
    a->Mark.Von.Pos.InTextOM = data[2];
    a->Mark.Bis.Pos.InTextOM = data[3] * 3;
    auto in = std::make_unique<TTextUni>();
    auto out = std::make_unique<TTextUni>();
    in->Init();
    out->Init();
    in->SetzeString(text);
    a->AnwendermarkierungenEinfuegen(TStelle::Create(1, 1, 1, 1), *in, *out);
    a->MarkierungabziehenF(int32_t(out->Laenge));
    LoescheFehler();
    return 0;
}
