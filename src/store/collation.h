#pragma once

#include <string_view>

// The order of names in the main list, the printout and the companion's
// table: Spanish alphabetical order on Windows-1252 text, ignoring letter
// case, accented letters beside their base letter, "Ñ" after "N".
// Returns <0, 0 or >0; names equal but for letter case or accents are
// ordered by a fixed tie-break so the order is total and repeatable.
int CompareTitleNames(std::string_view a, std::string_view b);
