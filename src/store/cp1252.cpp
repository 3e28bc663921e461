/*
 * Converts between Windows-1252 bytes and UTF-8, and compares text while ignoring letter case.
 * Decoding maps each byte through CodePointOf and AppendUtf8. Encoding walks the UTF-8 with
 * NextCodePoint, maps each character back through ByteOf and collects those that have no byte.
 * Equality, hashing, prefix and substring tests all fold case through the one UpperTable built at
 * compile time, so they cannot disagree.
 */
#include "store/cp1252.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

// Code points of bytes 0x80..0x9F; the five bytes Windows-1252 leaves
// undefined keep their own value so they survive a round trip.
constexpr std::array<char32_t, 32> HighControlBlock = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Bytes outside 0x80..0x9F have a code point of the same value, so only that block needs the
// table.
constexpr char32_t CodePointOf(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) {
        return HighControlBlock[byte - 0x80];
    }
    return byte;
}

// Code points 0x80..0x9F are not taken as bytes directly. Only the five kept in the table are
// found there, at their own offset, so any other C1 control has no byte.
std::optional<unsigned char> ByteOf(char32_t codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
        return static_cast<unsigned char>(codePoint);
    }
    const auto found = std::find(HighControlBlock.begin(), HighControlBlock.end(), codePoint);
    if (found == HighControlBlock.end()) {
        return std::nullopt;
    }
    return static_cast<unsigned char>(0x80 + (found - HighControlBlock.begin()));
}

// Encodes by range. For example, 0xE9 is below 0x800 and gives 0xC0|3 = C3, then 0x80|0x29 = A9.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

constexpr char32_t ReplacementCharacter = 0xFFFD;

// Decodes one character at `pos` and advances past it; a malformed sequence
// yields the replacement character and skips one byte.
char32_t NextCodePoint(std::string_view utf8, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(utf8[pos]);
    std::size_t length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07, minimum = 0x10000;
    } else {
        ++pos;
        return ReplacementCharacter;
    }
    // A sequence cut off by the end of the text also skips only its lead byte. Each continuation
    // byte after it then reaches the else branch above and yields its own replacement.
    if (pos + length > utf8.size()) {
        ++pos;
        return ReplacementCharacter;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(utf8[pos + i]);
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return ReplacementCharacter;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    // C0 80 decodes to 0, which is below the minimum 0x80, so this overlong form is refused, as
    // are values past 0x10FFFF and surrogates.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return ReplacementCharacter;
    }
    pos += length;
    return cp;
}

constexpr std::array<unsigned char, 256> MakeUpperTable() {
    std::array<unsigned char, 256> table{};
    for (int c = 0; c < 256; ++c) {
        table[c] = static_cast<unsigned char>(c);
    }
    for (int c = 'a'; c <= 'z'; ++c) {
        table[c] = static_cast<unsigned char>(c - 0x20);
    }
    // à..þ sit 0x20 above À..Þ; ÷ has no case and ß no capital.
    for (int c = 0xE0; c <= 0xFE; ++c) {
        if (c != 0xF7) {
            table[c] = static_cast<unsigned char>(c - 0x20);
        }
    }
    table[0x9A] = 0x8A;  // š Š
    table[0x9C] = 0x8C;  // œ Œ
    table[0x9E] = 0x8E;  // ž Ž
    table[0xFF] = 0x9F;  // ÿ Ÿ
    return table;
}

constexpr std::array<unsigned char, 256> UpperTable = MakeUpperTable();

// Requires b to be at least as long as a; every caller passes spans of equal length.
bool SameLettersIgnoringCase(std::string_view a, std::string_view b) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (UpperTable[static_cast<unsigned char>(a[i])] !=
            UpperTable[static_cast<unsigned char>(b[i])]) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    // Bytes above 0x7F grow to two or three UTF-8 bytes, so the string may still grow past this
    // reservation.
    out.reserve(bytes.size() + bytes.size() / 8);
    for (const char byte : bytes) {
        AppendUtf8(out, CodePointOf(static_cast<unsigned char>(byte)));
    }
    return out;
}

std::optional<std::string> Utf8ToCp1252(std::string_view utf8, std::string* unmappable) {
    std::string out;
    out.reserve(utf8.size());
    std::u32string refused;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t cp = NextCodePoint(utf8, pos);
        // Malformed UTF-8 decodes to U+FFFD, which has no byte, so it also makes the whole
        // conversion fail and is reported once.
        if (const auto byte = ByteOf(cp)) {
            out += static_cast<char>(*byte);
        } else if (refused.find(cp) == std::u32string::npos) {
            refused += cp;
        }
    }
    // It is cleared even on success, so an empty `unmappable` goes with a returned result.
    if (unmappable) {
        unmappable->clear();
        for (const char32_t cp : refused) {
            AppendUtf8(*unmappable, cp);
        }
    }
    if (!refused.empty()) {
        return std::nullopt;
    }
    return out;
}

unsigned char Cp1252ToUpper(unsigned char c) {
    return UpperTable[c];
}

bool Cp1252EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && SameLettersIgnoringCase(a, b);
}

// The upper-cased bytes are hashed, so names equal under Cp1252EqualsIgnoreCase hash alike, as the
// hash containers require.
std::size_t Cp1252HashIgnoreCase(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (const char c : text) {
        hash = (hash ^ UpperTable[static_cast<unsigned char>(c)]) * 1099511628211ull;
    }
    return static_cast<std::size_t>(hash);
}

bool Cp1252StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           SameLettersIgnoringCase(text.substr(0, prefix.size()), prefix);
}

// Tries every start in turn. An empty part matches at start 0, even in empty text.
bool Cp1252ContainsIgnoreCase(std::string_view text, std::string_view part) {
    for (std::size_t start = 0; start + part.size() <= text.size(); ++start) {
        if (SameLettersIgnoringCase(text.substr(start, part.size()), part)) {
            return true;
        }
    }
    return false;
}
