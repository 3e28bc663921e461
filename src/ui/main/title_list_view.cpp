#include "ui/main/title_list_view.h"

#include <QApplication>

#include "ui/main/title_list_model.h"

TTitleListView::TTitleListView(QWidget* parent) : QTableView(parent) {}

void TTitleListView::keyboardSearch(const QString& search) {
    const int rows = model()->rowCount(rootIndex());
    if (search.isEmpty() || rows == 0) {
        return;
    }
    const bool goesOn =
        typing_.isValid() && typing_.elapsed() <= QApplication::keyboardInputInterval();
    typing_.start();
    typed_ = goesOn ? typed_ + search : search;
    const bool sameLetter = typed_.count(typed_.front()) == typed_.size();
    const QString beginning = sameLetter ? typed_.left(1) : typed_;

    // A new search or the same letter again looks from the next title on;
    // another letter of the same search may keep the title it is on.
    const QModelIndex current = currentIndex();
    const int from = current.isValid() ? current.row() + (goesOn && !sameLetter ? 0 : 1) : 0;
    const int column = current.isValid() ? current.column() : TTitleListModel::NameColumn;
    for (int step = 0; step < rows; ++step) {
        const int row = (from + step) % rows;
        const QString name =
            model()->index(row, TTitleListModel::NameColumn, rootIndex()).data().toString();
        if (name.startsWith(beginning, Qt::CaseInsensitive)) {
            setCurrentIndex(model()->index(row, column, rootIndex()));
            return;
        }
    }
}

QModelIndex TTitleListView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    if (action != MoveHome && action != MoveEnd) {
        return QTableView::moveCursor(action, modifiers);
    }
    const int rows = model()->rowCount(rootIndex());
    if (rows == 0) {
        return {};
    }
    // The column stays, so the list does not scroll sideways.
    const QModelIndex current = currentIndex();
    const int column = current.isValid() ? current.column() : TTitleListModel::NameColumn;
    return model()->index(action == MoveHome ? 0 : rows - 1, column, rootIndex());
}
