#include "ui/main/command_window.h"

#include <QCloseEvent>

#include "ui/main/forms.h"
#include "ui/main/main_window.h"
#include "ui/main/window_look.h"

// Only the main window keeps the program running: closing it ends the
// program even while a command window is still on screen.
TCommandWindow::TCommandWindow(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {
    setAttribute(Qt::WA_QuitOnClose, false);
}

void TCommandWindow::OpenOverMainWindow() {
    if (Form1) {
        Form1->setEnabled(false);
    }
    ShowOnTop();
}

void TCommandWindow::ShowOnTop() {
    show();
    raise();
    activateWindow();
}

void TCommandWindow::FormClose() {
    if (Form1) {
        Form1->setEnabled(true);
    }
}

void TCommandWindow::reject() {
    close();
}

void TCommandWindow::showEvent(QShowEvent* event) {
    CentreOnScreen(*this);
    QDialog::showEvent(event);
}

void TCommandWindow::keyPressEvent(QKeyEvent* event) {
    if (!PressFocusedButton(*event, *this)) {
        QDialog::keyPressEvent(event);
    }
}

void TCommandWindow::closeEvent(QCloseEvent* event) {
    FormClose();
    // Not the dialog's own closing, which would reject() and so close again.
    QWidget::closeEvent(event);
}
