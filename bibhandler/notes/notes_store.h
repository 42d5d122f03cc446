#pragma once
// The notes store: the user's note texts, reference notes (links to files)
// and highlights, one small record per verse and kind of record, kept sorted
// by a four-character key and read from and written to a notes file.
//
// A record is a 16-bit string: the key U+1, B+1, K+1, V+1 (never a zero
// character), the kind character (U+00A3 note text, U+00A5 file name, U+00A2
// highlights) and the payload. A common record (U = 0, book in standard
// numbering) is shared by every work; a separate record belongs to one work
// slot. Highlights always live in the separate record.
//
// The notes are the user's own data: a file that could not be read whole
// marks the store invalid, and an invalid store refuses every change and is
// never written back (error 234).

#include "core/text_codec.h"
#include "core/vocabulary/verse_address.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <vector>

class IWerkMgr;
class TOperatorenStellenListe;

// Kind characters of a record.
inline constexpr char16_t kNotizText = 0x00A3;
inline constexpr char16_t kNotizDatei = 0x00A5;
inline constexpr char16_t kNotizHervor = 0x00A2;
// Line breaks inside a note text.
inline constexpr char16_t kNotizZeilenumbruch = 0x001D;

// The first line of every notes file (annotations and topics).
inline constexpr char16_t kNotizDateiKopf[] =
    u"#Datei mit Anmerkungen oder Themen von Tavro ab 5.1";

// Error numbers of the notes.
inline constexpr int32_t feNotizenWerkFehlt = 233;
inline constexpr int32_t feNotizenUngueltig = 234;
inline constexpr int32_t feNotizenLadefehler = 235;
inline constexpr int32_t feNotizenZeile = 236;

// The open end of a highlight range.
inline constexpr int32_t kHervorOffenesEnde = 2147483647;

enum TNotizMode : uint8_t { nmUndef, nmGemeinsam, nmSeparat };

// One record unpacked for callers. `FNDaten` is the note text, or nothing
// when the record has none; an empty text is not the same as no text (storing
// an empty text replaces a shared note by an empty one).
class TNotiz {
public:
    TNotiz() { Clear(); }

    void Clear();
    // Removes every entry of kind Typ (1..5) from Hervor; 0 empties Hervor.
    void HervorLoeschen(int Typ);
    // Reads the entry at 1-based position I of S and moves I behind it. A
    // missing start is 0, a missing end kHervorOffenesEnde; Typ is 0 when S
    // holds no entry at I.
    static void HervorStringAuswerten(const QString &S, int &I, int &Typ, int32_t &Von,
                                      int32_t &Bis);
    // Sorts the entries and merges overlapping ranges of the same kind.
    void HervorBereinigen();

    std::optional<QString> FNDaten;
    TNotizMode NotizMode = nmUndef;
    TStelle Stelle;
    char16_t Typ = 0; // kNotizText, kNotizDatei or 0
    QString Hervor;
};

// The search of the notes.
struct TNotizSuchDaten {
    QString SearchText;         // at most 250 characters are used
    uint16_t CaseSensitive = 0; // non-zero: exact case
    uint8_t Ausgabe = 0;        // the work slot to search for
    int32_t Hervorhebung = 0;   // highlight kind 1..5 a hit must carry, 0 any
};

// The sorted records; duplicate keys are refused.
class TNotizCollection {
public:
    int Count() const { return int(FItems.size()); }
    void Clear() { FItems.clear(); }
    // Binary search on the key (the first four characters); -1 when absent.
    int IndexOf(QStringView Key) const;
    // False (nothing changed) when the key is present already or the record
    // has no key.
    bool Insert(const QString &Record);
    void AtDelete(int Index) { FItems.erase(FItems.begin() + Index); }
    void AtPut(int Index, const QString &Record) { FItems[size_t(Index)] = Record; }
    const QString &At(int Index) const { return FItems[size_t(Index)]; }

private:
    int lowerBound(QStringView Key) const;
    std::vector<QString> FItems;
};

class TNotizenSpeicherBasis {
public:
    int Count() const { return NotizRohDaten.Count(); }
    void Clear() { NotizRohDaten.Clear(); }

    TNotizCollection NotizRohDaten;
};

class TNotizenSpeicher : public TNotizenSpeicherBasis {
public:
    bool NbHinzuSpeicherdaten(const QString &Record) { return NotizRohDaten.Insert(Record); }
    int NbIndexOf(QStringView Key) const { return NotizRohDaten.IndexOf(Key); }
    void NbAtDelete(int Index) { NotizRohDaten.AtDelete(Index); }
    void NbAtPut(int Index, const QString &Record) { NotizRohDaten.AtPut(Index, Record); }
    const QString &NbAtAsPChar(int Index) const { return NotizRohDaten.At(Index); }
};

class TNotizenBasis3 {
public:
    explicit TNotizenBasis3(IWerkMgr *AWerkMgr) : FWerkMgr(AWerkMgr) {}
    virtual ~TNotizenBasis3() = default;

    IWerkMgr *FWerkMgr = nullptr;
    TNotizenSpeicher NotizenDaten;
};

// The record logic.
class TNotizenBasis4 : public TNotizenBasis3 {
public:
    using TNotizenBasis3::TNotizenBasis3;

    int Count() const { return NotizenDaten.Count(); }

    // True when the passage keeps everything in its separate record; error
    // 15 and false for a slot the handler rejects.
    bool IstSeparat(const TStelle &St);
    // The passage of the key of mode: common (U = 0, standard book) unless
    // the passage is separate.
    TStelle SchluesselBilden(TNotizMode Mode, const TStelle &St);
    static QString SchluesselText(const TStelle &Key);
    static TStelle SchluesselStelle(QStringView Record);

protected:
    // Stores the note (separate and common record as its mode and the work
    // ask); false with error 9 when no memory.
    bool NotizEintragen(const TNotiz &Notiz);
    // Unpacks a record.
    void EintragZerlegen(const QString &Record, TNotiz &Notiz);
    // The key of mode for St; false for a slot the handler rejects (error 15
    // unless another error was pending, which stays).
    bool schluessel(TNotizMode Mode, const TStelle &St, TStelle &Key);
    // The record under the key; nullptr when there is none.
    const QString *eintrag(const TStelle &Key) const;
    void loeschen(const TStelle &Key);
};

class TNotizenBasisE : public TNotizenBasis4 {
public:
    using TNotizenBasis4::TNotizenBasis4;
};

class TNotizen : public TNotizenBasisE {
public:
    explicit TNotizen(IWerkMgr *AWerkMgr) : TNotizenBasisE(AWerkMgr) {}

    // Reads the notes file (an empty name: the last one). A missing file
    // gives an empty store; a file or folder that cannot be read, or a bad
    // line, marks the store invalid with the error pending.
    void Import(const QString &AName = QString());
    // Writes the store (an empty name: the last one) through a temporary
    // file; the old file becomes the backup ("vesk.anm" -> "vesk.~an").
    // Error 234 and nothing written when the store is invalid; on any
    // failure the old file stays as it was and the error is pending.
    void Export(const QString &AName = QString());

    // Stores a note; error 234 and nothing changed when invalid.
    void NbHinzu(const TNotiz &Notiz);
    // Deletes the record under the common key of St (the separate record for
    // works with own notes); error 234 when invalid.
    void Loeschen(const TStelle &St);
    // The record of St under the key of mode nm (cleared when there is
    // none); Notiz.NotizMode := nm either way.
    void NzHoleNotiz(TNotizMode nm, const TStelle &St, TNotiz &Notiz);
    // The note text via the common key: "" when none, "-> " + the file name
    // for a reference note, else the text.
    QString NzHoleString(TNotiz &Notiz, const TStelle &St);
    // The highlight string via the separate key.
    QString NzHoleHervor(TNotiz &Notiz, const TStelle &St);
    bool EineDa(const TStelle &St);
    bool DaHervorhebung(const TStelle &St);
    void Suche(const TNotizSuchDaten &NotizSuchDaten, TOperatorenStellenListe &SL);

    // The store's content as it is written to a file (UTF-8 with BOM, CR LF).
    QByteArray ExportBytes() const;
    // Reads the content of a notes file; the name is used for error texts.
    void ImportBytes(const QByteArray &Bytes, const QString &AName);

    QString FNotizDateiname;
    uint8_t StdU = 0;
    TextEncoding Encoding = TextEncoding::Utf8;
    bool Ungueltig = false;

private:
    // One line into a record: true (an empty record for a line that holds
    // none), false with the error pending, or false without an error for a
    // line that cannot be stored as it is.
    bool ZeileZuEintrag(const QString &Zeile, QString &Record);
};

// The backup name of a notes, topic or index file: the extension replaced by
// "~" and its characters without the last one ("vesk.anm" -> "vesk.~an").
QString NotizBackupName(const QString &Datei);

// Writes a notes, topic or index file: the bytes go to a temporary file in
// the same folder, the old file is kept as the backup, then the new file
// replaces the old one in one step. On failure (error 20, the file name as
// error text) the old file stays as it was.
bool NotizDateiSchreiben(const QString &Datei, const QByteArray &Bytes);

// Whether a notes file can be read: there, missing (its folder, or the
// folder that folder belongs in, can be reached: no notes yet), or not
// reachable (any other failure, which must never be taken as "no notes").
enum class TNotizDateiZustand { Da, Fehlt, Unerreichbar };
TNotizDateiZustand NotizDateiZustand(const QString &Datei);
