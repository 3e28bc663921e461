/*
 * Drives the print window end to end and reads the PDF it writes through the pdftotext, pdfinfo
 * and pdftoppm tools. Each test writes a platform data file, loads it into the main window, opens
 * the print window and clicks its buttons. TPdfPrinterDialog answers the printer dialog: it
 * records what the printer was offered, then sends the job to a PDF in the current folder on A4
 * with 15 mm margins, using the test's page ranges and colour mode. init rebuilds the fixture with
 * a fixed clock, and cleanup destroys it.
 */
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPageRanges>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "output/print_preview.h"
#include "output/print_window.h"
#include "scripted_dialogs.h"
#include "store/atomic_file.h"
#include "store/data_folder.h"
#include "store/platform_file.h"
#include "ui/main/dialogs.h"
#include "ui/main/forms.h"
#include "ui/main/main_window.h"
#include "ui/main/title_list_model.h"
#include "window_fixture.h"

namespace {

const QDateTime PrintedAt(QDate(2026, 3, 5), QTime(9, 7, 2));
// 130 = 56 + 57 + 17, so the third page holds the last 17 rows.
constexpr int TitleCount = 130;  // three pages

// The printer dialog: confirming sends the job to a PDF file.
class TPdfPrinterDialog : public TScriptedDialogs {
  public:
    // Where the confirmed job is written. init points it at list.pdf in the current folder.
    QString OutputFile;
    QString OfferedFile;  // the PDF file name the dialog was opened with
    // Recorded before SetUpPrinter changes it, so tests can see whether the window offered the
    // system printer or a PDF.
    QPrinter::OutputFormat OfferedFormat = QPrinter::NativeFormat;
    QString OfferedPrinter;
    QString JobName;
    // Setting this to false makes SetUpPrinter report a cancelled dialog.
    bool Confirm = true;
    QPageRanges Pages;  // as chosen in the dialog; none named prints all
    QPrinter::ColorMode Colours = QPrinter::Color;
    // Counts the calls, so tests can check the dialog appeared exactly once.
    int PrinterDialogsShown = 0;

    // Records the window's choices before changing anything. It then forces the A4 page with 15 mm
    // margins, whose 180 by 267 mm printable area is the 1800 by 2670 the report tests use.
    bool SetUpPrinter(QWidget*, QPrinter& printer) override {
        ++PrinterDialogsShown;
        OfferedFile = printer.outputFileName();
        OfferedFormat = printer.outputFormat();
        OfferedPrinter = printer.printerName();
        JobName = printer.docName();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(OutputFile);
        printer.setPageRanges(Pages);
        printer.setColorMode(Colours);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        // The report insists on portrait whatever the person picks here.
        printer.setPageOrientation(QPageLayout::Landscape);
        return Confirm;
    }
};

// Returns standard output, or an empty string when the program fails to start, misses the default
// wait or exits with a non-zero code.
QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished() || process.exitCode() != 0) {
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The PDF's text, one string per page, laid out as printed.
QStringList PdfPages(const QString& file) {
    // If pdftotext fails, the split gives one empty string, which removeLast drops, leaving no
    // pages.
    QStringList pages = Run("pdftotext", {"-layout", file, "-"}).split(u'\f');
    pages.removeLast();  // pdftotext ends every page with a form feed
    return pages;
}

// Returns the rest of the line that starts with the key and a colon, trimmed. For "Page size:  595
// x 842 pts" it gives "595 x 842 pts". It returns an empty string if the key is absent or the tool
// failed.
QString PdfInfo(const QString& file, const QString& key) {
    for (const QString& line : Run("pdfinfo", {file}).split(u'\n')) {
        if (line.startsWith(key + u':')) {
            return line.mid(key.size() + 1).trimmed();
        }
    }
    return {};
}

// Zero-padded to three digits, so 7 gives "Titulo 007" and every name ends in exactly three digits
// for printsTheChosenPages to read.
QString Name(int n) {
    return QStringLiteral("Titulo %1").arg(n, 3, 10, QLatin1Char('0'));
}
QString Others(int n) {
    return QStringLiteral("otros %1").arg(n, 3, 10, QLatin1Char('0'));
}

}  // namespace

class TestPrintWindow : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void printsToTheChosenPrinter_data();
    void printsToTheChosenPrinter();
    void printsTheChosenPages_data();
    void printsTheChosenPages();
    void printFollowsTheDraggedColumns();
    void titleOfTheShownPlatform_data();
    void titleOfTheShownPlatform();
    void cancellingPrintsNothing();
    void aPdfThatCannotBeWrittenIsReported_data();
    void aPdfThatCannotBeWrittenIsReported();
    void greyChosenInTheDialogPrintsGrey();
    void emptyListOpensNothing();
    void previewShowsThePagesAndKeepsTheWindow();

  private:
    void WriteTitles(TPlatform platform, int count);
    void OpenPrintWindow();

    // Rebuilt for every test in init, so no window state carries over.
    std::unique_ptr<TWindowFixture<TForm6>> windows_;
    TForm1* form1_ = nullptr;
    TForm6* form6_ = nullptr;
    // Given to the fixture, so the windows' printer dialog and message boxes go through this
    // object.
    TPdfPrinterDialog dialogs_;
};

void TestPrintWindow::init() {
    // Reset first, so the counters, choices and recorded messages of the previous test are gone
    // before the fixture takes it.
    dialogs_ = TPdfPrinterDialog();
    windows_ = std::make_unique<TWindowFixture<TForm6>>(Form6, dialogs_);
    form1_ = &windows_->Main;
    form6_ = &windows_->Window;
    // A fixed clock, so the date and time stamps on the pages are known.
    form1_->Now = [] { return PrintedAt; };
    // An absolute path, so the PDF tools and the file checks all open the same file.
    dialogs_.OutputFile = QDir::current().filePath("list.pdf");
    form1_->show();
}

void TestPrintWindow::cleanup() {
    // Destroys both windows before the next init builds new ones.
    windows_.reset();
}

// The platform's data file written in one go, titles in file order.
void TestPrintWindow::WriteTitles(TPlatform platform, int count) {
    // CRLF text: a [Lista] section naming each title, then one section per title. Odd n get
    // Parche=Si and even n get No, so row 1 shows Si.
    QByteArray list = "[Lista]\r\n";
    QByteArray sections;
    for (int n = 0; n < count; ++n) {
        const QByteArray name = Name(n).toLatin1();
        list += name + "=\r\n";
        sections += "[" + name + "]\r\nNombre=" + name + "\r\nCategoria=1\r\n" +
                    "Desarrollador=PAL\r\nComentarios=" + Others(n).toLatin1() +
                    "\r\nParche=" + (n % 2 ? "Si" : "No") + "\r\nMinutos=74 \r\n";
    }
    // Opening with WriteOnly truncates any earlier file for that platform.
    QFile file(QString::fromStdString(TDataFolder().PathOf(platform)));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(list + sections);
}

void TestPrintWindow::OpenPrintWindow() {
    // A QVERIFY inside a helper only returns from the helper. The calling test carries on but is
    // marked failed.
    form6_->OpenForPrint();
    QVERIFY(form6_->isVisible());
    QVERIFY(!form1_->isEnabled());
}

void TestPrintWindow::printsToTheChosenPrinter_data() {
    QTest::addColumn<bool>("dayBox");
    QTest::addColumn<bool>("hourBox");
    QTest::addColumn<bool>("bordersBox");

    QTest::newRow("everything") << true << true << true;
    QTest::newRow("date only") << true << false << true;
    QTest::newRow("time only") << false << true << false;
    QTest::newRow("no stamps, no borders") << false << false << false;
}

// "Imprimir dia." puts the date on every page and "Imprimir hora." the
// time; the captions come once, then every row once, in the list's order,
// each whole on one line of one page.
void TestPrintWindow::printsToTheChosenPrinter() {
    QFETCH(bool, dayBox);
    QFETCH(bool, hourBox);
    QFETCH(bool, bordersBox);

    WriteTitles(TPlatform::plDvd, TitleCount);
    // Shows the list from the file just written.
    form1_->OutlookBtn8Click();
    OpenPrintWindow();
    form6_->CheckBox1->setChecked(dayBox);
    form6_->CheckBox2->setChecked(hourBox);
    form6_->CheckBox4->setChecked(bordersBox);
    // Printing runs the dialog once, closes the print window and re-enables the main one.
    form6_->OutlookBtn1->click();

    QCOMPARE(dialogs_.PrinterDialogsShown, 1);
    QVERIFY(!form6_->isVisible());
    QVERIFY(form1_->isEnabled());
    // The Borders choice stays stored in PrintSettings after printing.
    QCOMPARE(form6_->PrintSettings.Borders, bordersBox);

    const QString pdf = dialogs_.OutputFile;
    QCOMPARE(PdfInfo(pdf, "Title"), QStringLiteral("Creado por el Discotario. ") +
                                        QStringLiteral("Hecho por el equipo de desarrollo "
                                                       "del Discotario."));
    const QStringList size = PdfInfo(pdf, "Page size").split(u' ');
    // pdfinfo gives "W x H pts", so size[0] is the width and size[2] the height. Portrait needs
    // the width below the height despite the dialog's landscape choice.
    QVERIFY2(size.size() > 2 && size[0].toDouble() < size[2].toDouble(), "not portrait");

    const QStringList pages = PdfPages(pdf);
    QVERIFY(pages.size() >= 3);
    int next = 0;
    for (int page = 0; page < pages.size(); ++page) {
        const QString& text = pages[page];
        // The title appears on every page, the stamps as the boxes say, and the captions only on
        // page 0.
        QCOMPARE(text.count(QStringLiteral("Peliculas en DVD")), 1);
        QCOMPARE(text.count(QStringLiteral("05/03/2026")), dayBox ? 1 : 0);
        QCOMPARE(text.count(QStringLiteral("09:07:02")), hourBox ? 1 : 0);
        QCOMPARE(text.count(QStringLiteral("Min. Cds")), page == 0 ? 1 : 0);
        const int rowsBefore = next;
        // Each line holding a title must carry the next expected name and its own Others text,
        // which shows the row was not split across lines or pages.
        for (const QString& line : text.split(u'\n')) {
            if (!line.contains(QStringLiteral("Titulo "))) {
                continue;
            }
            QVERIFY2(line.contains(Name(next)), qPrintable(line));
            QVERIFY2(line.contains(Others(next)), qPrintable(line));
            ++next;
        }
        QVERIFY2(next > rowsBefore, "a page without rows");
    }
    QCOMPARE(next, TitleCount);
}

void TestPrintWindow::printsTheChosenPages_data() {
    QTest::addColumn<QString>("ranges");
    QTest::addColumn<QList<int>>("firstRows");

    // A4 within 15 mm margins holds 56 rows under the captions, then 57 a page.
    QTest::newRow("all") << "" << QList<int>{0, 56, 113};
    QTest::newRow("second only") << "2" << QList<int>{56};
    QTest::newRow("first and last") << "1,3" << QList<int>{0, 113};
}

void TestPrintWindow::printsTheChosenPages() {
    QFETCH(QString, ranges);
    QFETCH(QList<int>, firstRows);

    WriteTitles(TPlatform::plDvd, TitleCount);
    form1_->OutlookBtn8Click();
    OpenPrintWindow();
    // An empty string gives no ranges, which the printer treats as all pages.
    dialogs_.Pages = QPageRanges::fromString(ranges);
    form6_->OutlookBtn1->click();

    QList<int> printed;
    for (const QString& page : PdfPages(dialogs_.OutputFile)) {
        const qsizetype at = page.indexOf(QStringLiteral("Titulo "));
        // Reads the three digits after the 7 characters of "Titulo ", giving the first row on each
        // printed page.
        printed << page.mid(at + 7, 3).toInt();
    }
    QCOMPARE(printed, firstRows);
}

// A dragged header moves its column on paper too, with its own colouring.
void TestPrintWindow::printFollowsTheDraggedColumns() {
    WriteTitles(TPlatform::plDvd, 3);
    form1_->OutlookBtn8Click();
    QHeaderView* header = form1_->ListView1->horizontalHeader();
    header->moveSection(header->visualIndex(5), 0);  // "Otros" first
    header->moveSection(header->visualIndex(3), 1);  // "Crack" second
    OpenPrintWindow();
    form6_->OutlookBtn1->click();

    // Only page 1 is needed, because three rows fit under the captions.
    const QStringList lines = PdfPages(dialogs_.OutputFile).value(0).split(u'\n');
    // simplified collapses the layout's column spacing into single spaces, so a whole line can be
    // compared.
    const auto lineWith = [&](const QString& text) {
        for (const QString& line : lines) {
            if (line.contains(text)) {
                return line.simplified();
            }
        }
        return QString();
    };
    QCOMPARE(lineWith("Nombre"), QStringLiteral("Otros Crack Nombre nº Cds Min. Cds F. Color"));
    // Row 1 has Parche=Si, so its Crack cell reads Si, now second after the dragged Otros.
    QCOMPARE(lineWith(Name(1)), QStringLiteral("otros 001 Si Titulo 001 1 74 PAL"));
}

void TestPrintWindow::titleOfTheShownPlatform_data() {
    QTest::addColumn<TPlatform>("platform");
    QTest::addColumn<QString>("title");

    QTest::newRow("DVD") << TPlatform::plDvd << "Peliculas en DVD";
    QTest::newRow("music, with its accent") << TPlatform::plMusic << "CD´s de Musica";
    QTest::newRow("PlayStation") << TPlatform::plPlayStation << "Juegos de Playstation";
}

// Print and preview both carry the shown platform's print title, and so
// does the name of a PDF file, in a folder that exists; the job keeps its
// own name.
void TestPrintWindow::titleOfTheShownPlatform() {
    QFETCH(TPlatform, platform);
    QFETCH(QString, title);

    WriteTitles(platform, 1);
    // The list is loaded and the settings applied without opening the window, so the title field
    // is filled from the platform alone.
    form1_->LoadPlatformList(platform);
    form6_->ApplyPrintSettings();
    QCOMPARE(form6_->Edit1->text(), title);
    QCOMPARE(form6_->PrintSettings.TitleText, title);

    // Calls the handler directly instead of clicking the button.
    form6_->OutlookBtn1Click();
    QCOMPARE(PdfPages(dialogs_.OutputFile).value(0).count(title), 1);
    const QFileInfo offered(dialogs_.OfferedFile);
    QCOMPARE(offered.fileName(), QStringLiteral("Discotario - ") + title + QStringLiteral(".pdf"));
    // The offered path must be absolute and its folder must already exist.
    QVERIFY(offered.isAbsolute() && offered.dir().exists());
    // The job name does not change with the platform.
    QCOMPARE(dialogs_.JobName, PrintJobName());
    // The name waits for "print to file": the system's printer stays the
    // first choice, and choosing it prints there, not to the file. Without
    // any printer only the file can be offered.
    const QPrinterInfo system = QPrinterInfo::defaultPrinter();
    // With no default printer, both the name and the format fall back, and only PDF is offered.
    QCOMPARE(dialogs_.OfferedPrinter, system.printerName());
    QCOMPARE(dialogs_.OfferedFormat,
             system.isNull() ? QPrinter::PdfFormat : QPrinter::NativeFormat);
}

void TestPrintWindow::cancellingPrintsNothing() {
    WriteTitles(TPlatform::plDvd, 2);
    form1_->OutlookBtn8Click();
    OpenPrintWindow();
    // A cancelled dialog leaves no file but still closes the print window.
    dialogs_.Confirm = false;
    form6_->OutlookBtn1->click();

    QCOMPARE(dialogs_.PrinterDialogsShown, 1);
    QVERIFY(!QFile::exists(dialogs_.OutputFile));
    QVERIFY(!form6_->isVisible());
    QVERIFY(form1_->isEnabled());
}

void TestPrintWindow::aPdfThatCannotBeWrittenIsReported_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("diskFull");

    // A missing folder means the file cannot be created, and no earlier file exists in this case.
    QTest::newRow("folder missing") << QStringLiteral("nowhere/list.pdf") << false;
    QTest::newRow("disk full, an earlier PDF there") << QStringLiteral("list.pdf") << true;
}

// A PDF that cannot be written is said so, as an export that cannot be, and
// an earlier file of that name stays whole.
void TestPrintWindow::aPdfThatCannotBeWrittenIsReported() {
    QFETCH(QString, file);
    QFETCH(bool, diskFull);

    const QByteArray earlier = "an earlier PDF";
    dialogs_.OutputFile = QDir::current().filePath(file);
    // The disk-full case first writes a file at the target, so its contents can be checked
    // afterwards.
    if (diskFull) {
        QFile existing(dialogs_.OutputFile);
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write(earlier);
    }
    WriteTitles(TPlatform::plDvd, 2);
    form1_->OutlookBtn8Click();
    OpenPrintWindow();
    if (diskFull) {
        // Armed only after the window is open, so only the PDF write meets the failure.
        FailNextReplaceAt(TReplaceStep::Write);
    }
    form6_->OutlookBtn1->click();
    // Disarmed straight after the click, so it cannot reach a later write.
    FailNextReplaceAt(std::nullopt);

    // Exactly one critical box, worded as for an export and naming the full path.
    QCOMPARE(dialogs_.Shown.size(), std::size_t(1));
    QCOMPARE(dialogs_.Shown[0].Icon, QMessageBox::Critical);
    QCOMPARE(dialogs_.Shown[0].Text,
             QStringLiteral("Cannot create file %1.").arg(dialogs_.OutputFile));
    QFile left(dialogs_.OutputFile);
    // Only the disk-full case had a file, and it must still hold its earlier bytes unchanged.
    QCOMPARE(left.exists(), diskFull);
    if (diskFull) {
        QVERIFY(left.open(QIODevice::ReadOnly));
        QCOMPARE(left.readAll(), earlier);
    }
    QVERIFY(!form6_->isVisible());
    QVERIFY(form1_->isEnabled());
}

// Every choice of the printer dialog reaches the PDF file, its colours too:
// no yellow "Si" cell on a page printed in grey.
void TestPrintWindow::greyChosenInTheDialogPrintsGrey() {
    WriteTitles(TPlatform::plDvd, 2);
    form1_->OutlookBtn8Click();
    OpenPrintWindow();
    dialogs_.Colours = QPrinter::GrayScale;
    form6_->OutlookBtn1->click();

    // Renders only page 1 at 30 dpi into page.png in the current folder. -singlefile keeps a page
    // number out of the file name.
    QVERIFY(QProcess::execute("pdftoppm", {"-png", "-r", "30", "-f", "1", "-l", "1", "-singlefile",
                                           dialogs_.OutputFile, "page"}) == 0);
    const QImage page(QStringLiteral("page.png"));
    QVERIFY(!page.isNull());
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QColor pixel = page.pixelColor(x, y);
            // Any pixel whose channels differ counts as colour.
            QVERIFY2(pixel.red() == pixel.green() && pixel.green() == pixel.blue(),
                     qPrintable(QStringLiteral("colour at %1,%2").arg(x).arg(y)));
        }
    }
}

void TestPrintWindow::emptyListOpensNothing() {
    form1_->OutlookBtn8Click();  // no file: an empty list
    // Called without the helper's checks, because the window is expected to stay hidden here.
    form6_->OpenForPrint();
    QVERIFY(!form6_->isVisible());
    QVERIFY(form1_->isEnabled());
}

// The preview pages come from the same layout as the printout, shown in the
// middle of the screen; closing it leaves the print window open with its
// options as they were.
void TestPrintWindow::previewShowsThePagesAndKeepsTheWindow() {
    WriteTitles(TPlatform::plDvd, TitleCount);
    form1_->OutlookBtn8Click();
    OpenPrintWindow();
    // A box changed before previewing lets the test confirm the options survive the preview.
    form6_->CheckBox1->setChecked(false);

    int previewPages = 0;
    QString caption;
    QPoint offCentre;
    // The test relies on the click not returning while the preview is open. The checks are
    // therefore queued to run from the preview's event loop, and they close the preview with its
    // own button.
    QTimer::singleShot(0, this, [&] {
        auto* preview = form6_->findChild<TPreview*>();
        QVERIFY(preview);
        caption = preview->windowTitle();
        // The offset of the frame's centre from the centre of the available screen area. A
        // Manhattan length of at most 1 allows for integer rounding.
        offCentre =
            preview->frameGeometry().center() - preview->screen()->availableGeometry().center();
        previewPages = preview->PreviewArea->pageCount();
        QCOMPARE(preview->Button1->text(), QStringLiteral("&Cerrar"));
        preview->Button1->click();
    });
    form6_->OutlookBtn2->click();

    QCOMPARE(caption, QStringLiteral("Vista Previa"));
    QVERIFY(offCentre.manhattanLength() <= 1);
    QVERIFY(form6_->isVisible());
    QVERIFY(!form1_->isEnabled());
    QVERIFY(!form6_->CheckBox1->isChecked());
    QVERIFY(form6_->CheckBox2->isChecked());
    // Closing destroys the preview rather than only hiding it.
    QVERIFY(form6_->findChild<TPreview*>() == nullptr);

    form6_->OutlookBtn1->click();
    // Printing afterwards must give as many PDF pages as the preview showed.
    QCOMPARE(previewPages, int(PdfPages(dialogs_.OutputFile).size()));
}

QTEST_MAIN(TestPrintWindow)
#include "test_print_window.moc"
