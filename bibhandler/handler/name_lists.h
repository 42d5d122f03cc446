#pragma once
// The tables behind three prefix operators of a search term: the name list
// ("§", other spellings of Biblical names), and the thematic keyword tables
// of the thematic keyword work ("µ", the words of a thematic field). The
// lemma forms ("%") come from the works themselves.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <unordered_map>

// The case-insensitive order the name list is searched in.
int namenlisteVergleich(const QString &A, const QString &B);
// Sorts the lines of a name list by their name, keeping the order of equal
// names: a user copy that is not sorted must not give wrong expansions.
void namenlisteSortieren(QStringList &Liste);
// The index of the first line whose name is not before Name (the line a
// binary search of Name lands on); the list's size when there is none.
int namenlisteSuchen(const QStringList &Liste, const QString &Name);
// The name of a list line: the text before its first tab.
QString namenlisteName(const QString &Zeile);

// Keyword numbers and keywords of "ThSw_NrWort.txt".
class TNrWortTabelle {
public:
    // One keyword per line: five decimal digits, then the keyword.
    void LoadFromStream(const QByteArray &Sream);
    // Index outside the list: Nr "00000" and an empty keyword.
    void HoleItem(int Index, QString &Nr, QString &Begriff) const;
    QString GetBegriff(const QString &Nr) const;
    // "00000" for a keyword not in the table.
    QString GetNummer(const QString &Begriff) const;
    int Count() const { return int(Nr2Wort.size()); }

    QStringList Nr2Wort;
    // Keys of at most this many characters, as the table keeps them.
    static constexpr int kSchluesselMax = 60;
    std::unordered_map<QString, int32_t> Wort2Nr;
};

enum class TtssWeite : uint8_t { tssEng, tssWeit };
using enum TtssWeite;

// The word fields of "ThSw_Gruppen.txt".
class TThemStichwSuche {
public:
    void LoadStream(const QByteArray &SNrWort, const QByteArray &SWortfelder);
    void HoleWortfeld(const QString &Begriff, QStringList &Wortfeld, TtssWeite Weite) const;

    QStringList Wortfelder;
    TNrWortTabelle NrWortTabelle;
};

// The lines of an 8-bit text with CR LF (or LF) line ends.
QStringList ansiZeilen(const QByteArray &Text);
