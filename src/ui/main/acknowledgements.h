#pragma once

#include <QAbstractButton>
#include <QPixmap>

#include "ui/main/command_window.h"

class QLabel;

// A picture that acts as a button: the mouse (with the hand cursor), Space,
// Enter and Return all press it, and it shows the keyboard focus. The
// picture is read when the button is first painted, so that building the
// hidden window at start costs nothing.
class TPictureButton : public QAbstractButton {
    Q_OBJECT

  public:
    TPictureButton(const QString& picturePath, QSize size, QWidget* parent);
    QSize sizeHint() const override { return size(); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QString picturePath_;
    QPixmap picture_;
};

// "Agradecimientos a...": who had the idea of the program. Shown without
// modality above the other windows while the main window waits disabled.
class TForm3 : public TCommandWindow {
    Q_OBJECT

  public:
    explicit TForm3(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    TPictureButton* Image1 = nullptr;

  public slots:
    void Image1Click();
};
