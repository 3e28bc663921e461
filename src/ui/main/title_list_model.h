#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <vector>

#include "store/platform_file.h"

// The rows of the platform list. Row order is the order on screen: sorting
// by a header reorders the rows themselves, so search and printing see what
// the person sees. Texts are converted from Windows-1252 once, on load.
class TTitleListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit TTitleListModel(QObject* parent = nullptr);

    // Replaces every row; `titles` are already in display order.
    void SetTitles(std::vector<TTitleRecord> titles);
    void Clear();

    // The stored bytes of a row, as read from the file.
    const TTitleRecord& Record(int row) const;
    // The text of a cell by field index: -1 the name, 0..4 the attributes.
    QString CellText(int row, int field) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;
};
