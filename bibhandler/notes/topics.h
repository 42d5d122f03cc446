#pragma once
// Topics: named collections of notes, each in a notes file of its own
// ("<name>.thm" in the notes folder), listed with description and number of
// notes in the topic index "vesk.thn", which also remembers the current topic.
//
// A topic's file name comes from the user or from the index file, so it is
// checked before any file operation: a plain name (no separators, no "..",
// no leading ".", no control characters, bounded length) that stays inside
// the notes folder. A bad name is an error, never a file operation.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

// The first line of the index file, and the first line of its old form.
inline constexpr char16_t kThemenDateiKopf[] = u"#Datei mit Themen von Tavro ab 11.00.10";
inline constexpr char16_t kThemenDateiKopfAlt[] = u"#Datei mit Themen von Tavro ab 4.30";
// The longest topic file name accepted.
inline constexpr int kThemaNameMaxLaenge = 100;

class IThema {
public:
    virtual ~IThema() = default;
    virtual int32_t GetAnzahl() const = 0;
    virtual QString GetBezeichnung() const = 0;
    virtual QString GetDatei() const = 0;
    virtual void SetAnzahl(int32_t Value) = 0;
    virtual void SetBezeichnung(const QString &Value) = 0;
    virtual void SetDatei(const QString &Value) = 0;
    virtual void ImportVonZeileAlt(const QString &Zeile) = 0;
    virtual void ImportVonZeileNeu(const QString &Zeile) = 0;
    virtual QString ExportZuZeileAlt() const = 0;
    virtual QString ExportZuZeileNeu() const = 0;
    virtual QString DebugString() const = 0;
};
using IThemaPtr = std::shared_ptr<IThema>;

class TThema : public IThema {
public:
    int32_t GetAnzahl() const override { return FAnzahl; }
    QString GetBezeichnung() const override { return FBezeichnung; }
    QString GetDatei() const override { return FDatei; }
    void SetAnzahl(int32_t Value) override { FAnzahl = Value; }
    void SetBezeichnung(const QString &Value) override { FBezeichnung = Value; }
    void SetDatei(const QString &Value) override { FDatei = Value; }
    void ImportVonZeileAlt(const QString &Zeile) override;
    void ImportVonZeileNeu(const QString &Zeile) override;
    QString ExportZuZeileAlt() const override;
    QString ExportZuZeileNeu() const override;
    QString DebugString() const override;

    QString FDatei;
    QString FBezeichnung;
    int32_t FAnzahl = 0;
};

enum TThemaSortIndex : uint8_t { tsiDatei, tsiBezeichnung, tsiAnzahl };

class TThemaComparer {
public:
    // Negative, zero or positive as A sorts before, with or after B.
    int Compare(const IThemaPtr &A, const IThemaPtr &B) const;
    TThemaSortIndex FItemSortIndex = tsiDatei;
};

class IThemaList {
public:
    virtual ~IThemaList() = default;
    virtual int Count() const = 0;
    virtual IThemaPtr Item(int Index) const = 0;
    virtual void Delete(int Index) = 0;
    // Adds in sorted place (after equal items); returns the index.
    virtual int Add(const IThemaPtr &Thema) = 0;
    virtual void AddThema(const QString &Datei, const QString &Bez, int32_t Anzahl) = 0;
    virtual void Put(int Index, const QString &Datei, const QString &Bez, int32_t Anzahl) = 0;
    virtual void SetTThemaSortIndex(TThemaSortIndex AItemSortIndex) = 0;
    virtual void ImportFromStringOld(const QStringList &SL, QString &AktThema) = 0;
    virtual void ImportFromStringNew(const QStringList &SL, QString &AktThema) = 0;
};
using IThemaListPtr = std::shared_ptr<IThemaList>;

class TThemaList : public IThemaList {
public:
    int Count() const override { return int(FItems.size()); }
    IThemaPtr Item(int Index) const override { return FItems.at(size_t(Index)); }
    void Delete(int Index) override;
    int Add(const IThemaPtr &Thema) override;
    void AddThema(const QString &Datei, const QString &Bez, int32_t Anzahl) override;
    void Put(int Index, const QString &Datei, const QString &Bez, int32_t Anzahl) override;
    void SetTThemaSortIndex(TThemaSortIndex AItemSortIndex) override;
    void ImportFromStringOld(const QStringList &SL, QString &AktThema) override;
    void ImportFromStringNew(const QStringList &SL, QString &AktThema) override;

private:
    TThemaComparer FComparer;
    std::vector<IThemaPtr> FItems;
};

// The two creation routines every topic object is made through.
IThemaPtr NeuesThema();
IThemaListPtr NeueThemaListe();

class TThemenBase {
public:
    TThemenBase() : Coll(NeueThemaListe()) {}
    virtual ~TThemenBase() = default;
    int Count() const { return Coll->Count(); }

    IThemaListPtr Coll;
};

class TThemenZ : public TThemenBase {
public:
    // The topic at Index; outside the list the pseudo topic of the general
    // notes ("--------", "<<< Allgemeine Notizen >>>", 0).
    IThemaPtr HoleThema(int Index) const;
    // The index of the first topic whose file name is Datei; -1 when none.
    int Suchen(const QString &Datei) const;
    void SetAnzahlAktuellesThema(int32_t A);
    // AktThema, or "<allgemein>" when no topic is current.
    QString ThemaBezeichnung() const;

    QString AktThema;
};

class TThemenFile : public TThemenZ {
public:
    // Adds the topics of Verzeichnis/DateiName.thn; a missing file is no
    // error. Non-empty arguments replace Verzeichnis and DateiName.
    void Import(const QString &Pfad = QString(), const QString &Name = QString());
    // Writes the index through a temporary file, the old one becoming the
    // backup ".~th"; on failure the old file stays and the error is pending.
    void Export(const QString &Pfad = QString(), const QString &Name = QString());
    // Adds a topic; creates its file with the notes header when it does not
    // exist (failure: error 18 with the file name).
    void Neu(const QString &Datei, const QString &Bez);
    // Renames the topic's file when the name changes; an existing target or
    // any failure is error 17 and changes nothing.
    void Umbenennen(int Index, const QString &DAlt, int32_t Anz, const QString &Besch,
                    const QString &DNeu);
    // Deletes the topic's file and the topic.
    void Loesche(int Index, const QString &Datei);

    // The full name Verzeichnis/Datei.Ext, or empty (error 17 with the name
    // as error text) when Datei is no plain topic name inside the folder.
    QString ThemaPfad(const QString &Datei, const QString &Ext = QStringLiteral("thm")) const;

    QString DateiName;
    QString Verzeichnis;
    // The index could not be read (an unreachable folder, an unreadable
    // file): it is then never written over (error 234).
    bool Ungueltig = false;
};

class TThemenListe : public TThemenFile {};

// True for a plain topic file name: not empty, at most kThemaNameMaxLaenge
// characters, no path separators, no "..", no leading ".", no control or
// reserved characters.
bool ThemaNameGueltig(const QString &Name);

// Renames without ever replacing an existing target: false with errno EEXIST
// when the target exists.
bool DateiUmbenennenOhneErsetzen(const QString &Alt, const QString &Neu);
