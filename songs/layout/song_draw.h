#pragma once
// The drawing object of a song: it owns the drawing context, runs the
// layout and paints the laid-out song onto a surface (screen, picture,
// printer or image).
#include "songs/layout/song_layout.h"

#include <array>
#include <memory>
#include <string>

class TLiededitDraw : public TLiededitDrawCalc {
public:
    TLiededitDraw();
    ~TLiededitDraw() override;

    std::string StrophenZifferLetzteGemalt;            // the verse number drawn last
    int32_t StrophenZeile = 0;                         // verse lines drawn
    std::array<std::string, 51> StrophenZiffernGemalt; // verse numbers drawn per line

    // Paints the song; a Calc with the same song and dimensions must have
    // run before. Raises ELeDrawWarning (what was painted stays).
    void Draw(ISongSurface *ADC, TDimensions *Dimensions, TLiedImFertigFormatUtil *Lied);

    // Pieces of the page, callable on their own once the fonts and pens are
    // set up; x is xnow, y is ynow (the staff's top line).
    void KopftextZeichnen(const std::string &Text, int FontNumber, TGdiHandle Font, int Index);
    void AkkordZeichnen(int32_t x, int32_t y, const TAkkordItem &Item);
    void AkkordTeilZeichnen(int32_t x, int32_t y,
                            const std::array<int32_t, kChordBoxTextLength + 1> &Widths, bool Small,
                            const std::string &Part);
    void NotenlinienZeichnen(int32_t xend);
    void SystemlinieZeichnen(int32_t h);
    void KlammerZeichnen(int32_t h);
    void SchluesselZeichnen(bool Small, const TSchluessel &Clef);
    void TonartZeichnen(bool First, int32_t PreviousStoredKey);
    void TaktZeichnen(int32_t Offset);
    void TaktstrichZeichnen(int32_t Offset, const TTaktstrich &Barline);
    bool TaktstrichAusgeben(int32_t Offset, const TTaktstrich &Voice, const TTaktstrich &Column);
    void VoltenHoehe();
    void VolteZeichnen(int32_t x, int32_t y, const TVKlammer &Volta);
    static bool MensurstrichNoetig(const TTaktstrich &Barline);
    void AtemzeichenZeichnen(int32_t a, bool Lower);
    void HochkommaZeichnen();
    void TextElementeZeichnen(int32_t x, int32_t xb, const TGrafText *List, int32_t y);
    void MetronomZeichnen(int32_t x, int32_t x0, const std::string &Text, int32_t y);
    void PunktZeichnen(int32_t x, int32_t y);

    // Notes and rests of one item of the note stream NS in slot Slot.
    void NoteZeichnen(TNotenItem &Item, int Slot, int Column);
    void NotenzeichenZeichnen(int32_t x, int32_t y, bool Round, bool Square, bool Small,
                              uint8_t Glyph);
    void HilfslinienZeichnen(int32_t t, int32_t centre, int32_t half, int32_t length);
    void FermateZeichnen(bool Above, int32_t Step, bool Bracketed);

    // Verse text.
    void SilbeZeichnen(const std::string &Text, int32_t &x, bool Bow, int32_t Width, int32_t &y);
    void SilbeAusgeben(const std::string &Text, int32_t &x, int32_t &y);
    void StrophenZeichnen(int32_t Bottom);
    bool NachNotenZeichnen(int32_t Bottom);

private:
    std::unique_ptr<TGDI> FGDI;
    void chordStream(TAkkordStream &Stream, int32_t Bottom);
    void noteStream(int Slot, int32_t Bottom);
    int32_t groupTop(int Slot, int Column, int Kind);
    void mensurstrich(int Slot, int Column);
    void drawText(int32_t x, int32_t y, const std::string &Text);
};
