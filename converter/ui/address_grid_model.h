#pragma once
// A read-only grid model over address-card rows: the 20 columns Feld1 ..
// Markierung10, marks shown as "Ja" or "Nein".

#include "wordproc/addresscard/address_packet.h"

#include <QAbstractTableModel>
#include <QList>

class AddressGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setRows(const QList<AddressCardRow> &rows);
    const QList<AddressCardRow> &rows() const { return rows_; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QList<AddressCardRow> rows_;
};
