#pragma once

#include <string>

// One title as six Windows-1252 texts, in the order of the main list's columns.
struct TTitleRecord {
    std::string Name;
    std::string CdCount;
    std::string CdMinutes;
    std::string Crack;
    std::string ColourFormat;
    std::string Others;

    bool operator==(const TTitleRecord&) const = default;
};
