/*
 * Loads the text table of a language, answers text requests by number, and collects the available
 * language components. SpracheLaden runs LangCreate, which fills the global table, sets the
 * current code and descriptor and points GlobalHoleText at HoleStringW; the language folders are
 * set after that because they depend on the code and descriptor. SprachkomponenteErmitteln works
 * separately: it rebuilds the component lists in GlobalState from the settings and chooses a
 * German component among them.
 */
#include "core/language.h"

#include "core/code_pages.h"
#include "core/engine_services.h"
#include "core/program_state.h"
#include "core/shortcut_texts.h"
#include "core/step_log.h"
#include "core/string_routines.h"
#include "platform/paths.h"
#include "core/vocabulary/engine_hooks.h"
#include "core/vesk_ini.h"
#include "core/vocabulary/work_catalogue.h"

#include <QFileInfo>

std::unique_ptr<TIntStr> GlobalLangStrings;
TLang *GlobalLang = nullptr;
// Installed with the program's first code, before any language is loaded.
std::function<void()> GlobalTastenNamenLaden = TastenNamenLaden;
std::function<void(std::vector<TBibDesc> &Liste)> HoleSprachkomponenten =
    SprachkomponentenAusEinbindung;

namespace {

constexpr int32_t kHoleStringWProtokollNr = 120195660;

// An empty a gives b alone, so a relative name does not turn into one starting with a delimiter.
// Either kind of slash at the end of a is accepted.
QString pfad(const QString &a, const QString &b)
{
    if (a.isEmpty())
        return b;
    if (a.endsWith(u'/') || a.endsWith(u'\\'))
        return a + b;
    return a + platform::kPathDelimiter + b;
}

// The file as it exists on disk (ignoring case), empty when absent.
QString vorhanden(const QString &datei)
{
    const QString p = platform::findPathCaseInsensitive(datei);
    if (p.isEmpty() || !QFileInfo(p).isFile())
        return {};
    return p;
}

void sprachTextHolen(int32_t Nr, QString &Text) { Text = TLang::HoleStringW(Nr); }

} // namespace

TLang::TLang()
{
    GlobalLangStrings = std::make_unique<TIntStr>();
    GlobalLang = this;
}

TLang::~TLang()
{
    if (GlobalLang == this)
        GlobalLang = nullptr;
    GlobalLangStrings.reset();
    // The table is gone from here on, so text requests through the hook now get the number in
    // brackets, such as "[123]".
    GlobalHoleText = [](int32_t Nr, QString &Text) {
        Text = QLatin1Char('[') + QString::number(Nr) + QLatin1Char(']');
    };
}

void TLang::LangCreate(const QString &Verzeichnis, const QString &Kuerzel)
{
    Q_UNUSED(Verzeichnis);
    if (!GlobalLangStrings)
        GlobalLangStrings = std::make_unique<TIntStr>();
    LoadLangFromTavro(*GlobalLangStrings, Kuerzel);
    SetSprachkuerzel(Kuerzel);
    InstalliereSprachTextHook();
    // Comes last, when table, code and hook are in place, so texts requested through the hook
    // during this call come from the new language.
    if (GlobalTastenNamenLaden)
        GlobalTastenNamenLaden();
}

// The empty code also sets the descriptor to null; the loaded table and the text hook stay.
void TLang::LangReset() { SetSprachkuerzel(QString()); }

void TLang::SetSprachkuerzel(const QString &Kuerzel)
{
    SetAktuellSprachDesc(SprachkomponenteDescAnhandKuerzel(Kuerzel));
    SetAktuellSprachKuerzel(Kuerzel);
}

void TLang::SetSprachkompDesc(const TBibDesc *Desc)
{
    SetAktuellSprachDesc(Desc);
    SetAktuellSprachKuerzel(Desc ? KuerzelAnhandSprachkomponenteDesc(*Desc) : QString());
}

const TBibDesc *TLang::SprachkomponenteDescAnhandKuerzel(const QString &Kuerzel)
{
    if (Kuerzel.isEmpty())
        return nullptr;
    const QString name = QStringLiteral("XLg") + Kuerzel;
    const TBibDesc *d = GlobalDescHandler->SucheDescAnhandKompname(name);
    // The lookup answers the reference index when nothing matches.
    if (!d || d->Kompname.compare(name, Qt::CaseInsensitive) != 0)
        return nullptr;
    return d;
}

QString TLang::HoleStringW(int32_t Nr)
{
    QString s;
    if (GlobalLangStrings) {
        int32_t n = Nr;
        if (n >= 70000 && n <= 70999) {
            // Relative to the current language component; before any is
            // current the German component's numbers (20000..) are used.
            const int32_t w = SprachDesc ? SprachDesc->BibNr : 20000;
            // Gives each component a block starting at 100 times its distance from 20000. With
            // BibNr 20003, number 70012 becomes 20000 + 300 + 12 = 20312; with no current
            // component it becomes 20012.
            n = 20000 + 100 * (w - 20000) + (n - 70000);
        }
        s = GlobalLangStrings->Strings(n);
        if (Nr == kHoleStringWProtokollNr)
            LogText(QStringLiteral("#TLang.HoleStringW a)") + QString::number(Nr)
                    + QStringLiteral(":[") + s + QLatin1Char(']'));
        // A table entry is a single line, so line breaks inside a text are written as "<nl>" and
        // restored here.
        ReplaceAllStr(s, u"<nl>", u"\r\n");
        if (Nr == kHoleStringWProtokollNr)
            LogText(QStringLiteral("#TLang.HoleStringW a)") + QString::number(Nr)
                    + QStringLiteral(":[") + s + QLatin1Char(']'));
    }
    return Schweizerisch(s);
}

QString TLang::Schweizerisch(const QString &S)
{
    if (!IstLangSchweizerisch())
        return S;
    QString r = S;
    // Swiss spelling has no sharp s (U+00DF), so it is replaced by "ss" in each text.
    r.replace(QChar(0x00DF), QStringLiteral("ss"));
    return r;
}

bool TLang::IstLangSchweizerisch() { return Sprachkuerzel.left(5) == QLatin1String("ChDeu"); }

QString TLang::Sprachkuerzel3() { return Sprachkuerzel.mid(2, 3); }

// Compares only characters three to five of the code, so "ChDeu" counts as German as well as
// Swiss.
bool TLang::IstDeutsch() { return Sprachkuerzel3().toLower() == QLatin1String("deu"); }

bool TLang::IstFranzoesisch() { return Sprachkuerzel3().toLower() == QLatin1String("fra"); }

QString TLang::DateiSprachkomponenteDatei(const QString &Verz, const QString &Sprachkuerzel,
                                          const QString &Datei)
{
    // For the code "ChDeu" the search goes through KompLang/XLgChDeu and then XLgChDeu, both below
    // Verz. If neither holds the file, the path directly in Verz is returned without a check that
    // it exists.
    const QString xlg = QStringLiteral("XLg") + Sprachkuerzel;
    QString p = vorhanden(pfad(pfad(pfad(Verz, QStringLiteral("KompLang")), xlg), Datei));
    if (!p.isEmpty())
        return p;
    p = vorhanden(pfad(pfad(Verz, xlg), Datei));
    if (!p.isEmpty())
        return p;
    return pfad(Verz, Datei);
}

QString TLang::DateiSprachkomponentePSP(const QString &Verz, const QString &Pre,
                                        const QString &Post, const QString &Sprachkuerzel)
{
    return DateiSprachkomponenteDatei(Verz, Sprachkuerzel, Pre + Sprachkuerzel + Post);
}

QString TLang::InfDatei(const QString &DataVerz)
{
    return DateiSprachkomponenteDatei(
        DataVerz, Sprachkuerzel, QStringLiteral("XLg") + Sprachkuerzel + QStringLiteral(".inf"));
}

QString TLang::Directory(const QString &ADataVerz)
{
    const QString inf = InfDatei(ADataVerz);
    const int p = int(inf.lastIndexOf(u'/'));
    return p < 0 ? QString() : inf.left(p + 1);
}

// "ChDeu" gives "Lang_Deu.txt", so codes that share these three letters share one table.
QString LangTabellenDatei(const QString &Kuerzel)
{
    return QStringLiteral("Lang_") + Kuerzel.mid(2, 3) + QStringLiteral(".txt");
}

void LoadLangFromTavro(TIntStr &Tabelle, const QString &Kuerzel)
{
    const QString datei = LangTabellenDatei(Kuerzel);
    QByteArray daten;
    GlobalTvzDataLesen(datei, daten);
    LogText(QStringLiteral("#LoadLangFromTavro from [") + datei + QLatin1Char(']'));
    Tabelle.SetText(ansiToUnicode(daten));
}

// Has to run again after a TLang was destroyed, because the destructor replaces the hook.
void InstalliereSprachTextHook() { GlobalHoleText = sprachTextHolen; }

void SpracheLaden(const QString &Kuerzel)
{
    if (!GlobalLang)
        return;
    GlobalLang->LangCreate(GlobalState.GetDataVerz(), Kuerzel);
    SetzeSprachverzeichnisse();
}

void SpracheZuruecksetzen()
{
    if (GlobalLang)
        GlobalLang->LangReset();
}

void SetzeSprachverzeichnisse()
{
    if (!GlobalState.F)
        return;
    TFolderStorage &f = *GlobalState.F;
    f.SetFolder(vt7XLangSrc, TLang::Directory(f.Get_V(vt1Exe)));
    const QString komp = TLowLang::SprachDesc ? TLowLang::SprachDesc->Kompname : QString();
    // Without a current component komp is empty and this is the component folder itself; the copy
    // below is then skipped.
    f.SetFolder(vt7XLangWork, pfad(f.Get_V(vt3MyKompData), komp));
    // Both folders are read back from f, so they must have been set before this call.
    if (!komp.isEmpty() && GlobalCopyComponent(f.Get_V(vt7XLangSrc), f.Get_V(vt7XLangWork), komp)) {
        if (GlobalState.FKfg)
            GlobalState.FKfg->SetString(ksOnlineHilfeStatus, QString());
    }
    f.SetFolder(vt7Hilfe, f.Get_V(vt7XLangWork));
}

bool HatSpracheRechtschreibung(const TBibDesc &Desc)
{
    const QString code = TLowLang::KuerzelAnhandSprachkomponenteDesc(Desc);
    // For the code "ChDeu" this is XLgChDeu/ChDeu132.spl below the data folder.
    const QString datei = pfad(pfad(GlobalState.GetDataVerz(), QStringLiteral("XLg") + code),
                               code + QStringLiteral("132.spl"));
    return !vorhanden(datei).isEmpty();
}

void DeutscheSprachkomponenteWaehlen(std::vector<TBibDesc> &Liste)
{
    GlobalState.DeutscheXLgPrio = 0;
    // The highest BMin wins, and the first entry wins a tie: priorities 2, 5, 5 select the second.
    // Since the comparison starts from 0, an entry with BMin 0 is not chosen.
    for (TBibDesc &d : Liste) {
        // The byte after the language byte serves as the priority.
        if (HatSpracheRechtschreibung(d) && d.Sprache == 1
            && d.BMin > GlobalState.DeutscheXLgPrio) {
            // Points into Liste, so it holds only until the vector is changed or destroyed.
            GlobalState.DeutscheXLgDesc = &d;
            GlobalState.DeutscheXLgPrio = d.BMin;
        }
    }
}

void SprachkomponentenAusZeilen(const QStringList &Zeilen, std::vector<TBibDesc> &Liste)
{
    Liste.clear();
    for (const QString &zeile : Zeilen) {
        if (zeile.isEmpty() || zeile.startsWith(QLatin1Char(';')))
            continue;
        const qsizetype e = zeile.indexOf(QLatin1Char('='));
        // The component name is the part before "="; a line without one is taken whole.
        const QString name = (e >= 0 ? zeile.left(e) : zeile).trimmed();
        if (!name.startsWith(QLatin1String("XLg"), Qt::CaseInsensitive))
            continue;
        const TBibDesc *d = GlobalDescHandler->SucheDescAnhandKompname(name);
        // The lookup answers the reference index when nothing matches.
        if (d && d->Kompname.compare(name, Qt::CaseInsensitive) == 0)
            Liste.push_back(*d);
    }
}

void SprachkomponentenAusEinbindung(std::vector<TBibDesc> &Liste)
{
    QStringList zeilen;
    if (const std::shared_ptr<IVeskIni> ini = GlobalVeskIni) {
        // Changes the current section of the shared settings object, and it stays selected
        // afterwards.
        ini->SetCurSubKey(QStringLiteral("Komponenten32"));
        ini->ReadSectionValues(zeilen);
    }
    SprachkomponentenAusZeilen(zeilen, Liste);
}

void SprachkomponenteErmitteln()
{
    GlobalState.SprachkomponentenDescArray.clear();
    GlobalState.SprachKomponenten.clear();
    GlobalState.ASprachKomponenten.clear();
    // Must be dropped together with the array, since it may point to one of its elements.
    GlobalState.DeutscheXLgDesc = nullptr;
    if (HoleSprachkomponenten)
        HoleSprachkomponenten(GlobalState.SprachkomponentenDescArray);
    for (const TBibDesc &d : GlobalState.SprachkomponentenDescArray) {
        // Fixed width keeps every code at the position of its number.
        GlobalState.SprachKomponenten +=
            TLowLang::KuerzelAnhandSprachkomponenteDesc(d).leftJustified(5, QLatin1Char(' '), true);
        // Filled in step with the padded codes: the code of entry i starts at position 5 * i, its
        // number is element i.
        GlobalState.ASprachKomponenten.append(QString::number(d.BibNr));
    }
    // Runs after the array is complete, because adding elements could invalidate the pointer
    // chosen here.
    DeutscheSprachkomponenteWaehlen(GlobalState.SprachkomponentenDescArray);
    if (TLowLang::SprachDesc && TLowLang::SprachDesc->Sprache == 1 && GlobalState.DeutscheXLgDesc
        && GlobalLang) {
        // The list is rebuilt on every call, so the current descriptor is a
        // copy of its own, never an element of the list.
        static TBibDesc gewaehlt;
        gewaehlt = *GlobalState.DeutscheXLgDesc;
        GlobalLang->SetSprachkompDesc(&gewaehlt);
    }
}
