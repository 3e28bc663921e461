/*
 * Tests TForm1 against data files written into a TDataDirectory. It covers which platform list is
 * shown and how, cell texts, deleting and undoing, what the start does (unscrambling, copies,
 * warnings), scrambling once at the end, error box texts, the status panels, help, menus and the
 * toolbar. init clears dialogs_.Shown and hands dialogs_ to SetDialogs before each test, and
 * cleanup removes it, so the test can check every box the window raised. Each test writes the
 * files, builds the form, drives it through its buttons, actions or keys, then compares
 * ShownNames, labels, status panels and the files on disk.
 */
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <map>

#include "data_directory.h"
#include "store/crypt_file.h"
#include "store/data_folder.h"
#include "store/errors.h"
#include "store/platform.h"
#include "ui/main/command_window.h"
#include "ui/main/dialogs.h"
#include "ui/main/main_window.h"
#include "ui/main/text.h"
#include "ui/main/title_list_model.h"

// Registers TPlatform so it can be a data column.
Q_DECLARE_METATYPE(TPlatform)

namespace {

// DataFileName gives a Windows-1252 name, and FromCp1252 turns it into the QString that QFile and
// the comparisons use.
QString FileName(TPlatform platform) {
    return FromCp1252(DataFileName(platform));
}

// The crack field defaults to "No". The minutes keep a trailing blank, as stored files do, and
// cells shows that blank dropped on display.
TTitleRecord Title(std::string name, std::string crack = "No") {
    return {std::move(name), "1", "74 ", std::move(crack), "Pal", ""};
}

// Field -1 gives the name column. Rows come in the model's current order, so the result follows
// any sort.
QStringList ShownNames(const TForm1& form) {
    QStringList names;
    for (int row = 0; row < form.ListModel->rowCount(); ++row) {
        names << form.ListModel->CellText(row, -1);
    }
    return names;
}

// Selects the row where the name is shown now. A missing name fails the test with the name as the
// message.
void SelectTitle(TForm1& form, const QString& name) {
    const int row = int(ShownNames(form).indexOf(name));
    QVERIFY2(row >= 0, qPrintable(name));
    form.SelectRow(row);
}

// MainToolbarButtons pairs each platform with a pointer to member, and form.*entry.Control reads
// that button from this form. Returns nullptr when no entry has the platform.
QToolButton* PlatformButton(TForm1& form, TPlatform platform) {
    for (const TToolbarButton& entry : MainToolbarButtons()) {
        if (entry.Platform == platform) {
            return form.*entry.Control;
        }
    }
    return nullptr;
}

// The plain files a session starts from; one platform has none.
void WritePlainFiles() {
    // Each file holds one title named by MarkerCode, so the shown list tells which file was read.
    // Music gets no file.
    for (TPlatform platform : AllPlatforms) {
        if (platform != TPlatform::plMusic) {
            TDataDirectory::Write(
                FileName(platform),
                TDataDirectory::PlatformFile({Title(std::string(MarkerCode(platform)))}));
        }
    }
}

// Each existing data file as it is now.
std::map<QString, std::string> DataFiles() {
    std::map<QString, std::string> files;
    for (TPlatform platform : AllPlatforms) {
        // Missing files stay out of the map, so a comparison also catches a file created or
        // removed.
        if (QFile::exists(FileName(platform))) {
            files[FileName(platform)] = TDataDirectory::Read(FileName(platform));
        }
    }
    return files;
}

// Records the addresses the window asks the desktop to open.
class TUrlCatcher : public QObject {
    Q_OBJECT

  public:
    QList<QUrl> Opened;

  public slots:
    void Open(const QUrl& url) { Opened << url; }
};

}  // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

  private slots:
    // dialogs_ is cleared and installed before each test. cleanup clears the pointer so nothing
    // keeps using it after the test.
    void init() {
        dialogs_.Shown.clear();
        SetDialogs(&dialogs_);
    }
    void cleanup() { SetDialogs(nullptr); }

    void platformButton_data() {
        QTest::addColumn<TPlatform>("platform");
        QTest::addColumn<QString>("marker");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("listName");  // what a screen reader calls the list

        // The count reads 4 because platformButton writes four titles into each file.
        QTest::newRow("Juegos PC") << TPlatform::plPcGames << "PC"
                                   << "Numero de juegos: 4"
                                   << "Juegos PC"
                                   << "Juegos de PC";
        QTest::newRow("Programas PC") << TPlatform::plPcPrograms << "Programas"
                                      << "Numero de programas: 4"
                                      << "Programas PC"
                                      << "Programas de PC";
        // The Music texts use an acute accent (´), not an apostrophe.
        QTest::newRow("Musica") << TPlatform::plMusic << "Musica"
                                << QStringLiteral("Numero de Cd´s: 4") << "Musica"
                                << QStringLiteral("CD´s de Musica");
        QTest::newRow("DVD") << TPlatform::plDvd << "DVD"
                             << "Numero de peliculas: 4"
                             << "DVD"
                             << "Peliculas en DVD";
        QTest::newRow("Playstation") << TPlatform::plPlayStation << "PSX"
                                     << "Numero de juegos: 4"
                                     << "Playstation"
                                     << "Juegos de Playstation";
        QTest::newRow("Dreamcast") << TPlatform::plDreamcast << "Dreamcast"
                                   << "Numero de juegos: 4"
                                   << "Dreamcast"
                                   << "Juegos de Dreamcast";
    }

    // Every platform's file holds a title named after the file, so showing
    // another platform's file cannot pass.
    void platformButton() {
        QFETCH(TPlatform, platform);
        TDataDirectory data;
        for (TPlatform each : AllPlatforms) {
            const std::string own = std::string(DataFileName(each));
            // Four titles, unsorted and mixed in case: "Zeta", "alfa", the file's own name and
            // "Beta".
            data.Write(FileName(each), data.PlatformFile({Title("Zeta"), Title("alfa"), Title(own),
                                                          Title("Beta")}));
        }
        TForm1 form;

        QToolButton* button = PlatformButton(form, platform);
        button->click();

        // Name order ignores case, so "alfa" comes before "Beta".
        const QStringList expected = {"alfa", "Beta", FileName(platform), "Zeta"};
        QCOMPARE(ShownNames(form), expected);
        QTEST(form.Label1->text(), "marker");
        QTEST(form.StatusPanel[0]->text(), "count");
        QTEST(button->toolTip(), "hint");
        QTEST(form.ListView1->accessibleName(), "listName");
        // After the click, that platform is shown and no title is selected.
        QCOMPARE(form.ShownPlatform(), std::optional(platform));
        QCOMPARE(form.SelectedTitleName(), std::nullopt);
    }

    void namesInSpanishOrder() {
        TDataDirectory data;
        // The literal is split after each hex escape because "\xD1a" would be read as one longer
        // escape. The bytes are the Windows-1252 Ñ and Á that the expected list shows.
        data.Write("Psx.dat", data.PlatformFile({Title("Zeta"),
                                                 Title("\xD1"
                                                       "andu"),
                                                 Title("nube"),
                                                 Title("\xC1"
                                                       "guila"),
                                                 Title("alfa"), Title("Beta")}));
        TForm1 form;
        form.OutlookBtn1Click();
        // Spanish order puts Á with A, before "alfa", and Ñ after "nube" and before "Zeta".
        const QStringList expected = {QStringLiteral("Águila"), "alfa", "Beta", "nube",
                                      QStringLiteral("Ñandu"),  "Zeta"};
        QCOMPARE(ShownNames(form), expected);
    }

    void anotherPlatformReplacesTheRows() {
        TDataDirectory data;
        data.Write("Psx.dat", data.PlatformFile({Title("Carreras"), Title("Aventura")}));
        TForm1 form;
        form.OutlookBtn1Click();
        form.SelectRow(0);

        // No Dvd.dat exists, so the DVD list shows empty with a count of 0 and drops the earlier
        // selection.
        form.OutlookBtn8Click();

        QCOMPARE(ShownNames(form), QStringList());
        QCOMPARE(form.Label1->text(), QStringLiteral("DVD"));
        QCOMPARE(form.StatusPanel[0]->text(), QStringLiteral("Numero de peliculas: 0"));
        QCOMPARE(form.SelectedTitleName(), std::nullopt);
    }

    // Pressing the shown platform's button again shows the file as it is
    // now, in name order with nothing selected, whoever changed it and
    // however.
    void samePlatformAgainShowsTheFileNow_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("none") << "none" << QStringList{"Aventura", "Carreras"};
        // A descending sort in the view is undone: pressing again gives name order back.
        QTest::newRow("sorted by a header") << "sort" << QStringList{"Aventura", "Carreras"};
        QTest::newRow("replaced by another program")
            << "replace" << QStringList{"Aventura", "Carreras", "Zeta"};
        QTest::newRow("written in place") << "in place" << QStringList{"Aventura"};
        QTest::newRow("made unreadable") << "unreadable" << QStringList{};
    }

    void samePlatformAgainShowsTheFileNow() {
        QFETCH(QString, change);
        TDataDirectory data;
        data.Write("Psx.dat", data.PlatformFile({Title("Carreras"), Title("Aventura")}));
        TForm1 form;
        form.OutlookBtn1Click();
        form.SelectRow(0);
        if (change == u"sort") {
            form.ListView1->sortByColumn(0, Qt::DescendingOrder);
        } else if (change == u"replace") {
            // Writes through TDataFolder while the form has the list loaded, as another program
            // would.
            TDataFolder().File(TPlatform::plPlayStation).WriteTitle(Title("Zeta"));
        } else if (change == u"in place") {
            data.Write("Psx.dat", data.PlatformFile({Title("Aventura")}));
        } else if (change == u"unreadable") {
            // The length is passed because the literal starts with a NUL byte. Such content must
            // give an empty list and exactly one box.
            data.Write("Psx.dat", std::string("\0\1junk", 6));
        }

        form.OutlookBtn1Click();

        QTEST(ShownNames(form), "shown");
        QCOMPARE(form.SelectedTitleName(), std::nullopt);
        QCOMPARE(dialogs_.Shown.size(), std::size_t(change == u"unreadable" ? 1 : 0));
    }

    // A platform chosen from the keyboard leaves the person in its list,
    // where arrows move and Shift+F10 opens the list's menu under the row.
    void keyboardGoesOnInTheChosenList() {
        TDataDirectory data;
        data.Write("Psx.dat", data.PlatformFile({Title("Carreras"), Title("Aventura")}));
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QToolButton* button = PlatformButton(form, TPlatform::plPlayStation);
        button->setFocus();

        // Space presses the focused tool button, which must hand the focus to the list.
        QTest::keyClick(button, Qt::Key_Space);
        QCOMPARE(QApplication::focusWidget(), form.ListView1);
        // The list takes the focus on its first row, which Down leaves.
        QTest::keyClick(form.ListView1, Qt::Key_Down);
        QTest::keyClick(form.ListView1, Qt::Key_F10, Qt::ShiftModifier);

        // Row 0 is Aventura in name order, so Down lands on Carreras.
        QCOMPARE(form.SelectedTitleName(), std::optional<std::string>("Carreras"));
        // QTRY waits because the menu may appear only after queued events.
        QTRY_VERIFY(form.PopupMenu12->isVisible());
        const QRect row = form.ListView1->visualRect(form.ListView1->currentIndex());
        // The menu's top-left corner must sit at the bottom-left of the current row, in global
        // coordinates.
        QCOMPARE(form.PopupMenu12->pos(),
                 form.ListView1->viewport()->mapToGlobal(row.bottomLeft()));
        form.PopupMenu12->close();
    }

    void nothingShownAtStart() {
        TDataDirectory data;
        TForm1 form;
        // The label keeps its design text until a platform is chosen.
        QCOMPARE(form.Label1->text(), QStringLiteral("Label1"));
        QCOMPARE(form.ShownPlatform(), std::nullopt);
        QCOMPARE(form.StatusPanel[0]->text(), QString());
        QCOMPARE(form.ListModel->rowCount(), 0);
    }

    void cells_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("fields");

        const QString missing = QStringLiteral("No encontrado!");
        // The stored "80 " shows as "80" because blanks around values are dropped.
        QTest::newRow("stored values, blanks around them dropped")
            << "Completo" << QStringList{"2", "80", "No", "Pal", "copia directa"};
        QTest::newRow("empty values") << "Vacio" << QStringList{"", "", "", "", ""};
        // A name listed in [Lista] without a section of its own shows "No encontrado!" in every
        // field. A missing key, as in Medio, does this for its field only.
        QTest::newRow("no section")
            << "Sin seccion" << QStringList{missing, missing, missing, missing, missing};
        QTest::newRow("some keys missing")
            << "Medio" << QStringList{"1", missing, "Si", missing, missing};
        QTest::newRow("Windows-1252 text")
            << QStringLiteral("Pokémon´s") << QStringList{"1", "", "", "", QStringLiteral("año")};
    }

    void cells() {
        QFETCH(QString, name);
        QFETCH(QStringList, fields);
        TDataDirectory data;
        // The keys are not in column order. From Completo's row, the columns read Categoria,
        // Minutos, Parche, Desarrollador, Comentarios: 2, 80, No, Pal, copia directa.
        data.Write("Dvd.dat", data.Lines({"[Lista]",
                                          "Completo=",
                                          "Vacio=",
                                          "Sin seccion=",
                                          "Medio=",
                                          "Pok\xE9mon\xB4s=",
                                          "[Completo]",
                                          "Nombre=Completo",
                                          "Categoria=2",
                                          "Desarrollador=Pal",
                                          "Comentarios=copia directa",
                                          "Parche=No",
                                          "Minutos=80 ",
                                          "[Vacio]",
                                          "Categoria=",
                                          "Desarrollador=",
                                          "Comentarios=",
                                          "Parche=",
                                          "Minutos=",
                                          "[Medio]",
                                          "Categoria=1",
                                          "Parche=Si",
                                          "[Pok\xE9mon\xB4s]",
                                          "Categoria=1",
                                          "Desarrollador=",
                                          "Comentarios=a\xF1o",
                                          "Parche=",
                                          "Minutos="}));
        TForm1 form;
        form.OutlookBtn8Click();

        const int row = int(ShownNames(form).indexOf(name));
        QVERIFY(row >= 0);
        QStringList shown;
        for (int field = 0; field < 5; ++field) {
            shown << form.ListModel->CellText(row, field);
            // CellText's field f is model column f+1, because column 0 holds the name.
            QCOMPARE(form.ListModel->index(row, field + 1).data().toString(), shown.back());
        }
        QCOMPARE(shown, fields);
    }

    void deleting_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<bool>("warned");
        QTest::addColumn<QStringList>("remaining");

        const QStringList all = {"Alfa", "Beta", "Gamma"};
        const QStringList withoutBeta = {"Alfa", "Gamma"};
        // The toolbar and the edit menu warn when nothing is selected, while the popup does
        // nothing.
        QTest::newRow("toolbar, nothing selected") << "toolbar"
                                                   << "" << true << all;
        QTest::newRow("toolbar") << "toolbar"
                                 << "Beta" << false << withoutBeta;
        QTest::newRow("edit menu, nothing selected") << "menu"
                                                     << "" << true << all;
        QTest::newRow("edit menu") << "menu"
                                   << "Beta" << false << withoutBeta;
        QTest::newRow("popup, nothing selected") << "popup"
                                                 << "" << false << all;
        QTest::newRow("popup") << "popup"
                               << "Beta" << false << withoutBeta;
        QTest::newRow("last row") << "toolbar"
                                  << "Gamma" << false << QStringList{"Alfa", "Beta"};
    }

    void deleting() {
        QFETCH(QString, command);
        QFETCH(QString, selected);
        QFETCH(bool, warned);
        QFETCH(QStringList, remaining);
        TDataDirectory data;
        data.Write("Psx.dat", data.PlatformFile({Title("Gamma"), Title("Beta"), Title("Alfa")}));
        // Dvd.dat also holds a Beta, and it must stay byte for byte after PSX's Beta is deleted.
        const std::string otherPlatform = data.PlatformFile({Title("Beta")});
        data.Write("Dvd.dat", otherPlatform);
        TForm1 form;
        form.OutlookBtn1Click();
        if (!selected.isEmpty()) {
            SelectTitle(form, selected);
        }

        if (command == u"toolbar") {
            form.OutlookBtn10->click();
        } else if (command == u"menu") {
            form.Borrar1->trigger();
        } else {
            form.Borrartitulo1->trigger();
        }

        if (warned) {
            QCOMPARE(dialogs_.Shown.size(), size_t(1));
            QCOMPARE(dialogs_.Shown[0].Icon, QMessageBox::Warning);
            QCOMPARE(dialogs_.Shown[0].Caption, QStringLiteral("Warning"));
            QCOMPARE(dialogs_.Shown[0].Text,
                     QStringLiteral("Por favor, selecciona el Cd o juego a borrar."));
        } else {
            QCOMPARE(dialogs_.Shown.size(), size_t(0));
        }
        QCOMPARE(ShownNames(form), remaining);
        QCOMPARE(form.Label1->text(), QStringLiteral("PSX"));
        QCOMPARE(form.StatusPanel[0]->text(),
                 QStringLiteral("Numero de juegos: %1").arg(remaining.size()));
        // No row stays selected after a delete, even after the last row goes.
        QCOMPARE(form.SelectedTitleName(), std::nullopt);
        // The title must be gone from the file, not only from the list.
        QCOMPARE(TDataFolder().File(TPlatform::plPlayStation).ListTitles().size(),
                 size_t(remaining.size()));
        QCOMPARE(data.Read("Dvd.dat"), otherPlatform);
    }

    // "Deshacer" from each place it is offered takes a delete back: the
    // platform shown again, the title restored whole and selected.
    void undo_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("edit menu") << "menu"
                                   << "Beta"
                                   << "Deshacer borrar «Beta»";
        QTest::newRow("Ctrl+Z") << "shortcut"
                                << "Beta"
                                << "Deshacer borrar «Beta»";
        // An ampersand in the name is doubled in the action text, so Qt shows it rather than
        // taking it as a mnemonic.
        QTest::newRow("popup") << "popup"
                               << "Rock & Roll"
                               << "Deshacer borrar «Rock && Roll»";
    }

    void undo() {
        QFETCH(QString, command);
        QFETCH(QString, name);
        QFETCH(QString, text);
        TDataDirectory data;
        // Every field differs from Title's defaults, quotes included, so a title rebuilt from
        // defaults would not match.
        const TTitleRecord deleted{name.toStdString(), "2", "80 ", "Si", "\"Ntsc\"", "dos"};
        data.Write("Psx.dat", data.PlatformFile({Title("Alfa"), deleted, Title("Gamma")}));
        // Read through the store so the comparison after the undo reads the title the same way.
        const TTitleRecord before =
            TDataFolder().File(TPlatform::plPlayStation).ReadTitle(deleted.Name, "?");
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.OutlookBtn1Click();
        QCOMPARE(form.Deshacer1->isEnabled(), false);
        QCOMPARE(form.Deshacer1->text(), QStringLiteral("Deshacer"));
        SelectTitle(form, name);
        form.Borrar1->trigger();
        QCOMPARE(form.Deshacer1->isEnabled(), true);
        QCOMPARE(form.Deshacer1->text(), text);
        // DVD is shown before the undo, so the undo itself must bring PSX back.
        form.OutlookBtn8Click();

        if (command == u"menu") {
            // The edit menu is the second top-level menu, and Deshacer is its first item, as
            // menus() shows.
            form.menuBar()->actions()[1]->menu()->actions().first()->trigger();
        } else if (command == u"shortcut") {
            QTest::keyClick(form.ListView1, Qt::Key_Z, Qt::ControlModifier);
        } else {
            // The popup holds four actions, and the fourth, after a separator, is undo.
            QCOMPARE(form.PopupMenu12->actions().size(), 4);
            QVERIFY(form.PopupMenu12->actions()[2]->isSeparator());
            form.PopupMenu12->actions()[3]->trigger();
        }

        QCOMPARE(dialogs_.Shown.size(), size_t(0));
        QCOMPARE(form.Label1->text(), QStringLiteral("PSX"));
        QCOMPARE(form.SelectedTitleName(), std::optional<std::string>(name.toStdString()));
        QCOMPARE(TDataFolder().File(TPlatform::plPlayStation).ReadTitle(deleted.Name, "?"), before);
        // After one undo the action goes back to disabled with its plain text, so a delete is
        // undone only once.
        QCOMPARE(form.Deshacer1->isEnabled(), false);
        QCOMPARE(form.Deshacer1->text(), QStringLiteral("Deshacer"));
    }

    void undoRefusedWhenAnotherProgramChangedTheTitle() {
        TDataDirectory data;
        data.Write("Psx.dat", data.PlatformFile({Title("Alfa"), Title("Beta")}));
        TForm1 form;
        form.OutlookBtn1Click();
        SelectTitle(form, "Beta");
        form.Borrar1->trigger();
        // Rewrites Beta with crack "Si", so the stored title no longer matches the deleted one.
        TDataFolder().File(TPlatform::plPlayStation).WriteTitle(Title("Beta", "Si"));
        const std::string changed = data.Read("Psx.dat");

        form.Deshacer1->trigger();

        QCOMPARE(dialogs_.Shown.size(), size_t(1));
        QCOMPARE(dialogs_.Shown[0].Icon, QMessageBox::Warning);
        QCOMPARE(dialogs_.Shown[0].Text,
                 QStringLiteral("No se puede deshacer: «Beta» ha cambiado desde entonces (otro "
                                "programa ha modificado el fichero). No se ha cambiado nada."));
        // A refused undo leaves the file byte for byte and disables the action.
        QCOMPARE(data.Read("Psx.dat"), changed);
        QCOMPARE(form.Deshacer1->isEnabled(), false);
    }

    void deletingFollowsTheSortedRow() {
        TDataDirectory data;
        data.Write("Psx.dat",
                   data.PlatformFile({Title("Alfa", "Si"), Title("Beta", ""), Title("Gamma")}));
        TForm1 form;
        form.OutlookBtn1Click();
        // Column 3 holds the crack values Si, "" and No. A descending sort gives Alfa, Gamma,
        // Beta, and an ascending sort moves Gamma from the second row to the second row of a new
        // order, so the delete must follow the name and not the old row.
        form.ListModel->sort(3, Qt::DescendingOrder);  // Alfa, Gamma, Beta
        SelectTitle(form, "Gamma");
        form.ListModel->sort(3, Qt::AscendingOrder);  // Beta, Gamma, Alfa

        form.OutlookBtn10Click();

        // Alfa before Beta is name order, not the ascending crack order, which would give Beta
        // first; the list is reloaded after the delete.
        QCOMPARE(ShownNames(form), (QStringList{"Alfa", "Beta"}));
    }

    void deletingFailsToWrite() {
        TDataDirectory data;
        data.Write("Psx.dat", data.PlatformFile({Title("Alfa"), Title("Beta")}));
        const std::string before = data.Read("Psx.dat");
        TForm1 form;
        form.OutlookBtn1Click();
        // A read-only file makes the delete's write fail.
        QFile::setPermissions("Psx.dat", QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        SelectTitle(form, "Beta");

        form.OutlookBtn10Click();

        QCOMPARE(dialogs_.Shown.size(), size_t(1));
        QCOMPARE(dialogs_.Shown[0].Icon, QMessageBox::Critical);
        QCOMPARE(dialogs_.Shown[0].Caption, QStringLiteral("Discotario"));
        // The store's English text reaches the box as it is, with the file's path.
        QCOMPARE(dialogs_.Shown[0].Text,
                 QStringLiteral("Unable to write to %1: it is read-only.")
                     .arg(FromCp1252(TDataFolder().File(TPlatform::plPlayStation).Path())));
        // Neither the list nor the file loses a title when the write fails.
        QCOMPARE(ShownNames(form), (QStringList{"Alfa", "Beta"}));
        QCOMPARE(form.Label1->text(), QStringLiteral("PSX"));
        QCOMPARE(form.StatusPanel[0]->text(), QStringLiteral("Numero de juegos: 2"));
        QCOMPARE(data.Read("Psx.dat"), before);
    }

    void startUnscrambles() {
        TDataDirectory data;
        WritePlainFiles();
        const std::map<QString, std::string> plain = DataFiles();
        // Psx.dat is rewritten after plain was taken, so the expected map takes its newer content.
        data.Write("Psx.dat", "[Lista]\r\nnever scrambled=\r\n");
        const std::string neverScrambled = data.Read("Psx.dat");
        TDataFolder().ScrambleAll();
        TForm1 form;

        // FormCreate starts unscrambling in the background.
        form.FormCreate();
        // The unscrambling goes on in the background: a list asked for at
        // once must still show the plain titles.
        form.LoadPlatformList(TPlatform::plDreamcast);

        // LoadPlatformList, asked for at once, must still give the plain title written by
        // WritePlainFiles.
        QCOMPARE(ShownNames(form),
                 QStringList{QString::fromLatin1(MarkerCode(TPlatform::plDreamcast))});
        std::map<QString, std::string> expected = plain;
        expected["Psx.dat"] = neverScrambled;
        // Every file is back to its plain bytes, Psx.dat included, and no file is left scrambled.
        QCOMPARE(DataFiles(), expected);
    }

    void errorBoxText_data() {
        QTest::addColumn<bool>("folderBusy");
        QTest::addColumn<QString>("text");
        QTest::newRow("the folder kept by another run, in the program's language")
            << true
            << QStringLiteral(
                   "La carpeta de datos /datos/cd está ocupada por otra ejecución del "
                   "Discotario; vuelve a intentarlo dentro de un momento.");
        QTest::newRow("a file not written, as the store says it")
            << false << QStringLiteral("Unable to write to /datos/cd/Psx.dat.");
    }

    // A failure ends its command in the error box; the one a person meets
    // with nothing wrong at all, another run holding the folder, is no store
    // text to pass on in English.
    void errorBoxText() {
        QFETCH(bool, folderBusy);
        QFETCH(QString, text);
        if (folderBusy) {
            // The busy-folder error gets Spanish text naming the folder, while TWriteError's own
            // English text passes through.
            ShowErrorMessage(nullptr, TFolderBusyError("/datos/cd"));
        } else {
            ShowErrorMessage(nullptr, TWriteError("/datos/cd/Psx.dat"));
        }
        QCOMPARE(dialogs_.Shown.size(), std::size_t(1));
        QCOMPARE(dialogs_.Shown[0].Icon, QMessageBox::Critical);
        QCOMPARE(dialogs_.Shown[0].Caption, QStringLiteral("Discotario"));
        QCOMPARE(dialogs_.Shown[0].Text, text);
    }

    void startNamesUnreadableFiles_data() {
        QTest::addColumn<QStringList>("foreign");     // scrambled with another key
        QTest::addColumn<QStringList>("unopenable");  // the system will not read them
        QTest::addColumn<QString>("warning");

        const QString keep = QStringLiteral(
            " Sus títulos no se muestran y el fichero no se "
            "modificará.");
        const QString keepAll = QStringLiteral(
            " Sus títulos no se muestran y los ficheros no "
            "se modificarán.");
        QTest::newRow("another key") << QStringList{"Psx.dat"} << QStringList{}
                                     << "No se ha podido leer Psx.dat: parece cifrado con otra "
                                        "clave o dañado." +
                                            keep;
        QTest::newRow("a folder in its place")
            << QStringList{} << QStringList{"Psx.dat"}
            << "No se ha podido abrir Psx.dat: el sistema no deja leerlo (sus permisos, o no es "
               "un fichero)." +
                   keep;
        // With two files of a kind, the wording turns plural and the closing sentence names "los
        // ficheros". The files are listed in the program's order, not the order given here:
        // Psx.dat before Dvd.dat.
        QTest::newRow("two of each")
            << QStringList{"Dvd.dat", "Psx.dat"} << QStringList{"Pc.dat", "Dreamc.dat"}
            << "No se han podido leer Psx.dat y Dvd.dat: parecen cifrados con otra clave o "
               "dañados. No se han podido abrir Pc.dat y Dreamc.dat: el sistema no deja leerlos "
               "(sus permisos, o no son ficheros)." +
                   keepAll;
    }

    // A file the system will not open is no foreign file: the start says
    // which is which, once, and the list shows it empty without a second box.
    void startNamesUnreadableFiles() {
        QFETCH(QStringList, foreign);
        QFETCH(QStringList, unopenable);
        QFETCH(QString, warning);
        TDataDirectory data;
        TCryptFile otherKey;
        // A key other than the program's, so these files cannot be read back at start.
        otherKey.SetIntKey(12345678);
        for (const QString& name : foreign) {
            data.Write(name, otherKey.ScrambleBytes(TDataDirectory::PlatformFile({Title("A")})));
        }
        for (const QString& name : unopenable) {
            // A folder with the data file's name is what the system refuses to read as a file.
            QVERIFY(QDir().mkdir(name));
        }
        TForm1 form;

        form.FormCreate();
        // QTRY waits because the warning arrives once the background reading ends.
        QTRY_COMPARE(dialogs_.Shown.size(), std::size_t(1));
        QCOMPARE(dialogs_.Shown[0].Icon, QMessageBox::Warning);
        QCOMPARE(dialogs_.Shown[0].Text, warning);
        form.LoadPlatformList(TPlatform::plPlayStation);
        QCOMPARE(ShownNames(form), QStringList{});
        // Loading PSX afterwards shows an empty list and adds no second box.
        QCOMPARE(dialogs_.Shown.size(), std::size_t(1));
    }

    // Before the files are unscrambled the start keeps them as they lay at
    // rest; where no copy can be made it starts all the same, silently.
    void startKeepsTheDaysCopy_data() {
        QTest::addColumn<bool>("copiesFolderUsable");
        QTest::newRow("copies folder usable") << true;
        QTest::newRow("a file where the copies folder goes") << false;
    }

    void startKeepsTheDaysCopy() {
        QFETCH(bool, copiesFolderUsable);
        TDataDirectory data;
        WritePlainFiles();
        const std::map<QString, std::string> plain = DataFiles();
        TDataFolder().ScrambleAll();
        const std::map<QString, std::string> atRest = DataFiles();
        if (!copiesFolderUsable) {
            // A plain file named copias blocks making the copies folder.
            data.Write("copias", "not a folder");
        }
        TForm1 form;
        // Fixing the clock makes the copy folder's name known. The time fields are two digits
        // each, so hour 9 appears as 09 in 093005.
        form.Now = [] { return QDateTime(QDate(2026, 12, 10), QTime(9, 30, 5)); };

        form.FormCreate();
        // Waits for the background work, then lets queued events run so any box it raised is
        // recorded.
        form.WaitForDataFiles();
        QCoreApplication::processEvents();

        QCOMPARE(dialogs_.Shown.size(), size_t(0));
        QCOMPARE(DataFiles(), plain);
        if (copiesFolderUsable) {
            QCOMPARE(
                QDir("copias").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                QStringList{"2026-12-10_093005"});
            for (const auto& [name, bytes] : atRest) {
                // The copies hold the bytes as they lay at rest, scrambled, not the unscrambled
                // files.
                QCOMPARE(data.Read("copias/2026-12-10_093005/" + name), bytes);
            }
        } else {
            // The blocking file is untouched and no box appears.
            QCOMPARE(data.Read("copias"), std::string("not a folder"));
        }
    }

    void endingScramblesOnce_data() {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<bool>("ends");
        QTest::newRow("close box") << "close" << true;
        QTest::newRow("Salir") << "salir" << true;
        QTest::newRow("Salir, then the window closes") << "salir close" << true;
        QTest::newRow("title bar's close box") << "closebox" << true;
        // A command window keeps the main window disabled: its close box
        // must not end the program under that window.
        QTest::newRow("title bar's close box while disabled") << "disable closebox" << false;
        QTest::newRow("title bar's close box once enabled again")
            << "disable closebox enable closebox" << true;
        QTest::newRow("ending signal while disabled") << "disable close" << true;
    }

    void endingScramblesOnce() {
        QFETCH(QString, ending);
        QFETCH(bool, ends);
        TDataDirectory data;
        WritePlainFiles();
        const std::map<QString, std::string> plain = DataFiles();
        TForm1 form;
        form.FormCreate();
        form.show();

        // Steps run in order, so "disable closebox enable closebox" tries the close box once while
        // disabled and once after enabling.
        for (const QString& step : ending.split(u' ')) {
            if (step == u"close") {
                QVERIFY(form.close());
            } else if (step == u"closebox") {
                // What the window manager delivers for the close box or Alt+F4.
                QCloseEvent closeBox;
                // Sent to the QWindow, not the widget, the way the window manager delivers it.
                QCoreApplication::sendEvent(form.windowHandle(), &closeBox);
            } else if (step == u"disable" || step == u"enable") {
                form.setEnabled(step == u"enable");
            } else {
                form.Salir1->trigger();
            }
        }

        // Salir alone scrambles the files but leaves the window shown. A refused close box also
        // leaves it shown.
        QCOMPARE(form.isVisible(), !ends || ending == u"salir");
        if (!ends) {
            QCOMPARE(DataFiles(), plain);
            return;
        }
        // Changed files mean they were scrambled. A single unscramble must give the plain bytes
        // back, which fails if they were scrambled twice.
        QVERIFY(DataFiles() != plain);
        TDataFolder().UnscrambleAll();
        QCOMPARE(DataFiles(), plain);
    }

    // A command window can still be on screen when the main window closes
    // (the edit dialog's "Cerrar" enables the main window under the export
    // window): the program ends all the same.
    void closingTheMainWindowEndsTheProgram() {
        TDataDirectory data;
        TForm1 form;
        TCommandWindow commandWindow;
        form.show();
        commandWindow.show();
        // The five-second timer exits with 1, so a close that leaves the loop running fails the
        // comparison.
        QTimer::singleShot(0, &form, [&] { QVERIFY(form.close()); });
        QTimer::singleShot(5000, &form, [] { QCoreApplication::exit(1); });

        QCOMPARE(QCoreApplication::exec(), 0);
    }

    void dateStaysClockGoesOn() {
        TDataDirectory data;
        TForm1 form;
        form.Now = [] { return QDateTime(QDate(2026, 12, 12), QTime(23, 59, 58)); };
        form.FormCreate();
        form.Now = [] { return QDateTime(QDate(2026, 12, 13), QTime(0, 0, 1)); };

        form.Timer1Timer();

        // The date panel keeps the start date although the clock has passed midnight. The clock
        // shows the hour without a leading zero.
        QCOMPARE(form.StatusPanel[2]->text(),
                 QStringLiteral("Hoy es sábado, 12 de diciembre de 2026"));
        QCOMPARE(form.StatusPanel[3]->text(), QStringLiteral("0:00:01"));
        QVERIFY(form.Timer1->isActive());
        // The timer keeps running and ticks once a second.
        QCOMPARE(form.Timer1->interval(), 1000);
    }

    void helpOpensTheCurrentDirectorysPage() {
        TDataDirectory data;
        QVERIFY(QDir::current().mkdir("ayuda"));
        TDataDirectory::Write("ayuda/menu_principal.htm", "<html></html>");
        TUrlCatcher catcher;
        // The test sets the file-URL handler itself and removes it before comparing.
        QDesktopServices::setUrlHandler("file", &catcher, "Open");
        TForm1 form;

        // Ayuda1Click looks for ayuda/menu_principal.htm under the current directory.
        form.Ayuda1Click();

        QDesktopServices::unsetUrlHandler("file");
        QCOMPARE(catcher.Opened, QList<QUrl>{QUrl::fromLocalFile(QDir::currentPath() +
                                                                 "/ayuda/menu_principal.htm")});
    }

    void menus() {
        TDataDirectory data;
        TForm1 form;
        QStringList shown;
        for (const QAction* menu : form.menuBar()->actions()) {
            // Hidden menus are skipped. Herramientas is hidden, as the last check shows.
            if (!menu->isVisible()) {
                continue;
            }
            QStringList items;
            for (const QAction* item : menu->menu()->actions()) {
                items << (item->isSeparator() ? QStringLiteral("-") : item->text());
                // Only Deshacer has a shortcut, the platform's standard Undo key.
                QCOMPARE(item->shortcut(), item == form.Deshacer1 ? QKeySequence(QKeySequence::Undo)
                                                                  : QKeySequence());
            }
            shown << menu->text() + QStringLiteral(": ") + items.join(QStringLiteral(", "));
        }
        const QStringList expected = {
            "&Archivo: Nuevo, -, Exportar, Imprimir, -, Salir",
            "&Edicion: Deshacer, -, Buscar, Borrar, -, &Opciones",
            "A&yuda: Ayuda, Agradecimientos, -, Acerca de...",
        };
        QCOMPARE(shown, expected);
        QVERIFY(!form.Herramientas1->menuAction()->isVisible());
    }

    void toolbar() {
        TDataDirectory data;
        TForm1 form;
        const auto* toolbar = form.findChild<QToolBar*>();
        QStringList shown;
        for (QAction* action : toolbar->actions()) {
            if (action->isSeparator()) {
                shown << QStringLiteral("|");
                continue;
            }
            const auto* button = qobject_cast<QToolButton*>(toolbar->widgetForAction(action));
            QVERIFY(button);
            // Buttons without text are named by their accessible name.
            const QString name =
                button->text().isEmpty() ? button->accessibleName() : button->text();
            // The tooltip is added in parentheses when a button has one; the expected list shows
            // the platform buttons have one.
            shown << (button->toolTip().isEmpty()
                          ? name
                          : QStringLiteral("%1 (%2)").arg(name, button->toolTip()));
        }
        const QStringList expected = {"Nuevo",
                                      "Borrar",
                                      "|",
                                      "Exportar",
                                      "Buscar",
                                      "Imprimir",
                                      "|",
                                      "Juegos PC (Juegos PC)",
                                      "Programas PC (Programas PC)",
                                      "Musica (Musica)",
                                      "DVD (DVD)",
                                      "Playstation (Playstation)",
                                      "Dreamcast (Dreamcast)"};
        QCOMPARE(shown, expected);
    }

  private:
    // Receives every box the window raises during a test, through SetDialogs in init.
    TScriptedDialogs dialogs_;
};

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
