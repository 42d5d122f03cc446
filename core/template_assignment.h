#pragma once
// Which display template each of the nine display targets uses, per Bible
// number, with line 0 as the default for all other works. A line is ten
// numbers each followed by ',': the Bible number, then the template numbers
// of targets 1..9.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

// Index 0 unused (always 0), 1 the Bible number, 2..10 targets 1..9.
using TVorlagenZuordnungItem = std::array<int32_t, 11>;

// The template of each target when none is given.
inline constexpr std::array<int32_t, 10> kVorlageZielStandard = {0, 1, 1, 4, 4, 4, 7, 9, 9, 8};

class TVorlagenZuordnungVor {
public:
    virtual ~TVorlagenZuordnungVor() = default;

    int Count() const { return int(Data.size()); }
    void Kopieren(const TVorlagenZuordnungVor &Other) { Data = Other.Data; }
    void Delete(int Index);
    // Numbers 1..10 of the line ('"' quotes a stretch); 0 where not a number.
    void HoleItem(int Index, TVorlagenZuordnungItem &Item) const;
    void SetzeItem(int Index, const TVorlagenZuordnungItem &Item);
    // Replaces the line of the same Bible number, else appends.
    void AddItem(const TVorlagenZuordnungItem &Item);
    // The first line with that Bible number (line 0 included), -1 when none.
    int SucheBibNr(int32_t BibNr) const;
    int32_t HoleBibNr(int Index) const;

    QStringList Data;
};

class TVorlagenZuordnung : public TVorlagenZuordnungVor {
public:
    uint8_t HoleVorlageNummer(int Index, int k) const;
    void Setze(int Index, int k, int32_t Nr);
    static void KorrigierenItem(TVorlagenZuordnungItem &Item);
    static void IniString2Item(const QString &S, TVorlagenZuordnungItem &Item);
    void AddIniString(const QString &S, int32_t DefBibNr);
    void AddBibNr(int32_t BibNr);
    QString GetIniString(int Nr) const;
    // [Verschiedenes] "Vorlagenzuordnung" of a module's ".inf" file.
    static QString HoleSpecialString(const QString &InfName);
    // The template of target AnzZiel (1..9) for a work; completes the line
    // it used in place.
    uint8_t VorlagenummerAnhand(int AnzZiel, int32_t BibNr);

    static QString ItemToLine(const TVorlagenZuordnungItem &Item);
};
