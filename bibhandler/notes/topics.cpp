/*
 * Keeps the topic index in memory as a sorted list and carries out the file operations that belong
 * to its entries. Import turns the lines of the index file into topic objects, the first line
 * choosing between tab-separated and fixed-column parsing, and Export writes the list back
 * tab-separated. Creating, renaming and deleting a topic first turn its name into a path through
 * ThemaPfad, touch the disk, and then change the list. They do not write the index, so a caller
 * must call Export afterwards to keep the change. An index that could not be read sets Ungueltig,
 * which makes Export refuse.
 */
#include "bibhandler/notes/topics.h"

#include "bibhandler/notes/notes_store.h"
#include "core/int_parse.h"
#include "core/language.h"
#include "core/text_codec.h"
#include "core/vocabulary/last_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int32_t kTextPseudoThema = 13040499;
constexpr int32_t kTextAllgemein = 13040498;

QString languageText(int32_t Nr, const char16_t *Vorgabe)
{
    const QString s = TLang::HoleStringW(Nr);
    return s.isEmpty() ? QString::fromUtf16(Vorgabe) : s;
}

int32_t numberOrZero(const QString &S) { return parseDelphiIntDef(QStringView(S).trimmed(), 0); }

// Von is a 1-based column. Columns beyond the end of the line give an empty string, so a short
// line needs no check here.
QString fixedField(const QString &Zeile, int Von, int Anzahl)
{
    return Zeile.mid(Von - 1, Anzahl).trimmed();
}

} // namespace

// --- TThema -----------------------------------------------------------------------

void TThema::ImportVonZeileNeu(const QString &Zeile)
{
    // Splits name, description and count at the first two tabs: "lob\tPsalmen\t12" gives "lob",
    // "Psalmen" and 12. With one tab the count is 0; with none the whole line is the name.
    const qsizetype t1 = Zeile.indexOf(u'\t');
    FDatei = t1 < 0 ? Zeile : Zeile.left(t1);
    FBezeichnung.clear();
    QString anzahl;
    if (t1 >= 0) {
        const qsizetype t2 = Zeile.indexOf(u'\t', t1 + 1);
        FBezeichnung = t2 < 0 ? Zeile.mid(t1 + 1) : Zeile.mid(t1 + 1, t2 - t1 - 1);
        if (t2 >= 0)
            anzahl = Zeile.mid(t2 + 1);
    }
    FAnzahl = numberOrZero(anzahl);
}

void TThema::ImportVonZeileAlt(const QString &Zeile)
{
    // Columns 1-8 hold the name, 9-54 the description and 55-60 the count, so a complete line has
    // 60 characters.
    FDatei = fixedField(Zeile, 1, 8);
    FBezeichnung = fixedField(Zeile, 9, 46);
    FAnzahl = numberOrZero(fixedField(Zeile, 55, 6));
}

QString TThema::ExportZuZeileNeu() const
{
    // Field order and tabs must match what ImportVonZeileNeu splits.
    return FDatei + u'\t' + FBezeichnung + u'\t' + QString::number(FAnzahl);
}

QString TThema::ExportZuZeileAlt() const
{
    return FDatei.leftJustified(9) + FBezeichnung.leftJustified(46)
           + QString::number(FAnzahl).rightJustified(5);
}

QString TThema::DebugString() const
{
    return FDatei + u'|' + FBezeichnung + u'|' + QString::number(FAnzahl);
}

// --- TThemaList -----------------------------------------------------------------

int TThemaComparer::Compare(const IThemaPtr &A, const IThemaPtr &B) const
{
    switch (FItemSortIndex) {
    case tsiDatei:
        // Names differing only in case compare as equal here, while Suchen tells them apart.
        return QString::localeAwareCompare(A->GetDatei().toLower(), B->GetDatei().toLower());
    case tsiBezeichnung:
        return QString::localeAwareCompare(A->GetBezeichnung(), B->GetBezeichnung());
    case tsiAnzahl:
        // Compared rather than subtracted, as a difference of two int32_t values could overflow. A
        // count of -1, as Neu stores it, sorts before 0.
        return A->GetAnzahl() < B->GetAnzahl() ? -1 : (A->GetAnzahl() > B->GetAnzahl() ? 1 : 0);
    }
    return 0;
}

void TThemaList::Delete(int Index)
{
    if (Index >= 0 && Index < Count())
        FItems.erase(FItems.begin() + Index);
}

int TThemaList::Add(const IThemaPtr &Thema)
{
    // The binary search relies on FItems being ordered by the comparer's current key. Adding a
    // count of 3 to 1, 3, 3, 5 gives index 3, behind its equals.
    auto it = std::upper_bound(
        FItems.begin(), FItems.end(), Thema,
        [this](const IThemaPtr &a, const IThemaPtr &b) { return FComparer.Compare(a, b) < 0; });
    it = FItems.insert(it, Thema);
    return int(it - FItems.begin());
}

void TThemaList::AddThema(const QString &Datei, const QString &Bez, int32_t Anzahl)
{
    IThemaPtr t = NeuesThema();
    t->SetDatei(Datei);
    t->SetBezeichnung(Bez);
    t->SetAnzahl(Anzahl);
    Add(t);
}

void TThemaList::Put(int Index, const QString &Datei, const QString &Bez, int32_t Anzahl)
{
    if (Index < 0 || Index >= Count())
        return;
    // The listed object itself is changed, so anyone holding a pointer obtained from Item sees the
    // new values too.
    IThemaPtr &t = FItems[size_t(Index)];
    t->SetDatei(Datei);
    t->SetBezeichnung(Bez);
    t->SetAnzahl(Anzahl);
}

void TThemaList::SetTThemaSortIndex(TThemaSortIndex AItemSortIndex)
{
    // The key is switched before sorting because Add searches by the same comparer. The stable
    // sort leaves topics with equal keys in their previous order.
    FComparer.FItemSortIndex = AItemSortIndex;
    std::stable_sort(FItems.begin(), FItems.end(), [this](const IThemaPtr &a, const IThemaPtr &b) {
        return FComparer.Compare(a, b) < 0;
    });
}

void TThemaList::ImportFromStringNew(const QStringList &SL, QString &AktThema)
{
    AktThema.clear();
    if (SL.size() < 2)
        return;
    AktThema = SL[1];
    for (qsizetype i = 2; i < SL.size(); ++i) {
        IThemaPtr t = NeuesThema();
        t->ImportVonZeileNeu(SL[i]);
        Add(t);
    }
}

void TThemaList::ImportFromStringOld(const QStringList &SL, QString &AktThema)
{
    AktThema.clear();
    if (SL.size() < 2)
        return;
    AktThema = SL[1];
    for (qsizetype i = 2; i < SL.size(); ++i) {
        if (SL[i].isEmpty())
            continue;
        // Padding to 60 columns lets a line without a count still be cut by column. Its last
        // character is then a blank, which becomes "0", so the count reads as 0.
        QString z = SL[i].leftJustified(60);
        if (!z.back().isDigit())
            z.back() = u'0';
        IThemaPtr t = NeuesThema();
        t->ImportVonZeileAlt(z);
        Add(t);
    }
}

IThemaPtr NeuesThema() { return std::make_shared<TThema>(); }

IThemaListPtr NeueThemaListe() { return std::make_shared<TThemaList>(); }

// --- TThemenZ --------------------------------------------------------------------

IThemaPtr TThemenZ::HoleThema(int Index) const
{
    if (Index >= 0 && Index < Count())
        return Coll->Item(Index);
    IThemaPtr t = NeuesThema();
    // The text is parsed like an old index line: the eight dashes land in the name columns, the
    // rest in the description, and the "0" put in column 60 gives the count. Each call builds a
    // new object, so changing it does not affect the list.
    QString z =
        languageText(kTextPseudoThema, u"-------- <<< Allgemeine Notizen >>>").leftJustified(60);
    if (!z.back().isDigit())
        z.back() = u'0';
    t->ImportVonZeileAlt(z);
    return t;
}

int TThemenZ::Suchen(const QString &Datei) const
{
    // A linear search, since the list may be sorted by description or count instead of name.
    for (int i = 0; i < Count(); ++i)
        if (Coll->Item(i)->GetDatei() == Datei)
            return i;
    return -1;
}

void TThemenZ::SetAnzahlAktuellesThema(int32_t A)
{
    const int i = Suchen(AktThema);
    if (i >= 0)
        Coll->Item(i)->SetAnzahl(A);
}

QString TThemenZ::ThemaBezeichnung() const
{
    return AktThema.isEmpty() ? languageText(kTextAllgemein, u"<allgemein>") : AktThema;
}

// --- TThemenFile -----------------------------------------------------------------

bool ThemaNameGueltig(const QString &Name)
{
    // The length counts UTF-16 units: 100 pass, 101 do not. ".." is refused anywhere, so "a..b"
    // fails as well.
    if (Name.isEmpty() || Name.size() > kThemaNameMaxLaenge || Name.startsWith(u'.')
        || Name.contains(u".."))
        return false;
    for (QChar c : Name) {
        const char16_t u = c.unicode();
        if (u < 32 || u == 0x7F || QStringView(u"/\\:*?\"<>|").contains(c))
            return false;
    }
    // Refuses names with white space at either end.
    return Name.trimmed() == Name;
}

QString TThemenFile::ThemaPfad(const QString &Datei, const QString &Ext) const
{
    if (!ThemaNameGueltig(Datei) || Verzeichnis.isEmpty()) {
        SetzeFehlerMitText(feDateiDefekt, Datei);
        return {};
    }
    const QString pfad = Verzeichnis + u'/' + Datei + u'.' + Ext;
    // An existing entry must not lead out of the folder (a link elsewhere).
    const QFileInfo fi(pfad);
    // exists() follows links and is false for a dangling one, hence the second test. A name with
    // no entry yet passes, which Neu needs to create the file.
    if (fi.exists() || fi.isSymLink()) {
        const QString ziel = fi.canonicalFilePath();
        // A dangling link has no canonical path. Otherwise the resolved file must lie directly in
        // the folder, not in a subfolder; the folder is resolved too, as it may itself be reached
        // through a link.
        if (ziel.isEmpty() || QFileInfo(ziel).absolutePath() != QDir(Verzeichnis).canonicalPath()) {
            SetzeFehlerMitText(feDateiDefekt, Datei);
            return {};
        }
    }
    return pfad;
}

void TThemenFile::Import(const QString &Pfad, const QString &Name)
{
    // The names are kept, so a later Import or Export without arguments uses the same file.
    if (!Pfad.isEmpty())
        Verzeichnis = Pfad;
    if (!Name.isEmpty())
        DateiName = Name;
    if (DateiName.isEmpty() || Verzeichnis.isEmpty())
        return;
    const QString datei = Verzeichnis + u'/' + DateiName + QStringLiteral(".thn");
    // Missing is no error; a folder that cannot be reached is.
    switch (NotizDateiZustand(datei)) {
    case TNotizDateiZustand::Fehlt:
        return;
    case TNotizDateiZustand::Unerreichbar:
        Ungueltig = true;
        SetzeFehlerMitText(feLesefehler, datei);
        return;
    case TNotizDateiZustand::Da:
        break;
    }
    QByteArray bytes;
    if (!readFileBytes(datei, bytes)) {
        Ungueltig = true;
        SetzeFehlerMitText(feLesefehler, datei);
        return;
    }
    const QStringList zeilen = splitLines(decodeText(bytes));
    if (zeilen.isEmpty())
        return;
    // Any first line other than the old header is read as the tab-separated form.
    if (zeilen[0] == QString::fromUtf16(kThemenDateiKopfAlt))
        Coll->ImportFromStringOld(zeilen, AktThema);
    else
        Coll->ImportFromStringNew(zeilen, AktThema);
}

void TThemenFile::Export(const QString &Pfad, const QString &Name)
{
    if (!Pfad.isEmpty())
        Verzeichnis = Pfad;
    if (!Name.isEmpty())
        DateiName = Name;
    // After a failed read the list may lack topics that the file still holds; writing it would
    // lose them.
    if (Ungueltig) {
        SetzeFehler(feNotizenUngueltig);
        return;
    }
    if (DateiName.isEmpty() || Verzeichnis.isEmpty())
        return;
    // Same layout as ImportFromStringNew expects: header, current topic, then one line per topic
    // in list order.
    QStringList zeilen{QString::fromUtf16(kThemenDateiKopf), AktThema};
    for (int i = 0; i < Count(); ++i)
        zeilen << Coll->Item(i)->ExportZuZeileNeu();
    NotizDateiSchreiben(Verzeichnis + u'/' + DateiName + QStringLiteral(".thn"),
                        encodeText(joinLines(zeilen), TextEncoding::Utf8, true));
}

void TThemenFile::Neu(const QString &Datei, const QString &Bez)
{
    const QString pfad = ThemaPfad(Datei);
    if (pfad.isEmpty()) {
        SetzeFehlerMitText(feDateiFehlt, Datei);
        return;
    }
    if (QFileInfo::exists(pfad)) {
        // The notes in an existing file are not counted here, so the count is -1 instead of the 0
        // given to a new file.
        Coll->AddThema(Datei, Bez, -1);
        return;
    }
    const QByteArray inhalt = encodeText(
        QString::fromUtf16(kNotizDateiKopf) + QStringLiteral("\r\n"), TextEncoding::Utf8, true);
    bool ok = false;
    for (int versuch = 0; versuch < 2 && !ok; ++versuch) {
        // Never truncate a file that appeared meanwhile.
        QFile f(pfad);
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            ok = f.write(inhalt) == inhalt.size() && f.flush();
            f.close();
            // A partly written file must go before the second attempt: NewOnly would fail on it,
            // and the branch below would then list it as an existing topic.
            if (!ok)
                f.remove();
        } else if (QFileInfo::exists(pfad)) {
            Coll->AddThema(Datei, Bez, -1);
            return;
        }
    }
    if (!ok) {
        SetzeFehlerMitText(feDateiFehlt, pfad);
        return;
    }
    Coll->AddThema(Datei, Bez, 0);
}

void TThemenFile::Umbenennen(int Index, const QString &DAlt, int32_t Anz, const QString &Besch,
                             const QString &DNeu)
{
    // With an unchanged name there is no file to move, and a rename onto itself would be refused
    // as an existing target.
    if (DAlt == DNeu) {
        Coll->Put(Index, DNeu, Besch, Anz);
        return;
    }
    const QString alt = ThemaPfad(DAlt);
    if (alt.isEmpty())
        return;
    const QString neu = ThemaPfad(DNeu);
    if (neu.isEmpty())
        return;
    if (!DateiUmbenennenOhneErsetzen(alt, neu)) {
        SetzeFehlerMitText(feDateiDefekt, DNeu);
        return;
    }
    // The list changes after the file has moved, so a failed rename leaves both as they were. The
    // entry is removed and added again because the new name may sort elsewhere. Index must belong
    // to DAlt; this is not checked.
    Coll->Delete(Index);
    Coll->AddThema(DNeu, Besch, Anz);
}

void TThemenFile::Loesche(int Index, const QString &Datei)
{
    const QString pfad = ThemaPfad(Datei);
    // A name refused by ThemaPfad leaves the list entry in place as well.
    if (pfad.isEmpty())
        return;
    QFile::remove(pfad);
    if (AktThema == Datei)
        AktThema.clear();
    Coll->Delete(Index);
}

bool DateiUmbenennenOhneErsetzen(const QString &Alt, const QString &Neu)
{
    const QByteArray a = QFile::encodeName(Alt), n = QFile::encodeName(Neu);
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, n.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // EINVAL and ENOSYS mean that the file system or kernel lacks this kind of rename, so the
    // fallback is tried. Any other error, such as an existing target or a missing source, is final
    // and stays in errno.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
#endif
    // A file system without the no-replace rename: a hard link fails on an
    // existing target just the same.
    if (::link(a.constData(), n.constData()) == 0) {
        ::unlink(a.constData());
        return true;
    }
    if (errno == EEXIST)
        return false;
    // Reached when hard links fail for another reason, for instance on a file system without them.
    // Plain rename replaces a target, so existence is tested first, dangling links included, and
    // errno is set by hand to report it like the other ways do.
    if (QFileInfo::exists(Neu) || QFileInfo(Neu).isSymLink()) {
        errno = EEXIST;
        return false;
    }
    return ::rename(a.constData(), n.constData()) == 0;
}
