#pragma once

#include "output/print_report.h"
#include "ui/main/command_window.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPrinter;
class QToolButton;

// "Imprimir": the options of a printout of the shown list. A window of its
// own, never a child of the main window, which it keeps disabled while open.
class TForm6 : public TCommandWindow {
    Q_OBJECT

  public:
    explicit TForm6(QWidget* parent = nullptr);

    QGroupBox* GroupBox1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;      // "Imprimir dia.": the date stamp
    QCheckBox* CheckBox2 = nullptr;      // "Imprimir hora.": the time stamp
    QCheckBox* CheckBox4 = nullptr;      // "Imprimir bordes."
    QLineEdit* Edit1 = nullptr;          // hidden; holds the title on its way to the report
    QToolButton* OutlookBtn1 = nullptr;  // "Imprimir"
    QToolButton* OutlookBtn2 = nullptr;  // "V. Previa"

    // Opens the window over the disabled main window; does nothing while the
    // list is empty.
    void OpenForPrint();

    // What the last print or preview used; kept until the next one.
    TPrintSettings PrintSettings;

    // Writes the shown platform's print title and the options into
    // PrintSettings; changes nothing while no platform is shown.
    void ApplyPrintSettings();

    // The report of the shown list on `printer`, stamped with the main
    // window's time.
    void PrintList(QPrinter& printer) const;
    void PrintPdfFile(QPrinter& printer);

  public slots:
    void OutlookBtn1Click();  // print
    void Button1Click();      // preview
};
