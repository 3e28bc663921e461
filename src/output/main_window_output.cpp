/*
 * Main-window handlers that open the export and search windows. Each one clears that window's text
 * field and disables the main window; opening search also reloads the shown platform's list and
 * count.
 */
#include <QLineEdit>

#include "output/export_window.h"
#include "output/search_window.h"
#include "ui/main/forms.h"
#include "ui/main/main_window.h"

void TForm1::OutlookBtn11Click() {
    Form4->show();
    Form4->Edit1->clear();
    setEnabled(false);
}

void TForm1::OutlookBtn12Click() {
    Form5->show();
    Form5->Edit1->clear();
    if (const std::optional<TPlatform> platform = ShownPlatform()) {
        LoadPlatformList(*platform);
        ShowTitleCount(*platform);
    }
    setEnabled(false);
}
