#pragma once
// Copies a Standard MIDI File with every note shifted by a number of
// semitones and the time division scaled by a tempo percentage, for
// playback. One source byte is one target byte, so chunk lengths stay valid.
#include <QString>

#include <cstdint>

// Result bits of TransponiereMidiDatei.
constexpr uint8_t MidiNoteGefaltet = 1; // a note was folded by octaves into 0..127
constexpr uint8_t MidiFehlerhaft = 2;   // malformed source, unreadable source or failed write
constexpr uint8_t MidiTeilungBegrenzt =
    4; // the scaled division passed 32767 (or 0) and was clamped

// Size of the input and of the output block.
constexpr int MidiPufferGroesse = 2049;

uint8_t TransponiereMidiDatei(const QString &Quelle, const QString &Ziel, int8_t Halbtoene,
                              int32_t Prozent);
