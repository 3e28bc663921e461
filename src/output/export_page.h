#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/platform.h"
#include "store/platform_file.h"

// The fixed texts of one platform's exported page and of the message that
// confirms it. Windows-1252 bytes, like everything the page holds.
struct TExportTexts {
    TPlatform Platform;
    std::string_view PageTitle;
    std::string_view Heading;
    std::string_view CountWord;
    std::string_view SuccessMessage;
};

const TExportTexts& ExportTexts(TPlatform platform);

// The link texts of the page's footer, which credits the people behind the
// program: its makers, and the person who had the idea.
inline constexpr std::string_view MakerLinkText = "Equipo de Discotario, 2026";
inline constexpr std::string_view IdeaAuthorLinkText = "El autor de la idea";

// The page's lines for `rows` in the order given: 17 head lines, 8 per title
// and 6 foot lines. Names and values are written with "&", "<", ">" and '"'
// escaped, every other byte as stored.
std::vector<std::string> BuildExportPage(const TExportTexts& texts,
                                         const std::vector<TTitleRecord>& rows);

// Replaces the file at `path` (used as given, relative to the current
// directory) with the lines, each followed by CR LF, in one atomic write.
// Throws TCreateFileError(path) when the file cannot be written.
void WriteExportFile(const std::string& path, const std::vector<std::string>& lines);

// Replaces a file the person named (the export's page, a printed PDF) with
// `bytes` in one atomic write: whole or not at all. Throws
// TCreateFileError(path) when it cannot be written.
void WriteOutputFile(const std::string& path, std::string_view bytes);
