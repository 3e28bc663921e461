#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The order of names in the main list, the printout and the companion's
// table: Spanish alphabetical order on Windows-1252 text, ignoring letter
// case, accented letters beside their base letter, "Ñ" after "N".
// Returns <0, 0 or >0; names equal but for letter case or accents are
// ordered by a fixed tie-break so the order is total and repeatable.
int CompareTitleNames(std::string_view a, std::string_view b);

// A key whose plain byte order is the order of CompareTitleNames: sorting
// many names is quicker by keys built once than by comparing the names
// level by level again at every step.
std::string TitleSortKey(std::string_view name);

// The most bytes TitleSortKey gives for a name of `size` bytes: two elements
// per byte at each of three levels, their ends and the name itself.
constexpr std::size_t MaxTitleSortKeySize(std::size_t size) {
    return 7 * size + 3;
}

// Writes TitleSortKey(name) at `out`, which has room for
// MaxTitleSortKeySize(name.size()) bytes, and returns the end of the key; for
// many keys in one buffer.
char* WriteTitleSortKey(char* out, std::string_view name);
