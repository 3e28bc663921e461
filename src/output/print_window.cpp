#include "output/print_window.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPrinter>
#include <QTableView>
#include <QTemporaryFile>
#include <QToolButton>
#include <QVBoxLayout>

#include "output/export_page.h"
#include "output/print_preview.h"
#include "store/errors.h"
#include "store/platform.h"
#include "ui/main/dialogs.h"
#include "ui/main/forms.h"
#include "ui/main/main_window.h"
#include "ui/main/text.h"
#include "ui/main/title_list_model.h"
#include "ui/main/window_look.h"

namespace {

QCheckBox* CheckedBox(const QString& caption, QWidget* parent) {
    auto* box = new QCheckBox(caption, parent);
    box->setChecked(true);
    return box;
}

// The two buttons of the window carry bold captions.
QToolButton* BoldButton(const QString& caption, const QIcon& picture, QWidget* parent) {
    QToolButton* button = MakePictureButton(caption, picture, parent);
    QFont bold = button->font();
    bold.setBold(true);
    button->setFont(bold);
    return button;
}

Qt::Alignment ColumnAlignment(const QAbstractItemModel& model, int column) {
    const QVariant alignment = model.headerData(column, Qt::Horizontal, Qt::TextAlignmentRole);
    return alignment.value<Qt::Alignment>() & Qt::AlignHorizontal_Mask;
}

// The list as it stands on screen: the rows in the model's order, the
// columns in the order the person dragged the headers into.
TReportTable ShownTable(const TForm1& form) {
    const QHeaderView& header = *form.ListView1->horizontalHeader();
    const TTitleListModel& model = *form.ListModel;
    TReportTable table;
    for (int visual = 0; visual < header.count(); ++visual) {
        const int column = header.logicalIndex(visual);
        if (header.isSectionHidden(column)) {
            continue;
        }
        // Model column 0 holds the name, column 1 the first attribute.
        table.Columns.push_back(
            {column + FieldName,
             model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(),
             header.sectionSize(column), ColumnAlignment(model, column)});
    }
    for (int row = 0; row < model.rowCount(); ++row) {
        std::vector<QString> texts;
        for (const TReportColumn& column : table.Columns) {
            texts.push_back(model.CellText(row, column.Field));
        }
        table.Rows.push_back(std::move(texts));
    }
    return table;
}

}  // namespace

TForm6::TForm6(QWidget* parent) : TCommandWindow(parent) {
    setWindowTitle(QStringLiteral("Imprimir"));
    SetUpDialogWindow(*this, 176, 192, true);

    GroupBox1 = new QGroupBox(QStringLiteral("Opciones"), this);
    CheckBox1 = CheckedBox(QStringLiteral("Imprimir dia."), GroupBox1);
    CheckBox2 = CheckedBox(QStringLiteral("Imprimir hora."), GroupBox1);
    CheckBox4 = CheckedBox(QStringLiteral("Imprimir bordes."), GroupBox1);
    auto* options = new QVBoxLayout(GroupBox1);
    options->addWidget(CheckBox1);
    options->addWidget(CheckBox2);
    options->addWidget(CheckBox4);

    Edit1 = new QLineEdit(this);
    Edit1->hide();

    OutlookBtn1 =
        BoldButton(QStringLiteral("Imprimir"), ProgramPicture(QStringLiteral("print")), this);
    OutlookBtn2 = BoldButton(QStringLiteral("V. Previa"), QIcon(), this);
    connect(OutlookBtn1, &QToolButton::clicked, this, &TForm6::OutlookBtn1Click);
    connect(OutlookBtn2, &QToolButton::clicked, this, &TForm6::Button1Click);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(OutlookBtn1, 0, Qt::AlignBottom);
    // Its caption on the same line as the one under the picture beside it.
    buttons->addWidget(OutlookBtn2, 0, Qt::AlignBottom);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addStretch();
    layout->addLayout(buttons);
}

void TForm6::OpenForPrint() {
    if (Form1->ListModel->rowCount() > 0) {
        OpenOverMainWindow();
    }
}

void TForm6::ApplyPrintSettings() {
    const std::optional<TPlatform> platform = Form1->ShownPlatform();
    if (!platform) {
        return;
    }
    Edit1->setText(FromCp1252(PrintTitle(*platform)));
    PrintSettings.TitleText = Edit1->text();
    PrintSettings.Date = CheckBox1->isChecked();
    PrintSettings.Time = CheckBox2->isChecked();
    PrintSettings.Borders = CheckBox4->isChecked();
}

void TForm6::PrintList(QPrinter& printer) const {
    PrintReport(printer, ShownTable(*Form1), PrintSettings, Form1->Now(), ListAppearance());
}

void TForm6::OutlookBtn1Click() {
    ApplyPrintSettings();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(PrintJobName());
    // Left to itself the dialog names a PDF after the job, in the home
    // folder. Naming the file also turns the printer to PDF output; turning
    // it back keeps the system's printer the first choice, with the name.
    printer.setOutputFileName(PdfFileName(PrintSettings.TitleText));
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPageOrientation(QPageLayout::Portrait);
    if (Dialogs().SetUpPrinter(this, printer)) {
        // The report is laid out for portrait, whatever was picked meanwhile.
        printer.setPageOrientation(QPageLayout::Portrait);
        if (printer.outputFormat() == QPrinter::PdfFormat) {
            PrintPdfFile(printer);
        } else {
            PrintList(printer);
        }
    }
    close();
}

// Qt writes a PDF straight into its file and keeps a failed write to itself:
// a full disk left an empty file and not a word. Printed with every choice
// of the dialog into a scratch file, the PDF is checked whole (Qt ends it
// with its trailer) and written as the export's page is, whole or not at
// all; a failure is shown.
void TForm6::PrintPdfFile(QPrinter& printer) {
    const QString target = printer.outputFileName();
    QTemporaryFile scratch(
        QDir(QDir::tempPath()).filePath(QStringLiteral("discotario-XXXXXX.pdf")));
    try {
        QByteArray pdf;
        if (scratch.open()) {
            printer.setOutputFileName(scratch.fileName());
            PrintList(printer);
            printer.setOutputFileName(target);
            pdf = scratch.readAll();
        }
        if (!pdf.endsWith("%%EOF\n")) {
            throw TCreateFileError(QFile::encodeName(target).toStdString());
        }
        WriteOutputFile(QFile::encodeName(target).toStdString(),
                        std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size())));
    } catch (const TStoreError& error) {
        ShowErrorMessage(this, error);
    }
}

void TForm6::Button1Click() {
    ApplyPrintSettings();
    TPreview preview([this](QPrinter& printer) { PrintList(printer); }, this);
    preview.exec();
}
