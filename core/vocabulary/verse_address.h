#pragma once
// Verse addresses and ranges: a work slot, book, chapter and verse in four
// bytes, sorted as one big-endian number.

#include <QString>

#include <array>
#include <cstdint>
#include <cstddef>

using TQuadByte = std::array<uint8_t, 4>;

struct TStelle {
    uint8_t U = 255; // work slot in the running program's repository
    uint8_t B = 255; // book, in the work's own numbering
    uint8_t K = 255; // chapter (255: the whole book)
    uint8_t V = 255; // verse (255: the whole chapter)

    // The four bytes as one big-endian number: the sort order of passages.
    constexpr uint32_t Schluessel() const
    {
        return (uint32_t(U) << 24) | (uint32_t(B) << 16) | (uint32_t(K) << 8) | uint32_t(V);
    }

    constexpr bool Equ(const TStelle &St2) const { return Schluessel() == St2.Schluessel(); }
    constexpr bool Grg(const TStelle &St2) const { return Schluessel() >= St2.Schluessel(); }
    constexpr bool Gr(const TStelle &St2) const { return Schluessel() > St2.Schluessel(); }
    constexpr bool Kl(const TStelle &St2) const { return Schluessel() < St2.Schluessel(); }
    constexpr bool Klg(const TStelle &St2) const { return Schluessel() <= St2.Schluessel(); }

    constexpr void Assign(uint8_t AU, uint8_t AB, uint8_t AK, uint8_t AV)
    {
        U = AU;
        B = AB;
        K = AK;
        V = AV;
    }
    constexpr void Assign(const TQuadByte &Value)
    {
        Assign(Value[0], Value[1], Value[2], Value[3]);
    }
    // The first four bytes; missing bytes leave their field alone.
    void Assign(const uint8_t *Value, size_t Count);

    static constexpr TStelle Create(uint8_t AU, uint8_t AB, uint8_t AK, uint8_t AV)
    {
        TStelle s;
        s.Assign(AU, AB, AK, AV);
        return s;
    }

    constexpr TQuadByte AlsQuadByte() const { return {U, B, K, V}; }
    constexpr bool IstUndefiniert() const { return Schluessel() == 0xFFFFFFFFu; }

    friend constexpr bool operator==(const TStelle &a, const TStelle &b) { return a.Equ(b); }
    friend constexpr auto operator<=>(const TStelle &a, const TStelle &b)
    {
        return a.Schluessel() <=> b.Schluessel();
    }
};
static_assert(sizeof(TStelle) == 4);
using PStelle = TStelle *;

// All four bytes 255: an empty or deleted entry, an unset address.
inline constexpr TStelle kStelleUndefiniert{};

struct TStellenBereich {
    TStelle Von;
    TStelle Bis;

    static constexpr TStellenBereich Create(const TStelle &AVon, const TStelle &ABis)
    {
        return TStellenBereich{AVon, ABis};
    }
    constexpr bool IstUndefiniert() const { return Von.IstUndefiniert() && Bis.IstUndefiniert(); }
    friend constexpr bool operator==(const TStellenBereich &, const TStellenBereich &) = default;
};
static_assert(sizeof(TStellenBereich) == 8);
using PStellenBereich = TStellenBereich *;

inline constexpr TStellenBereich kStellenBereichUndefiniert{};

// Reads "BBKK" or "BBKK-VV" (each pair one less than the number it stands
// for); U is left alone. A verse part that is no number sets error 62.
void StelleAusNummerntext(const QString &Text, TStelle &St);

enum class TTestament : uint8_t { tmtNT, tmtAT, tmtAp, tmtWo, tmtUndef };
using enum TTestament;

struct TTextinfoParameter {
    TStelle Stelle;
    QString Wort;
};

using TAnzBib = uint8_t;        // a work slot 0..255
using TReihenfolgeNr = uint8_t; // 0..3
