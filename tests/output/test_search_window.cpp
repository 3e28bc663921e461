/*
 * Tests the search window against PlayStation lists written straight to Psx.dat. Each test loads
 * the list into the main window, opens the search window, sets a text and searches. A match closes
 * the search window, re-enables the main one and selects that row with the list focused. A miss
 * shows one message and keeps the search window open with the main window still disabled.
 * TScriptedDialogs records each message box, and OnMessage lets a test inspect the windows while a
 * box is up.
 */
#include <QDir>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <fstream>
#include <memory>

#include "output/search_window.h"
#include "scripted_dialogs.h"
#include "ui/main/forms.h"
#include "ui/main/main_window.h"
#include "ui/main/title_list_model.h"
#include "window_fixture.h"

namespace {

// A PlayStation data file listing `names` (Windows-1252 bytes), each without
// attributes.
void WritePlayStationFile(const QList<QByteArray>& names) {
    // Binary mode keeps the CRLF endings and each name's bytes unchanged. The file closes when out
    // goes out of scope.
    std::ofstream out("Psx.dat", std::ios::binary);
    out << "[Lista]\r\n";
    for (const QByteArray& name : names) {
        // Each name appears only in [Lista], with no section of its own.
        out << name.toStdString() << "=\r\n";
    }
}

}  // namespace

class TestSearchWindow : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void controls();
    void openingReloadsTheShownPlatform();
    void openingWithNoPlatformShown();
    void search_data();
    void search();
    void failedSearchKeepsTheWindowOpen();
    void enterInTheFieldSearches();
    void foundRowIsScrolledIntoView();

  private:
    // The order matters: the file is written before the list is loaded, and the list is loaded
    // before the search window opens.
    void ShowPlayStation(const QList<QByteArray>& names) {
        WritePlayStationFile(names);
        form1_->OutlookBtn1Click();
        form5_->OpenForSearch();
    }

    std::unique_ptr<TWindowFixture<TForm5>> windows_;
    TForm1* form1_ = nullptr;
    TForm5* form5_ = nullptr;
    TScriptedDialogs dialogs_;
};

void TestSearchWindow::init() {
    // dialogs_ outlives each fixture, so messages and any OnMessage hook from the previous test
    // are cleared here.
    dialogs_.Shown.clear();
    dialogs_.OnMessage = nullptr;
    windows_ = std::make_unique<TWindowFixture<TForm5>>(Form5, dialogs_);
    form1_ = &windows_->Main;
    form5_ = &windows_->Window;
    form1_->show();
}

void TestSearchWindow::cleanup() {
    windows_.reset();
}

void TestSearchWindow::controls() {
    // The label's buddy sends its mnemonic focus to the text field.
    QCOMPARE(form5_->Label1->buddy(), form5_->Edit1);
    QCOMPARE(form5_->OutlookBtn1->accessibleName(), QStringLiteral("Buscar"));
    QCOMPARE(form5_->windowTitle(), QStringLiteral("Buscar"));
}

void TestSearchWindow::openingReloadsTheShownPlatform() {
    WritePlayStationFile({"Uno"});
    form1_->OutlookBtn1Click();
    // The file changes after it was loaded, so finding two rows afterwards proves that opening the
    // search window reloads it.
    WritePlayStationFile({"Uno", "Dos"});
    form5_->Edit1->setText(QStringLiteral("old"));

    form5_->OpenForSearch();

    QCOMPARE(form1_->ListModel->rowCount(), 2);
    QCOMPARE(form1_->StatusPanel[0]->text(), QStringLiteral("Numero de juegos: 2"));
    QVERIFY(form5_->isVisible());
    // Opening clears an old search text.
    QVERIFY(form5_->Edit1->text().isEmpty());
    QVERIFY(!form1_->isEnabled());

    form5_->close();
    QVERIFY(form1_->isEnabled());
}

void TestSearchWindow::openingWithNoPlatformShown() {
    WritePlayStationFile({"Uno"});
    form5_->OpenForSearch();
    // Label1 keeps its initial text and the model stays empty, so opening the search window loaded
    // nothing.
    QCOMPARE(form1_->Label1->text(), QStringLiteral("Label1"));
    QCOMPARE(form1_->ListModel->rowCount(), 0);

    form5_->OutlookBtn1->click();
    QCOMPARE(dialogs_.Shown.size(), std::size_t(1));
    QVERIFY(form5_->isVisible());
}

void TestSearchWindow::search_data() {
    QTest::addColumn<QList<QByteArray>>("names");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("found");  // empty: nothing found

    const QList<QByteArray> alpha{"Alpha", "alpine"};
    // In the default order Alpha comes before alpine, so "AL" matches Alpha first.
    QTest::newRow("AL takes the first of two") << alpha << false << "AL"
                                               << "Alpha";
    QTest::newRow("ALPI takes the second") << alpha << false << "ALPI"
                                           << "alpine";
    QTest::newRow("the whole name") << alpha << false << "alpine"
                                    << "alpine";
    // Sorted descending, alpine comes first and takes the match.
    QTest::newRow("the list's current order counts") << alpha << true << "al"
                                                     << "alpine";
    // Only a match at the start of a name counts.
    QTest::newRow("only the beginning of a name") << alpha << false << "pha"
                                                  << "";
    QTest::newRow("longer than every name") << alpha << false << "Alphabet"
                                            << "";
    QTest::newRow("empty text takes the first row")
        << QList<QByteArray>{"Zeta", "Beta"} << false << ""
        << "Beta";
    QTest::newRow("empty list") << QList<QByteArray>{} << false << ""
                                << "";
    QTest::newRow("accented letters ignore case")
        << QList<QByteArray>{"Aguila", "\xC1GUILA REAL"} << false << QStringLiteral("águila")
        << QStringLiteral("ÁGUILA REAL");
    QTest::newRow("an accent is not its bare letter")
        << QList<QByteArray>{"\xC1GUILA"} << false << "aguila"
        << "";
    QTest::newRow("text no name can hold")
        << QList<QByteArray>{"Alpha"} << false << QStringLiteral("Al\u03A9") << "";
}

void TestSearchWindow::search() {
    QFETCH(QList<QByteArray>, names);
    QFETCH(bool, descending);
    QFETCH(QString, text);
    QFETCH(QString, found);
    ShowPlayStation(names);
    if (descending) {
        // Sorting the model reorders the rows the search walks through.
        form1_->ListModel->sort(0, Qt::DescendingOrder);
    }
    form5_->Edit1->setText(text);

    form5_->OutlookBtn1->click();

    // An empty expected name stands for a miss.
    if (found.isEmpty()) {
        QCOMPARE(dialogs_.Shown.size(), std::size_t(1));
        QVERIFY(form5_->isVisible());
        QVERIFY(!form1_->isEnabled());
        return;
    }
    QVERIFY(dialogs_.Shown.empty());
    QVERIFY(!form5_->isVisible());
    QVERIFY(form1_->isEnabled());
    QCOMPARE(form1_->focusWidget(), form1_->ListView1);
    const QModelIndexList selected = form1_->ListView1->selectionModel()->selectedRows();
    QCOMPARE(selected.size(), 1);
    // The single selected row must name the expected title.
    QCOMPARE(form1_->ListModel->CellText(selected[0].row(), -1), found);
}

void TestSearchWindow::failedSearchKeepsTheWindowOpen() {
    ShowPlayStation({"Alpha"});
    form5_->Edit1->setText(QStringLiteral("pha"));
    bool windowOpenDuringBox = false;
    // Captures the window's visibility at the moment the box is shown.
    dialogs_.OnMessage = [&] { windowOpenDuringBox = form5_->isVisible(); };

    form5_->OutlookBtn1->click();

    QCOMPARE(dialogs_.Shown.size(), std::size_t(1));
    QCOMPARE(dialogs_.Shown[0].Icon, QMessageBox::Question);
    QCOMPARE(dialogs_.Shown[0].Caption, QStringLiteral("Confirm"));
    QCOMPARE(dialogs_.Shown[0].Text, QStringLiteral("¡No se ha encontrado nada!"));
    QCOMPARE(dialogs_.Shown[0].Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(windowOpenDuringBox);
    QVERIFY(form5_->isVisible());
    QVERIFY(form5_->isEnabled());
    QCOMPARE(form5_->Edit1->text(), QStringLiteral("pha"));
    // Focus goes back to the text field, so the person can edit the text and search again.
    QCOMPARE(form5_->focusWidget(), form5_->Edit1);
    QVERIFY(!form1_->isEnabled());
    QVERIFY(form1_->ListView1->selectionModel()->selectedRows().isEmpty());

    form5_->close();
    QVERIFY(form1_->isEnabled());
}

void TestSearchWindow::enterInTheFieldSearches() {
    ShowPlayStation({"Alpha", "Beta"});
    QTest::keyClicks(form5_->Edit1, QStringLiteral("be"));
    QVERIFY(form5_->isVisible());

    // Return in the field searches without the button, selecting row 1, Beta.
    QTest::keyClick(form5_->Edit1, Qt::Key_Return);

    QVERIFY(!form5_->isVisible());
    QCOMPARE(form1_->ListView1->selectionModel()->selectedRows().value(0).row(), 1);
}

void TestSearchWindow::foundRowIsScrolledIntoView() {
    QList<QByteArray> names;
    for (int i = 0; i < 300; ++i) {
        // The names run from Titulo 1000 to Titulo 1299, more than the view shows at once.
        names << QByteArray("Titulo ") + QByteArray::number(1000 + i);
    }
    ShowPlayStation(names);
    // The lowercase text still matches, landing on the last row, 299.
    form5_->Edit1->setText(QStringLiteral("titulo 1299"));

    form5_->OutlookBtn1->click();

    const QModelIndex last = form1_->ListModel->index(299, 0);
    QVERIFY(form1_->ListView1->selectionModel()->isRowSelected(299, {}));
    // The found row's rectangle must lie inside the viewport, which means the view scrolled to it.
    QVERIFY(form1_->ListView1->viewport()->rect().contains(form1_->ListView1->visualRect(last)));
}

QTEST_MAIN(TestSearchWindow)
#include "test_search_window.moc"
