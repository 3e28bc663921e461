#pragma once

#include <cstddef>
#include <string>

// A platform data file as the program writes it: the "Lista" section, then
// one section of six keys per title. Names are 5 to 60 bytes of Spanish words
// with accents (Windows-1252), unique in any letter case; values are what the
// entry dialog offers, remarks of up to 80 bytes. The same arguments give the
// same bytes.
std::string GeneratePlatformFile(std::size_t titles, unsigned seed = 1);
