/*
 * Drives the export window (TForm4) as a user would, next to the main window (TForm1); a
 * TWindowFixture builds both afresh for every test function, and a TScriptedDialogs records each
 * message box shown. The tests choose a platform, type or paste a file name, and press the
 * Exportar and Cerrar buttons or their keys. They then check the box shown, the files in the
 * current directory, the page written and what the main window displays. Data files are written
 * under the names the window reads, and the expected page is rebuilt with BuildExportPage, so the
 * window's wiring is tested here and the page layout elsewhere.
 */
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <fstream>
#include <iterator>
#include <memory>

#include "output/export_page.h"
#include "output/export_window.h"
#include "scripted_dialogs.h"
#include "ui/main/forms.h"
#include "ui/main/main_window.h"
#include "ui/main/title_list_model.h"
#include "window_fixture.h"

// Registered so the data functions can hold these types in their columns.
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(TPlatform)
Q_DECLARE_METATYPE(std::vector<TTitleRecord>)

namespace {

// Binary read of the page as written; a path without a folder is taken from the current directory.
std::string ReadBytes(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes a data file as the program would find it; the stream is closed at the end of the
// statement.
void WriteBytes(const QString& path, const std::string& bytes) {
    std::ofstream(path.toStdString(), std::ios::binary) << bytes;
}

// How the list shows a title whose keys are not found: an empty name here and No encontrado! in
// each of the five other fields.
const TTitleRecord Missing{
    "", "No encontrado!", "No encontrado!", "No encontrado!", "No encontrado!", "No encontrado!"};

// A title listed under [Lista] with no section of its own, such as alfa below.
TTitleRecord MissingTitle(const std::string& name) {
    TTitleRecord record = Missing;
    record.Name = name;
    return record;
}

}  // namespace

class TestExportWindow : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void selectorOffersTheSixPlatformsSorted();
    void openingAndClosing_data();
    void openingAndClosing();
    void everyOpeningStartsAtTheSelector_data();
    void everyOpeningStartsAtTheSelector();
    void refusals_data();
    void refusals();
    void exportsTheReloadedList_data();
    void exportsTheReloadedList();
    void unwritablePathShowsTheErrorBox();
    void pastedFileNameKeepsItsFirstLine();

  private:
    // findText gives -1 for a text not in the list, an empty one included, and index -1 leaves no
    // platform selected; the refusals rows use this for no platform.
    void ChoosePlatform(const QString& text) {
        form4_->ComboBox1->setCurrentIndex(form4_->ComboBox1->findText(text));
    }

    // Owns both windows; cleanup destroys them, so no window state carries over into the next
    // test.
    std::unique_ptr<TWindowFixture<TForm4>> windows_;
    TForm1* form1_ = nullptr;
    TForm4* form4_ = nullptr;
    // This member outlives each fixture, so init clears what it recorded and any OnMessage hook
    // left by the previous test.
    TScriptedDialogs dialogs_;
};

void TestExportWindow::init() {
    dialogs_.Shown.clear();
    dialogs_.OnMessage = nullptr;
    windows_ = std::make_unique<TWindowFixture<TForm4>>(Form4, dialogs_);
    form1_ = &windows_->Main;
    form4_ = &windows_->Window;
}

void TestExportWindow::cleanup() {
    windows_.reset();
}

void TestExportWindow::selectorOffersTheSixPlatformsSorted() {
    QStringList items;
    for (int i = 0; i < form4_->ComboBox1->count(); ++i) {
        items << form4_->ComboBox1->itemText(i);
    }
    // The six platforms are listed in alphabetical order of the names shown.
    QCOMPARE(items, (QStringList{"Dreamcast", "Dvd", "Juegos PC", "Musica", "Playstation",
                                 "Programas PC"}));
    // Nothing is selected until the user picks a platform, which the no-platform refusals depend
    // on.
    QCOMPARE(form4_->ComboBox1->currentIndex(), -1);
    QVERIFY(!form4_->ComboBox1->isEditable());
    // Each buddy lets its label's shortcut move the focus to the field next to it.
    QCOMPARE(form4_->Label2->buddy(), form4_->ComboBox1);
    QCOMPARE(form4_->Label1->buddy(), form4_->Edit1);
    QCOMPARE(form4_->OutlookBtn2->accessibleName(), QStringLiteral("Exportar"));
    QCOMPARE(form4_->OutlookBtn1->accessibleName(), QStringLiteral("Cerrar"));
}

void TestExportWindow::openingAndClosing_data() {
    QTest::addColumn<bool>("byCloseButton");
    QTest::newRow("Cerrar") << true;
    QTest::newRow("closed by the window system") << false;
}

void TestExportWindow::openingAndClosing() {
    QFETCH(bool, byCloseButton);
    form1_->show();
    // Set before opening, to show that opening clears the file name but keeps the platform.
    ChoosePlatform(QStringLiteral("Dvd"));
    form4_->Edit1->setText(QStringLiteral("old.htm"));

    form4_->OpenForExport();
    QVERIFY(form4_->isVisible());
    QVERIFY(form4_->Edit1->text().isEmpty());
    QCOMPARE(form4_->ComboBox1->currentText(), QStringLiteral("Dvd"));
    // While the export window is open the main window is disabled.
    QVERIFY(!form1_->isEnabled());

    // Both ways of closing must enable the main window again; the second goes through the window's
    // close event, not the button.
    if (byCloseButton) {
        form4_->OutlookBtn1->click();
    } else {
        form4_->close();
    }
    QVERIFY(!form4_->isVisible());
    QVERIFY(form1_->isEnabled());
}

void TestExportWindow::everyOpeningStartsAtTheSelector_data() {
    QTest::addColumn<bool>("exportedFromTheKeyboard");
    QTest::newRow("exported with the Exportar button's key") << true;
    QTest::newRow("left with Escape from the file name") << false;
}

// Whatever had the focus when the window last closed, the keys typed after
// opening it go to the selector, which tells the platform it kept.
void TestExportWindow::everyOpeningStartsAtTheSelector() {
    QFETCH(bool, exportedFromTheKeyboard);
    form1_->show();
    form4_->OpenForExport();
    // focusWidget reflects this window only once it is active, so the test waits for that before
    // checking.
    QVERIFY(QTest::qWaitForWindowActive(form4_));
    QCOMPARE(QApplication::focusWidget(), form4_->ComboBox1);
    ChoosePlatform(QStringLiteral("Musica"));
    form4_->Edit1->setText(QStringLiteral("lista.htm"));
    QWidget* left = exportedFromTheKeyboard ? static_cast<QWidget*>(form4_->OutlookBtn2)
                                            : static_cast<QWidget*>(form4_->Edit1);
    left->setFocus();
    // Space presses the focused Exportar button, which exports at once and shows exactly one box.
    if (exportedFromTheKeyboard) {
        QTest::keyClick(left, Qt::Key_Space);
        QCOMPARE(dialogs_.Shown.size(), std::size_t(1));
    }
    // Escape closes the window from either widget; QTRY_VERIFY polls, since the window may only
    // hide after the key event is handled.
    QTest::keyClick(left, Qt::Key_Escape);
    QTRY_VERIFY(!form4_->isVisible());

    // Second opening: the focus must be back on the selector, though it was last on the button or
    // the file name.
    form4_->OpenForExport();
    QVERIFY(QTest::qWaitForWindowActive(form4_));
    QCOMPARE(QApplication::focusWidget(), form4_->ComboBox1);
}

void TestExportWindow::refusals_data() {
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("message");

    QTest::newRow("no platform") << QString() << QStringLiteral("lista.htm")
                                 << QStringLiteral("¡Selecciona una plataforma!.");
    // With both missing, the platform is asked for first.
    QTest::newRow("no platform, no name asks for the platform first")
        << QString() << QString() << QStringLiteral("¡Selecciona una plataforma!.");
    QTest::newRow("no file name") << QStringLiteral("Musica") << QString()
                                  << QStringLiteral("¡Introduce nombre del archivo a escribir!.");
}

void TestExportWindow::refusals() {
    QFETCH(QString, platform);
    QFETCH(QString, fileName);
    QFETCH(QString, message);
    // A valid data file is present, so the refusal cannot come from a missing list.
    WriteBytes(QStringLiteral("Musica.dat"), "[Lista]\r\nUno=\r\n");
    ChoosePlatform(platform);
    form4_->Edit1->setText(fileName);

    form4_->OutlookBtn2->click();

    QCOMPARE(dialogs_.Shown.size(), std::size_t(1));
    QCOMPARE(dialogs_.Shown[0].Icon, QMessageBox::Information);
    QCOMPARE(dialogs_.Shown[0].Caption, QStringLiteral("Information"));
    QCOMPARE(dialogs_.Shown[0].Text, message);
    QCOMPARE(dialogs_.Shown[0].Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // The main window's label and list stay as first built: a refusal loads nothing.
    QCOMPARE(form1_->Label1->text(), QStringLiteral("Label1"));
    QCOMPARE(form1_->ListModel->rowCount(), 0);
    // No page file is created; the directory still holds only the data file.
    QCOMPARE(QDir().entryList(QDir::Files), QStringList{"Musica.dat"});
}

void TestExportWindow::exportsTheReloadedList_data() {
    QTest::addColumn<QString>("platform");
    QTest::addColumn<TPlatform>("exported");
    QTest::addColumn<std::string>("dataFile");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<std::vector<TTitleRecord>>("rows");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("message");

    // The file lists Zeta, alfa, Beta, but the rows come as the list orders them, alfa, Beta,
    // Zeta. alfa has no section, so its five fields read No encontrado!; Beta's section lacks four
    // keys; Zeta's Minutos=80 with a trailing space comes out as 80, and its & is left for
    // BuildExportPage to escape.
    QTest::newRow("list order, a title without its section, markup in a value")
        << QStringLiteral("Musica") << TPlatform::plMusic
        << std::string(
               "[Lista]\r\nZeta=\r\nalfa=\r\nBeta=\r\n"
               "[Zeta]\r\nNombre=Zeta\r\nCategoria=1\r\nDesarrollador=\r\n"
               "Comentarios=Tom & Jerry\r\nParche=No\r\nMinutos=80 \r\n"
               "[Beta]\r\nNombre=Beta\r\nCategoria=2\r\n")
        << QStringLiteral("lista.htm")
        << std::vector<TTitleRecord>{MissingTitle("alfa"),
                                     {"Beta", "2", "No encontrado!", "No encontrado!",
                                      "No encontrado!", "No encontrado!"},
                                     {"Zeta", "1", "80", "No", "", "Tom & Jerry"}}
        << QStringLiteral("Numero de Cd´s: 3")
        << QStringLiteral("¡Lista de Cd´s de Musica exportada correctamente!.");
    // Without a data file the page has no rows, and the name is used exactly as typed, with no
    // extension added.
    QTest::newRow("platform without a data file, name without extension")
        << QStringLiteral("Dvd") << TPlatform::plDvd << std::string() << QStringLiteral("lista")
        << std::vector<TTitleRecord>{} << QStringLiteral("Numero de peliculas: 0")
        << QStringLiteral("¡Lista de Dvd exportada correctamente!.");
    // PlayStation is already on screen without titles when its file is written, so the single row
    // shows the export reads the file again; a name of one space is accepted and names the file.
    QTest::newRow("the platform on screen is read again from its file")
        << QStringLiteral("Playstation") << TPlatform::plPlayStation
        << std::string("[Lista]\r\nNuevo=\r\n") << QStringLiteral(" ")
        << std::vector<TTitleRecord>{MissingTitle("Nuevo")} << QStringLiteral("Numero de juegos: 1")
        << QStringLiteral("¡Lista de Playstation exportada correctamente!.");
}

void TestExportWindow::exportsTheReloadedList() {
    QFETCH(QString, platform);
    QFETCH(TPlatform, exported);
    QFETCH(std::string, dataFile);
    QFETCH(QString, fileName);
    QFETCH(std::vector<TTitleRecord>, rows);
    QFETCH(QString, count);
    QFETCH(QString, message);
    form1_->OutlookBtn1Click();  // PlayStation on screen, still without titles
    // An empty dataFile stands for a platform with no data file, so none is written.
    if (!dataFile.empty()) {
        WriteBytes(QString::fromUtf8(DataFileName(exported)), dataFile);
    }
    form4_->OpenForExport();
    ChoosePlatform(platform);
    form4_->Edit1->setText(fileName);

    form4_->OutlookBtn2->click();

    QCOMPARE(dialogs_.Shown.size(), std::size_t(1));
    QCOMPARE(dialogs_.Shown[0].Icon, QMessageBox::Information);
    QCOMPARE(dialogs_.Shown[0].Text, message);
    // The expected page is BuildExportPage's lines, each followed by \r\n, as WriteExportFile
    // writes them.
    QCOMPARE(ReadBytes(fileName), [&] {
        std::string page;
        for (const std::string& line : BuildExportPage(ExportTexts(exported), rows)) {
            page += line + "\r\n";
        }
        return page;
    }());
    // Exporting also puts the exported platform on the main window, with its marker code and the
    // count of its titles.
    QCOMPARE(form1_->Label1->text(), QString::fromUtf8(MarkerCode(exported)));
    QCOMPARE(form1_->StatusPanel[0]->text(), count);
    // After a success the window stays open with its inputs kept, and the main window stays
    // disabled.
    QVERIFY(form4_->isVisible());
    QCOMPARE(form4_->ComboBox1->currentText(), platform);
    QCOMPARE(form4_->Edit1->text(), fileName);
    QVERIFY(!form1_->isEnabled());
}

void TestExportWindow::unwritablePathShowsTheErrorBox() {
    WriteBytes(QStringLiteral("Psx.dat"), "[Lista]\r\nUno=\r\n");
    form4_->OpenForExport();
    ChoosePlatform(QStringLiteral("Playstation"));
    form4_->Edit1->setText(QStringLiteral("no/such/folder/lista.htm"));

    form4_->OutlookBtn2->click();

    QCOMPARE(dialogs_.Shown.size(), std::size_t(1));
    // A failed write shows a Critical box whose text is the error's message followed by a period.
    QCOMPARE(dialogs_.Shown[0].Icon, QMessageBox::Critical);
    QCOMPARE(dialogs_.Shown[0].Caption, QStringLiteral("Discotario"));
    QCOMPARE(dialogs_.Shown[0].Text,
             QStringLiteral("Cannot create file no/such/folder/lista.htm."));
    // The list was loaded before the write failed: one title and the PSX marker are on the main
    // window.
    QVERIFY(form4_->isVisible());
    QCOMPARE(form1_->ListModel->rowCount(), 1);
    QCOMPARE(form1_->Label1->text(), QStringLiteral("PSX"));
}

// A name copied with the line after it would name a file with a line break
// in its name.
void TestExportWindow::pastedFileNameKeepsItsFirstLine() {
    WriteBytes(QStringLiteral("Psx.dat"), "[Lista]\r\nUno=\r\n");
    form4_->OpenForExport();
    ChoosePlatform(QStringLiteral("Playstation"));
    // The clipboard holds two lines, the second with a non-ASCII letter.
    QGuiApplication::clipboard()->setText(QStringLiteral("lista.htm\nsegunda l\u00EDnea"));

    // paste() takes the clipboard text into the line edit as a user's paste would.
    form4_->Edit1->paste();
    form4_->OutlookBtn2->click();

    // Only the first line remains, and the export writes its page under that name.
    QCOMPARE(form4_->Edit1->text(), QStringLiteral("lista.htm"));
    QVERIFY(QFile::exists(QStringLiteral("lista.htm")));
}

QTEST_MAIN(TestExportWindow)
#include "test_export_window.moc"
