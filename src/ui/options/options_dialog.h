#pragma once

#include <QColor>
#include <cstddef>

#include "ui/main/command_window.h"

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QToolButton;
class TColourBox;

// "Opciones": colours per column of the main list and bold names. Every
// change goes straight into ListAppearance() and shows at the list's next
// repaint; nothing is saved.
class TForm7 : public TCommandWindow {
    Q_OBJECT

  public:
    explicit TForm7(QWidget* parent = nullptr);

    QToolButton* OutlookBtn1 = nullptr;  // Cerrar
    QGroupBox* GroupBox1 = nullptr;      // Datos del Discotario
    QGroupBox* GroupBox2 = nullptr;      // Aspecto de la Lista

    // Background rows: Nombre, nº Cds, Min. Cds, Crack, F. Color, Otros.
    QCheckBox* CheckBox8 = nullptr;
    QCheckBox* CheckBox9 = nullptr;
    QCheckBox* CheckBox10 = nullptr;
    QCheckBox* CheckBox12 = nullptr;
    QCheckBox* CheckBox14 = nullptr;
    QCheckBox* CheckBox16 = nullptr;
    TColourBox* Edit2 = nullptr;
    TColourBox* Edit3 = nullptr;
    TColourBox* Edit4 = nullptr;
    TColourBox* Edit5 = nullptr;
    TColourBox* Edit6 = nullptr;
    TColourBox* Edit7 = nullptr;

    // Text rows, same order.
    QCheckBox* CheckBox18 = nullptr;
    QCheckBox* CheckBox19 = nullptr;
    QCheckBox* CheckBox20 = nullptr;
    QCheckBox* CheckBox21 = nullptr;
    QCheckBox* CheckBox22 = nullptr;
    QCheckBox* CheckBox23 = nullptr;
    TColourBox* Edit8 = nullptr;
    TColourBox* Edit9 = nullptr;
    TColourBox* Edit10 = nullptr;
    TColourBox* Edit11 = nullptr;
    TColourBox* Edit12 = nullptr;
    TColourBox* Edit13 = nullptr;

    QCheckBox* CheckBox6 = nullptr;  // Letra Negrita

    // Any closing: gives the main window back, repainted at once.
    void FormClose() override;

  public slots:
    void OutlookBtn1Click();

    void CheckBox6Click();
    void CheckBox8Click();
    void CheckBox9Click();
    void CheckBox10Click();
    void CheckBox12Click();
    void CheckBox14Click();
    void CheckBox16Click();
    void CheckBox18Click();
    void CheckBox19Click();
    void CheckBox20Click();
    void CheckBox21Click();
    void CheckBox22Click();
    void CheckBox23Click();

    void Edit2Click();
    void Edit3Click();
    void Edit4Click();
    void Edit5Click();
    void Edit6Click();
    void Edit7Click();
    void Edit8Click();
    void Edit9Click();
    void Edit10Click();
    void Edit11Click();
    void Edit12Click();
    void Edit13Click();

  private:
    QGridLayout* MakeRowsPanel(std::size_t first, std::size_t last);
    void CopyRowCheck(std::size_t row);
    void PickRowColour(std::size_t row);

    // The one colour dialog opens on the colour it returned last, whichever
    // box asked for it.
    QColor lastPicked_ = Qt::black;
};
