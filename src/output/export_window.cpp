/*
 * Builds the export window, which takes a platform and a file name and writes the main list as an
 * HTML page. The constructor fills the platform selector with nothing chosen and connects the two
 * buttons. OutlookBtn2Click first checks both inputs, then switches the main window to the chosen
 * platform. It collects the rows that the main list model then holds, builds the page with that
 * platform's texts and writes it. It finishes by showing either the store error or the platform's
 * success message.
 */
#include "output/export_window.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>
#include <vector>

#include "output/export_page.h"
#include "store/errors.h"
#include "ui/main/dialogs.h"
#include "ui/main/forms.h"
#include "ui/main/main_window.h"
#include "ui/main/text.h"
#include "ui/main/title_list_model.h"
#include "ui/main/window_look.h"

namespace {

void ShowInformation(QWidget* parent, const QString& text) {
    // An information box with only an OK button.
    Dialogs().Message(parent, QMessageBox::Information, QStringLiteral("Information"), text,
                      QMessageBox::Ok);
}

// The rows exactly as the main list holds them, in the order on screen.
std::vector<TTitleRecord> ListedTitles(const TTitleListModel& model) {
    std::vector<TTitleRecord> rows;
    rows.reserve(static_cast<std::size_t>(model.rowCount()));
    for (int row = 0; row < model.rowCount(); ++row) {
        // Copies each record in row order, so the page lists the titles just as they appear on
        // screen.
        rows.push_back(model.Record(row));
    }
    return rows;
}

void FillPlatformSelector(QComboBox& selector) {
    std::vector<TPlatform> platforms(AllPlatforms.begin(), AllPlatforms.end());
    // Sorted by dialog text, so the selector is in text order rather than enum order.
    std::sort(platforms.begin(), platforms.end(),
              [](TPlatform a, TPlatform b) { return ExportDialogText(a) < ExportDialogText(b); });
    for (const TPlatform platform : platforms) {
        // The platform is kept as int item data, which OutlookBtn2Click casts back.
        selector.addItem(FromCp1252(ExportDialogText(platform)), static_cast<int>(platform));
    }
    // Index -1 leaves no item chosen, so the first export fails the check in OutlookBtn2Click
    // until a platform is picked.
    selector.setCurrentIndex(-1);
}

}  // namespace

TForm4::TForm4(QWidget* parent) : TCommandWindow(parent) {
    setWindowTitle(QStringLiteral("Exportar a Html"));
    SetUpDialogWindow(*this, 292, 124, false);

    Label2 = new QLabel(QStringLiteral("Selecciona plataforma"), this);
    ComboBox1 = new QComboBox(this);
    FillPlatformSelector(*ComboBox1);
    Label2->setBuddy(ComboBox1);
    Label1 = new QLabel(QStringLiteral("Nombre del fichero con extension .htm"), this);
    Label1->setWordWrap(true);
    Edit1 = new QLineEdit(this);
    KeepOneLine(Edit1);
    Label1->setBuddy(Edit1);
    OutlookBtn2 = MakePictureButton(QStringLiteral("Exportar"),
                                    ProgramPicture(QStringLiteral("export")), this);
    OutlookBtn1 =
        MakePictureButton(QStringLiteral("Cerrar"), ProgramPicture(QStringLiteral("close")), this);

    auto* fields = new QVBoxLayout;
    fields->addWidget(Label2);
    fields->addWidget(ComboBox1);
    fields->addWidget(Label1);
    fields->addWidget(Edit1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(OutlookBtn2);
    buttons->addWidget(OutlookBtn1);
    auto* layout = new QHBoxLayout(this);
    // Stretch 1 gives all extra width to the input column, while the buttons keep their natural
    // width.
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);

    connect(OutlookBtn2, &QToolButton::clicked, this, &TForm4::OutlookBtn2Click);
    connect(OutlookBtn1, &QToolButton::clicked, this, &TForm4::OutlookBtn1Click);
}

void TForm4::OpenForExport() {
    Edit1->clear();
    // Shown again, the window would give the focus back to whatever last had
    // it: the Exportar button after an export from the keyboard, where typed
    // keys go nowhere. The selector comes first and tells the kept platform.
    ComboBox1->setFocus();
    OpenOverMainWindow();
}

void TForm4::OutlookBtn2Click() {
    if (ComboBox1->currentIndex() < 0) {
        ShowInformation(this, QStringLiteral("¡Selecciona una plataforma!."));
        return;
    }
    if (Edit1->text().isEmpty()) {
        ShowInformation(this, QStringLiteral("¡Introduce nombre del archivo a escribir!."));
        return;
    }
    const auto platform = static_cast<TPlatform>(ComboBox1->currentData().toInt());
    // The page is built from Form1's list model as it stands after this call, so this call decides
    // which rows get exported.
    Form1->ShowPlatform(platform);
    const TExportTexts& texts = ExportTexts(platform);
    try {
        // encodeName converts the typed name to the local 8-bit file-name encoding; a relative
        // name is resolved against the current directory.
        WriteExportFile(QFile::encodeName(Edit1->text()).toStdString(),
                        BuildExportPage(texts, ListedTitles(*Form1->ListModel)));
    } catch (const TStoreError& error) {
        ShowErrorMessage(this, error);
        return;
    }
    ShowInformation(this, FromCp1252(texts.SuccessMessage));
}

void TForm4::OutlookBtn1Click() {
    close();
}
