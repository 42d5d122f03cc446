#pragma once
// The interface language: every text of the user interface is a number that
// the language object turns into the text of the current language. The texts
// come from the language table "Lang_" + characters 3 to 5 of the language
// code + ".txt" inside the program data archive; further language files live
// in the language components (folders "XLg" + code).

#include "core/int_str.h"
#include "core/vocabulary/work_descriptor.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class THighLang : public TLowLang {
public:
    static void SetAktuellSprachKuerzel(const QString &Kuerzel) { Sprachkuerzel = Kuerzel; }
    static void SetAktuellSprachDesc(const TBibDesc *Desc) { SprachDesc = Desc; }
};

class TLang : public THighLang {
public:
    // Creates the table of the loaded language (GlobalLangStrings).
    TLang();
    // Frees the table; the text hook goes back to its default.
    ~TLang();
    TLang(const TLang &) = delete;
    TLang &operator=(const TLang &) = delete;

    // Loads the table of the code from the program data archive, makes the
    // code current and reloads the key names; the folder is not used.
    void LangCreate(const QString &Verzeichnis, const QString &Kuerzel);
    void LangReset();
    void SetSprachkuerzel(const QString &Kuerzel);
    void SetSprachkompDesc(const TBibDesc *Desc);

    // The descriptor of the component "XLg" + code; null when unknown.
    static const TBibDesc *SprachkomponenteDescAnhandKuerzel(const QString &Kuerzel);

    static QString HoleStringW(int32_t Nr);
    static QString Schweizerisch(const QString &S);
    static bool IstLangSchweizerisch();
    static QString Sprachkuerzel3();
    static bool IstDeutsch();
    static bool IstFranzoesisch();

    // Verz/KompLang/XLg<code>/Datei when it exists, else Verz/XLg<code>/Datei
    // when it exists, else Verz/Datei (whether it exists or not).
    static QString DateiSprachkomponenteDatei(const QString &Verz, const QString &Sprachkuerzel,
                                              const QString &Datei);
    static QString DateiSprachkomponentePSP(const QString &Verz, const QString &Pre,
                                            const QString &Post, const QString &Sprachkuerzel);
    static QString InfDatei(const QString &DataVerz);
    // The folder of InfDatei, with a trailing delimiter.
    static QString Directory(const QString &ADataVerz);
};

// The table of the loaded language; exists while GlobalLang exists.
extern std::unique_ptr<TIntStr> GlobalLangStrings;
extern TLang *GlobalLang;

// The file name of the language table of a code ("OvDeu" gives "Lang_Deu.txt").
QString LangTabellenDatei(const QString &Kuerzel);
// Replaces the table by the language table of the code from the program data
// archive (an empty table when the archive has none).
void LoadLangFromTavro(TIntStr &Tabelle, const QString &Kuerzel);

// Points the engine's text hook at the language table.
void InstalliereSprachTextHook();

// The key names of the shortcut texts, reloaded after every language load;
// TastenNamenLaden by default.
extern std::function<void()> GlobalTastenNamenLaden;
// The descriptors of the installed language components, in the order of the
// component list; SprachkomponentenAusEinbindung by default.
extern std::function<void(std::vector<TBibDesc> &Liste)> HoleSprachkomponenten;
// The descriptors of the entries of section "Komponenten32" (lines as read by
// ReadSectionValues) that are no comments, whose component name begins with
// "XLg" and that the work-descriptor table knows, in section order.
void SprachkomponentenAusZeilen(const QStringList &Zeilen, std::vector<TBibDesc> &Liste);
// The same over the section of the main settings file (GlobalVeskIni).
void SprachkomponentenAusEinbindung(std::vector<TBibDesc> &Liste);

void SpracheLaden(const QString &Kuerzel);
void SpracheZuruecksetzen();
void SetzeSprachverzeichnisse();
bool HatSpracheRechtschreibung(const TBibDesc &Desc);
void DeutscheSprachkomponenteWaehlen(std::vector<TBibDesc> &Liste);
void SprachkomponenteErmitteln();
