#pragma once

#include <optional>

#include "ui/main/command_window.h"

class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;
class TTitleListModel;

// "Buscar": finds a title in the shown list by the beginning of its name.
class TForm5 : public TCommandWindow {
    Q_OBJECT

  public:
    explicit TForm5(QWidget* parent = nullptr);

    QFrame* Panel1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;          // Enter here searches
    QToolButton* OutlookBtn1 = nullptr;  // Buscar

    // Reloads the shown platform's list, if any, so the search sees the file
    // as it is now, and opens the window over the disabled main window with
    // an empty field.
    void OpenForSearch();

  public slots:
    void OutlookBtn1Click();
    void FormActivate();

  protected:
    void changeEvent(QEvent* event) override;
};

// The first row, in the list's order, whose name begins with `text`, letter
// case ignored; nothing when none does or `text` holds characters no stored
// name can hold.
std::optional<int> FirstRowStartingWith(const TTitleListModel& model, const QString& text);
