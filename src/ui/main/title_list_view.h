#pragma once

#include <QElapsedTimer>
#include <QTableView>

// The platform list's view, moved through as a report list is: Home and End
// go to the first and last title rather than sideways, Page Up and Page Down
// by a page, and typing the first letters of a name goes to the next title
// that begins with them, whichever column the keyboard is on; the same
// letter typed again steps through the titles that begin with it.
class TTitleListView : public QTableView {
    Q_OBJECT

  public:
    explicit TTitleListView(QWidget* parent = nullptr);

    void keyboardSearch(const QString& search) override;

  protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

  private:
    // The letters typed so far and since when: a pause longer than the
    // system's typing interval starts a new search.
    QString typed_;
    QElapsedTimer typing_;
};
