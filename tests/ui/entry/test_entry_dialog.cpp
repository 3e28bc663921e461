// The entry dialog driven as a person drives it: "Nuevo" or a double click
// on a row, typing, picking from the lists, the save and close buttons. Data
// files live in a temporary current directory.

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "scripted_dialogs.h"
#include "store/crypt_file.h"
#include "store/data_folder.h"
#include "store/platform.h"
#include "store/platform_file.h"
#include "ui/entry/entry_dialog.h"
#include "ui/main/dialogs.h"
#include "ui/main/forms.h"
#include "ui/main/main_window.h"
#include "ui/main/text.h"
#include "ui/main/title_list_model.h"
#include "window_fixture.h"

namespace {

// Builds the data file's name for a platform from the store's own naming, so each test reads and
// writes the same file the windows use in the temporary current directory.
QString DataFile(TPlatform platform) {
    return FromCp1252(DataFileName(platform));
}

// Gives an empty array when the file is missing or cannot be opened. A "before" taken of an absent
// file therefore compares equal to an absent file afterwards.
QByteArray FileBytes(TPlatform platform) {
    QFile file(DataFile(platform));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

// `text` is one of the per-platform text functions, such as MarkerCode, CountLabel or DialogText.
// Its result goes through FromCp1252 so it can be compared with widget texts.
QString Text(TPlatform platform, std::string_view (*text)(TPlatform)) {
    return FromCp1252(text(platform));
}

// The exact text of the box that refuses a name. saveRefused expects it for blank, "Lista", '='
// and leading '[' or ';' names.
const QString BadName = QStringLiteral(
    "¡El nombre no puede estar en blanco, llamarse Lista, contener el signo = ni empezar por "
    "[ o ;!");

// The box text that lists the characters a save cannot store. `characters` is what the dialog
// reports: each one once, in the order met, as the saveRefused rows show.
QString BadCharacters(const QString& characters) {
    return QStringLiteral("¡El texto contiene caracteres que no se pueden guardar: %1!")
        .arg(characters);
}

// A stored title with every attribute set.
TTitleRecord FullTitle(const std::string& name) {
    // By the rows the tests expect, the values after the name are discs, minutes, crack, colour
    // format and remarks. Minutes carry a trailing blank, "80 ", which the list shows as "80".
    return {name, "3", "80 ", "Si", "Pal", "viejo"};
}

}  // namespace

// Lets TPlatform values sit in QTest data columns and come back out through QFETCH, as in
// writeFailureKeepsTheScreen and editOpensTheTitle.
Q_DECLARE_METATYPE(TPlatform)

class TestEntryDialog : public QObject {
    Q_OBJECT

  private:
    // Rebuilt in init and dropped in cleanup, so each test function gets a fresh data folder and
    // fresh windows.
    std::unique_ptr<TWindowFixture<TForm2>> windows_;
    // Point into `windows_` and are valid only between init and cleanup.
    TForm1* form1_ = nullptr;
    TForm2* form2_ = nullptr;
    // Outlives every fixture, because each fixture's dialogs scope keeps a reference to it. init
    // clears `Shown` so box counts start at zero for each test.
    TScriptedDialogs dialogs_;

    // What a person does.
    void ClickNew() { QTest::mouseClick(form1_->OutlookBtn6, Qt::LeftButton); }
    // A real mouse click on the dialog's save picture button, so the same path runs as when a
    // person clicks it.
    void ClickSave() { QTest::mouseClick(form2_->OutlookBtn1, Qt::LeftButton); }

    // Opens the list with the keyboard, walks down to the item and takes it.
    void Pick(QComboBox* list, const QString& item) {
        // `row` also counts the Down presses needed. For example, an item at index 2 takes Home,
        // Down, Down, Return.
        const int row = list->findText(item);
        QVERIFY2(row >= 0, qPrintable(item));
        // Keys reach the window the person works in.
        QVERIFY(QTest::qWaitForWindowActive(list->window()));
        // F4 opens the combo box popup from the keyboard. QTRY_VERIFY then retries until the view
        // is actually visible before any key is sent to it.
        QTest::keyClick(list, Qt::Key_F4);
        QAbstractItemView* view = list->view();
        QTRY_VERIFY(view->isVisible());
        // Home first, so the walk starts at the top whatever item was current before.
        QTest::keyClick(view, Qt::Key_Home);
        for (int step = 0; step < row; ++step) {
            QTest::keyClick(view, Qt::Key_Down);
        }
        QTest::keyClick(view, Qt::Key_Return);
        // Waits for the popup to close, so the next action reaches the dialog and not the popup.
        // It also checks that Return took the item.
        QTRY_VERIFY(!view->isVisible());
        QCOMPARE(list->currentText(), item);
    }

    // Replaces the field's text by typing over it.
    void Type(QWidget* field, const QString& text) {
        // An editable list takes its keys in its line edit. The callers use Type on lists only
        // while those lists are editable.
        if (auto* list = qobject_cast<QComboBox*>(field)) {
            field = list->lineEdit();
        }
        // Select all, then Delete, clears any earlier text, so the field ends with exactly `text`.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Delete);
        for (const QChar character : text) {
            // Each character is sent as a key event carrying only its text with Key_unknown.
            // Characters with no key code, such as "ő" or "日", still arrive as typed input.
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(character),
                                Qt::NoModifier);
        }
    }

    // Loads the platform's rows, then updates the count panel. VerifyShows checks both the rows
    // and the count.
    void ShowPlatform(TPlatform platform) {
        form1_->LoadPlatformList(platform);
        form1_->ShowTitleCount(platform);
    }

    int RowOf(const QString& name) const {
        // Column -1 of CellText is the title name, the same cell RowsOf puts first.
        for (int row = 0; row < form1_->ListModel->rowCount(); ++row) {
            if (form1_->ListModel->CellText(row, -1) == name) {
                return row;
            }
        }
        return -1;
    }

    // The single click selects the row before the double click. A double click with nothing
    // selected opens nothing, as doubleClickWithoutSelectionDoesNothing checks.
    void DoubleClickRow(const QString& name) {
        const int row = RowOf(name);
        QVERIFY2(row >= 0, qPrintable(name));
        QTableView* view = form1_->ListView1;
        // Clicks at the centre of the row's first cell, in viewport coordinates, which is where
        // the view takes its mouse events.
        const QPoint where = view->visualRect(view->model()->index(row, 0)).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, where);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, where);
    }

    // Writes through the store directly, not through the windows. The shown list does not change
    // until ShowPlatform runs, so this also stands in for another program writing the file.
    void StoreTitle(TPlatform platform, const TTitleRecord& record) {
        TDataFolder().File(platform).WriteTitle(record);
    }

    // Stores a title, shows its platform and opens it for editing.
    void EditStoredTitle(TPlatform platform, const TTitleRecord& record) {
        // The row to double-click only exists after ShowPlatform has loaded the file just written.
        StoreTitle(platform, record);
        ShowPlatform(platform);
        DoubleClickRow(FromCp1252(record.Name));
        QVERIFY(form2_->isVisible());
    }

    // Every row of a list as its six cell texts.
    static QList<QStringList> RowsOf(const TTitleListModel& list) {
        // Fields -1 to 4 give six cells per row: the name, then the five attributes.
        QList<QStringList> rows;
        for (int row = 0; row < list.rowCount(); ++row) {
            QStringList cells;
            for (int field = -1; field < 5; ++field) {
                cells << list.CellText(row, field);
            }
            rows << cells;
        }
        return rows;
    }

    // The rows as the main window's model holds them now.
    QList<QStringList> Rows() const { return RowsOf(*form1_->ListModel); }

    // The rows a list built afresh from the file shows.
    static QList<QStringList> RowsReadAfresh(TPlatform platform) {
        // The fallback text passed here is the same "No encontrado!" the window shows for a listed
        // title without a section. This keeps such rows equal in the comparison.
        std::vector<TTitleRecord> titles =
            TDataFolder().File(platform).ReadAllTitles("No encontrado!");
        // The expected rows are those of a model filled from a full read and sorted with
        // SortByName.
        SortByName(titles);
        TTitleListModel list;
        list.SetTitles(std::move(titles));
        return RowsOf(list);
    }

    QString Marker() const { return form1_->Label1->text(); }
    // The count is the first status panel's text: the platform's CountLabel followed by the number
    // of rows.
    QString Count() const { return form1_->StatusPanel[0]->text(); }

    // Checks the rows, the platform marker in Label1, and the count. For example, two rows on
    // PlayStation give its CountLabel followed by "2".
    void VerifyShows(TPlatform platform, const QList<QStringList>& rows) {
        QCOMPARE(Rows(), rows);
        QCOMPARE(Marker(), Text(platform, MarkerCode));
        QCOMPARE(Count(), Text(platform, CountLabel) + QString::number(rows.size()));
    }

    void VerifyNoBox() { QCOMPARE(dialogs_.Shown.size(), std::size_t{0}); }

    // Exactly one box, with the program's caption and no icon. Refusals use this plain kind, while
    // write failures in writeFailureKeepsTheScreen come with a Critical icon.
    void VerifyPlainBox(const QString& text) {
        QCOMPARE(dialogs_.Shown.size(), std::size_t{1});
        QCOMPARE(dialogs_.Shown[0].Caption, QStringLiteral("Discotario"));
        QCOMPARE(dialogs_.Shown[0].Icon, QMessageBox::NoIcon);
        QCOMPARE(dialogs_.Shown[0].Text, text);
    }

    // "Nuevo" disables the main window (newTitlesWriteTheExampleFile checks this), so a finished
    // save must also enable it again.
    void VerifyClosedAfterSave() {
        VerifyNoBox();
        QVERIFY(!form2_->isVisible());
        QVERIFY(form1_->isEnabled());
    }

    // The four attribute lists: enabled, editable, text.
    QList<std::tuple<bool, bool, QString>> AttributeLists() const {
        // The order is discs (ComboBox1), minutes (ComboBox5), crack (ComboBox6), colour format
        // (ComboBox2). Every data table that lists four booleans uses this order.
        QList<std::tuple<bool, bool, QString>> lists;
        for (QComboBox* list :
             {form2_->ComboBox1, form2_->ComboBox5, form2_->ComboBox6, form2_->ComboBox2}) {
            lists.append({list->isEnabled(), list->isEditable(), list->currentText()});
        }
        return lists;
    }

  private slots:
    void init() {
        // `dialogs_` lives across test functions, so boxes from an earlier test are cleared before
        // the new windows can show any.
        dialogs_.Shown.clear();
        // Creating the fixture makes the temporary directory current and points Form1 and Form2 at
        // the new windows. The connections below use those references, so they must come after it.
        windows_ = std::make_unique<TWindowFixture<TForm2>>(Form2, dialogs_);
        form1_ = &windows_->Main;
        form2_ = &windows_->Window;
        // As the program wires them: "Nuevo" and a double click open this dialog.
        connect(Form1, &TForm1::NewTitleRequested, Form2, &TForm2::OpenForNew);
        connect(Form1, &TForm1::EditTitleRequested, Form2, &TForm2::OpenForEdit);
        form1_->show();
        // Waits until the main window is on screen, because the mouse and key events of the tests
        // need a mapped widget.
        QVERIFY(QTest::qWaitForWindowExposed(form1_));
    }

    // Destroys the windows, releases the dialogs, restores the previous current directory and
    // removes the temporary one, in the fixture's reverse order.
    void cleanup() { windows_.reset(); }

    void screenReadersFindEveryField_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("label");
        QTest::newRow("platform") << "ComboBox3"
                                  << "Plataforma:";
        QTest::newRow("name") << "Edit1"
                              << "Nombre";
        QTest::newRow("discs") << "ComboBox1"
                               << "Nº de Cd's";
        QTest::newRow("minutes") << "ComboBox5"
                                 << "Minutos Cd(s)";
        QTest::newRow("colour format") << "ComboBox2"
                                       << "Formato color";
        QTest::newRow("crack") << "ComboBox6"
                               << "Crack";
        QTest::newRow("remarks") << "Edit2"
                                 << "Otros";
    }

    // Each field is announced by its label, as a screen reader asks for it.
    void screenReadersFindEveryField() {
        QFETCH(QString, field);
        QFETCH(QString, label);
        // Maps the data column's widget names to the widgets, so the data rows can name fields as
        // plain strings.
        const std::map<QString, QWidget*> fields = {
            {"ComboBox3", form2_->ComboBox3}, {"Edit1", form2_->Edit1},
            {"ComboBox1", form2_->ComboBox1}, {"ComboBox5", form2_->ComboBox5},
            {"ComboBox2", form2_->ComboBox2}, {"ComboBox6", form2_->ComboBox6},
            {"Edit2", form2_->Edit2}};
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(fields.at(field));
        QVERIFY(accessible);
        const auto labels = accessible->relations(QAccessible::Label);
        // Each field must have exactly one label relation, and that label's accessible name must
        // be the visible label text.
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels[0].first->text(QAccessible::Name), label);
    }

    void pictureButtonsHaveNames() {
        // The buttons show only a picture. Their accessible name must carry the word, while their
        // visible text stays empty and the icon is not null at 20 by 20.
        const std::pair<QToolButton*, QString> buttons[] = {{form2_->OutlookBtn1, "Guardar"},
                                                            {form2_->OutlookBtn2, "Cerrar"}};
        for (const auto& [button, name] : buttons) {
            QCOMPARE(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name), name);
            QVERIFY(button->text().isEmpty());
            QVERIFY(!button->icon().pixmap(20, 20).isNull());
        }
    }

    // The keyboard walks the fields in the order of the work.
    void tabWalksTheFieldsInOrder() {
        ClickNew();
        QVERIFY(QTest::qWaitForWindowActive(form2_));
        // PlayStation enables all four attribute lists (see platformChoiceEnablesItsFields), so
        // none drops out of the tab chain.
        Pick(form2_->ComboBox3, "PlayStation");  // enables every field
        // Pick leaves the focus in the list's popup path, so the walk starts from an explicit
        // focus on the platform list.
        form2_->ComboBox3->setFocus();
        const QList<QWidget*> expected = {
            form2_->ComboBox3, form2_->Edit1,       form2_->ComboBox1,
            form2_->ComboBox5, form2_->ComboBox6,   form2_->Edit2,
            form2_->ComboBox2, form2_->OutlookBtn1, form2_->OutlookBtn2};
        QList<QWidget*> walked = {QApplication::focusWidget()};
        // Nine expected widgets take eight Tab presses after the first one is recorded. The colour
        // format list comes after the remarks, not next to the other lists.
        for (int step = 1; step < expected.size(); ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walked << QApplication::focusWidget();
        }
        QCOMPARE(walked, expected);
    }

    void newTitlesWriteTheExampleFile() {
        ClickNew();
        QVERIFY(form2_->isVisible());
        QVERIFY(!form1_->isEnabled());
        Pick(form2_->ComboBox3, "PlayStation");
        Type(form2_->Edit1, "Carreras 2");
        Pick(form2_->ComboBox1, "2");
        Pick(form2_->ComboBox2, "Pal");
        Type(form2_->Edit2, "copia directa");
        Pick(form2_->ComboBox6, "No");
        Pick(form2_->ComboBox5, "74 ");
        ClickSave();

        VerifyClosedAfterSave();
        // The file is plain text with CR LF line ends. Minutes keep the item's trailing blank "74
        // ", while the list row shows "74".
        const QByteArray first =
            "[Lista]\r\nCarreras 2=\r\n"
            "[Carreras 2]\r\nNombre=Carreras 2\r\nCategoria=2\r\nDesarrollador=Pal\r\n"
            "Comentarios=copia directa\r\nParche=No\r\nMinutos=74 \r\n";
        QCOMPARE(FileBytes(TPlatform::plPlayStation), first);
        VerifyShows(TPlatform::plPlayStation,
                    {{"Carreras 2", "2", "74", "No", "Pal", "copia directa"}});

        ClickNew();
        Pick(form2_->ComboBox3, "PlayStation");
        Type(form2_->Edit1, "Aventura");
        Pick(form2_->ComboBox1, "1");
        Pick(form2_->ComboBox2, "Ntsc");
        Pick(form2_->ComboBox6, "Si");
        Pick(form2_->ComboBox5, "80 ");
        ClickSave();

        VerifyClosedAfterSave();
        // The second title is appended after the first in both the list section and the sections.
        // The rows below are sorted by name, so "Aventura" comes first.
        QCOMPARE(FileBytes(TPlatform::plPlayStation),
                 QByteArray("[Lista]\r\nCarreras 2=\r\nAventura=\r\n"
                            "[Carreras 2]\r\nNombre=Carreras 2\r\nCategoria=2\r\n"
                            "Desarrollador=Pal\r\nComentarios=copia directa\r\nParche=No\r\n"
                            "Minutos=74 \r\n"
                            "[Aventura]\r\nNombre=Aventura\r\nCategoria=1\r\nDesarrollador=Ntsc\r\n"
                            "Comentarios=\r\nParche=Si\r\nMinutos=80 \r\n"));
        VerifyShows(TPlatform::plPlayStation,
                    {{"Aventura", "1", "80", "Si", "Ntsc", ""},
                     {"Carreras 2", "2", "74", "No", "Pal", "copia directa"}});
    }

    void platformChoiceEnablesItsFields_data() {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QList<bool>>("enabled");  // discs, minutes, crack, colour format
        QTest::newRow("Dreamcast") << "Dreamcast" << QList<bool>{true, false, false, true};
        QTest::newRow("DVD") << "DVD" << QList<bool>{false, false, false, false};
        QTest::newRow("Juegos PC") << "Juegos PC" << QList<bool>{true, true, true, false};
        QTest::newRow("Musica") << "Musica" << QList<bool>{true, true, false, false};
        QTest::newRow("PlayStation") << "PlayStation" << QList<bool>{true, true, true, true};
        QTest::newRow("Programas PC") << "Programas PC" << QList<bool>{true, true, true, false};
    }

    void platformChoiceEnablesItsFields() {
        QFETCH(QString, platform);
        QFETCH(QList<bool>, enabled);
        ClickNew();
        // Start from the opposite of what the platform wants.
        Pick(form2_->ComboBox3, platform == "DVD" ? "PlayStation" : "DVD");
        Pick(form2_->ComboBox3, platform);
        QList<bool> actual;
        for (const auto& [isEnabled, isEditable, text] : AttributeLists()) {
            actual << isEnabled;
        }
        QCOMPARE(actual, enabled);
        QVERIFY(form2_->Edit1->isEnabled());
        QVERIFY(form2_->Edit2->isEnabled());
    }

    void dvdStoresEmptyAttributes() {
        ClickNew();
        Pick(form2_->ComboBox3, "DVD");
        Type(form2_->Edit1, "Pelicula");
        ClickSave();

        VerifyClosedAfterSave();
        // A DVD title still writes all five attribute keys, each one empty.
        QCOMPARE(FileBytes(TPlatform::plDvd),
                 QByteArray("[Lista]\r\nPelicula=\r\n[Pelicula]\r\nNombre=Pelicula\r\n"
                            "Categoria=\r\nDesarrollador=\r\nComentarios=\r\nParche=\r\n"
                            "Minutos=\r\n"));
        VerifyShows(TPlatform::plDvd, {{"Pelicula", "", "", "", "", ""}});
    }

    // A list disabled by the platform keeps its text, and the save keeps it.
    void switchingPlatformKeepsDisabledValues() {
        ClickNew();
        Pick(form2_->ComboBox3, "PlayStation");
        Type(form2_->Edit1, "Carrera");
        Pick(form2_->ComboBox5, "80 ");
        Pick(form2_->ComboBox6, "Si");
        // Dreamcast disables minutes and crack, but their text stays. The save then stores "80"
        // and "Si" for the Dreamcast title.
        Pick(form2_->ComboBox3, "Dreamcast");
        QVERIFY(!form2_->ComboBox5->isEnabled());
        QVERIFY(!form2_->ComboBox6->isEnabled());
        QCOMPARE(form2_->ComboBox5->currentText(), "80 ");
        QCOMPARE(form2_->ComboBox6->currentText(), "Si");
        ClickSave();

        VerifyClosedAfterSave();
        QCOMPARE(TDataFolder().File(TPlatform::plDreamcast).ReadTitle("Carrera", "?"),
                 (TTitleRecord{"Carrera", "", "80", "Si", "", ""}));
        QVERIFY(FileBytes(TPlatform::plDreamcast).contains("Minutos=80 \r\n"));
        // The title never reached PlayStation, so no PlayStation file was created.
        QVERIFY(!QFile::exists(DataFile(TPlatform::plPlayStation)));
        VerifyShows(TPlatform::plDreamcast, {{"Carrera", "", "80", "Si", "", ""}});
    }

    void newTitleWithAnExistingNameReplacesIt() {
        StoreTitle(TPlatform::plPlayStation, FullTitle("Zelda"));
        ShowPlatform(TPlatform::plPlayStation);
        ClickNew();
        Pick(form2_->ComboBox3, "PlayStation");
        // A name that differs only in letter case replaces the stored title and does not add a
        // row. The row keeps "Zelda", the attributes are only what was picked now, and the
        // section's Nombre becomes "ZELDA".
        Type(form2_->Edit1, "ZELDA");
        Pick(form2_->ComboBox1, "1");
        ClickSave();

        VerifyClosedAfterSave();
        VerifyShows(TPlatform::plPlayStation, {{"Zelda", "1", "", "", "", ""}});
        QVERIFY(FileBytes(TPlatform::plPlayStation).contains("Nombre=ZELDA\r\n"));
    }

    void newClearsWhatAnEditLeft() {
        EditStoredTitle(TPlatform::plDvd, FullTitle("Pelicula"));
        ClickNew();
        // Label8 shows the name being edited. After "Nuevo" it holds a single blank, and the
        // platform list is pick-only with nothing chosen.
        QCOMPARE(form2_->Label8->text(), " ");
        QVERIFY(form2_->Edit1->text().isEmpty());
        QVERIFY(form2_->Edit2->text().isEmpty());
        QVERIFY(!form2_->ComboBox3->isEditable());
        QCOMPARE(form2_->ComboBox3->currentIndex(), -1);
        // Still disabled as the DVD title left them, but empty and pick-only.
        const std::tuple<bool, bool, QString> disabledEmpty{false, false, QString()};
        // Four lists, each disabled, pick-only and empty.
        QCOMPARE(AttributeLists(), (QList<std::tuple<bool, bool, QString>>(4, disabledEmpty)));
        QVERIFY(!form1_->isEnabled());
    }

    void everyOpeningStartsAtThePlatform_data() {
        QTest::addColumn<bool>("savedFromTheKeyboard");
        QTest::addColumn<bool>("reopenedForEdit");
        // The four rows cover both ways of closing, each followed by both ways of opening again.
        QTest::newRow("saved with the save button's key, then Nuevo") << true << false;
        QTest::newRow("left with Escape from the remarks, then Nuevo") << false << false;
        QTest::newRow("saved with the save button's key, then an edit") << true << true;
        QTest::newRow("left with Escape from the remarks, then an edit") << false << true;
    }

    // Whatever had the focus when the dialog last closed, the keys typed
    // after opening it go to the platform list, first field of the work.
    void everyOpeningStartsAtThePlatform() {
        QFETCH(bool, savedFromTheKeyboard);
        QFETCH(bool, reopenedForEdit);
        ClickNew();
        QVERIFY(QTest::qWaitForWindowActive(form2_));
        // The first opening already starts at the platform list, before any earlier focus can
        // interfere.
        QCOMPARE(QApplication::focusWidget(), form2_->ComboBox3);
        Pick(form2_->ComboBox3, "DVD");
        Type(form2_->Edit1, "Pelicula");
        if (savedFromTheKeyboard) {
            form2_->OutlookBtn1->setFocus();
            // Space on the focused save button saves and closes. Escape in the remarks closes
            // without saving.
            QTest::keyClick(form2_->OutlookBtn1, Qt::Key_Space);
        } else {
            form2_->Edit2->setFocus();
            QTest::keyClick(form2_->Edit2, Qt::Key_Escape);
        }
        // QTRY_VERIFY retries because the keyboard close may only take effect after pending events
        // are processed.
        QTRY_VERIFY(!form2_->isVisible());

        if (reopenedForEdit) {
            EditStoredTitle(TPlatform::plDvd, FullTitle("Pelicula"));
        } else {
            ClickNew();
        }
        QVERIFY(QTest::qWaitForWindowActive(form2_));
        QCOMPARE(QApplication::focusWidget(), form2_->ComboBox3);
    }

    void enterPressesTheFocusedButton_data() {
        QTest::addColumn<Qt::Key>("key");
        QTest::newRow("Return") << Qt::Key_Return;
        QTest::newRow("Enter of the keypad") << Qt::Key_Enter;
    }

    // A picture button with the focus is pressed by Enter as by Space, as
    // buttons on Windows are: "Nuevo" in the main window, then the dialog's
    // save and close buttons.
    void enterPressesTheFocusedButton() {
        QFETCH(Qt::Key, key);
        form1_->activateWindow();
        form1_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form1_));
        form1_->OutlookBtn6->setFocus();
        // The key goes to the focused "Nuevo" button in the main window and must open the dialog
        // like a click.
        QTest::keyClick(form1_->OutlookBtn6, key);
        QVERIFY(form2_->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(form2_));
        Pick(form2_->ComboBox3, "DVD");
        Type(form2_->Edit1, "Pelicula");
        form2_->OutlookBtn1->setFocus();
        // The same key on the save button must save the DVD title and close the dialog.
        QTest::keyClick(form2_->OutlookBtn1, key);
        VerifyClosedAfterSave();
        VerifyShows(TPlatform::plDvd, {{"Pelicula", "", "", "", "", ""}});

        ClickNew();
        QVERIFY(QTest::qWaitForWindowActive(form2_));
        form2_->OutlookBtn2->setFocus();
        // On the close button it must close without a save and enable the main window again.
        QTest::keyClick(form2_->OutlookBtn2, key);
        QVERIFY(!form2_->isVisible());
        QVERIFY(form1_->isEnabled());
    }

    void closingEnablesTheMainWindow_data() {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("close button") << false;
        QTest::newRow("close box") << true;
    }

    void closingEnablesTheMainWindow() {
        QFETCH(bool, closeBox);
        ClickNew();
        Type(form2_->Edit1, "A medias");
        if (closeBox) {
            // close() stands in for the window's close box. The other row uses the close button.
            form2_->close();
        } else {
            QTest::mouseClick(form2_->OutlookBtn2, Qt::LeftButton);
        }
        QVERIFY(!form2_->isVisible());
        QVERIFY(form1_->isEnabled());
        // Closing does not clear what was typed. Only the next "Nuevo" does, as
        // newClearsWhatAnEditLeft shows.
        QCOMPARE(form2_->Edit1->text(), "A medias");
        // Nothing was saved, so the temporary data folder holds no file at all.
        QVERIFY(QDir().entryList(QDir::Files).isEmpty());
    }

    void saveRefused_data() {
        QTest::addColumn<bool>("pickPlatform");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("remarks");
        // An empty message means the save returns without any box.
        QTest::addColumn<QString>("message");  // empty: the save does nothing, silently
        QTest::newRow("empty name") << true << ""
                                    << ""
                                    << "¡Introduce un nombre!";
        // Without a platform the save does nothing and shows no box.
        QTest::newRow("no platform") << false << "Tetris"
                                     << ""
                                     << "";
        QTest::newRow("blanks only") << true << "   "
                                     << "" << BadName;
        QTest::newRow("Lista") << true << "Lista"
                               << "" << BadName;
        // The blanks around the name and the letter case do not matter: " LISTA " is refused like
        // "Lista".
        QTest::newRow("lista in capitals") << true << " LISTA "
                                           << "" << BadName;
        QTest::newRow("equals sign") << true << "Uno=Dos"
                                     << "" << BadName;
        QTest::newRow("bracket first") << true << "[Uno]"
                                       << "" << BadName;
        QTest::newRow("semicolon first") << true << ";Uno"
                                         << "" << BadName;
        QTest::newRow("unstorable name") << true << "Győr"
                                         << "" << BadCharacters("ő");
        // The repeated "日" is reported once, so the expected list is "日本".
        QTest::newRow("unstorable remarks") << true << "Zelda"
                                            << "日本 y 日" << BadCharacters("日本");
        // The expected list names "Ł" and "ź" from the name, then "ő" from the remarks. The "ó"
        // and "d" of the name pass.
        QTest::newRow("unstorable in both") << true << "Łódź"
                                            << "ő" << BadCharacters("Łźő");
    }

    // A refused save writes nothing and leaves the list, the dialog and the
    // disabled main window as they were.
    void saveRefused() {
        QFETCH(bool, pickPlatform);
        QFETCH(QString, name);
        QFETCH(QString, remarks);
        QFETCH(QString, message);
        // A stored title gives the file and the list a known state to compare against after the
        // refusal.
        StoreTitle(TPlatform::plPlayStation, FullTitle("Zelda"));
        ShowPlatform(TPlatform::plPlayStation);
        const QByteArray before = FileBytes(TPlatform::plPlayStation);
        const QList<QStringList> rowsBefore = Rows();

        ClickNew();
        if (pickPlatform) {
            Pick(form2_->ComboBox3, "PlayStation");
        }
        Type(form2_->Edit1, name);
        Type(form2_->Edit2, remarks);
        ClickSave();

        if (message.isEmpty()) {
            VerifyNoBox();
        } else {
            VerifyPlainBox(message);
        }
        QCOMPARE(FileBytes(TPlatform::plPlayStation), before);
        VerifyShows(TPlatform::plPlayStation, rowsBefore);
        QVERIFY(form2_->isVisible());
        QVERIFY(!form1_->isEnabled());
        // The dialog keeps the rejected name, so the person can correct it.
        QCOMPARE(form2_->Edit1->text(), name);
    }

    void writeFailureKeepsTheScreen_data() {
        QTest::addColumn<TPlatform>("target");
        // Both rows fail on a read-only file. One writes to the platform shown in the list, the
        // other to a platform that is not shown.
        QTest::newRow("shown platform") << TPlatform::plPlayStation;
        QTest::newRow("other platform") << TPlatform::plDvd;
    }

    // The file stays as it was, the list shows what it showed before and the
    // dialog stays open with what was typed, so the person can try again.
    void writeFailureKeepsTheScreen() {
        QFETCH(TPlatform, target);
        StoreTitle(TPlatform::plPlayStation, FullTitle("Zelda"));
        StoreTitle(TPlatform::plDvd, FullTitle("Pelicula"));
        ShowPlatform(TPlatform::plPlayStation);
        const QList<QStringList> rowsBefore = Rows();
        const QByteArray before = FileBytes(target);
        // Removing the write permission makes the save of the target file fail.
        QVERIFY(QFile::setPermissions(DataFile(target), QFile::ReadOwner | QFile::ReadGroup));

        ClickNew();
        Pick(form2_->ComboBox3, Text(target, DialogText));
        Type(form2_->Edit1, "Nuevo");
        ClickSave();

        QCOMPARE(dialogs_.Shown.size(), std::size_t{1});
        QCOMPARE(dialogs_.Shown[0].Icon, QMessageBox::Critical);
        QCOMPARE(dialogs_.Shown[0].Caption, "Discotario");
        // The failure box names the file's path from the store and the reason.
        QCOMPARE(dialogs_.Shown[0].Text, "Unable to write to " +
                                             FromCp1252(TDataFolder().File(target).Path()) +
                                             ": it is read-only.");
        QCOMPARE(FileBytes(target), before);
        VerifyShows(TPlatform::plPlayStation, rowsBefore);
        QVERIFY(form2_->isVisible());
        QCOMPARE(form2_->Edit1->text(), "Nuevo");
        // The dialog also keeps the chosen platform, so a second try targets the same file.
        QCOMPARE(form2_->ComboBox3->currentText(), Text(target, DialogText));
    }

    // A file scrambled with another key is named once when the program starts,
    // shown empty, refused on a save, and left byte for byte as it was by the
    // close: a save must never bury the titles it could not read.
    void fileOfAnotherKeyIsNamedAndKept() {
        TCryptFile otherKey;
        // The file is scrambled with a key other than the one the program reads with, so the
        // program cannot read it as a catalogue.
        otherKey.SetIntKey(12345678);
        const std::string foreign = otherKey.ScrambleBytes(
            TDataDirectory::PlatformFile({{"Zelda", "1", "74 ", "No", "Pal", ""}}));
        TDataDirectory::Write(DataFile(TPlatform::plPlayStation), foreign);

        // Running the start-up handler reads every data file. QTRY_COMPARE waits for the one
        // warning it must produce.
        form1_->FormCreate();
        QTRY_COMPARE(dialogs_.Shown.size(), std::size_t{1});
        QCOMPARE(dialogs_.Shown[0].Icon, QMessageBox::Warning);
        QCOMPARE(dialogs_.Shown[0].Text,
                 QString::fromUtf8("No se ha podido leer Psx.dat: parece cifrado con otra clave o "
                                   "dañado. Sus títulos no se muestran y el fichero no se "
                                   "modificará."));
        ShowPlatform(TPlatform::plPlayStation);
        QCOMPARE(Rows(), QList<QStringList>{});
        // Showing that platform's empty list afterwards does not raise the warning a second time.
        QCOMPARE(dialogs_.Shown.size(), std::size_t{1});

        ClickNew();
        Pick(form2_->ComboBox3, Text(TPlatform::plPlayStation, DialogText));
        Type(form2_->Edit1, "Nuevo");
        ClickSave();
        QCOMPARE(dialogs_.Shown.size(), std::size_t{2});
        QCOMPARE(dialogs_.Shown[1].Icon, QMessageBox::Critical);
        // The refused save names the path and why it refuses; startsWith allows the rest of the
        // text to vary.
        QVERIFY2(
            dialogs_.Shown[1].Text.startsWith(
                "Unable to write to " + FromCp1252(TDataFolder().PathOf(TPlatform::plPlayStation)) +
                ": it is not catalogue text"),
            qPrintable(dialogs_.Shown[1].Text));

        // Closing must be allowed and must leave the foreign bytes exactly as they were written.
        QVERIFY(form1_->FormCloseQuery());
        QCOMPARE(FileBytes(TPlatform::plPlayStation), QByteArray::fromStdString(foreign));
    }

    // The file turned unreadable under the shown list (another program wrote
    // it): the edit says why instead of opening with empty fields.
    void editOfAFileThatTurnedUnreadable() {
        StoreTitle(TPlatform::plPlayStation, FullTitle("Zelda"));
        ShowPlatform(TPlatform::plPlayStation);
        // The length is given explicitly because the leading NUL would otherwise end the string at
        // zero length.
        TDataDirectory::Write(DataFile(TPlatform::plPlayStation), std::string("\0\1junk", 6));

        DoubleClickRow("Zelda");

        // The double click reports the read failure in one box and does not open the dialog.
        QCOMPARE(dialogs_.Shown.size(), std::size_t{1});
        QVERIFY2(dialogs_.Shown[0].Text.startsWith("Unable to read "),
                 qPrintable(dialogs_.Shown[0].Text));
        QVERIFY(!form2_->isVisible());
    }

    void doubleClickWithoutSelectionDoesNothing() {
        StoreTitle(TPlatform::plPlayStation, FullTitle("Zelda"));
        ShowPlatform(TPlatform::plPlayStation);
        form1_->ListView1->clearSelection();
        // Calls the double-click handler directly, with no row selected.
        form1_->ListView11DblClick();
        QVERIFY(!form2_->isVisible());
        VerifyNoBox();
    }

    void editOpensTheTitle_data() {
        QTest::addColumn<TPlatform>("platform");
        // Per list (discs, minutes, crack, colour format): enabled and editable,
        // or disabled and pick-only, with the text it shows.
        QTest::addColumn<QList<bool>>("applies");
        QTest::newRow("PlayStation")
            << TPlatform::plPlayStation << QList<bool>{true, true, true, true};
        // Each row gives, for discs, minutes, crack and colour format, whether the platform uses
        // that list.
        QTest::newRow("Juegos PC") << TPlatform::plPcGames << QList<bool>{true, true, true, false};
        QTest::newRow("Musica") << TPlatform::plMusic << QList<bool>{true, true, false, false};
        QTest::newRow("Dreamcast")
            << TPlatform::plDreamcast << QList<bool>{true, false, false, true};
        QTest::newRow("DVD") << TPlatform::plDvd << QList<bool>{false, false, false, false};
        QTest::newRow("Programas PC")
            << TPlatform::plPcPrograms << QList<bool>{true, true, true, false};
    }

    // Every platform opens its title the same way, and a save with new
    // remarks keeps the title, once, with the values it showed.
    void editOpensTheTitle() {
        QFETCH(TPlatform, platform);
        QFETCH(QList<bool>, applies);
        // A second title shows that the save replaces the edited title without touching or
        // duplicating the other one.
        StoreTitle(platform, FullTitle("Otro"));
        EditStoredTitle(platform, FullTitle("Titulo"));

        // Unlike "Nuevo", opening a title for editing leaves the main window enabled.
        QVERIFY(form1_->isEnabled());
        QCOMPARE(form2_->ComboBox3->currentText(), Text(platform, DialogText));
        QVERIFY(form2_->ComboBox3->isEditable());
        QVERIFY(form2_->ComboBox3->isEnabled());
        QCOMPARE(form2_->Edit1->text(), "Titulo");
        QCOMPARE(form2_->Label8->text(), "Titulo");
        QCOMPARE(form2_->Edit2->text(), "viejo");
        // An editable list shows the value as read, blanks dropped; a
        // pick-only one shows the item that value stands for.
        const QStringList editableTexts = {"3", "80", "Si", "Pal"};
        const QStringList pickedTexts = {"3", "80 ", "Si", "Pal"};
        QList<std::tuple<bool, bool, QString>> expected;
        for (int i = 0; i < applies.size(); ++i) {
            // Worked example: on Dreamcast, minutes does not apply, so its entry is disabled,
            // pick-only and shows "80 ". On PlayStation it is enabled, editable and shows "80".
            expected.append(
                {applies[i], applies[i], applies[i] ? editableTexts[i] : pickedTexts[i]});
        }
        QCOMPARE(AttributeLists(), expected);

        Type(form2_->Edit2, "nuevo");
        ClickSave();

        VerifyClosedAfterSave();
        VerifyShows(platform, {{"Otro", "3", "80", "Si", "Pal", "viejo"},
                               {"Titulo", "3", "80", "Si", "Pal", "nuevo"}});
        // The file lists exactly the two titles, once each, in the order they were stored.
        QCOMPARE(TDataFolder().File(platform).ListTitles(),
                 (std::vector<std::string>{"Otro", "Titulo"}));
    }

    void editOfATitleWithoutSectionShowsEmptyFields() {
        QFile file(DataFile(TPlatform::plMusic));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The list section names "Suelto", but no section for it follows.
        file.write("[Lista]\r\nSuelto=\r\n");
        file.close();
        ShowPlatform(TPlatform::plMusic);
        // The discs cell of such a row shows the fallback text the window reads with.
        QCOMPARE(Rows()[0][1], "No encontrado!");
        DoubleClickRow("Suelto");

        QCOMPARE(form2_->Edit1->text(), "Suelto");
        QVERIFY(form2_->Edit2->text().isEmpty());
        // Every attribute list opens empty, whatever its enabled state.
        for (const auto& [isEnabled, isEditable, text] : AttributeLists()) {
            QVERIFY(text.isEmpty());
        }
    }

    void doubleClickWhileOpenRefills() {
        StoreTitle(TPlatform::plPcGames, FullTitle("Primero"));
        EditStoredTitle(TPlatform::plPcGames, {"Segundo", "1", "", "No", "", "otro"});
        // A double click while the dialog is open loads the other title into it, replacing the
        // fields of the first one.
        DoubleClickRow("Primero");
        QVERIFY(form2_->isVisible());
        QCOMPARE(form2_->Edit1->text(), "Primero");
        QCOMPARE(form2_->Label8->text(), "Primero");
        QCOMPARE(form2_->Edit2->text(), "viejo");
        QCOMPARE(form2_->ComboBox1->currentText(), "3");
    }

    void renameReplacesTheTitle() {
        StoreTitle(TPlatform::plPlayStation, FullTitle("Otro"));
        EditStoredTitle(TPlatform::plPlayStation, FullTitle("Viejo"));
        Type(form2_->Edit1, "Nuevo nombre");
        ClickSave();

        VerifyClosedAfterSave();
        VerifyShows(TPlatform::plPlayStation, {{"Nuevo nombre", "3", "80", "Si", "Pal", "viejo"},
                                               {"Otro", "3", "80", "Si", "Pal", "viejo"}});
        // The search is case-sensitive, so only the old name "Viejo" is looked for, not the
        // remarks "viejo".
        QVERIFY(!FileBytes(TPlatform::plPlayStation).contains("Viejo"));
    }

    // Each save is taken back by "Deshacer", named by what it did: the list
    // shows the platform it changed as it was, the restored title selected.
    void savesAreTakenBack_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("undoText");
        QTest::addColumn<TPlatform>("changed");
        QTest::addColumn<QString>("selected");
        QTest::newRow("new title") << "new"
                                   << "Deshacer añadir «Nuevo»" << TPlatform::plPlayStation << "";
        QTest::newRow("edit") << "edit"
                              << "Deshacer modificar «Viejo»" << TPlatform::plPlayStation
                              << "Viejo";
        QTest::newRow("rename") << "rename"
                                << "Deshacer modificar «Nuevo nombre»" << TPlatform::plPlayStation
                                << "Viejo";
        QTest::newRow("to another platform")
            << "move"
            << "Deshacer modificar «Viejo»" << TPlatform::plDvd << "";
    }

    void savesAreTakenBack() {
        QFETCH(QString, action);
        QFETCH(QString, undoText);
        QFETCH(TPlatform, changed);
        QFETCH(QString, selected);
        // "Otro" is stored on both platforms, so each list has a row left to compare before and
        // after.
        StoreTitle(TPlatform::plPlayStation, FullTitle("Otro"));
        StoreTitle(TPlatform::plDvd, FullTitle("Otro"));
        StoreTitle(TPlatform::plPlayStation, FullTitle("Viejo"));
        // The rows are taken from the platform the save is expected to change.
        ShowPlatform(changed);
        const QList<QStringList> before = Rows();
        if (action == u"new") {
            ClickNew();
            Pick(form2_->ComboBox3, Text(TPlatform::plPlayStation, DialogText));
            Type(form2_->Edit1, "Nuevo");
        } else {
            EditStoredTitle(TPlatform::plPlayStation, FullTitle("Viejo"));
            if (action == u"rename") {
                Type(form2_->Edit1, "Nuevo nombre");
            } else if (action == u"move") {
                Pick(form2_->ComboBox3, Text(TPlatform::plDvd, DialogText));
            }
            Type(form2_->Edit2, "otro valor");
        }
        ClickSave();
        VerifyClosedAfterSave();
        QCOMPARE(form1_->Deshacer1->text(), undoText);
        // Showing Music before the undo makes "Deshacer" bring back the changed platform's list
        // itself.
        ShowPlatform(TPlatform::plMusic);

        form1_->Deshacer1->trigger();

        VerifyNoBox();
        VerifyShows(changed, before);
        // After "new" and "move" no row is selected, because the restored state holds no such
        // title in the shown list. After "edit" and "rename", "Viejo" is selected.
        QCOMPARE(form1_->SelectedTitleName().value_or(""), selected.toStdString());
        // One "Deshacer" uses up the only step it offers.
        QVERIFY(!form1_->Deshacer1->isEnabled());
    }

    // After every kind of change the list shows what reading the whole file
    // again shows: also where the file lists a title twice or without its
    // section, where another program changed the file first, and where a
    // header had sorted the rows.
    void changeShowsWhatAFullReadShows_data() {
        // Each row combines one action with the file's oddities: a title listed twice, a listed
        // title without a section, an outside write, a header sort, or an undo afterwards.
        QTest::addColumn<QString>("action");  // delete, new or edit
        QTest::addColumn<QString>("title");   // the row deleted or opened
        QTest::addColumn<QString>("name");    // typed into the name field
        QTest::addColumn<bool>("otherProgramFirst");
        QTest::addColumn<bool>("sortedByHeader");
        QTest::addColumn<bool>("takenBack");  // by "Deshacer" afterwards
        QTest::newRow("delete") << "delete"
                                << "Beta"
                                << "" << false << false << false;
        QTest::newRow("delete a title listed twice") << "delete"
                                                     << "Doble"
                                                     << "" << false << false << false;
        QTest::newRow("delete a title without section") << "delete"
                                                        << "Suelto"
                                                        << "" << false << false << false;
        QTest::newRow("new") << "new"
                             << ""
                             << "Delta" << false << false << false;
        QTest::newRow("new, first in the order") << "new"
                                                 << ""
                                                 << "Aaa" << false << false << false;
        QTest::newRow("new over a title in other letters") << "new"
                                                           << ""
                                                           << "bEtA" << false << false << false;
        QTest::newRow("edit") << "edit"
                              << "Gamma"
                              << "Gamma" << false << false << false;
        QTest::newRow("rename") << "edit"
                                << "Gamma"
                                << "Alfa 2" << false << false << false;
        QTest::newRow("rename, letter case only") << "edit"
                                                  << "Gamma"
                                                  << "GAMMA" << false << false << false;
        QTest::newRow("rename onto a title listed twice") << "edit"
                                                          << "Gamma"
                                                          << "doble" << false << false << false;
        QTest::newRow("edit of a title without section") << "edit"
                                                         << "Suelto"
                                                         << "Suelto" << false << false << false;
        QTest::newRow("delete after another program") << "delete"
                                                      << "Beta"
                                                      << "" << true << false << false;
        QTest::newRow("edit after another program") << "edit"
                                                    << "Gamma"
                                                    << "Gamma" << true << false << false;
        QTest::newRow("delete in header order") << "delete"
                                                << "Beta"
                                                << "" << false << true << false;
        QTest::newRow("new in header order") << "new"
                                             << ""
                                             << "Delta" << false << true << false;
        QTest::newRow("delete taken back") << "delete"
                                           << "Beta"
                                           << "" << false << false << true;
        QTest::newRow("new taken back") << "new"
                                        << ""
                                        << "Delta" << false << false << true;
        QTest::newRow("rename taken back") << "edit"
                                           << "Gamma"
                                           << "Alfa 2" << false << false << true;
        QTest::newRow("rename onto a title listed twice, taken back")
            << "edit"
            << "Gamma"
            << "doble" << false << false << true;
    }

    void changeShowsWhatAFullReadShows() {
        QFETCH(QString, action);
        QFETCH(QString, title);
        QFETCH(QString, name);
        QFETCH(bool, otherProgramFirst);
        QFETCH(bool, sortedByHeader);
        QFETCH(bool, takenBack);
        const TPlatform platform = TPlatform::plPlayStation;
        std::string bytes = TDataDirectory::PlatformFile(
            {FullTitle("Gamma"), FullTitle("Beta"), FullTitle("Doble"), FullTitle("Alfa")});
        // The insertion point is just after the "[Lista]\r\n" header line, at byte 9. "Doble" is
        // listed twice and "Suelto" is listed with no section.
        bytes.insert(bytes.find('\n') + 1, "Doble=\r\nSuelto=\r\n");
        TDataDirectory::Write(DataFile(platform), bytes);
        ShowPlatform(platform);
        if (action == u"delete") {
            form1_->SelectRow(RowOf(title));
        } else if (action == u"new") {
            ClickNew();
            Pick(form2_->ComboBox3, Text(platform, DialogText));
        } else {
            DoubleClickRow(title);
        }
        if (otherProgramFirst) {
            // The store is written after the list was shown, so the list on screen is stale when
            // the change is made.
            StoreTitle(platform, FullTitle("Externo"));
        }
        if (sortedByHeader) {
            // Sorting by the first header, descending, changes the row order before the change is
            // made.
            form1_->ListView1->sortByColumn(0, Qt::DescendingOrder);
        }

        if (action == u"delete") {
            // Deletes the row selected above through the main window's menu action.
            form1_->Borrartitulo1->trigger();
        } else {
            Type(form2_->Edit1, name);
            Type(form2_->Edit2, "nuevo valor");
            ClickSave();
            VerifyClosedAfterSave();
        }
        if (takenBack) {
            form1_->Deshacer1->trigger();
        }

        // Whatever the action, the list must equal a model rebuilt from a full read of the file,
        // with no boxes shown.
        VerifyShows(platform, RowsReadAfresh(platform));
        VerifyNoBox();
    }

    void platformChangeDuringEdit_data() {
        QTest::addColumn<TPlatform>("from");
        QTest::addColumn<TPlatform>("to");
        QTest::addColumn<QList<bool>>("enabled");   // discs, minutes, crack, colour format
        // Editable states stay as the edit set them from the old platform. For example, DVD to
        // PlayStation gives all enabled but all pick-only.
        QTest::addColumn<QList<bool>>("editable");  // as the edit left them
        QTest::newRow("PlayStation to Musica")
            << TPlatform::plPlayStation << TPlatform::plMusic
            << QList<bool>{true, true, false, false} << QList<bool>{true, true, true, true};
        QTest::newRow("DVD to PlayStation")
            << TPlatform::plDvd << TPlatform::plPlayStation << QList<bool>{true, true, true, true}
            << QList<bool>{false, false, false, false};
    }

    // Enabled states follow the new platform while each list keeps the style
    // the edit gave it; the title goes to the new platform and stays in the
    // old one as it was.
    void platformChangeDuringEdit() {
        QFETCH(TPlatform, from);
        QFETCH(TPlatform, to);
        QFETCH(QList<bool>, enabled);
        QFETCH(QList<bool>, editable);
        EditStoredTitle(from, FullTitle("Viajero"));
        // The old platform's file must stay byte for byte as it was.
        const QByteArray before = FileBytes(from);
        Pick(form2_->ComboBox3, Text(to, DialogText));

        QList<bool> actualEnabled;
        QList<bool> actualEditable;
        for (const auto& [isEnabled, isEditable, text] : AttributeLists()) {
            actualEnabled << isEnabled;
            actualEditable << isEditable;
        }
        QCOMPARE(actualEnabled, enabled);
        QCOMPARE(actualEditable, editable);
        ClickSave();

        VerifyClosedAfterSave();
        // The title appears on the new platform with every value it was opened with.
        VerifyShows(to, {{"Viajero", "3", "80", "Si", "Pal", "viejo"}});
        QCOMPARE(FileBytes(from), before);
    }

    void typedValueInAnEditableList() {
        EditStoredTitle(TPlatform::plPlayStation, FullTitle("Titulo"));
        // On PlayStation these lists are editable, so values outside their items can be typed in.
        Type(form2_->ComboBox5, "90");
        Type(form2_->ComboBox2, "Ntsc-J");
        ClickSave();

        VerifyClosedAfterSave();
        // A typed value is stored as typed, here without the trailing blank of the picked items.
        QVERIFY(FileBytes(TPlatform::plPlayStation).contains("Minutos=90\r\n"));
        VerifyShows(TPlatform::plPlayStation, {{"Titulo", "3", "90", "Si", "Ntsc-J", "viejo"}});
        QCOMPARE(form2_->ComboBox5->count(), 2);
    }

    void typedUnknownPlatformSavesNothing() {
        EditStoredTitle(TPlatform::plPlayStation, FullTitle("Titulo"));
        const QByteArray before = FileBytes(TPlatform::plPlayStation);
        // "Playstation" differs in letter case from the "PlayStation" item, so it names no
        // platform.
        Type(form2_->ComboBox3, "Playstation");
        Type(form2_->Edit2, "nuevo");
        ClickSave();

        VerifyNoBox();
        QVERIFY(form2_->isVisible());
        QCOMPARE(FileBytes(TPlatform::plPlayStation), before);
        // The save wrote nowhere: the only file in the folder is still the PlayStation one.
        QCOMPARE(QDir().entryList(QDir::Files), QStringList{DataFile(TPlatform::plPlayStation)});
    }

    // Pasting a text of several lines keeps its first line, in plain fields
    // and in editable lists alike, so the title still saves.
    void pastedTextKeepsWhatALineHolds_data() {
        QTest::addColumn<QString>("pastedRemarks");
        QTest::addColumn<QString>("pastedMinutes");
        QTest::addColumn<QString>("remarks");
        QTest::addColumn<QString>("minutes");
        QTest::newRow("lines: the first")
            << QStringLiteral("copia\r\nsegunda linea") << QStringLiteral("90\nminutos")
            << QStringLiteral("copia") << QStringLiteral("90");
        // The form feed and \x01 are dropped from the remarks and the tab stays, so "copia\f
        // directa\x01\tbien" becomes "copia directa\tbien". The ESC is dropped from the minutes,
        // leaving "90".
        QTest::newRow("control characters: dropped, a tab kept")
            << QStringLiteral("copia\f directa\x01\tbien")
            << QStringLiteral("9") + QChar(0x1B) + QStringLiteral("0")
            << QStringLiteral("copia directa\tbien") << QStringLiteral("90");
    }

    // A stored value is one line, without control characters but TAB: a
    // paste keeps what the file can hold, and the save goes through.
    void pastedTextKeepsWhatALineHolds() {
        QFETCH(QString, pastedRemarks);
        QFETCH(QString, pastedMinutes);
        QFETCH(QString, remarks);
        QFETCH(QString, minutes);
        EditStoredTitle(TPlatform::plPlayStation, FullTitle("Titulo"));
        QGuiApplication::clipboard()->setText(pastedRemarks);
        form2_->Edit2->clear();
        // Goes through the clipboard and paste(), so the dialog's own handling of pasted text is
        // what is tested.
        form2_->Edit2->paste();
        QGuiApplication::clipboard()->setText(pastedMinutes);
        form2_->ComboBox5->clearEditText();
        // The editable minutes list pastes into its line edit and must cut the text the same way.
        form2_->ComboBox5->lineEdit()->paste();
        QCOMPARE(form2_->Edit2->text(), remarks);
        QCOMPARE(form2_->ComboBox5->currentText(), minutes);
        ClickSave();

        VerifyClosedAfterSave();
        VerifyShows(TPlatform::plPlayStation, {{"Titulo", "3", minutes, "Si", "Pal", remarks}});
    }

    void unstorableTypedValueIsRefused() {
        EditStoredTitle(TPlatform::plPlayStation, FullTitle("Titulo"));
        const QByteArray before = FileBytes(TPlatform::plPlayStation);
        // Only "✓" is reported; the "í" can be stored.
        Type(form2_->ComboBox6, "Sí ✓");
        ClickSave();

        VerifyPlainBox(BadCharacters("✓"));
        // The refused save leaves the file unchanged and keeps the dialog open.
        QCOMPARE(FileBytes(TPlatform::plPlayStation), before);
        QVERIFY(form2_->isVisible());
    }
};

QTEST_MAIN(TestEntryDialog)
#include "test_entry_dialog.moc"
