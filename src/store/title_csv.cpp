/*
 * Converts a platform's titles to and from CSV text. Writing turns each Windows-1252 field into
 * UTF-8 and quotes only where needed. Reading strips a byte order mark and splits the text into
 * rows that remember their starting line. It then maps header captions to record fields and
 * converts each value back to Windows-1252. Names are trimmed and checked, and the first fault
 * throws TCsvError with its line.
 */
#include "store/title_csv.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "store/cp1252.h"
#include "store/platform_file.h"
#include "store/profile_text.h"

namespace {

// The record's fields in the order of CsvCaptions.
constexpr std::array<std::string TTitleRecord::*, 6> CsvFields = {
    &TTitleRecord::Name,  &TTitleRecord::CdCount,      &TTitleRecord::CdMinutes,
    &TTitleRecord::Crack, &TTitleRecord::ColourFormat, &TTitleRecord::Others};

// Quotes where a reader would otherwise split the value or, as some
// spreadsheets do, take blanks around it away.
void AppendCsvValue(std::string& out, std::string_view value) {
    // A value with a blank or tab at either end is quoted so trimming readers keep it: " Doom" is
    // written as "\" Doom\"".
    const bool blankEdge = !value.empty() && (value.front() == ' ' || value.front() == '\t' ||
                                              value.back() == ' ' || value.back() == '\t');
    if (!blankEdge && value.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += value;
        return;
    }
    out += '"';
    for (const char c : value) {
        out += c;
        // Inner quotes are doubled inside the quotes: a"b becomes "a""b".
        if (c == '"') {
            out += '"';
        }
    }
    out += '"';
}

void AppendCsvRow(std::string& out, const std::array<std::string_view, 6>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        AppendCsvValue(out, values[i]);
    }
    // Every row ends in CR LF, the last one included.
    out += "\r\n";
}

struct TCsvRow {
    std::size_t Line;  // where it starts
    std::vector<std::string> Values;
};

// One value at `at`, which is left after it; `line` follows the line breaks
// inside quotes.
std::string TakeCsvValue(std::string_view text, std::size_t& at, std::size_t& line) {
    // An unquoted value runs to the next comma, line break or end of text, and a quote inside it
    // is kept literally. At the end of text, as after a trailing comma, it is empty.
    if (at == text.size() || text[at] != '"') {
        const std::size_t end = std::min(text.find_first_of(",\r\n", at), text.size());
        std::string value(text.substr(at, end - at));
        at = end;
        return value;
    }
    // The line where the quote opened, so an unclosed value is reported where it began rather than
    // at the end of the text.
    const std::size_t opened = line;
    std::string value;
    for (++at;; ++at) {
        if (at == text.size()) {
            throw TCsvError(opened, "a quoted value is never closed");
        }
        if (text[at] == '"') {
            if (at + 1 == text.size() || text[at + 1] != '"') {
                break;
            }
            // A doubled quote stands for one: the first is skipped and the second appended. "a""b"
            // gives a"b, and the next lone quote closes the value.
            ++at;
        } else if (text[at] == '\n') {
            // Only LF is counted, so a CR LF inside quotes advances the line once.
            ++line;
        }
        value += text[at];
    }
    ++at;
    // After the closing quote only a comma, a line break or the end may follow, so "a"b throws.
    if (at < text.size() && text[at] != ',' && text[at] != '\r' && text[at] != '\n') {
        throw TCsvError(line, "text follows a closing quote");
    }
    return value;
}

std::vector<TCsvRow> SplitCsvRows(std::string_view text) {
    std::vector<TCsvRow> rows;
    std::size_t line = 1;
    // A row ends at CR LF, LF or a lone CR. A final line break yields no extra row, and empty text
    // gives no rows.
    for (std::size_t at = 0; at < text.size();) {
        TCsvRow row{line, {}};
        row.Values.push_back(TakeCsvValue(text, at, line));
        while (at < text.size() && text[at] == ',') {
            ++at;
            row.Values.push_back(TakeCsvValue(text, at, line));
        }
        if (at < text.size() && text[at] == '\r') {
            ++at;
        }
        if (at < text.size() && text[at] == '\n') {
            ++at;
        }
        ++line;
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string Quoted(std::string_view utf8) {
    return "\"" + std::string(utf8) + "\"";
}

// Which field each column of the header fills.
std::vector<std::string TTitleRecord::*> HeaderColumns(const TCsvRow& header) {
    std::vector<std::string TTitleRecord::*> columns;
    for (const std::string& caption : header.Values) {
        // Captions are trimmed and then matched exactly, with letter case counting. A column left
        // out keeps the record's default empty string.
        const std::string_view trimmed = TrimBlanks(caption);
        const auto known = std::find(CsvCaptions.begin(), CsvCaptions.end(), trimmed);
        if (known == CsvCaptions.end()) {
            throw TCsvError(header.Line, "unknown column " + Quoted(caption) +
                                             "; the columns are Nombre, " +
                                             "n\u00BA Cds, Min. Cds, Crack, F. Color and Otros");
        }
        // A caption's index in CsvCaptions picks the field at the same index in CsvFields.
        const auto field = CsvFields[std::size_t(known - CsvCaptions.begin())];
        if (std::find(columns.begin(), columns.end(), field) != columns.end()) {
            throw TCsvError(header.Line, "column " + Quoted(trimmed) + " given twice");
        }
        columns.push_back(field);
    }
    if (std::find(columns.begin(), columns.end(), &TTitleRecord::Name) == columns.end()) {
        throw TCsvError(header.Line, "no \"Nombre\" column");
    }
    return columns;
}

std::string_view CaptionOf(std::string TTitleRecord::*field) {
    // The reverse look-up. Every field passed in comes from CsvFields through HeaderColumns, so it
    // is always found.
    return CsvCaptions[std::size_t(std::find(CsvFields.begin(), CsvFields.end(), field) -
                                   CsvFields.begin())];
}

std::string StoreValue(const std::string& utf8, std::size_t line, std::string_view caption) {
    std::string unmappable;
    std::optional<std::string> bytes = Utf8ToCp1252(utf8, &unmappable);
    // Bytes that are not UTF-8 read as the replacement character.
    constexpr std::string_view Replacement = "\xEF\xBF\xBD";
    if (!bytes) {
        // When the conversion fails, a replacement character among the unmappable text marks input
        // that is not UTF-8. Anything else is a character outside Windows-1252.
        throw TCsvError(line, (unmappable.find(Replacement) != std::string::npos
                                   ? "not valid UTF-8"
                                   : "Windows-1252 cannot hold " + unmappable) +
                                  " (column " + std::string(caption) + ")");
    }
    // Tab is rejected too, as is DEL (0x7F).
    if (std::any_of(bytes->begin(), bytes->end(),
                    [](unsigned char c) { return c < 0x20 || c == 0x7F; })) {
        throw TCsvError(line,
                        "a value cannot hold line breaks or other control characters "
                        "(column " +
                            std::string(caption) + ")");
    }
    return *std::move(bytes);
}

bool IsEmptyRow(const TCsvRow& row) {
    // A blank line or a row such as ",,," is skipped. This is checked before the value count, so
    // an empty row of the wrong width raises no error.
    return std::all_of(row.Values.begin(), row.Values.end(),
                       [](const std::string& value) { return value.empty(); });
}

}  // namespace

TCsvError::TCsvError(std::size_t line, const std::string& reason)
    : TInputError("Line " + std::to_string(line) + ": " + reason), line_(line) {}

std::string TitlesToCsv(const std::vector<TTitleRecord>& titles) {
    std::string out;
    AppendCsvRow(out, CsvCaptions);
    for (const TTitleRecord& title : titles) {
        std::array<std::string, 6> values;
        std::array<std::string_view, 6> views;
        for (std::size_t i = 0; i < CsvFields.size(); ++i) {
            values[i] = Cp1252ToUtf8(title.*CsvFields[i]);
            views[i] = values[i];
        }
        AppendCsvRow(out, views);
    }
    return out;
}

std::vector<TTitleRecord> TitlesFromCsv(std::string_view text) {
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    // Without this step the mark would become part of the first caption and fail the caption
    // match.
    if (text.starts_with(ByteOrderMark)) {
        text.remove_prefix(ByteOrderMark.size());
    }
    const std::vector<TCsvRow> rows = SplitCsvRows(text);
    // Empty text, or text holding only a byte order mark, has no rows.
    if (rows.empty()) {
        throw TCsvError(1, "no header row");
    }
    const auto columns = HeaderColumns(rows.front());
    std::unordered_map<std::string, std::size_t, TCp1252IgnoreCaseHash, TCp1252IgnoreCaseEqual>
        lineOfName;
    std::vector<TTitleRecord> titles;
    for (auto row = rows.begin() + 1; row != rows.end(); ++row) {
        if (IsEmptyRow(*row)) {
            continue;
        }
        if (row->Values.size() != columns.size()) {
            throw TCsvError(row->Line, std::to_string(row->Values.size()) +
                                           " values where the header has " +
                                           std::to_string(columns.size()));
        }
        TTitleRecord title;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            title.*columns[i] = StoreValue(row->Values[i], row->Line, CaptionOf(columns[i]));
        }
        // The name is trimmed before the storability and duplicate checks, so " Doom" and "Doom"
        // count as the same name.
        title.Name = std::string(TrimBlanks(title.Name));
        if (!IsStorableName(title.Name)) {
            throw TCsvError(row->Line,
                            "the name cannot be blank, be \"Lista\", hold \"=\" or start with "
                            "\"[\" or \";\"");
        }
        // emplace keeps the first line, so a duplicate names the earlier row in its message.
        const auto [first, fresh] = lineOfName.emplace(title.Name, row->Line);
        if (!fresh) {
            throw TCsvError(row->Line, Quoted(Cp1252ToUtf8(title.Name)) + " is already on line " +
                                           std::to_string(first->second));
        }
        titles.push_back(std::move(title));
    }
    return titles;
}
