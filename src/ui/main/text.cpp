#include "ui/main/text.h"

#include <algorithm>

#include "store/cp1252.h"

QString FromCp1252(std::string_view bytes) {
    // Outside 0x80..0x9F Windows-1252 is Latin-1, which Qt converts in one
    // pass: the usual case, and the one a list of thousands of titles needs.
    const bool latin1 = std::none_of(bytes.begin(), bytes.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 0x80 && static_cast<unsigned char>(c) <= 0x9F;
    });
    if (latin1) {
        return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }
    const std::string utf8 = Cp1252ToUtf8(bytes);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::optional<std::string> ToCp1252(const QString& text) {
    return Utf8ToCp1252(text.toStdString());
}

QString UnstorableCharacters(const QString& text) {
    std::string unmappable;
    Utf8ToCp1252(text.toStdString(), &unmappable);
    return QString::fromStdString(unmappable);
}
