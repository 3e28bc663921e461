/*
 * Opens the print window over a disabled main window, but only when the main list has rows; with
 * an empty list the click does nothing.
 */
#include "output/print_window.h"
#include "ui/main/forms.h"
#include "ui/main/main_window.h"
#include "ui/main/title_list_model.h"

void TForm1::Imprimir1Click() {
    if (ListModel->rowCount() == 0) {
        return;
    }
    setEnabled(false);
    Form6->show();
    Form6->raise();
    Form6->activateWindow();
}
