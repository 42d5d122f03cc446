#pragma once
// Reads the texts of one song from a song-book work: verses and refrain,
// control records, appendix records and chord lines. The song's text is a
// sequence of records separated by byte 29, each typed by its prefix.
#include "songs/model/song_book_work.h"

#include "core/vocabulary/base_object.h"
#include "core/vocabulary/verse_address.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <string>

// Record prefixes and marks of the song text.
constexpr char LiedSatzEnde = '\x1D';
constexpr char LiedStrophe = '\t';
constexpr char LiedKehrvers = '\xA7'; // "§"
constexpr char LiedSteuer = '\x0F';
constexpr char LiedAnhang = '\x06';
constexpr char LiedGitarre = '\x10';
// Room of the caller's buffer of the buffer-filling record search.
constexpr std::size_t LiedPufferGroesse = 4000;

class TLiedDatenLeser : public TNonInterfacedObject {
public:
    TLiedDatenLeser(const QString &Verzeichnis, const QString &Name);
    ~TLiedDatenLeser() override;

    QString DebugString;
    std::unique_ptr<ILiedBuchText> Liedobj;
    TStelle St;
    // The current song's text; none until the reader is bound to a work.
    std::unique_ptr<std::string> VText;
    ILiedBuchText *Werk = nullptr;
    ILiedWerk *Liedwerk = nullptr;

    void SetLiedNr(const std::string &Nr);
    void SetStueckNr(const std::string &Nr);
    std::string AktNr();
    std::string FirstNr();
    std::string NextNr();
    std::string PrevNr();

    std::string HoleStringAnhandAnfang(const std::string &Anfang, uint32_t Nr) const;
    std::string HoleStringAnhandAnfangOA(const std::string &Anfang, uint32_t Nr) const;
    // The record with its ending byte; at most LiedPufferGroesse - 1 bytes.
    std::string HoleStringAnhandAnfangP(const std::string &Anfang, uint32_t Nr) const;

    std::string HoleStrophe(uint32_t Nr) const;
    std::string HoleStropheMitKehrvers(uint32_t Nr) const;
    std::string HoleKehrvers() const;
    uint32_t VersAnzahl() const;
    std::string Steuer(uint32_t Nr) const;
    std::string AnhangNr(uint32_t Nr) const;
    std::string AnhangAnfang(const std::string &Anfang) const;
    uint32_t AnhangAnzahl() const;
    std::string Gitarren(uint32_t Nr) const;
    std::string GitarrenP(uint32_t Nr) const;

    std::string HoleLiedNrFuerStelle() const;
    std::string HoleLiedNrFuerDruck() const;
    std::string HoleLiedTitel() const;
    std::string HoleCopyright() const;

private:
    void fuelleText();
    std::string bewegt(void (ILiedBuchText::*schritt)(TStelle &));
    const std::string &text() const;
};

// Trims bytes up to 32 at both ends.
std::string liedTrim(const std::string &s);
