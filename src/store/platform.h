#pragma once

#include <array>
#include <optional>
#include <string_view>

// The six platforms of the catalogue, in the order of the entry dialog's list.
enum class TPlatform { plDreamcast, plDvd, plPcGames, plMusic, plPlayStation, plPcPrograms };

inline constexpr std::array<TPlatform, 6> AllPlatforms = {
    TPlatform::plDreamcast, TPlatform::plDvd,         TPlatform::plPcGames,
    TPlatform::plMusic,     TPlatform::plPlayStation, TPlatform::plPcPrograms};

// Start-up unscrambles and closing scrambles the data files in this order.
inline constexpr std::array<TPlatform, 6> ScrambleOrder = {
    TPlatform::plPcGames,   TPlatform::plPlayStation, TPlatform::plMusic,
    TPlatform::plDreamcast, TPlatform::plDvd,         TPlatform::plPcPrograms};

// The attribute fields whose list the entry dialog enables per platform.
enum class TAttributeField { CdCount, CdMinutes, Crack, ColourFormat };

// Every text below is Windows-1252 bytes ("\xB4" is the acute accent).
std::string_view DialogText(TPlatform platform);
std::string_view MarkerCode(TPlatform platform);
std::string_view DataFileName(TPlatform platform);
std::string_view CountLabel(TPlatform platform);
std::string_view ToolbarHint(TPlatform platform);
std::string_view ExportDialogText(TPlatform platform);
std::string_view PrintTitle(TPlatform platform);

bool FieldApplies(TPlatform platform, TAttributeField field);

// Exact, case-sensitive matches: each window has its own spellings.
std::optional<TPlatform> PlatformFromDialogText(std::string_view text);
std::optional<TPlatform> PlatformFromMarker(std::string_view text);
std::optional<TPlatform> PlatformFromExportDialogText(std::string_view text);
