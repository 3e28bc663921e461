/*
 * Checks ColourCell, which adjusts a cell's TCellStyle (bold flag, text colour, background) from
 * the list appearance options, the row, the column and the cell's text, and checks the conversions
 * between TColor and QColor. colourCell_data gives each case a starting style that has the default
 * colours and the bold flag boldBefore. colourCell runs ColourCell on that style and compares all
 * three fields with the expected ones. The cases cover each column's own pair of colour options
 * and the On flags that gate them. They also cover the fixed rules for "80" minutes and a "Si"
 * crack, which win over the options, and a negative row, which leaves the style as it came. Each
 * conversion case is checked in both directions, so every pair must round-trip.
 */
#include <QTest>

#include "ui/main/appearance.h"

// QFETCH and addColumn need TListAppearance registered as a metatype before it can be a test data
// column.
Q_DECLARE_METATYPE(TListAppearance)

namespace {

// Every cell starts with these colours, so a case that expects them means ColourCell left that
// colour alone.
const QColor DefaultText(Qt::black);
const QColor DefaultBack(Qt::white);
// TColor keeps red in its low byte, as the conversion cases show. So 0xFF0000 is blue and matches
// the blue QColor the cases expect, while Green sits in the middle byte, which is the same in
// either byte order.
constexpr TColor Blue = 0xFF0000;
constexpr TColor Green = 0x00FF00;

}  // namespace

class TestAppearance : public QObject {
    Q_OBJECT

  private slots:
    // Each row gives the options, row, column, cell text and starting bold flag, then the expected
    // bold flag, text colour and background.
    void colourCell_data() {
        QTest::addColumn<TListAppearance>("options");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("boldBefore");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QColor>("textColour");
        QTest::addColumn<QColor>("background");

        const QColor blue(0, 0, 255);
        const QColor green(0, 255, 0);
        const QColor red(255, 0, 0);
        const QColor yellow(255, 255, 0);

        QTest::newRow("all off leaves the name as it is")
            << TListAppearance{} << 0 << int(FieldName) << "Zelda" << false << false << DefaultText
            << DefaultBack;
        // With NameBold off, a name that arrives bold must come out regular, so ColourCell sets
        // Bold outright rather than only turning it on.
        QTest::newRow("bold off makes a bold name regular")
            << TListAppearance{} << 0 << int(FieldName) << "Zelda" << true << false << DefaultText
            << DefaultBack;
        // Row 3 shows that bold names are not limited to the first row.
        QTest::newRow("bold on") << TListAppearance{.NameBold = true} << 3 << int(FieldName)
                                 << "Zelda" << false << true << DefaultText << DefaultBack;
        QTest::newRow("bold is for names only")
            << TListAppearance{.NameBold = true} << 0 << int(FieldOthers) << "x" << false << false
            << DefaultText << DefaultBack;
        QTest::newRow("name colours")
            << TListAppearance{.NameBackOn = true,
                               .NameBackColor = Blue,
                               .NameTextOn = true,
                               .NameTextColor = Green}
            << 0 << int(FieldName) << "Zelda" << false << false << green << blue;
        // The colour values alone change nothing; each one applies only with its On flag set.
        QTest::newRow("colours without their flag do nothing")
            << TListAppearance{.NameBackColor = Blue, .NameTextColor = Green} << 0 << int(FieldName)
            << "Zelda" << false << false << DefaultText << DefaultBack;
        QTest::newRow("discs") << TListAppearance{.CdsBackOn = true,
                                                  .CdsBackColor = Blue,
                                                  .CdsTextOn = true,
                                                  .CdsTextColor = Green}
                               << 0 << int(FieldCdCount) << "2" << false << false << green << blue;
        QTest::newRow("minutes") << TListAppearance{.MinutesBackOn = true,
                                                    .MinutesBackColor = Blue,
                                                    .MinutesTextOn = true,
                                                    .MinutesTextColor = Green}
                                 << 0 << int(FieldCdMinutes) << "74" << false << false << green
                                 << blue;
        QTest::newRow("crack") << TListAppearance{.CrackBackOn = true,
                                                  .CrackBackColor = Blue,
                                                  .CrackTextOn = true,
                                                  .CrackTextColor = Green}
                               << 0 << int(FieldCrack) << "No" << false << false << green << blue;
        QTest::newRow("colour format")
            << TListAppearance{.FormatBackOn = true,
                               .FormatBackColor = Blue,
                               .FormatTextOn = true,
                               .FormatTextColor = Green}
            << 0 << int(FieldColourFormat) << "Pal" << false << false << green << blue;
        QTest::newRow("others") << TListAppearance{.OthersBackOn = true,
                                                   .OthersBackColor = Blue,
                                                   .OthersTextOn = true,
                                                   .OthersTextColor = Green}
                                << 0 << int(FieldOthers) << "copia" << false << false << green
                                << blue;
        // Options belong to one column: the disc options set here leave the minutes column at its
        // defaults.
        QTest::newRow("another column's options do not apply")
            << TListAppearance{.CdsBackOn = true,
                               .CdsBackColor = Blue,
                               .CdsTextOn = true,
                               .CdsTextColor = Green}
            << 0 << int(FieldCdMinutes) << "74" << false << false << DefaultText << DefaultBack;

        // The text "80" in the minutes column forces red text over the minutes text option, while
        // the background still follows the options, as the next case shows.
        QTest::newRow("80 minutes in red over the option")
            << TListAppearance{.MinutesTextOn = true, .MinutesTextColor = Green} << 0
            << int(FieldCdMinutes) << "80" << false << false << red << DefaultBack;
        QTest::newRow("80 minutes keeps the option background")
            << TListAppearance{.MinutesBackOn = true, .MinutesBackColor = Blue} << 0
            << int(FieldCdMinutes) << "80" << false << false << red << blue;
        // A trailing blank stops the match, so the whole text is compared. The list model drops
        // such blanks before display (see cells in test_main_window.cpp).
        QTest::newRow("80 must match exactly")
            << TListAppearance{} << 0 << int(FieldCdMinutes) << "80 " << false << false
            << DefaultText << DefaultBack;
        QTest::newRow("80 in another column") << TListAppearance{} << 0 << int(FieldCdCount) << "80"
                                              << false << false << DefaultText << DefaultBack;
        // "Si" in the crack column forces a yellow background over the crack background option,
        // while the crack text option still sets the text colour.
        QTest::newRow("crack Si on yellow over the option")
            << TListAppearance{.CrackBackOn = true,
                               .CrackBackColor = Blue,
                               .CrackTextOn = true,
                               .CrackTextColor = Green}
            << 0 << int(FieldCrack) << "Si" << false << false << green << yellow;
        // Matching is case-sensitive: lower-case "si" keeps the option's background.
        QTest::newRow("crack si in lower case")
            << TListAppearance{.CrackBackOn = true, .CrackBackColor = Blue} << 0 << int(FieldCrack)
            << "si" << false << false << DefaultText << blue;
        QTest::newRow("crack not found")
            << TListAppearance{} << 0 << int(FieldCrack) << "No encontrado!" << false << false
            << DefaultText << DefaultBack;
        QTest::newRow("Si as a name") << TListAppearance{} << 0 << int(FieldName) << "Si" << false
                                      << false << DefaultText << DefaultBack;

        // With a negative row even NameBackOn has no effect, and the bold flag stays as it
        // arrived.
        QTest::newRow("negative row changes nothing")
            << TListAppearance{.NameBackOn = true, .NameBackColor = Blue, .NameBold = true} << -1
            << int(FieldName) << "Zelda" << true << true << DefaultText << DefaultBack;
        QTest::newRow("negative row keeps the fixed rules away")
            << TListAppearance{} << -1 << int(FieldCrack) << "Si" << false << false << DefaultText
            << DefaultBack;
    }

    // Builds the starting style from the row's data, lets ColourCell change it in place, then
    // compares each field with its expected column.
    void colourCell() {
        QFETCH(TListAppearance, options);
        QFETCH(int, row);
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(bool, boldBefore);

        TCellStyle style{boldBefore, DefaultText, DefaultBack};
        ColourCell(options, row, field, text, style);

        // QTEST compares with the named column of the current data row.
        QTEST(style.Bold, "bold");
        QTEST(style.Text, "textColour");
        QTEST(style.Background, "background");
    }

    void colourConversion_data() {
        QTest::addColumn<TColor>("colour");
        QTest::addColumn<QColor>("qcolour");

        QTest::newRow("black") << clBlack << QColor(0, 0, 0);
        QTest::newRow("red in the low byte") << clRed << QColor(255, 0, 0);
        QTest::newRow("yellow") << clYellow << QColor(255, 255, 0);
        QTest::newRow("three different bytes") << TColor(0x00A08040) << QColor(0x40, 0x80, 0xA0);
        // clNone maps to an invalid QColor and back, so neither direction turns "no colour" into
        // black.
        QTest::newRow("no colour") << clNone << QColor();
    }

    void colourConversion() {
        QFETCH(TColor, colour);
        QFETCH(QColor, qcolour);

        // Both directions use the same pair, so a conversion that loses a byte fails one of the
        // two comparisons.
        QCOMPARE(ToQColor(colour), qcolour);
        QCOMPARE(FromQColor(qcolour), colour);
    }
};

// The test builds no widgets, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestAppearance)
#include "test_appearance.moc"
