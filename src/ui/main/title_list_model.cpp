#include "ui/main/title_list_model.h"

#include <algorithm>
#include <numeric>

#include "store/collation.h"
#include "ui/main/text.h"

namespace {

struct TColumn {
    QString Caption;
    int Width;
    Qt::Alignment Alignment;
};

const std::array<TColumn, 6>& Columns() {
    static const std::array<TColumn, 6> columns = {{
        {QStringLiteral("Nombre"), 190, Qt::AlignLeft},
        {QStringLiteral("nº Cds"), 45, Qt::AlignHCenter},
        {QStringLiteral("Min. Cds"), 53, Qt::AlignHCenter},
        {QStringLiteral("Crack"), 40, Qt::AlignHCenter},
        {QStringLiteral("F. Color"), 50, Qt::AlignLeft},
        {QStringLiteral("Otros"), 207, Qt::AlignLeft},
    }};
    return columns;
}

bool IsColumn(int column) {
    return column >= 0 && column < int(Columns().size());
}

// The stored bytes shown in a column, in the order of the columns.
const std::string& ColumnBytes(const TTitleRecord& record, int column) {
    switch (column) {
        case 1:
            return record.CdCount;
        case 2:
            return record.CdMinutes;
        case 3:
            return record.Crack;
        case 4:
            return record.ColourFormat;
        case 5:
            return record.Others;
        default:
            return record.Name;
    }
}

}  // namespace

TTitleListModel::TTitleListModel(QObject* parent) : QAbstractTableModel(parent) {}

void TTitleListModel::SetTitles(std::vector<TTitleRecord> titles) {
    beginResetModel();
    records_ = std::move(titles);
    texts_.clear();
    texts_.reserve(records_.size());
    for (const TTitleRecord& record : records_) {
        TRowTexts& row = texts_.emplace_back();
        for (int column = 0; column < int(row.size()); ++column) {
            row[column] = FromCp1252(ColumnBytes(record, column));
        }
    }
    endResetModel();
}

void TTitleListModel::Clear() {
    SetTitles({});
}

const TTitleRecord& TTitleListModel::Record(int row) const {
    return records_.at(row);
}

QString TTitleListModel::CellText(int row, int field) const {
    return texts_.at(row).at(field + 1);
}

int TTitleListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(records_.size());
}

int TTitleListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(Columns().size());
}

QVariant TTitleListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    switch (role) {
        case Qt::DisplayRole:
            return texts_[index.row()][index.column()];
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Columns()[index.column()].Alignment | Qt::AlignVCenter);
        default:
            return {};
    }
}

QVariant TTitleListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || !IsColumn(section)) {
        return {};
    }
    switch (role) {
        case Qt::DisplayRole:
            return Columns()[section].Caption;
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Columns()[section].Alignment | Qt::AlignVCenter);
        case Qt::InitialSortOrderRole:
            return Qt::AscendingOrder;
        default:
            return {};
    }
}

void TTitleListModel::sort(int column, Qt::SortOrder order) {
    if (!IsColumn(column)) {
        return;
    }
    std::vector<int> sortedRows(records_.size());
    std::iota(sortedRows.begin(), sortedRows.end(), 0);
    std::stable_sort(sortedRows.begin(), sortedRows.end(), [&](int a, int b) {
        const int comparison =
            CompareTitleNames(ColumnBytes(records_[a], column), ColumnBytes(records_[b], column));
        return order == Qt::AscendingOrder ? comparison < 0 : comparison > 0;
    });

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<TTitleRecord> records;
    std::vector<TRowTexts> texts;
    records.reserve(records_.size());
    texts.reserve(texts_.size());
    std::vector<int> newRow(records_.size());
    for (int row : sortedRows) {
        newRow[row] = int(records.size());
        records.push_back(std::move(records_[row]));
        texts.push_back(std::move(texts_[row]));
    }
    records_ = std::move(records);
    texts_ = std::move(texts);
    for (const QModelIndex& oldIndex : persistentIndexList()) {
        changePersistentIndex(oldIndex, index(newRow[oldIndex.row()], oldIndex.column()));
    }
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int TTitleListModel::ColumnWidth(int column) {
    return Columns().at(column).Width;
}
