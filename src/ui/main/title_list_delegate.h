#pragma once

#include <QStyledItemDelegate>

// Paints the cells of the platform list with the colouring rule of the list
// appearance options, and selected rows in the selection colours.
class TTitleListDelegate : public QStyledItemDelegate {
    Q_OBJECT

  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};
