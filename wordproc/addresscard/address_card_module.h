#pragma once
// The address card of the running program: the table "Adresskartei.xml" of
// the personal folder, held in memory while the program runs, and the way
// there from the older table files.

#include "wordproc/addresscard/address_packet.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QString>

#include <functional>
#include <memory>

// The entries as a table of 20 columns (Feld1..Feld10, Markierung1..
// Markierung10). The display text of a marking is "Ja" or "Nein" (empty when
// not set); its edit value is a bool.
class TAdresskarteiModell : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;
    bool insertRows(int row, int count, const QModelIndex &parent = {}) override;
    bool removeRows(int row, int count, const QModelIndex &parent = {}) override;

    const QList<AddressCardRow> &Zeilen() const { return FZeilen; }
    // One entry whole, so that the views sort and filter it once.
    void SetzeZeile(int Zeile, const AddressCardRow &Wert);
    void SetzeZeilen(QList<AddressCardRow> Zeilen);
    // Changed since it was loaded or last written.
    bool Geaendert = false;

    // Column of a field name ("Feld2", "Markierung10"); -1 for none.
    static int SpalteVon(const QString &Feldname);
    // "Ja", "Nein" or empty for a marking without a value.
    static QString MarkierungText(const std::optional<bool> &Wert);

private:
    QList<AddressCardRow> FZeilen;
    std::array<QString, kAddressColumns> FTitel;
};

// The entries as the dialogs see them: sorted by the index field and, while
// Filtered, only those the filter text "MarkierungN = 'true'" lets through.
class TAdresskarteiDataset : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit TAdresskarteiDataset(QObject *parent = nullptr);

    QString Filter() const { return FFilter; }
    void SetFilter(const QString &Text);
    bool Filtered() const { return FFiltered; }
    void SetFiltered(bool Value);
    QString IndexFieldNames() const { return FIndexFieldNames; }
    void SetIndexFieldNames(const QString &Feldname);
    // A new entry not yet taken over shows whatever the filter says.
    void SetzeNeueZeile(int QuellZeile);
    int NeueZeile() const { return FNeueZeile; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    void filterAnwenden();
    QString FFilter;
    bool FFiltered = false;
    int FFilterSpalte = -1; // the marking column the filter asks for
    QString FIndexFieldNames;
    int FNeueZeile = -1;
};

class TDataModuleAdresskartei {
public:
    TDataModuleAdresskartei();
    // Writes back what is still unsaved.
    ~TDataModuleAdresskartei();
    TDataModuleAdresskartei(const TDataModuleAdresskartei &) = delete;
    TDataModuleAdresskartei &operator=(const TDataModuleAdresskartei &) = delete;

    TAdresskarteiModell *ClientDataSetAdresskartei;
    TAdresskarteiDataset *Dataset;
    QString Verzeichnis;
    QString Tabellenname = QStringLiteral("Adresskartei");
    QString DateinameFFD, DateinameFF2, DateinameXML;

    void Initialisieren();
    void PruefenUndOeffnen(bool &ZuMachen);
    void FF1FF2();
    void Norvex();
    void KonvertierenFF1FF2();
    void KonvertierenNorvex();
    void SetzeIndex(const QString &Feldnamen);
    // Closing writes the table back when it has changes; a table that
    // cannot be written stays open, so nothing is lost.
    void NotActive();
    bool Active();
    bool IstOffen() const { return FOffen; }
    // Writes the table when it has changes; false (after the message) when
    // it could not.
    bool Speichern();

    // Where the converter program lies: the component program folder, the
    // program's own folder, or, in the build tree, its folder beside ours.
    // Empty when there is none.
    QString NorvexProgramm() const;

    // The longest wait for the converter, in milliseconds.
    int NorvexZeitlimit = 120000;

private:
    bool FOffen = false;
    // The conversion serves the event loop, so the main window's command can
    // come again meanwhile.
    bool FPruefen = false;
    QString FGeladen; // the file the table was read from
};

// The program's one data module; made on first use, freed with the application.
TDataModuleAdresskartei &DmAdresskartei();
