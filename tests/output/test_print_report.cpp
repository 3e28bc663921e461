/*
 * Checks the report layout and its painting without a printer. NumberedTable builds a six-column
 * table in which each cell names its own row and field. LayOutReport turns that table into pages
 * of positioned items, and ItemsOf takes one kind of item from a page so each test can look at
 * captions, cells, titles or stamps on their own. Pagination and stamps work in tenths of a
 * millimetre on an A4 printable area. cellColours paints one laid-out page into an image with
 * PaintReportPage and samples its pixels.
 */
#include <QImage>
#include <QPainter>
#include <QTest>

#include "output/print_report.h"

namespace {

// An A4 sheet with 15 mm margins, in tenths of a millimetre.
const QSizeF A4Printable(1800, 2670);
// A fixed moment for the date and time stamps, so the stamps test can expect exact texts.
const QDateTime PrintedAt(QDate(2026, 3, 5), QTime(9, 7, 2));

// Columns as the list starts, rows "Titulo 0", "Titulo 1", ... with the row
// number in every attribute so a misplaced cell shows.
TReportTable NumberedTable(int rows) {
    TReportTable table;
    // The six screen widths add up to 190+45+53+40+50+207 = 585. columnsFillTheWidthInTheirOrder
    // divides by this total to get each column's share of the paper.
    table.Columns = {{FieldName, QStringLiteral("Nombre"), 190, Qt::AlignLeft},
                     {FieldCdCount, QStringLiteral("nº Cds"), 45, Qt::AlignHCenter},
                     {FieldCdMinutes, QStringLiteral("Min. Cds"), 53, Qt::AlignHCenter},
                     {FieldCrack, QStringLiteral("Crack"), 40, Qt::AlignHCenter},
                     {FieldColourFormat, QStringLiteral("F. Color"), 50, Qt::AlignLeft},
                     {FieldOthers, QStringLiteral("Otros"), 207, Qt::AlignLeft}};
    for (int row = 0; row < rows; ++row) {
        // Column 0 holds the title and each later column gets "row.field", so a cell placed under
        // the wrong row or column shows in its text.
        std::vector<QString> texts{QStringLiteral("Titulo %1").arg(row)};
        // The loop depends on FieldCdCount through FieldOthers being consecutive and in column
        // order, so that texts[c] lines up with Columns[c].
        for (int field = FieldCdCount; field <= FieldOthers; ++field) {
            texts.push_back(QStringLiteral("%1.%2").arg(row).arg(field));
        }
        table.Rows.push_back(texts);
    }
    return table;
}

// Keeps page order, and the tests rely on it: they walk cells six at a time, which assumes a row's
// cells are added together and in column order.
std::vector<TReportItem> ItemsOf(const TReportPage& page, TReportPart part) {
    std::vector<TReportItem> items;
    for (const TReportItem& item : page.Items) {
        if (item.Part == part) {
            items.push_back(item);
        }
    }
    return items;
}

// Every test gets the same title. The flags go into the settings in the order date, time, borders.
TPrintSettings Settings(bool date, bool time, bool borders) {
    return {QStringLiteral("Peliculas en DVD"), date, time, borders};
}

}  // namespace

class TestPrintReport : public QObject {
    Q_OBJECT

  private slots:
    void pagination_data();
    void pagination();
    void stamps_data();
    void stamps();
    void columnsFillTheWidthInTheirOrder();
    void cellColours_data();
    void cellColours();
};

void TestPrintReport::pagination_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<double>("height");
    QTest::addColumn<int>("pages");

    // The band above the table is 10 mm and a line 4.5 mm: the first page of
    // A4 takes the captions and 56 rows, every later one 57.
    QTest::newRow("empty list") << 0 << A4Printable.height() << 1;
    QTest::newRow("one row") << 1 << A4Printable.height() << 1;
    // Using the comment's figures, 100 for the band + 45 for the captions + 56*45 = 2665, which is
    // within 2670. A 57th row would reach 2710.
    QTest::newRow("first page full") << 56 << A4Printable.height() << 1;
    QTest::newRow("one row over") << 57 << A4Printable.height() << 2;
    // 56 + 57 = 113 rows, because a later page holds 100 + 57*45 = 2665.
    QTest::newRow("second page full") << 113 << A4Printable.height() << 2;
    // 300 = 56 + 4*57 + 16, so a sixth page takes the last 16 rows.
    QTest::newRow("many pages") << 300 << A4Printable.height() << 6;
    // A height of 150 holds the 100 band plus one 45 line. Page 1 therefore gets only the
    // captions, and each of the 3 rows takes a page of its own, 4 pages in all.
    QTest::newRow("paper fits one line") << 3 << 150.0 << 4;
    // A height of 50 is below the 100 band, so no row fits. Page 1 has the captions and each of
    // the 2 rows is printed alone on its own page, 3 pages in all.
    QTest::newRow("paper fits no line") << 2 << 50.0 << 3;
}

// Every row once, in order; the captions only at the top of the first page;
// no line runs past the bottom unless the paper cannot hold a single one.
void TestPrintReport::pagination() {
    QFETCH(int, rows);
    QFETCH(double, height);
    QFETCH(int, pages);

    const TReportTable table = NumberedTable(rows);
    const TReport report =
        LayOutReport(table, Settings(true, true, true), PrintedAt, QSizeF(1800, height));
    QCOMPARE(int(report.Pages.size()), pages);

    int nextRow = 0;
    for (std::size_t page = 0; page < report.Pages.size(); ++page) {
        const std::vector<TReportItem> captions = ItemsOf(report.Pages[page], TReportPart::Caption);
        const std::vector<TReportItem> cells = ItemsOf(report.Pages[page], TReportPart::Cell);
        // The captions appear only on page 0, one for each of the six columns.
        QCOMPARE(int(captions.size()), page == 0 ? 6 : 0);
        // Page 0 may hold captions only, as in the 150 and 50 cases. Any later page must carry at
        // least one row.
        if (page > 0) {
            QVERIFY2(!cells.empty(), "a page without rows");
        }
        // lastBottom starts below the captions and then follows each row, so every row must start
        // at or below the one before it.
        double lastBottom = 0;
        for (const TReportItem& caption : captions) {
            QCOMPARE(caption.Row, -1);
            lastBottom = std::max(lastBottom, caption.Rect.bottom());
        }
        // Cells are walked one row at a time: cells[i] is the row's first column and cells[i + c]
        // its c-th, and all of them share one top.
        for (std::size_t i = 0; i < cells.size(); i += 6) {
            QCOMPARE(cells[i].Row, nextRow);
            QCOMPARE(cells[i].Text, table.Rows[nextRow][0]);
            QVERIFY(cells[i].Rect.top() >= lastBottom);
            for (std::size_t c = 0; c < 6; ++c) {
                QCOMPARE(cells[i + c].Row, nextRow);
                QCOMPARE(cells[i + c].Text, table.Rows[nextRow][c]);
                QCOMPARE(cells[i + c].Rect.top(), cells[i].Rect.top());
            }
            // The only row allowed to run past the height is one printed by itself on a page
            // without captions, which happens when the paper is shorter than a line.
            const bool alone = cells.size() == 6 && captions.empty();
            QVERIFY2(alone || cells[i].Rect.bottom() <= height, "a row cut at the page's end");
            lastBottom = cells[i].Rect.bottom();
            ++nextRow;
        }
    }
    // nextRow counts rows across all pages, which shows that no row was dropped or repeated.
    QCOMPARE(nextRow, rows);
}

void TestPrintReport::stamps_data() {
    QTest::addColumn<bool>("date");
    QTest::addColumn<bool>("time");
    QTest::addColumn<QStringList>("texts");

    // The expected stamps are PrintedAt formatted as the page shows them, date before time.
    QTest::newRow("both") << true << true << QStringList{"05/03/2026", "09:07:02"};
    QTest::newRow("date only") << true << false << QStringList{"05/03/2026"};
    QTest::newRow("time only") << false << true << QStringList{"09:07:02"};
    QTest::newRow("neither") << false << false << QStringList{};
}

// The title centred at the top of every page and the chosen stamps at the
// top left, none of them overlapping another or the table.
void TestPrintReport::stamps() {
    QFETCH(bool, date);
    QFETCH(bool, time);
    QFETCH(QStringList, texts);

    // 100 rows fill page 1 with 56 and spill 44 onto page 2, so the header is checked on two
    // pages.
    const TReport report =
        LayOutReport(NumberedTable(100), Settings(date, time, false), PrintedAt, A4Printable);
    QCOMPARE(int(report.Pages.size()), 2);
    for (const TReportPage& page : report.Pages) {
        const std::vector<TReportItem> titles = ItemsOf(page, TReportPart::Title);
        QCOMPARE(int(titles.size()), 1);
        QCOMPARE(titles[0].Text, QStringLiteral("Peliculas en DVD"));
        // Centred means the title's midpoint is half of the 1800 width, that is 900.
        QCOMPARE(titles[0].Rect.center().x(), A4Printable.width() / 2);
        QCOMPARE(titles[0].Rect.top(), 0.0);

        QStringList shown;
        std::vector<TReportItem> header = titles;
        // Date items are collected before Time items, so shown is compared against texts in that
        // order.
        for (TReportPart part : {TReportPart::Date, TReportPart::Time}) {
            for (const TReportItem& stamp : ItemsOf(page, part)) {
                shown << stamp.Text;
                QCOMPARE(stamp.Rect.left(), 0.0);
                QVERIFY(stamp.Alignment & Qt::AlignLeft);
                header.push_back(stamp);
            }
        }
        QCOMPARE(shown, texts);

        // tableTop starts at the page height and drops to the highest caption or cell top. Every
        // header item must end above it.
        double tableTop = A4Printable.height();
        for (const TReportItem& item : page.Items) {
            if (item.Part == TReportPart::Caption || item.Part == TReportPart::Cell) {
                tableTop = std::min(tableTop, item.Rect.top());
            }
        }
        // A pairwise check over the title and the stamps: each one sits above the table and none
        // intersects another.
        for (std::size_t a = 0; a < header.size(); ++a) {
            QVERIFY(header[a].Rect.bottom() <= tableTop);
            for (std::size_t b = a + 1; b < header.size(); ++b) {
                QVERIFY2(!header[a].Rect.intersects(header[b].Rect), "overlapping header texts");
            }
        }
    }
}

// Dragged columns print where the person put them, each still carrying its
// own field, and together they span the printable width exactly.
void TestPrintReport::columnsFillTheWidthInTheirOrder() {
    TReportTable table = NumberedTable(1);
    // Nombre and Crack trade places, and the row's texts are swapped to match, the way a drag on
    // screen reorders both.
    std::swap(table.Columns[0], table.Columns[3]);
    std::swap(table.Rows[0][0], table.Rows[0][3]);

    const TReport report =
        LayOutReport(table, Settings(false, false, true), PrintedAt, A4Printable);
    const std::vector<TReportItem> captions = ItemsOf(report.Pages[0], TReportPart::Caption);
    const std::vector<TReportItem> cells = ItemsOf(report.Pages[0], TReportPart::Cell);
    QCOMPARE(int(cells.size()), 6);
    QCOMPARE(captions[0].Text, QStringLiteral("Crack"));
    // At its new position the cell still carries FieldCrack. cellColours shows that the field, not
    // the position, decides its background.
    QCOMPARE(cells[0].Field, int(FieldCrack));
    QCOMPARE(cells[0].Text, QStringLiteral("0.2"));
    QCOMPARE(cells[3].Field, int(FieldName));
    QCOMPARE(cells[3].Text, QStringLiteral("Titulo 0"));

    QCOMPARE(cells.front().Rect.left(), 0.0);
    QCOMPARE(cells.back().Rect.right(), A4Printable.width());
    for (std::size_t c = 0; c < cells.size(); ++c) {
        QCOMPARE(captions[c].Rect.left(), cells[c].Rect.left());
        QCOMPARE(captions[c].Rect.width(), cells[c].Rect.width());
        // Each printed share of 1800 equals the screen share of 585. For example, Crack's 40 gives
        // 40/585 of 1800, about 123.
        QVERIFY(qFuzzyCompare(cells[c].Rect.width() / A4Printable.width(),
                              table.Columns[c].ScreenWidth / 585.0));
        if (c > 0) {
            // Adjacent cells touch with no gap. Together with a left edge at 0 and a right edge at
            // 1800, this proves the widths add up exactly to the page.
            QCOMPARE(cells[c].Rect.left(), cells[c - 1].Rect.right());
        }
    }
}

void TestPrintReport::cellColours_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("borders");
    QTest::addColumn<QColor>("corner");
    QTest::addColumn<QColor>("inside");

    const QColor white(Qt::white), black(Qt::black), yellow(255, 255, 0), blue(0, 0, 255);
    // corner is the cell's top-left pixel, where a border would lie. inside is 4 pixels in, past
    // any border, and shows the background.
    QTest::newRow("plain, bordered") << int(FieldOthers) << "x" << true << black << white;
    QTest::newRow("plain, no border") << int(FieldOthers) << "x" << false << white << white;
    QTest::newRow("crack Si on yellow") << int(FieldCrack) << "Si" << true << black << yellow;
    QTest::newRow("crack Si, no border") << int(FieldCrack) << "Si" << false << yellow << yellow;
    // With CrackBackOn set in cellColours, a No in the crack column takes CrackBackColor instead
    // of staying white.
    QTest::newRow("crack No takes the option") << int(FieldCrack) << "No" << true << black << blue;
    // The colour follows the field, not the text, so a Si in another column stays white.
    QTest::newRow("Si outside crack column") << int(FieldName) << "Si" << false << white << white;
}

// The printout asks the screen's colouring rule for every cell, and borders
// are drawn over the backgrounds, never under them.
void TestPrintReport::cellColours() {
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(bool, borders);
    QFETCH(QColor, corner);
    QFETCH(QColor, inside);

    TListAppearance appearance;
    appearance.CrackBackOn = true;
    appearance.CrackBackColor = 0xFF0000;  // blue, as 0x00BBGGRR

    TReportTable table;
    table.Columns = {{field, QStringLiteral("C"), 100, Qt::AlignRight}};
    table.Rows = {{text}};
    const QSizeF area(200, 400);
    const TReport report = LayOutReport(table, Settings(false, false, borders), PrintedAt, area);
    const TReportItem cell = ItemsOf(report.Pages[0], TReportPart::Cell).at(0);

    // One pixel per unit of the area, so cell rectangles map straight onto pixel coordinates.
    QImage page(area.toSize(), QImage::Format_RGB32);
    // The image is filled white first, so a cell with no background reads as white.
    page.fill(Qt::white);
    QPainter painter(&page);
    PaintReportPage(painter, report, 0, appearance);
    // Ending the painter finishes the drawing before any pixels are read.
    painter.end();

    const QPoint topLeft = cell.Rect.topLeft().toPoint();
    // With borders on, the corner is black even over a coloured background, which shows the
    // borders are drawn after the backgrounds.
    QCOMPARE(page.pixelColor(topLeft + QPoint(0, 0)), corner);
    QCOMPARE(page.pixelColor(topLeft + QPoint(4, 4)), inside);
}

QTEST_MAIN(TestPrintReport)
#include "test_print_report.moc"
