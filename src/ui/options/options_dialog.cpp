/*
 * Builds the "Opciones" dialog from one table of twelve rows. Each row names its caption, its
 * check box and colour box members of TForm7, their slots, and the two TListAppearance fields it
 * edits. MakeRowsPanel turns a range of that table into a panel and stores each widget into its
 * member, so each numbered slot only passes its row's index to CopyRowCheck or PickRowColour.
 * Those write straight into ListAppearance() and ask the main list to repaint. One colour dialog,
 * opening on the last colour picked, serves every box.
 */
#include "ui/options/options_dialog.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTableView>
#include <QToolButton>
#include <array>

#include "ui/main/appearance.h"
#include "ui/main/dialogs.h"
#include "ui/main/forms.h"
#include "ui/main/main_window.h"
#include "ui/main/window_look.h"
#include "ui/options/colour_box.h"

namespace {

// One row of the dialog: a check box that switches an option on and the
// colour box that picks the option's colour.
struct TOptionRow {
    const char16_t* Caption;
    // Pointers to members of TForm7: MakeRowsPanel stores the new widgets through Check and Box,
    // and connects their signals to CheckClick and BoxClick.
    QCheckBox* TForm7::*Check;
    void (TForm7::*CheckClick)();
    TColourBox* TForm7::*Box;
    void (TForm7::*BoxClick)();
    // The fields of ListAppearance() that this row switches on and colours.
    bool TListAppearance::*On;
    TColor TListAppearance::*Colour;
};

// Indices into Rows, in its order: six background rows, then six text rows. NameText both ends the
// first panel and starts the second, and RowCount sizes the table.
enum TRow : std::size_t {
    NameBack,
    CdsBack,
    MinutesBack,
    CrackBack,
    FormatBack,
    OthersBack,
    NameText,
    CdsText,
    MinutesText,
    CrackText,
    FormatText,
    OthersText,
    RowCount
};

using F = TForm7;
using A = TListAppearance;
// The order must match TRow, because slots and panels find rows by those indices. For example,
// CheckBox9Click passes CdsBack, which is 1, and reaches the second entry with CdsBackOn.
constexpr std::array<TOptionRow, RowCount> Rows{{
    {u"Color Fondo Nombre:", &F::CheckBox8, &F::CheckBox8Click, &F::Edit2, &F::Edit2Click,
     &A::NameBackOn, &A::NameBackColor},
    {u"Color Fondo nº Cds:", &F::CheckBox9, &F::CheckBox9Click, &F::Edit3, &F::Edit3Click,
     &A::CdsBackOn, &A::CdsBackColor},
    {u"Color Fondo Min. Cds:", &F::CheckBox10, &F::CheckBox10Click, &F::Edit4, &F::Edit4Click,
     &A::MinutesBackOn, &A::MinutesBackColor},
    {u"Color Fondo Crack:", &F::CheckBox12, &F::CheckBox12Click, &F::Edit5, &F::Edit5Click,
     &A::CrackBackOn, &A::CrackBackColor},
    {u"Color Fondo F.Color:", &F::CheckBox14, &F::CheckBox14Click, &F::Edit6, &F::Edit6Click,
     &A::FormatBackOn, &A::FormatBackColor},
    {u"Color Fondo Otros:", &F::CheckBox16, &F::CheckBox16Click, &F::Edit7, &F::Edit7Click,
     &A::OthersBackOn, &A::OthersBackColor},
    {u"Color Letra Nombre:", &F::CheckBox18, &F::CheckBox18Click, &F::Edit8, &F::Edit8Click,
     &A::NameTextOn, &A::NameTextColor},
    {u"Color Letra nº Cds:", &F::CheckBox19, &F::CheckBox19Click, &F::Edit9, &F::Edit9Click,
     &A::CdsTextOn, &A::CdsTextColor},
    {u"Color Letra Min Cds:", &F::CheckBox20, &F::CheckBox20Click, &F::Edit10, &F::Edit10Click,
     &A::MinutesTextOn, &A::MinutesTextColor},
    {u"Color Letra Crack:", &F::CheckBox21, &F::CheckBox21Click, &F::Edit11, &F::Edit11Click,
     &A::CrackTextOn, &A::CrackTextColor},
    {u"Color Letra F.Color:", &F::CheckBox22, &F::CheckBox22Click, &F::Edit12, &F::Edit12Click,
     &A::FormatTextOn, &A::FormatTextColor},
    {u"Color Letra Otros:", &F::CheckBox23, &F::CheckBox23Click, &F::Edit13, &F::Edit13Click,
     &A::OthersTextOn, &A::OthersTextColor},
}};

// Each line becomes one QLabel under "Datos del Discotario", in this order.
constexpr std::array<const char16_t*, 9> AboutLines{{
    u"Idea, pruebas de las betas y difusión: quien concibió el programa (ver Agradecimientos)",
    u"Programación y diseño: el equipo de desarrollo del Discotario",
    u"Hecho para escritorios Linux, con la interfaz en español",
    u"Horas de trabajo: Aprox. 28 Horas",
    u"Nº de e-mails entre la idea y la programación: 37",
    u"Nº de betas realizadas: 9 Betas",
    u"Entorno de desarrollo: C++20 y Qt 6 sobre Debian 12",
    u"Principal caracteristica: No utilizacion de ningun tipo de base de datos!.",
    u"Fecha de inicio del Proyecto: 26 de Febrero de 2000.",
}};

// Every colour box is fixed at this width in pixels, whatever room its panel has.
constexpr int ColourBoxWidth = 50;
// Two panels of captions, boxes and "Letra Negrita" fill the window's width,
// and nine lines of credits most of its height: margins stay narrow.
constexpr int Margin = 6;
constexpr int Spacing = 4;

// The list reads the options for every cell it draws, so asking it to
// repaint is all a change needs.
void RepaintList() {
    // With no main window there is no list to repaint, so nothing is asked.
    if (Form1 != nullptr) {
        Form1->ListView1->viewport()->update();
    }
}

}  // namespace

TForm7::TForm7(QWidget* parent) : TCommandWindow(parent) {
    setWindowTitle(QStringLiteral("Opciones"));
    SetUpDialogWindow(*this, 583, 381, true);

    // GroupBox2 must exist before the panels, since MakeRowsPanel makes each panel a child of it.
    GroupBox2 = new QGroupBox(QStringLiteral("Aspecto de la Lista"), this);
    // Rows 0..5 form the background panel and rows 6..11 the text panel. A panel's first row
    // decides which kind of colour its boxes show.
    QGridLayout* backgroundRows = MakeRowsPanel(NameBack, NameText);
    QGridLayout* textRows = MakeRowsPanel(NameText, RowCount);
    // Letra Negrita sits in column 2 of the text panel's first line, beside the Nombre row. The
    // tab order puts it right after that row's box, Edit8.
    CheckBox6 = new QCheckBox(QStringLiteral("Letra Negrita"), textRows->parentWidget());
    textRows->addWidget(CheckBox6, 0, 2);
    setTabOrder(Edit8, CheckBox6);
    // Connected to toggled, like the rows' check boxes, so a change made any way updates the
    // option.
    connect(CheckBox6, &QCheckBox::toggled, this, &TForm7::CheckBox6Click);
    auto* panels = new QHBoxLayout(GroupBox2);
    panels->setContentsMargins(Margin, Margin, Margin, Margin);
    panels->addWidget(backgroundRows->parentWidget());
    panels->addWidget(textRows->parentWidget());

    GroupBox1 = new QGroupBox(QStringLiteral("Datos del Discotario"), this);
    auto* lines = new QVBoxLayout(GroupBox1);
    lines->setContentsMargins(Margin, Margin, Margin, Margin);
    lines->setSpacing(2);
    for (const char16_t* line : AboutLines) {
        lines->addWidget(new QLabel(QString::fromUtf16(line), GroupBox1));
    }

    OutlookBtn1 =
        MakePictureButton(QStringLiteral("Cerrar"), ProgramPicture(QStringLiteral("close")), this);
    connect(OutlookBtn1, &QToolButton::clicked, this, &TForm7::OutlookBtn1Click);

    auto* groups = new QVBoxLayout;
    groups->addWidget(GroupBox2);
    // The credits take whatever height the colour panels leave.
    groups->addWidget(GroupBox1, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(OutlookBtn1);
    // The stretch keeps Cerrar at the top of its column.
    buttons->addStretch();
    auto* window = new QHBoxLayout(this);
    window->setContentsMargins(Margin, Margin, Margin, Margin);
    window->setSpacing(Spacing);
    // The groups take all spare width; the button column keeps only its own.
    window->addLayout(groups, 1);
    window->addLayout(buttons);
}

QGridLayout* TForm7::MakeRowsPanel(std::size_t first, std::size_t last) {
    auto* panel = new QFrame(GroupBox2);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(Margin, Margin, Margin, Margin);
    grid->setHorizontalSpacing(Spacing);
    // Rows before NameText colour the background; the rest colour the text.
    const auto shows = first < NameText ? TColourBox::TShows::Background : TColourBox::TShows::Text;
    for (std::size_t index = first; index < last; ++index) {
        const TOptionRow& row = Rows[index];
        const QString caption = QString::fromUtf16(row.Caption);
        QCheckBox* check = new QCheckBox(caption, panel);
        // The caption also becomes the colour box's accessible name.
        TColourBox* box = new TColourBox(shows, caption, panel);
        box->setFixedWidth(ColourBoxWidth);
        // Stored through the member pointers. For example, row CdsBack fills CheckBox9 and Edit3,
        // which the slots and the constructor's tab order then reach.
        this->*row.Check = check;
        this->*row.Box = box;
        // Every change of the box, not only a click: a screen reader's toggle
        // action and the program's own ticking change no option otherwise.
        connect(check, &QCheckBox::toggled, this, row.CheckClick);
        connect(box, &TColourBox::clicked, this, row.BoxClick);
        const int line = static_cast<int>(index - first);
        grid->addWidget(check, line, 0);
        grid->addWidget(box, line, 1);
    }
    return grid;
}

// Copies one row's check box into its On field, then repaints the list.
void TForm7::CopyRowCheck(std::size_t index) {
    const TOptionRow& row = Rows[index];
    // The colour stays as it is, so ticking again brings it back.
    ListAppearance().*row.On = (this->*row.Check)->isChecked();
    RepaintList();
}

// Asks for a colour for one row, and a cancelled dialog changes nothing. A picked colour is
// stored, switched on, shown in the box, and its check box is ticked. setChecked emits toggled
// only if the box was unticked; that runs CopyRowCheck, which writes the same true again.
void TForm7::PickRowColour(std::size_t index) {
    // Opens on lastPicked_, the colour that any box chose last.
    const std::optional<QColor> picked = Dialogs().PickColour(this, lastPicked_);
    if (!picked) {
        return;
    }
    lastPicked_ = *picked;
    const TOptionRow& row = Rows[index];
    TListAppearance& options = ListAppearance();
    // The box then shows the stored TColor, not the QColor picked, so it matches what the options
    // hold.
    options.*row.Colour = FromQColor(*picked);
    options.*row.On = true;
    (this->*row.Box)->ShowColour(options.*row.Colour);
    (this->*row.Check)->setChecked(true);
    RepaintList();
}

// Turns bold names on or off; the list shows it at the repaint.
void TForm7::CheckBox6Click() {
    ListAppearance().NameBold = CheckBox6->isChecked();
    RepaintList();
}

// Each check box slot only names its row in Rows. For example, CheckBox18Click passes NameText,
// which is row 6.
void TForm7::CheckBox8Click() {
    CopyRowCheck(NameBack);
}
void TForm7::CheckBox9Click() {
    CopyRowCheck(CdsBack);
}
void TForm7::CheckBox10Click() {
    CopyRowCheck(MinutesBack);
}
void TForm7::CheckBox12Click() {
    CopyRowCheck(CrackBack);
}
void TForm7::CheckBox14Click() {
    CopyRowCheck(FormatBack);
}
void TForm7::CheckBox16Click() {
    CopyRowCheck(OthersBack);
}
void TForm7::CheckBox18Click() {
    CopyRowCheck(NameText);
}
void TForm7::CheckBox19Click() {
    CopyRowCheck(CdsText);
}
void TForm7::CheckBox20Click() {
    CopyRowCheck(MinutesText);
}
void TForm7::CheckBox21Click() {
    CopyRowCheck(CrackText);
}
void TForm7::CheckBox22Click() {
    CopyRowCheck(FormatText);
}
void TForm7::CheckBox23Click() {
    CopyRowCheck(OthersText);
}

// Each colour box slot passes its row to PickRowColour. For example, Edit9Click passes CdsText,
// which is row 7.
void TForm7::Edit2Click() {
    PickRowColour(NameBack);
}
void TForm7::Edit3Click() {
    PickRowColour(CdsBack);
}
void TForm7::Edit4Click() {
    PickRowColour(MinutesBack);
}
void TForm7::Edit5Click() {
    PickRowColour(CrackBack);
}
void TForm7::Edit6Click() {
    PickRowColour(FormatBack);
}
void TForm7::Edit7Click() {
    PickRowColour(OthersBack);
}
void TForm7::Edit8Click() {
    PickRowColour(NameText);
}
void TForm7::Edit9Click() {
    PickRowColour(CdsText);
}
void TForm7::Edit10Click() {
    PickRowColour(MinutesText);
}
void TForm7::Edit11Click() {
    PickRowColour(CrackText);
}
void TForm7::Edit12Click() {
    PickRowColour(FormatText);
}
void TForm7::Edit13Click() {
    PickRowColour(OthersText);
}

void TForm7::OutlookBtn1Click() {
    close();
}

// The base class's closing runs first. Then the main window is drawn at once with repaint(),
// rather than queued as update() would be, so the list shows the final options straight away.
void TForm7::FormClose() {
    TCommandWindow::FormClose();
    if (Form1) {
        Form1->repaint();
    }
}
