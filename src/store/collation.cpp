#include "store/collation.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace {

// Accent marks in the order that ranks accented letters after their base
// letter: a á à â ä ã å.
enum TAccent : std::uint8_t {
    NoAccent,
    Acute,
    Grave,
    Circumflex,
    Caron,
    Ring,
    Diaeresis,
    Tilde,
    Cedilla,
    Stroke,
    Ordinal,
    Superscript
};

// How one Windows-1252 byte sorts: up to two primary weights (letters such as
// "æ" or "ß" sort as two), then the accent, then letter case (lower first).
struct TCollationEntry {
    std::array<std::uint8_t, 2> primary{};
    std::uint8_t count = 0;  // 0: ignored, as control characters are
    std::uint8_t accent = NoAccent;
    std::uint8_t upper = 0;
};

struct TLetter {
    unsigned char byte;
    const char* base;  // lower-case ASCII letters it sorts as
    TAccent accent;
};

// Every letter of Windows-1252 beyond A-Z, lower and upper case alike.
constexpr TLetter AccentedLetters[] = {
    {0xE0, "a", Grave},     {0xE1, "a", Acute},      {0xE2, "a", Circumflex},
    {0xE3, "a", Tilde},     {0xE4, "a", Diaeresis},  {0xE5, "a", Ring},
    {0xE6, "ae", NoAccent}, {0xE7, "c", Cedilla},    {0xE8, "e", Grave},
    {0xE9, "e", Acute},     {0xEA, "e", Circumflex}, {0xEB, "e", Diaeresis},
    {0xEC, "i", Grave},     {0xED, "i", Acute},      {0xEE, "i", Circumflex},
    {0xEF, "i", Diaeresis}, {0xF0, "d", Stroke},     {0xF2, "o", Grave},
    {0xF3, "o", Acute},     {0xF4, "o", Circumflex}, {0xF5, "o", Tilde},
    {0xF6, "o", Diaeresis}, {0xF8, "o", Stroke},     {0xF9, "u", Grave},
    {0xFA, "u", Acute},     {0xFB, "u", Circumflex}, {0xFC, "u", Diaeresis},
    {0xFD, "y", Acute},     {0xFE, "th", NoAccent},  {0xFF, "y", Diaeresis},
    {0xDF, "ss", NoAccent}, {0x9A, "s", Caron},      {0x9C, "oe", NoAccent},
    {0x9E, "z", Caron},     {0x83, "f", Stroke},     {0xAA, "a", Ordinal},
    {0xBA, "o", Ordinal},
};

// Upper-case letters and the lower-case letter they pair with.
constexpr std::array<std::array<unsigned char, 2>, 4> UpperOutsideLatin1 = {
    {{0x8A, 0x9A}, {0x8C, 0x9C}, {0x8E, 0x9E}, {0x9F, 0xFF}}};

constexpr unsigned char EnyeLower = 0xF1;
constexpr unsigned char EnyeUpper = 0xD1;

constexpr bool IsIgnored(int c) {
    return c < 0x20 || c == 0x7F || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D ||
           c == 0xAD;
}

constexpr bool IsBlank(int c) {
    return c == 0x20 || c == 0xA0;
}
constexpr bool IsDigit(int c) {
    return (c >= '0' && c <= '9') || c == 0xB9 || c == 0xB2 || c == 0xB3;
}

constexpr bool IsLetter(int c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == EnyeLower || c == EnyeUpper) {
        return true;
    }
    for (const auto& letter : AccentedLetters) {
        if (letter.byte == c ||
            (letter.byte >= 0xE0 && letter.byte != 0xFF && letter.byte - 0x20 == c)) {
            return true;
        }
    }
    for (const auto& pair : UpperOutsideLatin1) {
        if (pair[0] == c) {
            return true;
        }
    }
    return false;
}

// Blanks, then punctuation and symbols in byte order, then digits, then the
// Spanish alphabet with "ñ" after "n".
constexpr std::array<TCollationEntry, 256> MakeTable() {
    std::array<TCollationEntry, 256> table{};
    std::uint8_t next = 1;
    for (int c = 0; c < 256; ++c) {
        if (IsBlank(c)) {
            table[c] = {{next, 0}, 1, NoAccent, 0};
        }
    }
    ++next;
    for (int c = 0; c < 256; ++c) {
        if (!IsIgnored(c) && !IsBlank(c) && !IsDigit(c) && !IsLetter(c)) {
            table[c] = {{next++, 0}, 1, NoAccent, 0};
        }
    }
    std::array<std::uint8_t, 26> letterWeight{};
    std::uint8_t enyeWeight = 0;
    const std::uint8_t firstDigit = next;
    next += 10;
    for (int letter = 0; letter < 26; ++letter) {
        letterWeight[letter] = next++;
        if (letter == 'n' - 'a') {
            enyeWeight = next++;
        }
    }
    for (int digit = 0; digit < 10; ++digit) {
        table['0' + digit] = {{static_cast<std::uint8_t>(firstDigit + digit), 0}, 1, NoAccent, 0};
    }
    table[0xB9] = {{static_cast<std::uint8_t>(firstDigit + 1), 0}, 1, Superscript, 0};
    table[0xB2] = {{static_cast<std::uint8_t>(firstDigit + 2), 0}, 1, Superscript, 0};
    table[0xB3] = {{static_cast<std::uint8_t>(firstDigit + 3), 0}, 1, Superscript, 0};
    for (int letter = 0; letter < 26; ++letter) {
        table['a' + letter] = {{letterWeight[letter], 0}, 1, NoAccent, 0};
        table['A' + letter] = {{letterWeight[letter], 0}, 1, NoAccent, 1};
    }
    table[EnyeLower] = {{enyeWeight, 0}, 1, NoAccent, 0};
    table[EnyeUpper] = {{enyeWeight, 0}, 1, NoAccent, 1};
    for (const auto& letter : AccentedLetters) {
        TCollationEntry entry{};
        for (const char* base = letter.base; *base; ++base) {
            entry.primary[entry.count++] = letterWeight[*base - 'a'];
        }
        entry.accent = letter.accent;
        table[letter.byte] = entry;
        entry.upper = 1;
        if (letter.byte >= 0xE0 && letter.byte != 0xFF) {
            table[letter.byte - 0x20] = entry;
        }
        for (const auto& pair : UpperOutsideLatin1) {
            if (pair[1] == letter.byte) {
                table[pair[0]] = entry;
            }
        }
    }
    return table;
}

constexpr std::array<TCollationEntry, 256> CollationTable = MakeTable();

// Moves the weights [begin, end) of a level to `out`, followed by its 0 end.
// The accent and case levels are only reached by names of equal base letters,
// whose levels are equally long; dropping their trailing lowest weight (1) then
// keeps the order, as the 0 still sorts below every weight. It makes most keys
// far shorter: plain lower-case names have no such levels at all.
char* MoveTrimmedLevel(char* out, const char* begin, const char* end) {
    while (end != begin && end[-1] == 1) {
        --end;
    }
    const auto size = static_cast<std::size_t>(end - begin);
    std::memmove(out, begin, size);  // the level may move onto itself
    out += size;
    *out++ = 0;
    return out;
}

// Walks the base letters of a name, one collation element at a time.
class TPrimaryCursor {
  public:
    explicit TPrimaryCursor(std::string_view text) : text_(text) {}

    // The next element's base letter weight, or 0 at the end.
    int Next() {
        while (index_ < text_.size()) {
            const auto& current = CollationTable[static_cast<unsigned char>(text_[index_])];
            if (part_ < current.count) {
                return current.primary[part_++];
            }
            ++index_;
            part_ = 0;
        }
        return 0;
    }

  private:
    std::string_view text_;
    std::size_t index_ = 0;
    int part_ = 0;
};

// The first level of the two names' keys compared without building them: it
// stops at the first differing base letter, where most comparisons end.
int ComparePrimaryWeights(std::string_view a, std::string_view b) {
    TPrimaryCursor left(a);
    TPrimaryCursor right(b);
    for (;;) {
        const int leftWeight = left.Next();
        const int rightWeight = right.Next();
        if (leftWeight != rightWeight || leftWeight == 0) {
            return leftWeight - rightWeight;
        }
    }
}

}  // namespace

char* WriteTitleSortKey(char* out, std::string_view name) {
    // One pass writes the three levels into separate room, each byte's two
    // elements written always and the second kept only for letters such as
    // "æ", which spares a branch per byte; the accent and case levels then
    // move up behind the base letters. Their weights are raised by one,
    // leaving 0 to end a level.
    const std::size_t levelRoom = 2 * name.size() + 1;
    char* primary = out;
    char* const accents = out + levelRoom;
    char* const cases = accents + levelRoom;
    char* accent = accents;
    char* letterCase = cases;
    for (const char c : name) {
        const auto& entry = CollationTable[static_cast<unsigned char>(c)];
        primary[0] = static_cast<char>(entry.primary[0]);
        primary[1] = static_cast<char>(entry.primary[1]);
        accent[0] = accent[1] = static_cast<char>(entry.accent + 1);
        letterCase[0] = letterCase[1] = static_cast<char>(entry.upper + 1);
        primary += entry.count;
        accent += entry.count;
        letterCase += entry.count;
    }
    // Every level ends in a 0, below every weight, so a name that runs out
    // first sorts first.
    out = primary;
    *out++ = 0;
    out = MoveTrimmedLevel(out, accents, accent);
    out = MoveTrimmedLevel(out, cases, letterCase);
    return std::copy(name.begin(), name.end(), out);
}

std::string TitleSortKey(std::string_view name) {
    std::string key(MaxTitleSortKeySize(name.size()), '\0');
    key.resize(static_cast<std::size_t>(WriteTitleSortKey(key.data(), name) - key.data()));
    return key;
}

int CompareTitleNames(std::string_view a, std::string_view b) {
    // Equal leading bytes weigh the same at every level.
    const auto common = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    a.remove_prefix(static_cast<std::size_t>(common.first - a.begin()));
    b.remove_prefix(static_cast<std::size_t>(common.second - b.begin()));
    if (const int byBase = ComparePrimaryWeights(a, b)) {
        return byBase;
    }
    return TitleSortKey(a).compare(TitleSortKey(b));
}
