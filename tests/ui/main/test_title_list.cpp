/*
 * Exercises the main window's title list: sorting by header clicks, keyboard moves, how a reload
 * is reported to the view, selection through a sort, and how cells are painted from the shared
 * list options. Each window test writes a platform file inside a TDataDirectory, opens a TForm1,
 * waits until it is on screen and presses OutlookBtn1 to load the list. Helpers then read names
 * back through the model, or grab the viewport and count painted pixels. The shared ListAppearance
 * options are reset before every test because several tests change them.
 */
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <functional>
#include <memory>
#include <vector>

#include "data_directory.h"
#include "ui/main/appearance.h"
#include "ui/main/main_window.h"
#include "ui/main/title_list_model.h"

namespace {

// These are logical model columns. ClickHeader looks sections up by logical index, so a click
// reaches the same column after moveSection has changed its visual place.
constexpr int CrackColumn = 3;
constexpr int MinutesColumn = 2;
constexpr int NameColumn = 0;

// Loaded in name order: Alfa, Beta, Delta, Gamma.
void WriteTitles() {
    // The fields run name, Cds, minutes, crack, format and others, as the painting tests read
    // them. The crack values "", "No" and "Si" give the order the crack sorts expect.
    TDataDirectory::Write("Psx.dat", TDataDirectory::PlatformFile({
                                         {"Gamma", "1", "", "", "Pal", ""},
                                         {"Delta", "1", "74 ", "Si", "Pal", ""},
                                         {"Beta", "2", "74 ", "No", "Ntsc", ""},
                                         {"Alfa", "1", "80 ", "Si", "Pal", "copia"},
                                     }));
}

// Eighty titles, twenty beginning with each of four words, shown in a window
// on screen with the first one selected: "Alfa 00" ... "Gamma 19".
std::unique_ptr<TForm1> ShowLongList() {
    std::vector<TTitleRecord> titles;
    // The words are written in reverse, yet the list loads in name order: Alfa 00–19 land in rows
    // 0–19, Beta in 20–39, Delta in 40–59 and Gamma in 60–79. The key tests' expected rows assume
    // this layout.
    for (const char* word : {"Gamma", "Delta", "Beta", "Alfa"}) {
        for (int n = 0; n < 20; ++n) {
            // Two-digit zero padding keeps text order equal to number order, so "Alfa 02" comes
            // before "Alfa 10"; unpadded, "Alfa 10" would sort before "Alfa 2".
            titles.push_back(
                {QStringLiteral("%1 %2").arg(word).arg(n, 2, 10, QLatin1Char('0')).toStdString(),
                 "1", "74 ", "No", "Pal", ""});
        }
    }
    TDataDirectory::Write("Psx.dat", TDataDirectory::PlatformFile(titles));
    auto form = std::make_unique<TForm1>();
    form->show();
    // Returns null when the window never becomes exposed. Callers stop with QVERIFY(shown) rather
    // than drive an invisible window.
    if (!QTest::qWaitForWindowExposed(form.get())) {
        return nullptr;
    }
    // The list has to be loaded before SelectRow(0) has a row to select.
    form->OutlookBtn1Click();
    form->SelectRow(0);
    form->ListView1->setFocus();
    return form;
}

int SelectedRow(const TForm1& form) {
    const QModelIndexList rows = form.ListView1->selectionModel()->selectedRows();
    // -1 stands for both no selection and several selected rows, so a test expecting one row fails
    // in either case.
    return rows.size() == 1 ? rows.first().row() : -1;
}

// The titles above listed in a window on screen; with `crackDraggedFirst`
// the person has dragged the "Crack" column to the front.
std::unique_ptr<TForm1> ShowTitles(bool crackDraggedFirst = false) {
    WriteTitles();
    auto form = std::make_unique<TForm1>();
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get())) {
        return nullptr;
    }
    form->OutlookBtn1Click();
    if (crackDraggedFirst) {
        // moveSection works on visual positions. Before any drag, visual equals logical, so this
        // moves Crack from place 3 to the front while its logical index stays 3.
        form->ListView1->horizontalHeader()->moveSection(CrackColumn, 0);
    }
    return form;
}

QStringList ShownNames(const TForm1& form) {
    QStringList names;
    for (int row = 0; row < form.ListModel->rowCount(); ++row) {
        // CellText with -1 gives the name. Rows are read in the model's current order, so the list
        // reflects any sort.
        names << form.ListModel->CellText(row, -1);
    }
    return names;
}

void ClickHeader(TForm1& form, int column) {
    QHeaderView* header = form.ListView1->horizontalHeader();
    // Aims at the middle of the section wherever it now sits in the viewport;
    // sectionViewportPosition takes the logical index.
    const QPoint centre(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
    // The click goes to the header's viewport, the widget that receives mouse events for the
    // sections.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
}

// A cell as painted on screen, grid lines left out.
struct TPaintedCell {
    QImage Image;

    // Samples one pixel in from the left edge at mid height, left of any text, so it reads the
    // cell's ground colour.
    QColor Background() const { return Image.pixelColor(1, Image.height() / 2); }

    int PixelsWhere(const std::function<bool(const QColor&)>& test) const {
        int count = 0;
        for (int y = 0; y < Image.height(); ++y) {
            for (int x = 0; x < Image.width(); ++x) {
                count += test(Image.pixelColor(x, y)) ? 1 : 0;
            }
        }
        return count;
    }
    int Red() const {
        // Counts strongly red pixels only. A grey has near-equal channels, so it fails the green
        // and blue limits.
        return PixelsWhere(
            [](const QColor& c) { return c.red() > 150 && c.green() < 100 && c.blue() < 100; });
    }
    int Green() const {
        return PixelsWhere(
            [](const QColor& c) { return c.green() > 150 && c.red() < 100 && c.blue() < 100; });
    }
    int Ink() const {
        const QColor background = Background();
        // Counts every pixel that differs from the ground, meaning the text and its smoothed
        // edges; bolder text gives a larger count.
        return PixelsWhere([&](const QColor& c) { return c != background; });
    }
};

TPaintedCell Painted(TForm1& form, int row, int column) {
    // Grabbing renders the viewport afresh, so each call shows the options as they are now, with
    // no explicit update.
    const QImage list = form.ListView1->viewport()->grab().toImage();
    const QRect cell =
        form.ListView1->visualRect(form.ListModel->index(row, column)).adjusted(0, 0, -1, -1);
    return {list.copy(cell)};
}

}  // namespace

class TestTitleList : public QObject {
    Q_OBJECT

  private slots:
    // ListAppearance() is shared by every test in this executable. The painting and bold tests
    // change it, so each test starts from default-constructed options.
    void init() { ListAppearance() = {}; }

    void headerSorts_data() {
        QTest::addColumn<bool>("crackDraggedFirst");
        QTest::addColumn<QList<int>>("clicks");  // -1: the platform button again
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("indicator");
        QTest::addColumn<Qt::SortOrder>("order");

        const QStringList byName = {"Alfa", "Beta", "Delta", "Gamma"};
        // Ascending by crack text: Gamma "" < Beta "No" < Alfa and Delta "Si". The two "Si" rows
        // keep name order.
        const QStringList byCrack = {"Gamma", "Beta", "Alfa", "Delta"};
        // Descending still keeps Alfa before Delta for the tied "Si" rows. This is therefore not
        // byCrack reversed: ties keep their earlier order.
        const QStringList byCrackReversed = {"Alfa", "Delta", "Beta", "Gamma"};
        QTest::newRow("first click ascending")
            << false << QList<int>{CrackColumn} << byCrack << CrackColumn << Qt::AscendingOrder;
        QTest::newRow("second click reverses")
            << false << QList<int>{CrackColumn, CrackColumn} << byCrackReversed << CrackColumn
            << Qt::DescendingOrder;
        QTest::newRow("third click ascending again")
            << false << QList<int>{CrackColumn, CrackColumn, CrackColumn} << byCrack << CrackColumn
            << Qt::AscendingOrder;
        QTest::newRow("another column starts ascending")
            << false << QList<int>{CrackColumn, CrackColumn, NameColumn} << byName << NameColumn
            << Qt::AscendingOrder;
        QTest::newRow("names reversed")
            << false << QList<int>{NameColumn, NameColumn}
            << QStringList{"Gamma", "Delta", "Beta", "Alfa"} << NameColumn << Qt::DescendingOrder;
        // After a reload the header carries no sort indicator (-1), so the order column is not
        // checked.
        QTest::newRow("reloading shows name order again")
            << false << QList<int>{CrackColumn, CrackColumn, -1} << byName << -1
            << Qt::AscendingOrder;
        QTest::newRow("dragged column sorts by its own values")
            << true << QList<int>{CrackColumn} << byCrack << CrackColumn << Qt::AscendingOrder;
    }

    void headerSorts() {
        QFETCH(bool, crackDraggedFirst);
        QFETCH(QList<int>, clicks);
        QFETCH(int, indicator);
        TDataDirectory data;
        const std::unique_ptr<TForm1> shown = ShowTitles(crackDraggedFirst);
        QVERIFY(shown);
        TForm1& form = *shown;

        for (int column : clicks) {
            if (column < 0) {
                form.OutlookBtn1Click();
            } else {
                ClickHeader(form, column);
            }
        }

        QTEST(ShownNames(form), "names");
        const QHeaderView* header = form.ListView1->horizontalHeader();
        QCOMPARE(header->sortIndicatorSection(), indicator);
        // A sort order only means something when a section carries the indicator.
        if (indicator >= 0) {
            QTEST(header->sortIndicatorOrder(), "order");
        }
    }

    // The keys of a report list: Home and End to the first and last title,
    // never sideways; typed letters to the next name that begins with them,
    // in whichever column the keyboard is.
    void listKeys_data() {
        QTest::addColumn<int>("startRow");
        QTest::addColumn<int>("startColumn");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("row");
        QTest::newRow("End") << 0 << NameColumn << QList<int>{Qt::Key_End} << 79;
        QTest::newRow("End from another column")
            << 0 << CrackColumn << QList<int>{Qt::Key_End} << 79;
        QTest::newRow("Home") << 50 << NameColumn << QList<int>{Qt::Key_Home} << 0;
        QTest::newRow("a letter") << 0 << NameColumn << QList<int>{Qt::Key_D} << 40;
        // G, A and M build the prefix "gam", which still matches row 60, Gamma 00.
        QTest::newRow("first letters")
            << 0 << NameColumn << QList<int>{Qt::Key_G, Qt::Key_A, Qt::Key_M} << 60;
        // The first B goes to Beta 00 at row 20. A repeat of the same single letter moves on to
        // the next B name, row 21.
        QTest::newRow("the same letter again goes on")
            << 0 << NameColumn << QList<int>{Qt::Key_B, Qt::Key_B} << 21;
        // From the crack column, typed letters still match names: "be" lands on Beta 00 at row 20.
        QTest::newRow("typed in another column")
            << 0 << CrackColumn << QList<int>{Qt::Key_B, Qt::Key_E} << 20;
        // From Gamma 10 at row 70 there is no later B name, so the search wraps round to row 20.
        QTest::newRow("after the last, from the top")
            << 70 << NameColumn << QList<int>{Qt::Key_B} << 20;
    }
    void listKeys() {
        QFETCH(int, startRow);
        QFETCH(int, startColumn);
        QFETCH(QList<int>, keys);
        TDataDirectory data;
        const std::unique_ptr<TForm1> shown = ShowLongList();
        QVERIFY(shown);
        QTableView* view = shown->ListView1;
        view->setCurrentIndex(shown->ListModel->index(startRow, startColumn));
        // Recorded so the test can check that no key scrolls the list sideways.
        const int sideways = view->horizontalScrollBar()->value();

        for (const int key : keys) {
            QTest::keyClick(view, Qt::Key(key));
        }

        QTEST(SelectedRow(*shown), "row");
        QCOMPARE(view->horizontalScrollBar()->value(), sideways);
    }

    // Page Down and Page Up move by as many titles as the list shows.
    void pageKeysMoveByAPage() {
        TDataDirectory data;
        const std::unique_ptr<TForm1> shown = ShowLongList();
        QVERIFY(shown);
        QTableView* view = shown->ListView1;
        // This is how many whole rows fit in the viewport.
        const int page = view->viewport()->height() / view->rowHeight(0);
        // Keeping page under 40 makes two Page Downs end near row 2 × page, below the last of 80
        // rows. The later Page Up therefore is not distorted by hitting the end.
        QVERIFY(page > 2 && page < 40);

        QTest::keyClick(view, Qt::Key_PageDown);
        const int down = SelectedRow(*shown);
        // A partly visible row can make one Page Down land one row off, hence the tolerance of 1.
        QVERIFY2(std::abs(down - page) <= 1, qPrintable(QString::number(down)));
        QTest::keyClick(view, Qt::Key_PageDown);
        QTest::keyClick(view, Qt::Key_PageUp);
        // Page Down followed by Page Up must come back to the same row, so both moves are the same
        // size.
        QCOMPARE(SelectedRow(*shown), down);
    }

    // A reload tells the view of the rows that changed alone; a list that
    // changes wholly, or in many rows, is rebuilt. Either way the rows are
    // the new ones.
    void reloadChangesOnlyWhatChanged_data() {
        QTest::addColumn<QStringList>("names");
        // Each number counts signal emissions, not rows.
        QTest::addColumn<QString>("told");  // reset, removed, inserted, changed
        QTest::newRow("the same") << QStringList{"A", "B", "C", "D"} << "0 0 0 0";
        QTest::newRow("one deleted") << QStringList{"A", "C", "D"} << "0 1 0 0";
        QTest::newRow("the last deleted") << QStringList{"A", "B", "C"} << "0 1 0 0";
        QTest::newRow("one added") << QStringList{"A", "B", "Bb", "C", "D"} << "0 0 1 0";
        QTest::newRow("one added at the top") << QStringList{"0", "A", "B", "C", "D"} << "0 0 1 0";
        QTest::newRow("one edited") << QStringList{"A", "B*", "C", "D"} << "0 0 0 1";
        // Renaming B to Z keeps four rows, but rows 1–3 all differ. The test still wants a single
        // dataChanged emission and no insert or remove.
        QTest::newRow("one renamed to the end") << QStringList{"A", "C", "D", "Z"} << "0 0 0 1";
        QTest::newRow("another list") << QStringList{"W", "X"} << "1 0 0 0";
        QTest::newRow("emptied") << QStringList{} << "1 0 0 0";
        // Here 101 names replace the first list of 4. A change this large is expected as one
        // reset.
        QStringList many{"A"};
        for (int n = 0; n < 100; ++n) {
            many << QStringLiteral("B%1").arg(n, 3, 10, QLatin1Char('0'));
        }
        QTest::newRow("many added") << many << "1 0 0 0";
    }
    void reloadChangesOnlyWhatChanged() {
        QFETCH(QStringList, names);
        QFETCH(QString, told);
        const auto records = [](const QStringList& list) {
            std::vector<TTitleRecord> titles;
            for (const QString& name : list) {
                // A trailing '*' marks an edited title. The star is dropped from the name and the
                // minutes become "80 " instead of "74 ", so the name stays the same but the record
                // differs.
                const bool edited = name.endsWith(u'*');
                titles.push_back({name.chopped(edited ? 1 : 0).toStdString(), "1",
                                  edited ? "80 " : "74 ", "No", "Pal", ""});
            }
            return titles;
        };
        TTitleListModel model;
        model.SetTitles(records({"A", "B", "C", "D"}));
        // The spies attach after the first SetTitles, so only signals from the second load are
        // counted.
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

        model.SetTitles(records(names));

        QCOMPARE(QStringLiteral("%1 %2 %3 %4")
                     .arg(reset.count())
                     .arg(removed.count())
                     .arg(inserted.count())
                     .arg(changed.count()),
                 told);
        QCOMPARE(model.rowCount(), names.size());
        for (int row = 0; row < names.size(); ++row) {
            // records builds the expected record the same way the list itself was built.
            const TTitleRecord expected = records({names[row]}).front();
            QCOMPARE(model.Record(row), expected);
            QCOMPARE(model.CellText(row, -1), QString::fromStdString(expected.Name));
            // CellText counts from -1 for the name, so 1 here is the minutes column, which the
            // header shows as 2.
            QCOMPARE(model.CellText(row, 1), QString::fromStdString(expected.CdMinutes));
        }
    }

    void selectionStaysWithItsTitleThroughASort() {
        TDataDirectory data;
        WriteTitles();
        // The window is never shown; selection and sorting work through the model and the
        // selection model alone.
        TForm1 form;
        form.OutlookBtn1Click();
        form.SelectRow(1);
        QCOMPARE(form.SelectedTitleName(), std::optional<std::string>("Beta"));

        // Sorting descending by crack moves Beta from row 1 to row 2 (Alfa, Delta, Beta, Gamma),
        // yet its selection must follow it.
        form.ListModel->sort(CrackColumn, Qt::DescendingOrder);

        QCOMPARE(form.SelectedTitleName(), std::optional<std::string>("Beta"));
        QCOMPARE(form.ListView1->selectionModel()->selectedRows().size(), 1);
    }

    void painting_data() {
        QTest::addColumn<bool>("crackDraggedFirst");
        QTest::addColumn<bool>("alfaSelected");

        QTest::newRow("columns in their places") << false << false;
        QTest::newRow("crack dragged first") << true << false;
        QTest::newRow("Alfa selected") << false << true;
        QTest::newRow("crack dragged first, Alfa selected") << true << true;
    }

    // Alfa: crack "Si", 80 minutes. Beta: crack "No", 74 minutes.
    void painting() {
        QFETCH(bool, crackDraggedFirst);
        QFETCH(bool, alfaSelected);
        TDataDirectory data;
        TListAppearance& options = ListAppearance();
        options.CrackBackOn = true;
        // TColor keeps blue in its high byte and red in its low one, so 0xFF0000 is blue and
        // 0x00FF00 green.
        options.CrackBackColor = 0xFF0000;  // blue
        options.MinutesTextOn = true;
        options.MinutesTextColor = 0x00FF00;  // green
        const std::unique_ptr<TForm1> shown = ShowTitles(crackDraggedFirst);
        QVERIFY(shown);
        TForm1& form = *shown;
        if (alfaSelected) {
            form.SelectRow(0);
        }
        const QPalette palette = form.ListView1->palette();
        const QColor base = palette.color(QPalette::Active, QPalette::Base);
        const QColor highlight = palette.color(QPalette::Active, QPalette::Highlight);
        const int alfa = 0;
        const int beta = 1;

        // Alfa's crack is "Si", and its cell is yellow despite the blue crack option. Beta's "No"
        // gets the option's blue. Selection's highlight covers Alfa's ground in both columns.
        QCOMPARE(Painted(form, alfa, CrackColumn).Background(),
                 alfaSelected ? highlight : QColor(Qt::yellow));
        QCOMPARE(Painted(form, alfa, NameColumn).Background(), alfaSelected ? highlight : base);
        QCOMPARE(Painted(form, beta, CrackColumn).Background(), QColor(Qt::blue));
        QCOMPARE(Painted(form, beta, NameColumn).Background(), base);

        // Alfa's 80 minutes are drawn red instead of the green option, and selection removes the
        // red. Beta's 74 minutes take the green option.
        QCOMPARE(Painted(form, alfa, MinutesColumn).Red() > 0, !alfaSelected);
        QCOMPARE(Painted(form, alfa, MinutesColumn).Green(), 0);
        QVERIFY(Painted(form, beta, MinutesColumn).Green() > 0);
        QCOMPARE(Painted(form, beta, MinutesColumn).Red(), 0);
    }

    // The colours of the options and of the fixed rules were chosen against
    // black on white: on a dark desktop a coloured cell keeps that partner,
    // the rest of the list follows the desktop.
    void colouredCellsStayReadableOnADarkDesktop() {
        TDataDirectory data;
        const std::unique_ptr<TForm1> shown = ShowTitles();
        QVERIFY(shown);
        TForm1& form = *shown;
        // Only the list's palette turns dark here, not the application's.
        QPalette dark = form.ListView1->palette();
        dark.setColor(QPalette::Base, QColor(30, 30, 30));
        dark.setColor(QPalette::Text, QColor(230, 230, 230));
        form.ListView1->setPalette(dark);
        const int alfa = 0;  // crack "Si", 80 minutes
        // Lightness runs 0–255, so below 80 is clearly dark ink.
        const auto darkText = [](const QColor& c) { return c.lightness() < 80; };

        const TPaintedCell crack = Painted(form, alfa, CrackColumn);
        QCOMPARE(crack.Background(), QColor(Qt::yellow));
        // The yellow crack cell must keep dark text, not the palette's light text.
        QVERIFY(crack.PixelsWhere(darkText) > 0);
        const TPaintedCell minutes = Painted(form, alfa, MinutesColumn);
        // The red 80-minute text is drawn on white rather than on the dark base.
        QCOMPARE(minutes.Background(), QColor(Qt::white));
        QVERIFY(minutes.Red() > 0);
        QCOMPARE(Painted(form, alfa, NameColumn).Background(), QColor(30, 30, 30));
    }

    void boldNamesStayBoldWhenSelected() {
        TDataDirectory data;
        const std::unique_ptr<TForm1> shown = ShowTitles();
        QVERIFY(shown);
        TForm1& form = *shown;
        form.SelectRow(0);
        // Both counts are taken before bold is turned on: row 0 selected, row 1 not.
        const int regularSelected = Painted(form, 0, NameColumn).Ink();
        const int regular = Painted(form, 1, NameColumn).Ink();

        // No reload follows; the next grabs repaint from the options as they now are.
        ListAppearance().NameBold = true;

        QVERIFY(Painted(form, 0, NameColumn).Ink() > regularSelected);
        QVERIFY(Painted(form, 1, NameColumn).Ink() > regular);
    }
};

// QTEST_MAIN creates the QApplication that widgets need.
QTEST_MAIN(TestTitleList)
#include "test_title_list.moc"
