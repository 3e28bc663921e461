/*
 * Holds a platform's title records and their display texts in two parallel vectors, row for row,
 * and serves them to the view as a six-column table. SetTitles replaces the whole list but touches
 * only the differing stretch when it is short. ReplaceNamed swaps in the records of given names at
 * their places in name order. The sort method reorders the rows by any column and carries
 * persistent indexes along. Each row's bytes are converted from Windows-1252 once, when the record
 * arrives, so data() never converts. nameOrder_ is set by SetTitles and cleared by sort.
 */
#include "ui/main/title_list_model.h"

#include <algorithm>
#include <numeric>

#include "store/collation.h"
#include "store/cp1252.h"
#include "ui/main/text.h"

namespace {

// A column's header caption, the width ColumnWidth reports, and the alignment shared by its header
// and cells.
struct TColumn {
    QString Caption;
    int Width;
    Qt::Alignment Alignment;
};

// Column 0 is the name; this order must match ColumnBytes and the texts RowTexts fills.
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

// More changed rows than this are shown by rebuilding the whole list, which
// costs less than telling the view of each one.
constexpr int LargestStepwiseChange = 64;

bool IsColumn(int column) {
    return column >= 0 && column < int(Columns().size());
}

// The stored bytes shown in a column, in the order of the columns.
const std::string& ColumnBytes(const TTitleRecord& record, int column) {
    // Any column outside 1..5, column 0 included, yields the name.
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
    nameOrder_ = true;
    // A reload after a delete, a save or nothing at all differs from the
    // rows shown in one short stretch at most. Changing that stretch alone
    // spares converting every text again and keeps the view, its place and
    // whatever follows the rows for a screen reader from starting over.
    const std::size_t kept = records_.size();
    // Counts the leading rows that are equal in both lists.
    std::size_t head = 0;
    while (head < kept && head < titles.size() && records_[head] == titles[head]) {
        ++head;
    }
    std::size_t tail = 0;
    // Counts the equal trailing rows without reaching into the head, so head + tail fits within
    // both sizes. For example, with 10 rows on each side and only row 4 different, head is 4, tail
    // is 5, and removed and added are both 1.
    while (tail < kept - head && tail < titles.size() - head &&
           records_[kept - 1 - tail] == titles[titles.size() - 1 - tail]) {
        ++tail;
    }
    const int removed = int(kept - head - tail);
    const int added = int(titles.size() - head - tail);
    // An empty old list, no common head or tail, or more than 64 rows to touch means a full reset
    // that converts every text again. An identical list leaves head at its size and falls through
    // with nothing to emit.
    if ((head == 0 && tail == 0) || removed + added > LargestStepwiseChange) {
        beginResetModel();
        records_ = std::move(titles);
        texts_.clear();
        texts_.reserve(records_.size());
        for (const TTitleRecord& record : records_) {
            texts_.push_back(RowTexts(record));
        }
        endResetModel();
        return;
    }
    const int first = int(head);
    // The first min(removed, added) rows of the stretch are overwritten in place, and only the
    // surplus is removed or inserted. With removed 3 and added 1, row first is replaced and rows
    // first+1..first+2 are removed.
    const int changed = std::min(removed, added);
    for (int row = first; row < first + changed; ++row) {
        records_[row] = std::move(titles[row]);
        texts_[row] = RowTexts(records_[row]);
    }
    if (changed > 0) {
        emit dataChanged(index(first, 0), index(first + changed - 1, columnCount() - 1));
    }
    if (removed > changed) {
        beginRemoveRows({}, first + changed, first + removed - 1);
        records_.erase(records_.begin() + first + changed, records_.begin() + first + removed);
        texts_.erase(texts_.begin() + first + changed, texts_.begin() + first + removed);
        endRemoveRows();
    } else if (added > changed) {
        beginInsertRows({}, first + changed, first + added - 1);
        // Because the head is shared, the new rows sit at the same positions in titles as they
        // will in records_.
        const auto from = titles.begin() + first + changed;
        const auto to = titles.begin() + first + added;
        std::vector<TRowTexts> texts;
        for (auto title = from; title != to; ++title) {
            texts.push_back(RowTexts(*title));
        }
        records_.insert(records_.begin() + first + changed, std::make_move_iterator(from),
                        std::make_move_iterator(to));
        texts_.insert(texts_.begin() + first + changed, std::make_move_iterator(texts.begin()),
                      std::make_move_iterator(texts.end()));
        endInsertRows();
    }
}

void TTitleListModel::ReplaceNamed(std::span<const std::string_view> names,
                                   std::vector<TTitleRecord> titles) {
    // Names are compared ignoring case in Windows-1252, so every row matching any given name goes.
    // The walk runs backwards so that erasing a row does not shift rows still to visit.
    const auto named = [&](const TTitleRecord& record) {
        return std::any_of(names.begin(), names.end(), [&](std::string_view name) {
            return Cp1252EqualsIgnoreCase(record.Name, name);
        });
    };
    for (int row = rowCount() - 1; row >= 0; --row) {
        if (named(records_[row])) {
            beginRemoveRows({}, row, row);
            records_.erase(records_.begin() + row);
            texts_.erase(texts_.begin() + row);
            endRemoveRows();
        }
    }
    // Only rows of the very same name compare equal, and those are alike:
    // any place among them is the place a full sort gives.
    const auto byName = [](const TTitleRecord& a, const TTitleRecord& b) {
        return CompareTitleNames(a.Name, b.Name) < 0;
    };
    // Each title is placed after any rows of an equal name, found by binary search. This requires
    // records_ to be in name order already, and each insertion is announced as one row.
    for (TTitleRecord& title : titles) {
        const auto place = std::upper_bound(records_.begin(), records_.end(), title, byName);
        const int row = int(place - records_.begin());
        beginInsertRows({}, row, row);
        texts_.insert(texts_.begin() + row, RowTexts(title));
        records_.insert(place, std::move(title));
        endInsertRows();
    }
}

// Converts every column once, so that data() only hands out stored strings.
TTitleListModel::TRowTexts TTitleListModel::RowTexts(const TTitleRecord& record) {
    TRowTexts row;
    for (int column = 0; column < int(row.size()); ++column) {
        row[column] = FromCp1252(ColumnBytes(record, column));
    }
    return row;
}

const TTitleRecord& TTitleListModel::Record(int row) const {
    return records_.at(row);
}

QString TTitleListModel::CellText(int row, int field) const {
    // field counts from the first column after the name, so field 0 is column 1; at() throws for a
    // row or field out of range.
    return texts_.at(row).at(field + 1);
}

int TTitleListModel::rowCount(const QModelIndex& parent) const {
    // As a flat table, only the invisible root has rows and columns.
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
        // Clicking a header sorts it ascending first.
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
    nameOrder_ = false;
    // Sorts the row numbers rather than the rows, so that newRow can map each old row to its new
    // place. stable_sort keeps equal cells in their previous order.
    std::vector<int> sortedRows(records_.size());
    std::iota(sortedRows.begin(), sortedRows.end(), 0);
    std::stable_sort(sortedRows.begin(), sortedRows.end(), [&](int a, int b) {
        const int comparison =
            CompareTitleNames(ColumnBytes(records_[a], column), ColumnBytes(records_[b], column));
        // Descending flips the comparison instead of reversing the result, so ties still keep
        // their order.
        return order == Qt::AscendingOrder ? comparison < 0 : comparison > 0;
    });

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<TTitleRecord> records;
    std::vector<TRowTexts> texts;
    records.reserve(records_.size());
    texts.reserve(texts_.size());
    std::vector<int> newRow(records_.size());
    for (int row : sortedRows) {
        // For example, sortedRows [2,0,1] gives newRow[2]=0, newRow[0]=1 and newRow[1]=2.
        newRow[row] = int(records.size());
        records.push_back(std::move(records_[row]));
        texts.push_back(std::move(texts_[row]));
    }
    records_ = std::move(records);
    texts_ = std::move(texts);
    // Persistent indexes, such as the selection and the current row, follow their rows to their
    // new places.
    for (const QModelIndex& oldIndex : persistentIndexList()) {
        changePersistentIndex(oldIndex, index(newRow[oldIndex.row()], oldIndex.column()));
    }
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int TTitleListModel::ColumnWidth(int column) {
    // at() throws for a column outside 0..5.
    return Columns().at(column).Width;
}
