/*
 * Opens the options window and disables the main window behind it.
 */
#include "ui/main/forms.h"
#include "ui/main/main_window.h"
#include "ui/options/options_dialog.h"

void TForm1::Opciones1Click() {
    setEnabled(false);
    Form7->show();
}
