#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Windows-1252 text: the bytes of every data file, stored and displayed text.

// Every byte maps to one code point; the five bytes Windows-1252 leaves
// undefined (81 8D 8F 90 9D) map to the C1 controls of the same value, so
// any byte string survives a round trip through UTF-8.
std::string Cp1252ToUtf8(std::string_view bytes);

// The Windows-1252 bytes of a UTF-8 text, or nothing when some character
// cannot be held; `unmappable` (when given) receives those characters, each
// once, in order of first appearance, as UTF-8.
std::optional<std::string> Utf8ToCp1252(std::string_view utf8, std::string* unmappable = nullptr);

// The one letter-case rule of the program: A-Z and the accented letters of
// Windows-1252 (à/À ... þ/Þ, š/Š, œ/Œ, ž/Ž, ÿ/Ÿ).
unsigned char Cp1252ToUpper(unsigned char c);
bool Cp1252EqualsIgnoreCase(std::string_view a, std::string_view b);
// A hash that agrees with Cp1252EqualsIgnoreCase.
std::size_t Cp1252HashIgnoreCase(std::string_view text);
bool Cp1252StartsWithIgnoreCase(std::string_view text, std::string_view prefix);
bool Cp1252ContainsIgnoreCase(std::string_view text, std::string_view part);

// Hash containers of names told apart as the store tells them apart.
struct TCp1252IgnoreCaseHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return Cp1252HashIgnoreCase(text); }
};
struct TCp1252IgnoreCaseEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const {
        return Cp1252EqualsIgnoreCase(a, b);
    }
};
