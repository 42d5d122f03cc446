/*
 * Holds the address entries in a table model, shows them sorted and filtered through a proxy, and
 * lets one data module open, convert, save and close the XML packet behind them. Initialisieren
 * must set the file names before PruefenUndOeffnen, which looks at what files exist, converts or
 * creates a packet and then loads it through Active. Edits go into the model and raise its
 * Geaendert flag; Speichern, NotActive and the module's destructor write the rows back while that
 * flag is set. FGeladen remembers the file the rows came from, so a later change of folder does
 * not redirect unsaved rows.
 */
#include "wordproc/addresscard/address_card_module.h"

#include "core/message_dialogs.h"
#include "core/program_state.h"
#include "platform/paths.h"
#include "platform/process.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QThread>

namespace {

const QString kFormatGeaendert = QStringLiteral(
    "Das Format der Datenbank hat sich geändert. Diese wird nun konvertiert.\n"
    "Es sind keine weiteren Eingaben Ihrerseits erforderlich.");
const QString kKonvertierenFehlgeschlagen = QStringLiteral(
    "Das Konvertieren ist fehlgeschlagen. Bitte geben Sie Ihre Daten neu ein oder "
    "fragen beim Support an.");
const QString kKeineDatenbank = QStringLiteral(
    "Es existiert noch keine Datenbank! Soll nun eine angelegt werden?");

// An empty folder yields the bare name, which the system would resolve against the current folder;
// PruefenUndOeffnen therefore stops early when Verzeichnis is empty.
QString mitName(const QString &Ordner, const QString &Name)
{
    if (Ordner.isEmpty())
        return Name;
    return Ordner.endsWith(u'/') ? Ordner + Name : Ordner + u'/' + Name;
}

// Old tables may come from a case-blind file system.
QString alteTabelle(const QString &Pfad) { return platform::findPathCaseInsensitive(Pfad); }

// A snapshot of which table files exist. It does not follow the disk, so it has to be taken again
// after each step that may create a file.
struct Vorhanden {
    bool FFD = false, FF2 = false, XML = false;
};

Vorhanden notieren(const TDataModuleAdresskartei &Dm)
{
    return {!alteTabelle(Dm.DateinameFFD).isEmpty(), !alteTabelle(Dm.DateinameFF2).isEmpty(),
            QFileInfo(Dm.DateinameXML).isFile()};
}

// Runs the program on a worker thread and keeps the user interface alive
// until it ends.
platform::ProcessResult laufenLassen(const QString &Programm, const QStringList &Argumente,
                                     int Zeitlimit, const QString &Ordner)
{
    // The worker writes into this local by reference. That holds because the function does not
    // return before wait() has seen the thread end.
    platform::ProcessResult ergebnis;
    QEventLoop schleife;
    QThread *t = QThread::create(
        [&] { ergebnis = platform::runProcess(Programm, Argumente, Zeitlimit, Ordner); });
    // The queued connection matters: if the thread ends just before exec(), the quit is still
    // waiting in the event queue and ends the loop. A direct quit() would come before the loop
    // runs and be lost, leaving exec() waiting for good.
    QObject::connect(t, &QThread::finished, &schleife, &QEventLoop::quit, Qt::QueuedConnection);
    t->start();
    if (!t->isFinished())
        schleife.exec();
    t->wait();
    delete t;
    return ergebnis;
}

} // namespace

// --- TAdresskarteiModell

int TAdresskarteiModell::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(FZeilen.size());
}

int TAdresskarteiModell::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kAddressColumns;
}

QString TAdresskarteiModell::MarkierungText(const std::optional<bool> &Wert)
{
    if (!Wert)
        return {};
    return *Wert ? QStringLiteral("Ja") : QStringLiteral("Nein");
}

// Turns a field name into a column by comparing it with the generated names, without regard to
// case or outer blanks. With ten text columns, "Markierung3" gives 12.
int TAdresskarteiModell::SpalteVon(const QString &Feldname)
{
    for (int c = 0; c < kAddressColumns; ++c)
        if (addressColumnName(c).compare(Feldname.trimmed(), Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

QVariant TAdresskarteiModell::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= FZeilen.size())
        return {};
    const AddressCardRow &z = FZeilen[index.row()];
    const int c = index.column();
    // Text columns come first and the markings follow, so a marking's place in marks is the column
    // less kAddressTextColumns.
    if (c < kAddressTextColumns) {
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return z.texts[size_t(c)].value_or(QString());
        return {};
    }
    const std::optional<bool> &m = z.marks[size_t(c - kAddressTextColumns)];
    if (role == Qt::DisplayRole)
        return MarkierungText(m);
    if (role == Qt::EditRole)
        return m.value_or(false);
    return {};
}

// Accepts an edit from a view. A value equal to the stored one returns true without raising
// Geaendert or sending a signal, so merely leaving an editor does not cause a write.
bool TAdresskarteiModell::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= FZeilen.size())
        return false;
    AddressCardRow &z = FZeilen[index.row()];
    const int c = index.column();
    if (c < kAddressTextColumns) {
        // An emptied field is null again, as the packet keeps it.
        const QString s = value.toString().left(kAddressTextWidth);
        std::optional<QString> neu;
        if (!s.isEmpty())
            neu = s;
        if (z.texts[size_t(c)] == neu)
            return true;
        z.texts[size_t(c)] = neu;
    } else {
        const bool b = value.toBool();
        std::optional<bool> &m = z.marks[size_t(c - kAddressTextColumns)];
        // An unset marking stays unset while it is left unchecked.
        if (m.value_or(false) == b)
            return true;
        // From here the marking has a value: checking and unchecking it again leaves false, not
        // unset.
        m = b;
    }
    Geaendert = true;
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags TAdresskarteiModell::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

QVariant TAdresskarteiModell::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0
        || section >= kAddressColumns)
        return QAbstractTableModel::headerData(section, orientation, role);
    // A column without a title of its own falls back to its field name. Titles are not part of the
    // packet, which is why setHeaderData leaves Geaendert alone.
    const QString &t = FTitel[size_t(section)];
    return t.isEmpty() ? addressColumnName(section) : t;
}

bool TAdresskarteiModell::setHeaderData(int section, Qt::Orientation orientation,
                                        const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || role != Qt::EditRole || section < 0
        || section >= kAddressColumns)
        return false;
    FTitel[size_t(section)] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

bool TAdresskarteiModell::insertRows(int row, int count, const QModelIndex &parent)
{
    // row may equal the size, which appends. The begin and end calls must enclose the change so
    // that the proxy can keep its row mapping right.
    if (parent.isValid() || row < 0 || row > FZeilen.size() || count < 1)
        return false;
    beginInsertRows(parent, row, row + count - 1);
    for (int i = 0; i < count; ++i)
        FZeilen.insert(row, AddressCardRow{});
    endInsertRows();
    Geaendert = true;
    return true;
}

bool TAdresskarteiModell::removeRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || row < 0 || count < 1 || row + count > FZeilen.size())
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    FZeilen.remove(row, count);
    endRemoveRows();
    Geaendert = true;
    return true;
}

void TAdresskarteiModell::SetzeZeile(int Zeile, const AddressCardRow &Wert)
{
    if (Zeile < 0 || Zeile >= FZeilen.size())
        return;
    // The copy is cut and emptied by the same rules as in setData before it is compared, so an
    // entry that differs only in overlong or empty text counts as unchanged.
    AddressCardRow r = Wert;
    for (std::optional<QString> &t : r.texts)
        if (t) {
            *t = t->left(kAddressTextWidth);
            if (t->isEmpty())
                t.reset();
        }
    if (FZeilen[Zeile] == r)
        return;
    FZeilen[Zeile] = r;
    Geaendert = true;
    emit dataChanged(index(Zeile, 0), index(Zeile, kAddressColumns - 1),
                     {Qt::DisplayRole, Qt::EditRole});
}

// Replaces the whole table, after loading or on closing. The rows then match the file, or there is
// none open, so Geaendert is cleared; rows with unsaved edits must be written before this call.
void TAdresskarteiModell::SetzeZeilen(QList<AddressCardRow> Zeilen)
{
    beginResetModel();
    FZeilen = std::move(Zeilen);
    endResetModel();
    Geaendert = false;
}

// --- TAdresskarteiDataset

TAdresskarteiDataset::TAdresskarteiDataset(QObject *parent) : QSortFilterProxyModel(parent)
{
    // Sorting uses the display text, so a marking column in ascending order runs unset, "Ja",
    // "Nein".
    setSortRole(Qt::DisplayRole);
    setDynamicSortFilter(true);
}

// Takes a row number of the source model, not of the proxy; -1 means none. The number is not
// adjusted when rows are inserted or removed, so the caller has to set it again.
void TAdresskarteiDataset::SetzeNeueZeile(int QuellZeile)
{
    FNeueZeile = QuellZeile;
    invalidate();
}

void TAdresskarteiDataset::SetFilter(const QString &Text)
{
    FFilter = Text;
    filterAnwenden();
}

void TAdresskarteiDataset::SetFiltered(bool Value)
{
    FFiltered = Value;
    filterAnwenden();
}

// Translates the filter text into a column once, so that filterAcceptsRow need not parse it for
// each row. "Markierung3 = 'true'" gives column 12; a text of another form gives -1, which lets
// all rows through even while FFiltered is set.
void TAdresskarteiDataset::filterAnwenden()
{
    // The only filter the dialogs set: one marking that is set.
    static const QRegularExpression muster(
        QStringLiteral("^\\s*(Markierung(?:[1-9]|10))\\s*=\\s*'true'\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = muster.match(FFilter);
    FFilterSpalte = m.hasMatch() ? TAdresskarteiModell::SpalteVon(m.captured(1)) : -1;
    invalidateFilter();
}

bool TAdresskarteiDataset::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (!FFiltered || FFilterSpalte < 0 || sourceRow == FNeueZeile)
        return true;
    const QModelIndex i = sourceModel()->index(sourceRow, FFilterSpalte, sourceParent);
    // Compares with the text that MarkierungText produces, so the two must change together. Unset
    // and "Nein" are both filtered out.
    return sourceModel()->data(i, Qt::DisplayRole).toString() == QLatin1String("Ja");
}

void TAdresskarteiDataset::SetIndexFieldNames(const QString &Feldname)
{
    FIndexFieldNames = Feldname;
    // An unknown or empty name gives -1, and sorting by column -1 returns the proxy to the order
    // of the source model.
    const int c = TAdresskarteiModell::SpalteVon(Feldname);
    sort(c, Qt::AscendingOrder);
}

// --- TDataModuleAdresskartei

TDataModuleAdresskartei::TDataModuleAdresskartei()
    : ClientDataSetAdresskartei(new TAdresskarteiModell), Dataset(new TAdresskarteiDataset)
{
    Dataset->setSourceModel(ClientDataSetAdresskartei);
}

TDataModuleAdresskartei::~TDataModuleAdresskartei()
{
    // Writes to FGeladen rather than DateinameXML, and without a message box, since this runs
    // while the application is being taken down.
    if (FOffen && ClientDataSetAdresskartei->Geaendert && !FGeladen.isEmpty())
        saveAddressPacket(FGeladen, ClientDataSetAdresskartei->Zeilen());
    delete Dataset;
    delete ClientDataSetAdresskartei;
}

// Sets names and touches no file. A table that is already open stays open; PruefenUndOeffnen
// notices the changed name and closes it.
void TDataModuleAdresskartei::Initialisieren()
{
    Verzeichnis = GlobalState.folder(vt5Personal);
    DateinameFFD = mitName(Verzeichnis, Tabellenname + QStringLiteral(".ffd"));
    DateinameFF2 = mitName(Verzeichnis, Tabellenname + QStringLiteral(".ff2"));
    DateinameXML = mitName(Verzeichnis, Tabellenname + QStringLiteral(".xml"));
}

// Leads from whatever files exist to an open table. Each stage runs only while the XML packet is
// missing: FlashFiler 1 file, .ff2 file, then the offer of an empty table. ZuMachen comes back
// true when no table could be opened, when the user declines, or when a call is already running.
void TDataModuleAdresskartei::PruefenUndOeffnen(bool &ZuMachen)
{
    ZuMachen = false;
    if (FPruefen) {
        ZuMachen = true;
        return;
    }
    // Restores the flag on every return path; without that, one early return would block later
    // calls.
    const QScopedValueRollback<bool> laeuft(FPruefen, true);
    // Without a personal folder the names would be taken relative to the
    // current folder.
    if (Verzeichnis.isEmpty()) {
        ZuMachen = true;
        return;
    }
    Vorhanden v = notieren(*this);
    if (v.FFD && !v.FF2 && !v.XML) {
        FF1FF2();
        v = notieren(*this);
    }
    if (v.FF2 && !v.XML) {
        Norvex();
        v = notieren(*this);
    }
    // A failed conversion also ends up here, so the user can still start with an empty table. Once
    // that packet exists, later calls skip the conversions.
    if (!v.XML) {
        if (FrageJaNeinText(nullptr, kKeineDatenbank) == mrYes) {
            QString fehler;
            if (!saveAddressPacket(DateinameXML, {}, &fehler))
                MeldungFehler(QStringLiteral("Die Adresskartei kann nicht angelegt werden."),
                              fehler);
        } else
            ZuMachen = true;
        v = notieren(*this);
    }
    if (!v.XML) {
        ZuMachen = true;
        return;
    }
    // Another personal folder since the last time: the old table goes first.
    if (FOffen && FGeladen != DateinameXML)
        NotActive();
    if (!Active())
        ZuMachen = true;
}

void TDataModuleAdresskartei::FF1FF2()
{
    // The outside upgrade tool does not exist on this system, so nothing is
    // converted and the message would promise what does not happen.
    KonvertierenFF1FF2();
}

void TDataModuleAdresskartei::KonvertierenFF1FF2()
{
    NotActive();
    // The table keeps its name; the caller goes on to offer a new one.
    MeldungFehler(kKonvertierenFehlgeschlagen,
                  QStringLiteral("Tabellen im Format FlashFiler 1 (%1) können auf diesem System "
                                 "nicht umgewandelt werden.")
                      .arg(QDir::toNativeSeparators(DateinameFFD)));
}

void TDataModuleAdresskartei::Norvex()
{
    MeldungInfo(kFormatGeaendert);
    KonvertierenNorvex();
}

QString TDataModuleAdresskartei::NorvexProgramm() const
{
    QStringList ordner;
    if (GlobalState.F) {
        ordner << GlobalState.F->Get_V(vt3KompProg) << GlobalState.F->Get_V(vt1Exe);
        const QString exe = GlobalState.F->Get_V(vt1Exe);
        // cleanPath drops a trailing slash so that path() yields the parent: "/build/app/" becomes
        // "/build/app", then "/build", and the folder tried is "/build/Norvex".
        if (!exe.isEmpty())
            ordner << mitName(QFileInfo(QDir::cleanPath(exe)).path(), QStringLiteral("Norvex"));
    }
    for (const QString &o : std::as_const(ordner)) {
        if (o.isEmpty())
            continue;
        const QString p = platform::findPathCaseInsensitive(mitName(o, QStringLiteral("Norvex")));
        if (!p.isEmpty() && platform::isExecutableFile(p))
            return p;
    }
    return {};
}

// Runs the converter and accepts its result only after reading it back. Call it only while no XML
// packet exists, because a failure removes DateinameXML.
void TDataModuleAdresskartei::KonvertierenNorvex()
{
    NotActive();
    const QString ff2 = alteTabelle(DateinameFF2);
    const QString programm = NorvexProgramm();
    // Doubles as the success flag: empty means no failure so far. Each failing branch must
    // therefore put some text in it, hence the fallback for an empty errorText below.
    QString grund;
    if (programm.isEmpty())
        grund = QStringLiteral("Das Programm Norvex wurde nicht gefunden.");
    else {
        // The converter gets the folder as one argument and runs as the
        // user: it writes only into the user's own folder.
        const platform::ProcessResult r = laufenLassen(programm, {Verzeichnis}, NorvexZeitlimit,
                                                       QFileInfo(programm).path());
        if (!r.started || !r.finished)
            grund = r.errorText.isEmpty() ? QStringLiteral("Norvex lief nicht bis zum Ende.")
                                          : r.errorText;
        else if (r.exitCode != 0)
            grund = QStringLiteral("Norvex endete mit dem Code %1.").arg(r.exitCode);
    }
    if (grund.isEmpty()) {
        // Success is a packet that reads; anything else would be taken for
        // the table and the old one set aside.
        QList<AddressCardRow> zeilen;
        QString fehler;
        if (!loadAddressPacket(DateinameXML, zeilen, &fehler))
            grund = fehler;
    }
    if (!grund.isEmpty()) {
        // There was no packet before; what a failed run left is not the table.
        QFile::remove(DateinameXML);
        MeldungFehler(kKonvertierenFehlgeschlagen, grund);
        return;
    }
    // The old table is put aside only after the packet has been read successfully. Should the
    // rename fail, the packet still takes precedence at the next opening.
    if (!ff2.isEmpty())
        QFile::rename(ff2, ff2 + QStringLiteral(".bak"));
}

void TDataModuleAdresskartei::SetzeIndex(const QString &Feldnamen)
{
    Dataset->SetIndexFieldNames(Feldnamen);
}

bool TDataModuleAdresskartei::Speichern()
{
    if (!FOffen || !ClientDataSetAdresskartei->Geaendert)
        return true;
    QString fehler;
    if (!saveAddressPacket(FGeladen, ClientDataSetAdresskartei->Zeilen(), &fehler)) {
        MeldungFehler(QStringLiteral("Die Adresskartei kann nicht gespeichert werden."), fehler);
        return false;
    }
    // Cleared only after a successful write, so a failed one is tried again at the next save or on
    // closing.
    ClientDataSetAdresskartei->Geaendert = false;
    return true;
}

void TDataModuleAdresskartei::NotActive()
{
    // Saving comes before anything is cleared; SetzeZeilen would otherwise drop the edits along
    // with the flag that marks them.
    if (!FOffen || !Speichern())
        return;
    FOffen = false;
    FGeladen.clear();
    ClientDataSetAdresskartei->SetzeZeilen({});
}

// Loads into a local list first, so the model and FOffen change only when the whole packet could
// be read. Calling it on an open table does nothing and returns true.
bool TDataModuleAdresskartei::Active()
{
    if (FOffen)
        return true;
    QList<AddressCardRow> zeilen;
    QString fehler;
    if (!loadAddressPacket(DateinameXML, zeilen, &fehler)) {
        // A table that does not read stays as it is: nothing is written over it.
        MeldungFehler(QStringLiteral("Die Adresskartei kann nicht gelesen werden."),
                      QDir::toNativeSeparators(DateinameXML) + QStringLiteral(": ") + fehler);
        return false;
    }
    ClientDataSetAdresskartei->SetzeZeilen(std::move(zeilen));
    FGeladen = DateinameXML;
    FOffen = true;
    return true;
}

TDataModuleAdresskartei &DmAdresskartei()
{
    static TDataModuleAdresskartei *dm = nullptr;
    if (!dm) {
        dm = new TDataModuleAdresskartei;
        // Freed (and written back) while the application still exists.
        qAddPostRoutine([] {
            delete dm;
            dm = nullptr;
        });
    }
    return *dm;
}
