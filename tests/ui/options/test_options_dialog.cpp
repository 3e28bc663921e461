/*
 * Tests the options dialog TForm7. Its twelve rows each pair a tick box with a colour box and
 * write one flag and one colour of the shared ListAppearance; a separate box sets bold names. A
 * TScriptedColours object answers the program's dialogs in every test: init installs it and clears
 * its script, each test queues the colours the colour dialog is to return, and cleanup removes it
 * and fails the test if a message box appeared. RowCases maps each row to its widgets and options
 * through member pointers, so most tests run once per row.
 */
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QScopeGuard>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <deque>
#include <functional>
#include <vector>

#include "scripted_dialogs.h"
#include "store/data_folder.h"
#include "store/platform_file.h"
#include "ui/main/appearance.h"
#include "ui/main/dialogs.h"
#include "ui/main/forms.h"
#include "ui/main/main_window.h"
#include "ui/main/title_list_model.h"
#include "ui/options/colour_box.h"
#include "ui/options/options_dialog.h"
#include "window_fixture.h"

namespace {

// Answers the colour dialog from a script and remembers the colour each
// opening started on; any message box is a failure of the test.
class TScriptedColours : public TScriptedDialogs {
  public:
    std::deque<std::optional<QColor>> Answers;
    std::vector<QColor> OpenedOn;

    // Records the colour each opening starts on before answering, so tests can check where the
    // dialog opened even when it is cancelled.
    std::optional<QColor> PickColour(QWidget*, const QColor& initial) override {
        OpenedOn.push_back(initial);
        // An empty script warns and answers nullopt, the same answer as a cancel, so an unexpected
        // opening changes no option.
        if (Answers.empty()) {
            qWarning("colour dialog opened without a scripted answer");
            return std::nullopt;
        }
        const std::optional<QColor> answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
};

using A = TListAppearance;
using Shows = TColourBox::TShows;

// What each row of the dialog is, as the person sees it and as the list reads it.
struct TRowCase {
    const char16_t* Caption;
    // Member pointers let one table reach a row's widgets on any TForm7 and its options on any
    // TListAppearance.
    QCheckBox* TForm7::*Check;
    TColourBox* TForm7::*Box;
    bool A::*On;
    TColor A::*Colour;
    Shows BoxShows;
};

// Background rows come first (indexes 0–5), then text rows (6–11).
// samplesStayReadableOnADarkDesktop relies on 0 and 6 being the name rows.
const TRowCase RowCases[] = {
    {u"Color Fondo Nombre:", &TForm7::CheckBox8, &TForm7::Edit2, &A::NameBackOn, &A::NameBackColor,
     Shows::Background},
    {u"Color Fondo nº Cds:", &TForm7::CheckBox9, &TForm7::Edit3, &A::CdsBackOn, &A::CdsBackColor,
     Shows::Background},
    {u"Color Fondo Min. Cds:", &TForm7::CheckBox10, &TForm7::Edit4, &A::MinutesBackOn,
     &A::MinutesBackColor, Shows::Background},
    {u"Color Fondo Crack:", &TForm7::CheckBox12, &TForm7::Edit5, &A::CrackBackOn,
     &A::CrackBackColor, Shows::Background},
    {u"Color Fondo F.Color:", &TForm7::CheckBox14, &TForm7::Edit6, &A::FormatBackOn,
     &A::FormatBackColor, Shows::Background},
    {u"Color Fondo Otros:", &TForm7::CheckBox16, &TForm7::Edit7, &A::OthersBackOn,
     &A::OthersBackColor, Shows::Background},
    {u"Color Letra Nombre:", &TForm7::CheckBox18, &TForm7::Edit8, &A::NameTextOn, &A::NameTextColor,
     Shows::Text},
    {u"Color Letra nº Cds:", &TForm7::CheckBox19, &TForm7::Edit9, &A::CdsTextOn, &A::CdsTextColor,
     Shows::Text},
    {u"Color Letra Min Cds:", &TForm7::CheckBox20, &TForm7::Edit10, &A::MinutesTextOn,
     &A::MinutesTextColor, Shows::Text},
    {u"Color Letra Crack:", &TForm7::CheckBox21, &TForm7::Edit11, &A::CrackTextOn,
     &A::CrackTextColor, Shows::Text},
    {u"Color Letra F.Color:", &TForm7::CheckBox22, &TForm7::Edit12, &A::FormatTextOn,
     &A::FormatTextColor, Shows::Text},
    {u"Color Letra Otros:", &TForm7::CheckBox23, &TForm7::Edit13, &A::OthersTextOn,
     &A::OthersTextColor, Shows::Text},
};

// Every option of `actual` equals the one of `expected`; names the first that differs.
void CompareOptions(const A& actual, const A& expected) {
    for (const TRowCase& row : RowCases) {
        const QString caption = QString::fromUtf16(row.Caption);
        // The message names the row's caption and whether its flag or its colour differed.
        QVERIFY2(actual.*row.On == expected.*row.On, qPrintable(caption + QStringLiteral(" flag")));
        QVERIFY2(actual.*row.Colour == expected.*row.Colour,
                 qPrintable(caption + QStringLiteral(" colour")));
    }
    QCOMPARE(actual.NameBold, expected.NameBold);
}

// A dark desktop palette.
const QColor DarkBase(27, 30, 32);
const QColor DarkText(252, 252, 252);

QColor CentrePixel(QWidget& widget) {
    const QImage image = widget.grab().toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// The match is exact, so at least one pixel must carry precisely this colour; smoothed edges in
// between do not count.
bool ShowsPixelOf(QWidget& widget, const QColor& colour) {
    const QImage image = widget.grab().toImage();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == colour) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

class TestOptionsDialog : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QVERIFY(home_.isValid());
        // Makes the temporary folder the working directory, so relative paths the program reads or
        // writes resolve inside it.
        QDir::setCurrent(home_.path());
    }
    void init() {
        ListAppearance() = {};
        // Each test gets the scripted dialogs with an empty script and empty records.
        SetDialogs(&dialogs_);
        dialogs_.Answers.clear();
        dialogs_.OpenedOn.clear();
        dialogs_.Shown.clear();
    }
    void cleanup() {
        SetDialogs(nullptr);
        // Any message box shown during the test fails it here.
        QCOMPARE(dialogs_.Shown.size(), std::size_t(0));
    }

    void startsWithEverythingOff_data();
    void startsWithEverythingOff();
    void eachRowWritesItsOwnOptions_data();
    void eachRowWritesItsOwnOptions();
    void boldBoxSetsBoldNames();
    void flagsFollowTheirBoxesHoweverTheyChange_data();
    void flagsFollowTheirBoxesHoweverTheyChange();
    void oneColourDialogOpensOnItsLastAnswer();
    void cancelChangesNothing();
    void samplesStayReadableOnADarkDesktop_data();
    void samplesStayReadableOnADarkDesktop();
    void colourBoxAnswersTheKeyboard_data();
    void colourBoxAnswersTheKeyboard();
    void aboutGroupHasNineLines();
    void closingGivesTheMainWindowBack_data();
    void closingGivesTheMainWindowBack();
    void listShowsTheChoicesWithoutReloading();

  private:
    // Must be valid before initTestCase changes into it.
    QTemporaryDir home_;
    // One scripted object serves every test, and init resets it.
    TScriptedColours dialogs_;
};

// A new dialog is what every start of the program sees.
void TestOptionsDialog::startsWithEverythingOff_data() {
    QTest::addColumn<int>("row");
    for (int row = 0; row < int(std::size(RowCases)); ++row) {
        // The row's caption names the data row, so a failure says which dialog row it was.
        QTest::newRow(qPrintable(QString::fromUtf16(RowCases[row].Caption))) << row;
    }
}

void TestOptionsDialog::startsWithEverythingOff() {
    QFETCH(int, row);
    const TRowCase& c = RowCases[row];
    TForm7 form;
    QCheckBox& check = *(form.*c.Check);
    TColourBox& box = *(form.*c.Box);
    QCOMPARE(check.text(), QString::fromUtf16(c.Caption));
    QVERIFY(!check.isChecked());
    QCOMPARE(box.ShownColour(), clNone);
    // Text rows show a sample word for the text colour; background rows show no text.
    QCOMPARE(box.text(), c.BoxShows == Shows::Text ? QStringLiteral("  Prueba") : QString());
    QVERIFY(box.isReadOnly());
    QCOMPARE(box.cursor().shape(), Qt::PointingHandCursor);
    // The colour box carries its row's caption as its accessible name, the same text as the tick
    // box.
    QCOMPARE(box.accessibleName(), check.text());
    QVERIFY(!form.CheckBox6->isChecked());
}

// Picking, unticking and ticking again, row by row: only the row's own two
// options move, and the colour survives the untick.
void TestOptionsDialog::eachRowWritesItsOwnOptions_data() {
    // Reuses the row column, giving one data row per dialog row.
    startsWithEverythingOff_data();
}

void TestOptionsDialog::eachRowWritesItsOwnOptions() {
    QFETCH(int, row);
    const TRowCase& c = RowCases[row];
    TForm7 form;
    form.show();
    QCheckBox& check = *(form.*c.Check);
    TColourBox& box = *(form.*c.Box);
    A expected;

    // Ticking before any pick turns the option on with black.
    QTest::mouseClick(&check, Qt::LeftButton);
    expected.*c.On = true;
    CompareOptions(ListAppearance(), expected);

    QTest::mouseClick(&check, Qt::LeftButton);
    expected.*c.On = false;
    CompareOptions(ListAppearance(), expected);

    // A pick in an unticked row stores, shows and ticks.
    const QColor picked(20, 140, 230);
    dialogs_.Answers = {picked};
    QTest::mouseClick(&box, Qt::LeftButton);
    expected.*c.On = true;
    // Stored as a TColor, red goes in the low byte and blue in the high: 20 = 0x14, 140 = 0x8C and
    // 230 = 0xE6 give 0xE68C14.
    expected.*c.Colour = 0xE68C14;
    CompareOptions(ListAppearance(), expected);
    QVERIFY(check.isChecked());
    QCOMPARE(box.ShownColour(), TColor(0xE68C14));
    QCOMPARE(box.font(), form.font());
    // A background row fills the box, so its centre shows the colour. A text row draws the colour
    // only in the sample word, and its centre pixel is something else.
    if (c.BoxShows == Shows::Background) {
        QCOMPARE(CentrePixel(box), picked);
    } else {
        QVERIFY2(ShowsPixelOf(box, picked), "the sample is not drawn in the picked colour");
        QVERIFY(CentrePixel(box) != picked);
    }

    QTest::mouseClick(&check, Qt::LeftButton);
    expected.*c.On = false;
    CompareOptions(ListAppearance(), expected);
    // Unticking keeps the colour in the box, so ticking again restores it without a new pick.
    QCOMPARE(box.ShownColour(), TColor(0xE68C14));

    QTest::mouseClick(&check, Qt::LeftButton);
    expected.*c.On = true;
    CompareOptions(ListAppearance(), expected);
    // Neither tick opened the dialog; only the click on the box did.
    QCOMPARE(dialogs_.OpenedOn.size(), std::size_t(1));
}

void TestOptionsDialog::boldBoxSetsBoldNames() {
    TForm7 form;
    form.show();
    QCOMPARE(form.CheckBox6->text(), QStringLiteral("Letra Negrita"));
    A expected;
    for (const bool bold : {true, false, true}) {
        QTest::mouseClick(form.CheckBox6, Qt::LeftButton);
        expected.NameBold = bold;
        CompareOptions(ListAppearance(), expected);
    }
}

// A box changes by the mouse, by the keyboard, by a screen reader's toggle
// action or by the program itself; its option follows every time.
using TToggleBox = std::function<void(QCheckBox&)>;
// QTest needs this to hold a std::function in a data column.
Q_DECLARE_METATYPE(TToggleBox)

void TestOptionsDialog::flagsFollowTheirBoxesHoweverTheyChange_data() {
    QTest::addColumn<TToggleBox>("toggle");
    QTest::newRow("click") << TToggleBox(
        [](QCheckBox& box) { QTest::mouseClick(&box, Qt::LeftButton); });
    QTest::newRow("space bar") << TToggleBox(
        [](QCheckBox& box) { QTest::keyClick(&box, Qt::Key_Space); });
    QTest::newRow("accessibility toggle action") << TToggleBox([](QCheckBox& box) {
        QAccessibleActionInterface* actions =
            QAccessible::queryAccessibleInterface(&box)->actionInterface();
        QVERIFY(actions != nullptr);
        actions->doAction(QAccessibleActionInterface::toggleAction());
    });
    QTest::newRow("set by the program")
        << TToggleBox([](QCheckBox& box) { box.setChecked(!box.isChecked()); });
}

void TestOptionsDialog::flagsFollowTheirBoxesHoweverTheyChange() {
    QFETCH(TToggleBox, toggle);
    TForm7 form;
    form.show();
    // These are the bold box and all twelve row boxes, each paired with the flag it must drive.
    std::vector<std::pair<QCheckBox*, bool A::*>> flags{{form.CheckBox6, &A::NameBold}};
    for (const TRowCase& row : RowCases) {
        flags.emplace_back(form.*row.Check, row.On);
    }
    for (const auto& [box, flag] : flags) {
        // The first toggle ticks and the second unticks, so every box ends as it started.
        for (const bool ticked : {true, false}) {
            toggle(*box);
            QCOMPARE(box->isChecked(), ticked);
            QVERIFY2(ListAppearance().*flag == ticked, qPrintable(box->text()));
        }
    }
}

void TestOptionsDialog::oneColourDialogOpensOnItsLastAnswer() {
    TForm7 form;
    const QColor red(255, 0, 0);
    const QColor green(0, 128, 0);
    // A form's dialog opens on its last accepted colour. Edit2 opens on black and gets red. Edit13
    // opens on red and is cancelled. Edit7 still opens on red, since a cancel does not change it,
    // and gets green. Edit8 opens on green.
    dialogs_.Answers = {red, std::nullopt, green, green};
    form.Edit2Click();
    form.Edit13Click();
    form.Edit7Click();
    form.Edit8Click();
    const std::vector<QColor> openedOn{Qt::black, red, red, green};
    QCOMPARE(dialogs_.OpenedOn, openedOn);

    // Another start of the program has a dialog of its own, black again.
    TForm7 restarted;
    dialogs_.Answers = {std::nullopt};
    restarted.Edit5Click();
    // The remembered colour belongs to a form, so a fresh TForm7 opens on black.
    QCOMPARE(dialogs_.OpenedOn.back(), QColor(Qt::black));
}

void TestOptionsDialog::cancelChangesNothing() {
    TForm7 form;
    // The third answer is for the Edit3 click further down.
    dialogs_.Answers = {QColor(0, 0, 255), std::nullopt, std::nullopt};
    form.Edit9Click();
    // The pick ticked the row; this click unticks it, leaving the blue stored (0xFF0000 as TColor)
    // with the flag off.
    form.CheckBox19->click();
    A expected;
    expected.CdsTextColor = 0xFF0000;
    CompareOptions(ListAppearance(), expected);

    // Cancelling in an unticked, coloured row leaves both the tick and the stored colour as they
    // were.
    form.Edit9Click();
    CompareOptions(ListAppearance(), expected);
    QVERIFY(!form.CheckBox19->isChecked());
    QCOMPARE(form.Edit9->ShownColour(), TColor(0xFF0000));

    // A cancel in a row never picked keeps clNone.
    form.Edit3Click();
    CompareOptions(ListAppearance(), expected);
    QVERIFY(!form.CheckBox9->isChecked());
    QCOMPARE(form.Edit3->ShownColour(), clNone);
}

// The colours were chosen against black on white, and the boxes show them as
// the list does: on a dark desktop a picked text colour keeps its white
// ground, a box with no colour follows the desktop.
void TestOptionsDialog::samplesStayReadableOnADarkDesktop_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QColor>("picked");
    QTest::addColumn<QColor>("ground");
    QTest::addColumn<QColor>("sample");
    const int nameBack = 0;
    const int nameText = 6;
    // An invalid colour. In "picked" it means no pick; in "sample" it means no sample to look for.
    const QColor none;
    QTest::newRow("black text") << nameText << QColor(Qt::black) << QColor(Qt::white)
                                << QColor(Qt::black);
    QTest::newRow("dark blue text")
        << nameText << QColor(0, 0, 128) << QColor(Qt::white) << QColor(0, 0, 128);
    QTest::newRow("no text colour") << nameText << none << DarkBase << DarkText;
    QTest::newRow("yellow background")
        << nameBack << QColor(Qt::yellow) << QColor(Qt::yellow) << none;
    QTest::newRow("no background") << nameBack << none << DarkBase << none;
}

void TestOptionsDialog::samplesStayReadableOnADarkDesktop() {
    QFETCH(int, row);
    QFETCH(QColor, picked);
    QFETCH(QColor, ground);
    QFETCH(QColor, sample);
    const QPalette desktop = QApplication::palette();
    QPalette dark = desktop;
    dark.setColor(QPalette::Base, DarkBase);
    dark.setColor(QPalette::Text, DarkText);
    QApplication::setPalette(dark);
    // The guard restores the desktop palette even when a QCOMPARE returns early.
    const auto restore = qScopeGuard([&] { QApplication::setPalette(desktop); });
    TForm7 form;
    form.show();
    TColourBox& box = *(form.*RowCases[row].Box);
    // Without a pick, the box stays as a new dialog shows it.
    if (picked.isValid()) {
        dialogs_.Answers = {picked};
        QTest::mouseClick(&box, Qt::LeftButton);
    }

    // Left of the sample word, inside the frame: the box's ground.
    const QImage image = box.grab().toImage();
    QCOMPARE(image.pixelColor(3, image.height() / 2), ground);
    if (sample.isValid()) {
        QVERIFY2(ShowsPixelOf(box, sample), "the sample word is not in its colour");
    }
}

void TestOptionsDialog::colourBoxAnswersTheKeyboard_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("asks");
    QTest::newRow("space") << int(Qt::Key_Space) << true;
    QTest::newRow("return") << int(Qt::Key_Return) << true;
    QTest::newRow("keypad enter") << int(Qt::Key_Enter) << true;
    QTest::newRow("a letter") << int(Qt::Key_X) << false;
    QTest::newRow("delete") << int(Qt::Key_Delete) << false;
}

void TestOptionsDialog::colourBoxAnswersTheKeyboard() {
    QFETCH(int, key);
    QFETCH(bool, asks);
    TForm7 form;
    form.show();
    dialogs_.Answers = {QColor(255, 255, 0)};
    // Letters and Delete must neither open the dialog nor edit the read-only sample text.
    QTest::keyClick(form.Edit8, Qt::Key(key));
    QCOMPARE(dialogs_.OpenedOn.size(), std::size_t(asks ? 1 : 0));
    // Only an opened dialog's yellow answer ticks the name text row.
    QCOMPARE(ListAppearance().NameTextOn, asks);
    QCOMPARE(form.Edit8->text(), QStringLiteral("  Prueba"));
}

void TestOptionsDialog::aboutGroupHasNineLines() {
    TForm7 form;
    // The indexes below depend on the order in which findChildren returns the group's labels.
    const QList<QLabel*> lines = form.GroupBox1->findChildren<QLabel*>();
    QCOMPARE(lines.size(), 9);
    QCOMPARE(lines[3]->text(), QStringLiteral("Horas de trabajo: Aprox. 28 Horas"));
    QCOMPARE(lines[5]->text(), QStringLiteral("Nº de betas realizadas: 9 Betas"));
    QCOMPARE(lines[7]->text(),
             QStringLiteral(
                 "Principal caracteristica: No utilizacion de ningun tipo de base de datos!."));
    QCOMPARE(lines[8]->text(),
             QStringLiteral("Fecha de inicio del Proyecto: 26 de Febrero de 2000."));
    QVERIFY(lines[4]->text().endsWith(u"37"));
}

void TestOptionsDialog::closingGivesTheMainWindowBack_data() {
    QTest::addColumn<bool>("byButton");
    QTest::newRow("Cerrar") << true;
    QTest::newRow("close box") << false;
}

void TestOptionsDialog::closingGivesTheMainWindowBack() {
    QFETCH(bool, byButton);
    TForm1 main;
    TForm7 options;
    const TFormReference mainReference(Form1, main);
    const TFormReference optionsReference(Form7, options);
    main.show();

    // Opening disables the main window but leaves it visible, with the options window kept above
    // it.
    options.OpenOverMainWindow();
    QVERIFY(!main.isEnabled());
    QVERIFY(main.isVisible());
    QVERIFY(options.isVisible());
    QVERIFY(options.windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    // OutlookBtn1 is the dialog's Cerrar button. Both ways of closing must enable the main window
    // again.
    if (byButton) {
        QTest::mouseClick(options.OutlookBtn1, Qt::LeftButton);
    } else {
        options.close();
    }
    QVERIFY(main.isEnabled());
    QVERIFY(!options.isVisible());
}

// The list reads the options whenever it paints: a choice shows on the rows
// already loaded, and unticking takes it away again.
void TestOptionsDialog::listShowsTheChoicesWithoutReloading() {
    // One music title is written through the data folder, inside the temporary working directory.
    TDataFolder().File(TPlatform::plMusic).WriteTitle({"Zeta", "1", "74", "No", "PAL", "Ninguno"});
    TForm1 main;
    TForm7 options;
    const TFormReference mainReference(Form1, main);
    main.resize(600, 400);
    main.LoadPlatformList(TPlatform::plMusic);
    QCOMPARE(main.ListModel->rowCount(), 1);
    QWidget& rows = *main.ListView1->viewport();
    const QRect name = main.ListView1->visualRect(main.ListModel->index(0, 0));
    // Four pixels in from the right edge of the name cell, at mid height. At this window width
    // that spot is blank ground past the short name, so it shows the cell background.
    const QPoint blank(name.right() - 4, name.center().y());
    const QColor before = rows.grab().toImage().pixelColor(blank);

    const QColor picked(200, 30, 30);
    dialogs_.Answers = {picked};
    options.Edit2Click();
    // The name background takes effect with no reload, because the grab repaints from the current
    // options.
    QCOMPARE(rows.grab().toImage().pixelColor(blank), picked);

    QTest::mouseClick(options.CheckBox8, Qt::LeftButton);
    // Unticking CheckBox8 brings back the ground seen before the pick.
    QCOMPARE(rows.grab().toImage().pixelColor(blank), before);
}

QTEST_MAIN(TestOptionsDialog)
#include "test_options_dialog.moc"
