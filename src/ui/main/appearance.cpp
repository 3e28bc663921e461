/*
 * Converts between the stored 0x00BBGGRR colours and QColor, keeps the single process-wide list
 * options and applies them to one cell. ColourCell looks up the column's four options by field
 * index, lets the options set the text and background, then lays the two fixed rules over them.
 * KeepChosenPartner completes a style that has only one of the two colours set.
 */
#include "ui/main/appearance.h"

#include <optional>

QColor ToQColor(TColor colour) {
    // clNone becomes an invalid QColor and an invalid QColor becomes clNone, so the absence of a
    // colour survives the round trip.
    if (colour == clNone) {
        return {};
    }
    // Red sits in the low byte: clYellow, 0x00FFFF, gives red 255, green 255 and blue 0.
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

TColor FromQColor(const QColor& colour) {
    if (!colour.isValid()) {
        return clNone;
    }
    // The colour is converted to RGB first, so colours given in other specs still yield their
    // channels.
    const QColor rgb = colour.toRgb();
    return TColor(rgb.red()) | TColor(rgb.green()) << 8 | TColor(rgb.blue()) << 16;
}

TListAppearance& ListAppearance() {
    // The options are built on first use and shared by every caller for the life of the process.
    static TListAppearance options;
    return options;
}

namespace {

// The options that colour one column.
struct TColumnOptions {
    bool TextOn;
    TColor TextColor;
    bool BackOn;
    TColor BackColor;
};

std::optional<TColumnOptions> ColumnOptions(const TListAppearance& o, int field) {
    switch (field) {
        case FieldName:
            return TColumnOptions{o.NameTextOn, o.NameTextColor, o.NameBackOn, o.NameBackColor};
        case FieldCdCount:
            return TColumnOptions{o.CdsTextOn, o.CdsTextColor, o.CdsBackOn, o.CdsBackColor};
        case FieldCdMinutes:
            return TColumnOptions{o.MinutesTextOn, o.MinutesTextColor, o.MinutesBackOn,
                                  o.MinutesBackColor};
        case FieldCrack:
            return TColumnOptions{o.CrackTextOn, o.CrackTextColor, o.CrackBackOn, o.CrackBackColor};
        case FieldColourFormat:
            return TColumnOptions{o.FormatTextOn, o.FormatTextColor, o.FormatBackOn,
                                  o.FormatBackColor};
        case FieldOthers:
            return TColumnOptions{o.OthersTextOn, o.OthersTextColor, o.OthersBackOn,
                                  o.OthersBackColor};
        default:
            return std::nullopt;
    }
}

}  // namespace

void ColourCell(const TListAppearance& options, int row, int field, const QString& text,
                TCellStyle& style) {
    if (row < 0) {
        return;
    }
    const std::optional<TColumnOptions> column = ColumnOptions(options, field);
    if (!column) {
        return;
    }
    // Only the name column reads the bold option.
    if (field == FieldName) {
        style.Bold = options.NameBold;
    }
    if (column->TextOn) {
        style.Text = ToQColor(column->TextColor);
    }
    if (column->BackOn) {
        style.Background = ToQColor(column->BackColor);
    }
    // Discs that need a crack and 80-minute discs stand out whatever the
    // options say.
    if (field == FieldCrack && text == u"Si") {
        style.Background = QColor(255, 255, 0);
    }
    // The fixed rules compare the exact text, so "si" or "80 " keep whatever colours the options
    // gave.
    if (field == FieldCdMinutes && text == u"80") {
        style.Text = QColor(255, 0, 0);
    }
}

void KeepChosenPartner(TCellStyle& style) {
    if (!style.Text.isValid() && !style.Background.isValid()) {
        return;
    }
    if (!style.Text.isValid()) {
        style.Text = Qt::black;
    }
    if (!style.Background.isValid()) {
        style.Background = Qt::white;
    }
}
