#pragma once

#include <QDialog>

// A window a main-window command opens while the main window waits
// disabled: it comes up on top in the middle of the screen each time it is
// shown, and however it closes, the main window gets the keyboard and mouse
// back. It is a dialog without modality, so a screen reader announces it as
// one, and Escape closes it as its close box does.
class TCommandWindow : public QDialog {
    Q_OBJECT

  public:
    explicit TCommandWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

  public slots:
    // Disables the main window and shows this one on top of it. Windows that
    // prepare their fields first wrap it in an opening function of their own.
    void OpenOverMainWindow();
    // Runs on every closing: enables the main window again. Windows that have
    // more to do on closing extend it.
    virtual void FormClose();
    // Escape: the same closing as the close box.
    void reject() override;

  protected:
    // Shows the window, or brings it to the front when it is open.
    void ShowOnTop();

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};
