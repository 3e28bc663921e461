#pragma once

// A platform's titles as a spreadsheet holds them: CSV (RFC 4180, UTF-8),
// one row a title, headed by the main list's captions.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "store/errors.h"
#include "store/title_record.h"

// The main list's captions, UTF-8, in the order of TTitleRecord's fields.
inline constexpr std::array<std::string_view, 6> CsvCaptions = {"Nombre", "n\u00BA Cds", "Min. Cds",
                                                                "Crack",  "F. Color",    "Otros"};

// The header row, then one row a title: comma-separated, CR LF line ends,
// quotes around a value only where a reader needs them.
std::string TitlesToCsv(const std::vector<TTitleRecord>& titles);

// A row of CSV the store cannot take, with the line it starts on.
class TCsvError : public TInputError {
  public:
    TCsvError(std::size_t line, const std::string& reason);
    std::size_t Line() const { return line_; }

  private:
    std::size_t line_;
};

// The titles of CSV text as spreadsheets write it: a header row naming
// columns by caption in any order (a missing one is empty), an optional byte
// order mark, CR LF or LF line ends, rows with no value at all skipped.
// Every row is checked before anything is returned: a title name the file
// format cannot hold or given twice (letter case ignored), a value with a
// control character or a character Windows-1252 cannot hold, a row with
// more or fewer values than the header throw TCsvError for the first row at
// fault. Names come without blanks around them.
std::vector<TTitleRecord> TitlesFromCsv(std::string_view text);
