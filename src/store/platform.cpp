/*
 * Keeps every per-platform text and field flag in one constant table, one row per platform, and
 * answers lookups both ways. Row finds a platform's texts by indexing the table with the
 * enumerator's value, and FindPlatform finds a platform from a text by scanning one column. The
 * rows therefore have to stand in enumerator order, and each flag array in TAttributeField order.
 */
#include "store/platform.h"

#include <algorithm>
#include <cstddef>

namespace {

// One table row; every text is a view of a string literal, so the views the accessors below return
// stay valid for the whole run.
struct TPlatformTexts {
    TPlatform platform;
    std::string_view dialogText;
    std::string_view markerCode;
    std::string_view dataFileName;
    std::string_view countLabel;
    std::string_view toolbarHint;
    std::string_view exportDialogText;
    std::string_view printTitle;
    // CdCount, CdMinutes, Crack, ColourFormat
    std::array<bool, 4> fields;
};

// The one place that spells a platform text.
constexpr std::array<TPlatformTexts, 6> PlatformTable = {{
    {TPlatform::plDreamcast,
     "Dreamcast",
     "Dreamcast",
     "Dreamc.dat",
     "Numero de juegos: ",
     "Dreamcast",
     "Dreamcast",
     "Juegos de Dreamcast",
     {true, false, false, true}},
    {TPlatform::plDvd,
     "DVD",
     "DVD",
     "Dvd.dat",
     "Numero de peliculas: ",
     "DVD",
     "Dvd",
     "Peliculas en DVD",
     {false, false, false, false}},
    {TPlatform::plPcGames,
     "Juegos PC",
     "PC",
     "Pc.dat",
     "Numero de juegos: ",
     "Juegos PC",
     "Juegos PC",
     "Juegos de PC",
     {true, true, true, false}},
    {TPlatform::plMusic,
     "Musica",
     "Musica",
     "Musica.dat",
     "Numero de Cd\xB4s: ",
     "Musica",
     "Musica",
     "CD\xB4s de Musica",
     {true, true, false, false}},
    {TPlatform::plPlayStation,
     "PlayStation",
     "PSX",
     "Psx.dat",
     "Numero de juegos: ",
     "Playstation",
     "Playstation",
     "Juegos de Playstation",
     {true, true, true, true}},
    {TPlatform::plPcPrograms,
     "Programas PC",
     "Programas",
     "ProgPC.dat",
     "Numero de programas: ",
     "Programas PC",
     "Programas PC",
     "Programas de PC",
     {true, true, true, false}},
}};

// Indexes by the enumerator's value: plDreamcast is 0 and picks the first row, plPcPrograms is 5
// and picks the sixth, so a row out of enum order would give another platform's texts.
const TPlatformTexts& Row(TPlatform platform) {
    return PlatformTable[static_cast<std::size_t>(platform)];
}

// Compares the chosen column, a pointer to member such as &TPlatformTexts::markerCode, row by row
// in table order, byte for byte. It gives the first matching row's platform, and a text no row
// holds gives nothing rather than a default platform.
std::optional<TPlatform> FindPlatform(std::string_view TPlatformTexts::*column,
                                      std::string_view text) {
    const auto found = std::find_if(PlatformTable.begin(), PlatformTable.end(),
                                    [&](const TPlatformTexts& row) { return row.*column == text; });
    if (found == PlatformTable.end()) {
        return std::nullopt;
    }
    return found->platform;
}

}  // namespace

std::string_view DialogText(TPlatform platform) {
    return Row(platform).dialogText;
}
std::string_view MarkerCode(TPlatform platform) {
    return Row(platform).markerCode;
}
std::string_view DataFileName(TPlatform platform) {
    return Row(platform).dataFileName;
}
std::string_view CountLabel(TPlatform platform) {
    return Row(platform).countLabel;
}
std::string_view ToolbarHint(TPlatform platform) {
    return Row(platform).toolbarHint;
}
std::string_view ExportDialogText(TPlatform platform) {
    return Row(platform).exportDialogText;
}
std::string_view PrintTitle(TPlatform platform) {
    return Row(platform).printTitle;
}

// The flag array is indexed by TAttributeField's value, so CdCount reads the first flag; for plDvd
// every field reads false.
bool FieldApplies(TPlatform platform, TAttributeField field) {
    return Row(platform).fields[static_cast<std::size_t>(field)];
}

std::optional<TPlatform> PlatformFromDialogText(std::string_view text) {
    return FindPlatform(&TPlatformTexts::dialogText, text);
}

std::optional<TPlatform> PlatformFromMarker(std::string_view text) {
    return FindPlatform(&TPlatformTexts::markerCode, text);
}

std::optional<TPlatform> PlatformFromExportDialogText(std::string_view text) {
    return FindPlatform(&TPlatformTexts::exportDialogText, text);
}
