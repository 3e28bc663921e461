#pragma once

#include <QWidget>

// A window a main-window command opens while the main window waits
// disabled: it comes up in the middle of the screen each time it is shown,
// and however it closes, the main window gets the keyboard and mouse back.
class TCommandWindow : public QWidget {
    Q_OBJECT

  public:
    explicit TCommandWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

  public slots:
    // Runs on every closing: enables the main window again. Windows that have
    // more to do on closing extend it.
    virtual void FormClose();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};
