#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "store/platform_file.h"

// The rows of the platform list. Row order is the order on screen: sorting
// by a header reorders the rows themselves, so search and printing see what
// the person sees. Texts are converted from Windows-1252 once, on load.
class TTitleListModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    // The names' column; the attributes follow it.
    static constexpr int NameColumn = 0;

    explicit TTitleListModel(QObject* parent = nullptr);

    // Shows `titles`, in name order, in place of the rows.
    void SetTitles(std::vector<TTitleRecord> titles);
    // False once a sort has reordered the rows SetTitles gave.
    bool InNameOrder() const { return nameOrder_; }
    // While InNameOrder(): `titles` in place of every row named as one of
    // `names` (letter case ignored), each at its place in name order.
    void ReplaceNamed(std::span<const std::string_view> names, std::vector<TTitleRecord> titles);

    // The stored bytes of a row, as read from the file.
    const TTitleRecord& Record(int row) const;
    // The text of a cell by field index: -1 the name, 0..4 the attributes.
    QString CellText(int row, int field) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Orders the rows by the column's text (the names' collation); a column
    // outside the table leaves them as they are.
    void sort(int column, Qt::SortOrder order) override;

    // The width in pixels a column starts with.
    static int ColumnWidth(int column);

  private:
    // Every cell's text, converted once when the rows arrive.
    using TRowTexts = std::array<QString, 6>;
    static TRowTexts RowTexts(const TTitleRecord& record);

    std::vector<TTitleRecord> records_;
    std::vector<TRowTexts> texts_;
    bool nameOrder_ = true;
};
