#pragma once

#include <QDialog>
#include <QPrinter>
#include <functional>

class QPrintPreviewWidget;
class QPushButton;

// "Vista Previa": the pages of a printout on screen, painted by the same
// code that prints them. Modal; the owner destroys it after it closes.
class TPreview : public QDialog {
    Q_OBJECT

  public:
    using TPaintPages = std::function<void(QPrinter&)>;

    TPreview(TPaintPages paintPages, QWidget* owner);

    QPrintPreviewWidget* PreviewArea = nullptr;
    QPushButton* Button1 = nullptr;  // "&Cerrar"

  protected:
    // In the middle of the screen, not over its owner.
    void showEvent(QShowEvent* event) override;

  private:
    QPrinter printer_;
};
