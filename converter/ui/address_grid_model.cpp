/*
 * Serves address-card rows to a Qt view without editing. setRows copies a whole list in between
 * the two model-reset calls, and the view then pulls counts, cells and headers through the
 * overrides.
 */
#include "converter/ui/address_grid_model.h"

void AddressGridModel::setRows(const QList<AddressCardRow> &rows)
{
    beginResetModel();
    rows_ = rows;
    endResetModel();
}

int AddressGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int AddressGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kAddressColumns;
}

QVariant AddressGridModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rows_.size())
        return {};
    const AddressCardRow &row = rows_.at(index.row());
    const int c = index.column();
    // Columns below kAddressTextColumns index texts, the later ones index marks from 0. A null
    // entry gives an empty cell, so an unset mark differs from "Nein".
    if (c < kAddressTextColumns)
        return row.texts[c] ? QVariant(*row.texts[c]) : QVariant();
    const auto &mark = row.marks[c - kAddressTextColumns];
    if (!mark)
        return {};
    return *mark ? QStringLiteral("Ja") : QStringLiteral("Nein");
}

QVariant AddressGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return addressColumnName(section);
    return section + 1;
}
