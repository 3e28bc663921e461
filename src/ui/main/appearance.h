#pragma once

#include <QColor>
#include <QString>
#include <cstdint>

// A colour as the options store it: 0x00BBGGRR, red in the low byte.
using TColor = std::uint32_t;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clNone = 0x1FFFFFFF;

QColor ToQColor(TColor colour);
TColor FromQColor(const QColor& colour);

// The 25 list appearance options: for each column a background flag and
// colour and a text flag and colour, and bold names. All off and clBlack at
// start; nothing saves them.
struct TListAppearance {
    bool NameBackOn = false;
    TColor NameBackColor = clBlack;
    bool CdsBackOn = false;
    TColor CdsBackColor = clBlack;
    bool MinutesBackOn = false;
    TColor MinutesBackColor = clBlack;
    bool CrackBackOn = false;
    TColor CrackBackColor = clBlack;
    bool FormatBackOn = false;
    TColor FormatBackColor = clBlack;
    bool OthersBackOn = false;
    TColor OthersBackColor = clBlack;
    bool NameTextOn = false;
    TColor NameTextColor = clBlack;
    bool CdsTextOn = false;
    TColor CdsTextColor = clBlack;
    bool MinutesTextOn = false;
    TColor MinutesTextColor = clBlack;
    bool CrackTextOn = false;
    TColor CrackTextColor = clBlack;
    bool FormatTextOn = false;
    TColor FormatTextColor = clBlack;
    bool OthersTextOn = false;
    TColor OthersTextColor = clBlack;
    bool NameBold = false;
};

// The process-wide options: the options dialog writes them, the list and the
// printout read them for every cell.
TListAppearance& ListAppearance();

// Field indices of the list's cells: -1 the name, 0..4 the five attributes.
enum TListField : int {
    FieldName = -1,
    FieldCdCount = 0,
    FieldCdMinutes = 1,
    FieldCrack = 2,
    FieldColourFormat = 3,
    FieldOthers = 4
};

// How one cell is drawn. The caller fills it with its defaults; the
// colouring rule changes what the options and the two fixed rules ask for.
struct TCellStyle {
    bool Bold = false;
    QColor Text;
    QColor Background;
};

// The one colouring rule of the list, shared by the screen and the printout.
// A negative row changes nothing. The field index belongs to the column,
// not to its position. The fixed rules ("Si" on yellow in the crack column,
// "80" in red in the minutes column) win over the options.
void ColourCell(const TListAppearance& options, int row, int field, const QString& text,
                TCellStyle& style);

// The options and the fixed rules were chosen against black text on white: a
// style given one colour takes that partner for the other, so that a dark
// desktop palette cannot hide it (light text on the yellow of "Si"). A style
// with neither colour is left to the desktop's.
void KeepChosenPartner(TCellStyle& style);
