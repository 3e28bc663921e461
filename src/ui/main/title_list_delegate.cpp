#include "ui/main/title_list_delegate.h"

#include <QApplication>
#include <QPainter>

#include "ui/main/appearance.h"

namespace {

// The list's own look, then the options and the fixed rules; a selected row
// takes the selection colours over all of them but keeps its weight.
TCellStyle CellStyle(const QStyleOptionViewItem& option, const QModelIndex& index) {
    const QPalette& palette = option.palette;
    TCellStyle style{option.font.bold(), QColor(), QColor()};
    ColourCell(ListAppearance(), index.row(), index.column() - 1, option.text, style);
    KeepChosenPartner(style);
    if (!style.Text.isValid()) {  // an uncoloured cell follows the desktop
        style.Text = palette.color(QPalette::Active, QPalette::Text);
        style.Background = palette.color(QPalette::Active, QPalette::Base);
    }
    if (option.state & QStyle::State_Selected) {
        style.Text = palette.color(QPalette::Active, QPalette::HighlightedText);
        style.Background = palette.color(QPalette::Active, QPalette::Highlight);
    }
    return style;
}

}  // namespace

void TTitleListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const TCellStyle style = CellStyle(cell, index);
    cell.font.setBold(style.Bold);
    cell.palette.setColor(QPalette::Text, style.Text);
    cell.backgroundBrush = style.Background;
    // The colours chosen above already tell selected rows apart; the style
    // must not paint its own highlight, hover or focus over them.
    cell.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver);
    const QStyle* widgetStyle = cell.widget ? cell.widget->style() : QApplication::style();
    widgetStyle->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);
}
