/*
 * Opens the entry dialog from the main window: the new-title button first disables the main
 * window, and a double click reads the shown platform's selected title and hands it to the dialog.
 */
#include "store/platform_file.h"
#include "ui/entry/entry_dialog.h"
#include "ui/main/forms.h"
#include "ui/main/main_window.h"
#include "ui/main/text.h"

void TForm1::OutlookBtn6Click() {
    setEnabled(false);
    Form2->ClearForNewTitle();
    Form2->ShowOnTop();
}

void TForm1::ListView11DblClick() {
    const std::optional<std::string> name = SelectedTitleName();
    if (!name) {
        return;
    }
    const std::optional<TPlatform> platform = ShownPlatform();
    if (!platform) {
        return;
    }
    const TTitleRecord record = PlatformFile(*platform).ReadTitle(*name, "");
    Form2->FillForEdit(*platform, FromCp1252(*name), record);
    Form2->ShowOnTop();
}
