#pragma once
// The writer of the coded verse text (".evt") of a text module the program
// generates itself from imported data. Every record byte goes through the
// text engine's scrambler, reseeded at each record start, so that the engine
// reads the result like a shipped module. Modules made from Online Bible
// exports begin with a plain 60-byte header.

#include "textengine/format/verse_text_buffer.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

#include <cstdint>
#include <memory>

// The plain header of a module made from an Online Bible export.
QByteArray OlbKopf();
inline constexpr uint32_t kOlbKopfLaenge = 60;

class TEvtDatei {
public:
    TEvtDatei();
    ~TEvtDatei();
    TEvtDatei(const TEvtDatei &) = delete;
    TEvtDatei &operator=(const TEvtDatei &) = delete;

    // Creates or truncates the file (error 18 with the name when it cannot
    // be); with Olb the header comes first and is not scrambled.
    void Create(const QString &Name, bool Olb);
    // A byte beyond the buffer's capacity is dropped.
    void BufferAddC(uint8_t c);
    void BufferAddS(QByteArrayView s);
    // Scrambles the buffered bytes, writes them and empties the buffer. A
    // failed write is error 20 with the file name; nothing is written after
    // it.
    void WriteBuffer();
    void Close();

    bool IstOffen() const { return DateiEvt.isOpen(); }
    // True when a byte was dropped since the last WriteBuffer.
    bool Abgeschnitten() const { return FAbgeschnitten; }

    QFile DateiEvt;
    std::unique_ptr<TTextAnsi> Buffer;
    uint32_t mseed = 0;
    uint32_t Position = 0;

private:
    QString FName;
    bool FAbgeschnitten = false;
};
