/*
 * Builds, from an mt19937 with the given seed, the text of a platform file: a [Lista] section
 * naming every title with an empty value, then one section per title with Nombre, Categoria,
 * Desarrollador, Comentarios, Parche and Minutos lines, each ending in CRLF. The same count and
 * seed give the same bytes, and each name ends in its 1-based index, so no two match.
 */
#include "platform_file_generator.h"

#include <array>
#include <random>
#include <string_view>

namespace {

// Windows-1252 bytes: "\xE1" is á, "\xF1" ñ, "\xC1" Á, "\xB4" the acute accent.
constexpr std::array<std::string_view, 24> Words = {
    "Canci\xF3n", "\xC1guila",   "coraz\xF3n",  "Ni\xF1o",   "p\xE1jaro",   "Le\xF3n",
    "m\xFAsica",  "Estaci\xF3n", "ping\xFCino", "Se\xF1or",  "Cr\xF3nicas", "del",
    "de",         "la",          "Guerra",      "Mundo",     "Rally",       "Fant\xE1stico",
    "H\xE9roes",  "\xA1Vamos!",  "Cd\xB4s",     "M\xE1gico", "Drag\xF3n",   "s\xE9ptimo"};
constexpr std::array<std::string_view, 4> Formats = {"Ntsc", "Pal", "Secam", ""};
constexpr std::array<std::string_view, 3> Cracks = {"No", "Si", ""};
constexpr std::array<std::string_view, 3> Minutes = {"74 ", "80 ", ""};

template <std::size_t N>
std::string_view Pick(std::mt19937& random, const std::array<std::string_view, N>& items) {
    return items[random() % N];
}

// Words up to `length` bytes, never ending in a blank.
std::string Phrase(std::mt19937& random, std::size_t length) {
    std::string text;
    while (text.size() < length) {
        text += Pick(random, Words);
        text += ' ';
    }
    // The cut can split a word. With "Ni\xF1o " first and length 5, the trailing blank becomes
    // 'x'.
    text.resize(length);
    if (text.back() == ' ') {
        text.back() = 'x';
    }
    return text;
}

std::string TitleName(std::mt19937& random, std::size_t index) {
    // The number keeps names unique; the words fill the rest of 5..60 bytes.
    const std::string number = " " + std::to_string(index + 1);
    const std::size_t length = 5 + random() % 56;
    // With length 30 and index 122, " 123" takes 4 bytes and the words 26, giving 30 in all. When
    // the length does not exceed the number's size plus one, a single word byte is kept, so long
    // numbers can give names of more than 60 bytes.
    const std::size_t words = length > number.size() + 1 ? length - number.size() : 1;
    return Phrase(random, words) + number;
}

struct TGeneratedTitle {
    std::string Name;
    std::string Section;
};

TGeneratedTitle GenerateTitle(std::mt19937& random, std::size_t index) {
    TGeneratedTitle title{TitleName(random, index), {}};
    const std::string cds = std::to_string(1 + random() % 10);
    // One title in three, on average, gets empty remarks; the others get 1 to 80 bytes.
    const std::string remarks = random() % 3 == 0 ? "" : Phrase(random, 1 + random() % 80);
    title.Section = "[" + title.Name + "]\r\nNombre=" + title.Name + "\r\nCategoria=" + cds +
                    "\r\nDesarrollador=" + std::string(Pick(random, Formats)) +
                    "\r\nComentarios=" + remarks +
                    "\r\nParche=" + std::string(Pick(random, Cracks)) +
                    "\r\nMinutos=" + std::string(Pick(random, Minutes)) + "\r\n";
    return title;
}

}  // namespace

std::string GeneratePlatformFile(std::size_t titles, unsigned seed) {
    std::mt19937 random(seed);
    std::string list = "[Lista]\r\n";
    std::string sections;
    for (std::size_t i = 0; i < titles; ++i) {
        const TGeneratedTitle title = GenerateTitle(random, i);
        list += title.Name + "=\r\n";
        sections += title.Section;
    }
    // The list goes first, so the [Lista] section heads the file.
    return list + sections;
}
