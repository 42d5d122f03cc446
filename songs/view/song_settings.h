#pragma once
// "lied.ini": the per-song settings of the song window, one section per
// song: the transposition of notes and chords, the chord set, which verses
// stand where, the user's extra verses, another melody and the song's own
// layout record.
#include "core/song_dimensions.h"
#include "core/vesk_ini.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The verse switches of one place: position i (from 1) is '+' when verse i
// is shown there, '-' when not. The length only says how many positions
// are written; positions beyond it keep what the last initialisation set.
struct TLiedStrophenSchalter {
    std::array<char, 255> Zeichen{};
    uint8_t Laenge = 0;

    // '\0' for a position outside 1..255.
    char At(int i) const;
    void Set(int i, char c);
    std::string Text() const { return std::string(Zeichen.data(), Laenge); }
    bool Enthaelt(char c) const;
};

// The piece: one record of the song's choices, copied as a whole.
struct TLiedStueck {
    int32_t NoTransp = 0;
    int32_t NoKB = 0;
    int32_t AsTransp = 0;
    int32_t AsKB = 0;
    TDimensions DaDimensions;
    std::string AsEigene; // Windows-1252, at most 255 bytes
    TLiedStrophenSchalter StrIn;
    TLiedStrophenSchalter StrNach;
    std::string AndereMel; // Windows-1252, at most 255 bytes
};

// An extra verse holds at most this many bytes with its terminator.
constexpr std::size_t kZusatzStropheGroesse = 4000;
// Pieces of an extra verse in the file, and bytes per piece.
constexpr int kZusatzStrophenStuecke = 20;
constexpr int kZusatzStrophenStueckLaenge = 200;

// The extra verses in list order (Windows-1252 texts, each at most 3999
// bytes); callers add, move and delete entries directly.
using TZusatzStrophen = std::vector<std::string>;

class ILiedEditIni : public virtual IVeskIni {
public:
    virtual void SetStueckAsEin(bool Value) = 0;
    virtual bool GetStueckAsEin() const = 0;
    virtual std::string GetAndereMel() const = 0;
    virtual QString GetLiedNummer() const = 0;
    virtual TLiedStueck GetStueck() const = 0;
    virtual int32_t GetVersanzahl() const = 0;
    virtual TZusatzStrophen &GetZusatzStrophen() = 0;
    virtual void SetLiedNummer(const QString &Value) = 0;
    virtual void SetStueck(const TLiedStueck &Value) = 0;
    virtual void SetVersanzahl(int32_t Value) = 0;
    virtual void SetZusatzStrophen(const TZusatzStrophen &Value) = 0;
    virtual std::string GetAsEigene() const = 0;
    virtual int32_t GetAsKB() const = 0;
    virtual int32_t GetAsRegion() const = 0;
    virtual int32_t GetAsTransp() const = 0;
    virtual int32_t GetNoKB() const = 0;
    virtual int32_t GetNoTransp() const = 0;
    virtual void SetAsEigene(const std::string &Value) = 0;
    virtual void SetAsKB(int32_t Value) = 0;
    virtual void SetAsRegion(int32_t Value) = 0;
    virtual void SetAsTransp(int32_t Value) = 0;
    virtual void SetNoKB(int32_t Value) = 0;
    virtual void SetNoTransp(int32_t Value) = 0;
    virtual void ZusatzStrophenClear() = 0;
    virtual void InitStueck() = 0;
    virtual void IniRead() = 0;
    virtual void IniWrite() = 0;
    virtual TDimensions *PtrDaDimensions() = 0;
    virtual void SetzeStrNach(int AStrophe, bool AEin) = 0;
    virtual void SetzeStrIn(int AStrophe, bool AEin) = 0;
    virtual void SetAndereMel(const std::string &Value) = 0;
    virtual void Verlaengern(int AStrophen) = 0;
    virtual void StrophenNurNachNoten() = 0;
};

class TLiedEditIni : public TVeskIni, public virtual ILiedEditIni {
public:
    explicit TLiedEditIni(const QString &FileName);
    ~TLiedEditIni() override;

    void SetStueckAsEin(bool Value) override;
    bool GetStueckAsEin() const override;
    std::string GetAndereMel() const override { return FStueck.AndereMel; }
    QString GetLiedNummer() const override { return FLiedNummer; }
    TLiedStueck GetStueck() const override { return FStueck; }
    int32_t GetVersanzahl() const override { return FVersanzahl; }
    TZusatzStrophen &GetZusatzStrophen() override { return FZusatzStrophen; }
    void SetLiedNummer(const QString &Value) override { FLiedNummer = Value; }
    void SetStueck(const TLiedStueck &Value) override { FStueck = Value; }
    void SetVersanzahl(int32_t Value) override { FVersanzahl = Value; }
    void SetZusatzStrophen(const TZusatzStrophen &Value) override { FZusatzStrophen = Value; }
    std::string GetAsEigene() const override { return FStueck.AsEigene; }
    int32_t GetAsKB() const override { return FStueck.AsKB; }
    int32_t GetAsRegion() const override { return FStueck.DaDimensions.AkkordRegion; }
    int32_t GetAsTransp() const override { return FStueck.AsTransp; }
    int32_t GetNoKB() const override { return FStueck.NoKB; }
    int32_t GetNoTransp() const override { return FStueck.NoTransp; }
    void SetAsEigene(const std::string &Value) override;
    void SetAsKB(int32_t Value) override { FStueck.AsKB = Value; }
    void SetAsRegion(int32_t Value) override { FStueck.DaDimensions.AkkordRegion = Value; }
    void SetAsTransp(int32_t Value) override { FStueck.AsTransp = Value; }
    void SetNoKB(int32_t Value) override { FStueck.NoKB = Value; }
    void SetNoTransp(int32_t Value) override { FStueck.NoTransp = Value; }
    void ZusatzStrophenClear() override { FZusatzStrophen.clear(); }
    void InitStueck() override;
    void IniRead() override;
    void IniWrite() override;
    TDimensions *PtrDaDimensions() override { return &FStueck.DaDimensions; }
    void SetzeStrNach(int AStrophe, bool AEin) override;
    void SetzeStrIn(int AStrophe, bool AEin) override;
    void SetAndereMel(const std::string &Value) override;
    void Verlaengern(int AStrophen) override;
    void StrophenNurNachNoten() override;

    QString Dateiname;
    int32_t AnzahlZusatzstrophenRead = 0;

private:
    QString FLiedNummer;
    int32_t FVersanzahl = 0;
    TLiedStueck FStueck;
    TZusatzStrophen FZusatzStrophen;
};

// The key of piece c of extra verse v: "ZS_01_03".
QString ZusatzStropheSchluessel(int v, int c);
// Line breaks (CR LF, CR or LF) of a stored text become the byte 0x1D, which
// no typed text holds, so that the text stays on its line of the file; and
// back.
std::string ZeilenumbruecheKodieren(const std::string &Text);
std::string ZeilenumbruecheDekodieren(const std::string &Text);

// The program-wide creation function of the per-song settings; the song view
// creates its settings object only through it.
extern std::function<std::shared_ptr<ILiedEditIni>(const QString &FileName)> CreateLiedEditIni;
