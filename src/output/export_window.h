#pragma once

#include "ui/main/command_window.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

// "Exportar a Html": writes one platform's list as a web page.
class TForm4 : public TCommandWindow {
    Q_OBJECT

  public:
    explicit TForm4(QWidget* parent = nullptr);

    QLabel* Label2 = nullptr;
    QComboBox* ComboBox1 = nullptr;  // the export texts; the item's data is the platform
    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;          // the file name, used as typed
    QToolButton* OutlookBtn2 = nullptr;  // Exportar
    QToolButton* OutlookBtn1 = nullptr;  // Cerrar

    // Opens the window over the disabled main window with an empty file name;
    // the platform chosen last stays chosen.
    void OpenForExport();

  public slots:
    void OutlookBtn2Click();
    void OutlookBtn1Click();
};
